#include "core/game.h"
#include "effects/item_ops.h"

namespace mv {

void RegisterWear(Game& /*g*/) {}

}  // namespace mv
