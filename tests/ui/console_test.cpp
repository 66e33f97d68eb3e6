/*
 * Drives the console table, which shows high scores before a game and abilities or a spell book
 * page during one, and checks what it displays, changes and records. Each test builds its own
 * Console fixture, sets up abilities, a book or files, opens a page and presses keys. Most keys go
 * straight to the console's key handler; a few go through the frontend's event queue, where focus
 * decides who receives them. Results are read back from the row texts, the label captions, the
 * message field and the game state. The replay tests feed recorded bytes to PlayDemo instead, and
 * watch the same state.
 */
#include "ui/console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/hiscore.h"
#include "core/messages.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "ui/replay.h"

namespace mv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<Byte>;
using Texts = std::vector<std::string>;

// The last two are bit values for the shift argument of Key, not key codes.
constexpr int kUp = 38, kDown = 40, kEsc = 27, kShift = 1, kCtrl = 2;
constexpr int kLetterA = 65;

// The game window with its console, every ability a spell listed in number
// order, none known.  Ability n costs n mana.
struct Console {
  // Must stay the first member: the references below bind to it, and members are initialised in
  // declaration order.
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  UiState::ConsoleTable& con = g.ui.Con;

  // The ability table is used from index 1, so entry 0 is left alone. State is not set here; tests
  // raise it with Know or directly.
  Console() {
    for (int n = 1; n <= kAbilityCount; ++n) {
      Ability& a = At(n);
      a.Name = "Заклинание " + std::to_string(n);
      a.Kind = 4;
      a.Level = 1;
      a.School = "Шторм";
      // A distinct cost for each ability lets the mana column prove which ability a row shows.
      a.ManaCost = static_cast<Integer>(n);
      // The learning tests set SkillTable[26] to decide whether this skill suffices.
      a.Skill = 26;
      g.core.AbilityOrder[static_cast<std::size_t>(n)] = static_cast<Integer>(n);
    }
    g.core.ClearMsgPending = 0;
  }
  Ability& At(int n) { return g.records.AbilityTable[static_cast<std::size_t>(n)]; }
  // State 2 is known and ready; the chance column test uses 1 for a spell that is still reloading.
  void Know(std::initializer_list<int> ns) {
    for (int n : ns) At(n).State = 2;
  }
  // A game runs, with the ability layout the game start gives it.
  void StartGame() {
    // The running flag is -1 when true. Without this call the fixture keeps the high score layout
    // it starts with.
    g.ui.GameRunning = -1;
    g.window->LayOutAbilityConsole();
  }
  // Calls the handler directly, so the key arrives whether or not the console has the focus.
  void Key(int key, int shift = 0) { con::UserControl_KeyDown(g, static_cast<Integer>(key), static_cast<Integer>(shift)); }
  // Labels are stored row by row: with six columns, cell (5, 2) is label 5 * 6 + 2 = 32. The
  // column count is read at the time of the call, so the index follows a change of layout.
  headless::Label& Cell(int r, int c) {
    return static_cast<headless::Label&>(*con.Label[static_cast<std::size_t>(r * con.NumCol + c)]);
  }
  // The texts as given to the row, colour prefix included; Cell gives the caption without it.
  const Texts& RowTexts(int r) const { return con.RowTexts[static_cast<std::size_t>(r)]; }
  // The number behind a row, such as its ability; -1 for an empty row or one outside the layout.
  Integer Value(int r) const { return con::ColVal(g, static_cast<Byte>(r)); }
  std::string Field() const { return g.ui.MsgField->Text(); }
  bool Shown() const { return con::Visible(g); }
  // A log that was never created reads as an empty string, so comparing with "" also covers the
  // missing file.
  std::string Log() const {
    std::ifstream in(g.folder.Root() / "Messages.log", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A spell book kind in WorkKind listing these spells.
  void Book(std::initializer_list<Integer> spells) {
    ItemKind k;
    // The trailing blanks are deliberate: the page heading is expected without them.
    k.Name1 = "книга магии шторма   ";
    int i = 1;
    // Entries start at Res[1]. A zero ends the list, so later spells are not shown.
    for (Integer s : spells) k.Res[static_cast<std::size_t>(i++)] = s;
    g.items.WorkKind = k;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // console reads it.
    std::ofstream(g.folder.Root() / name, std::ios::binary) << bytes;
  }
};

TEST(ConsoleTable, BothLayoutsPlaceTheirCellsOverTheMap) {
  const struct {
    const char* name;
    bool game;
    // The pitch is the distance between row tops and exceeds the height by 5, which leaves a gap:
    // the last ability row starts at 25 * 19 = 475.
    int rows, cols, height, pitch;
    std::vector<int> x, widths;
  } cases[] = {
      {"high scores", false, 10, 3, 47, 52, {1, 23, 68}, {22, 45, 476}},
      {"abilities", true, 20, 6, 20, 25, {5, 20, 40, 300, 410, 445}, {15, 20, 260, 110, 35, 99}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Console t;
    // The high score case needs no call, as that layout is already in place.
    if (c.game) t.StartGame();
    ASSERT_EQ(t.con.Panel->LabelCount(), static_cast<std::size_t>(c.rows * c.cols));
    EXPECT_EQ(t.con.RowHeight, c.height);
    for (int r : {0, 1, c.rows - 1}) {
      for (int col = 0; col < c.cols; ++col) {
        const forms::Rect b = t.Cell(r, col).Bounds();
        EXPECT_EQ(b.left, c.x[static_cast<std::size_t>(col)]);
        EXPECT_EQ(b.top, c.pitch * r);
        EXPECT_EQ(b.width, c.widths[static_cast<std::size_t>(col)]);
        EXPECT_EQ(b.height, c.height);
      }
    }
    // The cells are the monospaced font over the map's black.
    EXPECT_EQ(t.Cell(c.rows - 1, c.cols - 1).FontName(), "Fixedsys");
    EXPECT_EQ(static_cast<headless::Panel&>(*t.con.Panel).BackColor(), (forms::Rgb{0, 0, 0}));
    EXPECT_EQ(t.con.Panel->Bounds().left, 19);
    EXPECT_EQ(t.con.Panel->Bounds().top, 100);
    EXPECT_EQ(t.con.Panel->Bounds().width, 544);
  }
  // A layout replaces the one before; cell 0 stays for the program's run.
  Console t;
  // Keeps the pointer itself, to prove that the same label survives and not just an equal one.
  forms::Label* zero = t.con.Label[0];
  t.StartGame();
  // The second layout must replace the first: 20 * 6 = 120 labels, not 240.
  t.StartGame();
  EXPECT_EQ(t.con.Panel->LabelCount(), 120u);
  EXPECT_EQ(t.con.Label[0], zero);
  con::Clear(t.g);
  EXPECT_EQ(t.con.Panel->LabelCount(), 1u);
}

// A bar and the character after it are cut from the caption, even when the character names no
// colour; then the cell keeps its old colour. That character may take more than one byte, as in
// "|Жар". Text without a prefix, even empty text, turns the cell white.
TEST(ConsoleTable, APrefixNamesTheCellsColour) {
  const struct {
    const char* text;
    const char* shown;
    bool keeps;  // the cell keeps its colour
    forms::Rgb color;
  } cases[] = {
      {"|rПодожди", "Подожди", false, {255, 0, 0}},   {"|b1", "1", false, {0, 120, 255}},
      {"|g2", "2", false, {0, 255, 0}},               {"|yA", "A", false, {255, 255, 0}},
      {"|v3", "3", false, {255, 0, 255}},             {"|c4", "4", false, {0, 255, 180}},
      {"|m5", "5", false, {0, 255, 255}},             {"|s6", "6", false, {200, 200, 200}},
      {"|l7", "7", false, {180, 255, 180}},           {"|p8", "8", false, {255, 180, 180}},
      {"|t9", "9", false, {140, 180, 80}},            {"Огонь 3", "Огонь 3", false, {255, 255, 255}},
      {"|qтекст", "текст", true, {}},                 {"|Жар", "ар", true, {}},
      {"|kбурый", "бурый", true, {}},  // the messages' brown is no cell colour
      {"", "", false, {255, 255, 255}},
  };
  Console t;
  t.StartGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A colour no prefix produces, so "kept" cannot be confused with "set to white".
    t.Cell(5, 2).SetForeColor({1, 2, 3});
    con::Row(t.g, 5, 7, {"", "", c.text, "", "", ""});
    EXPECT_EQ(t.Cell(5, 2).Caption(), c.shown);
    EXPECT_EQ(t.Cell(5, 2).ForeColor(), c.keeps ? (forms::Rgb{1, 2, 3}) : c.color);
    // The stored text keeps its prefix; only the caption loses it.
    EXPECT_EQ(t.RowTexts(5)[2], c.text);
    EXPECT_EQ(t.Value(5), 7);
  }
  // A row outside the layout, or the wrong number of texts, changes nothing.
  con::Row(t.g, 20, 9, Texts(6, "x"));
  con::Row(t.g, 5, 9, {"x"});
  EXPECT_EQ(t.Value(5), 7);
  EXPECT_EQ(t.Value(20), -1);
}

// Hiscore.dat with n records, record i scoring 1000 - i.
std::string Scores(int n) {
  HiscoreTable table;
  for (int i = 1; i <= n; ++i) {
    // Ranks count from 1 and the table from 0: rank 95 sits at index 94 and scores 905. Records
    // past n keep their default and show as blank rows.
    table[static_cast<std::size_t>(i - 1)].Score = static_cast<Integer>(1000 - i);
    table[static_cast<std::size_t>(i - 1)].Epitaph = HiscoreEpitaph("Герой " + std::to_string(i) + " погиб.");
  }
  return EncodeHiscore(table);
}

TEST(ConsoleTable, TheHighScoresPageByTenBetweenTheFirstAndTheLastPage) {
  Console t;
  t.WriteFile("Hiscore.dat", Scores(95));
  // Opens the table through the menu, so the event path and the focus change are covered too; the
  // next test calls the console directly.
  t.fe.PushMenu("Игра", "Таблица рекордов");
  while (t.fe.PendingEvents() > 0 && t.fe.PumpEvents()) {
  }
  EXPECT_TRUE(t.Shown());
  EXPECT_TRUE(t.con.Panel->HasFocus());
  EXPECT_EQ(t.Field(), " Стрелками можно прокручивать таблицу.");
  EXPECT_EQ(t.Log(), "");
  EXPECT_EQ(t.RowTexts(0), (Texts{"|y1", "|g999  ", "Герой 1 погиб."}));
  EXPECT_EQ(t.Cell(0, 2).Caption(), "Герой 1 погиб.");
  for (int r = 0; r < 10; ++r) EXPECT_TRUE(t.Cell(r, 1).RightAligned());
  EXPECT_FALSE(t.Cell(0, 2).RightAligned());
  t.Key(kUp);  // at the first page: nothing
  // On this page VVV is the rank in the first row, counted from 1.
  EXPECT_EQ(t.con.VVV, 1);
  // Nine presses go from 1 to 91 in steps of ten; the other three must not move past the last
  // page.
  for (int i = 0; i < 12; ++i) t.Key(kDown);
  EXPECT_EQ(t.con.VVV, 91);
  EXPECT_EQ(t.RowTexts(0), (Texts{"|y91", "|g909  ", "Герой 91 погиб."}));
  EXPECT_EQ(t.RowTexts(4), (Texts{"|y95", "|g905  ", "Герой 95 погиб."}));
  EXPECT_EQ(t.RowTexts(5), Texts(3));  // ranks 96..100 hold no score
  t.Key(kUp);
  EXPECT_EQ(t.con.VVV, 81);
  // The page starting at 81 ends at 90, so neighbouring pages share no rank.
  EXPECT_EQ(t.RowTexts(9)[0], "|y90");
  // Letters do nothing before a game, even past the ten rows (J..S).
  for (int k = kLetterA; k <= kLetterA + 18; ++k) t.Key(k);
  EXPECT_EQ(t.con.VVV, 81);
  EXPECT_TRUE(t.Shown());
  EXPECT_TRUE(t.fe.Boxes().empty());
}

TEST(ConsoleTable, ADamagedHighScoreFileIsNamedAndShowsBlankRows) {
  Console t;
  // One byte too many is enough for the file to count as damaged, though its three records are
  // intact.
  t.WriteFile("Hiscore.dat", Scores(3) + "x");
  con::OpenHighScores(t.g);
  ASSERT_EQ(t.fe.Boxes().size(), 1u);
  EXPECT_EQ(t.fe.Boxes()[0].title, "Таблица рекордов");
  // A match at position 0 means the text starts with this; the reason after the colon is left
  // open.
  EXPECT_EQ(t.fe.Boxes()[0].text.rfind("Таблица рекордов повреждена: ", 0), 0u) << t.fe.Boxes()[0].text;
  EXPECT_EQ(t.fe.Boxes()[0].text.back(), '.');
  for (int r = 0; r < 10; ++r) EXPECT_EQ(t.RowTexts(r), Texts(3));
  // The file is left as it was.
  EXPECT_EQ(fs::file_size(t.g.folder.Root() / "Hiscore.dat"), 25001u);
}

TEST(ConsoleTable, TwentyKnownAbilitiesShowNineteenThenOne) {
  Console t;
  t.StartGame();
  // Known: every third ability, 20 of them.
  for (int i = 0; i < 20; ++i) t.At(3 + 3 * i).State = 2;
  con::OpenCastMenu(t.g);
  EXPECT_EQ(t.con.Mode, con::kCastMenu);
  // Row 0 is the heading, which leaves 19 of the 20 rows for abilities, lettered A to S.
  EXPECT_EQ(t.RowTexts(0), (Texts{"", "", "Спец. приёмы и заклинания", "Школа", "М", "Шанс"}));
  for (int r = 1; r <= 19; ++r) EXPECT_EQ(t.Value(r), 3 * r) << r;
  EXPECT_EQ(t.RowTexts(1)[1], "|yA");
  EXPECT_EQ(t.RowTexts(19)[1], "|yS");
  EXPECT_EQ(t.RowTexts(2)[2], "Заклинание 6");
  // The school is followed by the ability's level, which the fixture sets to 1.
  EXPECT_EQ(t.RowTexts(2)[3], "Шторм 1");
  EXPECT_EQ(t.RowTexts(2)[4], "6");
  t.Key(kDown);
  // The first page ends at 57, so the twentieth ability, 60, opens the second.
  EXPECT_EQ(t.Value(1), 60);
  // A short page must blank the rows it does not fill, or the previous page's abilities would stay
  // selectable there.
  for (int r = 2; r <= 19; ++r) {
    EXPECT_EQ(t.Value(r), -1);
    EXPECT_EQ(t.RowTexts(r), Texts(6));
  }
  // Paging the cast menu leaves VVV at 0, unlike the high score table, where it moves.
  EXPECT_EQ(t.con.VVV, 0);
  t.Key(kDown);  // nothing left to show
  EXPECT_EQ(t.Value(1), 60);
  t.Key(kUp);
  EXPECT_EQ(t.Value(1), 3);
  EXPECT_EQ(t.Value(19), 57);
}

TEST(ConsoleTable, TheChanceColumnNamesTheThreshold) {
  const struct {
    Integer t;
    // The values 39 and 40, and 199 and 200, straddle two limits: below 40 the spell is
    // impossible, and from 200 it gets the best word.
    const char* word;
  } words[] = {{1, "Невозможно"}, {25, "Невозможно"}, {39, "Невозможно"}, {40, "Ужасно"},
               {100, "Плоховато"}, {120, "Средненько"}, {199, "Прекрасно"}, {200, "Превосходно"}};
  Console t;
  for (const auto& w : words) {
    SCOPED_TRACE(w.t);
    EXPECT_EQ(con::ChanceWord(t.g, w.t), w.word);
  }
  // On the page: a ready spell its word (or, in debug mode, the threshold
  // and the power), a reloading one "Подожди" in red, a ready technique
  // nothing.
  t.StartGame();
  t.Know({1, 2, 3});
  t.At(2).State = 1;
  // Kind 1 is a technique and 4 a spell. It stays ready here, so its blank chance comes from its
  // kind and not from its state.
  t.At(3).Kind = 1;
  con::OpenCastMenu(t.g);
  EXPECT_EQ(t.RowTexts(1)[5], con::ChanceWord(t.g, t.g.player.FailRate(1, 0)));
  EXPECT_EQ(t.RowTexts(2)[5], "|rПодожди");
  EXPECT_EQ(t.Cell(2, 5).ForeColor(), (forms::Rgb{255, 0, 0}));
  EXPECT_EQ(t.RowTexts(3)[5], "");
  EXPECT_EQ(t.RowTexts(3)[3], "");  // a technique has no school
  t.g.core.DebugMode = 1;
  // Opened again because the row texts are built when the page opens; the flag alone would not
  // change them.
  con::OpenCastMenu(t.g);
  EXPECT_EQ(t.RowTexts(1)[5],
            std::to_string(t.g.player.FailRate(1, 0)) + " " + std::to_string(t.g.player.SpellPower(1, 0)));
}

// A binding is held twice: Hotkeys maps the digit to an ability number, and the ability stores the
// digit as a character. Rebinding has to update both and clear the previous owner's character.
TEST(ConsoleTable, ADigitThenALetterBindsTheRowsAbility) {
  Console t;
  t.StartGame();
  t.Know({4, 5, 6});
  // Digit 3 is ability 6's; ability 5 also holds digit 7.
  t.g.core.Hotkeys[3] = 6;
  t.At(6).Hotkey = '3';
  t.g.core.Hotkeys[7] = 5;
  t.At(5).Hotkey = '7';
  con::OpenCastMenu(t.g);
  EXPECT_EQ(t.RowTexts(3)[0], "|l3");
  t.Key('3');
  // B is row 2, ability 5; the digit before it turned the letter from "use" into "bind".
  t.Key('B');
  EXPECT_EQ(t.g.core.Hotkeys[3], 5);
  EXPECT_EQ(t.At(5).Hotkey, '3');
  EXPECT_EQ(t.At(6).Hotkey, 0);
  EXPECT_EQ(t.g.core.Hotkeys[7], 5);  // the old digit still names it
  EXPECT_EQ(t.RowTexts(2)[0], "|l3");
  EXPECT_EQ(t.RowTexts(3)[0], "");
  EXPECT_EQ(t.Cell(2, 0).Caption(), "3");
  // The digit is used up by one letter, so the A below uses its ability instead of binding it.
  EXPECT_EQ(t.con.PendingDigit, 0);
  EXPECT_TRUE(t.Shown());
  // Without a digit the letter uses the ability: the console goes.
  t.Key('A');
  EXPECT_FALSE(t.Shown());
  // Using an ability gives the focus back to the map, so the next keys are the game's.
  EXPECT_TRUE(t.g.ui.Field->HasFocus());
}

TEST(ConsoleTable, ABookPageBindsOnlyKnownSpellsAndRedrawsItself) {
  Console t;
  t.StartGame();
  t.Know({11});
  // Row 1 is known and row 2 is not, so one page covers both outcomes.
  t.Book({11, 12});
  ASSERT_TRUE(t.g.window->ShowBookPage(4));
  EXPECT_EQ(t.con.Mode, con::kBookPage);
  EXPECT_EQ(t.con.ItemP, 4);
  EXPECT_EQ(t.RowTexts(0)[2], "книга магии шторма");
  t.Key('5');
  t.Key('B');  // 12 is not known: a hotkey would cast it without the book
  EXPECT_EQ(t.g.core.Hotkeys[5], 0);
  EXPECT_EQ(t.At(12).Hotkey, 0);
  // A refused binding uses up the digit as well, which is why 5 is pressed again below.
  EXPECT_EQ(t.con.PendingDigit, 0);
  t.Key('5');
  t.Key('A');
  EXPECT_EQ(t.g.core.Hotkeys[5], 11);
  EXPECT_EQ(t.At(11).Hotkey, '5');
  // Still the book's page, for casting from it.
  EXPECT_EQ(t.RowTexts(0)[2], "книга магии шторма");
  // The redraw must keep the book's own list: the cast menu would drop 12, which is not known.
  EXPECT_EQ(t.Value(2), 12);
  EXPECT_EQ(t.con.Mode, con::kBookPage);
  EXPECT_EQ(t.con.ItemP, 4);
  EXPECT_TRUE(t.Shown());
}

TEST(ConsoleTable, OnABookPageUpOpensTheCastMenuAndDownDoesNothing) {
  // With 0 the book is open for learning; another value is kept in ItemP, and the page is for
  // casting from that item.
  for (Integer itemP : {0, 3}) {
    SCOPED_TRACE(itemP);
    Console t;
    t.StartGame();
    t.Know({20});
    // The zero in third place hides 13: row 3 must stay empty.
    t.Book({11, 12, 0, 13});
    t.g.window->ShowBookPage(itemP);
    t.Key(kDown);
    EXPECT_EQ(t.con.Mode, con::kBookPage);
    EXPECT_EQ(t.Value(1), 11);
    EXPECT_EQ(t.Value(3), -1);  // the list ends at its first empty entry
    t.Key(kUp);
    EXPECT_EQ(t.con.Mode, con::kCastMenu);
    // ItemP has to be reset, or the cast menu would still refer to the book.
    EXPECT_EQ(t.con.ItemP, 0);
    EXPECT_EQ(t.Value(1), 20);
    EXPECT_NE(t.Field().find("установить горячую клавишу"), std::string::npos);
  }
}

TEST(ConsoleTable, ABookEntryThatIsNoSpellStaysEmpty) {
  Console t;
  t.StartGame();
  t.At(12).Kind = 1;
  // Unlike a zero, an unsuitable entry does not end the list or pull later ones up: 13 stays in
  // row 3, so a row matches its place in the book.
  t.Book({75, 12, 13});
  t.g.window->ShowBookPage(0);
  EXPECT_EQ(t.Value(1), -1);
  EXPECT_EQ(t.Value(2), -1);
  EXPECT_EQ(t.Value(3), 13);
  EXPECT_EQ(t.RowTexts(3)[5], "");  // no chance while learning
  // Both letters name blank rows: no message, and the console stays open.
  t.Key('A');
  t.Key('B');
  EXPECT_EQ(t.Field(), "");
  EXPECT_TRUE(t.Shown());
}

// Each refusal case breaks one condition and meets the others. A level 3 spell adds 3 to Spells: 7
// + 3 = 10 still fits, 8 + 3 = 11 does not.
TEST(ConsoleTable, LearningFromABookRefusesInItsOrderAndRecords) {
  const struct {
    const char* name;
    float skill;
    Byte state;
    Integer spells;
    const char* says;
    bool learns;
  } cases[] = {
      {"the school's skill too low", 4.9f, 0, 0, "Ты не можешь пока выучить это заклинание.", false},
      {"known already", 5.0f, 2, 0, "Ты и так знаешь это заклинание!", false},
      {"no room for it", 5.0f, 0, 8, "Ты не можешь пока знать так много заклинаний!", false},
      {"learnt", 5.0f, 0, 7, "Ты выучил заклинание \"Заклинание 13\"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Console t;
    t.StartGame();
    // Mode 1 records the player's keys.
    t.g.core.DemoMode = 1;
    t.At(13).Level = 3;
    t.At(13).State = c.state;
    t.g.records.SkillTable[26].Level = c.skill;
    t.g.player.SCSkill = 5;
    t.g.player.SpellCap = 5;
    t.g.player.Spells = c.spells;
    t.Book({12, 13});
    t.g.window->ShowBookPage(0);
    t.Key('B', kCtrl);  // Ctrl is no Shift: the plain letter
    // Record 25 holds the key and the Shift state. It is written even when the learning is
    // refused, and Ctrl is stored as 0.
    EXPECT_EQ(t.g.core.DemoChannel, (Bytes{25, 'B', 0}));
    EXPECT_EQ(t.Field(), std::string(" ") + c.says);
    EXPECT_EQ(t.At(13).State, c.learns ? 2 : c.state);
    EXPECT_EQ(t.g.player.Spells, c.learns ? c.spells + 3 : c.spells);
    EXPECT_TRUE(t.Shown());
  }
}

// Where the built MagInfo.dat holds the section of ability n: its lines.
Texts Section(int n) {
  std::ifstream in(fs::path(MORVOLT_CONTENT_DIR) / "MagInfo.dat", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  char key[8];
  std::snprintf(key, sizeof key, "[%03d]", n);
  Texts lines;
  // The line break belongs to the search, so the key matches as a whole line; key and break are
  // the 7 bytes skipped below.
  std::size_t at = all.find(std::string(key) + "\r\n");
  if (at == std::string::npos) return lines;
  at += 7;
  while (at < all.size()) {
    const std::size_t end = all.find("\r\n", at);
    const std::string line = text::FromCp1251(all.substr(at, end - at));
    // A lone # closes a section. A last line without a line break is dropped, as the loop stops
    // before storing it.
    if (line == "#" || end == std::string::npos) break;
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

TEST(ConsoleTable, ShiftAndALetterPrintsEveryDescriptionWhole) {
  Console t;
  // The game reads the descriptions from its own folder, so the built file is copied there first.
  fs::copy_file(fs::path(MORVOLT_CONTENT_DIR) / "MagInfo.dat", t.g.folder.Root() / "MagInfo.dat");
  t.StartGame();
  for (int n = 1; n <= kAbilityCount; ++n) {
    SCOPED_TRACE(n);
    // With ability n alone known, it is in row 1 whatever its number, and the letter A reaches it.
    for (int a = 1; a <= kAbilityCount; ++a) t.At(a).State = a == n ? 2 : 0;
    con::OpenCastMenu(t.g);
    ASSERT_EQ(t.Value(1), n);
    t.Key('A', kShift);
    const Texts lines = Section(n);
    ASSERT_FALSE(lines.empty());
    std::string expected;
    // The descriptions carry no markup: the field shows them as written.
    for (const std::string& l : lines) expected += " " + l;
    EXPECT_EQ(t.Field(), expected);
    // The more-prompt must not appear, since it would show that the text had been paged.
    EXPECT_EQ(t.Field().find("<ещё>"), std::string::npos);
    EXPECT_TRUE(t.Shown());
  }
  EXPECT_EQ(t.Log(), "");
  EXPECT_TRUE(t.fe.Boxes().empty());
}

TEST(ConsoleTable, ADescriptionStopsAtTheLineThatWouldPageAndAMissingOneIsNamed) {
  Console t;
  const std::string line(100, 'x');
  // Three lines of 100 characters: two fit in the field, and the third would bring up the prompt,
  // so it is left out.
  t.WriteFile("MagInfo.dat", text::ToCp1251("[001]\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n#\r\n"));
  t.StartGame();
  t.Know({1, 2});
  con::OpenCastMenu(t.g);
  t.Key('A', kShift);
  // The first letter of each line is shown as a capital.
  EXPECT_EQ(t.Field(), " X" + line.substr(1) + " X" + line.substr(1));
  EXPECT_TRUE(t.fe.Boxes().empty());
  // Ability 2 has no section in this file: a box says so and the field stays empty.
  t.Key('B', kShift);
  EXPECT_EQ(t.Field(), "");
  EXPECT_EQ(t.fe.Boxes().size(), 1u);
  EXPECT_TRUE(t.Shown());
}

TEST(ConsoleTable, EscAndALostFocusCloseItAndARunningGameRecordsTheClose) {
  const struct {
    const char* name;
    bool game;
    bool esc;  // else the focus moves to the map
    // Record 26 is the close; it carries no further bytes.
    Bytes records;
  } cases[] = {
      {"Esc in a game", true, true, {26}},
      {"Esc before a game", false, true, {}},
      {"the focus lost in a game", true, false, {26}},
      {"the focus lost before a game", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Console t;
    // Only a game is recorded.
    t.g.core.DemoMode = c.game ? 1 : 0;
    if (c.game) {
      t.StartGame();
      con::OpenCastMenu(t.g);
    } else {
      con::OpenHighScores(t.g);
    }
    ASSERT_TRUE(t.Shown());
    if (c.esc) {
      t.Key(kEsc);
    } else {
      // Moving the focus is the whole trigger: the console closes itself when it loses it.
      t.g.ui.Field->Focus();
    }
    // Esc empties the field; a lost focus only during a game.
    EXPECT_EQ(t.Field().empty(), c.esc || c.game) << t.Field();
    EXPECT_FALSE(t.Shown());
    EXPECT_TRUE(t.g.ui.Field->HasFocus());
    EXPECT_EQ(t.g.core.DemoChannel, c.records);
  }
  // A prompt that takes the focus keeps it.
  Console t;
  t.StartGame();
  con::OpenCastMenu(t.g);
  ShowMessage(t.g, "В каком направлении?", kMsgNoLog);
  // Here closing must neither pull the focus back to the map nor clear the question just asked.
  t.g.ui.direceiver->Focus();
  EXPECT_FALSE(t.Shown());
  EXPECT_TRUE(t.g.ui.direceiver->HasFocus());
  EXPECT_NE(t.Field().find("В каком направлении?"), std::string::npos);
}

TEST(ConsoleTable, TheWindowsKeysGoToTheConsoleWhileItHasTheFocus) {
  Console t;
  t.StartGame();
  t.Know({1});
  con::OpenCastMenu(t.g);
  // Queued keys go to whichever control has the focus when they are pumped, unlike those sent with
  // Key.
  t.fe.PushKey('2');
  t.fe.PushKey(kEsc);
  t.fe.PushKey('3');  // the map's again: a free hotkey does nothing
  while (t.fe.PendingEvents() > 0 && t.fe.PumpEvents()) {
  }
  EXPECT_FALSE(t.Shown());
  // Had the console received the 3, it would have replaced the 2 as the waiting digit.
  EXPECT_EQ(t.con.PendingDigit, '2');
}

TEST(ConsoleTable, AReplaysConsoleTakesOnlyTheReplaysKeys) {
  Console t;
  t.StartGame();
  t.Know({5});
  // Mode 2 is a replay: the player's own keys are ignored until SyntheticKey marks a key as the
  // replay's.
  t.g.core.DemoMode = 2;
  con::OpenCastMenu(t.g);
  t.Key(kEsc);
  t.Key('3');
  EXPECT_TRUE(t.Shown());
  EXPECT_EQ(t.con.PendingDigit, 0);
  t.g.core.SyntheticKey = -1;
  t.Key(kEsc);
  EXPECT_FALSE(t.Shown());
}

// Records 25 and 26 played back.
TEST(ConsoleReplay, ALetterAndEscAreFedToTheConsole) {
  Console t;
  t.StartGame();
  t.g.core.DemoMode = 2;
  t.g.core.DemoPause = 0;
  // Enough skill and room for the letter to teach spell 13, so its effect can be seen.
  t.g.records.SkillTable[26].Level = 5;
  t.g.player.SpellCap = 5;
  t.Book({12, 13});
  t.g.window->ShowBookPage(0);
  // Record 25 with the letter and no Shift, record 26 for Esc, then 254, which ends the replay.
  t.g.core.DemoIn.Open({25, 'B', 0, 26, 254});
  const std::int64_t before = t.fe.NowMs();
  PlayDemo(t.g);
  EXPECT_EQ(t.At(13).State, 2);
  EXPECT_FALSE(t.Shown());
  // The mark must be taken off again, or later real keys would pass as the replay's.
  EXPECT_EQ(t.g.core.SyntheticKey, 0);
  // The letter's pace after its message, then Esc's pause and its pace.
  const auto shown = static_cast<std::int64_t>(text::Length(" Ты выучил заклинание \"Заклинание 13\""));
  // The fixed waits add up to 1160; the rest grows by 7 with each unit of the message's length.
  EXPECT_EQ(t.fe.NowMs() - before, 7 * shown + 300 + 60 + 300 + 500);
  EXPECT_NE(t.Field().find("Демка закончилась."), std::string::npos);
}

TEST(ConsoleReplay, ALetterOutsideTheRowsStopsTheReplay) {
  // The codes just below A and just above S, and one far from both.
  for (Integer key : {64, 84, 13}) {
    SCOPED_TRACE(key);
    Console t;
    t.StartGame();
    t.g.core.DemoMode = 2;
    t.g.core.DemoPause = 0;
    t.g.core.DemoIn.Open({25, static_cast<Byte>(key), 0, 254});
    PlayDemo(t.g);
    // The stop message names the record type that could not be played.
    EXPECT_NE(t.Field().find("Останов 25"), std::string::npos) << t.Field();
  }
}

}  // namespace
}  // namespace mv
