// The affixes we ship (data/affixes.toml, compiled into Affixes.dat inside the
// archive) and their words in the string table: the lists the game walks, the
// numbers other rules put on items by hand, what the roll may hand out, and
// the names the words make.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/item_stats.h"
#include "core/items.h"
#include "core/random_content.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// The numbers that dipping, spells and the village builders put on items.
constexpr int kFireBrand = 40, kStrongFireBrand = 41, kPoisonBrand = 52, kParalysisBrand = 53;
constexpr int kHolyBrand = 54;
constexpr int kEffArmourBreak = 1, kEffPoisoned = 15, kEffParalysed = 18;
constexpr Byte kDamageFire = 5, kDamageHoly = 9;
constexpr Long kShieldSkillBit = Long{1} << 12;

bool FitsSlot(const Affix& a, int slot) { return (a.SlotMask & (Long{1} << (slot - 1))) != 0; }
bool FitsSkill(const Affix& a, int skill) { return (a.SkillMask & (Long{1} << (skill - 1))) != 0; }
bool Rollable(const Affix& a) { return a.SlotMask != 0 || (a.SkillMask & kShieldSkillBit) != 0; }

struct AffixesDataTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;

  void SetUp() override {
    ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE)) << MORVOLT_DATA_ARCHIVE;
    ASSERT_TRUE(OpenAffixes(g));
    ASSERT_TRUE(fe.Boxes().empty()) << fe.Boxes().front().text;
  }

  // How many records a list holds before its first of level 0, counted the
  // way the roll walks it.
  int ListLength(int first) const {
    int n = 0;
    while (n < kAffixListLength && ReadAffixRecord(g, first + n).Level != 0) ++n;
    return n;
  }
  int Prefixes() const { return ListLength(1); }
  int Suffixes() const { return ListLength(kAffixListLength + 1); }
};

TEST_F(AffixesDataTest, ListsAreGaplessAndNothingHidesBehindTheirEnd) {
  ASSERT_EQ(g.records.affixBytes.size(), 2u * kAffixListLength * kAffixRecordSize);
  const int lists[][2] = {{1, Prefixes()}, {kAffixListLength + 1, Suffixes()}};
  EXPECT_GE(lists[0][1], kParalysisBrand);
  EXPECT_GE(lists[1][1], kHolyBrand);
  for (const auto& [first, length] : lists) {
    SCOPED_TRACE(first == 1 ? "prefixes" : "suffixes");
    // A record after the end would never be read: a forgotten number.
    for (int n = length + 1; n <= kAffixListLength; ++n) {
      const std::size_t at = static_cast<std::size_t>(first + n - 2) * kAffixRecordSize;
      EXPECT_EQ(g.records.affixBytes.substr(at, kAffixRecordSize), std::string(kAffixRecordSize, '\0'))
          << "record " << n << " lies behind the end of its list";
    }
  }
}

// What the effect rules can take: multipliers that do not zero an item, an
// on-hit chance within 200, damage ranges that are ranges.
TEST_F(AffixesDataTest, EveryRecordIsSound) {
  const int lists[][2] = {{1, Prefixes()}, {kAffixListLength + 1, Suffixes()}};
  for (const auto& [first, length] : lists) {
    for (int n = 1; n <= length; ++n) {
      SCOPED_TRACE((first == 1 ? "prefix " : "suffix ") + std::to_string(n));
      const Affix a = ReadAffixRecord(g, first + n - 1);
      EXPECT_LE(a.Level, 20) << "above every level window";
      EXPECT_LE(a.SlotMask, 0x7FFF);
      EXPECT_GT(a.PriceMult, 0.3f);
      EXPECT_LT(a.PriceMult, 8.0f);
      EXPECT_GT(a.DamageMult, 0.5f);
      EXPECT_GT(a.ArmourMult, 0.5f);
      EXPECT_LE(a.HitChance, 200);
      EXPECT_LE(a.ExtraDMin, a.ExtraDMax);
      EXPECT_EQ(a.ExtraDType == 0, a.ExtraDMax == 0) << "an extra component needs a type and a range";
      EXPECT_LE(a.ExtraDType, 10);
      EXPECT_LE(a.HitH1, a.HitH2);
      EXPECT_EQ(a.HitEffect == 0, a.HitChance == 0) << "an on-hit effect needs a chance";
      // Rolled affixes carry weight; hand-put ones are never candidates.
      EXPECT_EQ(Rollable(a), a.Weight > 0);
    }
  }
}

// Every listed affix has its word, and a prefix word is an adjective the name
// builder can bend: it cuts "ый"/"ой"/"ий" (or "ийся") and writes the
// gender's hard ending, so a soft one ("синий" -> "синая") would break.
TEST_F(AffixesDataTest, EveryAffixHasAWordTheNamesCanBend) {
  const std::set<std::string> velarOrHushing = {"г", "к", "х", "ж", "ч", "ш", "щ"};
  const std::set<std::string> hushing = {"ж", "ч", "ш", "щ"};
  std::set<std::string> words;
  for (int n = 1; n <= Prefixes(); ++n) {
    const std::string& w = g.strings.Get(500 + n);
    SCOPED_TRACE("prefix " + std::to_string(n) + " " + w);
    ASSERT_GT(text::Length(w), 4u);
    EXPECT_TRUE(words.insert(w).second) << "two prefixes read alike";
    EXPECT_EQ(w.find(' '), std::string::npos) << "only the last word would be bent";
    const std::string end2 = text::Right(w, 2);
    if (end2 == "ся") {
      EXPECT_EQ(text::Right(w, 4), "ийся");
      EXPECT_TRUE(hushing.count(text::Left(text::Right(w, 5), 1)));
    } else if (end2 == "ий") {
      EXPECT_TRUE(velarOrHushing.count(text::Left(text::Right(w, 3), 1)));
    } else {
      EXPECT_TRUE(end2 == "ый" || end2 == "ой") << end2;
    }
  }
  words.clear();
  for (int n = 1; n <= Suffixes(); ++n) {
    const std::string& w = g.strings.Get(700 + n);
    SCOPED_TRACE("suffix " + std::to_string(n) + " " + w);
    EXPECT_FALSE(w.empty());
    EXPECT_EQ(text::Trim(w), w);
    EXPECT_TRUE(words.insert(w).second) << "two suffixes read alike";
  }
  // One past each end is no affix and has no word to show.
  EXPECT_FALSE(g.strings.Has(500 + Prefixes() + 1));
  EXPECT_FALSE(g.strings.Has(700 + Suffixes() + 1));
}

// The numbers other rules give by hand, and what those rules need of them.
TEST_F(AffixesDataTest, FixedNumbersDoWhatTheirRulesNeed) {
  struct Case {
    const char* what;
    bool prefix;
    int n;
    std::function<void(const Affix&)> check;
  };
  const auto neverRolled = [](const Affix& a) {
    EXPECT_EQ(a.SlotMask, 0);
    EXPECT_EQ(a.SkillMask & kShieldSkillBit, 0) << "a shield would roll it";
    EXPECT_EQ(a.Weight, 0);
  };
  const auto onHit = [](const Affix& a, int effect) {
    EXPECT_EQ(a.HitEffect, effect);
    EXPECT_GT(a.HitChance, 0);
    EXPECT_GT(a.HitH1, 0);
  };
  const auto extra = [](const Affix& a, Byte type) {
    EXPECT_EQ(a.ExtraDType, type);
    EXPECT_GT(a.ExtraDMin, 0);
  };
  // The goblins' gift: prefix 1..7 and suffix 4 on a stack of thrown weapons.
  const auto giftPrefix = [](const Affix& a) {
    EXPECT_TRUE(FitsSlot(a, 14) && FitsSkill(a, 12)) << "thrown missiles";
    EXPECT_TRUE(FitsSlot(a, 6) && FitsSkill(a, 4)) << "blades";
    EXPECT_LE(a.Level, 4) << "a gift of the first levels";
    EXPECT_TRUE(a.DamageMult > 1.0f || a.DamageAdd > 0 || a.ExtraDType > 0 || a.AtrMod[3] > 0);
  };
  const Case cases[] = {
      {"poison brand", true, kPoisonBrand, [&](const Affix& a) { neverRolled(a); onHit(a, kEffPoisoned); }},
      {"paralysis brand", true, kParalysisBrand,
       [&](const Affix& a) { neverRolled(a); onHit(a, kEffParalysed); }},
      {"fire brand", true, kFireBrand, [&](const Affix& a) { neverRolled(a); extra(a, kDamageFire); }},
      {"strong fire brand", true, kStrongFireBrand, [&](const Affix& a) {
         neverRolled(a);
         extra(a, kDamageFire);
         const Affix weak = ReadPrefix(g, kFireBrand);
         EXPECT_GT(a.ExtraDMin + a.ExtraDMax, weak.ExtraDMin + weak.ExtraDMax);
       }},
      {"holy brand", false, kHolyBrand, [&](const Affix& a) { neverRolled(a); extra(a, kDamageHoly); }},
      {"gift 1", true, 1, giftPrefix},
      {"gift 2", true, 2, giftPrefix},
      {"gift 3", true, 3, giftPrefix},
      {"gift 4", true, 4, giftPrefix},
      {"gift 5", true, 5, giftPrefix},
      {"gift 6", true, 6, giftPrefix},
      {"gift 7", true, 7, giftPrefix},
      {"gift suffix", false, 4, [](const Affix& a) {
         for (int slot = 1; slot <= 14; ++slot) EXPECT_TRUE(FitsSlot(a, slot)) << "slot " << slot;
         for (int skill = 4; skill <= 13; ++skill) EXPECT_TRUE(FitsSkill(a, skill)) << "skill " << skill;
         EXPECT_GT(a.LuckBonus, 0);
       }},
      // The boots in the village chest.
      {"village boots prefix", true, 24, [](const Affix& a) {
         EXPECT_TRUE(FitsSlot(a, 12));
         EXPECT_GT(a.ArmourMult, 1.0f);
         EXPECT_LE(a.Level, 7) << "within the village's window";
       }},
      {"village boots suffix", false, 41, [](const Affix& a) {
         EXPECT_TRUE(FitsSlot(a, 12));
         EXPECT_GT(a.AtrMod[5], 0) << "agility";
         EXPECT_LE(a.Level, 7);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.n, c.prefix ? Prefixes() : Suffixes());
    const Affix a = c.prefix ? ReadPrefix(g, c.n) : ReadSuffix(g, c.n);
    ASSERT_GT(a.Level, 0);
    c.check(a);
  }
  // Armour breaking needs a positive range, or it strips the armour whole.
  for (int n = 1; n <= Prefixes(); ++n) {
    const Affix a = ReadPrefix(g, n);
    if (a.HitEffect == kEffArmourBreak) {
      EXPECT_GT(a.HitH1, 0) << "prefix " << n;
    }
  }
}

// What the hand-put affixes do to a weapon, through the real statistics rule:
// the brands bring their on-hit effect or their burning or shining
// component, and a fire brand and the holy light burn side by side.
TEST_F(AffixesDataTest, BrandsChangeTheWeaponTheWayTheirMessagesSay) {
  ItemKind sword;
  sword.ItemClass = kClassWeapon;
  sword.Slot = 6;
  sword.Skill = 4;
  sword.DMin[0] = 2;
  sword.DMax[0] = 6;
  sword.DType[0] = 1;
  sword.Price = 200;
  g.items.ItemKindTable[1] = sword;
  struct Case {
    const char* what;
    Byte prefix, suffix;
    Byte hitEffect;
    std::vector<Byte> extraTypes;  // components 1.. in order
  };
  const Case cases[] = {
      {"poisoned", kPoisonBrand, 0, kEffPoisoned, {}},
      {"sparking", kParalysisBrand, 0, kEffParalysed, {}},
      {"burning", kFireBrand, 0, 0, {kDamageFire}},
      {"burning hotter", kStrongFireBrand, 0, 0, {kDamageFire}},
      {"shining", 0, kHolyBrand, 0, {kDamageHoly}},
      {"burning and shining", kFireBrand, kHolyBrand, 0, {kDamageFire, kDamageHoly}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemRecord it;
    it.Kind = 1;
    it.Count = 1;
    it.Prefix = c.prefix;
    it.Suffix = c.suffix;
    const ItemKind k = EffectiveStats(g, it, 0, 1);
    EXPECT_EQ(k.HitEffect, c.hitEffect);
    if (c.hitEffect != 0) {
      EXPECT_GT(k.HitChance, 0);
    }
    for (std::size_t h = 1; h <= 3; ++h) {
      const Byte want = h <= c.extraTypes.size() ? c.extraTypes[h - 1] : 0;
      EXPECT_EQ(k.DType[h], want) << "component " << h;
      if (want != 0) {
        EXPECT_GT(k.DMax[h], 0);
      }
    }
    // The main blow stays the sword's own.
    EXPECT_EQ(k.DMin[0], 2);
    EXPECT_EQ(k.DMax[0], 6);
    // A dipped brand lasts and is paid for; a spell's passes, so selling a
    // blade while it burns must not pay more.
    it.Known = kKnowAffixes;
    const Long branded = ItemPrice(g, it);
    it.Prefix = it.Suffix = 0;
    const Long plain = ItemPrice(g, it);
    if (c.prefix == kPoisonBrand || c.prefix == kParalysisBrand) {
      EXPECT_GT(branded, plain);
    } else {
      EXPECT_EQ(branded, plain);
    }
  }
}

// The boots of the village chest: sturdier, quicker, and priced like the
// good pair they are, a few times the plain price and not a fortune.
TEST_F(AffixesDataTest, VillageBootsAreBetterAndFairlyPriced) {
  ItemKind boots;
  boots.ItemClass = kClassArmour;
  boots.Slot = 12;
  boots.Res[1] = boots.Res[2] = boots.Res[3] = 4;
  boots.Price = 100;
  g.items.ItemKindTable[1] = boots;
  ItemRecord it;
  it.Kind = 1;
  it.Count = 1;
  it.Prefix = 24;
  it.Suffix = 41;
  it.Known = kKnowAffixes;
  const ItemKind k = EffectiveStats(g, it, 0, 1);
  for (int t = 1; t <= 3; ++t) EXPECT_GT(k.Res[static_cast<std::size_t>(t)], 4) << "armour " << t;
  EXPECT_GT(k.AtrBonus[5], 0) << "agility";
  const Long price = ItemPrice(g, it);
  EXPECT_GT(price, 150);
  EXPECT_LT(price, 400);
}

// Sample kinds of every wearable sort, as the roll sees them.
struct SampleKind {
  const char* what;
  Byte cls, slot, skill;
};
constexpr SampleKind kSamples[] = {
    {"sword", kClassWeapon, 6, 4},   {"mace", kClassWeapon, 7, 7},     {"bow", kClassWeapon, 13, 9},
    {"arrows", kClassAmmo, 14, 9},   {"darts", kClassAmmo, 14, 12},    {"shield", kClassArmour, 7, 13},
    {"helmet", kClassArmour, 1, 2},  {"mail", kClassArmour, 3, 3},     {"boots", kClassArmour, 12, 1},
    {"ring", kClassJewel, 8, 0},     {"amulet", kClassJewel, 2, 0},
};

// Over the shallow, the middle and the full window, every sort of item can
// get both kinds of affix, and the hand-put brands never come up.
TEST_F(AffixesDataTest, RollsGiveEverySortAffixesButNeverTheBrands) {
  const std::set<int> brandPrefixes = {kFireBrand, kStrongFireBrand, kPoisonBrand, kParalysisBrand};
  const Byte windows[][2] = {{1, 4}, {7, 9}, {1, 20}};
  constexpr Integer kKind = 1;
  g.rng.Seed(20240607);
  for (const auto& [lo, hi] : windows) {
    g.world.ItemLevelMin = lo;
    g.world.ItemLevelMax = hi;
    for (const SampleKind& s : kSamples) {
      SCOPED_TRACE(std::string(s.what) + " in " + std::to_string(lo) + ".." + std::to_string(hi));
      ItemKind k;
      k.ItemClass = s.cls;
      k.Slot = s.slot;
      k.Skill = s.skill;
      g.items.ItemKindTable[kKind] = k;
      int prefixes = 0, suffixes = 0;
      for (int i = 0; i < 200; ++i) {
        RollAffixes(g, kKind);
        const int p = g.items.RolledPrefix, q = g.items.RolledSuffix;
        EXPECT_EQ(brandPrefixes.count(p), 0u) << "prefix " << p;
        EXPECT_NE(q, kHolyBrand);
        if (p != 0) {
          ++prefixes;
          const Affix a = ReadPrefix(g, p);
          EXPECT_GE(a.Level, lo);
          EXPECT_LE(a.Level, hi);
        }
        if (q != 0) ++suffixes;
      }
      EXPECT_GT(prefixes, 0);
      EXPECT_GT(suffixes, 0);
    }
  }
}

// Every rolled affix lands on some sort of item: masks that fit nothing
// would be content no player ever sees.
TEST_F(AffixesDataTest, EveryRolledAffixFitsSomeSampleKind) {
  const int lists[][2] = {{1, Prefixes()}, {kAffixListLength + 1, Suffixes()}};
  for (const auto& [first, length] : lists) {
    for (int n = 1; n <= length; ++n) {
      const Affix a = ReadAffixRecord(g, first + n - 1);
      if (!Rollable(a)) continue;
      bool fits = false;
      for (const SampleKind& s : kSamples) {
        const bool slot = (s.cls == kClassArmour && s.skill == 13) ? (a.SkillMask & kShieldSkillBit) != 0
                                                                   : FitsSlot(a, s.slot);
        const bool skill = (s.cls != kClassWeapon && s.cls != kClassAmmo) || FitsSkill(a, s.skill);
        fits = fits || (slot && skill);
      }
      EXPECT_TRUE(fits) << (first == 1 ? "prefix " : "suffix ") << n;
    }
  }
}

// Names built with the real words, for every gender and the counts that
// change the ending.
TEST_F(AffixesDataTest, NamesReadRight) {
  struct Noun {
    Byte gender;
    const char *one, *five, *two;
  };
  const Noun nouns[] = {
      {0, "меч", "мечей", "меча"},
      {1, "стрела", "стрел", "стрелы"},
      {2, "кольцо", "колец", "кольца"},
      {3, "сапоги", "сапог", "сапог"},
  };
  for (int i = 0; i < 4; ++i) {
    ItemKind k;
    k.ItemClass = kClassMisc;
    k.NounGender = nouns[i].gender;
    k.Name1 = nouns[i].one;
    k.Name5 = nouns[i].five;
    k.Name2 = nouns[i].two;
    k.Flags = kKindNoMaterialHint;  // the material word is not what this is about
    g.items.ItemKindTable[static_cast<std::size_t>(i + 1)] = k;
  }
  struct Case {
    Integer kind;
    Long count;
    Byte prefix, suffix;
    const char* name;
  };
  const Case cases[] = {
      {1, 1, 1, 1, "острый меч силы"},
      {1, 21, 29, 0, "21 морозостойкий меч"},
      {1, 5, 7, 0, "5 ледяных мечей"},
      {1, 1, kParalysisBrand, kHolyBrand, "искрящийся меч света"},
      {2, 1, kParalysisBrand, 0, "искрящаяся стрела"},
      {2, 3, 6, 21, "3 жгучих стрелы огня"},
      {2, 1, 5, 0, "меткая стрела"},
      {2, 1, 7, 0, "ледяная стрела"},
      {3, 1, 56, 0, "святое кольцо"},
      {3, 1, 47, 4, "колдовское кольцо удачи"},
      {3, 1, 6, 0, "жгучее кольцо"},
      {3, 1, kParalysisBrand, 0, "искрящееся кольцо"},
      {4, 1, 24, 41, "прочные сапоги скорохода"},
      {4, 1, 39, 0, "крепкие сапоги"},
      {4, 1, kParalysisBrand, 0, "искрящиеся сапоги"},
      {4, 12, kPoisonBrand, 0, "12 отравленных сапог"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemRecord it;
    it.Kind = c.kind;
    it.Count = c.count;
    it.Prefix = c.prefix;
    it.Suffix = c.suffix;
    it.Material = 1;
    it.Known = kKnowKind | kKnowAffixes;
    EXPECT_EQ(ItemTitle(g, it), c.name);
  }
}

}  // namespace
}  // namespace mv
