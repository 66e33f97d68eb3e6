#pragma once
// Whole-map and region fills of the level builders' toolkit: the weighted
// terrain fill, the wall maze, the flood recolouring and the edge exits.
#include "core/random.h"
#include "platform/types.h"

namespace mv {

struct Game;

// Every cell gets a terrain drawn from Terrains by Weights (parallel lists
// from 1); features stay.
void FillWeightedTerrain(Game& g, IntList& Terrains, IntList& Weights);

// Clears the rectangle's inside to the base floor, grows Count wall lines
// with doors in them, recolours 3 to 7 floor regions, then makes every
// region the walls closed off reachable again through one unlocked door and
// places the stair slots as the room placer does.
void BuildWallMaze(Game& g, Integer Count, Byte X1, Byte Y1, Byte X2, Byte Y2);

// Recolours the 4-connected region of featureless cells of the start cell's
// terrain (the start cell whatever its feature); stays on the grid.
void FloodReplaceTerrain(Game& g, Integer X, Integer Y, Integer Terrain);

// Every featureless border cell becomes an edge exit to level Target arriving
// at Arrival (x * 100 + y); Param2 is left as it is.
void MarkEdgeExits(Game& g, Integer Target, Integer Arrival);

}  // namespace mv
