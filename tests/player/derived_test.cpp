// The player's derived statistics: speed, evasion, shield, the armour
// factor, burden and hunger stages, resistances, luck, effects and the
// weapon numbers as the player knows them.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "player/player.h"
#include "player_support.h"

namespace mv {
namespace {

// Indices into the player's effects, used with the two-argument GetEffect, which adds straight to
// the stored value.
constexpr int kEffParalysed = 18, kEffProne = 19, kEffSpeed = 20, kEffConfused = 23, kEffHardSkin = 29,
              kEffEntangled = 39;

struct DerivedTest : ::testing::Test, test::PlayerGame {};

// The sum is made first and the floor applied last: 95 - 40 - 50 = 5 reads 20. The hidden 5 is not
// lost to the floor, as the next change shows.
TEST_F(DerivedTest, SpeedSumsItsPartsAndNeverFallsBelowTwenty) {
  p.Speed(95);
  EXPECT_EQ(p.Speed(), 95);
  p.MaxWeight = 10;
  p.Weight(11);  // overloaded: -40
  EXPECT_EQ(p.Speed(), 55);
  p.GetEffect(kEffSpeed, -50);  // slowed
  EXPECT_EQ(p.Speed(), 20);
  // Added to the -50 already stored, so the effect becomes 30: 95 - 40 + 30 = 85.
  p.GetEffect(kEffSpeed, 80);
  EXPECT_EQ(p.Speed(), 85);
}

TEST_F(DerivedTest, EvasionFromDodgeArmourCrowdingAndHelplessness) {
  // Dodge is scaled by the armour and crowding factors and cut to a whole number, then 6 and the
  // items' part are added. Three neighbours count as two: 2^1.4 x 0.045 is about 0.119, so 20 x
  // 0.881 gives 17 and the result is 23. Halvings follow, 26 to 13 to 6, and the floor of 4 comes
  // last: 6 / 2 = 3 reads 4. Paralysis bypasses all of this with a fixed 6.
  const struct {
    const char* what;
    Integer dodge, penalty, mod;
    Byte surround;
    bool talent;
    int prone, entangled, paralysed;
    Integer expected;
  } cases[] = {
      {"dodge alone", 20, 0, 0, 0, false, 0, 0, 0, 26},
      {"one neighbour crowds nobody", 20, 0, 0, 1, false, 0, 0, 0, 26},
      {"three crowd: 1 - 2^1.4 x 0.045", 20, 0, 0, 3, false, 0, 0, 0, 23},
      {"three with the talent: 1 - 0.035", 20, 0, 0, 3, true, 0, 0, 0, 25},
      {"armour factor 0.65 of 100 in single precision", 100, 5, 0, 0, false, 0, 0, 0, 71},
      {"the items' part", 20, 0, 10, 0, false, 0, 0, 0, 36},
      {"knocked down: half", 20, 0, 0, 0, false, 5, 0, 0, 13},
      {"knocked down and entangled: each halving truncates", 20, 0, 0, 0, false, 5, 5, 0, 6},
      {"paralysed: 6 whatever else", 100, 0, 50, 0, false, 5, 0, 5, 6},
      {"never below 4", 0, 0, 0, 0, false, 5, 0, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::PlayerGame t;
    // The dodge part is read from this skill's derived number, so it is set directly without
    // training the skill.
    t.g.records.SkillTable[15].Derived1 = c.dodge;
    t.g.records.TalentTable[9].Learned = c.talent ? 1 : 0;
    t.p.ArmorPenalty(c.penalty);
    // The setter adds the items' part; the getter of the same name computes the whole evasion.
    t.p.Evasion(c.mod);
    t.p.Surround = c.surround;
    t.p.GetEffect(kEffProne, static_cast<Integer>(c.prone));
    t.p.GetEffect(kEffEntangled, static_cast<Integer>(c.entangled));
    t.p.GetEffect(kEffParalysed, static_cast<Integer>(c.paralysed));
    EXPECT_EQ(t.p.Evasion(), c.expected);
  }
}

TEST_F(DerivedTest, TheArmourFactorFollowsThePenaltyPoints) {
  // Seen through the dodge part of evasion: Int(100 x factor) + 6.
  const struct {
    Integer points, evasion;
  } cases[] = {
      {0, 106}, {1, 96}, {5, 71}, {20, 6}, {25, 6},
      {-3, 106},  // points below 0 count as none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    test::PlayerGame t;
    t.g.records.SkillTable[15].Derived1 = 100;
    t.p.ArmorPenalty(c.points);
    // The getter returns the points as stored, even -3. They are limited inside the factor and not
    // when they are set, so that later changes still add up correctly.
    EXPECT_EQ(t.p.ArmorPenalty(), c.points);
    EXPECT_EQ(t.p.Evasion(), c.evasion);
  }
}

TEST_F(DerivedTest, ShieldScalesWithSkillAndBlockReadiness) {
  // Readiness enters as K = Blocks / 5, cut toward zero, and the value is scaled by K x K / 225.
  // 75 gives K 15 and the full value; 74 gives 30 x 196 / 225 = 26.1, read as 26. The square drops
  // the sign, so -20 still gives 30 x 16 / 225 = 2. The halving for confusion rounds 12.5 to the
  // even 12.
  const struct {
    const char* what;
    Integer skill, value, blocks;
    int confused, prone;
    Integer expected;
  } cases[] = {
      {"full readiness", 0, 30, 75, 0, 0, 30},
      {"74 uses K 14: 196/225", 0, 30, 74, 0, 0, 26},
      {"-20 uses K -4: 16/225", 0, 30, -20, 0, 0, 2},
      {"-4 to 4 gives nothing", 0, 30, 4, 0, 0, 0},
      {"the skill adds per cent", 50, 30, 75, 0, 0, 45},
      {"confused: half, halves to even", 0, 25, 75, 5, 0, 12},
      {"knocked down: nothing", 0, 30, 75, 0, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::PlayerGame t;
    t.g.records.SkillTable[13].Derived1 = c.skill;
    t.p.ShieldEV = c.value;
    t.p.Blocks = c.blocks;
    t.p.GetEffect(kEffConfused, static_cast<Integer>(c.confused));
    t.p.GetEffect(kEffProne, static_cast<Integer>(c.prone));
    EXPECT_EQ(t.p.Shield(), c.expected);
  }
  // The sheet shows the shield as the player knows it.
  p.ShieldEV = 30;
  p.FakeSHEV = 10;
  // In this mode Shield reads FakeSHEV, 10, in place of the real 30 set above.
  g.core.FakeStatsMode = 1;
  EXPECT_EQ(p.Shield(), 10);
}

TEST_F(DerivedTest, BurdenStagesAtTheirBoundaries) {
  // MaxWeight 643 (strength 10): burdened above Int(643 x 0.66) = 424.
  const struct {
    Long weight;
    Byte stage;
    Integer speed;
  } steps[] = {
      {424, 0, 100}, {425, 1, 85}, {643, 1, 85}, {644, 2, 60}, {643, 1, 85},
      {1000, 2, 60}, {424, 0, 100}, {700, 2, 60}, {0, 0, 100},
  };
  p.Speed(100);
  p.MaxWeight = 643;
  int bars = window->statusBars;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.weight);
    // Weight takes a change, so the difference from the present weight is passed.
    p.Weight(s.weight - p.Weight());
    EXPECT_EQ(p.Weight(), s.weight);
    EXPECT_EQ(p.BurdenValue, s.stage);
    EXPECT_EQ(p.Speed(), s.speed);
    // The panel is refreshed once per call, also where the stage stays the same, as from 425 to
    // 643.
    EXPECT_EQ(window->statusBars, ++bars);
  }
  EXPECT_EQ(TakeLog(), "");  // the panel shows the stage; nothing is printed
}

TEST_F(DerivedTest, HungerBandsTheirMessagesAndSpeed) {
  // The bands are: starving up to 0, hungry from 1 to 1000, normal from 1001 to 4999, satiated
  // from 5000, and stuffed above that. Satiated costs 6 speed and stuffed 12; the lower bands cost
  // nothing. The change is the difference between two bands, so stuffed to satiated gives back 6.
  // Messages belong to the band entered, except that starving repeats its own on each call.
  const struct {
    const char* what;
    Long from, to;
    Byte gender;
    const char* message;
    Integer speedChange;
  } cases[] = {
      {"satiated to stuffed", 5000, 7000, 0, "Ты окончательно наелся.\r\n", -6},
      {"normal to stuffed", 4999, 7000, 0, "Ты наелся.\r\n", -12},
      {"normal to stuffed, female", 4999, 7000, 1, "Ты наелась.\r\n", -12},
      {"normal to satiated", 4999, 5000, 0, "Ты наелся.\r\n", -6},
      {"stuffed back to normal", 7000, 3000, 0, "", 12},
      {"stuffed to satiated", 7000, 6500, 0, "", 6},
      {"within satiated", 6000, 6200, 0, "", 0},
      {"within stuffed", 7000, 9000, 0, "", 0},
      {"hungry to normal", 1000, 1500, 0, "Ты полностью утолил голод.\r\n", 0},
      {"hungry to normal, female", 1000, 1500, 1, "Ты полностью утолила голод.\r\n", 0},
      {"within normal", 1001, 1500, 0, "", 0},
      {"normal to hungry", 1001, 1000, 0, "Ты проголодался.\r\n", 0},
      {"satiated to hungry", 6000, 500, 0, "Ты проголодался.\r\n", 6},
      {"starving to hungry", 0, 1, 0, "Теперь ты только немного голоден.\r\n", 0},
      {"within hungry", 500, 400, 0, "", 0},
      {"stuffed to starving", 7000, -100, 0, "Ты умираешь от голода!\r\n", 12},
      {"starving, every call", -100, -50, 0, "Ты умираешь от голода!\r\n", 0},
      {"-699 still lives", -600, -699, 0, "Ты умираешь от голода!\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::PlayerGame t;
    t.p.Gender = c.gender;
    t.p.Speed(100);
    t.p.Hunger(c.from - t.p.Hunger());
    // Getting to the starting point may itself cross a band and print, so that text is dropped.
    // Speed is read after this too, as the starting band may already slow the player.
    t.TakeLog();
    const Integer speed = t.p.Speed();
    const int bars = t.window->statusBars;
    t.p.Hunger(c.to - c.from);
    EXPECT_EQ(t.p.Hunger(), c.to);
    EXPECT_EQ(t.TakeLog(), c.message);
    EXPECT_EQ(t.p.Speed() - speed, c.speedChange);
    EXPECT_EQ(t.window->statusBars, bars + 1);
    EXPECT_NE(t.g.core.InputState, kInputGameOver);
  }
}

TEST_F(DerivedTest, StarvationEndsTheGameAndASuddenLossIsItsOwnCause) {
  // Death comes at -700: -500 - 200 reaches it exactly, while -699 is still alive in the test
  // above. The cause depends on the size of the final loss alone: up to 200 it is 13, from 201 on
  // it is 14, wherever the player started.
  const struct {
    Long from, loss;
    Integer cause;
  } cases[] = {{-500, 200, 13}, {-499, 201, 14}, {-450, 250, 14}, {5000, 6000, 14}, {-699, 1, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " - " << c.loss);
    test::PlayerGame t;
    t.p.Hunger(c.from - t.p.Hunger());
    t.TakeLog();
    t.p.Hunger(-c.loss);
    EXPECT_EQ(t.g.core.InputState, kInputGameOver);
    EXPECT_EQ(t.g.core.DeathCause, c.cause);
    EXPECT_EQ(t.TakeLog(), "Ты умер от голода...\r\n");
  }
}

TEST_F(DerivedTest, HungerGivenZeroRedrawsThePanelOnly) {
  // 4500 - 4600 = -100. Starving is the band that prints on each nonzero change, so it is the one
  // where a zero change must be shown to stay silent.
  p.Hunger(-4600);  // starving
  TakeLog();
  const int bars = window->statusBars;
  p.Hunger(0);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(window->statusBars, bars + 1);
}

TEST_F(DerivedTest, ResistancesAddTheirPartsAndHardenedSkinCountsForTheBody) {
  p.Res(1, 10);
  p.Res(4, 10);
  p.Res(9, 3);
  p.ResSpc(5, 40);
  p.ResSpc(5, -15);
  // Hard skin is added when a resistance is read, not stored in the table: 10 + 7 = 17 for index
  // 1. Indices 4, 9 and 10 leave it out.
  p.GetEffect(kEffHardSkin, 7);
  EXPECT_EQ(p.Res(1), 17);
  EXPECT_EQ(p.Res(4), 10);  // magic ignores the skin
  EXPECT_EQ(p.Res(9), 3);
  EXPECT_EQ(p.Res(10), 0);
  EXPECT_EQ(p.Res(0), 7);   // index 0 has no base of its own
  EXPECT_EQ(p.Res(5), 7);
  // Both changes add up, 40 - 15 = 25, and the skin has no part in this second table.
  EXPECT_EQ(p.ResSpc(5), 25);
  EXPECT_EQ(p.Res(11), 0);  // outside the table
  EXPECT_EQ(p.ResSpc(0), 0);
  p.Res(11, 5);
  p.ResSpc(7, 5);
}

TEST_F(DerivedTest, LuckRaisesTheCriticalRateOfTheThreeWeaponSlotsAndKeepsTheCurrentSlot) {
  // Slot 3 is among the starting slots because luck does not touch it; the slot must be restored
  // from there as well.
  for (Byte cw : {0, 1, 3}) {
    SCOPED_TRACE(static_cast<int>(cw));
    test::PlayerGame t;
    t.p.Weapon.CW = cw;
    t.p.Luck(5);
    t.p.Luck(-2);
    EXPECT_EQ(t.p.Luck(), 3);
    // Has to come before the loop below, which changes the current slot itself.
    EXPECT_EQ(t.p.Weapon.CW, cw);
    for (Byte slot = 0; slot < 4; ++slot) {
      t.p.Weapon.CW = slot;
      EXPECT_EQ(t.p.Weapon.CritRate(), slot < 3 ? 3 : 0) << static_cast<int>(slot);
    }
  }
}

TEST_F(DerivedTest, EffectsAddWithinTheirRange) {
  p.GetEffect(22, 5);
  p.GetEffect(22, -2);
  EXPECT_EQ(p.GetEffect(22), 3);
  // 14 and 43 lie outside the accepted range: the change is dropped and the read gives 0, with no
  // other effect altered by mistake.
  p.GetEffect(14, 5);
  p.GetEffect(43, 5);
  EXPECT_EQ(p.GetEffect(14), 0);
  EXPECT_EQ(p.GetEffect(43), 0);
}

TEST_F(DerivedTest, KnownDamageAddsTheItemBonusToTheHandsOnly) {
  p.FakeDE = 3;
  // Filled with values the call should not return, so the results below prove that the outputs
  // were written.
  Integer lo = -1, hi = -1;
  Byte type = 99;
  for (Byte slot = 0; slot < 4; ++slot) {
    p.Weapon.CW = slot;
    // The setter acts on the current slot, which is why CW is moved through all four first.
    p.Weapon.DmgMod(1.5f);
  }
  p.Weapon.CW = 0;
  p.FakeDamage(0, lo, hi, type);
  // The hands have no damage of their own here, so the bonus alone is scaled: 3 x 1.5 = 4.5, and a
  // half goes to the even 4.
  EXPECT_EQ(lo, 4);  // Round(4.5): halves to even
  EXPECT_EQ(hi, 4);
  p.FakeDamage(1, lo, hi, type);  // the extra components are shown as stored
  EXPECT_EQ(lo, 0);
  p.Weapon.CW = 2;
  // The factor of 1.5 is set for this slot too, so a bonus added by mistake would show as 4.
  p.FakeDamage(0, lo, hi, type);  // the launcher's bounds without the bonus
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  // Slot 3 has no item behind it: nothing is shown or hidden there.
  p.Weapon.CW = 3;
  lo = hi = -1;
  type = 99;
  p.FakeDamage(0, lo, hi, type);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(p.FTH(), 0);
  EXPECT_EQ(p.Weapon.CW, 3);
}

TEST_F(DerivedTest, AnAbilityWithoutASkillReadsLevelZero) {
  // If skill 0 were used as an index, ability 1 would gain from this level and no longer equal
  // ability 2, whose skill 5 is untrained.
  g.records.SkillTable[0].Level = 9.0f;  // the unused element must not count
  g.records.AbilityTable[1].Skill = 0;
  g.records.AbilityTable[1].Level = 1;
  g.records.AbilityTable[2].Skill = 5;
  g.records.AbilityTable[2].Level = 1;
  EXPECT_EQ(p.SpellPower(1, 0), p.SpellPower(2, 0));
  EXPECT_EQ(p.SpellPower(1, 1), p.SpellPower(1, 0) - 6);  // from a book
  EXPECT_EQ(p.SpellPower(99, 0), p.SpellPower(0, 0));     // no such ability: an empty one
}

TEST_F(DerivedTest, FailRateFromPowerArmourRecentLossesAndCrowding) {
  // Ability 1 of level 1 with nothing behind it has power 7 (1 from a book):
  // 132 - 2 + Round(7 x 1.7) = 142, softly capped above 135 to 139.
  const struct {
    const char* what;
    Byte mode;
    Integer armorFail, hpLost;
    Byte surround;
    Integer concentration2;
    int confused;
    Integer expected;
  } cases[] = {
      {"above the soft cap", 0, 0, 0, 0, 0, 0, 139},
      {"worn armour", 0, 10, 0, 0, 0, 0, 132},
      {"a book ignores the armour", 1, 10, 0, 0, 0, 0, 132},
      {"recent losses: Int(10 x 1.1)", 0, 0, 10, 0, 0, 0, 131},
      {"one neighbour: Round(2 + 5)", 0, 0, 0, 1, 0, 0, 135},
      {"concentration adds", 0, 12, 0, 0, 5, 0, 135},
      {"never below 1", 0, 500, 0, 0, 0, 0, 1},
      {"confused: 1", 0, 0, 0, 0, 0, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::PlayerGame t;
    t.g.records.AbilityTable[1].Level = 1;
    // Concentration is paired with an armour value of 12 in its row, 142 - 12 + 5 = 135, so that
    // the soft cap does not blur the 5 it adds.
    t.g.records.SkillTable[23].Derived2 = c.concentration2;
    t.p.ArmorFail = c.armorFail;
    t.p.HPLost = c.hpLost;
    t.p.Surround = c.surround;
    t.p.GetEffect(kEffConfused, static_cast<Integer>(c.confused));
    EXPECT_EQ(t.p.FailRate(1, c.mode), c.expected);
  }
}

}  // namespace
}  // namespace mv
