// The end-of-game record: the epitaph of every kind of end for both genders,
// the places, the head line, the score's terms and rules, and what is
// written where.
#include "content/final_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "content/character_dump.h"
#include "content/ended_game.h"
#include "content/hiscore.h"
#include "core/init_tables.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// EpitaphTemplate chooses the sentence by cause and ApplyGender resolves the backslash markers
// left in it, so each row runs the two together. The closing check feeds the markers alone: \л
// becomes ла, \а becomes а, \с becomes сь, \ё becomes е, and \о passes through with its backslash.
TEST(FinalRecord, EpitaphsByCauseAndGender) {
  struct Case {
    Integer cause;
    Byte gender;
    const char* killer;
    const char* poisoner;
    const char* want;
  };
  // Causes without a sentence of their own, here 0, 37, 240 and -1, share the fallback text. Cause
  // 3 looks at the poisoner: three names have their own sentences, and another one, such as Змея,
  // is put into a general sentence. Trailing blanks of a name must be gone from the result.
  const Case cases[] = {
      {0, 0, "", "", "здох непонятно от чего"},
      {0, 1, "", "", "здохла непонятно от чего"},
      {37, 1, "", "", "здохла непонятно от чего"},
      {240, 0, "", "", "здох непонятно от чего"},
      {-1, 1, "", "", "здохла непонятно от чего"},
      {1, 0, "", "", "трусливо смотался из игры"},
      {1, 1, "", "", "трусливо смоталась из игры"},
      {2, 0, "Гоблин   ", "", "был убит Гоблин"},
      {2, 1, "Гоблин", "", "была убита Гоблин"},
      {3, 0, "", "АБЫРВАЛГ  ", "отравился ядовитым газом"},
      {3, 1, "", "МуууМууу", "выпила яду"},
      {3, 0, "", "КЛОПИДЗЕ", "нанюхался клоповьего аромата"},
      {3, 1, "", "Змея ", "была отравлена Змея"},
      {6, 0, "", "", "умер от взорвавшейся двери"},
      {6, 1, "", "", "умерла от взорвавшейся двери"},
      {15, 0, "Огневик", "", "был испепелён огненной аурой Огневик"},
      {15, 1, "Огневик", "", "была испепелена огненной аурой Огневик"},
      {18, 1, "Дракон", "", "был испепелена Дракон"},
      {18, 0, "Дракон", "", "был испепелён Дракон"},
      {21, 1, "Медуза", "", "посмотрела на Медуза и скончалась от увиденного"},
      {34, 0, "Ёж", "", "был превращён Ёж в подушечку для иголок"},
      {24, 1, "Лич", "", "была смертельно проклят Лич"},
      {35, 1, "", "", "заморозила себя до лучших времён"},
      {36, 0, "", "", "обескровил свой организм"},
      {241, 1, "", "", "благополучно преодолела горный перевал"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cause " + std::to_string(c.cause) + ", gender " + std::to_string(c.gender));
    EXPECT_EQ(ApplyGender(EpitaphTemplate(c.cause, FixedName(c.killer), FixedName(c.poisoner)), c.gender), c.want);
  }
  // Any gender but 0 takes the female endings; only the four markers change.
  EXPECT_EQ(ApplyGender("\\л\\а\\с\\ё\\о", 7), "лаасье\\о");
}

TEST(FinalRecord, PlacesByBranchAndDepth) {
  struct Case {
    Integer branch;
    Integer depth;
    const char* want;
  };
  // The number shown is not always the depth: in branch 4 depth 5 reads as level 4 (5 - 1) and
  // depth 12 as level 2 of the anthill (12 - 10). Depths outside a branch's ranges give an empty
  // text, not an error. The other texts begin with a blank because they are joined straight onto
  // the epitaph.
  const Case cases[] = {
      {1, 1, " в деревне Мухоморово"},
      {1, 2, " на берегу озера рядом с деревней"},
      {1, 3, " в Геладане"},
      {1, 4, ""},
      {1, 99, " на главной карте"},
      {2, 1, " на уровне 1 катакомб под деревней"},
      {2, 4, " на уровне 4 катакомб под деревней"},
      {2, 5, ""},
      {3, 3, " на уровне 3 какой-то пещеры"},
      {9, 1, " на уровне 1 какой-то пещеры"},
      {9, 99, " на уровне 99 какой-то пещеры"},
      {4, 1, " у входа в гробницу Ар'Кхамета"},
      {4, 2, " на уровне 1 гробницы Ар'Кхамета"},
      {4, 5, " на уровне 4 гробницы Ар'Кхамета"},
      {4, 6, ""},
      {4, 11, " на уровне 1 гигантского муравейника"},
      {4, 12, " на уровне 2 гигантского муравейника"},
      {5, 1, ""},
      {6, 1, " в смрадном болоте"},
      {6, 4, " на уровне 3 болотного подземелья"},
      {6, 5, " в храме Кшадаарга"},
      {7, 3, " на уровне 3 густой чащобы"},
      {7, 4, " в землянке в гуще леса"},
      {8, 1, " в загадочном доме"},
      {8, 3, " на уровне 2 подвала загадочного дома"},
      {10, 0, " на уровне 0 горного перевала."},
      {10, 10, " на уровне 10 горного перевала."},
      {10, 11, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.branch) + "," + std::to_string(c.depth));
    EXPECT_EQ(PlaceText(c.branch, c.depth), c.want);
  }
}

TEST(FinalRecord, TheHeadLineNamesTheCharacterAndHowAndWhereTheGameEnded) {
  test::TestGame tg;
  Game& g = tg.g();
  g.player.Name = "Мила";
  g.player.Race = 2;
  g.player.Class = 6;
  g.player.Gender = 1;
  g.player.Level = 12;
  g.core.DeathCause = 2;
  g.core.KillerName = FixedName("Гигантский муравей");
  g.world.CurBranch = 4;
  g.world.CurDepth = 12;
  const std::string head = "Мила, Эльф Колдун ур 12, была убита Гигантский муравей на уровне 2 гигантского муравейника";
  EXPECT_EQ(HeadLine(g), head);
  // The table's epitaph field is 248 bytes of CP1251, one byte a letter. The padding is therefore
  // counted with text::Length, in letters; head.size() counts UTF-8 bytes, two for each Cyrillic
  // letter, and would give too few blanks.
  EXPECT_EQ(HiscoreEpitaph(head), text::ToCp1251(head + std::string(248 - text::Length(head), ' ')));
  // Victory names no place.
  g.core.DeathCause = kCauseVictory;
  EXPECT_EQ(HeadLine(g), "Мила, Эльф Колдун ур 12, благополучно преодолела горный перевал");
  // A line longer than the field is cut to 248 characters, never inside a letter.
  g.player.Name.clear();
  std::string cut;
  for (int i = 0; i < 248; ++i) cut += "Ж";
  for (int i = 0; i < 300; ++i) g.player.Name += "Ж";
  EXPECT_EQ(HiscoreEpitaph(HeadLine(g)), text::ToCp1251(cut));
}

TEST(FinalRecord, TheQuestBonusAndTheQuitRule) {
  test::TestGame tg;
  Game& g = tg.g();
  struct Case {
    Integer cause;
    Single score;
    long long want;
  };
  // The quit rule turns a score below 60 into 0 and keeps 60 itself; a death has no such limit.
  // WholeScore rounds down and not towards zero, so 59.9 gives 59 and -0.5 gives -1.
  const Case cases[] = {
      {kCauseQuit, 59.9f, 0},  {kCauseQuit, 60.5f, 60},  {kCauseQuit, -20.0f, 0},
      {2, 59.9f, 59},          {2, -0.5f, -1},           {kCauseQuit, 60.0f, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cause) + " " + std::to_string(c.score));
    g.core.DeathCause = c.cause;
    EXPECT_EQ(WholeScore(FinishScore(g, c.score)), c.want);
  }
  // Each of the journal's ten quests that is done adds 20, before the quit rule.
  for (const JournalKey& k : kJournalKeys) g.core.QuestState[k.Quest] = 99;
  // Two journal quests are done, worth 40. With 25 the sum is 65 and passes the quit rule; with 19
  // it is 59 and falls to 0. Checked before the bonus, 25 would have been lost as well. Quest 1 is
  // done too but adds nothing, or the first result would be 85.
  g.core.QuestState[2] = kQuestDone;
  g.core.QuestState[18] = kQuestDone;
  g.core.QuestState[1] = kQuestDone;  // no journal quest
  g.core.DeathCause = kCauseQuit;
  EXPECT_EQ(WholeScore(FinishScore(g, 25.0f)), 65);
  EXPECT_EQ(WholeScore(FinishScore(g, 19.0f)), 0);
  EXPECT_EQ(WholeScore(std::nanf("")), 0);
}

// The fixture character of the score: a human warrior of level 3 who died
// on the world map, with money, a few kills and one unique.
struct ScoredGame : ::testing::Test {
  // The dump is named after the character, so this name is why the tests below look for Счёт.txt.
  test::EndedGame eg{1, 1, 0, "Счёт"};
  Game& g = eg.g();
  void SetUp() override {
    ASSERT_TRUE(eg.ok);
    g.player.Level = 3;
    g.core.DeathCause = 2;
    g.core.KillerName = FixedName("Волк");
  }
};

TEST_F(ScoredGame, TheScoreIsWorkedOutTermByTermInTheDumpsOrder) {
  PlayerData& p = g.player;
  // Money with an argument adds to the purse, so the difference brings it to exactly 2100; at 210
  // coins a point that is the 10.0 pushed below.
  p.Money(2100 - p.Money());
  const int unique = g.core.UniquesByXP[1];
  g.core.UniqueStatus[static_cast<std::size_t>(unique)] = 2;
  g.core.UniqueStatus[kOrderedAs120Unique] = 2;
  g.core.KillCounts[5] = 3;
  const DumpResult d = CharacterDump(g);

  std::vector<double> want{20.0};
  // Worn items count at price / 180 and packed ones at price / 360, or / 1000 for kinds flagged
  // for low resale: a price of 3600 gives 20 worn, 10 packed or 3.6. Empty slots add no term, so
  // they must not be pushed as zeros.
  for (int s = 1; s <= kEquipSlots; ++s)
    if (p.GetEquip(s).Kind != 0) want.push_back(ItemPrice(g, p.GetEquip(s)) / 180.0);
  want.push_back(10.0);
  // The pack is a linked list: FIP is its first slot and 0 ends it. Walking the links, not the
  // slot numbers, gives the terms in the dump's order.
  for (Integer i = p.Pack.FIP; i > 0; i = p.Pack.NextItem(i)) {
    const ItemRecord& it = p.Pack.Slot(i);
    want.push_back(ItemPrice(g, it) / ((g.items.Kind(it.Kind).Flags & kKindLowResale) ? 1000.0 : 360.0));
  }
  for (int s = 1; s <= kSkillCount; ++s) want.push_back(g.records.SkillTable[static_cast<std::size_t>(s)].Level);
  // The uniques in the order of their experience, unique 43 worth 120.
  for (int i = 1; i <= g.core.UniquesByXP.UBound(); ++i) {
    const int u = g.core.UniquesByXP[i];
    if (u == unique) want.push_back(g.content.Uniques[unique].XPValue / 8.0);
    // The term is 120 / 8, written out as 15 and not read from the unique's record.
    if (u == kOrderedAs120Unique) want.push_back(15.0);
  }
  want.push_back(g.content.MonsterKinds[5].XPValue * 3 / 18.0);
  ASSERT_EQ(d.terms.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(d.terms[i], want[i]) << "term " << i;

  // Each term is added to a Single.
  Single s = -31.0f;
  // Every addition is done in double and rounded back to Single. The rounding depends on the order
  // of the terms, so the exact comparison below relies on the dump adding them in this same order.
  for (double t : want) s = static_cast<Single>(static_cast<double>(s) + t);
  EXPECT_EQ(d.score, s);
  EXPECT_EQ(d.total, static_cast<long long>(std::floor(s)));
  EXPECT_EQ(d.lines.back(), "ИТОГО: " + std::to_string(d.total) + " очков");
}

TEST_F(ScoredGame, TheRecordGoesToTheDumpAndTheTable) {
  g.player.Money(210 * 40000);  // a term of 40000: beyond the record's Integer
  const std::size_t shown = eg.tg.fe.Boxes().size();
  WriteFinalRecord(g);
  const DumpResult d = CharacterDump(g);
  // Makes sure the clamp is really reached: the dump prints the whole total, while the table
  // stores 32767, the largest Integer.
  ASSERT_GT(d.total, 32767);
  const auto dump = g.folder.ReadAll("Счёт.txt");
  ASSERT_TRUE(dump);
  EXPECT_EQ(*dump, d.Bytes());
  EXPECT_NE(dump->find(text::ToCp1251("ИТОГО: " + std::to_string(d.total) + " очков\r\n")), std::string::npos);
  std::string why;
  const auto table = DecodeHiscore(g.folder.ReadAll(kHiscoreFile).value_or(""), why);
  ASSERT_TRUE(table) << why;
  EXPECT_EQ((*table)[0].Score, 32767);
  EXPECT_EQ((*table)[0].Epitaph, HiscoreEpitaph(HeadLine(g)));
  EXPECT_EQ(eg.tg.fe.Boxes().size(), shown);
}

TEST_F(ScoredGame, AScoreBelowOneIsDumpedButNotEntered) {
  // A quick death at level 1 with nothing to show.
  PlayerData& p = g.player;
  p.Level = 1;
  p.Money(-p.Money());
  for (int s = 1; s <= kEquipSlots; ++s) p.SetEquip(s, ItemRecord{});
  for (int n = 0; n < kPackCapacity && p.Pack.FIP > 0; ++n) p.Pack.Remove(g, p.Pack.FIP, -1);
  for (Skill& sk : g.records.SkillTable) sk.Level = 0.5f;
  const DumpResult d = CharacterDump(g);
  ASSERT_LT(d.total, 1);
  WriteFinalRecord(g);
  EXPECT_TRUE(g.folder.Exists("Счёт.txt"));
  EXPECT_FALSE(g.folder.Exists(kHiscoreFile));
}

TEST_F(ScoredGame, FailuresAreToldAndTheRestIsStillWritten) {
  struct Case {
    const char* failing;
    const char* box;
  };
  const Case cases[] = {
      {"Счёт.txt", "Не удалось записать файл «Счёт.txt»."},
      {"Hiscore.dat", "Не удалось записать файл «Hiscore.dat»."},
  };
  // Adds a term of 100, so the total is high enough for the table and a missing Hiscore.dat comes
  // from the write fault.
  g.player.Money(210 * 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // Both files are removed first, so their presence afterwards shows what this pass wrote and
    // not the one before.
    g.folder.Delete("Счёт.txt");
    g.folder.Delete(kHiscoreFile);
    const std::size_t shown = eg.tg.fe.Boxes().size();
    const std::string failing = c.failing;
    g.folder.SetWriteFault([failing](std::string_view n) { return n == failing; });
    WriteFinalRecord(g);
    ASSERT_EQ(eg.tg.fe.Boxes().size(), shown + 1);
    EXPECT_EQ(eg.tg.fe.Boxes().back().title, "Конец игры");
    EXPECT_EQ(eg.tg.fe.Boxes().back().text, c.box);
    // Two booleans that must differ: the failing file is absent and the other one present,
    // whichever of the two failed.
    EXPECT_NE(g.folder.Exists("Счёт.txt"), failing == "Счёт.txt");
    EXPECT_NE(g.folder.Exists(kHiscoreFile), failing == "Hiscore.dat");
  }
}

TEST_F(ScoredGame, ANameNoFileCanHaveWritesNoDumpButStillEntersTheScore) {
  g.player.Money(210 * 100);
  g.player.Name = "../Счёт";
  const std::size_t shown = eg.tg.fe.Boxes().size();
  WriteFinalRecord(g);
  EXPECT_EQ(eg.tg.fe.Boxes().size(), shown);
  // The slash in the name would lead the dump out of the game folder, so both that folder and its
  // parent are searched. No box tells of the skipped dump.
  for (const auto& e : std::filesystem::directory_iterator(eg.tg.dir.path())) EXPECT_NE(e.path().extension(), ".txt");
  EXPECT_FALSE(std::filesystem::exists(eg.tg.dir.path().parent_path() / "Счёт.txt"));
  EXPECT_TRUE(g.folder.Exists(kHiscoreFile));
}

TEST_F(ScoredGame, ADamagedTableIsToldAndLeftAsItWas) {
  g.player.Money(210 * 100);
  // Two records of 250 bytes, each starting with a little-endian score: 10, then 20. The rise
  // makes the table damaged; being shorter than a whole table does not, since missing bytes read
  // as zeros.
  std::string bytes(500, '\0');
  bytes[0] = 10;
  bytes[250] = 20;
  ASSERT_TRUE(g.folder.WriteAtomic(kHiscoreFile, bytes));
  const std::size_t shown = eg.tg.fe.Boxes().size();
  WriteFinalRecord(g);
  ASSERT_EQ(eg.tg.fe.Boxes().size(), shown + 1);
  EXPECT_EQ(eg.tg.fe.Boxes().back().title, "Конец игры");
  EXPECT_EQ(eg.tg.fe.Boxes().back().text,
            "Таблица рекордов повреждена: запись 2: счёт 20 больше, чем у записи 1 (10). Рекорд не записан, "
            "файл Hiscore.dat оставлен как был.");
  EXPECT_EQ(g.folder.ReadAll(kHiscoreFile), bytes);
  EXPECT_TRUE(g.folder.Exists("Счёт.txt"));
}

}  // namespace
}  // namespace mv
