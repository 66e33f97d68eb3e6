// The weapon slots of the player's attack object that a wielded weapon, the
// launcher or the ammunition fill: damage with its soft caps, to-hit, critical
// rate, on-hit effects, attack speed and the two-weapon multipliers; and the
// unarmed values left behind when the item comes off.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/game.h"
#include "core/random.h"
#include "player/player.h"
#include "player/worn_item.h"

namespace mv {

namespace {

constexpr int kThrownSkill = 12;
constexpr int kFirstMissileSkill = 9;  // WS 9 and above: missiles and thrown weapons
constexpr int kTwoWeaponSkill = 17;
constexpr int kHeavyClass = 3;
constexpr Byte kAxeSkill = 5;
constexpr Byte kMaceSkill = 7;
constexpr int kCleaveTalent = 1;
constexpr int kKnockTalent = 3;
constexpr Byte kCrush = 3;
constexpr Integer kUnarmedSpeed = 700;

// The soft caps of a slot's main damage, chosen by the item.
struct DamageCaps {
  Integer Cap, C, D;
};
struct CapBand {
  DamageCaps Min, Max;
};
constexpr CapBand kHeavyBand{{52, 28, 40}, {80, 31, 50}};
constexpr CapBand kMeleeBand{{35, 26, 34}, {56, 30, 42}};
constexpr CapBand kMissileBand{{40, 25, 40}, {65, 30, 50}};

Integer Capped(Integer v, const DamageCaps& c) { return SoftCap(v, c.Cap, c.C, c.D); }

// What a skill gives; every value 0 for a code outside the table (a weapon
// of weight grade 0 has no weight-class skill).
struct SkillParts {
  Single Level = 0;
  Integer Derived1 = 0;
  Integer Derived2 = 0;
};
SkillParts PartsOf(const Game& g, int code) {
  if (code < 1 || code > kSkillCount) return {};
  const Skill& s = g.records.SkillTable[static_cast<std::size_t>(code)];
  return {s.Level, s.Derived1, s.Derived2};
}

bool Learned(const Game& g, int talent) {
  return talent >= 1 && talent <= kTalentCount && g.records.TalentTable[static_cast<std::size_t>(talent)].Learned == 1;
}

Byte ToByte(long long v) { return static_cast<Byte>(std::clamp<long long>(v, 0, 255)); }

}  // namespace

void PlayerData::PutOnHit(const ItemRecord& item, const WornItem& w, Byte entry) {
  const Game& g = *game_;
  const ItemKind& T = w.TrueKind;
  Weapon.SetEffect(entry, T.HitEffect, ToByte(IntFloor((3 * w.B + 17) * 0.05 * T.HitChance)), T.HitArg, T.HitPow,
                   T.HitH1, T.HitH2);
  // An affix's own effect, if it is another than the weapon's, takes entry 1
  // (the suffix after the prefix).
  for (const Affix& a : {ReadPrefix(g, item.Prefix), ReadSuffix(g, item.Suffix)}) {
    if (a.HitEffect != 0 && a.HitEffect != T.HitEffect)
      Weapon.SetEffect(1, a.HitEffect, a.HitChance, a.HitArg, a.HitPow, a.HitH1, a.HitH2);
  }
}

void PlayerData::ApplyWeaponSlot(int Slot, int Sign) {
  const int ws = WeaponSlotOf(Slot);
  if (ws < 0) return;
  const ItemRecord item = Equipment[static_cast<std::size_t>(Slot)];
  if (item.Kind == 0) return;
  Game& g = *game_;
  const ItemKind& base = g.items.Kind(item.Kind);
  if (base.ItemClass == kClassArmour) return;  // a shield in a hand

  const int S = Sign;
  const bool on = S >= 1;
  const WornItem w = ViewWornItem(g, item);
  const ItemKind& T = w.TrueKind;
  const ItemKind& K = w.KnownKind;
  const int WS = base.Skill;
  const int WCS = (base.WeightGrade + 1) / 2;
  const bool melee = WS < kFirstMissileSkill;
  const SkillParts skill = PartsOf(g, WS);
  // Only light, medium and heavy are weight-class skills.
  const SkillParts weightClass = WCS >= 1 && WCS <= 3 ? PartsOf(g, WCS) : SkillParts{};
  const Long ST = AtrCell(kAtrTotal, kAtrST);
  const Long DX = AtrCell(kAtrTotal, kAtrDX);
  const auto slot = static_cast<std::size_t>(ws);
  Weapon.CW = static_cast<Byte>(ws);

  // The strength parts and the damage multiplier.
  const bool launcher = Slot == kEquipLauncher;
  const bool ammo = Slot == kEquipAmmo;
  const bool handlike = !launcher && !(ammo && WS != kThrownSkill);
  Integer SBT = 0, SBK = 0;
  double DM = 1.0;
  const Byte entry = launcher ? 1 : 0;
  if (handlike) {
    const Single F = T.StrengthFactor;
    const Single FK = K.StrengthFactor;
    const Single MW = w.MaterialKnown ? (w.Mat.WeaponFactor + 1.0f) * 0.5f : 1.0f;
    const Single strength = (w.Mat.WeaponFactor + 1.0f) * static_cast<Single>(ST - 30) * F;
    SBT = RoundInteger(static_cast<double>(strength) * 0.5);
    SBK = RoundInteger(static_cast<double>(static_cast<Single>(ST - 30) * FK * MW));
  } else if (ammo) {
    DM = 1 + LauncherBonus / 100.0;
  }

  if (!launcher) {
    const CapBand& band = WCS == kHeavyClass ? kHeavyBand : melee ? kMeleeBand : kMissileBand;
    Integer dmin, dmax, smin, smax;
    Byte type;
    const Integer D2 = skill.Derived2;
    if (!on) {
      dmin = smin = RoundInteger(static_cast<double>(ST) * DM / 20);
      dmax = smax = RoundInteger(static_cast<double>(ST) * DM / 10);
      type = Slot == kEquipRightHand ? kCrush : Byte{0};
    } else {
      const Long E = (Long{skill.Derived2} + 2) / 7 + (melee ? weightClass.Derived2 : 0);
      const Long minSkill = RoundEven(D2 * 0.005 * (base.DMin[0] + 36));
      const Long maxSkill = RoundEven(D2 * 0.005 * (base.DMax[0] + 48));
      // A main minimum of 0 would leave the ratio open: it counts as 1.
      const double ratio = T.DMin[0] != 0 ? static_cast<double>(T.DMax[0]) / T.DMin[0] : 1.0;
      const Long maxStrength = RoundEven(ratio * SBT);
      dmin = IntegerOf(RoundEven(T.DMin[0] * DM) + E + SBT + minSkill);
      dmax = IntegerOf(RoundEven(T.DMax[0] * DM) + E + maxSkill + maxStrength);
      smin = IntegerOf(RoundEven(K.DMin[0] * DM) + E + SBK + minSkill);
      smax = IntegerOf(RoundEven(K.DMax[0] * DM) + E + maxSkill + maxStrength);
      type = T.DType[0];
      // Below a strength of 30 the strength part of the maximum is a penalty
      // scaled by the weapon's maximum over its minimum: a weak weapon (a
      // copper sword, minimum 1) in a new character's hands would come to
      // 0-0, less than bare hands.  A wielded weapon deals at least 1, and its
      // maximum is never below its minimum.
      dmin = std::max<Integer>(dmin, 1);
      dmax = std::max(dmax, dmin);
      smin = std::max<Integer>(smin, 1);
      smax = std::max(smax, smin);
    }
    dmin = Capped(dmin, band.Min);
    dmax = Capped(dmax, band.Max);
    ShownDMin[slot][0] = Capped(smin, band.Min);
    ShownDMax[slot][0] = Capped(smax, band.Max);
    ShownDType[slot][0] = type;
    Weapon.SetDamage(0, dmin, dmax, type);

    const Long toHit = WS >= kFirstMissileSkill ? skill.Derived1 : Long{weightClass.Derived1} + skill.Derived1;
    Weapon.ToHit(IntegerOf(S * toHit));
    const Long L = IntFloor(skill.Level);
    Weapon.CritRate(IntegerOf(S * ((L > 10 ? L : 0) + 3 * std::max<Long>(L - 2, 0) - 10)));

    for (std::size_t h = 1; h <= 3 && T.DType[h] != 0; ++h) {
      // Taking off leaves no component behind, true or shown.
      Integer emin = 0, emax = 0, kmin = 0, kmax = 0;
      Byte etype = 0;
      if (on) {
        const double scale = (w.B + 9) * 0.1;
        emin = FloorInteger(scale * T.DMin[h] * (D2 + 100) / 100);
        emax = FloorInteger(scale * T.DMax[h] * (D2 + 100) / 100);
        etype = T.DType[h];
        if (w.Identified) {
          const double known = (w.KB + 9) * 0.1;
          kmin = FloorInteger(known * K.DMin[h] * (D2 + 85) / 85);
          kmax = FloorInteger(known * K.DMax[h] * (D2 + 85) / 85);
        }
      }
      ShownDMin[slot][h] = kmin;
      ShownDMax[slot][h] = kmax;
      ShownDType[slot][h] = w.Identified ? etype : Byte{0};
      Weapon.SetDamage(static_cast<Integer>(h), emin, emax, etype);
    }
  } else {
    LauncherBonus = on ? T.DMin[0] : Integer{0};
  }

  Weapon.ToHit(IntegerOf(static_cast<long long>(S) * item.ValueB));
  if (!w.Identified) HiddenToHit[slot] = IntegerOf(HiddenToHit[slot] + static_cast<long long>(S) * item.ValueB);
  if ((T.Flags & kKindCritBonus) != 0) Weapon.CritRate(static_cast<Integer>(S * 15));

  if (!on) {
    for (Byte e : {entry, Byte{1}, Byte{2}}) Weapon.SetEffect(e, 0, 0, 0, 0, 0, 0);
    // The launcher's entry stays while the missiles change.
    if (ammo) {
      const ItemRecord& bow = Equipment[kEquipLauncher];
      if (bow.Kind != 0 && g.items.Kind(bow.Kind).ItemClass != kClassArmour)
        PutOnHit(bow, ViewWornItem(g, bow), 1);
    }
  } else {
    PutOnHit(item, w, entry);
    if (WS == kAxeSkill && Learned(g, kCleaveTalent)) {
      Weapon.SetEffect(2, 1, 30, 0, 0, base.TechniqueValue / 2, base.TechniqueValue);
    } else if (WS == kMaceSkill && Learned(g, kKnockTalent)) {
      Weapon.SetEffect(2, 19, 28, 0, IntegerOf(ST / 4 + base.TechniqueValue), 1, 4);
    }
  }

  if (!ammo) {
    const Long SS = std::max<Long>(base.ReqAttr1 - ST, 0);
    const Long DS = 2 * std::max<Long>(base.ReqAttr2 - DX, 0);
    if (!on) {
      Weapon.Speed(kUnarmedSpeed);
    } else {
      const double cost = base.Speed + 20.0 * SS;
      const double f = WS >= kFirstMissileSkill ? 1 - std::floor(static_cast<double>(skill.Level - 3.0f)) * 0.023
                                                : 1 - static_cast<double>(weightClass.Level - 3.0f) * 0.023;
      Weapon.Speed(RoundInteger(f * cost));
    }
    Weapon.ToHit(IntegerOf(-S * DS));
  }

  if (Slot == kEquipRightHand || Slot == kEquipLeftHand) {
    const bool two = on && TwoWeapons();
    const Long level = IntFloor(skill.Level);
    const Integer d1 = PartsOf(g, kTwoWeaponSkill).Derived1;
    for (Byte hand : {kWeaponRightHand, kWeaponLeftHand}) {
      Weapon.CW = hand;
      if (two) {
        Weapon.SpeedMod(static_cast<Single>(0.8 - 0.02 * static_cast<double>(std::max<Long>(level - 2, 0))));
        // Never below 0: an untrained left hand deals nothing rather than heals.
        Weapon.DmgMod(static_cast<Single>(std::max(std::min<Long>(d1 - 50L * hand, 200) / 200.0, 0.0)));
      } else {
        Weapon.SpeedMod(1.0f);
        Weapon.DmgMod(1.0f);
      }
    }
  }
  Weapon.CW = static_cast<Byte>(ws);
}

}  // namespace mv
