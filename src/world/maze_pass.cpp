/*
 * Builds the levels of two branches: a three-level maze house and a six-level mountain pass.
 * GenMazeHouse and GenMountainPass reject a depth outside their range, write level-wide settings
 * into the shared WorldState and hand over to one builder per kind of level. The builder lays
 * terrain, exits and stair slots and may overwrite those settings, and monsters and items are
 * scattered last, when the ground is final. The house scatters its own, inside the maze only,
 * while the other levels go through PopulateAll. JoinRoadExits repairs a finished road map and
 * needs only the WorldState.
 */
#include "world/maze_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

#include "combat/monster.h"
#include "combat/monster_ai.h"
#include "core/events.h"
#include "core/game.h"
#include "core/items.h"
#include "core/points.h"
#include "core/random.h"
#include "core/spawn.h"
#include "world/corridors.h"
#include "world/fills.h"
#include "world/levelgen_draws.h"
#include "world/map.h"
#include "world/places.h"
#include "world/populate.h"
#include "world/rooms.h"

namespace mv {

namespace {

constexpr Integer kMazeBranch = 8;
constexpr Integer kPassBranch = 10;

constexpr Integer kStairsDown = 12;
constexpr Integer kStairsUp = 13;
constexpr Integer kDeepStairsDown = 14;
constexpr Integer kDeepStairsUp = 15;
constexpr Integer kEdgeExit = -4;
constexpr Integer kTree = 4;

// The house.
constexpr Integer kHousePlace = 14;
constexpr Byte kMazeX1 = 7, kMazeY1 = 6, kMazeX2 = 41, kMazeY2 = 42;
constexpr Integer kNecromancer = 43;
constexpr Byte kNecromancerFraction = 10;
constexpr Integer kNecromancerPostRadius = 5;
constexpr Integer kNecromancerQuest = 18;
constexpr Integer kCellarPrize = 263;
constexpr Byte kFullyKnown = 31;
// Where the house's own stairs down stand: the second way up from the first
// cellar comes out there.
constexpr Integer kHouseStairsX = 58;
constexpr Integer kHouseStairsY = 42;

// The pass.
constexpr Byte kRock = 10;
constexpr Byte kRoad = 27;
constexpr Byte kSnow = 33;
constexpr Integer kRoadRows = 100;
constexpr Integer kWorldMapLevel = 199;
constexpr Integer kPassReturnCell = 2911;  // (29, 11) on the world map
constexpr Integer kLowerPiece = 12;
constexpr Integer kUpperPiece = 13;
constexpr Integer kGameEndZone = 6;

constexpr Integer kOpenGround =
    CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature | CellTest::NoLightFeature;  // 71
constexpr Integer kOpenUnoccupied = kOpenGround | CellTest::NoOccupant;                                  // 87

// Order and repeats are both kept, so {3, 3, 3, 4} becomes four entries. Position matters to
// readers: ZoneFloor in melee.cpp indexes FloorStyles from 1 and falls back to its first entry.
IdList Ids(std::initializer_list<Integer> values) {
  IdList l;
  l.Reset();
  for (Integer v : values) l.Append(v);
  return l;
}

// Arrival coordinates keep their defaults here; BuildCellar fills them in for the one stair that
// needs a fixed landing cell.
StairSlot Slot(Integer feature, Integer branch, Integer depth, Byte entry) {
  return StairSlot{.Feature = feature, .TargetBranch = static_cast<Byte>(branch), .TargetDepth = depth, .Entry = entry};
}

void PopulateAll(Game& g) {
  // 255 is the largest Byte, well beyond the 100 rows of the pass maps, so the area covers
  // whatever size the builder chose.
  Byte x2 = 255;
  Byte y2 = 255;
  Populate(g, 1, 1, x2, y2);
}

// Depth 1: the drawn house, its inside a wall maze where the necromancer waits.
bool BuildHouse(Game& g) {
  WorldState& w = g.world;
  w.WallStyles = Ids({1, 1, 9});
  w.FloorStyles = Ids({25, 25, 26});
  if (!LoadPlace(g, kHousePlace)) return false;
  w.MonsterDensity = 26;
  w.PlaceRect = LevelRect{kMazeX1, kMazeY1, kMazeX2, kMazeY2};
  BuildWallMaze(g, 27, kMazeX1, kMazeY1, kMazeX2, kMazeY2);

  // Chosen before Populate, while the maze is still free of its crowd. Finding no cell is not a
  // failure: the level is finished without him.
  if (const std::optional<Point> p = RandomCellIn(g, kMazeX1, kMazeY1, kMazeX2, kMazeY2, kOpenUnoccupied)) {
    const auto x = static_cast<Byte>(p->X);
    const auto y = static_cast<Byte>(p->Y);
    const Integer slot = CreateUnique(g, x, y, kNecromancer, kNecromancerFraction);
    // The slot indexes MonsterSlots, so a result outside 1..kMonsterSlots must not get past this
    // test.
    if (slot >= 1 && slot <= kMonsterSlots) {
      // No summoned lifetime: his scene waits until he is seen, and a
      // lifetime would take him away before the player ever meets him.
      g.combat.MonsterSlots[static_cast<std::size_t>(slot)].SetAI(
          AIOrder::Guard, AIOListOf({p->X, p->Y, kNecromancerPostRadius}));
      AddEvent(g, "CorvIntro", 1, slot, 0, 0, 0, kLevelQueue);
    }
  }
  Byte x2 = kMazeX2;
  Byte y2 = kMazeY2;
  // Limited to the maze rectangle, which is why GenMazeHouse returns straight after this builder
  // and skips PopulateAll.
  Populate(g, kMazeX1, kMazeY1, x2, y2);
  g.core.QuestState[kNecromancerQuest] = 1;
  return true;
}

// Depths 2 and 3: the whole level a maze in a rock rim.
void BuildCellar(Game& g, Integer Depth) {
  WorldState& w = g.world;
  w.WallStyles = Ids({3, 3, 3, 4});
  w.FloorStyles = Ids({22, 22, 25, 23});
  // Width is drawn before height; swapping the two lines would change the level that a given
  // random state produces.
  const Long W = RndIndex(g, 12) + 54;
  const Long H = RndIndex(g, 12) + 54;
  InitMap(g, static_cast<Integer>(W), static_cast<Integer>(H), 3);
  w.StairSlots[1] = Slot(kDeepStairsUp, kMazeBranch, Depth - 1, 1);
  if (Depth == 2) {
    // The first cellar has two ways up to depth 1. This one carries explicit arrival coordinates,
    // (58, 42), which lie east of the house maze, whose last column is 41.
    StairSlot back = Slot(kDeepStairsUp, kMazeBranch, 1, 2);
    back.ArrivalX = kHouseStairsX;
    back.ArrivalY = kHouseStairsY;
    w.StairSlots[3] = back;
  }
  BuildWallMaze(g, 75, 0, 0, static_cast<Byte>(w.MapMaxX), static_cast<Byte>(w.MapMaxY));
  w.LevelFlags = kLevelOpenAir;
  if (Depth == 3) {
    // The prize goes down before PopulateAll runs. Without an open cell the cellar is simply built
    // without it.
    if (const std::optional<Point> at = RandomCell(g, kOpenGround)) {
      const ItemRecord prize =
          GenItem(g, kCellarPrize, kRollBlessing, -1, 0, kFullyKnown, 0, kRolledAffix, kRolledAffix, 0);
      PutItemAt(g, static_cast<Byte>(at->X), static_cast<Byte>(at->Y), prize, 0);
    }
  }
  // Repeats the value GenMazeHouse sets for these depths; this later assignment wins, so change
  // both together.
  w.MonGenChance = 0.16f;
}

// Exits are judged by their surroundings because Move in movement.cpp handles an edge exit as a
// solid feature, used from a neighbouring cell. OnMap has to come before CellIndex, since exits
// lie on the border rows.
bool TouchesReached(const WorldState& w, const std::vector<bool>& reached, int x, int y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (w.OnMap(x + dx, y + dy) && reached[w.CellIndex(x + dx, y + dy)]) return true;
  return false;
}

// Snow where the ground is not open, the tree felled.
void OpenAsSnow(WorldState& w, MapCell& c) {
  if (c.Feature == kTree) c.Feature = 0;
  if (w.TerrainOf(c).Solidity != 0) c.Terrain = kSnow;
}

// The last exit of row y in row order (where a walk arrives by it), or -1.
int LastExitOn(const WorldState& w, int y) {
  int last = -1;
  // No early stop, so the rightmost exit wins: exits at 18, 19 and 20 give 20.
  for (int x = 0; x <= w.MapMaxX; ++x)
    if (w.Cell(x, y).Feature == kEdgeExit) last = x;
  return last;
}

}  // namespace

void JoinRoadExits(WorldState& w) {
  // Both arrival cells, in row 1 and in row maxY - 1, must lie inside the border rows, which takes
  // a MapMaxY of at least 2.
  if (w.MapCells.empty() || w.MapMaxY < 2) return;
  const int maxY = w.MapMaxY;
  const int bottom = LastExitOn(w, maxY);
  // Without a bottom exit there is no cell to measure reachability from.
  if (bottom < 0) return;
  const int top = LastExitOn(w, 0);
  // The cells a walk up or down the mountain sets the player on.
  OpenAsSnow(w, w.Cell(bottom, maxY - 1));
  if (top >= 0) OpenAsSnow(w, w.Cell(top, 1));

  struct Target {
    int x, y;
    bool exit;
  };
  std::vector<Target> targets;
  // Goes first: once this cell is joined, the top exit above it already touches reached ground and
  // needs no path of its own.
  if (top >= 0) targets.push_back({top, 1, false});
  for (int y : {0, maxY})
    for (int x = 0; x <= w.MapMaxX; ++x)
      if (w.Cell(x, y).Feature == kEdgeExit) targets.push_back({x, y, true});

  for (const Target& t : targets) {
    // Recomputed for each target, because a path cut for an earlier one may have joined this one
    // too.
    const std::vector<bool> reached = ReachedFrom(w, bottom, maxY - 1);
    if (t.exit ? TouchesReached(w, reached, t.x, t.y) : reached[w.CellIndex(t.x, t.y)]) continue;
    const std::optional<Point> to = NearestReachedCell(w.MapMaxX, maxY, t.x, t.y,
                                                       [&](int x, int y) { return reached[w.CellIndex(x, y)]; });
    if (!to) continue;
    const int tx = to->X, ty = to->Y;
    int px = t.x, py = t.y;
    // Moves on both axes until one lines up, then straight. From (5, 1) to (8, 3) it opens (6, 2)
    // and (7, 3) and stops at (8, 3), which is reached already.
    for (;;) {
      px += (tx > px) - (tx < px);
      py += (ty > py) - (ty < py);
      if (px == tx && py == ty) break;
      MapCell& c = w.Cell(px, py);
      // An exit lying on the path keeps its feature, otherwise joining one exit could erase
      // another.
      if (c.Feature != kEdgeExit) OpenAsSnow(w, c);
    }
  }
}

namespace {

// Depths 1, 2 and 6: the road winding up the mountain along two cosines.
void BuildRoad(Game& g, Integer Depth) {
  WorldState& w = g.world;
  w.WallStyles = Ids({10, 10});
  w.FloorStyles = Ids({kSnow, kRoad});
  const Long W = RndIndex(g, 16) + 25;
  InitMap(g, static_cast<Integer>(W), kRoadRows, kRock);
  // B sets the slow bend, A the quick one, and C shifts the quick one along the road. Draws of 0.5
  // give A = 0.3, B = 0.105 and C = 3, so waves of about 21 and 60 rows.
  const Single A = LuckRnd(g, 0) * 0.2f + 0.2f;
  const Single B = LuckRnd(g, 0) * 0.05f + 0.08f;
  const Single C = LuckRnd(g, 0) * 6.0f;

  const int maxX = w.MapMaxX;
  const int maxY = w.MapMaxY;
  const int quarter = maxX / 4;
  const int middle = maxX / 2;
  for (int x = 1; x <= maxX - 1; ++x)
    for (int y = 0; y <= maxY; ++y) {
      const auto fy = static_cast<Single>(y);
      // Signed distance from the road's centre to x. With maxX = 31, quarter is 7 and middle 15,
      // so the centre stays within 8..22. For A = 0.3 and C = 3, row 0 has its centre near 19.35:
      // columns 19 and 20 become road, and 18 to 20 become exits.
      const Single D = static_cast<Single>(quarter * std::cos(static_cast<double>(fy * B)) *
                                               std::cos(static_cast<double>((fy + C) * A)) +
                                           middle - x);
      const Single dist = std::fabs(D);
      MapCell& c = w.Cell(x, y);
      if (dist < 0.75f) {
        c.Terrain = kRoad;
      } else if (dist < 4.5f) {
        c.Terrain = kSnow;
        // Drawn before the row is looked at, so border rows use up as many draws as others. Trees
        // close the border rows, and the exits below then replace those nearest the centre.
        const bool wooded = Chance(g) < 0.15;
        if (wooded || y == 0 || y == maxY) c.Feature = kTree;
      }
      if (dist < 1.5f && y == maxY) {
        c.Feature = kEdgeExit;
        if (Depth == 1) {
          // Exits store branch * 100 + depth in Param1, which Move splits again by 100. From depth
          // 2, 999 + 2 = 1001 leads to branch 10, depth 1, and 1001 + 2 = 1003 leads to depth 3.
          c.Param1 = kWorldMapLevel;
          c.Param3 = kPassReturnCell;
        } else {
          c.Param1 = static_cast<Integer>(999 + Depth);
        }
      } else if (dist < 1.5f && y == 0) {
        c.Feature = kEdgeExit;
        c.Param1 = static_cast<Integer>(1001 + Depth);
      }
    }

  for (int k = 1; k <= 3; ++k) {
    const std::optional<Point> at = RandomCell(g, 0);
    // Drawn even when no cell was found, so the number of draws here does not depend on the
    // search.
    const auto steps = static_cast<Integer>(RndIndex(g, 106) + 215);
    if (at) RandomWalkPath(g, at->X, at->Y, steps, 0);
  }
  JoinRoadExits(w);

  w.LevelFlags = kLevelOpenAir;
  if (Depth == 6) {
    // Covers rows 0 and 1, so the player enters the zone on stepping into row 1, beside the top
    // exits.
    AddZone(g, 0, 0, static_cast<Byte>(w.MapMaxX), 1, 1, kGameEndZone);
    w.MonsterLevel = 6;
  } else {
    w.MonsterLevel = 5;
  }
  w.MonsterDensity = 13;
  w.TrapDensity = 0;
  w.CacheDensity = 0;
  w.ItemDensity = 4;
}

// Depths 3, 4 and 5: rooms, with the drawn pieces that meet the roads.
bool BuildPassRooms(Game& g, Integer Depth) {
  WorldState& w = g.world;
  w.WallStyles = Ids({10, 10, 1, 2, 4});
  w.FloorStyles = Ids({27, 33, 21, 22, 23});
  if (Depth == 4) {
    const Long W = RndIndex(g, 20) + 40;
    const Long H = RndIndex(g, 20) + 40;
    InitMap(g, static_cast<Integer>(W), static_cast<Integer>(H), kRock);
  } else {
    const Long W = RndIndex(g, 13) + 30;
    InitMap(g, static_cast<Integer>(W), kRoadRows, kRock);
  }
  w.MonsterLevel = 6;
  w.MonsterDensity = 21;
  w.ItemDensity = 14;
  w.TrapDensity = 8;
  w.CacheDensity = 7;
  w.DoorTrapChance = 0.25f;
  w.HerbChance = 0.35f;
  const int M = w.MapMaxX / 2;
  const int maxX = w.MapMaxX;
  const int maxY = w.MapMaxY;

  if (Depth == 3) {
    if (!StampPlace(g, kLowerPiece, 0, maxY - 21)) return false;
    // The same 22 rows as the stamped piece, for example 78 to 99 when maxY is 99. AddDoor needs
    // the zone number returned here.
    const Integer zone = AddZone(g, 3, static_cast<Byte>(maxY - 21), 19, static_cast<Byte>(maxY), 1, 0);
    AddDoor(g, zone, 11, maxY - 21);
    w.PlaceRect = LevelRect{1, 1, static_cast<Integer>(maxX - 1), 20};
  } else if (Depth == 5) {
    if (!StampPlace(g, kUpperPiece, M - 10, 0)) return false;
    // Twenty columns around the middle: M = 17 gives 7 to 26. The two doors sit on the zone's
    // first and last columns.
    const Integer zone = AddZone(g, static_cast<Byte>(M - 10), 0, static_cast<Byte>(M + 9), 19, 1, 0);
    AddDoor(g, zone, M - 10, 15);
    AddDoor(g, zone, M + 9, 11);
    w.PlaceRect = LevelRect{1, static_cast<Integer>(maxY - 20), static_cast<Integer>(maxX - 1),
                            static_cast<Integer>(maxY - 1)};
  }
  if (Depth >= 4) {
    // Stairs come in pairs told apart by entry 1 and 2, and the down pair of one depth mirrors the
    // up pair of the next. Change both blocks together.
    w.StairSlots[1] = Slot(kStairsUp, kPassBranch, Depth - 1, 1);
    w.StairSlots[2] = Slot(kStairsUp, kPassBranch, Depth - 1, 2);
  }
  if (Depth <= 4) {
    w.StairSlots[3] = Slot(kStairsDown, kPassBranch, Depth + 1, 1);
    w.StairSlots[4] = Slot(kStairsDown, kPassBranch, Depth + 1, 2);
  }
  PlaceRooms(g, 100, 8, 4);
  return true;
}

}  // namespace

bool GenMazeHouse(Game& g, Integer Depth) {
  if (Depth < 1 || Depth > 3) return false;
  WorldState& w = g.world;
  // The two lists run in parallel with eight entries each, so an entry added to one needs its
  // partner in the other.
  w.LevelMonTypes = Ids({99, 96, 101, 97, 4, 15, 59, 105});
  w.LevelMonWeights = Ids({50, 25, 20, 13, 6, 4, 6, 5});
  w.LevelFlags = kLevelOpenAir;
  w.MonsterLevel = 4;
  w.ItemDensity = 21;
  w.MonsterDensity = Depth == 1 ? 26 : 24;
  w.TrapDensity = 6;
  w.DoorTrapChance = 0.13f;
  w.ItemLevelMin = 2;
  w.ItemLevelMax = 9;
  w.DefaultMaterialCode = 211;
  w.MonGenChance = Depth == 1 ? 0.0f : 0.16f;
  w.CacheDensity = 5;
  // Depth 3 is the bottom and gets no way down.
  if (Depth <= 2) w.StairSlots[2] = Slot(kDeepStairsDown, kMazeBranch, Depth + 1, 1);
  if (Depth == 1) return BuildHouse(g);
  BuildCellar(g, Depth);
  PopulateAll(g);
  return true;
}

bool GenMountainPass(Game& g, Integer Depth) {
  if (Depth < 1 || Depth > 6) return false;
  WorldState& w = g.world;
  w.ItemLevelMin = 3;
  w.ItemLevelMax = 15;
  w.DefaultMaterialCode = 415;
  w.MonGenChance = 0.25f;
  if (Depth <= 2 || Depth == 6) {
    BuildRoad(g, Depth);
  } else if (!BuildPassRooms(g, Depth)) {
    // A piece that could not be read leaves no half-built level to populate.
    return false;
  }
  PopulateAll(g);
  return true;
}

}  // namespace mv
