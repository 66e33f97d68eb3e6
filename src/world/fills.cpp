/*
 * Fills and reshapes the terrain of a level under construction. BuildWallMaze is the largest
 * piece: it lays a floor, grows walls with doors, recolours floor regions through
 * FloodReplaceTerrain, joins closed-off parts through OpenClosedParts, and places the stairs last.
 * The functions work directly on the cells of the current level, so the grid must already have
 * been sized. Random draws come from the game's shared generator, so changing their number or
 * order changes the level that a given sequence produces.
 */
#include "world/fills.h"

#include <vector>

#include "core/game.h"
#include "world/corridors.h"
#include "world/levelgen_draws.h"
#include "world/map.h"
#include "world/rooms.h"

namespace mv {
namespace {

// The open mask plus NoSolidNeighbour: a line may not start against something solid, but it may
// grow until it meets it.
constexpr Integer kMazeStartMask = CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature |
                                   CellTest::NoLightFeature | CellTest::NoSolidNeighbour;  // 2119
constexpr Integer kMazeOpenMask =
    CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature | CellTest::NoLightFeature;  // 71

// The maze's lines can close off parts of it: each part that is left apart
// gets one of its walls, inside the rectangle, turned into an unlocked door
// to the largest region.  No draws.
void OpenClosedParts(WorldState& w, int x1, int y1, int x2, int y2) {
  static constexpr int kSide[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  // Each door joins two regions, so this ends within as many rounds as there
  // are regions.
  for (int round = 0; round < 10000; ++round) {
    // Searched afresh each round, because a new door merges two regions and can change which is
    // the largest.
    const Regions r = FindRegions(w);
    if (r.largest == 0) return;
    bool opened = false;
    // The rectangle's outline is skipped, so no door is cut through its outer wall.
    for (int x = x1 + 1; x <= x2 - 1 && !opened; ++x)
      for (int y = y1 + 1; y <= y2 - 1 && !opened; ++y) {
        if (!w.OnMap(x, y)) continue;
        MapCell& c = w.Cell(x, y);
        if (c.Feature != 0 || w.TerrainOf(c).Solidity != 3) continue;
        bool main = false;
        int other = 0;
        for (const auto& d : kSide) {
          const int id = r.At(w, x + d[0], y + d[1]);
          if (id == r.largest) main = true;
          else if (id != 0) other = id;
        }
        // A useful wall has the largest region on one side and a different region on another; an
        // id of 0 does not count as a region.
        if (!main || other == 0) continue;
        c.Feature = kFeatureClosedDoor;
        // Param1 of 0 makes the door unlocked, and Param2 of 0 leaves it without a trap.
        c.Param1 = 0;
        c.Param2 = 0;
        // The wall under the door becomes floor, as the cell would otherwise still be solid once
        // the door is gone.
        c.Terrain = StyleTerrain(w.FloorStyles, 1, c.Terrain);
        opened = true;
      }
    if (!opened) return;
  }
}

}  // namespace

void FillWeightedTerrain(Game& g, IntList& Terrains, IntList& Weights) {
  WorldState& w = g.world;
  if (w.MapCells.empty() || Terrains.UBound() == 0) return;
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y)
      w.Cell(x, y).Terrain = static_cast<Byte>(WeightedPick(g, Terrains, Weights, 0));
}

void FloodReplaceTerrain(Game& g, Integer X, Integer Y, Integer Terrain) {
  WorldState& w = g.world;
  if (!w.OnMap(X, Y)) return;
  const Byte old = w.Cell(X, Y).Terrain;
  const auto now = static_cast<Byte>(Terrain);
  // Needed for the flood to end: with equal codes, recoloured cells would still match the old
  // terrain and be queued forever.
  if (old == now) return;
  w.Cell(X, Y).Terrain = now;
  std::vector<std::pair<int, int>> front{{X, Y}};
  std::vector<std::pair<int, int>> next;
  static constexpr int kOrder[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!front.empty()) {
    next.clear();
    for (const auto& [x, y] : front)
      for (const auto& d : kOrder) {
        const int nx = x + d[0], ny = y + d[1];
        if (!w.OnMap(nx, ny)) continue;
        MapCell& c = w.Cell(nx, ny);
        if (c.Terrain != old || c.Feature != 0) continue;
        // Recolouring at the moment of queueing also marks the cell as visited, so it cannot enter
        // the front twice.
        c.Terrain = now;
        next.emplace_back(nx, ny);
      }
    front.swap(next);
  }
}

void BuildWallMaze(Game& g, Integer Count, Byte X1, Byte Y1, Byte X2, Byte Y2) {
  WorldState& w = g.world;
  if (w.MapCells.empty()) return;
  const Byte baseFloor = StyleTerrain(w.FloorStyles, 1, kTerrainStoneFloor);
  for (int x = X1 + 1; x <= X2 - 1; ++x)
    for (int y = Y1 + 1; y <= Y2 - 1; ++y)
      if (w.OnMap(x, y)) w.Cell(x, y).Terrain = baseFloor;

  for (int line = 0; line < Count; ++line) {
    const auto start = RandomCellIn(g, X1, Y1, X2, Y2, kMazeStartMask);
    if (!start) continue;
    // Both steps stay 1 for about 2 lines in 100, giving a diagonal. Otherwise one step is zeroed,
    // with an even chance of a line along x or along y.
    int dx = 1, dy = 1;
    if (Chance(g) >= 0.02) {
      if (Chance(g) < 0.5) {
        dy = 0;
      } else {
        dx = 0;
      }
    }
    const Byte wall = StyleTerrain(w.WallStyles, static_cast<Integer>(RndIndex(g, w.WallStyles.UBound()) + 1), kTerrainStoneWall);
    w.Cell(start->X, start->Y).Terrain = wall;
    // Extends the line from its start in one direction until a 3.5% stop chance or an unfit cell
    // ends it, and returns the number of cells laid. Stopping at k = 4 means cells 1 to 3 were
    // built, hence k - 1.
    auto grow = [&](int sign) {
      int k = 1;
      for (;; ++k) {
        const bool more = Chance(g) >= 0.035;
        const int x = start->X + sign * k * dx;
        const int y = start->Y + sign * k * dy;
        if (!more || !CellFits(g, static_cast<Integer>(x), static_cast<Integer>(y), kMazeOpenMask)) break;
        w.Cell(x, y).Terrain = wall;
      }
      return k - 1;
    };
    const int a = grow(1);
    const int b = grow(-1);
    if (dx != 0 && dy != 0) continue;  // a diagonal line has no openings
    // Longer lines can get more doors, but at least one is tried. With a = 12, b = 10 and a draw
    // of 0.9, 0.9 * 24 * 0.1 is 2.16, giving 3.
    const int openings =
        static_cast<int>(IntFloor(static_cast<double>(LuckRnd(g, 0) * static_cast<Single>(a + b + 2)) * 0.1)) + 1;
    for (int o = 0; o < openings; ++o) {
      // Picks a cell of the line, the start included: with a = 3 and b = 2 the offset runs from -2
      // to 3.
      const Long off = RndIndex(g, a + b + 1) - b;
      AddDoor(g, 0, static_cast<Integer>(start->X + off * dx), static_cast<Integer>(start->Y + off * dy));
    }
  }

  const int blots = static_cast<int>(RndIndex(g, 5)) + 3;
  for (int b = 0; b < blots; ++b) {
    const auto at = RandomCellIn(g, X1, Y1, X2, Y2, kMazeOpenMask);
    if (!at) continue;
    const auto s = static_cast<Integer>(RndIndex(g, w.FloorStyles.UBound()) + 1);
    // The flood stops at walls and at features, so doors placed above separate the coloured areas.
    FloodReplaceTerrain(g, at->X, at->Y, StyleTerrain(w.FloorStyles, s, baseFloor));
  }

  OpenClosedParts(w, X1, Y1, X2, Y2);
  PlaceStairsInRooms(g);
}

void MarkEdgeExits(Game& g, Integer Target, Integer Arrival) {
  WorldState& w = g.world;
  if (w.MapCells.empty()) return;
  auto mark = [&](int x, int y) {
    MapCell& c = w.Cell(x, y);
    if (c.Feature != 0) return;
    c.Feature = -4;
    c.Param1 = Target;
    // The arrival cell is packed as x * 100 + y, so 1205 means x 12, y 5.
    c.Param3 = Arrival;
  };
  for (int x = 0; x <= w.MapMaxX; ++x) {
    mark(x, 0);
    mark(x, w.MapMaxY);
  }
  // The corners were handled by the loop over x, so this one leaves out both ends.
  for (int y = 1; y <= w.MapMaxY - 1; ++y) {
    mark(0, y);
    mark(w.MapMaxX, y);
  }
}

}  // namespace mv
