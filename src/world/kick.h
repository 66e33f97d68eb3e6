#pragma once
// The kick at a cell beside the player.
#include "platform/types.h"

namespace mv {

struct Game;

// Kicks whatever is on (X, Y): a door (breaking it, or setting off its
// trap), a tree, a crumbling rock, a wall, the air or a creature.  Spends
// Max(1300 - 10 × DX, 300).
void KickAt(Game& g, Integer X, Integer Y);

}  // namespace mv
