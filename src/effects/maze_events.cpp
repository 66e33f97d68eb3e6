/*
 * Registers an event whose handler takes its own record out of the queue.
 */
#include "effects/maze_events.h"

#include "core/events.h"
#include "core/game.h"

namespace mv {

void CorvIntro(Game& g, Integer, Integer, Integer, Integer) { RemoveSelf(g); }

void RegisterMazeEvents(Game& g) {
  // The handler holds g by reference, so g must outlive it.
  g.effects.Events.Register("CorvIntro",
                            [&g](Integer a, Integer b, Integer c, Integer d) { CorvIntro(g, a, b, c, d); });
}

}  // namespace mv
