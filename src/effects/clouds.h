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

// "FieryHaze", the fire cloud the explosion leaves: every pulse burns
// everyone in the disk of radius b around c (x × 100 + y), centre included,
// for d..2d of fire; a more pulses follow this one.
void FieryHaze(Game& g, Integer a, Integer b, Integer c, Integer d);

// "Ent", the entangling roots: a disk of radius b around c whose creatures
// are held for a quarter of the a pulses left, with strength d \ 100 and
// argument d mod 100.
void Ent(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
