/*
 * Carves passages into a level and measures which of its cells hang together. One digger floods a
 * copy of the move grid outward from its target and then walks back down the numbers, painting
 * floor. The other cuts a biased random walk from each stair or exit, writes the stair, and once
 * all are placed lays straight paths from those still cut off. That last step relies on a flood
 * fill that labels the open regions and picks the largest. Cell indexes run down y first, so the
 * fills recover x by dividing by the column height and y by the remainder.
 */
#include "world/corridors.h"

#include <algorithm>
#include <cstdlib>

#include "core/game.h"
#include "core/random.h"
#include "world/levelgen_draws.h"
#include "world/map.h"
#include "world/rooms.h"

namespace mv {
namespace {

bool IsStairOrExit(Integer feature) { return feature == -4 || (feature >= 12 && feature <= 15); }

// One step of a walk: painting the base floor, or felling what the walk may
// fell (features without parameters, and apple trees).
void ClearForWalk(WorldState& w, MapCell& c, Integer clearMode) {
  if (clearMode != 0) {
    // A stair already written holds its target in Param1, so with a nonzero target a later walk
    // can cross it without erasing it.
    if (c.Param1 == 0 || c.Feature == 38) c.Feature = 0;
  } else {
    c.Terrain = StyleTerrain(w.FloorStyles, 1, c.Terrain);
  }
}

// Joins a stair or exit that the largest region does not reach by a straight
// path to the nearest reached cell.  No draws.
void JoinByStraightPath(WorldState& w, int sx, int sy, Integer clearMode) {
  // Labelled afresh on each call, because a path laid for an earlier stair may already have joined
  // this one or changed which region is largest.
  const Regions r = FindRegions(w);
  if (r.largest == 0) return;
  const bool exit = w.Cell(sx, sy).Feature == -4;
  // An exit needs only a reached neighbour, since its own border cell may stay solid; a stair must
  // itself lie in the region.
  if (exit ? r.Touches(w, sx, sy) : r.Reached(w, sx, sy)) return;
  const std::optional<Point> to =
      NearestReachedCell(w.MapMaxX, w.MapMaxY, sx, sy, [&](int x, int y) { return r.Reached(w, x, y); });
  if (!to) return;
  const int tx = to->X, ty = to->Y;
  // Diagonal steps first, then straight, like a walker heading for the cell.
  int x = sx, y = sy;
  // The endpoint is the stair or exit itself: its feature is never cleared, and under an exit the
  // terrain is kept too.
  auto open = [&](int cx, int cy, bool endpoint) {
    MapCell& c = w.Cell(cx, cy);
    if (!endpoint) ClearForWalk(w, c, clearMode);
    // A walk that fells trees leaves the ground as it is; where that ground
    // is not open, the base floor is laid.
    if (w.TerrainOf(c).Solidity != 0 && !(endpoint && exit)) c.Terrain = StyleTerrain(w.FloorStyles, 1, c.Terrain);
  };
  open(x, y, true);
  while (x != tx || y != ty) {
    // Each comparison pair yields -1, 0 or 1, so both axes close in together. From (2,2) to (5,3)
    // the walk opens (3,3) and (4,3), then stops before (5,3), which is open already.
    x += (tx > x) - (tx < x);
    y += (ty > y) - (ty < y);
    if (x == tx && y == ty) break;
    open(x, y, false);
  }
}

}  // namespace

// Cells off the map, or past the end of the labels, read as 0, so callers may probe neighbours
// over the edge without checking first.
int Regions::At(const WorldState& w, int x, int y) const {
  if (!w.OnMap(x, y)) return 0;
  const std::size_t i = w.CellIndex(x, y);
  return i < label.size() ? label[i] : 0;
}

bool Regions::Touches(const WorldState& w, int x, int y) const {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (Reached(w, x + dx, y + dy)) return true;
  return false;
}

// A cell is marked when it is pushed rather than when it is popped, so none enters the list twice
// and the loop ends.
std::vector<bool> ReachedFrom(const WorldState& w, int x, int y) {
  std::vector<bool> seen(w.MapCells.size(), false);
  std::vector<std::size_t> todo;
  auto visit = [&](int cx, int cy) {
    if (!IsOpenForRegions(w, cx, cy) || seen[w.CellIndex(cx, cy)]) return;
    seen[w.CellIndex(cx, cy)] = true;
    todo.push_back(w.CellIndex(cx, cy));
  };
  visit(x, y);
  while (!todo.empty()) {
    const std::size_t i = todo.back();
    todo.pop_back();
    // With MapMaxY 38 a column holds 39 cells: index 83 gives x = 83 / 39 = 2 and y = 83 % 39 = 5.
    const int cx = static_cast<int>(i / (w.MapMaxY + 1u));
    const int cy = static_cast<int>(i % (w.MapMaxY + 1u));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) visit(cx + dx, cy + dy);
  }
  return seen;
}

bool IsOpenForRegions(const WorldState& w, int x, int y) {
  if (!w.OnMap(x, y)) return false;
  const MapCell& c = w.Cell(x, y);
  // Doors are accepted before any solidity is looked at, so a closed or secret door joins the two
  // sides into one region.
  if (c.Feature == -1 || c.Feature == kFeatureClosedDoor || c.Feature == kFeatureOpenDoor) return true;
  return w.TerrainOf(c).Solidity == 0 && w.FeatureOf(c).Solidity == 0;
}

Regions FindRegions(const WorldState& w) {
  Regions r;
  r.label.assign(w.MapCells.size(), 0);
  // Element 0 is a placeholder, so that the first region gets label 1 and 0 can mean closed or not
  // yet visited.
  r.size.assign(1, 0);
  if (w.MapCells.empty()) return r;
  std::vector<std::size_t> stack;
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      if (r.label[w.CellIndex(x, y)] != 0 || !IsOpenForRegions(w, x, y)) continue;
      const int id = static_cast<int>(r.size.size());
      r.size.push_back(0);
      r.label[w.CellIndex(x, y)] = id;
      stack.assign(1, w.CellIndex(x, y));
      while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        ++r.size[static_cast<std::size_t>(id)];
        const int cx = static_cast<int>(i / (w.MapMaxY + 1u));
        const int cy = static_cast<int>(i % (w.MapMaxY + 1u));
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) {
            const int nx = cx + dx, ny = cy + dy;
            if (!w.OnMap(nx, ny)) continue;
            const std::size_t j = w.CellIndex(nx, ny);
            if (r.label[j] != 0 || !IsOpenForRegions(w, nx, ny)) continue;
            r.label[j] = id;
            stack.push_back(j);
          }
      }
      // The strict comparison lets the region found first, with x outer and y inner, win a tie.
      if (r.largest == 0 || r.size[static_cast<std::size_t>(id)] > r.size[static_cast<std::size_t>(r.largest)]) r.largest = id;
    }
  return r;
}

void WriteStairSlot(WorldState& w, const StairSlot& slot, int x, int y) {
  MapCell& c = w.Cell(x, y);
  c.Feature = slot.Feature;
  // Two numbers share one parameter: branch 3, depth 2 becomes 302, and arrival (72, 32) becomes
  // 7232 below. The second number must stay under 100 or it would run into the first.
  c.Param1 = IntegerOf(static_cast<long long>(slot.TargetBranch) * 100 + slot.TargetDepth);
  c.Param2 = slot.Entry;
  c.Param3 = IntegerOf(static_cast<long long>(slot.ArrivalX) * 100 + slot.ArrivalY);
}

void DigCorridor(Game& g, Integer FromX, Integer FromY, Integer ToX, Integer ToY) {
  WorldState& w = g.world;
  // Both grids are indexed by map cell, so a move grid that does not match the map's size ends the
  // call with nothing dug.
  if (!w.OnMap(FromX, FromY) || !w.OnMap(ToX, ToY) || w.MoveGrid.Size() != w.MapCells.size()) return;
  const int maxX = w.MapMaxX;
  const int maxY = w.MapMaxY;
  // The flood overwrites its grid with wave numbers, so it works on a copy and MoveGrid stays as
  // it was.
  w.WaveGrid = w.MoveGrid;
  LevelGrid& wave = w.WaveGrid;

  // The wave from the target; the border never takes part.  The fronts grow
  // as they need (on wide open maps past 600 cells).
  wave(ToX, ToY) = 0;
  std::vector<std::pair<int, int>> front{{ToX, ToY}};
  std::vector<std::pair<int, int>> next;
  Integer n = 0;
  // Wave numbers stop at 480, below the diggable values, so a numbered cell is not visited twice
  // and a source still above 480 is one not reached. The loop ends as soon as the source has its
  // number.
  do {
    ++n;
    next.clear();
    for (const auto& [x, y] : front) {
      auto visit = [&](int nx, int ny) {
        if (wave(nx, ny) >= kDiggable) {
          wave(nx, ny) = n;
          next.emplace_back(nx, ny);
        }
      };
      if (x - 1 > 0) visit(x - 1, y);
      if (x + 1 < maxX) visit(x + 1, y);
      if (y - 1 > 0) visit(x, y - 1);
      if (y + 1 < maxY) visit(x, y + 1);
    }
    front.swap(next);
  } while (wave(FromX, FromY) > kWaveLimit && n < kWaveLimit);
  // Terrain changes only in the walk back, so giving up here leaves the level untouched.
  if (wave(FromX, FromY) > kWaveLimit) return;

  // The walk back, each step to a lower wave number; after a stall any cell
  // below 550 will do.  Bounded, since a stall can lead off the numbered cells.
  int cx = FromX, cy = FromY;
  int dx = 0, dy = 0;
  Integer limit = kWaveLimit;
  IntList values;
  IntList weights;
  const Byte floor = StyleTerrain(w.FloorStyles, 1, kTerrainStoneFloor);
  for (int step = 0; step < kWalkBackLimit; ++step) {
    values.Reset();
    weights.Reset();
    // Going straight on weighs 20 against 5 or 6 for a turn, which keeps corridors from
    // zigzagging. Before the first move dx and dy are both 0, so no direction is favoured.
    auto candidate = [&](int code, int nx, int ny, int sx, int sy, int weight) {
      if (wave(nx, ny) >= limit) return;
      values.Append(static_cast<Integer>(code));
      weights.Append(static_cast<Integer>((sx == dx && sy == dy) ? 20 : weight));
    };
    if (cx - 1 >= 0) candidate(0, cx - 1, cy, -1, 0, 6);
    if (cx + 1 <= maxX) candidate(1, cx + 1, cy, 1, 0, 6);
    if (cy - 1 > 0) candidate(2, cx, cy - 1, 0, -1, 6);
    if (cy + 1 <= maxY) candidate(3, cx, cy + 1, 0, 1, 5);
    // A stalled pass moves nowhere; it only raises the limit, repaints its cell and uses up one of
    // the 1000 steps.
    if (values.UBound() == 0) {
      limit = 550;
    } else {
      static constexpr int kDx[] = {-1, 1, 0, 0};
      static constexpr int kDy[] = {0, 0, -1, 1};
      const Integer code = WeightedPick(g, values, weights, 0);
      dx = kDx[code];
      dy = kDy[code];
      cx += dx;
      cy += dy;
      // The next cell must be numbered strictly lower, so the walk cannot turn back on itself
      // while it follows the wave.
      limit = wave(cx, cy);
    }
    w.Cell(cx, cy).Terrain = floor;
    // For a target at (10,5) the walk ends on (9,5), where the distance is 1; coming from farther
    // off, it leaves the target cell itself unpainted.
    if (std::abs(cx - ToX) + std::abs(cy - ToY) < 2) break;
  }
}

void RandomWalkPath(Game& g, Integer X, Integer Y, Integer Steps, Integer ClearMode) {
  WorldState& w = g.world;
  if (!w.OnMap(X, Y)) return;
  const int maxX = w.MapMaxX;
  const int maxY = w.MapMaxY;
  int x = X, y = Y;
  // The start cell is cleared whatever stands there: the caller writes its
  // stairs or exit on it afterwards.
  if (ClearMode != 0) {
    w.Cell(x, y).Feature = 0;
  } else {
    ClearForWalk(w, w.Cell(x, y), ClearMode);
  }
  int dx = 0, dy = 0;
  IntList values;
  IntList weights;
  for (int s = 0; s < Steps; ++s) {
    values.Reset();
    weights.Reset();
    auto candidate = [&](int code, int sx, int sy) {
      // Once moving, straight on weighs 200, each turn 30 and turning back 15. With all four ways
      // open that is 200 out of 275, so paths run long with occasional bends.
      int weight = 30;
      if (sx == dx && sy == dy) weight = 200;
      else if (sx == -dx && sy == -dy && (dx != 0 || dy != 0)) weight = 15;
      values.Append(static_cast<Integer>(code));
      weights.Append(static_cast<Integer>(weight));
    };
    // On a side border only the inward step is offered: from (0,7) just the move to (1,7). A
    // corner fails both outer tests, so a walk from there ends with only its start cell cleared.
    if (y > 0 && y < maxY) {
      if (x > 1) candidate(0, -1, 0);
      if (x + 1 < maxX) candidate(1, 1, 0);
    }
    if (x > 0 && x < maxX) {
      if (y > 1) candidate(2, 0, -1);
      if (y + 1 < maxY) candidate(3, 0, 1);
    }
    if (values.UBound() == 0) return;  // a map too small to walk on
    static constexpr int kDx[] = {-1, 1, 0, 0};
    static constexpr int kDy[] = {0, 0, -1, 1};
    const Integer code = WeightedPick(g, values, weights, 0);
    dx = kDx[code];
    dy = kDy[code];
    x += dx;
    y += dy;
    ClearForWalk(w, w.Cell(x, y), ClearMode);
  }
}

void PlaceStairsWithPaths(Game& g, Integer Steps, Integer ClearMode) {
  WorldState& w = g.world;
  if (w.MapCells.empty()) return;
  w.LevelFlags |= kLevelOpenAir;
  std::vector<std::pair<int, int>> placed;
  for (int s = 1; s <= kStairSlots; ++s) {
    const StairSlot& slot = w.StairSlots[static_cast<std::size_t>(s)];
    if (slot.Feature == 0) continue;
    std::optional<Point> at;
    if (slot.Feature == -4) {
      // Two exits drawn onto one border cell would lose one of them.
      for (int t = 0; t < kRandomCellTries && !at; ++t) {
        const Point p = RandomEdgeCell(g);
        if (w.OnMap(p.X, p.Y) && !IsStairOrExit(w.Cell(p.X, p.Y).Feature)) at = p;
      }
    } else {
      at = RandomCell(g, CellTest::NoFeature);
    }
    // A request for which no cell was found is dropped, and the level goes without that stair.
    if (!at) continue;
    // The length varies around Steps: with Steps 100, a draw of 0.5 gives floor(0.75 * 100) = 75.
    const auto steps = IntegerOf(IntFloor((Chance(g) + 0.25) * Steps));
    RandomWalkPath(g, at->X, at->Y, steps, ClearMode);
    WriteStairSlot(w, slot, at->X, at->Y);
    placed.emplace_back(at->X, at->Y);
  }
  // Joining waits until all walks are cut, since a later walk may connect an earlier stair and
  // spare it a straight path.
  for (const auto& [x, y] : placed) JoinByStraightPath(w, x, y, ClearMode);
}

}  // namespace mv
