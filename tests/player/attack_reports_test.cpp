// The player's attack reports: the sentences of blows, kicks and missiles,
// their practice, the kill's reward and the reactions of the struck monster.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "combat/monster.h"
#include "effects_support.h"

namespace mv::test {
namespace {

// These numbers are indices into the kind tables: the goblin's 5 must stay below the 109 kinds
// that the fixture makes room for.
constexpr Integer kGoblin = 5;
constexpr Integer kSword = 20;
constexpr Integer kArrow = 30;

// Each test gets a fresh goblin in slot 7, already hostile, so a plain blow prints its own
// sentence without a line about anger before or after it. Tests that need anger, a unique or an
// ally change the goblin or its tables themselves.
struct AttackReports : testing::Test, EffectsWorld {
  // The tests pass 7 as the target of an attack, so this reference and that number must be changed
  // together.
  Monster& m = g.combat.MonsterSlots[7];

  AttackReports() {
    p.Gender = 0;
    // The table is resized before the reference to one of its kinds is taken, because a resize may
    // move the elements.
    g.content.MonsterKinds.kinds.resize(109);
    MonsterKind& k = g.content.MonsterKinds.kinds[kGoblin];
    // The sentences pick a grammatical case by index: 0 for the subject, 1 for the one struck
    // ("ударил гоблина"), 2 for the one missed ("по гоблину").
    k.Names = {"гоблин", "гоблина", "гоблину", "гоблина"};
    k.Gender = 0;
    k.XPValue = 40;
    k.ArmourWord = 5;
    m.Tip = kGoblin;
    m.X = 21;
    m.Y = 15;
    m.Fraction = 2;  // hostile already: no anger
    // A relation of 1 towards fraction 1 makes fraction 2 hostile; the neutral mount's test below
    // uses 3 in the same column.
    g.content.RelationTable[2][1] = 1;
    g.combat.TargetSeen = 1;
    ItemKind& sword = g.items.ItemKindTable[kSword];
    sword.ItemClass = 0;
    // The kind's skill number decides which practice counter a blow feeds, so the sword's results
    // are read with Practice(3) and the arrow's with Practice(9).
    sword.Skill = 3;
    ItemKind& arrow = g.items.ItemKindTable[kArrow];
    arrow.ItemClass = 9;
    arrow.Skill = 9;
    arrow.Name1 = "стрела";
    arrow.UnidName1 = "стрела";
    arrow.Flags = 0x4000;
    arrow.NounGender = 1;
    arrow.MessageName = "стрелы   ";
    // Reading the log also empties it, so whatever the setup printed cannot turn up in a test's
    // first comparison.
    Log();
  }
  Integer Practice(int skill) const { return g.records.SkillTable[static_cast<std::size_t>(skill)].Practice; }
  // The slot number goes in first, because the type and subtype that follow are meant for that
  // slot.
  void Slot(Byte cw, Byte tipe, Byte sub) {
    p.Weapon.CW = cw;
    p.Weapon.Tipe(tipe);
    p.Weapon.SubTipe(sub);
  }
};

// Each row checks a blow from several sides at once: the exact sentence, the number of draws, the
// practice of both skills, the hit points and the slot left selected. The practice figures fit a
// growth with the square root of the damage: 20.66 for 4 becomes 21, 27.33 for 7 becomes 27 and
// 30.98 for 9 becomes 31. A blow that does no damage still trains 10.
TEST_F(AttackReports, BlowSentencesAndPractice) {
  struct Case {
    Byte cw, tipe, sub;
    Integer damage;
    // The value is a set of bits: 1 adds an adverb and 25 practice, 2 adds the piercing phrase, 4
    // gives the blocked sentence. 1 and 2 each cost one draw, and so does choosing the sentence of
    // a blow without damage.
    Long f;
    std::vector<Single> draws;
    std::string line;
    Integer practice;  // of the sword's skill
    Byte vampir = 0;
    bool twoSwords = false;
    Integer hpGain = 0;
    // Skill 17 gains the same 28 from a damage of 9 and of 0, so here it depends on the second
    // sword and not on the harm done.
    Integer twoWeaponsPractice = 0;
  };
  const std::vector<Case> cases = {
      // r 0.99 picks the last piercing verb, r 0 the first adverb.
      {0, 1, 0, 7, 1 | 2, {0.99f, 0.0f}, "Ты, |cпрошив толстую шкуру|q, |cсо всей дури|q ударил гоблина. (|b7|q)", 27 + 25},
      {0, 1, 0, 9, 0, {}, "Ты ударил гоблина. (|b9|q)", 31},
      {0, 1, 0, 9, 1, {0.0f}, "Ты |cсо всей дури|q ударил гоблина. (|b9|q)", 31 + 25},
      {0, 1, 0, 0, 4, {0.2f}, "Ты ударил гоблина, но тот легко блокировал твою атаку.", 10},
      {0, 1, 0, 0, 0, {0.0f}, "Ты ударил гоблина, но тот остался целым и невредимым.", 10},
      {0, 1, 117, 9, 0, {}, "Ты от всей души размахнулся и ударил гоблина. (|b9|q)", 31},
      {0, 1, 117, 9, 1 | 2, {0.2f, 0.99f},
       "Ты от всей души размахнулся и, |cигнорируя толстую шкуру|q, |cметко|q ударил гоблина. (|b9|q)", 31 + 25},
      // A shield bash and a kick train the right hand's sword.
      {3, 253, 11, 7, 0, {}, "Ты шарахнул щитом гоблина. (|b7|q)", 27},
      {3, 253, 0, 4, 0, {}, "Ты пнул гоблина. (|b4|q)", 21},
      // Int(10 x 0.15 x 7) = Int(10.5) = 10 hit points drained.
      {0, 1, 0, 7, 0, {}, "Ты ударил гоблина. (|b7|q)", 27, 10, false, 10},
      {0, 1, 0, 0, 0, {0.0f}, "Ты ударил гоблина, но тот остался целым и невредимым.", 10, 10, false, 0},
      // The left hand's blow trains its sword and the two-weapon skill.
      {1, 1, 0, 9, 0, {}, "Ты ударил гоблина. (|b9|q)", 31, 0, true, 0, 28},
      {0, 1, 0, 0, 0, {0.0f}, "Ты ударил гоблина, но тот остался целым и невредимым.", 10, 0, true, 0, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Practice adds up from blow to blow, so both counters start each row at 0 for the expected
    // figures to be one blow's worth.
    g.records.SkillTable[3].Practice = 0;
    g.records.SkillTable[17].Practice = 0;
    p.SetEquip(kEquipRightHand, ItemRecord{.Kind = kSword, .Blessing = 1, .Count = 1});
    // An empty record clears the left hand again, or the second sword of an earlier row would keep
    // training skill 17.
    p.SetEquip(kEquipLeftHand, c.twoSwords ? ItemRecord{.Kind = kSword, .Blessing = 1, .Count = 1} : ItemRecord{});
    p.IN_Vampir = c.vampir;
    // The setter adds its argument, so passing the difference brings the hit points to exactly 30
    // whatever the last row drained.
    p.HP(30 - p.HP());
    Log();
    Slot(0, 1, 0);  // a kick reads the right hand's slot: no mighty swing left there
    Slot(c.cw, c.tipe, c.sub);
    // The values are queued one call at a time, in the order the blow will draw them; for a
    // critical piercing blow that is the piercing phrase first, then the adverb.
    for (Single d : c.draws) g.rng.Script({d});
    const auto draws = g.rng.Draws();
    p.Weapon_Hit(7, c.tipe, c.sub, c.damage, c.f);
    EXPECT_EQ(Log(), Lines{c.line});
    // The count and the empty script check different things: the first catches a draw too many,
    // even after the script has run out, the second a value left unused.
    EXPECT_EQ(g.rng.Draws() - draws, c.draws.size());
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(Practice(3), c.practice);
    EXPECT_EQ(Practice(17), c.twoWeaponsPractice);
    EXPECT_EQ(p.HP(), 30 + c.hpGain);
    // The attack must leave the same slot selected as before, also when it was a kick or a bash
    // that looked at a hand.
    EXPECT_EQ(p.Weapon.CW, c.cw);
  }
}


// An unharmed victim's sentence agrees with its kind's gender in every word,
// the verb included.
TEST_F(AttackReports, UnharmedVictimAgreesWithItsGender) {
  // The reference stays valid through the loop because the table is not resized again, so each row
  // only rewrites the gender and the names of the same kind.
  MonsterKind& k = g.content.MonsterKinds.kinds[kGoblin];
  const struct {
    Byte gender;
    std::array<std::string, 5> names;
    std::string line;
  } cases[] = {
      {1, {"ящерица", "ящерицу", "ящерице", "ящерицей", "ящерице"},
       "Ты ударил ящерицу, но та осталась целой и невредимой."},
      {2, {"чудище", "чудище", "чудищу", "чудищем", "чудище"},
       "Ты ударил чудище, но то осталось целым и невредимым."},
  };
  p.SetEquip(kEquipRightHand, ItemRecord{.Kind = kSword, .Blessing = 1, .Count = 1});
  Slot(0, 1, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    k.Gender = c.gender;
    // All five forms are replaced, so no form of the goblin's can slip into the sentence. The
    // feminine row tells the subject's form from the object's, which are spelt alike in the neuter
    // one.
    for (std::size_t n = 0; n < c.names.size(); ++n) k.Names[n] = c.names[n];
    Log();
    // A draw of 0 picks the sentence whose adjectives and verb all change with the gender, as
    // "осталась целой и невредимой" does.
    g.rng.Script({0.0f});
    p.Weapon_Hit(7, 1, 0, 0, 0);
    EXPECT_EQ(Log(), Lines{c.line});
  }
}
// Whatever struck a cursing monster may take its curse: the shield of a bash,
// the boots of a kick, the hand's weapon (or gloves) of a blow.
TEST_F(AttackReports, TheCurseFallsOnWhatStruck) {
  constexpr Integer kShield = 21;
  ItemKind& shield = g.items.ItemKindTable[kShield];
  shield.ItemClass = 2;
  shield.Skill = 13;
  shield.UnidName1 = "щит";
  shield.Flags = kKindNoMaterialHint;
  ItemKind& sword = g.items.ItemKindTable[kSword];
  sword.UnidName1 = "меч";
  sword.Flags = kKindNoMaterialHint;
  struct Case {
    const char* what;
    Byte cw, tipe, sub;
    Integer res;
    std::vector<Single> draws;
    Lines lines;
    // These are the blessings expected after the blow: both items start at 1, and a curse takes
    // its item to 0 while the other must stay at 1.
    Byte swordBlessing, shieldBlessing;
    bool shieldRight = false;  // the shield in the right hand, the sword in the left
  };
  const std::vector<Case> cases = {
      {"a bash curses the shield", 3, 253, 11, 0, {0.5f, 0.5f},
       {"Ты шарахнул щитом гоблина. (|b7|q)", "|rЩит окружается красным сиянием!"}, 1, 0},
      {"a bash curses the shield in the right hand, not the sword in the left", 3, 253, 11, 0, {0.5f, 0.5f},
       {"Ты шарахнул щитом гоблина. (|b7|q)", "|rЩит окружается красным сиянием!"}, 1, 0, true},
      {"a kick without boots curses nothing", 3, 253, 0, 0, {}, {"Ты пнул гоблина. (|b7|q)"}, 1, 1},
      // Res(10) / 120 = 0.5 beats a draw of 0.4; 0.4 against 0.4 does not.
      {"resisted", 0, 1, 0, 60, {0.4f, 0.99f}, {"Ты ударил гоблина. (|b7|q)", "Меч выдерживает проклятие!"}, 1, 1},
      {"not resisted at equality", 0, 1, 0, 48, {0.4f, 0.99f},
       {"Ты ударил гоблина. (|b7|q)", "|rМеч окружается красным сиянием!"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Swapping the hands shows that a bash looks for the shield itself. A rule that took a fixed
    // hand would curse the sword in one of the two bash rows.
    const int swordHand = c.shieldRight ? kEquipLeftHand : kEquipRightHand;
    const int shieldHand = c.shieldRight ? kEquipRightHand : kEquipLeftHand;
    p.SetEquip(swordHand, ItemRecord{.Kind = kSword, .Blessing = 1, .Count = 1});
    p.SetEquip(shieldHand, ItemRecord{.Kind = kShield, .Blessing = 1, .Count = 1});
    // Like the hit points, the resistance is changed by a difference, so 60 means 60 / 120 = 0.5
    // in this row whatever the row before left.
    p.Res(10, c.res - p.Res(10));
    Log();
    Slot(c.cw, c.tipe, c.sub);
    for (Single d : c.draws) g.rng.Script({d});
    const auto draws = g.rng.Draws();
    p.Weapon_Hit(7, c.tipe, c.sub, 7, 8);
    EXPECT_EQ(Log(), c.lines);
    EXPECT_EQ(g.rng.Draws() - draws, c.draws.size());
    EXPECT_EQ(p.GetEquip(swordHand).Blessing, c.swordBlessing);
    EXPECT_EQ(p.GetEquip(shieldHand).Blessing, c.shieldBlessing);
    // Place 12 must still be empty, so a curse that finds nothing to fall on leaves no item record
    // behind.
    EXPECT_EQ(p.GetEquip(12).Kind, 0);
  }
}

// A blow on a burning monster makes it burn the player back with its aura's
// strength, through its own attack object.
TEST_F(AttackReports, ABurningVictimBurnsThePlayerBack) {
  std::vector<Integer> struck;
  m.Weapon.Hit = [&](Integer i, Byte, Byte, Integer, Long) { struck.push_back(i); };
  // The answer may hit or miss, and no draw is scripted to decide it, so both outcomes are
  // recorded alike.
  m.Weapon.Miss = [&](Integer i, Byte, Byte, Long) { struck.push_back(i); };
  p.SetEquip(kEquipRightHand, ItemRecord{.Kind = kSword, .Blessing = 1, .Count = 1});
  Slot(0, 1, 0);
  p.Weapon_Hit(7, 1, 0, 9, 0);
  EXPECT_TRUE(struck.empty()) << "no aura, no burn";
  // The aura comes only after a first blow without it, so the recorded attack can be put down to
  // the aura alone. Its strength of 10 gives the damage range of 12 to 20 checked below.
  m.GetEffect(27, 10);
  Slot(0, 1, 0);
  p.Weapon_Hit(7, 1, 0, 9, 0);
  // The braces hold one element, so the monster must have attacked exactly once, and its target
  // must be -1, the player.
  EXPECT_EQ(struck, std::vector<Integer>{-1});
  // The burn is prepared in the monster's slot 2, and it must not change which slot the player has
  // selected.
  const WeaponSlot& s = m.Weapon.Slot(2);
  EXPECT_EQ(s.DMin[0], 12);
  EXPECT_EQ(s.DMax[0], 20);
  EXPECT_EQ(s.DType[0], 5);
  EXPECT_EQ(p.Weapon.CW, 0);
}

TEST_F(AttackReports, KickReportsAsABlowTrainsUnarmedAndLeavesSlotThree) {
  // Type 253 serves both attacks of slot 3: subtype 0 is the kick and 11 the shield bash.
  Slot(3, 253, 0);
  p.Weapon_Hit(7, 253, 0, 4, 0);
  EXPECT_EQ(Log(), Lines{"Ты пнул гоблина. (|b4|q)"});
  EXPECT_EQ(Practice(14), 21);  // RoundEven(2 x 10.328): the right hand is empty
  EXPECT_EQ(p.Weapon.CW, 3);
  EXPECT_EQ(m.wP, 2);
  EXPECT_EQ(m.AIState, 5);
  // A miss of the kick comes back to slot 3 too.
  g.rng.Script({0.1f});
  // A first draw of 0.1 gives the short sentence about the player; the rows of MissSentencesByDraw
  // start at 0.7 to get those in which the monster dodges.
  p.Weapon_Miss(7, 253, 0, 0);
  EXPECT_EQ(Log(), Lines{"Ты промахнулся по гоблину."});
  EXPECT_EQ(p.Weapon.CW, 3);
  EXPECT_EQ(m.wP, 6);
}

TEST_F(AttackReports, BlowOnThePlayerPrintsAndTrainsNothing) {
  Slot(0, 1, 0);
  // The critical bit is set on purpose: against a monster it would add an adverb and 25 practice,
  // while against -1 nothing may be printed or learnt.
  p.Weapon_Hit(-1, 1, 0, 9, 1);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Practice(14), 0);
}

TEST_F(AttackReports, MissileHitSentenceAndPractice) {
  p.SetEquip(kEquipAmmo, ItemRecord{.Kind = kArrow, .Blessing = 1, .Count = 5});
  Slot(2, 2, 0);
  p.Weapon_Hit(7, 2, 0, 16, 0);
  EXPECT_EQ(Log(), Lines{"Стрела попала в гоблина. (|b16|q)"});
  EXPECT_EQ(Practice(9), 52);
  // A shield stops it: one sentence, nothing more.
  m.wP = 0;
  // A stopped shot differs from one that lands without harm: the shield row trains nothing,
  // whereas a harmless hit trains 10 in the next test.
  p.Weapon_Hit(7, 2, 0, 0, 4);
  EXPECT_EQ(Log(), Lines{"Гоблин отбил выстрел щитом."});
  EXPECT_EQ(Practice(9), 52);
  EXPECT_EQ(m.wP, 0);
}

// The missile's critical adverb comes before its piercing phrase (a blow's
// after), and a critical shot trains 30 more.
TEST_F(AttackReports, MissileSentencesByDraw) {
  // The draws come in the order of the words: in the first row 0.99 picks the adverb and 0 the
  // piercing phrase. A critical shot without damage draws the adverb first and then its ending,
  // and trains 10 + 30 = 40.
  struct Case {
    Integer damage;
    Long f;
    std::vector<Single> draws;
    std::string line;
    Integer practice;
  };
  const std::vector<Case> cases = {
      {16, 1 | 2, {0.99f, 0.0f}, "Стрела |cпрямо в яблочко|q, |cнаплевав на толстую шкуру|q, попала в гоблина. (|b16|q)",
       52 + 30},
      {16, 2, {0.6f}, "Стрела, |cпробив толстую шкуру|q, попала в гоблина. (|b16|q)", 52},
      {0, 0, {0.2f}, "Стрела попала в гоблина, но тот не получил ни царапины.", 10},
      {0, 1, {0.0f, 0.99f}, "Стрела |cприцельно|q попала в гоблина, но тот плевать хотел на это.", 10 + 30},
  };
  p.SetEquip(kEquipAmmo, ItemRecord{.Kind = kArrow, .Blessing = 1, .Count = 5});
  Log();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The counter is cleared so that each row's figure is one shot's practice.
    g.records.SkillTable[9].Practice = 0;
    Slot(2, 2, 0);
    for (Single d : c.draws) g.rng.Script({d});
    const auto draws = g.rng.Draws();
    p.Weapon_Hit(7, 2, 0, c.damage, c.f);
    EXPECT_EQ(Log(), Lines{c.line});
    EXPECT_EQ(g.rng.Draws() - draws, c.draws.size());
    EXPECT_EQ(Practice(9), c.practice);
    EXPECT_EQ(p.Weapon.CW, 2);
  }
}

TEST_F(AttackReports, LevelUpInsideABlow) {
  p.SetEquip(kEquipRightHand, ItemRecord{.Kind = kSword, .Blessing = 1, .Count = 1});
  // The blow is worth 31, so 990 becomes 1021; the new level takes 1000 and the 21 left over are
  // kept, not dropped.
  g.records.SkillTable[3].Practice = 990;
  Slot(0, 1, 0);
  p.Weapon_Hit(7, 1, 0, 9, 0);
  EXPECT_EQ(Practice(3), 21);
  EXPECT_EQ(p.Weapon.CW, 0);
}

TEST_F(AttackReports, KillGivesExperienceAndCounts) {
  const Integer before = p.Expa;
  Slot(0, 1, 0);
  p.Weapon_Kill(7, 1, 0);
  // Only the first line is compared, so other lines may follow the kill's sentence here; reading
  // the log also clears it for the ally's kill below.
  EXPECT_EQ(Log().at(0), "Ты убил гоблина!");
  EXPECT_GT(p.Expa, before);
  EXPECT_EQ(g.core.KillCounts[kGoblin], 1);
  // An ally gives nothing but is counted.
  m.Fraction = 1;
  const Integer mid = p.Expa;
  p.Weapon_Kill(7, 1, 0);
  EXPECT_EQ(Log(), Lines{"Ты убил гоблина!"});
  EXPECT_EQ(p.Expa, mid);
  EXPECT_EQ(g.core.KillCounts[kGoblin], 2);
}

// The exact reward: the kind's (or the unique's) experience times the gain
// bonus, (10 + 20) / 20 here; a unique is never counted; a banished summon's
// disappearance is told elsewhere, so its kill prints nothing.
TEST_F(AttackReports, KillRewardsByVictim) {
  constexpr Integer kUnique = 3;
  // The table of uniques must hold entry 3 before its experience is written.
  g.content.Uniques.uniques.resize(53);
  g.content.Uniques.uniques[kUnique].XPValue = 100;
  p.IN_ExpGain = 10;
  struct Case {
    const char* what;
    Byte cw, tip, sub;
    Integer unik;
    Byte fraction;
    bool printed;
    Integer xp, counted;
  };
  // The goblin's 40 becomes 40 x 1.5 = 60 and the unique's 100 becomes 150; allies give 0. The
  // last three rows change one part of the banishment at a time: only slot 3 with type 16 and
  // subtype 1 is silent, and all three still give the reward and count the kill.
  const std::vector<Case> cases = {
      {"plain", 0, 1, 0, 0, 2, true, 60, 1},
      {"ally", 0, 1, 0, 0, 1, true, 0, 1},
      {"unique", 0, 1, 0, kUnique, 2, true, 150, 0},
      {"allied unique", 0, 1, 0, kUnique, 1, true, 0, 0},
      {"banished summon", 3, 16, 1, 0, 2, false, 60, 1},
      {"banishment code from a hand", 0, 16, 1, 0, 2, true, 60, 1},
      {"other banishment", 3, 16, 2, 0, 2, true, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.UnikTip = c.unik;
    m.Fraction = c.fraction;
    p.Expa = 1000;
    g.core.KillCounts[kGoblin] = 0;
    p.Weapon.CW = c.cw;
    p.Weapon_Kill(7, c.tip, c.sub);
    // The name is asked from the monster, since a unique is not called by its kind's name.
    EXPECT_EQ(Log(), c.printed ? Lines{"Ты убил " + m.Name(2, 0) + "!"} : Lines{});
    EXPECT_EQ(p.Expa, 1000 - c.xp);
    EXPECT_EQ(g.core.KillCounts[kGoblin], c.counted);
  }
}

TEST_F(AttackReports, SelfKillDeathCauses) {
  // Each code is the type times 100 plus the subtype, so 1404 is type 14, subtype 4. The cause
  // needs both: subtype 5 gives 9 under types 3, 6 and 14 but 33 under type 5. The codes 499, 500,
  // 510 and 511 sit on the edges of a range, with 33 inside it and 30 just outside.
  const std::pair<int, int> cases[] = {{305, 9},   {605, 9},   {707, 30},  {1404, 32}, {1509, 31}, {505, 33},
                                       {306, 35},  {304, 32},  {1405, 9},  {1406, 35}, {409, 31},  {1504, 31},
                                       {499, 30},  {500, 33},  {510, 33},  {511, 30},  {101, 30}};
  const Integer expa = p.Expa;
  for (auto [code, cause] : cases) {
    SCOPED_TRACE(code);
    // No row expects 0, so a death that recorded no cause would fail instead of passing on the
    // last row's value.
    g.core.DeathCause = 0;
    p.Weapon_Kill(-1, static_cast<Byte>(code / 100), static_cast<Byte>(code % 100));
    EXPECT_EQ(g.core.DeathCause, cause);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(p.Expa, expa);
  }
}

TEST_F(AttackReports, AmmunitionUsedUpAndEmptySlotDoesNothing) {
  Slot(2, 2, 0);
  // Weight and draws are noted beforehand because an attack without ammunition must neither take
  // off a piece's weight nor test for its recovery.
  const Long weight = p.Weight();
  const auto draws = g.rng.Draws();
  p.Weapon_AtkEnd(22, 15);  // no ammunition: nothing happens
  EXPECT_EQ(g.rng.Draws(), draws);
  EXPECT_EQ(p.Weight(), weight);
  EXPECT_EQ(g.world.Cell(22, 15).Pile, 0);
  EXPECT_EQ(p.GetEquip(kEquipAmmo).Kind, 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(p.Weapon.CW, 2);
  p.SetEquip(kEquipAmmo, ItemRecord{.Kind = kArrow, .Blessing = 1, .Count = 1});
  p.Weapon_AtkEnd(22, 15);
  // Using the last piece must clear the whole record, kind included, not leave a kind with a count
  // of 0. Whether that arrow lands is not checked here.
  EXPECT_EQ(p.GetEquip(kEquipAmmo).Kind, 0);
}

TEST_F(AttackReports, NeutralMountAngersItsRiderWhoRemembers) {
  Monster& rider = g.combat.MonsterSlots[8];
  Monster& master = g.combat.MonsterSlots[9];
  rider.Tip = kGoblin;
  master.Tip = kGoblin;
  g.content.RelationTable[4][1] = 3;  // neutral
  // This is the fraction that the angered members of fraction 4 change to, and it is the hostile
  // one from the fixture.
  g.records.AltFractionTable[4] = 2;
  m.Fraction = 4;
  // The pair is linked from both sides: the rider in slot 8 stores its mount's number 7, and the
  // mount stores the rider's number negated, -8.
  m.Ride = -8;
  rider.Fraction = 4;
  rider.Ride = 7;
  rider.AI = 4;
  // The rider follows the monster in slot 9, in the same form in which the settlement's leaders
  // follow the player with -1. Through this link the anger reaches the master, who was not struck.
  rider.AIO = Integer{9};
  master.Fraction = 4;
  Slot(0, 1, 0);
  p.Weapon_Hit(7, 1, 0, 9, 0);
  const Lines log = Log();
  // This must stop the test on failure, because the lines below read the second entry.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].rfind("|sГоблин", 0), 0u);
  EXPECT_NE(log[1].find(" разозлился!"), std::string::npos);
  EXPECT_EQ(rider.Fraction, 2);
  EXPECT_EQ(m.Fraction, 2);
  EXPECT_EQ(master.Fraction, 2);
  EXPECT_EQ(rider.wP, 4);  // the rider remembers, not the mount
  EXPECT_EQ(rider.AIState, 5);
  EXPECT_EQ(m.wP, 0);
}

TEST_F(AttackReports, CursingVictimDrawsBothThenCursesOrIsWithstood) {
  p.SetEquip(kEquipRightHand, ItemRecord{.Kind = kSword, .Blessing = 2, .Count = 1});
  Slot(0, 1, 0);
  // The first draw of 0.5 gets past the resistance, so the second one decides.
  g.rng.Script({0.5f, 0.1f});  // b below 0.2: the blessed sword withstands it
  p.Weapon_Hit(7, 1, 0, 3, 8);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  Lines log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find(" выдерживает проклятие!"), std::string::npos);
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Blessing, 2);
  g.rng.Script({0.5f, 0.5f});
  p.Weapon_Hit(7, 1, 0, 3, 8);
  log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find(" окружается красным сиянием!"), std::string::npos);
  // The curse takes the blessing from 2 straight to 0, without a stop at 1.
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Blessing, 0);
  EXPECT_TRUE(p.GetEquip(kEquipRightHand).Known & kKnowBlessing);
  // A cursed item draws nothing.
  p.Weapon_Hit(7, 1, 0, 3, 8);
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_TRUE(g.rng.ScriptEmpty());
}

TEST_F(AttackReports, MissSentencesByDraw) {
  struct Case {
    Byte cw, tipe, sub;
    // The shortest dodge of a blow takes four draws: the form, two tests for extra words and the
    // verb. Each test that passes, as 0.1 does, adds a word and one more draw to choose it, so the
    // row with "играючи" and "неудачного" needs 4 + 2 = 6. The mighty swing's miss has a fixed
    // sentence and draws nothing.
    std::vector<Single> draws;
    std::string line;
  };
  const std::vector<Case> cases = {
      {0, 1, 117, {}, "Ты от всей души размахнулся и... гордо промазал по гоблину."},
      {0, 1, 0, {0.7f, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f}, "Гоблин играючи увернулся от твоего неудачного удара."},
      {0, 1, 0, {0.7f, 0.9f, 0.9f, 0.99f}, "Гоблин избежал твоего удара."},
      {3, 253, 11, {0.7f, 0.9f, 0.9f, 0.4f}, "Гоблин уворачивается от твоего удара щитом."},
      {2, 2, 0, {0.9f, 0.0f}, "Гоблин увернулся от стрелы."},
  };
  p.SetEquip(kEquipAmmo, ItemRecord{.Kind = kArrow, .Blessing = 1, .Count = 5});
  Log();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Slot(c.cw, c.tipe, c.sub);
    for (Single d : c.draws) g.rng.Script({d});
    m.wP = 0;
    p.Weapon_Miss(7, c.tipe, c.sub, 0);
    EXPECT_EQ(Log(), Lines{c.line});
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(p.Weapon.CW, c.cw);
    EXPECT_EQ(m.wP, 6);
  }
  // The player's own attack missing the player: one sentence, no draw, no memory.
  m.wP = 0;
  Slot(0, 1, 0);
  const auto draws = g.rng.Draws();
  p.Weapon_Miss(-1, 1, 0, 0);
  EXPECT_EQ(Log(), Lines{"Ты увернулся сам от себя, молодец!"});
  // The verb must follow the player's gender too, "увернулась" for 1; the gender is put back
  // afterwards.
  p.Gender = 1;
  p.Weapon_Miss(-1, 1, 0, 0);
  EXPECT_EQ(Log(), Lines{"Ты увернулась сам от себя, молодец!"});
  p.Gender = 0;
  EXPECT_EQ(g.rng.Draws(), draws);
  EXPECT_EQ(m.wP, 0);
  // A monster already set on a stronger memory keeps it.
  m.wP = 9;
  Slot(0, 1, 117);
  p.Weapon_Miss(7, 1, 117, 0);
  EXPECT_EQ(m.wP, 9);
}

// Killing a settler of the first level makes its two leaders (kinds 33 and 32)
// follow the player; on the second every hostile turns settler.  Elsewhere,
// or for a victim of another fraction, nothing moves.
TEST_F(AttackReports, SettlementTurnsHostileOnTheSecondDepth) {
  Monster& villager = g.combat.MonsterSlots[3];
  Monster& elder = g.combat.MonsterSlots[4];
  Monster& chief = g.combat.MonsterSlots[5];
  struct Case {
    Byte branch, depth, victim;
    Byte villagerFraction, leaderFraction, leaderAI;
  };
  // The first row is the second depth, where all three monsters change to fraction 3 and nobody
  // starts to follow. In the second only the leaders change, and they follow the player. The other
  // four each break one or both conditions on branch, depth or the victim's fraction, and leave
  // everybody at 2.
  const Case cases[] = {
      {1, 2, 3, 3, 3, 0}, {1, 1, 3, 2, 3, 4}, {2, 1, 3, 2, 2, 0},
      {2, 2, 3, 2, 2, 0}, {1, 1, 2, 2, 2, 0}, {1, 3, 3, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.branch} << "/" << int{c.depth} << " victim " << int{c.victim});
    villager.Tip = kGoblin;
    elder.Tip = 33;
    chief.Tip = 32;
    // Earlier rows change the fractions and the leaders' orders, so all three are set back to
    // hostile and idle before each kill.
    for (Monster* v : {&villager, &elder, &chief}) {
      v->Fraction = 2;
      v->SetAI(0, Integer{0});
    }
    m.Fraction = c.victim;
    g.world.CurBranch = c.branch;
    g.world.CurDepth = c.depth;
    Slot(0, 1, 0);
    p.Weapon_Kill(7, 1, 0);
    EXPECT_EQ(villager.Fraction, c.villagerFraction);
    EXPECT_EQ(villager.AI, 0);
    for (Monster* leader : {&elder, &chief}) {
      EXPECT_EQ(leader->Fraction, c.leaderFraction);
      EXPECT_EQ(leader->AI, c.leaderAI);
      // The target is compared only when following is expected, since -1 stands for the player.
      if (c.leaderAI == 4) {
        EXPECT_EQ(leader->AIO, AIOValue{Integer{-1}});
      }
    }
  }
}

TEST_F(AttackReports, RecoveredPieceLandsOnlyWhenTheTestPasses) {
  g.items.ItemKindTable[kArrow].RecoveryValue = 0;
  // The floor needs room for piles before a recovered arrow can land.
  g.piles.FloorPiles.SetCapacity(20);
  p.SetEquip(kEquipAmmo, ItemRecord{.Kind = kArrow, .Blessing = 1, .Count = 3});
  Slot(2, 2, 0);
  // Both shots use two draws, whether the arrow is kept or lost; the empty script at the end shows
  // it.
  g.rng.Script({0.01f, 0.5f});  // Int(46 x 0.01) = 0: kept even with no recovery
  p.Weapon_AtkEnd(22, 15);
  EXPECT_NE(g.world.Cell(22, 15).Pile, 0);
  g.rng.Script({0.05f, 0.99f});  // Int(46 x 0.05) = 2: lost
  // The second shot goes to another cell, because the first one already has a pile.
  p.Weapon_AtkEnd(23, 15);
  EXPECT_EQ(g.world.Cell(23, 15).Pile, 0);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  // Two of the three arrows are gone, so a recovered piece leaves the quiver just like a lost one.
  EXPECT_EQ(p.GetEquip(kEquipAmmo).Count, 1);
}

}  // namespace
}  // namespace mv::test
