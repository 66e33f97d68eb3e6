#pragma once
// The maze house with its cellars, and the mountain pass.
#include "platform/types.h"

namespace mv {

struct Game;
struct WorldState;

// Builds the level at Depth of its branch; false when it could not be built.
bool GenMazeHouse(Game& g, Integer Depth);

// Trees on the snow can close a road, and its two cosines can step aside
// faster than the road is wide.  From the cell a walk up the mountain sets
// the player on (inside the last exit of the bottom row), every exit and the
// cell a walk down sets him on must be reached: those cells are opened, and
// what is cut off gets a straight path of snow, trees felled, to the nearest
// reached cell, diagonal steps first.  No draws.
void JoinRoadExits(WorldState& w);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenMountainPass(Game& g, Integer Depth);

}  // namespace mv
