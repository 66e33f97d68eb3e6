// The monster's attack choice.  For now an attack only spends the energy of
// one action.

#include "combat/monster.h"

namespace mv {

void Monster::Attack(Integer) { Energy -= 1000; }

}  // namespace mv
