/*
 * Binds the tomb's event name to its handler through a closure that holds the game by reference.
 */
#include "effects/tomb_events.h"

#include "core/events.h"
#include "core/game.h"

namespace mv {

void TombTrap(Game& g, Integer, Integer, Integer, Integer) { RemoveSelf(g); }

void RegisterTombEvents(Game& g) {
  g.effects.Events.Register("TombTrap", [&g](Integer a, Integer b, Integer c, Integer d) { TombTrap(g, a, b, c, d); });
}

}  // namespace mv
