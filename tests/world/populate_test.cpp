// Population of a new level's area: the counts by density, the gold amounts,
// the caches, the hidden traps and their weights, the herbs, the rectangle's
// edge cases and the cap on generated monsters.
#include "world/populate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "core/game.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "support/monster_kinds.h"
#include "support/test_game.h"
#include "world/map.h"

namespace mv {
namespace {

constexpr Byte kFloor = 21;
constexpr Byte kWall = 1;
constexpr Integer kLoner = 1;  // the one kind random choice finds
constexpr Integer kPack = 2;   // a kind that brings followers
// The largest draw the generator gives.
constexpr Single kTop = 0.99999994f;

struct PopulateTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    // 83 x 43 cells, so that 1..81 x 1..41 has the area 80 x 40 = 3200.
    g.world.Allocate(82, 42, kFloor);
    g.piles.FloorPiles.SetCapacity(2000);
    WorldState& w = g.world;
    w.MonsterLevel = 1;
    w.ItemLevelMin = 1;
    w.ItemLevelMax = 20;
    w.UniqueChance = 0.0f;
    w.FarLevelChance = 0.32f;
    w.LevelFlags = kLevelOpenAir;
    w.DefaultMaterialCode = 1;  // no material draw for a new item
    w.MonsterDensity = w.ItemDensity = w.CacheDensity = w.TrapDensity = 0;
    w.HerbChance = 0.0f;
    test::PlainKinds(g.content.MonsterKinds, 1);
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds[kLoner].Frequency = 10;
    kinds[kPack].TraitBits = 0x1800;  // the largest groups
    kinds[kPack].FollowerKind = kLoner;
    g.content.Uniques.uniques.resize(kUniqueCount + 1);
    // Gold has no affixes, so a gold item draws only its two values.
    g.items.ItemKindTable[kGoldKind].Flags = kKindNoPrefix | kKindNoSuffix;
  }

  Monster& Slot(Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  std::vector<Integer> Live() {
    std::vector<Integer> out;
    for (Integer i = 1; i <= kMonsterSlots; ++i)
      if (Slot(i).Tip != 0) out.push_back(i);
    return out;
  }
  void Run(Byte x1, Byte y1, Byte x2, Byte y2) { Populate(g, x1, y1, x2, y2); }
  // The items of a pile whose first slot is `first`, counted as units.
  Long PileUnits(Integer first) {
    Long units = 0;
    const PileClass& s = g.piles.FloorPiles;
    for (Integer i = first, n = 0; i > 0 && s.Slot(i).Kind != 0 && n < 1000; i = s.NextLink(i), ++n)
      units += s.Slot(i).Count;
    return units;
  }
  int CellsWithFeature(Integer feature) {
    int n = 0;
    for (int x = 0; x <= g.world.MapMaxX; ++x)
      for (int y = 0; y <= g.world.MapMaxY; ++y)
        if (g.world.Cell(x, y).Feature == feature) ++n;
    return n;
  }
};

TEST_F(PopulateTest, MonsterCountScalesWithTheAreaAndEachGetsItsOrders) {
  g.world.MonsterDensity = 10;
  struct Case {
    Single countDraw;
    std::size_t want;  // Int(10 x (0.75 .. 1.25))
  };
  for (const Case c : {Case{0.0f, 7}, Case{0.5f, 10}, Case{kTop, 12}}) {
    SCOPED_TRACE(c.countDraw);
    InitMap(g, 82, 42, kFloor);
    g.rng.Seed(7);
    g.rng.Script({c.countDraw});
    Run(1, 1, 81, 41);
    const auto live = Live();
    ASSERT_EQ(live.size(), c.want);
    for (Integer s : live) {
      const Monster& m = Slot(s);
      EXPECT_EQ(m.Tip, kLoner);
      ASSERT_TRUE(m.AI == 1 || m.AI == 5) << int(m.AI);
      // Stay near its own cell, or wander.
      const AIOValue want = m.AI == 5 ? AIOListOf({m.X, m.Y, 7}) : AIOValue{Integer{-1}};
      EXPECT_EQ(m.AIO, want);
    }
  }
}

TEST_F(PopulateTest, FloorGoldAmountsSpanTheLevelWindow) {
  g.world.ItemDensity = 1;  // one item on 3200 cells when the count draw is at least 0.5
  struct Case {
    Single amountDraw;
    Long want;
  };
  // Int((20 x 10 + 42) x r) + 1 x 7 - 5.
  for (const Case c : {Case{0.0f, 2}, Case{0.5f, 123}, Case{kTop, 243}}) {
    SCOPED_TRACE(c.amountDraw);
    g.world.Allocate(82, 42, kFloor);
    g.piles.FloorPiles.Clear();
    // Monsters' count; items' count; not the placement rectangle, not the
    // zone test: any open cell, the first of the area; gold; its amount.
    g.rng.Script({0.0f, 0.6f, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f, c.amountDraw});
    Run(1, 1, 81, 41);
    const MapCell& cell = g.world.Cell(1, 1);
    ASSERT_GT(cell.Pile, 0);
    const ItemRecord& gold = g.piles.FloorPiles.Slot(cell.Pile);
    EXPECT_EQ(gold.Kind, kGoldKind);
    EXPECT_EQ(gold.Blessing, kUncursed);
    EXPECT_EQ(gold.Count, c.want);
    EXPECT_EQ(PileUnits(cell.Pile), c.want);
  }
}

// Two wall rows with open floor above and below: every wall cell of the
// area is a cache wall, and the area (25 x 1) at density 128 holds one cache.
struct CacheTest : PopulateTest {
  void SetUp() override {
    PopulateTest::SetUp();
    for (int x = 0; x <= g.world.MapMaxX; ++x) {
      g.world.Cell(x, 10).Terrain = kWall;
      g.world.Cell(x, 11).Terrain = kWall;
    }
    g.world.CacheDensity = 128;
  }
};

TEST_F(CacheTest, GoldOfTheRoundsAndTheBonusGoesIntoTheHiddenCache) {
  // Per gold item: the amount, then the item's two values.
  struct Case {
    const char* what;
    Single amount;
    bool bonus;
    Single bonusAmount;
    Long want;
  };
  // A round's gold: Int((20 x 12 + 40) x r) + 8, 8..287; the bonus:
  // Int((20 x 13 + 25) x r) + 9 + 15, 24..308.
  const Case cases[] = {
      {"lowest, no bonus", 0.0f, false, 0.0f, 2 * 8},
      {"highest, no bonus", kTop, false, 0.0f, 2 * 287},
      {"lowest with bonus", 0.0f, true, 0.0f, 2 * 8 + 24},
      {"highest with bonus", kTop, true, kTop, 2 * 287 + 308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.piles.FloorPiles.Clear();
    for (int x = 0; x <= g.world.MapMaxX; ++x) {
      g.world.Cell(x, 10) = MapCell{.Terrain = kWall};
      g.world.Cell(x, 11) = MapCell{.Terrain = kWall};
    }
    // Monsters, items, caches (one); the cell (5, 10); two rounds of gold
    // with no extra item; the bonus or not.
    g.rng.Script({0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f});
    for (int round = 0; round < 2; ++round) g.rng.Script({0.0f, c.amount, 0.0f, 0.0f, 0.9f, 0.9f});
    if (c.bonus) {
      g.rng.Script({0.0f, c.bonusAmount, 0.0f, 0.0f});
    } else {
      g.rng.Script({0.9f});
    }
    Run(5, 10, 30, 11);
    const MapCell& cell = g.world.Cell(5, 10);
    EXPECT_EQ(cell.Feature, kFeatureHiddenCache);
    EXPECT_EQ(cell.Pile, 0);  // nothing on the floor
    ASSERT_GT(cell.Param2, 0);
    EXPECT_EQ(PileUnits(cell.Param2), c.want);
    EXPECT_EQ(CellsWithFeature(kFeatureHiddenCache), 1);
  }
}

TEST_F(CacheTest, ACacheNeedsAWallBesideAnOpenCell) {
  // The area lies in the open: no wall, so no cache and nothing else.
  g.rng.Seed(3);
  g.rng.Script({0.0f, 0.0f, 0.9f});  // one cache asked for
  Run(5, 20, 30, 21);
  EXPECT_EQ(CellsWithFeature(kFeatureHiddenCache), 0);
  // Over the wall rows, caches only ever stand in them.
  g.world.CacheDensity = 3000;
  for (Long seed = 1; seed <= 5; ++seed) {
    g.rng.Seed(seed);
    Run(1, 9, 81, 12);
  }
  EXPECT_GT(CellsWithFeature(kFeatureHiddenCache), 0);
  for (int x = 0; x <= g.world.MapMaxX; ++x)
    for (int y = 0; y <= g.world.MapMaxY; ++y)
      if (g.world.Cell(x, y).Feature == kFeatureHiddenCache) {
        EXPECT_TRUE(y == 10 || y == 11) << x << "," << y;
      }
}

TEST(HiddenTrapWeights, ByMonsterLevel) {
  struct Case {
    Integer level;
    std::vector<Integer> want;  // kinds 16..22
  };
  const Case cases[] = {
      {1, {17, 0, 0, 19, 22, 4, 16}},
      {2, {16, 0, 18, 19, 22, 14, 16}},
      {3, {15, 10, 18, 19, 0, 14, 16}},
      {5, {13, 12, 18, 0, 0, 14, 16}},
      {20, {-2, 27, 18, 0, 0, 14, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::vector<Integer> got;
    for (Integer k = 16; k <= 22; ++k) got.push_back(HiddenTrapWeight(k, c.level));
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(PopulateTest, HiddenTrapKindIsDrawnByTheLevelsWeights) {
  g.world.TrapDensity = 1;  // one trap on 3200 cells when the count draw is at least 0.75
  struct Case {
    Byte level;
    Long roll;  // 1..total of the weighted pick
    Long total;
    Integer want;
  };
  // Level 1: 17, 0, 0, 19, 22, 4, 16 (78); level 5: 13, 12, 18, 0, 0, 14, 16 (73).
  const Case cases[] = {
      {1, 1, 78, 16},  {1, 17, 78, 16}, {1, 18, 78, 19}, {1, 36, 78, 19}, {1, 37, 78, 20},
      {1, 59, 78, 21}, {1, 62, 78, 21}, {1, 63, 78, 22}, {1, 78, 78, 22}, {5, 13, 73, 16},
      {5, 14, 73, 17}, {5, 25, 73, 17}, {5, 26, 73, 18}, {5, 43, 73, 18}, {5, 44, 73, 21},
      {5, 57, 73, 21}, {5, 58, 73, 22}, {5, 73, 73, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << int(c.level) << " roll " << c.roll);
    g.world.Allocate(82, 42, kFloor);
    g.world.MonsterLevel = c.level;
    const Single pick = (static_cast<Single>(c.roll) - 0.5f) / static_cast<Single>(c.total);
    // Monsters, items, caches, traps (one); the cell (1, 1); the kind; no herbs.
    g.rng.Script({0.0f, 0.0f, 0.0f, 0.8f, 0.0f, 0.0f, pick, 0.5f});
    Run(1, 1, 81, 41);
    EXPECT_EQ(g.world.Cell(1, 1).Feature, kFeatureHiddenTrap);
    EXPECT_EQ(g.world.Cell(1, 1).Param1, c.want);
    EXPECT_EQ(CellsWithFeature(kFeatureHiddenTrap), 1);
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
}

TEST_F(PopulateTest, HiddenTrapsNeverReplaceAFeature) {
  g.world.TrapDensity = 1;
  constexpr Integer kStairsDown = 12;
  constexpr Integer kChest = 11;
  g.world.Cell(1, 1).Feature = kStairsDown;
  g.world.Cell(1, 1).Param1 = 201;
  // The first cell drawn holds the stairs: the next one, (2, 1), takes the trap.
  const Single second = 1.5f / 81.0f;
  g.rng.Script({0.0f, 0.0f, 0.0f, 0.8f, 0.0f, 0.0f, second, 0.0f, 0.0f, 0.5f});
  Run(1, 1, 81, 41);
  EXPECT_EQ(g.world.Cell(1, 1).Feature, kStairsDown);
  EXPECT_EQ(g.world.Cell(1, 1).Param1, 201);
  EXPECT_EQ(g.world.Cell(2, 1).Feature, kFeatureHiddenTrap);

  // A small area crowded with features keeps every one of them.
  g.world.Allocate(82, 42, kFloor);
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y) g.world.Cell(x, y).Feature = (x + y) % 2 ? kChest : kStairsDown;
  g.world.Cell(4, 4).Feature = 0;
  g.world.TrapDensity = 3200;
  g.rng.Seed(11);
  Run(1, 1, 10, 10);
  EXPECT_EQ(CellsWithFeature(kFeatureHiddenTrap), 1);
  EXPECT_EQ(g.world.Cell(4, 4).Feature, kFeatureHiddenTrap);
  EXPECT_EQ(CellsWithFeature(kChest) + CellsWithFeature(kStairsDown), 99);
}

TEST_F(PopulateTest, HerbChanceDecidesWhetherPatchesGrow) {
  // Open cells at x = 2, 5, 8, 11, 14 of row 2 with walls between and
  // around them: each patch can only plant on its own centre.
  auto wallIn = [&] {
    g.world.Allocate(82, 42, kWall);
    for (int x = 2; x <= 14; x += 3) g.world.Cell(x, 2).Terrain = kFloor;
    g.core.LevelEvents.Reset();
  };
  auto plants = [&] { return CellsWithFeature(kFeaturePlant); };

  wallIn();
  g.world.HerbChance = 0.0f;
  for (Long seed = 1; seed <= 20; ++seed) {
    g.rng.Seed(seed);
    Run(2, 2, 14, 2);
  }
  EXPECT_EQ(plants(), 0);

  g.world.HerbChance = 1.0f;
  for (int patches = 2; patches <= 5; ++patches) {
    SCOPED_TRACE(patches);
    wallIn();
    // The four counts (the area is 0), the chance, the number of patches.
    g.rng.Script({0.0f, 0.0f, 0.0f, 0.0f, 0.5f, (static_cast<Single>(patches - 2) + 0.5f) / 4.0f});
    // Each patch on its own open cell: the cell, one herb for the patch, the
    // herb picked, the centre planted, the plant's health.
    for (int p = 0; p < patches; ++p)
      g.rng.Script({(static_cast<Single>(p * 3) + 0.5f) / 13.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f});
    Run(2, 2, 14, 2);
    EXPECT_EQ(plants(), patches);
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
}

TEST_F(PopulateTest, EmptyAndInvertedRectanglesPlaceNothing) {
  WorldState& w = g.world;
  w.MonsterDensity = w.ItemDensity = w.CacheDensity = w.TrapDensity = 3200;
  g.rng.Seed(5);
  struct Case {
    const char* what;
    Byte x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"inverted x", 40, 10, 20, 30},
      {"inverted y", 10, 30, 40, 10},
      {"one column", 10, 10, 10, 30},
      {"one row", 10, 10, 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(Live().empty());
    for (const MapCell& cell : w.MapCells) {
      EXPECT_EQ(cell.Feature, 0);
      EXPECT_EQ(cell.Pile, 0);
    }
  }
  // An inverted one does not even draw.
  const auto before = g.rng.Draws();
  Run(40, 10, 20, 30);
  EXPECT_EQ(g.rng.Draws(), before);
}

TEST_F(PopulateTest, TwoFiftyFiveStandsForTheLastInnerCellAndIsWrittenBack) {
  g.world.Allocate(59, 39, kFloor);
  WorldState& w = g.world;
  w.MonsterDensity = 100;
  w.ItemDensity = 100;
  w.TrapDensity = 100;
  g.rng.Seed(9);
  Byte x2 = 255;
  Byte y2 = 255;
  Populate(g, 1, 1, x2, y2);
  EXPECT_EQ(x2, 58);
  EXPECT_EQ(y2, 38);
  // Nothing lands on the border.
  ASSERT_FALSE(Live().empty());
  for (Integer s : Live()) {
    // Followers stand near their leaders; leaders and loners within the area.
    EXPECT_GE(Slot(s).X, 1);
    EXPECT_LE(Slot(s).X, 58);
    EXPECT_GE(Slot(s).Y, 1);
    EXPECT_LE(Slot(s).Y, 38);
  }
  for (int x = 0; x <= 59; ++x)
    for (int y : {0, 39}) {
      EXPECT_EQ(w.Cell(x, y).Feature, 0);
      EXPECT_EQ(w.Cell(x, y).Pile, 0);
    }
  for (int y = 0; y <= 39; ++y)
    for (int x : {0, 59}) {
      EXPECT_EQ(w.Cell(x, y).Feature, 0);
      EXPECT_EQ(w.Cell(x, y).Pile, 0);
    }
}

TEST_F(PopulateTest, WithEveryUniqueMadeAnOrdinaryGroupStandsInSilently) {
  g.world.MonsterDensity = 10;
  g.world.UniqueChance = 1.0f;  // every monster asks for a unique
  UniqueKind& u = g.content.Uniques.uniques[1];
  u.BaseKind = kLoner;
  u.Level = 1;
  u.Weight = 10;
  g.rng.Seed(2);
  g.rng.Script({0.0f});  // 7 monsters
  Run(1, 1, 81, 41);
  const auto live = Live();
  ASSERT_EQ(live.size(), 7u);
  int uniques = 0;
  for (Integer s : live) uniques += Slot(s).UnikTip == 1 ? 1 : 0;
  EXPECT_EQ(uniques, 1);
  EXPECT_EQ(g.core.UniqueStatus[1], 1);
  for (Integer s : live) EXPECT_TRUE(Slot(s).AI == 1 || Slot(s).AI == 5);
  EXPECT_EQ(Log().find("|r"), std::string::npos) << Log();
}

TEST_F(PopulateTest, GenerationStopsAtNinetySixLiveMonsters) {
  struct Case {
    const char* what;
    Integer kindWeightLoner;
    Integer kindWeightPack;
    int already;  // monsters on the level before
  };
  const Case cases[] = {
      {"loners", 10, 0, 0},
      {"groups", 0, 10, 0},
      {"groups onto a crowded level", 0, 10, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitMap(g, 82, 42, kFloor);
    g.world.LevelMonTypes.Reset();
    g.world.LevelMonWeights.Reset();
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds[kLoner].Frequency = static_cast<Byte>(c.kindWeightLoner);
    kinds[kPack].Frequency = static_cast<Byte>(c.kindWeightPack);
    for (int i = 0; i < c.already; ++i)
      ASSERT_GT(PlaceMonster(g, static_cast<Byte>(1 + i % 80), static_cast<Byte>(30 + i / 80), kLoner, 5), 0);
    g.world.MonsterDensity = 300;
    g.rng.Seed(4);
    Run(1, 1, 81, 25);
    const auto live = Live();
    EXPECT_EQ(live.size(), static_cast<std::size_t>(kGenerationMonsterCap));
    EXPECT_EQ(static_cast<std::size_t>(g.world.MonsterCount), live.size());
    // Every one stands on a cell that names it.
    for (Integer s : live) EXPECT_NE(g.world.Cell(Slot(s).X, Slot(s).Y).Occupant, 0) << s;
    EXPECT_EQ(Log().find("|r"), std::string::npos) << Log();
  }
}

TEST_F(PopulateTest, DensitiesZeroPlaceNothingButHerbs) {
  g.world.HerbChance = 1.0f;
  g.rng.Seed(8);
  Run(1, 1, 81, 41);
  EXPECT_TRUE(Live().empty());
  std::set<Integer> features;
  for (const MapCell& c : g.world.MapCells) {
    EXPECT_EQ(c.Pile, 0);
    if (c.Feature != 0) features.insert(c.Feature);
  }
  EXPECT_EQ(features, std::set<Integer>{kFeaturePlant});
}

}  // namespace
}  // namespace mv
