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

// "PutEffect", the end of a timed effect (one-shot): the owner's Effect(b, c,
// -1, d), the player's for a = -1, else that of monster slot a.
void PutEffect(Game& g, Integer a, Integer b, Integer c, Integer d);
// "RemSpeed", the end of a haste or slowness (one-shot): the owner's speed
// change goes back to 0.
void RemSpeed(Game& g, Integer a, Integer b, Integer c, Integer d);
// "Electric", the electric sphere's discharges around the player every 8
// ticks while b discharges are left, of damage c..d; then the sphere ends.
void Electric(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
