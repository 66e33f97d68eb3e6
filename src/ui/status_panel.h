#pragma once
// The status panel beside the map: the player's hunger stage, burden stage
// and running effects, one coloured word a line.
#include <functional>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

// The value of a running effect by its id; 0 when it is not running.
using EffectReader = std::function<Integer(int id)>;

// The string ids of the panel's lines, top to bottom, for a satiety
// counter, a burden stage (0, 1 or 2) and the effects.
std::vector<int> StatusBarLines(Long hunger, Byte burden, const EffectReader& effect);

// Rewrites the panel whole from the player's current values.
void UpdateStatusBar(Game& g);

}  // namespace mv
