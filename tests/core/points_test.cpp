/*
 * Runs the cell tests and point-list helpers of core/points.h on small levels drawn as text. The
 * fixture rebuilds a 7 by 5 level before each test; a test then places occupants, piles, zones or
 * flags straight into its cells and compares the answer with one worked out by hand. CellFits
 * comes first, because the random choosers take the same masks it does. For those choosers the
 * draws are scripted or seeded and also counted, so how many random numbers a call uses is part of
 * what is checked, not only the cell it returns.
 */
#include "core/points.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "core/geometry.h"
#include "support/test_game.h"

namespace mv {

// Failure messages show cells as (x, y).
[[maybe_unused]] static void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace {

// Map legend: '#' stone wall, '.' stone floor, '~' shallow water (solidity 1),
// 'T' a tree on floor (feature solidity 2), '+' a closed door, ':' a light
// feature on floor (feature solidity 1), '=' deep water (terrain solidity 3, no sight block).
constexpr Byte kDeepWater = 42;
constexpr Integer kTree = 3;
constexpr Integer kLightFeature = 37;

struct PointsTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  // The first row sets the width for the whole map, so each row must be at least that long or the
  // lookup runs past its end.
  void Load(const std::vector<std::string>& rows) {
    // Height and width are the highest index, not the count: five rows of seven characters give
    // MapMaxY 4 and MapMaxX 6, which is why both loops below run up to and including the limit.
    const auto h = static_cast<Byte>(rows.size() - 1);
    const auto w = static_cast<Byte>(rows[0].size() - 1);
    // Stone floor goes everywhere first. That is why '.' needs no case of its own and why a tree,
    // door or light feature ends up with floor beneath it.
    g.world.Allocate(w, h, kTerrainStoneFloor);
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) {
        MapCell& c = g.world.Cell(x, y);
        switch (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
          case '#': c.Terrain = kTerrainStoneWall; break;
          case '~': c.Terrain = kTerrainWater; break;
          case '=': c.Terrain = kDeepWater; break;
          case 'T': c.Feature = kTree; break;
          case '+': c.Feature = kFeatureClosedDoor; break;
          case ':': c.Feature = kLightFeature; break;
          default: break;
        }
      }
  }
  // Tests name these cells by coordinate, x across and y down from 0: (2, 2) is water, (3, 2) the
  // tree, (4, 2) the door, (5, 2) the light feature. Changing a row here changes expected values
  // in many tests.
  void SetUp() override {
    Load({
        "#######",
        "#.....#",
        "#.~T+:#",
        "#.....#",
        "#######",
    });
  }
  MapCell& At(int x, int y) { return g.world.Cell(x, y); }
  Monster& Slot(int s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }

  static PointArray List(std::initializer_list<Point> pts) {
    PointArray l;
    for (Point p : pts) l.Append(p);
    return l;
  }
  // Element 0 of a list is a placeholder and the entries start at 1, so an empty list still has
  // one element and begin() + 1 stays valid for it.
  static std::vector<Point> Entries(const PointArray& l) {
    return std::vector<Point>(l.items.begin() + 1, l.items.end());
  }
  static std::vector<Integer> Entries(const IdList& l) {
    return std::vector<Integer>(l.items.begin() + 1, l.items.end());
  }
};

TEST_F(PointsTest, CellFitsEachBit) {
  At(1, 1).Occupant = 5;
  At(2, 1).Pile = 9;
  At(3, 1).ZoneNo = 2;
  // Two monsters share one number as first + 160 * second: 5 + 160 * 7 = 1125, from which 1125 %
  // 160 gives back 5 and 1125 / 160 gives 7.
  At(1, 3).Occupant = 5 + 160 * 7;  // two monsters
  // The player alone is -1; with a monster in the same cell it is -(slot + 10), so slot 5 gives
  // -15.
  At(2, 3).Occupant = -15;          // the player with monster 5
  At(3, 3).Occupant = -1;
  const struct {
    int x, y;
    Integer mask;
    bool fits;
  } cases[] = {
      {0, 0, CellTest::NotWall, false},
      {1, 1, CellTest::NotWall, true},
      {2, 2, CellTest::NotLightTerrain, false},
      {1, 2, CellTest::NotLightTerrain, true},
      {0, 0, CellTest::NotLightTerrain, true},
      {3, 2, CellTest::NoSolidFeature, false},  // tree
      {4, 2, CellTest::NoSolidFeature, false},  // closed door
      {5, 2, CellTest::NoSolidFeature, true},   // light feature
      {5, 2, CellTest::NoFeature, false},
      {1, 2, CellTest::NoFeature, true},
      {1, 1, CellTest::NoOccupant, false},
      {3, 3, CellTest::NoOccupant, false},
      {4, 3, CellTest::NoOccupant, true},
      {2, 1, CellTest::NoPile, false},
      {1, 2, CellTest::NoPile, true},
      {5, 2, CellTest::NoLightFeature, false},
      {3, 2, CellTest::NoLightFeature, true},
      {3, 1, CellTest::OutsideZone, false},
      {2, 1, CellTest::OutsideZone, true},
      {3, 1, CellTest::InsideZone, true},
      {2, 1, CellTest::InsideZone, false},
      {1, 3, CellTest::NotPair, false},
      {2, 3, CellTest::NotPair, false},
      {3, 3, CellTest::NotPair, true},
      {1, 1, CellTest::NotPair, true},
      {1, 2, CellTest::Projectile, true},
      {2, 2, CellTest::Projectile, false},
      {5, 2, CellTest::Projectile, false},
      {1, 1, CellTest::NotWall | CellTest::NoOccupant, false},  // every bit must hold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") mask " << c.mask);
    EXPECT_EQ(CellFits(g, static_cast<Integer>(c.x), static_cast<Integer>(c.y), c.mask), c.fits);
  }
}

TEST_F(PointsTest, MaskZeroPassesTheMapAndFailsOffIt) {
  // The loops go two cells past each edge, so negative coordinates and ones above the maximum are
  // both tried.
  for (int x = -2; x <= g.world.MapMaxX + 2; ++x)
    for (int y = -2; y <= g.world.MapMaxY + 2; ++y) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      EXPECT_EQ(CellFits(g, static_cast<Integer>(x), static_cast<Integer>(y), 0), g.world.OnMap(x, y));
    }
  // MapMaxX and MapMaxY are not reset here, so a check against the bounds alone would still let
  // (0, 0) through.
  g.world.MapCells.clear();  // no level at all
  EXPECT_FALSE(CellFits(g, 0, 0, 0));
}

TEST_F(PointsTest, OutOfViewBit) {
  // Explored 0 passes whatever the flags say. Once a cell is explored only kCellOutOfView matters,
  // and the cursor and several-items flags must not be mistaken for it.
  const struct {
    const char* name;
    Byte explored;
    Integer flags;
    bool fits;
  } cases[] = {
      {"never seen", 0, kCellOutOfView, true},
      {"never seen, flags cleared", 0, 0, true},
      {"in view", 1, 0, false},
      {"in view under the cursor", 1, kCellCursor, false},
      {"in view with several items", 1, kCellPileOfMany, false},
      {"remembered", 1, kCellOutOfView, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one cell, so both fields are written each time and nothing carries over from
    // the case before.
    At(2, 1).Explored = c.explored;
    At(2, 1).Flags = c.flags;
    EXPECT_EQ(CellFits(g, 2, 1, CellTest::OutOfView), c.fits);
  }
}

TEST_F(PointsTest, NeighbourBits) {
  Load({
      "#######",
      "#...T.#",
      "#.....#",
      "#..=..#",
      "#######",
  });
  // Only the four side neighbours count, not the diagonals. (2, 2) touches the deep water at (3,
  // 3) by a corner and still has no solid neighbour; the wall at (0, 0) touches the floor at (1,
  // 1) by a corner and is still not open.
  const struct {
    int x, y;
    Integer mask;
    bool fits;
  } cases[] = {
      {0, 2, CellTest::OpenWall, true},     // a wall beside floor
      {0, 0, CellTest::OpenWall, false},    // corner: walls and the map's edge only
      {1, 2, CellTest::OpenWall, false},    // not a wall
      {3, 3, CellTest::OpenWall, true},     // deep water is solid terrain beside floor
      {2, 2, CellTest::NoSolidNeighbour, true},
      {3, 2, CellTest::NoSolidNeighbour, false},  // deep water below
      {4, 2, CellTest::NoSolidNeighbour, false},  // the tree above
      {1, 2, CellTest::NoSolidNeighbour, false},  // wall to the west
      {0, 2, CellTest::NoSolidNeighbour, false},  // the map's edge counts as solid
      // Both together: the neighbour test alone decides.
      {2, 2, CellTest::OpenWall | CellTest::NoSolidNeighbour, true},
      {0, 2, CellTest::OpenWall | CellTest::NoSolidNeighbour, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") mask " << c.mask);
    EXPECT_EQ(CellFits(g, static_cast<Integer>(c.x), static_cast<Integer>(c.y), c.mask), c.fits);
  }
}

TEST_F(PointsTest, OpenAirLevelsCountAsOneZone) {
  // No cell has been given a zone here, so it is the level flag alone that makes InsideZone pass.
  g.world.LevelFlags = kLevelOpenAir;
  EXPECT_TRUE(CellFits(g, 2, 1, CellTest::InsideZone));
  g.world.LevelFlags = 2;  // other flags do not
  EXPECT_FALSE(CellFits(g, 2, 1, CellTest::InsideZone));
}

TEST_F(PointsTest, EveryFilterOnAnEmptyInputGivesAnEmptyOutput) {
  const PointArray empty;
  // Each output starts with an entry in it. A result of 0 therefore shows that the filter empties
  // the output even when it has no input to go through.
  const std::vector<std::pair<const char*, std::function<int()>>> filters = {
      {"PointsOnMap", [&] { PointArray o = List({{1, 1}}); PointsOnMap(g, o, empty); return o.UBound(); }},
      {"OccupiedPoints", [&] { PointArray o = List({{1, 1}}); OccupiedPoints(g, o, empty); return o.UBound(); }},
      {"PointsInSight", [&] { PointArray o = List({{1, 1}}); PointsInSight(g, o, empty, 1, 1, 5); return o.UBound(); }},
      {"PassablePoints", [&] { PointArray o = List({{1, 1}}); PassablePoints(g, o, empty, 3, 1); return o.UBound(); }},
      {"PathUntilBlocked 1", [&] { PointArray o = List({{1, 1}}); PathUntilBlocked(g, o, empty, 1); return o.UBound(); }},
      {"PathUntilBlocked 2", [&] { PointArray o = List({{1, 1}}); PathUntilBlocked(g, o, empty, 2); return o.UBound(); }},
      {"FriendsOnPoints", [&] { IdList o; o.Append(3); FriendsOnPoints(g, o, empty, 1); return o.UBound(); }},
      {"FoesOnPoints", [&] { IdList o; o.Append(3); FoesOnPoints(g, o, empty, 1); return o.UBound(); }},
  };
  for (const auto& [name, run] : filters) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run(), 0);
  }
}

TEST_F(PointsTest, OccupiedPointsKeepsCreaturesOnTheMap) {
  At(1, 1).Occupant = 5;
  At(2, 1).Occupant = -1;
  At(3, 1).Occupant = -15;
  PointArray out;
  // Repeats are kept and the input order is preserved: (1, 1) comes out twice. (4, 1) goes because
  // it is empty, (-1, 1) and (7, 1) because x runs from 0 to 6.
  OccupiedPoints(g, out, List({{1, 1}, {-1, 1}, {4, 1}, {2, 1}, {7, 1}, {3, 1}, {1, 1}}));
  EXPECT_EQ(Entries(out), (std::vector<Point>{{1, 1}, {2, 1}, {3, 1}, {1, 1}}));
}

// A monster's sight disk reaches past the map's edges: whatever the disk,
// the occupied cells on the map come out in the disk's order.
TEST_F(PointsTest, OccupiedPointsOfSightDisksKeepTheDisksOrder) {
  At(1, 1).Occupant = 5;
  At(5, 1).Occupant = -1;
  At(3, 2).Occupant = 5 + 160 * 7;
  At(1, 3).Occupant = -15;
  At(5, 3).Occupant = 9;
  // The disks cover a small one inside the map, ones centred on corners, one far larger than the
  // map, and one whose centre is itself off the map.
  const struct {
    Integer x, y, r;
  } disks[] = {{3, 2, 1}, {3, 2, 3}, {0, 0, 4}, {6, 4, 5}, {1, 3, 9}, {-2, 2, 4}};
  for (const auto& d : disks) {
    SCOPED_TRACE(testing::Message() << "disk at " << d.x << ", " << d.y << " of radius " << d.r);
    PointArray disk;
    MakeDisk(disk, d.x, d.y, d.r);
    std::vector<Point> want;
    // OnMap must come first: the disk holds points outside the map, and At may only be asked for
    // cells that exist.
    for (const Point& p : Entries(disk))
      if (g.world.OnMap(p.X, p.Y) && At(p.X, p.Y).Occupant != 0) want.push_back(p);
    // (2, 2) has no occupant, so it can never belong to the expected list and would show up if old
    // output were left in place.
    PointArray out = List({{2, 2}});
    OccupiedPoints(g, out, disk);
    EXPECT_EQ(Entries(out), want);
  }
}

TEST_F(PointsTest, PassablePointsWithOccupiedCellsAllowed) {
  At(2, 1).Occupant = 5;              // one monster
  At(3, 1).Occupant = -1;             // the player
  At(4, 1).Occupant = 5 + 160 * 7;    // two monsters
  At(5, 1).Occupant = -15;            // the player with a monster
  // A free cell passes both ways, yet is kept once.
  const PointArray in = List({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {9, 9}});
  PointArray out;
  // Row 1 is plain floor, so with a limit of 0 only the occupants decide. The last argument 1
  // admits a cell with one creature, monster or player, but a cell already shared by two is still
  // refused.
  PassablePoints(g, out, in, 0, 1);
  EXPECT_EQ(Entries(out), (std::vector<Point>{{1, 1}, {2, 1}, {3, 1}}));
  PassablePoints(g, out, in, 0, 0);
  EXPECT_EQ(Entries(out), (std::vector<Point>{{1, 1}}));
}

TEST_F(PointsTest, PassablePointsBySolidity) {
  // Floor, shallow water, tree, closed door, light feature, wall.
  const PointArray in = List({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}});
  // Each step of the limit shows what has that solidity: water and the light feature come in at 1,
  // the tree at 2, the closed door and the wall at 3. A cell passes when its solidity is equal to
  // the limit or below it.
  const struct {
    Byte max;
    std::vector<Point> kept;
  } cases[] = {
      {0, {{1, 2}}},
      {1, {{1, 2}, {2, 2}, {5, 2}}},
      {2, {{1, 2}, {2, 2}, {3, 2}, {5, 2}}},
      {3, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "max " << int{c.max});
    PointArray out;
    PassablePoints(g, out, in, c.max, 0);
    EXPECT_EQ(Entries(out), c.kept);
  }
}

TEST_F(PointsTest, PathUntilBlocked) {
  // Mode 1 keeps the points before the first blocker, start included. Mode 2 drops the start and
  // keeps the blocker as the last point. On (1, 2), (2, 2), (3, 2), (4, 2) with the tree at (3,
  // 2), mode 1 gives the first two and mode 2 the middle two. Points after the path leaves the map
  // are not taken up again, even if they lie on it.
  const struct {
    const char* name;
    std::vector<Point> path;
    Byte mode;
    std::vector<Point> kept;
  } cases[] = {
      {"mode 1, first point blocks", {{3, 2}, {1, 1}}, 1, {}},
      {"mode 2, second point blocks", {{1, 2}, {3, 2}, {1, 1}}, 2, {{3, 2}}},
      {"mode 1 stops before the tree", {{1, 2}, {2, 2}, {3, 2}, {4, 2}}, 1, {{1, 2}, {2, 2}}},
      {"mode 2 keeps the tree", {{1, 2}, {2, 2}, {3, 2}, {4, 2}}, 2, {{2, 2}, {3, 2}}},
      {"light features do not block", {{5, 1}, {5, 2}, {5, 3}}, 1, {{5, 1}, {5, 2}, {5, 3}}},
      {"the door blocks", {{4, 1}, {4, 2}, {4, 3}}, 2, {{4, 2}}},
      {"leaving the map ends the path", {{1, 1}, {0, -1}, {1, 2}}, 1, {{1, 1}}},
      {"mode 2 on one point", {{1, 1}}, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointArray in;
    for (Point p : c.path) in.Append(p);
    PointArray out;
    PathUntilBlocked(g, out, in, c.mode);
    EXPECT_EQ(Entries(out), c.kept);
  }
}

TEST_F(PointsTest, FriendsAndFoesOnSharedCells) {
  // Faction 2 likes faction 4 and itself, hates 3 and the player's faction 1.
  g.content.RelationTable[2][1] = 1;
  // Going by the lists expected below, values 4 and 5 make a friend, 1 and 2 a foe, and 3 puts the
  // creature in neither list.
  g.content.RelationTable[2][2] = 5;
  g.content.RelationTable[2][3] = 2;
  g.content.RelationTable[2][4] = 4;
  g.content.RelationTable[2][5] = 3;
  // The attitude row read is faction 2's, not the creatures'.
  g.content.RelationTable[3][2] = 6;
  g.content.RelationTable[1][2] = 6;
  Slot(5).Fraction = 3;
  Slot(7).Fraction = 4;
  Slot(9).Fraction = 2;
  Slot(11).Fraction = 5;  // neutral: neither list
  Slot(12).Fraction = 0;  // no faction: neither list
  At(1, 1).Occupant = 5 + 160 * 7;  // 5 was there first, 7 came
  At(2, 1).Occupant = -(9 + 10);    // the player with monster 9
  At(3, 1).Occupant = 11;
  At(4, 1).Occupant = 12;
  const PointArray in = List({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
  IdList friends, foes;
  // The two creatures of a shared cell are judged separately, so one cell can feed both lists: (1,
  // 1) gives friend 7 and foe 5, and (2, 1) gives friend 9 and foe -1, the entry for the player.
  FriendsOnPoints(g, friends, in, 2);
  FoesOnPoints(g, foes, in, 2);
  EXPECT_EQ(Entries(friends), (std::vector<Integer>{7, 9}));
  EXPECT_EQ(Entries(foes), (std::vector<Integer>{5, -1}));
}

TEST_F(PointsTest, FiltersMayWriteOverTheirInput) {
  At(1, 1).Occupant = 5;
  PointArray l = List({{1, 1}, {2, 1}, {1, 1}});
  // Input and output are the same list here, so a filter that cleared its output before reading
  // the input would return nothing.
  OccupiedPoints(g, l, l);
  EXPECT_EQ(Entries(l), (std::vector<Point>{{1, 1}, {1, 1}}));
  l = List({{1, 2}, {2, 2}, {3, 2}});
  PathUntilBlocked(g, l, l, 2);
  EXPECT_EQ(Entries(l), (std::vector<Point>{{2, 2}, {3, 2}}));
}

TEST_F(PointsTest, PointsInSightLeavesOutTheViewer) {
  Load({
      ".......",
      ".......",
      "...#...",
      ".......",
  });
  PointArray out;
  // The wall at (3, 2) stands right beside the viewer at (2, 2). The result keeps the input order
  // and does not sort by distance.
  PointsInSight(g, out, List({{1, 2}, {2, 2}, {4, 2}, {6, 2}, {2, 1}, {3, 3}, {9, 2}}), 2, 2, 3);
  // (4, 2) lies behind the wall, (6, 2) out of reach, (9, 2) off the map.
  EXPECT_EQ(Entries(out), (std::vector<Point>{{1, 2}, {2, 1}, {3, 3}}));
}

TEST_F(PointsTest, RandomCellTakesTheFirstFittingDraw) {
  // 1 + Int(r * (MapMaxX - 1)), x first: (0.0, 0.0) is (1, 1), a wall-free floor.
  At(1, 1).Occupant = 5;
  // Each try takes two draws. The first pair lands on (1, 1), where monster 5 stands, so a second
  // pair is needed and the count below is four.
  g.rng.Script({0.0f, 0.0f, 0.99f, 0.5f});
  const auto before = g.rng.Draws();
  const auto p = RandomCell(g, CellTest::NoOccupant);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(*p, (Point{5, 2}));  // 1 + Int(0.99 * 5), 1 + Int(0.5 * 3)
  EXPECT_EQ(g.rng.Draws() - before, 4u);
}

TEST_F(PointsTest, RandomCellInDrawsInsideTheRectangle) {
  // The first number is the largest float below 1 and must give the right edge 4 without stepping
  // past it; 0 gives the top edge 1. Both ends of the rectangle can therefore be drawn.
  g.rng.Script({0.99999994f, 0.0f});
  const auto p = RandomCellIn(g, 2, 1, 4, 3, 0);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(*p, (Point{4, 1}));
}

TEST_F(PointsTest, RandomCellGivesUpAndScans) {
  // Only (5, 3) is an open cell nobody stands on, and every draw lands on (1, 1).
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 3; ++y) At(x, y).Occupant = 5;
  At(5, 3).Occupant = 0;
  // Seed also starts the draw count again, which is why Draws() is compared below without
  // subtracting an earlier value.
  g.rng.Seed(7);
  // This scripts exactly two draws for each allowed try. The scan that follows the failed tries
  // must use none, or the count would go over and the answer would depend on chance.
  for (int i = 0; i < 2 * kRandomCellTries; ++i) g.rng.Script({0.0f});
  const auto p = RandomCell(g, CellTest::NotWall | CellTest::NoOccupant);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(*p, (Point{5, 3}));
  EXPECT_EQ(g.rng.Draws(), static_cast<std::uint64_t>(2 * kRandomCellTries));
  EXPECT_TRUE(g.rng.ScriptEmpty());
}

// A search that fails still uses up all its tries, even when the rectangle lies wholly off the
// map. Only a rectangle with no cells, here x from 3 down to 2, returns before drawing.
TEST_F(PointsTest, RandomCellReportsNoneWhenNothingFits) {
  const struct {
    const char* name;
    std::function<std::optional<Point>()> find;
    std::uint64_t draws;
  } cases[] = {
      {"whole map, no zone on the level", [&] { return RandomCell(g, CellTest::NotWall | CellTest::NoOccupant | CellTest::InsideZone); }, 2 * kRandomCellTries},
      {"rectangle of walls", [&] { return RandomCellIn(g, 0, 0, 6, 0, CellTest::NotWall); }, 2 * kRandomCellTries},
      {"rectangle off the map", [&] { return RandomCellIn(g, 20, 20, 30, 30, 0); }, 2 * kRandomCellTries},
      {"empty rectangle", [&] { return RandomCellIn(g, 3, 3, 2, 3, 0); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.rng.Seed(3);
    EXPECT_FALSE(c.find().has_value());
    EXPECT_EQ(g.rng.Draws(), c.draws);
  }
  // With both maxima at 1 the range 1 to MapMaxX - 1 is empty, and RandomCell has to report none
  // instead of falling back on a border cell.
  g.world.Allocate(1, 1, kTerrainStoneFloor);  // no cell off the border
  g.rng.Seed(3);
  EXPECT_FALSE(RandomCell(g, 0).has_value());
}

TEST_F(PointsTest, RandomCellInCanAnswerTheCornerCell) {
  // (0, 0) is a real cell, not "none".
  g.world.Allocate(3, 3, kTerrainStoneFloor);
  // Nothing is scripted, because a rectangle of one cell has the same answer for any draw. Unlike
  // RandomCell, this call may return a border cell.
  const auto p = RandomCellIn(g, 0, 0, 0, 0, CellTest::NotWall);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(*p, (Point{0, 0}));
}

TEST_F(PointsTest, RandomEdgeCellAlwaysDrawsFour) {
  // MapMaxX 6, MapMaxY 4: x = 1 + Int(r * 5), y = 1 + Int(r' * 3).
  const struct {
    Single side, end;
    Point expected;
  } cases[] = {
      {0.49f, 0.49f, {3, 0}},
      {0.49f, 0.5f, {3, 4}},
      {0.5f, 0.49f, {0, 2}},
      {0.5f, 0.5f, {6, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.end);
    // The draws are used in the order x, y, side, end, and 0.5 for the first two gives x = 3 and y
    // = 2. A side below 0.5 means the top or bottom row and uses x; otherwise it is the left or
    // right column and uses y. The end then picks the near or the far one.
    g.rng.Script({0.5f, 0.5f, c.side, c.end});
    const auto before = g.rng.Draws();
    EXPECT_EQ(RandomEdgeCell(g), c.expected);
    // One of x and y goes unused each time but is drawn all the same, so the number of draws does
    // not depend on the side chosen.
    EXPECT_EQ(g.rng.Draws() - before, 4u);
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
}

TEST_F(PointsTest, RandomNeighbour) {
  // Around (2, 1): fitting cells in order x outer, y inner are
  // (1, 1), (1, 2), (2, 1), (3, 1) with mask 87 (no wall, no water, no
  // feature above solidity 0, nobody there): (2, 2) is water, (3, 2) a tree, row 0 walls.
  const struct {
    Single draw;
    Integer expected;
  } cases[] = {
      {0.0f, 101},
      {0.25f, 102},
      {0.5f, 201},   // the centre itself
      {0.99f, 301},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.draw);
    g.rng.Script({c.draw});
    EXPECT_EQ(RandomNeighbour(g, 2, 1, 87), c.expected);
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
  // Nothing fits: 0, and no draw.
  const auto before = g.rng.Draws();
  EXPECT_EQ(RandomNeighbour(g, 2, 1, CellTest::InsideZone), 0);
  EXPECT_EQ(RandomNeighbour(g, 40, 40, 0), 0);
  EXPECT_EQ(g.rng.Draws(), before);
}

TEST_F(PointsTest, SideStep) {
  // Offsets are signs of the movement towards (10, 10), with y growing downwards, so moving east
  // has its right side at (10, 11). For a diagonal approach the two side cells are those that
  // touch both the target and the diagonal cell just before it.
  const struct {
    int sx, sy;
    Point right, left;
  } cases[] = {
      {1, 0, {10, 11}, {10, 9}},   {1, 1, {9, 10}, {10, 9}},   {0, 1, {9, 10}, {11, 10}},
      {-1, 1, {10, 9}, {11, 10}},  {-1, 0, {10, 9}, {10, 11}}, {-1, -1, {11, 10}, {10, 11}},
      {0, -1, {11, 10}, {9, 10}},  {1, -1, {10, 11}, {9, 10}}, {0, 0, {10, 10}, {10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "approach " << c.sx << ", " << c.sy);
    // The distance of the approach does not matter, only its direction.
    const Integer x1 = static_cast<Integer>(10 - 3 * c.sx), y1 = static_cast<Integer>(10 - 5 * c.sy);
    Integer ox = 0, oy = 0;
    SideStep(x1, y1, 10, 10, 1, ox, oy);
    EXPECT_EQ((Point{ox, oy}), c.right);
    SideStep(x1, y1, 10, 10, -1, ox, oy);
    EXPECT_EQ((Point{ox, oy}), c.left);
    // A side other than 1 or -1 leaves the point on the target cell.
    SideStep(x1, y1, 10, 10, 2, ox, oy);
    EXPECT_EQ((Point{ox, oy}), (Point{10, 10}));
  }
}

TEST_F(PointsTest, FindMonsterOfKindTakesTheLowestSlot) {
  // Slot 40 is filled before slot 12, so the answer 12 comes from slot order and not from the
  // order of filling. 0 means no monster of that kind was found.
  Slot(40).Tip = 17;
  Slot(12).Tip = 17;
  Slot(120).Tip = 18;
  EXPECT_EQ(FindMonsterOfKind(g, 17), 12);
  EXPECT_EQ(FindMonsterOfKind(g, 18), 120);
  EXPECT_EQ(FindMonsterOfKind(g, 19), 0);
}

}  // namespace
}  // namespace mv
