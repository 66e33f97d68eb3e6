// "Regen": the ticks it counts from its own record, the three accumulators
// and their units, the poison steps in place of healing, the food eaten by
// situation, and the damaged numbers a save can bring.
#include "effects/timed_events.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/events.h"
#include "core/game.h"
#include "core/random.h"
#include "player/player.h"
#include "support/monster_game.h"

namespace mv {
namespace {

constexpr int kPoison = EffectId::EffPoisoned;

struct RegenTest : test::MonsterGame {
  PlayerData& p = g.player;

  void SetUp() override {
    MonsterGame::SetUp();
    // HPMax 400: the root is 2, so RegenRate 100 gives 200 a tick.  PPMax 45:
    // the power is 1, so ManaRate 100 gives 100 a tick.
    p.HPMax(400);
    p.HP(-100);
    p.PPMax(45);
    p.PP(-45);
    p.RegenRate = 100;
    p.ManaRate = 100;
    p.HungerRate = 1.0f;
    p.MoveType = 1;
  }

  // Fires the record with its Time at `time` once the chunk has lowered it;
  // the record's Time afterwards.
  Long FireAt(Long time) {
    AddEvent(g, "Regen", time + 1, 0, 0, 0, 0, kGlobalQueue);
    FireEvents(g, 1);
    const Integer k = FindEvent(g, "Regen", 0, 1, kGlobalQueue, 0);
    EXPECT_EQ(k, 1) << "a periodic record stays";
    return k == 0 ? Long{0} : g.core.GlobalEvents[k].Time;
  }
};

TEST_F(RegenTest, CountsTicksFromItsOwnTimeAndMovesOnFiftyEach) {
  struct Case {
    Long time;
    Long ticks;
    Long after;
    Integer zPP;  // 100 a tick, 120 to a point
  };
  // Late by less than 40 counts once; by 40 or more, once more per 40.
  const Case cases[] = {{0, 1, 50, 100},  {-39, 1, 11, 100}, {-40, 2, 60, 80},
                        {-45, 2, 55, 80}, {-79, 2, 21, 80},  {-80, 3, 70, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    g.core.GlobalEvents.items.resize(1);
    p.zHP = 0;
    p.zPP = 0;
    const Long hunger = p.Hunger();
    EXPECT_EQ(FireAt(c.time), c.after);
    EXPECT_EQ(p.zPP, c.zPP);
    EXPECT_EQ(hunger - p.Hunger(), 16 * c.ticks) << "(0 + 2) x 8 a tick, moving";
  }
}

TEST_F(RegenTest, AnAccumulatorAtItsUnitGivesNothingYetOneMoreConverts) {
  test::MonsterFields f;
  f.Tip = test::kOgre;
  f.X = 5;
  f.Y = 5;
  f.HPNow = 10;
  f.HPMaxValue = 50;
  f.RegenRate = 100;
  Place(3, f);
  struct Case {
    Integer zHP, zPP, monsterZ;  // before one tick
    Integer hp, pp, monsterHP;   // gained
    Integer zHPAfter, zPPAfter, monsterZAfter;
  };
  const Case cases[] = {
      {200, 20, 400, 0, 0, 0, 400, 120, 500},
      {201, 21, 401, 1, 1, 1, 1, 1, 1},
      {999, 259, 1399, 2, 2, 2, 399, 119, 499},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zHP);
    g.core.GlobalEvents.items.resize(1);
    p.zHP = c.zHP;
    p.zPP = c.zPP;
    Slot(3).zHP = c.monsterZ;
    const Integer hp = p.HP(), pp = p.PP(), mhp = Slot(3).HP();
    FireAt(0);
    EXPECT_EQ(p.HP() - hp, c.hp);
    EXPECT_EQ(p.PP() - pp, c.pp);
    EXPECT_EQ(Slot(3).HP() - mhp, c.monsterHP);
    EXPECT_EQ(p.zHP, c.zHPAfter);
    EXPECT_EQ(p.zPP, c.zPPAfter);
    EXPECT_EQ(Slot(3).zHP, c.monsterZAfter);
  }
}

TEST_F(RegenTest, ConcentrationAndTheMaximaShapeTheRates) {
  p.HPMax(500);  // 900: root 3
  p.PPMax(45);   // 90: 2^0.8 = 1.741
  g.records.SkillTable[23].Level = 2.9f;  // its whole level, 2, counts 4 each
  p.zHP = 0;
  p.zPP = 0;
  const Integer pp = p.PP();
  FireAt(0);
  EXPECT_EQ(p.zHP, 300);
  // (2 x 4 + 100) x 1.741 = 188: one point, 68 kept.
  EXPECT_EQ(p.PP(), pp + 1);
  EXPECT_EQ(p.zPP, 68);
}

// No root of nothing and no power of a negative: nothing flows.
using RegenWithoutMaxima = test::MonsterGame;

TEST_F(RegenWithoutMaxima, GivesNothing) {
  PlayerData& p = g.player;
  p.PPMax(-45);
  p.RegenRate = 100;
  p.ManaRate = 100;
  p.zHP = 5;
  p.zPP = 5;
  AddEvent(g, "Regen", 1, 0, 0, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  EXPECT_EQ(p.zHP, 5);
  EXPECT_EQ(p.zPP, 5);
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 50);
}

TEST_F(RegenTest, PoisonStepsReplaceHealingButManaAndHungerGoOn) {
  test::MonsterFields f;
  f.Tip = test::kOgre;
  f.X = 5;
  f.Y = 5;
  f.HPNow = 30;
  f.HPMaxValue = 50;
  f.RegenRate = 100;
  f.zHP = 450;
  f.Effects[kPoison] = 10;
  Place(3, f);
  p.GetEffect(kPoison, 10);
  p.zHP = 390;
  const Integer hp = p.HP();
  const Long hunger = p.Hunger();
  FireAt(0);
  EXPECT_EQ(p.HP(), hp - 4) << "one step of 10 poison: 4";
  EXPECT_EQ(p.GetEffect(kPoison), 6);
  EXPECT_EQ(p.zHP, 390) << "no healing";
  EXPECT_EQ(p.zPP, 100);
  EXPECT_EQ(hunger - p.Hunger(), 16);
  EXPECT_EQ(Slot(3).HP(), 25) << "a monster's step of 10 poison: 5";
  EXPECT_EQ(Slot(3).zHP, 450);
}

TEST_F(RegenTest, FoodGoesBySituationAndBurdenAndRoundsHalvesToEven) {
  struct Case {
    const char* what;
    Byte debug;
    Long levelFlags;
    Byte moveType;
    Byte burden;
    Single rate;
    Long time;  // t = 1 - time \ 40
    Long eaten;
  };
  const Case cases[] = {
      {"debug mode whatever the burden", 1, 2, 1, 2, 1.0f, 0, 2},
      {"debug mode, two ticks", 1, 0, 0, 2, 1.0f, -40, 4},
      {"settlement", 0, 2, 1, 1, 1.0f, 0, 9},
      {"standing", 0, 0, 0, 0, 1.0f, 0, 8},
      {"moving", 0, 0, 1, 2, 1.0f, 0, 32},
      {"2.5 rounds to 2", 1, 0, 1, 0, 1.25f, 0, 2},
      {"7.5 rounds to 8", 0, 2, 1, 0, 1.25f, 0, 8},
      {"n x t first: 8 x 3 x 0.1 = 2.4", 0, 0, 0, 0, 0.1f, -80, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.core.GlobalEvents.items.resize(1);
    g.core.DebugMode = c.debug;
    g.world.LevelFlags = c.levelFlags;
    p.MoveType = c.moveType;
    p.BurdenValue = c.burden;
    p.HungerRate = c.rate;
    const Long before = p.Hunger();
    FireAt(c.time);
    EXPECT_EQ(before - p.Hunger(), c.eaten);
  }
}

TEST_F(RegenTest, DamagedNumbersSaturateInsteadOfWrapping) {
  test::MonsterFields f;
  f.Tip = test::kOgre;
  f.X = 5;
  f.Y = 5;
  f.HPNow = 10;
  f.HPMaxValue = 32000;
  f.RegenRate = 32767;
  Place(3, f);
  test::MonsterFields drained = f;
  drained.X = 6;
  drained.RegenRate = -32768;
  drained.zHP = -32000;
  Place(4, drained);

  // Late by far more than any action lasts: counted as 1000 ticks at most.
  p.HPMax(IntegerOf(32767 - Long{p.HPMax()}));
  p.RegenRate = 32767;
  p.ManaRate = 32767;
  const Long time = FireAt(-2000000000);
  EXPECT_EQ(time, -2000000000 + 50 * 1000);
  EXPECT_EQ(p.HP(), p.HPMax());
  EXPECT_GE(p.zHP, 0);
  EXPECT_LT(p.zHP, 400);
  EXPECT_EQ(Slot(3).HP(), 32000);
  EXPECT_GE(Slot(3).zHP, 0);
  EXPECT_LT(Slot(3).zHP, 500);
  EXPECT_EQ(Slot(4).zHP, std::numeric_limits<Integer>::min()) << "drained for ever, never wrapped";

  g.core.GlobalEvents.items.resize(1);
  p.RegenRate = -32768;
  p.zHP = -32000;
  FireAt(0);
  EXPECT_EQ(p.zHP, std::numeric_limits<Integer>::min());
}

}  // namespace
}  // namespace mv
