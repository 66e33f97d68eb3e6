#pragma once
// The forest with its cave, the bog with the swamp dungeons and the ruins.
#include "platform/types.h"

namespace mv {

struct Game;

// Builds the level at Depth of its branch; false when it could not be built.
bool GenThicket(Game& g, Integer Depth);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenSwampRegion(Game& g, Integer Depth);

}  // namespace mv
