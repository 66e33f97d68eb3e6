/*
 * Drives the skills screen on a headless front end and checks what it shows, what it spends and
 * what it records. A world with made-up skills and talents is built first, the map's Shift+A key
 * opens the screen, and keys sent to its handler move the selection, spend points or close it.
 * Choices and closing leave bytes in DemoChannel, and the later tests feed such bytes back through
 * PlayDemo. The last one plays a visit, replays its recording on a twin world and compares the two
 * saved games. Values changed while the screen is up need a redraw, such as RenewInfo, before the
 * labels are read.
 */
#include "ui/skills_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/save_file.h"
#include "core/formulas.h"
#include "core/messages.h"
#include "platform/text.h"
#include "ui/map_keys.h"
#include "ui/replay.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;
using test::MapWorld;

// Windows virtual key codes, as the key handlers take them.
constexpr int kEnter = 13, kEsc = 27;
constexpr int kUp = 38, kDown = 40, kLeft = 37, kRight = 39;
constexpr int kShift = 1;
constexpr forms::Rgb kBlack{0, 0, 0};
constexpr forms::Rgb kSelected{0, 0, 90};
constexpr Pixel kStripBack = MakePixel(125, 90, 90);
constexpr Pixel kStripFill = MakePixel(0, 255, 255);

// A character whose 32 skills and 14 talents have names of their own, with
// a small SkillInfo.dat of a few sections beside it.
struct Screen : MapWorld {
  // Skills start at level 1 under a cap of 10, so Enter has room to raise them unless a test sets
  // a level or cap of its own.
  Screen() {
    g.ui.GameRunning = -1;
    g.core.SyntheticKey = 0;
    g.settings.FlyDelay = 0;
    p.Name = "Тест";
    for (int i = 1; i <= kSkillCount; ++i) {
      Skill& s = g.records.SkillTable[static_cast<std::size_t>(i)];
      s.Name = "Навык" + std::to_string(i);
      s.Cap = 10;
      s.Base = 1000;
      s.Level = 1.0f;
    }
    // Talents 1..3 open from the start; 4 wants skill 2 at level 4; the
    // others want a character level no one has.
    for (int t = 1; t <= kTalentCount; ++t) {
      Talent& ta = g.records.TalentTable[static_cast<std::size_t>(t)];
      ta.Name = "Талант" + std::to_string(t);
      ta.BaseCost = 3;
      // The value 99 counts only for the talents that ask for a character level. Tests rely on it
      // being set on talents 1 to 3 as well: changing their code to kReqCharLevel is then enough
      // to close them.
      ta.ReqCode1 = t <= 3 ? kReqNone : kReqCharLevel;
      ta.ReqValue1 = 99;
    }
    Talent& four = g.records.TalentTable[4];
    // The skill's number is carried in the code itself, as an offset from kReqSkillBase, and the
    // value holds the level wanted.
    four.ReqCode1 = kReqSkillBase + 2;
    four.ReqValue1 = 4;
    // A section starts with the name in brackets and ends at the "#" line. Just skill 1 and talent
    // 2 have one, so moving to a neighbour shows what a missing section does.
    Write("SkillInfo.dat",
          "[Навык1]\r\nПервый |yнавык\r\nвторая строка\r\n#\r\n"
          "[Талант2]\r\nВторой талант\r\n#\r\n");
  }
  // Binary mode keeps the "\r\n" pairs as written on every platform. The stream is a temporary, so
  // the file is flushed and closed before the next statement can read it.
  void Write(const std::string& name, const std::string& utf8) {
    std::ofstream(tg.dir.path() / name, std::ios::binary) << text::ToCp1251(utf8);
  }
  // Goes through the map's key handler, as a player would. The form object outlives a visit, so a
  // reference kept from one call still serves after the next.
  SkillsForm& Open() {
    Integer k = 65, s = kShift;  // Shift+A
    Field_KeyDown(g, k, s);
    return *g.ui.Skills;
  }
  // Calls the screen's handler directly, past the event queue. The recorded visit at the end uses
  // the front end's PushKey instead, where the active window decides who gets the key.
  void Key(int key) { SkillsKeyDown(g, key, 0); }
  Skill& Sk(int i) { return g.records.SkillTable[static_cast<std::size_t>(i)]; }
  SkillsForm& S() { return *g.ui.Skills; }
  std::string Descr() { return static_cast<headless::RichTextBox&>(*S().Descr).Text(); }
  // The strip's pixel at form coordinates.
  Pixel Strip(int x, int y) {
    // The strips are one picture placed on the form, so its corner is taken off to turn form
    // coordinates into picture coordinates.
    const forms::Rect at = S().Strips->Bounds();
    return S().Strips->Image().Get(x - at.left, y - at.top);
  }
  // Saves the game with DemoMode at 0 and then puts the mode back, so that a game that recorded
  // and one that replayed are saved under the same mode. A save that fails gives an empty string.
  std::string Image() {
    const Byte mode = g.core.DemoMode;
    g.core.DemoMode = 0;
    auto image = SaveImage(g);
    g.core.DemoMode = mode;
    return image.value_or("");
  }
};

struct SkillsScreenTest : ::testing::Test, Screen {};

// Colours can be read only from the headless label, hence the cast down from the interface type.
forms::Rgb Fore(const forms::Label* l) { return static_cast<const headless::Label*>(l)->ForeColor(); }
forms::Rgb Back(const forms::Label* l) { return static_cast<const headless::Label*>(l)->BackColor(); }

TEST_F(SkillsScreenTest, TheSkillsKeyOpensTheScreenOnTheFirstSkill) {
  p.SP(7);
  SkillsForm& s = Open();
  EXPECT_TRUE(s.Form->Visible());
  EXPECT_EQ(s.Form->Caption(), "Умения и Навыки");
  EXPECT_EQ(s.Label1->Caption(), "Умения и Навыки");
  EXPECT_EQ(s.Label2->Caption(), "Навыки");
  EXPECT_EQ(s.Label3->Caption(), "Осталось очков для распределения:");
  EXPECT_EQ(s.Label4->Caption(), "Таланты");
  EXPECT_EQ(s.SpLeftText->Caption(), "7");
  EXPECT_EQ(g.ui.ActiveWindow, kWindowSkills);
  EXPECT_EQ(s.Mode, 0);
  EXPECT_EQ(s.SelSlot, 1);
  EXPECT_EQ(s.SelSlot2, 1);
  // Index 4 is the fifth of nine rows. The selected entry is shown there, and the lists move past
  // it. The talents have a selection too, but their row stays black while Mode is 0.
  EXPECT_EQ(Back(s.skNameText[4]), kSelected);
  EXPECT_EQ(Back(s.taNameText[4]), kBlack);
  // Element 0 is a filler, so that positions in the list count from 1 as the slots and the records
  // do.
  EXPECT_EQ(s.TalentList, (std::vector<Integer>{0, 1, 2, 3}));
  // Opening silences nothing: it is not recorded, so a replay could not
  // silence what it silenced.
  EXPECT_EQ(g.core.QuietProgress, 0);
  // A line break comes before each line of the section. The "|y" mark is taken out of the text,
  // and neither the "#" nor a closing line break is shown.
  EXPECT_EQ(Descr(), "\r\nПервый навык\r\nвторая строка");
  EXPECT_TRUE(g.core.DemoChannel.empty());
  EXPECT_TRUE(fe.Boxes().empty());
  EXPECT_FALSE(Says("появится в следующей версии"));
}

TEST_F(SkillsScreenTest, RowsOutsideTheSkillsAreBlankWithBlackStrips) {
  Open();
  // Row d holds skill sel + d - 5. For sel 2, row 4 holds skill 1 and row 3 would hold skill 0, so
  // the rows start at 4. For sel 32, row 5 holds the last skill and rows 6 to 9 are blank.
  const struct {
    Integer sel;
    int firstShown, lastShown;  // rows holding a skill
  } cases[] = {{1, 5, 9}, {2, 4, 9}, {32, 1, 5}, {16, 1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sel);
    RenewInfo(g, c.sel);
    EXPECT_EQ(S().SelSlot, c.sel);
    for (int d = 1; d <= 9; ++d) {
      SCOPED_TRACE(d);
      const bool shown = d >= c.firstShown && d <= c.lastShown;
      const int top = SkillsRowTop(d);
      const std::string name = shown ? "Навык" + std::to_string(c.sel + d - 5) : "";
      EXPECT_EQ(S().skNameText[static_cast<std::size_t>(d - 1)]->Caption(), name);
      EXPECT_EQ(S().skValueText[static_cast<std::size_t>(d - 1)]->Caption(), shown ? "1" : "");
      EXPECT_EQ(S().skRaiseText[static_cast<std::size_t>(d - 1)]->Caption() != "", shown);
      // At level 1.0 there is no progress towards the next level, so the right end shows the
      // background colour. The leftmost pixel is filled even then, which tells a skill's strip
      // from a blank row.
      EXPECT_EQ(Strip(kSkillsStripRight, top + 1), shown ? kStripBack : 0u);
      EXPECT_EQ(Strip(kSkillsStripLeft, top + 21), shown ? kStripFill : 0u);
    }
  }
}

TEST_F(SkillsScreenTest, ALevelShowsItsWholePartItsRateAndItsProgress) {
  // The label drops the fraction and the strip shows it. Half a level puts the edge between x 297
  // and 298, the middle of the stretch from 266 to 329.
  Sk(2).Level = 3.5f;
  SkillsForm& s = Open();
  RenewInfo(g, 2);
  EXPECT_EQ(s.skValueText[4]->Caption(), "3");
  const int top = SkillsRowTop(5);
  for (int y : {top + 1, top + 21}) {
    EXPECT_EQ(Strip(266, y), kStripFill);
    EXPECT_EQ(Strip(297, y), kStripFill);
    EXPECT_EQ(Strip(298, y), kStripBack);
    EXPECT_EQ(Strip(329, y), kStripBack);
  }
  // The strip covers the pixel rows from top + 1 to top + 21. The ones just above and below it
  // must stay black.
  EXPECT_EQ(Strip(297, top), 0u);
  EXPECT_EQ(Strip(297, top + 22), 0u);
  // The rate as a percentage with two decimals.
  const struct {
    const char* name;
    int skill;
    Integer base;
    Single level;
    Byte cap;
    const char* shown;
  } cases[] = {
      {"a fifth of a level", 3, 1000, 0.0f, 10, "20.00%"},
      {"a magic school below level 2", 26, 1000, 1.0f, 10, "15.00%"},
      {"below one per cent: no digit before the point", 3, 200, 76.0f, 100, ".50%"},
  };
  // Skill 3 is used twice, so each case sets base, level and cap afresh. The last one lifts the
  // cap to 100 to keep level 76 below it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sk(c.skill).Base = c.base;
    Sk(c.skill).Level = c.level;
    Sk(c.skill).Cap = c.cap;
    RenewInfo(g, static_cast<Integer>(c.skill));
    EXPECT_EQ(s.skRaiseText[4]->Caption(), c.shown);
  }
}

TEST_F(SkillsScreenTest, RowsAreColouredByLevelAndCap) {
  const forms::Rgb red{200, 0, 0}, green{0, 192, 0}, cyan{0, 255, 255}, light{128, 255, 128},
      brown{160, 100, 0};
  // The cap is looked at before the level: with level 0 and cap 0 the row is red as at its cap,
  // not brown as not learnt.
  const struct {
    const char* name;
    Single level;
    Byte cap;
    forms::Rgb nameColour, levelColour, rateColour;
  } cases[] = {
      {"at the cap", 10.0f, 10, red, red, kBlack},
      {"a cap of 0", 0.0f, 0, red, red, kBlack},
      {"learnt", 2.5f, 10, green, cyan, light},
      {"not learnt", 0.0f, 10, brown, brown, light},
  };
  SkillsForm& s = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sk(7).Level = c.level;
    Sk(7).Cap = c.cap;
    RenewInfo(g, 7);
    EXPECT_EQ(Fore(s.skNameText[4]), c.nameColour);
    EXPECT_EQ(Fore(s.skValueText[4]), c.levelColour);
    EXPECT_EQ(Fore(s.skRaiseText[4]), c.rateColour);
  }
}

TEST_F(SkillsScreenTest, EnterSpendsAPointOnTheSkillAndANewLevelOpensTalents) {
  g.core.DemoMode = 1;
  Sk(2).Level = 3.9f;
  p.SP(2);
  SkillsForm& s = Open();
  Key(kDown);
  ASSERT_EQ(s.SelSlot, 2);
  // Read before Enter, because the raise changes the level that the rate is worked out from.
  const Single rate = SkillRate(g, 2);
  ASSERT_GT(3.9f + rate, 4.0f);
  Key(kEnter);
  EXPECT_EQ(p.SP(), 1);
  EXPECT_EQ(s.SpLeftText->Caption(), "1");
  // A raise that reaches a new level lands on that whole level plus half the rate, and the
  // overshoot is not kept. With a rate of 0.16, 3.9 would become 4.08 and not 4.06.
  EXPECT_FLOAT_EQ(Sk(2).Level, 4.0f + rate * 0.5f);
  EXPECT_EQ(s.skValueText[4]->Caption(), "4");
  // Skill 2 at level 4 opens talent 4.
  EXPECT_EQ(s.TalentList, (std::vector<Integer>{0, 1, 2, 3, 4}));
  // The raise was quiet, and the quiet ends with it.
  EXPECT_FALSE(Says("увеличился"));
  EXPECT_EQ(g.core.QuietProgress, 0);
  // A choice is record 23, then the mode and the position as two bytes each, low byte first: 0 for
  // the skills, then skill 2.
  EXPECT_EQ(g.core.DemoChannel, (Bytes{23, 0, 0, 2, 0}));
}

TEST_F(SkillsScreenTest, ARefusedEnterChangesNothing) {
  // A skill at its cap is the one refusal here that still writes its record, since the key was
  // accepted and just the raise came to nothing. The other cases stop before anything is written.
  const struct {
    const char* name;
    Integer points;
    Single level;
    Byte input;
    bool timer;
    Bytes records;
  } cases[] = {
      {"no points", 0, 1.0f, kInputIdle, false, {}},
      {"a skill at its cap", 5, 10.0f, kInputIdle, false, {23, 0, 0, 1, 0}},
      {"a question waits", 5, 1.0f, kInputWaiting, false, {}},
      {"a yes not yet taken", 5, 1.0f, kInputYes, false, {}},
      {"the enlarged view", 5, 1.0f, kInputBigView, false, {}},
      {"the game is over", 5, 1.0f, kInputGameOver, false, {}},
      {"a pause of play runs", 5, 1.0f, kInputIdle, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case, so that points, levels and records do not carry over to
    // the next.
    Screen t;
    t.g.core.DemoMode = 1;
    t.Sk(1).Level = c.level;
    t.p.SP(c.points);
    t.Open();
    // Set after the screen is up, so that it is Enter and not the opening that meets the blocked
    // state.
    t.g.core.InputState = c.input;
    t.g.ui.Timer1->SetEnabled(c.timer);
    t.Key(kEnter);
    EXPECT_EQ(t.p.SP(), c.points);
    EXPECT_EQ(t.Sk(1).Level, c.level);
    EXPECT_EQ(t.g.core.DemoChannel, c.records);
    t.g.ui.Timer1->SetEnabled(false);
  }
}

TEST_F(SkillsScreenTest, TheTalentListTakesTheKeysAndEnterLearnsATalentQuietly) {
  g.core.DemoMode = 1;
  g.records.TalentTable[2].Name = "Талант2";
  p.SP(10);
  SkillsForm& s = Open();
  // The price is noted before the purchase, to be compared with the points left after it.
  const Integer cost = p.TalCost(2);
  EXPECT_EQ(s.taValueText[4]->Caption(), std::to_string(p.TalCost(1)));
  Key(kRight);
  EXPECT_EQ(s.Mode, 1);
  EXPECT_EQ(Back(s.taNameText[4]), kSelected);
  EXPECT_EQ(Back(s.skNameText[4]), kBlack);
  Key(kDown);
  EXPECT_EQ(s.SelSlot2, 2);
  EXPECT_EQ(Descr(), "\r\nВторой талант");
  Key(kDown);
  // Positions run from 1 to 3 here, and a further Down stays on 3 instead of wrapping round.
  Key(kDown);  // the list's end
  EXPECT_EQ(s.SelSlot2, 3);
  Key(kUp);
  Key(kEnter);
  EXPECT_EQ(g.records.TalentTable[2].Learned, 1);
  EXPECT_EQ(p.SP(), 10 - cost);
  EXPECT_EQ(s.SpLeftText->Caption(), std::to_string(10 - cost));
  // Learnt: green, without its cost.
  EXPECT_EQ(s.taValueText[4]->Caption(), "");
  EXPECT_EQ(Fore(s.taNameText[4]), (forms::Rgb{0, 192, 0}));
  // Mode 1 marks a talent, and the number after it is a position in TalentList, not a talent's id.
  // The two agree here because talents 1 to 3 fill the list in order.
  EXPECT_EQ(g.core.DemoChannel, (Bytes{23, 1, 0, 2, 0}));
  // A second Enter on it writes its record and buys nothing.
  Key(kEnter);
  EXPECT_EQ(p.SP(), 10 - cost);
  // Left gives the keys back to the skills.
  Key(kLeft);
  EXPECT_EQ(s.Mode, 0);
  EXPECT_EQ(Back(s.skNameText[4]), kSelected);
  EXPECT_EQ(Descr(), "\r\nПервый навык\r\nвторая строка");
}

TEST_F(SkillsScreenTest, ATalentTooDearIsNotBought) {
  p.SP(1);
  SkillsForm& s = Open();
  ASSERT_GT(p.TalCost(1), 1);
  Key(kRight);
  Key(kEnter);
  EXPECT_EQ(g.records.TalentTable[1].Learned, 0);
  EXPECT_EQ(p.SP(), 1);
  // Still the filler and the three open talents: a refused purchase neither takes one out nor adds
  // one.
  EXPECT_EQ(s.TalentList.size(), 4u);
}

TEST_F(SkillsScreenTest, WithoutLearnableTalentsTheRightKeyDoesNothing) {
  // Done before the screen opens, as the list is built at that moment.
  for (int t = 1; t <= 3; ++t) g.records.TalentTable[static_cast<std::size_t>(t)].ReqCode1 = kReqCharLevel;
  p.SP(10);
  SkillsForm& s = Open();
  Key(kRight);
  EXPECT_EQ(s.Mode, 0);
  for (int a = 0; a < 9; ++a) {
    EXPECT_EQ(s.taNameText[static_cast<std::size_t>(a)]->Caption(), "");
    EXPECT_EQ(s.taValueText[static_cast<std::size_t>(a)]->Caption(), "");
  }
  // Even in the talents' mode an empty list buys nothing.
  g.core.DemoMode = 1;
  // Set by hand, since the Right key refuses to enter an empty list. Enter must cope with this
  // mode on its own.
  s.Mode = 1;
  Key(kEnter);
  EXPECT_EQ(p.SP(), 10);
  EXPECT_TRUE(g.core.DemoChannel.empty());
}

TEST_F(SkillsScreenTest, AListRebuiltShorterKeepsTheSelectionOnIt) {
  SkillsForm& s = Open();
  Key(kRight);
  Key(kDown);
  Key(kDown);
  ASSERT_EQ(s.SelSlot2, 3);
  g.records.TalentTable[3].ReqCode1 = kReqCharLevel;  // lost its requirement
  ListLearnableTalents(g);
  // The selection is pulled back to the new last position, from 3 to 2, and the row in the middle
  // follows it.
  EXPECT_EQ(s.SelSlot2, 2);
  EXPECT_EQ(s.taNameText[4]->Caption(), "Талант2");
  for (int t = 1; t <= 2; ++t) g.records.TalentTable[static_cast<std::size_t>(t)].ReqCode1 = kReqCharLevel;
  ListLearnableTalents(g);
  // With nothing in the list the selection rests on 1, not 0. A position of 1 therefore does not
  // prove that an entry exists, and TalentCount has to be asked.
  EXPECT_EQ(s.SelSlot2, 1);
  EXPECT_EQ(TalentCount(g), 0);
  EXPECT_EQ(Descr(), "");
}

TEST_F(SkillsScreenTest, ANameWithoutASectionShowsAnEmptyDescriptionAndNoBox) {
  SkillsForm& s = Open();
  Key(kDown);
  EXPECT_EQ(s.SelSlot, 2);
  EXPECT_EQ(Descr(), "");
  // Skill 1 has a section, so the empty text after the Up key comes from the file being gone. The
  // file is read again on a redraw, not kept from the opening.
  std::filesystem::remove(tg.dir.path() / "SkillInfo.dat");
  Key(kUp);
  EXPECT_EQ(Descr(), "");
  EXPECT_TRUE(fe.Boxes().empty());
  // The markup colours the description.
  Write("SkillInfo.dat", "[Навык1]\r\n|rКрасный\r\n#\r\n");
  // Left while already on the skills changes no mode, but it redraws the description and so picks
  // up the new file.
  Key(kLeft);
  const auto& runs = static_cast<headless::RichTextBox&>(*s.Descr).Runs();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().text, "Красный");
  EXPECT_NE(runs.back().attrs.color, (forms::Rgb{255, 255, 255}));
}

TEST_F(SkillsScreenTest, EscAndTheCloseBoxHideTheScreenAndAreRecorded) {
  // The enlarged view and an ended game refuse Enter but let the screen be closed. A waiting
  // question, a yes not yet taken and a running timer hold it open, and then no record is written.
  const struct {
    const char* name;
    bool closeBox;
    Byte input;
    bool timer;
    bool closes;
  } cases[] = {
      {"Esc", false, kInputIdle, false, true},
      {"the close box", true, kInputIdle, false, true},
      {"Esc in the enlarged view", false, kInputBigView, false, true},
      {"Esc after the game ended", false, kInputGameOver, false, true},
      {"Esc during a question", false, kInputWaiting, false, false},
      {"the close box during a question", true, kInputWaiting, false, false},
      {"Esc after a yes", false, kInputYes, false, false},
      {"the close box during a pause of play", true, kInputIdle, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen t;
    t.g.core.DemoMode = 1;
    SkillsForm& s = t.Open();
    t.g.core.InputState = c.input;
    t.g.ui.Timer1->SetEnabled(c.timer);
    if (c.closeBox) {
      // The close box arrives as an event of the front end, so the queue has to be run before its
      // effect can be seen.
      t.fe.PushClose();
      t.fe.PumpEvents();
    } else {
      t.Key(kEsc);
    }
    t.g.ui.Timer1->SetEnabled(false);
    EXPECT_EQ(s.Form->Visible(), !c.closes);
    EXPECT_EQ(t.g.ui.ActiveWindow, c.closes ? kWindowMap : kWindowSkills);
    // Closing is a single byte, 24, with nothing after it. The opening before it left no byte,
    // although recording was on.
    EXPECT_EQ(t.g.core.DemoChannel, c.closes ? Bytes{24} : Bytes{});
    EXPECT_EQ(t.g.core.QuietProgress, 0);
  }
}

TEST_F(SkillsScreenTest, TheNextVisitKeepsTheSelectionsButStartsOnTheSkills) {
  SkillsForm& s = Open();
  // Six steps down from skill 1 end on skill 7.
  for (int i = 0; i < 6; ++i) Key(kDown);
  Key(kRight);
  Key(kDown);
  Key(kEsc);
  Open();
  EXPECT_EQ(s.SelSlot, 7);
  EXPECT_EQ(s.SelSlot2, 2);
  EXPECT_EQ(s.Mode, 0);
  EXPECT_EQ(s.skNameText[4]->Caption(), "Навык7");
  // The key again while the screen is up starts the visit afresh too.
  Key(kRight);
  Open();
  EXPECT_EQ(s.Mode, 0);
}

TEST_F(SkillsScreenTest, DuringAReplayOnlyTheReplaysEnterActs) {
  p.SP(3);
  g.core.DemoMode = 2;
  g.core.DemoPause = -1;
  // A paused replay's Skills key shows the screen too.
  SkillsForm& s = Open();
  ASSERT_TRUE(s.Form->Visible());
  Key(kEnter);
  EXPECT_EQ(p.SP(), 3);
  Key(kDown);
  EXPECT_EQ(s.SelSlot, 2);
  // SyntheticKey at -1 marks a key as pressed by the replay. It is put back at once, or the
  // viewer's next Enter would spend points too.
  g.core.SyntheticKey = -1;
  Key(kEnter);
  g.core.SyntheticKey = 0;
  EXPECT_EQ(p.SP(), 2);
  // The viewer's Esc puts it away, unrecorded.
  g.ui.Timer1->SetEnabled(true);
  Key(kEsc);
  g.ui.Timer1->SetEnabled(false);
  EXPECT_FALSE(s.Form->Visible());
  EXPECT_TRUE(g.core.DemoChannel.empty());
}

// ---- Records 23 and 24 in a replay ----

struct Watched : Screen {
  // Speed 1 and no pause give the waits their plain length, which the expected milliseconds depend
  // on.
  Watched() {
    g.core.DemoMode = 2;
    g.core.DemoPause = 0;
    g.core.DemoSpeed = 1.0f;
    g.core.ClearMsgPending = 0;
    Fresh();
  }
  // Runs the records to their end and returns how long that took on the front end's clock.
  std::int64_t Play(const Bytes& records) {
    g.core.DemoIn.Open(records);
    const std::int64_t before = fe.NowMs();
    PlayDemo(g);
    return fe.NowMs() - before;
  }
};

TEST(SkillsReplay, AChoiceShowsTheScreenSelectsTheRowAndPressesEnter) {
  const struct {
    const char* name;
    Bytes records;
    bool open;  // the screen is up before
    Integer sp;
    int skill, talent;  // what was bought
    // A choice waits 300 ms, and 700 more if the screen has to be shown first. A close record
    // takes 1200 ms with the screen up and none with it hidden.
    std::int64_t ms;
  } cases[] = {
      {"a skill, the screen hidden", {23, 0, 0, 5, 0, 254}, false, 4, 5, 0, 700 + 300},
      {"a skill, the screen up", {23, 0, 0, 5, 0, 254}, true, 4, 5, 0, 300},
      {"a talent", {23, 1, 0, 3, 0, 254}, true, 5 - 3, 0, 3, 300},
      {"the Esc with the screen up", {24, 254}, true, 5, 0, 0, 700 + 500},
      {"the Esc with the screen hidden", {24, 254}, false, 5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.p.SP(5);
    // The table counts on this price: 5 points less 3 leave 2.
    ASSERT_EQ(w.p.TalCost(3), 3);
    if (c.open) ShowSkills(w.g);
    const std::int64_t ms = w.Play(c.records);
    EXPECT_EQ(ms, c.ms);
    // The closing 254 ends the replay and leaves the mode at 3. A replay stopped by a bad record
    // ends in the same mode.
    EXPECT_EQ(w.g.core.DemoMode, 3);
    EXPECT_FALSE(w.Says("Ошибка в демке")) << w.Text();
    if (c.records[0] == 23) {
      EXPECT_TRUE(SkillsVisible(w.g));
      EXPECT_EQ(w.p.SP(), c.sp);
      if (c.skill != 0) {
        EXPECT_GT(w.Sk(c.skill).Level, 1.0f);
      }
      if (c.talent != 0) {
        EXPECT_EQ(w.g.records.TalentTable[static_cast<std::size_t>(c.talent)].Learned, 1);
      }
      // The replay switches the list as well as the row. The record's second byte is the low byte
      // of the mode, 0 or 1 here.
      EXPECT_EQ(w.S().Mode, c.records[1]);
    } else {
      EXPECT_FALSE(SkillsVisible(w.g));
      EXPECT_EQ(w.g.ui.ActiveWindow, kWindowMap);
    }
    EXPECT_EQ(w.g.core.SyntheticKey, 0);
  }
}

TEST(SkillsReplay, AnIdOffTheListStopsTheReplay) {
  // Skills run from 1 to 32 and the open talents from 1 to 3, so 0, 33 and 4 fall just outside.
  // The bytes FF FF read as the 16-bit number -1.
  const struct {
    const char* name;
    Bytes records;
  } cases[] = {
      {"skill 0", {23, 0, 0, 0, 0, 254}},
      {"skill 33", {23, 0, 0, 33, 0, 254}},
      {"talent position 0", {23, 1, 0, 0, 0, 254}},
      {"a talent position past the list", {23, 1, 0, 4, 0, 254}},
      {"a negative mode", {23, 0xFF, 0xFF, 1, 0, 254}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.p.SP(5);
    w.Play(c.records);
    EXPECT_TRUE(w.Says("Ошибка в демке! Останов 23")) << w.Text();
    EXPECT_EQ(w.p.SP(), 5);
    EXPECT_EQ(w.g.core.DemoMode, 3);
  }
}

// Play went on with the screen up and opened a talent; coming back to the
// screen made its list afresh, and the record's position is one of that list.
TEST(SkillsReplay, AChoiceOnTheScreenLeftUpUsesTheListAsItStandsNow) {
  Watched w;
  w.p.SP(5);
  ShowSkills(w.g);
  ASSERT_EQ(TalentCount(w.g), 3);
  // Changed behind the screen's back: the list on it still has three entries, and position 4 is
  // valid only once it is rebuilt.
  w.Sk(2).Level = 4.0f;  // talent 4 opens
  w.Play({23, 1, 0, 4, 0, 254});
  EXPECT_FALSE(w.Says("Ошибка в демке")) << w.Text();
  EXPECT_EQ(w.g.records.TalentTable[4].Learned, 1);
  EXPECT_EQ(w.p.SP(), 5 - w.p.TalCost(4));
}

// Played with the recording on through the windows' keys, then watched from
// its records on a twin: both games end the same.
TEST(SkillsReplay, ARecordedVisitReplaysToTheSameGame) {
  // Both worlds must start alike, or the comparison at the end would show more than the replay's
  // doing.
  Screen played, watched;
  for (Screen* t : {&played, &watched}) {
    t->p.SP(12);
    t->g.core.DemoSpeed = 1.0f;
    t->g.core.DemoPause = 0;
  }
  played.g.core.DemoMode = 1;
  headless::Frontend& fe = played.fe;
  auto* main = static_cast<headless::Form*>(played.g.ui.Main.get());
  // These calls only queue events. Nothing happens until the loop below pumps them, so their order
  // here is the order of play.
  fe.PushKey(65, kShift);  // the screen opens
  fe.PushKey(kDown);
  fe.PushKey(kEnter);  // skill 2 raised
  fe.PushKey(kEnter);
  fe.PushKey(kRight);
  fe.PushKey(kDown);
  fe.PushKey(kEnter);  // talent 2 learnt
  // Back to the map while the screen stays up: a step right.
  fe.PushAction([main] { main->Activate(); });
  fe.PushKey(kRight);
  // The screen again: a fresh visit on the skills, one more raise.
  fe.PushAction([&played] { static_cast<headless::Form*>(played.g.ui.Skills->Form.get())->Activate(); });
  fe.PushKey(kUp);
  fe.PushKey(kEnter);  // skill 1 raised
  fe.PushClose();
  while (fe.PendingEvents() > 0 && !fe.Quitting()) fe.PumpEvents();
  ASSERT_FALSE(SkillsVisible(played.g));
  ASSERT_EQ(played.g.records.TalentTable[2].Learned, 1);
  // The second Right reached the map and moved the character, instead of going to the screen that
  // was still up.
  ASSERT_EQ(played.p.X, 21);
  // The talent costs 3 of the 12 points, so fewer than 9 left means that points went into skills
  // as well.
  ASSERT_LT(played.p.SP(), 12 - 3);
  const Bytes records = played.g.core.DemoChannel;
  EXPECT_EQ(records.back(), 24);

  watched.g.core.DemoMode = 2;
  Bytes all = records;
  // The recording of a game still in play has no end mark, so one is added for the replay to stop
  // on.
  all.push_back(254);
  watched.g.core.DemoIn.Open(all);
  PlayDemo(watched.g);
  EXPECT_FALSE(watched.Says("Ошибка в демке")) << watched.Text();
  EXPECT_FALSE(SkillsVisible(watched.g));
  EXPECT_EQ(watched.p.SP(), played.p.SP());
  // Compared exactly: the same raises in the same order must give the same bits, not just close
  // values.
  for (int i = 1; i <= kSkillCount; ++i) EXPECT_EQ(watched.Sk(i).Level, played.Sk(i).Level) << i;
  EXPECT_EQ(watched.g.records.TalentTable[2].Learned, 1);
  played.g.core.DemoMode = 0;
  EXPECT_EQ(watched.Image(), played.Image());
}

}  // namespace
}  // namespace mv
