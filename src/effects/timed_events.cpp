#include "effects/timed_events.h"

#include "core/game.h"

namespace mv {

void RegisterTimedEvents(Game& /*g*/) {}

}  // namespace mv
