#pragma once
// The timed-event handlers of EventControl, registered by name.  Queued
// events name them; the clock calls them with Owner, Arg1, Arg2 and Arg3.
#include "platform/types.h"

namespace mv {

struct Game;

// Registers every timed handler built so far in g.effects.Events.
void RegisterEventHandlers(Game& g);

// "RaiseAtr", armed when an attribute's exercise passes its threshold: the
// attribute a gains b points of base value (a one-shot event).
void RaiseAtr(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
