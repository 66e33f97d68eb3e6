#include "effects/ability_ops.h"

namespace mv {

void RegisterBanishSummon(Game&) {}

}  // namespace mv
