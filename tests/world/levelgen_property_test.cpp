// Every kind of level, built from many seeds on the game's own content, holds
// what a player relies on: each way out can be walked to from every cell the
// player arrives on, the ways out are the ones the neighbouring levels expect
// (with their entry numbers paired), the fixed cells of the hand-drawn places
// keep what is drawn and put there, the creatures and the cells agree, and
// nothing is reported as a fault while the level is built.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <ostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/monster_ai.h"
#include "content/ended_game.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/ascii_map.h"
#include "support/level_oracle.h"
#include "support/test_game.h"
#include "world/map.h"
#include "world/prefabs.h"
#include "world/transitions.h"

namespace mv {
namespace {

// Fewer seeds under the sanitizers, where a level takes many times longer.
#ifdef MORVOLT_SANITIZED_TESTS
constexpr int kSeedsPerKind = 20;
#else
constexpr int kSeedsPerKind = 200;
#endif
// A kind whose levels fail this often has said enough.
constexpr int kFailuresShown = 3;

constexpr int kAny = -32769;      // a value not pinned
constexpr int kDown = -32770;     // feature 12 or 14
constexpr int kUp = -32771;       // feature 13 or 15
constexpr int kAnyDoor = -32772;  // a door of any kind: closed, open or secret

constexpr Integer Id(int branch, int depth) { return static_cast<Integer>(branch * 100 + depth); }

bool FeatureIs(Integer feature, int want) {
  switch (want) {
    case kAny: return true;
    case kDown: return feature == 12 || feature == 14;
    case kUp: return feature == 13 || feature == 15;
    case kAnyDoor: return feature == 1 || feature == 2 || feature == -1;
    default: return feature == want;
  }
}

// How the player gets onto the level: onto a given cell, or by the search for
// the stairs or exit leading back to level `from` with entry `entry`.
struct Arrival {
  Integer from = 0;
  Integer entry = 0;
  int x = 0;  // a given cell when x or y is not 0
  int y = 0;
};
constexpr Arrival By(Integer from, Integer entry) { return Arrival{from, entry, 0, 0}; }
constexpr Arrival At(int x, int y) { return Arrival{0, 0, x, y}; }
// A given cell, the level being left named: how the world map sets the player
// down on a level whose way back lies elsewhere.
constexpr Arrival AtFrom(Integer from, int x, int y) { return Arrival{from, 0, x, y}; }

// A kind of way out the level must have between `least` and `most` times.
struct Way {
  int feature;  // kDown, kUp, -4 edge exit, -5 entrance
  Integer target;
  Integer entry;
  int param3;  // kAny: not pinned
  int least = 1;
  int most = 1;
  // Ways of which one reached from every arrival is enough (a border all
  // leading back, parts of it cut off by water).
  bool oneEnough = false;
};

// What a fixed cell holds; it is walked to from the first arrival.
enum class Holds { Anything, FloorItem, Contents };
// Whether the cell is walked to from the arrivals, is open but shut away
// (a sealed room), is solid (a wall that must stand), or is solid and got to
// from beside it (a portal one steps into).
enum class Reach { Walked, Sealed, Solid, Beside };
struct Fixed {
  int x;
  int y;
  const char* what;
  int feature = kAny;
  int terrain = kAny;
  int param1 = kAny;
  Holds holds = Holds::Anything;
  Reach reach = Reach::Walked;
};

// A creature standing on (x, y): of monster kind `kind`, or unique `unique`.
struct Creature {
  int x;
  int y;
  Integer kind;
  Integer unique = 0;
};

struct WantedZone {
  int x1, y1, x2, y2;
  Integer type;
};

using ExtraCheck = std::string (*)(const Game& g);

struct Kind {
  const char* name;
  int branch;
  int depth;
  // The deep dungeon's style set, by its first wall style; 0 any.
  Integer wallStyle;
  std::span<const Arrival> arrivals;  // the first one also names the level being left while it is built
  std::span<const Way> ways;          // every way out is one of these
  std::span<const Fixed> fixed;
  std::span<const Creature> creatures;
  std::span<const WantedZone> zones;
  ExtraCheck extra = nullptr;
};

// A kind shows as its name in the test's reports.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// ---- The checks of one kind's shape. ----

std::string Size(const WorldState& w) { return std::to_string(w.MapMaxX) + " x " + std::to_string(w.MapMaxY); }

std::string StoneSize(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX + w.MapMaxY != 96 || w.MapMaxX < 38 || w.MapMaxX > 60) return "bounds " + Size(w) + ", not W + H = 96";
  return "";
}

// The bottom is its hand-drawn map, row 33 inside the border.
std::string BottomSize(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 72 || w.MapMaxY < 34) return "bounds " + Size(w) + ", smaller than 72 x 34";
  return "";
}

std::string CaveSize(const Game& g) {
  const WorldState& w = g.world;
  const auto longSide = [](int v) { return v >= 84 && v <= 99; };
  if (!((w.MapMaxY == 28 && longSide(w.MapMaxX)) || (w.MapMaxX == 28 && longSide(w.MapMaxY))))
    return "bounds " + Size(w) + ", not 28 by 84..99";
  return "";
}

// The lair: the map of the cave's bottom, its stairs on the right, and no
// hidden trap left in the lair itself.
std::string LairShape(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX != 81 || w.MapMaxY != 39) return "bounds " + Size(w) + ", not 81 x 39";
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const Integer f = w.Cell(x, y).Feature;
      if (test::OracleStairs(f) && (x < 51 || x > 80)) return "stairs at " + test::OracleCellName(x, y);
      if (f == -3 && x >= 3 && x <= 27 && y >= 1 && y <= 12) return "a hidden trap in the lair at " + test::OracleCellName(x, y);
    }
  return "";
}

std::string DeepSize(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 30 || w.MapMaxX > 99 || w.MapMaxY < 30 || w.MapMaxY > 99) return "bounds " + Size(w);
  return "";
}

// The water set: a stone rim round water, the rooms standing in it.  A room
// may stand against the edge, its own wall the rim there.
std::string WaterShape(const Game& g) {
  const WorldState& w = g.world;
  if (std::string s = DeepSize(g); !s.empty()) return s;
  int water = 0;
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      const bool border = x == 0 || y == 0 || x == w.MapMaxX || y == w.MapMaxY;
      if (border && c.Terrain != 1 && c.ZoneNo == 0)
        return "the rim at " + test::OracleCellName(x, y) + " is terrain " + std::to_string(c.Terrain);
      water += c.Terrain == 41 ? 1 : 0;
    }
  if (water == 0) return "no water left round the rooms";
  return "";
}

// ---- The kinds. ----

// The village: entered from the world map by its edge exits, and at (72, 32)
// from the stone dungeon.
constexpr Arrival kVillageIn[] = {By(199, 0), At(72, 32)};
constexpr Way kVillageWays[] = {{-4, 199, 0, 621, 1, 9999}, {kDown, 201, 0, kAny}};
constexpr Fixed kVillageCells[] = {
    {27, 35, "the chest of random goods", 11},
    {33, 36, "the chest of fixed goods", 11, kAny, kAny, Holds::Contents},
    {72, 32, "the stairs down", kDown, kAny, 201},
    {32, 8, "a unique's post"},    {57, 24, "a unique's post"}, {56, 3, "a unique's post"},
    {51, 31, "a unique's post"},   {30, 17, "a unique's post"}, {30, 18, "a unique's post"},
    {16, 12, "a unique's post"},   {25, 33, "a resident"},      {26, 33, "a resident's post"},
    {70, 31, "a resident's post"}, {70, 34, "a resident's post"},
    {11, 21, "the devils' way"},   {9, 19, "the devils' way"},  {4, 38, "the devils' spawn"},
    {9, 38, "the devils' spawn"},  {8, 37, "the devils' spawn"}, {4, 37, "the devils' spawn"},
};
constexpr Creature kVillagers[] = {
    {32, 8, 0, 17}, {57, 24, 0, 19}, {56, 3, 0, 21}, {51, 31, 0, 20}, {30, 17, 0, 15}, {16, 12, 0, 33},
    {25, 33, 22},   {72, 32, 34},    {70, 31, 1},    {70, 34, 2},
};
constexpr WantedZone kVillageZones[] = {{28, 0, 43, 7, 10}};

constexpr Arrival kCampIn[] = {By(199, 0)};
constexpr Way kCampWays[] = {{-4, 199, 0, 5012, 1, 9999}};
constexpr Fixed kCampCells[] = {
    {73, 8, "the chief's post"}, {61, 37, "the way out"}, {68, 37, "the way out"}, {61, 38, "the way out"},
    {68, 38, "the way out"},     {64, 38, "the way out"}, {9, 19, "a goblin's post"},
};
constexpr Creature kGoblins[] = {
    {73, 8, 0, 25}, {74, 10, 24}, {72, 7, 36}, {71, 8, 24},  {69, 11, 24}, {51, 19, 24}, {18, 22, 24},
    {70, 5, 9},     {74, 12, 9},  {66, 19, 9}, {54, 27, 9},  {46, 21, 9},  {48, 18, 9},  {20, 18, 9},
    {25, 21, 8},    {54, 28, 8},  {55, 21, 8}, {68, 18, 8},  {68, 13, 8},  {57, 23, 8},  {40, 22, 8},
    {64, 14, 8},    {68, 26, 8},
};
constexpr WantedZone kCampZones[] = {{61, 37, 68, 38, -1}};

constexpr Arrival kTownIn[] = {By(199, 0)};
constexpr Way kTownWays[] = {{-4, 199, 0, 5922, 1, 9999}};
constexpr Fixed kTownCells[] = {
    {32, 16, "a unique's post"}, {74, 36, "a unique's post"}, {19, 38, "a unique's post"},
    {33, 26, "a unique's post"}, {55, 21, "a guard's post"},  {60, 21, "a guard's post"},
    {61, 34, "a guard's post"},  {61, 37, "a guard's post"},  {70, 35, "a guard's post"},
    {48, 23, "a patrol"},        {77, 23, "a patrol"},        {78, 38, "a patrol"},
    {74, 30, "a patrol"},        {63, 35, "a patrol"},        {48, 38, "a patrol"},
    {49, 23, "a patrol"},        {52, 25, "a patrol"},        {54, 35, "a patrol"},
    {65, 35, "a patrol"},        {75, 29, "a patrol"},        {58, 21, "a patrol"},
};
constexpr Creature kTownsfolk[] = {
    {32, 16, 0, 36}, {74, 36, 0, 37}, {19, 38, 0, 38}, {33, 26, 0, 18}, {55, 21, 63}, {60, 21, 63},
    {61, 34, 63},    {61, 37, 63},    {70, 35, 63},    {48, 23, 63},    {49, 23, 63},
};
constexpr WantedZone kTownZones[] = {{25, 27, 42, 35, 10}};

// The world map: a new game starts on (4, 20); the levels around arrive on
// their entrances.
constexpr Arrival kWorldIn[] = {At(4, 20), At(6, 21), At(50, 12), At(59, 22), At(8, 14), At(21, 16)};
constexpr Way kWorldWays[] = {
    {-5, 101, 0, 0}, {-5, 102, 0, 0}, {-5, 103, 0, 0}, {-5, 301, 0, 0},   {-5, 401, 0, 0},
    {-5, 601, 0, 401}, {-5, 801, 0, 0}, {-5, 901, 0, 0}, {-5, 1001, 0, 0},
};
constexpr Fixed kWorldCells[] = {
    {4, 20, "the start"},
    {8, 14, "the cave's entrance", -5, kAny, 301},
    {21, 16, "the deep dungeon's entrance", -5, kAny, 901},
    {29, 11, "the pass's entrance", -5, kAny, 1001},
    {7, 29, "the swamp's entrance", -5, kAny, 601},
    {37, 33, "the hidden ant hill", 0, 61, 411},
    {21, 29, "the hidden grove", 0, 57, 701},
};

// The stone dungeon: the first depth up to the village's (72, 32), the others
// paired by entry.
constexpr Arrival kStone1In[] = {By(101, 0), By(202, 1), By(202, 2)};
constexpr Way kStone1Ways[] = {{kDown, 202, 1, 0}, {kDown, 202, 2, 0}, {15, 101, 0, 7232}};
constexpr Arrival kStone2In[] = {By(201, 1), By(201, 2), By(203, 1), By(203, 2)};
constexpr Way kStone2Ways[] = {{kUp, 201, 1, 0}, {kUp, 201, 2, 0}, {kDown, 203, 1, 0}, {kDown, 203, 2, 0}};
constexpr Arrival kStone3In[] = {By(202, 1), By(202, 2), By(204, 1), By(204, 2)};
constexpr Way kStone3Ways[] = {{kUp, 202, 1, 0}, {kUp, 202, 2, 0}, {kDown, 204, 1, 0}, {kDown, 204, 2, 0}};
constexpr Arrival kBottomIn[] = {By(203, 1), By(203, 2)};
constexpr Way kBottomWays[] = {{kUp, 203, 1, 0}, {kUp, 203, 2, 0}};
constexpr Fixed kBottomCells[] = {
    {8, 21, "the treasure chest", 11, kAny, kAny, Holds::Contents},
    {68, 29, "the treasure", kAny, kAny, kAny, Holds::FloorItem},
    {70, 30, "the holy water", kAny, kAny, kAny, Holds::FloorItem},
    {28, 32, "an item by the herbs", kAny, kAny, kAny, Holds::FloorItem},
    {27, 32, "the herbs"},
    {68, 28, "a guard's post"},
    {50, 18, "a guard's post"},
    {71, 13, "a guard's post"},
    {7, 21, "the leader's post"},
};
constexpr Creature kBottomGuards[] = {{68, 28, 20}, {50, 18, 19}, {71, 13, 19}, {7, 21, 12}};
constexpr WantedZone kBottomZones[] = {{3, 5, 13, 28, 0}, {24, 13, 71, 23, 0}, {43, 2, 56, 10, 0}};

// The earth cave: the first depth up to the world map's (8, 14), the lair below.
constexpr Arrival kCave1In[] = {By(199, 0), By(302, 1), By(302, 2)};
constexpr Way kCave1Ways[] = {{kDown, 302, 1, 0}, {kDown, 302, 2, 0}, {13, 199, 0, 814}};
constexpr Arrival kCave2In[] = {By(301, 1), By(301, 2), By(303, 1), By(303, 2)};
constexpr Way kCave2Ways[] = {{kUp, 301, 1, 0}, {kUp, 301, 2, 0}, {kDown, 303, 1, 0}, {kDown, 303, 2, 0}};
constexpr Arrival kLairIn[] = {By(302, 1), By(302, 2)};
constexpr Way kLairWays[] = {{13, 302, 1, 0}, {13, 302, 2, 0}};
constexpr Fixed kLairCells[] = {
    {15, 20, "the lair's lower door", kAnyDoor}, {51, 16, "the lair's side door", kAnyDoor},
    {11, 4, "the lair's master"},               {16, 5, "a guard's post"},
    {18, 16, "a guard's post"},                 {19, 17, "a guard's post"},
    {43, 12, "a guard's post"},                 {28, 10, "a guard's post"},
    {12, 10, "a guard's post"},
};
constexpr Creature kLairGuards[] = {{11, 4, 0, 35}};

// The deep dungeon, one depth of each style set.
constexpr Arrival kDeep1In[] = {By(199, 0), By(902, 1), By(902, 2)};
constexpr Way kDeep1Ways[] = {{kDown, 902, 1, 0}, {kDown, 902, 2, 0}, {13, 199, 0, 2116}};
constexpr Arrival kDeep5In[] = {By(904, 1), By(904, 2), By(906, 1), By(906, 2)};
constexpr Way kDeep5Ways[] = {{kUp, 904, 1, 0}, {kUp, 904, 2, 0}, {kDown, 906, 1, 0}, {kDown, 906, 2, 0}};
constexpr Arrival kDeep12In[] = {By(911, 1), By(911, 2), By(913, 1), By(913, 2)};
constexpr Way kDeep12Ways[] = {{kUp, 911, 1, 0}, {kUp, 911, 2, 0}, {kDown, 913, 1, 0}, {kDown, 913, 2, 0}};
// The last depth there is: no way further down.
constexpr Arrival kDeep99In[] = {By(998, 1), By(998, 2)};
constexpr Way kDeep99Ways[] = {{kUp, 998, 1, 0}, {kUp, 998, 2, 0}};

// ---- The tomb region, the thicket, the swamp, the maze house and the pass. ----

const Monster* UniqueOn(const Game& g, Integer unique) {
  for (int s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
    if (m.Tip != 0 && m.UnikTip == unique) return &m;
  }
  return nullptr;
}

// Caches and door traps are counted over the whole grid.
std::string NoCachesOrTrappedDoors(const Game& g) {
  const WorldState& w = g.world;
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      if (c.Feature == -2) return "a cache at " + test::OracleCellName(x, y);
      if (FeatureIs(c.Feature, kAnyDoor) && c.Param2 != 0) return "a trapped door at " + test::OracleCellName(x, y);
    }
  return "";
}

std::string TombSize(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 48 || w.MapMaxX > 70 || w.MapMaxY < 48 || w.MapMaxY > 70) return "bounds " + Size(w) + ", not 48..70";
  return "";
}

// Both ways out of the crypt are locked and trapped, whatever kind of door
// they became.
std::string CryptShape(const Game& g) {
  if (std::string s = TombSize(g); !s.empty()) return s;
  for (int x : {26, 29}) {
    const MapCell& c = g.world.Cell(x, 23);
    if (c.Param1 != 1 || c.Param2 < 1 || c.Param2 > 4)
      return "the door " + test::OracleCellName(x, 23) + " has lock " + std::to_string(c.Param1) + " and trap " +
             std::to_string(c.Param2);
  }
  return "";
}

// The deep crypt: a fixed 40 x 90, every stair above the crypt.
std::string DeepCryptShape(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX != 40 || w.MapMaxY != 90) return "bounds " + Size(w) + ", not 40 x 90";
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y)
      if (test::OracleStairs(w.Cell(x, y).Feature) && (y < 1 || y > 68)) return "stairs at " + test::OracleCellName(x, y);
  return "";
}

std::string CanyonShape(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 53 || w.MapMaxX > 83 || w.MapMaxY < 44 || w.MapMaxY > 74) return "bounds " + Size(w);
  return NoCachesOrTrappedDoors(g);
}

// The forest: a tree on every cell but the paths, which all lead to the ways
// out, and about one tree in 67 an apple tree.
std::string ForestShape(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 45 || w.MapMaxX > 65 || w.MapMaxY < 45 || w.MapMaxY > 65) return "bounds " + Size(w);
  // From the way back up, whichever depth this is.
  std::optional<Point> start;
  for (Integer above : {199, 701, 702})
    if (!start) start = test::OracleArrival(w, above, 0);
  if (!start) return "";  // told by the arrivals
  const std::vector<bool> reach = test::OracleReach(w, *start);
  int trees = 0;
  int apples = 0;
  for (int x = 1; x < w.MapMaxX; ++x)
    for (int y = 1; y < w.MapMaxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      const bool tree = (c.Feature >= 3 && c.Feature <= 6) || c.Feature == 38;
      trees += tree ? 1 : 0;
      apples += c.Feature == 38 ? 1 : 0;
      if (!tree && !reach[w.CellIndex(x, y)] && test::OracleWalkable(w, c))
        return "a treeless cell off the paths at " + test::OracleCellName(x, y);
    }
  // Far outside what chance gives: five standard deviations and one tree.
  const double mean = trees * 0.015;
  const double spread = 5.0 * std::sqrt(mean * 0.985) + 1.0;
  if (std::abs(apples - mean) > spread) return std::to_string(apples) + " apple trees of " + std::to_string(trees);
  return "";
}

std::string ThicketCaveSize(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 70 || w.MapMaxX > 90 || w.MapMaxY < 37 || w.MapMaxY > 43) return "bounds " + Size(w);
  return "";
}

// The bog: 89 x 89, every border cell without a feature a way back onto the
// swamp's entrance, 40..49 of its herbs.
std::string BogShape(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX != 89 || w.MapMaxY != 89) return "bounds " + Size(w) + ", not 89 x 89";
  int herbs = 0;
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      herbs += c.Feature == 32 && c.Param1 == 158 ? 1 : 0;
      const bool border = x == 0 || y == 0 || x == w.MapMaxX || y == w.MapMaxY;
      if (border && (c.Feature != -4 || c.Param1 != 199 || c.Param3 != 729))
        return "the border cell " + test::OracleCellName(x, y) + " has feature " + std::to_string(c.Feature);
    }
  if (herbs < 40 || herbs > 49) return std::to_string(herbs) + " herbs, not 40..49";
  return "";
}

std::string SwampDungeonSize(const Game& g) {
  const WorldState& w = g.world;
  const bool forty = w.MapMaxX == 40 && w.MapMaxY == 40;
  if (!forty && (w.MapMaxX * w.MapMaxY < 1300 || w.MapMaxX > 70 || w.MapMaxY > 70))
    return "bounds " + Size(w) + ", neither 40 x 40 nor 1300 cells";
  return "";
}

// The mage carries his staff or his amulet, never both.
std::string RuinsShape(const Game& g) {
  const Monster* mage = UniqueOn(g, 29);
  if (mage == nullptr) return "no mage";
  const bool staff = mage->GetSlotItem(6).Kind == 203;
  const bool amulet = mage->GetSlotItem(2).Kind == 202;
  if (staff == amulet) return std::string("the mage has ") + (staff ? "both his items" : "neither of his items");
  return "";
}

// The house: its creatures all placed inside the maze, the necromancer among
// them, the quest begun.  A group's followers stand round their leader
// wherever there is room, walls or not, so only those who lead are counted.
std::string HouseShape(const Game& g) {
  const WorldState& w = g.world;
  if (g.core.QuestState[18] != 1) return "QuestState(18) is " + std::to_string(g.core.QuestState[18]);
  if (UniqueOn(g, 43) == nullptr) return "no necromancer";
  for (int s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
    if (m.Tip == 0 || m.Ride < 0 || m.AI == AIOrder::Follow) continue;
    if (m.X < 7 || m.X > 41 || m.Y < 6 || m.Y > 42)
      return "monster " + std::to_string(s) + " (kind " + std::to_string(m.Tip) + ") outside the maze at " +
             test::OracleCellName(m.X, m.Y);
  }
  if (w.MapMaxX < 60 || w.MapMaxY < 44) return "bounds " + Size(w);
  return "";
}

std::string CellarSize(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 54 || w.MapMaxX > 65 || w.MapMaxY < 54 || w.MapMaxY > 65) return "bounds " + Size(w);
  return "";
}

// A road: 101 rows, its road cells within a quarter of the width from the
// middle, its exits on the top and bottom rows only; depth 6 with the end
// zone over its top two rows.
std::string RoadShape(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxY != 100 || w.MapMaxX < 25 || w.MapMaxX > 40) return "bounds " + Size(w);
  const int middle = w.MapMaxX / 2;
  const int quarter = w.MapMaxX / 4;
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      if (c.Feature == -4 && y != 0 && y != 100) return "an exit at " + test::OracleCellName(x, y);
      if (c.Feature == -4 && std::abs(x - middle) > quarter + 2) return "an exit off the road at " + test::OracleCellName(x, y);
    }
  return "";
}

std::string LastRoadShape(const Game& g) {
  if (std::string s = RoadShape(g); !s.empty()) return s;
  const WorldState& w = g.world;
  for (std::size_t i = 1; i < w.Zones.size(); ++i) {
    const Zone& z = w.Zones[i];
    if (z.ZoneType == 6 && z.X1 == 0 && z.Y1 == 0 && z.X2 == w.MapMaxX && z.Y2 == 1) return "";
  }
  return "no end zone over the top two rows";
}

std::string PassRoomsShape(const Game& g) {
  const WorldState& w = g.world;
  if (w.MapMaxX < 30 || w.MapMaxX > 60 || w.MapMaxY < 40 || w.MapMaxY > 100) return "bounds " + Size(w);
  return "";
}

// The desert: the sealed tomb with its golem rooms, the guarded hall behind
// the dead end, the corpse.  Its ways out lead onto the tomb's entrance.
constexpr Arrival kDesertIn[] = {By(199, 0), By(402, 0)};
constexpr Way kDesertWays[] = {{-4, 199, 0, 4739, 1, 9999}, {kDown, 402, 0, 0}};
constexpr Fixed kDesertCells[] = {
    {11, 13, "the tomb's way in"},
    {8, 18, "the trigger"},
    {14, 19, "the trigger"},
    {30, 18, "the dead end"},
    {31, 18, "the wall at the dead end", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {7, 16, "a golem room's wall", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {7, 21, "a golem room's wall", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {15, 16, "a golem room's wall", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {15, 21, "a golem room's wall", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {11, 25, "a golem room's wall", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {6, 16, "a golem room", kAny, kAny, kAny, Holds::Anything, Reach::Sealed},
    {6, 21, "a golem room", kAny, kAny, kAny, Holds::Anything, Reach::Sealed},
    {16, 16, "a golem room", kAny, kAny, kAny, Holds::Anything, Reach::Sealed},
    {16, 21, "a golem room", kAny, kAny, kAny, Holds::Anything, Reach::Sealed},
    {10, 26, "a golem room", kAny, kAny, kAny, Holds::Anything, Reach::Sealed},
    {11, 26, "a golem room", kAny, kAny, kAny, Holds::Anything, Reach::Sealed},
    {12, 26, "a golem room", kAny, kAny, kAny, Holds::Anything, Reach::Sealed},
    {32, 16, "a guard in the hall"},
    {32, 18, "a guard in the hall"},
    {32, 20, "a guard in the hall"},
    {34, 23, "a guard in the hall"},
    {37, 23, "a guard in the hall"},
    {37, 13, "a guard in the hall"},
    {25, 12, "a guard's post"},
    {21, 27, "a ghost's post"},
    {50, 17, "the corpse", 35},
};
constexpr Creature kTombDwellers[] = {
    {6, 16, 76},  {16, 16, 76}, {6, 21, 76},  {16, 21, 76}, {11, 26, 76}, {32, 18, 70}, {32, 16, 15},
    {32, 20, 15}, {34, 23, 15}, {37, 23, 15}, {37, 13, 15}, {25, 12, 70}, {21, 27, 72}, {10, 26, 70},
    {12, 26, 70},
};
constexpr WantedZone kDesertZones[] = {{50, 17, 50, 17, 4}, {5, 13, 17, 27, 5}, {8, 18, 14, 19, 3}};

constexpr Arrival kTomb2In[] = {By(401, 0), By(403, 1), By(403, 2), By(403, 3)};
constexpr Way kTomb2Ways[] = {{kDown, 403, 1, 0}, {kDown, 403, 2, 0}, {kDown, 403, 3, 0}, {kUp, 401, 0, 0}};
constexpr Arrival kTomb4In[] = {By(403, 0), By(405, 1), By(405, 2), By(405, 3)};
constexpr Way kTomb4Ways[] = {{kDown, 405, 1, 0}, {kDown, 405, 2, 0}, {kDown, 405, 3, 0}, {kUp, 403, 0, 0}};

// The crypt: its map in the corner, the guards, the two locked doors out.
constexpr Arrival kCryptIn[] = {By(402, 1), By(402, 2), By(402, 3), By(404, 0), By(413, 1)};
constexpr Way kCryptWays[] = {{kUp, 402, 1, 0},   {kUp, 402, 2, 0},   {kUp, 402, 3, 0},
                              {kDown, 404, 0, 0}, {kDown, 413, 1, 0}};
constexpr Fixed kCryptCells[] = {
    {26, 23, "a locked door out", kAnyDoor, kAny, 1},
    {29, 23, "a locked door out", kAnyDoor, kAny, 1},
    {26, 22, "inside a door"},
    {29, 22, "inside a door"},
    {24, 16, "a guard"},
    {31, 16, "a guard"},
    {24, 18, "a guard"},
    {31, 18, "a guard"},
    {24, 20, "a guard"},
    {31, 20, "a guard"},
    {1, 6, "a group"},
    {3, 6, "a group's post"},
    {4, 6, "a group's post"},
    {13, 11, "a group"},
    {28, 8, "a group"},
    {0, 0, "the rock", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {0, 12, "the rock", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
    {18, 0, "the rock", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
};
constexpr Creature kCryptGuards[] = {{24, 16, 76}, {31, 16, 53}, {24, 18, 53}, {31, 18, 52},
                                     {24, 20, 76}, {31, 20, 52}, {1, 6, 6},    {28, 8, 52}};
constexpr WantedZone kCryptZones[] = {{0, 0, 36, 23, 0}};

// The deep crypt at the bottom of a fixed 40 x 90, the treasures in its chests.
constexpr Arrival kDeepCryptIn[] = {By(404, 1), By(404, 2), By(404, 3)};
constexpr Way kDeepCryptWays[] = {{kUp, 404, 1, 0}, {kUp, 404, 2, 0}, {kUp, 404, 3, 0}};
constexpr Fixed kDeepCryptCells[] = {
    {20, 80, "the first chest", 11, kAny, kAny, Holds::Contents},
    {20, 87, "the second chest", 11, kAny, kAny, Holds::Contents},
    {3, 87, "a door", kAnyDoor},
    {37, 87, "a door", kAnyDoor},
    {20, 69, "a door", kAnyDoor},
    {20, 77, "a guard's post"},
    {20, 90, "the bottom row", kAny, kAny, kAny, Holds::Anything, Reach::Solid},
};
constexpr Creature kDeepCryptGuards[] = {{20, 77, 70}};
constexpr WantedZone kDeepCryptZones[] = {{3, 69, 37, 90, 0}};

// The canyons: the first one up to the ant hill, the last one up to the crypt.
constexpr Arrival kCanyon11In[] = {By(199, 0), By(412, 1), By(412, 2)};
constexpr Way kCanyon11Ways[] = {{12, 412, 1, 0}, {12, 412, 2, 0}, {13, 199, 0, 3733}};
constexpr Arrival kCanyon12In[] = {By(411, 1), By(411, 2), By(413, 1), By(413, 2)};
constexpr Way kCanyon12Ways[] = {{12, 413, 1, 0}, {12, 413, 2, 0}, {13, 411, 1, 0}, {13, 411, 2, 0}};
constexpr Arrival kCanyon13In[] = {By(412, 1), By(412, 2), By(403, 1)};
constexpr Way kCanyon13Ways[] = {{15, 403, 1, 0}, {13, 412, 1, 0}, {13, 412, 2, 0}};

// The forest: edge exits along its paths, the grove's way back on (21, 29).
constexpr Arrival kForest1In[] = {By(199, 0), By(702, 0)};
constexpr Way kForest1Ways[] = {{-4, 199, 0, 2129}, {-4, 702, 0, 0}};
constexpr Arrival kForest2In[] = {By(701, 0), By(703, 0)};
constexpr Way kForest2Ways[] = {{-4, 701, 0, 0}, {-4, 703, 0, 0}};
constexpr Arrival kForest3In[] = {By(702, 0), By(704, 0), By(704, 1)};
constexpr Way kForest3Ways[] = {{-4, 702, 0, 0}, {12, 704, 0, 0}, {12, 704, 1, 0}};
constexpr Arrival kThicketCaveIn[] = {By(703, 0), By(703, 1)};
constexpr Way kThicketCaveWays[] = {{13, 703, 0, 0}, {13, 703, 1, 0}};

// The bog: entered on (4, 1) from the world map; one way back is enough.
constexpr Arrival kBogIn[] = {AtFrom(199, 4, 1), By(602, 1), By(602, 2)};
constexpr Way kBogWays[] = {{-4, 199, 0, 729, 1, 9999, true}, {12, 602, 1, 0}, {12, 602, 2, 0}};
constexpr Arrival kSwamp2In[] = {By(601, 1), By(601, 2), By(603, 1), By(603, 2)};
constexpr Way kSwamp2Ways[] = {{13, 601, 1, 0}, {13, 601, 2, 0}, {12, 603, 1, 0}, {12, 603, 2, 0}};
constexpr Arrival kSwamp4In[] = {By(603, 1), By(603, 2), By(605, 1)};
constexpr Way kSwamp4Ways[] = {{13, 603, 1, 0}, {13, 603, 2, 0}, {14, 605, 1, 0}};

// The ruins: one way up, the portal, the mage beside it.
constexpr Arrival kRuinsIn[] = {By(604, 1)};
constexpr Way kRuinsWays[] = {{15, 604, 1, 0}};
constexpr Fixed kRuinsCells[] = {
    {39, 23, "the stairs up", 15, kAny, 604},
    {39, 16, "the portal", 36, kAny, kAny, Holds::Anything, Reach::Beside},
    {39, 18, "the mage's cell"},
};
constexpr Creature kMage[] = {{39, 18, 0, 29}};
constexpr WantedZone kRuinsZones[] = {
    {17, 13, 24, 21, 0}, {34, 30, 45, 36, 0}, {54, 13, 61, 21, 0}, {35, 2, 43, 7, 0}};

// The maze house: its ways out onto (66, 38), its own stairs down on (58, 42).
constexpr Arrival kHouseIn[] = {By(199, 0), By(802, 1), By(802, 2)};
constexpr Way kHouseWays[] = {{-4, 199, 0, 6638, 1, 9999}, {kDown, 802, 1, 0}, {kDown, 802, 2, 0}};
constexpr Fixed kHouseCells[] = {{58, 42, "the house's stairs down", 14, kAny, 802}};
constexpr Arrival kCellar2In[] = {By(801, 1), By(801, 2), By(803, 1)};
constexpr Way kCellar2Ways[] = {{kUp, 801, 1, 0}, {kUp, 801, 2, 5842}, {kDown, 803, 1, 0}};
constexpr Arrival kCellar3In[] = {By(802, 1)};
constexpr Way kCellar3Ways[] = {{kUp, 802, 1, 0}};

// The pass: roads of exits on their top and bottom rows, rooms between.
constexpr Arrival kRoad1In[] = {By(199, 0), By(1002, 0)};
constexpr Way kRoad1Ways[] = {{-4, 199, 0, 2911, 1, 9999}, {-4, 1002, 0, kAny, 1, 9999}};
constexpr Arrival kRoad6In[] = {By(1005, 0)};
constexpr Way kRoad6Ways[] = {{-4, 1005, 0, kAny, 1, 9999}, {-4, 1007, 0, kAny, 1, 9999}};
constexpr Arrival kPass3In[] = {By(1002, 0), By(1004, 1), By(1004, 2)};
constexpr Way kPass3Ways[] = {{-4, 1002, 0, kAny}, {kDown, 1004, 1, 0}, {kDown, 1004, 2, 0}};
constexpr Arrival kPass4In[] = {By(1003, 1), By(1003, 2), By(1005, 1), By(1005, 2)};
constexpr Way kPass4Ways[] = {{kUp, 1003, 1, 0}, {kUp, 1003, 2, 0}, {kDown, 1005, 1, 0}, {kDown, 1005, 2, 0}};
constexpr Arrival kPass5In[] = {By(1004, 1), By(1004, 2), By(1006, 0)};
constexpr Way kPass5Ways[] = {{kUp, 1004, 1, 0}, {kUp, 1004, 2, 0}, {-4, 1006, 0, kAny}};

const Kind kKinds[] = {
    {"Village", 1, 1, 0, kVillageIn, kVillageWays, kVillageCells, kVillagers, kVillageZones},
    {"GoblinCamp", 1, 2, 0, kCampIn, kCampWays, kCampCells, kGoblins, kCampZones},
    {"Town", 1, 3, 0, kTownIn, kTownWays, kTownCells, kTownsfolk, kTownZones},
    {"WorldMap", 1, 99, 0, kWorldIn, kWorldWays, kWorldCells, {}, {}},
    {"StoneDungeon1", 2, 1, 0, kStone1In, kStone1Ways, {}, {}, {}, StoneSize},
    {"StoneDungeon2", 2, 2, 0, kStone2In, kStone2Ways, {}, {}, {}, StoneSize},
    {"StoneDungeon3", 2, 3, 0, kStone3In, kStone3Ways, {}, {}, {}, StoneSize},
    {"StoneBottom", 2, 4, 0, kBottomIn, kBottomWays, kBottomCells, kBottomGuards, kBottomZones, BottomSize},
    {"EarthCave1", 3, 1, 0, kCave1In, kCave1Ways, {}, {}, {}, CaveSize},
    {"EarthCave2", 3, 2, 0, kCave2In, kCave2Ways, {}, {}, {}, CaveSize},
    {"Lair", 3, 3, 0, kLairIn, kLairWays, kLairCells, kLairGuards, {}, LairShape},
    {"DeepStone", 9, 1, 1, kDeep1In, kDeep1Ways, {}, {}, {}, DeepSize},
    {"DeepMarble", 9, 5, 7, kDeep5In, kDeep5Ways, {}, {}, {}, DeepSize},
    {"DeepRock", 9, 12, 10, kDeep12In, kDeep12Ways, {}, {}, {}, DeepSize},
    {"DeepWater", 9, 99, 41, kDeep99In, kDeep99Ways, {}, {}, {}, WaterShape},
    {"Desert", 4, 1, 0, kDesertIn, kDesertWays, kDesertCells, kTombDwellers, kDesertZones},
    {"TombRooms2", 4, 2, 0, kTomb2In, kTomb2Ways, {}, {}, {}, TombSize},
    {"Crypt", 4, 3, 0, kCryptIn, kCryptWays, kCryptCells, kCryptGuards, kCryptZones, CryptShape},
    {"TombRooms4", 4, 4, 0, kTomb4In, kTomb4Ways, {}, {}, {}, TombSize},
    {"DeepCrypt", 4, 5, 0, kDeepCryptIn, kDeepCryptWays, kDeepCryptCells, kDeepCryptGuards, kDeepCryptZones,
     DeepCryptShape},
    {"Canyon11", 4, 11, 0, kCanyon11In, kCanyon11Ways, {}, {}, {}, CanyonShape},
    {"Canyon12", 4, 12, 0, kCanyon12In, kCanyon12Ways, {}, {}, {}, CanyonShape},
    {"Canyon13", 4, 13, 0, kCanyon13In, kCanyon13Ways, {}, {}, {}, CanyonShape},
    {"Forest1", 7, 1, 0, kForest1In, kForest1Ways, {}, {}, {}, ForestShape},
    {"Forest2", 7, 2, 0, kForest2In, kForest2Ways, {}, {}, {}, ForestShape},
    {"Forest3", 7, 3, 0, kForest3In, kForest3Ways, {}, {}, {}, ForestShape},
    {"ThicketCave", 7, 4, 0, kThicketCaveIn, kThicketCaveWays, {}, {}, {}, ThicketCaveSize},
    {"Bog", 6, 1, 0, kBogIn, kBogWays, {}, {}, {}, BogShape},
    {"SwampDungeon2", 6, 2, 0, kSwamp2In, kSwamp2Ways, {}, {}, {}, SwampDungeonSize},
    {"SwampDungeon4", 6, 4, 0, kSwamp4In, kSwamp4Ways, {}, {}, {}, SwampDungeonSize},
    {"Ruins", 6, 5, 0, kRuinsIn, kRuinsWays, kRuinsCells, kMage, kRuinsZones, RuinsShape},
    {"MazeHouse", 8, 1, 0, kHouseIn, kHouseWays, kHouseCells, {}, {}, HouseShape},
    {"Cellar2", 8, 2, 0, kCellar2In, kCellar2Ways, {}, {}, {}, CellarSize},
    {"Cellar3", 8, 3, 0, kCellar3In, kCellar3Ways, {}, {}, {}, CellarSize},
    {"Road1", 10, 1, 0, kRoad1In, kRoad1Ways, {}, {}, {}, RoadShape},
    {"Road6", 10, 6, 0, kRoad6In, kRoad6Ways, {}, {}, {}, LastRoadShape},
    {"PassRooms3", 10, 3, 0, kPass3In, kPass3Ways, {}, {}, {}, PassRoomsShape},
    {"PassRooms4", 10, 4, 0, kPass4In, kPass4Ways, {}, {}, {}, PassRoomsShape},
    {"PassRooms5", 10, 5, 0, kPass5In, kPass5Ways, {}, {}, {}, PassRoomsShape},
};

// ---- One level's faults. ----

void CheckWays(const Kind& k, const WorldState& w, std::vector<std::string>& out) {
  std::vector<int> counts(k.ways.size(), 0);
  for (const Point& p : test::OracleWaysOut(w)) {
    const MapCell& c = w.Cell(p.X, p.Y);
    bool known = false;
    for (std::size_t i = 0; i < k.ways.size() && !known; ++i) {
      const Way& way = k.ways[i];
      if (!FeatureIs(c.Feature, way.feature) || c.Param1 != way.target || c.Param2 != way.entry) continue;
      if (way.param3 != kAny && c.Param3 != way.param3) continue;
      ++counts[i];
      known = true;
    }
    if (!known)
      out.push_back("a way out at " + test::OracleCellName(p.X, p.Y) + " of feature " + std::to_string(c.Feature) +
                    " to " + std::to_string(c.Param1) + " entry " + std::to_string(c.Param2) + " arrival " +
                    std::to_string(c.Param3) + " leads nowhere expected");
  }
  for (std::size_t i = 0; i < k.ways.size(); ++i) {
    const Way& way = k.ways[i];
    if (counts[i] < way.least || counts[i] > way.most)
      out.push_back(std::to_string(counts[i]) + " ways of feature " + std::to_string(way.feature) + " to " +
                    std::to_string(way.target) + " entry " + std::to_string(way.entry));
  }
}

void CheckFixed(const Kind& k, const WorldState& w, std::vector<std::string>& out) {
  for (const Fixed& f : k.fixed) {
    const std::string where = std::string(f.what) + " " + test::OracleCellName(f.x, f.y);
    if (!w.OnMap(f.x, f.y)) {
      out.push_back(where + " is off the grid");
      continue;
    }
    const MapCell& c = w.Cell(f.x, f.y);
    if (f.reach == Reach::Solid || f.reach == Reach::Beside) {
      if (test::OracleWalkable(w, c)) out.push_back(where + " can be walked through");
    } else if (!test::OracleWalkable(w, c)) {
      out.push_back(where + " cannot be walked on");
    }
    if (!FeatureIs(c.Feature, f.feature)) out.push_back(where + " has feature " + std::to_string(c.Feature));
    if (f.terrain != kAny && c.Terrain != f.terrain) out.push_back(where + " has terrain " + std::to_string(c.Terrain));
    if (f.param1 != kAny && c.Param1 != f.param1) out.push_back(where + " has Param1 " + std::to_string(c.Param1));
    if (f.holds == Holds::FloorItem && c.Pile == 0) out.push_back(where + " has no item on the floor");
    if (f.holds == Holds::Contents && c.Param2 == 0) out.push_back(where + " holds nothing");
  }
}

void CheckCreatures(const Kind& k, const Game& g, std::vector<std::string>& out) {
  const WorldState& w = g.world;
  for (const Creature& cr : k.creatures) {
    bool found = false;
    if (w.OnMap(cr.x, cr.y))
      for (int s : test::OracleNamed(w.Cell(cr.x, cr.y).Occupant)) {
        if (s < 1 || s > kMonsterSlots) continue;
        const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
        found = found || (cr.unique != 0 ? m.UnikTip == cr.unique : m.Tip == cr.kind);
      }
    if (!found)
      out.push_back(test::OracleCellName(cr.x, cr.y) + " holds no " +
                    (cr.unique != 0 ? "unique " + std::to_string(cr.unique) : "monster of kind " + std::to_string(cr.kind)));
  }
}

void CheckZones(const Kind& k, const WorldState& w, std::vector<std::string>& out) {
  for (const WantedZone& z : k.zones) {
    bool found = false;
    for (std::size_t i = 1; i < w.Zones.size(); ++i) {
      const Zone& have = w.Zones[i];
      found = found || (have.X1 == z.x1 && have.Y1 == z.y1 && have.X2 == z.x2 && have.Y2 == z.y2 && have.ZoneType == z.type);
    }
    if (!found)
      out.push_back("no zone " + test::OracleCellName(z.x1, z.y1) + "-" + test::OracleCellName(z.x2, z.y2) + " of type " +
                    std::to_string(z.type));
  }
}

// Every arrival is found and open, and from it every way out and every fixed
// cell can be walked to.
bool OneOfMany(const Kind& k, const MapCell& c) {
  for (const Way& way : k.ways)
    if (way.oneEnough && FeatureIs(c.Feature, way.feature) && c.Param1 == way.target && c.Param2 == way.entry)
      return true;
  return false;
}

void CheckArrivals(const Kind& k, const WorldState& w, std::vector<std::string>& out) {
  std::vector<Point> targets;
  std::vector<Point> oneOf;
  for (const Point& p : test::OracleWaysOut(w)) (OneOfMany(k, w.Cell(p.X, p.Y)) ? oneOf : targets).push_back(p);
  for (const Fixed& f : k.fixed)
    if (f.reach == Reach::Walked) targets.push_back(Point{static_cast<Integer>(f.x), static_cast<Integer>(f.y)});
  for (const Arrival& a : k.arrivals) {
    std::optional<Point> at;
    std::string how;
    if (a.x != 0 || a.y != 0) {
      at = Point{static_cast<Integer>(a.x), static_cast<Integer>(a.y)};
      how = "the arrival " + test::OracleCellName(a.x, a.y);
    } else {
      at = test::OracleArrival(w, a.from, a.entry);
      how = "the way back to " + std::to_string(a.from) + " by entry " + std::to_string(a.entry);
      if (!at) {
        out.push_back(how + " is not on the level");
        continue;
      }
      how += " at " + test::OracleCellName(at->X, at->Y);
    }
    if (!w.OnMap(at->X, at->Y) || !test::OracleWalkable(w, w.Cell(at->X, at->Y))) {
      out.push_back(how + " cannot be stood on");
      continue;
    }
    for (const Point& p : test::OracleUnreached(w, *at, targets))
      out.push_back(test::OracleCellName(p.X, p.Y) + " (feature " + std::to_string(w.Cell(p.X, p.Y).Feature) +
                    ") cannot be walked to from " + how);
    const std::vector<bool> reach = test::OracleReach(w, *at);
    for (const Fixed& f : k.fixed) {
      if (f.reach != Reach::Beside) continue;
      bool beside = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          beside = beside || (w.OnMap(f.x + dx, f.y + dy) && reach[w.CellIndex(f.x + dx, f.y + dy)]);
      if (!beside) out.push_back(std::string(f.what) + " " + test::OracleCellName(f.x, f.y) + " cannot be got to from " + how);
    }
    if (!oneOf.empty() && test::OracleUnreached(w, *at, oneOf).size() == oneOf.size())
      out.push_back("none of the " + std::to_string(oneOf.size()) + " ways back can be walked to from " + how);
  }
}

// ---- The game that builds them. ----

constexpr std::size_t kMaxSeedsTried = 40;  // per seed wanted, for a style set drawn 2 times in 19

class LevelGenProperty : public ::testing::TestWithParam<Kind> {
 protected:
  static void SetUpTestSuite() {
    game_ = std::make_unique<test::EndedGame>();
    if (!game_->ok || !LoadLevelGen(game_->g())) return;
    core_ = std::make_unique<CoreState>(game_->g().core);
    const WorldState& w = game_->g().world;
    densities_ = {w.MonsterDensity, w.ItemDensity, w.TrapDensity, w.CacheDensity};
    doorTrapChance_ = w.DoorTrapChance;
  }
  static void TearDownTestSuite() {
    core_.reset();
    game_.reset();
  }

  // The state a level is built in: the game as it was after the start, the
  // level being left named by the first arrival.
  static void Reset(Game& g, const Kind& k, Long seed) {
    g.core = *core_;
    WorldState& w = g.world;
    w.MonsterDensity = densities_[0];
    w.ItemDensity = densities_[1];
    w.TrapDensity = densities_[2];
    w.CacheDensity = densities_[3];
    w.DoorTrapChance = doorTrapChance_;
    const Integer from = k.arrivals.empty() ? 0 : k.arrivals[0].from;
    w.CurBranch = static_cast<Byte>(from / 100);
    w.CurDepth = static_cast<Byte>(from % 100);
    g.rng.Seed(seed);
  }

  // The deep dungeon's first draw picks its style set: whether `seed` gives
  // the kind's set.
  static bool SeedFits(Game& g, const Kind& k, Long seed) {
    if (k.wallStyle == 0) return true;
    g.rng.Seed(seed);
    const int s = static_cast<int>(g.rng.Rnd() * 19.0f);
    const Integer wall = s <= 10 ? 1 : s <= 13 ? 7 : s <= 16 ? 10 : 41;
    return wall == k.wallStyle;
  }

  static std::vector<std::string> Faults(Game& g, const Kind& k) {
    std::vector<std::string> out;
    const WorldState& w = g.world;
    for (std::string& f : test::OracleGridFaults(w)) out.push_back(std::move(f));
    if (!out.empty()) return out;  // the rest reads the grid
    for (std::string& f : test::OracleOccupantFaults(g)) out.push_back(std::move(f));
    int live = 0;
    for (int s = 1; s <= kMonsterSlots; ++s) live += g.combat.MonsterSlots[static_cast<std::size_t>(s)].Tip != 0 ? 1 : 0;
    if (live > 96) out.push_back(std::to_string(live) + " monsters, more than 96");
    if (k.wallStyle != 0 && (w.WallStyles.UBound() < 1 || w.WallStyles[1] != k.wallStyle))
      out.push_back("built in another style set than its first draw picks");
    CheckWays(k, w, out);
    CheckFixed(k, w, out);
    CheckCreatures(k, g, out);
    CheckZones(k, w, out);
    CheckArrivals(k, w, out);
    if (k.extra != nullptr)
      if (std::string s = k.extra(g); !s.empty()) out.push_back(s);
    return out;
  }

  static std::unique_ptr<test::EndedGame> game_;
  static std::unique_ptr<CoreState> core_;
  // What a builder may leave to the level built before it.
  static std::array<Integer, 4> densities_;
  static Single doorTrapChance_;
};

std::unique_ptr<test::EndedGame> LevelGenProperty::game_;
std::unique_ptr<CoreState> LevelGenProperty::core_;
std::array<Integer, 4> LevelGenProperty::densities_{};
Single LevelGenProperty::doorTrapChance_ = 0.0f;

TEST_P(LevelGenProperty, EveryWayOutIsReachedAndTheFixedCellsAreKept) {
  ASSERT_TRUE(game_ && game_->ok && core_) << "the game's content or its room pieces did not load";
  const Kind& k = GetParam();
  Game& g = game_->g();
  const headless::Frontend& fe = game_->tg.fe;
  int built = 0;
  int failures = 0;
  for (Long seed = 1; built < kSeedsPerKind && seed <= static_cast<Long>(kSeedsPerKind * kMaxSeedsTried); ++seed) {
    if (!SeedFits(g, k, seed)) continue;
    ++built;
    Reset(g, k, seed);
    const std::size_t boxes = fe.Boxes().size();
    const std::size_t logged = g.folder.ReadAll("Messages.log").value_or("").size();
    std::vector<std::string> faults;
    const bool refused = !GenLevel(g, k.branch, k.depth);
    if (refused) {
      faults.push_back("GenLevel refused to build it");
    } else {
      faults = Faults(g, k);
    }
    if (fe.Boxes().size() != boxes) faults.push_back("a message box: " + fe.Boxes().back().text);
    const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("").substr(logged));
    if (log.find("|r") != std::string::npos) faults.push_back("a red line: " + log);
    if (faults.empty()) continue;
    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 8; ++i) all += "\n  " + faults[i];
    if (faults.size() > 8) all += "\n  ... " + std::to_string(faults.size() - 8) + " more";
    ADD_FAILURE() << k.name << ", seed " << seed << ":" << all;
    // A builder that refuses once refuses them all.
    if (++failures >= kFailuresShown || refused) {
      failures = kFailuresShown;
      break;
    }
  }
  if (failures < kFailuresShown) {
    EXPECT_EQ(built, kSeedsPerKind) << "too few seeds give the style set";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LevelGenProperty, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// ---- The oracle on levels drawn by hand. ----

Point P(int x, int y) { return Point{static_cast<Integer>(x), static_cast<Integer>(y)}; }

TEST(LevelOracle, WalksThroughDoorsButNotWaterTreesOrWalls) {
  WorldState w;
  // Digits are stairs to be found; E an edge exit; S a secret door in the wall.
  test::LoadAsciiMap(w, {
                            "###E########",
                            "#..#...#.1.#",
                            "#..+...#####",
                            "#..#...S..2#",
                            "####.~~~####",
                            "#3..TTT#.4.#",
                            "############",
                        });
  const std::vector<Point> stairs = {P(9, 1), P(10, 3), P(1, 5), P(9, 5)};
  for (const Point& p : stairs) w.Cell(p.X, p.Y).Feature = 12;
  w.Cell(3, 0).Feature = test::kOracleEdgeExit;
  w.Cell(7, 3).Feature = test::kOracleSecretDoor;
  w.Cell(7, 3).Terrain = kTerrainStoneWall;
  std::vector<Point> targets = stairs;
  targets.push_back(P(3, 0));
  // The pocket behind the wall and the one behind water and trees stay out.
  EXPECT_EQ(test::OracleUnreached(w, P(1, 1), targets), (std::vector<Point>{P(9, 1), P(9, 5)}));
  // An edge exit is got to from beside it, never walked onto.
  EXPECT_FALSE(test::OracleReach(w, P(1, 1))[w.CellIndex(3, 0)]);
  // A start in a wall reaches nothing.
  EXPECT_EQ(test::OracleUnreached(w, P(0, 0), targets).size(), targets.size());
}

TEST(LevelOracle, TheWayBackIsTheLastMatchStairsEndingTheirRow) {
  struct Case {
    const char* what;
    std::vector<std::pair<Point, Integer>> ways;  // cell and feature, all to 201 by entry 1
    Integer from;
    Integer entry;
    std::optional<Point> want;
  };
  const Case cases[] = {
      {"an exit in the top row", {{P(10, 0), -4}}, 201, 1, P(10, 1)},
      {"an exit in the left column", {{P(0, 7), -4}}, 201, 1, P(1, 7)},
      {"an exit in a corner", {{P(19, 9), -4}}, 201, 1, P(18, 8)},
      {"two stairs in a row", {{P(3, 4), 13}, {P(8, 4), 12}}, 201, 1, P(3, 4)},
      {"stairs in two rows", {{P(5, 2), 15}, {P(5, 6), 14}}, 201, 1, P(5, 6)},
      {"an exit above stairs", {{P(10, 0), -4}, {P(2, 5), 13}}, 201, 1, P(2, 5)},
      {"another entry", {{P(2, 5), 13}}, 201, 2, std::nullopt},
      {"another level", {{P(2, 5), 13}}, 202, 1, std::nullopt},
      {"an entrance is no way back", {{P(2, 5), -5}}, 201, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldState w;
    w.ResetGrid(19, 9, kTerrainStoneFloor);
    for (const auto& [p, f] : c.ways) {
      MapCell& cell = w.Cell(p.X, p.Y);
      cell.Feature = f;
      cell.Param1 = 201;
      cell.Param2 = 1;
    }
    EXPECT_EQ(test::OracleArrival(w, c.from, c.entry), c.want);
  }
}

TEST(LevelOracle, CreaturesAndTheirCellsMustAgree) {
  struct Case {
    const char* what;
    void (*spoil)(Game& g);
    const char* fault;  // "" none
  };
  const Case cases[] = {
      {"all as built", [](Game&) {}, ""},
      {"a cell that forgot its monster", [](Game& g) { g.world.Cell(2, 2).Occupant = 0; }, "does not name it"},
      {"a cell naming a free slot", [](Game& g) { g.world.Cell(5, 5).Occupant = 7; }, "names 7"},
      {"a monster in the wall", [](Game& g) { g.world.Cell(2, 2).Terrain = kTerrainStoneWall; }, "solid ground"},
      {"a monster off the grid", [](Game& g) { g.combat.MonsterSlots[1].X = 40; }, "off the grid"},
      {"a carried mount whose rider got off", [](Game& g) { g.combat.MonsterSlots[3].Ride = 0; },
       "does not ride it"},
      {"a carried mount named by a cell", [](Game& g) { g.world.Cell(4, 4).Occupant = 3 + 160 * 2; },
       "not standing there"},
      {"a count that is off", [](Game& g) { g.world.MonsterCount = 2; }, "MonsterCount"},
      {"the player left behind", [](Game& g) { g.world.Cell(6, 6).Occupant = -1; }, "holds code -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestGame tg;
    Game& g = tg.g();
    g.world.ResetGrid(9, 9, kTerrainStoneFloor);
    // Monster 1 on (2, 2); monster 3 on (4, 4) riding monster 2.
    Monster& a = g.combat.MonsterSlots[1];
    a.Tip = 1;
    a.X = 2;
    a.Y = 2;
    g.world.Cell(2, 2).Occupant = 1;
    Monster& rider = g.combat.MonsterSlots[3];
    Monster& mount = g.combat.MonsterSlots[2];
    rider.Tip = 1;
    rider.X = 4;
    rider.Y = 4;
    rider.Ride = 2;
    mount.Tip = 1;
    mount.X = 4;
    mount.Y = 4;
    mount.Ride = -3;
    g.world.Cell(4, 4).Occupant = 3;
    g.world.MonsterCount = 3;
    c.spoil(g);
    const std::vector<std::string> faults = test::OracleOccupantFaults(g);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      ASSERT_FALSE(faults.empty());
      EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    }
  }
}

TEST(LevelOracle, TheGridKeepsItsBoundsAndItsBorder) {
  struct Case {
    const char* what;
    void (*spoil)(WorldState& w);
    const char* fault;
  };
  const Case cases[] = {
      {"all as built", [](WorldState&) {}, ""},
      {"an open border cell", [](WorldState& w) { w.Cell(0, 4).Terrain = kTerrainStoneFloor; }, "border"},
      {"a door in the border", [](WorldState& w) { w.Cell(9, 4).Feature = test::kOracleClosedDoor; }, "border"},
      {"a feature with no row", [](WorldState& w) { w.Cell(3, 3).Feature = 25; }, "no row"},
      {"a zone past the edge", [](WorldState& w) { w.Zones.push_back(Zone{.X1 = 2, .Y1 = 2, .X2 = 10, .Y2 = 5}); },
       "zone 1"},
      {"a short movement grid", [](WorldState& w) { w.MoveGrid.Assign(8, 9, 0); }, "movement grid"},
      {"the placement rectangle outside", [](WorldState& w) { w.PlaceRect.X2 = 12; }, "placement rectangle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldState w;
    w.ResetGrid(9, 9, kTerrainStoneWall);
    for (int x = 1; x < 9; ++x)
      for (int y = 1; y < 9; ++y) w.Cell(x, y).Terrain = kTerrainStoneFloor;
    c.spoil(w);
    const std::vector<std::string> faults = test::OracleGridFaults(w);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      ASSERT_FALSE(faults.empty());
      EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    }
  }
}

}  // namespace
}  // namespace mv
