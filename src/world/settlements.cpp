/*
 * Builds three settlements, a village, a goblin camp and a town, each from a stored map filled
 * with inhabitants at fixed posts. A generator loads its map, returning false at once if that
 * fails, then sets the level parameters, adds a special zone and makes its creatures, named ones
 * first. Creation goes through Capped, which holds the level to the monster cap and returns the
 * leader's slot or 0; the order helpers take that slot and ignore 0, so a creature that could not
 * be made needs no handling by the caller. Random crowds come last, so a full level costs
 * passers-by before residents.
 */
#include "world/settlements.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/game.h"
#include "core/items.h"
#include "core/points.h"
#include "core/random.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "world/map.h"
#include "world/places.h"
#include "world/populate.h"
#include "world/rooms.h"

namespace mv {

namespace {

constexpr Integer kVillageMap = 2;
constexpr Integer kGoblinCampMap = 4;
constexpr Integer kTownMap = 7;

constexpr Integer kZoneShop = 10;
constexpr Integer kZoneLeaveLevel = -1;

constexpr Byte kOrderWander = 1;
constexpr Byte kOrderStand = 2;
constexpr Byte kOrderPatrol = 3;
constexpr Byte kOrderStayNear = 5;

constexpr Integer kVillager = 27;
constexpr Integer kTownGuard = 63;
constexpr Byte kEverythingKnown = 31;
constexpr Long kOneRoll = -1;  // one roll of the kind's count range

// A free, open cell: open terrain, nothing of solidity 1 or more, nobody there.
constexpr Integer kOpenCell = CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature |
                              CellTest::NoOccupant | CellTest::NoLightFeature;  // 87

Single Rnd(Game& g) { return g.rng.Rnd(); }
Monster& Slot(Game& g, Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }

// The parameters of a settlement; the rest keep what GenLevel set.
struct SettlementParams {
  Byte itemLevelMin;
  Byte itemLevelMax;
  Integer material;
};

// These fields are plain level state, so they steer whatever is generated after the call; the
// generators set them once the map has loaded.
void SetParams(WorldState& w, const SettlementParams& p) {
  w.HerbChance = 0.0f;
  w.ItemLevelMin = p.itemLevelMin;
  w.ItemLevelMax = p.itemLevelMax;
  w.DefaultMaterialCode = p.material;
  w.MonsterLevel = 1;
  w.MonGenChance = 0.0f;
  w.LevelFlags = 2;
}

void SetSurfaceStyles(WorldState& w) {
  w.WallStyles.Reset();
  w.WallStyles.Append(1);
  w.FloorStyles.Reset();
  w.FloorStyles.Append(21);
}

// The settlements leave room for the followers like every generation does:
// a creation past the cap is not made, and a group that overshoots it loses
// its latest members (never its leader).
bool AtCap(const Game& g) { return LiveMonsters(g) >= kGenerationMonsterCap; }

void TrimToCap(Game& g, const std::array<bool, kMonsterSlots + 1>& before, Integer keep) {
  // Goes from the highest slot down and spares the leader and whoever lived before the call. With
  // two places left and a group of five, three members go. The count is then taken afresh, as
  // Destroy has changed who is alive.
  for (int i = kMonsterSlots; i >= 1 && LiveMonsters(g) > kGenerationMonsterCap; --i) {
    Monster& m = Slot(g, static_cast<Integer>(i));
    if (m.Tip != 0 && !before[static_cast<std::size_t>(i)] && i != keep) m.Destroy();
  }
  g.world.MonsterCount = LiveMonsters(g);
}

// Records who is alive before a creation, so that TrimToCap can tell newcomers from older monsters
// even when they fill gaps between them. Index 0 is unused, since slots count from 1.
std::array<bool, kMonsterSlots + 1> LiveSlots(Game& g) {
  std::array<bool, kMonsterSlots + 1> live{};
  for (int s = 1; s <= kMonsterSlots; ++s) live[static_cast<std::size_t>(s)] = Slot(g, static_cast<Integer>(s)).Tip != 0;
  return live;
}

template <typename Make>
Integer Capped(Game& g, Make make) {
  // Below the cap there is room for at least the leader, so trimming can spare it and the returned
  // slot stays valid for an order.
  if (AtCap(g)) return 0;
  const auto before = LiveSlots(g);
  const Integer made = make();
  if (made != 0) TrimToCap(g, before, made);
  return made;
}

Integer Group(Game& g, Integer x, Integer y, Integer kind, Byte fraction, Byte count) {
  return Capped(g, [&] { return GenMonsterGroup(g, static_cast<Byte>(x), static_cast<Byte>(y), kind, fraction, count); });
}

Integer Alone(Game& g, Integer x, Integer y, Integer kind, Byte fraction) {
  return Capped(g, [&] { return PlaceMonster(g, static_cast<Byte>(x), static_cast<Byte>(y), kind, fraction); });
}

// A unique that is already about (or dead) is not made twice: an ordinary
// group of its kind keeps its post instead, without a word.
Integer MakeUnique(Game& g, Integer x, Integer y, Integer unique, Byte fraction) {
  const auto status = static_cast<std::size_t>(unique);
  if (status < g.core.UniqueStatus.size() && g.core.UniqueStatus[status] != 0) {
    return Group(g, x, y, g.content.Uniques[unique].BaseKind, fraction, 0);
  }
  return Capped(g, [&] { return CreateUnique(g, static_cast<Byte>(x), static_cast<Byte>(y), unique, fraction); });
}

// The standing orders, given only to a monster that was made.
void Stand(Game& g, Integer s, Integer x, Integer y) {
  if (s != 0) Slot(g, s).SetAI(kOrderStand, AIOListOf({x, y}));
}
void Post(Game& g, Integer s, Integer x, Integer y, Integer r) {
  if (s != 0) Slot(g, s).SetAI(kOrderStayNear, AIOListOf({x, y, r}));
}
void Patrol(Game& g, Integer s, std::initializer_list<Integer> route) {
  if (s != 0) Slot(g, s).SetAI(kOrderPatrol, AIOListOf(route));
}
void Wander(Game& g, Integer s) {
  if (s != 0) Slot(g, s).SetAI(kOrderWander, AIOValue{Integer{-1}});
}

// Count groups of Kind on random open cells, a third or so keeping to their
// cell and the rest wandering.
void Crowd(Game& g, Long count, Integer kind, bool mayKeepPost) {
  for (Long i = 0; i < count; ++i) {
    // The cap ends the whole crowd, while a missing cell or a failed creation costs just that one
    // attempt.
    if (AtCap(g)) return;
    const auto cell = RandomCell(g, kOpenCell);
    if (!cell) continue;
    const Integer made = Group(g, cell->X, cell->Y, kind, 0, 0);
    if (made == 0) continue;
    // With mayKeepPost false the draw is skipped altogether and the group wanders. The order goes
    // to the one slot Group returned.
    if (mayKeepPost && Rnd(g) < 0.35f) {
      Post(g, made, cell->X, cell->Y, 4);
    } else {
      Wander(g, made);
    }
  }
}

void PutInChest(Game& g, Integer x, Integer y, const ItemRecord& item) {
  PutItemAt(g, static_cast<Byte>(x), static_cast<Byte>(y), item, 1);
}

// The chest of (27, 35): each line one test and, when it passes, one item.
void VillageRandomGoods(Game& g) {
  constexpr Integer x = 27;
  constexpr Integer y = 35;
  const auto random = [&](Byte classCode) {
    const Integer kind = RandItemKind(g, 1, 3, classCode, 0, 0, 0, g.items.BookClassWeight);
    PutInChest(g, x, y, GenItem(g, kind, kRollBlessing, kOneRoll, 0, 0, 0, kRolledAffix, kRolledAffix, 0));
  };
  const auto randomOfLevel4 = [&](Byte classCode) {
    const Integer kind = RandItemKind(g, 1, 4, classCode, 0, 0, 0, g.items.BookClassWeight);
    PutInChest(g, x, y, GenItem(g, kind, kRollBlessing, kOneRoll, 0, 0, 0, kRolledAffix, kRolledAffix, 0));
  };
  // Five independent tests, so the chest gets from none to five entries, 2.5 on average. The order
  // of the calls fixes which random number goes to which test.
  if (Rnd(g) < 0.5f) random(60);
  if (Rnd(g) < 0.4f) random(60);
  if (Rnd(g) < 0.6f) randomOfLevel4(9);
  if (Rnd(g) < 0.5f) randomOfLevel4(8);
  if (Rnd(g) < 0.5f) {
    // Gives 6 to 30 pieces: a draw of 0.5 makes floor(12.5) + 6 = 18.
    const Long count = IntFloor(static_cast<double>(Rnd(g)) * 25.0) + 6;
    PutInChest(g, x, y, GenItem(g, kGoldKind, kRollBlessing, count, 0, 0, 0, kRolledAffix, kRolledAffix, 0));
  }
}

struct FixedGood {
  Integer kind;
  Byte blessing;
  Long count;
  Byte prefix;
  Byte suffix;
};
// The count is either fixed, as 1 or 31, or kOneRoll to leave it to the kind. Kind 3 alone has its
// prefix and suffix set; the others have theirs rolled.
constexpr std::array<FixedGood, 7> kVillageFixedGoods{{
    {135, kUncursed, 1, kRolledAffix, kRolledAffix},
    {136, kUncursed, kOneRoll, kRolledAffix, kRolledAffix},
    {134, kUncursed, kOneRoll, kRolledAffix, kRolledAffix},
    {17, kBlessed, kOneRoll, kRolledAffix, kRolledAffix},
    {3, kUncursed, kOneRoll, 24, 41},
    {49, kBlessed, 31, kRolledAffix, kRolledAffix},
    {66, kBlessed, 31, kRolledAffix, kRolledAffix},
}};

struct Resident {
  Integer who;  // a unique or a monster kind
  Integer x, y;
  Byte order;  // kOrderStand or kOrderStayNear
  // The order's own cell, which may differ from the starting cell: unique 15 starts at (30, 17)
  // but keeps within 5 of (30, 18). r goes unused for a standing order.
  Integer ox, oy, r;
};
constexpr std::array<Resident, 6> kVillageUniques{{
    {17, 32, 8, kOrderStand, 32, 8, 0},
    {19, 57, 24, kOrderStand, 57, 24, 0},
    {21, 56, 3, kOrderStand, 56, 3, 0},
    {20, 51, 31, kOrderStayNear, 51, 31, 8},
    {15, 30, 17, kOrderStayNear, 30, 18, 5},
    {33, 16, 12, kOrderStayNear, 16, 12, 6},
}};
constexpr std::array<Resident, 4> kVillageResidents{{
    {22, 25, 33, kOrderStayNear, 26, 33, 3},
    {34, 72, 32, kOrderStayNear, 72, 32, 4},
    {1, 70, 31, kOrderStayNear, 70, 31, 4},
    {2, 70, 34, kOrderStayNear, 70, 34, 4},
}};

void Order(Game& g, Integer s, const Resident& r) {
  // Whatever is not kOrderStand is handled as staying near, so a new order code in the tables
  // would need its own case here.
  if (r.order == kOrderStand) {
    Stand(g, s, r.ox, r.oy);
  } else {
    Post(g, s, r.ox, r.oy, r.r);
  }
}

// The goblin camp's creatures after its chief, in the order they are made.
struct Goblin {
  Integer kind;
  Integer x, y;
  Byte fraction;
};
// One row per creature, asked for as a group of 1. The table's order decides who is left out when
// the cap is reached: the later rows.
constexpr std::array<Goblin, 22> kCampGoblins{{
    {24, 74, 10, 2}, {36, 72, 7, 2},  {24, 71, 8, 2},  {24, 69, 11, 2}, {24, 51, 19, 2}, {24, 18, 22, 2},
    {9, 70, 5, 2},   {9, 74, 12, 2},  {9, 66, 19, 2},  {9, 54, 27, 2},  {9, 46, 21, 2},  {9, 48, 18, 2},
    {9, 20, 18, 2},  {8, 25, 21, 0},  {8, 54, 28, 2},  {8, 55, 21, 2},  {8, 68, 18, 2},  {8, 68, 13, 2},
    {8, 57, 23, 2},  {8, 40, 22, 2},  {8, 64, 14, 2},  {8, 68, 26, 2},
}};

struct TownUnique {
  Integer unique;
  Integer x, y;
  // The order is anchored at x, y, so unlike Resident no second cell is needed.
  Byte order;
  Integer r;
};
constexpr std::array<TownUnique, 4> kTownUniques{{
    {36, 32, 16, kOrderStayNear, 4},
    {37, 74, 36, kOrderStayNear, 6},
    {38, 19, 38, kOrderStand, 0},
    {18, 33, 26, kOrderStand, 0},
}};
constexpr std::array<std::array<Integer, 2>, 5> kTownStandingGuards{{{55, 21}, {60, 21}, {61, 34}, {61, 37}, {70, 35}}};

}  // namespace

bool GenVillage(Game& g, Integer) {
  WorldState& w = g.world;
  // The styles are in place before the map is loaded, and stay changed even if the loading fails.
  SetSurfaceStyles(w);
  if (!LoadPlace(g, kVillageMap)) return false;
  SetParams(w, {1, 7, 108});

  VillageRandomGoods(g);
  for (const FixedGood& f : kVillageFixedGoods) {
    PutInChest(g, 33, 36, GenItem(g, f.kind, f.blessing, f.count, 0, kEverythingKnown, 0, f.prefix, f.suffix, 0));
  }

  // Added after loading, as it writes its number into the cells of the loaded map. Unique 17
  // stands at (32, 8), one row below this zone.
  AddZone(g, 28, 0, 43, 7, 1, kZoneShop);

  // The uniques are made before the residents and the crowd, so they are the last to suffer from
  // the cap.
  for (const Resident& r : kVillageUniques) Order(g, MakeUnique(g, r.x, r.y, r.who, 0), r);
  for (const Resident& r : kVillageResidents) Order(g, Alone(g, r.x, r.y, r.who, 5), r);

  // Gives 15 to 21 attempts; the groups made may be fewer when cells or places run out.
  const Long villagers = IntFloor(static_cast<double>(Rnd(g)) * 7.0) + 15;
  Crowd(g, villagers, kVillager, true);
  return true;
}

bool GenGoblinCamp(Game& g, Integer) {
  WorldState& w = g.world;
  SetSurfaceStyles(w);
  if (!LoadPlace(g, kGoblinCampMap)) return false;
  SetParams(w, {1, 6, 108});

  AddZone(g, 61, 37, 68, 38, 1, kZoneLeaveLevel);

  Integer last = MakeUnique(g, 73, 8, 25, 2);
  // max keeps the highest slot returned: a creation that fails returns 0, and a later creature may
  // land in a lower slot than an earlier one.
  for (const Goblin& k : kCampGoblins) last = std::max(last, Group(g, k.x, k.y, k.kind, k.fraction, 1));

  // Everyone made so far keeps near where it stands.
  for (Integer s = 1; s <= last; ++s) {
    Monster& m = Slot(g, s);
    // The post is the cell where the monster really stands, not the one in the table, and slots
    // that are empty are skipped. If nothing was made, last is 0 and the loop does not run.
    if (m.Tip != 0) Post(g, s, m.X, m.Y, 4);
  }
  return true;
}

bool GenTown(Game& g, Integer) {
  WorldState& w = g.world;
  if (!LoadPlace(g, kTownMap)) return false;
  SetParams(w, {3, 10, 312});

  AddZone(g, 25, 27, 42, 35, 1, kZoneShop);

  for (const TownUnique& u : kTownUniques) {
    // A named one that is already about is replaced by a group of its kind, whose leader then
    // takes over the post given here.
    const Integer s = MakeUnique(g, u.x, u.y, u.unique, 2);
    if (u.order == kOrderStand) {
      Stand(g, s, u.x, u.y);
    } else {
      Post(g, s, u.x, u.y, u.r);
    }
  }

  for (const auto& [x, y] : kTownStandingGuards) Stand(g, Group(g, x, y, kTownGuard, 0, 0), x, y);
  // The route is a flat list of x, y pairs, six stops beginning at the guard's own cell. The
  // second guard starts beside it at (49, 23) and has five stops, the first being (52, 25).
  Patrol(g, Group(g, 48, 23, kTownGuard, 0, 0), {48, 23, 77, 23, 78, 38, 74, 30, 63, 35, 48, 38});
  Patrol(g, Group(g, 49, 23, kTownGuard, 0, 0), {52, 25, 54, 35, 65, 35, 75, 29, 58, 21});

  Crowd(g, 22, kVillager, true);
  // These guards all wander, since the standing and patrolling ones above already hold the fixed
  // posts. They come last and so are the first to be dropped at the cap.
  Crowd(g, 7, kTownGuard, false);
  return true;
}

}  // namespace mv
