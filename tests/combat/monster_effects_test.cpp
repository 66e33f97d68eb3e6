// A monster's status effects: each rule with its draws, timers and messages,
// and the ends that must put back exactly what the start took.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "content/cell_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/message_log.h"
#include "support/monster_game.h"

namespace mv {
namespace {

using test::kWolf;
using test::MonsterFields;
using Lines = std::vector<std::string>;

constexpr int kLevel = kLevelQueue;

// Fixture for calls of Effect(id, Ef, Pow, Arg) on one wolf. A counter per effect lives in the
// monster, while most durations live as events in the level queue, so tests look at both. Draws
// are scripted, and the difference in Draws() shows how many a rule took.
struct MonsterEffectsTest : test::MonsterGame {
  void SetUp() override {
    MonsterGame::SetUp();
    // An open floor, all of it in view.
    for (int x = 0; x <= g.world.MapMaxX; ++x)
      for (int y = 0; y <= g.world.MapMaxY; ++y) {
        MapCell& c = g.world.Cell(x, y);
        c.Terrain = kTerrainStoneFloor;
        c.Flags = 0;
      }
    // Marks the player's cell as taken after the floor has been laid, so that it does not count as
    // free.
    g.world.Cell(g.player.X, g.player.Y).Occupant = -1;
    // The timers' handlers, as the event handlers call a monster back, unless
    // the game already has them.
    if (!g.effects.Events.Has("PutEffect"))
      g.effects.Events.Register("PutEffect", [this](Integer owner, Integer a1, Integer a2, Integer a3) {
        // The event leaves the queue before the effect runs, so the ending effect no longer finds
        // its own timer there.
        RemoveSelf(g);
        // The event carries id, Ef and Arg; Pow is always passed as -1 here, which is how Effect
        // tells a timer's end from a fresh casting.
        if (owner >= 1 && owner <= kMonsterSlots) Slot(owner).Effect(a1, a2, -1, a3);
      });
    if (!g.effects.Events.Has("RemSpeed"))
      g.effects.Events.Register("RemSpeed", [this](Integer owner, Integer, Integer, Integer) {
        RemoveSelf(g);
        Monster& m = Slot(owner);
        // GetEffect with a second argument adds to the counter, so adding its negative brings it
        // to 0 whether the change was a haste or a slowing. The Tip test skips a slot freed in the
        // meantime.
        if (m.Tip != 0) m.GetEffect(20, static_cast<Integer>(-m.GetEffect(20)));
      });
  }

  MonsterFields Fields(Integer x = 10, Integer y = 10) {
    MonsterFields f;
    f.Tip = kWolf;
    f.X = x;
    f.Y = y;
    f.HPNow = 30;
    f.HPMaxValue = 30;
    return f;
  }
  // The wolf always takes slot 3, which is why loops destroy it at the end of a case and why the
  // cells it stands on show Occupant 3.
  Monster& Wolf(MonsterFields f) { return Place(3, f); }
  Monster& Wolf() { return Wolf(Fields()); }
  // Visibility belongs to the cell, not the monster, so it outlasts the wolf and a later case on
  // that cell has to reset it.
  void Unseen(const Monster& m) { g.world.Cell(m.X, m.Y).Flags = kCellOutOfView; }
  // Trait bits sit in the kind and hold for every later wolf of the test until they are set again.
  void Traits(Integer tip, Long bits) { g.content.MonsterKinds.kinds[static_cast<std::size_t>(tip)].TraitBits = bits; }

  // What the message log gained since the last call, one entry a line.
  Lines Messages() { return log_(g); }
  test::LogTail log_;

  EventQueue& Level() { return g.core.LevelEvents; }
  // Searches from event 1 on and gives the event's index, or 0 when the monster has no such timer.
  Integer Timer(const Monster& m, Integer id) { return FindEvent(g, "PutEffect", m.Ind, 1, kLevel, id); }
  Integer SpeedTimer(const Monster& m) { return FindEvent(g, "RemSpeed", m.Ind, 1, kLevel, -3); }
  // The weapon answers for the slot chosen in CW, so the choice is put back after reading.
  Single ToHitMod(Monster& m, Byte cw) {
    const Byte was = m.Weapon.CW;
    m.Weapon.CW = cw;
    const Single v = m.Weapon.ToHitMod();
    m.Weapon.CW = was;
    return v;
  }
  // Unlike ToHitMod above, this leaves CW at 0. A check of the monster's own CW has to come before
  // the first call.
  Integer ExtraDmg(Monster& m) {
    m.Weapon.CW = 0;
    return m.Weapon.ExtraDmg();
  }
  // The draws that make a random cell of the whole level (x, y).
  void AimAt(Integer x, Integer y) {
    // Half a cell is taken off to hit the middle of a band: for x = 30 the draw times (MapMaxX -
    // 1) is 29.5, whose whole part is 29, the 30th cell counting from 1. Single rounding then
    // cannot tip it into a neighbour.
    g.rng.Script({(x - 0.5f) / static_cast<Single>(g.world.MapMaxX - 1), (y - 0.5f) / static_cast<Single>(g.world.MapMaxY - 1)});
  }
};



// --- The frame ----------------------------------------------------------------

TEST_F(MonsterEffectsTest, IdsWithoutARuleAndFreeSlotsDoNothing) {
  Monster& m = Wolf();
  const std::uint64_t draws = g.rng.Draws();
  for (int id : {0, 11, 14, 16, 17, 25, 29, 33, 35, 42, 44, 200}) {
    SCOPED_TRACE(id);
    g.core.EffectNoticed = 1;
    m.Effect(id, 50, 50, 50);
    EXPECT_EQ(g.core.EffectNoticed, 0);
    for (int c = Monster::kFirstEffect; c <= Monster::kLastEffect; ++c) EXPECT_EQ(m.GetEffect(c), 0);
  }
  Monster& free = Slot(9);
  for (int id : {10, 13, 15, 18, 19, 43}) {
    // The flag is set to 1 beforehand because a call on a living monster would clear it; finding
    // it still 1 proves that the call returned at once.
    g.core.EffectNoticed = 1;
    free.Effect(id, 50, 50, 1010);
    EXPECT_EQ(g.core.EffectNoticed, 1);  // not even the flag is touched
  }
  EXPECT_EQ(g.rng.Draws(), draws);
  EXPECT_EQ(Level().UBound(), 0);
  EXPECT_TRUE(Messages().empty());
}

// --- Poison, heal -------------------------------------------------------------

TEST_F(MonsterEffectsTest, APoisonTickTakesAShareOfAtLeastFivePoints) {
  // A call with Ef 0 is the tick. It takes 15 % of the poison but at least 5, and never more than
  // there is: 40 loses 6, 10 loses 5 rather than 1.5, and 4 loses 4. Hit points fall by the same
  // amount.
  const struct {
    Integer poison, taken;
  } cases[] = {{4, 4}, {40, 6}, {10, 5}, {5, 5}, {100, 15}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.poison);
    Monster& m = Wolf();
    m.GetEffect(15, c.poison);
    m.Effect(15, 0, 0, 0);
    EXPECT_EQ(m.GetEffect(15), c.poison - c.taken);
    EXPECT_EQ(m.HP(), 30 - c.taken);
    EXPECT_EQ(g.core.EffectNoticed, 0);
    m.Destroy();
  }
}

TEST_F(MonsterEffectsTest, PoisonIsCutByResistanceAndLowered) {
  const struct {
    Integer resistance, ef, added;
    Lines said;
  } cases[] = {
      {0, 7, 7, {"Волк |gотравлен!"}},
      {50, 7, 4, {"Волк |gотравлен!"}},  // 3.5 to the even 4
      {50, 5, 2, {"Волк |gотравлен!"}},  // 2.5 to 2
      {100, 9, 0, {}},
      {150, 9, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resistance);
    MonsterFields f = Fields();
    f.ResistSpc[1] = c.resistance;
    Monster& m = Wolf(f);
    m.GetEffect(15, 3);
    m.Effect(15, c.ef, 0, 0);
    EXPECT_EQ(m.GetEffect(15), 3 + c.added);
    EXPECT_EQ(g.core.EffectNoticed, c.added > 0 ? 1 : 0);
    EXPECT_EQ(Messages(), c.said);
    // A negative Ef lowers the poison in full, whatever the resistance: at 150 % the counter still
    // goes from 3 to -17.
    m.Effect(15, -20, 0, 0);
    EXPECT_EQ(m.GetEffect(15), 3 + c.added - 20);  // no lower limit
    m.Destroy();
  }
}

TEST_F(MonsterEffectsTest, APoisonThatKillsPaysTheKillAndLeavesTheFreedSlotClean) {
  g.content.MonsterKinds.kinds[kWolf].XPValue = 40;
  MonsterFields f = Fields();
  // Poison 40 takes 6, exactly the points left, so a monster at 0 is dead.
  f.HPNow = 6;
  Monster& m = Wolf(f);
  m.GetEffect(15, 40);
  g.player.ExpMod = 1.0f;
  g.player.Expa = 1000;
  m.Effect(15, 0, 0, 0);
  EXPECT_EQ(m.Tip, 0);
  // The kill clears the slot's effects. Taking the tick off the counter after that would leave -6
  // for whoever gets the slot next.
  EXPECT_EQ(m.GetEffect(15), 0);  // nothing left over for the next monster of the slot
  // Expa counts down: 1000 less the kind's XPValue of 40, at a multiplier of 1.
  EXPECT_EQ(g.player.Expa, 960);  // the kill's experience went to the player
  EXPECT_EQ(Messages(), Lines{"Волк умирает от яда."});

  // One point short of death: no kill.
  Monster& next = Wolf();
  next.GetEffect(15, 4);
  // HP with an argument adds it, so 30 becomes 5, and a tick of 4 leaves 1.
  next.HP(-25);
  next.Effect(15, 0, 0, 0);
  EXPECT_EQ(next.Tip, kWolf);
  EXPECT_EQ(next.HP(), 1);
  EXPECT_EQ(g.player.Expa, 960);  // no second kill paid
}

TEST_F(MonsterEffectsTest, HealGivesPointsAndAShareOfTheMaximum) {
  MonsterFields f = Fields();
  f.HPNow = 5;
  f.HPMaxValue = 50;
  Monster& m = Wolf(f);
  // Ef is a number of points and Arg a percentage of the maximum. The exact half in 12.5 rounds to
  // the even 12, so 5 + 15 gives 20.
  m.Effect(12, 3, 0, 25);  // 3 + Round(12.5) = 3 + 12
  EXPECT_EQ(m.HP(), 20);
  EXPECT_EQ(g.core.EffectNoticed, 0);
  EXPECT_EQ(Messages(), Lines{"|mРаны волка залечиваются!"});
  Unseen(m);
  // 20 + 100 stops at the maximum of 50. Healing still works out of sight and only the message is
  // left out.
  m.Effect(12, 100, 0, 0);
  EXPECT_EQ(m.HP(), 50);
  EXPECT_TRUE(Messages().empty());
}

// --- Paralysis and knock-down -------------------------------------------------

TEST_F(MonsterEffectsTest, ParalysisTakesHoldOnlyOnAFreeStandingMonster) {
  // The first draw resists unless it is above resistance / 150: 75 gives 0.5 and resists a draw of
  // 0.5, 100 gives 0.667 and lets 0.7 through. What passes is then cut by the percentage, so 9 at
  // 50 % is 4.5, rounded to 4, and at 100 % it is 0. The second draw picks one of three texts. A
  // monster already paralysed or down takes no draw.
  const struct {
    const char* what;
    Integer resistance, paralysed, prone, ef;
    std::vector<Single> draws;
    Integer after;
    Lines said;
  } cases[] = {
      {"taken, text by the second draw", 0, 0, 0, 10, {0.5f, 0.0f}, 10, {"Волк парализован!"}},
      {"third text", 0, 0, 0, 10, {0.5f, 0.99f}, 10, {"Волк не может двигаться."}},
      {"halved by resistance", 50, 0, 0, 9, {0.5f, 0.4f}, 4, {"Волк перестал двигаться."}},
      {"resisted at odds equal to the draw", 75, 0, 0, 9, {0.5f}, 0, {}},
      {"a second paralysis changes nothing", 0, 4, 0, 10, {}, 4, {}},
      {"nor one on a knocked-down monster", 0, 0, 2, 10, {}, 0, {}},
      {"of no ticks: set, but no text", 100, 0, 0, 9, {0.7f}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterFields f = Fields();
    f.ResistSpc[2] = c.resistance;
    f.Effects[18] = c.paralysed;
    f.Effects[19] = c.prone;
    Monster& m = Wolf(f);
    const std::uint64_t before = g.rng.Draws();
    for (Single r : c.draws) g.rng.Script({r});
    m.Effect(18, c.ef, 0, 0);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_EQ(m.GetEffect(18), c.after);
    EXPECT_EQ(Messages(), c.said);
    m.Destroy();
  }
}

TEST_F(MonsterEffectsTest, AParalysisThatOvershootsGivesItsEnergyBack) {
  MonsterFields f = Fields();
  f.Effects[18] = 5;
  f.Energy = 100;
  Monster& m = Wolf(f);
  m.Effect(18, -2, 0, 0);
  EXPECT_EQ(m.GetEffect(18), 3);
  EXPECT_EQ(m.Energy, 100);
  // 3 - 6 passes zero by 3, and those 3 ticks go to Energy, 100 to 103. The counter itself keeps
  // the -3.
  m.Effect(18, -6, 0, 0);
  EXPECT_EQ(m.GetEffect(18), -3);
  EXPECT_EQ(m.Energy, 103);
  EXPECT_TRUE(Messages().empty());
}

// The odds are Pow² / (Pow² + TO²), and a fall needs a draw below them: Pow 3 against TO 4 gives 9
// / 25 = 0.36, so 0.35 fells and 0.37 does not. Ef sets the length, 17 for 1 and 22 for 2. In the
// long fall the second draw adds 8 + Int(9 x 0.99) = 16 to 17, making 33, and the third picks the
// text.
TEST_F(MonsterEffectsTest, AKnockDownIsAContestOfPowerAgainstToughness) {
  const struct {
    const char* what;
    Long traits;
    Integer to, ef, pow, arg;
    std::vector<Single> draws;
    Integer after;
    Lines said;
  } cases[] = {
      {"won: 9 / 25 above the draw", 0, 4, 2, 3, 0, {0.35f, 0.0f}, 22, {"Волк рухнул на землю."}},
      {"lost at 9 / 25 below the draw", 0, 4, 2, 3, 0, {0.37f}, 0, {}},
      {"a sturdy kind stands 18 higher", 8192, 0, 2, 18, 0, {0.5f}, 0, {}},
      {"... only when Arg is 0", 8192, 0, 2, 18, 1, {0.5f, 0.99f}, 22, {"Волк поцеловал пол."}},
      {"a sturdier one 36 (both 54)", 8192 | 16384, 0, 1, 54, 0, {0.49f, 0.3f}, 17, {"Волк грохнулся на землю."}},
      {"a long fall lasts 8 + Int(9 r2) more", 32768, 0, 1, 5, 0, {0.0f, 0.99f, 0.5f}, 33, {"Волк упал на землю."}},
      {"no power against no toughness: nothing", 0, 0, 3, 0, 0, {0.0f}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Traits(kWolf, c.traits);
    MonsterFields f = Fields();
    f.Atrs[4] = c.to;
    Monster& m = Wolf(f);
    const std::uint64_t before = g.rng.Draws();
    for (Single r : c.draws) g.rng.Script({r});
    m.Effect(19, c.ef, c.pow, c.arg);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_EQ(m.GetEffect(19), c.after);
    EXPECT_EQ(g.core.EffectNoticed, c.after > 0 ? 1 : 0);
    EXPECT_EQ(Messages(), c.said);
    m.Destroy();
  }
}

// Trait 4 is tested before trait 8, and its text needs no draw. The other kinds draw for one of
// two texts, but only when seen, so an unseen monster must leave the generator untouched.
TEST_F(MonsterEffectsTest, GettingUpIsToldByHowTheKindMoves) {
  const struct {
    Long traits;
    bool seen;
    std::vector<Single> draws;
    Lines said;
  } cases[] = {
      {4 | 8, true, {}, {"Волк взлетел в воздух."}},
      {8, true, {0.0f}, {"Волк поднялся на ноги."}},
      {8, true, {0.99f}, {"Волк встал с земли."}},
      {0, true, {0.0f}, {"Волк поднялся с земли."}},
      {0, true, {0.99f}, {"Волк встал с земли."}},
      {8, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.traits);
    Traits(kWolf, c.traits);
    MonsterFields f = Fields();
    f.Effects[19] = 3;
    Monster& m = Wolf(f);
    if (!c.seen) Unseen(m);
    // 3 - 2 leaves 1, so the monster is still down; the text belongs to the step that takes the
    // counter from above 0 to 0 or less.
    m.Effect(19, -2, 0, 0);
    EXPECT_TRUE(Messages().empty());  // still down
    const std::uint64_t before = g.rng.Draws();
    for (Single r : c.draws) g.rng.Script({r});
    m.Effect(19, -4, 0, 0);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_EQ(m.GetEffect(19), -3);  // the counter keeps what is below 0
    EXPECT_EQ(Messages(), c.said);
    m.Destroy();
    // Out-of-view was set on the cell and would silence the next case, so it is taken back.
    g.world.Cell(10, 10).Flags = 0;
  }
}

// --- Speed --------------------------------------------------------------------

TEST_F(MonsterEffectsTest, SlowingAndHasteByResistanceAndStrength) {
  // A slowing takes two draws even when the first already loses. The first must be below Pow² /
  // (Pow² + res4²), the second above resistance / 150: with 3 against 4 and resistance 30 the
  // limits are 0.36 and 0.2. Resistance shortens a slowing, 40 x 0.7 = 28, but lengthens a haste,
  // 10 x 2 = 20, and a haste draws nothing. A slowing that comes out 0 long counts as resisted.
  const struct {
    const char* what;
    Integer ef, pow, arg, res4, resistance;
    std::vector<Single> draws;
    Long duration;  // 0: resisted
    Lines said;
  } cases[] = {
      {"a slow of 10 against full resistance is 0 long", -20, 10, 10, 0, 100, {0.0f, 1.0f}, 0,
       {"|lМагия не подействовала на волка."}},
      {"a haste with the same values lasts 20", 20, 10, 10, 0, 100, {}, 20, {"|vВолк стал двигаться быстрее."}},
      {"a slow that holds", -20, 3, 40, 4, 30, {0.35f, 0.21f}, 28, {"|mВолк стал двигаться медленнее."}},
      {"lost contest", -20, 3, 40, 4, 30, {0.37f, 0.0f}, 0, {"|lМагия не подействовала на волка."}},
      {"shrugged off by the special resistance", -20, 3, 40, 4, 30, {0.0f, 0.19f}, 0,
       {"|lМагия не подействовала на волка."}},
      {"a slow of no strength never holds", -20, 0, 40, 4, 0, {0.0f, 0.9f}, 0, {"|lМагия не подействовала на волка."}},
      {"nor against no resistance either", -20, 0, 40, 0, 0, {0.0f, 0.9f}, 0, {"|lМагия не подействовала на волка."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterFields f = Fields();
    f.Resist[4] = c.res4;
    f.ResistSpc[3] = c.resistance;
    Monster& m = Wolf(f);
    const std::uint64_t before = g.rng.Draws();
    for (Single r : c.draws) g.rng.Script({r});
    m.Effect(20, c.ef, c.pow, c.arg);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_EQ(Messages(), c.said);
    const Integer t = SpeedTimer(m);
    if (c.duration == 0) {
      EXPECT_EQ(t, 0);
      EXPECT_EQ(m.GetEffect(20), 0);
      EXPECT_EQ(g.core.EffectNoticed, 0);
    } else {
      ASSERT_GT(t, 0);
      EXPECT_EQ(Level()[t].Time, c.duration);
      EXPECT_EQ(m.GetEffect(20), c.ef);
      EXPECT_EQ(g.core.EffectNoticed, 1);
    }
    m.Destroy();
  }
}

// Half the new duration moves the timer and half the new strength moves the counter. Slowing by
// 200 would give 100 - 100 = 0, so the floor of 10 applies; a haste of 10 for 30 gives 100 + 15
// and 20 + 5.
TEST_F(MonsterEffectsTest, ASecondSpeedChangeMovesTheRunningTimer) {
  const struct {
    const char* what;
    Integer first, second, arg;
    Long time;
    Integer counter;
  } cases[] = {
      // Haste 20 for 100, then a slow of -15 for 30: 100 - 15, counter 20 - 8 (-7.5 to even).
      {"slowing a hasted monster shortens its haste", 20, -15, 30, 85, 12},
      {"but never below 10", 20, -15, 200, 10, 12},
      {"a second haste lengthens it by half", 20, 10, 30, 115, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Monster& m = Wolf();
    m.Effect(20, c.first, 0, 100);
    // Only a slowing draws; scripting values for the haste would leave them behind for a later
    // call.
    if (c.second < 0) g.rng.Script({0.0f, 0.9f});
    m.Effect(20, c.second, 10, c.arg);
    const Integer t = SpeedTimer(m);
    ASSERT_GT(t, 0);
    EXPECT_EQ(FindEvent(g, "RemSpeed", m.Ind, t + 1, kLevel, -3), 0);  // still one timer
    EXPECT_EQ(Level()[t].Time, c.time);
    EXPECT_EQ(m.GetEffect(20), c.counter);
    m.Destroy();
  }
  // The timer running out takes the whole change away.
  Monster& m = Wolf();
  m.Effect(20, 30, 0, 12);
  FireEvents(g, 11);
  EXPECT_EQ(m.GetEffect(20), 30);
  FireEvents(g, 1);
  EXPECT_EQ(m.GetEffect(20), 0);
  EXPECT_EQ(SpeedTimer(m), 0);
}

// --- Weakness, blindness, confusion -------------------------------------------

TEST_F(MonsterEffectsTest, WeaknessTakesDamageAwayUntilItsTimerEnds) {
  MonsterFields f = Fields();
  f.Resist[4] = 5;
  Monster& m = Wolf(f);
  // Weakness works on weapon slot 0. CW is set to 2 afterwards so that a rule that forgets to
  // restore the choice is caught.
  m.Weapon.CW = 0;
  m.Weapon.ExtraDmg(2);
  m.Weapon.CW = 2;
  g.rng.Script({0.51f});  // 5 / 10 below it
  m.Effect(21, 40, 10, 3);
  EXPECT_EQ(m.Weapon.CW, 2);  // the monster's own choice of slot stays
  EXPECT_EQ(ExtraDmg(m), -1);
  // The counter holds the 3 points taken, not a mere mark, because the end has to give back
  // exactly that amount.
  EXPECT_EQ(m.GetEffect(21), 3);
  EXPECT_EQ(g.core.EffectNoticed, 1);
  EXPECT_EQ(Messages(), Lines{"Волк слабеет!"});
  const Integer t = Timer(m, 21);
  ASSERT_GT(t, 0);
  EXPECT_EQ(Level()[t].Time, 40);

  // Renewed: a longer timer and nothing else.
  g.rng.Script({0.9f});
  // Half of 21 adds 10 to the 40 still running. Arg 9 must not replace the stored 3, or the end
  // would return more than was taken.
  m.Effect(21, 21, 10, 9);
  EXPECT_EQ(Level()[t].Time, 50);
  EXPECT_EQ(ExtraDmg(m), -1);
  EXPECT_EQ(m.GetEffect(21), 3);
  EXPECT_EQ(g.core.EffectNoticed, 0);
  Messages();

  // Resisted, and one of no strength at all.
  for (Integer pow : {10, 0}) {
    // A draw equal to the odds of 5 / 10 still resists. With Pow 0 the monster resists as well.
    g.rng.Script({0.5f});
    m.Effect(21, 40, pow, 3);
    EXPECT_EQ(Messages(), Lines{"|lМагия не подействовала на волка."});
  }
  EXPECT_EQ(ExtraDmg(m), -1);

  // The timer's end puts the 3 back: -1 becomes the 2 set at the start.
  FireEvents(g, 50);
  EXPECT_EQ(ExtraDmg(m), 2);
  EXPECT_EQ(m.GetEffect(21), 0);
  EXPECT_EQ(Timer(m, 21), 0);
}

TEST_F(MonsterEffectsTest, ConfusionAndBlindnessLastByWillAndDimTheAttacksOnce) {
  // Two draws are always taken, first the resistance, then the contest of Pow against WI, which
  // counts only when Pow is above 0. Pow 20 against WI 20 gives 0.5, so 0.49 wins and 0.5 loses.
  // Blindness with WI 20 lasts 10 - 80 + 110 = 40, with WI 30 it comes to 0 and does not take
  // hold. Resistance 50 turns 40 into 20.
  const struct {
    const char* what;
    Integer id, wi, resistance, ef, pow;
    std::vector<Single> draws;
    Long duration;  // 0: no hold
    Single factor;
    const char* said;
  } cases[] = {
      {"confusion on WI 15 lasts Ef", 23, 15, 0, 40, 0, {0.01f, 0.99f}, 40, 0.5f, "|cВолк выглядит контуженным."},
      {"halved by resistance", 23, 15, 50, 40, 0, {0.34f, 0.99f}, 20, 0.5f, "|cВолк выглядит контуженным."},
      {"resistance tested first", 23, 15, 50, 40, 0, {0.33f, 0.0f}, 0, 1.0f, nullptr},
      {"blindness: Ef - 4 WI + 110", 22, 20, 0, 10, 0, {0.01f, 0.0f}, 40, 0.75f, "|yВолк бестолково озирается по сторонам."},
      {"no time left by a strong will", 22, 30, 0, 10, 0, {0.5f, 0.0f}, 0, 1.0f, nullptr},
      {"a power wins at odds above the draw", 22, 20, 0, 10, 20, {0.01f, 0.49f}, 40, 0.75f,
       "|yВолк бестолково озирается по сторонам."},
      {"and loses at odds below", 22, 20, 0, 10, 20, {0.01f, 0.5f}, 0, 1.0f, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterFields f = Fields();
    f.Atrs[2] = c.wi;
    // Blindness is resisted by special resistance 6 and confusion by 4.
    f.ResistSpc[c.id == 22 ? 6 : 4] = c.resistance;
    Monster& m = Wolf(f);
    for (Single r : c.draws) g.rng.Script({r});
    m.Effect(c.id, c.ef, c.pow, 0);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(ToHitMod(m, 0), c.factor);
    EXPECT_EQ(ToHitMod(m, 1), c.factor);
    // The penalty covers weapon slots 0 and 1; slot 2 keeps its full multiplier.
    EXPECT_EQ(ToHitMod(m, 2), 1.0f);
    const Integer t = Timer(m, c.id);
    EXPECT_EQ(t > 0 ? Level()[t].Time : 0, c.duration);
    EXPECT_EQ(m.GetEffect(c.id), c.duration > 0 ? 1 : 0);
    EXPECT_EQ(Messages(), c.said ? Lines{c.said} : Lines{});
    if (c.duration > 0) {
      // A second one lengthens the timer by half and dims nothing more.
      g.rng.Script({0.99f, 0.0f});
      m.Effect(c.id, c.ef, 0, 0);
      EXPECT_EQ(Level()[t].Time, c.duration + c.duration / 2);
      EXPECT_EQ(ToHitMod(m, 0), c.factor);
      Messages();
      // Running the timer out must lift the factor once although the effect was cast twice.
      FireEvents(g, static_cast<Integer>(Level()[t].Time));
      EXPECT_EQ(m.GetEffect(c.id), 0);
      EXPECT_EQ(ToHitMod(m, 0), 1.0f);
      EXPECT_EQ(ToHitMod(m, 1), 1.0f);
      EXPECT_TRUE(Messages().empty());
    }
    m.Destroy();
  }
}

TEST_F(MonsterEffectsTest, BlindnessAndConfusionGiveBackTheExactToHitInAnyOrder) {
  // A to-hit multiplier that dividing 0.75 out again in Single would not restore.
  const Single start = 0.2f;  // 0.2 x 0.75 x (1 / 0.75) is not 0.2 in Single
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Monster& m = Wolf();
    for (Byte cw : {0, 1}) {
      m.Weapon.CW = cw;
      m.Weapon.ToHitMod(start);
    }
    g.rng.Seed(static_cast<Long>(seed));
    for (int step = 0; step < 12; ++step) {
      const int id = g.rng.Rnd() < 0.5f ? 22 : 23;
      if (g.rng.Rnd() < 0.5f) {
        // Both values are used up by the call, even when the effect already runs, so the loop's
        // own Rnd calls go on with the seeded sequence.
        g.rng.Script({0.5f, 0.0f});
        m.Effect(id, 200, 0, 0);
      } else {
        // Half the time the effect is not running at this point, and then ending it must change
        // nothing.
        m.Effect(id, -1, -1, 0);
      }
      Single want = start;
      if (m.GetEffect(22) > 0) want *= 0.75f;
      if (m.GetEffect(23) > 0) want *= 0.5f;
      // Either order of the two factors is the same value here.
      EXPECT_FLOAT_EQ(ToHitMod(m, 0), want);
    }
    m.Effect(22, -1, -1, 0);
    m.Effect(23, -1, -1, 0);
    EXPECT_EQ(ToHitMod(m, 0), start);
    EXPECT_EQ(ToHitMod(m, 1), start);
    m.Destroy();
  }
}

// --- The auras and the force field --------------------------------------------

TEST_F(MonsterEffectsTest, AurasStartOnceAndEndAsTheyStarted) {
  // The amount comes from Pow for ids 24, 26 and 27 and from Arg for 28. Id 24 lowers evasion by
  // Pow, 28 raises it by Arg, and 26 adds Arg to the damage of slot 0. Each case ends once by its
  // timer and once by a dispel, and both ways must restore the same state.
  const struct {
    Integer id;
    Integer counter;  // from Pow 5, Arg 4
    Integer evasion;  // bonus while it runs
    Integer extra;    // ExtraDmg of slot 0 while it runs
    bool noticed;
    const char* start;
    const char* end;  // nullptr: none
  } cases[] = {
      {24, 5, -5, 0, true, "|mВолк начинает светиться бледным светом.", "|pСвечение вокруг волка исчезло."},
      {26, 5, 0, 4, false, "|vВолк окружается чёрным свечением.", nullptr},
      {27, 5, 0, 0, false, "|vВолка окружает багряная аура.", "|pБагряная аура вокруг волка исчезла."},
      {28, 4, 4, 0, true, "|vВолка окружает отталкивающее поле.", "|pЗащитное поле вокруг волка исчезло."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    for (const bool dispelled : {false, true}) {
      SCOPED_TRACE(dispelled ? "dispelled" : "timed out");
      MonsterFields f = Fields();
      f.EvasionBase = 30;
      Monster& m = Wolf(f);
      m.Effect(c.id, 60, 5, 4);
      EXPECT_EQ(m.GetEffect(c.id), c.counter);
      EXPECT_EQ(m.Evasion(), 30 + c.evasion);
      EXPECT_EQ(ExtraDmg(m), c.extra);
      EXPECT_EQ(g.core.EffectNoticed, c.noticed ? 1 : 0);
      EXPECT_EQ(Messages(), Lines{c.start});
      if (c.id == 26) {
        Integer lo = 0, hi = 0;
        Byte dt = 0;
        // Id 26 also fills weapon slot 3: with Pow 5 its damage runs from 5 to 10. The end must
        // empty that slot again.
        m.Weapon.Damage(3, lo, hi, dt);
        EXPECT_EQ((std::array<Integer, 3>{lo, hi, dt}), (std::array<Integer, 3>{5, 10, 10}));
      }
      // Renewed: the timer grows by half, the message again, nothing else.
      const Integer t = Timer(m, c.id);
      ASSERT_GT(t, 0);
      // Half of 30 lengthens 60 to 75. Pow and Arg are 9 this time, so a renewal that applied its
      // amounts again would show in the counter, evasion or damage.
      m.Effect(c.id, 30, 9, 9);
      EXPECT_EQ(Level()[t].Time, 75);
      EXPECT_EQ(m.GetEffect(c.id), c.counter);
      EXPECT_EQ(m.Evasion(), 30 + c.evasion);
      EXPECT_EQ(ExtraDmg(m), c.extra);
      EXPECT_EQ(Messages(), Lines{c.start});

      if (dispelled) {
        // Every check of the dispel passes; the end call carries -1 only.
        for (int i = 0; i < 8; ++i) g.rng.Script({0.0f});
        // A dispelled aura loses its timer at once. Its end call brings no amounts, so what is
        // given back has to come from what the monster itself holds.
        m.Effect(10, 20, 20, 20);
      } else {
        FireEvents(g, 75);
      }
      EXPECT_EQ(m.GetEffect(c.id), 0);
      EXPECT_EQ(m.Evasion(), 30);
      EXPECT_EQ(ExtraDmg(m), 0);
      EXPECT_EQ(Timer(m, c.id), 0);
      EXPECT_EQ(Messages(), c.end ? Lines{c.end} : Lines{});
      Integer lo = 0, hi = 0;
      Byte dt = 0;
      m.Weapon.Damage(3, lo, hi, dt);
      EXPECT_EQ(lo + hi + dt, 0);
      m.Destroy();
      g.rng.Seed(0);
    }
  }
}

// Every check draws whether or not the effect is there, so the number of draws depends only on the
// speed change: seven when slowed, eight otherwise. Ending an effect that does not run must not
// shift evasion or damage.
TEST_F(MonsterEffectsTest, ADispelDrawsInOrderAndLeavesWhatTheMonsterLacks) {
  const struct {
    const char* what;
    Integer speed;
    std::vector<Single> draws;
  } cases[] = {
      {"slowed: the speed check is one draw", -10, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {"not slowed: a second draw for a haste", 0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterFields f = Fields();
    f.EvasionBase = 30;
    Monster& m = Wolf(f);
    if (c.speed != 0) m.GetEffect(20, c.speed);
    const std::uint64_t before = g.rng.Draws();
    for (Single r : c.draws) g.rng.Script({r});
    m.Effect(10, 20, 20, 20);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m.Evasion(), 30);
    EXPECT_EQ(ExtraDmg(m), 0);
    for (int id = Monster::kFirstEffect; id <= Monster::kLastEffect; ++id)
      if (id != 20) {
        EXPECT_EQ(m.GetEffect(id), 0) << id;
      }
    m.Destroy();
  }
  // A slowing's timer is set to end at the next pass; a haste's only by Pow.
  for (const Integer pow : {0, 20}) {
    Monster& m = Wolf();
    m.Effect(20, 10, 0, 100);
    for (int i = 0; i < 8; ++i) g.rng.Script({0.5f});
    m.Effect(10, 0, pow, 20);
    // A time of 1 leaves the usual timer end to undo the haste; with Pow 0 the 100 stay untouched.
    EXPECT_EQ(Level()[SpeedTimer(m)].Time, pow > 0 ? 1 : 100);
    m.Destroy();
  }
}

TEST_F(MonsterEffectsTest, AForceFieldLastsUntilDrained) {
  Monster& m = Wolf();
  m.Effect(34, 0, 12, 0);
  EXPECT_EQ(m.GetEffect(34), 12);
  EXPECT_EQ(g.core.EffectNoticed, 1);
  EXPECT_EQ(Messages(), Lines{"|vВолка окружает защитное поле."});
  // No event is queued, as this effect ends by being used up rather than by time.
  EXPECT_EQ(Level().UBound(), 0);
  m.Effect(34, -5, 0, 0);
  EXPECT_EQ(m.GetEffect(34), 7);
  EXPECT_TRUE(Messages().empty());
  // 7 - 9 stops at 0 instead of going negative, and the farewell comes on this step alone;
  // draining an empty field stays silent.
  m.Effect(34, -9, 0, 0);
  EXPECT_EQ(m.GetEffect(34), 0);
  EXPECT_EQ(Messages(), Lines{"|pЗащитное поле вокруг волка исчезло."});
  m.Effect(34, -9, 0, 0);
  EXPECT_EQ(m.GetEffect(34), 0);
  EXPECT_TRUE(Messages().empty());
}

// --- Teleport -----------------------------------------------------------------

TEST_F(MonsterEffectsTest, ATeleportLandsOnAFreeCellAndNeverOnTheOffMapCorner) {
  // Arg packs the target as x x 100 + y, so 1507 is (15, 7), and Pow is the radius around it. With
  // radius 3 the square starts at (12, 4), so draws of 0 and 0.99 give 12 and 4 + Int(7 x 0.99) =
  // 10. A blocked or missing target falls back to the whole level.
  struct Case {
    const char* what;
    Integer pow, arg;
    std::function<void()> prepare;
    Point at;
  };
  const Case cases[] = {
      {"a free target", 0, 1507, [] {}, {15, 7}},
      {"a wall sends it anywhere", 0, 1507, [&] { g.world.Cell(15, 7).Terrain = 1; AimAt(30, 20); }, {30, 20}},
      {"so does someone standing there", 0, 2015, [&] { AimAt(5, 6); }, {5, 6}},
      {"Pow 3: the 7 x 7 square around it", 3, 1507, [&] { g.rng.Script({0.0f, 0.99f}); }, {12, 10}},
      {"a square with no free cell: anywhere", 1, 1507,
       [&] {
         for (int x = 14; x <= 16; ++x)
           for (int y = 6; y <= 8; ++y) g.world.Cell(x, y).Terrain = 1;
         // Each failed try costs two draws. All tries in the walled square must be fed before the
         // values for the whole level come up.
         for (int i = 0; i < kRandomCellTries; ++i) g.rng.Script({0.0f, 0.0f});
         AimAt(2, 3);
       },
       {2, 3}},
      {"a target of 0 is no target, even where (0, 0) fits", 0, 0, [&] { AimAt(33, 4); }, {33, 4}},
      {"nor with a Pow", 2, 0, [&] { AimAt(33, 4); }, {33, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterFields f = Fields();
    // Roots, the walking target and the AI state all belong to the old place, so a successful jump
    // has to drop them.
    f.Effects[39] = 205;
    f.AIState = 4;
    f.wP = 7;
    f.wI = 3;
    f.wX = 1;
    f.wY = 2;
    Monster& m = Wolf(f);
    c.prepare();
    m.Effect(13, 0, c.pow, c.arg);
    EXPECT_EQ((Point{m.X, m.Y}), c.at);
    EXPECT_EQ(g.world.Cell(c.at.X, c.at.Y).Occupant, 3);
    EXPECT_EQ(g.world.Cell(10, 10).Occupant, 0);
    EXPECT_EQ(m.GetEffect(39), 0);
    EXPECT_EQ(m.AIState, 2);
    EXPECT_EQ(m.wP + m.wI + m.wX + m.wY, 0);
    EXPECT_EQ(g.core.EffectNoticed, 1);
    EXPECT_EQ(Messages(), Lines{"|pВолк на секунду исчез и тут же появился неподалёку."});
    m.Destroy();
    // The walls put up by a case stay in the shared map and would block the free target of
    // another.
    g.world.Cell(15, 7).Terrain = kTerrainStoneFloor;
    for (int x = 14; x <= 16; ++x)
      for (int y = 6; y <= 8; ++y) g.world.Cell(x, y).Terrain = kTerrainStoneFloor;
    g.rng.Seed(0);
  }
}

TEST_F(MonsterEffectsTest, ADelayedTeleportEndsOnARandomCellOfTheLevel) {
  Monster& m = Wolf();
  // With Ef above 0 nothing moves yet; the jump is left to a timer of that length.
  m.Effect(13, 30, 0, 0);
  EXPECT_EQ(g.core.EffectNoticed, 1);
  EXPECT_EQ(Messages(), Lines{"Волк на секунду искажается."});
  const Integer t = Timer(m, 13);
  ASSERT_GT(t, 0);
  EXPECT_EQ(Level()[t].Time, 30);
  FireEvents(g, 29);
  EXPECT_EQ(m.X, 10);
  // Scripted only now, just before the tick that uses it. The timer calls back with Arg 0, which
  // means no target and hence a random cell.
  AimAt(25, 12);
  FireEvents(g, 1);
  EXPECT_EQ((Point{m.X, m.Y}), (Point{25, 12}));
  EXPECT_EQ(g.world.Cell(0, 0).Occupant, 0);
  EXPECT_EQ(Messages(), Lines{"|pВолк на секунду исчез и тут же появился неподалёку."});
}

TEST_F(MonsterEffectsTest, ATeleportWithNowhereToGoLeavesTheMonsterWhereItIs) {
  MonsterFields f = Fields();
  f.Effects[39] = 205;
  Monster& m = Wolf(f);
  for (int x = 0; x <= g.world.MapMaxX; ++x)
    for (int y = 0; y <= g.world.MapMaxY; ++y)
      if (x != 10 || y != 10) g.world.Cell(x, y).Terrain = 1;
  m.Effect(13, 0, 0, 0);
  EXPECT_EQ((Point{m.X, m.Y}), (Point{10, 10}));
  EXPECT_EQ(g.world.Cell(10, 10).Occupant, 3);
  // Roots are released only by a jump that took place; a failed one keeps the old hold.
  EXPECT_EQ(m.GetEffect(39), 205);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MonsterEffectsTest, WhatTheTeleportSaysDependsOnWhoSeesWhat) {
  // The text depends on two cells, the one left and the one reached, so the old cell's visibility
  // has to be read before the move.
  const struct {
    bool seenBefore, seenAfter;
    Lines said;
  } cases[] = {
      {true, true, {"|pВолк на секунду исчез и тут же появился неподалёку."}},
      {true, false, {"|pВолк внезапно растворился в воздухе"}},
      {false, true, {"|pВнезапно из ниоткуда материализовался волк!"}},
      {false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seenBefore) + std::to_string(c.seenAfter));
    Monster& m = Wolf();
    g.world.Cell(10, 10).Flags = c.seenBefore ? 0 : kCellOutOfView;
    g.world.Cell(30, 20).Flags = c.seenAfter ? 0 : kCellOutOfView;
    m.Effect(13, 0, 0, 3020);
    EXPECT_EQ(m.X, 30);
    EXPECT_EQ(Messages(), c.said);
    m.Destroy();
  }
  // A monster that cannot be teleported says so even out of sight.
  MonsterFields f = Fields();
  // The refusal comes before any timer or move, which is why the level queue stays empty.
  f.IN_Notele = 1;
  Monster& m = Wolf(f);
  Unseen(m);
  m.Effect(13, 0, 0, 3020);
  EXPECT_EQ(m.X, 10);
  EXPECT_EQ(g.core.EffectNoticed, 0);
  EXPECT_EQ(Messages(), Lines{"С волком ничего не произошло."});
  EXPECT_EQ(Level().UBound(), 0);
}

// --- Roots, summons -------------------------------------------------------------

TEST_F(MonsterEffectsTest, RootsCatchByAgilityAndBreakHoldByHold) {
  // Pow² / (Pow² + AG²) must be above the draw, 9 / 25 in the first case. The counter packs
  // strength and holds as Arg x 100 + Ef, so Arg 2 and Ef 3 give 203.
  const struct {
    const char* what;
    Long traits;
    Integer ag, pow;
    Single draw;
    Integer after;
    Lines said;
  } cases[] = {
      {"caught: 9 / 25 above the draw", 0, 4, 3, 0.35f, 203, {"Волка хватают шевелящиеся корни."}},
      {"dodged", 0, 4, 3, 0.37f, 0, {"Волк увернулся от корней."}},
      {"no power against no agility: dodged", 0, 0, 0, 0.0f, 0, {"Волк увернулся от корней."}},
      {"a flyer is never caught", 4, 0, 50, 0.0f, 0, {"Волк спокойно пролетает над корнями."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Traits(kWolf, c.traits);
    MonsterFields f = Fields();
    f.Atrs[5] = c.ag;
    Monster& m = Wolf(f);
    if (c.traits == 0) g.rng.Script({c.draw});  // a flyer draws nothing
    m.Effect(39, 3, c.pow, 2);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(m.GetEffect(39), c.after);
    EXPECT_EQ(g.core.EffectNoticed, c.after > 0 ? 1 : 0);
    EXPECT_EQ(Messages(), c.said);
    m.Destroy();
  }
  Traits(kWolf, 0);

  // Roots of strength 0 lose a hold at every struggle of a monster with TO.
  MonsterFields f = Fields();
  f.Atrs[4] = 1;
  // Strength 0 with three holds. The odds of the roots are 0 / 1, so even a draw of 0 breaks one
  // hold, and the text of full escape comes with the last.
  f.Effects[39] = 3;
  Monster& m = Wolf(f);
  const Lines trying{"Волк пытается избавиться от корней."};
  for (Integer left : {2, 1}) {
    g.rng.Script({0.0f});
    m.Effect(39, -1, 0, 0);
    EXPECT_EQ(m.GetEffect(39), left);
    EXPECT_EQ(Messages(), trying);
  }
  g.rng.Script({0.0f});
  m.Effect(39, -1, 0, 0);
  EXPECT_EQ(m.GetEffect(39), 0);
  EXPECT_EQ(Messages(), Lines{"Волк полностью вырвался из цепкой хватки шевелящихся корней."});

  // Strong roots hold; a hold breaks on a draw above the odds.
  m.GetEffect(39, 502);  // strength 5, two holds
  g.rng.Script({0.96f});  // 25 / 26 = 0.9615 holds
  m.Effect(39, -1, 0, 0);
  EXPECT_EQ(m.GetEffect(39), 502);
  g.rng.Script({0.97f});
  m.Effect(39, -1, 0, 0);
  EXPECT_EQ(m.GetEffect(39), 501);
  EXPECT_EQ(Messages(), (Lines{trying[0], trying[0]}));
  // Only a struggle of -1 and new roots on a free monster count.
  m.Effect(39, 5, 99, 9);
  m.Effect(39, -2, 0, 0);
  EXPECT_EQ(m.GetEffect(39), 501);
}

TEST_F(MonsterEffectsTest, ASummonedCreatureVanishesWhenItsTimeRunsOut) {
  for (const Byte fraction : {Byte{1}, Byte{5}}) {
    SCOPED_TRACE(fraction);
    g.player.Summons = 2;
    MonsterFields f = Fields();
    f.Fraction = fraction;
    Monster& m = Wolf(f);
    m.Effect(43, 30, 0, 0);
    EXPECT_EQ(m.GetEffect(43), 30);
    EXPECT_EQ(m.Weapon.Summoned, 1);
    // Only a creature of Fraction 1 counts among the player's summons, and its end must take off
    // the same one, so the number returns to 2 for both fractions.
    EXPECT_EQ(g.player.Summons, fraction == 1 ? 3 : 2);
    m.Effect(43, 0, 0, 0);
    // The Ef of 0 just before changes nothing, and 30 - 29 leaves 1, so the creature still stands.
    // The next step passes zero and removes it from slot and cell.
    m.Effect(43, -29, 0, 0);
    EXPECT_EQ(m.GetEffect(43), 1);
    EXPECT_TRUE(Messages().empty());
    m.Effect(43, -5, 0, 0);
    EXPECT_EQ(m.Tip, 0);
    EXPECT_EQ(g.world.Cell(10, 10).Occupant, 0);
    EXPECT_EQ(g.player.Summons, 2);
    EXPECT_EQ(g.core.EffectNoticed, 0);
    EXPECT_EQ(Messages(), Lines{"Волк исчезает в облаке дыма."});
  }
  Monster& m = Wolf();
  m.Effect(43, 5, 0, 0);
  // Out of sight the creature vanishes all the same, without the message.
  Unseen(m);
  m.Effect(43, -5, 0, 0);
  EXPECT_EQ(m.Tip, 0);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace mv
