#include "core/game.h"
#include "effects/item_ops.h"

namespace mv {

void RegisterWands(Game& /*g*/) {}

}  // namespace mv
