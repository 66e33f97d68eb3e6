/*
 * Checks the front end that runs without a display, driven by a script of queued events and a
 * clock that moves only when told or when nothing else is left to do. Tests queue keys, typing,
 * closes or actions, then call PumpEvents until it returns false, and handlers record what reached
 * them. Timers share the same pump, so their order against the script is fixed. Rich text runs and
 * message boxes are checked by direct calls.
 */
#include "platform/headless/headless_frontend.h"

#include <gtest/gtest.h>

#include <vector>

namespace mv::headless {
namespace {

using forms::BoxAnswer;
using forms::BoxButtons;
using forms::Rgb;

TEST(HeadlessRichText, KeepsRunsAndCountsCharacters) {
  RichTextBox box({});
  box.Append("Ёж ");
  box.Append("и");  // same attributes: one run
  box.SetSelColor(Rgb{255, 0, 0});
  box.SetSelFont("Arial");
  box.Append("red");
  box.Append("");  // nothing to keep
  box.SetSelColor(Rgb{255, 255, 255});
  // Only the colour changed since "red", yet that is enough to begin a third run.
  box.Append("ещё");

  EXPECT_EQ(box.Text(), "Ёж иredещё");
  EXPECT_EQ(box.Length(), 10u);  // characters, not the 15 bytes
  ASSERT_EQ(box.Runs().size(), 3u);
  EXPECT_EQ(box.Runs()[0].text, "Ёж и");
  EXPECT_EQ(box.Runs()[1].attrs.color, (Rgb{255, 0, 0}));
  EXPECT_EQ(box.Runs()[1].attrs.font, "Arial");
  EXPECT_EQ(box.Runs()[2].attrs.font, "Arial");  // the font stays until changed

  box.Clear();
  EXPECT_EQ(box.Length(), 0u);
  EXPECT_TRUE(box.Runs().empty());
  EXPECT_EQ(box.Selection().font, "Arial");  // clearing keeps the selection
}

// The member order matters: the form is made by fe and the box by the form, so each must be
// constructed after the one it comes from, and they are destroyed in reverse.
struct RoutingFixture : ::testing::Test {
  Frontend fe;
  std::unique_ptr<forms::Form> form = fe.CreateForm({0, 0, 100, 100});
  forms::TextBox& box = form->AddTextBox({});
  std::vector<int> formKeys, boxKeys;

  void SetUp() override {
    form->OnKeyDown([this](int k, int) { formKeys.push_back(k); });
    box.OnKeyDown([this](int k, int) { boxKeys.push_back(k); });
    form->Show();
  }
  // Stops when the pump returns false; the limit of 100 rounds keeps a pump that never ends from
  // hanging the test.
  void Drain() {
    for (int i = 0; i < 100 && fe.PumpEvents(); ++i) {
    }
  }
};

TEST_F(RoutingFixture, KeysGoToTheFocusedVisibleBoxElseToTheForm) {
  fe.PushKey(1);
  fe.PushAction([&] { box.Focus(); });
  fe.PushKey(2);
  // Typed text goes straight into the focused box and makes no key events, so boxKeys holds only
  // the 2.
  fe.PushType("42");
  fe.PushAction([&] { box.SetVisible(false); });  // hiding drops the focus
  fe.PushKey(3);
  Drain();
  EXPECT_EQ(formKeys, (std::vector<int>{1, 3}));
  EXPECT_EQ(boxKeys, (std::vector<int>{2}));
  EXPECT_EQ(box.Text(), "42");
  EXPECT_FALSE(box.HasFocus());
  EXPECT_TRUE(fe.ScriptExhausted());
}

TEST_F(RoutingFixture, HiddenFormGetsNoKeys) {
  form->Hide();
  fe.PushKey(1);
  Drain();
  EXPECT_TRUE(formKeys.empty());
}

TEST_F(RoutingFixture, CloseAsksTheFormFirst) {
  bool allow = false;
  int asked = 0;
  form->OnCloseRequest([&] {
    ++asked;
    return allow;
  });
  fe.PushClose();
  // A refused close is an ordinary event: the pump goes on and no quit is recorded.
  EXPECT_TRUE(fe.PumpEvents());
  EXPECT_FALSE(fe.Quitting());

  allow = true;
  fe.PushClose();
  // Queued behind the accepted close, this key stays undelivered, which is why the script is not
  // exhausted at the end.
  fe.PushKey(7);
  EXPECT_FALSE(fe.PumpEvents());
  EXPECT_TRUE(fe.Quitting());
  EXPECT_EQ(asked, 2);
  // Once quitting nothing more is delivered.
  EXPECT_FALSE(fe.PumpEvents());
  EXPECT_TRUE(formKeys.empty());
  EXPECT_FALSE(fe.ScriptExhausted());
}

TEST(HeadlessPump, DueTimersFirstThenScriptThenTheClockMovesOn) {
  Frontend fe;
  auto form = fe.CreateForm({});
  std::vector<std::string> log;
  forms::Timer& slow = form->AddTimer();
  forms::Timer& fast = form->AddTimer();
  slow.SetInterval(300);
  fast.SetInterval(100);
  slow.OnTick([&] {
    log.push_back("slow@" + std::to_string(fe.NowMs()));
    slow.SetEnabled(false);
  });
  fast.OnTick([&] {
    log.push_back("fast@" + std::to_string(fe.NowMs()));
    if (fe.NowMs() >= 200) fast.SetEnabled(false);
  });
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  fe.PushAction([&] { log.push_back("script@" + std::to_string(fe.NowMs())); });

  // Nothing is due at 0, so the script goes first. With the script empty the clock jumps to the
  // next deadline, 100, then 200, where the fast timer stops itself, then 300 for the slow one.
  // With no timer left the pump returns false and quitting is set.
  int rounds = 0;
  while (fe.PumpEvents() && rounds < 100) ++rounds;
  EXPECT_EQ(log, (std::vector<std::string>{"script@0", "fast@100", "fast@200", "slow@300"}));
  EXPECT_EQ(fe.NowMs(), 300);
  EXPECT_TRUE(fe.ScriptExhausted());
  EXPECT_TRUE(fe.Quitting());

  // A timer whose deadline has already passed fires before the script goes on.
  Frontend fe2;
  auto f2 = fe2.CreateForm({});
  forms::Timer& t = f2->AddTimer();
  int ticks = 0;
  t.OnTick([&] {
    ++ticks;
    t.SetEnabled(false);
  });
  t.SetInterval(50);
  t.SetEnabled(true);
  // Moves the clock past the deadline of 50 by hand. After one pump the tick has happened and the
  // action is still waiting.
  fe2.Advance(60);
  fe2.PushAction([&] { EXPECT_EQ(ticks, 1); });
  EXPECT_TRUE(fe2.PumpEvents());
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(fe2.PendingEvents(), 1u);
}

// The timer here never disables itself, so deadlines alone would keep the pump going for ever. The
// pump has to give up by itself once the script is empty; the million rounds are only a backstop.
TEST(HeadlessPump, ATimerThatNeverStopsCannotKeepAWaitAlive) {
  Frontend fe;
  auto form = fe.CreateForm({});
  forms::Timer& t = form->AddTimer();
  long ticks = 0;
  t.OnTick([&] { ++ticks; });
  t.SetInterval(1000);
  t.SetEnabled(true);
  long rounds = 0;
  while (fe.PumpEvents() && rounds < 1000000) ++rounds;
  EXPECT_TRUE(fe.ScriptExhausted());
  EXPECT_LT(rounds, 1000000);
  EXPECT_GT(ticks, 0);
}

TEST(HeadlessPump, DisabledOrDestroyedTimersNeverFire) {
  Frontend fe;
  int ticks = 0;
  {
    auto form = fe.CreateForm({});
    forms::Timer& t = form->AddTimer();
    t.OnTick([&] { ++ticks; });
    t.SetInterval(10);
    t.SetEnabled(true);
    t.SetEnabled(false);
    EXPECT_FALSE(fe.PumpEvents());
    EXPECT_EQ(ticks, 0);
    // The pump above ran out of work and set quitting. Unless it is reset, the next pump would
    // return false for that reason alone and prove nothing about the destroyed timer.
    fe.SetQuitting(false);
    t.SetEnabled(true);
  }  // the form and its timer are gone
  EXPECT_FALSE(fe.PumpEvents());
  EXPECT_EQ(ticks, 0);
  // The clock did not move either: a leftover deadline would have taken it to 10.
  EXPECT_EQ(fe.NowMs(), 0);
}

TEST(HeadlessBoxes, RecordedAndAnsweredFromTheScript) {
  Frontend fe;
  // One queued answer serves one box, so the next two calls fall back to the defaults.
  fe.PushBoxAnswer(BoxAnswer::Yes);
  EXPECT_EQ(fe.MessageBox("Сохранить игру?", "Морвольт", BoxButtons::YesNo), BoxAnswer::Yes);
  // Without a scripted answer: No where No is offered, else Ok.
  EXPECT_EQ(fe.MessageBox("a", "b", BoxButtons::YesNoCancel), BoxAnswer::No);
  EXPECT_EQ(fe.MessageBox("c", "d"), BoxAnswer::Ok);
  ASSERT_EQ(fe.Boxes().size(), 3u);
  EXPECT_EQ(fe.Boxes()[0].text, "Сохранить игру?");
  EXPECT_EQ(fe.Boxes()[0].title, "Морвольт");
  EXPECT_EQ(fe.Boxes()[1].buttons, BoxButtons::YesNoCancel);

  fe.Beep();
  fe.Beep();
  EXPECT_EQ(fe.Beeps(), 2);
}

}  // namespace
}  // namespace mv::headless
