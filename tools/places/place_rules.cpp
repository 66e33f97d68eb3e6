// The cells the game itself names on the hand-drawn maps.  The builders and
// scripts go to fixed cells (the start on the world map, the entrances that
// the searches and scripts reopen, the spots where creatures are posted), so
// a map that moves one of them breaks the game; these rules catch that at
// build time.  A map gets its row in kRules when its builder comes.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "../tool_io.h"
#include "places_compile.h"

namespace mv::tools {
namespace {

constexpr int kAny = -32769;  // outside every Integer: the value is not fixed

// A cell that must be open (solidity 0 in both tables) and, where given,
// carry this terrain, feature and parameters.
struct FixedCell {
  int x;
  int y;
  const char* what;
  int terrain = kAny;
  int feature = kAny;
  std::array<int, 4> params{kAny, kAny, kAny, kAny};
};

// An entrance to `levelId` within `distance` cells (straight-line) of (x, y).
struct NearEntrance {
  int levelId;
  int x;
  int y;
  int distance;
  const char* what;
};

// The maze builder repaints the inside of the maze house's rectangle, floods
// patches of its floor with other floors across every featureless cell of
// the same floor, and grows its wall lines over every cell without a solid
// feature.  A rim cell that is neither wall nor closed door would let a
// patch or a line run out of the maze over the house.
struct SealedRect {
  int x1, y1, x2, y2;
  const char* what;
};

struct PlaceRules {
  int map;
  std::span<const FixedCell> cells;
  // Every fixed cell and every entrance can be walked to from the first fixed cell.
  bool reachableFromFirst = false;
  // The outermost rows and columns are walls (solidity 3), so nothing walks off.
  bool solidBorder = false;
  std::span<const int> entrancesTo;  // levels the map must have an entrance to
  std::span<const NearEntrance> near;
  // A rectangle whose rim is wall or door all round (see SealedRect).
  const SealedRect* sealed = nullptr;
};


constexpr Integer kEntrance = -5;
constexpr Integer kSign = -6;
constexpr Integer kEdgeExit = -4;
constexpr Integer kClosedDoor = 1;

// Map 3, the world map.  The new game starts on (4, 20); the search on
// (37, 33) and the thicket quest's script on (21, 29) reopen the entrances
// there with the parameters stored here (the level builder clears both
// features).  Arrivals are searched on the target level (Param3 0), except in
// the swamp, whose whole border leads back to the world map.
constexpr FixedCell kWorldCells[] = {
    {4, 20, "the start cell"},
    {8, 14, "the earth cave's entrance", kAny, kEntrance, {301, 0, 0, kAny}},
    {21, 16, "the deep dungeon's entrance", kAny, kEntrance, {901, 0, 0, kAny}},
    {29, 11, "the mountain pass's entrance", kAny, kEntrance, {1001, 0, 0, kAny}},
    {7, 29, "the swamp's entrance", kAny, kEntrance, {601, 0, 401, kAny}},
    {21, 29, "the thicket's grove entrance", 66, kEntrance, {701, 0, 0, kAny}},
    {37, 33, "the hidden ant hill", 68, kEntrance, {411, 0, 0, kAny}},
};
constexpr int kWorldTargets[] = {101, 102, 103, 301, 401, 411, 601, 701, 801, 901, 1001};
constexpr NearEntrance kWorldNear[] = {{101, 4, 20, 3, "the village, in sight of the start"}};

// Map 2: the village.
// (its cells)
// The first cell is where the player arrives from the world map: one step in
// from the last way out in row order.  (73, 39) inside a solid border keeps
// the map at least 75 x 41 cells.
constexpr FixedCell kVillageCells[] = {
    {1, 23, "the arrival from the world map"},
    {73, 39, "the far corner inside the border"},
    {27, 35, "the chest of random goods", kAny, 11},
    {33, 36, "the chest of the fixed goods", kAny, 11},
    {30, 2, "a shelf of weapons and ammunition", kAny, -7, {0, 0, 9, 9}},
    {31, 2, "a shelf of armour", kAny, -7, {1, 1, 1, 2}},
    {30, 5, "a shelf of food and potions", kAny, -7, {8, 8, 8, 4}},
    {31, 5, "a shelf of odds and ends", kAny, -7, {2, 2, 8, 9}},
    {32, 8, "unique 17's cell"},
    {57, 24, "unique 19's cell"},
    {56, 3, "unique 21's cell"},
    {51, 31, "unique 20's post"},
    {30, 17, "unique 15's cell"},
    {30, 18, "unique 15's post"},
    {16, 12, "unique 33's post"},
    {25, 33, "resident 22's cell"},
    {26, 33, "resident 22's post"},
    {72, 32, "the stairs down, resident 34's post", kAny, 12, {201, 0, kAny, kAny}},
    {70, 31, "resident 1's post"},
    {70, 34, "resident 2's post"},
    {11, 21, "a cell the village's story uses"},
    {9, 19, "a cell the village's story uses"},
    {4, 37, "a devils' cell"},
    {8, 37, "a devils' cell"},
    {4, 38, "a devils' cell"},
    {5, 38, "a devils' cell"},
    {6, 38, "a devils' cell"},
    {7, 38, "a devils' cell"},
    {8, 38, "a devils' cell"},
    {9, 38, "a devils' cell"},
};

// Map 4: the goblin camp.
// (its cells)
// The arrival from the world map first, one step in from the last way out
// (68, 40) below the strip; then the chief and every goblin in the order
// they are made.
constexpr FixedCell kCampCells[] = {
    {68, 39, "the arrival from the world map"},
    {75, 39, "the far corner inside the border"},
    {73, 8, "unique 25's cell"},
    {74, 10, "a goblin's cell"}, {72, 7, "the goblin chief's cell"}, {71, 8, "a goblin's cell"},
    {69, 11, "a goblin's cell"}, {51, 19, "a goblin's cell"}, {18, 22, "a goblin's cell"},
    {70, 5, "a goblin's cell"},  {74, 12, "a goblin's cell"}, {66, 19, "a goblin's cell"},
    {54, 27, "a goblin's cell"}, {46, 21, "a goblin's cell"}, {48, 18, "a goblin's cell"},
    {20, 18, "a goblin's cell"}, {25, 21, "a goblin's cell"}, {54, 28, "a goblin's cell"},
    {55, 21, "a goblin's cell"}, {68, 18, "a goblin's cell"}, {68, 13, "a goblin's cell"},
    {57, 23, "a goblin's cell"}, {40, 22, "a goblin's cell"}, {64, 14, "a goblin's cell"},
    {68, 26, "a goblin's cell"},
    {61, 37, "the strip out of the camp"}, {68, 37, "the strip out of the camp"},
    {61, 38, "the strip out of the camp"}, {64, 38, "the strip out of the camp"},
    {68, 38, "the strip out of the camp"},
    {9, 19, "a cell the camp's story uses"},
};

// Map 5: the stone dungeon's bottom.
// (its cells)
// The three halls become zones; the guards, the leader's bands, the treasure
// and the herb bed stand on open cells; the only ways are the two stairs up,
// each meeting the stairs down of the same Entry on the level above.
constexpr FixedCell kStoneBottomCells[] = {
    {7, 21, "the leader's post"},
    {8, 21, "the leader's chest", kAny, 11},
    {68, 28, "the treasury's guard"},
    {50, 18, "the great hall's guard"},
    {71, 13, "the great hall's second guard"},
    {9, 20, "a band of the leader"},
    {4, 21, "a band of the leader"},
    {10, 21, "a band of the leader"},
    {7, 17, "a band of the leader"},
    {8, 25, "a band of the leader"},
    {68, 29, "the treasure on the floor"},
    {70, 30, "the holy water on the floor"},
    {28, 32, "the garden's treasure"},
    {26, 31, "the herb bed"}, {27, 31, "the herb bed"}, {28, 31, "the herb bed"},
    {26, 32, "the herb bed"}, {27, 32, "the herb bed"},
    {26, 33, "the herb bed"}, {27, 33, "the herb bed"}, {28, 33, "the herb bed"},
    {4, 6, "the leader's hall"}, {12, 27, "the leader's hall"},
    {25, 14, "the great hall"}, {70, 22, "the great hall"},
    {44, 3, "the north hall"}, {55, 9, "the north hall"},
    {55, 3, "the stairs up, Entry 1", kAny, 13, {203, 1, 0, kAny}},
    {33, 28, "the stairs up, Entry 2", kAny, 13, {203, 2, 0, kAny}},
};

// Map 6: the lair.
// (its cells)
// Stamped into the top-left corner of the cave's bottom; its two walls
// (15, 20) and (51, 16) become its doors, so the cells inside them are open.
constexpr FixedCell kLairCells[] = {
    {11, 4, "the lair's mistress"},
    {16, 5, "a guard of the den"},
    {18, 16, "a guard of the south hall"},
    {19, 17, "a guard of the south hall"},
    {43, 12, "a guard of the east cave"},
    {28, 10, "a guard of the middle cave"},
    {12, 10, "a guard of the lower cave"},
    {15, 19, "inside the south door"},
    {50, 16, "inside the east door"},
};

// Map 7: the town.
// (its cells)
// The arrival from the world map first (one step in from the last way out);
// the patrols' points in the order they are walked.
constexpr FixedCell kTownCells[] = {
    {1, 22, "the arrival from the world map"},
    {79, 39, "the far corner inside the border"},
    {27, 29, "a shelf of jewels, wands and books", kAny, -7, {3, 3, 7, 6}},
    {28, 29, "a shelf of potions and scrolls", kAny, -7, {4, 4, 5, 5}},
    {27, 31, "a shelf of books, scrolls, potions and wands", kAny, -7, {6, 5, 4, 7}},
    {28, 31, "a shelf of weapons and armour", kAny, -7, {0, 1, 0, 1}},
    {32, 16, "unique 36's post"},
    {74, 36, "unique 37's post"},
    {19, 38, "unique 38's cell"},
    {33, 26, "unique 18's cell"},
    {55, 21, "a standing guard's cell"},
    {60, 21, "a standing guard's cell"},
    {61, 34, "a standing guard's cell"},
    {61, 37, "a standing guard's cell"},
    {70, 35, "a standing guard's cell"},
    {48, 23, "the first patrol, point 1"},
    {77, 23, "the first patrol, point 2"},
    {78, 38, "the first patrol, point 3"},
    {74, 30, "the first patrol, point 4"},
    {63, 35, "the first patrol, point 5"},
    {48, 38, "the first patrol, point 6"},
    {49, 23, "the second patrol's start"},
    {52, 25, "the second patrol, point 1"},
    {54, 35, "the second patrol, point 2"},
    {65, 35, "the second patrol, point 3"},
    {75, 29, "the second patrol, point 4"},
    {58, 21, "the second patrol, point 5"},
};

// Map 8: the desert.  The tomb dwellers stand on their cells from the start;
// the trap trigger lies in the hall the one door leads to, and a dead-end
// passage from the hall ends beside the wall that the trap makes a secret
// door into the guarded hall, which the desert reaches too.
constexpr FixedCell kDesertCells[] = {
    {25, 12, "a tomb guard's post"},
    {21, 27, "a ghost's post"},
    {11, 13, "the tomb's door, walled up by the trap"},
    {8, 18, "the trap trigger's corner"},
    {14, 19, "the trap trigger's corner"},
    {30, 18, "the dead end before the secret door"},
    {32, 18, "the guarded hall behind the secret door"},
    {32, 16, "a guard's cell"},
    {32, 20, "a guard's cell"},
    {34, 23, "a guard's cell"},
    {37, 23, "a guard's cell"},
    {37, 13, "a guard's cell"},
    {36, 18, "the stairs down into the tomb", kAny, 14, {402, 0, kAny, kAny}},
    {50, 17, "the corpse", kAny, 35},
};
// The golem rooms, closed until the trap lowers their walls.
constexpr FixedCell kDesertGolemCells[] = {
    {6, 16, "a golem's cell"},   {16, 16, "a golem's cell"}, {6, 21, "a golem's cell"},
    {16, 21, "a golem's cell"},  {11, 26, "a golem's cell"}, {10, 26, "a tomb guard's cell"},
    {12, 26, "a tomb guard's cell"},
};

// Map 9: the first crypt, stamped at (0, 0).  Its guards and groups stand
// inside; the two doors of its bottom row open on the cells above them.
constexpr FixedCell kCryptCells[] = {
    {24, 16, "a guard's cell"},  {31, 16, "a guard's cell"},       {24, 18, "a guard's cell"},
    {31, 18, "a guard's cell"},  {24, 20, "a guard's cell"},       {31, 20, "a guard's cell"},
    {1, 6, "the scarabs' cell"}, {3, 6, "the scarabs' post"},      {4, 6, "a group's post"},
    {13, 11, "a group's cell"},  {28, 8, "a priest's post"},       {26, 22, "inside the door (26, 23)"},
    {29, 22, "inside the door (29, 23)"},
};

// Map 10: the deep crypt, stamped at (3, 69).  The treasures go into its two
// chests; its three walls that become doors open on the cells inside.
constexpr FixedCell kDeepCryptCells[] = {
    {17, 8, "a tomb guard's post"},
    {17, 11, "the first treasure chest", kAny, 11},
    {17, 18, "the second treasure chest", kAny, 11},
    {1, 18, "inside the door (0, 18)"},
    {33, 18, "inside the door (34, 18)"},
    {17, 1, "inside the door (17, 0)"},
};

// Map 11: the ruins.
// (its cells)
// The player comes down onto the stairs, which the mage's scene takes away
// and his death brings back; the builder puts the mage on (39, 18) and lays
// the four rooms' zones over the drawn rooms.  The portal on (39, 16) is
// solid, so these rules cannot name it; the level tests pin it.
constexpr FixedCell kRuinsCells[] = {
    {39, 23, "the stairs up, the only way out", kAny, 15, {604, 1, 0, kAny}},
    {39, 18, "the mage's cell"},
    {20, 17, "inside the west room's zone", 23, 0},
    {39, 33, "inside the south room's zone", 23, 0},
    {57, 17, "inside the east room's zone", 23, 0},
    {39, 4, "inside the north room's zone", 23, 0},
};

// Map 12: the first pass piece.
// (its cells)
// Stamped into the bottom-left corner of the pass's third level: the wall
// (11, 0) becomes its door into the rooms, and the way down the road on its
// bottom row opens on the floor above it.
constexpr FixedCell kPassGateCells[] = {
    {11, 20, "above the way down the road"},
    {11, 1, "inside the door (11, 0)"},
};

// Map 13: the second pass piece.
// (its cells)
// Stamped in the middle of the top of the pass's fifth level: its walls
// (0, 15) and (19, 11) become doors, and the way up onto the last road on
// its top row opens on the floor below it.
constexpr FixedCell kPassTopCells[] = {
    {10, 1, "below the way up the road"},
    {1, 15, "inside the door (0, 15)"},
    {18, 11, "inside the door (19, 11)"},
};

// Map 14: the maze house.
// (its cells)
// The arrival from the world map first (one step in from the last way out);
// the stairs down meet the first cellar's second stairs up.  The maze fills
// the rectangle (7, 6)-(41, 42); the house leads to the two closed doors of
// its rim, which open on the maze.
constexpr FixedCell kMazeHouseCells[] = {
    {1, 25, "the arrival from the world map"},
    {58, 42, "the stairs down into the cellar", kAny, 14, {802, 2, kAny, kAny}},
    {42, 24, "before the maze's east door"},
    {30, 5, "before the maze's north door"},
};
constexpr FixedCell kMazeCells[] = {
    {40, 24, "inside the maze's east door"},
    {30, 7, "inside the maze's north door"},
};
constexpr SealedRect kMazeRim{7, 6, 41, 42, "the maze's rim"};

const PlaceRules kRules[] = {
    {3, kWorldCells, true, true, kWorldTargets, kWorldNear},

    {2, kVillageCells, true, true, {}, {}},

    {4, kCampCells, true, true, {}, {}},

    {5, kStoneBottomCells, true, true, {}, {}},

    {6, kLairCells, true, true, {}, {}},

    {7, kTownCells, true, true, {}, {}},

    {8, kDesertCells, true, true, {}, {}},
    {8, kDesertGolemCells, false, false, {}, {}},

    {9, kCryptCells, true, false, {}, {}},

    {10, kDeepCryptCells, true, false, {}, {}},

    {11, kRuinsCells, true, true, {}, {}},

    {12, kPassGateCells, true, false, {}, {}},

    {13, kPassTopCells, true, false, {}, {}},

    {14, kMazeHouseCells, true, true, {}, {}, &kMazeRim},
    {14, kMazeCells, false, false, {}, {}},

};

std::string CellName(const PlaceMap& m, int x, int y) {
  return "map " + std::to_string(m.number) + ", cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool Open(const PlaceCell& c, const CellKindTables& kinds) {
  return kinds.terrain[c.terrain].Solidity == 0 && kinds.feature[c.feature].Solidity == 0;
}

// Cells reachable from (x, y) in straight steps over open cells.
std::vector<bool> Reachable(const PlaceMap& m, const CellKindTables& kinds, int x, int y) {
  std::vector<bool> seen(m.cells.size(), false);
  std::vector<std::size_t> todo;
  const auto index = [&](int cx, int cy) { return static_cast<std::size_t>(cx * m.height + cy); };
  if (!m.Contains(x, y) || !Open(m.At(x, y), kinds)) return seen;
  seen[index(x, y)] = true;
  todo.push_back(index(x, y));
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // Each cell is queued once at most, so this ends after the cells of the map.
  while (!todo.empty()) {
    const std::size_t at = todo.back();
    todo.pop_back();
    const int cx = static_cast<int>(at) / m.height;
    const int cy = static_cast<int>(at) % m.height;
    for (const auto& s : kSteps) {
      const int nx = cx + s[0];
      const int ny = cy + s[1];
      if (!m.Contains(nx, ny) || seen[index(nx, ny)] || !Open(m.At(nx, ny), kinds)) continue;
      seen[index(nx, ny)] = true;
      todo.push_back(index(nx, ny));
    }
  }
  return seen;
}

void CheckFixedCell(const PlaceMap& m, const FixedCell& f, const CellKindTables& kinds) {
  if (!m.Contains(f.x, f.y)) {
    throw Fault(m.file, m.mapLine,
                CellName(m, f.x, f.y) + ", " + f.what + ": the map (" + std::to_string(m.width) + " x " +
                    std::to_string(m.height) + " cells) has no such cell");
  }
  const PlaceCell& c = m.At(f.x, f.y);
  const std::string where = CellName(m, f.x, f.y) + ", " + f.what;
  if (!Open(c, kinds)) throw Fault(m.file, c.line, where + ": must be open (terrain and feature of solidity 0)");
  if (f.terrain != kAny && c.terrain != f.terrain) {
    throw Fault(m.file, c.line,
                where + ": terrain must be " + std::to_string(f.terrain) + ", not " + std::to_string(c.terrain));
  }
  if (f.feature != kAny && c.feature != f.feature) {
    throw Fault(m.file, c.line,
                where + ": feature must be " + std::to_string(f.feature) + ", not " + std::to_string(c.feature));
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (f.params[i] != kAny && c.params[i] != f.params[i]) {
      throw Fault(m.file, c.line,
                  where + ": Param" + std::to_string(i + 1) + " must be " + std::to_string(f.params[i]) + ", not " +
                      std::to_string(c.params[i]));
    }
  }
}

bool LeadsElsewhere(Integer feature) {
  return feature == kEntrance || feature == kEdgeExit || (feature >= 12 && feature <= 15);
}

// What every map keeps to: a way out names a level, and a text names an
// entry of the string table.
void CheckCells(const PlaceMap& m, const StringIds* strings) {
  for (int x = 0; x < m.width; ++x)
    for (int y = 0; y < m.height; ++y) {
      const PlaceCell& c = m.At(x, y);
      if (LeadsElsewhere(c.feature)) {
        if (c.params[0] < 101 || c.params[0] % 100 == 0) {
          throw Fault(m.file, c.line,
                      CellName(m, x, y) + ": a way out of feature " + std::to_string(c.feature) +
                          " needs Param1 = the target level (branch x 100 + depth), not " +
                          std::to_string(c.params[0]));
        }
        if (c.params[2] < 0) throw Fault(m.file, c.line, CellName(m, x, y) + ": the arrival cell Param3 is negative");
      }
      if ((c.feature == kEntrance || c.feature == kSign) && c.params[3] > 0 && strings &&
          strings->count(c.params[3]) == 0) {
        throw Fault(
            m.file, c.line,
            CellName(m, x, y) + ": text " + std::to_string(c.params[3]) + " (Param4) is not in the string table");
      }
    }
}


// A closed door with open ground on both sides, across the rim.
bool DoorThrough(const PlaceMap& m, const SealedRect& s, const CellKindTables& kinds, int x, int y) {
  if (m.At(x, y).feature != kClosedDoor) return false;
  const int dx = x == s.x1 ? -1 : x == s.x2 ? 1 : 0;
  const int dy = dx != 0 ? 0 : y == s.y1 ? -1 : 1;
  for (int side : {-1, 1}) {
    const int nx = x + side * dx, ny = y + side * dy;
    if (!m.Contains(nx, ny) || !Open(m.At(nx, ny), kinds)) return false;
  }
  return true;
}

void CheckSealed(const PlaceMap& m, const SealedRect& s, const CellKindTables& kinds) {
  bool door = false;
  for (int x = s.x1; x <= s.x2; ++x)
    for (int y = s.y1; y <= s.y2; ++y) {
      if (x != s.x1 && x != s.x2 && y != s.y1 && y != s.y2) continue;
      if (!m.Contains(x, y)) {
        throw Fault(m.file, m.mapLine, CellName(m, x, y) + ", " + s.what + ": the map has no such cell");
      }
      const PlaceCell& c = m.At(x, y);
      door = door || DoorThrough(m, s, kinds, x, y);
      if (c.feature == kClosedDoor || kinds.terrain[c.terrain].Solidity == 3) continue;
      throw Fault(m.file, c.line, CellName(m, x, y) + ", " + s.what + ": must be a wall or a closed door");
    }
  if (!door) {
    throw Fault(m.file, m.mapLine,
                "map " + std::to_string(m.number) + ", " + s.what + ": no closed door leads through it");
  }
}

void CheckRules(const PlaceMap& m, const PlaceRules& r, const CellKindTables& kinds) {
  for (const FixedCell& f : r.cells) CheckFixedCell(m, f, kinds);
  if (r.sealed != nullptr) CheckSealed(m, *r.sealed, kinds);
  if (r.solidBorder) {
    for (int x = 0; x < m.width; ++x)
      for (int y = 0; y < m.height; ++y) {
        if (x != 0 && y != 0 && x != m.width - 1 && y != m.height - 1) continue;
        const PlaceCell& c = m.At(x, y);
        if (kinds.terrain[c.terrain].Solidity != 3 && kinds.feature[c.feature].Solidity != 3) {
          throw Fault(m.file, c.line, CellName(m, x, y) + ": the border must be impassable (solidity 3)");
        }
      }
  }
  for (int target : r.entrancesTo) {
    bool found = false;
    for (const PlaceCell& c : m.cells) found = found || (c.feature == kEntrance && c.params[0] == target);
    if (!found)
      throw Fault(m.file, m.mapLine,
                  "map " + std::to_string(m.number) + " has no entrance to level " + std::to_string(target));
  }
  for (const NearEntrance& n : r.near) {
    bool found = false;
    for (int x = 0; x < m.width; ++x)
      for (int y = 0; y < m.height; ++y) {
        const PlaceCell& c = m.At(x, y);
        const int dx = x - n.x;
        const int dy = y - n.y;
        found = found ||
                (c.feature == kEntrance && c.params[0] == n.levelId && dx * dx + dy * dy <= n.distance * n.distance);
      }
    if (!found) {
      throw Fault(m.file, m.mapLine,
                  CellName(m, n.x, n.y) + ": no entrance to level " + std::to_string(n.levelId) + " within " +
                      std::to_string(n.distance) + " cells (" + n.what + ")");
    }
  }
  if (r.reachableFromFirst && !r.cells.empty()) {
    const FixedCell& from = r.cells.front();
    const std::vector<bool> reach = Reachable(m, kinds, from.x, from.y);
    const auto unreachable = [&](int x, int y) {
      const PlaceCell& c = m.At(x, y);
      return Fault(m.file, c.line,
                   CellName(m, x, y) + ": cannot be reached on foot from (" + std::to_string(from.x) + ", " +
                       std::to_string(from.y) + ")");
    };
    for (const FixedCell& f : r.cells)
      if (!reach[static_cast<std::size_t>(f.x * m.height + f.y)]) throw unreachable(f.x, f.y);
    for (int x = 0; x < m.width; ++x)
      for (int y = 0; y < m.height; ++y)
        if (m.At(x, y).feature == kEntrance && !reach[static_cast<std::size_t>(x * m.height + y)])
          throw unreachable(x, y);
  }
}

}  // namespace

void CheckPlace(const PlaceMap& m, const CellKindTables& kinds, const StringIds* strings) {
  CheckCells(m, strings);
  for (const PlaceRules& r : kRules)
    if (r.map == m.number) CheckRules(m, r, kinds);
}

}  // namespace mv::tools
