#pragma once
// The forest with its cave, the bog with the swamp dungeons and the ruins.
#include "platform/types.h"

namespace mv {

struct Game;

// Builds the level at Depth of its branch; false when it could not be built.
bool GenThicket(Game& g, Integer Depth);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenSwampRegion(Game& g, Integer Depth);

// The bog's two cave mouths, stairs down with Entry 1 and 2 on distinct
// cells of (6, 6)-(76, 76), each in a patch of cave floor and wall; a mouth
// the arrival cell (4, 1) does not reach gets a straight path of grass.
void DigCaveMouths(Game& g);

}  // namespace mv
