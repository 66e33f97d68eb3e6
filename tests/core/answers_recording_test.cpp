// What a recording holds for a yes/no question, however the wait ends.
#include <gtest/gtest.h>

#include <vector>

#include "core/answers.h"
#include "core/game.h"
#include "core/messages.h"
#include "support/game_fixture.h"

namespace mv {
namespace {

constexpr int kKeyN = 78, kKeyY = 89, kEnter = 13;

struct AnswersRecording : test::GameOnAMap {
  headless::RichTextBox& Field() { return static_cast<headless::RichTextBox&>(*g.ui.MsgField); }
};

// However a question ends, a recording holds one answer for it (none after
// the game is over, when nothing is asked): a replay meets the questions only
// play asks (Save, Quit, the close) through that answer alone.
TEST_F(AnswersRecording, EveryWayAQuestionEndsLeavesOneAnswerInTheRecording) {
  const struct {
    const char* name;
    bool gameOver;
    bool close;
    std::vector<int> keys;
    std::vector<Byte> recorded;
  } cases[] = {
      {"yes", false, false, {kKeyY}, {3}},
      {"no", false, false, {kKeyN}, {4}},
      {"the script runs out: no answer, recorded as no", false, false, {}, {4}},
      {"the window is closed during the wait", false, true, {kKeyN}, {4}},
      {"the game is over", true, false, {kKeyN}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fe.SetQuitting(false);
    Field().Clear();
    g.core.DemoMode = 1;
    g.core.DemoChannel.clear();
    g.core.InputState = c.gameOver ? kInputGameOver : kInputIdle;
    if (c.close) fe.PushClose();
    for (int k : c.keys) fe.PushKey(k);
    AskYesNo(g, "сохранить игру?");
    EXPECT_EQ(g.core.DemoChannel, c.recorded);
    while (fe.PendingEvents() > 0 && !fe.Quitting()) fe.PumpEvents();
  }
}

// A prompt whose wait the stopping front end ends is answered in the
// recording as the action goes on: "no".  A typed question's "no" leaves its
// box open, whatever was half typed in it, and that open box is what every
// asker reads as no answer, so a replay meeting the "no" gives up alike.
TEST_F(AnswersRecording, APromptEndedByTheStoppingFrontEndIsRecordedAsTheActionTookIt) {
  const struct {
    const char* name;
    Long flags;
    const char* typed;
    bool unanswered;
  } cases[] = {
      {"more-prompt", kMsgMoreBefore, nullptr, false},
      {"typed answer, nothing typed", kMsgTyped, nullptr, true},
      {"typed answer, half typed", kMsgTyped, "12", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fe.SetQuitting(false);
    Field().Clear();
    Field().Append("старое");
    if (g.ui.NumberInput != nullptr) {
      g.ui.NumberInput->SetText("");
      g.ui.NumberInput->SetVisible(false);
    }
    g.core.DemoMode = 1;
    g.core.DemoChannel.clear();
    g.core.InputState = kInputIdle;
    if (c.typed != nullptr) fe.PushType(c.typed);
    ShowMessage(g, "Сколько?", c.flags);
    EXPECT_EQ(g.core.DemoChannel, std::vector<Byte>{4});
    if (c.unanswered) {
      ASSERT_NE(g.ui.NumberInput, nullptr);
      EXPECT_TRUE(g.ui.NumberInput->Visible());
      // The replay's side: no stop there, only the box left open.
      fe.SetQuitting(false);
      EXPECT_TRUE(TypedAnswerMissing(g));
    }
  }
}

// A close ends the question whose wait it meets, as "no", even with an
// earlier close still pending; a question asked while a close is pending is
// answered as any other.
TEST_F(AnswersRecording, OnlyTheCloseThatMeetsATypedQuestionDropsItsAnswer) {
  const struct {
    const char* name;
    bool pendingBefore;
    bool closeDuring;
    std::vector<Byte> recorded;
    bool missing;
  } cases[] = {
      {"a close during the wait", false, true, {4}, true},
      {"a close pending, answered", true, false, {6, 1, 0, '5'}, false},
      {"a close pending and another during the wait", true, true, {4}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fe.SetQuitting(false);
    // A game under way: the close ends the wait rather than the window.
    g.ui.GameRunning = -1;
    g.ui.ClosePending = c.pendingBefore;
    g.core.DemoMode = 1;
    g.core.DemoChannel.clear();
    g.core.InputState = kInputIdle;
    g.ui.NumberInput->SetText("");
    if (c.closeDuring) {
      fe.PushClose();
    } else {
      fe.PushType("5");
      fe.PushKey(kEnter);
    }
    ShowMessage(g, "Сколько?", kMsgTyped);
    EXPECT_EQ(g.core.DemoChannel, c.recorded);
    EXPECT_EQ(TypedAnswerMissing(g), c.missing);
    EXPECT_FALSE(fe.Quitting());
    EXPECT_FALSE(g.ui.Unloaded);
    while (fe.PendingEvents() > 0 && !fe.Quitting()) fe.PumpEvents();
  }
}

// An answer entered in the box hides it: the asker reads it.
TEST_F(AnswersRecording, AnEnteredTypedAnswerIsNoMissingOne) {
  g.core.InputState = kInputIdle;
  fe.PushType("7");
  fe.PushKey(kEnter);
  ShowMessage(g, "Сколько?", kMsgTyped);
  ASSERT_NE(g.ui.NumberInput, nullptr);
  EXPECT_FALSE(g.ui.NumberInput->Visible());
  EXPECT_FALSE(TypedAnswerMissing(g));
  EXPECT_EQ(g.ui.NumberInput->Text(), "7");
}

}  // namespace
}  // namespace mv
