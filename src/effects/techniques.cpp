#include "effects/ability_ops.h"

namespace mv {

void RegisterTechniques(Game&) {}

}  // namespace mv
