/*
 * Runs what happens on arrival at a level: the wandering-monster lists are emptied, the movement
 * grids rebuilt, the tree sight reset, at most one place script run, and the lists refilled from a
 * pool table. LevelEntryEvents drives these steps, and their order matters because a script may
 * override the tree sight set just before it. The scripts keep their progress in words of
 * QuestState, clearing or advancing several of them so that an event does not repeat. The village
 * and town scripts share RegrowHerbBeds, which stocks each chosen bed through PlantGoods.
 */
#include "world/entry_scripts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>

#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "world/map.h"

namespace mv {

namespace {

constexpr Byte kOrderFollow = 4;
constexpr Byte kOrderStayNear = 5;
constexpr Byte kEverythingKnown = 31;
constexpr Integer kForSale = 1;  // item status bit: goods not yet paid

// The words of QuestState the scripts read.
constexpr std::size_t kQuestGoblins = 5;     // 1 while the ally stays for the goblins
constexpr std::size_t kQuestGrove = 14;      // 1 the grove opens, 2 open, 100 the thicket's depths reached
constexpr std::size_t kQuestRestocked = 16;  // bit 1 the village's beds, bit 2 the town's
constexpr Integer kRestockVillage = 1;
constexpr Integer kRestockTown = 2;

constexpr Integer kAllyKind = 32;
constexpr Integer kGoblinChief = 36;
constexpr Integer kGoblinTurned = 24;
constexpr Integer kCaveUnique = 35;

Monster& Slot(Game& g, Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }

// Edits the live feature table, not the cells, so one call affects every tree of codes 3 and 4 and
// lasts until the next call.
void SetTreesBlockSight(WorldState& w, Integer blocks) {
  for (const Integer tree : {3, 4})
    if (CellKind* row = w.FeatureTable.Find(tree)) row->BlocksSight = blocks;
}

void VillageScripts(Game& g) {
  auto& quest = g.core.QuestState;
  if ((quest[kQuestRestocked] & kRestockVillage) != 0) {
    // Clearing the bit spends the request, so the beds regrow once for each time it is set, not on
    // every visit.
    quest[kQuestRestocked] = static_cast<Integer>(quest[kQuestRestocked] & ~kRestockVillage);
    RegrowHerbBeds(g, 29, 1, 45, 6, 2, 8);
  }
  if (quest[kQuestGoblins] == 1) {
    const Byte ally = FindMonsterOfKind(g, kAllyKind);
    // Both early returns leave the quest word at 1, so the farewell is tried again on the next
    // entry.
    if (ally == 0) return;
    Monster& m = Slot(g, ally);
    if (!InSight(g, g.player.X, g.player.Y, m.X, m.Y, g.player.LOS())) return;
    ShowMessage(g, m.Name(1, -1) + " говорит: " + kAllyLeavesLine, 0);
    m.Fraction = 2;
    m.SetAI(kOrderStayNear, AIOListOf({51, 31, 8}));
    // The word leaves 1 here, which also stops GoblinCampScripts from recruiting the ally again.
    quest[kQuestGoblins] = 0;
  }
}

void GoblinCampScripts(Game& g) {
  if (g.core.UniqueStatus[kCaveUnique] == 2) {
    const Byte chief = FindMonsterOfKind(g, kGoblinChief);
    if (chief != 0) {
      // The chief's cell is copied before Destroy, since the replacement is made there and its
      // order list starts with the same two coordinates.
      const Integer x = Slot(g, chief).X;
      const Integer y = Slot(g, chief).Y;
      Slot(g, chief).Destroy();
      const Integer made = GenMonsterGroup(g, static_cast<Byte>(x), static_cast<Byte>(y), kGoblinTurned, 2, 1);
      if (made != 0) Slot(g, made).SetAI(kOrderStayNear, AIOListOf({x, y, 4}));
    }
  }
  // Runs on each entry while the word is 1, and after the chief's replacement, so a monster of
  // kind 24 made above with faction 2 is moved to faction 6 as well.
  if (g.core.QuestState[kQuestGoblins] == 1) {
    for (int i = 1; i <= kMonsterSlots; ++i) {
      Monster& m = Slot(g, static_cast<Integer>(i));
      if (m.Tip == 36 || m.Tip == 9 || m.Tip == 8 || m.Tip == 24 || m.Tip == 41) m.Fraction = 6;
    }
    const Byte ally = FindMonsterOfKind(g, kAllyKind);
    if (ally != 0) Slot(g, ally).SetAI(kOrderFollow, AIOValue{Integer{-1}});
  }
}

void TownScripts(Game& g) {
  auto& quest = g.core.QuestState;
  if ((quest[kQuestRestocked] & kRestockTown) != 0) {
    // Only the town's bit is cleared: a word of 3 becomes 1, and the village's request stays
    // pending.
    quest[kQuestRestocked] = static_cast<Integer>(quest[kQuestRestocked] & ~kRestockTown);
    RegrowHerbBeds(g, 26, 28, 41, 34, 3, 11);
  }
}

void WorldMapScripts(Game& g) {
  WorldState& w = g.world;
  // The word moves from 1 to 2 below, so the entrance is written once and later visits stop here.
  if (g.core.QuestState[kQuestGrove] != 1) return;
  // The entrance's own parameters stayed in the cell when the map was made.
  if (w.OnMap(21, 29)) {
    MapCell& c = w.Cell(21, 29);
    c.Terrain = kTerrainGroveEntrance;
    c.Feature = kFeatureWorldEntrance;
  }
  g.core.QuestState[kQuestGrove] = 2;
}

// Relies on LevelEntryEvents having set the sight to 0 first. This call turns blocking back on for
// branch 7, and the next level entry turns it off again.
void ThicketScripts(Game& g, Integer Depth) {
  SetTreesBlockSight(g.world, 1);
  if (Depth > 3) g.core.QuestState[kQuestGrove] = 100;
}

// The wandering monsters' pools of the levels that have one.
constexpr std::array<Integer, 11> kTombDeepKinds{5, 6, 68, 69, 71, 7, 56, 60, 16, 102, 106};
// Weights pair with kinds by position and are relative shares that need not add up to 100;
// kMazeWeights, for one, adds up to 129.
constexpr std::array<Integer, 11> kTombDeepWeights{76, 68, 24, 13, 24, 14, 18, 10, 8, 13, 4};
constexpr std::array<Integer, 13> kTombKinds{15, 35, 49, 53, 68, 70, 72, 85, 52, 89, 102, 101, 59};
constexpr std::array<Integer, 13> kTombWeights{20, 14, 19, 28, 35, 28, 31, 28, 9, 16, 8, 4, 20};
constexpr std::array<Integer, 9> kBogKinds{8, 9, 24, 41, 86, 40, 82, 36, 106};
constexpr std::array<Integer, 9> kBogWeights{2, 1, 5, 2, 16, 16, 16, 5, 3};
constexpr std::array<Integer, 25> kThicketKinds{4,  7,  23, 60, 19, 36, 37, 38, 54, 71, 82, 83, 39,
                                                57, 73, 16, 74, 20, 49, 56, 102, 94, 86, 106, 104};
constexpr std::array<Integer, 25> kThicketWeights{8, 22, 35, 5,  20, 20, 16, 20, 23, 12, 16, 36, 4,
                                                  9, 6,  12, 9,  10, 12, 4,  6,  4,  7,  18, 22};
constexpr std::array<Integer, 8> kMazeKinds{99, 96, 101, 97, 4, 15, 59, 105};
constexpr std::array<Integer, 8> kMazeWeights{50, 25, 20, 13, 6, 4, 6, 5};

// One pool for a depth range of a branch, with both ends included. The spans view the constexpr
// arrays above, which live as long as the program.
struct PoolRow {
  Integer branch;
  Integer minDepth;
  Integer maxDepth;
  std::span<const Integer> kinds;
  std::span<const Integer> weights;
};
// The depths -32768 and 32767 leave a range open at that end. Branch 4 changes pools between
// depths 9 and 10, while branch 7 at depth 4 matches no row and gets no pool.
constexpr std::array<PoolRow, 5> kPools{{
    {4, 10, 32767, kTombDeepKinds, kTombDeepWeights},
    {4, -32768, 9, kTombKinds, kTombWeights},
    {6, 1, 1, kBogKinds, kBogWeights},
    {7, -32768, 3, kThicketKinds, kThicketWeights},
    {8, -32768, 32767, kMazeKinds, kMazeWeights},
}};
// A list longer than its partner would leave kinds without weights, or shift the pairs, so unequal
// lengths stop the build.
static_assert(kTombDeepKinds.size() == kTombDeepWeights.size() && kTombKinds.size() == kTombWeights.size() &&
              kBogKinds.size() == kBogWeights.size() && kThicketKinds.size() == kThicketWeights.size() &&
              kMazeKinds.size() == kMazeWeights.size());

// Appends without clearing, so the caller must have reset both lists; otherwise the pools of
// successive levels would pile up. Without a matching row the lists stay as they are.
void SetLevelPool(WorldState& w, Integer Branch, Integer Depth) {
  for (const PoolRow& row : kPools) {
    if (row.branch != Branch || Depth < row.minDepth || Depth > row.maxDepth) continue;
    for (const Integer k : row.kinds) w.LevelMonTypes.Append(k);
    for (const Integer v : row.weights) w.LevelMonWeights.Append(v);
    return;
  }
}

void PlantGoods(Game& g, Integer x, Integer y, Byte Low, Byte High) {
  const MapCell& c = g.world.Cell(x, y);
  // Gives 1 to 4 with equal chance, choosing which of the cell's four parameters supplies the item
  // class: a draw of 0.6 gives 2.4, floored to 2, so Param3 is used.
  const auto k = static_cast<int>(IntFloor(static_cast<double>(g.rng.Rnd()) * 4.0)) + 1;
  const Integer param = k == 1 ? c.Param1 : k == 2 ? c.Param2 : k == 3 ? c.Param3 : c.Param4;
  // A bed whose chosen class cannot be a class code grows nothing this time.
  if (param < 0 || param > 255) return;
  const Integer kind = RandItemKind(g, Low, High, static_cast<Byte>(param), 0, 0, 1, g.items.BookClassWeight);
  const ItemRecord item =
      GenItem(g, kind, kRollBlessing, -1, 0, kEverythingKnown, 0, kRolledAffix, kRolledAffix, kForSale);
  PutItemAt(g, static_cast<Byte>(x), static_cast<Byte>(y), item, 0);
}

// The places with a script of their own.
constexpr Integer kAnyDepth = -1;
// A script's place and its function. A plain function pointer is enough because the lambdas in the
// table capture nothing; they only drop the depth that their scripts don't need.
struct LocationScript {
  Integer branch;
  Integer depth;
  void (*run)(Game& g, Integer Depth);
};
constexpr std::array<LocationScript, 5> kLocationScripts{{
    {1, 1, [](Game& g, Integer) { VillageScripts(g); }},
    {1, 2, [](Game& g, Integer) { GoblinCampScripts(g); }},
    {1, 3, [](Game& g, Integer) { TownScripts(g); }},
    {1, 99, [](Game& g, Integer) { WorldMapScripts(g); }},
    {7, kAnyDepth, ThicketScripts},
}};

}  // namespace

void RegrowHerbBeds(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Byte Low, Byte High) {
  WorldState& w = g.world;
  if (w.MapCells.empty()) return;
  PileClass& store = g.piles.FloorPiles;
  // The rectangle is cut to the grid, since Cell does no bounds check of its own.
  const int x2 = std::min<int>(X2, w.MapMaxX);
  const int y2 = std::min<int>(Y2, w.MapMaxY);
  for (int x = std::max<int>(X1, 0); x <= x2; ++x)
    for (int y = std::max<int>(Y1, 0); y <= y2; ++y) {
      MapCell& c = w.Cell(x, y);
      if (c.Feature != kFeatureHerbBed) continue;
      if (c.Pile > 0 && store.Slot(c.Pile).Kind != 0) {
        // The draw is made only for a bed that holds goods; an empty bed goes straight to
        // planting.
        if (!(g.rng.Rnd() < 0.25f)) continue;
        store.Remove(g, c.Pile, -1);
      }
      PlantGoods(g, static_cast<Integer>(x), static_cast<Integer>(y), Low, High);
    }
}

void LevelEntryEvents(Game& g, Integer Branch, Integer Depth) {
  WorldState& w = g.world;
  w.LevelMonTypes.Reset();
  w.LevelMonWeights.Reset();
  RebuildMoveGrids(w);
  // The feature table outlives the level, so a value left by the thicket must be undone before a
  // script runs.
  SetTreesBlockSight(w, 0);
  g.player.Summons = 0;

  // The first matching row wins and ends the search, so a row for a single depth must stand before
  // a kAnyDepth row of the same branch.
  for (const LocationScript& script : kLocationScripts)
    if (script.branch == Branch && (script.depth == kAnyDepth || script.depth == Depth)) {
      script.run(g, Depth);
      break;
    }

  SetLevelPool(w, Branch, Depth);
}

}  // namespace mv
