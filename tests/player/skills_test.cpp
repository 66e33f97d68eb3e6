// Skills: practice, raises and their whole-level crossings, the derived values
// of each skill family; talents: requirements, cost and what learning gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "player/player.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

using Lines = std::vector<std::string>;
using SkillsTest = test::Growth;
using World = test::GrowthWorld;

constexpr Integer kUnset = 777;  // a derived value no rule gives

std::string Raised(int skill) { return "|yНавык |m\"Навык " + std::to_string(skill) + "\"|y увеличился!|q"; }

// A raise that overshoots ends at the next whole level plus half of delta: 2.9 + 0.3 = 3.2 passes
// 3, so the result is 3 + 0.15 = 3.15, and 1.5 + 2 gives 2 + 1 = 3. Landing exactly on a whole
// level adds nothing, as 0 + 1.0 shows. The cap comes last and can even pull a level down, from
// 4.9 to 3.
TEST_F(SkillsTest, ARaiseCountsHalfPastTheNextWholeLevel) {
  const struct {
    const char* name;
    int skill;
    Single level, delta;
    Byte cap;
    Single after;
    bool crossed;
    Integer derived1;
  } cases[] = {
      {"2.9 + 0.3 crosses", 4, 2.9f, 0.3f, 20, 3.15f, true, 5},
      {"2.9 + 0.05 stays", 4, 2.9f, 0.05f, 20, 2.95f, false, kUnset},
      {"0 + 1.0 lands on 1", 4, 0.0f, 1.0f, 20, 1.0f, true, 2},
      {"0 + 0.2 stays", 4, 0.0f, 0.2f, 20, 0.2f, false, kUnset},
      {"1.5 + 2 counts 1.5 from 2", 4, 1.5f, 2.0f, 20, 3.0f, true, 5},
      {"stops at the cap", 4, 4.5f, 2.0f, 5, 5.0f, true, 7},
      {"a crossing past the cap counts the cap", 4, 4.9f, 0.5f, 3, 3.0f, true, 5},
      {"a skill without a row", 20, 1.9f, 0.3f, 20, 2.15f, true, kUnset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Skill& s = w.g.records.SkillTable[static_cast<std::size_t>(c.skill)];
    s.Level = c.level;
    s.Cap = c.cap;
    // The marker tells a derived value left alone from one set to 0.
    s.Derived1 = kUnset;
    w.p.ChSkill(c.skill, c.delta);
    EXPECT_FLOAT_EQ(s.Level, c.after);
    // Derived1 follows the level after the cap: 4.9 + 0.5 with cap 3 gives 5, the value for level
    // 3.
    EXPECT_EQ(s.Derived1, c.derived1);
    EXPECT_EQ(w.Log(), c.crossed ? Lines{Raised(c.skill)} : Lines{});
  }
}

TEST_F(SkillsTest, QuietProgressCrossesWithoutAWord) {
  g.core.QuietProgress = 1;
  p.ChSkill(15, 1.0f);
  // The crossing still does its work, as 4 is skill 15's value at level 1; only the message is
  // held back.
  EXPECT_EQ(g.records.SkillTable[15].Derived1, 4);
  EXPECT_EQ(Log(), Lines{});
}

// kUnset in the table means the crossing must not write that value: skill 13 sets only Derived1,
// and skills 14 and 22 set neither.
TEST_F(SkillsTest, EachFamilyHasItsDerivedValues) {
  const struct {
    int skill, level;
    Integer derived1, derived2;
  } cases[] = {
      {1, 1, -3, 0},  {2, 2, 0, 0},    {3, 3, 3, 1},   {1, 9, 19, 4},  {3, 10, 21, 4},
      {4, 1, 2, 0},   {5, 2, 4, 0},    {6, 3, 5, 5},   {7, 5, 7, 12},  {8, 10, 12, 30},
      {9, 1, -1, 0},  {10, 2, 3, 0},   {11, 3, 6, 12}, {12, 5, 13, 23},
      {13, 1, -5, kUnset}, {13, 4, 20, kUnset}, {13, 9, 55, kUnset},
      {15, 1, 4, kUnset},  {15, 5, 21, kUnset}, {15, 10, 46, kUnset},
      {17, 2, 160, kUnset}, {23, 1, 6, 3}, {23, 4, 25, 12}, {23, 9, 64, 27},
      {14, 3, kUnset, kUnset}, {22, 3, kUnset, kUnset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill << " level " << c.level);
    World w;
    Skill& s = w.g.records.SkillTable[static_cast<std::size_t>(c.skill)];
    // Starting on the whole level below makes a raise of 1.0 land exactly, so no halving gets in
    // the way.
    s.Level = static_cast<Single>(c.level - 1);
    s.Derived1 = kUnset;
    s.Derived2 = kUnset;
    w.p.ChSkill(c.skill, 1.0f);
    EXPECT_EQ(s.Derived1, c.derived1);
    EXPECT_EQ(s.Derived2, c.derived2);
  }
}

TEST_F(SkillsTest, AthleticsGivesHitPointsAndSpeed) {
  const struct {
    int level;
    Integer hp, speed;
  } cases[] = {{1, 4, 102}, {3, 8, 102}, {5, 12, 104}, {6, 13, 104}, {10, 21, 106}, {11, 22, 106}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    World w;
    w.SetTotal(5, 30);  // AG: Int(7.5 + 94) = 101
    w.p.HPMax(100);
    w.g.records.SkillTable[16].Level = static_cast<Single>(c.level - 1);
    // Taken after the set-up, so that only what the crossing adds is measured.
    const Integer hp = w.p.HPMax();
    w.p.ChSkill(16, 1.0f);
    EXPECT_EQ(w.p.HPMax() - hp, c.hp);
    // The sum is rounded, not the half alone: at level 1, 101 + 0.5 = 101.5 gives 102, and at
    // level 3, 102.5 also gives 102.
    EXPECT_EQ(w.p.Speed(), c.speed);  // + Int(level) / 2, halves to even
  }
}

TEST_F(SkillsTest, TheMagicSchoolsAddUpToTheCastingTotal) {
  g.records.SkillTable[27].Level = 2.5f;
  g.records.SkillTable[32].Level = 3.0f;
  g.records.SkillTable[26].Level = 2.0f;
  p.ChSkill(26, 1.0f);
  EXPECT_EQ(p.SCSkill, 2);  // Int(0.35 x 8.5)
  p.ChSkill(29, 0.5f);       // no crossing: not counted
  EXPECT_EQ(p.SCSkill, 2);
  // 0.5 + 0.6 = 1.1 passes 1, so the level becomes 1 + 0.3 = 1.3.
  p.ChSkill(29, 0.6f);       // 1.3
  EXPECT_EQ(p.SCSkill, 3);  // Int(0.35 x 9.8)
  p.ChSkill(30, 1.0f);
  EXPECT_EQ(p.SCSkill, 3);  // Int(0.35 x 10.8)
  p.ChSkill(31, 1.0f);
  EXPECT_EQ(p.SCSkill, 4);  // Int(0.35 x 11.8)
}

// Skill 17 is an exception to the crossing rule: a zero raise crosses nothing and logs nothing,
// but still has to set Derived1.
TEST_F(SkillsTest, TwoWeaponsAtLevelZeroStillSetItsMultiplier) {
  p.ChSkill(17, 0.0f);  // what character creation does
  EXPECT_EQ(g.records.SkillTable[17].Derived1, 150);
  EXPECT_FLOAT_EQ(g.records.SkillTable[17].Level, 0.0f);
  EXPECT_EQ(Log(), Lines{});
}

TEST_F(SkillsTest, PracticeRaisesOnceACallByTheLearningRate) {
  Skill& s = g.records.SkillTable[4];
  s.Attr1 = 0;
  s.Weight1 = 1;
  s.Attr2 = 3;
  s.Weight2 = 1;
  s.Base = 1000;
  SetTotal(0, 30);
  SetTotal(3, 30);
  p.TrainSkill(4, 999);
  EXPECT_EQ(s.Practice, 999);
  EXPECT_FLOAT_EQ(s.Level, 0.0f);
  p.TrainSkill(4, 1);
  EXPECT_EQ(s.Practice, 0);
  EXPECT_FLOAT_EQ(s.Level, 0.2f);  // 1000 / 5000
  s.Practice = 1000;
  // 1000 + 1500 = 2500 would pay for two raises, but a call takes one: 2500 - 1000 = 1500 stays as
  // Practice, and the level goes from 0.2 to 0.4.
  p.TrainSkill(4, 1500);
  EXPECT_EQ(s.Practice, 1500);
  EXPECT_FLOAT_EQ(s.Level, 0.4f);
  // Codes outside the table are a bug line, and change nothing.
  p.TrainSkill(0, 5000);
  p.TrainSkill(33, 5000);
  p.ChSkill(0, 1.0f);
  EXPECT_FLOAT_EQ(s.Level, 0.4f);
}

// ---- Talents ----

TEST_F(SkillsTest, TalentRequirements) {
  SetTotal(2, 15);  // WI
  p.Level = 6;
  g.records.SkillTable[5].Level = 3.9f;
  g.records.TalentTable[2].Learned = 1;
  // As these rows have it, code 2 compares an attribute total, 15 the player's level, 100 + n the
  // level of skill n, and 200 + n asks whether talent n is learned. A skill level of 3.9 meets 3
  // but not 4. Codes 133 and 215 lie just past the last skill and talent and fail, while -5, -1,
  // 16 and 300 ask for nothing.
  const struct {
    Integer code, value;
    bool met;
  } cases[] = {
      {-1, 99, true},      {0, 0, true},        {2, 15, true},   {2, 16, false}, {7, 1, false},
      {15, 6, true},       {15, 7, false},      {105, 3, true},  {105, 4, false}, {101, 0, true},
      {133, 0, false},     {100, 0, true},      {202, 0, true},  {203, 0, false}, {214, 0, false},
      {215, 0, false},     {200, 0, true},      {16, 99, true},  {300, 99, true},  {-5, 99, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " value " << c.value);
    Talent& t = g.records.TalentTable[9];
    t.Learned = 0;
    t.ReqCode1 = c.code;
    t.ReqValue1 = c.value;
    t.ReqCode2 = -1;
    EXPECT_EQ(p.CanLearnTalent(9), c.met ? 1 : 0);
    std::swap(t.ReqCode1, t.ReqCode2);  // either place
    std::swap(t.ReqValue1, t.ReqValue2);
    EXPECT_EQ(p.CanLearnTalent(9), c.met ? 1 : 0);
    // After the swap the row's own requirement sits in the second place, so failing the first
    // shows that both must hold.
    t.ReqCode1 = 2;
    t.ReqValue1 = 16;  // never met
    EXPECT_EQ(p.CanLearnTalent(9), 0);
    t.Learned = 1;  // a learned talent is always "learnable"
    EXPECT_EQ(p.CanLearnTalent(9), 1);
  }
  // Talents run from 1 to 14; the numbers on either side get 0.
  EXPECT_EQ(p.CanLearnTalent(0), 0);
  EXPECT_EQ(p.CanLearnTalent(15), 0);
}

TEST_F(SkillsTest, TalentCost) {
  const struct {
    Integer base;
    Byte weight;
    Integer attr;
    Integer cost;
  } cases[] = {
      {9, 20, 60, 4},   // Round(3.6)
      {9, 20, 30, 9},
      {10, 20, 10, 14},  // Round(14.0)
      {9, 50, 60, 3},    // below 9 \ 3
      {5, 10, 35, 5},    // Round(4.75)
      {5, 100, 25, 8},   // Round(7.5) to even
      {0, 20, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " " << int{c.weight} << " " << c.attr);
    Talent& t = g.records.TalentTable[3];
    t.BaseCost = c.base;
    t.KeyWeight = c.weight;
    t.KeyAttribute = 4;
    SetTotal(4, c.attr);
    EXPECT_EQ(p.TalCost(3), c.cost);
  }
}

TEST_F(SkillsTest, LearningATalentTwiceRefundsTheSecondPayment) {
  Talent& t = g.records.TalentTable[6];
  t.BaseCost = 7;
  t.KeyAttribute = 0;
  // At an attribute total of 30 the cost equals the base, 7.
  SetTotal(0, 30);
  p.SP(10);
  p.LearnTalent(6);
  EXPECT_EQ(t.Learned, 1);
  EXPECT_EQ(g.records.AbilityTable[5].State, 2);
  // Learning itself takes no points: payment is the caller's step, and the second call below gives
  // it back, 10 + 7 = 17.
  EXPECT_EQ(p.SP(), 10);
  EXPECT_EQ(Log(), Lines{"|cТы научился делать круговой удар."});
  g.records.AbilityTable[5].State = 1;  // used, reloading
  p.LearnTalent(6);
  EXPECT_EQ(p.SP(), 17);
  EXPECT_EQ(g.records.AbilityTable[5].State, 1);
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(SkillsTest, WhatEachTalentGives) {
  const struct {
    int talent;
    const char* message;  // "" none
    int ability;
  } cases[] = {
      {5, "|cТы научился делать сильный удар.", 4},
      {6, "|cТы научился делать круговой удар.", 5},
      {7, "|cТы научился делать веерную атаку.", 7},
      {11, "", 74},
      {2, "", 0},
      {4, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.talent);
    for (bool quiet : {false, true}) {
      World w;
      w.g.core.QuietProgress = quiet;
      w.p.LearnTalent(c.talent);
      EXPECT_EQ(w.g.records.TalentTable[static_cast<std::size_t>(c.talent)].Learned, 1);
      // Goes through the whole table, so an ability granted by mistake fails too; with c.ability
      // at 0 none may change.
      for (int a = 1; a <= kAbilityCount; ++a)
        EXPECT_EQ(w.g.records.AbilityTable[static_cast<std::size_t>(a)].State, a == c.ability ? 2 : 0) << a;
      EXPECT_EQ(w.Log(), quiet || *c.message == '\0' ? Lines{} : Lines{c.message});
    }
  }

  // Allies' kills and faster steps.
  p.LearnTalent(13);
  EXPECT_FLOAT_EQ(p.ExpFromAlly, 0.75f);
  p.LearnTalent(14);
  EXPECT_FLOAT_EQ(p.ExpFromAlly, 1.0f);
  for (Byte cls : {Byte{4}, Byte{1}}) {
    World w;
    w.p.Class = cls;
    w.p.MoveEC = 1060;  // 60 of it from armour worn without the toughness
    w.p.LearnTalent(10);
    // The 60 from armour stays out of the reduction: 1000 drops by 200 for class 4 and by 150 for
    // class 1, and with the 60 that makes 860 and 910.
    EXPECT_EQ(w.p.MoveEC, cls == 4 ? 860 : 910);
  }
}

// A wielded axe or mace gives the technique talents their on-hit entry.
TEST_F(SkillsTest, CleaveAndKnockSetTheRightHandsThirdOnHitEntry) {
  constexpr int kAxe = 40, kMace = 41;
  const struct {
    const char* name;
    int talent, kind;
    Byte effect, chance;
    Integer power, h1, h2;
  } cases[] = {
      {"cleave with an axe", 1, kAxe, 1, 30, 0, 4, 9},  // 9 \ 2 .. 9
      {"cleave with a mace", 1, kMace, 0, 0, 0, 0, 0},
      {"cleave bare-handed", 1, 0, 0, 0, 0, 0, 0},
      {"knock with a mace", 3, kMace, 19, 28, 10, 1, 4},  // 6 + 19 \ 4
      {"knock with an axe", 3, kAxe, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.g.items.ItemKindTable[kAxe].Skill = 5;
    w.g.items.ItemKindTable[kAxe].TechniqueValue = 9;
    w.g.items.ItemKindTable[kMace].Skill = 7;
    w.g.items.ItemKindTable[kMace].TechniqueValue = 6;
    w.SetTotal(0, 19);
    ItemRecord item;
    item.Kind = static_cast<Integer>(c.kind);
    item.Count = 1;
    // Worn before the talent is learned, because the entry depends on what is held at that moment.
    if (c.kind != 0) w.p.SetEquip(6, item);
    // Slot 3 is current while slot 0 is the one to change, so the call must reach slot 0 and still
    // leave CW at 3.
    w.p.Weapon.CW = 3;
    w.p.LearnTalent(c.talent);
    EXPECT_EQ(w.p.Weapon.CW, 3);
    const WeaponSlot& hand = w.p.Weapon.Slot(0);
    EXPECT_EQ(hand.HEff[2], c.effect);
    EXPECT_EQ(hand.HCh[2], c.chance);
    EXPECT_EQ(hand.HArg[2], 0);
    EXPECT_EQ(hand.HPow[2], c.power);
    EXPECT_EQ(hand.H1[2], c.h1);
    EXPECT_EQ(hand.H2[2], c.h2);
    EXPECT_EQ(hand.HEff[0] + hand.HEff[1], 0);
  }
}

// An attack may be under way when a rule changes the character: it must go
// on with the weapon slot it chose.
TEST_F(SkillsTest, NoOperationMovesTheCurrentWeaponSlot) {
  const struct {
    const char* name;
    std::function<void(World&)> run;
  } cases[] = {
      {"dexterity", [](World& w) { w.SetTotal(3, 25); }},
      {"perception", [](World& w) { w.SetTotal(7, 25); }},
      {"strength", [](World& w) { w.SetTotal(0, 25); }},
      {"a level-up raising dexterity", [](World& w) {
         // The level-up reads keys, so they have to be queued before XP is called.
         w.fe.PushKey(test::kSpace);
         w.Type("ЛВ");
         w.p.Level = 2;
         w.p.Expa = 1;
         w.p.XP(1);
         // Shows that the level-up took place, without which the CW check would prove nothing.
         EXPECT_EQ(w.p.Atr(3, 2), 1 + 0 + 2);  // Int(draw x 0) + 1, +2 below 16
       }},
      {"a sword crossing", [](World& w) { w.p.ChSkill(4, 1.0f); }},
      {"two weapons", [](World& w) { w.p.ChSkill(17, 0.0f); }},
      {"practice", [](World& w) {
         w.g.records.SkillTable[1].Practice = 999;
         w.p.TrainSkill(1, 1);
       }},
      {"fast run", [](World& w) { w.p.LearnTalent(10); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // Not 0, so that an operation which leaves CW on the first slot is caught.
    w.p.Weapon.CW = 3;
    c.run(w);
    EXPECT_EQ(w.p.Weapon.CW, 3);
  }
}

}  // namespace
}  // namespace mv
