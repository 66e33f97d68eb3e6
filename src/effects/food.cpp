#include "core/game.h"
#include "effects/item_ops.h"

namespace mv {

void RegisterFood(Game& /*g*/) {}

}  // namespace mv
