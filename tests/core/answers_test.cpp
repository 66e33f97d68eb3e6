/*
 * Plays waits for a yes or no against a scripted front end. A test queues keys, closes and actions
 * on fe before the call, and the wait works through that queue until something settles InputState;
 * what is left in the queue shows where it stopped. A replay is the other source of answers: it
 * pauses, then reads a code from DemoIn. The last test calls the key handlers directly, without a
 * wait.
 */
#include "core/answers.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game.h"
#include "core/messages.h"
#include "support/game_fixture.h"
#include "ui/main_window.h"
#include "ui/map_keys.h"

namespace mv {
namespace {

constexpr int kEnter = 13, kSpace = 32, kKeyA = 65, kKeyN = 78, kKeyY = 89;

struct AnswersTest : test::GameOnAMap {
  // The cast is unchecked, so MsgField must really be the headless box; the tests need it to set
  // and read the text directly.
  headless::RichTextBox& Field() { return static_cast<headless::RichTextBox&>(*g.ui.MsgField); }
};

TEST_F(AnswersTest, ScriptedKeysAnswer) {
  const struct {
    const char* name;
    bool fastMore;
    int shift;
    std::vector<int> keys;
    Byte answer;
    std::size_t left;  // keys still unread after the answer
  } cases[] = {
      {"Y", false, 0, {kKeyY, kKeyN}, kInputYes, 1},
      {"Y with Shift counts too", false, 1, {kKeyY}, kInputYes, 0},
      {"N", false, 0, {kKeyN}, kInputIdle, 0},
      {"Space", false, 0, {kSpace}, kInputIdle, 0},
      {"other keys are ignored", false, 0, {kKeyA, kEnter, kKeyY}, kInputYes, 0},
      {"FastMore: any key is no", true, 0, {kKeyA, kKeyY}, kInputIdle, 1},
      {"FastMore keeps Y", true, 0, {kKeyY}, kInputYes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.settings.FastMore = c.fastMore ? 1 : 0;
    for (int k : c.keys) fe.PushKey(k, c.shift);
    WaitAnswer(g);
    EXPECT_EQ(g.core.InputState, c.answer);
    // The count tells a skipped key from an answer. With FastMore, A already means no and the Y
    // behind it stays, leaving 1; without it, A and Enter are read and dropped until Y answers,
    // leaving 0.
    EXPECT_EQ(fe.PendingEvents(), c.left);
    EXPECT_FALSE(fe.Quitting());
    while (fe.PendingEvents() > 0) fe.PumpEvents();  // answer keys outside a wait do nothing
    // In the first case the leftover N has been pumped by now and must not turn the yes into a no.
    EXPECT_EQ(g.core.InputState, c.answer);
  }
}

TEST_F(AnswersTest, RefreshesTheViewAroundThePlayerFirst) {
  const long draws = g.ui.DrawCount;
  const long fovs = g.world.FovCount;
  // Queued ahead of the key, the action runs inside the wait: after the refresh, but before any
  // answer has replaced kInputWaiting.
  fe.PushAction([&] {
    EXPECT_EQ(g.ui.DrawCount, draws + 1);
    EXPECT_EQ(g.world.FovCount, fovs + 1);
    EXPECT_EQ(g.core.InputState, kInputWaiting);
  });
  fe.PushKey(kKeyY);
  WaitAnswer(g);
  EXPECT_EQ(g.ui.ViewLeft, 12);
  EXPECT_EQ(g.ui.ViewTop, 7);
}

TEST_F(AnswersTest, NothingWaitsOnceTheGameIsOver) {
  g.core.InputState = kInputGameOver;
  const long draws = g.ui.DrawCount;
  fe.PushKey(kKeyY);
  WaitAnswer(g);
  EXPECT_EQ(g.core.InputState, kInputGameOver);
  EXPECT_EQ(g.ui.DrawCount, draws);
  // The Y is still queued, so the call returned without reading any input.
  EXPECT_EQ(fe.PendingEvents(), 1u);
}

TEST_F(AnswersTest, ACloseDuringAWaitUnwindsItAsNo) {
  fe.PushClose();
  fe.PushKey(kKeyY);
  // A more-prompt, then a question: the close ends the first wait and no
  // later one waits at all.
  Field().Append("старое");
  ShowMessage(g, "сохранить?", kMsgMoreBefore | kMsgYesNo);
  EXPECT_TRUE(fe.Quitting());
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_EQ(fe.PendingEvents(), 1u);  // the Y never arrived
  // Quitting is still set, so a fresh wait also ends as no, although a Y is queued.
  WaitAnswer(g);
  EXPECT_EQ(g.core.InputState, kInputIdle);
}

TEST_F(AnswersTest, ARefusedCloseKeepsWaiting) {
  int asked = 0;
  // Returning false refuses the close, so Quitting stays unset and the same wait goes on to the Y.
  g.ui.Main->OnCloseRequest([&] {
    ++asked;
    return false;
  });
  fe.PushClose();
  fe.PushKey(kKeyY);
  WaitAnswer(g);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g.core.InputState, kInputYes);
  EXPECT_FALSE(fe.Quitting());
}

TEST_F(AnswersTest, AnEmptyScriptEndsTheWait) {
  // With nothing queued no answer could ever come; the front end reports the script as exhausted
  // and the wait ends as no instead of hanging.
  WaitAnswer(g);
  EXPECT_TRUE(fe.ScriptExhausted());
  EXPECT_EQ(g.core.InputState, kInputIdle);
}

TEST_F(AnswersTest, ReplayPausesToReadAndKeepsTheQuestion) {
  const struct {
    // The pause grows with the text shown and is scaled by the speed, then cut to whole
    // milliseconds: (7 * 1 + 350) * 0.25 = 89.25 gives 89, and speed 0 gives no pause however long
    // the text.
    Single speed;
    std::size_t shown;
    std::int64_t pause;
  } cases[] = {
      {1.0f, 10, 420},   // 7 * 10 + 350
      {0.5f, 10, 210},
      {0.25f, 1, 89},    // Int(89.25)
      {0.0f, 50, 0},
  };
  g.core.DemoMode = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pause);
    g.core.DemoSpeed = c.speed;
    Field().Clear();
    Field().Append(std::string(c.shown, 'x'));
    g.core.DemoIn.Open({0});
    const std::int64_t before = fe.NowMs();
    WaitAnswer(g);
    EXPECT_EQ(fe.NowMs() - before, c.pause);
    // A code that is no answer: the replay reports it and answers no.  The
    // question stays, as in play; the more-prompt pages the field after it.
    EXPECT_EQ(Field().Text(), std::string(c.shown, 'x') + " ОШИБКА!");
    EXPECT_EQ(g.core.InputState, kInputIdle);
  }
}

TEST_F(AnswersTest, AReplayStoppedDuringItsPauseLeavesTheQuestionToTheViewer) {
  const struct {
    const char* name;
    bool close;  // the window is closed instead of the replay being stopped
    Byte answer;
    bool quitting;
  } cases[] = {
      {"Enter stops the replay, then the viewer says yes", false, kInputYes, false},
      {"the window is closed during the pause", true, kInputIdle, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A close leaves this flag set, and a set flag ends later waits at once, so it is cleared
    // whatever the order of the cases.
    fe.SetQuitting(false);
    g.core.DemoMode = 2;
    Field().Clear();
    Field().Append("Открыть сундук? (Y/N)");
    if (c.close) {
      fe.PushClose();
    } else {
      // Runs during the pause and takes the game out of replay mode 2, so the wait turns to live
      // keys and finds the Y.
      fe.PushAction([&] { g.core.DemoMode = 3; });
      fe.PushKey(kKeyY);
    }
    WaitAnswer(g);
    EXPECT_EQ(g.core.InputState, c.answer);
    EXPECT_EQ(fe.Quitting(), c.quitting);
    // No recorded answer is read once the replay is over: the question stays
    // on screen and no error is printed.
    EXPECT_EQ(Field().Text(), "Открыть сундук? (Y/N)");
  }
}

// InputState is idle after a no and after a closed window alike; only the Reply tells them apart.
TEST_F(AnswersTest, AskYesNoTellsANoFromNoAnswerAtAll) {
  const struct {
    const char* name;
    bool gameOver;
    bool close;
    int key;
    Long flags;
    Reply reply;
    bool asked;
  } cases[] = {
      {"yes", false, false, kKeyY, 0, Reply::Yes, true},
      {"no", false, false, kKeyN, 0, Reply::No, true},
      {"space is no", false, false, kSpace, kMsgNoLog, Reply::No, true},
      {"a more-after flag does not swallow the question", false, false, kKeyY, kMsgMoreAfter, Reply::Yes, true},
      {"the game is over: nothing is asked", true, false, kKeyN, 0, Reply::NoAnswer, false},
      {"the window is closed during the wait", false, true, kKeyN, 0, Reply::NoAnswer, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fe.SetQuitting(false);
    Field().Clear();
    g.core.InputState = c.gameOver ? kInputGameOver : kInputIdle;
    // The close goes in before the key, so the wait meets it first and the N cannot count as a
    // reply.
    if (c.close) fe.PushClose();
    fe.PushKey(c.key);
    EXPECT_EQ(AskYesNo(g, "сохранить игру?", c.flags), c.reply);
    // The question is passed in with a small first letter and must be printed with a capital one,
    // hence the different spelling here.
    EXPECT_EQ(Field().Text().find("Сохранить игру?") != std::string::npos, c.asked);
    EXPECT_EQ(Field().Text().find("(Y/N)") != std::string::npos, c.asked);
    EXPECT_EQ(Field().Text().find("<ещё>"), std::string::npos);
    while (fe.PendingEvents() > 0 && !fe.Quitting()) fe.PumpEvents();
    if (c.gameOver) {
      EXPECT_EQ(g.core.InputState, kInputGameOver);
    }
  }
}

TEST_F(AnswersTest, AWaitInsideALoopOverThePointListLeavesTheListAlone) {
  // A message printed for each point of an area strike can open a prompt,
  // and the prompt's view refresh must not rewrite the list being walked.
  PointArray& list = g.points.PointList;
  for (int i = 1; i <= 3; ++i) list.Append(Point{static_cast<Integer>(i), static_cast<Integer>(2 * i)});
  g.points.PointIndex = 2;
  // A copy, since list is a reference to the very array the wait might change.
  const std::vector<Point> before = list.items;
  fe.PushKey(kKeyY);
  WaitAnswer(g);
  EXPECT_EQ(list.items, before);
  EXPECT_EQ(g.points.PointIndex, 2);
}

TEST_F(AnswersTest, EnterEndsATypedAnswerOnlyInTheBox) {
  g.core.InputState = kInputWaiting;
  g.ui.NumberInput->SetVisible(true);
  // While the number box is open, Y is not an answer: the state and the box must both stay as they
  // are.
  NumberInputKeyDown(g, kKeyY, 0);
  EXPECT_EQ(g.core.InputState, kInputWaiting);
  EXPECT_TRUE(g.ui.NumberInput->Visible());
  NumberInputKeyDown(g, kEnter, 0);
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_FALSE(g.ui.NumberInput->Visible());

  // Before a game the map's keys only answer a waiting question.
  for (Byte state : {kInputIdle, kInputYes, kInputBigView, kInputGameOver}) {
    SCOPED_TRACE(static_cast<int>(state));
    g.core.InputState = state;
    // Picks a key that would change the state if it were accepted: N would turn a yes into idle,
    // and Y would turn the other states into yes.
    Integer key = state == kInputYes ? kKeyN : kKeyY;
    Integer shift = 0;
    Field_KeyDown(g, key, shift);
    EXPECT_EQ(g.core.InputState, state);
  }
}

}  // namespace
}  // namespace mv
