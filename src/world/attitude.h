#pragma once

#include "platform/types.h"

namespace mv {

struct Game;

// How monster slot Ind may share a cell holding occupant Code: 0 not at all
// (no room, or a code naming no live creature, or Ind no live monster), 1
// hostile, 2 both big (size 4 or more; the player counts as big), 3 the cell
// is empty, or the mover is big or small beside a small one, 4 a small mover
// beside a big one.
Integer MonsterAttitude(Game& g, Integer Ind, Integer Code);

}  // namespace mv
