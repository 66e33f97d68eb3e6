#pragma once
// The current level: its grid of cells (0..MapMaxX) x (0..MapMaxY), the zones,
// the stair requests, the three movement grids, the level parameters stored with
// the level, and the live terrain and feature tables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "content/cell_kinds.h"
#include "core/points.h"
#include "platform/types.h"
#include "world/prefabs.h"

namespace mv {

struct Game;

// One cell.  The level file stores these fields packed in this order.
struct MapCell {
  Byte Explored = 0;         // 1 once the cell has been in view
  Byte Terrain = 0;          // TerrainTable code
  Integer Feature = 0;       // FeatureTable code; 0 none, below 0 hidden
  Integer Pile = 0;          // first item slot of the floor pile; 0 none
  Integer Occupant = 0;      // OccupantCode
  Integer SeenTerrain = 0;   // remembered tiles
  Integer SeenFeature = 0;
  Integer SeenItem = -1;     // -1 none
  Integer SeenOccupant = -1000;  // 1 a creature was seen, 0 faded, -1 just left, -1000 fresh
  Integer Overlay = 0;       // missile, beam or area picture; 0 none
  Integer Flags = 1;         // kCell* bits
  Integer Param1 = 0;
  Integer Param2 = 0;
  Integer Param3 = 0;
  Integer Param4 = 0;
  Byte ZoneNo = 0;           // index into Zones; 0 outside every zone
};
inline constexpr std::size_t kPackedCellBytes = 29;

// MapCell.Flags bits.
inline constexpr Integer kCellOutOfView = 1;
inline constexpr Integer kCellCursor = 2;
inline constexpr Integer kCellPileOfMany = 8;

// One rectangle of the level.
struct Zone {
  Byte X1 = 0;
  Byte Y1 = 0;
  Byte X2 = 0;
  Byte Y2 = 0;
  Integer ZoneType = 0;  // 0 room, -1 removes monsters, 3 tomb trap, 4 corpse, 5 sealed tomb, 6 end, 10 shop
  std::array<Byte, 6> DoorX{};
  std::array<Byte, 6> DoorY{};
  Byte Connected = 0;  // bit k: door k + 1 has its corridor
  Byte DoorCount = 0;
  Byte Style = 0;      // index into WallStyles and FloorStyles
};
inline constexpr std::size_t kPackedZoneBytes = 21;

// A stair or exit a builder asks for.
struct StairSlot {
  Integer Feature = 0;  // 12 or 14 down, 13 or 15 up, -4 edge exit, 0 empty
  Byte TargetBranch = 0;
  Integer TargetDepth = 0;
  Byte ArrivalX = 0;  // (0, 0): search the matching stairs
  Byte ArrivalY = 0;
  Byte Entry = 0;
};
inline constexpr int kStairSlots = 6;

struct LevelRect {
  Integer X1 = 0;
  Integer Y1 = 0;
  Integer X2 = 0;
  Integer Y2 = 0;
};

// An Integer grid with the bounds of the level grid, laid out like MapCells.
class LevelGrid {
 public:
  void Assign(Byte maxX, Byte maxY, Integer value) {
    height_ = maxY + 1;
    width_ = maxX + 1;
    cells_.assign(static_cast<std::size_t>(width_ * height_), value);
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Unchecked: the caller keeps (x, y) on the grid.
  Integer& operator()(int x, int y) { return cells_[static_cast<std::size_t>(x * height_ + y)]; }
  Integer operator()(int x, int y) const { return cells_[static_cast<std::size_t>(x * height_ + y)]; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t Size() const { return cells_.size(); }
  Integer* Data() { return cells_.data(); }
  const Integer* Data() const { return cells_.data(); }

 private:
  std::vector<Integer> cells_;
  int width_ = 0;
  int height_ = 0;
};

// One cell's state in a path search, stamped with the search it belongs to,
// so that no search has to clear the grid first.
struct PathCell {
  std::uint32_t stamp = 0;  // the search's stamp once reached, stamp + 1 once settled
  Integer dist = 0;         // steps from the goal, while the stamp is the search's
};

// Reusable buffers of the path search, sized with the level, so that a search
// allocates nothing.
struct PathScratch {
  std::vector<PathCell> cells;
  std::uint32_t stamp = 0;
  std::array<std::vector<std::uint32_t>, 3> open;  // stacks of cells to expand, by estimate modulo 3
  std::vector<std::uint32_t> probeMark;  // the mover's side of the dead-end test
  std::uint32_t probeStamp = 0;
  std::vector<std::uint32_t> probe;
  std::vector<std::uint16_t> wave;  // the wave search's two wave lists
  std::vector<std::uint16_t> nextWave;

  // Sizes the buffers for a level of `cells` cells.  A search pushes each
  // cell at most three times (its distance can only shrink twice after the
  // first estimate), so three times the cells, and a little, always suffice.
  void Fit(std::size_t cells);
};

// What the memory of a cell shows of its floor pile: the picture of the top
// item, and whether the pile holds two or more items.  Set by the item store.
using PileSightFn = std::function<Integer(Integer pile, bool& several)>;

struct WorldState {
  Byte MapMaxX = 0;
  Byte MapMaxY = 0;
  std::vector<MapCell> MapCells;  // index x * (MapMaxY + 1) + y
  std::vector<Zone> Zones = std::vector<Zone>(1, Zone{.Style = 1});  // element 0: outside every zone
  IdList WallStyles;   // terrain codes by style, from 1
  IdList FloorStyles;
  std::array<StairSlot, kStairSlots + 1> StairSlots{};  // 1..6
  LevelRect PlaceRect;
  LevelGrid MoveGrid;       // 503 minus solidity, 500 blocked and closed doors
  LevelGrid MoveGridDoors;  // the same, with unlocked closed doors 503
  LevelGrid WaveGrid;       // scratch of the corridor digger and the literal path search

  // Level parameters, stored with the level.
  Long LevelValue1 = 0;
  Long LevelValue2 = 0;
  Byte ItemLevelMin = 0;
  Byte ItemLevelMax = 0;
  Integer DefaultMaterialCode = 115;
  Byte MonsterLevel = 0;
  Single MonGenChance = 0.0f;
  Long LevelFlags = 0;
  Single FarLevelChance = 0.0f;
  Single UniqueChance = 0.0f;
  // Not stored with the level; the densities and the door-trap chance keep
  // the values of the level built before until a builder sets them.
  Single HerbChance = 0.0f;  // chance that one population plants 2..5 herb patches
  Integer ItemDensity = 0;   // per 3200 cells of a populated area
  Integer MonsterDensity = 0;
  Integer TrapDensity = 0;
  Integer CacheDensity = 0;
  Single DoorTrapChance = 0.0f;  // chance that a new door is locked and trapped
  Byte MonsterCount = 0;  // the live monster slots
  // The slot PlaceMonster made last; after a group, its leader; 0 when the
  // last request made nothing.
  Integer LastMonster = 0;
  IdList LevelMonTypes;
  IdList LevelMonWeights;

  // The level in memory: branch and depth, both 0 before the first level.
  Byte CurBranch = 0;
  Byte CurDepth = 0;
  bool OnWorldMap() const { return CurBranch == 1 && CurDepth == 99; }

  // The live terrain and feature tables: the rows of the content tables, of
  // which entering a level changes the BlocksSight of the trees 3 and 4.
  TerrainKinds TerrainTable = DefaultTerrainKinds();
  FeatureKinds FeatureTable = DefaultFeatureKinds();

  // The level builders' toolkit: the room pieces of LevelGen.dat (read once
  // at game start) and the room placer's piece in hand.  Not stored with the
  // level.
  std::vector<Prefab> Prefabs;
  Integer PrefabIndex = 0;  // 0-based index of the piece being stamped
  Integer PrefabWidth = 0;
  Integer PrefabHeight = 0;
  Integer PrefabDoorCount = 0;

  PileSightFn PileSight;
  long FovCount = 0;  // how often the field of view was recomputed
  PathScratch Path;

  bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x <= MapMaxX && y <= MapMaxY && !MapCells.empty(); }
  std::size_t CellIndex(int x, int y) const { return static_cast<std::size_t>(x * (MapMaxY + 1) + y); }
  MapCell& Cell(int x, int y) { return MapCells[CellIndex(x, y)]; }
  const MapCell& Cell(int x, int y) const { return MapCells[CellIndex(x, y)]; }
  const CellKind& TerrainOf(const MapCell& c) const { return TerrainTable[c.Terrain]; }
  const CellKind& FeatureOf(const MapCell& c) const { return FeatureTable[c.Feature]; }
  bool BlocksSight(const MapCell& c) const { return TerrainOf(c).BlocksSight == 1 || FeatureOf(c).BlocksSight == 1; }

  // The grid part of InitMap: a fresh level of (w + 1) x (h + 1) cells of
  // terrain `fill`, water levels rimmed with stone wall, movement grids all 0,
  // zone 0 alone, the placement rectangle one cell inside the border.
  void ResetGrid(Byte w, Byte h, Byte fill);
  void Allocate(Byte w, Byte h, Byte fill) { ResetGrid(w, h, fill); }
};

// Makes an empty current level of (W + 1) x (H + 1) cells of terrain Fill.
// W and H are cut to 0..255 and Fill to a terrain byte.
void InitMap(Game& g, Integer W, Integer H, Integer Fill);

// Rebuilds MoveGrid and MoveGridDoors from the cells (on every level entry).
void RebuildMoveGrids(WorldState& w);

// The value a cell gets in MoveGrid (doors false) or MoveGridDoors (doors true).
Integer MoveGridValue(const WorldState& w, const MapCell& c, bool doors);

}  // namespace mv
