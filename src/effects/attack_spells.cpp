#include "effects/ability_ops.h"

namespace mv {

void RegisterAttackSpells(Game&) {}

}  // namespace mv
