/*
 * Ties event names to their handler functions through one shared adapter that supplies the game.
 */
#include "effects/timed_events.h"

#include "core/game.h"
#include "effects/clouds.h"

namespace mv {

void RegisterTimedEvents(Game& g) {
  auto reg = [&g](const char* name, void (*fn)(Game&, Integer, Integer, Integer, Integer)) {
    // fn is held by copy but g by reference, so the game must outlive these registrations.
    g.effects.Events.Register(name, [&g, fn](Integer a, Integer b, Integer c, Integer d) { fn(g, a, b, c, d); });
  };
  reg("Regen", Regen);
  reg("MonGen", MonGen);
  reg("HerbGrow", HerbGrow);
  reg("ShopReload", ShopReload);
  reg("DrainAtr", DrainAtr);
  reg("FieryHaze", FieryHaze);
  reg("Ent", Ent);
}

}  // namespace mv
