#include "core/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Byte kHostile = 2;   // RelationTable(2, 1) = 1
constexpr Byte kFriendly = 3;  // RelationTable(3, 1) = 4

// What one pass of the clock looked like from a timed event inside it.
struct Pass {
  std::string chunk;  // Label1
  Integer paralysed, prone, blocks;
  bool operator==(const Pass&) const = default;
};
[[maybe_unused]] void PrintTo(const Pass& p, std::ostream* os) {
  *os << "{chunk " << p.chunk << ", par " << p.paralysed << ", prone " << p.prone << ", blocks " << p.blocks << "}";
}

struct ClockTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  PlayerData& p = g.player;
  std::vector<Pass> passes;
  std::vector<std::string> log;  // events and monster turns, in order

  void SetUp() override {
    g.world.Allocate(20, 20, kTerrainStoneFloor);
    g.world.CurDepth = 1;
    p.X = 10;
    p.Y = 10;
    g.world.Cell(10, 10).Occupant = -1;
    SetSpeed(100);
    g.content.RelationTable[kHostile][1] = 1;
    g.content.RelationTable[kFriendly][1] = 4;
    // Kind 1 only waits: each of its attacks costs its MoveEC and does nothing else.
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.resize(2);
    MonsterAttack wait;
    wait.Weight = 1;
    kinds[1].Attacks[1] = wait;
    kinds[1].Names = {"страж", "стража", "стражу", "стражем", "страже"};
    // The player is worth attacking.
    p.HPMax(20);
    p.HP(20);
  }
  // The player's speed: Speed adds, so the fixture remembers what it gave.
  Integer givenSpeed = 0;
  void SetSpeed(Integer v) {
    p.Speed(static_cast<Integer>(v - givenSpeed));
    givenSpeed = v;
  }
  Monster& Mon(int slot, Integer speed = 100, Byte fraction = kHostile) {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
    m.Tip = 1;
    m.Speed(speed);
    m.Fraction = fraction;
    return m;
  }
  // A monster that really takes its turns: it stands in sight of the player,
  // hostile, and attacks by waiting 1000 energy an action.
  Monster& Actor(int slot, Integer speed = 100) {
    Monster& m = Mon(slot, speed);
    m.X = static_cast<Integer>(2 + slot % 17);
    m.Y = 8;
    m.Elk = 10;
    m.MoveEC = 1000;
    m.SetAI(2, AIOListOf({255, 255}));
    g.world.Cell(m.X, m.Y).Occupant = static_cast<Integer>(slot);
    ++g.world.MonsterCount;
    return m;
  }
  // Toughness drives the decay of recent damage: its total, set through the base.
  void SetToughness(Integer total) { p.Atr(4, 2, static_cast<Integer>(total - p.Atr(4, 2))); }
  // A global event that is never re-armed, so it fires in every pass.
  void WatchPasses() {
    g.effects.Events.Register("Watch", [this](Integer, Integer, Integer, Integer) {
      passes.push_back({g.ui.Label1->Caption(), p.GetEffect(kEffParalysed), p.GetEffect(kEffProne), p.Blocks});
      log.push_back("event");
    });
    AddEvent(g, "Watch", 1, 0, 0, 0, 0, kGlobalQueue);
  }
  // Monsters' actions are logged with the energy each leaves.
  void LogTurns() {
    g.combat.AfterMonsterAction = [this](const Monster& m) {
      log.push_back("monster " + std::to_string(m.Ind) + " left " + std::to_string(m.Energy));
    };
  }
  std::vector<std::string> Chunks() const {
    std::vector<std::string> out;
    for (const auto& x : passes) out.push_back(x.chunk);
    return out;
  }
};

TEST_F(ClockTest, CostBuysTicksOfThePlayersSpeedAndCarriesTheRest) {
  const struct {
    const char* what;
    Integer speed, remBefore, cost;
    const char* chunk;
    Integer remAfter;
  } cases[] = {
      {"exact", 100, 0, 1000, "10", 0},
      {"speed 120, first action", 120, 0, 1000, "9", 80},
      {"speed 120, second action", 120, 80, 1000, "8", 40},
      {"cost 0 spends the carried energy", 100, 40, 0, "0", 0},
      {"speed fell since the last action: never negative ticks", 100, 250, 0, "0", 0},
      {"a speed below the least there is counts as 20", 0, 0, 1000, "50", 0},
      {"a wrapped difference keeps the carry below the speed", 100, 1, -32768, "328", 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSpeed(c.speed);
    p.RemEnergy = c.remBefore;
    PassTime(g, c.cost);
    EXPECT_EQ(g.ui.Label1->Caption(), c.chunk);
    EXPECT_EQ(g.ui.Label2->Caption(), std::to_string(c.cost));
    EXPECT_EQ(p.RemEnergy, c.remAfter);
    EXPECT_EQ(g.ui.Label3->Caption(), std::to_string(c.remAfter));
  }
}

TEST_F(ClockTest, NegativeTicksWouldRunTheWorldBackwards) {
  // Speed fell since the last action (RemEnergy 250 at speed 100), then a
  // free action: Cost - RemEnergy = -250 truncates to -2 ticks.
  p.RemEnergy = 250;
  p.Blocks = 40;
  AddEvent(g, "Far", 100, 0, 0, 0, 0, kLevelQueue);
  Monster& m = Mon(1);
  m.Energy = 300;
  m.Blocks = 40;
  Monster& stiff = Mon(2);
  stiff.GetEffect(kEffParalysed, 4);
  PassTime(g, 0);
  EXPECT_EQ(g.core.LevelEvents[1].Time, 100);
  EXPECT_EQ(m.Energy, 300);
  EXPECT_EQ(m.Blocks, 40);
  EXPECT_EQ(p.Blocks, 40);
  EXPECT_EQ(stiff.GetEffect(kEffParalysed), 4);
}

TEST_F(ClockTest, CostZeroStillFiresOverdueEventsAsksMonstersAndRedraws) {
  WatchPasses();
  g.core.GlobalEvents[1].Time = 0;  // already overdue
  p.RemEnergy = 40;
  LogTurns();
  Monster& m = Actor(4);
  m.Energy = 700;
  const long fov = g.world.FovCount, draws = g.ui.DrawCount;
  PassTime(g, 0);
  EXPECT_EQ(passes.size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"event", "monster 4 left -300"}));  // no energy gained, still asked
  EXPECT_EQ(m.Energy, -300);
  EXPECT_EQ(g.world.FovCount, fov + 1);
  EXPECT_EQ(g.ui.DrawCount, draws + 1);
  EXPECT_EQ(g.ui.ViewLeft, 2);
  EXPECT_EQ(g.ui.ViewTop, 2);
}

TEST_F(ClockTest, ParalysisRunsChunksOfTenWithoutRefillingBlocks) {
  WatchPasses();
  p.GetEffect(kEffParalysed, 25);
  p.Blocks = 3;
  SetToughness(24);  // R = Round(24 / 30 * 1000 / 80) = 10 in every pass
  p.HPLost = 100;
  PassTime(g, 1000);
  EXPECT_EQ(passes, (std::vector<Pass>{{"10", 25, 0, 3}, {"10", 15, 0, 3}, {"5", 5, 0, 3}}));
  EXPECT_EQ(p.GetEffect(kEffParalysed), 0);
  EXPECT_EQ(p.Blocks, 3);
  EXPECT_EQ(p.HPLost, 70);
  EXPECT_EQ(g.ui.DrawCount, 1);  // one redraw at the end, not one a pass
}

TEST_F(ClockTest, KnockDownRunsPronePassesDownToTwo) {
  WatchPasses();
  p.GetEffect(kEffProne, 5);
  p.Blocks = 60;
  PassTime(g, 1000);
  EXPECT_EQ(passes, (std::vector<Pass>{{"5", 0, 5, 60}, {"5", 0, 4, 60}, {"5", 0, 3, 60}}));
  EXPECT_EQ(p.GetEffect(kEffProne), 2);

  // At 2 the pass is a normal one: blocks refill, the counter stays.
  passes.clear();
  PassTime(g, 1000);
  EXPECT_EQ(passes, (std::vector<Pass>{{"10", 0, 2, 70}}));
  EXPECT_EQ(p.GetEffect(kEffProne), 2);

  // At 1 the pass ends it.
  p.GetEffect(kEffProne, -1);
  PassTime(g, 1000);
  EXPECT_EQ(p.GetEffect(kEffProne), 0);
  EXPECT_EQ(p.Blocks, 75);
}

TEST_F(ClockTest, ParalysedAndKnockedDownTogether) {
  p.Blocks = 0;  // no refill while helpless
  WatchPasses();
  p.GetEffect(kEffParalysed, 12);
  p.GetEffect(kEffProne, 4);
  PassTime(g, 1000);
  // Paralysis chunks first (the knock-down waits), then prone ones.
  EXPECT_EQ(passes, (std::vector<Pass>{{"10", 12, 4, 0}, {"2", 2, 4, 0}, {"5", 0, 4, 0}, {"5", 0, 3, 0}}));
  EXPECT_EQ(p.GetEffect(kEffParalysed), 0);
  EXPECT_EQ(p.GetEffect(kEffProne), 2);
}

TEST_F(ClockTest, RecentDamageDecaysUnlessThePlayerWasJustHit) {
  SetToughness(24);
  const struct {
    Integer atr, cost, before;
    bool wasHit;
    Integer after;
  } cases[] = {
      {24, 1000, 100, false, 90},
      {24, 1000, 100, true, 100},
      {24, 1000, 4, false, 0},   // never below 0
      {12, 1000, 100, false, 95},
      {18, 200, 100, false, 98},  // 18 / 30 * 200 / 80 = 1.5: halves to even
      {30, 200, 100, false, 98},  // 2.5 -> 2
      {6, 1000, 100, false, 98},  // 2.5 -> 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "A " << c.atr << " cost " << c.cost << " hit " << c.wasHit);
    SetToughness(c.atr);
    p.HPLost = c.before;
    p.WasHit = c.wasHit;
    PassTime(g, c.cost);
    EXPECT_EQ(p.HPLost, c.after);
    EXPECT_FALSE(p.WasHit);
  }
}

TEST_F(ClockTest, MonstersInSlotOrderAfterTheEvents) {
  WatchPasses();
  LogTurns();
  Actor(7, 100).Energy = 0;
  Actor(3, 100).Energy = 0;
  Actor(50, 60).Energy = 0;  // 600 after ten ticks: just enough
  Actor(52, 59).Energy = 0;  // 590: not enough
  Mon(51, 100).Tip = 0;      // a free slot
  PassTime(g, 1000);
  EXPECT_EQ(log, (std::vector<std::string>{"event", "monster 3 left 0", "monster 7 left 0", "monster 50 left -400"}));
}

TEST_F(ClockTest, MonsterCountersAndRefills) {
  Monster& normal = Actor(1, 100);
  normal.Blocks = 70;
  normal.SetAttackCooldown(2, 25);
  normal.GetEffect(kEffSummonTime, 15);
  Monster& paralysed = Actor(2, 100);
  paralysed.GetEffect(kEffParalysed, 25);
  paralysed.GetEffect(kEffProne, 3);
  paralysed.GetEffect(kEffSummonTime, 14);
  paralysed.Blocks = 10;
  paralysed.SetAttackCooldown(2, 25);
  Monster& prone = Actor(3, 100);
  prone.GetEffect(kEffProne, 25);
  prone.Blocks = 10;
  std::vector<int> acted;
  g.combat.AfterMonsterAction = [&](const Monster& m) { acted.push_back(m.Ind); };
  PassTime(g, 1000);

  EXPECT_EQ(acted, std::vector<int>{1});
  EXPECT_EQ(normal.Blocks, 75);
  EXPECT_EQ(normal.AttackCooldown(2), 15);
  EXPECT_EQ(normal.Energy, 0);
  EXPECT_EQ(normal.GetEffect(kEffSummonTime), 5);

  // Held monsters count down by the whole chunk and gain nothing.
  EXPECT_EQ(paralysed.GetEffect(kEffParalysed), 15);
  EXPECT_EQ(paralysed.GetEffect(kEffProne), 3);  // only one counter a chunk
  EXPECT_EQ(paralysed.GetEffect(kEffSummonTime), 4);
  EXPECT_EQ(paralysed.Blocks, 10);
  EXPECT_EQ(paralysed.AttackCooldown(2), 25);
  EXPECT_EQ(paralysed.Energy, 0);
  EXPECT_EQ(prone.GetEffect(kEffProne), 15);
  EXPECT_EQ(prone.Blocks, 10);
  EXPECT_EQ(prone.Energy, 0);
}

TEST_F(ClockTest, HeldMonstersGetTheirOvershootBackAndSummonsRunOut) {
  // A chunk of 10 ticks.
  Monster& stiff = Mon(1, 100);
  stiff.GetEffect(kEffParalysed, 7);
  Monster& prone = Mon(2, 100);
  prone.GetEffect(kEffProne, 4);
  Monster& summoned = Mon(3, 100);
  summoned.Energy = -5000;  // does not act, so only its timer counts
  summoned.GetEffect(kEffSummonTime, 10);
  ++g.world.MonsterCount;
  summoned.X = 5;
  summoned.Y = 5;
  g.world.Cell(5, 5).Occupant = 3;
  PassTime(g, 1000);
  EXPECT_EQ(stiff.GetEffect(kEffParalysed), -3);
  EXPECT_EQ(stiff.Energy, 3);  // the three ticks it was held too long
  EXPECT_EQ(prone.GetEffect(kEffProne), -6);
  EXPECT_EQ(prone.Energy, 0);  // a knock-down gives nothing back
  EXPECT_EQ(summoned.Tip, 0);
  EXPECT_EQ(g.world.Cell(5, 5).Occupant, 0);
  EXPECT_EQ(g.world.MonsterCount, 0);
}

TEST_F(ClockTest, FastMonstersGainEnergyWithoutA16BitWrap) {
  // A 1750-unit action at speed 20 is a chunk of 88; 400 x 88 = 35200 would
  // wrap to -30336 as a 16-bit product.
  SetSpeed(20);
  Monster& m = Actor(1, 400);
  std::vector<Long> seen;
  g.combat.AfterMonsterAction = [&](const Monster& mm) { seen.push_back(mm.Energy); };
  PassTime(g, 1750);
  EXPECT_EQ(g.ui.Label1->Caption(), "88");
  ASSERT_EQ(seen.size(), 35u);
  EXPECT_EQ(seen.front(), 35200 - 1000);
  EXPECT_EQ(m.Energy, 200);  // acted until below 600
}

TEST_F(ClockTest, TheWorldMapFreezesMonstersButNotEvents) {
  g.world.CurBranch = 1;
  g.world.CurDepth = 99;
  WatchPasses();
  LogTurns();
  Monster& m = Actor(1);
  m.Energy = 5000;
  m.Blocks = 0;
  m.GetEffect(kEffParalysed, 5);
  m.GetEffect(kEffSummonTime, 5);
  PassTime(g, 22000);
  EXPECT_EQ(log, std::vector<std::string>{"event"});
  EXPECT_EQ(m.Energy, 5000);
  EXPECT_EQ(m.Blocks, 0);
  EXPECT_EQ(m.GetEffect(kEffParalysed), 5);
  EXPECT_EQ(m.GetEffect(kEffSummonTime), 5);
}

TEST_F(ClockTest, Depth99OfAnotherBranchIsNoWorldMap) {
  g.world.CurBranch = 9;
  g.world.CurDepth = 99;
  LogTurns();
  Monster& m = Actor(1);
  m.Energy = 5000;
  PassTime(g, 1000);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().rfind("monster 1 left", 0), 0u);
}

TEST_F(ClockTest, SurroundCountsHostileCreaturesOfTheBlockPairsIncluded) {
  Mon(3, 0, kHostile);
  Mon(4, 0, kHostile);
  Mon(5, 0, kHostile);
  Mon(6, 0, kFriendly);
  Mon(7, 0, kHostile);
  Mon(8, 0, kHostile).Tip = 0;  // freed, but its code was left behind
  auto at = [&](int x, int y) -> Integer& { return g.world.Cell(x, y).Occupant; };
  at(11, 10) = 3 + 160 * 4;  // two hostile monsters: 2
  at(9, 9) = 5 + 160 * 6;    // hostile and friendly: 1
  at(10, 11) = 6;            // friendly alone
  at(10, 10) = -(7 + 10);    // the player sharing with a hostile: counts nothing
  at(12, 10) = 7;            // outside the block
  at(9, 11) = 8;             // a stale code
  at(11, 11) = 160;          // no such slot
  PassTime(g, 1000);
  EXPECT_EQ(p.Surround, 3);
  // The column counter is the shared FiringIndex, left one past the block.
  EXPECT_EQ(g.core.FiringIndex, 12);

  // At the map's corner the block runs off the map.
  p.X = 0;
  p.Y = 0;
  at(1, 1) = 3;
  PassTime(g, 1000);
  EXPECT_EQ(p.Surround, 1);
}

TEST_F(ClockTest, AfterGameOverNothingPassesButTheDebugLabel) {
  WatchPasses();
  g.core.InputState = kInputGameOver;
  g.core.DebugMode = 1;
  p.MoveType = 2;
  p.RemEnergy = 30;
  p.Blocks = 5;
  Monster& m = Mon(1);
  g.ui.Label1->SetCaption("before");
  PassTime(g, 1000);
  EXPECT_EQ(g.ui.Kabzda->Caption(), "Бой");
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 1);
  EXPECT_EQ(m.Energy, 0);
  EXPECT_EQ(p.RemEnergy, 30);
  EXPECT_EQ(p.Blocks, 5);
  EXPECT_EQ(g.ui.Label1->Caption(), "before");
  EXPECT_EQ(g.world.FovCount, 0);
  EXPECT_EQ(g.ui.DrawCount, 0);
}

TEST_F(ClockTest, DebugModeShowsTheKindOfTheLastAction) {
  const struct {
    Byte debug, moveType;
    const char* caption;
  } cases[] = {
      {1, 0, "Стояние на месте"}, {1, 1, "Движение"}, {1, 2, "Бой"}, {1, 3, "Прочее"},
      {1, 4, "Прочее"},  // any other value leaves the label as it was
      {0, 1, "Прочее"},  // only in debug mode
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "debug " << int{c.debug} << " move " << int{c.moveType});
    g.core.DebugMode = c.debug;
    p.MoveType = c.moveType;
    PassTime(g, 1000);
    EXPECT_EQ(g.ui.Kabzda->Caption(), c.caption);
  }
}

TEST_F(ClockTest, AHandlerThatEndsTheGameLetsThePassFinish) {
  g.effects.Events.Register("Doom", [this](Integer, Integer, Integer, Integer) {
    g.core.InputState = kInputGameOver;
    RemoveSelf(g);
  });
  AddEvent(g, "Doom", 1, 0, 0, 0, 0, kGlobalQueue);
  p.GetEffect(kEffParalysed, 15);
  PassTime(g, 1000);
  EXPECT_EQ(p.GetEffect(kEffParalysed), 0);  // the passes ran to their end
  EXPECT_EQ(g.ui.DrawCount, 1);
  PassTime(g, 1000);
  EXPECT_EQ(g.ui.DrawCount, 1);  // and the next call does nothing
}

TEST_F(ClockTest, AClockStartedFromInsideTheClockDoesNothing) {
  // A handler that spends time itself: the walk around it must still lower
  // every event once and fire each due one once.
  int nestedCalls = 0, laterCalls = 0;
  g.effects.Events.Register("Hasty", [&](Integer, Integer, Integer, Integer) {
    ++nestedCalls;
    RemoveSelf(g);
    PassTime(g, 1000);
  });
  g.effects.Events.Register("Later", [&](Integer, Integer, Integer, Integer) { ++laterCalls; });
  AddEvent(g, "Hasty", 1, 0, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "Slow", 100, 0, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "Later", 1, 0, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "Level", 100, 0, 0, 0, 0, kLevelQueue);
  Monster& m = Mon(1, 50);  // 500 a chunk: too little to act on
  m.Energy = 0;
  PassTime(g, 1000);  // speed 100: one chunk of 10

  EXPECT_EQ(nestedCalls, 1);
  EXPECT_EQ(laterCalls, 1);
  ASSERT_EQ(g.core.GlobalEvents.UBound(), 2);
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 90);
  EXPECT_EQ(g.core.GlobalEvents[2].Time, -9);
  EXPECT_EQ(g.core.LevelEvents[1].Time, 90);
  EXPECT_EQ(m.Energy, 500);
  EXPECT_EQ(g.ui.DrawCount, 1);
  EXPECT_NE(g.ui.MsgField->Text().find("BUG"), std::string::npos);

  // Once the clock has stopped, it runs again as usual.
  PassTime(g, 1000);
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 80);
  EXPECT_EQ(laterCalls, 2);
}

}  // namespace
}  // namespace mv
