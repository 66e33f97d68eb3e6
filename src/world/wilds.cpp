#include "world/wilds.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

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

constexpr Integer kThicketBranch = 7;
constexpr Integer kSwampBranch = 6;
constexpr Integer kWorldBranch = 1;
constexpr Integer kWorldDepth = 99;

constexpr Byte kGrass = 28;
constexpr Byte kTallGrass = 31;
constexpr Byte kBog = 32;
constexpr Byte kWater = 41;
constexpr Byte kRock = 10;
constexpr Byte kMossWall = 4;
constexpr Byte kCaveFloor = 23;

constexpr Integer kStairsDown = 12;
constexpr Integer kStairsUp = 13;
constexpr Integer kDeepStairsDown = 14;
constexpr Integer kEdgeExit = -4;
constexpr Integer kAppleTree = 38;
constexpr Integer kFirstTree = 3;

// Cell tests: open ground with no solid feature, and the same with no feature.
constexpr Integer kOpenGround =
    CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature | CellTest::NoLightFeature;  // 71
constexpr Integer kBareGround = kOpenGround | CellTest::NoFeature;                                         // 79

// The bog's whole border leads to the world map, onto the swamp's entrance.
constexpr Integer kWorldMapLevel = 199;
constexpr Integer kBogReturnCell = 729;  // (7, 29)
// Where the world map's entrance sets the player down.
constexpr int kBogArrivalX = 4;
constexpr int kBogArrivalY = 1;
constexpr Integer kFirstDungeonLevel = 602;
constexpr Integer kBogHerb = 158;

// The ruins.
constexpr Integer kRuinsPlace = 11;
constexpr Integer kMageUnique = 29;
constexpr Byte kMageX = 39;
constexpr Byte kMageY = 18;
constexpr Integer kMageStaff = 203;   // right hand, slot 6
constexpr Integer kMageAmulet = 202;  // amulet, slot 2
constexpr int kRightHandSlot = 6;
constexpr int kAmuletSlot = 2;

// The kinds the item tables hold.
constexpr Integer kLastItemKind = 283;

void SetStyles(WorldState& w, std::initializer_list<Integer> walls, std::initializer_list<Integer> floors) {
  w.WallStyles.Reset();
  for (Integer v : walls) w.WallStyles.Append(v);
  w.FloorStyles.Reset();
  for (Integer v : floors) w.FloorStyles.Append(v);
}

void SetPool(WorldState& w, std::initializer_list<Integer> kinds, std::initializer_list<Integer> weights) {
  w.LevelMonTypes.Reset();
  for (Integer v : kinds) w.LevelMonTypes.Append(v);
  w.LevelMonWeights.Reset();
  for (Integer v : weights) w.LevelMonWeights.Append(v);
}

StairSlot Slot(Integer feature, Integer branch, Integer depth, Byte entry) {
  return StairSlot{.Feature = feature, .TargetBranch = static_cast<Byte>(branch), .TargetDepth = depth, .Entry = entry};
}

// An item as the builders make them: blessing drawn, count and affixes rolled.
ItemRecord BuilderItem(Game& g, Integer kind) {
  return GenItem(g, kind, kRollBlessing, -1, 0, 0, 0, kRolledAffix, kRolledAffix, 0);
}

void PopulateAll(Game& g) {
  Byte x2 = 255;
  Byte y2 = 255;
  Populate(g, 1, 1, x2, y2);
}

// Depths 1..3: grass under trees on every cell, crossed by the paths the
// stairs and exits walk.
void BuildForest(Game& g, Integer Depth) {
  WorldState& w = g.world;
  w.MonsterDensity = 35;
  w.ItemDensity = 0;
  w.CacheDensity = 0;
  w.HerbChance = 0.6f;
  const auto W = static_cast<Integer>(RndIndex(g, 21) + 45);
  const auto H = static_cast<Integer>(RndIndex(g, 21) + 45);
  InitMap(g, W, H, kGrass);
  SetPool(w, {4, 7, 23, 60, 19, 36, 37, 38, 54, 71, 82, 83, 39, 57, 73, 16, 74, 20, 49, 56, 102, 94, 86, 106, 104},
          {8, 22, 35, 5, 20, 20, 16, 20, 23, 12, 16, 36, 4, 9, 6, 12, 9, 10, 12, 4, 6, 4, 7, 18, 22});
  IntList terrains = ToIntList(kGrass, kTallGrass);
  IntList weights = ToIntList(6, 16);
  FillWeightedTerrain(g, terrains, weights);

  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      MapCell& c = w.Cell(x, y);
      if (Chance(g) < 0.015) {
        c.Feature = kAppleTree;
        c.Param1 = static_cast<Integer>(RndIndex(g, 11) + 1);  // its fruit
      } else {
        c.Feature = static_cast<Integer>(RndIndex(g, 4) + kFirstTree);
      }
    }

  StairSlot up = Slot(kEdgeExit, kThicketBranch, Depth - 1, 0);
  if (Depth == 1) {
    up = Slot(kEdgeExit, kWorldBranch, kWorldDepth, 0);
    up.ArrivalX = 21;
    up.ArrivalY = 29;
  }
  w.StairSlots[1] = up;
  if (Depth == 3) {
    w.StairSlots[2] = Slot(kStairsDown, kThicketBranch, 4, 0);
    w.StairSlots[3] = Slot(kStairsDown, kThicketBranch, 4, 1);
  } else {
    w.StairSlots[2] = Slot(kEdgeExit, kThicketBranch, Depth + 1, 0);
  }
  PlaceStairsWithPaths(g, Depth == 3 ? 1600 : 2200, -1);
}

// Depth 4: rooms in the rock, with the item chosen at the character's making.
void BuildThicketCave(Game& g) {
  WorldState& w = g.world;
  w.ItemDensity = 22;
  w.HerbChance = 0.25f;
  const auto W = static_cast<Integer>(RndIndex(g, 21) + 70);
  const auto H = static_cast<Integer>(RndIndex(g, 7) + 37);
  InitMap(g, W, H, kRock);
  w.StairSlots[1] = Slot(kStairsUp, kThicketBranch, 3, 0);
  w.StairSlots[2] = Slot(kStairsUp, kThicketBranch, 3, 1);
  PlaceRooms(g, 120, 6, 4);
  // A stored kind outside the tables (a damaged save) makes no item.
  const Integer kind = g.core.QuestState[13];
  if (kind < 1 || kind > kLastItemKind) return;
  if (const std::optional<Point> at = RandomCell(g, kOpenGround))
    PutItemAt(g, static_cast<Byte>(at->X), static_cast<Byte>(at->Y), BuilderItem(g, kind), 0);
}

// A cave mouth the arrival does not reach (water or the other mouth's walls
// around it) gets a straight path of grass to the nearest reached cell,
// diagonal steps first.  No draws.
void JoinMouthToArrival(WorldState& w, int sx, int sy) {
  const std::vector<bool> reached = ReachedFrom(w, kBogArrivalX, kBogArrivalY);
  if (reached[w.CellIndex(sx, sy)]) return;
  const std::optional<Point> to = NearestReachedCell(w.MapMaxX, w.MapMaxY, sx, sy,
                                                     [&](int x, int y) { return reached[w.CellIndex(x, y)]; });
  if (!to) return;
  const int tx = to->X, ty = to->Y;
  int x = sx, y = sy;
  while (x != tx || y != ty) {
    x += (tx > x) - (tx < x);
    y += (ty > y) - (ty < y);
    MapCell& c = w.Cell(x, y);
    if (c.Feature == 0 && w.TerrainOf(c).Solidity != 0) c.Terrain = kGrass;
  }
}

}  // namespace

void DigCaveMouths(Game& g) {
  WorldState& w = g.world;
  std::vector<Point> mouths;
  for (Integer k = 1; k <= 2; ++k) {
    std::optional<Point> p = RandomCellIn(g, 6, 6, 76, 76, 0);
    // Two mouths on one cell would leave one pair of stairs below without a
    // way up; the cell is drawn again, a bounded number of times.
    for (int t = 0; t < kRandomCellTries && p && !mouths.empty() && *p == mouths.front(); ++t)
      p = RandomCellIn(g, 6, 6, 76, 76, 0);
    if (!p || (!mouths.empty() && *p == mouths.front())) continue;
    for (int x = p->X - 4; x <= p->X + 4; ++x)
      for (int y = p->Y - 4; y <= p->Y + 4; ++y) {
        const bool floor = Chance(g) < 0.6;
        const bool wall = Chance(g) < 0.2;
        if (!w.OnMap(x, y)) continue;
        MapCell& c = w.Cell(x, y);
        if (c.Feature == kStairsDown) continue;  // the first mouth keeps its ground
        if (floor) c.Terrain = kCaveFloor;
        if (wall) c.Terrain = kMossWall;
      }
    MapCell& c = w.Cell(p->X, p->Y);
    c.Terrain = kCaveFloor;
    c.Feature = kStairsDown;
    c.Param1 = kFirstDungeonLevel;
    c.Param2 = k;
    c.Param3 = 0;
    mouths.push_back(*p);
  }
  for (const Point& m : mouths) JoinMouthToArrival(w, m.X, m.Y);
}

namespace {

// Depth 1: grass, bog and water, every border cell a way back, two cave mouths.
void BuildBog(Game& g) {
  WorldState& w = g.world;
  SetPool(w, {8, 9, 24, 41, 86, 40, 82, 36, 106}, {2, 1, 5, 2, 16, 16, 16, 5, 3});
  SetStyles(w, {4}, {23});
  w.MonsterLevel = 2;
  w.MonsterDensity = 16;
  w.ItemDensity = 1;
  w.TrapDensity = 0;
  w.CacheDensity = 0;
  w.HerbChance = 0.0f;
  w.MonGenChance = 0.15f;
  InitMap(g, 89, 89, kMossWall);
  IntList terrains = ToIntList(kGrass, kBog, kWater);
  IntList weights = ToIntList(5, 13, 9);
  FillWeightedTerrain(g, terrains, weights);
  MarkEdgeExits(g, kWorldMapLevel, kBogReturnCell);
  w.LevelFlags = kLevelOpenAir;
  w.Cell(kBogArrivalX, kBogArrivalY).Terrain = kGrass;
  w.Cell(kBogArrivalX + 1, kBogArrivalY).Terrain = kGrass;

  DigCaveMouths(g);

  const auto herbs = RndIndex(g, 10) + 40;
  for (Long i = 0; i < herbs; ++i)
    if (const std::optional<Point> at = RandomCell(g, kBareGround)) PlantHerb(g, at->X, at->Y, kBogHerb);
}

// Depths 2..4: rooms, two stairs up onto the level above, the way down.
void BuildSwampDungeon(Game& g, Integer Depth) {
  WorldState& w = g.world;
  SetStyles(w, {4, 4, 2, 4}, {32, 23, 23, 21});
  w.MonsterLevel = 4;
  w.MonsterDensity = 24;
  w.ItemDensity = 16;
  w.TrapDensity = 11;
  w.CacheDensity = 8;
  w.DoorTrapChance = 0.25f;
  w.HerbChance = 0.33f;
  const Long W = RndIndex(g, 45) + 26;
  const Long H = RndIndex(g, 45) + 26;
  InitMap(g, static_cast<Integer>(W), static_cast<Integer>(H), kMossWall);
  if (W * H < 1300) InitMap(g, 40, 40, kMossWall);
  w.StairSlots[1] = Slot(kStairsUp, kSwampBranch, Depth - 1, 1);
  w.StairSlots[2] = Slot(kStairsUp, kSwampBranch, Depth - 1, 2);
  if (Depth == 4) {
    w.StairSlots[3] = Slot(kDeepStairsDown, kSwampBranch, 5, 1);
  } else {
    w.StairSlots[3] = Slot(kStairsDown, kSwampBranch, Depth + 1, 1);
    w.StairSlots[4] = Slot(kStairsDown, kSwampBranch, Depth + 1, 2);
  }
  PlaceRooms(g, 80, 8, 5);
}

// Depth 5: the drawn ruins, where the mage waits for the player.
bool BuildRuins(Game& g) {
  WorldState& w = g.world;
  if (!LoadPlace(g, kRuinsPlace)) return false;
  SetPool(w, {35, 79, 93, 78, 55}, {6, 6, 12, 6, 6});
  w.MonsterLevel = 3;
  w.MonsterDensity = 10;
  w.ItemDensity = 2;
  w.TrapDensity = 3;
  w.CacheDensity = 2;
  w.HerbChance = 0.0f;
  w.MonGenChance = 0.0f;
  AddZone(g, 17, 13, 24, 21, 1, 0);
  AddZone(g, 34, 30, 45, 36, 1, 0);
  AddZone(g, 54, 13, 61, 21, 1, 0);
  AddZone(g, 35, 2, 43, 7, 1, 0);
  if (const Integer mage = CreateUnique(g, kMageX, kMageY, kMageUnique, 0); mage != 0) {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(mage)];
    m.SetAI(AIOrder::Follow, Integer{-1});
    if (Chance(g) < 0.5) {
      m.SetSlotItem(kRightHandSlot, BuilderItem(g, kMageStaff));
    } else {
      m.SetSlotItem(kAmuletSlot, BuilderItem(g, kMageAmulet));
    }
  }
  AddEvent(g, "ArakTalk", 1, 0, 0, 0, 0, kLevelQueue);
  return true;
}

}  // namespace

bool GenThicket(Game& g, Integer Depth) {
  if (Depth < 1 || Depth > 4) return false;
  WorldState& w = g.world;
  SetStyles(w, {10, 10, 10, 4}, {27, 28, 31, 27});
  w.MonsterLevel = 3;
  w.MonsterDensity = 27;
  w.TrapDensity = 0;
  w.DoorTrapChance = 0.0f;
  w.ItemLevelMin = 2;
  w.ItemLevelMax = 8;
  w.DefaultMaterialCode = 209;
  w.MonGenChance = 0.42f;
  if (Depth == 4) {
    BuildThicketCave(g);
  } else {
    BuildForest(g, Depth);
  }
  PopulateAll(g);
  return true;
}

bool GenSwampRegion(Game& g, Integer Depth) {
  if (Depth < 1 || Depth > 5) return false;
  WorldState& w = g.world;
  w.MonsterLevel = 3;
  w.MonGenChance = 0.3f;
  w.ItemLevelMin = 2;
  w.ItemLevelMax = 9;
  w.DefaultMaterialCode = 311;
  if (Depth == 1) {
    BuildBog(g);
  } else if (Depth <= 4) {
    BuildSwampDungeon(g, Depth);
  } else if (!BuildRuins(g)) {
    return false;
  }
  PopulateAll(g);
  return true;
}

}  // namespace mv
