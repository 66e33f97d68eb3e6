/*
 * Checks the choice of a creature's next step towards a goal. The same question goes to a fast
 * search and to a plain wave search that numbers cells outward from the goal, and both must give
 * the same step, even among equally short ones. Hand-drawn maps pin the expected steps, while
 * random and very large maps only compare the two searches. Both read movement grids derived from
 * the map cells, so a map must be filled first and its grids rebuilt before a search.
 */
#include "core/pathfind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "support/ascii_map.h"
#include "support/test_game.h"
#include "world/map.h"

namespace mv {

// GoogleTest finds this printer by argument-dependent lookup, which ignores the unnamed namespace
// below, so it has to stand outside it. Failures then show coordinates instead of raw bytes.
[[maybe_unused]] static void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace {

// The test maps: see LoadAsciiMap for the legend.
void Load(WorldState& w, const std::vector<std::string>& rows) {
  test::LoadAsciiMap(w, rows);
  // The searches read the movement grids, not the terrain, so without this step they would not see
  // the map just loaded.
  RebuildMoveGrids(w);
}

TEST(NextPathStepTest, Cases) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    Integer x, y, tx, ty, threshold;
    Point step;
  };
  // A cell is passable when its movement value reaches the threshold, so a lower threshold opens
  // more cells: 403 passes the closed door that stops 503. Among equal steps west comes first, and
  // east before north. In "around a wall" (3, 0), (3, 1) and (3, 2) all lie 3 steps from the goal,
  // and (3, 1) wins.
  const Case cases[] = {
      {"goal next to the mover", {".....", ".....", "....."}, 2, 1, 3, 2, 503, {3, 2}},
      {"ties go west",
       {".....",
        ".#...",
        "....."},
       2, 2, 0, 0, 503, {1, 2}},
      {"around a wall",
       {"......",
        "..#...",
        "..#...",
        "......"},
       4, 1, 0, 1, 503, {3, 1}},
      {"walled off", {"..#..", "..#..", "..#.."}, 0, 1, 4, 1, 503, kNoPath},
      {"a closed door stops a creature that cannot open it", {"#####", "..+..", "#####"}, 0, 1, 4, 1, 503, kNoPath},
      {"a door opener goes through", {"#####", "..+..", "#####"}, 0, 1, 4, 1, 403, {1, 1}},
      {"but not through a locked door", {"#####", "..L..", "#####"}, 0, 1, 4, 1, 403, kNoPath},
      {"row 0 goal straight above", {".....", ".....", "....."}, 3, 1, 3, 0, 503, {3, 0}},
      {"on the goal: first passable neighbour", {"#.#", "#..", "###"}, 1, 1, 1, 1, 503, {2, 1}},
      {"on the goal, shut in", {"###", "#.#", "###"}, 1, 1, 1, 1, 503, {0, 0}},
      {"mover in a wall", {"...", ".#.", "..."}, 1, 1, 2, 2, 501, kNoPath},
      {"trees stop 503 but not 501", {"...", "TTT", "..."}, 1, 0, 1, 2, 503, kNoPath},
      {"trees let 501 through", {"...", "TTT", "..."}, 1, 0, 1, 2, 501, {1, 1}},
      {"shallow water needs 502", {".~.", "#~#", "..."}, 1, 2, 1, 0, 503, kNoPath},
      {"the goal may be a wall", {"....#", "....#"}, 0, 0, 4, 1, 503, {1, 0}},
      {"off the map", {"...", "..."}, 5, 0, 0, 0, 503, kNoPath},
      {"goal off the map", {"...", "..."}, 0, 0, -1, 0, 503, kNoPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldState w;
    Load(w, c.map);
    EXPECT_EQ(NextPathStep(w, c.x, c.y, c.tx, c.ty, c.threshold), c.step);
    EXPECT_EQ(NextPathStepByWaves(w, c.x, c.y, c.tx, c.ty, c.threshold), c.step);
  }
}

// King-move distances from (x, y) over cells the threshold passes, for
// choosing test positions.
std::vector<int> Distances(const WorldState& w, int x, int y) {
  // -1 marks a cell not reached yet, so the distance table also serves as the visited set.
  std::vector<int> d(w.MapCells.size(), -1);
  std::deque<std::pair<int, int>> q{{x, y}};
  d[w.CellIndex(x, y)] = 0;
  while (!q.empty()) {
    auto [cx, cy] = q.front();
    q.pop_front();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int nx = cx + dx, ny = cy + dy;
        // The cell itself, at dx = dy = 0, drops out here because it already has a distance. The
        // queue is first in, first out, so the first distance a cell gets is its shortest.
        if (!w.OnMap(nx, ny) || w.MoveGrid(nx, ny) < 503 || d[w.CellIndex(nx, ny)] >= 0) continue;
        d[w.CellIndex(nx, ny)] = d[w.CellIndex(cx, cy)] + 1;
        q.push_back({nx, ny});
      }
  }
  return d;
}

// A serpent of corridors 38 cells long, so that a goal can lie any number of
// steps away.
TEST(NextPathStepTest, TheWaveLimit) {
  std::vector<std::string> rows;
  // Odd rows are open corridors and even rows are walls with one gap, alternately at x = 38 and x
  // = 1. Each corridor must be walked nearly end to end, about 37 steps, so the twenty of them
  // reach well past 600.
  for (int r = 0; r < 41; ++r) {
    std::string row(40, '#');
    if (r % 2 == 1) {
      for (int x = 1; x <= 38; ++x) row[static_cast<std::size_t>(x)] = '.';
    } else if (r > 0 && r < 40) {
      row[static_cast<std::size_t>((r / 2) % 2 ? 38 : 1)] = '.';
    }
    rows.push_back(row);
  }
  WorldState w;
  Load(w, rows);
  const std::vector<int> d = Distances(w, 1, 1);
  // 479 steps is the longest way still answered and 480 the first refused.
  for (int want : {479, 480, 600}) {
    SCOPED_TRACE(want);
    int mx = -1, my = -1;
    for (int x = 0; x <= w.MapMaxX && mx < 0; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y)
        if (d[w.CellIndex(x, y)] == want) {
          mx = x;
          my = y;
          break;
        }
    ASSERT_GE(mx, 0);
    const Point fast = NextPathStep(w, static_cast<Integer>(mx), static_cast<Integer>(my), 1, 1, 503);
    EXPECT_EQ(fast, NextPathStepByWaves(w, static_cast<Integer>(mx), static_cast<Integer>(my), 1, 1, 503));
    if (want >= 480) {
      EXPECT_EQ(fast, kNoPath);
    } else {
      ASSERT_NE(fast, kNoPath);
      // Any shortest step will do, so the test asks only that it brings the mover one step closer.
      EXPECT_EQ(d[w.CellIndex(fast.X, fast.Y)], want - 1);
    }
  }
}

// A mover shut in by walls, far from the goal, in pockets smaller and larger
// than the dead-end flood looks at.
TEST(NextPathStepTest, ShutInMover) {
  // The walled pocket has side * side free cells, so 1, 9 and 144, and (3, 3) is its corner cell
  // for every size.
  for (int side : {1, 3, 12}) {
    SCOPED_TRACE(side);
    WorldState w;
    w.ResetGrid(59, 59, kTerrainStoneFloor);
    for (int x = 2; x <= 3 + side; ++x)
      for (int y = 2; y <= 3 + side; ++y)
        if (x == 2 || y == 2 || x == 3 + side || y == 3 + side) w.Cell(x, y).Terrain = kTerrainStoneWall;
    RebuildMoveGrids(w);
    EXPECT_EQ(NextPathStep(w, 3, 3, 55, 50, 503), kNoPath);
    EXPECT_EQ(NextPathStepByWaves(w, 3, 3, 55, 50, 503), kNoPath);
    EXPECT_EQ(NextPathStep(w, 55, 50, 3, 3, 503), kNoPath) << "and the other way round";
  }
}

// The fast search must leave the wave grid untouched. This test runs it first, while the grid is
// still all zeros, so that any write would show.
TEST(NextPathStepTest, OnlyTheWaveSearchWritesTheWaveGrid) {
  WorldState w;
  Load(w, {".....", ".#...", "....."});
  NextPathStep(w, 0, 0, 4, 2, 503);
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 2; ++y) EXPECT_EQ(w.WaveGrid(x, y), 0);
  NextPathStepByWaves(w, 0, 0, 4, 2, 503);
  // Wave numbers are king-move distances from the goal at (4, 2), which itself holds 0. The mover
  // at (0, 0) is four columns away and gets 4.
  EXPECT_EQ(w.WaveGrid(4, 2), 0);
  EXPECT_EQ(w.WaveGrid(3, 1), 1);
  EXPECT_EQ(w.WaveGrid(1, 1), 500) << "a wall keeps its value";
  EXPECT_EQ(w.WaveGrid(0, 0), 4);
}

TEST(NextPathStepTest, FreshGridsAndStrangeThresholds) {
  WorldState w;
  w.ResetGrid(6, 6, kTerrainStoneFloor);  // movement grids all 0 until the level entry
  // With all cells equal the tie rule alone decides, giving the west neighbour (2, 3). A real
  // shortest path to (0, 0) would have to take the diagonal (2, 2).
  EXPECT_EQ(NextPathStep(w, 3, 3, 0, 0, 503), (Point{2, 3})) << "every value is already below 480";
  EXPECT_EQ(NextPathStepByWaves(w, 3, 3, 0, 0, 503), (Point{2, 3}));
  RebuildMoveGrids(w);
  // No fixed step is expected for these thresholds, only that both searches agree, including at
  // the ends of the 16-bit range.
  for (Integer t : {-32768, -100, 0, 380, 381, 480, 481, 32767}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(NextPathStep(w, 3, 3, 0, 0, t), NextPathStepByWaves(w, 3, 3, 0, 0, t));
  }
  WorldState none;
  EXPECT_EQ(NextPathStep(none, 0, 0, 0, 0, 503), kNoPath);
  // The cells are sized for a 4 by 4 map but the movement grids were never built, so the search
  // has to give up before indexing them.
  WorldState noGrids;
  noGrids.MapMaxX = 3;
  noGrids.MapMaxY = 3;
  noGrids.MapCells.resize(16);
  EXPECT_EQ(NextPathStep(noGrids, 0, 0, 2, 2, 503), kNoPath) << "movement grids of another size";
}

// The fast search must give exactly the wave search's step, ties and all.
TEST(NextPathStepTest, SameStepAsTheWavesOnRandomMaps) {
  // The fixed seed repeats the same maps on each run, so a map number in a failure message can be
  // found again.
  std::mt19937 rng(2024);
  const Integer thresholds[] = {501, 502, 503, 401, 403, 500, 450, 0};
  int paths = 0, none = 0;
  for (int t = 0; t < 500; ++t) {
    const int wd = 1 + static_cast<int>(rng() % 30);
    const int ht = 1 + static_cast<int>(rng() % 30);
    const int density = static_cast<int>(rng() % 45);
    WorldState w;
    w.ResetGrid(static_cast<Byte>(wd), static_cast<Byte>(ht), kTerrainStoneFloor);
    for (MapCell& c : w.MapCells) {
      const int r = static_cast<int>(rng() % 100);
      // One roll from 0 to 99 picks the cell. With density 30, 0-29 is wall, 30-33 a closed door,
      // 34-37 feature 3, 38-39 water and the rest floor.
      if (r < density) {
        c.Terrain = kTerrainStoneWall;
      } else if (r < density + 4) {
        c.Feature = kFeatureClosedDoor;
        c.Param1 = static_cast<Integer>(rng() % 2);
      } else if (r < density + 8) {
        c.Feature = 3;
      } else if (r < density + 10) {
        c.Terrain = kTerrainWater;
      }
    }
    RebuildMoveGrids(w);
    // Now and then a grid that the level code left half built.
    if (t % 50 == 0)
      for (int i = 0; i < 5; ++i)
        w.MoveGrid(static_cast<int>(rng() % static_cast<unsigned>(wd + 1)), static_cast<int>(rng() % static_cast<unsigned>(ht + 1))) =
            static_cast<Integer>(rng() % 600);
    for (int q = 0; q < 16; ++q) {
      const auto x = static_cast<Integer>(rng() % static_cast<unsigned>(wd + 1));
      const auto y = static_cast<Integer>(rng() % static_cast<unsigned>(ht + 1));
      Integer tx = static_cast<Integer>(rng() % static_cast<unsigned>(wd + 1));
      Integer ty = static_cast<Integer>(rng() % static_cast<unsigned>(ht + 1));
      // Every second query puts the goal at most 3 cells from the mover on each axis, clamped to
      // the map.
      if (q % 2 == 0) {  // near goals, where the ties are
        tx = static_cast<Integer>(std::clamp<int>(x + static_cast<int>(rng() % 7) - 3, 0, wd));
        ty = static_cast<Integer>(std::clamp<int>(y + static_cast<int>(rng() % 7) - 3, 0, ht));
      }
      const Integer th = thresholds[rng() % std::size(thresholds)];
      const Point fast = NextPathStep(w, x, y, tx, ty, th);
      const Point slow = NextPathStepByWaves(w, x, y, tx, ty, th);
      ASSERT_EQ(fast, slow) << "map " << t << " from (" << x << ", " << y << ") to (" << tx << ", " << ty << ") threshold " << th;
      (fast == kNoPath ? none : paths)++;
    }
  }
  // Agreement would prove little if nearly every query ended the same way, so both outcomes must
  // occur often among the 8000 queries.
  EXPECT_GT(paths, 1500);
  EXPECT_GT(none, 200);
}

// 255 is the highest coordinate a Byte can hold, so this is the largest grid ResetGrid can be
// asked for. Mover and goal may land on walls, which both searches must treat alike.
TEST(NextPathStepTest, SameStepOnABigOpenLevel) {
  std::mt19937 rng(5);
  WorldState w;
  w.ResetGrid(255, 255, kTerrainStoneFloor);
  for (MapCell& c : w.MapCells)
    if (rng() % 100 < 10) c.Terrain = kTerrainStoneWall;
  RebuildMoveGrids(w);
  for (int q = 0; q < 8; ++q) {
    const auto x = static_cast<Integer>(rng() % 256), y = static_cast<Integer>(rng() % 256);
    const auto tx = static_cast<Integer>(rng() % 256), ty = static_cast<Integer>(rng() % 256);
    ASSERT_EQ(NextPathStep(w, x, y, tx, ty, 503), NextPathStepByWaves(w, x, y, tx, ty, 503));
  }
}

// The overload taking a Game must search that game's own world. On the open 3 by 3 map the only
// shortest way from corner to corner runs through (1, 1).
TEST(NextPathStepTest, GameOverloadUsesTheLevel) {
  test::TestGame tg;
  Game& g = tg.g();
  Load(g.world, {"...", "...", "..."});
  EXPECT_EQ(NextPathStep(g, 0, 0, 2, 2, 503), (Point{1, 1}));
}

}  // namespace
}  // namespace mv
