#include "world/corridors.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game.h"
#include "support/id_list.h"
#include "support/test_game.h"
#include "world/fills.h"
#include "world/map.h"
#include "world/rooms.h"

namespace mv {
namespace {

using test::Ids;

struct Toolkit : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;
  void Level(Byte wd, Byte ht, Byte fill) {
    InitMap(g, wd, ht, fill);
    w.WallStyles = Ids({1, 5, 9});
    w.FloorStyles = Ids({21, 24, 26});
    w.CurBranch = 9;
    w.DoorTrapChance = 0.0f;
  }
  // The room placer's corridor costs.
  void CorridorGrid() {
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y)
        w.MoveGrid(x, y) = (w.Cell(x, y).ZoneNo != 0 && w.Cell(x, y).Feature == 0) ? kRoomCell : kDiggable;
  }
  int FloorCount() const {
    int n = 0;
    for (const MapCell& c : w.MapCells) n += c.Terrain == 21;
    return n;
  }
};

TEST_F(Toolkit, CorridorsGoRoundRoomsAndEndBesideTheTarget) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    g.rng.Seed(seed);
    Level(50, 30, 10);
    // A wall of rooms between the two doors, open only far to the south.
    ASSERT_TRUE(MakeRoom(g, 4, 12, 10, 18, 2));
    ASSERT_TRUE(MakeRoom(g, 40, 12, 46, 18, 2));
    ASSERT_TRUE(MakeRoom(g, 20, 1, 30, 24, 3));
    g.rng.Script({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    AddDoor(g, 1, 10, 15);
    AddDoor(g, 2, 40, 15);
    CorridorGrid();
    DigCorridor(g, 10, 15, 40, 15);
    bool besideTarget = false;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const MapCell& c = w.Cell(x, y);
        if (c.Terrain != 21) continue;
        EXPECT_EQ(c.ZoneNo, 0) << x << "," << y;  // never through a room's walls or inside
        EXPECT_TRUE(x > 0 && y > 0 && x < w.MapMaxX && y < w.MapMaxY) << x << "," << y;
        besideTarget = besideTarget || (std::abs(x - 40) + std::abs(y - 15) == 1);
      }
    EXPECT_TRUE(besideTarget);
    // The two doors are now one region.
    const Regions r = FindRegions(w);
    EXPECT_EQ(r.At(w, 10, 15), r.At(w, 40, 15));
    EXPECT_NE(r.At(w, 10, 15), 0);
  }
}

TEST_F(Toolkit, ADoorWalledInByRoomsGetsNoCorridor) {
  Level(50, 30, 10);
  ASSERT_TRUE(MakeRoom(g, 4, 4, 10, 10, 2));
  ASSERT_TRUE(MakeRoom(g, 30, 10, 40, 20, 2));
  AddDoor(g, 1, 10, 7);
  AddDoor(g, 2, 35, 15);  // the target stands inside a room: nothing around it can be dug
  w.Cell(35, 15).Feature = 1;
  CorridorGrid();
  const int before = FloorCount();
  const auto draws = g.rng.Draws();
  DigCorridor(g, 10, 7, 35, 15);
  EXPECT_EQ(FloorCount(), before);
  EXPECT_EQ(g.rng.Draws(), draws);
}

// A walk back that stalls may wander off the numbered cells (any cell below
// 550 will then do); it ends after a bounded number of steps all the same.
TEST_F(Toolkit, AStalledWalkBackEnds) {
  int wandered = 0;
  for (int seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    g.rng.Seed(seed);
    Level(20, 20, 10);
    // Cost 0 everywhere (never numbered, always below the threshold) but a
    // diggable line from the target (10, 2) down to the source (10, 15).
    for (int x = 0; x <= 20; ++x)
      for (int y = 0; y <= 20; ++y) w.MoveGrid(x, y) = (x == 10 && y >= 2 && y <= 15) ? kDiggable : 0;
    DigCorridor(g, 10, 15, 10, 2);
    EXPECT_LE(FloorCount(), 1001);
    EXPECT_GE(FloorCount(), 1);
    wandered += FloorCount() > 30;
  }
  EXPECT_GT(wandered, 0);  // the walks did leave the line
}

TEST_F(Toolkit, AWalkOfNoStepsTouchesOnlyItsStart) {
  Level(20, 20, 10);
  w.Cell(5, 5).Feature = 3;
  w.Cell(5, 6).Feature = 3;
  const auto draws = g.rng.Draws();
  RandomWalkPath(g, 5, 5, 0, 1);
  RandomWalkPath(g, 7, 7, 0, 0);
  EXPECT_EQ(g.rng.Draws(), draws);
  EXPECT_EQ(w.Cell(5, 5).Feature, 0);
  EXPECT_EQ(w.Cell(5, 6).Feature, 3);
  EXPECT_EQ(w.Cell(7, 7).Terrain, 21);
  EXPECT_EQ(FloorCount(), 1);
}

TEST_F(Toolkit, WalksFromTheBorderGoInwardAndStayOff) {
  struct Start {
    Integer x, y;
  };
  const Start starts[] = {{0, 10}, {30, 10}, {15, 0}, {15, 20}};
  for (int seed = 1; seed <= 10; ++seed)
    for (const Start& s : starts) {
      SCOPED_TRACE(testing::Message() << seed << ": " << s.x << "," << s.y);
      g.rng.Seed(seed);
      Level(30, 20, 10);
      RandomWalkPath(g, s.x, s.y, 300, 0);
      for (int x = 0; x <= w.MapMaxX; ++x)
        for (int y = 0; y <= w.MapMaxY; ++y) {
          const bool border = x == 0 || y == 0 || x == w.MapMaxX || y == w.MapMaxY;
          if (border && !(x == s.x && y == s.y)) {
            EXPECT_NE(w.Cell(x, y).Terrain, 21) << x << "," << y;
          }
        }
      // The first step leads straight inward.
      const int ix = s.x == 0 ? 1 : (s.x == 30 ? 29 : s.x);
      const int iy = s.y == 0 ? 1 : (s.y == 20 ? 19 : s.y);
      EXPECT_EQ(w.Cell(ix, iy).Terrain, 21);
    }
}

TEST_F(Toolkit, AClearingWalkFellsOnlyWhatCarriesNoParameter) {
  Level(4, 2, 21);
  // A corridor one cell high: the walk from (1, 1) can only go east, then
  // back and forth.
  for (int x = 1; x <= 3; ++x) w.Cell(x, 1).Feature = 3;
  w.Cell(2, 1).Feature = 38;  // an apple tree with fruit
  w.Cell(2, 1).Param1 = 2;
  w.Cell(3, 1).Feature = 32;  // a plant keeps its place
  w.Cell(3, 1).Param1 = 158;
  RandomWalkPath(g, 1, 1, 6, 1);
  EXPECT_EQ(w.Cell(1, 1).Feature, 0);
  EXPECT_EQ(w.Cell(2, 1).Feature, 0);
  EXPECT_EQ(w.Cell(3, 1).Feature, 32);
}

TEST_F(Toolkit, TwoExitsNeverShareABorderCell) {
  Level(30, 20, 21);
  w.StairSlots[1] = StairSlot{.Feature = -4, .TargetBranch = 1, .TargetDepth = 99};
  w.StairSlots[2] = StairSlot{.Feature = -4, .TargetBranch = 1, .TargetDepth = 99, .Entry = 1};
  // Each edge cell takes four draws; no steps, so the walk draws nothing.
  // The second exit first lands where the first one is, then elsewhere.
  g.rng.Script({0.5f, 0.5f, 0.2f, 0.2f, 0.0f, 0.5f, 0.5f, 0.2f, 0.2f, 0.1f, 0.5f, 0.2f, 0.2f, 0.0f});
  PlaceStairsWithPaths(g, 0, 1);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  EXPECT_NE(w.LevelFlags & kLevelOpenAir, 0);
  int exits = 0;
  for (const MapCell& c : w.MapCells) exits += c.Feature == -4;
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(w.Cell(15, 0).Feature, -4);
  EXPECT_EQ(w.Cell(15, 0).Param1, 199);
  EXPECT_EQ(w.Cell(3, 0).Param2, 1);
}

TEST_F(Toolkit, AStairOutOfReachIsJoinedByAStraightPathWithoutDraws) {
  Level(30, 20, 10);
  // Trees everywhere inside the rock rim but a clearing on the left and one
  // pocket on the right.
  for (int x = 1; x < 30; ++x)
    for (int y = 1; y < 20; ++y) {
      w.Cell(x, y).Terrain = 21;
      if (x > 8 && !(x == 25 && y == 10)) w.Cell(x, y).Feature = 3;
    }
  w.StairSlots[1] = StairSlot{.Feature = 12, .TargetBranch = 7, .TargetDepth = 2};
  // RandomCell over 1..29 x 1..19: x = 1 + Int(r * 29), y = 1 + Int(r * 19);
  // then the walk's length, 0 of 0 steps.
  g.rng.Script({24.5f / 29, 9.5f / 19, 0.5f});
  const auto draws = g.rng.Draws();
  PlaceStairsWithPaths(g, 0, 1);
  EXPECT_EQ(g.rng.Draws() - draws, 3u);
  ASSERT_EQ(w.Cell(25, 10).Feature, 12);
  const Regions r = FindRegions(w);
  EXPECT_TRUE(r.Reached(w, 25, 10));
  EXPECT_EQ(r.At(w, 25, 10), r.At(w, 2, 2));
  // The path is straight: it felled at most the cells between.
  int felled = 0;
  for (int x = 9; x < 30; ++x)
    for (int y = 1; y < 20; ++y) felled += w.Cell(x, y).Feature == 0 && !(x == 25 && y == 10);
  EXPECT_EQ(felled, 16);
}

TEST_F(Toolkit, EdgeExitsKeepFeaturesAndParam2) {
  Level(10, 6, 21);
  w.Cell(0, 3).Feature = 12;
  w.Cell(0, 3).Param1 = 505;
  w.Cell(5, 0).Param2 = 7;
  MarkEdgeExits(g, 199, 621);
  int exits = 0;
  for (const MapCell& c : w.MapCells) exits += c.Feature == -4;
  EXPECT_EQ(exits, 2 * 11 + 2 * 5 - 1);
  EXPECT_EQ(w.Cell(0, 3).Feature, 12);
  EXPECT_EQ(w.Cell(0, 3).Param1, 505);
  EXPECT_EQ(w.Cell(5, 0).Param1, 199);
  EXPECT_EQ(w.Cell(5, 0).Param2, 7);
  EXPECT_EQ(w.Cell(10, 6).Param3, 621);
  EXPECT_EQ(w.Cell(5, 3).Feature, 0);
}

TEST_F(Toolkit, FloodStaysOnTheGridAndStopsAtFeatures) {
  Level(12, 8, 21);  // floor to the rim: the flood meets the grid's edge
  w.Cell(6, 0).Feature = 11;
  FloodReplaceTerrain(g, 6, 4, 21);  // its own terrain: nothing
  EXPECT_EQ(w.Cell(0, 0).Terrain, 21);
  FloodReplaceTerrain(g, 6, 4, 24);
  int changed = 0;
  for (const MapCell& c : w.MapCells) changed += c.Terrain == 24;
  EXPECT_EQ(changed, 13 * 9 - 1);
  EXPECT_EQ(w.Cell(6, 0).Terrain, 21);
  FloodReplaceTerrain(g, 40, 40, 26);  // off the map
}

TEST_F(Toolkit, WeightedFillDrawsOnePerCellColumnByColumn) {
  Level(3, 2, 1);
  IntList terrains = Ids({28, 31});
  IntList weights = Ids({1, 1});
  w.Cell(1, 1).Feature = 3;
  // Column 0 top to bottom first.
  g.rng.Script({0.0f, 0.0f, 0.9f});
  FillWeightedTerrain(g, terrains, weights);
  EXPECT_EQ(w.Cell(0, 0).Terrain, 28);
  EXPECT_EQ(w.Cell(0, 2).Terrain, 31);
  EXPECT_EQ(w.Cell(1, 1).Feature, 3);
  EXPECT_EQ(terrains.UBound(), 2);
}

TEST_F(Toolkit, ADiagonalMazeLineHasNoOpenings) {
  Level(30, 20, 1);
  // Start (10, 10) of the rectangle 5..25 x 5..15; diagonal; wall style 1;
  // two cells forward, none back.
  g.rng.Script({5.5f / 21, 5.5f / 11, 0.01f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f});
  BuildWallMaze(g, 1, 5, 5, 25, 15);
  for (int k = 0; k <= 2; ++k) {
    EXPECT_EQ(w.Cell(10 + k, 10 + k).Terrain, 1) << k;
    EXPECT_EQ(w.Cell(10 + k, 10 + k).Feature, 0) << k;
  }
  EXPECT_NE(w.Cell(13, 13).Terrain, 1);
  EXPECT_NE(w.Cell(9, 9).Terrain, 1);
  int doors = 0;
  for (const MapCell& c : w.MapCells) doors += c.Feature != 0;
  EXPECT_EQ(doors, 0);
}

TEST_F(Toolkit, OnRandomSeedsTheMazeLeavesNoPartClosed) {
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    g.rng.Seed(seed);
    Level(45, 35, 1);
    w.StairSlots[1] = StairSlot{.Feature = 14, .TargetBranch = 8, .TargetDepth = 3};
    BuildWallMaze(g, 30 + seed, 3, 3, 40, 30);
    const Regions r = FindRegions(w);
    int stairs = 0;
    for (int x = 4; x <= 39; ++x)
      for (int y = 4; y <= 29; ++y) {
        if (IsOpenForRegions(w, x, y)) {
          EXPECT_TRUE(r.Reached(w, x, y)) << x << "," << y;
        }
        if (w.Cell(x, y).Feature == 14) ++stairs;
      }
    EXPECT_EQ(stairs, 1);
  }
}

}  // namespace
}  // namespace mv
