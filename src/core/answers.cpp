#include "core/answers.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <span>

#include "core/demo_file.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"

namespace mv {

namespace {

constexpr Byte kRecordYes = 3;
constexpr Byte kRecordNo = 4;
constexpr Byte kRecordTyped = 6;

// Milliseconds since midnight: the generator's seed once a replay is over.
Long TimeOfDaySeed() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  return static_cast<Long>(duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000));
}

// The replay stopped while a question waits: the question becomes the
// viewer's, so it keeps waiting (a message the stop printed may have paged
// the field through a prompt of its own).
bool StopAtQuestion(Game& g, const std::string& message) {
  EndReplay(g, message);
  if (g.core.InputState != kInputGameOver) g.core.InputState = kInputWaiting;
  return false;
}

// The replay's answer: read from the recording after a pause to read the
// question.  The field keeps its text, as in play, where the question stays
// on screen until the next command; the more-prompt pages it after its wait.
// False when the replay is over once the pause has passed (stopped by the
// viewer, or the recording ran out or is damaged here): the question is
// then the viewer's to answer.  `entered` says whether a recorded typed
// answer was entered in the box: nothing else answers a typed question,
// whatever the window did to the box meanwhile (a close shuts it).
bool ReplayAnswer(Game& g, bool& entered) {
  entered = false;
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
  DemoReader& in = g.core.DemoIn;
  Byte code = 0;
  if (!in.ReadByte(code)) return StopAtQuestion(g, kReplayEnded);
  if (code == kRecordYes) {
    g.core.InputState = kInputYes;
  } else if (code == kRecordNo) {
    g.core.InputState = kInputIdle;
  } else if (code == kRecordTyped) {
    Integer n = 0;
    std::string answer;
    if (!in.ReadInt(n)) return StopAtQuestion(g, kReplayEnded);
    if (n < 0) return StopAtQuestion(g, kReplayDamaged + std::to_string(code));
    if (!in.ReadText(static_cast<std::size_t>(n), answer)) return StopAtQuestion(g, kReplayEnded);
    g.window->TypeAnswer(answer);
    g.core.InputState = kInputIdle;
    Delay(g, ReplayPause(g.core.DemoSpeed, 10.0 * n + 1000.0));
    if (g.frontend.Quitting()) return true;
    // Stopped while the answer was shown: the viewer may still change it.
    if (g.core.DemoMode != 2) {
      if (g.core.InputState != kInputGameOver) g.core.InputState = kInputWaiting;
      return false;
    }
    g.window->EnterAnswer();
    entered = true;
  } else {
    ShowMessage(g, "|rОШИБКА!", 0);
    g.core.InputState = kInputIdle;
  }
  return true;
}

}  // namespace

Long ReplayPause(Single speed, double base) {
  const double ms = std::floor(static_cast<double>(speed) * base);
  if (!(ms > 0)) return 0;
  if (ms >= static_cast<double>(std::numeric_limits<Long>::max())) return std::numeric_limits<Long>::max();
  return static_cast<Long>(ms);
}

void EndReplay(Game& g, const std::string& message) {
  ShowMessage(g, message, 0);
  g.rng.Seed(TimeOfDaySeed());
  if (g.ui.Kabzda != nullptr) g.ui.Kabzda->SetCaption("");
  g.core.DemoMode = 3;
  g.core.DemoIn.Close();
  if (g.core.InputState < kInputGameOver) g.core.InputState = kInputIdle;
}

void ShowMapForAnswer(Game& g) {
  PlayerData& p = g.player;
  FadeDisk(g, p.X, p.Y, p.LOS());
  UpdateFOV(g, p.X, p.Y, p.LOS());
  g.window->DrawView(static_cast<Integer>(p.X - 8), static_cast<Integer>(p.Y - 8));
}

namespace {

bool BoxOpen(const Game& g) { return g.ui.NumberInput != nullptr && g.ui.NumberInput->Visible(); }

}  // namespace

void WaitAnswer(Game& g) {
  // Only Enter in the box (or a keyword click) answers a typed question.
  const bool typed = BoxOpen(g);
  g.ui.TypedAnswerDropped = false;
  g.ui.CloseEndedWait = false;
  if (g.core.InputState == kInputGameOver) {
    g.ui.TypedAnswerDropped = typed;
    return;
  }
  g.core.InputState = kInputWaiting;

  // The player answers looking at the current state of the map.
  ShowMapForAnswer(g);

  bool entered = false;
  if (g.core.DemoMode == 2 && ReplayAnswer(g, entered)) {
    g.ui.TypedAnswerDropped = typed && !entered;
    return;
  }
  bool stopped = false;
  while (g.core.InputState == kInputWaiting) {
    // A close ends the wait as "no"; it is acted on once the wait has unwound.
    if (!g.frontend.PumpEvents()) {
      g.core.InputState = kInputIdle;
      stopped = true;
      break;
    }
  }
  // The window's close asked for during the wait ended it as "no": an
  // answer like a key's, which the recording gets, or the replay would take
  // the next record (the close question's own answer) for this question's.
  // A front end that stops ends the wait too, and the action that asked goes
  // on: the recording gets that ending as its answer, "no", or a replay would
  // stop at this prompt and play the rest of the action, its monsters' turn
  // included, from a fresh seed.  A typed question's "no" leaves its box
  // open, which is how its asker gives up in play and replay alike.
  const bool closedNow = g.ui.CloseEndedWait && g.core.InputState == kInputIdle;
  if (stopped || closedNow) {
    const Byte no[1] = {kRecordNo};
    WriteDemoCommand(g, std::span<const Byte>(no, 1));
  }
  // A close that was already pending when the question came leaves it to be
  // answered as any other: the recording gets that answer.
  g.ui.TypedAnswerDropped = typed && (BoxOpen(g) || closedNow);
}

bool TypedAnswerMissing(const Game& g) {
  return g.core.InputState == kInputGameOver || g.ui.TypedAnswerDropped;
}

Reply AskYesNo(Game& g, const std::string& question, Long flags) {
  if (g.core.InputState == kInputGameOver) return Reply::NoAnswer;
  const std::size_t recorded = g.core.DemoChannel.size();
  ShowMessage(g, question, (flags | kMsgYesNo) & ~kMsgMoreAfter);
  if (g.core.InputState == kInputYes) return Reply::Yes;
  if (g.core.InputState == kInputGameOver) return Reply::NoAnswer;
  if (g.frontend.Quitting()) {
    // Left unanswered as the front end stops, the question counts as "no",
    // and the recording gets that "no" unless the wait wrote one: a replay
    // meets the questions of Save, Quit and the close only through their
    // answers, and without one it would never look at the map as play did.
    if (g.core.DemoChannel.size() == recorded) {
      const Byte no[1] = {kRecordNo};
      WriteDemoCommand(g, std::span<const Byte>(no, 1));
    }
    return Reply::NoAnswer;
  }
  return Reply::No;
}

}  // namespace mv
