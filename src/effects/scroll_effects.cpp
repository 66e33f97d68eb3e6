#include "core/game.h"
#include "effects/item_ops.h"

namespace mv {

void RegisterScrollEffects(Game& /*g*/) {}

}  // namespace mv
