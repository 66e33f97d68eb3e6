#include "world/rooms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/game.h"
#include "support/id_list.h"
#include "support/test_game.h"
#include "world/corridors.h"
#include "world/map.h"
#include "world/prefabs.h"

namespace mv {
namespace {

using test::Ids;

// A level of rock, 61 x 41, with two room styles beside the base one.
struct Rooms : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;
  void SetUp() override {
    InitMap(g, 60, 40, 10);
    w.WallStyles = Ids({1, 5, 9});
    w.FloorStyles = Ids({21, 24, 26});
    w.CurBranch = 9;
    w.MonsterLevel = 1;
    w.DoorTrapChance = 0.0f;
  }
};

TEST_F(Rooms, AreaIsFreeOnlyOnTheMapAndAwayFromZones) {
  AddZone(g, 20, 20, 25, 25, 2, 0);
  struct Case {
    Integer x1, y1, x2, y2;
    bool free;
  };
  const Case cases[] = {
      {0, 0, 5, 5, true},       // the map's corner: the ring is not grown off the map
      {55, 35, 60, 40, true},
      {-1, 0, 5, 5, false},
      {55, 35, 61, 40, false},
      {10, 10, 18, 18, true},   // two cells away from the zone
      {10, 10, 19, 19, false},  // the ring touches it
      {26, 20, 30, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    EXPECT_EQ(IsAreaFree(g, c.x1, c.y1, c.x2, c.y2), c.free);
  }
  // Terrain and features do not count.
  w.Cell(15, 15).Feature = 11;
  EXPECT_TRUE(IsAreaFree(g, 10, 10, 18, 18));
}

TEST_F(Rooms, ARoomWritesOnlyTerrainAndTakesOverOlderZones) {
  w.Cell(12, 12).Feature = 11;
  AddZone(g, 10, 10, 11, 11, 1, 10);
  ASSERT_TRUE(MakeRoom(g, 10, 10, 15, 14, 2));
  ASSERT_EQ(w.Zones.size(), 3u);
  EXPECT_EQ(w.Cell(10, 10).ZoneNo, 2);
  EXPECT_EQ(w.Cell(10, 10).Terrain, 5);
  EXPECT_EQ(w.Cell(15, 14).Terrain, 5);
  EXPECT_EQ(w.Cell(12, 12).Terrain, 24);
  EXPECT_EQ(w.Cell(12, 12).Feature, 11);
  EXPECT_EQ(w.Cell(16, 12).ZoneNo, 0);
  ClearZoneMark(g, 12, 12, 13, 13);
  EXPECT_EQ(w.Cell(12, 12).ZoneNo, 0);
  EXPECT_EQ(w.Zones.size(), 3u);
}

TEST_F(Rooms, ZoneNumbersAreBytesSoTheListStopsAt255) {
  for (int i = 1; i <= 255; ++i) ASSERT_EQ(AddZone(g, 1, 1, 1, 1, 1, 0), i);
  EXPECT_EQ(AddZone(g, 2, 2, 2, 2, 1, 0), 0);
  EXPECT_EQ(w.Cell(2, 2).ZoneNo, 0);
  EXPECT_FALSE(MakeRoom(g, 5, 5, 9, 9, 2));
  EXPECT_EQ(w.Cell(7, 7).Terrain, 10);
}

TEST_F(Rooms, DoorRollsDrawInTheirOrder) {
  struct Case {
    const char* what;
    Byte branch;
    Byte monsterLevel;
    Single trapChance;
    std::initializer_list<Single> draws;
    std::uint64_t drawn;
    Integer feature, terrain, param1, param2;
  };
  const Case cases[] = {
      {"secret, locked", 9, 1, 0.0f, {0.1f, 0.5f, 0.1f}, 3, -1, 5, 1, 0},
      {"closed, unlocked", 9, 1, 0.0f, {0.2f, 0.5f, 0.5f}, 3, 1, 24, 0, 0},
      {"never secret in the stone dungeon", 2, 1, 0.0f, {0.0f, 0.5f, 0.5f}, 3, 1, 24, 0, 0},
      // A trapped door is locked; the lock's own roll is not made.  Level 1:
      // boulder 20, needle 13 of 33.
      {"boulder", 9, 1, 0.5f, {0.5f, 0.1f, 0.0f}, 3, 1, 24, 1, 1},
      {"needle", 9, 1, 0.5f, {0.5f, 0.1f, 0.99f}, 3, 1, 24, 1, 3},
      // Level 3: 20, 12, 15, 10 of 57.
      {"explosion", 9, 3, 0.5f, {0.5f, 0.1f, 0.36f}, 3, 1, 24, 1, 2},
      {"living door", 9, 3, 0.5f, {0.5f, 0.1f, 0.99f}, 3, 1, 24, 1, 4},
      // Level 5: no boulder; 12, 17, 10 of 39.
      {"no boulder deep down", 9, 5, 0.5f, {0.5f, 0.1f, 0.0f}, 3, 1, 24, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitMap(g, 60, 40, 10);
    w.CurBranch = c.branch;
    w.MonsterLevel = c.monsterLevel;
    w.DoorTrapChance = c.trapChance;
    const Integer zone = AddZone(g, 10, 10, 15, 15, 2, 0);
    g.rng.Script(c.draws);
    const auto before = g.rng.Draws();
    ASSERT_TRUE(AddDoor(g, zone, 10, 12));
    EXPECT_EQ(g.rng.Draws() - before, c.drawn);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    const MapCell& cell = w.Cell(10, 12);
    EXPECT_EQ(cell.Feature, c.feature);
    EXPECT_EQ(cell.Terrain, c.terrain);
    EXPECT_EQ(cell.Param1, c.param1);
    EXPECT_EQ(cell.Param2, c.param2);
    EXPECT_EQ(w.Zones[static_cast<std::size_t>(zone)].DoorCount, 1);
  }
}

TEST_F(Rooms, ASeventhDoorIsRefusedWithoutADraw) {
  const Integer zone = AddZone(g, 10, 10, 20, 20, 2, 0);
  for (int d = 0; d < 6; ++d) ASSERT_TRUE(AddDoor(g, zone, 10, static_cast<Integer>(11 + d)));
  const auto before = g.rng.Draws();
  EXPECT_FALSE(AddDoor(g, zone, 20, 15));
  EXPECT_EQ(g.rng.Draws(), before);
  EXPECT_EQ(w.Cell(20, 15).Feature, 0);
  EXPECT_EQ(w.Zones[static_cast<std::size_t>(zone)].DoorCount, 6);
  // A door of no zone has no limit and the base style.
  g.rng.Script({0.5f, 0.5f, 0.5f});
  EXPECT_TRUE(AddDoor(g, 0, 30, 30));
  EXPECT_EQ(w.Cell(30, 30).Terrain, 21);
  EXPECT_FALSE(AddDoor(g, 0, 61, 30));
}

// One room placed at the map's corner with a scripted door count: 5 −
// Int(Sqr(r × 25)) doors, none on the walls along the border.
TEST_F(Rooms, RoomDoorsOneToFiveAvoidTheBorder) {
  struct Case {
    Single r;
    int doors;
  };
  const Case cases[] = {{0.0f, 5}, {0.039f, 5}, {0.041f, 4}, {0.2f, 3}, {0.5f, 2}, {0.7f, 1}, {0.9999999f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    InitMap(g, 60, 40, 10);
    // A room; W = H = Int(0.9 * 5) + 6 = 10; at (0, 0); style 2; the doors.
    g.rng.Script({0.5f, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f, c.r});
    PlaceRooms(g, 1, 5, 6);
    ASSERT_EQ(w.Zones.size(), 2u);
    const Zone& z = w.Zones[1];
    EXPECT_EQ(z.X1, 0);
    EXPECT_EQ(z.X2, 10);
    EXPECT_EQ(z.DoorCount, c.doors);
    for (int d = 0; d < z.DoorCount; ++d) {
      const int x = z.DoorX[static_cast<std::size_t>(d)];
      const int y = z.DoorY[static_cast<std::size_t>(d)];
      EXPECT_TRUE(x == 10 || y == 10) << x << "," << y;  // the two walls off the border
      EXPECT_TRUE(x > 0 && y > 0);
    }
  }
}

// The stairs go to PlaceRect with the stairs' mask, then with the fallback
// mask (no zone needed), then to the whole map with each, always on a cell
// the largest open region reaches.
TEST_F(Rooms, StairsFallBackFromTheirRectangle) {
  struct Case {
    const char* what;
    LevelRect rect;
    bool inZone;
  };
  const Case cases[] = {
      {"a room in the rectangle", {1, 1, 59, 39}, true},
      {"only a corridor in the rectangle", {30, 30, 40, 31}, false},
      {"only rock in the rectangle", {50, 5, 58, 8}, true},
      {"a rectangle off the map", {70, 50, 90, 60}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitMap(g, 60, 40, 10);
    ASSERT_TRUE(MakeRoom(g, 5, 5, 12, 12, 2));
    w.Cell(12, 8).Feature = 2;  // an open door out to a corridor along row 30
    for (int y = 9; y <= 30; ++y) w.Cell(13, y).Terrain = 21;
    for (int x = 13; x <= 45; ++x) w.Cell(x, 30).Terrain = 21;
    for (int x = 20; x <= 30; ++x) w.Cell(x, 35).Terrain = 21;  // a pocket nobody reaches
    w.PlaceRect = c.rect;
    w.StairSlots = {};
    w.StairSlots[2] = StairSlot{.Feature = 14, .TargetBranch = 9, .TargetDepth = 4};
    PlaceStairsInRooms(g);
    int found = 0;
    for (int x = 0; x <= 60; ++x)
      for (int y = 0; y <= 40; ++y) {
        if (w.Cell(x, y).Feature != 14) continue;
        ++found;
        EXPECT_EQ(w.Cell(x, y).ZoneNo != 0, c.inZone) << x << "," << y;
        EXPECT_NE(y, 35);
        if (!c.inZone) {
          EXPECT_TRUE(x >= 30 && x <= 40 && y >= 30 && y <= 31) << x << "," << y;
        }
      }
    EXPECT_EQ(found, 1);
  }
}

// On random seeds with the built pieces: every zone with doors is reached
// from the others, the stairs stand in reached zone cells, no door is on the
// border, in the stone dungeon no door is secret.  That the test ends is the
// other half: every search is bounded.
TEST_F(Rooms, OnRandomSeedsEveryRoomIsJoined) {
  std::filesystem::copy_file(std::filesystem::path(MORVOLT_CONTENT_DIR) / "LevelGen.dat", tg.dir.path() / "LevelGen.dat");
  ASSERT_TRUE(LoadLevelGen(g));
  int secret = 0;
  int doors = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    g.rng.Seed(seed);
    const bool stone = seed % 3 == 0;
    w.CurBranch = stone ? 2 : 9;
    w.DoorTrapChance = 0.1f;
    InitMap(g, seed % 2 ? 79 : 40, seed % 2 ? 39 : 28, 1);
    w.StairSlots = {};
    w.StairSlots[1] = StairSlot{.Feature = 12, .TargetBranch = 9, .TargetDepth = 2};
    w.StairSlots[3] = StairSlot{.Feature = 13, .TargetBranch = 9, .TargetDepth = 0, .Entry = 1};
    if (seed % 5 == 0) w.PlaceRect = LevelRect{50, 1, 78, 38};  // a corner rooms may miss
    PlaceRooms(g, 40 + seed, 6, 4);
    const Regions r = FindRegions(w);
    for (std::size_t z = 1; z < w.Zones.size(); ++z) {
      const Zone& zone = w.Zones[z];
      EXPECT_LE(zone.DoorCount, 6);
      bool reached = zone.DoorCount == 0;
      for (int d = 0; d < zone.DoorCount; ++d) {
        const int x = zone.DoorX[static_cast<std::size_t>(d)];
        const int y = zone.DoorY[static_cast<std::size_t>(d)];
        EXPECT_TRUE(x > 0 && y > 0 && x < w.MapMaxX && y < w.MapMaxY) << x << "," << y;
        reached = reached || r.Reached(w, x, y);
        ++doors;
        if (w.Cell(x, y).Feature == -1) ++secret;
        if (stone) {
          EXPECT_NE(w.Cell(x, y).Feature, -1);
        }
      }
      EXPECT_TRUE(reached) << "zone " << z;
    }
    int stairs = 0;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const MapCell& c = w.Cell(x, y);
        if (c.Feature != 12 && c.Feature != 13) continue;
        ++stairs;
        EXPECT_TRUE(r.Reached(w, x, y)) << x << "," << y;
        if (seed % 5 != 0) {
          EXPECT_NE(c.ZoneNo, 0);
        }
        if (c.Feature == 12) {
          EXPECT_EQ(c.Param1, 902);
        }
        if (c.Feature == 13) {
          EXPECT_EQ(c.Param2, 1);
        }
      }
    EXPECT_EQ(stairs, 2);
  }
  // About 15 % of the doors outside the stone dungeon are secret.
  EXPECT_GT(secret, doors / 20);
  EXPECT_LT(secret, doors / 4);
}

}  // namespace
}  // namespace mv
