#pragma once
// The desert with its sealed tomb, the crypts below it and the canyons.
#include "platform/types.h"

namespace mv {

struct Game;

// Builds the level at Depth of its branch; false when it could not be built.
bool GenTombRegion(Game& g, Integer Depth);

}  // namespace mv
