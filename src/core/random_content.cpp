// Random content choice: item kinds by class and level, monster kinds by
// level, uniques, and the affix roll of a new item.
#include "core/random_content.h"

#include <array>
#include <cmath>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/random.h"

namespace mv {

namespace {

constexpr int kItemClasses = 10;
constexpr Byte kClassCodeOther = 10;  // 10..19: any class but ClassCode - 10
constexpr Byte kClassCodeAny = 20;
// Weights of the random item class 0..9; the book class takes the player's.
constexpr std::array<Integer, kItemClasses> kClassWeights = {34, 37, 0, 21, 41, 44, 0, 22, 23, 32};
static_assert(kClassWeights.size() == kItemClasses);
// RandItemKind gives up after this many classes drawn in vain.
constexpr int kMaxClassDraws = 100;

constexpr Byte kSkillShield = 13;
constexpr Long kShieldSkillBit = Long{1} << 12;

// One chance in N of the affix roll, by class.
Integer AffixRollRange(Byte cls) {
  switch (cls) {
    case kClassWeapon:
    case kClassAmmo: return 89;
    case kClassArmour: return 104;
    case kClassJewel: return 135;
    default: return 125;
  }
}

// Weight 0 means "never drawn at random", so a list in which nothing weighs
// more gives nothing (WeightedPick would hand out its first entry).
Integer DrawWeighted(Game& g, IntList& values, IntList& weights) {
  for (int i = 1; i <= weights.UBound(); ++i) {
    if (weights[i] > 0) return WeightedPick(g, values, weights, 0);
  }
  return 0;
}

bool HasBit(Long mask, int bit) { return bit >= 0 && bit < 32 && (mask & (Long{1} << bit)) != 0; }

bool AffixFits(const Affix& a, const ItemKind& k, Byte levelMin, Byte levelMax) {
  const bool slotFits = (k.ItemClass == kClassArmour && k.Skill == kSkillShield)
                            ? (a.SkillMask & kShieldSkillBit) != 0
                            : HasBit(a.SlotMask, k.Slot - 1);
  const bool skillFits = (k.ItemClass != kClassWeapon && k.ItemClass != kClassAmmo) || HasBit(a.SkillMask, k.Skill - 1);
  return slotFits && skillFits && a.Level >= levelMin && a.Level <= levelMax;
}

// Candidates of one affix list: record first..first + 199, up to the first
// record of level 0.  Numbers are counted from 1 within the list.
void AffixCandidates(Game& g, int first, Affix& buffer, const ItemKind& k, IntList& values, IntList& weights) {
  for (int n = 1; n <= kAffixListLength; ++n) {
    buffer = ReadAffixRecord(g, first + n - 1);
    if (buffer.Level == 0) break;
    if (!AffixFits(buffer, k, g.world.ItemLevelMin, g.world.ItemLevelMax)) continue;
    AppendInts(values, n);
    AppendInts(weights, buffer.Weight);
  }
}

}  // namespace

Integer RandItemKind(Game& g, Byte MinLevel, Byte MaxLevel, Byte ClassCode, Byte Key1, Byte Key2, Byte NoSpecial,
                     Byte BookClassWeight) {
  const bool fixedClass = ClassCode < kClassCodeOther;
  // The class the next class draw leaves out: the one asked away, later the
  // one that has just failed.  Only that one: the far-level draws are new at
  // every pass, so a class that failed before may well succeed now.
  int leftOut = ClassCode >= kClassCodeOther && ClassCode < kClassCodeAny ? ClassCode - kClassCodeOther : -1;
  const double farChance = g.world.FarLevelChance * 0.75;

  // Pass 0 is the asked class; passes 1.. draw theirs.
  for (int pass = fixedClass ? 0 : 1; pass <= kMaxClassDraws; ++pass) {
    Integer cls = ClassCode;
    if (pass > 0) {
      IntList values;
      IntList weights;
      bool anyWeight = false;
      for (int c = 0; c < kItemClasses; ++c) {
        if (c == leftOut) continue;
        const Integer w = c == kClassBook ? Integer{BookClassWeight} : kClassWeights[c];
        AppendInts(values, c);
        AppendInts(weights, w);
        anyWeight = anyWeight || w > 0;
      }
      if (!anyWeight) return 0;
      cls = WeightedPick(g, values, weights, 0);
    }

    IntList kinds;
    IntList weights;
    for (int k = 1; k <= kItemKindCount; ++k) {
      const ItemKind& kind = g.items.Kind(k);
      if (kind.ItemClass != cls) continue;
      if (NoSpecial != 0 && (kind.Flags & kKindSpecial) != 0) continue;
      const bool keys = (Key1 == 0 || Key1 == kind.Slot) && (Key2 == 0 || Key2 == kind.Skill);
      if (kind.Level >= MinLevel && kind.Level <= MaxLevel) {
        if (keys && kind.Frequency > 0) {
          AppendInts(kinds, k);
          AppendInts(weights, kind.Frequency);
        }
        continue;
      }
      const Single r = LuckRnd(g, 0);
      if (farChance > r && NoSpecial == 0 && kind.Level > MaxLevel && keys) {
        const Integer w = RoundEven(kind.Frequency * std::exp(0.4 - 0.6 * (kind.Level - MaxLevel)));
        if (w > 0) {
          AppendInts(kinds, k);
          AppendInts(weights, w);
        }
      }
    }
    if (kinds.UBound() > 0) return WeightedPick(g, kinds, weights, 0);
    leftOut = cls;
  }
  return 0;
}

Integer RandMonsterKind(Game& g, const MonsterOddsTable& Kinds, Byte Level) {
  const int count = static_cast<int>(Kinds.size()) - 1;
  if (Level == kLevelPool) {
    IntList& types = g.world.LevelMonTypes;
    IntList& weights = g.world.LevelMonWeights;
    if (types.UBound() == 0) {
      weights.Reset();
      const int m = g.world.MonsterLevel;
      for (int k = 1; k <= count; ++k) {
        const int l = Kinds[static_cast<std::size_t>(k)].Level;
        const int f = Kinds[static_cast<std::size_t>(k)].Weight;
        const int d = std::abs(l - m);
        // A kind of weight 0 (its rounded weight included) never joins the
        // pool; the far-level draw is made for it all the same.
        Long w = 0;
        if (d == 0) {
          w = f;
        } else if (d == 1) {
          w = RoundEven(f * 0.9);
        } else if (d == 2) {
          const Single r = LuckRnd(g, 0);
          if (r < g.world.FarLevelChance) w = RoundEven(f * 0.2);
        }
        if (w > 0) {
          AppendInts(types, k);
          AppendInts(weights, w);
        }
      }
    }
    return DrawWeighted(g, types, weights);
  }
  IntList types;
  IntList weights;
  for (int k = 1; k <= count; ++k) {
    const int l = Kinds[static_cast<std::size_t>(k)].Level;
    const int f = Kinds[static_cast<std::size_t>(k)].Weight;
    if (l == Level) {
      AppendInts(types, k);
      AppendInts(weights, f);
    } else if (std::abs(l - Level) == 1) {
      AppendInts(types, k);
      AppendInts(weights, IntFloor(f * 0.66));
    }
  }
  return DrawWeighted(g, types, weights);
}

Integer RandUnique(Game& g, const MonsterOddsTable& Uniques, const std::vector<Byte>& UniqueStatus, Byte Level) {
  IntList ids;
  IntList weights;
  for (std::size_t u = 1; u < Uniques.size(); ++u) {
    const int status = u < UniqueStatus.size() ? UniqueStatus[u] : 0;
    const int l = Uniques[u].Level;
    if (status == 0 && Uniques[u].Weight > 0 && l > Level - 2 && l < Level + 2) {
      AppendInts(ids, u);
      AppendInts(weights, Uniques[u].Weight);
    }
  }
  return DrawWeighted(g, ids, weights);
}

Integer RandMonsterKind(Game& g, Byte Level) {
  const auto& kinds = g.content.MonsterKinds.kinds;
  MonsterOddsTable odds(kinds.size());
  for (std::size_t k = 1; k < kinds.size(); ++k) odds[k] = {kinds[k].Level, kinds[k].Frequency};
  return RandMonsterKind(g, odds, Level);
}

Integer RandUnique(Game& g, Byte Level) {
  const auto& uniques = g.content.Uniques.uniques;
  MonsterOddsTable odds(uniques.size());
  for (std::size_t u = 1; u < uniques.size(); ++u) odds[u] = {uniques[u].Level, uniques[u].Weight};
  const std::vector<Byte> status(g.core.UniqueStatus.begin(), g.core.UniqueStatus.end());
  return RandUnique(g, odds, status, Level);
}

void RollAffixes(Game& g, Integer Kind) {
  g.items.WorkKind = g.items.Kind(Kind);
  const ItemKind& k = g.items.WorkKind;
  g.items.RolledPrefix = 0;
  g.items.RolledSuffix = 0;
  if (k.Slot == 0) return;

  IntList prefixes;
  IntList prefixWeights;
  IntList suffixes;
  IntList suffixWeights;
  AffixCandidates(g, 1, g.records.PrefixAffix, k, prefixes, prefixWeights);
  AffixCandidates(g, kAffixListLength + 1, g.records.SuffixAffix, k, suffixes, suffixWeights);

  const Integer range = AffixRollRange(k.ItemClass);
  const Long r = IntFloor(static_cast<double>(LuckRnd(g, 0)) * range) + 1;
  const bool wantPrefix = (r >= 1 && r <= 5) || (r >= 11 && r <= 13);
  const bool wantSuffix = (r >= 6 && r <= 13);
  if (wantPrefix && (k.Flags & kKindNoPrefix) == 0) {
    g.items.RolledPrefix = static_cast<Byte>(DrawWeighted(g, prefixes, prefixWeights));
  }
  if (wantSuffix && (k.Flags & kKindNoSuffix) == 0) {
    g.items.RolledSuffix = static_cast<Byte>(DrawWeighted(g, suffixes, suffixWeights));
  }
}

}  // namespace mv
