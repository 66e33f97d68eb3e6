#include "core/game.h"
#include "effects/item_ops.h"

namespace mv {

void RegisterPickDrop(Game& /*g*/) {}

}  // namespace mv
