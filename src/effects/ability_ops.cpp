/*
 * Fills g.effects.Abilities by calling each group's registration function in turn on one game.
 */
#include "effects/ability_ops.h"

namespace mv {

void RegisterAbilityOps(Game& g) {
  RegisterTechniques(g);
  RegisterTaming(g);
  RegisterRechargeBooks(g);
  RegisterAttackSpells(g);
  RegisterBanishSummon(g);
  RegisterEnchantments(g);
  RegisterUtilitySpells(g);
}

}  // namespace mv
