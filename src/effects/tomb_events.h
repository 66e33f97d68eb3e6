#pragma once
// The tomb's level event: the trap that opens the golem rooms.
#include "platform/types.h"

namespace mv {

struct Game;

// Registers "TombTrap" in g.effects.Events.
void RegisterTombEvents(Game& g);

// "TombTrap", armed when the player walks into the tomb's trigger (a one-shot
// event).  On the tomb's first floor (branch 4, depth 1) the walls of the
// golem rooms drop to floor; anywhere else nothing happens.  The record goes
// in every case.
void TombTrap(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
