// The attribute table: totals, the statistics each attribute drives, and
// exercise with its thresholds and the delayed raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "player/player.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

using Lines = std::vector<std::string>;
// The order is the table's index, from 0 for ST to 7 for PE, so 8 is the first attribute number
// out of range.
enum { ST, IN, WI, DX, TO, AG, MA, PE };

Integer NatToHit(const PlayerData& p, Byte slot) { return p.Weapon.Slot(slot).ToHitNat; }

using AttributesTest = test::Growth;
using World = test::GrowthWorld;

// The setter adds to a mode and does not replace it. Modes 2 to 5 give 10 + 4 - 2 = 12; with -20
// the sum is -8 and the total is held to 1, yet the mode itself keeps -20. Adding 20 to mode 2
// then makes it 30, and 30 + 4 - 2 - 20 is 12 again, which shows that the shortfall below 1 was
// not lost.
TEST_F(AttributesTest, TheTotalIsTheSumOfFourModesAndAtLeastOne) {
  p.Atr(ST, 2, 10);
  p.Atr(ST, 3, 4);
  p.Atr(ST, 4, -2);
  EXPECT_EQ(p.Atr(ST, 1), 12);
  p.Atr(ST, 5, -20);
  EXPECT_EQ(p.Atr(ST, 1), 1);
  EXPECT_EQ(p.Atr(ST, 5), -20);
  p.Atr(ST, 1, 50);  // the total itself is formed again, never kept
  EXPECT_EQ(p.Atr(ST, 1), 1);
  p.Atr(ST, 2, 20);
  EXPECT_EQ(p.Atr(ST, 1), 12);
  EXPECT_EQ(p.MaxWeight, 745);  // 744.72
  // Outside the table: nothing read, nothing written.
  EXPECT_EQ(p.Atr(8, 1), 0);
  EXPECT_EQ(p.Atr(0, 8), 0);
  p.Atr(-1, 2, 5);
  p.Atr(0, 9, 5);
  EXPECT_EQ(p.Atr(ST, 1), 12);
}

TEST_F(AttributesTest, TheHiddenPartIsLeftOutOnlyWhileTheSheetShowsWhatIsKnown) {
  p.Atr(IN, 2, 14);
  p.Atr(IN, 3, 5);
  // Mode 0 is not a fifth part of the sum: the total stays 14 + 5 = 19 and drops to 19 - 3 = 16
  // only in the mode set below. The single modes read the same either way.
  p.Atr(IN, 0, 3);  // three of the five come from unknown properties
  EXPECT_EQ(p.Atr(IN, 1), 19);
  EXPECT_EQ(p.SPPerLevel, 10);  // Round(9.75); mode 0 changes nothing
  g.core.FakeStatsMode = 1;
  EXPECT_EQ(p.Atr(IN, 1), 16);
  EXPECT_EQ(p.Atr(IN, 2), 14);
  EXPECT_EQ(p.Atr(IN, 0), 3);
  g.core.FakeStatsMode = 0;
  EXPECT_EQ(p.Atr(IN, 1), 19);
}

TEST_F(AttributesTest, EachAttributeRecomputesItsOwnStatistics) {
  using Read = std::function<Long(World&)>;
  const Read maxWeight = [](World& t) { return t.p.MaxWeight; };
  const Read spPerLevel = [](World& t) { return t.p.SPPerLevel; };
  const Read hpInc = [](World& t) { return t.p.HPIncrement; };
  const Read ppInc = [](World& t) { return t.p.PPIncrement; };
  // Two slots are packed into one number so that a row can check both: 15015 means 15 in slot 0
  // and 15 in slot 1. The three resistances below are packed in the same way, one digit each.
  const Read hand = [](World& t) { return NatToHit(t.p, 0) * 1000 + NatToHit(t.p, 1); };
  const Read launcher = [](World& t) { return NatToHit(t.p, 2); };
  const Read crushRes = [](World& t) { return t.p.Res(1) * 100 + t.p.Res(2) * 10 + t.p.Res(3); };
  const Read spellCap = [](World& t) { return t.p.SpellCap; };
  const Read sight = [](World& t) { return t.p.LOS(); };
  const Read speed = [](World& t) { return t.p.Speed(); };
  const struct {
    const char* name;
    // The hit-point and power-point increments depend on two attributes, so the partner's total is
    // fixed first and the attribute under test is set last.
    std::vector<std::pair<int, Integer>> before;  // other totals set first
    int id;
    Integer total;
    Read read;
    Long expected;
  } cases[] = {
      {"ST 10 carries 643", {}, ST, 10, maxWeight, 643},
      {"ST 1", {}, ST, 1, maxWeight, 198},
      {"ST 55", {}, ST, 55, maxWeight, 3183},
      {"IN 10: 7.5 to even", {}, IN, 10, spPerLevel, 8},
      {"IN 14: 8.5 to even", {}, IN, 14, spPerLevel, 8},
      {"IN 30", {}, IN, 30, spPerLevel, 12},
      {"WI sets the hit-point increment", {{TO, 30}, {MA, 40}}, WI, 10, hpInc, 8},
      {"WI sets the power-point increment", {{TO, 30}, {MA, 40}}, WI, 10, ppInc, 8},
      {"TO sets the hit-point increment", {{WI, 50}}, TO, 10, hpInc, 7},
      {"MA sets the power-point increment", {{WI, 50}}, MA, 5, ppInc, 0},
      {"DX 10: both hands", {}, DX, 10, hand, 15015},
      {"DX 30", {}, DX, 30, hand, 29029},
      {"DX leaves the launcher", {}, DX, 30, launcher, 0},
      {"PE 50: the launcher", {}, PE, 50, launcher, 47},
      {"PE leaves the hands", {}, PE, 50, hand, 0},
      {"PE 18 sees 6", {}, PE, 18, sight, 6},
      {"PE 10 sees 4", {}, PE, 10, sight, 4},
      {"TO 26: no natural resistance", {}, TO, 26, crushRes, 0},
      {"TO 30", {}, TO, 30, crushRes, 111},
      {"TO 80", {}, TO, 80, crushRes, 444},
      {"MA 20 at level 5", {}, MA, 20, spellCap, -5},
      {"MA 40 at level 12", {}, MA, 40, spellCap, 23},
      {"AG 30", {}, AG, 30, speed, 101},
      {"AG 33", {}, AG, 33, speed, 102},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has its own world, so no statistic left by another row can pass for a recomputed
    // one.
    World t;
    // The level goes in before the totals, so that it is already in place when the statistics are
    // formed. The name is turned into a string because comparing two character pointers would
    // compare addresses.
    t.p.Level = c.name == std::string("MA 40 at level 12") ? 12 : 5;
    for (const auto& [id, total] : c.before) t.SetTotal(id, total);
    t.SetTotal(c.id, c.total);
    EXPECT_EQ(c.read(t), c.expected);
  }
}

TEST_F(AttributesTest, AgilitySpeedCountsHalfTheWholeAthleticsLevels) {
  const struct {
    Single athletics;
    Integer speed;
  } cases[] = {{0.0f, 101}, {3.0f, 102}, {3.9f, 102}, {4.0f, 103}};  // 102.5 to even
  for (const auto& c : cases) {
    SCOPED_TRACE(c.athletics);
    g.records.SkillTable[16].Level = c.athletics;
    // Writing the skill's level directly does not touch the speed, so the total is moved away to 1
    // and back to 30 to have it formed again.
    SetTotal(AG, 1);
    SetTotal(AG, 30);
    EXPECT_EQ(p.Speed(), c.speed);
  }
}

TEST_F(AttributesTest, ToughnessAndMagicGrowTheirMaximaByTheRawChange) {
  SetTotal(TO, 5);
  p.HPMax(100);
  // The raw sum falls to -5 here and rises to -2 below, while the total reads 1 both times. The
  // maximum still grows by 2 for each of the 3 points, so it follows the change and not the total.
  p.Atr(TO, 5, -10);  // the total stays at 1
  const Integer hp = p.HPMax();
  p.Atr(TO, 5, 3);
  EXPECT_EQ(p.Atr(TO, 1), 1);
  EXPECT_EQ(p.HPMax(), hp + 6);
  const Integer pp = p.PPMax();
  p.Atr(MA, 4, 5);
  EXPECT_EQ(p.PPMax(), pp + 10);
}

TEST_F(AttributesTest, TheStartingBaseIsOnlyRecorded) {
  SetTotal(ST, 10);
  SetTotal(PE, 10);
  const Long weight = p.MaxWeight;
  const Integer sight = p.LOS();
  // Mode 6 stands outside the sum, so neither the total nor a statistic drawn from it may move.
  p.Atr(ST, 6, 30);
  p.Atr(PE, 6, 30);
  EXPECT_EQ(p.Atr(ST, 6), 30);
  EXPECT_EQ(p.Atr(ST, 1), 10);
  EXPECT_EQ(p.MaxWeight, weight);
  EXPECT_EQ(p.LOS(), sight);
}

// Both thresholds must be passed, not just reached, and the rest is carried on: -801 becomes -801
// + 1000 = 199 and 1001 becomes 1. A loss is taken at once from mode 5, a raise only queued.
// Resistance of 50 halves -201 to -100, so -700 stops at -800 and costs nothing; above 100 it acts
// as 100, or a loss would turn into a gain.
TEST_F(AttributesTest, ExerciseSettlesOnlyPastItsThresholds) {
  const struct {
    const char* name;
    Integer start, delta, drainRes;
    Integer after, loss;
    bool raise;
  } cases[] = {
      {"-800 does nothing", -700, -100, 0, -800, 0, false},
      {"-801 costs a point", -700, -101, 0, 199, -1, false},
      {"1000 does nothing", 900, 100, 0, 1000, 0, false},
      {"1001 schedules a raise", 900, 101, 0, 1, 0, true},
      {"a gain is never softened", 0, 1001, 100, 1, 0, true},
      {"drain resistance halves a loss", -700, -201, 50, -800, 0, false},
      {"full resistance", 0, -900, 100, 0, 0, false},
      {"resistance above 100 never gains", 0, -900, 150, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World t;
    t.SetTotal(DX, 20);
    t.p.Atr(DX, 7, c.start);
    t.p.ResSpc(5, c.drainRes);
    t.ClearLog();
    // The value is scripted for every row, but only the raise's due time is worked out from it.
    t.g.rng.Script({0.5f});
    t.p.Atr(DX, 7, c.delta);
    EXPECT_EQ(t.p.Atr(DX, 7), c.after);
    EXPECT_EQ(t.p.Atr(DX, 5), c.loss);
    // The total does not rise in the rows with a raise, since that waits for the queued event.
    EXPECT_EQ(t.p.Atr(DX, 1), 20 + c.loss);
    EXPECT_EQ(t.Log(), c.loss != 0 ? Lines{"|rТвои движения становятся более неуклюжими."} : Lines{});
    const EventQueue& q = t.g.core.GlobalEvents;
    // The queue counts from 1, so a bound of 0 means empty; the check must stop the test before
    // entry 1 is read.
    ASSERT_EQ(q.UBound(), c.raise ? 1 : 0);
    if (c.raise) {
      // The name is padded with blanks to twelve characters, and they count in the comparison.
      EXPECT_EQ(q[1].Name, "RaiseAtr    ");
      EXPECT_EQ(q[1].Time, 1900);  // Int(0.5 x 220) x 10 + 800
      EXPECT_EQ(q[1].Owner, DX);
      EXPECT_EQ(q[1].Arg1, 1);
      EXPECT_EQ(q[1].Arg2, 0);
      EXPECT_EQ(q[1].Arg3, 0);
    }
  }
}

TEST_F(AttributesTest, TheDelayedRaiseFiresWithTheClock) {
  SetTotal(PE, 10);
  p.Atr(PE, 7, 1001);
  ClearLog();
  ASSERT_EQ(g.core.GlobalEvents.UBound(), 1);
  const Long due = g.core.GlobalEvents[1].Time;
  EXPECT_GE(due, 800);
  // The largest whole result of a draw below 1 times 220 is 219, so the latest time is 219 x 10 +
  // 800 = 2990.
  EXPECT_LE(due, 2990);
  int passes = 0;
  // The limit of 100 passes keeps the test from running for ever if the event does not fire. The
  // base is checked before each step of time, so it must not rise while the event is still queued.
  while (g.core.GlobalEvents.UBound() > 0 && passes < 100) {
    EXPECT_EQ(p.Atr(PE, 2), 10);
    PassTime(g, 10000);
    ++passes;
  }
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  EXPECT_EQ(p.Atr(PE, 2), 11);
  EXPECT_EQ(p.Atr(PE, 1), 11);
  EXPECT_EQ(p.LOS(), 5);  // Round(2 x Sqr(5.5)) = Round(4.69)
  const Lines log = Log();
  // Passing time may print other lines, so this one is counted instead of comparing the whole log.
  EXPECT_EQ(std::count(log.begin(), log.end(), "|bТвоё зрение улучшается."), 1);
}

// Each point of toughness short of the armour's 20 costs 20: from 10 to 15 the shortfall halves
// and 5 x 20 = 100 comes off, from 25 to 12 it becomes 8 and adds 160. A surplus earns nothing, so
// 25 to 30 changes nothing.
TEST_F(AttributesTest, ToughnessMovesTheArmourPenaltyWithItsShortfall) {
  constexpr int kMail = 50, kCloak = 51;
  const struct {
    Integer from, to;
    int kind;
    Integer change;
  } cases[] = {
      {10, 15, kMail, -100},  // shortfall 10 -> 5
      {15, 25, kMail, -100},  // 5 -> none
      {25, 12, kMail, 160},   // none -> 8
      {25, 30, kMail, 0},
      {10, 15, kCloak, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " kind " << c.kind);
    World w;
    w.g.items.ItemKindTable[kMail].ItemClass = 1;
    w.g.items.ItemKindTable[kMail].ReqAttr1 = 20;
    w.g.items.ItemKindTable[kCloak].ItemClass = 2;  // not armour: no penalty
    // The cloak asks for 40, more than either total in its row, so it would show a change if its
    // class were not looked at.
    w.g.items.ItemKindTable[kCloak].ReqAttr1 = 40;
    w.SetTotal(TO, c.from);
    ItemRecord item;
    item.Kind = static_cast<Integer>(c.kind);
    item.Count = 1;
    w.p.SetEquip(c.kind == kMail ? 2 : 3, item);
    // The value is set after the item is put on, so that only the second change of the total is
    // measured.
    w.p.MoveEC = 1000;
    w.SetTotal(TO, c.to);
    EXPECT_EQ(w.p.MoveEC, 1000 + c.change);
  }
}

}  // namespace
}  // namespace mv
