#pragma once
// The corridor half of the level builders' toolkit: the corridor digger that
// joins room doors, the random walk that cuts paths from stairs, the stairs
// of open-air levels, and the open regions the joining steps go by.
#include <cstddef>
#include <optional>
#include <vector>

#include "core/points.h"
#include "platform/types.h"

namespace mv {

struct Game;
struct WorldState;
struct StairSlot;

// How many cells one wave of the digger numbers at most, and how far back
// the walk goes at most.
inline constexpr Integer kWaveLimit = 480;
inline constexpr int kWalkBackLimit = 1000;

// A floor corridor (the base floor) from near (FromX, FromY) to a cell next
// to (ToX, ToY), through cells whose MoveGrid value is 501 or more.  Nothing
// is dug when the source is not reached within 480 waves.
void DigCorridor(Game& g, Integer FromX, Integer FromY, Integer ToX, Integer ToY);

// A random walk of Steps steps from (X, Y) that stays off the border:
// ClearMode not 0 fells the trees and other features without parameters on
// its way, ClearMode 0 paints the base floor.
void RandomWalkPath(Game& g, Integer X, Integer Y, Integer Steps, Integer ClearMode);

// Makes the level open-air and puts every requested stair slot on a random
// cell (an edge exit on a border cell), walking a path from it.  A stair or
// exit the largest open region does not reach is then joined to it by a
// straight path.
void PlaceStairsWithPaths(Game& g, Integer Steps, Integer ClearMode);

// The open regions of the level: 8-neighbour steps between cells of terrain
// and feature solidity 0, doors (closed, open, secret) counting as open.
struct Regions {
  std::vector<int> label;  // by WorldState::CellIndex; 0 closed, else the region
  std::vector<int> size;   // cells of each region, by label (element 0 unused)
  int largest = 0;         // the label of the largest region; 0 when none

  int At(const WorldState& w, int x, int y) const;
  bool Reached(const WorldState& w, int x, int y) const { return largest != 0 && At(w, x, y) == largest; }
  // The cell or one of its eight neighbours is in the largest region (how an
  // exit on the border counts).
  bool Touches(const WorldState& w, int x, int y) const;
};
bool IsOpenForRegions(const WorldState& w, int x, int y);
Regions FindRegions(const WorldState& w);

// The cells a walker reaches from (x, y) in 8-neighbour steps over the cells
// IsOpenForRegions counts open, by WorldState::CellIndex; none when (x, y)
// itself is not open.
std::vector<bool> ReachedFrom(const WorldState& w, int x, int y);

// The cell nearest (x, y) in king's steps for which `reached`(x, y) holds, the
// first found with x outer and y inner; none when there is no such cell.  The
// joining paths walk from a cut-off cell to it.
template <class Reached>
std::optional<Point> NearestReachedCell(int maxX, int maxY, int x, int y, Reached reached) {
  int best = -1;
  std::optional<Point> at;
  for (int cx = 0; cx <= maxX; ++cx)
    for (int cy = 0; cy <= maxY; ++cy) {
      if (!reached(cx, cy)) continue;
      const int dx = cx > x ? cx - x : x - cx;
      const int dy = cy > y ? cy - y : y - cy;
      const int d = dx > dy ? dx : dy;
      if (best < 0 || d < best) {
        best = d;
        at = Point{static_cast<Integer>(cx), static_cast<Integer>(cy)};
      }
    }
  return at;
}

// Writes a stair slot's feature and its parameters into the cell.
void WriteStairSlot(WorldState& w, const StairSlot& slot, int x, int y);

}  // namespace mv
