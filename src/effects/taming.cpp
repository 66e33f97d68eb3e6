#include "effects/ability_ops.h"

namespace mv {

void RegisterTaming(Game&) {}

}  // namespace mv
