// The builders of the stone dungeon, the earth caves with their lair and the
// deep dungeon, on the game's own content: what each depth sets, where the
// stairs go and how the levels meet, the hand-drawn bottoms, and a seed's
// level pinned by its hash (replays depend on the draw order).
#include "world/dungeons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <variant>
#include <vector>

#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "world/map.h"
#include "world/places.h"
#include "world/populate.h"
#include "world/prefabs.h"
#include "world/transitions.h"

namespace mv {
namespace {

struct StairCell {
  int x, y;
  Integer feature, param1, param2, param3;
};

class Dungeons : public ::testing::Test {
 protected:
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnContent(g));
    DrawAppearances(g);
    ASSERT_TRUE(LoadLevelGen(g));
  }

  // A level built as a first visit builds it: on a fresh grid, with the
  // creatures of the level before gone.
  bool Build(Integer branch, Integer depth, Long seed) {
    for (Monster& m : g.combat.MonsterSlots)
      if (m.Tip != 0) m.Destroy();
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.rng.Seed(seed);
    w.CurBranch = static_cast<Byte>(branch);
    w.CurDepth = static_cast<Byte>(depth);
    return GenLevel(g, branch, depth);
  }

  std::vector<StairCell> Ways() const {
    std::vector<StairCell> out;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const MapCell& c = w.Cell(x, y);
        if ((c.Feature >= 12 && c.Feature <= 15) || c.Feature == -4 || c.Feature == -5)
          out.push_back({x, y, c.Feature, c.Param1, c.Param2, c.Param3});
      }
    return out;
  }

  std::vector<Integer> Live() const {
    std::vector<Integer> out;
    for (Integer s = 1; s <= kMonsterSlots; ++s)
      if (g.combat.MonsterSlots[static_cast<std::size_t>(s)].Tip > 0) out.push_back(s);
    return out;
  }
  const Monster& Slot(Integer s) const { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  Integer MonsterAt(int x, int y) const {
    for (Integer s : Live())
      if (Slot(s).X == x && Slot(s).Y == y) return s;
    return 0;
  }
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }

  std::uint64_t LevelHash() const {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](long long v) {
      for (int i = 0; i < 4; ++i) {
        h ^= static_cast<std::uint64_t>((v >> (8 * i)) & 0xFF);
        h *= 1099511628211ull;
      }
    };
    mix(w.MapMaxX);
    mix(w.MapMaxY);
    for (const MapCell& c : w.MapCells) {
      for (long long v : {static_cast<long long>(c.Terrain), static_cast<long long>(c.Feature),
                          static_cast<long long>(c.Param1), static_cast<long long>(c.Param2),
                          static_cast<long long>(c.Param3), static_cast<long long>(c.Param4),
                          static_cast<long long>(c.ZoneNo), static_cast<long long>(c.Occupant)})
        mix(v);
    }
    for (Integer s : Live()) {
      mix(s);
      mix(Slot(s).Tip);
      mix(Slot(s).X);
      mix(Slot(s).Y);
      mix(Slot(s).AI);
    }
    return h;
  }
};

// What each builder sets per depth, and the stairs it asks for.
TEST_F(Dungeons, EveryDepthSetsItsParametersAndStairSlots) {
  struct Slot3 {
    Integer feature;
    int branch, depth, ax, ay, entry;
  };
  struct Case {
    Integer branch, depth;
    float herb;
    int monsters, items, traps, caches;
    float doorTraps;
    int itemMin, itemMax, material;
    long value2;
    int monsterLevel;
    float monGen, far, unique;
    Slot3 slots[4];  // slots 1..4; feature 0 for none
  } cases[] = {
      {2, 1, 0.22f, 19, 18, 7, 6, 0.11f, 1, 4, 106, 600, 1, 0.0f, 0.05f, 0.003f,
       {{12, 2, 2, 0, 0, 1}, {12, 2, 2, 0, 0, 2}, {15, 1, 1, 72, 32, 0}, {0, 0, 0, 0, 0, 0}}},
      {2, 2, 0.22f, 19, 18, 7, 6, 0.11f, 1, 5, 106, 600, 1, 0.0f, 0.15f, 0.018f,
       {{12, 2, 3, 0, 0, 1}, {12, 2, 3, 0, 0, 2}, {13, 2, 1, 0, 0, 1}, {13, 2, 1, 0, 0, 2}}},
      {2, 3, 0.22f, 19, 18, 7, 6, 0.11f, 1, 5, 106, 600, 1, 0.0f, 0.15f, 0.018f,
       {{12, 2, 4, 0, 0, 1}, {12, 2, 4, 0, 0, 2}, {13, 2, 2, 0, 0, 1}, {13, 2, 2, 0, 0, 2}}},
      // The bottom: its stairs come with the map, none are asked for.
      {2, 4, 0.14f, 6, 11, 7, 4, 0.11f, 1, 6, 106, 600, 1, 0.0f, 0.7f, 0.022f, {}},
      {3, 1, 0.26f, 21, 19, 10, 8, 0.18f, 1, 5, 106, 700, 1, 0.45f, 0.32f, 0.026f,
       {{12, 3, 2, 0, 0, 1}, {12, 3, 2, 0, 0, 2}, {13, 1, 99, 8, 14, 0}, {0, 0, 0, 0, 0, 0}}},
      {3, 2, 0.26f, 21, 19, 10, 8, 0.18f, 1, 6, 106, 700, 2, 0.45f, 0.32f, 0.026f,
       {{12, 3, 3, 0, 0, 1}, {12, 3, 3, 0, 0, 2}, {13, 3, 1, 0, 0, 1}, {13, 3, 1, 0, 0, 2}}},
      {3, 3, 0.26f, 18, 19, 10, 8, 0.18f, 1, 6, 106, 700, 2, 0.45f, 0.32f, 0.026f,
       {{13, 3, 2, 0, 0, 1}, {13, 3, 2, 0, 0, 2}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
      {9, 1, 0.24f, 20, 17, 7, 7, 0.15f, 1, 5, 104, 100000, 1, 0.45f, 0.32f, 0.028f,
       {{12, 9, 2, 0, 0, 1}, {12, 9, 2, 0, 0, 2}, {13, 1, 99, 21, 16, 0}, {0, 0, 0, 0, 0, 0}}},
      {9, 2, 0.24f, 20, 17, 7, 7, 0.15f, 1, 6, 106, 100000, 1, 0.45f, 0.32f, 0.028f,
       {{12, 9, 3, 0, 0, 1}, {12, 9, 3, 0, 0, 2}, {13, 9, 1, 0, 0, 1}, {13, 9, 1, 0, 0, 2}}},
      {9, 3, 0.24f, 20, 17, 7, 7, 0.15f, 1, 7, 107, 100000, 2, 0.45f, 0.32f, 0.028f,
       {{12, 9, 4, 0, 0, 1}, {12, 9, 4, 0, 0, 2}, {13, 9, 2, 0, 0, 1}, {13, 9, 2, 0, 0, 2}}},
      {9, 5, 0.24f, 20, 17, 7, 7, 0.15f, 1, 9, 110, 100000, 2, 0.45f, 0.32f, 0.028f,
       {{12, 9, 6, 0, 0, 1}, {12, 9, 6, 0, 0, 2}, {13, 9, 4, 0, 0, 1}, {13, 9, 4, 0, 0, 2}}},
      {9, 6, 0.24f, 20, 17, 7, 7, 0.15f, 1, 10, 112, 100000, 3, 0.45f, 0.32f, 0.028f,
       {{12, 9, 7, 0, 0, 1}, {12, 9, 7, 0, 0, 2}, {13, 9, 5, 0, 0, 1}, {13, 9, 5, 0, 0, 2}}},
      {9, 12, 0.24f, 20, 17, 7, 7, 0.15f, 1, 16, 121, 100000, 4, 0.45f, 0.32f, 0.028f,
       {{12, 9, 13, 0, 0, 1}, {12, 9, 13, 0, 0, 2}, {13, 9, 11, 0, 0, 1}, {13, 9, 11, 0, 0, 2}}},
      {9, 13, 0.24f, 20, 17, 7, 7, 0.15f, 1, 17, 122, 100000, 5, 0.45f, 0.32f, 0.028f,
       {{12, 9, 14, 0, 0, 1}, {12, 9, 14, 0, 0, 2}, {13, 9, 12, 0, 0, 1}, {13, 9, 12, 0, 0, 2}}},
      {9, 21, 0.24f, 20, 17, 7, 7, 0.15f, 1, 25, 134, 100000, 6, 0.45f, 0.32f, 0.028f,
       {{12, 9, 22, 0, 0, 1}, {12, 9, 22, 0, 0, 2}, {13, 9, 20, 0, 0, 1}, {13, 9, 20, 0, 0, 2}}},
      // The deepest level: 1000 would read as another branch.
      {9, 99, 0.24f, 20, 17, 7, 7, 0.15f, 1, 103, 251, 100000, 6, 0.45f, 0.32f, 0.028f,
       {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {13, 9, 98, 0, 0, 1}, {13, 9, 98, 0, 0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.branch << "/" << c.depth);
    // What the level before left behind must not show through.
    w.TrapDensity = 99;
    w.PlaceRect = LevelRect{};
    ASSERT_TRUE(Build(c.branch, c.depth, 7));
    EXPECT_FLOAT_EQ(w.HerbChance, c.herb);
    EXPECT_EQ(w.MonsterDensity, c.monsters);
    EXPECT_EQ(w.ItemDensity, c.items);
    EXPECT_EQ(w.TrapDensity, c.traps);
    EXPECT_EQ(w.CacheDensity, c.caches);
    EXPECT_FLOAT_EQ(w.DoorTrapChance, c.doorTraps);
    EXPECT_EQ(w.ItemLevelMin, c.itemMin);
    EXPECT_EQ(w.ItemLevelMax, c.itemMax);
    EXPECT_EQ(w.DefaultMaterialCode, c.material);
    EXPECT_EQ(w.LevelValue2, c.value2);
    EXPECT_EQ(w.MonsterLevel, c.monsterLevel);
    EXPECT_FLOAT_EQ(w.MonGenChance, c.monGen);
    EXPECT_FLOAT_EQ(w.FarLevelChance, c.far);
    EXPECT_FLOAT_EQ(w.UniqueChance, c.unique);
    for (int s = 1; s <= kStairSlots; ++s) {
      SCOPED_TRACE(testing::Message() << "slot " << s);
      const StairSlot& got = w.StairSlots[static_cast<std::size_t>(s)];
      const Slot3 want = s <= 4 ? c.slots[s - 1] : Slot3{};
      EXPECT_EQ(got.Feature, want.feature);
      if (want.feature == 0) continue;
      EXPECT_EQ(got.TargetBranch, want.branch);
      EXPECT_EQ(got.TargetDepth, want.depth);
      EXPECT_EQ(got.ArrivalX, want.ax);
      EXPECT_EQ(got.ArrivalY, want.ay);
      EXPECT_EQ(got.Entry, want.entry);
    }
  }
}

// The sizes: the stone dungeon's W + H = 96, the caves 28 one way and 84..99
// the other, the lair's map 81 x 39, the deep dungeon 30..99 each way; and
// every level on random seeds gets all the stairs it asked for.
TEST_F(Dungeons, SizesAndStairCountsOnRandomSeeds) {
  struct Case {
    Integer branch, depth;
    int down, up;
  } cases[] = {{2, 1, 2, 1}, {2, 2, 2, 2}, {2, 3, 2, 2}, {2, 4, 0, 2}, {3, 1, 2, 1}, {3, 2, 2, 2},
               {3, 3, 0, 2}, {9, 1, 2, 1}, {9, 2, 2, 2}, {9, 40, 2, 2}, {9, 99, 0, 2}};
  bool lying = false;
  bool standing = false;
  for (const Case& c : cases) {
    for (Long seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "level " << c.branch << "/" << c.depth << ", seed " << seed);
      ASSERT_TRUE(Build(c.branch, c.depth, seed));
      const int W = w.MapMaxX;
      const int H = w.MapMaxY;
      if (c.branch == 2 && c.depth < 4) {
        EXPECT_EQ(W + H, 96);
        EXPECT_GE(W, 38);
        EXPECT_LE(W, 60);
      } else if (c.branch == 3 && c.depth < 3) {
        EXPECT_TRUE((W == 28 && H >= 84 && H <= 99) || (H == 28 && W >= 84 && W <= 99)) << W << " x " << H;
        lying = lying || H == 28;
        standing = standing || W == 28;
      } else if (c.branch == 3) {
        EXPECT_EQ(W, 81);
        EXPECT_EQ(H, 39);
      } else if (c.branch == 9) {
        EXPECT_TRUE(W >= 30 && W <= 99 && H >= 30 && H <= 99) << W << " x " << H;
      }
      int down = 0;
      int up = 0;
      for (const StairCell& s : Ways()) {
        EXPECT_TRUE(s.feature >= 12 && s.feature <= 15) << s.x << "," << s.y << ": no other way out";
        (s.feature == 12 || s.feature == 14 ? down : up) += 1;
        if (s.feature == 12) {
          EXPECT_EQ(s.param1, c.branch * 100 + c.depth + 1);
        }
      }
      EXPECT_EQ(down, c.down);
      EXPECT_EQ(up, c.up);
    }
  }
  EXPECT_TRUE(lying && standing);
}

// Going down the staircase of Entry e arrives on the staircase up of Entry e
// of the level below, and going back up arrives on the staircase taken; the
// first level's single staircase up leads to its named cell.
TEST_F(Dungeons, StairsDownMeetTheStairsUpOfTheSameEntry) {
  struct Case {
    Integer branch;
    int topX, topY;  // the first level's arrival cell above
    Integer lastDown;  // the last depth with stairs down tried
  } cases[] = {{2, 72, 32, 3}, {3, 8, 14, 2}, {9, 21, 16, 3}};
  for (const Case& c : cases) {
    for (Byte entry = 1; entry <= 2; ++entry) {
      SCOPED_TRACE(testing::Message() << "branch " << c.branch << ", entry " << int{entry});
      g.rng.Seed(100 + c.branch * 10 + entry);
      std::error_code ec;
      std::filesystem::remove_all(tg.dir.path() / "Save", ec);
      std::filesystem::create_directories(tg.dir.path() / "Save", ec);
      w.CurBranch = 0;
      w.CurDepth = 0;
      ASSERT_TRUE(ChangeLevel(g, c.branch, 1, 0, 0, 0));
      bool single = false;
      for (const StairCell& s : Ways())
        if (s.feature == 13 || s.feature == 15) {
          single = true;
          EXPECT_EQ(s.param1, c.branch == 2 ? 101 : 199);
          EXPECT_EQ(s.param3, c.topX * 100 + c.topY);
        }
      EXPECT_TRUE(single);
      for (Integer depth = 1; depth <= c.lastDown; ++depth) {
        SCOPED_TRACE(depth);
        const StairCell* down = nullptr;
        const auto ways = Ways();
        for (const StairCell& s : ways)
          if (s.feature == 12 && s.param2 == entry) down = &s;
        ASSERT_NE(down, nullptr);
        g.player.X = static_cast<Integer>(down->x);
        g.player.Y = static_cast<Integer>(down->y);
        const int downX = down->x;
        const int downY = down->y;
        ASSERT_TRUE(ChangeLevel(g, down->param1 / 100, down->param1 % 100, 0, 0, entry));
        const MapCell& here = w.Cell(g.player.X, g.player.Y);
        EXPECT_EQ(here.Feature, 13);
        EXPECT_EQ(here.Param1, c.branch * 100 + depth);
        EXPECT_EQ(here.Param2, entry);
        // And back up onto the staircase taken, then down again.
        ASSERT_TRUE(ChangeLevel(g, c.branch, depth, 0, 0, entry));
        EXPECT_EQ(g.player.X, downX);
        EXPECT_EQ(g.player.Y, downY);
        ASSERT_TRUE(ChangeLevel(g, c.branch, depth + 1, 0, 0, entry));
      }
    }
  }
}

// A builder's branch rules follow the level being built: the stone dungeon
// entered from the world map has no secret doors, the deep dungeon entered
// from there has some.  The world map is left as branch 1.
TEST_F(Dungeons, TheBranchRulesOfABuildAreThoseOfTheLevelBuilt) {
  int stoneSecret = 0;
  int deepSecret = 0;
  for (Long seed = 1; seed <= 12; ++seed) {
    for (const Integer branch : {2, 9}) {
      SCOPED_TRACE(testing::Message() << "branch " << branch << ", seed " << seed);
      std::error_code ec;
      std::filesystem::remove_all(tg.dir.path() / "Save", ec);
      std::filesystem::create_directories(tg.dir.path() / "Save", ec);
      for (Monster& m : g.combat.MonsterSlots)
        if (m.Tip != 0) m.Destroy();
      w.CurBranch = 0;
      w.CurDepth = 0;
      ASSERT_TRUE(ChangeLevel(g, 1, 99, 4, 20, 0));
      g.rng.Seed(seed);
      ASSERT_TRUE(ChangeLevel(g, branch, 1, 0, 0, 0));
      EXPECT_EQ(w.CurBranch, branch);
      int secret = 0;
      for (const MapCell& c : w.MapCells) secret += c.Feature == -1 ? 1 : 0;
      (branch == 2 ? stoneSecret : deepSecret) += secret;
    }
  }
  EXPECT_EQ(stoneSecret, 0);
  EXPECT_GT(deepSecret, 0);
}

TEST_F(Dungeons, TheStoneBottomIsItsMapWithItsGuardsAndTreasure) {
  ASSERT_TRUE(Build(2, 4, 3));
  EXPECT_EQ(w.MapMaxX, 72);
  EXPECT_EQ(w.MapMaxY, 34);
  // Two stairs up, each to the staircase down of its Entry on level 2/3.
  const auto ways = Ways();
  ASSERT_EQ(ways.size(), 2u);
  for (const StairCell& s : ways) {
    EXPECT_EQ(s.feature, 13);
    EXPECT_EQ(s.param1, 203);
    EXPECT_EQ(s.param3, 0);
  }
  EXPECT_NE(ways[0].param2, ways[1].param2);
  ASSERT_EQ(w.Zones.size(), 4u);
  const LevelRect halls[] = {{3, 5, 13, 28}, {24, 13, 71, 23}, {43, 2, 56, 10}};
  for (int z = 0; z < 3; ++z) {
    SCOPED_TRACE(z);
    const Zone& zone = w.Zones[static_cast<std::size_t>(z + 1)];
    EXPECT_EQ(zone.ZoneType, 0);
    EXPECT_EQ(zone.Style, 1);
    EXPECT_EQ(w.Cell(halls[z].X1, halls[z].Y1).ZoneNo, z + 1);
    EXPECT_EQ(w.Cell(halls[z].X2, halls[z].Y2).ZoneNo, z + 1);
  }
  // The leader and its five bands, each band's leader following it.
  const Integer chief = MonsterAt(7, 21);
  ASSERT_NE(chief, 0);
  EXPECT_EQ(Slot(chief).Tip, 12);
  EXPECT_EQ(Slot(chief).AI, 5);
  for (const auto& at : {std::pair{9, 20}, {4, 21}, {10, 21}, {7, 17}, {8, 25}}) {
    SCOPED_TRACE(testing::Message() << at.first << "," << at.second);
    const Integer band = MonsterAt(at.first, at.second);
    ASSERT_NE(band, 0);
    EXPECT_EQ(Slot(band).Tip, 11);
    EXPECT_EQ(Slot(band).AI, 4);
    ASSERT_TRUE(std::holds_alternative<Integer>(Slot(band).AIO));
    EXPECT_EQ(std::get<Integer>(Slot(band).AIO), chief);
  }
  for (const auto& [x, y, kind] : {std::tuple{68, 28, 20}, {50, 18, 19}, {71, 13, 19}}) {
    const Integer guard = MonsterAt(x, y);
    ASSERT_NE(guard, 0) << x << "," << y;
    EXPECT_EQ(Slot(guard).Tip, kind);
    EXPECT_EQ(Slot(guard).AI, 5);
  }
  // The chest: gold and 4..7 items; the floor treasure; the herbs.
  const MapCell& chest = w.Cell(8, 21);
  EXPECT_EQ(chest.Feature, 11);
  ASSERT_GT(chest.Param2, 0);
  const Integer inside = g.piles.FloorPiles.CalcItems(chest.Param2);
  EXPECT_GE(inside, 5);
  EXPECT_LE(inside, 8);
  for (const auto& [x, y] : {std::pair{68, 29}, {70, 30}, {28, 32}}) EXPECT_GT(w.Cell(x, y).Pile, 0) << x << "," << y;
  int plants = 0;
  for (int x = 26; x <= 28; ++x)
    for (int y = 31; y <= 33; ++y) plants += w.Cell(x, y).Feature == 32;
  EXPECT_GT(plants, 0);
}

TEST_F(Dungeons, TheLairKeepsItsStairsRightAndNoTrapsInItsHalls) {
  int trapsElsewhere = 0;
  for (Long seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    g.core.UniqueStatus = {};
    ASSERT_TRUE(Build(3, 3, seed));
    // The two doors of the lair, and its mistress with her guards.
    for (const auto& [x, y] : {std::pair{15, 20}, {51, 16}}) {
      const Integer f = w.Cell(x, y).Feature;
      EXPECT_TRUE(f == 1 || f == 2 || f == -1) << x << "," << y << ": " << f;
    }
    const Integer mistress = MonsterAt(11, 4);
    ASSERT_NE(mistress, 0);
    EXPECT_EQ(Slot(mistress).UnikTip, 35);
    EXPECT_EQ(g.core.UniqueStatus[35], 1);
    for (const auto& [x, y] : {std::pair{16, 5}, {18, 16}, {19, 17}, {43, 12}, {28, 10}, {12, 10}})
      EXPECT_NE(MonsterAt(x, y), 0) << x << "," << y;
    for (const StairCell& s : Ways()) {
      EXPECT_GE(s.x, 51);
      EXPECT_LE(s.x, 80);
    }
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        if (w.Cell(x, y).Feature != kFeatureHiddenTrap) continue;
        EXPECT_FALSE(x >= 3 && x <= 27 && y >= 1 && y <= 12) << x << "," << y;
        ++trapsElsewhere;
      }
  }
  EXPECT_GT(trapsElsewhere, 0);
}

TEST_F(Dungeons, TheLairMapIsDrawnAsItsBuilderNeedsIt) {
  InitMap(g, 60, 30, 21);
  ASSERT_TRUE(StampPlace(g, 6, 0, 0));
  for (int x = 0; x <= 51; ++x)
    for (int y = 0; y <= 20; ++y) {
      const MapCell& c = w.Cell(x, y);
      EXPECT_FALSE(c.Feature >= 12 && c.Feature <= 15) << x << "," << y << ": no stairs in the lair";
      const bool rock = x == 0 || y == 0 || x == 51 || y == 20 || (x >= 40 && y >= 18);
      if (rock) {
        EXPECT_EQ(c.Terrain, 10) << x << "," << y;
      }
    }
  // Nothing of the map past its last row and column.
  EXPECT_EQ(w.Cell(52, 5).Terrain, 21);
  EXPECT_EQ(w.Cell(5, 21).Terrain, 21);
  for (const auto& [x, y] : {std::pair{15, 19}, {50, 16}}) EXPECT_EQ(w.TerrainOf(w.Cell(x, y)).Solidity, 0);
}

// With every unique made, the population makes ordinary groups without a
// red line; and the lair's mistress, made already, is not made twice.
TEST_F(Dungeons, UniquesUsedUpGiveOrdinaryGroups) {
  g.core.UniqueStatus.fill(1);
  g.piles.FloorPiles.SetCapacity(kFloorCapacity);
  g.rng.Seed(5);
  InitMap(g, 10, 10, 1);
  w.UniqueChance = 1.0f;
  w.CurBranch = 9;
  ASSERT_TRUE(GenDeepDungeon(g, 4));
  EXPECT_GT(Live().size(), 3u);
  for (Integer s : Live()) EXPECT_EQ(Slot(s).UnikTip, 0) << s;

  ASSERT_TRUE(Build(3, 3, 5));
  const Integer kin = MonsterAt(11, 4);
  ASSERT_NE(kin, 0);
  EXPECT_EQ(Slot(kin).UnikTip, 0);
  EXPECT_EQ(Slot(kin).Tip, g.content.Uniques[35].BaseKind);
  EXPECT_EQ(Log().find("уник"), std::string::npos) << Log();
}

// A map the bottom needs is damaged: the move down fails in the middle, and
// the player is back on the level he left, with the creature beside him,
// told which level could not be made.
TEST_F(Dungeons, ABuilderFailingInTheMiddleOfAMoveLeavesThePlayerOnTheLevelLeft) {
  ASSERT_TRUE(ChangeLevel(g, 2, 3, 0, 0, 0));
  const Integer x = g.player.X;
  const Integer y = g.player.Y;
  const auto before = Live();
  // A follower right beside the player.
  Integer friendSlot = 0;
  for (int dx = -1; dx <= 1 && friendSlot == 0; ++dx)
    for (int dy = -1; dy <= 1 && friendSlot == 0; ++dy) {
      MapCell& c = w.Cell(x + dx, y + dy);
      if ((dx || dy) && w.TerrainOf(c).Solidity == 0 && w.FeatureOf(c).Solidity == 0 && c.Occupant == 0) {
        friendSlot = PlaceMonster(g, static_cast<Byte>(x + dx), static_cast<Byte>(y + dy), 11, 0);
      }
    }
  ASSERT_NE(friendSlot, 0);
  const Integer friendX = Slot(friendSlot).X;
  const Integer friendY = Slot(friendSlot).Y;
  const auto cells = w.MapCells;
  // Map 5's entry in the index points past the file.
  std::string places = g.folder.ReadAll("Places.dat").value();
  for (int i = 0; i < 4; ++i) places[4 * 5 + 2 + static_cast<std::size_t>(i)] = static_cast<char>(0x7F);
  ASSERT_TRUE(g.folder.WriteAtomic("Places.dat", places));

  EXPECT_FALSE(ChangeLevel(g, 2, 4, 0, 0, 1));
  EXPECT_EQ(w.CurBranch, 2);
  EXPECT_EQ(w.CurDepth, 3);
  EXPECT_EQ(g.player.X, x);
  EXPECT_EQ(g.player.Y, y);
  EXPECT_EQ(Slot(friendSlot).Tip, 11);
  EXPECT_EQ(Slot(friendSlot).X, friendX);
  EXPECT_EQ(Slot(friendSlot).Y, friendY);
  EXPECT_EQ(Live().size(), before.size() + 1);
  ASSERT_EQ(w.MapCells.size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(w.MapCells[i].Terrain, cells[i].Terrain) << i;
    EXPECT_EQ(w.MapCells[i].Occupant, cells[i].Occupant) << i;
  }
  EXPECT_NE(Log().find("Lev2_4"), std::string::npos) << Log();
  EXPECT_FALSE(g.folder.Exists("Save/Lev2_4.lev"));
}

// One seed per builder and kind of level: the whole level, monsters
// included, by its hash.  A change here is a change of the draw order (or
// of the content the builders draw from) and breaks recorded games.
TEST_F(Dungeons, GoldenLevels) {
  struct Case {
    const char* what;
    Integer branch, depth;
    Integer firstWall;  // the deep dungeon's style set, by its base wall; 0 any
    std::uint64_t hash;
  } cases[] = {
      {"stone 1", 2, 1, 0, 0xfb346eb6cb6400dfull},
      {"stone 2", 2, 2, 0, 0x5f9f109691379280ull},
      {"stone 3", 2, 3, 0, 0xc57a8812da448418ull},
      {"stone bottom", 2, 4, 0, 0x8e902cb413f49391ull},
      {"cave 1", 3, 1, 0, 0x79797feeefff21eull},
      {"cave 2", 3, 2, 0, 0x602fd79ca0caa3fdull},
      {"lair", 3, 3, 0, 0xa79811c38afed4cfull},
      {"deep, stone", 9, 4, 1, 0x7bf0dffe7f99e3fbull},
      {"deep, sand", 9, 4, 7, 0x8b5e83d6e7276763ull},
      {"deep, rock", 9, 4, 10, 0x4df9331bbe44fea7ull},
      {"deep, water", 9, 4, 41, 0x6ddbf47fea101d43ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Long seed = 1;
    for (;; ++seed) {
      g.core.UniqueStatus = {};
      ASSERT_LE(seed, 200);
      ASSERT_TRUE(Build(c.branch, c.depth, seed));
      if (c.firstWall == 0 || w.WallStyles[1] == c.firstWall) break;
    }
    if (c.firstWall == 41) {
      // Water inside, stone wall round it.
      EXPECT_EQ(w.Cell(0, 0).Terrain, 1);
      EXPECT_EQ(w.Cell(w.MapMaxX, w.MapMaxY).Terrain, 1);
    }
    EXPECT_EQ(LevelHash(), c.hash) << "seed " << seed << ": 0x" << std::hex << LevelHash() << "ull";
  }
}

}  // namespace
}  // namespace mv
