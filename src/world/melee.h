#pragma once
// The player's small actions on one cell beside it: the melee blow, the
// search for hidden things, doors and containers; and the fire aura's
// burn-back.
#include "platform/types.h"

namespace mv {

struct Game;

// Strikes the creature on (X, Y) with the weapon in the right hand, and the
// left one too when the player holds two; spends the blows' time.  Mode 2
// strikes the second of two monsters sharing the cell.  An empty cell or the
// player's own does nothing.
void PlayerMelee(Game& g, Integer X, Integer Y, Integer Mode);

// Looks for secret doors, wall caches and hidden traps around the player:
// Active 0 the passive look of every step, 1 the search key.  Spends no time.
void SearchAround(Game& g, Integer Active);

// Opens or closes the door on (X, Y), or looks into the container there.
// Always spends 1000.
void OpenCloseAt(Game& g, Integer X, Integer Y);

// The fire aura of Owner (-1 the player, else a monster slot) burns the
// creature Attacker (an occupant code) that struck it in melee: Power + 2 to
// Power × 2 fire damage from the owner's spare slot (the player's 3, a
// monster's 2).  Spends no time.
void FireAuraStrike(Game& g, Integer Owner, Integer Attacker, Integer Power);

}  // namespace mv
