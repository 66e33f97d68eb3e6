#pragma once
// The player's step into a cell: the bump rules, the step with what the new
// cell tells and does, and the time the move costs.
#include "platform/types.h"

namespace mv {

struct Game;
struct WorldState;

// Moves the player toward (X, Y), usually a neighbour; a target off the grid
// does nothing.  SpendTime 0 makes a successful step free; any other value
// spends the move's cost.
void MovePlayer(Game& g, Integer X, Integer Y, Integer SpendTime);

// The zone number of cell (X, Y) as the rules read it: 0 off the grid or for
// a number past the zone list.
Byte ZoneAt(const WorldState& w, Integer X, Integer Y);

// What entering the player's current cell does, after the player was put
// there: the zone entry (when the zone differs from LeftZone), the plant,
// entrance and sign texts, the pile report, the traps and the passive
// search.  Spends no time; the step and the teleport share it.
void PlayerEntersCell(Game& g, Byte LeftZone);

}  // namespace mv
