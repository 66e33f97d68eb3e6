/*
 * Tests how messages are printed, paged, logged and answered, plus the colour markup, the gendered
 * creature text and the timed pause. ShowMessage blocks while it waits for a key, so a test queues
 * its keys and actions on the headless front end first, then makes the call, then checks the
 * field, the log file and the input state. Events left in the queue show that no wait took place.
 * PrintColored is tested directly on a bare text box, and ExpandActorText and Delay have fixtures
 * of their own.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game.h"
#include "platform/text.h"
#include "support/monster_kinds.h"
#include "support/test_game.h"

namespace mv {
namespace {

using forms::Rgb;
using headless::RichTextBox;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr int kSpace = 32, kKeyY = 89, kKeyN = 78, kEnter = 13;

struct MessagesTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;

  RichTextBox& Field() { return static_cast<RichTextBox&>(*g.ui.MsgField); }
  std::string Log() { return g.folder.ReadAll("Messages.log").value_or(""); }
  // Remembers the field as it is when the next scripted key arrives.
  void SnapshotThenKey(std::string& into, int key) {
    fe.PushAction([this, &into] { into = Field().Text(); });
    fe.PushKey(key);
  }
};

// The blank separates messages in the field and is not written to the log. ClearMsgPending becomes
// -1 unless kMsgKeep is given.
TEST_F(MessagesTest, PrintsOneBlankThenTheTextAndLogsIt) {
  ShowMessage(g, "дверь открыта.", 0);
  EXPECT_EQ(Field().Text(), " Дверь открыта.");
  EXPECT_EQ(g.core.ClearMsgPending, -1);
  EXPECT_EQ(Log(), text::ToCp1251("Дверь открыта.\r\n"));
}

TEST_F(MessagesTest, MoreBeforeWaitsOnlyWhenTheFieldHoldsText) {
  std::string atKey = "(no prompt)";
  SnapshotThenKey(atKey, kSpace);
  ShowMessage(g, "первое", kMsgMoreBefore);
  EXPECT_EQ(atKey, "(no prompt)");
  EXPECT_EQ(fe.PendingEvents(), 2u);
  EXPECT_EQ(Field().Text(), " Первое");

  ShowMessage(g, "второе", kMsgMoreBefore);
  EXPECT_EQ(atKey, " Первое<ещё>");
  EXPECT_EQ(Field().Text(), " Второе");
  EXPECT_EQ(g.core.InputState, kInputIdle);
}

// The limit is 270 characters for field and message together, not counting the leading blank: 250
// + 20 stays, 250 + 21 pages. After the key the field is emptied and holds the new message alone.
// An over-long message prompts even on an empty field, so the prompt then stands by itself.
TEST_F(MessagesTest, FieldLimitCountsCharactersOfFieldAndText) {
  struct Case {
    const char* name;
    std::size_t field;  // characters already in the field
    std::size_t text;   // characters of the message (before the blank)
    bool prompts;
  };
  const Case cases[] = {
      {"250 + 30", 250, 30, true},
      {"250 + 20 is exactly the limit", 250, 20, false},
      {"250 + 21", 250, 21, true},
      {"a long text on an empty field", 0, 271, true},
      {"270 on an empty field", 0, 270, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Field().Clear();
    // Two-byte letters: a byte count would page far too early.
    std::string already;
    for (std::size_t i = 0; i < c.field; ++i) already += "ж";
    Field().Append(already);
    std::string msg;
    for (std::size_t i = 0; i < c.text; ++i) msg += "я";

    std::string atKey = "(no prompt)";
    SnapshotThenKey(atKey, kSpace);
    ShowMessage(g, msg, kMsgNoLog);
    if (c.prompts) {
      EXPECT_EQ(atKey, already + "<ещё>");
      EXPECT_EQ(Field().Text(), " " + text::UpperAt(msg, 0));
    } else {
      EXPECT_EQ(atKey, "(no prompt)");
      EXPECT_EQ(Field().Text(), already + " " + text::UpperAt(msg, 0));
      // Take the unused steps out of the script.
      while (fe.PendingEvents() > 0) fe.PumpEvents();
    }
  }
}

// The Y key goes to the paging prompt, and the (Y/N) question does not appear.
TEST_F(MessagesTest, MoreAfterWinsOverTheQuestion) {
  std::string atKey;
  SnapshotThenKey(atKey, kKeyY);
  ShowMessage(g, "конец страницы", kMsgMoreAfter | kMsgYesNo);
  EXPECT_EQ(atKey, " Конец страницы<ещё>");
  EXPECT_EQ(Field().Text(), "");  // paged after the key
}

// Of the keys tried, Y alone gives kInputYes; space ends the wait as a no, just like N. Unlike the
// paging prompt, the question leaves its text in the field.
TEST_F(MessagesTest, QuestionShowsYellowPromptAndReturnsTheAnswer) {
  const struct {
    int key;
    Byte answer;
  } cases[] = {{kKeyY, kInputYes}, {kKeyN, kInputIdle}, {kSpace, kInputIdle}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Field().Clear();
    fe.PushKey(c.key);
    ShowMessage(g, "уйти?", kMsgYesNo);
    EXPECT_EQ(g.core.InputState, c.answer);
    EXPECT_EQ(Field().Text(), " Уйти?(Y/N) ");
    ASSERT_FALSE(Field().Runs().empty());
    EXPECT_EQ(Field().Runs().back().text, "(Y/N) ");
    EXPECT_EQ(Field().Runs().back().attrs.color, kYellow);
  }
}

TEST_F(MessagesTest, TypedAnswerShowsAndFocusesTheBox) {
  fe.PushAction([this] {
    EXPECT_TRUE(g.ui.NumberInput->Visible());
    EXPECT_TRUE(g.ui.NumberInput->HasFocus());
  });
  fe.PushType("17");
  fe.PushKey(kKeyY);  // typed into the box, not an answer
  fe.PushKey(kEnter);
  ShowMessage(g, "сколько?", kMsgTyped);
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_EQ(g.ui.NumberInput->Text(), "17");
  EXPECT_FALSE(g.ui.NumberInput->Visible());
  // An empty queue shows that Enter ended the wait and the earlier Y did not.
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

// On a non-empty field the separating blank goes before the line break, not after it, so the
// second line starts without one. The log gets the break as an extra CR LF in front of the
// message.
TEST_F(MessagesTest, NewLineOnlyOnANonEmptyFieldAndTheLogShowsIt) {
  ShowMessage(g, "раз", kMsgNewLine);
  EXPECT_EQ(Field().Text(), " Раз");
  ShowMessage(g, "два", kMsgNewLine);
  EXPECT_EQ(Field().Text(), " Раз \r\nДва");
  // The second line is preceded by an empty one in the log.
  EXPECT_EQ(Log(), text::ToCp1251("Раз\r\n\r\nДва\r\n"));
}

// A colour code is two characters and a quote is one; the letter after them is raised. Texts that
// end there must come through unchanged. The log is compared because it keeps the colour codes
// that the field strips.
TEST_F(MessagesTest, CapitalisesTheFirstLetterPastAColourCodeOrAQuote) {
  const struct {
    const char* in;
    const char* logged;
  } cases[] = {
      {"ёлка", "Ёлка"},
      {"|rогонь!", "|rОгонь!"},
      {"\"привет\", сказал он.", "\"Привет\", сказал он."},
      {"|r", "|r"},    // nothing after the code
      {"|", "|"},      // a lone pipe
      {"\"", "\""},    // a lone quote
      {"", ""},
      {"1 монета", "1 монета"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // The log is appended to, so without this a case would also read the lines of earlier ones.
    // Removing a file that does not exist yet is no error.
    std::filesystem::remove(tg.dir.path() / "Messages.log");
    ShowMessage(g, c.in, 0);
    EXPECT_EQ(Log(), text::ToCp1251(std::string(c.logged) + "\r\n"));
  }
}

// Markers become endings: "собрал\а" gives "собрал" or "собрала", and "наклонил\с" gives
// "наклонился" or "наклонилась".
TEST_F(MessagesTest, PlayerEndingsFollowTheGender) {
  const struct {
    Byte gender;
    const char* shown;
  } cases[] = {
      {0, " Ты собрал урожай и наклонился."},
      {1, " Ты собрала урожай и наклонилась."},
      {2, " Ты собрала урожай и наклонилась."},  // any gender but 0 is female
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gender));
    Field().Clear();
    g.player.Gender = c.gender;
    ShowMessage(g, "Ты собрал\\а урожай и наклонил\\с.", kMsgPlayerEndings);
    EXPECT_EQ(Field().Text(), c.shown);
  }
  // Without the flag the markers stay.
  Field().Clear();
  ShowMessage(g, "Ты собрал\\а", 0);
  EXPECT_EQ(Field().Text(), " Ты собрал\\а");
}

TEST_F(MessagesTest, BeepNoLogAndKeep) {
  ShowMessage(g, "тихо", kMsgNoLog | kMsgKeep);
  EXPECT_EQ(fe.Beeps(), 0);
  EXPECT_EQ(g.core.ClearMsgPending, 0);
  EXPECT_FALSE(g.folder.Exists("Messages.log"));
  ShowMessage(g, "громко", kMsgBeep);
  EXPECT_EQ(fe.Beeps(), 1);
  EXPECT_EQ(g.core.ClearMsgPending, -1);
}

TEST_F(MessagesTest, SilentOnceTheGameIsOver) {
  g.core.InputState = kInputGameOver;
  // A shown message would set this to -1, so a surviving 5 means the call returned before that
  // step.
  g.core.ClearMsgPending = 5;
  fe.PushKey(kKeyY);
  for (Long flags : {0, kMsgMoreBefore | kMsgMoreAfter, kMsgYesNo, kMsgTyped, kMsgBeep}) {
    ShowMessage(g, "после смерти", flags);
  }
  EXPECT_EQ(Field().Text(), "");
  EXPECT_FALSE(g.folder.Exists("Messages.log"));
  EXPECT_EQ(g.core.InputState, kInputGameOver);
  EXPECT_EQ(g.core.ClearMsgPending, 5);
  EXPECT_EQ(fe.Beeps(), 0);
  EXPECT_EQ(fe.PendingEvents(), 1u);  // nothing waited
  EXPECT_FALSE(g.ui.NumberInput->Visible());
}

TEST_F(MessagesTest, LogIsWindows1251WithCrLf) {
  ShowMessage(g, "Ёж |rёлка", 0);
  ShowMessage(g, "Ω", 0);  // not in the code page
  // One byte per Cyrillic letter, where UTF-8 would take two. Colour codes are logged as typed,
  // and a character outside the code page becomes a question mark.
  const std::string expected =
      "\xA8\xE6 |r\xB8\xEB\xEA\xE0\r\n"
      "?\r\n";
  EXPECT_EQ(Log(), expected);
}

TEST_F(MessagesTest, AnUnwritableLogDoesNotStopTheGame) {
  // A directory under the log's name makes opening the file fail.
  std::filesystem::create_directory(tg.dir.path() / "Messages.log");
  ShowMessage(g, "всё равно", 0);
  EXPECT_EQ(Field().Text(), " Всё равно");
  EXPECT_EQ(g.core.ClearMsgPending, -1);
}

TEST_F(MessagesTest, AMorePromptPagesAfterItsWaitInPlayAndInAReplay) {
  // The field's length decides the next page, so a replay must hold what
  // play holds: the page shown through the wait, then an empty field.
  for (const bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "play");
    Field().Clear();
    g.core.DemoMode = replay ? 2 : 0;
    if (replay) g.core.DemoIn.Open({4});  // the recorded page key
    std::string during;
    fe.PushAction([&] { during = Field().Text(); });
    // In a replay the page key comes from DemoIn, so none is queued here; the action above still
    // runs during that wait.
    if (!replay) fe.PushKey(' ');
    ShowMessage(g, "страница", kMsgMoreAfter | kMsgNoLog);
    EXPECT_EQ(during, " Страница<ещё>");
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(g.core.InputState, kInputIdle);
  }
}

TEST_F(MessagesTest, ReportBugIsARedLine) {
  ReportBug(g, "Нет обработчика \"X\"!");
  EXPECT_EQ(Field().Text(), " BUG DETECTED!!! Нет обработчика \"X\"!");
  EXPECT_EQ(Field().Runs().back().attrs.color, kRed);
  EXPECT_EQ(Log(), text::ToCp1251("|rBUG DETECTED!!! Нет обработчика \"X\"!\r\n"));
}

// ---- PrintColored ----

TEST(PrintColored, ColourCodesAndTheirTable) {
  const struct {
    char code;
    Rgb rgb;
  } cases[] = {
      {'r', {255, 0, 0}},     {'b', {0, 120, 255}},   {'g', {0, 255, 0}},   {'y', {255, 255, 0}},
      {'v', {255, 0, 255}},   {'c', {0, 255, 180}},   {'m', {0, 255, 255}}, {'s', {200, 200, 200}},
      {'l', {180, 255, 180}}, {'p', {255, 180, 180}}, {'t', {140, 180, 80}}, {'k', {170, 90, 0}},
      {'q', kWhite},          {'R', kWhite},          {'1', kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    RichTextBox box({});
    PrintColored(std::string("до|") + c.code + "после", box);
    EXPECT_EQ(box.Text(), "допосле");
    // Neighbouring text with equal attributes shares one run, so a code that yields white leaves a
    // single run and the others give two. Codes are case-sensitive: R is unknown and falls back to
    // white.
    ASSERT_EQ(box.Runs().size(), c.rgb == kWhite ? 1u : 2u);
    EXPECT_EQ(box.Runs().front().attrs.color, kWhite);
    EXPECT_EQ(box.Runs().back().attrs.color, c.rgb);
  }
}

// Colour and font are independent, so the red set before "жар" lasts through the later font
// switches. |! selects bold upright Arial, |@ plain Fixedsys, and |% adds italic to the font in
// force, here the bold Arial from the switch before.
TEST(PrintColored, QReturnsToWhiteAndFontSwitchesKeepTheColour) {
  RichTextBox box({});
  PrintColored("|rогонь|q, |!|rжар|@моно|!жирный|%наклон", box);
  const auto& runs = box.Runs();
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].text, "огонь");
  EXPECT_EQ(runs[0].attrs.color, kRed);
  EXPECT_EQ(runs[1].text, ", ");
  EXPECT_EQ(runs[1].attrs.color, kWhite);
  EXPECT_EQ(runs[2].text, "жар");
  EXPECT_EQ(runs[2].attrs, (RichTextBox::Attrs{kRed, "Arial", true, false}));
  EXPECT_EQ(runs[3].text, "моно");
  EXPECT_EQ(runs[3].attrs, (RichTextBox::Attrs{kRed, "Fixedsys", false, false}));
  EXPECT_EQ(runs[4].text, "жирный");
  EXPECT_EQ(runs[4].attrs, (RichTextBox::Attrs{kRed, "Arial", true, false}));
  EXPECT_EQ(runs[5].text, "наклон");
  EXPECT_EQ(runs[5].attrs, (RichTextBox::Attrs{kRed, "Arial", true, true}));
}

// Font, bold and italic live in the box's selection and stay for the next call, while the colour
// is reset at its start.
TEST(PrintColored, EachCallStartsWhiteButFontsCarryOver) {
  RichTextBox box({});
  PrintColored("|!|rзаголовок", box);
  PrintColored("дальше", box);
  ASSERT_EQ(box.Runs().size(), 2u);
  EXPECT_EQ(box.Runs()[1].attrs, (RichTextBox::Attrs{kWhite, "Arial", true, false}));
  PrintColored("|!снова|%", box);
  EXPECT_TRUE(box.Selection().italic);  // a trailing switch still applies
  PrintColored("|!", box);
  EXPECT_FALSE(box.Selection().italic);  // "!" turns italic off
}

// The character after a pipe is consumed as its code whatever it is. Skipping goes by whole UTF-8
// characters, so in "a|жb" both bytes of "ж" go. 0xD0 is a lead byte with nothing after it, and
// 0xFF cannot occur in UTF-8, so it is skipped as a single byte.
TEST(PrintColored, BrokenMarkupNeverReadsPastTheText) {
  const struct {
    std::string in;
    std::string shown;
  } cases[] = {
      {"abc|", "abc"},
      {"|", ""},
      {"||", ""},
      {"||x", "x"},               // a pipe as the code character
      {"a|жb", "ab"},              // a two-byte code character is skipped whole
      {"a|\xD0", "a"},             // a code character cut short at the end
      {"|\xFF" "x", "x"},          // a stray byte as the code character
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    RichTextBox box({});
    PrintColored(c.in, box);
    EXPECT_EQ(box.Text(), c.shown);
    EXPECT_EQ(box.Selection().color, kWhite);
  }
}

// ---- ExpandActorText ----

struct ActorTextTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  // The index is the kind number that Of takes. The forms are nominative, accusative, dative and
  // instrumental, followed by the gender: 0 masculine, 1 feminine, 2 neuter, 3 plural. Kind 5 has
  // gender 7, for which there are no endings.
  void SetUp() override {
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.resize(6);
    kinds[1] = test::NamedKind({"волк", "волка", "волку", "волком"}, 0, 3);
    kinds[2] = test::NamedKind({"крыса", "крысу", "крысе", "крысой"}, 1, 2);
    kinds[3] = test::NamedKind({"чудище", "чудище", "чудищу", "чудищем"}, 2, 4);
    kinds[4] = test::NamedKind({"гоблины", "гоблинов", "гоблинам", "гоблинами"}, 3, 3);
    kinds[5] = test::NamedKind({"нечто", "нечто", "нечту", "нечтом"}, 7, 3);
  }
  Monster Of(Integer tip) {
    Monster m(g, 1);
    m.Tip = tip;
    return m;
  }
};

// \1 to \4 pick the case form of the name, or of "кто-то" when the creature is unseen. With an
// unknown gender the name is still filled in but the ending markers remain.
TEST_F(ActorTextTest, UnseenAndSeenCreatures) {
  const struct {
    const char* tmpl;
    Integer tip;
    Integer seen;
    const char* out;
  } cases[] = {
      {"\\1 закрыл\\а дверь.", 2, 0, "кто-то закрыл дверь."},  // unseen counts as masculine
      {"\\1 закрыл\\а дверь.", 2, -1, "крыса закрыла дверь."},
      {"\\1/\\2/\\3/\\4", 1, -1, "волк/волка/волку/волком"},
      {"\\1/\\2/\\3/\\4", 1, 0, "кто-то/кого-то/кому-то/кем-то"},
      {"\\1 и \\1", 3, 1, "чудище и чудище"},  // any non-zero means seen
      {"\\1 ушл\\а, \\т", 5, -1, "нечто ушл\\а, \\т"},  // unknown gender leaves endings
      {"\\1 ушл\\а", 0, -1, " ушл"},  // a free slot: no name, masculine
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_EQ(ExpandActorText(g, c.tmpl, Of(c.tip), c.seen), c.out);
  }
  // Unseen, the creature itself is never looked at.
  EXPECT_EQ(ExpandActorText(g, "\\1 уш\\л", Of(0), 0), "кто-то уш");
}

TEST_F(ActorTextTest, EndingsByGender) {
  // Empty endings leave the dots side by side: for the masculine, \а and \л give nothing, hence
  // the three dots between "ым" and "ся".
  const std::string all = "\\й.\\г.\\м.\\ы.\\а.\\л.\\с.\\т.\\у";
  const struct {
    Integer tip;
    const char* out;
  } cases[] = {
      {1, "ый.ого.ому.ым...ся.тот.тому"},
      {2, "ая.ую.ой.ой.а.л.ась.та.той"},
      {3, "ое.ое.ому.ым.о.л.ось.то.тому"},
      {4, "ые.ые.ым.ым.и.л.ись.те.тем"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tip);
    EXPECT_EQ(ExpandActorText(g, all, Of(c.tip), -1), c.out);
  }
}

// ---- Delay ----

struct DelayTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  headless::Timer& Timer1() { return static_cast<headless::Timer&>(*g.ui.Timer1); }
};

TEST_F(DelayTest, ZeroOrLessTouchesNoTimer) {
  for (Long ms : {0, -1, -100000}) {
    SCOPED_TRACE(ms);
    Delay(g, ms);
    EXPECT_EQ(Timer1().Arms(), 0);
    EXPECT_EQ(fe.NowMs(), 0);
    EXPECT_FALSE(fe.ScriptExhausted());
  }
}

// The clock carries on from call to call, hence 250 and then 251.
TEST_F(DelayTest, WaitsExactlyItsTimeOnTheVirtualClock) {
  Delay(g, 250);
  EXPECT_EQ(fe.NowMs(), 250);
  EXPECT_FALSE(Timer1().Enabled());
  Delay(g, 1);
  EXPECT_EQ(fe.NowMs(), 251);
  EXPECT_FALSE(fe.Quitting());
}

TEST_F(DelayTest, EndsEarlyWhenTheWindowCloses) {
  // Queued first, because the close has to arrive while Delay is waiting.
  fe.PushClose();
  Delay(g, 5000);
  EXPECT_TRUE(fe.Quitting());
  EXPECT_LT(fe.NowMs(), 5000);
  EXPECT_FALSE(Timer1().Enabled());  // game keys are not left blocked
  Delay(g, 100);                     // and no later pause waits
  EXPECT_LT(fe.NowMs(), 5000);
}

}  // namespace
}  // namespace mv
