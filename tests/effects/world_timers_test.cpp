// The world's timers: wandering monsters ("MonGen"), the plants' growth
// ("HerbGrow") and the settlements' restocking ("ShopReload"), each fired
// through the level or global queue as the clock fires them.
#include "effects/timed_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "core/points.h"
#include "core/spawn.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "support/monster_kinds.h"
#include "support/test_game.h"
#include "world/entry_scripts.h"
#include "world/map.h"

namespace mv {
namespace {

// These tests pin what three recurring timers do when they fall due, and the time each one is
// given for its next turn. The fixture builds a small level with the player in the middle and a
// single monster kind to draw from. Most tests put one record in a queue, advance the clock until
// it is due, then read back both the world and the rewritten record. Random draws are scripted or
// reproduced from a seed, so the number and order of draws are part of what is checked.
constexpr Byte kFloor = 21;
constexpr Integer kWithered = 33;

struct TimersTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    g.world.Allocate(40, 30, kFloor);
    g.player.X = 20;
    g.player.Y = 15;
    test::PlainKinds(g.content.MonsterKinds, 1);
    g.content.Uniques.uniques.resize(kUniqueCount + 1);
    g.world.MonsterLevel = 1;
    // The level's own pool: kind 2 alone.
    g.world.LevelMonTypes.Append(2);
    g.world.LevelMonWeights.Append(1);
  }
  Monster& Slot(Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }
  MapCell& Cell(int x, int y) { return g.world.Cell(x, y); }
  // A log that does not exist yet reads as empty text, so searching it simply finds nothing.
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  // Slots are numbered from 1, and one with a Tip of 0 is free.
  int Live() {
    int n = 0;
    for (int i = 1; i <= kMonsterSlots; ++i) n += Slot(static_cast<Integer>(i)).Tip != 0 ? 1 : 0;
    return n;
  }
  // Fires the one record of `name` now due; its Time afterwards (0 when it went).
  Long Fire(const char* name, Integer queue) {
    // A Time of 1 followed by one tick reaches 0, so the record fires exactly when due, with no
    // overshoot.
    AddEvent(g, name, 1, 0, 0, 0, 0, queue);
    FireEvents(g, 1);
    const Integer k = FindEvent(g, name, 0, 1, queue, 0);
    return k == 0 ? Long{0} : EventQueueOf(g, queue)[k].Time;
  }
  // Entry 0 stays because records start at index 1 and FindEvent's 0 means none was found.
  void ClearQueues() {
    g.core.GlobalEvents.items.resize(1);
    g.core.LevelEvents.items.resize(1);
  }
};

// ---- Every one of them ----------------------------------------------------

// A record in the other queue than its own (a damaged save) rewrites itself,
// not the record at the same index of its own queue.
TEST_F(TimersTest, ARecordInTheOtherQueueRewritesItselfOnly) {
  struct Case {
    const char* name;
    Integer queue;
    Long after;  // its Time once fired at -40
  };
  // MonGen, ShopReload and HerbGrow end with the same times here as when fired at 0 in the later
  // tests, so being 40 late is not carried into their next wait.
  const Case cases[] = {{"Regen", kLevelQueue, 60},
                        {"MonGen", kLevelQueue, 180},
                        {"ShopReload", kLevelQueue, 18000},
                        {"HerbGrow", kGlobalQueue, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearQueues();
    const Integer other = c.queue == kGlobalQueue ? kLevelQueue : kGlobalQueue;
    // Two records here and one in the timer's queue put index 2 to use in both: the timer in one,
    // an unrelated record in the other. A rewrite aimed at the wrong queue would spoil that
    // record's 499.
    AddEvent(g, "Later", 500, 0, 0, 0, 0, other);
    AddEvent(g, "Later", 500, 1, 0, 0, 0, other);
    AddEvent(g, "Later", 500, 2, 0, 0, 0, c.queue);
    AddEvent(g, c.name, -39, 0, 0, 0, 0, c.queue);
    g.rng.Script({0.5f, 0.0f});  // MonGen: no wanderer, then the shortest wait
    FireEvents(g, 1);
    while (!g.rng.ScriptEmpty()) g.rng.Rnd();
    EXPECT_EQ(EventQueueOf(g, c.queue)[2].Time, c.after);
    EXPECT_EQ(EventQueueOf(g, other)[2].Time, 499);
  }
}

// ---- MonGen ----------------------------------------------------------------

TEST_F(TimersTest, WithoutAChanceNobodyComesButTheTimerReArms) {
  struct Case {
    Single rearm;
    Long time;
  };
  // The three waits fit 180 + 10 * floor(22 * draw): 0.5 gives 11 steps and 290, 0.9999 gives 21
  // steps and 390, the longest wait.
  for (const Case c : {Case{0.0f, 180}, Case{0.5f, 290}, Case{0.9999f, 390}}) {
    SCOPED_TRACE(c.rearm);
    ClearQueues();
    g.world.MonGenChance = 0.0f;
    const auto before = g.rng.Draws();
    g.rng.Script({0.0f, c.rearm});  // 0 is not below a chance of 0
    EXPECT_EQ(Fire("MonGen", kGlobalQueue), c.time);
    EXPECT_EQ(g.rng.Draws() - before, 2u) << "the chance and the re-arm, nothing else";
    EXPECT_EQ(Live(), 0);
  }
}

TEST_F(TimersTest, AWandererComesOutOfSightAndGetsOneOfTheTwoOrders) {
  g.world.MonGenChance = 1.0f;
  int stay = 0, wander = 0;
  for (Long seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    g.rng.Seed(seed);
    for (int i = 1; i <= kMonsterSlots; ++i)
      if (Slot(static_cast<Integer>(i)).Tip != 0) Slot(static_cast<Integer>(i)).Destroy();
    // Occupants are cleared along with the slots, so each seed starts with an empty map.
    for (MapCell& c : g.world.MapCells) c.Occupant = 0;
    // Only the left half is out of the player's view.
    for (int x = 0; x <= 40; ++x)
      for (int y = 0; y <= 30; ++y) {
        Cell(x, y).Explored = 1;
        Cell(x, y).Flags = x < 20 ? kCellOutOfView : 0;
      }
    ClearQueues();
    const Long time = Fire("MonGen", kGlobalQueue);
    EXPECT_GE(time, 180);
    EXPECT_LE(time, 390);
    EXPECT_EQ(time % 10, 0);
    ASSERT_EQ(Live(), 1);
    const Monster& m = Slot(1);
    EXPECT_LT(m.X, 20);
    EXPECT_GE(m.X, 1);
    EXPECT_GE(m.Y, 1);
    EXPECT_LE(m.Y, 29);
    // The order's draw is the one before the re-arm's.
    Rng again(seed);
    // With 10 draws made, 8 are skipped and the ninth is the order's. This needs the draw count to
    // start again at Seed, and any draw added after the order would shift it.
    for (std::uint64_t k = 0; k + 2 < g.rng.Draws(); ++k) again.Rnd();
    const bool stays = again.Rnd() < 0.35f;
    EXPECT_EQ(m.AI, stays ? 5 : 1);
    (stays ? stay : wander) += 1;
  }
  // Both orders must turn up among the 40 seeds, or one of them would go unchecked.
  EXPECT_GT(stay, 0);
  EXPECT_GT(wander, 0);
}

TEST_F(TimersTest, WithNoUniqueLeftTheOrdinaryGroupComesWithoutARedLine) {
  g.world.MonGenChance = 1.0f;
  g.world.UniqueChance = 100.0f;  // the unique's draw always passes
  // This unique matches the level's pool in kind and level, leaving the status set below to keep
  // it out.
  g.content.Uniques.uniques[3].BaseKind = 2;
  g.content.Uniques.uniques[3].Level = 1;
  g.content.Uniques.uniques[3].Weight = 10;
  for (Byte& s : g.core.UniqueStatus) s = 2;
  Fire("MonGen", kGlobalQueue);
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(Slot(1).UnikTip, 0);
  EXPECT_EQ(Log().find("|r"), std::string::npos) << Log();
}

TEST_F(TimersTest, NoFreeCellOrAFullTableMakesNobodyAndOrdersNobody) {
  g.world.MonGenChance = 1.0f;
  // Every cell in view: no place out of sight.
  for (MapCell& c : g.world.MapCells) {
    c.Explored = 1;
    c.Flags = 0;
  }
  // The timer must re-arm even when nobody could be placed, or wandering monsters would stop for
  // good.
  EXPECT_GE(Fire("MonGen", kGlobalQueue), 180);
  EXPECT_EQ(Live(), 0);

  // A full table: the group is not made, and LastMonster, which still names
  // an older monster, is not given its order.
  for (MapCell& c : g.world.MapCells) c.Flags = kCellOutOfView;
  // The slots fill rows of 39 from (1, 1): monster 39 stands at (39, 1) and monster 40 at (1, 2),
  // clear of the border.
  for (int i = 1; i <= kMonsterSlots; ++i)
    ASSERT_NE(PlaceMonster(g, static_cast<Byte>(1 + (i - 1) % 39), static_cast<Byte>(1 + (i - 1) / 39), 1, 5), 0);
  // Order 3 is neither of the two a wanderer can get (1 or 5), so any overwrite shows.
  Slot(7).SetAI(3, AIOValue{Integer{-1}});
  g.world.LastMonster = 7;
  ClearQueues();
  EXPECT_GE(Fire("MonGen", kGlobalQueue), 180);
  EXPECT_EQ(Live(), kMonsterSlots);
  EXPECT_EQ(Slot(7).AI, 3);
}

// ---- HerbGrow --------------------------------------------------------------

TEST_F(TimersTest, PlantsGrowToTheirFullSizeRecoverOrWitherOrAreLeftAlone) {
  struct Case {
    const char* what;
    Integer health;
    Single draw;
    Integer after;
    Integer feature;
    unsigned draws;
  };
  // Growth fits 4 + floor(9 * draw), so 0.5 adds 8. The ailing rows fit health + floor(draw *
  // health) - 20: 89 + 44 - 20 = 113, while 40 with a draw of 0 drops to 20 and withers.
  const Case cases[] = {
      {"the top of the growing band grows once more", 380, 0.0f, 384, kFeaturePlant, 1},
      {"by 12 at most", 380, 0.9999f, 392, kFeaturePlant, 1},
      {"full grown: left alone", 381, 0.5f, 381, kFeaturePlant, 0},
      {"the bottom of the growing band", 90, 0.5f, 98, kFeaturePlant, 1},
      {"ailing, recovers", 89, 0.5f, 113, kFeaturePlant, 1},
      {"ailing, holds at 40", 40, 0.5f, 40, kFeaturePlant, 1},
      {"ailing, withers", 40, 0.0f, 20, kWithered, 1},
      {"dead wood: never touched", 39, 0.9f, 39, kFeaturePlant, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearQueues();
    MapCell& cell = Cell(5, 5);
    // The feature is set again for each case because the withering one replaces it.
    cell.Feature = kFeaturePlant;
    cell.Param4 = c.health;
    const auto before = g.rng.Draws();
    g.rng.Script({c.draw});
    EXPECT_EQ(Fire("HerbGrow", kLevelQueue), 180);
    EXPECT_EQ(cell.Param4, c.after);
    EXPECT_EQ(cell.Feature, c.feature);
    EXPECT_EQ(g.rng.Draws() - before, c.draws);
    while (!g.rng.ScriptEmpty()) g.rng.Rnd();
  }
}

TEST_F(TimersTest, PlantsAreVisitedColumnByColumnAndNeverOnTheBorder) {
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 4}, {2, 7}, {0, 5}, {40, 5}, {8, 0}, {8, 30}}) {
    Cell(x, y).Feature = kFeaturePlant;
    Cell(x, y).Param4 = 100;
  }
  // The two draws add 4 and 12, so the sizes tell which plant was visited first. Going row by row
  // would reach (3, 4) before (2, 7) and swap them.
  g.rng.Script({0.0f, 0.9999f});
  Fire("HerbGrow", kLevelQueue);
  EXPECT_EQ(Cell(2, 7).Param4, 104) << "x is the outer loop";
  EXPECT_EQ(Cell(3, 4).Param4, 112);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 5}, {40, 5}, {8, 0}, {8, 30}}) EXPECT_EQ(Cell(x, y).Param4, 100);
}

// ---- ShopReload ------------------------------------------------------------

TEST_F(TimersTest, TheRestockingTimerFiresAndTheVillageBedsRegrow) {
  g.piles.FloorPiles.SetCapacity(2000);
  // Every other kind is made miscellaneous, leaving kind 13 as the only potion the bed can grow.
  for (int k = 1; k <= kItemKindCount; ++k) g.items.ItemKindTable[k].ItemClass = kClassMisc;
  ItemKind& herb = g.items.ItemKindTable[13];
  herb.ItemClass = kClassPotion;
  herb.Level = 3;
  herb.Frequency = 10;
  herb.CountMin = herb.CountMax = 1;
  g.world.DefaultMaterialCode = 1;
  MapCell& bed = Cell(30, 2);
  bed.Feature = kFeatureHerbBed;
  bed.Param1 = bed.Param2 = bed.Param3 = bed.Param4 = kClassPotion;

  g.core.QuestState[16] = 0;
  AddEvent(g, "ShopReload", 18000, 0, 0, 0, 0, kGlobalQueue);
  // One tick short of the wait, nothing may have happened yet.
  FireEvents(g, 17999);
  EXPECT_EQ(g.core.QuestState[16], 0);
  FireEvents(g, 1);
  // The 3 is two bits, one for each settlement. Entering the village uses up bit 1 and leaves 2.
  EXPECT_EQ(g.core.QuestState[16], 3);
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 18000);
  LevelEntryEvents(g, 1, 1);
  EXPECT_EQ(g.core.QuestState[16], 2) << "the town's bit waits for the town";
  EXPECT_GT(bed.Pile, 0);
}

}  // namespace
}  // namespace mv
