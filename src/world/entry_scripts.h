#pragma once
// What happens each time the player enters a level: the pools emptied, the
// movement grids rebuilt, the trees' sight, and the scripts of the places.
#include "platform/types.h"

namespace mv {

struct Game;

// Runs the entry of level (Branch, Depth).  Spends no time.
void LevelEntryEvents(Game& g, Integer Branch, Integer Depth);

}  // namespace mv
