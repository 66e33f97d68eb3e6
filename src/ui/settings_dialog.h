#pragma once
// The settings dialog "Настройки": the 33 key bindings and the three general
// options.  It edits a copy of the bindings; "ОК" takes the copy over and
// writes Settings.ini, "Отмена" only puts the dialog away.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms.h"
#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr int kConfigSlots = 33;

struct ConfigForm {
  std::unique_ptr<forms::Form> Form;
  forms::Frame* Frame1 = nullptr;  // "Управление"
  // The key fields and their captions, slots 1..33 at 1..33 (0 unused).
  // Slots 24..32 are the direction grid and have no caption of their own.
  std::array<forms::Label*, kConfigSlots + 1> KeyText{};
  std::array<forms::Label*, kConfigSlots + 1> KeyCaption{};
  forms::Label* DirectionsCaption = nullptr;  // "Кнопки направления:"
  forms::CheckBox* FMCheck = nullptr;
  forms::Label* FlyDelayCaption = nullptr;
  forms::TextBox* FlyDelayText = nullptr;
  forms::CheckBox* UnikNameCheck = nullptr;
  // Never drawn on: it takes the keys while a field waits for its new key.
  forms::PictureBox* KFAS = nullptr;
  forms::Button* Command1 = nullptr;  // "ОК"
  forms::Button* Command2 = nullptr;  // "Отмена"

  // The codes being edited, slots 1..33 at 1..33.
  std::array<Integer, kConfigSlots + 1> Codes{};
  // The field waiting for a key, 0 none.  The dialog's own: the inventory
  // window, which may be open beside it, keeps its row apart.
  int SelectedSlot = 0;
};

// The settings key a slot edits ("" outside 1..33).
std::string_view ConfigSlotKey(int slot);

// The text of a binding code and the field font size it is shown in.
struct KeyBindingText {
  std::string text;
  int fontSize = 16;
};
KeyBindingText KeyBindingName(Integer code);

// The leading number of a text as the delay field reads it (blanks, a sign,
// digits, a point and digits); 0 when there is none.
double LeadingNumber(std::string_view s);

// Makes the dialog on first use (hidden).
ConfigForm& LoadConfig(Game& g);
// The menu entry: the dialog made if need be and shown, not modal.
void ShowConfig(Game& g);
// The dialog's handlers, as the user works its controls.
void ConfigActivate(Game& g);
void KeyTextClick(Game& g, int index);
void KFASKeyDown(Game& g, int KeyCode, int Shift);
void ShowKeyBinding(Game& g, int slot, Integer code);
void ConfigOkClick(Game& g);
void ConfigCancelClick(Game& g);
// The main window's unloading: the dialog goes.
void UnloadConfig(Game& g);

}  // namespace mv
