// The maze house with its cellars and the mountain pass, built through the
// dispatch with the game's own content: what each kind of level holds, the
// ways between the levels, that every stairs and exit can be walked to from
// the arrival, the road's joining mend, and one golden hash per kind that
// pins the order of draws.
#include "world/maze_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "combat/monster_ai.h"
#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "player/player.h"
#include "support/built_level.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "world/corridors.h"
#include "world/map.h"
#include "world/prefabs.h"
#include "world/transitions.h"

namespace mv {
namespace {

constexpr Integer kMaze = 8;
constexpr Integer kPass = 10;

using Stair = std::tuple<Integer, Integer, Integer, Integer>;  // feature, Param1, Param2, Param3

struct MazePassTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnContent(g));
    ASSERT_TRUE(LoadLevelGen(g));
  }

  // A level never visited, built the way the game builds it.
  void Build(Integer branch, Integer depth, Long seed) {
    g.core.UniqueStatus.fill(0);
    g.core.QuestState[18] = 0;
    g.rng.Seed(seed);
    ASSERT_TRUE(GenLevel(g, branch, depth)) << branch << "/" << depth;
    w.CurBranch = static_cast<Byte>(branch);
    w.CurDepth = static_cast<Byte>(depth);
  }

  static bool IsWayOut(Integer f) { return f == -4 || (f >= 12 && f <= 15); }

  // Every stairs of the level (edge exits left out), sorted.
  std::vector<Stair> Stairs() const {
    std::vector<Stair> out;
    for (const MapCell& c : w.MapCells)
      if (c.Feature >= 12 && c.Feature <= 15) out.emplace_back(c.Feature, c.Param1, c.Param2, c.Param3);
    std::sort(out.begin(), out.end());
    return out;
  }

  // The cells a walker reaches from (x, y); a way out that is not open
  // (an exit) counts as reached when a reached cell stands next to it.
  std::vector<bool> ReachedFrom(int x, int y) const { return test::RegionReach(w, x, y); }

  std::pair<int, int> FirstCellOf(Integer feature, Integer param1, Integer param2) const {
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const MapCell& c = w.Cell(x, y);
        if (c.Feature == feature && c.Param1 == param1 && c.Param2 == param2) return {x, y};
      }
    return {-1, -1};
  }

  // The floor items of kind k, with their Known bits.
  std::vector<Byte> ItemsOfKind(Integer k) {
    std::vector<Byte> known;
    for (const MapCell& c : w.MapCells) {
      if (c.Pile == 0) continue;
      for (Integer it = g.piles.FloorPiles.GetFirstItem(c.Pile); it != 0; it = g.piles.FloorPiles.NextItem(it))
        if (g.piles.FloorPiles.GetItem(g, it).Kind == k) known.push_back(g.piles.FloorPiles.GetItem(g, it).Known);
    }
    return known;
  }

  // Cells with their contents and the creatures, in one number.
  std::uint64_t Hash() const { return test::CellsAndCreaturesHash(g); }
};

// The house: the necromancer on his post in the maze with his scene armed
// and no lifetime, every creature inside the maze, the quest under way, the
// drawn stairs and the maze's own, the ways out to the world map.
TEST_F(MazePassTest, TheHouseHoldsTheNecromancerAndItsPopulationInTheMaze) {
  const auto inMaze = [](int x, int y) { return x >= 7 && x <= 41 && y >= 6 && y <= 42; };
  // A group's followers stand on a disk of up to 4 cells round their leader,
  // walls or not, so they may spill over the maze's rim; nobody stands
  // farther out, in the rest of the house or the yard.
  const auto nearMaze = [](int x, int y) { return x >= 7 - 4 && x <= 41 + 4 && y >= 6 - 4 && y <= 42 + 4; };
  int outside = 0;
  for (Long seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    Build(kMaze, 1, seed);
    EXPECT_EQ(g.core.QuestState[18], 1);
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{14, 802, 1, 0}, {14, 802, 2, 0}}));
    EXPECT_EQ(w.Cell(58, 42).Feature, 14);
    const auto [sx, sy] = FirstCellOf(14, 802, 1);
    EXPECT_TRUE(inMaze(sx, sy)) << sx << "," << sy;

    int creatures = 0;
    Integer necromancer = 0;
    for (int s = 1; s <= kMonsterSlots; ++s) {
      const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
      if (m.Tip == 0) continue;
      ++creatures;
      EXPECT_TRUE(nearMaze(m.X, m.Y)) << "slot " << s << " at " << m.X << "," << m.Y;
      outside += !inMaze(m.X, m.Y);
      if (m.UnikTip == 43) necromancer = s;
    }
    EXPECT_GT(creatures, 1);
    ASSERT_NE(necromancer, 0);
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(necromancer)];
    EXPECT_EQ(m.Fraction, 10);
    EXPECT_EQ(m.AI, AIOrder::Guard);
    EXPECT_EQ(m.AIO, AIOListOf({m.X, m.Y, 5}));
    EXPECT_EQ(m.GetEffect(43), 0);  // no summoned lifetime
    const Integer ev = FindEvent(g, "CorvIntro", necromancer, 1, kLevelQueue, 0);
    ASSERT_NE(ev, 0);
    EXPECT_EQ(g.core.LevelEvents[ev].Time, 1);

    int exits = 0;
    for (const MapCell& c : w.MapCells)
      if (c.Feature == -4) {
        ++exits;
        EXPECT_EQ(std::make_pair(c.Param1, c.Param3), std::make_pair(Integer{199}, Integer{6638}));
      }
    EXPECT_GT(exits, 0);
  }
  EXPECT_LT(outside, 10);
}

// The speech waits while he is out of view; seen, he speaks (twelve pages)
// and turns on the guest.
TEST_F(MazePassTest, TheNecromancerSpeaksWhenSeen) {
  Build(kMaze, 1, 3);
  Integer necromancer = 0;
  for (int s = 1; s <= kMonsterSlots; ++s)
    if (g.combat.MonsterSlots[static_cast<std::size_t>(s)].UnikTip == 43) necromancer = s;
  ASSERT_NE(necromancer, 0);
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(necromancer)];
  w.Cell(m.X, m.Y).Flags |= kCellOutOfView;
  FireEvents(g, 1);
  EXPECT_NE(FindEvent(g, "CorvIntro", necromancer, 1, kLevelQueue, 0), 0);
  EXPECT_EQ(m.Fraction, 10);
  w.Cell(m.X, m.Y).Flags &= ~kCellOutOfView;
  for (int i = 0; i < 12; ++i) tg.fe.PushKey(32);
  FireEvents(g, 1);
  EXPECT_EQ(FindEvent(g, "CorvIntro", 0, 1, kLevelQueue, kAnyEventArg), 0);
  EXPECT_EQ(m.Fraction, 6);
  EXPECT_EQ(tg.fe.PendingEvents(), 0u);
}

// The cellars: their sizes, their stairs and the one known prize on the last.
TEST_F(MazePassTest, TheCellarsHaveTheirStairsAndTheLastOneItsPrize) {
  for (Long seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    Build(kMaze, 2, seed);
    EXPECT_GE(w.MapMaxX, 54);
    EXPECT_LE(w.MapMaxX, 65);
    EXPECT_GE(w.MapMaxY, 54);
    EXPECT_LE(w.MapMaxY, 65);
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{14, 803, 1, 0}, {15, 801, 1, 0}, {15, 801, 2, 5842}}));
    EXPECT_EQ(w.MonGenChance, 0.16f);
    EXPECT_TRUE(ItemsOfKind(263).empty());

    Build(kMaze, 3, seed);
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{15, 802, 1, 0}}));
    EXPECT_EQ(ItemsOfKind(263), std::vector<Byte>{31});
  }
}

// The road: 101 rows, its centre line within a quarter of the width of the
// middle, exits on the top and bottom rows only and close to the road, the
// wooded snow on both end rows.
TEST_F(MazePassTest, RoadLevelsWindBetweenTheirTopAndBottomExits) {
  const struct {
    Integer depth;
    Stair bottom, top;
  } kinds[] = {
      {1, {-4, 199, 0, 2911}, {-4, 1002, 0, 0}},
      {2, {-4, 1001, 0, 0}, {-4, 1003, 0, 0}},
      {6, {-4, 1005, 0, 0}, {-4, 1007, 0, 0}},
  };
  for (const auto& k : kinds)
    for (Long seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << "depth " << k.depth << ", seed " << seed);
      Build(kPass, k.depth, seed);
      EXPECT_EQ(w.MapMaxY, 100);
      EXPECT_GE(w.MapMaxX, 25);
      EXPECT_LE(w.MapMaxX, 40);
      EXPECT_EQ(w.LevelFlags, 1);
      const int middle = w.MapMaxX / 2;
      const double reach = w.MapMaxX / 4;
      int top = 0, bottom = 0;
      for (int x = 0; x <= w.MapMaxX; ++x)
        for (int y = 0; y <= w.MapMaxY; ++y) {
          const MapCell& c = w.Cell(x, y);
          if (c.Terrain == 27) {
            EXPECT_LT(std::abs(x - middle), reach + 0.75) << x << "," << y;
          }
          if (c.Feature == -4) {
            EXPECT_TRUE(y == 0 || y == 100) << x << "," << y;
            EXPECT_LT(std::abs(x - middle), reach + 1.5) << x << "," << y;
            const Stair s{c.Feature, c.Param1, c.Param2, c.Param3};
            EXPECT_EQ(s, y == 0 ? k.top : k.bottom) << x << "," << y;
            (y == 0 ? top : bottom) += 1;
          } else if ((y == 0 || y == 100) && c.Terrain == 33) {
            EXPECT_EQ(c.Feature, 4) << x << "," << y;
          }
        }
      for (int y = 0; y <= 100; ++y) {
        EXPECT_EQ(w.TerrainOf(w.Cell(0, y)).Solidity, 3);
        EXPECT_EQ(w.TerrainOf(w.Cell(w.MapMaxX, y)).Solidity, 3);
      }
      EXPECT_GE(top, 1);
      EXPECT_GE(bottom, 1);
      EXPECT_LE(top, 3);
      EXPECT_LE(bottom, 3);

      // Only the last road ends the game, on its top two rows.
      for (int x = 0; x <= w.MapMaxX; ++x)
        for (int y : {0, 1, 2}) {
          const Byte z = w.Cell(x, y).ZoneNo;
          const bool end = z != 0 && w.Zones[z].ZoneType == 6;
          EXPECT_EQ(end, k.depth == 6 && y <= 1) << x << "," << y;
        }
    }
}

// About 15 % of the snow beside the road is wooded (end rows aside; the
// side trails' snow, farther out, has no trees).
TEST_F(MazePassTest, TheSnowBesideTheRoadIsSparselyWooded) {
  int snow = 0, trees = 0;
  for (Long seed = 1; seed <= 10; ++seed) {
    Build(kPass, 2, seed);
    for (int y = 1; y < w.MapMaxY; ++y) {
      std::vector<int> road;
      for (int x = 1; x < w.MapMaxX; ++x)
        if (w.Cell(x, y).Terrain == 27) road.push_back(x);
      for (int x = 1; x < w.MapMaxX; ++x) {
        const MapCell& c = w.Cell(x, y);
        const bool beside =
            std::any_of(road.begin(), road.end(), [x](int r) { return std::abs(x - r) <= 3; });
        if (c.Terrain != 33 || !beside) continue;
        ++snow;
        trees += c.Feature == 4;
      }
    }
  }
  const double share = static_cast<double>(trees) / snow;
  EXPECT_GT(share, 0.10);
  EXPECT_LT(share, 0.17);
}

// The room levels: sizes, the drawn pieces with their zones and doors, the
// stairs in the rows the piece leaves free.
TEST_F(MazePassTest, PassRoomLevelsHoldTheirPiecesAndStairs) {
  for (Long seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    Build(kPass, 3, seed);
    EXPECT_GE(w.MapMaxX, 30);
    EXPECT_LE(w.MapMaxX, 42);
    EXPECT_EQ(w.MapMaxY, 100);
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{12, 1004, 1, 0}, {12, 1004, 2, 0}}));
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y)
        if (w.Cell(x, y).Feature == 12) {
          EXPECT_TRUE(y >= 1 && y <= 20) << x << "," << y;
        }
    EXPECT_EQ(w.Cell(11, 100).Feature, -4);
    EXPECT_EQ(w.Cell(11, 100).Param1, 1002);
    ASSERT_GE(w.Zones.size(), 2u);
    EXPECT_EQ(std::make_tuple(int{w.Zones[1].X1}, int{w.Zones[1].Y1}, int{w.Zones[1].X2}, int{w.Zones[1].Y2}),
              std::make_tuple(3, 79, 19, 100));
    EXPECT_TRUE(IsOpenForRegions(w, 11, 79));  // the piece's door

    Build(kPass, 4, seed);
    EXPECT_GE(w.MapMaxX, 40);
    EXPECT_LE(w.MapMaxX, 59);
    EXPECT_GE(w.MapMaxY, 40);
    EXPECT_LE(w.MapMaxY, 59);
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{12, 1005, 1, 0}, {12, 1005, 2, 0}, {13, 1003, 1, 0}, {13, 1003, 2, 0}}));

    Build(kPass, 5, seed);
    const int m = w.MapMaxX / 2;
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{13, 1004, 1, 0}, {13, 1004, 2, 0}}));
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y)
        if (w.Cell(x, y).Feature == 13) {
          EXPECT_TRUE(y >= 80 && y <= 99) << x << "," << y;
        }
    EXPECT_EQ(w.Cell(m, 0).Feature, -4);
    EXPECT_EQ(w.Cell(m, 0).Param1, 1006);
    EXPECT_EQ(std::make_tuple(int{w.Zones[1].X1}, int{w.Zones[1].Y1}, int{w.Zones[1].X2}, int{w.Zones[1].Y2}),
              std::make_tuple(m - 10, 0, m + 9, 19));
    EXPECT_TRUE(IsOpenForRegions(w, m - 10, 15));
    EXPECT_TRUE(IsOpenForRegions(w, m + 9, 11));
  }
}

// A level whose drawn map cannot be read is not built: the walk there is
// refused and the player stays on the world map as it was.
TEST_F(MazePassTest, NoMapNoLevel) {
  g.rng.Seed(5);
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 29, 11, 0));
  const auto size = std::make_pair(int{w.MapMaxX}, int{w.MapMaxY});
  ASSERT_TRUE(g.folder.Delete("Places.dat"));
  for (const auto& [branch, depth] : std::vector<std::pair<Integer, Integer>>{{8, 1}, {10, 3}, {10, 5}}) {
    SCOPED_TRACE(testing::Message() << branch << "/" << depth);
    EXPECT_FALSE(ChangeLevel(g, branch, depth, 0, 0, 0));
    EXPECT_EQ(std::make_pair(int{w.CurBranch}, int{w.CurDepth}), std::make_pair(1, 99));
    EXPECT_EQ(std::make_pair(int{w.MapMaxX}, int{w.MapMaxY}), size);
    EXPECT_EQ(std::make_pair(int{g.player.X}, int{g.player.Y}), std::make_pair(29, 11));
    EXPECT_EQ(w.Cell(29, 11).Feature, -5);
  }
}

// Levels past the branches' ends are not built.
TEST_F(MazePassTest, DepthsPastTheEndAreNotBuilt) {
  for (const auto& [branch, depth] : std::vector<std::pair<Integer, Integer>>{{8, 0}, {8, 4}, {10, 0}, {10, 7}}) {
    SCOPED_TRACE(testing::Message() << branch << "/" << depth);
    EXPECT_FALSE(GenLevel(g, branch, depth));
  }
  EXPECT_FALSE(GenMazeHouse(g, 4));
  EXPECT_FALSE(GenMountainPass(g, 7));
}

// Over 20 seeds per kind: from where the player arrives, every stairs and
// exit can be walked to.
TEST_F(MazePassTest, EveryWayOutIsReachedFromTheArrival) {
  const struct {
    Integer branch, depth;
    Integer feature, param1, param2;  // the way in the player arrives by
  } kinds[] = {
      {kMaze, 1, -4, 199, 0},   {kMaze, 2, 15, 801, 1},   {kMaze, 3, 15, 802, 1},   {kPass, 1, -4, 199, 0},
      {kPass, 2, -4, 1001, 0},  {kPass, 3, -4, 1002, 0},  {kPass, 4, 13, 1003, 1},  {kPass, 5, 13, 1004, 1},
      {kPass, 6, -4, 1005, 0},
  };
  for (const auto& k : kinds)
    for (Long seed = 100; seed < 120; ++seed) {
      SCOPED_TRACE(testing::Message() << k.branch << "/" << k.depth << ", seed " << seed);
      Build(k.branch, k.depth, seed);
      // The last way in of its kind is the one the player arrives by; from
      // an exit, one step inside.
      std::pair<int, int> from{-1, -1};
      for (int y = 0; y <= w.MapMaxY; ++y)
        for (int x = 0; x <= w.MapMaxX; ++x) {
          const MapCell& c = w.Cell(x, y);
          if (c.Feature != k.feature || c.Param1 != k.param1 || c.Param2 != k.param2) continue;
          if (k.feature != -4) {
            from = {x, y};
            continue;
          }
          const bool side = x == 0 || x == w.MapMaxX;
          from = {side ? x + (x == 0 ? 1 : -1) : x, side ? y : y + (y == 0 ? 1 : -1)};
        }
      ASSERT_GE(from.first, 0);
      ASSERT_TRUE(IsOpenForRegions(w, from.first, from.second)) << from.first << "," << from.second;
      const std::vector<bool> reached = ReachedFrom(from.first, from.second);
      int ways = 0;
      for (int x = 0; x <= w.MapMaxX; ++x)
        for (int y = 0; y <= w.MapMaxY; ++y) {
          const MapCell& c = w.Cell(x, y);
          if (!IsWayOut(c.Feature)) continue;
          ++ways;
          EXPECT_TRUE(reached[w.CellIndex(x, y)]) << x << "," << y << " feature " << c.Feature;
        }
      EXPECT_GE(ways, 1);
    }
}

// Walking up the house and down again, and up the whole pass and down:
// every level sets the player on the way back to the level he left.
TEST_F(MazePassTest, WalkingBetweenTheLevelsArrivesOnTheWayBack) {
  g.rng.Seed(11);
  PlayerData& p = g.player;
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 4, 20, 0));
  const struct {
    Integer branch, depth;
    Byte entry;
    Integer feature, param1;  // what the player stands on or beside
    int x, y;                 // the cell, where it is fixed
  } steps[] = {
      {kMaze, 1, 0, -4, 199, 1, 25},   {kMaze, 2, 1, 15, 801, -1, -1},  {kMaze, 3, 1, 15, 802, -1, -1},
      {kMaze, 2, 1, 14, 803, -1, -1},  {kMaze, 1, 1, 14, 802, -1, -1},  {kMaze, 2, 2, 15, 801, -1, -1},
      {kMaze, 1, 2, 14, 802, 58, 42},  {1, 99, 0, -5, 801, 66, 38},     {kPass, 1, 0, -4, 199, -1, -1},
      {kPass, 2, 0, -4, 1001, -1, -1}, {kPass, 3, 0, -4, 1002, 11, 99}, {kPass, 4, 1, 13, 1003, -1, -1},
      {kPass, 5, 2, 13, 1004, -1, -1}, {kPass, 6, 0, -4, 1005, -1, -1}, {kPass, 5, 0, -4, 1006, -1, -1},
      {kPass, 4, 2, 12, 1005, -1, -1}, {kPass, 3, 1, 12, 1004, -1, -1}, {kPass, 2, 0, -4, 1003, -1, -1},
      {kPass, 1, 0, -4, 1002, -1, -1}, {1, 99, 0, -5, 1001, 29, 11},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.branch << "/" << s.depth << " entry " << int{s.entry});
    const bool world = s.branch == 1;
    ASSERT_TRUE(ChangeLevel(g, s.branch, s.depth, world ? s.x : 0, world ? s.y : 0, s.entry));
    const WorldState& lw = g.world;
    if (s.x >= 0) {
      EXPECT_EQ(std::make_pair(int{p.X}, int{p.Y}), std::make_pair(s.x, s.y));
    }
    if (s.feature == -4) {
      bool beside = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (lw.OnMap(p.X + dx, p.Y + dy)) {
            const MapCell& c = lw.Cell(p.X + dx, p.Y + dy);
            beside = beside || (c.Feature == -4 && c.Param1 == s.param1);
          }
      EXPECT_TRUE(beside) << p.X << "," << p.Y;
      EXPECT_TRUE(IsOpenForRegions(lw, p.X, p.Y));
    } else {
      const MapCell& c = lw.Cell(p.X, p.Y);
      EXPECT_EQ(c.Feature, s.feature) << p.X << "," << p.Y;
      EXPECT_EQ(c.Param1, s.param1);
      if (!world) {
        EXPECT_EQ(c.Param2, s.entry);
      }
    }
  }
}

// A road cut off by trees, rock or a pocket of its own: what the arrival
// from below does not reach gets a straight path of snow, trees felled, to
// the nearest reached cell; a road that holds together is left as it is.
TEST(RoadJoin, WhatTheArrivalFromBelowDoesNotReachIsJoinedBySnow) {
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;
  const auto exit = [&](int x, int y, Integer to) {
    MapCell& c = w.Cell(x, y);
    c.Feature = -4;
    c.Param1 = to;
  };
  // A road up column 6 from the bottom exit to row 8, wooded snow above it
  // up to the top exit.
  const auto make = [&] {
    InitMap(g, 12, 20, 10);
    exit(6, 20, 1001);
    for (int y = 8; y <= 19; ++y) w.Cell(6, y).Terrain = 27;
    for (int y = 1; y <= 7; ++y) {
      w.Cell(6, y).Terrain = 33;
      w.Cell(6, y).Feature = 4;
    }
    exit(6, 0, 1003);
  };
  const auto terrain = [&](int x, int y) { return int{w.Cell(x, y).Terrain}; };

  make();
  JoinRoadExits(w);
  for (int y = 1; y <= 7; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(w.Cell(6, y).Feature, 0);
    EXPECT_EQ(terrain(6, y), 33);
  }
  EXPECT_EQ(w.Cell(6, 0).Feature, -4);
  EXPECT_EQ(terrain(6, 8), 27);

  // Rock in the way: the cell below the top exit is opened and joined
  // diagonally first, then straight down; a second bottom exit in a pocket
  // of rock is joined too.
  make();
  for (int y = 0; y <= 7; ++y) w.Cell(6, y) = w.Cell(1, 1);
  exit(2, 0, 1003);
  exit(1, 20, 1001);
  JoinRoadExits(w);
  for (const auto& [x, y] : {std::pair{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {6, 6}, {6, 7}, {2, 19}, {3, 18},
                             {4, 17}, {5, 16}}) {
    EXPECT_EQ(terrain(x, y), 33) << x << "," << y;
  }
  EXPECT_EQ(terrain(3, 1), 10);
  EXPECT_EQ(terrain(3, 19), 10);

  // Held together: nothing changes.
  make();
  for (int y = 1; y <= 7; ++y) w.Cell(6, y).Feature = 0;
  const std::vector<MapCell> before = w.MapCells;
  JoinRoadExits(w);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), w.MapCells.begin(), [](const MapCell& a, const MapCell& b) {
    return a.Terrain == b.Terrain && a.Feature == b.Feature;
  }));
}

// The draws of each kind, pinned: a replay rebuilds a level from its seed.
// The content tables and the toolkit's own draws take part, so a change
// there moves these too; a change here alone means the builders' order of
// draws changed.
TEST_F(MazePassTest, GoldenHashes) {
  const struct {
    Integer branch, depth;
    std::uint64_t hash;
  } kinds[] = {
      {kMaze, 1, 3038344358748925118ull},  {kMaze, 2, 6897484763545173043ull},
      {kMaze, 3, 10829769150051230801ull}, {kPass, 1, 11046477836602627467ull},
      {kPass, 6, 13799540012266204909ull}, {kPass, 3, 6338045018372527966ull},
      {kPass, 4, 2165665331347996245ull},  {kPass, 5, 17552351726109441431ull},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(testing::Message() << k.branch << "/" << k.depth);
    Build(k.branch, k.depth, 20261219);
    EXPECT_EQ(Hash(), k.hash);
  }
}

}  // namespace
}  // namespace mv
