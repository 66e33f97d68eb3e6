#pragma once
// The look and target cursor, and the one-line brief of a creature.
#include "platform/types.h"

namespace mv {

struct Game;

// Moves the cursor to (x, y), redraws the view (re-centred when the cell is
// on or past the view's outer ring) and describes what the player knows of
// the cell.  A cell off the map does nothing.
void LookAtCell(Game& g, Integer x, Integer y);

// Prints the brief of the monster in MonsterSlots(slot): its name, its
// attitude toward the player and how wounded it is.  A slot outside 1..120,
// or a free one, prints nothing.
void DescribeMonster(Game& g, Integer slot);

}  // namespace mv
