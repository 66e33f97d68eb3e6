#include "world/dungeons.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "core/game.h"
#include "core/items.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "world/levelgen_draws.h"
#include "world/map.h"
#include "world/places.h"
#include "world/populate.h"
#include "world/rooms.h"

namespace mv {

namespace {

constexpr Integer kStairsDown = 12;
constexpr Integer kStairsUp = 13;
constexpr Integer kStairsUpToVillage = 15;
constexpr Byte kOrderFollow = 4;
constexpr Byte kOrderStayNear = 5;

constexpr Integer kStoneBranch = 2;
constexpr Integer kCaveBranch = 3;
constexpr Integer kDeepBranch = 9;
constexpr Integer kStoneBottom = 4;
constexpr Integer kCaveBottom = 3;
// A level id is branch x 100 + depth: below the deep dungeon's depth 99 there
// is nothing, as 1000 would read as another branch.
constexpr Integer kDeepestDepth = 99;

constexpr Integer kBottomMap = 5;
constexpr Integer kLairMap = 6;
constexpr Integer kLairUnique = 35;

Monster& Slot(Game& g, Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }

void SetStyles(WorldState& w, std::initializer_list<Integer> walls, std::initializer_list<Integer> floors) {
  w.WallStyles.Reset();
  for (Integer v : walls) w.WallStyles.Append(v);
  w.FloorStyles.Reset();
  for (Integer v : floors) w.FloorStyles.Append(v);
}

// The stair requests of a level: `count` staircases (1 or 2) of Feature from
// slot `first` on, to (Branch, Depth).  A pair gets the Entry numbers 1 and 2,
// so that each meets the staircase of the same number on the other level; a
// single staircase has Entry 0 and names its arrival cell.
void RequestStairs(WorldState& w, int first, int count, Integer Feature, Integer Branch, Integer Depth, Byte ArrivalX = 0,
                   Byte ArrivalY = 0) {
  for (int i = 0; i < count; ++i) {
    StairSlot& s = w.StairSlots[static_cast<std::size_t>(first + i)];
    s.Feature = Feature;
    s.TargetBranch = static_cast<Byte>(Branch);
    s.TargetDepth = Depth;
    s.ArrivalX = ArrivalX;
    s.ArrivalY = ArrivalY;
    s.Entry = static_cast<Byte>(count == 1 ? 0 : i + 1);
  }
}

void PopulateAll(Game& g) {
  Byte x2 = 255;
  Byte y2 = 255;
  Populate(g, 1, 1, x2, y2);
}

// The group of Kind at (X, Y) whose leader keeps within R cells of it; the
// leader's slot, 0 when nothing was made (and nothing is ordered).
Integer Guard(Game& g, Byte X, Byte Y, Integer Kind, Byte Count, Integer R) {
  const Integer leader = GenMonsterGroup(g, X, Y, Kind, 0, Count);
  if (leader != 0) Slot(g, leader).SetAI(kOrderStayNear, AIOListOf({X, Y, R}));
  return leader;
}

ItemRecord Treasure(Game& g, Integer Kind, Byte Blessing, Long Count, Byte Known) {
  return GenItem(g, Kind, Blessing, Count, 0, Known, 0, kRolledAffix, kRolledAffix, 0);
}

// A random item of the bottom's treasure, or nothing when no kind fits.
void RandomTreasure(Game& g, Byte MinLevel, Byte X, Byte Y, Byte Second) {
  const Integer kind = RandItemKind(g, MinLevel, 7, 60, 0, 0, 0, g.items.BookClassWeight);
  if (kind == 0) return;
  PutItemAt(g, X, Y, Treasure(g, kind, kRollBlessing, -1, 0), Second);
}

// The stone dungeon's bottom: the hand-drawn halls, their guards, the
// leader with its five bands, and the treasure.
bool BuildStoneBottom(Game& g) {
  WorldState& w = g.world;
  w.ItemLevelMax = 6;
  w.FarLevelChance = 0.7f;
  w.UniqueChance = 0.022f;
  if (!LoadPlace(g, kBottomMap)) return false;
  w.HerbChance = 0.14f;
  w.MonsterDensity = 6;
  w.ItemDensity = 11;
  w.CacheDensity = 4;

  AddZone(g, 3, 5, 13, 28, 1, 0);
  AddZone(g, 24, 13, 71, 23, 1, 0);
  AddZone(g, 43, 2, 56, 10, 1, 0);

  Guard(g, 68, 28, 20, 0, 4);
  Guard(g, 50, 18, 19, 0, 4);
  Guard(g, 71, 13, 19, 0, 4);
  const Integer chief = Guard(g, 7, 21, 12, 1, 4);
  constexpr Byte kBands[5][2] = {{9, 20}, {4, 21}, {10, 21}, {7, 17}, {8, 25}};
  for (const auto& at : kBands) {
    const Integer band = GenMonsterGroup(g, at[0], at[1], 11, 0, 0);
    if (band != 0 && chief != 0) Slot(g, band).SetAI(kOrderFollow, Integer{chief});
  }

  PutItemAt(g, 68, 29, Treasure(g, 142, kRollBlessing, -1, 31), 0);
  PutItemAt(g, 70, 30, Treasure(g, 66, kBlessed, 1, 31), 0);
  const Long gold = RndIndex(g, 60) + 80;
  PutItemAt(g, 8, 21, Treasure(g, kGoldKind, kRollBlessing, gold, 0), 1);
  const Long more = RndIndex(g, 4) + 3;
  for (Long i = 0; i < more; ++i) RandomTreasure(g, 3, 8, 21, 1);
  RandomTreasure(g, 5, 8, 21, 1);
  RandomTreasure(g, 5, 28, 32, 0);
  PlantHerbs(g, 27, 32, 158);
  return true;
}

// The lair at the cave's bottom: map 6 in the top-left corner as one zone
// with two doors, its mistress and her guards; the stairs go to the right.
bool BuildLair(Game& g, Integer Depth) {
  WorldState& w = g.world;
  InitMap(g, 81, 39, 10);
  if (!StampPlace(g, kLairMap, 0, 0)) return false;
  const Integer lair = AddZone(g, 0, 0, 51, 20, 1, 0);
  AddDoor(g, lair, 15, 20);
  AddDoor(g, lair, 51, 16);
  // Its rocky bottom-right corner is no part of it, so corridors may pass.
  ClearZoneMark(g, 40, 18, 51, 20);
  w.PlaceRect = LevelRect{51, 1, 80, 38};

  // A unique lives once: should she be made already, her kin keep the lair.
  Integer mistress = 0;
  if (g.core.UniqueStatus[kLairUnique] == 0) {
    mistress = CreateUnique(g, 11, 4, kLairUnique, 0);
  } else {
    mistress = GenMonsterGroup(g, 11, 4, g.content.Uniques[kLairUnique].BaseKind, 0, 0);
  }
  if (mistress != 0) Slot(g, mistress).SetAI(kOrderStayNear, AIOListOf({11, 4, 4}));
  Guard(g, 16, 5, 34, 0, 4);
  Guard(g, 18, 16, 23, 0, 8);
  Guard(g, 19, 17, 23, 0, 8);
  Guard(g, 43, 12, 19, 0, 8);
  Guard(g, 28, 10, 36, 0, 5);
  Guard(g, 12, 10, 36, 0, 5);

  w.MonsterDensity = 18;
  w.ItemLevelMax = 6;
  RequestStairs(w, 1, 2, kStairsUp, kCaveBranch, Depth - 1);
  w.MonsterLevel = 2;
  return true;
}

Byte DeepMonsterLevel(Integer Depth) {
  if (Depth <= 2) return 1;
  if (Depth <= 5) return 2;
  if (Depth <= 8) return 3;
  if (Depth <= 12) return 4;
  if (Depth <= 20) return 5;
  return 6;
}

}  // namespace

bool GenStoneDungeon(Game& g, Integer Depth) {
  WorldState& w = g.world;
  SetStyles(w, {1, 1, 2, 3, 4, 9}, {21, 21, 21, 22, 23, 26});
  const auto W = static_cast<Integer>(RndIndex(g, 23) + 38);
  InitMap(g, W, 96 - W, 1);
  w.HerbChance = 0.22f;
  w.MonsterDensity = 19;
  w.ItemDensity = 18;
  w.TrapDensity = 7;
  w.CacheDensity = 6;
  w.DoorTrapChance = 0.11f;
  w.ItemLevelMin = 1;
  w.ItemLevelMax = 5;
  w.DefaultMaterialCode = 106;
  w.LevelValue2 = 600;
  w.MonsterLevel = 1;
  w.MonGenChance = 0.0f;
  if (Depth < kStoneBottom) {
    RequestStairs(w, 1, 2, kStairsDown, kStoneBranch, Depth + 1);
    if (Depth == 1) {
      RequestStairs(w, 3, 1, kStairsUpToVillage, 1, 1, 72, 32);
      w.FarLevelChance = 0.05f;
      w.UniqueChance = 0.003f;
      w.ItemLevelMax = 4;
    } else {
      RequestStairs(w, 3, 2, kStairsUp, kStoneBranch, Depth - 1);
      w.FarLevelChance = 0.15f;
      w.UniqueChance = 0.018f;
    }
    const auto sizes = static_cast<Integer>(RndIndex(g, 8) + 10);
    PlaceRooms(g, 100, sizes, 4);
  } else if (!BuildStoneBottom(g)) {
    return false;
  }
  PopulateAll(g);
  return true;
}

bool GenEarthCave(Game& g, Integer Depth) {
  WorldState& w = g.world;
  SetStyles(w, {10, 10, 10, 2, 2, 4, 4, 3}, {27, 27, 28, 21, 22, 23, 23, 22});
  const bool bottom = Depth >= kCaveBottom;
  if (!bottom) {
    // A long narrow cave, lying or standing.
    Integer W = 28;
    Integer H = 28;
    if (Chance(g) < 0.5) {
      W = static_cast<Integer>(RndIndex(g, 16) + 84);
    } else {
      H = static_cast<Integer>(RndIndex(g, 16) + 84);
    }
    InitMap(g, W, H, 10);
    RequestStairs(w, 1, 2, kStairsDown, kCaveBranch, Depth + 1);
    if (Depth == 1) {
      RequestStairs(w, 3, 1, kStairsUp, 1, 99, 8, 14);
    } else {
      RequestStairs(w, 3, 2, kStairsUp, kCaveBranch, Depth - 1);
    }
    w.MonsterDensity = 21;
    w.MonsterLevel = static_cast<Byte>(Depth);
    w.ItemLevelMax = static_cast<Byte>(Depth + 4);
  } else if (!BuildLair(g, Depth)) {
    return false;
  }
  w.UniqueChance = 0.026f;
  w.HerbChance = 0.26f;
  w.ItemDensity = 19;
  w.TrapDensity = 10;
  w.CacheDensity = 8;
  w.DoorTrapChance = 0.18f;
  w.ItemLevelMin = 1;
  w.DefaultMaterialCode = 106 + (w.MonsterLevel > 2 ? 1 : 0);
  w.LevelValue2 = 700;
  w.MonGenChance = 0.45f;
  const auto sizes = static_cast<Integer>(RndIndex(g, 5) + 6);
  PlaceRooms(g, 60, sizes, 4);
  PopulateAll(g);
  if (bottom) {
    // No hidden floor traps in the lair's halls.
    for (int x = 3; x <= 27 && x <= w.MapMaxX; ++x)
      for (int y = 1; y <= 12 && y <= w.MapMaxY; ++y) {
        MapCell& c = w.Cell(x, y);
        if (c.Feature == kFeatureHiddenTrap) c.Feature = 0;
      }
  }
  return true;
}

bool GenDeepDungeon(Game& g, Integer Depth) {
  WorldState& w = g.world;
  const Long S = RndIndex(g, 19);
  if (S <= 10) {
    SetStyles(w, {1, 1, 2, 3, 4, 5}, {21, 21, 21, 22, 23, 24});
  } else if (S <= 13) {
    SetStyles(w, {7, 7, 6, 6, 6}, {29, 29, 25, 25, 22});
  } else if (S <= 16) {
    SetStyles(w, {10, 10, 10, 9, 9}, {27, 28, 31, 26, 26});
  } else {
    // Rooms standing in water, joined by grass.
    SetStyles(w, {41, 10, 9, 4, 5}, {28, 31, 26, 23, 24});
  }
  const auto W = static_cast<Integer>(RndIndex(g, 70) + 30);
  const auto H = static_cast<Integer>(RndIndex(g, 70) + 30);
  InitMap(g, W, H, w.WallStyles[1]);
  w.MonGenChance = 0.45f;
  w.ItemLevelMin = 1;
  w.ItemLevelMax = static_cast<Byte>(std::min<Integer>(Depth + 4, 255));
  w.DefaultMaterialCode = static_cast<Integer>(IntFloor(Depth * 1.5) + 103);
  w.MonsterLevel = DeepMonsterLevel(Depth);
  w.TrapDensity = 7;
  w.CacheDensity = 7;
  w.HerbChance = 0.24f;
  w.MonsterDensity = 20;
  w.ItemDensity = 17;
  w.DoorTrapChance = 0.15f;
  if (Depth < kDeepestDepth) RequestStairs(w, 1, 2, kStairsDown, kDeepBranch, Depth + 1);
  if (Depth == 1) {
    RequestStairs(w, 3, 1, kStairsUp, 1, 99, 21, 16);
  } else {
    RequestStairs(w, 3, 2, kStairsUp, kDeepBranch, Depth - 1);
  }
  const auto sizes = static_cast<Integer>(RndIndex(g, 8) + 10);
  PlaceRooms(g, 100, sizes, 4);
  PopulateAll(g);
  return true;
}

}  // namespace mv
