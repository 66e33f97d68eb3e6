#include "core/answers.h"

#include <cmath>
#include <limits>

#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "ui/view.h"

namespace mv {

namespace {

// Int(DemoSpeed * base) as a pause: never negative, never past a Long.
Long ReplayPause(Single speed, double base) {
  const double ms = std::floor(static_cast<double>(speed) * base);
  if (!(ms > 0)) return 0;
  if (ms >= static_cast<double>(std::numeric_limits<Long>::max())) return std::numeric_limits<Long>::max();
  return static_cast<Long>(ms);
}

// The replay's answer: the recorded code would be read here.  Until the
// recording reader exists there is no code to read, which the replay treats
// as a code it does not know.  False when the replay stopped during the
// reading pause: the question is then the viewer's to answer.
bool ReplayAnswer(Game& g) {
  forms::RichTextBox* field = g.ui.MsgField;
  const double shown = field != nullptr ? static_cast<double>(field->Length()) : 0.0;
  Delay(g, ReplayPause(g.core.DemoSpeed, 7.0 * shown + 350.0));
  // The playback keys act during the pause: Enter or Esc ends the replay and
  // the game goes on as the viewer's own, and a close ends the program.
  if (g.core.InputState == kInputGameOver) return true;
  if (g.frontend.Quitting()) {
    g.core.InputState = kInputIdle;
    return true;
  }
  if (g.core.DemoMode != 2) return false;
  if (field != nullptr) field->Clear();
  ShowMessage(g, "|rОШИБКА!", 0);
  g.core.InputState = kInputIdle;
  return true;
}

}  // namespace

void WaitAnswer(Game& g) {
  if (g.core.InputState == kInputGameOver) return;
  g.core.InputState = kInputWaiting;

  // The player answers looking at the current state of the map.
  PlayerData& p = g.player;
  FadeDisk(g, p.X, p.Y, p.LOS());
  UpdateFOV(g, p.X, p.Y, p.LOS());
  DrawView(g, static_cast<Integer>(p.X - 8), static_cast<Integer>(p.Y - 8));

  if (g.core.DemoMode == 2 && ReplayAnswer(g)) return;
  while (g.core.InputState == kInputWaiting) {
    // A close ends the wait as "no"; it is acted on once the wait has unwound.
    if (!g.frontend.PumpEvents()) {
      g.core.InputState = kInputIdle;
      break;
    }
  }
}

Reply AskYesNo(Game& g, const std::string& question, Long flags) {
  if (g.core.InputState == kInputGameOver) return Reply::NoAnswer;
  ShowMessage(g, question, (flags | kMsgYesNo) & ~kMsgMoreAfter);
  if (g.core.InputState == kInputYes) return Reply::Yes;
  if (g.core.InputState == kInputGameOver || g.frontend.Quitting()) return Reply::NoAnswer;
  return Reply::No;
}

}  // namespace mv
