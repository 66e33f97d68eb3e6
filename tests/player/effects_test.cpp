// The player's control effects with scripted draws: each started, renewed,
// ended and resisted, with its messages, timers and status panel refreshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "core/items.h"
#include "effects_support.h"
#include "player/player.h"

namespace mv {
namespace {

using namespace EffectId;
using test::Lines;
using EffectsTest = test::EffectsTest;

// Each case reads as the points before the tick, the HP lost and the points left. The loss is a
// tenth, with halves going to the even number (45 gives 4.5 and so 4, 55 gives 5.5 and so 6),
// raised to 4 but held to the points that are left, which is why 3 points cost only 3 HP.
TEST_F(EffectsTest, PoisonTicksDoATenthButAtLeastFourAndIgnoreDamageReduction) {
  const struct {
    Integer points, damage, left;
  } cases[] = {{3, 3, 0}, {4, 4, 0}, {45, 4, 41}, {55, 6, 49}, {100, 10, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    test::EffectsWorld t;
    // If the reduction counted, the 3-point tick would cost nothing, so the exact HP loss below
    // proves that poison bypasses it.
    t.p.IN_Reduction = 3;
    t.p.GetEffect(EffPoisoned, c.points);
    const Integer hp = t.p.HP();
    // Ef 0 asks for one tick of the poison already running; a positive Ef adds poison and a
    // negative one cures it, as the next test shows.
    t.p.Effect(EffPoisoned, 0, 0, 0);
    EXPECT_EQ(t.p.HP(), hp - c.damage);
    EXPECT_EQ(t.p.GetEffect(EffPoisoned), c.left);
    EXPECT_EQ(t.g.core.DeathCause, 3);
    Lines want{"|gЯд растекается по твоим венам!"};
    if (c.left == 0) want.push_back("|lДействие яда прекратилось!");
    EXPECT_EQ(t.Log(), want);
    // The panel is redrawn only by the tick that ends the poison. Neither setting the points
    // directly nor an ordinary tick counts as a refresh.
    EXPECT_EQ(t.window->statusBars, c.left == 0 ? 1 : 0);
  }
}

TEST_F(EffectsTest, PoisonIsScaledByItsResistanceCuredByPointsAndCanKill) {
  p.ResSpc(1, 50);
  p.Effect(EffPoisoned, 9, 0, 0);  // 4.5 rounds to the even 4
  EXPECT_EQ(p.GetEffect(EffPoisoned), 4);
  EXPECT_EQ(g.core.EffectNoticed, 1);
  p.Effect(EffPoisoned, 1, 0, 0);  // 0.5 rounds to 0: nothing at all
  EXPECT_EQ(g.core.EffectNoticed, 0);
  EXPECT_EQ(Log(), (Lines{"|gТы отравлен!"}));
  // A cure larger than the poison stops at 0 instead of going negative. Even half of 10 would
  // clear the 4 points, so this step does not tell whether the resistance also scales a cure.
  p.Effect(EffPoisoned, -10, 0, 0);
  EXPECT_EQ(p.GetEffect(EffPoisoned), 0);
  EXPECT_EQ(Log(), (Lines{"|lДействие яда прекратилось!"}));

  // HP with an argument adds to the current value, so this difference leaves exactly 2 HP. A tenth
  // of 20 points is only 2, but the minimum of 4 applies and the tick kills.
  p.HP(static_cast<Integer>(2 - p.HP()));
  p.GetEffect(EffPoisoned, 20);
  p.Effect(EffPoisoned, 0, 0, 0);
  EXPECT_EQ(g.core.InputState, kInputGameOver);
  EXPECT_EQ(g.core.DeathCause, 3);
}

// The effect value packs two numbers, strength x 100 + holds: Arg 3 and Ef 2 give 302. Pow serves
// only the first contest, while the stored strength is what later attempts to break free are
// rolled against.
TEST_F(EffectsTest, RootsHoldWeakenAndLetGo) {
  g.rng.Script({0.5f});  // the contest: 100^2 / (100^2 + 10^2) beats it
  p.Effect(EffEntangled, 2, 100, 3);
  EXPECT_EQ(p.GetEffect(EffEntangled), 302);
  EXPECT_EQ(g.core.EffectNoticed, 1);
  EXPECT_EQ(Log(), (Lines{"Тебя хватают за ноги шевелящиеся корни и не дают двигаться."}));

  // The rows run in order on the same player, each starting from the value the one before left. A
  // lost attempt changes nothing, a won one removes one hold: 302, 301, then 300. With no holds
  // left the whole value is cleared to 0, although the strength part still reads 3.
  const struct {
    Single r;
    Integer left;
    const char* line;
  } tries[] = {
      {0.0f, 302, "Ты безуспешно попытался избавиться от корней."},  // 9 / 109 beats any draw below it
      {0.5f, 301, "Тебе удалось ослабить хватку корней."},
      {0.5f, 0, "Ты полностью вырвался из цепкой хватки шевелящихся корней."},  // 300: free
  };
  for (const auto& t : tries) {
    SCOPED_TRACE(t.left);
    g.rng.Script({t.r});
    p.Effect(EffEntangled, -1, 0, 0);
    EXPECT_EQ(p.GetEffect(EffEntangled), t.left);
    EXPECT_EQ(Log(), Lines{t.line});
  }
  EXPECT_TRUE(g.rng.ScriptEmpty());

  // Pow 1 gives 1 / (1 + 100), about 0.0099, which does not beat 0.99, so the roots miss and
  // nothing is stored.
  g.rng.Script({0.99f});
  p.Effect(EffEntangled, 2, 1, 3);
  EXPECT_EQ(p.GetEffect(EffEntangled), 0);
  EXPECT_EQ(Log(), (Lines{"Ты увернулся от шевелящихся корней."}));

  // Strength x 100 + holds is formed wide and kept in the Integer range.
  g.rng.Script({0.0f});
  // 400 x 100 + 5 is 40005, past the top of Integer, so the stored value stops at 32767 instead of
  // wrapping to a negative one.
  p.Effect(EffEntangled, 5, 100, 400);
  EXPECT_EQ(p.GetEffect(EffEntangled), 32767);
}

// For this effect Ef is the change of speed and Arg its duration. One event and one effect value
// are carried through all the calls, so each expected number builds on the one before and the
// steps cannot be reordered.
TEST_F(EffectsTest, HasteOnHasteThenSlownessAgainstItThenTheEnd) {
  const Integer speed = p.Speed();
  g.rng.Script({0.0f});
  p.Effect(EffSpeed, 20, 0, 100);
  // For a name other than PutEffect the helper searches with -3 in place of the id, so the 0 plays
  // no part. The pointer is kept for the later checks: a renewal has to rewrite this same queue
  // entry, as a second timer would leave its Time at 100.
  TimedEvent* e = Timer(0, "RemSpeed");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Time, 100);
  EXPECT_EQ(p.GetEffect(EffSpeed), 20);
  EXPECT_EQ(p.Speed(), speed + 20);

  g.rng.Script({0.3f});
  p.Effect(EffSpeed, 10, 0, 60);  // the same direction: half of each
  // 100 + 60 / 2 is 130, and the speed below is 20 + 10 / 2, which is 25.
  EXPECT_EQ(e->Time, 130);
  EXPECT_EQ(p.GetEffect(EffSpeed), 25);

  g.rng.Script({0.5f, 0.5f, 0.5f});  // contest, special resistance, message
  // Against a running haste, slowness takes off half of its own numbers: 130 - 40 / 2 is 110 and
  // 25 - 10 / 2 is 20. The haste stays in force, only weaker and shorter.
  p.Effect(EffSpeed, -10, 10, 40);
  EXPECT_EQ(e->Time, 110);
  EXPECT_EQ(p.GetEffect(EffSpeed), 20);
  EXPECT_TRUE(g.rng.ScriptEmpty());

  g.rng.Script({0.5f, 0.5f, 0.5f});
  // 110 - 400 / 2 would be -90, so the remaining time is held at 10 and the haste still ends
  // through its timer.
  p.Effect(EffSpeed, -10, 10, 400);  // shortens, never below 10
  EXPECT_EQ(e->Time, 10);
  EXPECT_EQ(Log(), (Lines{"|mМир вокруг тебя становится медленнее.", "|mВремя стало медленно ползти.",
                          "|vВсё вокруг резко ускоряется.", "|vВсё вокруг резко ускоряется."}));
  // One refresh for each of the four calls, renewals included.
  EXPECT_EQ(window->statusBars, 4);

  RunOut(0, "RemSpeed");
  EXPECT_EQ(p.GetEffect(EffSpeed), 0);
  EXPECT_EQ(Log(), (Lines{"|cТвоя скорость становится нормальной."}));
}

// Slowness has to pass two tests. Pow^2 / (Pow^2 + magic^2) must beat the first draw, and the
// special resistance / 150 must not beat the second. The last row passes both (1 beats 0.4, 0 does
// not) and is still refused, because it has no duration.
TEST_F(EffectsTest, SlownessIsResistedByMagicResistanceAndByNoPower) {
  const struct {
    Integer pow, magic, slowing, arg;
  } cases[] = {
      {0, 0, 0, 100},   // 0 against 0
      {10, 20, 0, 100}, // 100 / 500 below the draw
      {10, 0, 75, 100}, // the special resistance holds (75 / 150 > 0.4)
      {10, 0, 0, 0},    // no duration
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.magic);
    test::EffectsWorld t;
    t.p.Res(kResMagic, c.magic);
    t.p.ResSpc(3, c.slowing);
    t.g.rng.Script({0.4f, 0.4f});
    t.p.Effect(EffSpeed, -10, c.pow, c.arg);
    EXPECT_EQ(t.p.GetEffect(EffSpeed), 0);
    EXPECT_EQ(t.Timer(0, "RemSpeed"), nullptr);
    EXPECT_EQ(t.Log(), (Lines{"Магия не подействовала на тебя."}));
    // Both draws are used in each row, also when the first test has already decided. Skipping the
    // second one would shift the random sequence for whatever follows.
    EXPECT_TRUE(t.g.rng.ScriptEmpty());
  }
}

// Arg names the target cell as column x 100 + row, so 1005 is (10, 5). The single scripted draw
// only picks the message.
TEST_F(EffectsTest, TeleportToACellOrAnywhere) {
  p.GetEffect(EffEntangled, 302);
  g.rng.Script({0.0f});
  p.Effect(EffTeleport, 0, 0, 1005);
  EXPECT_EQ(p.X, 10);
  EXPECT_EQ(p.Y, 5);
  // An Occupant of -1 marks the player and 0 an empty cell. Both ends of the move are checked,
  // since a stale mark would leave the old cell blocked.
  EXPECT_EQ(g.world.Cell(10, 5).Occupant, -1);
  EXPECT_EQ(g.world.Cell(20, 15).Occupant, 0);
  EXPECT_EQ(p.GetEffect(EffEntangled), 0);  // the roots let go
  EXPECT_EQ(g.core.EffectNoticed, 1);
  EXPECT_EQ(Log(), (Lines{"Внезапно ты очутился в другом месте."}));
  ASSERT_FALSE(window->views.empty());
  // The view's corner lies 8 cells left of and above the player: (10 - 8, 5 - 8) is (2, -3). It
  // may be negative near the edge of the map.
  EXPECT_EQ(window->views.back(), (std::pair<Integer, Integer>{2, -3}));

  // An occupied target: anywhere (1 + Int(r x 38), 1 + Int(r x 28)).
  g.world.Cell(30, 20).Occupant = 5;
  // Column and row come first, then the message: 1 + Int(19) is 20 and 1 + Int(14) is 15. That is
  // the starting cell, free again since the first jump.
  g.rng.Script({0.5f, 0.5f, 0.99f});
  p.Effect(EffTeleport, 0, 0, 3020);
  EXPECT_EQ(p.X, 20);
  EXPECT_EQ(p.Y, 15);
  EXPECT_EQ(Log(), (Lines{"Ты внезапно куда-то переместился не по своей воле."}));

  // A cell off the map is no target either.
  g.rng.Script({0.0f, 0.0f, 0.0f});
  p.Effect(EffTeleport, 0, 0, -505);
  EXPECT_EQ(p.X, 1);
  EXPECT_EQ(p.Y, 1);
}

// Here Pow is the radius around the target. Radius 2 gives the 5 x 5 square from 3 to 7, which is
// filled completely, so only the fallback can find a cell. The generator is seeded instead of
// scripted because the number of tries is not fixed.
TEST_F(EffectsTest, TeleportWithARadiusFallsBackToTheWholeLevel) {
  // Every cell of the square around (5, 5) is taken.
  for (int x = 3; x <= 7; ++x)
    for (int y = 3; y <= 7; ++y) g.world.Cell(x, y).Occupant = 9;
  g.rng.Seed(3);
  p.Effect(EffTeleport, 0, 2, 505);
  EXPECT_EQ(g.world.Cell(p.X, p.Y).Occupant, -1);
  EXPECT_FALSE(p.X >= 3 && p.X <= 7 && p.Y >= 3 && p.Y <= 7);
  EXPECT_EQ(g.core.EffectNoticed, 1);
}

TEST_F(EffectsTest, TeleportFailsSealedProtectedOrWithNoFreeCell) {
  const auto sealed = [](test::EffectsWorld& t) {
    t.g.world.Zones.push_back(Zone{.X1 = 15, .Y1 = 10, .X2 = 25, .Y2 = 20, .ZoneType = 5});
    t.g.world.Cell(20, 15).ZoneNo = 1;
  };
  const auto protectedPlayer = [](test::EffectsWorld& t) { t.p.IN_Notele = 1; };
  // Only empty cells are filled, so the player's own mark of -1 survives and no cell inside the
  // walls is free.
  const auto full = [](test::EffectsWorld& t) {
    for (int x = 1; x < 40; ++x)
      for (int y = 1; y < 30; ++y)
        if (t.g.world.Cell(x, y).Occupant == 0) t.g.world.Cell(x, y).Occupant = 7;
  };
  const char* const seen = "Ты на секунду увидел какие-то дальние края, но иллюзия исчезла.";
  const struct {
    const char* name;
    // A plain function pointer works because the lambdas capture nothing. They take the world as
    // an argument, since each case builds its own after they are defined.
    void (*set)(test::EffectsWorld&);
    Integer ef;
    const char* line;  // nullptr: one of the three failure texts
  } cases[] = {
      {"sealed", sealed, 0, seen},
      {"sealed, delayed", sealed, 30, seen},
      {"protected", protectedPlayer, 0, seen},
      {"no free cell", full, 0, nullptr},
  };
  const Lines failures{"Ты на секунду почувствовал себя в другом месте, но наваждение исчезло.", seen,
                       "Ты почувствовал странное ощущение неподвижности."};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::EffectsWorld t;
    c.set(t);
    t.g.rng.Seed(1);
    // Two draws for each try, column and row. At 0.5 both lead to (20, 15), the player's own cell,
    // so in the full level all the random tries fail.
    for (int i = 0; i < 2 * kRandomCellTries; ++i) t.g.rng.Script({0.5f});
    t.p.Effect(EffTeleport, c.ef, 0, 0);
    EXPECT_EQ(t.p.X, 20);
    EXPECT_EQ(t.p.Y, 15);
    // Nothing is queued, even for the delayed case: a sealed zone refuses the teleport at once and
    // not when the delay of 30 would be over.
    EXPECT_EQ(t.g.core.GlobalEvents.UBound(), 0);
    EXPECT_EQ(t.g.core.EffectNoticed, 0);
    const Lines log = t.Log();
    ASSERT_EQ(log.size(), 1u);
    if (c.line != nullptr) EXPECT_EQ(log[0], c.line);
    else EXPECT_NE(std::find(failures.begin(), failures.end(), log[0]), failures.end()) << log[0];
  }
}

// A positive Ef is a delay: the call only warns and queues a PutEffect timer, and the player stays
// put until it fires. Arg2 holds the target, and 0 stands for none.
TEST_F(EffectsTest, DelayedTeleportWhileKnockedDownLandsAndKeepsTheKnockDown) {
  p.GetEffect(EffProne, 5);
  g.rng.Script({0.0f});
  p.Effect(EffTeleport, 30, 0, 0);
  EXPECT_EQ(Log(), (Lines{"Ты чувствуешь себя нестабильно."}));
  TimedEvent* e = Timer(EffTeleport);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Time, 30);
  EXPECT_EQ(e->Arg2, 0);
  EXPECT_EQ(p.X, 20);

  // The timer's call: Effect(13, 0, -1, 0), anywhere on the level.
  g.rng.Script({0.0f, 0.0f, 0.0f});
  // The first two draws of 0 give (1, 1), the lowest cell inside the walls, and the third picks
  // the message.
  FireEvents(g, 30);
  EXPECT_EQ(p.X, 1);
  EXPECT_EQ(p.Y, 1);
  EXPECT_EQ(p.GetEffect(EffProne), 5);  // placed, not walked: nobody got up
  EXPECT_EQ(Log(), (Lines{"Внезапно ты очутился в другом месте."}));
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
}

TEST_F(EffectsTest, ParalysisStartsOnceAndEndsThroughTheClock) {
  g.rng.Script({0.5f, 0.0f});  // the special resistance, the message
  p.Effect(EffParalysed, 20, 0, 0);
  EXPECT_EQ(p.GetEffect(EffParalysed), 40);  // 20 - WI 10 + 30
  EXPECT_EQ(Log(), (Lines{"|gТы парализован!"}));
  EXPECT_EQ(window->statusBars, 1);

  // A second paralysis is dropped before any draw, which the empty script confirms, so repeated
  // hits cannot keep the player held for good.
  p.Effect(EffParalysed, 50, 0, 0);  // never lengthened
  EXPECT_EQ(p.GetEffect(EffParalysed), 40);
  EXPECT_TRUE(g.rng.ScriptEmpty());

  g.rng.Seed(5);
  // Paralysis has no timer of its own to look up: its value of 40 is used up by the passing time,
  // and 100 is more than enough. The text of the ending depends on the seed, so only its colour
  // code is checked.
  PassTime(g, 100);
  EXPECT_EQ(p.GetEffect(EffParalysed), 0);
  const Lines log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("|l")) << log[0];

  // A resistance of 150 always holds, silently; so does knock-down.
  p.ResSpc(2, 150);
  // 150 / 150 is 1 and beats even 0.99. One draw is enough, since a resisted paralysis has no
  // message to pick.
  g.rng.Script({0.99f});
  p.Effect(EffParalysed, 20, 0, 0);
  EXPECT_EQ(p.GetEffect(EffParalysed), 0);
  // Takes the resistance away again, so that the knock-down alone is left to stop the next
  // attempt.
  p.ResSpc(2, -150);
  p.GetEffect(EffProne, 3);
  p.Effect(EffParalysed, 20, 0, 0);
  EXPECT_EQ(p.GetEffect(EffParalysed), 0);
  EXPECT_EQ(Log(), Lines{});
}

TEST_F(EffectsTest, KnockDownByTheContestAndUpAgain) {
  g.rng.Script({0.9f, 0.5f});  // 10^2 / (10^2 + 10^2) does not beat 0.9
  p.Effect(EffProne, 3, 10, 0);
  EXPECT_EQ(p.GetEffect(EffProne), 0);
  EXPECT_EQ(Log(), (Lines{"Ты устоял на ногах."}));

  // The contest is 0.5 again, and this time it beats the draw of 0.1, so the player falls.
  g.rng.Script({0.1f, 0.0f, 0.0f});
  p.Effect(EffProne, 3, 10, 0);
  EXPECT_EQ(p.GetEffect(EffProne), 5);
  EXPECT_EQ(Log(), (Lines{"|kТы рухнул на землю."}));

  p.Effect(EffProne, 10, 50, 0);  // a positive Ef while down does nothing
  EXPECT_EQ(p.GetEffect(EffProne), 5);
  // A negative Ef works the knock-down off: 5 - 4 leaves 1 in silence, and only the step that
  // reaches 0 tells that the player is up.
  p.Effect(EffProne, -4, 0, 0);
  EXPECT_EQ(p.GetEffect(EffProne), 1);
  EXPECT_EQ(Log(), Lines{});
  p.Effect(EffProne, -1, 0, 0);
  EXPECT_EQ(p.GetEffect(EffProne), 0);
  EXPECT_EQ(Log(), (Lines{"Ты поднялся на ноги."}));

  // The same lost contest as at the start, but the message draw is now 0.0 instead of 0.5, which
  // picks the other text.
  g.rng.Script({0.99f, 0.0f});
  p.Effect(EffProne, 3, 10, 0);
  EXPECT_EQ(Log(), (Lines{"Ты удержал равновесие."}));
}

TEST_F(EffectsTest, WeaknessStartsRenewsAndEndsByItsTimer) {
  // Taken before the resisted attempt too, so the last comparison shows that neither a resisted
  // nor an expired weakness leaves anything behind.
  const test::PlayerSnapshot before = Snapshot();
  g.rng.Script({0.99f});
  p.Effect(EffWeakened, 40, 0, 3);  // no power: resisted
  EXPECT_EQ(Log(), (Lines{"Ничего не произошло."}));

  g.rng.Script({0.5f});  // Res(4) 0 / 5 is below it
  p.Effect(EffWeakened, 40, 5, 3);
  EXPECT_EQ(p.GetEffect(EffWeakened), 3);
  // Strength 3 costs twice as much ST, and 3 each of the shown defence value and of the extra
  // damage of both hands.
  EXPECT_EQ(p.Atr(kAtrST, kAtrMagic), -6);
  EXPECT_EQ(p.FakeDE, -3);
  EXPECT_EQ(p.Weapon.Slot(0).ExtraDmg, -3);
  EXPECT_EQ(p.Weapon.Slot(1).ExtraDmg, -3);
  TimedEvent* e = Timer(EffWeakened);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Time, 40);
  // The timer carries the strength with its sign turned, so that its own call takes the weakness
  // back.
  EXPECT_EQ(e->Arg2, -3);

  g.rng.Script({0.5f});
  // Half of the new duration is added, 40 + 21 / 2 in whole numbers, which is 50. The greater
  // strength of 9 is ignored: storing it without applying it would give back more at the end than
  // was taken.
  p.Effect(EffWeakened, 21, 5, 9);  // lengthens only
  EXPECT_EQ(e->Time, 50);
  EXPECT_EQ(p.GetEffect(EffWeakened), 3);
  EXPECT_EQ(Log(), (Lines{"|rТы ослаблен!", "|rТы ослаблен!"}));

  RunOut(EffWeakened);
  EXPECT_EQ(Log(), (Lines{"|pСлабость прошла."}));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EffectsTest, BlindnessAndConfusionApplyTheirFactorsOnceAndGiveThemBack) {
  const struct {
    int id;
    Single factor0, factor2;
    Integer duration;  // Ef 40 with WI 10
    const char* start;
    const char* end;
  } cases[] = {
      {EffBlinded, 0.75f, 0.05f, 124, "|sМрак застелил всё вокруг.", "|yМрак отступил."},
      {EffConfused, 0.625f, 0.25f, 70, "|vУ тебя из глаз искры посыпались.", "|cПеред глазами больше не двоится."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    test::EffectsWorld t;
    const Integer sight = t.p.LOS();
    // The factors go to several weapon slots. Starting from a slot other than 0 shows that the
    // current slot is put back afterwards.
    t.p.Weapon.CW = 1;
    const test::PlayerSnapshot before = t.Snapshot();
    const std::size_t views = t.window->views.size();
    t.g.rng.Script({0.5f, 0.0f, 0.0f});  // special, contest, message
    t.p.Effect(c.id, 40, 0, 0);
    EXPECT_EQ(t.p.GetEffect(c.id), 1);
    EXPECT_EQ(t.p.Weapon.CW, 1);
    EXPECT_EQ(t.p.Weapon.Slot(0).ToHitMod, c.factor0);
    EXPECT_EQ(t.p.Weapon.Slot(2).ToHitMod, c.factor2);
    TimedEvent* e = t.Timer(c.id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Time, c.duration);
    EXPECT_EQ(t.p.LOS(), c.id == EffBlinded ? 2 : sight);

    t.g.rng.Script({0.5f, 0.0f, 0.0f});
    t.p.Effect(c.id, 40, 0, 0);  // longer by half, the factors once
    // 124 becomes 186 and 70 becomes 105. Applying the factor again would turn 0.75 into 0.5625,
    // and a single ending could not undo that.
    EXPECT_EQ(e->Time, c.duration + c.duration / 2);
    EXPECT_EQ(t.p.Weapon.Slot(0).ToHitMod, c.factor0);
    EXPECT_EQ(t.Log(), (Lines{c.start, c.start}));
    EXPECT_EQ(t.window->statusBars, 2);
    // Only blindness changes what is seen, so only it redraws the view, once for each of the two
    // calls. The player has not moved, so the corner is (20 - 8, 15 - 8).
    if (c.id == EffBlinded) {
      ASSERT_EQ(t.window->views.size(), views + 2);
      EXPECT_EQ(t.window->views.back(), (std::pair<Integer, Integer>{12, 7}));
    }

    t.g.rng.Script({0.0f});
    t.RunOut(c.id);
    EXPECT_EQ(t.Log(), Lines{c.end});
    // The comparison has no tolerance, so a hit factor that came back only nearly right would fail
    // here.
    EXPECT_EQ(t.Snapshot(), before);
  }
}

TEST_F(EffectsTest, BlindnessAndConfusionResisted) {
  const struct {
    const char* name;
    int id;
    int special;   // the kind's resistance
    Integer pow;
    Single contest;
    const char* line;
  } cases[] = {
      {"a resistance of 100 leaves no time", EffConfused, 100, 0, 0.0f, "У тебя на секунду закружилась голова."},
      {"150 always holds", EffBlinded, 150, 0, 0.0f, "У тебя на секунду потемнело в глазах."},
      {"willpower wins", EffConfused, 0, 10, 0.9f, "У тебя на секунду закружилась голова."},
  };
  // In the first row the resistance itself does not hold, as 100 / 150 is below 0.99, but it cuts
  // the duration to nothing. In the last row 10^2 / (10^2 + 10^2) is 0.5 and does not beat 0.9.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::EffectsWorld t;
    t.p.ResSpc(c.id == EffBlinded ? 6 : 4, static_cast<Integer>(c.special));
    t.g.rng.Script({0.99f, c.contest});
    t.p.Effect(c.id, 40, c.pow, 0);
    EXPECT_TRUE(t.g.rng.ScriptEmpty());  // both draws, whatever the first gave
    EXPECT_EQ(t.p.GetEffect(c.id), 0);
    EXPECT_EQ(t.Log(), Lines{c.line});
  }
}

TEST_F(EffectsTest, DispelEndsTheHarmfulByArgAndTheHelpfulByPow) {
  g.rng.Script({0.5f});
  p.Effect(EffWeakened, 100, 5, 2);
  p.Effect(EffBrightHalo, 100, 3, 0);
  p.Effect(EffBlessed, 4, 0, 100);
  g.rng.Script({0.5f, 0.5f, 0.5f});
  p.Effect(EffSpeed, -10, 10, 300);
  // Drops the messages of the setup, so that the next check sees only those of the dispel.
  Log();

  // Arg 20 always: weakness, the slowness at the next chunk, the halo; Pow 0 never.
  p.Effect(EffDispel, 0, 0, 20);
  EXPECT_EQ(p.GetEffect(EffWeakened), 0);
  EXPECT_EQ(p.GetEffect(EffBrightHalo), 0);
  EXPECT_EQ(p.GetEffect(EffBlessed), 4);
  // The slowness is not ended on the spot. Its timer is cut to 1, so the speed still reads -10 and
  // no message about it appears yet.
  EXPECT_EQ(Timer(0, "RemSpeed")->Time, 1);
  EXPECT_EQ(p.GetEffect(EffSpeed), -10);
  EXPECT_EQ(Log(), (Lines{"|pСлабость прошла.", "|mТвоё тело перестало светиться."}));

  // One draw for each test, the haste's only after the slowness's failed:
  // 1 + 1 + 1 + 1 + 11 here.
  const auto draws = g.rng.Draws();
  p.Effect(EffDispel, 0, 20, 0);
  EXPECT_EQ(g.rng.Draws() - draws, 15u);
  EXPECT_EQ(p.GetEffect(EffBlessed), 0);
  EXPECT_EQ(g.core.EffectNoticed, 0);  // the last one tried, the fire aura, was not running
}

TEST_F(EffectsTest, CurseHealAndRebuke) {
  ItemKind& K = g.items.ItemKindTable[12];
  K.ItemClass = 0;
  K.Weight = 40;
  K.Identified = 1;
  // All forms of the name are the same, so the title taken below does not depend on how much of
  // the item is known when a message is built.
  K.Name1 = K.UnidName1 = K.Name5 = K.UnidName5 = K.Name2 = K.UnidName2 = "меч";
  g.records.MaterialTable[1].WeightFactor = 1.0f;
  p.Pack.SetCapacity(20);
  p.MaxWeight = 100000;
  ItemRecord sword;
  sword.Kind = 12;
  sword.Count = 1;
  sword.Material = 1;
  sword.Blessing = kBlessed;
  p.Pack.AddItem(g, sword, 0);
  ASSERT_NE(p.Pack.FIP, 0);
  const Integer at = p.Pack.GetFirstItem(p.Pack.FIP);
  const std::string title = ItemTitle(g, p.Pack.GetItem(g, at));

  // The contest sets Pow against this resistance. At 0 a Pow of 10 gives 1 and beats any draw, so
  // the later steps reach the item.
  ASSERT_EQ(p.Res(kResUnholy), 0) << p.Luck();
  g.rng.Script({0.99f});
  p.Effect(EffCurse, 0, 0, 0);  // 0 against 0: resisted
  EXPECT_EQ(Log(), (Lines{"Ты выдержал проклятие"}));

  g.rng.Script({0.0f, 0.0f, 0.1f});  // contest, the item, the blessing's chance
  p.Effect(EffCurse, 0, 10, 0);
  EXPECT_EQ(Log(), (Lines{title + " выдерживает проклятие."}));

  // Only the third draw differs from the call before: at 0.1 the blessing protects the sword, at
  // 0.5 it does not. The sword then goes from blessed straight to cursed, and the player learns
  // its state.
  g.rng.Script({0.0f, 0.0f, 0.5f});
  p.Effect(EffCurse, 0, 10, 0);
  // Read again from the pack, because the record added above is a separate local one.
  const ItemRecord cursed = p.Pack.GetItem(g, at);
  EXPECT_EQ(cursed.Blessing, kCursed);
  EXPECT_TRUE(cursed.Known & kKnowBlessing);
  EXPECT_EQ(Log(), (Lines{"|r" + title + " окружается красным сиянием!"}));
  EXPECT_TRUE(g.rng.ScriptEmpty());

  p.HP(static_cast<Integer>(10 - p.HP()));
  p.Effect(EffHeal, 5, 0, 10);
  // Ef is a fixed amount and Arg a percentage of the maximum: with a maximum of 50, 10 HP become
  // 10 + 5 + 5, which is 20.
  EXPECT_EQ(p.HP(), 15 + RoundEven(p.HPMax() / 10.0));
  p.Effect(EffRebuke, 0, 0, 0);
  EXPECT_EQ(Log(), (Lines{"|mТвои раны заживают!", "Ты что, больной на голову мазохист?"}));
}

TEST_F(EffectsTest, AnyIdAndArgumentsStayInsideTheTablesAndKeepTheSlot) {
  const Integer args[] = {-32768, -5000, -1, 0, 1, 7, 99, 1005, 32767};
  int calls = 0;
  // Ids that stand for no effect handled here, with gaps inside the range and values beyond both
  // ends. None of them may change the player or write a line, whatever the arguments.
  for (int id : {-1, 0, 9, 14, 16, 17, 25, 43, 44, 200, 255, 256}) {
    test::EffectsWorld t;
    const test::PlayerSnapshot before = t.Snapshot();
    for (Integer a : args) t.p.Effect(id, a, a, a);
    EXPECT_EQ(t.Snapshot(), before) << id;
    EXPECT_EQ(t.Log(), Lines{}) << id;
  }
  for (int id = 10; id <= 42; ++id) {
    test::EffectsWorld t;
    t.g.rng.Seed(static_cast<Long>(id));
    // 9 x 9 x 6 argument sets for each id, all on the same player, so that effects pile up on each
    // other. The outcomes are not compared: the calls have to return and leave the current weapon
    // slot as it was.
    for (Integer ef : args)
      for (Integer pow : args)
        for (Integer arg : {Integer{-32768}, Integer{-1}, Integer{0}, Integer{8}, Integer{3005}, Integer{32767}}) {
          t.p.Weapon.CW = 1;
          t.p.Effect(id, ef, pow, arg);
          ++calls;
          ASSERT_EQ(t.p.Weapon.CW, 1) << id;
        }
  }
  EXPECT_GT(calls, 0);
}

TEST_F(EffectsTest, TheClockEndsAKnockDownWithItsMessage) {
  // Set directly, without a fall, so the only line in the log comes from the clock. Which text it
  // is depends on the seed, so only its beginning is compared.
  p.GetEffect(EffProne, 1);
  g.rng.Seed(2);
  PassTime(g, 1000);
  EXPECT_EQ(p.GetEffect(EffProne), 0);
  const Lines log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("Ты ")) << log[0];
}

}  // namespace
}  // namespace mv
