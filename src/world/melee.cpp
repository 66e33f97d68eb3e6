#include "world/melee.h"

#include "combat/combat_state.h"
#include "combat/destroyer.h"
#include "core/game.h"

namespace mv {

void FireAuraStrike(Game& g, Integer Owner, Integer Attacker, Integer Power) {
  Destroyer* d = nullptr;
  if (Owner == -1) {
    d = &g.player.Weapon;
    d->CW = kWeaponSpecial;
  } else if (Owner >= 1 && Owner <= kMonsterSlots) {
    d = &g.combat.MonsterSlots[static_cast<std::size_t>(Owner)].Weapon;
    d->CW = 2;
  } else {
    return;
  }
  d->Clear();
  // With power 1 the range is 3..2, as the rule gives it.
  d->SetDamage(0, static_cast<Integer>(Power + 2), static_cast<Integer>(Power * 2), 5);
  d->Flags(48);
  d->CritRate(15);
  d->Tipe(99);
  d->SubTipe(1);
  d->Strike(Attacker, 12);
}

}  // namespace mv
