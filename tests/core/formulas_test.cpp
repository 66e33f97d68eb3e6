/*
 * Checks the combat and learning formulas against tables of worked results: damage after armour,
 * critical hits, the wording of an attack and the rate at which a skill grows. Where chance plays
 * a part, a test scripts one random value, calls the formula, then compares both the result and
 * the number of draws taken. A scripted value the formula left unused is drawn off before the next
 * row, which would otherwise receive it. The armour sweep and the skill rates run without a
 * script.
 */
#include "core/formulas.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "support/test_game.h"

namespace mv {
namespace {

// g refers into tg, so tg must stay declared first: members are built in declaration order.
// googletest builds a new fixture for each TEST_F, so a table changed in one test does not reach
// the next.
struct FormulasTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
};

// The rows for a roll of 20 trace the curve: 8 armour takes off 8, the next 12 only 6 more, and 41
// still lets 1 through where 42 stops the blow. Armour comes after the roll: 1..20 with the top
// draw gives 20, then 12 behind 8 armour.
TEST_F(FormulasTest, RollDamageArmourCurve) {
  const struct {
    Integer dmin, dmax, armour;
    // 0.99999994f is the largest Single below 1, so it shows that the top of the range is reached
    // and not passed: 1 + Int(0.99999994 * 20) = 20.
    Single draw;  // used only when dmax != dmin
    Integer expected;
    std::uint64_t draws;
  } cases[] = {
      {5, 5, 0, 0.0f, 5, 0},     // a fixed roll draws nothing
      {10, 10, 4, 0.0f, 6, 0},   // within 40 %: absorbed point for point
      {10, 10, 5, 0.0f, 6, 0},   // N(0.6 * 10) - N(0.5) = 6 - 0
      {10, 10, 30, 0.0f, 0, 0},  // c 13, r 6 -> m 3, c 5: below 0
      {10, 10, -4, 0.0f, 11, 0}, // 2.5 % more per point of negative armour
      {2, 2, -10, 0.0f, 2, 0},   // 2.5 rounds to even
      {6, 6, -10, 0.0f, 8, 0},   // 7.5 rounds to even
      {20, 20, 8, 0.0f, 12, 0},
      {20, 20, 20, 0.0f, 6, 0},
      {20, 20, 41, 0.0f, 1, 0},
      {20, 20, 42, 0.0f, 0, 0},
      {1, 20, 0, 0.0f, 1, 1},
      {1, 20, 0, 0.99999994f, 20, 1},
      {3, 8, 0, 0.5f, 6, 1},     // 3 + Int(0.5 * 6)
      {1, 20, 8, 0.99999994f, 12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dmin << ".." << c.dmax << " armour " << c.armour);
    g.rng.Script({c.draw});
    const auto before = g.rng.Draws();
    EXPECT_EQ(RollDamage(g, c.dmin, c.dmax, c.armour), c.expected);
    // The draw count matters as much as the damage: one draw too many or too few would shift the
    // values that later callers get from the generator.
    EXPECT_EQ(g.rng.Draws() - before, c.draws);
    // Leave no scripted value behind for the next case.
    if (!g.rng.ScriptEmpty()) g.rng.Rnd();
  }
}

TEST_F(FormulasTest, ArmourCurveFallsSmoothlyToZero) {
  for (Long d = 1; d <= 60; ++d) {
    SCOPED_TRACE(testing::Message() << "roll " << d);
    Integer last = ArmourReduce(d, 0);
    EXPECT_EQ(last, d);
    for (Integer a = 1; a <= 200; ++a) {
      const Integer now = ArmourReduce(d, a);
      EXPECT_LE(now, last) << "armour " << a;
      // Together with the check above, one more point of armour takes off 0 or 1, so rounding may
      // neither skip a value nor raise the damage.
      EXPECT_GE(now, last - 1) << "armour " << a;
      EXPECT_GE(now, 0);
      last = now;
    }
    EXPECT_EQ(last, 0);
  }
}

TEST_F(FormulasTest, CriticalModByDamageType) {
  const struct {
    const char* name;
    Byte type;
    // 0.49 and 0.5 for pierce, 0.29 and 0.3 for slash, stand on either side of the chance: a draw
    // equal to the limit is no weak spot.
    Single draw;
    Single mult;
    Integer armour;
    Long flags;
    std::uint64_t draws;
  } cases[] = {
      {"crush", kDamageCrush, 0.0f, 2.25f, 7, kHitCritical, 0},
      {"pierce weak spot", kDamagePierce, 0.49f, 1.5f, 0, kHitCritical | kHitArmourIgnored, 1},
      {"pierce", kDamagePierce, 0.5f, 1.9f, 7, kHitCritical, 1},
      {"slash weak spot", kDamageSlash, 0.29f, 1.5f, 0, kHitCritical | kHitArmourIgnored, 1},
      {"slash", kDamageSlash, 0.3f, 2.0f, 7, kHitCritical, 1},
      {"fire", 4, 0.0f, 2.0f, 7, kHitCritical, 0},
      {"type 0", 0, 0.0f, 2.0f, 7, kHitCritical, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.rng.Script({c.draw});
    const auto before = g.rng.Draws();
    Single mult = 1.0f;
    // Not 0, so that a weak spot, which clears the armour, can be told from a plain critical,
    // which leaves it.
    Integer armour = 7;
    Long flags = 8;  // bits of the caller's own stay
    CriticalMod(g, c.type, mult, armour, flags);
    EXPECT_FLOAT_EQ(mult, c.mult);
    EXPECT_EQ(armour, c.armour);
    EXPECT_EQ(flags, c.flags | 8);
    EXPECT_EQ(g.rng.Draws() - before, c.draws);
    if (!g.rng.ScriptEmpty()) g.rng.Rnd();
  }
}

// Types with two wordings take one draw, and the limit itself already gives the second: 0.74 and
// 0.75 for type 0. Types with one wording must take none, and numbers outside 0..14 fall back to
// the error text. Strings are compared whole, so the backslash markers and the trailing space of
// type 11 count.
TEST_F(FormulasTest, AttackVerbWordingAndDraws) {
  const std::string t = "тебя";
  const struct {
    Integer type;
    Single draw;
    std::string expected;
    std::uint64_t draws;
  } cases[] = {
      {0, 0.74f, "ударил\\а тебя", 1},
      {0, 0.75f, "стукнул\\а тебя", 1},
      {1, 0.9f, "укусил\\а тебя", 0},
      {2, 0.59f, "поцарапал\\а тебя", 1},
      {2, 0.6f, "ударил\\а тебя когтями", 1},
      {3, 0.49f, "укусил\\а тебя", 1},
      {3, 0.5f, "ударил\\а тебя когтями", 1},
      {4, 0.49f, "ударил\\а тебя хвостом", 1},
      {4, 0.5f, "хлестнул\\а тебя хвостом", 1},
      {5, 0.9f, "ужалил\\а тебя", 0},
      {6, 0.9f, "коснул\\с тебя", 0},
      {7, 0.9f, "ударил\\а тебя клешнёй", 0},
      {8, 0.49f, "ударил\\а тебя щупальцем", 1},
      {8, 0.5f, "хлестнул\\а тебя щупальцем", 1},
      {9, 0.9f, "пнул\\а тебя", 0},
      {10, 0.49f, "ударил\\а тебя рогами", 1},
      {10, 0.5f, "боднул\\а тебя", 1},
      {11, 0.9f, "схватил\\а тебя ", 0},
      {12, 0.9f, "укусил\\а тебя жвалами", 0},
      {13, 0.49f, "уколол\\а тебя веткой", 1},
      {13, 0.5f, "хлестнул\\а тебя веткой", 1},
      {14, 0.49f, "ударил\\а тебя бивнями", 1},
      {14, 0.5f, "боднул\\а тебя бивнями", 1},
      {15, 0.9f, "пукнул\\а в тебя |r(ОШИБКА!!!)", 0},
      {-1, 0.9f, "пукнул\\а в тебя |r(ОШИБКА!!!)", 0},
      {-32768, 0.9f, "пукнул\\а в тебя |r(ОШИБКА!!!)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " draw " << c.draw);
    g.rng.Script({c.draw});
    const auto before = g.rng.Draws();
    EXPECT_EQ(AttackVerb(g, t, c.type), c.expected);
    EXPECT_EQ(g.rng.Draws() - before, c.draws);
    if (!g.rng.ScriptEmpty()) g.rng.Rnd();
  }
}

// The rows fit base / 5000 divided by 1 + Int(level / 4): 1000 gives 0.2, 0.1 and 0.0667 at levels
// 0, 4 and 8. A base under 800 is first averaged with 800, so 600 and 601 both count as 700.
TEST_F(FormulasTest, SkillRate) {
  const struct {
    const char* name;
    Integer base;
    Integer a1, a2;
    Byte w1, w2;
    Single level;
    Byte skill;
    Single expected;
  } cases[] = {
      {"level 0", 1000, 30, 30, 2, 1, 0.0f, 1, 0.2f},
      {"level 4", 1000, 30, 30, 2, 1, 4.0f, 1, 0.1f},
      // The divisor steps every fourth whole level: 1..3 learn as fast as 0.
      {"level 3 and a bit", 1000, 30, 30, 2, 1, 3.99f, 1, 0.2f},
      {"level 1", 1000, 30, 30, 2, 1, 1.0f, 1, 0.2f},
      {"level 7", 1000, 30, 30, 2, 1, 7.5f, 1, 0.1f},
      {"level 8 rounds to 4 places", 1000, 30, 30, 2, 1, 8.0f, 1, 0.0667f},
      {"attributes above 30", 1000, 40, 20, 3, 1, 0.0f, 1, 0.2004f},   // s 20 -> v 1002
      {"attribute below 30", 1000, 29, 30, 5, 0, 0.0f, 1, 0.1998f},    // Int(-0.5) = -1
      {"low base pulled toward 800", 600, 30, 30, 2, 1, 0.0f, 1, 0.14f},
      {"odd low base truncates", 601, 30, 30, 2, 1, 0.0f, 1, 0.14f},
      {"magic school level 0", 1000, 30, 30, 2, 1, 0.0f, 26, 0.15f},
      {"magic school level 1.9", 1000, 30, 30, 2, 1, 1.9f, 32, 0.15f},
      {"magic school level 2", 1000, 30, 30, 2, 1, 2.0f, 29, 0.2f},
      {"last plain skill", 1000, 30, 30, 2, 1, 0.0f, 25, 0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SkillLearning rec;
    rec.Attr1 = 0;
    rec.Weight1 = c.w1;
    rec.Attr2 = 3;
    rec.Weight2 = c.w2;
    rec.Base = c.base;
    rec.Level = c.level;
    EXPECT_FLOAT_EQ(SkillRate(rec, c.a1, c.a2, c.skill), c.expected);
    // The same through the player's attribute totals: the base alone is not
    // what counts, the equipment's part is added.
    PlayerData& p = g.player;
    // The third argument is a change, not a new value, hence the subtraction of what is there from
    // the row before. For a1 = 40, slot 2 becomes 99 and slot 3 becomes -59, and slot 1 reads
    // their sum, 40.
    p.Atr(0, 2, static_cast<Integer>(99 - p.Atr(0, 2)));
    p.Atr(0, 3, static_cast<Integer>(c.a1 - 99 - p.Atr(0, 3)));
    p.Atr(3, 2, static_cast<Integer>(c.a2 - p.Atr(3, 2)));
    ASSERT_EQ(p.Atr(0, 1), c.a1);
    EXPECT_FLOAT_EQ(SkillRate(g, rec, c.skill), c.expected);
    // And by skill code, from the skill table.
    Skill& s = g.records.SkillTable[c.skill];
    s.Attr1 = 0;
    s.Weight1 = c.w1;
    s.Attr2 = 3;
    s.Weight2 = c.w2;
    s.Base = c.base;
    s.Level = c.level;
    EXPECT_FLOAT_EQ(SkillRate(g, Integer{c.skill}), c.expected);
  }
  // No skill, no rate.
  for (Integer code : {Integer{0}, Integer{33}, Integer{-1}}) EXPECT_EQ(SkillRate(g, code), 0.0f) << code;
}

}  // namespace
}  // namespace mv
