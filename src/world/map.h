#pragma once
// The level grid: cells (0..MapMaxX) x (0..MapMaxY) of the current level.
#include <vector>

#include "platform/types.h"

namespace mv {

struct MapCell {
  Byte Explored = 0;
  Byte Terrain = 0;
  Integer Feature = 0;
  Integer Pile = 0;
  Integer Occupant = 0;
  Integer SeenTerrain = 0;
  Integer SeenFeature = 0;
  Integer SeenItem = -1;
  Integer SeenOccupant = -1000;
  Integer Overlay = 0;
  Integer Flags = 1;
  Integer Param1 = 0;
  Integer Param2 = 0;
  Integer Param3 = 0;
  Integer Param4 = 0;
  Byte ZoneNo = 0;
};

// MapCell.Flags bits.
inline constexpr Integer kCellOutOfView = 1;
inline constexpr Integer kCellCursor = 2;
inline constexpr Integer kCellPileOfMany = 8;

struct WorldState {
  Byte MapMaxX = 0;
  Byte MapMaxY = 0;
  std::vector<MapCell> MapCells;  // row-major by x: index x * (MapMaxY + 1) + y
  Integer CurBranch = 1;
  Integer CurDepth = 99;
  long FovCount = 0;  // how often the field of view was recomputed

  bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x <= MapMaxX && y <= MapMaxY && !MapCells.empty(); }
  MapCell& Cell(int x, int y) { return MapCells[static_cast<std::size_t>(x * (MapMaxY + 1) + y)]; }
  const MapCell& Cell(int x, int y) const { return MapCells[static_cast<std::size_t>(x * (MapMaxY + 1) + y)]; }
  // A fresh grid of (w + 1) x (h + 1) cells of terrain `fill` (the cell part of InitMap).
  void Allocate(Byte w, Byte h, Byte fill) {
    MapMaxX = w;
    MapMaxY = h;
    MapCells.assign(static_cast<std::size_t>((w + 1) * (h + 1)), MapCell{});
    for (auto& c : MapCells) c.Terrain = fill;
  }
};

}  // namespace mv
