#pragma once
// Small levels drawn as text for the map tests.
#include <string>
#include <vector>

#include "world/map.h"

namespace mv::test {

// Legend: '#' stone wall, '.' stone floor, '+' closed door, 'L' locked door,
// '/' open door, 'T' tree (feature 3, solidity 2), '~' shallow water
// (solidity 1).  Rows top to bottom, all of one width; the movement grids are
// left to the caller.
inline void LoadAsciiMap(WorldState& w, const std::vector<std::string>& rows) {
  const auto h = static_cast<Byte>(rows.size() - 1);
  const auto wd = static_cast<Byte>(rows[0].size() - 1);
  w.ResetGrid(wd, h, kTerrainStoneFloor);
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= wd; ++x) {
      MapCell& c = w.Cell(x, y);
      switch (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
        case '#': c.Terrain = kTerrainStoneWall; break;
        case '+': c.Feature = kFeatureClosedDoor; break;
        case 'L':
          c.Feature = kFeatureClosedDoor;
          c.Param1 = 1;
          break;
        case '/': c.Feature = kFeatureOpenDoor; break;
        case 'T': c.Feature = 3; break;
        case '~': c.Terrain = kTerrainWater; break;
        default: break;
      }
    }
}

}  // namespace mv::test
