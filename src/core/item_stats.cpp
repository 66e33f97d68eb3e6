// Effective item statistics: material scaling, the affixes' multipliers and
// their added modifiers.
#include "core/item_stats.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/game.h"
#include "core/random.h"

namespace mv {

namespace {

// Damage types 1 to 3 are physical and 4 to 10 are not; the loops below read entries from index 1.
constexpr int kPhysicalTypes = 3;  // slash, pierce, crush
constexpr int kDamageTypes = 10;
constexpr int kSpecialRes = 6;
constexpr int kAttributes = 8;
constexpr int kSpecEntries = 4;
constexpr int kExtraComponents = 3;
// 200 is therefore 100 %, and it still fits a Byte.
constexpr Byte kMaxHitChance = 200;  // units of 0.5 %

// Share of a material's resistances that a worn piece gets, by its slot 0..15.
constexpr std::array<double, 16> kMaterialResShare = {
    0.0,                     // not worn
    0.75, 0.0, 1.0, 0.33,    // helmet, amulet, body armour, belt
    0.75, 0.75, 0.75,        // cloak, both hands
    0.0, 0.0, 0.0,           // rings, bracelet
    0.33, 0.33,              // gloves, boots
    0.0, 0.0, 0.0};
static_assert(kMaterialResShare.size() == 16);

Integer Clip(long long v) { return IntegerOf(v); }

// Gives 0 for a factor of exactly 1.0, so a neutral material changes nothing, whatever its
// MinChange.
int Sgn(float v) { return (v > 0.0f) - (v < 0.0f); }

// s × the larger of |Round(change)| and MinChange.
long long AtLeast(int s, double change, Byte minChange) {
  // The direction comes from s alone: a better material (s = 1) raises even a negative resistance.
  // With s = 1, change 0.4 and MinChange 2 the result is 2.
  return s * std::max<long long>(std::llabs(RoundEven(change)), minChange);
}

void ApplyMaterial(ItemKind& k, const Material& m) {
  const Byte cls = k.ItemClass;
  if (cls == kClassWeapon || cls == kClassAmmo) {
    if (k.Slot == kSlotLauncher) {
      // Only the lower damage bound of a launcher moves, by a share of its upper one, and
      // MinChange plays no part: factor 0.8 with DMax 10 takes 2 off DMin.
      k.DMin[0] = Clip(k.DMin[0] - static_cast<long long>(RoundEven((1.0f - m.WeaponFactor) * static_cast<float>(k.DMax[0]))));
    } else {
      const float d = m.WeaponFactor - 1.0f;
      const int s = Sgn(d);
      // The added 30 and 40 let weak weapons gain noticeably too. At factor 1.2, DMin 2 gains
      // round(0.2 * 32 * 0.5) = 3, if MinChange is no larger.
      k.DMin[0] = Clip(k.DMin[0] + AtLeast(s, d * static_cast<float>(k.DMin[0] + 30) * 0.5, m.MinChange));
      k.DMax[0] = Clip(k.DMax[0] + AtLeast(s, d * static_cast<float>(k.DMax[0] + 40) * 0.5, m.MinChange));
    }
  }
  if (cls == kClassArmour) {
    const float d = m.ArmourFactor - 1.0f;
    const int s = Sgn(d);
    for (int t = 1; t <= kPhysicalTypes; ++t) {
      const Integer v = k.Res[t];
      // The factor works on the kind's own value, before the flat DamageMod: 10 with DamageMod 1
      // and factor 1.3 becomes 10 + 1 + 3 = 14.
      k.Res[t] = Clip(v + m.DamageMod[t] + AtLeast(s, d * static_cast<float>(v), m.MinChange));
    }
  }
  if ((cls == kClassArmour || cls == kClassJewel) && (k.Flags & kKindNoMaterialRes) == 0) {
    // A slot number past the share table gets no share instead of reading outside it.
    const double f = k.Slot < kMaterialResShare.size() ? kMaterialResShare[k.Slot] : 0.0;
    for (int t = kPhysicalTypes + 1; t <= kDamageTypes; ++t) {
      k.Res[t] = Clip(k.Res[t] + RoundEven(m.DamageMod[t] * f));
    }
  }
}

}  // namespace

void AddAffixStats(ItemKind& K, const Affix& A) {
  for (int t = 1; t <= kDamageTypes; ++t) K.Res[t] = Clip(K.Res[t] + A.ResMod[t]);
  for (int t = 1; t <= kSpecialRes; ++t) K.ResSpc[t] = Clip(K.ResSpc[t] + A.SpecialResMod[t]);
  for (int t = 0; t < kAttributes; ++t) K.AtrBonus[t] = Clip(K.AtrBonus[t] + A.AtrMod[t]);
  K.HPBonus = Clip(K.HPBonus + A.HPBonus);
  K.ManaBonus = Clip(K.ManaBonus + A.ManaBonus);
  K.LuckBonus = Clip(K.LuckBonus + A.LuckBonus);
  for (int j = 1; j <= 2; ++j) {
    const Long f = A.AddFlags[j];
    // Zero and negative masks are both skipped.
    if (f > 0 && !HasFlags(K.Flags, f)) K.Flags |= f;
  }
  for (int j = 1; j <= 2; ++j) {
    const Byte c = A.SpecCode[j];
    for (int e = 1; e <= kSpecEntries; ++e) {
      // Zero values mark an entry as free, whatever code it still holds. The first entry that is
      // free or has code c takes the modifier; an affix slot with zero values leaves a free entry
      // free.
      const bool free = K.SpecValue[e] == 0.0f && K.SpecAdd[e] == 0;
      if (K.SpecCode[e] != c && !free) continue;
      K.SpecCode[e] = c;
      K.SpecValue[e] += A.SpecValue[j];
      K.SpecAdd[e] = Clip(K.SpecAdd[e] + A.SpecAdd[j]);
      break;
    }
  }
  if (A.ExtraDType > 0) {
    for (int t = 1; t <= kExtraComponents; ++t) {
      // Component 0 is the item's main damage and is not touched here. Equal types add up: 2 to 4
      // plus 1 to 3 gives 3 to 7.
      if (K.DType[t] != A.ExtraDType && K.DType[t] != 0) continue;
      K.DType[t] = A.ExtraDType;
      K.DMin[t] = Clip(K.DMin[t] + A.ExtraDMin);
      K.DMax[t] = Clip(K.DMax[t] + A.ExtraDMax);
      break;
    }
  }
  // An item holds one hit effect, so an affix with a different one adds none of its hit values.
  // The chance is summed as int before the cap: 150 + 80 gives 200.
  if (A.HitEffect > 0 && (K.HitEffect == 0 || K.HitEffect == A.HitEffect)) {
    K.HitEffect = A.HitEffect;
    K.HitChance = static_cast<Byte>(std::min<int>(K.HitChance + A.HitChance, kMaxHitChance));
    K.HitH1 = Clip(K.HitH1 + A.HitH1);
    K.HitH2 = Clip(K.HitH2 + A.HitH2);
    K.HitArg = Clip(K.HitArg + A.HitArg);
    K.HitPow = Clip(K.HitPow + A.HitPow);
  }
}

ItemKind EffectiveStats(Game& g, const ItemRecord& Item, Integer UseMaterial, Integer UseAffixes) {
  ItemKind k = g.items.Kind(Item.Kind);
  // Saved before the material changes them, so that the affix damage multipliers do not compound
  // with the material's.
  const Integer dmin0 = k.DMin[0];
  const Integer dmax0 = k.DMax[0];
  // ReadPrefix and ReadSuffix give EmptyAffix for 0, a record past the end
  // of the file and an all-zero record, so no multiplier of 0 gets in.
  g.records.PrefixAffix = ReadPrefix(g, Item.Prefix);
  // Both records are read even when UseAffixes is 0, and P and S refer to these shared slots,
  // which the next call overwrites.
  g.records.SuffixAffix = ReadSuffix(g, Item.Suffix);
  const Affix& P = g.records.PrefixAffix;
  const Affix& S = g.records.SuffixAffix;

  if (UseMaterial != 0 && (k.Flags & kKindArtefact) == 0) {
    static const Material kNoMaterial{};
    // A material number outside the table reads as a default-constructed Material.
    const Material& m =
        Item.Material >= 1 && Item.Material <= kMaterialCount ? g.records.MaterialTable[Item.Material] : kNoMaterial;
    ApplyMaterial(k, m);
  }

  if (UseAffixes != 0 && (Item.Prefix != 0 || Item.Suffix != 0)) {
    // Multipliers add by their distance from 1.0: 1.2 and 1.1 give 1.3. Unlike damage, this scales
    // resistances the material has already changed.
    const float armour = P.ArmourMult + S.ArmourMult - 1.0f;
    for (int t = 1; t <= kPhysicalTypes; ++t) k.Res[t] = Clip(RoundEven(armour * static_cast<float>(k.Res[t])));
    // Here the neutral sum is 0, since the result is added to the damage: 1.2 and 1.1 give 0.3,
    // which adds 6 to a dmin0 of 10.
    const float dmg = P.DamageMult + S.DamageMult - 2.0f;
    const long long add = static_cast<long long>(P.DamageAdd) + S.DamageAdd;
    k.DMin[0] = Clip(k.DMin[0] + static_cast<long long>(RoundEven(dmg * static_cast<float>(dmin0 + 30) * 0.5)) + add);
    k.DMax[0] = Clip(k.DMax[0] + static_cast<long long>(RoundEven(dmg * static_cast<float>(dmax0 + 40) * 0.5)) + add);
    // Flat modifiers come after the multipliers, so they are not scaled themselves.
    AddAffixStats(k, P);
    AddAffixStats(k, S);
  }

  // Applies to every item class, so a kind with no damage of its own also comes back with 1.
  if (k.DMin[0] <= 0) k.DMin[0] = 1;
  if (k.DMax[0] <= 0) k.DMax[0] = 1;
  return k;
}

}  // namespace mv
