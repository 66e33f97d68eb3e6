#include "effects/ability_ops.h"

namespace mv {

void RegisterEnchantments(Game&) {}

}  // namespace mv
