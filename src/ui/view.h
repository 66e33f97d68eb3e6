#pragma once
// The map view.  Until it is drawn for real, DrawView keeps the corner and
// counts the redraws, which is all the game core needs of it.
#include "platform/types.h"

namespace mv {

struct Game;

// Redraws the 17 x 17 view whose top-left cell is (left, top), clamped to the map.
void DrawView(Game& g, Integer left, Integer top);

}  // namespace mv
