#pragma once
// What a freshly built level must hold whatever built it, worked out here on
// its own rather than with the game's path search: which cells a walker
// reaches, where the way back from another level puts the player, and whether
// the creatures and the cells that name them agree.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_state.h"
#include "combat/monster.h"
#include "core/game.h"
#include "world/map.h"

namespace mv::test {

inline constexpr Integer kOracleSecretDoor = -1;
inline constexpr Integer kOracleClosedDoor = 1;
inline constexpr Integer kOracleEdgeExit = -4;
inline constexpr Integer kOracleEntrance = -5;

// A walker steps onto open ground (terrain and feature of solidity 0) and
// through doors, closed or secret, whatever they stand in.
inline bool OracleWalkable(const WorldState& w, const MapCell& c) {
  if (c.Feature == kOracleClosedDoor || c.Feature == kOracleSecretDoor) return true;
  return w.TerrainTable[c.Terrain].Solidity == 0 && w.FeatureTable[c.Feature].Solidity == 0;
}

inline bool OracleStairs(Integer feature) { return feature >= 12 && feature <= 15; }

// A cell that leads to another level: stairs, an edge exit, a world-map entrance.
inline bool OracleWayOut(Integer feature) {
  return OracleStairs(feature) || feature == kOracleEdgeExit || feature == kOracleEntrance;
}

// The cells reached from `from` in king's steps over walkable cells, by cell
// index (x * (MapMaxY + 1) + y); all false when `from` is off the grid or
// not walkable.  Each cell is queued once, so it ends with the grid.
inline std::vector<bool> OracleReach(const WorldState& w, Point from) {
  std::vector<bool> seen(w.MapCells.size(), false);
  if (!w.OnMap(from.X, from.Y) || !OracleWalkable(w, w.Cell(from.X, from.Y))) return seen;
  std::vector<Point> todo{from};
  seen[w.CellIndex(from.X, from.Y)] = true;
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = p.X + dx;
        const int y = p.Y + dy;
        if (!w.OnMap(x, y) || seen[w.CellIndex(x, y)] || !OracleWalkable(w, w.Cell(x, y))) continue;
        seen[w.CellIndex(x, y)] = true;
        todo.push_back(Point{static_cast<Integer>(x), static_cast<Integer>(y)});
      }
  }
  return seen;
}

// Whether a walker who reached `reach` gets to the cell: onto it, or, for an
// edge exit (a wall one walks into), beside it.
inline bool OracleGetsTo(const WorldState& w, const std::vector<bool>& reach, Point at) {
  if (!w.OnMap(at.X, at.Y)) return false;
  if (reach[w.CellIndex(at.X, at.Y)]) return true;
  if (w.Cell(at.X, at.Y).Feature != kOracleEdgeExit) return false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (w.OnMap(at.X + dx, at.Y + dy) && reach[w.CellIndex(at.X + dx, at.Y + dy)]) return true;
  return false;
}

// Every way out of the level, row by row.
inline std::vector<Point> OracleWaysOut(const WorldState& w) {
  std::vector<Point> out;
  for (int y = 0; y <= w.MapMaxY; ++y)
    for (int x = 0; x <= w.MapMaxX; ++x)
      if (OracleWayOut(w.Cell(x, y).Feature)) out.push_back(Point{static_cast<Integer>(x), static_cast<Integer>(y)});
  return out;
}

// Of `targets`, those a walker starting on `from` never gets to.
inline std::vector<Point> OracleUnreached(const WorldState& w, Point from, const std::vector<Point>& targets) {
  const std::vector<bool> reach = OracleReach(w, from);
  std::vector<Point> out;
  for (const Point& t : targets)
    if (!OracleGetsTo(w, reach, t)) out.push_back(t);
  return out;
}

// Where a player coming from level `fromId` by entry `entry` arrives when no
// cell is given: on the stairs that lead back with that entry, or one step in
// from such an edge exit (in on both axes from a corner); the last match in
// row order wins, and stairs end their row.  None when nothing matches.
inline std::optional<Point> OracleArrival(const WorldState& w, Integer fromId, Integer entry) {
  std::optional<Point> at;
  const auto in = [](int v, int max) { return v == 0 ? 1 : v == max ? max - 1 : v; };
  for (int y = 0; y <= w.MapMaxY; ++y)
    for (int x = 0; x <= w.MapMaxX; ++x) {
      const MapCell& c = w.Cell(x, y);
      if (c.Param1 != fromId || c.Param2 != entry) continue;
      if (OracleStairs(c.Feature)) {
        at = Point{static_cast<Integer>(x), static_cast<Integer>(y)};
        break;
      }
      if (c.Feature == kOracleEdgeExit)
        at = Point{static_cast<Integer>(in(x, w.MapMaxX)), static_cast<Integer>(in(y, w.MapMaxY))};
    }
  return at;
}

// Whether occupant code `code` names monster slot `s` (alone, or one of two
// sharing the cell; a cell of the player and a monster names it too).
inline bool OracleNames(Integer code, int s) {
  if (code == s) return true;
  if (code > 160) return code % 160 == s || code / 160 == s;
  if (code < -1) return -code - 10 == s;
  return false;
}

// The monster slots a code names; the player is none of them.
inline std::vector<int> OracleNamed(Integer code) {
  if (code >= 1 && code < 160) return {code};
  if (code > 160) return {code % 160, code / 160};
  if (code < -1) return {-code - 10};
  return {};
}

inline std::string OracleCellName(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The faults of the creatures and the cells that name them: every live
// monster but a carried mount stands on open ground that names it, a carried
// mount's rider rides it, every occupied cell names live monsters standing
// there and no carried mount, and MonsterCount counts the live slots.
inline std::vector<std::string> OracleOccupantFaults(const Game& g) {
  const WorldState& w = g.world;
  std::vector<std::string> out;
  const auto slot = [&](int s) -> const Monster& { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; };
  int live = 0;
  for (int s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = slot(s);
    if (m.Tip == 0) continue;
    ++live;
    const std::string who = "monster " + std::to_string(s) + " (kind " + std::to_string(m.Tip) + ")";
    if (m.Ride < 0) {
      const int rider = -m.Ride;
      if (rider > kMonsterSlots || slot(rider).Tip == 0 || slot(rider).Ride != s)
        out.push_back(who + " is carried by " + std::to_string(rider) + ", who does not ride it");
      continue;
    }
    if (!w.OnMap(m.X, m.Y)) {
      out.push_back(who + " stands off the grid at " + OracleCellName(m.X, m.Y));
      continue;
    }
    const MapCell& c = w.Cell(m.X, m.Y);
    if (!OracleNames(c.Occupant, s)) out.push_back(who + ": its cell " + OracleCellName(m.X, m.Y) + " does not name it");
    if (w.TerrainTable[c.Terrain].Solidity != 0 || w.FeatureTable[c.Feature].Solidity != 0)
      out.push_back(who + " stands in solid ground at " + OracleCellName(m.X, m.Y));
  }
  if (live != w.MonsterCount)
    out.push_back("MonsterCount " + std::to_string(w.MonsterCount) + " for " + std::to_string(live) + " live monsters");
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const Integer code = w.Cell(x, y).Occupant;
      if (code == 0) continue;
      if (code == -1 || code == 160) {
        out.push_back(OracleCellName(x, y) + " holds code " + std::to_string(code));
        continue;
      }
      for (int s : OracleNamed(code)) {
        if (s < 1 || s > kMonsterSlots || slot(s).Tip == 0 || slot(s).Ride < 0 || slot(s).X != x || slot(s).Y != y)
          out.push_back(OracleCellName(x, y) + " names " + std::to_string(s) + ", who is not standing there");
      }
    }
  return out;
}

// The faults of the grid itself: the cells and the movement grids have the
// level's bounds, every terrain and feature code has its row, the zones and
// the placement rectangle lie on the grid, and nothing walks off the border.
inline std::vector<std::string> OracleGridFaults(const WorldState& w) {
  std::vector<std::string> out;
  const std::size_t cells = static_cast<std::size_t>(w.MapMaxX + 1) * static_cast<std::size_t>(w.MapMaxY + 1);
  if (w.MapCells.size() != cells) {
    out.push_back(std::to_string(w.MapCells.size()) + " cells for bounds " + std::to_string(w.MapMaxX) + " x " +
                  std::to_string(w.MapMaxY));
    return out;
  }
  for (const LevelGrid* grid : {&w.MoveGrid, &w.MoveGridDoors, &w.WaveGrid})
    if (grid->Width() != w.MapMaxX + 1 || grid->Height() != w.MapMaxY + 1)
      out.push_back("a movement grid of " + std::to_string(grid->Width()) + " x " + std::to_string(grid->Height()));
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      if (!FeatureKinds::Has(c.Feature) || (c.Feature > 0 && w.FeatureTable[c.Feature].Tile == 0))
        out.push_back(OracleCellName(x, y) + " has feature " + std::to_string(c.Feature) + ", which has no row");
      if (!TerrainKinds::Has(c.Terrain) || w.TerrainTable[c.Terrain].Tile == 0)
        out.push_back(OracleCellName(x, y) + " has terrain " + std::to_string(c.Terrain) + ", which has no row");
      if (c.ZoneNo >= w.Zones.size()) out.push_back(OracleCellName(x, y) + " names zone " + std::to_string(c.ZoneNo));
      const bool border = x == 0 || y == 0 || x == w.MapMaxX || y == w.MapMaxY;
      if (border && OracleWalkable(w, c)) out.push_back("the border cell " + OracleCellName(x, y) + " can be walked on");
    }
  for (std::size_t i = 1; i < w.Zones.size(); ++i) {
    const Zone& z = w.Zones[i];
    if (z.X1 > z.X2 || z.Y1 > z.Y2 || z.X2 > w.MapMaxX || z.Y2 > w.MapMaxY)
      out.push_back("zone " + std::to_string(i) + " " + OracleCellName(z.X1, z.Y1) + "-" + OracleCellName(z.X2, z.Y2) +
                    " is not on the grid");
  }
  const LevelRect& r = w.PlaceRect;
  if (r.X1 < 0 || r.Y1 < 0 || r.X1 > r.X2 || r.Y1 > r.Y2 || r.X2 > w.MapMaxX || r.Y2 > w.MapMaxY)
    out.push_back("the placement rectangle " + OracleCellName(r.X1, r.Y1) + "-" + OracleCellName(r.X2, r.Y2) +
                  " is not on the grid");
  return out;
}

}  // namespace mv::test
