// The monster's small actions: steps, doors, summons and the words of a
// spell.  For now each only spends the energy of one action.

#include "combat/monster.h"

namespace mv {

void Monster::StepToward(Byte, Byte, Integer& Moved, Byte) {
  Moved = 0;
  Energy = 0;
}

void Monster::RandomStep(Byte) { Energy -= 1000; }

void Monster::StepInDirection(Integer, Integer, Byte) { Energy -= 1000; }

void Monster::CloseDoorNearby() { Energy -= 1000; }

void Monster::SummonHelper(Integer, Integer, Integer) { Energy -= 1000; }

void Monster::Mumble(Integer, Integer) {}

}  // namespace mv
