#pragma once
// Melee on one cell and the fire aura's burn-back.
#include "platform/types.h"

namespace mv {

struct Game;

// The fire aura of Owner (-1 the player, else a monster slot) burns the
// creature Attacker (an occupant code) that struck it in melee: Power + 2 to
// Power × 2 fire damage from the owner's spare slot (the player's 3, a
// monster's 2).  Spends no time.
void FireAuraStrike(Game& g, Integer Owner, Integer Attacker, Integer Power);

}  // namespace mv
