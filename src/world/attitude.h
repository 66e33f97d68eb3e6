#pragma once

#include "platform/types.h"

namespace mv {

struct Game;

// How monster slot Ind may share a cell holding occupant Code: 0 not at all
// (no room, or no creature), 1 hostile, 2 both big, 3 the cell is empty or
// both are small, 4 one big and one small.
Integer MonsterAttitude(Game& g, Integer Ind, Integer Code);

}  // namespace mv
