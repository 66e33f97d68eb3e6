#pragma once
// The start screen "Новая Игра": name, gender, race, class and weapons of a
// new character, the saves to load and the recordings to watch.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/forms.h"

namespace mv {

struct Game;

struct StartForm {
  std::unique_ptr<forms::Form> Form;
  forms::Label* Label1 = nullptr;  // "Класс"
  forms::Label* Label2 = nullptr;  // "Раса"
  forms::Label* Label3 = nullptr;  // "Имя"
  forms::Label* Label4 = nullptr;  // "Ближний бой"
  forms::Label* Label5 = nullptr;  // "Дальний бой" or "Магия", shown with MslList
  forms::Label* Label6 = nullptr;  // "Пол"
  forms::TextBox* CharNameText = nullptr;
  forms::ComboBox* GenList = nullptr;
  forms::ComboBox* RaceList = nullptr;
  forms::ComboBox* ClassList = nullptr;
  forms::ComboBox* WpnList = nullptr;
  forms::ComboBox* MslList = nullptr;
  forms::ListBox* SavesList = nullptr;
  forms::ListBox* DemoList = nullptr;
  forms::CheckBox* DemoFlag = nullptr;
  forms::Button* Command1 = nullptr;  // "Новый Персонаж", the default button
  forms::Button* Command2 = nullptr;  // "Загрузить Игру"
  forms::Button* Command3 = nullptr;  // "Посмотреть демку"
  // A successful start or the close box put the screen away; the form
  // itself goes with the main window (a button's handler cannot delete the
  // window it runs in).
  bool Unloaded = false;
};

// The form's caption.
inline constexpr const char* kStartFormCaption = "Новая Игра";

// Makes the window and its controls with their handlers bound; Form_Load
// has not run and the window is not shown.
std::shared_ptr<StartForm> CreateStartForm(Game& g);

// Form_Load: fills the lists and shows the last choices.
void StartFormLoad(Game& g, StartForm& s);

// ClassList_Click: the weapon lists of the chosen class, with the stored
// choices selected (a choice beyond its list selects the first entry).
void ClassListClick(Game& g, StartForm& s);

// The texts of a class's two lists (the second empty for a class without
// one) and the caption of the second; empty lists for a class outside 1..6.
struct ClassLists {
  std::span<const std::string_view> weapons;
  std::span<const std::string_view> seconds;
  std::string_view secondCaption;
};
ClassLists ClassListsOf(int playerClass);

}  // namespace mv
