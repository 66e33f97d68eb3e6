#pragma once
// The maze house with its cellars, and the mountain pass.
#include "platform/types.h"

namespace mv {

struct Game;

// Builds the level at Depth of its branch; false when it could not be built.
bool GenMazeHouse(Game& g, Integer Depth);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenMountainPass(Game& g, Integer Depth);

}  // namespace mv
