// The equipment slots: putting an item on or taking it off moves everything
// it gives, once as it truly is and once as the player knows it, so that the
// character sheet can show the known numbers of items not yet identified.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/game.h"
#include "core/item_stats.h"
#include "core/messages.h"
#include "core/random.h"
#include "player/player.h"
#include "player/worn_item.h"

namespace mv {

namespace {

constexpr Byte kShieldSkill = 13;
constexpr Byte kSwordSkill = 4;
constexpr int kParryTalent = 4;
constexpr Byte kAmmoSlot = 14;
constexpr int kLastBonusCode = 30;  // creature-class bits 0..30

// The bonus a worn item gives to the creature class of a special property:
// scaled by blessing, the multiplier to two decimals.
struct Slaying {
  Integer Code;
  Single Mod;
  Integer Val;
};

Slaying SlayingBonus(const ItemKind& k, int e, int B, int S) {
  const double scale = (B + 4) * 0.2;
  const double m = static_cast<double>(k.SpecValue[static_cast<std::size_t>(e)]) * scale;
  const auto M = static_cast<Single>(std::nearbyint(m * 100.0) / 100.0 * S);
  const auto A = static_cast<Integer>(S * FloorInteger(scale * k.SpecAdd[static_cast<std::size_t>(e)]));
  return {k.SpecCode[static_cast<std::size_t>(e)], M, A};
}

// A Byte counter moved by a worn item: it wraps as the stored Byte does, so
// taking the item off always gives back what putting it on took.
void AddByte(Byte& v, long long d) { v = static_cast<Byte>(static_cast<unsigned>(v + d) & 0xFFu); }

// In Single: the rate then comes back to what it was when the item is taken
// off (a sum formed in Double and stored in Single leaves a trace).
void AddSingle(Single& v, double d) { v += static_cast<Single>(d); }

Integer AddInteger(Integer v, long long d) { return IntegerOf(v + d); }

}  // namespace

WornItem ViewWornItem(Game& g, const ItemRecord& item) {
  WornItem w;
  w.Base = g.items.Kind(item.Kind);
  w.Identified = (item.Known & kKnowKind) != 0;
  w.MaterialKnown = (item.Known & kKnowMaterial) != 0;
  if (item.Material >= 1 && item.Material <= kMaterialCount) w.Mat = g.records.MaterialTable[item.Material];
  if (!w.Identified && w.Base.DisguiseKind > 0) {
    w.KnownKind = g.items.Kind(w.Base.DisguiseKind);
  } else {
    w.KnownKind = EffectiveStats(g, item, w.MaterialKnown ? 1 : 0, (item.Known & kKnowAffixes) != 0 ? 1 : 0);
  }
  // Last, so that the affix buffers hold this item's affixes read in full.
  w.TrueKind = EffectiveStats(g, item, 1, 1);
  w.B = item.Blessing;
  if ((w.TrueKind.Flags & kKindInvertedBlessing) != 0) w.B = 2 - w.B;
  w.KB = (item.Known & kKnowBlessing) != 0 ? w.B : 1;
  return w;
}

void PlayerData::SetEquip(int Slot, const ItemRecord& Item) {
  if (Slot < 1 || Slot > kEquipSlots) {
    ReportBug(*game_, "Нет слота экипировки " + std::to_string(Slot) + "!");
    return;
  }
  // An attack in progress (a curse, a spent missile) goes on with its slot.
  const KeepSlot keep(Weapon);
  ItemRecord& worn = Equipment[static_cast<std::size_t>(Slot)];
  // The missiles take their damage percent from the launcher: a change of
  // launcher takes them off before and puts them on again after.
  const bool ammoFollows = Slot == kEquipLauncher && Equipment[kEquipAmmo].Kind != 0;
  if (ammoFollows) ApplyWeaponSlot(kEquipAmmo, -1);
  if (worn.Kind != 0) {
    ApplyItemBonus(Slot, -1);
    Weight(-ItemWeight(worn, worn.Count));
  }
  worn = Item;
  if (worn.Kind != 0) {
    Weight(ItemWeight(worn, worn.Count));
    ApplyItemBonus(Slot, +1);
  }
  if (ammoFollows) ApplyWeaponSlot(kEquipAmmo, +1);
}

void PlayerData::ApplySlaying(const ItemKind& k, int B, int S) {
  for (int e = 1; e <= 4; ++e) {
    const Slaying s = SlayingBonus(k, e, B, S);
    if (s.Mod == 0.0f && s.Val == 0) continue;
    // A code outside the creature-class bits names no bonus.
    if (s.Code < 0 || s.Code > kLastBonusCode) continue;
    Weapon.SetBonus(s.Code, s.Mod, s.Val);
  }
}

void PlayerData::ApplyItemBonus(int Slot, int S) {
  if (Slot < 1 || Slot > kEquipSlots) return;
  const ItemRecord item = Equipment[static_cast<std::size_t>(Slot)];
  if (item.Kind == 0) return;
  Game& g = *game_;
  const WornItem w = ViewWornItem(g, item);
  const ItemKind& T = w.TrueKind;
  const ItemKind& K = w.KnownKind;
  const int B = w.B;
  const int KB = w.KB;
  // (Single + 1) is a Single; the halving is in double.
  const double MF = w.MaterialKnown ? static_cast<double>(w.Mat.ArmourFactor + 1.0f) * 0.5 : 1.0;

  // Physical resistances are not scaled by blessing.
  for (int j = 1; j <= 3; ++j) {
    const auto J = static_cast<std::size_t>(j);
    Res(j, static_cast<Integer>(S * T.Res[J]));
    HiddenRes[J] = AddInteger(HiddenRes[J], static_cast<long long>(S) * (T.Res[J] - K.Res[J]));
  }
  for (int i = 4; i <= kResTypes; ++i) {
    const auto I = static_cast<std::size_t>(i);
    const Integer E = FloorInteger((B + 4) / 5.0 * T.Res[I]);
    const Integer Kn = w.Identified ? FloorInteger((KB + 4) / 5.0 * K.Res[I]) : Integer{0};
    Res(i, static_cast<Integer>(S * E));
    HiddenRes[I] = AddInteger(HiddenRes[I], static_cast<long long>(S) * (E - Kn));
  }
  for (int i = 1; i <= kResSpcTypes; ++i) {
    const Integer v = T.ResSpc[static_cast<std::size_t>(i)];
    if (v != 0) ResSpc(i, static_cast<Integer>(S * FloorInteger((B + 3) * 0.25 * v)));
  }
  ArmorFail = AddInteger(ArmorFail, static_cast<long long>(S) * T.SpellFailure);

  // Attribute bonuses change the weapon slots and the move cost through
  // Atr's brackets.  Putting on, they come after the item's own parts are in,
  // so that the brackets take off and put back what is really there.
  const auto attributes = [&] {
    for (int a = 0; a < kAtrCount; ++a) {
      const auto A = static_cast<std::size_t>(a);
      Integer F = T.AtrBonus[A];
      if (F > 0) F = FloorInteger((B + 4) * 0.2 * F);  // penalties are not scaled
      Integer Kn = 0;
      if (w.Identified) {
        Kn = K.AtrBonus[A];
        if (Kn > 0) Kn = FloorInteger((KB + 4) * 0.2 * Kn);
      }
      Atr(a, kAtrEquipment, static_cast<Integer>(S * F));
      Atr(a, kAtrHidden, AddInteger(0, static_cast<long long>(S) * (F - Kn)));
    }
  };
  if (S < 0) attributes();

  if (w.Base.Skill == kShieldSkill) {
    if (S < 0) {
      ShieldEV = 0;
      FakeSHEV = 0;
    } else {
      // The Single product is rounded to Single before it is halved.
      ShieldEV = RoundInteger(static_cast<double>((w.Mat.ArmourFactor + 1.0f) * static_cast<Single>(item.ValueC)) * 0.5);
      FakeSHEV = RoundInteger(item.ValueC * MF);
    }
  } else {
    Evasion(static_cast<Integer>(S * item.ValueC));
    if (!w.Identified) HiddenEvasion = AddInteger(HiddenEvasion, static_cast<long long>(S) * item.ValueC);
  }

  const bool wielded = w.Base.ItemClass == kClassWeapon || w.Base.Slot == kAmmoSlot;
  if (!wielded) {
    for (Byte ws : {kWeaponRightHand, kWeaponLeftHand, kWeaponLauncher}) {
      Weapon.CW = ws;
      Weapon.ToHit(static_cast<Integer>(S * item.ValueB));
      if (!w.Identified) HiddenToHit[ws] = AddInteger(HiddenToHit[ws], static_cast<long long>(S) * item.ValueB);
      ApplySlaying(T, B, S);
    }
    CritEV = AddInteger(CritEV, static_cast<long long>(S) * T.CritEvasion);
    const Integer P0 = T.EvasionPenalty;
    if (P0 > 0) {
      const Single A = APMod;
      Integer P;
      if (A < 1) {
        P = AddInteger(P0, -std::max<long long>(RoundInteger((1 - A) * static_cast<Single>(P0)), 1));
        if (P == 0) P = 1;
      } else {
        P = RoundInteger(static_cast<Single>(P0) * A);
      }
      ArmorPenalty(static_cast<Integer>(S * P));
    }
    Integer V = T.Speed;
    if (V < 0 && P0 > 0) V = RoundInteger(static_cast<Single>(V) * APMod);
    Speed(static_cast<Integer>(S * V));
    const Integer D = RoundInteger((B + 3) * 0.25 * T.DMin[1]);
    for (Byte ws : {kWeaponRightHand, kWeaponLeftHand}) {
      Weapon.CW = ws;
      Weapon.ExtraDmg(static_cast<Integer>(S * D));
    }
    if (w.Identified) FakeDE = AddInteger(FakeDE, static_cast<long long>(S) * D);
    if (w.Base.ItemClass == kClassArmour) {
      const Long TO = AtrCell(kAtrTotal, kAtrTO);
      MoveEC = AddInteger(MoveEC, S * 20LL * std::max<Long>(T.ReqAttr1 - TO, 0));
    }
    if ((T.Flags & kKindCritBonus) != 0) {
      for (Byte ws : {kWeaponRightHand, kWeaponLeftHand, kWeaponLauncher}) {
        Weapon.CW = ws;
        Weapon.CritRate(static_cast<Integer>(S * 15));
      }
    }
  } else {
    ApplyWeaponSlot(Slot, S);
    // The slaying bonuses go on the weapon slot the item feeds; a weapon worn
    // anywhere else feeds none.
    if (WeaponSlotOf(Slot) >= 0) {
      Weapon.CW = static_cast<Byte>(WeaponSlotOf(Slot));
      ApplySlaying(T, B, S);
    }
  }

  if (T.Flags > 3) {
    const Long f = T.Flags;
    // The hunger rate moves once by the item's whole share, so that taking it
    // off gives back exactly what putting it on took.
    double hunger = 0;
    if ((f & 0x10) != 0) {
      hunger += 0.1;
      RegenRate = AddInteger(RegenRate, S * 5LL * (B + 7));
    }
    if ((f & 0x20) != 0) {
      hunger += 0.1;
      RegenRate = AddInteger(RegenRate, S * (10LL * B + 65));
    }
    if ((f & kKindNoTeleport) != 0) AddByte(IN_Notele, S);
    if ((f & kKindRepelSummoned) != 0) AddByte(IN_ProtSummon, S * (2LL * B + 7));
    if ((f & kKindDamageReduce1) != 0) AddByte(IN_Reduction, S);
    if ((f & kKindDamageReduce2) != 0) AddByte(IN_Reduction, S * 2LL);
    if ((f & kKindDrainLife) != 0) {
      AddByte(IN_Vampir, S);
      hunger += 0.5;
    }
    if ((f & 0x8000) != 0) AddByte(IN_ExpGain, S * 2LL);
    if ((f & 0x10000) != 0) AddByte(IN_ExpGain, S * 3LL);
    if ((f & 0x100000) != 0) AddByte(IN_Repel, S * 2LL * (B + 4));
    if ((f & 0x200000) != 0) AddByte(IN_Repel, S * 4LL * (B + 4));
    if (hunger != 0) AddSingle(HungerRate, S * static_cast<double>(static_cast<Single>(hunger)));
  }

  if (S > 0) attributes();

  Luck(AddInteger(0, static_cast<long long>(S) * (T.LuckBonus + B - 1)));
  HPMax(AddInteger(0, static_cast<long long>(S) * FloorInteger((B + 4) * 0.2 * T.HPBonus)));
  PPMax(AddInteger(0, static_cast<long long>(S) * FloorInteger((B + 4) * 0.2 * T.ManaBonus)));
}

int PlayerData::WeaponSlotOf(int Slot) {
  switch (Slot) {
    case kEquipRightHand: return kWeaponRightHand;
    case kEquipLeftHand: return kWeaponLeftHand;
    case kEquipLauncher:
    case kEquipAmmo: return kWeaponLauncher;
    default: return -1;
  }
}

int PlayerData::ShieldHand() const {
  const Game& g = *game_;
  auto shield = [&](int slot) {
    const ItemRecord& it = Equipment[static_cast<std::size_t>(slot)];
    return it.Kind != 0 && g.items.Kind(it.Kind).Skill == kShieldSkill;
  };
  return !shield(kEquipLeftHand) && shield(kEquipRightHand) ? kEquipRightHand : kEquipLeftHand;
}

bool PlayerData::CanParry(Integer TH) {
  Game& g = *game_;
  const ItemRecord& hand = Equipment[kEquipRightHand];
  if (hand.Kind == 0) return false;
  const ItemKind& k = g.items.Kind(hand.Kind);
  if (k.Skill != kSwordSkill || g.records.TalentTable[kParryTalent].Learned != 1) return false;
  const double dxst = Long{AtrCell(kAtrTotal, kAtrDX)} + AtrCell(kAtrTotal, kAtrST);
  // An attacker with no to-hit at all counts as 1.
  const double P = std::max(dxst * 0.000425 * k.TechniqueValue / std::max<Integer>(TH, 1), 0.12);
  return LuckRnd(g, 0) < P;
}

}  // namespace mv
