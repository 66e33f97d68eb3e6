// Experience: the curve, gains and losses, and the level-ups with their
// rewards and the typed attribute question, played in the headless window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "player/player.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

using Lines = std::vector<std::string>;

const std::string kNewLevel = "|yПолучен новый уровень!";
// The abbreviations stand in the order of the attribute ids, so СЛ is 0 and ВС is 7, matching the
// digits offered beside them.
const std::string kQuestion = "Какой атрибут улучшить? (СЛ, УМ, ВЛ, ЛВ, ВН, БС, МА, ВС или цифры 0-7)";
// Logged when an answer is refused; the question then follows a second time.
const std::string kPuzzled = "Ничего не понимаю!";

// The multiplier scales the level's need before rounding, so level 1 asks 131 x 2.0 = 262. The
// result is held between 1 and 32767, the largest 16-bit value, so a zero, negative or very steep
// curve still gives a need that a gain can be counted against.
TEST(ExperienceNeed, FollowsTheCurveAndStaysUsable) {
  const struct {
    int level;
    Single mod;
    Integer need;
  } cases[] = {
      {1, 1.0f, 131}, {2, 1.0f, 209}, {3, 1.0f, 310}, {4, 1.0f, 430}, {5, 1.0f, 567},
      {6, 1.0f, 720}, {10, 1.0f, 1469}, {1, 2.0f, 262}, {1, 0.5f, 66},  // 65.5 to even
      {1, 0.0f, 1},      // a curve of 0 would level up for ever
      {1, -1.0f, 1},     // nor may a damaged multiplier give a negative need
      {100, 1.0f, 32767},  // 50717 does not fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " mod " << c.mod);
    EXPECT_EQ(ExperienceNeed(c.level, c.mod), c.need);
  }
}

struct ExperienceTest : test::Growth {
  // The caption reads as points gathered, then the level's need in brackets. Expa counts down, so
  // the first number is the need minus Expa: with 100 left of 131 it is "31(131)", and after a
  // loss it can be negative.
  std::string ExpText() { return g.ui.ExpText->Caption(); }
  std::string LevelText() { return g.ui.LevelText->Caption(); }
};

// A gain lowers Expa and a loss raises it, without ever taking a level away. An expGain of 10
// makes a gain half as large again, so 20 becomes 30 and 131 falls to 101. Half resistance turns a
// loss of 51 into 25, not 26. The last row shows that an Expa of 0 does not trigger a level-up by
// itself when the change is 0.
TEST_F(ExperienceTest, GainsAndLossesWithinALevel) {
  const struct {
    const char* name;
    Integer expa, delta, drainRes;
    Byte expGain;
    Integer expaAfter;
    const char* expText;
    bool lessMessage;
  } cases[] = {
      {"nothing only redraws", 131, 0, 0, 0, 131, "0(131)", false},
      {"a gain", 131, 31, 0, 0, 100, "31(131)", false},
      {"the experience bonus", 131, 20, 0, 10, 101, "30(131)", false},
      {"the bonus rounds to even", 131, 1, 0, 10, 129, "2(131)", false},  // 1.5
      {"a loss raises the need", 131, -50, 0, 0, 181, "-50(131)", true},
      {"half resisted", 131, -51, 50, 0, 156, "-25(131)", true},
      {"fully resisted", 131, -50, 100, 0, 131, "0(131)", false},
      {"resistance above 100 never gains", 131, -50, 150, 0, 131, "0(131)", false},
      {"a negative resistance deepens a loss", 131, -10, -50, 0, 146, "-15(131)", true},
      {"nothing on an empty need", 0, 0, 0, 0, 0, "131(131)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    p.Level = 1;
    p.Expa = c.expa;
    p.IN_ExpGain = c.expGain;
    // The two-argument call adds to the resistance, so the difference to the present value is
    // passed to land exactly on drainRes. The player is shared by all rows, and a plain value
    // would pile up from row to row.
    p.ResSpc(5, static_cast<Integer>(c.drainRes - p.ResSpc(5)));
    p.XP(c.delta);
    EXPECT_EQ(p.Level, 1);
    EXPECT_EQ(p.Expa, c.expaAfter);
    EXPECT_EQ(ExpText(), c.expText);
    EXPECT_EQ(LevelText(), "1");
    EXPECT_EQ(Log(), c.lessMessage ? Lines{"|sТы чувствуешь себя менее опытным."} : Lines{});
  }
}

// The need is used up exactly, so nothing carries over and the new level starts with its full 209
// still to go.
TEST_F(ExperienceTest, AGainOfExactlyTheNeedLeavesTheNextLevelWhole) {
  p.XP(131);
  EXPECT_EQ(p.Level, 2);
  EXPECT_EQ(p.Expa, 209);
  EXPECT_EQ(ExpText(), "0(209)");
  EXPECT_EQ(LevelText(), "2");
  EXPECT_EQ(Log(), Lines{kNewLevel});
}

// Going from 4 to 5 keeps the attribute question out of the way, as it comes only on multiples of
// three. The order of the scripted draws matters: each reward takes the next one, so an extra or
// missing draw would shift all the later sums.
TEST_F(ExperienceTest, ALevelUpGivesHitPowerAndSkillPointsAndSpellCapacity) {
  SetTotal(6, 20);  // MA
  p.Level = 4;
  p.Expa = 1;
  p.HPIncrement = 15;
  p.PPIncrement = 10;
  p.SPPerLevel = 7;
  p.SP(3);
  const Integer hpMax = p.HPMax(), ppMax = p.PPMax();
  g.rng.Script({0.5f, 0.5f, 0.75f});  // hit points, power points, skill points
  p.XP(1);
  EXPECT_EQ(p.Level, 5);
  EXPECT_EQ(p.HPMax() - hpMax, 13);  // Int(0.5 x 6) + 10
  EXPECT_EQ(p.PPMax() - ppMax, 7);   // Int(0.725 x 10)
  EXPECT_EQ(p.SP(), 12);             // 1 + 5 \ 5 + 7 + 3
  EXPECT_EQ(p.SpellCap, -4);         // -3.66
  EXPECT_TRUE(g.rng.ScriptEmpty());

  // A small increment is taken whole, without a draw.
  p.Expa = 1;
  p.HPIncrement = 10;
  const Integer before = p.HPMax();
  // Only power and skill points draw here. This step reaches level 6, where the question is due,
  // but no keys are queued, so it ends unanswered and no attribute raise takes a draw.
  g.rng.Script({0.0f, 0.0f});
  p.XP(1);
  EXPECT_EQ(p.HPMax() - before, 10);
  EXPECT_TRUE(g.rng.ScriptEmpty());
}

TEST_F(ExperienceTest, ClassAndRaceRewardsOnTheirLevels) {
  const std::string kElements = "Ты становишься устойчивей к влиянию стихий.";
  const std::string kMagic = "Ты становишься устойчивей к магическим эффектам.";
  const std::string kFire = "Ты становишься устойчивей к огню.";
  const struct {
    const char* name;
    Byte cls, race, level;  // the level reached
    Lines messages;          // after the level's own line (and its question)
    // Zero means no reward here and in talent, since the checks below count from 1.
    int ability;             // made ready
    int talent;              // learned
    std::vector<int> resists;
  } cases[] = {
      {"archer aims at 4", 2, 1, 4, {"|cТы научился прицельно стрелять."}, 2, 0, {}},
      {"archer at 5: nothing", 2, 1, 5, {}, 0, 0, {}},
      {"wanderer recharges at 5", 3, 1, 5, {"|cТы научился перезаряжать жезлы."}, 8, 0, {}},
      {"wanderer at 3: the elements", 3, 1, 3, {kElements}, 0, 0, {5, 6, 7, 8}},
      {"barbarian at 6", 4, 1, 6, {"|cТы научился делать сильный удар."}, 4, 5, {}},
      {"barbarian at 9", 4, 1, 9, {"|cТы научился делать круговой удар."}, 5, 6, {}},
      {"samurai at 6", 5, 1, 6, {"|cТы научился делать веерную атаку."}, 7, 7, {}},
      {"samurai at 8", 5, 1, 8, {"|cТы научился делать сквозной удар."}, 6, 0, {}},
      {"elf on even levels", 1, 2, 2, {kMagic}, 0, 0, {4}},
      {"elf not on odd ones", 1, 2, 5, {}, 0, 0, {}},
      {"gnome on even levels", 1, 4, 4, {kFire}, 0, 0, {5}},
      {"gnome wanderer at 6", 3, 4, 6, {kElements, kFire}, 0, 0, {5, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own world, because rewards stay in the ability and talent tables and in
    // the resistances, and would show up in the next row.
    test::GrowthWorld w;
    Game& g2 = w.g;
    PlayerData& q = w.p;
    q.Class = c.cls;
    q.Race = c.race;
    q.Level = static_cast<Byte>(c.level - 1);
    q.ExpMod = 1.0f;
    q.Expa = 1;
    q.XP(1);  // a question, if any, gets no answer: the script is empty
    EXPECT_EQ(q.Level, c.level);

    const Lines log = w.Log();
    Lines expected{kNewLevel};
    // The question is logged right after the new level's line and before the class and race
    // rewards, so it has to be inserted at this point for the order to match.
    if (c.level % 3 == 0) expected.push_back(kQuestion);
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(log, expected);

    for (int a = 1; a <= kAbilityCount; ++a)
      EXPECT_EQ(g2.records.AbilityTable[static_cast<std::size_t>(a)].State, a == c.ability ? 2 : 0) << a;
    for (int t = 1; t <= kTalentCount; ++t)
      EXPECT_EQ(g2.records.TalentTable[static_cast<std::size_t>(t)].Learned, t == c.talent ? 1 : 0) << t;
    // Each listed number stands for one point and a repeated one adds up: the gnome wanderer's 5,
    // 5 expects 2 points in resistance 5. Index 0 is unused.
    std::vector<int> gained(11, 0);
    for (int r : c.resists) ++gained[static_cast<std::size_t>(r)];
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(q.Res(r), gained[static_cast<std::size_t>(r)]) << r;
  }
}

// Class 4 reaching level 6 is due ability 4 and talent 5, as in the barbarian row above. With the
// talent already learned, its cost comes back as skill points instead, 2 + 6 + 1 = 9 in all, and
// the ability is not made ready.
TEST_F(ExperienceTest, ATalentRewardBoughtBeforeGivesItsCostBack) {
  p.Class = 4;
  p.Level = 5;
  p.Expa = 1;
  g.records.TalentTable[5].Learned = 1;
  g.records.TalentTable[5].BaseCost = 6;
  SetTotal(0, 30);  // cost 6 whatever the key attribute's weight
  p.SPPerLevel = 0;
  p.SP(2);
  g.rng.Script({0.0f, 0.0f});  // power points, skill points
  p.XP(1);
  EXPECT_EQ(p.SP(), 2 + 6 + 1);  // the refund, then 6 \ 5
  EXPECT_EQ(g.records.AbilityTable[4].State, 0);  // nothing else of the talent
}

// With a multiplier of 0 each level needs just 1 point, so 1000 points would pay for far more than
// the 254 levels left. The climb has to stop at 255, the most a Byte can hold, rather than wrap
// round to 0.
TEST_F(ExperienceTest, AZeroCurveEndsAtTheTopLevel) {
  p.ExpMod = 0.0f;
  p.Expa = 1;
  p.XP(1000);
  EXPECT_EQ(p.Level, 255);
  EXPECT_EQ(LevelText(), "255");
}

// ---- The attribute question, answered through the window ----

struct AttributeQuestionTest : ExperienceTest {
  // Totals of 20 lie below 30, so raises carry the small-base bonus. The hit point increment of 5
  // is small enough to be taken whole, which leaves the scripted draws to the raise, then power
  // and skill points.
  void SetUp() override {
    ExperienceTest::SetUp();
    for (int id = 0; id < 8; ++id) SetTotal(id, 20);
    g.core.AttributeGrowth.fill(4);
    p.HPIncrement = 5;
    ClearLog();
  }
};

// Each level-up first waits for a key, even on level 2 where no question follows, so two spaces
// come before the typed answers. The lower-case "st" is refused and the question is repeated for
// the second answer.
TEST_F(AttributeQuestionTest, TwoLevelsInOneGainAskOnTheThird) {
  fe.PushKey(test::kSpace);  // level 2
  fe.PushKey(test::kSpace);  // level 3
  Type("st");
  Type("СЛ");
  // Level 2: power and skill points; level 3: the raise, power and skill points.
  g.rng.Script({0.0f, 0.0f, 0.5f, 0.0f, 0.0f});
  const std::string hpBefore = g.ui.HPText->Caption();
  // 131 ends level 1, 209 ends level 2, and the last point goes into level 3's need of 310,
  // leaving 309.
  p.XP(131 + 209 + 1);
  EXPECT_EQ(p.Level, 3);
  EXPECT_EQ(p.Expa, 309);
  EXPECT_EQ(Log(), (Lines{kNewLevel, kNewLevel, kQuestion, kPuzzled, kQuestion,
                          "|bТы чувствуешь себя сильнее.|q (+4)"}));  // Int(0.5 x 4) + 1, +1 below 30
  EXPECT_EQ(p.Atr(0, 2), 24);
  EXPECT_EQ(p.Atr(0, 1), 24);
  EXPECT_EQ(g.core.LastRaisedAttribute, 0);
  EXPECT_EQ(ExpText(), "1(310)");
  EXPECT_EQ(LevelText(), "3");
  EXPECT_NE(g.ui.HPText->Caption(), hpBefore);
  EXPECT_EQ(g.ui.HPText->Caption(), std::to_string(p.HP()) + "(" + std::to_string(p.HPMax()) + ")");
  EXPECT_TRUE(g.rng.ScriptEmpty());
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

// Leading blanks are dropped, but trailing ones, lower case and full names make the answer fail.
// Latin codes such as ST and PE work beside the Russian ones and the digits.
TEST_F(AttributeQuestionTest, TheAnswerMustMatchExactlyAfterLeadingBlanks) {
  const struct {
    const char* answer;
    int chosen;  // -1: refused
  } cases[] = {
      {"ST", 0}, {"СЛ", 0}, {"0", 0}, {"st", -1}, {"сл", -1}, {"  ВС", 7}, {"ВС ", -1}, {"PE", 7},
      {"7", 7},  {"8", -1}, {"", -1},  {"Сила", -1}, {"МА", 6}, {"БС", 5}, {"ВН", 4}, {"ЛВ", 3},
      {"ВЛ", 2}, {"УМ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ClearLog();
    p.Level = 2;
    p.Expa = 1;
    // 100 matches no attribute id. Without the reset, rows that choose the same attribute in
    // succession would fall under the rule for repeated raises.
    g.core.LastRaisedAttribute = 100;
    std::vector<Integer> before;
    for (int id = 0; id < 8; ++id) before.push_back(p.Atr(id, 2));
    fe.PushKey(test::kSpace);
    Type(c.answer);
    // A refusal brings the question back, so a second, valid answer is queued to let the level-up
    // finish with a raise.
    if (c.chosen < 0) Type("ВЛ");  // then willpower
    p.XP(1);
    const int raised = c.chosen < 0 ? 2 : c.chosen;
    for (int id = 0; id < 8; ++id) EXPECT_EQ(p.Atr(id, 2) > before[static_cast<std::size_t>(id)], id == raised) << id;
    const Lines log = Log();
    ASSERT_GE(log.size(), 3u);
    // Entries 0 and 1 are the new level and the question, so entry 2 is the reply to the first
    // answer. The raise texts lie in id order from string 450.
    EXPECT_EQ(log[2], c.chosen < 0 ? kPuzzled : g.strings.Get(450 + raised) + "|q (+" +
                                                    std::to_string(p.Atr(raised, 2) - before[static_cast<std::size_t>(raised)]) + ")");
  }
}

TEST_F(AttributeQuestionTest, TheSameAttributeTwiceInARowGainsOne) {
  fe.PushKey(test::kSpace);
  Type("ЛВ");
  p.Level = 2;
  p.Expa = 1;
  g.rng.Script({0.99f});  // Int(0.99 x 4) + 1 = 4, +1 below 30
  p.XP(1);
  EXPECT_EQ(p.Atr(3, 2), 25);

  fe.PushKey(test::kSpace);
  Type("3");
  p.Expa = 1;
  // The next level must be a multiple of three for the question to come, hence 5 here and 8
  // further down.
  p.Level = 5;
  g.rng.Script({0.99f});  // would give 5 again
  p.XP(1);
  EXPECT_EQ(p.Atr(3, 2), 26);
  EXPECT_EQ(Log().back(), "|bТвои движения становятся более чёткими.|q (+1)");

  // Another attribute in between makes the next one a full raise again.
  fe.PushKey(test::kSpace);
  Type("УМ");
  p.Expa = 1;
  p.Level = 8;
  g.rng.Script({0.99f});
  p.XP(1);
  EXPECT_EQ(p.Atr(1, 2), 25);
  EXPECT_EQ(g.core.LastRaisedAttribute, 1);
}

// The raise is Int(draw x growth) + 1, lifted to at least half the growth, and only then are the
// bonuses added. Growth 4 with draw 0 gives 1, lifted to 2; base 29 adds 1 for 3, and base 15 adds
// 2 for 4.
TEST_F(AttributeQuestionTest, RaisesByGrowthWithTheSmallBaseBonuses) {
  const struct {
    Byte growth;
    Integer base;
    Single draw;
    Integer raise;
  } cases[] = {
      {4, 30, 0.0f, 2},  // 1, but at least 4 \ 2
      {4, 30, 0.99f, 4},
      {4, 29, 0.0f, 3},
      {4, 15, 0.0f, 4},
      {7, 40, 0.0f, 3},  // 7 \ 2
      {0, 40, 0.5f, 1},
      {1, 10, 0.5f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "growth " << int{c.growth} << " base " << c.base << " draw " << c.draw);
    SetTotal(4, c.base);
    g.core.AttributeGrowth[4] = c.growth;
    g.core.LastRaisedAttribute = 100;
    p.Level = 2;
    p.Expa = 1;
    fe.PushKey(test::kSpace);
    Type("ВН");
    g.rng.Script({c.draw});
    p.XP(1);
    EXPECT_EQ(p.Atr(4, 2) - c.base, c.raise);
  }
}

// The space ends the wait after the new level's line, and the close arrives while the question is
// open. The level still counts, but no attribute is raised and the question is not repeated as it
// would be after a wrong answer.
TEST_F(AttributeQuestionTest, AWaitWithoutAnAnswerIsNotAskedAgain) {
  g.ui.GameRunning = -1;
  fe.PushKey(test::kSpace);
  fe.PushClose();  // during the question
  p.Level = 2;
  p.Expa = 1;
  p.XP(1);
  EXPECT_TRUE(g.ui.ClosePending);
  EXPECT_EQ(p.Level, 3);
  EXPECT_EQ(Log(), (Lines{kNewLevel, kQuestion}));
  for (int id = 0; id < 8; ++id) EXPECT_EQ(p.Atr(id, 2), 20) << id;
  EXPECT_EQ(g.core.LastRaisedAttribute, 100);
  EXPECT_EQ(LevelText(), "3");

  // A front end with nothing more to give ends the wait the same way.
  ClearLog();
  // Cleared so that this part ends on the empty event queue and not on the close still pending
  // from before.
  g.ui.ClosePending = false;
  p.Expa = 1;
  p.Level = 5;
  p.XP(1);
  EXPECT_EQ(Log(), (Lines{kNewLevel, kQuestion}));
  EXPECT_EQ(g.core.LastRaisedAttribute, 100);

  // And once the game is over nothing is asked at all.
  ClearLog();
  g.core.InputState = kInputGameOver;
  p.Expa = 1;
  // Level 9 would normally bring the question, so the empty log shows that the game-over state
  // silences it together with the new level's line, while the level itself still rises.
  p.Level = 8;
  p.XP(1);
  EXPECT_EQ(p.Level, 9);
  EXPECT_EQ(Log(), Lines{});
  EXPECT_EQ(LevelText(), "9");
}

}  // namespace
}  // namespace mv
