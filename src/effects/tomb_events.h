#pragma once
// The tomb trap's timed handler.
#include "platform/types.h"

namespace mv {

struct Game;

// Registers "TombTrap" in g.effects.Events.
void RegisterTombEvents(Game& g);

// "TombTrap", armed when the player walks into the tomb's trigger (a one-shot
// event).  For now it only removes its record; the walls of the golem rooms
// stay where they are.
void TombTrap(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
