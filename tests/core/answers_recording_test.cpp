// What a recording holds for a yes/no question, however the wait ends.
#include <gtest/gtest.h>

#include <vector>

#include "core/answers.h"
#include "core/game.h"
#include "core/messages.h"
#include "support/game_fixture.h"

namespace mv {
namespace {

constexpr int kKeyN = 78, kKeyY = 89;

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
// recording as the action goes on: a more-prompt by "no"; a typed answer by
// nothing, as its askers give up then (and a replay stops there alike).
TEST_F(AnswersRecording, APromptEndedByTheStoppingFrontEndIsRecordedAsTheActionTookIt) {
  const struct {
    const char* name;
    Long flags;
    const char* typed;
    std::vector<Byte> recorded;
  } cases[] = {
      {"more-prompt", kMsgMoreBefore, nullptr, {4}},
      {"typed answer, nothing typed", kMsgTyped, nullptr, {}},
      {"typed answer, half typed", kMsgTyped, "12", {}},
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
    EXPECT_EQ(g.core.DemoChannel, c.recorded);
  }
}

}  // namespace
}  // namespace mv
