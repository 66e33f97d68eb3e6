#include "core/game.h"
#include "effects/item_ops.h"

namespace mv {

void RegisterPotions(Game& /*g*/) {}

}  // namespace mv
