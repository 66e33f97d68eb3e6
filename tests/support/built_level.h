#pragma once
// What the level builders' tests read off a freshly built level: the cells a
// walker reaches as the region code sees them, and the whole level in one
// number for the golden builds.
#include <cstdint>
#include <utility>
#include <vector>

#include "combat/monster.h"
#include "core/game.h"
#include "world/corridors.h"
#include "world/map.h"

namespace mv::test {

// The cells a walker reaches from (x, y) over cells open for regions; a way
// out that is not open (an edge exit) counts as reached when a reached cell
// stands next to it.
inline std::vector<bool> RegionReach(const WorldState& w, int x, int y) {
  std::vector<bool> seen(w.MapCells.size(), false);
  std::vector<std::pair<int, int>> todo{{x, y}};
  seen[w.CellIndex(x, y)] = true;
  while (!todo.empty()) {
    const auto [cx, cy] = todo.back();
    todo.pop_back();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int nx = cx + dx, ny = cy + dy;
        if (!w.OnMap(nx, ny) || seen[w.CellIndex(nx, ny)]) continue;
        const bool open = IsOpenForRegions(w, nx, ny);
        if (!open && w.Cell(nx, ny).Feature != -4) continue;
        seen[w.CellIndex(nx, ny)] = true;
        if (open) todo.emplace_back(nx, ny);
      }
  }
  return seen;
}

// The cells with their contents and every monster slot's kind and place, in
// one number.
inline std::uint64_t CellsAndCreaturesHash(const Game& g) {
  const WorldState& w = g.world;
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](long long v) {
    h ^= static_cast<std::uint64_t>(v);
    h *= 1099511628211ull;
  };
  mix(w.MapMaxX);
  mix(w.MapMaxY);
  for (const MapCell& c : w.MapCells) {
    for (long long v : {static_cast<long long>(c.Terrain), static_cast<long long>(c.Feature),
                        static_cast<long long>(c.Param1), static_cast<long long>(c.Param2),
                        static_cast<long long>(c.Param3), static_cast<long long>(c.Param4),
                        static_cast<long long>(c.Pile), static_cast<long long>(c.Occupant)})
      mix(v);
  }
  for (int s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
    mix(m.Tip);
    mix(m.X);
    mix(m.Y);
  }
  return h;
}

}  // namespace mv::test
