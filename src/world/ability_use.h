#pragma once
// Using an ability: one driver for the digit keys, the cast menu, a spell
// book's page and the replay.  It tests the requirements, then calls the
// ability's member by name at once or after its direction, target or item
// is chosen; every member ends with FinishAbility.
#include "platform/types.h"

namespace mv {

struct Game;

// ItemP: the pack slot of the spell book it is cast from, 0 from memory.
void UseAbility(Game& g, Integer AbilityNo, Integer ItemP);
// Non-zero when the ability may be used now; a failed spell roll spends its
// time and mana here and gives 0.
Integer CanUseAbility(Game& g, Integer AbilityNo, Integer ItemP);
// Mana, practice, the book's wear and the reload.
void FinishAbility(Game& g, Integer AbilityNo, Integer ItemP);

}  // namespace mv
