// The random content choosers: item kinds by class and window, monster kinds
// by level and the level's pool, uniques, and the affix roll.
#include "core/random_content.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "support/test_game.h"

namespace mv {
namespace {

struct ItemKindChoice : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  ItemKindChoice() {
    // Every other kind is miscellany of level 0 and frequency 0: the class
    // draw never picks that class, so they only show up if it does.
    for (int k = 1; k <= kItemKindCount; ++k) g.items.ItemKindTable[k].ItemClass = kClassMisc;
    Set(10, kClassAmmo, 1, 10, 15);
    Set(11, kClassAmmo, 3, 30, 14);
    Set(12, kClassAmmo, 6, 100, 14);  // two levels above a window up to 4
    Set(13, kClassPotion, 2, 10, 0);
    g.world.FarLevelChance = 0.32f;
  }

  void Set(int k, Byte cls, Byte level, Byte frequency, Byte slot) {
    ItemKind& K = g.items.ItemKindTable[k];
    K.ItemClass = cls;
    K.Level = level;
    K.Frequency = frequency;
    K.Slot = slot;
  }
};

TEST_F(ItemKindChoice, WindowFarKindsAndKeysWithScriptedDraws) {
  struct Case {
    const char* what;
    Byte noSpecial;
    Byte key1;
    Single farDraw;  // the draw made for kind 12, outside the window
    Single pick;
    Integer want;
  };
  // In the window: kinds 10 (weight 10) and 11 (30); kind 12 joins with
  // Round(100 x e^(0.4 - 1.2)) = 45 when its draw is below 0.32 x 0.75.
  const Case cases[] = {
      {"far kind refused, low pick", 0, 0, 0.99f, 0.2f, 10},   // roll 9 of 40
      {"far kind refused, high pick", 0, 0, 0.99f, 0.5f, 11},  // roll 21 of 40
      {"far kind admitted", 0, 0, 0.0f, 0.9f, 12},             // roll 77 of 85
      {"NoSpecial keeps to the window", 1, 0, 0.0f, 0.9f, 11},  // roll 37 of 40
      {"slot key", 0, 15, 0.0f, 0.99f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = g.rng.Draws();
    g.rng.Script({c.farDraw, c.pick});
    EXPECT_EQ(RandItemKind(g, 1, 4, kClassAmmo, c.key1, 0, c.noSpecial, 0), c.want);
    // One draw for the kind outside the window, whatever it decides, and the pick.
    EXPECT_EQ(g.rng.Draws() - before, 2u);
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
}

TEST_F(ItemKindChoice, SpecialKindsAreSkippedWithoutADraw) {
  g.items.ItemKindTable[12].Flags = kKindSpecial;
  const auto before = g.rng.Draws();
  g.rng.Script({0.9f});
  EXPECT_EQ(RandItemKind(g, 1, 4, kClassAmmo, 0, 0, 1, 0), 11);
  EXPECT_EQ(g.rng.Draws() - before, 1u);
}

TEST_F(ItemKindChoice, KindsOfWeightZeroAreNoCandidates) {
  Set(14, kClassScroll, 2, 0, 0);  // in the window, frequency 0
  // Three levels above the window: Round(1 x e^(0.4 - 1.8)) = 0.
  Set(15, kClassWand, 7, 1, 0);
  struct Case {
    const char* what;
    Byte cls;
    std::vector<Single> draws;
  };
  // The asked class fails and the next class draw (0.99 of what is left)
  // lands on the missiles; kind 12 is refused (0.99), and a roll of 9 of 40
  // picks kind 10.
  const Case cases[] = {
      {"frequency 0 in the window", kClassScroll, {0.99f, 0.99f, 0.2f}},
      // Kind 15 still has its far-level draw, though it cannot be admitted.
      {"far-level weight that rounds to 0", kClassWand, {0.0f, 0.99f, 0.99f, 0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = g.rng.Draws();
    for (const Single d : c.draws) g.rng.Script({d});
    EXPECT_EQ(RandItemKind(g, 1, 4, c.cls, 0, 0, 0, 0), 10);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
  for (Long seed = 1; seed <= 200; ++seed) {
    g.rng.Seed(seed);
    for (const Byte code : {kClassScroll, kClassWand, Byte{20}}) {
      const Integer k = RandItemKind(g, 1, 4, code, 0, 0, 0, 0);
      EXPECT_TRUE(k != 14 && k != 15) << "seed " << seed << " code " << int(code);
    }
  }
}

TEST_F(ItemKindChoice, AFailedClassIsLeftOutOfTheNextClassDrawOnly) {
  std::set<Integer> anyClass;
  std::set<Integer> notScroll;
  for (Long seed = 1; seed <= 200; ++seed) {
    g.rng.Seed(seed);
    anyClass.insert(RandItemKind(g, 0, 4, 60, 0, 0, 0, 0));
    // Scrolls have no kinds: another class is drawn in their place.
    notScroll.insert(RandItemKind(g, 1, 4, kClassScroll, 0, 0, 0, 0));
  }
  // Class 2 (weight 0) is never drawn, though all its kinds are in the window.
  for (Integer k : anyClass) EXPECT_NE(g.items.Kind(k).ItemClass, kClassMisc) << k;
  EXPECT_EQ(notScroll, (std::set<Integer>{10, 11, 12, 13}));

  struct Case {
    const char* what;
    Byte code, level;  // the window is level..level
    std::vector<Single> draws;
    Integer want;
  };
  const Case cases[] = {
      // Missiles fail (kinds 10 and 11 lie below, kind 12 is refused), then
      // potions (kind 13 lies below); the missiles come again and kind 12 is
      // admitted by its new far-level draw.
      {"a class may come again after another failed",
       kClassAmmo, 5, {0.0f, 0.0f, 0.99f, 0.5f, 0.0f, 0.99f, 0.0f, 0.0f, 0.0f, 0.5f}, 12},
      // Not missiles: weapons come (0.0) and fail; the next draw leaves out
      // only the weapons and gives missiles (0.99), whose kinds above the
      // window are refused.
      {"the class asked away may come after a failure",
       kClassAmmo + 10, 1, {0.0f, 0.99f, 0.99f, 0.99f, 0.5f}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = g.rng.Draws();
    for (const Single d : c.draws) g.rng.Script({d});
    EXPECT_EQ(RandItemKind(g, c.level, c.level, c.code, 0, 0, 0, 0), c.want);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
}

TEST_F(ItemKindChoice, GivesUpAfterAHundredFailedClassDraws) {
  // Nothing but miscellany, which the class draw never gives: every pass
  // fails with its class draw as its only draw.
  for (int k = 10; k <= 13; ++k) Set(k, kClassMisc, 0, 0, 0);
  for (const Byte code : {Byte{20}, Byte{kClassAmmo + 10}, Byte{kClassPotion}}) {
    SCOPED_TRACE(int(code));
    const auto before = g.rng.Draws();
    EXPECT_EQ(RandItemKind(g, 7, 7, code, 0, 0, 0, 9), 0);
    EXPECT_EQ(g.rng.Draws() - before, 100u);
  }
}

struct AffixRoll : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  std::string file = std::string(2 * kAffixListLength * kAffixRecordSize, '\0');

  AffixRoll() {
    PutAffix(1, Affix{.Level = 2, .Weight = 5, .SlotMask = 1 << 7});
    PutAffix(2, Affix{.Level = 2, .Weight = 5, .SlotMask = 1 << 0});  // helmets only
    // Record 3 is empty and ends the list; record 4 is never looked at.
    PutAffix(4, Affix{.Level = 2, .Weight = 5, .SlotMask = 1 << 7});
    PutAffix(kAffixListLength + 1, Affix{.Level = 2, .Weight = 3, .SlotMask = 1 << 7});
    g.world.ItemLevelMin = 1;
    g.world.ItemLevelMax = 3;
    ItemKind& ring = g.items.ItemKindTable[20];
    ring.ItemClass = kClassJewel;
    ring.Slot = kSlotRing;
  }

  void PutAffix(int n, const Affix& a) {
    file.replace(static_cast<std::size_t>(n - 1) * kAffixRecordSize, kAffixRecordSize, EncodeAffix(a));
    g.records.affixBytes = file;
  }

  // The roll r of 1..N made from a draw.
  static Single RollOf(int r, int n) { return (static_cast<Single>(r) - 0.5f) / static_cast<Single>(n); }
};

TEST_F(AffixRoll, RollDecidesWhichAffixesAndFlagsBlockThem) {
  struct Case {
    int roll;
    Long flags;
    Byte prefix, suffix;
  };
  const Case cases[] = {
      {1, 0, 1, 0}, {5, 0, 1, 0}, {6, 0, 0, 1}, {10, 0, 0, 1}, {11, 0, 1, 1}, {13, 0, 1, 1},
      {14, 0, 0, 0}, {135, 0, 0, 0}, {12, kKindNoPrefix, 0, 1}, {12, kKindNoSuffix, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll << " flags " << c.flags);
    g.items.ItemKindTable[20].Flags = c.flags;
    // One candidate on each side: only the roll matters.
    g.rng.Script({RollOf(c.roll, 135)});
    RollAffixes(g, 20);
    EXPECT_EQ(g.items.RolledPrefix, c.prefix);
    EXPECT_EQ(g.items.RolledSuffix, c.suffix);
    EXPECT_EQ(g.items.WorkKind, g.items.Kind(20));
  }
}

TEST_F(AffixRoll, CandidatesBySlotSkillAndWindow) {
  struct Case {
    const char* what;
    Byte cls, slot, skill;
    Long slotMask, skillMask;
    Byte levelMin;
    Byte want;
  };
  const Case cases[] = {
      {"ring", kClassJewel, 8, 0, 1 << 7, 0, 1, 1},
      {"below the window", kClassJewel, 8, 0, 1 << 7, 0, 3, 0},
      {"shield by skill mask bit 12", kClassArmour, 7, 13, 0, 1 << 12, 1, 1},
      {"shield ignores the slot mask", kClassArmour, 7, 13, 1 << 6, 0, 1, 0},
      {"body armour by slot", kClassArmour, 3, 5, 1 << 2, 0, 1, 1},
      {"weapon of the right skill", kClassWeapon, 6, 3, 1 << 5, 1 << 2, 1, 1},
      {"weapon of another skill", kClassWeapon, 6, 3, 1 << 5, 1 << 3, 1, 0},
      {"missile needs its skill too", kClassAmmo, 14, 9, 1 << 13, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutAffix(1, Affix{.Level = 2, .Weight = 5, .SlotMask = c.slotMask, .SkillMask = c.skillMask});
    g.world.ItemLevelMin = c.levelMin;
    ItemKind& k = g.items.ItemKindTable[21];
    k = ItemKind{};
    k.ItemClass = c.cls;
    k.Slot = c.slot;
    k.Skill = c.skill;
    const int n = c.cls == kClassJewel ? 135 : c.cls == kClassArmour ? 104 : 89;
    g.rng.Script({RollOf(1, n)});
    RollAffixes(g, 21);
    EXPECT_EQ(g.items.RolledPrefix, c.want);
  }
}

TEST_F(AffixRoll, NoAffixesForUnwornKindsOrAnEmptyFirstRecord) {
  g.items.ItemKindTable[22].ItemClass = kClassPotion;  // slot 0
  const auto before = g.rng.Draws();
  g.items.RolledPrefix = g.items.RolledSuffix = 9;
  RollAffixes(g, 22);
  EXPECT_EQ(g.items.RolledPrefix, 0);
  EXPECT_EQ(g.items.RolledSuffix, 0);
  EXPECT_EQ(g.rng.Draws(), before);

  PutAffix(1, Affix{});  // level 0 at the head of the prefixes
  g.rng.Script({RollOf(12, 135)});
  RollAffixes(g, 20);
  EXPECT_EQ(g.items.RolledPrefix, 0);
  EXPECT_EQ(g.items.RolledSuffix, 1);
}

TEST_F(AffixRoll, AffixesOfWeightZeroAreNeverRolled) {
  PutAffix(1, Affix{.Level = 2, .Weight = 0, .SlotMask = 1 << 7});
  PutAffix(kAffixListLength + 1, Affix{.Level = 2, .Weight = 0, .SlotMask = 1 << 7});
  g.rng.Script({RollOf(12, 135)});  // both asked for
  RollAffixes(g, 20);
  EXPECT_EQ(g.items.RolledPrefix, 0);
  EXPECT_EQ(g.items.RolledSuffix, 0);
  EXPECT_TRUE(g.rng.ScriptEmpty());
}

struct MonsterChoice : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  // Kinds 1..5 of levels 3..7, each of frequency 10.
  MonsterOddsTable kinds{{}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}};
};

TEST_F(MonsterChoice, PlainLevelTakesOneLevelEitherSide) {
  std::set<Integer> seen;
  for (Long seed = 1; seed <= 100; ++seed) {
    g.rng.Seed(seed);
    seen.insert(RandMonsterKind(g, kinds, 5));
  }
  EXPECT_EQ(seen, (std::set<Integer>{2, 3, 4}));
  // Weights Int(10 x 0.66) = 6, 10, 6: a roll of 7 of 22 is kind 3.
  g.rng.Script({0.3f});
  EXPECT_EQ(RandMonsterKind(g, kinds, 5), 3);
  EXPECT_EQ(RandMonsterKind(g, kinds, 20), 0);
  EXPECT_EQ(RandMonsterKind(g, MonsterOddsTable(1), 5), 0);
}

TEST_F(MonsterChoice, LevelPoolIsBuiltOnceAndKept) {
  g.world.MonsterLevel = 5;
  g.world.FarLevelChance = 0.32f;
  // Kind 1 (two below) is admitted, kind 5 (two above) is not; then the pick.
  g.rng.Script({0.1f, 0.9f, 0.0f});
  EXPECT_EQ(RandMonsterKind(g, kinds, kLevelPool), 1);
  EXPECT_EQ(g.world.LevelMonTypes.items, (std::vector<Integer>{0, 1, 2, 3, 4}));
  EXPECT_EQ(g.world.LevelMonWeights.items, (std::vector<Integer>{0, 2, 9, 10, 9}));
  const auto before = g.rng.Draws();
  g.rng.Script({0.99f});
  EXPECT_EQ(RandMonsterKind(g, kinds, kLevelPool), 4);
  EXPECT_EQ(g.rng.Draws() - before, 1u);
  EXPECT_EQ(g.world.LevelMonTypes.UBound(), 4);

  g.world.LevelMonTypes.Reset();
  g.world.LevelMonWeights.Reset();
  g.world.MonsterLevel = 50;
  EXPECT_EQ(RandMonsterKind(g, kinds, kLevelPool), 0);
}

TEST_F(MonsterChoice, KindsAndUniquesOfWeightZeroAreNeverDrawn) {
  // Level 5: frequency 0; levels 4 and 6: Int(1 x 0.66) = 0 and
  // Round(1 x 0.9) = 1; level 7: Round(2 x 0.2) = 0.
  const MonsterOddsTable light{{}, {5, 0}, {4, 1}, {6, 1}, {7, 2}};
  const auto before = g.rng.Draws();
  EXPECT_EQ(RandMonsterKind(g, light, 5), 0);
  EXPECT_EQ(g.rng.Draws(), before);

  // The level pool of MonsterLevel 7 admits neither kind 1 (frequency 0) nor
  // kind 2, whose far-level draw succeeds at weight Round(1 x 0.2) = 0; the
  // draw is made all the same.  The pool stays empty and the draw gives 0.
  g.world.MonsterLevel = 7;
  g.world.FarLevelChance = 0.32f;
  const MonsterOddsTable pool{{}, {7, 0}, {5, 1}};
  g.rng.Script({0.0f});
  EXPECT_EQ(RandMonsterKind(g, pool, kLevelPool), 0);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  EXPECT_EQ(g.world.LevelMonTypes.items, (std::vector<Integer>{0}));
  EXPECT_EQ(g.world.LevelMonWeights.items, (std::vector<Integer>{0}));
  // Beside a kind of weight above 0 they stay out of the pool too.
  const MonsterOddsTable mixed{{}, {7, 0}, {5, 1}, {7, 4}};
  g.rng.Script({0.0f, 0.5f});
  EXPECT_EQ(RandMonsterKind(g, mixed, kLevelPool), 3);
  EXPECT_EQ(g.world.LevelMonTypes.items, (std::vector<Integer>{0, 3}));
  EXPECT_EQ(g.world.LevelMonWeights.items, (std::vector<Integer>{0, 4}));
  g.world.LevelMonTypes.Reset();
  g.world.LevelMonWeights.Reset();

  const MonsterOddsTable uniques{{}, {5, 0}, {4, 0}};
  EXPECT_EQ(RandUnique(g, uniques, std::vector<Byte>(3, 0), 5), 0);
}

TEST_F(MonsterChoice, UniquesNotYetMadeWithinOneLevel) {
  const MonsterOddsTable uniques{{}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {3, 5}};
  std::vector<Byte> status{0, 0, 1, 0, 0, 0};  // unique 2 exists
  std::set<Integer> seen;
  for (Long seed = 1; seed <= 100; ++seed) {
    g.rng.Seed(seed);
    seen.insert(RandUnique(g, uniques, status, 5));
  }
  EXPECT_EQ(seen, (std::set<Integer>{1, 3}));
  status = {0, 2, 1, 1, 0, 0};
  const auto before = g.rng.Draws();
  EXPECT_EQ(RandUnique(g, uniques, status, 5), 0);
  EXPECT_EQ(RandUnique(g, uniques, status, 30), 0);
  EXPECT_EQ(g.rng.Draws(), before);
}

TEST_F(MonsterChoice, TheGamesTablesAreDrawnFromAndWeightZeroNever) {
  auto& k = g.content.MonsterKinds.kinds;
  k.resize(kMonsterKindCount + 1);
  auto kind = [&](int n, Byte level, Byte frequency) {
    k[static_cast<std::size_t>(n)].Level = level;
    k[static_cast<std::size_t>(n)].Frequency = frequency;
  };
  kind(10, 5, 10);
  kind(11, 5, 0);   // a kind that only scripts and level files bring in
  kind(12, 6, 10);
  kind(13, 9, 0);
  auto& u = g.content.Uniques.uniques;
  u.resize(kUniqueCount + 1);
  u[4].Level = 5;
  u[4].Weight = 3;
  u[7].Level = 5;  // weight 0
  u[9].Level = 6;
  u[9].Weight = 3;
  std::set<Integer> kinds, uniques;
  for (Long seed = 1; seed <= 100; ++seed) {
    g.rng.Seed(seed);
    kinds.insert(RandMonsterKind(g, 5));
    uniques.insert(RandUnique(g, 5));
  }
  EXPECT_EQ(kinds, (std::set<Integer>{10, 12}));
  EXPECT_EQ(uniques, (std::set<Integer>{4, 9}));
  g.core.UniqueStatus[4] = 1;
  g.core.UniqueStatus[9] = 2;
  EXPECT_EQ(RandUnique(g, 5), 0);  // only the weight-0 one is left
  EXPECT_EQ(RandMonsterKind(g, 9), 0);
  g.world.MonsterLevel = 9;
  EXPECT_EQ(RandMonsterKind(g, kLevelPool), 0);
  EXPECT_EQ(g.world.LevelMonTypes.UBound(), 0);
}

}  // namespace
}  // namespace mv
