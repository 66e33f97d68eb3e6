#pragma once
// The small pictures built into the program: the item class icons 1..10,
// the same marked hidden 11..20, and the damage types 101..110.
#include "platform/surface.h"

namespace mv {

struct Game;

// The picture with that number; an empty surface for a number without one.
const Surface& ResourcePicture(Game& g, int id);

}  // namespace mv
