/*
 * Registers the item commands by calling each group's own register function in turn.
 */
#include "effects/item_ops.h"

namespace mv {

void RegisterItemOps(Game& g) {
  RegisterPickDrop(g);
  RegisterWear(g);
  RegisterItemVerbs(g);
  RegisterScrollEffects(g);
  RegisterPotions(g);
  RegisterFood(g);
  RegisterWands(g);
}

}  // namespace mv
