// A monster's item slots and the attacks loaded into its attack object.
#include <algorithm>
#include <cmath>

#include "combat/monster.h"
#include "core/game.h"
#include "core/item_stats.h"

namespace mv {

namespace {
constexpr Byte kSkillShield = 13;
constexpr Long kFlagInvertedBlessing = 0x40000;
constexpr Long kFlagKeen = 0x80000;
constexpr int kSlotWeapon = 6;
constexpr int kSlotAmmo = 14;

// Round(v, 2), halves to even as everywhere.
double Round2(double v) { return std::nearbyint(v * 100.0) / 100.0; }
// Rounds toward negative infinity, so -1.5 gives -2. Callers multiply by the sign outside this
// call: 1.5 goes on as +1 and comes off as -1, whereas flooring the negated value would take off
// 2.
Integer IntOf(double v) { return static_cast<Integer>(std::clamp<double>(std::floor(v), INT16_MIN, INT16_MAX)); }
}  // namespace

// Slots are numbered from 1, and a number outside the range yields a default record instead of an
// error.
ItemRecord Monster::GetSlotItem(int Slot) const {
  if (Slot < 1 || Slot > kMonsterItemSlots) return {};
  return Slots[static_cast<std::size_t>(Slot)];
}

// Storing and applying are tied together for worn slots only; a slot above kMonsterWornSlots holds
// its item with no effect on the monster. An out-of-range number is ignored.
void Monster::SetSlotItem(int Slot, const ItemRecord& Item) {
  if (Slot < 1 || Slot > kMonsterItemSlots) return;
  auto& s = Slots[static_cast<std::size_t>(Slot)];
  if (Slot > kMonsterWornSlots) {
    s = Item;
    return;
  }
  // The old item must be undone before it is overwritten, because ApplySlotItem reads the record
  // out of Slots itself.
  if (s.Kind > 0) ApplySlotItem(static_cast<Byte>(Slot), -1);
  s = Item;
  if (s.Kind > 0) ApplySlotItem(static_cast<Byte>(Slot), 1);
}

// Works out the cost from the present Atrs[4], so it can differ from the amount stored in
// ArmourMoveCost when the item went on. A requirement of 15 against 12 gives 20 * 3 = 60, and a
// surplus gives 0.
Integer Monster::ArmourPenalty(int Slot) const {
  Game& g = *game_;
  const ItemRecord& item = Slots[static_cast<std::size_t>(Slot)];
  if (item.Kind <= 0 || Slot == kSlotWeapon || Slot == kSlotLauncher || Slot == kSlotAmmo) return 0;
  if (g.items.Kind(item.Kind).ItemClass != kClassArmour) return 0;
  const ItemKind k = EffectiveStats(g, item, 1, 1);
  return static_cast<Integer>(20 * std::max<Long>(Long{k.ReqAttr1} - Atrs[4], 0));
}

// Sign is 1 to put the slot's item on and -1 to take it off. Most effects are added with the sign,
// so both passes must compute the same magnitude; the rest are overwritten with a fixed value on
// removal.
void Monster::ApplySlotItem(Byte Slot, Integer Sign) {
  Game& g = *game_;
  const Long S = Sign;
  const ItemRecord item = Slots[Slot];
  const ItemKind& kind = g.items.Kind(item.Kind);
  const ItemKind K = EffectiveStats(g, item, 1, 1);
  const MonsterKind& mk = Kind();
  // The flag mirrors the blessing around 1: 0 becomes 2 and 2 becomes 0. With e at 1 the factor
  // f02 is 1.0, at 2 it is 1.2 and at 0 it is 0.8.
  const int e = (K.Flags & kFlagInvertedBlessing) != 0 ? 2 - item.Blessing : item.Blessing;
  const double f02 = 0.2 * (e + 4);

  // The first three resistances ignore the blessing; the ones from 4 up are scaled by it.
  for (int i = 1; i <= 3; ++i) Res(i, static_cast<Integer>(S * K.Res[static_cast<std::size_t>(i)]));
  for (int i = 4; i <= 10; ++i) Res(i, static_cast<Integer>(S * IntOf(f02 * K.Res[static_cast<std::size_t>(i)])));
  for (int j = 1; j <= 6; ++j) ResSpc(j, static_cast<Integer>(S * IntOf((e + 3) * 0.25 * K.ResSpc[static_cast<std::size_t>(j)])));
  for (int a = 0; a <= 7; ++a) {
    const Integer b = K.AtrBonus[static_cast<std::size_t>(a)];
    // Only a gain is scaled. With e at 2, a bonus of 3 becomes 3.6 and floors to 3, while a
    // penalty of -3 stays -3 whatever the blessing.
    Atr(a, static_cast<Integer>(b > 0 ? S * IntOf(f02 * b) : S * b));
  }

  if (kind.Skill == kSkillShield) {
    if (S > 0) {
      // A material number beyond the table falls back to row 0.
      const std::size_t m = item.Material < g.records.MaterialTable.size() ? item.Material : 0;
      const Single armour = g.records.MaterialTable[m].ArmourFactor + 1.0f;
      // With an ArmourFactor of 0.5 and a ValueC of 8 this is 1.5 * 8 / 2 = 6, plus the kind's
      // modifier. The result is assigned, not added, so removal can simply store 0.
      ShieldEV = static_cast<Integer>(RoundEven(static_cast<double>(armour * static_cast<Single>(item.ValueC)) * 0.5) +
                                      WeaponClassMod(mk, 13, 2));
    } else {
      ShieldEV = 0;
    }
  } else {
    Evasion(static_cast<Integer>(S * item.ValueC));
  }

  // The four slaying bonuses, scaled by the blessing.
  auto slaying = [&] {
    for (std::size_t l = 1; l <= 4; ++l) {
      // Rounding happens before the sign is applied, which keeps the two passes equal and
      // opposite. Weapon.CW has to be set before the lambda is called, as it does not set it.
      const Single m = static_cast<Single>(S * Round2(f02 * K.SpecValue[l]));
      const Integer v = static_cast<Integer>(S * IntOf(f02 * K.SpecAdd[l]));
      if (m != 0.0f || v != 0) Weapon.SetBonus(K.SpecCode[l], m, v);
    }
  };

  bool weaponRules = false;
  if (Slot == kSlotWeapon) {
    Weapon.CW = 0;
    weaponRules = true;
  } else if (Slot == kSlotLauncher || Slot == kSlotAmmo) {
    Weapon.CW = 1;
    weaponRules = true;
  } else {
    // Gear that is neither weapon, launcher nor ammunition repeats its bonuses for CW 0 and 1,
    // passing over a Dependance of 0, which SetAttack gives to attacks whose Tipe is neither 1 nor
    // 2.
    for (Byte cw = 0; cw <= 1; ++cw) {
      Weapon.CW = cw;
      if (Weapon.Dependance() == 0) continue;
      Weapon.ToHit(static_cast<Integer>(S * item.ValueB));
      slaying();
    }
    Speed(static_cast<Integer>(S * kind.Speed));
    if (kind.ItemClass == kClassArmour && Slot <= kMonsterWornSlots) {
      // Taken off exactly as it went on, whatever the toughness is by then.
      auto& cost = ArmourMoveCost[Slot];
      if (S > 0) {
        cost = static_cast<Integer>(20 * std::max<Long>(Long{K.ReqAttr1} - Atrs[4], 0));
        MoveEC = Wrap16(Long{MoveEC} + cost);
      } else {
        MoveEC = Wrap16(Long{MoveEC} - cost);
        // Clearing the stored cost means that a repeated removal subtracts nothing.
        cost = 0;
      }
    }
    if ((K.Flags & kFlagKeen) != 0) {
      for (Byte cw = 0; cw <= 1; ++cw) {
        Weapon.CW = cw;
        if (Weapon.Dependance() != 0) Weapon.CritRate(static_cast<Integer>(15 * S));
      }
    }
  }

  // Dependance comes from SetAttack, so an attack has to be loaded before the item is applied for
  // this block to run.
  if (weaponRules && Weapon.Dependance() == 2) {
    if (Slot == kSlotLauncher) {
      Weapon.DmgMod(static_cast<Single>(1.0 + K.DMin[0] / 100.0));
    } else if (S > 0) {
      // The bonus is zero at an Atrs[0] of 30 and negative below it.
      const Single o0 = static_cast<Single>(Atrs[0] - 30) * K.StrengthFactor *
                        g.records.MaterialTable[item.Material < g.records.MaterialTable.size() ? item.Material : 0].WeaponFactor;
      const Long o = RoundEven(o0);
      const Long w = WeaponClassMod(mk, K.Skill, 3);
      // A weapon without a main minimum adds its strength bonus to both ends.
      const Long oMax = K.DMin[0] != 0 ? RoundEven(static_cast<double>(K.DMax[0]) / K.DMin[0] * static_cast<double>(o)) : o;
      Weapon.SetDamage(0, Wrap16(K.DMin[0] + o + w), Wrap16(oMax + K.DMax[0] + w), K.DType[0]);
      for (std::size_t i = 1; i <= 3; ++i)
        Weapon.SetDamage(static_cast<Integer>(i), IntOf((e + 9) * 0.1 * K.DMin[i]), IntOf((e + 9) * 0.1 * K.DMax[i]), K.DType[i]);
    } else {
      // Main damage is replaced, not subtracted, so removal reloads it from the kind's first
      // attack.
      const MonsterAttack& first = KindAttack(mk, 1);
      Weapon.SetDamage(0, first.DMin, first.DMax, first.DType);
    }
    if (Weapon.CW == 0) Weapon.Speed(S > 0 ? kind.Speed : Integer{1000});
    Weapon.ToHit(static_cast<Integer>(S * (Long{item.ValueB} + WeaponClassMod(mk, K.Skill, 2))));
    Weapon.CritRate(static_cast<Integer>(S * WeaponClassMod(mk, K.Skill, 4)));
    slaying();
    if ((K.Flags & kFlagKeen) != 0) Weapon.CritRate(static_cast<Integer>(15 * S));
    if (S > 0) {
      // A chance past 255 is as good as certain.
      const double ch = std::floor((3 * e + 17) * 0.05 * K.HitChance);
      Weapon.SetEffect(2, K.HitEffect, static_cast<Byte>(std::clamp(ch, 0.0, 255.0)), K.HitArg, K.HitPow, K.HitH1, K.HitH2);
    } else {
      Weapon.SetEffect(2, 0, 0, 0, 0, 0, 0);
    }
  }

  // Both regeneration bits may be set and then add up: with e at 1 they give 40 and 80, together
  // 120.
  if (K.Flags > 3) {
    if ((K.Flags & 0x1000) != 0) IN_Vampir = Wrap16(IN_Vampir + S);
    if ((K.Flags & 0x10) != 0) RegenRate = Wrap16(RegenRate + S * (e + 7) * 5);
    if ((K.Flags & 0x20) != 0) RegenRate = Wrap16(RegenRate + S * (e + 7) * 10);
    if ((K.Flags & 0x80) != 0) IN_Notele = Wrap16(IN_Notele + S);
  }
  HPMax(static_cast<Integer>(S * IntOf(f02 * K.HPBonus)));
}

// Dependance becomes 2 for Tipe 1 and for Tipe 2 with SubTipe 0, 1 for any other Tipe 2, and 0
// otherwise. A nonzero value also brings the monster's own to-hit base and bonus into ToHitNat.
void Monster::SetAttack(const MonsterAttack& Attack, Byte Slot) {
  Weapon.CW = Slot;
  Byte dep = 0;
  if (Attack.Tipe == 1 || (Attack.Tipe == 2 && Attack.SubTipe == 0))
    dep = 2;
  else if (Attack.Tipe == 2)
    dep = 1;
  Weapon.Dependance(dep);
  Weapon.SetDamage(0, Attack.DMin, Attack.DMax, Attack.DType);
  Weapon.Speed(Attack.Speed);
  // CritRate with an argument adds to the current rate, so the difference is passed: from 5 to a
  // wanted 12 it passes 7.
  Weapon.CritRate(Wrap16(Long{Attack.CritRate} - Weapon.CritRate()));
  Weapon.ToHitNat(Wrap16(Long{Attack.ToHit} + (dep != 0 ? Long{ToHitBase} + ToHitBonus : 0)));
  Weapon.Tipe(Attack.Tipe);
  Weapon.SubTipe(Attack.SubTipe);
  Weapon.SavingThrow(Attack.SaveAtr, static_cast<Byte>(Attack.SaveValue & 0xFF));
  Weapon.Flags(Attack.Flags);
  for (Byte i = 0; i < 3; ++i)
    Weapon.SetEffect(i, Attack.HEff[i], Attack.HCh[i], Attack.HArg[i], Attack.HPow[i], Attack.H1[i], Attack.H2[i]);
}

}  // namespace mv
