/*
 * Builds the levels of one dungeon branch: a desert with a tomb, room levels, two crypts and
 * winding canyons. GenTombRegion picks the builder by depth, but CommonPart runs first, so a
 * builder only has to change what differs. Data passes through g.world: a builder sets the level's
 * numbers and lists, fills the stair slots, and only then calls the routine that lays out rooms or
 * paths. Populate comes last, on the finished map. The desert and crypt builders can fail on their
 * map, and that failure is passed up.
 */
#include "world/tomb.h"

#include <initializer_list>

#include "combat/monster.h"
#include "combat/monster_ai.h"
#include "core/game.h"
#include "core/items.h"
#include "core/points.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "world/corridors.h"
#include "world/levelgen_draws.h"
#include "world/map.h"
#include "world/places.h"
#include "world/populate.h"
#include "world/rooms.h"

namespace mv {

namespace {

constexpr Integer kBranch = 4;
// Branch 1 at depth 99 is the world map's row in kBuilders; the two must agree, or the canyon's
// exit would aim at another level.
constexpr Integer kWorldBranch = 1;
constexpr Integer kWorldDepth = 99;

constexpr Integer kDesertMap = 8;
constexpr Integer kCryptMap = 9;
constexpr Integer kDeepCryptMap = 10;

// FindWayBack accepts features 12 to 15 as stairs, which is exactly these four numbers. A stair
// feature outside that range would not be found on the way back.
constexpr Integer kStairsDown = 14;
constexpr Integer kStairsUp = 15;
constexpr Integer kCanyonDown = 12;
constexpr Integer kCanyonUp = 13;

constexpr Byte kCanyonFill = 7;  // sand and clay: the canyons are cut out of it
constexpr Integer kOpenUnoccupied = CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature |
                                    CellTest::NoOccupant | CellTest::NoLightFeature;  // 87

// The monster kinds the builder places by number.
constexpr Integer kScarab = 6;
constexpr Integer kSkeleton = 15;
constexpr Integer kWitheredPriest = 52;
constexpr Integer kMummy = 53;
constexpr Integer kVulture = 68;
constexpr Integer kTombGuard = 70;
constexpr Integer kGhost = 72;
constexpr Integer kGolem = 76;
constexpr Integer kDustWhirl = 89;

constexpr Integer kFirstTreasure = 181;
constexpr Integer kSecondTreasure = 182;
constexpr Integer kCryptMaterial = 310;

IdList Ids(std::initializer_list<Integer> values) {
  IdList l;
  l.Reset();
  for (Integer v : values) l.Append(v);
  return l;
}

// Overwrites the whole slot, so fields not named here, such as the arrival cell, fall back to
// their defaults. Entry has to agree on both levels, since FindWayBack looks for a cell leading
// back with the same entry: depth 2 goes down to 3 with entries 1, 2 and 3, and depth 3 goes up to
// 2 with the same three.
void SetStairs(WorldState& w, int slot, Integer feature, Integer branch, Integer depth, Byte entry) {
  w.StairSlots[static_cast<std::size_t>(slot)] = StairSlot{.Feature = feature,
                                                           .TargetBranch = static_cast<Byte>(branch),
                                                           .TargetDepth = depth,
                                                           .Entry = entry};
}

// The order goes to the leader of the group just made; a group that could not
// be made gets none.
void OrderLast(Game& g, Byte order, AIOValue way) {
  // LastMonster is shared state, so this must follow directly on the group it is meant for. Slots
  // count from 1.
  const Integer s = g.world.LastMonster;
  if (s < 1 || s > kMonsterSlots) return;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
  if (m.Tip != 0) m.SetAI(order, std::move(way));
}

// The route has a single point, the very cell the group is made on.
void Standing(Game& g, Byte x, Byte y, Integer kind) {
  GenMonsterGroup(g, x, y, kind, 0, 0);
  OrderLast(g, AIOrder::Route, AIOListOf({x, y}));
}

// The post (px, py) is separate from the cell (x, y) where the group is made, so a group can start
// away from what it guards.
void Posted(Game& g, Byte x, Byte y, Integer kind, Byte count, Integer px, Integer py, Integer r) {
  // A pool with no kind to give (0) makes no group.
  if (kind == 0) return;
  GenMonsterGroup(g, x, y, kind, 0, count);
  OrderLast(g, AIOrder::Guard, AIOListOf({px, py, r}));
}

void CommonPart(Game& g, Integer Depth) {
  WorldState& w = g.world;
  w.WallStyles = Ids({6, 6, 6, 6, 7, 3});
  w.FloorStyles = Ids({25, 25, 25, 22, 29, 22});
  // The deep crypt is stamped at fixed coordinates and its zone reaches row 90, while a random
  // height ends near 70, so this depth needs a fixed size.
  if (Depth == 5) {
    InitMap(g, 40, 90, 6);
  } else {
    // Drawn into named values because C++ does not fix the order in which arguments are evaluated;
    // this way width always takes the first draw.
    const Long width = RndIndex(g, 23) + 48;
    const Long height = RndIndex(g, 23) + 48;
    InitMap(g, static_cast<Integer>(width), static_cast<Integer>(height), 6);
  }
  // Kinds and weights pair up by position, 13 of each: kind 15 has weight 20, kind 35 has 14.
  // Change both lists together.
  w.LevelMonTypes = Ids({15, 35, 49, 53, 68, 70, 72, 85, 52, 89, 102, 101, 59});
  w.LevelMonWeights = Ids({20, 14, 19, 28, 35, 28, 31, 28, 9, 16, 8, 4, 20});
  w.HerbChance = 0.0f;
  w.MonsterDensity = 22;
  w.ItemDensity = 17;
  w.TrapDensity = 14;
  w.CacheDensity = 9;
  w.DoorTrapChance = 0.35f;
  w.ItemLevelMin = 2;
  w.ItemLevelMax = 9;
  w.DefaultMaterialCode = 309;
  w.MonsterLevel = 4;
  w.MonGenChance = 0.48f;
}

// The desert with the sealed tomb.  Its zones drive the tomb's trap: the
// trigger inside the hall closes the way in and opens the way out.
bool BuildDesert(Game& g) {
  WorldState& w = g.world;
  if (!LoadPlace(g, kDesertMap)) return false;
  w.HerbChance = 0.0f;
  w.ItemDensity = 3;
  w.MonGenChance = 0.1f;
  w.TrapDensity = 2;
  w.MonsterDensity = 3;
  w.LevelFlags = kLevelOpenAir;
  // The first zone is the single cell (50, 17). The third, columns 8 to 14 and rows 18 to 19, lies
  // wholly inside the second, columns 5 to 17 and rows 13 to 27. All are tied to the loaded map's
  // layout, as are the monster cells below.
  AddZone(g, 50, 17, 50, 17, 1, 4);
  AddZone(g, 5, 13, 17, 27, 1, 5);
  AddZone(g, 8, 18, 14, 19, 1, 3);

  struct Dweller {
    Byte x, y;
    Integer kind;
  };
  constexpr Dweller kStanding[] = {
      {6, 16, kGolem},      {16, 16, kGolem}, {6, 21, kGolem}, {16, 21, kGolem}, {11, 26, kGolem},
      {32, 18, kTombGuard}, {32, 16, kSkeleton}, {32, 20, kSkeleton}, {34, 23, kSkeleton}, {37, 23, kSkeleton},
      {37, 13, kSkeleton},
  };
  for (const Dweller& d : kStanding) Standing(g, d.x, d.y, d.kind);
  Posted(g, 25, 12, kTombGuard, 0, 25, 12, 2);
  Posted(g, 21, 27, kGhost, 0, 21, 27, 2);
  Standing(g, 10, 26, kTombGuard);
  Standing(g, 12, 26, kTombGuard);

  for (Integer kind : {kVulture, kDustWhirl}) {
    const int groups = kind == kVulture ? 6 : 5;
    for (int i = 0; i < groups; ++i) {
      const auto at = RandomCell(g, kOpenUnoccupied);
      // A failed pick drops that group without another try, so six and five are upper limits.
      if (!at) continue;
      GenMonsterGroup(g, static_cast<Byte>(at->X), static_cast<Byte>(at->Y), kind, 0, 0);
      // Integer is spelled out to choose the stored type, as an order's value can also hold a
      // Long.
      OrderLast(g, AIOrder::Wander, AIOValue{Integer{-1}});
    }
  }
  return true;
}

void TombRooms(Game& g, Integer Depth) {
  WorldState& w = g.world;
  // At depth 4 this gives slots 1 to 3 down to depth 5, and slot 4 up to depth 3.
  for (int s = 1; s <= 3; ++s) SetStairs(w, s, kStairsDown, kBranch, Depth + 1, static_cast<Byte>(s));
  SetStairs(w, 4, kStairsUp, kBranch, Depth - 1, 0);
  PlaceRooms(g, 120, 16, 4);
}

bool BuildCrypt(Game& g) {
  WorldState& w = g.world;
  // The random map is at least 48 each way, so the crypt's zone, ending at column 36 and row 23,
  // fits from the corner.
  if (!StampPlace(g, kCryptMap, 0, 0)) return false;
  const Integer zone = AddZone(g, 0, 0, 36, 23, 1, 0);
  // Cuts the lower left part out of the rectangle just marked, leaving an L: rows 0 to 13 in full,
  // then columns 21 to 36 below.
  ClearZoneMark(g, 0, 14, 20, 23);
  AddDoor(g, zone, 26, 23);
  AddDoor(g, zone, 29, 23);
  // Both ways out of the crypt are locked and trapped, whatever the door
  // roll made of them (a secret one too).
  for (int x : {26, 29}) {
    MapCell& c = w.Cell(x, 23);
    c.Param1 = 1;
    c.Param2 = static_cast<Integer>(RndIndex(g, 4) + 1);
  }
  Standing(g, 24, 16, kGolem);
  Standing(g, 31, 16, kMummy);
  Standing(g, 24, 18, kMummy);
  Standing(g, 31, 18, kWitheredPriest);
  Standing(g, 24, 20, kGolem);
  Standing(g, 31, 20, kWitheredPriest);
  Posted(g, 1, 6, kScarab, 5, 3, 6, 3);
  // Made at (13, 11) but posted at (4, 6). The kind is drawn, and a draw of 0 simply leaves this
  // group out.
  Posted(g, 13, 11, RandMonsterKind(g, kLevelPool), 0, 4, 6, 3);
  Posted(g, 28, 8, kWitheredPriest, 0, 28, 8, 3);
  for (int s = 1; s <= 3; ++s) SetStairs(w, s, kStairsUp, kBranch, 2, static_cast<Byte>(s));
  PlaceRooms(g, 120, 16, 4);
  return true;
}

void PutTreasure(Game& g, Byte x, Byte y, Integer kind) {
  const ItemRecord it = GenItem(g, kind, kRollBlessing, -1, 0, 0, 0, kRolledAffix, kRolledAffix, 0);
  PutItemAt(g, x, y, it, 1);
}

bool BuildDeepCrypt(Game& g) {
  WorldState& w = g.world;
  w.DefaultMaterialCode = kCryptMaterial;
  if (!StampPlace(g, kDeepCryptMap, 3, 69)) return false;
  const Integer zone = AddZone(g, 3, 69, 37, 90, 1, 0);
  AddDoor(g, zone, 3, 87);
  AddDoor(g, zone, 37, 87);
  AddDoor(g, zone, 20, 69);
  // The stairs go above the crypt.
  w.PlaceRect = LevelRect{1, 1, 39, 68};
  // Each of the two cells gets one fixed and one drawn item, and a monster is stood on it further
  // down.
  PutTreasure(g, 20, 80, kFirstTreasure);
  PutTreasure(g, 20, 80, RandItemKind(g, 4, 8, 60, 0, 0, 0, g.items.BookClassWeight));
  PutTreasure(g, 20, 87, kSecondTreasure);
  PutTreasure(g, 20, 87, RandItemKind(g, 6, 10, 60, 0, 0, 0, g.items.BookClassWeight));
  Standing(g, 20, 87, kGolem);
  Standing(g, 20, 80, kWitheredPriest);
  Posted(g, 20, 77, kTombGuard, 0, 20, 77, 3);
  for (int s = 1; s <= 3; ++s) SetStairs(w, s, kStairsUp, kBranch, 4, static_cast<Byte>(s));
  PlaceRooms(g, 120, 16, 4);
  return true;
}

// The canyons: random walks from every stair, carved out of solid clay.
void BuildCanyon(Game& g, Integer Depth) {
  WorldState& w = g.world;
  w.WallStyles = Ids({7});
  w.FloorStyles = Ids({29});
  const Long width = RndIndex(g, 31) + 53;
  const Long height = RndIndex(g, 31) + 44;
  // Replaces the map CommonPart has already made with solid fill for the paths to be cut from.
  InitMap(g, static_cast<Integer>(width), static_cast<Integer>(height), kCanyonFill);
  w.HerbChance = 0.37f;
  w.MonsterDensity = 24;
  w.ItemDensity = 6;
  w.TrapDensity = 4;
  w.CacheDensity = 0;
  w.DoorTrapChance = 0.0f;
  w.ItemLevelMin = 1;
  w.ItemLevelMax = 7;
  w.DefaultMaterialCode = 108;
  w.LevelValue2 = 600;
  w.MonsterLevel = 2;
  w.MonGenChance = 0.75f;
  w.LevelMonTypes = Ids({5, 6, 68, 69, 71, 7, 56, 60, 16, 102, 106});
  w.LevelMonWeights = Ids({76, 68, 24, 13, 24, 14, 18, 10, 8, 13, 4});
  // Depth 13 is the canyons' far end: its one onward stair climbs to the crypt at depth 3, and
  // slot 2 stays blank as GenLevel reset it.
  if (Depth == 13) {
    SetStairs(w, 1, kStairsUp, kBranch, 3, 1);
  } else {
    SetStairs(w, 1, kCanyonDown, kBranch, Depth + 1, 1);
    SetStairs(w, 2, kCanyonDown, kBranch, Depth + 1, 2);
  }
  if (Depth == 11) {
    SetStairs(w, 3, kCanyonUp, kWorldBranch, kWorldDepth, 0);
    // Has to come after SetStairs, which would clear it.
    w.StairSlots[3].ArrivalX = 37;
    w.StairSlots[3].ArrivalY = 33;
  } else {
    SetStairs(w, 3, kCanyonUp, kBranch, Depth - 1, 1);
    SetStairs(w, 4, kCanyonUp, kBranch, Depth - 1, 2);
  }
  PlaceStairsWithPaths(g, 1370, 0);
}

}  // namespace

bool GenTombRegion(Game& g, Integer Depth) {
  CommonPart(g, Depth);
  bool built = true;
  switch (Depth) {
    case 1: built = BuildDesert(g); break;
    case 2:
    case 4: TombRooms(g, Depth); break;
    case 3: built = BuildCrypt(g); break;
    case 5: built = BuildDeepCrypt(g); break;
    case 11:
    case 12:
    case 13: BuildCanyon(g, Depth); break;
    // kBuilders sends only depths 1 to 5 and 11 to 13 here; another depth would keep CommonPart's
    // bare map.
    default: break;
  }
  // A map that could not be read leaves no half-built level to populate.
  if (!built) return false;
  // 255 is the largest Byte and above any size given to InitMap here (90 at most), so the range
  // does not depend on the level's own size.
  Byte x2 = 255;
  Byte y2 = 255;
  Populate(g, 1, 1, x2, y2);
  return true;
}

}  // namespace mv
