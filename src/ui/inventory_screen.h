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
  // The green band drawn behind the title line.
  forms::PictureBox* TitleBand = nullptr;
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
  // Shown by an opener whose list is not drawn yet: the activation waits
  // for the list, so that OpenPileStart is the slot this opening starts at.
  bool ActivationDue = false;
};

inline constexpr const char* kInvscreenCaption = "Инвентарь";
inline constexpr int kInvRows = 15;

// Makes the window and its controls (Form_Load) when it does not exist;
// returns it.
InvscreenForm& LoadInvscreen(Game& g);
// The window's link operations (core/window_link.h).
void ShowInvscreen(Game& g);
void HideInvscreen(Game& g);
bool InvscreenVisible(const Game& g);
// Redraws the rows from pile slot StartAdr, or the equipment, then the panel.
void ViewPile(Game& g, Integer StartAdr);
void SetInvscreenTitle(Game& g, const std::string& text);
// Form_KeyDown: the window's keys; a replay calls it with synthetic keys.
void InvscreenKeyDown(Game& g, int KeyCode, int Shift);
// The window goes with the main window.
void UnloadInvscreen(Game& g);

// Form_Activate: the main window disabled, OpenPileStart taken, the filter
// icons and the highlight drawn again.
void InvscreenActivate(Game& g);
// The close box: the same as Esc, its record included.  Always false: the
// window only hides, and loads no second time.
bool InvscreenCloseRequest(Game& g);
// ItemPicture_Paint: row Index's picture from InvRowItems, its mark too.
void ItemPicturePaint(Game& g, int Index);
// FilterPict_MouseUp: the left button toggles class Index, any other shows
// it alone (or every class again).
void FilterPictMouseUp(Game& g, int Index, int Button, int Shift);
// The highlight of a row (1..15; others are ignored) on or off.
void HighlightInvRow(Game& g, Integer row, bool on);

// The classes an empty equipment slot offers: the InvMask for slot 1..15
// (every class hidden for any other number).
Long SlotClassMask(Integer slot);

}  // namespace mv
