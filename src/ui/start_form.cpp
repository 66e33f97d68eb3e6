/*
 * Builds the new-character screen and keeps its weapon lists in step with the chosen class.
 * CreateStartForm makes the controls and binds the handlers but leaves the lists empty;
 * StartFormLoad has to run afterwards to fill them and select the player's current values.
 * ClassListClick refills the two weapon lists from a fixed table, both during loading and whenever
 * the class changes. List positions count from 0 while the player's race and class and the stored
 * choices count from 1, so the code converts between the two throughout.
 */
#include "ui/start_form.h"

#include <array>

#include "content/settings.h"
#include "core/game.h"
#include "core/new_character.h"
#include "ui/game_start.h"

namespace mv {

namespace {

using namespace std::string_view_literals;

// The order of the entries in these lists matters, because a choice is kept as a position and not
// as a name. ClassLists only refers to the arrays, so they must last as long as the program.
constexpr std::array kWarriorWeapons{"Широкий меч"sv, "Топор"sv, "Тяжёлое Копье"sv, "Палица"sv, "Дубина"sv};
constexpr std::array kArcherWeapons{"Гладиус"sv, "Томагавк"sv, "Лёгкое Копье"sv, "Дубинка"sv};
constexpr std::array kArcherMissiles{"Составной Лук"sv, "Арбалет"sv, "Праща"sv};
constexpr std::array kWandererWeapons{"Ятаган"sv, "Томагавк"sv, "Лёгкое Копье"sv, "Дубинка"sv};
constexpr std::array kWandererMissiles{"Короткий Лук"sv, "Лёгкий Арбалет"sv, "Праща"sv};
constexpr std::array kBarbarianWeapons{"Двуручный Меч"sv, "Боевой Топор"sv, "Большая Дубина"sv};
constexpr std::array kSamuraiWeapons{"Катана"sv, "Смертоносное Лезвие"sv, "2 Меча-Гарпуна"sv};
constexpr std::array kSorcererWeapons{"Посох"sv, "Кинжал"sv};
// The ten pairs that five schools allow, each pair once. They fill the second list of the
// sorcerer, so the missile choice is a school pair for that class.
constexpr std::array kSchoolPairs{"Шторм и Хаос"sv,   "Шторм и Огонь"sv,   "Шторм и Природа"sv, "Шторм и Небеса"sv,
                                  "Хаос и Огонь"sv,   "Хаос и Природа"sv,  "Хаос и Небеса"sv,   "Огонь и Природа"sv,
                                  "Огонь и Небеса"sv, "Природа и Небеса"sv};

constexpr std::string_view kRangedCaption = "Дальний бой";
constexpr std::string_view kMagicCaption = "Магия";

// Indexed by class number minus 1, so the order must match the class names read from the string
// table. Three classes have an empty second list; their caption is set but hidden.
const std::array<ClassLists, kClassCount> kClassLists{{
    {kWarriorWeapons, {}, kRangedCaption},
    {kArcherWeapons, kArcherMissiles, kRangedCaption},
    {kWandererWeapons, kWandererMissiles, kRangedCaption},
    {kBarbarianWeapons, {}, kRangedCaption},
    {kSamuraiWeapons, {}, kRangedCaption},
    {kSorcererWeapons, kSchoolPairs, kMagicCaption},
}};

// The string-table texts of the races and classes offered (a sixth race
// and a seventh class exist in the table but are not offered).
constexpr int kFirstRaceText = 121;
// Class c, counted from 1, has its name at 101 + c - 1: the first class at 101, the sixth at 106.
constexpr int kFirstClassText = 101;

constexpr std::array<std::string_view, 2> kGenders{"Мужчина", "Женщина"};

forms::Label& AddCaption(forms::Form& f, forms::Rect r, std::string_view text) {
  forms::Label& l = f.AddLabel(r);
  l.SetCaption(std::string(text));
  return l;
}

// A list's position as stored (1-based), or the first entry when nothing
// sensible is chosen.
int PositionOf(const forms::ComboBox* c) { return c->Selected() >= 0 ? c->Selected() + 1 : 1; }

// The row of the character's choices: caption left, list right.
// A drop-down list draws about 34 pixels tall, so the rows leave it room.
constexpr int kCaptionLeft = 12, kListLeft = 124, kListWidth = 190, kRowHeight = 38, kFirstRow = 12;
// Row r starts at 12 + 38 * r, so row 5 is at 202. The caption sits 8 lower than its list to stand
// level with the text in it.
constexpr forms::Rect CaptionAt(int row) { return {kCaptionLeft, kFirstRow + row * kRowHeight + 8, 108, 18}; }
constexpr forms::Rect ListAt(int row) { return {kListLeft, kFirstRow + row * kRowHeight, kListWidth, 32}; }
constexpr int kRightLeft = 334, kRightWidth = 190;
// Row 6 holds the recording check box at 246; the buttons follow at 12 + 228 + 40 = 280.
constexpr int kButtonRow = kFirstRow + 6 * kRowHeight + 40;

}  // namespace

ClassLists ClassListsOf(int playerClass) {
  // Guards the index below; a class of 0, for example, gets two empty lists and an empty caption.
  if (playerClass < 1 || playerClass > kClassCount) return {};
  return kClassLists[static_cast<std::size_t>(playerClass - 1)];
}

std::shared_ptr<StartForm> CreateStartForm(Game& g) {
  auto s = std::make_shared<StartForm>();
  s->Form = g.frontend.CreateForm({120, 120, kRightLeft + kRightWidth + 12, kButtonRow + 44});
  forms::Form& f = *s->Form;
  f.SetCaption(kStartFormCaption);

  s->Label3 = &AddCaption(f, CaptionAt(0), "Имя");
  s->CharNameText = &f.AddTextBox(ListAt(0));
  s->Label6 = &AddCaption(f, CaptionAt(1), "Пол");
  s->GenList = &f.AddComboBox(ListAt(1));
  s->Label2 = &AddCaption(f, CaptionAt(2), "Раса");
  s->RaceList = &f.AddComboBox(ListAt(2));
  s->Label1 = &AddCaption(f, CaptionAt(3), "Класс");
  s->ClassList = &f.AddComboBox(ListAt(3));
  s->Label4 = &AddCaption(f, CaptionAt(4), "Ближний бой");
  s->WpnList = &f.AddComboBox(ListAt(4));
  s->Label5 = &AddCaption(f, CaptionAt(5), kRangedCaption);
  s->MslList = &f.AddComboBox(ListAt(5));
  s->DemoFlag = &f.AddCheckBox({kCaptionLeft, kFirstRow + 6 * kRowHeight + 6, 200, 24});
  s->DemoFlag->SetCaption("Записать демку");
  s->Command1 = &f.AddButton({kCaptionLeft, kButtonRow, kListLeft + kListWidth - kCaptionLeft, 32});
  s->Command1->SetCaption("Новый Персонаж");

  s->SavesList = &f.AddListBox({kRightLeft, kFirstRow, kRightWidth, 140});
  s->Command2 = &f.AddButton({kRightLeft, kFirstRow + 146, kRightWidth, 32});
  s->Command2->SetCaption("Загрузить Игру");
  // The height is what remains above the lower button: from 202 it is 280 - 12 - 196 = 72 pixels,
  // which ends 6 above the button.
  s->DemoList = &f.AddListBox({kRightLeft, kFirstRow + 190, kRightWidth, kButtonRow - kFirstRow - 196});
  s->Command3 = &f.AddButton({kRightLeft, kButtonRow, kRightWidth, 32});
  s->Command3->SetCaption("Посмотреть демку");

  f.SetDefaultButton(s->Command1);

  // The handlers take a plain pointer because a captured shared_ptr would have the form's own
  // handlers keep the StartForm alive. It stays valid as long as the StartForm that owns the form
  // does.
  StartForm* raw = s.get();
  s->ClassList->OnChange([&g, raw](int) { ClassListClick(g, *raw); });
  s->Command1->OnClick([&g, raw] { Command1Click(g, *raw); });
  s->Command2->OnClick([&g, raw] { Command2Click(g, *raw); });
  s->Command3->OnClick([&g, raw] { Command3Click(g, *raw); });
  f.OnCloseRequest([raw] {
    raw->Unloaded = true;
    raw->Form->Hide();
    return false;  // put away here, not by the front end
  });
  return s;
}

void StartFormLoad(Game& g, StartForm& s) {
  s.RaceList->Clear();
  for (int r = 0; r < kRaceCount; ++r) s.RaceList->AddItem(g.strings.Get(kFirstRaceText + r));
  s.ClassList->Clear();
  for (int c = 0; c < kClassCount; ++c) s.ClassList->AddItem(g.strings.Get(kFirstClassText + c));
  s.RaceList->SetSelected(0);
  s.ClassList->SetSelected(0);
  // Called directly, so the weapon lists are filled whether or not SetSelected runs the change
  // handler. A second run does no harm, since the lists are cleared first.
  ClassListClick(g, s);
  s.GenList->Clear();
  for (std::string_view gender : kGenders) s.GenList->AddItem(std::string(gender));
  s.GenList->SetSelected(0);

  // Only saves whose names the game can write again are offered.
  s.SavesList->Clear();
  for (const std::string& file : g.folder.List("Save", "*.sav")) {
    // Cuts off the four characters of the extension: "Hero.sav" is listed as "Hero".
    const std::string name = file.substr(0, file.size() - 4);
    if (CharacterNameValid(name)) s.SavesList->AddItem(name);
  }
  s.DemoList->Clear();
  for (const std::string& file : g.folder.List("Demo", "*.uho")) s.DemoList->AddItem(file.substr(0, file.size() - 4));
  // Counts the entries that passed the name check, not the files found, so it has to come after
  // the loop.
  s.Command2->SetEnabled(s.SavesList->Count() > 0);

  const PlayerData& p = g.player;
  s.CharNameText->SetText(p.Name);
  // The settings keep these in range; anything else shows the first entry.
  s.RaceList->SetSelected(p.Race >= 1 && p.Race <= kRaceCount ? p.Race - 1 : 0);
  // Class 4 selects position 3; 0 or 7 selects position 0.
  s.ClassList->SetSelected(p.Class >= 1 && p.Class <= kClassCount ? p.Class - 1 : 0);
  // Needed again because the class may have changed since the lists were filled for the first
  // entry above.
  ClassListClick(g, s);
  s.GenList->SetSelected(p.Gender == 0 ? 0 : 1);
}

void ClassListClick(Game& g, StartForm& s) {
  s.WpnList->Clear();
  s.MslList->Clear();
  // With no class selected this gives 1, so the lists are then the warrior's.
  const int cls = PositionOf(s.ClassList);
  const ClassLists lists = ClassListsOf(cls);
  s.Label5->SetCaption(std::string(lists.secondCaption));
  for (std::string_view w : lists.weapons) s.WpnList->AddItem(std::string(w));
  for (std::string_view m : lists.seconds) s.MslList->AddItem(std::string(m));
  // Decides both whether the second list and its caption are shown and whether an entry is
  // selected in it, since an empty list has none to select.
  const bool second = !lists.seconds.empty();
  s.Label5->SetVisible(second);
  s.MslList->SetVisible(second);
  // The one stored choice serves every class: 5 fits the warrior's five weapons but not the
  // samurai's three. The setting is only read here, so going back to the warrior shows the fifth
  // weapon again.
  s.WpnList->SetSelected(EffectiveWeaponChoice(cls, g.settings.WeaponChoice) - 1);
  if (second) s.MslList->SetSelected(EffectiveMissileChoice(cls, g.settings.MissileChoice) - 1);
}

}  // namespace mv
