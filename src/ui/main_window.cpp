#include "ui/main_window.h"

#include "core/game.h"

namespace mv {

namespace {

// Windows virtual-key codes of the answer keys.
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
constexpr int kKeyN = 78;
constexpr int kKeyY = 89;

// While a game is recorded (DemoMode 1) every answer goes into the
// recording: code 3 for yes, 4 for no, 6 and the text for a typed answer.
// The recorder provides the writing; until it exists an answer is only acted on.
void RecordAnswer(Game&, Byte /*code*/) {}
void RecordTypedAnswer(Game&, const std::string& /*text*/) {}

void Answer(Game& g, Byte state) {
  g.core.InputState = state;
  if (g.core.DemoMode == 1) RecordAnswer(g, state == kInputYes ? 3 : 4);
}

}  // namespace

void CreateMainWindow(Game& g) {
  UiState& ui = g.ui;
  ui.Main = g.frontend.CreateForm({0, 0, 800, 600});
  forms::Form& f = *ui.Main;
  f.SetCaption("Морвольт");

  // The map view (17 x 17 cells of 32 pixels) fills the left; the status
  // panel stands to its right; messages run along the top.
  ui.MsgField = &f.AddRichText({0, 0, 800, 56});
  ui.StatusBar = &f.AddRichText({552, 240, 248, 300});
  ui.NumberInput = &f.AddTextBox({8, 56, 200, 20});
  ui.NumberInput->SetVisible(false);

  ui.HPText = &f.AddLabel({600, 64, 120, 16});
  ui.HPDrainText = &f.AddLabel({720, 64, 80, 16});
  ui.PPText = &f.AddLabel({600, 84, 120, 16});
  ui.PPDrainText = &f.AddLabel({720, 84, 80, 16});
  ui.HPDrainText->SetVisible(false);
  ui.PPDrainText->SetVisible(false);
  ui.MoneyText = &f.AddLabel({600, 104, 120, 16});
  ui.ExpText = &f.AddLabel({600, 124, 160, 16});
  ui.LevelText = &f.AddLabel({600, 144, 80, 16});
  ui.Kabzda = &f.AddLabel({552, 544, 248, 16});
  ui.Label1 = &f.AddLabel({552, 564, 80, 16});
  ui.Label2 = &f.AddLabel({636, 564, 80, 16});
  ui.Label3 = &f.AddLabel({720, 564, 80, 16});

  // One-shot: Delay waits for the tick to switch it off.
  ui.Timer1 = &f.AddTimer();
  ui.Timer1->OnTick([timer = ui.Timer1] { timer->SetEnabled(false); });

  f.OnKeyDown([&g](int key, int shift) { MainKeyDown(g, key, shift); });
  ui.NumberInput->OnKeyDown([&g](int key, int shift) { NumberInputKeyDown(g, key, shift); });
  f.Show();
}

void MainKeyDown(Game& g, int key, int /*shift*/) {
  if (g.core.InputState != kInputWaiting) return;
  if (key == kKeyY) {
    Answer(g, kInputYes);
  } else if (key == kKeyN || key == kKeySpace || g.settings.FastMore != 0) {
    Answer(g, kInputIdle);
  }
}

void NumberInputKeyDown(Game& g, int key, int /*shift*/) {
  if (key != kKeyEnter) return;
  g.core.InputState = kInputIdle;
  if (g.ui.NumberInput == nullptr) return;
  g.ui.NumberInput->SetVisible(false);
  if (g.core.DemoMode == 1) RecordTypedAnswer(g, g.ui.NumberInput->Text());
}

}  // namespace mv
