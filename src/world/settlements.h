#pragma once
// The village, the goblin camp and the town of the surface.
#include "platform/types.h"

namespace mv {

struct Game;

// Builds the level at Depth of its branch; false when it could not be built.
bool GenVillage(Game& g, Integer Depth);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenGoblinCamp(Game& g, Integer Depth);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenTown(Game& g, Integer Depth);

}  // namespace mv
