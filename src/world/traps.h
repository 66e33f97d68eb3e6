#pragma once
// Floor traps.
#include "platform/types.h"

namespace mv {

struct Game;

// The trap kinds a cell's Param1 may name (the visible trap features).
inline constexpr Integer kFirstTrapKind = 16;
inline constexpr Integer kLastTrapKind = 22;
// A trap nobody has found yet.
inline constexpr Integer kHiddenTrapFeature = -3;

// Springs the trap of cell (X, Y) (kind in Param1) on whoever stands there.
// A cell out of the player's view springs it half of the time and keeps it
// as it was; a cell in view shows the trap first.  Spends no time.
void SpringTrap(Game& g, Integer X, Integer Y);

// The second effect's chance of the gas trap (in steps of 0.5 %) against
// special resistance R: Base - 2 R, kept within 0..200.
Byte GasChance(Integer Base, Integer R);

}  // namespace mv
