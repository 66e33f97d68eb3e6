#include "ui/answer_step.h"

#include <span>

#include "core/demo_file.h"
#include "core/game.h"

namespace mv {

namespace {

constexpr Integer kKeySpace = 32;
constexpr Integer kKeyN = 78;
constexpr Integer kKeyY = 89;

// While a game is recorded every answer goes into the recording: code 3 for
// yes, 4 for no.
void RecordAnswer(Game& g, Byte code) {
  const Byte record[1] = {code};
  WriteDemoCommand(g, std::span<const Byte>(record, 1));
}

}  // namespace

bool AnswerStep(Game& g, Integer KeyCode) {
  CoreState& c = g.core;
  if (KeyCode == kKeyN || KeyCode == kKeySpace) {
    const bool settled = c.InputState == kInputWaiting;
    if (settled && c.DemoMode == 1) RecordAnswer(g, 4);
    c.InputState = kInputIdle;
    // The key that answered the question is used up: a rebound N or Space
    // would otherwise start a command while the asker still waits.
    if (settled) return true;
  } else if (KeyCode == kKeyY && c.InputState == kInputWaiting) {
    c.InputState = kInputYes;
    if (c.DemoMode == 1) RecordAnswer(g, 3);
  }
  if (c.InputState != kInputIdle && g.settings.FastMore != 0 && KeyCode != kKeyY) {
    if (c.DemoMode == 1 && c.InputState == kInputWaiting) RecordAnswer(g, 4);
    c.InputState = kInputIdle;
    return true;
  }
  if (g.ui.Timer1 != nullptr && g.ui.Timer1->Enabled()) return true;
  return c.InputState != kInputIdle;
}

}  // namespace mv
