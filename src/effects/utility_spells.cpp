#include "effects/ability_ops.h"

namespace mv {

void RegisterUtilitySpells(Game&) {}

}  // namespace mv
