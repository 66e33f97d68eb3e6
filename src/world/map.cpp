/*
 * Creates an empty level and keeps its movement grids in step with its cells. InitMap clears what
 * belonged to the old level and then sizes the new one through ResetGrid. The movement grids stay
 * at 0 until RebuildMoveGrids fills them, so that call must follow once the cells are built.
 */
#include "world/map.h"

#include <algorithm>

#include "core/game.h"

namespace mv {

void WorldState::ResetGrid(Byte w, Byte h, Byte fill) {
  MapMaxX = w;
  MapMaxY = h;
  MapCell fresh;
  fresh.Terrain = fill;
  // The sums are done in int, so a side of 255 gives 256 cells without wrapping.
  MapCells.assign(static_cast<std::size_t>((w + 1) * (h + 1)), fresh);
  WaveGrid.Assign(w, h, 0);
  MoveGrid.Assign(w, h, 0);
  MoveGridDoors.Assign(w, h, 0);
  Zones.assign(1, Zone{.Style = 1});
  // A lake level is walled in, so that nothing swims off its edge.
  if (fill == kTerrainWater) {
    for (int x = 0; x <= w; ++x) {
      Cell(x, 0).Terrain = kTerrainStoneWall;
      Cell(x, h).Terrain = kTerrainStoneWall;
    }
    for (int y = 0; y <= h; ++y) {
      Cell(0, y).Terrain = kTerrainStoneWall;
      Cell(w, y).Terrain = kTerrainStoneWall;
    }
  }
  PlaceRect = LevelRect{1, 1, static_cast<Integer>(w - 1), static_cast<Integer>(h - 1)};
  Path.Fit(MapCells.size());
}

void PathScratch::Fit(std::size_t n) {
  cells.assign(n, PathCell{});
  // Old stamps are meaningless after a resize, so marks and counters restart together from 0.
  stamp = 0;
  probeMark.assign(n, 0);
  probeStamp = 0;
  for (auto& list : open) list.assign(3 * n + 8, 0);
  probe.reserve(96);  // the dead-end flood stops past 64 cells
  wave.reserve(n);
  nextWave.reserve(n);
}

void InitMap(Game& g, Integer W, Integer H, Integer Fill) {
  // Monsters are destroyed while the old grid still exists.
  for (int i = 1; i <= kMonsterSlots; ++i) g.combat.MonsterSlots[static_cast<std::size_t>(i)].Destroy();
  g.world.MonsterCount = 0;
  g.piles.FloorPiles.Clear();
  g.core.LevelEvents.Reset();
  auto toByte = [](Integer v) { return static_cast<Byte>(std::clamp<int>(v, 0, 255)); };
  g.world.ResetGrid(toByte(W), toByte(H), toByte(Fill));
}

Integer MoveGridValue(const WorldState& w, const MapCell& c, bool doors) {
  if (c.Feature == kFeatureClosedDoor) return (doors && c.Param1 == 0) ? 503 : 500;
  // The more solid of terrain and feature decides: floor of 0 under a feature of 2 gives 501.
  const int solidity = std::max(w.TerrainOf(c).Solidity, w.FeatureOf(c).Solidity);
  return static_cast<Integer>(503 - solidity);
}

void RebuildMoveGrids(WorldState& w) {
  // A grid is reallocated only when its cell count differs.
  if (w.MoveGrid.Size() != w.MapCells.size()) w.MoveGrid.Assign(w.MapMaxX, w.MapMaxY, 0);
  if (w.MoveGridDoors.Size() != w.MapCells.size()) w.MoveGridDoors.Assign(w.MapMaxX, w.MapMaxY, 0);
  if (w.MapCells.empty()) return;
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      w.MoveGrid(x, y) = MoveGridValue(w, c, false);
      w.MoveGridDoors(x, y) = MoveGridValue(w, c, true);
    }
}

}  // namespace mv
