#include "effects/ability_ops.h"

namespace mv {

void RegisterRechargeBooks(Game&) {}

}  // namespace mv
