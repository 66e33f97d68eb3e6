// Slot 3's reports: bolts, rays, areas, the haze, touches, banishment and the
// fire aura; the practice abilities give; the sentences of misses.
#include <gtest/gtest.h>

#include "combat/monster.h"
#include "effects_support.h"

namespace mv::test {
namespace {

// Checks the Russian sentences and the skill practice that spell attacks leave behind. Each test
// gives weapon slot 3 an attack type and subtype, calls Weapon_Hit or Weapon_Miss directly, and
// compares what Log() returns. Random wording is pinned by scripting the generator first, so the
// scripted values must match the draws the call makes. Table rows share one fixture, so each row
// sets again what an earlier one may have changed.
constexpr Integer kGoblin = 5;

struct SpellReports : testing::Test, EffectsWorld {
  // Target 7 in the tests is this monster, and target -1 is the player. The bases are built before
  // the members, so g already exists when this binds.
  Monster& m = g.combat.MonsterSlots[7];

  SpellReports() {
    p.Gender = 0;
    // Must come before the reference below is taken, since growing the vector could move its
    // elements.
    g.content.MonsterKinds.kinds.resize(109);
    MonsterKind& k = g.content.MonsterKinds.kinds[kGoblin];
    // The case forms in the order the sentences need them: "Гоблин выдержал", "увернулся от"
    // forms, "промахнулся по гоблину", "попал в гоблина".
    k.Names = {"гоблин", "гоблина", "гоблину", "гоблина"};
    m.Tip = kGoblin;
    m.Fraction = 2;
    m.wP = 100;
    g.combat.TargetSeen = 1;
    p.Weapon.CW = 3;
    // Reading the log also empties it, so a test starts without lines left by the setup.
    Log();
  }
  void Slot(Byte tipe, Byte sub) {
    // CW picks the slot that the two setters write to, so it goes first.
    p.Weapon.CW = 3;
    p.Weapon.Tipe(tipe);
    p.Weapon.SubTipe(sub);
  }
};

TEST_F(SpellReports, HitSentences) {
  struct Case {
    Byte tipe, sub;
    // A damage of 0 selects the "withstood" wording, as in 1/5 on the goblin: 12 gives "(|b12|q)",
    // 0 gives "выдержал".
    Integer target, damage;
    // Passed through as the last argument; for 16/2 a value of 16 turns "развалился в пыль" into
    // "лишь немного пошатнулся".
    Long f;
    // Rays choose their verb by one draw: 0.0 gives "попадает в", 0.5 "задевает", 0.99 "пролетает
    // сквозь". A row with no draws also asserts that the call takes none.
    std::vector<Single> draws;
    Lines lines;
    Integer seen = 1;
    Byte gender = 0;
  };
  const std::vector<Case> cases = {
      {1, 5, 7, 12, 0, {}, {"Огненный шар попал в гоблина, (|b12|q)"}},
      // Unseen, the target is "кого-то"; the withstanding phrase names it anyway.
      {1, 5, 7, 12, 0, {}, {"Огненный шар попал в кого-то, (|b12|q)"}, 0},
      {1, 5, 7, 0, 0, {}, {"Огненный шар попал в кого-то, но тот выдержал жгучее пламя."}, 0},
      {2, 5, -1, 5, 0, {}, {}},  // a wand's ray on the player below T 3: nothing, no draw
      {12, 4, -1, 5, 0, {}, {"Тебя ударило магической энергией!"}},
      {12, 5, -1, 5, 0, {}, {"Тебя обожгло!"}},
      {12, 6, -1, 5, 0, {}, {"Тебя обдало холодом!"}},
      {12, 7, -1, 5, 0, {}, {"Тебя ударило током!"}},
      {12, 8, -1, 5, 0, {}, {"Тебя обожгло кислотой!"}},
      {12, 9, -1, 5, 0, {}, {"Тебя обожгло святым пламенем!"}},
      {12, 10, -1, 5, 0, {}, {"Тебя ударило тёмной энергией!"}},
      {13, 5, -1, 0, 0, {0.99f}, {"Струя огня пролетает сквозь тебя, но ты выдержал жгучее пламя."}},
      {13, 5, -1, 0, 0, {0.5f}, {"Струя огня задевает тебя, но ты выдержала жгучее пламя."}, 1, 1},
      {3, 5, -1, 4, 0, {}, {"Ты окружен языками жаркого пламени!"}},
      {14, 6, -1, 0, 0, {}, {"Ты окружена облаком ледяного воздуха и острых ледяных игл!", "Ты выдержала холод."}, 1, 1},
      {14, 7, -1, 0, 0, {}, {"Ты окружен мощными электрическими разрядами!", "Ты выдержал удар током."}},
      {6, 5, -1, 0, 0, {}, {"Ты не обратил внимания на пылающую дымку."}},
      {6, 5, -1, 0, 0, {}, {"Ты не обратила внимания на пылающую дымку."}, 1, 1},
      {6, 5, 7, 4, 0, {}, {"Пылающая дымка обжигает гоблина!"}},
      {6, 5, 7, 4, 0, {}, {"Пылающая дымка обжигает кого-то!"}, 0},
      {1, 6, 7, 3, 0, {}, {"Сфера ледяного воздуха попала в гоблина, (|b3|q)"}},
      {12, 7, 7, 3, 0, {}, {"Шаровая молния попала в гоблина, (|b3|q)"}},
      {1, 2, -1, 5, 0, {}, {}},  // a bolt on the player below T 3: nothing
      {2, 8, 7, 0, 0, {0.5f}, {"Струя кислоты задевает гоблина, но тот выдержал разъедающую кислоту."}},
      {13, 4, -1, 6, 0, {0.0f}, {"Магический луч попадает в тебя, (|b6|q)"}},
      {14, 6, 7, 0, 0, {}, {"Гоблин окружен облаком ледяного воздуха и острых ледяных игл!", "Гоблин выдержал холод."}},
      {14, 0, 7, 0, 0, {}, {}},
      {6, 5, -1, 4, 0, {}, {"Пылающая дымка обжигает тебя! (|r4|q)"}},
      {6, 5, 7, 0, 0, {}, {"Гоблин не обратил внимания на пылающую дымку."}},
      {11, 7, 7, 5, 0, {}, {"Ты дотронулся гоблина, (|b5|q)"}},
      {16, 1, 7, 5, 0, {}, {"Гоблин медленно растворяется в воздухе."}},
      {16, 2, 7, 5, 16, {}, {"Гоблин лишь немного пошатнулся."}},
      {16, 2, 7, 5, 0, {}, {"Гоблин испустил тяжкий гул и развалился в пыль."}},
      {16, 3, 7, 5, 0, {}, {"Гоблин отчаянно орёт и сгорает белым пламенем."}},
      {99, 1, 7, 0, 0, {}, {"Огненная аура обожгла гоблина, но тот выдержал жаркое пламя."}},
      {99, 1, 7, 8, 0, {}, {"Огненная аура обожгла гоблина. (|b8|q)"}},
      {7, 7, 7, 8, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.tipe} << "/" << int{c.sub} << " on " << c.target);
    Slot(c.tipe, c.sub);
    g.combat.TargetSeen = c.seen;
    p.Gender = c.gender;
    for (Single d : c.draws) g.rng.Script({d});
    // Counted just before the call, so the difference below is the call's own use of the
    // generator. A missing draw would otherwise leave its scripted value for a later row.
    const auto draws = g.rng.Draws();
    p.Weapon_Hit(c.target, c.tipe, c.sub, c.damage, c.f);
    EXPECT_EQ(Log(), c.lines);
    EXPECT_EQ(g.rng.Draws() - draws, c.draws.size());
    // The report must leave the current slot as it found it.
    EXPECT_EQ(p.Weapon.CW, 3);
  }
}

TEST_F(SpellReports, PierceAndCrushBoltsHaveTheirOwnTexts) {
  Slot(1, 2);
  p.Weapon_Hit(7, 1, 2, 0, 0);
  Slot(12, 3);
  p.Weapon_Hit(-1, 12, 3, 4, 0);
  Slot(12, 2);
  p.Weapon_Hit(-1, 12, 2, 4, 0);
  Slot(1, 3);
  p.Weapon_Hit(7, 1, 3, 4, 0);
  // The log is read once for all four hits, so the order of the calls matters here too.
  EXPECT_EQ(Log(), (Lines{"Острый шип попал в гоблина, но тот выдержал укол шипа.", "Тебя ударило порывом ветра!",
                           "Тебя укололо острым шипом!", "Кулак ветра попал в гоблина, (|b4|q)"}));
  // The leading space is part of the stored text, which follows "Тебя" in the sentence.
  EXPECT_EQ(g.strings.Get(449), " укололо острым шипом!");
  EXPECT_EQ(g.strings.Get(441), " ударило порывом ветра!");
  EXPECT_EQ(g.strings.Get(993), "удар ветра.");
}

TEST_F(SpellReports, AbilityPracticeFromMemoryAndFromABook) {
  g.records.AbilityTable[10].Skill = 22;
  g.effects.AN = 10;
  // 0 stands for casting from memory, which trains the ability's own skill; the 3 set later stands
  // for a book and trains skill 20.
  g.effects.ItemP = 0;
  Slot(13, 4);
  g.rng.Script({0.0f});
  p.Weapon_Hit(-1, 13, 4, 6, 0);
  // Sqr is the square root here: 2.449 x 9.4868 = 23.24, rounded to 23.
  EXPECT_EQ(g.records.SkillTable[22].Practice, 23);  // RoundEven(Sqr(6) x 9.4868)
  g.effects.ItemP = 3;
  g.rng.Script({0.0f});
  p.Weapon_Hit(-1, 13, 4, 6, 0);
  // 2.449 x 4.7434 = 11.62, rounded to 12.
  EXPECT_EQ(g.records.SkillTable[20].Practice, 12);  // half the rate, skill 20
  EXPECT_EQ(g.records.SkillTable[22].Practice, 23);
  // The other ability codes print nothing but train all the same.
  g.effects.ItemP = 0;
  Log();
  for (Byte T : {Byte{17}, Byte{18}, Byte{19}}) {
    SCOPED_TRACE(int{T});
    // Practice adds up over hits, so it is cleared to measure one hit: the root of 9 is 3, and
    // 28.46 rounds to 28.
    g.records.SkillTable[22].Practice = 0;
    Slot(T, 0);
    const auto draws = g.rng.Draws();
    p.Weapon_Hit(7, T, 0, 9, 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(g.rng.Draws(), draws);
    EXPECT_EQ(g.records.SkillTable[22].Practice, 28);  // RoundEven(3 x 9.4868)
  }
  // Puts back a known value after the loop left 28, so the last check can show that nothing was
  // added.
  g.records.SkillTable[22].Practice = 23;
  // An ability training no skill trains nothing.
  g.records.AbilityTable[10].Skill = 0;
  g.effects.ItemP = 0;
  g.rng.Script({0.0f});
  p.Weapon_Hit(-1, 13, 4, 6, 0);
  EXPECT_EQ(g.records.SkillTable[22].Practice, 23);
}

TEST_F(SpellReports, MissSentences) {
  struct Case {
    Byte tipe, sub;
    // For 16/2 a value of 2 silences the report, while 0 prints that nothing happened.
    Long flags;
    Integer seen;
    // The draw picks the verb: 0.0 "увернулся", 0.4 "уворачивается", 0.99 "избежал". An unseen
    // target's dodge prints nothing and needs no draw.
    std::vector<Single> draws;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {1, 5, 0, 1, {0.0f}, {"Гоблин увернулся от огненного шара."}},
      {1, 5, 0, 0, {}, {}},
      {2, 5, 0, 1, {0.99f}, {"Гоблин избежал струи огня."}},
      {13, 4, 0, 1, {0.4f}, {"Гоблин уворачивается от магического луча."}},
      {14, 6, 0, 1, {}, {"|rГЛЮК! ОТ ЭТОЙ АТАКИ НЕЛЬЗЯ УВЕРНУТЬСЯ!!!"}},
      {11, 7, 0, 0, {}, {"Ты промахнулся по гоблину."}},
      {16, 1, 2, 0, {}, {"Твоих сил не хватило для обрыва связи между кем-то и этим миром."}},
      {16, 2, 2, 1, {}, {}},
      {16, 2, 0, 1, {}, {"С гоблина ничего не произошло."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.tipe} << "/" << int{c.sub});
    Slot(c.tipe, c.sub);
    g.combat.TargetSeen = c.seen;
    for (Single d : c.draws) g.rng.Script({d});
    p.Weapon_Miss(7, c.tipe, c.sub, c.flags);
    // Kept in a variable because a second read would find the log already emptied.
    const Lines got = Log();
    if (c.tipe == 16 && c.sub == 1) {
      ASSERT_EQ(got.size(), 1u);
      // Searching backwards from position 0 can match only at the start, so this tests the
      // beginning of the sentence.
      EXPECT_EQ(got[0].rfind("Твоих сил не хватило для обрыва связи между ", 0), 0u);
    } else {
      EXPECT_EQ(got, c.lines);
    }
    // Shows that the row's scripted draw was used up and cannot reach the next row.
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
}

}  // namespace
}  // namespace mv::test
