// The statistics asked for when they are needed: speed, evasion, shield,
// armour penalty, ability power and success, burden, hunger, resistances,
// luck, the effects' values and the weapon numbers as the player knows them.
#include <algorithm>

#include "core/game.h"
#include "player/player.h"

namespace mv {

Integer PlayerData::Speed() const {
  const Long v = Long{BaseSpeed} + BonusSpeed + EffectTable[kSpeedEffect];
  return static_cast<Integer>(std::clamp<Long>(v, 20, 32767));
}

void PlayerData::Luck(Integer Delta) {
  LuckValue = Wrap16(Long{LuckValue} + Delta);
  const Byte cw = Weapon.CW;
  for (Byte slot : {kWeaponRightHand, kWeaponLeftHand, kWeaponLauncher}) {
    Weapon.CW = slot;
    Weapon.CritRate(Delta);
  }
  Weapon.CW = cw;
}

Integer PlayerData::GetEffect(int Index) const {
  if (Index < kFirstEffect || Index > kLastEffect) return 0;
  return EffectTable[static_cast<std::size_t>(Index)];
}

void PlayerData::GetEffect(int Index, Integer Delta) {
  if (Index < kFirstEffect || Index > kLastEffect) return;
  auto& v = EffectTable[static_cast<std::size_t>(Index)];
  v = Wrap16(Long{v} + Delta);
}

}  // namespace mv
