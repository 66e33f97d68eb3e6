// Reading the written quest items: the one-line tablet and cipher, the note
// from the chest (read twice), and the old book with the necromancer in and
// out of sight, its texts checked in the order they are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "effects/item_ops.h"
#include "effects/letters.h"
#include "player/player.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr int kSpace = 32;
constexpr Integer kNecromancer = 81;

// The fixture registers the item commands once, so each test can run a written item by its name
// through g.effects.Ops, as the game would.
struct Letters : ::testing::Test, test::MapWorld {
  Letters() {
    RegisterItemOps(g);
    // The expected banishing lines use the feminine forms "прочитала" and "убила"; with another
    // gender value those exact comparisons could fail.
    p.Gender = 1;
  }
  // Every message that waits for a key, as the field shows it then; n keys
  // are scripted, one a prompt.
  std::vector<std::string> prompts;
  // Each prompt takes two script entries in this order: an action that copies the field while the
  // message still stands, then the key that dismisses it. Call this before Read, because the
  // script is consumed while the command runs.
  void ExpectPrompts(int n) {
    for (int i = 0; i < n; ++i) {
      fe.PushAction([this] { prompts.push_back(Text()); });
      fe.PushKey(kSpace);
    }
  }
  // Clearing here does not lose the scripted captures, which run only inside the Call below. The
  // log is deleted so that log checks see this reading alone; a log that does not exist yet is
  // fine, so the result is ignored.
  void Read(const char* name) {
    prompts.clear();
    Fresh();
    (void)g.folder.Delete("Messages.log");
    g.effects.Ops.Call(name, 0);
  }
  // The field at a prompt: one message, then the prompt.
  static std::string Shown(const std::string& msg) { return " " + Plain(msg) + "<ещё>"; }
  std::string Str(int id) { return g.strings.Get(id); }
  // Flags is overwritten whole, so a cell in view ends up with no flags at all.
  void SeeCell(Integer x, Integer y, bool explored, bool inView) {
    w.Cell(x, y).Explored = explored ? 1 : 0;
    w.Cell(x, y).Flags = static_cast<Integer>(inView ? 0 : kCellOutOfView);
  }
};

TEST_F(Letters, TabletAndCipherPrintOneLineAndChangeNothing) {
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {"MysticLetter", "На табличке написаны какие-то иероглифы, которые ты не в состоянии прочитать."},
      {"Poslanie", "Этот шифр ты понять не в состоянии."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Read(c.name);
    // There is no "<ещё>" at the end, unlike Shown: the line is printed without waiting for a key.
    EXPECT_EQ(Text(), " " + std::string(c.line));
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(g.core.QuestState[1], 0);
  }
}

TEST_F(Letters, TheNoteReadTwicePrintsItsNineLinesEachTime) {
  const std::vector<std::string> lines = {
      "На пожелтевшем листе бумаги написано:",
      "\"Если ты это читаешь, значит я ещё не убрал из сундука эти вещи.\"",
      "\"Это и есть те загадочные сокровища Чазора.\"",
      "\"Хотя на самом деле их положил сюда я.\"",
      "\"Раз ты всё-таки нашёл их, мне придётся их убрать.\"",
      "\"Потому что эти шмотки нужны были мне для тестирования :)\"",
      "\"Да, и вот ещё что: ДАЖЕ И НЕ ДУМАЙ ЕСТЬ ЭТО УХО!!!\"",
      "Дальше в записке нарисованы расколотый камень и жёлтый дом. Под рисунком есть надпись:",
      "\"P.S. Чазор ДЕЙСТВИТЕЛЬНО Существует!\"",
  };
  std::vector<std::string> expected;
  for (const std::string& l : lines) expected.push_back(Shown(l));
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    ExpectPrompts(9);
    Read("ChestMsg");
    EXPECT_EQ(prompts, expected);
    // The value is 2 after the second reading too, so reading again must not advance the state
    // further.
    EXPECT_EQ(g.core.QuestState[1], 2);
  }
}

TEST_F(Letters, TheBooksTextsAreInTheirPlacesAndShapes) {
  for (int id = kBookSettingFormula; id <= kBookSettingName; ++id) EXPECT_FALSE(Str(id).empty()) << id;
  const std::string banishing = Str(kBookFrozenWords) + Str(kBookTurnedBack);
  EXPECT_NE(banishing.find("Джозеф"), std::string::npos);
  EXPECT_NE(banishing.find("Корвин"), std::string::npos);
  // Nine fragments, each between ellipses, the last four on their people.
  const char* marks[kBookFragments] = {"Сол", "Сфер", "камн", "Формул", "Формул", "Х.", "Б.", "Кшадаарг", "Ф."};
  for (int i = 0; i < kBookFragments; ++i) {
    SCOPED_TRACE(i);
    const std::string f = Str(kBookFirstFragment + i);
    // Six bytes hold the two ellipses. The assertion must stop the test here, since for a text
    // shorter than three bytes size() - 3 below would wrap around and substr would throw.
    ASSERT_GE(f.size(), 6u);
    EXPECT_EQ(f.substr(0, 3), "...");
    EXPECT_EQ(f.substr(f.size() - 3), "...");
    EXPECT_NE(f.find(marks[i]), std::string::npos);
  }
  // The eighth fragment has a second mark besides the one in the table.
  EXPECT_NE(Str(kBookFirstFragment + 7).find("В."), std::string::npos);
  EXPECT_NE(Str(kBookRisingFormula), Str(kBookSettingFormula));
  // The setting name is the last text of the book, with no string at the next id.
  EXPECT_EQ(g.strings.Has(kBookSettingName + 1), false);
}

TEST_F(Letters, TheBookOutOfSightIsOnlyRead) {
  // The monster stays in slot 5 for all three rounds, which works because no reading may alter it.
  Monster& m = Put(5, 23, 15, test::kFoe, kNecromancer);
  // Out of view; in view but never explored; off the map, where (0, 0) stands for nowhere.
  const bool explored[] = {true, false, true};
  const bool inView[] = {false, true, true};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    SeeCell(23, 15, explored[k], inView[k]);
    // Both cells are explored and in view in this round, so only the zero coordinates can keep the
    // monster from being affected. The old cell's Occupant is cleared to match the move.
    if (k == 2) {
      w.Cell(23, 15).Occupant = 0;
      m.X = 0;
      m.Y = 0;
      SeeCell(0, 0, true, true);
    }
    // One opening line, nine fragments, one line about the two pages and the two pages themselves:
    // 1 + 9 + 1 + 2 = 13.
    ExpectPrompts(13);
    Read("Fhtagn");
    std::vector<std::string> expected = {Shown("Книга исписана корявым почерком, часто его невозможно разобрать.")};
    for (int i = 0; i < kBookFragments; ++i) expected.push_back(Shown("\"" + Str(kBookFirstFragment + i) + "\""));
    expected.push_back(Shown("Единственное, что тут более-менее понятно, это только две страницы:"));
    expected.push_back(Shown("Нарисована голова дракона. " + Str(kBookRisingName) + ": \"" + Str(kBookRisingFormula) +
                             "\""));
    expected.push_back(Shown("Нарисован хвост дракона. " + Str(kBookSettingName) + ": \"" +
                             Str(kBookSettingFormula) + "\""));
    EXPECT_EQ(prompts, expected);
    EXPECT_EQ(m.Tip, kNecromancer);
    EXPECT_EQ(g.core.UniqueStatus[43], 0);
    EXPECT_EQ(g.core.QuestState[18], 0);
  }
}

TEST_F(Letters, TheBookInSightBanishesTheNecromancer) {
  g.core.QuestState[18] = 1;
  // A neighbour on the diagonal cell, which must survive: its Tip is still 2 at the end.
  Put(3, 22, 14, test::kBystander, 2);
  Monster& m = Put(5, 23, 15, test::kBystander, kNecromancer);
  SeeCell(23, 15, true, true);
  const Integer expa = p.Expa;
  // Five prompts instead of thirteen: with the necromancer in sight the fragments and the rising
  // page are not shown.
  ExpectPrompts(5);
  Read("Fhtagn");
  const std::vector<std::string> expected = {
      Shown("Ты прочитала слова из книги, написанные под Заходящим Знаком."),
      Shown("\"" + Str(kBookSettingFormula) + "\""),
      Shown(Str(kBookFrozenWords)),
      Shown(Str(kBookTurnedBack)),
      Shown("Ты убила Джозефа Корвина!"),
  };
  EXPECT_EQ(prompts, expected);
  // The log keeps the |v, |q and |y marks, which the prompt texts above do not contain.
  EXPECT_TRUE(Logged("\"|v" + Str(kBookSettingFormula) + "|q\""));
  EXPECT_TRUE(Logged("|yТы убила Джозефа Корвина!"));
  // Both the monster slot and the cell's link to it must be freed.
  EXPECT_EQ(m.Tip, 0);
  EXPECT_EQ(w.Cell(23, 15).Occupant, 0);
  EXPECT_EQ(Slot(3).Tip, 2);
  EXPECT_EQ(g.core.UniqueStatus[43], 2);
  EXPECT_EQ(g.core.QuestState[18], 100);
  // The difference is old minus new, so Expa drops by 120.
  EXPECT_EQ(expa - p.Expa, 120);
}

}  // namespace
}  // namespace mv
