#pragma once
// The main window's controls and shared values that the game core writes.
#include <memory>
#include <string>

#include "platform/forms.h"
#include "platform/types.h"

namespace mv {

struct UiState {
  std::unique_ptr<forms::Form> Main;
  forms::RichTextBox* MsgField = nullptr;
  forms::RichTextBox* StatusBar = nullptr;
  forms::TextBox* NumberInput = nullptr;
  forms::Timer* Timer1 = nullptr;
  forms::Label* Kabzda = nullptr;
  forms::Label* Label1 = nullptr;
  forms::Label* Label2 = nullptr;
  forms::Label* Label3 = nullptr;
  forms::Label* HPText = nullptr;
  forms::Label* PPText = nullptr;
  forms::Label* HPDrainText = nullptr;
  forms::Label* PPDrainText = nullptr;
  forms::Label* MoneyText = nullptr;
  forms::Label* ExpText = nullptr;
  forms::Label* LevelText = nullptr;

  // The view's top-left cell as last drawn, and how often it was drawn.
  Integer ViewLeft = 0;
  Integer ViewTop = 0;
  long DrawCount = 0;
};

}  // namespace mv
