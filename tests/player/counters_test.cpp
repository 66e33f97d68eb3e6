// The player's vital counters: hit points with damage reduction and death,
// the maxima and their proportion rule, the drains, power points, money,
// their labels, sight and placement.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "core/occupants.h"
#include "player/player.h"
#include "player_support.h"

namespace mv {
namespace {

// Kept apart from the gtest fixture so that the table tests can build a new player for each row.
// CountersTest joins the two for tests that need a single player.
struct Counters : test::PlayerGame {
  // HP of Max: a new object has a maximum of 0, so the first HPMax adds the
  // whole maximum to the hit points; then the hit points are set by a loss.
  void SetHP(Integer hp, Integer max) {
    // The setters take a change, not a new value. A positive max on a new object fills the hit
    // points completely, and the next line brings them down to hp.
    p.HPMax(max);
    // IN_Reduction must still be 0 here, as it would soften this loss and leave more than hp. The
    // tests therefore set the reduction after calling SetHP.
    p.HP(static_cast<Integer>(hp - p.HP()));
    // The preparing loss counts as a hit like any other, so its traces are wiped before the change
    // under test.
    p.WasHit = false;
    p.HPLost = 0;
    TakeLog();
  }
  void SetPP(Integer pp, Integer max) {
    p.PPMax(max);
    p.PP(static_cast<Integer>(pp - p.PP()));
  }
};

struct CountersTest : ::testing::Test, Counters {};

TEST_F(CountersTest, ANewObjectHoldsZeroButSatietyAndBlockReadiness) {
  // 4500 lies inside the normal hunger band, 1001 to 4999, and 75 is full block readiness, so a
  // new object starts with no penalty from either.
  EXPECT_EQ(p.Hunger(), 4500);
  EXPECT_EQ(p.Blocks, 75);
  EXPECT_EQ(p.MoveEC, 0);
  EXPECT_EQ(p.BasicEC, 0);
  EXPECT_EQ(p.Level, 0);
  EXPECT_EQ(p.HP(), 0);
  EXPECT_EQ(p.HPMax(), 0);
  EXPECT_EQ(p.Money(), 0);
  EXPECT_EQ(p.Weight(), 0);
  EXPECT_EQ(p.Speed(), 20);  // base 0: only the floor
  EXPECT_EQ(p.ArmorPenalty(), 0);
  EXPECT_EQ(p.Weapon.Weapons(), 4);
  EXPECT_EQ(p.Pack.Capacity(), 0);
  // Equipment slots are numbered from 1, so the last one is kEquipSlots itself.
  for (int s = 1; s <= kEquipSlots; ++s) EXPECT_EQ(p.GetEquip(s).Kind, 0) << s;
}

TEST_F(CountersTest, HPLetAppliesTheReductionTheLostCounterAndTheCap) {
  // A loss is reduced first, and only the remainder reaches the hit points and the lost counter:
  // -5 with reduction 2 takes 3. Gains skip the reduction and stop at the maximum. Results beyond
  // 32767 are held there: 32000 + 10000 and a lost counter of 32000 + 5000 both end at that limit.
  const struct {
    const char* what;
    Integer hp, max;
    Byte reduction;
    Integer lostBefore, delta;
    Integer hpAfter, lostAfter;
    bool wasHit;
  } cases[] = {
      {"a plain loss", 15, 34, 0, 0, -5, 10, 5, true},
      {"the reduction softens a loss", 15, 34, 2, 0, -5, 12, 3, true},
      {"a loss below the reduction is absorbed, but hits", 15, 34, 3, 7, -2, 15, 7, true},
      {"a heal stops at the maximum", 30, 34, 0, 0, 10, 34, 0, false},
      {"a heal lowers the lost counter, never below 0", 20, 34, 0, 6, 10, 30, 0, false},
      {"a heal leaves part of the lost counter", 20, 34, 0, 6, 4, 24, 2, false},
      {"a gain is not reduced", 10, 34, 5, 0, 3, 13, 0, false},
      {"sums beyond the type stay in range", 32000, 32767, 0, 0, 10000, 32767, 0, false},
      {"a huge loss keeps the lost counter in range", 100, 100, 0, 32000, -5000, -4900, 32767, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Counters t;
    t.SetHP(c.hp, c.max);
    t.p.IN_Reduction = c.reduction;
    // Set directly after SetHP has cleared it, so that the rows can start with losses already
    // counted.
    t.p.HPLost = c.lostBefore;
    t.p.HP(c.delta);
    EXPECT_EQ(t.p.HP(), c.hpAfter);
    EXPECT_EQ(t.p.HPLost, c.lostAfter);
    EXPECT_EQ(t.p.WasHit, c.wasHit);
    EXPECT_EQ(t.Caption(t.g.ui.HPText), std::to_string(c.hpAfter) + "(" + std::to_string(c.max) + ")");
    // Compared as an equality of two conditions, so the rows that stay above zero also prove that
    // no death was declared. The last row ends at -4900: hit points are not raised to 0 on death.
    EXPECT_EQ(t.g.core.InputState == kInputGameOver, c.hpAfter <= 0);
  }
}

TEST_F(CountersTest, HitPointsAtZeroKillWithTheGenderedMessage) {
  // Gender 0 takes the masculine ending; 1 and 2 share the feminine one.
  for (Byte gender : {0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(gender));
    Counters t;
    t.SetHP(10, 20);
    t.p.Gender = gender;
    t.p.HP(-10);
    EXPECT_EQ(t.p.HP(), 0);
    EXPECT_EQ(t.Caption(t.g.ui.HPText), "0(20)");
    EXPECT_EQ(t.g.core.InputState, kInputGameOver);
    EXPECT_EQ(t.TakeLog(), gender == 0 ? "Ты умер!...\r\n" : "Ты умерла!...\r\n");
  }
}

TEST_F(CountersTest, ASetterGivenZeroOnlyRedrawsItsLabel) {
  // At 0 hit points HP(0) is no second death; HPMax(0) and PPMax(0) add no
  // point (the proportion rule would give +1).
  SetHP(10, 20);
  SetPP(3, 8);
  p.HP(-10);
  TakeLog();
  // Put back by hand after the real death. If HP(0) ran the death check again, the state would
  // change and the next expectation would fail.
  g.core.InputState = kInputIdle;
  // Emptying a caption first proves that the call redraws it; otherwise the old text would pass
  // the comparison.
  g.ui.HPText->SetCaption("");
  p.HP(0);
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(Caption(g.ui.HPText), "0(20)");

  // The max of 0 leaves the maximum at 20, and the hit points rise from 0 to 10 by a plain gain.
  SetHP(10, 0);
  g.ui.HPDrainText->SetCaption("");
  p.HPMax(0);
  EXPECT_EQ(p.HP(), 10);
  EXPECT_EQ(p.HPMax(), 20);
  EXPECT_EQ(Caption(g.ui.HPDrainText), "{ 20 }");
  p.PPMax(0);
  EXPECT_EQ(p.PP(), 3);
  EXPECT_EQ(Caption(g.ui.PPText), "3(8)");
  EXPECT_EQ(Caption(g.ui.PPDrainText), "{ 8 }");
  g.ui.MoneyText->SetCaption("");
  p.Money(0);
  EXPECT_EQ(Caption(g.ui.MoneyText), "0$");
  p.HPDrain(0);
  p.PPDrain(0);
  // With nothing drained the label is hidden, although its caption is kept up to date.
  EXPECT_FALSE(g.ui.HPDrainText->Visible());
  EXPECT_EQ(p.HPMax(), 20);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(CountersTest, AMaximumOfZeroLeavesNoHitPointsToLiveOn) {
  SetHP(5, 5);
  p.HPMax(-5);  // 5 x 0 - 5 + 1: a loss of 4 leaves one point above a maximum of 0
  EXPECT_EQ(p.HPMax(), 0);
  // The one point that is left does not fit under the new maximum of 0 and is cut to 0, which
  // counts as death.
  EXPECT_EQ(p.HP(), 0);
  EXPECT_EQ(g.core.InputState, kInputGameOver);
}

TEST_F(CountersTest, TheMaximumKeepsTheProportionThroughTheHPSetter) {
  // The change asked for is HP x F - HP + 1, where F is the new maximum over the old. For 10 of 20
  // and +2 that is 11 - 10 + 1 = 2, giving 12; for -10 it is 5 - 10 + 1 = -4, giving 6. It passes
  // through the HP setter, so a lowered maximum counts as a hit, is softened by the reduction and
  // feeds the lost counter.
  const struct {
    const char* what;
    Integer hp, max;
    Byte reduction;
    Integer delta;
    Integer hpAfter, maxAfter, lostAfter;
    bool wasHit;
  } cases[] = {
      {"+2 of 20 gives F 1.1", 10, 20, 0, 2, 12, 22, 0, false},
      {"-10 of 20 asks for -4", 10, 20, 0, -10, 6, 10, 4, true},
      {"which the reduction softens", 10, 20, 1, -10, 7, 10, 3, true},
      {"a full character stays full", 20, 20, 0, 5, 25, 25, 0, false},
      {"the raise is capped at the new maximum", 20, 20, 0, 1, 21, 21, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Counters t;
    t.SetHP(c.hp, c.max);
    t.p.IN_Reduction = c.reduction;
    t.p.HPMax(c.delta);
    EXPECT_EQ(t.p.HP(), c.hpAfter);
    EXPECT_EQ(t.p.HPMax(), c.maxAfter);
    EXPECT_EQ(t.p.HPLost, c.lostAfter);
    EXPECT_EQ(t.p.WasHit, c.wasHit);
    EXPECT_EQ(t.Caption(t.g.ui.HPDrainText), "{ " + std::to_string(c.maxAfter) + " }");
  }
  // A new character: the whole maximum goes to the hit points.
  Counters t;
  // An old maximum of 0 has no proportion to keep, so the full 34 is added to the hit points.
  t.p.HPMax(34);
  EXPECT_EQ(t.p.HP(), 34);
  EXPECT_EQ(t.Caption(t.g.ui.HPText), "34(34)");
  t.p.PPMax(9);
  EXPECT_EQ(t.p.PP(), 9);
}

TEST_F(CountersTest, PowerPointsStayWithinZeroAndTheMaximum) {
  const struct {
    // Power points are held at both ends: 5 - 8 gives 0 and 5 + 8 gives 10. Hit points differ, as
    // they may go below zero.
    Integer pp, max, delta, after;
  } cases[] = {{5, 10, -3, 2}, {5, 10, -8, 0}, {5, 10, 8, 10}, {0, 10, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pp << " + " << c.delta);
    Counters t;
    t.SetPP(c.pp, c.max);
    t.p.PP(c.delta);
    EXPECT_EQ(t.p.PP(), c.after);
    EXPECT_EQ(t.Caption(t.g.ui.PPText), std::to_string(c.after) + "(" + std::to_string(c.max) + ")");
  }
}

TEST_F(CountersTest, DrainsAreResistedRestoredAndReported) {
  // The resistance is a percentage taken off the drain: half of 5 is 2.5, cut to 2, so the maximum
  // reads 38. A restore is limited by what was drained, 3 of the 8 asked for. A drain of 100 stops
  // at 39 to keep a maximum of 1.
  const struct {
    const char* what;
    Integer resistance, drainedBefore, delta;
    Integer drainedAfter, maxAfter;
    const char* message;
  } cases[] = {
      {"a plain drain", 0, 0, 5, 5, 35, "|pТвоя жизненная сила высасывается.\r\n"},
      {"half resisted, rounded down", 50, 0, 5, 2, 38, "|pТвоя жизненная сила высасывается.\r\n"},
      {"fully resisted: nothing, and no message", 100, 0, 5, 0, 40, ""},
      {"a resistance above 100 is no gift", 150, 0, 5, 0, 40, ""},
      {"a restore gives back what was drained only", 0, 3, -8, 0, 40,
       "|yТвоя жизненная сила восстанавливается.\r\n"},
      {"nothing drained, nothing restored", 0, 0, -8, 0, 40, ""},
      {"the maximum is never drained below 1", 0, 0, 100, 39, 1, "|pТвоя жизненная сила высасывается.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Counters t;
    t.SetHP(40, 40);
    if (c.drainedBefore != 0) {
      // Applied before the resistance is set, so the row starts with the full amount drained. Its
      // message is thrown away.
      t.p.HPDrain(c.drainedBefore);
      t.TakeLog();
    }
    t.p.ResSpc(kResSpcDrain, c.resistance);
    t.p.HPDrain(c.delta);
    EXPECT_EQ(t.p.HPDrain(), c.drainedAfter);
    EXPECT_EQ(t.p.HPMax(), c.maxAfter);
    EXPECT_EQ(t.TakeLog(), c.message);  // the log keeps the colour codes
    // The label shows exactly while something is drained; a fully resisted drain must leave it
    // hidden.
    EXPECT_EQ(t.g.ui.HPDrainText->Visible(), c.drainedAfter != 0);
    EXPECT_EQ(t.Caption(t.g.ui.HPDrainText), "{ 40 }");  // the undrained maximum
    EXPECT_NE(t.g.core.InputState, kInputGameOver);
  }
}

TEST_F(CountersTest, PowerDrainHasItsOwnWords) {
  SetPP(10, 10);
  p.PPDrain(4);
  EXPECT_EQ(p.PPMax(), 6);
  // The 10 points held no longer fit under the lowered maximum and are cut to 6.
  EXPECT_EQ(p.PP(), 6);
  EXPECT_TRUE(g.ui.PPDrainText->Visible());
  EXPECT_EQ(Caption(g.ui.PPDrainText), "{ 10 }");
  p.PPDrain(-4);
  EXPECT_EQ(p.PPMax(), 10);
  EXPECT_FALSE(g.ui.PPDrainText->Visible());
  EXPECT_EQ(TakeLog(), "|pТвоя магическая энергия высасывается.\r\n|yТвоя магическая энергия восстанавливается.\r\n");
}

TEST_F(CountersTest, MoneyAddsWithoutBoundsAndShowsDollars) {
  p.Money(534);
  EXPECT_EQ(Caption(g.ui.MoneyText), "534$");
  p.Money(-600);
  EXPECT_EQ(p.Money(), -66);
  EXPECT_EQ(Caption(g.ui.MoneyText), "-66$");
}

TEST_F(CountersTest, SkillPointsAreAssigned) {
  // Unlike the other setters here, SP replaces the value: 7 and then 3 leaves 3, not 10.
  p.SP(7);
  p.SP(3);
  EXPECT_EQ(p.SP(), 3);
}

TEST_F(CountersTest, SightIsTwoWhenBlindedEvenOnTheWorldMap) {
  g.world.CurBranch = 1;
  g.world.CurDepth = 5;
  EXPECT_EQ(p.LOS(), 0);  // a new object's own radius
  g.world.CurDepth = 99;
  EXPECT_EQ(p.LOS(), 3);
  // Given two arguments, GetEffect adds to the stored value. The world map's radius of 3 still
  // applies at this depth, and blindness has to win over it.
  p.GetEffect(22, 5);
  EXPECT_EQ(p.LOS(), 2);
}

TEST_F(CountersTest, PlaceMovesTheOccupantCodesAndRedrawsAroundThePlayer) {
  g.world.Allocate(40, 30, 1);
  g.world.CurDepth = 1;
  p.Place(10, 10);  // a level the player is not on yet: nothing to take off
  EXPECT_EQ(g.world.Cell(10, 10).Occupant, -1);
  EXPECT_EQ(TakeLog(), "");
  // A monster already stands on the target cell. Entering joins both into -15, and leaving must
  // give back the plain 5.
  g.world.Cell(11, 10).Occupant = 5;
  p.Place(11, 10);
  EXPECT_EQ(g.world.Cell(10, 10).Occupant, 0);
  // The seen code is separate from the real one: the cell just left holds 0, while its seen code
  // is still -1.
  EXPECT_EQ(g.world.Cell(10, 10).SeenOccupant, -1);
  EXPECT_EQ(g.world.Cell(11, 10).Occupant, -15);
  p.Place(12, 11);
  EXPECT_EQ(g.world.Cell(11, 10).Occupant, 5);
  EXPECT_EQ(g.world.Cell(12, 11).Occupant, -1);
  EXPECT_EQ(p.X, 12);
  EXPECT_EQ(p.Y, 11);
  // One view for each of the three calls, the first included. Fatal on failure because back()
  // needs an element. The last view starts 8 cells before the player on both axes: 12 - 8 = 4 and
  // 11 - 8 = 3.
  ASSERT_EQ(window->views.size(), 3u);
  EXPECT_EQ(window->views.back(), (std::pair<Integer, Integer>{4, 3}));
  EXPECT_EQ(TakeLog(), "");
}

TEST(Occupants, CodesComposeAndSplit) {
  test::PlayerGame t;
  // The player is -1 and a monster its positive id. The player with a monster is -(10 + id): 5
  // gives -15, 160 gives -170. A second monster is added as id x 160 plus the first: 7 x 160 + 5 =
  // 1125. Removing either one leaves the code of the other, and removing a lone occupant leaves 0.
  const struct {
    bool add;
    Integer code, id, result;
  } cases[] = {
      {true, 0, -1, -1},      {true, 0, 7, 7},          {true, 5, -1, -15},       {true, -1, 5, -15},
      {true, 5, 7, 1125},     {true, 160, -1, -170},    {false, 1125, 5, 7},      {false, 1125, 7, 5},
      {false, -15, -1, 5},    {false, -15, 5, -1},      {false, -1, -1, 0},       {false, 7, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.add ? "add " : "remove ") << c.id << " at " << c.code);
    EXPECT_EQ(c.add ? AddOccupant(t.g, c.code, c.id) : RemoveOccupant(t.g, c.code, c.id), c.result);
  }
  EXPECT_EQ(t.TakeLog(), "");
}

TEST(Occupants, ImpossibleChangesAreReportedAndLeaveTheCode) {
  test::PlayerGame t;
  // Two occupants fill a cell, whether they are two monsters or the player with one. A third is
  // refused: the code comes back unchanged and the log gets one line per refusal.
  EXPECT_EQ(AddOccupant(t.g, 1125, 3), 1125);
  EXPECT_EQ(AddOccupant(t.g, -15, 3), -15);
  EXPECT_EQ(t.TakeLog(), std::string("|rПОПЫТКА ПОСТАВИТЬ МОНСТРА НА КЛЕТКУ С ДВУМЯ МОНСТРАМИ!\r\n") +
                             "|rПОПЫТКА ПОСТАВИТЬ МОНСТРА НА КЛЕТКУ С ДВУМЯ МОНСТРАМИ!\r\n");
  // Monster 3 is not among the 5 and 7 held in this code, so nothing may be taken out.
  EXPECT_EQ(RemoveOccupant(t.g, 1125, 3), 1125);
  EXPECT_EQ(RemoveOccupant(t.g, 0, -1), 0);
  EXPECT_EQ(t.TakeLog(), std::string("|rПОПЫТКА УБРАТЬ МОНСТРА ИЗ КЛЕТКИ, НА КОТОРОЙ ЕГО И ТАК НЕТ!\r\n") +
                             "|rПОПЫТКА УБРАТЬ МОНСТРА ИЗ КЛЕТКИ, НА КОТОРОЙ ЕГО И ТАК НЕТ!\r\n");
}

}  // namespace
}  // namespace mv
