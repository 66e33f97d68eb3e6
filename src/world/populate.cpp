/*
 * Fills a rectangle of the level in five passes: monsters, floor items, wall caches, traps and
 * herbs. The first four turn the area into a nominal number, vary it by a random draw, then look
 * for a cell passing a CellTest mask for each thing and skip the thing when none fits. A placed
 * monster or feature makes its cell fail the masks that test for it, so the order of the passes
 * matters. They all draw from g.rng, so adding or moving a draw changes what is generated after
 * it.
 */
#include "world/populate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/game.h"
#include "core/items.h"
#include "core/points.h"
#include "core/random.h"
#include "core/random_content.h"
#include "core/spawn.h"

namespace mv {

namespace {

// Cell tests of the population.
constexpr Integer kOpenCell = CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature |
                              CellTest::NoOccupant | CellTest::NoLightFeature;  // 87
// InsideZone adds 512 to the 87 of kOpenCell; cells that belong to no zone fail this mask.
constexpr Integer kOpenCellInZone = kOpenCell | CellTest::InsideZone;            // 599
// NoFeature is 8 and OpenWall 128. NoFeature matters because the cache overwrites the cell's
// Feature.
constexpr Integer kCacheWall = CellTest::NoFeature | CellTest::OpenWall;         // 136
// A trap is hidden under nothing: stairs, chests, beds and signs pass the
// open-cell test, and a trap written over them would erase them.
constexpr Integer kTrapCell = kOpenCell | CellTest::NoFeature;  // 95

// The hidden traps' weights by monster level L: (perLevel x L + base) while
// L lies in minLevel..maxLevel, else 0; plus `plus` always.
struct TrapWeightRow {
  Integer kind;
  Integer minLevel;
  Integer maxLevel;
  Integer perLevel;
  Integer base;
  // Added even outside minLevel..maxLevel: gas weighs 4 at level 1 and 10 + 4 = 14 at level 2.
  Integer plus;
};
constexpr std::array<TrapWeightRow, 7> kTrapWeights{{
    {16, 0, 255, -1, 18, 0},  // rake
    {17, 3, 255, 1, 7, 0},    // fire column
    {18, 2, 255, 0, 18, 0},   // spikes
    {19, 0, 3, 0, 19, 0},     // falling boulder
    {20, 0, 2, 0, 22, 0},     // dart
    {21, 2, 255, 0, 10, 4},   // gas
    {22, 0, 255, 0, 16, 0},   // teleport
}};
// Checks the number of rows, not their kinds: a row with a repeated kind would still compile.
static_assert(kTrapWeights.size() == 22 - 16 + 1);

// The order codes given to SetAI. Each goes with its own argument shape: a single Integer for this
// one, a list of three numbers for kOrderStayNear.
constexpr Byte kOrderWander = 1;
constexpr Byte kOrderStayNear = 5;

Single Rnd(Game& g) { return g.rng.Rnd(); }

// Int(v) of a count formula.
Long Floor(double v) { return IntFloor(v); }

// A level bound of a random item, kept in the Byte the chooser takes.
Byte LevelBound(long v) { return static_cast<Byte>(std::clamp<long>(v, 0, 255)); }

// The kind is fixed and the count is the caller's, whereas RandomItem rolls the kind and passes -1
// as the count.
ItemRecord Gold(Game& g, Long count) {
  return GenItem(g, kGoldKind, kUncursed, count, 0, 0, 0, kRolledAffix, kRolledAffix, 0);
}

ItemRecord RandomItem(Game& g, Byte minLevel, Byte maxLevel) {
  const Integer kind = RandItemKind(g, minLevel, maxLevel, 60, 0, 0, 0, g.items.BookClassWeight);
  return GenItem(g, kind, kRollBlessing, -1, 0, 0, 0, kRolledAffix, kRolledAffix, 0);
}

std::optional<Point> CellIn(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Integer mask) {
  return RandomCellIn(g, X1, Y1, X2, Y2, mask);
}

// Destroys the monsters a creation made beyond the cap, the latest slots
// first; `before` says which slots were live before it.
void TrimToCap(Game& g, const std::array<bool, kMonsterSlots + 1>& before, Integer keep) {
  // The live count is taken again on each turn, so the loop stops as soon as the cap is met. With
  // 94 live before and a group of 5 made, 99 are live and three newcomers go.
  for (int i = kMonsterSlots; i >= 1 && LiveMonsters(g) > kGenerationMonsterCap; --i) {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
    // Slot `keep` is spared because the caller still gives that monster its order. Monsters live
    // before the creation are never touched.
    if (m.Tip != 0 && !before[static_cast<std::size_t>(i)] && i != keep) m.Destroy();
  }
  g.world.MonsterCount = LiveMonsters(g);
}

void PlaceMonsters(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Long area) {
  WorldState& w = g.world;
  // Nominal number for the area: 3200 cells at density 20 give 20, and half that area gives 10.
  const Long n = Floor(static_cast<double>(area) / kDensityArea * w.MonsterDensity);
  const Single r = Rnd(g);
  // Scales n by 0.75 to 1.25: with n = 20, r = 0 gives 15 and r = 0.5 gives 20.
  const Long count = Floor((static_cast<double>(r) * 0.5 + 0.75) * static_cast<double>(n));
  for (Long i = 0; i < count; ++i) {
    // Checked before each creation, so at least the first monster of a group fits under the cap;
    // TrimToCap deals with the rest.
    if (LiveMonsters(g) >= kGenerationMonsterCap) return;
    const Single where = Rnd(g);
    // Half of the attempts insist on a zone cell; the other half take any open cell, which may lie
    // in a zone too.
    const auto cell = CellIn(g, X1, Y1, X2, Y2, where < 0.5f ? kOpenCellInZone : kOpenCell);
    if (!cell) continue;
    const auto x = static_cast<Byte>(cell->X);
    const auto y = static_cast<Byte>(cell->Y);

    // Must be filled before anything is created, since TrimToCap tells newcomers from old monsters
    // by it alone. Slots count from 1; entry 0 stays unused.
    std::array<bool, kMonsterSlots + 1> before{};
    for (int s = 1; s <= kMonsterSlots; ++s) before[static_cast<std::size_t>(s)] = g.combat.MonsterSlots[static_cast<std::size_t>(s)].Tip != 0;

    Integer made = 0;
    bool normal = Rnd(g) >= w.UniqueChance;
    if (!normal) {
      const Integer unique = RandUnique(g, w.MonsterLevel);
      // With every unique of the level made, an ordinary group stands in.
      if (unique == 0) {
        normal = true;
      } else {
        made = CreateUnique(g, x, y, unique, 0);
      }
    }
    if (normal) {
      const Integer kind = RandMonsterKind(g, kLevelPool);
      if (kind > 0) made = GenMonsterGroup(g, x, y, kind, 0, 0);
    }
    // Nothing was created, so there is no slot to give an order to.
    if (made == 0) continue;
    TrimToCap(g, before, made);

    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(made)];
    // Only the monster in slot `made` gets an order here, not the rest of its group. About 35% are
    // tied to the cell they were placed at.
    if (Rnd(g) < 0.35f) {
      m.SetAI(kOrderStayNear, AIOListOf({x, y, 7}));
    } else {
      m.SetAI(kOrderWander, AIOValue{Integer{-1}});
    }
  }
}

void PlaceFloorItems(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Long area) {
  WorldState& w = g.world;
  const Long n = Floor(static_cast<double>(area) / kDensityArea * w.ItemDensity);
  const Single r = Rnd(g);
  const Long count = Floor((static_cast<double>(r) * 0.5 + 0.75) * static_cast<double>(n));
  for (Long i = 0; i < count; ++i) {
    std::optional<Point> cell;
    // A quarter of the items go to PlaceRect, which belongs to the level and need not lie within
    // X1..X2 x Y1..Y2. The next test applies to the remaining 75%, so 15% go to zone cells of the
    // rectangle and 60% to any open cell.
    if (Rnd(g) < 0.25f) {
      const LevelRect& p = w.PlaceRect;
      cell = RandomCellIn(g, p.X1, p.Y1, p.X2, p.Y2, kOpenCellInZone);
    } else if (Rnd(g) < 0.2f) {
      cell = CellIn(g, X1, Y1, X2, Y2, kOpenCellInZone);
    } else {
      cell = CellIn(g, X1, Y1, X2, Y2, kOpenCell);
    }
    if (!cell) continue;
    ItemRecord item;
    if (Rnd(g) < 0.15f) {
      const Single a = Rnd(g);
      // With levels 1..4 and a = 0.5 this is Floor(82 x 0.5) + 7 - 5 = 43 gold.
      const Long amount = Floor((w.ItemLevelMax * 10.0 + 42.0) * static_cast<double>(a)) + w.ItemLevelMin * 7 - 5;
      item = Gold(g, amount);
    } else {
      item = RandomItem(g, w.ItemLevelMin, w.ItemLevelMax);
    }
    PutItemAt(g, static_cast<Byte>(cell->X), static_cast<Byte>(cell->Y), item, 0);
  }
}

void PlaceCaches(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Long area) {
  WorldState& w = g.world;
  const Long n = Floor(static_cast<double>(area) / kDensityArea * w.CacheDensity);
  const Single r = Rnd(g);
  // Varies more than the monster count: n = 8 gives 2 at r = 0 and 6 at r = 0.5.
  const Long count = Floor((static_cast<double>(r) + 0.25) * static_cast<double>(n));
  const long lo = w.ItemLevelMin;
  const long hi = w.ItemLevelMax;
  for (Long i = 0; i < count; ++i) {
    const auto cell = CellIn(g, X1, Y1, X2, Y2, kCacheWall);
    if (!cell) continue;
    const auto x = static_cast<Byte>(cell->X);
    const auto y = static_cast<Byte>(cell->Y);
    // Set before the next search, so the cell no longer passes NoFeature and cannot be picked for
    // a second cache.
    w.Cell(x, y).Feature = kFeatureHiddenCache;
    // 2 to 5 rounds; 5 needs a draw of at least 3 / 3.5, about 0.857, so it is half as likely as
    // each of the others.
    const Long rounds = Floor(static_cast<double>(Rnd(g)) * 3.5) + 2;
    for (Long k = 0; k < rounds; ++k) {
      if (Rnd(g) < 0.08f) {
        const Single a = Rnd(g);
        PutItemAt(g, x, y, Gold(g, Floor((hi * 12.0 + 40.0) * static_cast<double>(a)) + lo * 8), 1);
      } else {
        PutItemAt(g, x, y, RandomItem(g, w.ItemLevelMin, w.ItemLevelMax), 1);
      }
      if (Rnd(g) < 0.22f) {
        PutItemAt(g, x, y, RandomItem(g, LevelBound(lo / 2), LevelBound(hi / 2)), 1);
      } else if (Rnd(g) < 0.1f) {
        // LevelBound matters here: with lo = 0 the bound -1 becomes 0, where a plain cast to Byte
        // would make it 255.
        PutItemAt(g, x, y, RandomItem(g, LevelBound(lo - 1), LevelBound(hi - 2)), 1);
      }
    }
    if (Rnd(g) < 0.25f) {
      const Single a = Rnd(g);
      PutItemAt(g, x, y, Gold(g, Floor((hi * 13.0 + 25.0) * static_cast<double>(a)) + lo * 9 + 15), 1);
    }
  }
}

void PlaceTraps(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Long area) {
  WorldState& w = g.world;
  const Long n = Floor(static_cast<double>(area) / kDensityArea * w.TrapDensity);
  const Single r = Rnd(g);
  const Long count = Floor((static_cast<double>(r) + 0.25) * static_cast<double>(n));
  // Parallel lists, one weight per kind. They are built once because the monster level stays the
  // same through the loop.
  IntList kinds;
  IntList weights;
  for (const TrapWeightRow& row : kTrapWeights) {
    AppendInts(kinds, row.kind);
    AppendInts(weights, HiddenTrapWeight(row.kind, w.MonsterLevel));
  }
  for (Long i = 0; i < count; ++i) {
    const auto cell = CellIn(g, X1, Y1, X2, Y2, kTrapCell);
    if (!cell) continue;
    MapCell& c = w.Cell(cell->X, cell->Y);
    c.Feature = kFeatureHiddenTrap;
    // Param1 holds the kind of the trap, one of 16..22 when the pick succeeds.
    c.Param1 = WeightedPick(g, kinds, weights, 0);
  }
}

void PlaceHerbs(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2) {
  if (!(Rnd(g) < g.world.HerbChance)) return;
  // 2 to 5 patches, whatever the size of the rectangle.
  const Long patches = Floor(static_cast<double>(Rnd(g)) * 4.0) + 2;
  for (Long i = 0; i < patches; ++i) {
    const auto cell = CellIn(g, X1, Y1, X2, Y2, kOpenCell);
    if (!cell) continue;
    PlantHerbs(g, cell->X, cell->Y, Rnd(g) < 0.1f ? -1 : -2);
  }
}

}  // namespace

Integer HiddenTrapWeight(Integer Kind, Integer L) {
  for (const TrapWeightRow& r : kTrapWeights)
    if (r.kind == Kind) {
      // Fire column at level 5 weighs 1 x 5 + 7 = 12. The rake's 18 - L reaches 0 at level 18 and
      // is negative above it.
      const bool applies = L >= r.minLevel && L <= r.maxLevel;
      return static_cast<Integer>((applies ? r.perLevel * L + r.base : 0) + r.plus);
    }
  return 0;
}

void Populate(Game& g, Byte X1, Byte Y1, Byte& X2, Byte& Y2) {
  WorldState& w = g.world;
  // Done before the inverted test, so an X1 beyond the replaced edge is caught there. With MapMaxX
  // = 80 the edge becomes 79.
  if (X2 == 255) X2 = static_cast<Byte>(std::max(w.MapMaxX - 1, 0));
  if (Y2 == 255) Y2 = static_cast<Byte>(std::max(w.MapMaxY - 1, 0));
  // Also keeps the Byte differences below from wrapping around.
  if (w.MapCells.empty() || X2 < X1 || Y2 < Y1) return;
  // Product of the edge differences: 0..80 x 0..40 gives 3200. A rectangle one cell wide gives 0,
  // which leaves herbs as the only thing that can appear.
  const Long area = Long{static_cast<Byte>(Y2 - Y1)} * Long{static_cast<Byte>(X2 - X1)};
  PlaceMonsters(g, X1, Y1, X2, Y2, area);
  PlaceFloorItems(g, X1, Y1, X2, Y2, area);
  PlaceCaches(g, X1, Y1, X2, Y2, area);
  PlaceTraps(g, X1, Y1, X2, Y2, area);
  PlaceHerbs(g, X1, Y1, X2, Y2);
}

}  // namespace mv
