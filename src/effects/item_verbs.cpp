#include "core/game.h"
#include "effects/item_ops.h"

namespace mv {

void RegisterItemVerbs(Game& /*g*/) {}

}  // namespace mv
