#pragma once
// The character sheet "Информация о персонаже": the character's identity,
// attributes, resistances, secondary values, burden and the three weapon
// slots' damage and to-hit.  Read-only: it is drawn afresh whenever it
// becomes the active window and leaves the game as it found it.
#include <array>
#include <memory>

#include "platform/forms.h"

namespace mv {

struct Game;

struct CharInfoForm {
  std::unique_ptr<forms::Form> Form;
  forms::Label* Label1 = nullptr;  // " Имя"
  forms::Label* NameText = nullptr;
  forms::Label* Label2 = nullptr;  // "Раса"
  forms::Label* RaceText = nullptr;
  forms::Label* Label4 = nullptr;  // "Класс"
  forms::Label* ClassText = nullptr;
  forms::Label* Label6 = nullptr;  // "Атрибуты"
  std::array<forms::Label*, 8> Label3{}, AtrNatText{}, AtrTotText{};  // 0..7
  forms::Label* Label5 = nullptr;                                     // "Броня и сопротивления"
  std::array<forms::Label*, 10> ResName{}, ResText{};                 // damage types 1..10 at 0..9
  std::array<forms::PictureBox*, 10> ResImg{};
  std::array<forms::Label*, 6> ResSpcName{}, ResSpcText{};  // special resistances 1..6 at 0..5
  forms::Label* Label12 = nullptr;                          // "Прочее"
  forms::Label* Label11 = nullptr;                          // "Скорость"
  forms::Label* SpeedText = nullptr;
  forms::Label* Label15 = nullptr;  // "Заклинания"
  forms::Label* SpellsText = nullptr;
  forms::Label* Label9 = nullptr;  // "Уклонение"
  forms::Label* EvasionText = nullptr;
  forms::Label* Label10 = nullptr;  // "Щит"
  forms::Label* ShieldText = nullptr;
  forms::Label* Label13 = nullptr;  // "Нагрузка"
  forms::Label* TotWeightText = nullptr;
  forms::Label* Label14 = nullptr;  // "Макс. Нагрузка"
  forms::Label* MaxWeightText = nullptr;
  forms::Label* Label20 = nullptr;  // "Повреждение"
  std::array<forms::Label*, 2> Label21{};  // "Ближний бой", "Дальний бой"
  std::array<forms::Label*, 12> DmgText{};  // slot x 4 + component
  std::array<forms::PictureBox*, 12> DmgTypeImg{};
  std::array<forms::Label*, 3> ToHitText{};
  // True: the values as the player knows them (unidentified properties left out).
  bool FK = true;
};

// Makes the window on first use (its Form_Load).
CharInfoForm& LoadCharInfo(Game& g);
// The Info key: the sheet with FK set, shown not modal and drawn.
void ShowCharSheet(Game& g);
// Draws every value (the window's activation).
void DrawCharSheet(Game& g);
// Its keys: Enter in debug mode shows the true values, Esc hides it.
void CharInfoKeyDown(Game& g, int KeyCode, int Shift);
// The main window's unloading: the form goes.
void UnloadCharInfo(Game& g);

}  // namespace mv
