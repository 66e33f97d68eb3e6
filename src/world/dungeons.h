#pragma once
// The stone dungeon, the earth caves with their lair, and the deep dungeon.
#include "platform/types.h"

namespace mv {

struct Game;

// Builds the level at Depth of its branch; false when it could not be built.
bool GenStoneDungeon(Game& g, Integer Depth);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenEarthCave(Game& g, Integer Depth);

// Builds the level at Depth of its branch; false when it could not be built.
bool GenDeepDungeon(Game& g, Integer Depth);

}  // namespace mv
