#pragma once
// Who stands on a cell, as one code (MapCell.Occupant): 0 nobody; m (1..120)
// a monster alone; m1 + 160 x m2 two monsters, the one already there first;
// -1 the player alone; -(m + 10) the player with monster m.
#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr Integer kOccupantPlayer = -1;

// The code after creature Id (a monster slot, or -1 the player) enters a
// cell holding Code.  A third creature is refused with the red bug line and
// the code stays.
Integer AddOccupant(Game& g, Integer Code, Integer Id);
// The code after Id leaves; one who is not there is reported and the code stays.
Integer RemoveOccupant(Game& g, Integer Code, Integer Id);

}  // namespace mv

namespace mv {

// The other creature in cell (X, Y) with creature Id: 0 when Id is alone
// there, a monster slot, -1 the player, -2 when Id is not in that cell.
Integer OtherOccupant(const Game& g, Integer X, Integer Y, Integer Id);
// One creature of a code: Which 0 the first occupant, above 0 the second.
// The player sharing a cell counts as the second; 0 where there is none.
Integer OccupantPart(Integer Code, Integer Which);

}  // namespace mv
