/*
 * Registers "ArakTalk" with the event control; its handler ignores the four arguments and just
 * calls RemoveSelf.
 */
#include "effects/swamp_events.h"

#include "core/events.h"
#include "core/game.h"

namespace mv {

void ArakTalk(Game& g, Integer, Integer, Integer, Integer) { RemoveSelf(g); }

void RegisterSwampEvents(Game& g) {
  g.effects.Events.Register("ArakTalk", [&g](Integer a, Integer b, Integer c, Integer d) { ArakTalk(g, a, b, c, d); });
}

}  // namespace mv
