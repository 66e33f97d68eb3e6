#pragma once
// The inventory window "Инвентарь": the pack, a floor or container pile or
// the fifteen equipment slots as a list of 15 rows, a class filter strip,
// and the panel that describes the item of the selected row.  Commands open
// it through OpenInventory (core/inventory_open.h) and get the choice back
// by the name in PendingAction.
#include <array>
#include <memory>
#include <string>

#include "platform/forms.h"
#include "platform/types.h"

namespace mv {

struct Game;

struct InvscreenForm {
  std::unique_ptr<forms::Form> Form;
  forms::Label* LblClassName = nullptr;
  // Rows 1..15 (element 0 unused).
  std::array<forms::PictureBox*, 16> ItemPicture{};
  std::array<forms::Label*, 16> ItemSlot{};
  std::array<forms::Label*, 16> Weight{};
  std::array<forms::Label*, 16> EqLabel{};
  // The class filter strip, one icon per class 0..9.
  std::array<forms::PictureBox*, 10> FilterPict{};

  // The item panel.
  forms::Label* ItemLabel = nullptr;
  forms::Label* WeightLabel = nullptr;
  forms::Label* WeightText = nullptr;
  forms::Label* DmgLabel = nullptr;
  std::array<forms::Label*, 4> DmgText{};
  std::array<forms::PictureBox*, 4> DmgImg{};
  forms::Label* SpeedLabel = nullptr;
  forms::Label* SpeedText = nullptr;
  forms::Label* ACLabel = nullptr;
  std::array<forms::Label*, 4> ACText{};     // 1..3
  std::array<forms::PictureBox*, 4> ACImg{};  // 1..3
  forms::Label* EVLabel = nullptr;
  forms::Label* EVText = nullptr;
  forms::Label* ToHitLabel = nullptr;
  forms::Label* ToHitText = nullptr;
  forms::RichTextBox* Features = nullptr;

  // True when an equipped item was taken off or a "PutOn" choice was made.
  bool JobDone = false;
  // The pile slot the digit filters list from again.
  Integer OpenPileStart = 0;
};

inline constexpr const char* kInvscreenCaption = "Инвентарь";

// Makes the window and its controls (Form_Load) when it does not exist;
// returns it.
InvscreenForm& LoadInvscreen(Game& g);
// The window's link operations (core/window_link.h).
void ShowInvscreen(Game& g);
void HideInvscreen(Game& g);
bool InvscreenVisible(const Game& g);
void ViewPile(Game& g, Integer StartAdr);
void SetInvscreenTitle(Game& g, const std::string& text);
// Form_KeyDown: the window's keys; a replay calls it with synthetic keys.
void InvscreenKeyDown(Game& g, int KeyCode, int Shift);
// The window goes with the main window.
void UnloadInvscreen(Game& g);

}  // namespace mv
