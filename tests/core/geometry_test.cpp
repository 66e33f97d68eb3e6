/*
 * Checks the grid geometry the game is played on: lines, disks, lines of sight, the field of view,
 * the remembered map and the angle of a ricochet. Maps are drawn as text or filled at random, a
 * function is run on them, and the resulting cells are compared with hand-worked lists, a stated
 * rule or a second implementation. Point lists count from 1, and the grid's maximum coordinates
 * are themselves valid cells. Viewing a cell stores what it shows and clears its flags; fading
 * then marks it as out of view, so the fading tests must look first.
 */
#include "core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "support/ascii_map.h"
#include "support/test_game.h"
#include "world/map.h"

namespace mv {

// googletest finds this through the namespace of Point, so it must stay outside the unnamed
// namespace below; there the lookup would miss it and failures would not print coordinates.
[[maybe_unused]] static void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace {

using Cells = std::vector<Point>;
// The feature number behind 'T' on the text maps; the tree test changes this row of the table and
// expects the loaded tree to follow.
constexpr Integer kTree = 3;

// Drops slot 0, which is no part of the list, so the result can be compared with an ordinary
// vector. The array must already hold that slot, or begin() + 1 would pass the end.
std::vector<Point> Entries(const PointArray& l) { return std::vector<Point>(l.items.begin() + 1, l.items.end()); }

// The test maps: see LoadAsciiMap for the legend.
void Load(WorldState& w, const std::vector<std::string>& rows) {
  test::LoadAsciiMap(w, rows);
}

// The map drawn as seen: 'o' a cell in view, ' ' one never seen.
std::vector<std::string> Seen(const WorldState& w) {
  std::vector<std::string> rows;
  // MapMaxY and MapMaxX are the last valid coordinates, not sizes, hence <=: a map 11 cells wide
  // has MapMaxX 10.
  for (int y = 0; y <= w.MapMaxY; ++y) {
    std::string row;
    for (int x = 0; x <= w.MapMaxX; ++x) row += w.Cell(x, y).Explored ? 'o' : ' ';
    rows.push_back(row);
  }
  return rows;
}

// A line takes one step along its longer axis and rounds the other coordinate at each step. In
// "steep thirds", x is 1/3 at y 1 and 2/3 at y 2, so it stays 0 and then turns 1. The order counts
// too, from the first end to the second.
TEST(MakeLineTest, CellsInOrder) {
  struct Case {
    const char* name;
    Integer x1, y1, x2, y2;
    Cells cells;
  };
  const Case cases[] = {
      {"equal ends", 4, 5, 4, 5, {{4, 5}}},
      {"vertical down", 2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {"vertical up", 2, 4, 2, 2, {{2, 4}, {2, 3}, {2, 2}}},
      {"horizontal left", 3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
      {"slope 1 steps both", 0, 0, 3, -3, {{0, 0}, {1, -1}, {2, -2}, {3, -3}}},
      // Halves go to the even neighbour of the map coordinate, not of the offset.
      {"half rounds to even 0", 0, 0, 2, 1, {{0, 0}, {1, 0}, {2, 1}}},
      {"half rounds to even 2", 0, 1, 2, 2, {{0, 1}, {1, 2}, {2, 2}}},
      {"steep half to even 0", 0, 0, 1, 2, {{0, 0}, {0, 1}, {1, 2}}},
      {"steep half to even 2", 1, 0, 2, 2, {{1, 0}, {2, 1}, {2, 2}}},
      {"reverse keeps the halves", 2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
      {"steep thirds", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
  };
  // One list serves all the cases, so a call must also drop what a longer line before it left
  // behind.
  PointArray out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLine(out, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Entries(out), c.cells);
  }
}

// The slope and the cross coordinate are Singles: exact arithmetic would put
// these cells on the other side of a half.
TEST(MakeLineTest, SinglePrecisionDecidesNearHalves) {
  struct Case {
    Integer x2, y2;
    // Counts steps from the start, where 0 is the start itself; the list counts from 1, so step 4
    // is out[5]. For the first row, x at step 4 is exactly -3.5, which would round to -4, while
    // Single gives -3.
    int index;
    Point single;  // what single precision gives; exact arithmetic gives the other neighbour
  };
  const Case cases[] = {
      {-35, -40, 4, {-3, -4}},    // steep: -4 / (40/35) is 3.4999998 in Single, exactly 3.5 otherwise
      {-38, -27, 19, {-19, -13}},  // shallow: 19 * 27/38 is 13.499999 in Single
      {-39, -40, 20, {-19, -20}},
  };
  PointArray out;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << c.x2 << ", " << c.y2 << ")");
    MakeLine(out, 0, 0, c.x2, c.y2);
    // UBound above index means that index + 1 is still an entry; without this stop the next line
    // could read past the end.
    ASSERT_GT(out.UBound(), c.index);
    EXPECT_EQ(out[c.index + 1], c.single);
  }
}

// The overload taking the game writes to its common point list, so each call replaces the list of
// the one before. From x 5 to 9 is four steps and so five entries, and the second call must shrink
// the list to one.
TEST(MakeLineTest, WritesTheSharedListAndStartsAtTheFirstEnd) {
  test::TestGame tg;
  MakeLine(tg.g(), 5, 5, 9, 7);
  const PointArray& l = tg.g().points.PointList;
  ASSERT_EQ(l.UBound(), 5);
  EXPECT_EQ(l[1], (Point{5, 5}));
  EXPECT_EQ(l[5], (Point{9, 7}));
  MakeLine(tg.g(), 1, 1, 1, 1);
  EXPECT_EQ(tg.g().points.PointList.UBound(), 1);
}

TEST(MakeLineTest, RoundHalfEvenMatchesTheLibrary) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-70000.0f, 70000.0f);
  for (int i = 0; i < 20000; ++i) {
    // The first 2000 values run from -500 to 499.5 in steps of a half, so every tie in that range
    // is met; random floats would seldom hit one. nearbyint rounds ties to even in the default
    // rounding mode.
    const float v = i < 2000 ? (static_cast<float>(i) - 1000.0f) * 0.5f : any(rng);
    ASSERT_EQ(RoundHalfEven(v), static_cast<int>(std::nearbyint(v))) << v;
  }
}

// On a straight line the length counts steps, so the list has one entry more. On a slanting one it
// is measured along the slope: length 10 toward (3, 4) ends at (6, 8), nine entries as y takes
// eight steps. In the last row the ends lie 65535 apart, more than a signed 16-bit number holds.
TEST(MakeLineOfLengthTest, CutsOrExtends) {
  struct Case {
    const char* name;
    Integer x1, y1, x2, y2, len;
    Point end;
    int count;
  };
  const Case cases[] = {
      {"down", 3, 3, 3, 9, 2, {3, 5}, 3},
      {"up, also for equal ends", 3, 3, 3, 3, 2, {3, 1}, 3},
      {"right", 3, 3, 4, 3, 5, {8, 3}, 6},
      {"left", 3, 3, 0, 3, 1, {2, 3}, 2},
      {"3-4-5 extended", 0, 0, 3, 4, 10, {6, 8}, 9},
      {"3-4-5 cut", 0, 0, 6, 8, 5, {3, 4}, 5},
      {"diagonal", 10, 10, 11, 9, 3, {12, 8}, 3},  // 3 / sqrt 2 = 2.12 each way
      {"far ends stay in range", -32768, 0, 32767, 1, 32767, {-1, 0}, 32768},
  };
  PointArray out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLineOfLength(out, c.x1, c.y1, c.x2, c.y2, c.len);
    ASSERT_EQ(out.UBound(), c.count);
    EXPECT_EQ(out[1], (Point{c.x1, c.y1}));
    EXPECT_EQ(out[out.UBound()], c.end);
  }
}

TEST(DistanceTest, Euclidean) {
  EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5.0f);
  EXPECT_FLOAT_EQ(Distance(2, 2, 2, 2), 0.0f);
  EXPECT_FLOAT_EQ(Distance(-1, 0, 0, 1), std::sqrt(2.0f));
}

// The order is checked as well as the cells: the middle row first, then the outer rows, then the
// inner ones, and in each column the cell below the centre before the one above it.
TEST(MakeDiskTest, RowsAndOrder) {
  PointArray out;
  MakeDisk(out, 10, 10, 2);
  const Cells radius2 = {
      {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10},                   // middle row
      {9, 12}, {9, 8}, {10, 12}, {10, 8}, {11, 12}, {11, 8},            // rows +-2, half width 1
      {8, 11}, {8, 9}, {9, 11}, {9, 9}, {10, 11}, {10, 9}, {11, 11}, {11, 9}, {12, 11}, {12, 9},  // rows +-1
  };
  EXPECT_EQ(Entries(out), radius2);

  // Half widths of the rows 0, 1, 2, ... R from the centre.
  struct Case {
    Integer r;
    // Entry k holds for the rows k above and k below the centre. {3, 3, 2, 1} means 7 cells in the
    // middle row and the two next to it, then 5, then 3.
    std::vector<int> halfWidths;
  };
  const Case cases[] = {{1, {1, 1}}, {3, {3, 3, 2, 1}}, {5, {5, 5, 5, 4, 3, 2}}, {8, {8, 8, 8, 7, 7, 6, 5, 4, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.r);
    MakeDisk(out, 0, 0, c.r);
    // The starting values lie far outside any disk tested here, so a row that received no cell
    // fails the width checks below.
    std::vector<int> lo(static_cast<std::size_t>(c.r) + 1, 1000), hi(static_cast<std::size_t>(c.r) + 1, -1000);
    std::set<std::pair<int, int>> unique;
    for (const Point& p : Entries(out)) {
      const auto row = static_cast<std::size_t>(std::abs(p.Y));
      // Must stop the test here, as row is the index into lo and hi just below.
      ASSERT_LE(row, static_cast<std::size_t>(c.r));
      lo[row] = std::min<int>(lo[row], p.X);
      hi[row] = std::max<int>(hi[row], p.X);
      unique.insert({p.X, p.Y});
    }
    EXPECT_EQ(unique.size(), static_cast<std::size_t>(out.UBound())) << "a cell listed twice";
    for (std::size_t row = 0; row < lo.size(); ++row) {
      EXPECT_EQ(hi[row], c.halfWidths[row]) << "row " << row;
      EXPECT_EQ(lo[row], -c.halfWidths[row]) << "row " << row;
    }
  }
}

// A disk always holds its centre, even for a negative radius, whereas UpdateFOV with radius 0 or
// less marks nothing at all.
TEST(MakeDiskTest, RadiusZeroOrLessIsTheCentre) {
  for (Integer r : {0, -1, -300}) {
    SCOPED_TRACE(r);
    PointArray out;
    MakeDisk(out, 7, -2, r);
    EXPECT_EQ(Entries(out), (Cells{{7, -2}}));
  }
}

// ---- Sight ---------------------------------------------------------------

TEST(InSightTest, Cases) {
  // Both ends count as obstacles here: a wall does not see itself, and an adjacent wall is not in
  // sight. This differs from UpdateFOV, which marks the wall that stops a ray. Cells off the map
  // neither block nor end the line.
  WorldState w;
  Load(w, {
              "..........",
              ".#...+./..",
              "..........",
              "....T.....",
          });
  struct Case {
    const char* name;
    Integer x1, y1, x2, y2, r;
    bool seen;
  };
  const Case cases[] = {
      {"to itself", 0, 0, 0, 0, 0, true},
      {"from a wall to itself", 1, 1, 1, 1, 5, false},
      {"to an adjacent wall", 0, 1, 1, 1, 5, false},
      {"radius 3 along the row: 9 <= 9.2", 0, 0, 3, 0, 3, true},
      {"radius 3 off the row: 10 > 9.2", 0, 0, 3, 1, 3, false},
      {"past a wall", 0, 1, 3, 1, 9, false},
      {"a closed door blocks", 4, 1, 6, 1, 9, false},
      {"an open door does not", 6, 1, 9, 1, 9, true},
      {"a tree does not by default", 4, 2, 4, 3, 9, true},
      // (0, 0) -> (2, 1) passes (1, 0), so the wall at (1, 1) is not in the way.
      {"half goes to the even row", 0, 0, 2, 1, 9, true},
      {"a half never rounds onto the odd row", 0, 2, 2, 1, 9, true},  // 1.5 goes to 2
      {"the diagonal through the wall", 0, 0, 2, 2, 9, false},
      {"off the map is skipped", -3, 0, 2, 0, 9, true},
      {"a negative radius sees only the own cell", 2, 2, 2, 3, -4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InSight(w, c.x1, c.y1, c.x2, c.y2, c.r), c.seen);
  }
}

TEST(InSightTest, TreesFollowTheLiveTable) {
  WorldState w;
  Load(w, {".T."});
  EXPECT_TRUE(InSight(w, 0, 0, 2, 0, 5));
  // The map is not loaded again, so the second call must read BlocksSight from the world's own
  // table at the time of the call; a value kept from the first call would fail.
  w.FeatureTable.Find(kTree)->BlocksSight = 1;
  EXPECT_FALSE(InSight(w, 0, 0, 2, 0, 5));
  EXPECT_EQ(DefaultFeatureKinds()[kTree].BlocksSight, 0) << "the constant rows stay as they are";
}

// With radius 2 every ray is short enough to work out by hand: the 3 x 3 block
// is always seen, an axis cell at distance 2 when the axis cell before it is
// open, the two cells beside it when it is open too, and the corners never.
// Checked for every pattern of walls on the eight axis cells, with the rest of
// the 5 x 5 block open and walled.
TEST(UpdateFOVTest, RadiusTwoEveryAxisPattern) {
  // The position in this list is the bit number in pattern: bit 0 walls the cell one step east,
  // bit 1 the one two steps east, and so on through the other directions.
  const int axis[8][2] = {{1, 0}, {2, 0}, {-1, 0}, {-2, 0}, {0, 1}, {0, 2}, {0, -1}, {0, -2}};
  for (int rest = 0; rest < 2; ++rest)
    for (int pattern = 0; pattern < 256; ++pattern) {
      SCOPED_TRACE(testing::Message() << "pattern " << pattern << " rest " << rest);
      WorldState w;
      // Gives cells 0..8 each way, so the viewer at (4, 4) has two more rings of cells around the
      // 5 x 5 block, and anything marked too far out shows up.
      w.ResetGrid(8, 8, kTerrainStoneFloor);
      auto wall = [&](int dx, int dy) { return w.Cell(4 + dx, 4 + dy).Terrain == kTerrainStoneWall; };
      for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
          if (rest && (dx || dy)) w.Cell(4 + dx, 4 + dy).Terrain = kTerrainStoneWall;
      // Must come after the fill above, since it sets all eight axis cells either way and so cuts
      // the open ones back out of the walled block. The viewer's own cell stays floor throughout.
      for (int k = 0; k < 8; ++k)
        w.Cell(4 + axis[k][0], 4 + axis[k][1]).Terrain = (pattern >> k & 1) ? kTerrainStoneWall : kTerrainStoneFloor;
      UpdateFOV(w, 4, 4, 2);
      for (int x = 0; x <= 8; ++x)
        for (int y = 0; y <= 8; ++y) {
          const int dx = x - 4, dy = y - 4;
          bool expect = false;
          if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
            expect = true;
          } else if (std::abs(dx) == 2 && std::abs(dy) <= 1) {
            // s is the direction, 1 or -1, so (s, 0) is the axis cell next to the viewer and (2 *
            // s, 0) the one behind it. For dx = -2, dy = 1 the cell (2, 5) is seen only if both
            // (3, 4) and (2, 4) are open.
            const int s = dx / 2;
            expect = !wall(s, 0) && (dy == 0 || !wall(2 * s, 0));
          } else if (std::abs(dy) == 2 && std::abs(dx) <= 1) {
            const int s = dy / 2;
            expect = !wall(0, s) && (dx == 0 || !wall(0, 2 * s));
          }
          ASSERT_EQ(w.Cell(x, y).Explored == 1, expect) << "cell (" << x << ", " << y << ")";
        }
    }
}

TEST(UpdateFOVTest, CorridorAndRoom) {
  WorldState w;
  Load(w, {
              "###########",
              "#.........#",
              "#....#....#",
              "#.........#",
              "###.#######",
              "###.#######",
              "###.#######",
          });
  // The viewer stands on the first corridor cell below the room; radius 4 just reaches the top
  // wall at (3, 0).
  UpdateFOV(w, 3, 4, 4);
  // From the corridor's mouth the slanting rays fan out into the room past the
  // corridor's end walls; (1, 3) stays hidden, as every ray toward it rounds
  // onto a wall first, and the pillar at (5, 2) hides the cells behind it.
  const std::vector<std::string> expect = {
      "   o       ",
      " ooooo     ",
      "oooooo     ",
      "  ooo      ",
      "  ooo      ",
      "  ooo      ",
      "  ooo      ",
  };
  EXPECT_EQ(Seen(w), expect);
}

TEST(UpdateFOVTest, EastWallStopsTheStraightRay) {
  WorldState w;
  Load(w, {
              ".......",
              ".......",
              "...#...",
              ".......",
              ".......",
          });
  UpdateFOV(w, 2, 2, 3);
  EXPECT_EQ(w.Cell(3, 2).Explored, 1) << "the wall itself is seen";
  EXPECT_EQ(w.Cell(4, 2).Explored, 0) << "what is behind it is not";
  EXPECT_EQ(w.Cell(5, 2).Explored, 0);
  // By the rounding of MakeLine the direct line to (4, 1) passes y = 1.5 at x = 3, which goes to
  // row 2 and meets the wall. The cell is reached only by a steeper ray that goes over (3, 1).
  EXPECT_EQ(w.Cell(4, 1).Explored, 1) << "seen past the wall's corner by a slanting ray";
}

TEST(UpdateFOVTest, SeesNoFartherThanTheDiskItFades) {
  // A cell marked outside MakeDisk of the same radius would never be faded
  // when the player walks away, and would stay "in view" for good.
  std::mt19937 rng(11);
  for (int t = 0; t < 300; ++t) {
    WorldState w;
    w.ResetGrid(24, 24, kTerrainStoneFloor);
    for (auto& c : w.MapCells)
      if (rng() % 100 < 25) c.Terrain = kTerrainStoneWall;
    const int x = static_cast<int>(rng() % 25), y = static_cast<int>(rng() % 25), r = 1 + static_cast<int>(rng() % 10);
    SCOPED_TRACE(testing::Message() << "from (" << x << ", " << y << ") radius " << r);
    UpdateFOV(w, static_cast<Integer>(x), static_cast<Integer>(y), static_cast<Integer>(r));
    ForEachDiskPoint(static_cast<Integer>(x), static_cast<Integer>(y), static_cast<Integer>(r), [&](int a, int b) {
      if (w.OnMap(a, b)) FadeCell(w, static_cast<Integer>(a), static_cast<Integer>(b));
    });
    // Seeing a cell clears its flags and fading sets just kCellOutOfView, so a cell seen but not
    // covered by the disk would still have 0 here. 1 is the value ResetGrid leaves in a cell never
    // seen.
    for (const MapCell& c : w.MapCells) ASSERT_EQ(c.Flags, c.Explored ? kCellOutOfView : 1);
  }
}

// The prepared rays must mark exactly what casting the rule's rays does, for
// viewers on every column and row parity and near every edge, with every field
// of the memory compared.
TEST(UpdateFOVTest, PreparedRaysMarkWhatTheRaysMark) {
  std::mt19937 rng(3);
  for (int t = 0; t < 60; ++t) {
    const int wd = 10 + static_cast<int>(rng() % 60), ht = 10 + static_cast<int>(rng() % 60);
    WorldState a;
    a.ResetGrid(static_cast<Byte>(wd), static_cast<Byte>(ht), kTerrainStoneFloor);
    const int density = static_cast<int>(rng() % 40);
    for (MapCell& c : a.MapCells) {
      // One number decides the whole cell, so it gets at most one of these. With density 20, for
      // example, 0..19 is a wall, 20..22 a closed door, 23..25 feature 12, 26..27 an occupant and
      // 28..29 a pile.
      const int r = static_cast<int>(rng() % 100);
      if (r < density) c.Terrain = kTerrainStoneWall;
      else if (r < density + 3) c.Feature = kFeatureClosedDoor;
      else if (r < density + 6) c.Feature = 12;
      else if (r < density + 8) c.Occupant = 3;
      else if (r < density + 10) c.Pile = static_cast<Integer>(1 + rng() % 9);
    }
    // Stands in for the game's lookup of a pile. Piles 5..9 report several items and 1..4 do not,
    // so both settings of the pile flag turn up in the comparison.
    a.PileSight = [](Integer pile, bool& several) {
      several = pile > 4;
      return static_cast<Integer>(pile * 3);
    };
    // Copied only once the cells and the pile lookup are complete, so both worlds start equal.
    // From here on each view and each fade must be given to both.
    WorldState b = a;
    for (int q = 0; q < 6; ++q) {
      const auto x = static_cast<Integer>(rng() % static_cast<unsigned>(wd + 1));
      const auto y = static_cast<Integer>(rng() % static_cast<unsigned>(ht + 1));
      const auto r = static_cast<Integer>(1 + rng() % 24);
      UpdateFOV(a, x, y, r);
      UpdateFOVByRays(b, x, y, r);
      // The whole map is compared, not just the disk, so a mark set too far out is caught too. The
      // worlds are kept between views, so a difference in memory would carry on into the next one.
      for (std::size_t i = 0; i < a.MapCells.size(); ++i) {
        const MapCell &p = a.MapCells[i], &e = b.MapCells[i];
        ASSERT_TRUE(p.Explored == e.Explored && p.Flags == e.Flags && p.SeenTerrain == e.SeenTerrain &&
                    p.SeenFeature == e.SeenFeature && p.SeenItem == e.SeenItem && p.SeenOccupant == e.SeenOccupant)
            << "map " << t << " from (" << x << ", " << y << ") radius " << r << ", cell " << i;
      }
      // Fade the view now and then, as a move does, so later views start from memory.
      if (q % 2) {
        ForEachDiskPoint(x, y, r, [&](int cx, int cy) {
          // Disk cells may lie off the map here, with no test before the call: FadeCell itself has
          // to ignore them, as FadeCellTest checks.
          FadeCell(a, static_cast<Integer>(cx), static_cast<Integer>(cy));
          FadeCell(b, static_cast<Integer>(cx), static_cast<Integer>(cy));
        });
      }
    }
  }
}

TEST(UpdateFOVTest, EdgesAndOddRadii) {
  WorldState w;
  Load(w, {"....", "....", "...."});
  UpdateFOV(w, 0, 0, 3);
  EXPECT_EQ(w.Cell(3, 0).Explored, 1);
  EXPECT_EQ(w.Cell(0, 2).Explored, 1);

  WorldState none;
  Load(none, {"...", "...", "..."});
  UpdateFOV(none, 1, 1, 0);
  UpdateFOV(none, 1, 1, -5);
  for (const MapCell& c : none.MapCells) EXPECT_EQ(c.Explored, 0) << "radius 0 casts no ray";
  // The rays start 20 columns left of the map and still reach (2, 1): cells off the map do not
  // stop them.
  UpdateFOV(none, -20, 1, 300);  // from off the map, radius cut to 255
  EXPECT_EQ(none.Cell(2, 1).Explored, 1);
  // The two calls that cast no ray are counted as well.
  EXPECT_EQ(none.FovCount, 3);

  WorldState empty;
  UpdateFOV(empty, 0, 0, 8);  // no grid at all
  EXPECT_TRUE(empty.MapCells.empty());
}

// ---- The memory of the map -----------------------------------------------

TEST(MarkSeenTest, RemembersWhatIsThere) {
  WorldState w;
  Load(w, {"....."});
  MapCell& stairs = w.Cell(0, 0);
  // The remembered values are not copies of the cell: feature 12 is kept as 84, and occupant 4
  // just as 1.
  stairs.Feature = 12;
  stairs.Occupant = 4;
  stairs.Flags = kCellCursor | kCellOutOfView;
  MapCell& trap = w.Cell(1, 0);
  // A negative feature is a hidden one, so the memory must show 0, the same as for no feature.
  trap.Feature = -3;
  trap.SeenOccupant = -1;
  MapCell& pile = w.Cell(2, 0);
  pile.Pile = 17;
  // Slot 17 becomes 117, which tells the looked-up value from the raw slot, and several must come
  // out as kCellPileOfMany.
  w.PileSight = [](Integer slot, bool& several) {
    several = true;
    return static_cast<Integer>(slot + 100);
  };
  MarkSeen(w, 0, 0);
  MarkSeen(w, 1, 0);
  MarkSeen(w, 2, 0);
  MarkSeen(w, 9, 9);  // off the map: nothing

  EXPECT_EQ(stairs.Explored, 1);
  EXPECT_EQ(stairs.Flags, 0) << "the highlight goes too";
  EXPECT_EQ(stairs.SeenTerrain, 4);
  EXPECT_EQ(stairs.SeenFeature, 84);
  EXPECT_EQ(stairs.SeenItem, -1);
  EXPECT_EQ(stairs.SeenOccupant, 1);
  EXPECT_EQ(trap.SeenFeature, 0) << "hidden things are never remembered";
  EXPECT_EQ(trap.SeenOccupant, -1) << "an empty cell keeps its value";
  EXPECT_EQ(pile.SeenItem, 117);
  EXPECT_EQ(pile.Flags, kCellPileOfMany);
}

TEST(FadeCellTest, OnlyRememberedCells) {
  WorldState w;
  Load(w, {"..."});
  w.Cell(0, 0).Occupant = 3;
  w.Cell(0, 0).Pile = 2;
  w.PileSight = [](Integer, bool& several) {
    several = true;
    return Integer{55};
  };
  MarkSeen(w, 0, 0);
  // Set after MarkSeen, which would have cleared it, so that the fade has a further bit to remove
  // beside the pile flag.
  w.Cell(0, 0).Flags |= kCellCursor;
  FadeCell(w, 0, 0);
  FadeCell(w, 1, 0);
  FadeCell(w, -1, 0);
  FadeCell(w, 3, 0);
  const MapCell& faded = w.Cell(0, 0);
  EXPECT_EQ(faded.Explored, 1);
  EXPECT_EQ(faded.Flags, kCellOutOfView) << "the other bits are cleared";
  EXPECT_EQ(faded.SeenOccupant, 0);
  EXPECT_EQ(faded.SeenItem, 55) << "the remembered tiles stay";
  EXPECT_EQ(faded.SeenTerrain, 4);
  const MapCell& never = w.Cell(1, 0);
  // Cell (1, 0) was faded without having been seen, so it must keep the values of a fresh grid,
  // -1000 and 1; a fade that skipped the Explored test would change both.
  EXPECT_EQ(never.Explored, 0);
  EXPECT_EQ(never.SeenOccupant, -1000);
  EXPECT_EQ(never.Flags, 1);
}

TEST(FadeDiskTest, LeavesTheSharedListAlone) {
  test::TestGame tg;
  Game& g = tg.g();
  g.world.ResetGrid(20, 20, kTerrainStoneFloor);
  UpdateFOV(g, 10, 10, 5);
  // Made after the view and just before the fade, so only FadeDisk can disturb the list between
  // the two readings.
  MakeLine(g, 1, 1, 4, 1);  // a caller's list, half walked
  const std::vector<Point> before = Entries(g.points.PointList);
  FadeDisk(g, 10, 10, 5);
  EXPECT_EQ(Entries(g.points.PointList), before);
  for (const MapCell& c : g.world.MapCells) EXPECT_NE(c.Flags, 0) << "every cell in view was faded";
  // No result is checked for these two: a disk of one cell and a huge one centred off the map just
  // have to return.
  FadeDisk(g, 0, 0, 0);
  FadeDisk(g, -50, 300, 400);
}

// ---- Ricochet -------------------------------------------------------------

TEST(RicochetAngleTest, BaseAngleAndSpread) {
  test::TestGame tg;
  Game& g = tg.g();
  // The projectile stopped at (3, 3); '#' stone wall around the open cells.
  struct Case {
    const char* name;
    std::vector<std::string> map;
    // Points back from the wall, against the flight: 1, 0 belongs to a projectile flying west.
    // Angles run from +x toward +y, so 1, 0 is 0 and 0, 1 is 1.571.
    Integer dx, dy;
    // Built from rounded constants such as 3.142 and 0.393. The comparison allows only 1e-9, so
    // replacing them with exact fractions of pi would fail.
    double angle;   // A
    double spread;  // S
  };
  const Case cases[] = {
      {"flat wall, flying west, sides closed", {"#######", "#######", "#######", "#######", "#######", "#######", "#######"}, 1, 0, 0.0, 0.393},
      {"flying east", {"#######", "#######", "##.####", "##.####", "##.####", "#######", "#######"}, -1, 0, -3.142, 1.179},
      {"flying north, sides closed", {"#######", "#######", "#######", "#######", "#######", "#######", "#######"}, 0, 1, 1.571, 0.393},
      {"flying south, left side open", {"#######", "#######", "##.####", "#######", "#######", "#######", "#######"}, 0, -1, -1.571 + 0.393, 0.786},
      {"corner, side wall", {"#######", "#######", "#######", "###.###", "##...##", "#######", "#######"}, 1, 1, 1.571 - 0.785 + 0.393 + 0.393, 1.179},
      {"corner, wall ahead", {"#######", "#######", "#######", "###..##", "#######", "#######", "#######"}, 1, 1, 0.0 + 0.785 - 0.393, 0.786},
      {"outer corner", {"#######", "#######", "#######", "###..##", "###.###", "#######", "#######"}, 1, 1, 1.571 - 0.785, 0.785},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(g.world, c.map);
    const std::uint64_t draws = g.rng.Draws();
    // The result is A + S * (draw - 0.5), so a draw of 0.5 gives A itself and 0 gives the lower
    // edge. For the flat wall flying west that is 0 and then -0.1965. The two calls must take the
    // values in this order.
    g.rng.Script({0.5f, 0.0f});
    EXPECT_NEAR(RicochetAngle(g, 3, 3, c.dx, c.dy, CellTest::Projectile), c.angle, 1e-9);
    EXPECT_NEAR(RicochetAngle(g, 3, 3, c.dx, c.dy, CellTest::Projectile), c.angle - c.spread / 2, 1e-9);
    EXPECT_EQ(g.rng.Draws(), draws + 2) << "one draw a call";
  }
}

TEST(RicochetAngleTest, StraightIntoAFlatWallStaysNearStraightBack) {
  test::TestGame tg;
  Game& g = tg.g();
  Load(g.world, {"#####", "#####", "#####", "#####", "#####"});
  const struct {
    Integer dx, dy;
    double back;
  } cases[] = {{1, 0, 0.0}, {-1, 0, -3.142}, {0, 1, 1.571}, {0, -1, -1.571}};
  for (const auto& c : cases)
    for (int i = 0; i < 50; ++i) {
      const double a = RicochetAngle(g, 2, 2, c.dx, c.dy, CellTest::Projectile);
      // Half the spread of 0.393 is 0.1965, so the bound leaves a little room for rounding. The
      // difference is not wrapped round the circle: flying east must give angles near -3.142, not
      // near 3.142.
      ASSERT_LE(std::fabs(a - c.back), 0.197) << c.dx << "," << c.dy;
    }
}

}  // namespace
}  // namespace mv
