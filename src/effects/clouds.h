#pragma once
// The clouds that hang over a few cells of the level and act on whoever
// stands in them, one pulse every ten ticks.
#include "platform/types.h"

namespace mv {

struct Game;

// "Stink", the stench a stinking creature gives off when hit: a cloud of
// radius 1 around cell c (x × 100 + y) that poisons and confuses everyone
// in it, for a more pulses after this one; a is its countdown.  Armed on the
// level queue.
void Stink(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
