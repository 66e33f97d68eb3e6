#include "ui/settings_dialog.h"

#include <algorithm>
#include <cmath>

#include "content/settings.h"
#include "core/game.h"
#include "platform/keys.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr const char* kTitle = "Настройки";

// The dialog's slots with the settings key each edits and its caption; the
// direction grid (24..32) is captioned as a whole.
struct SlotInfo {
  std::string_view key;
  const char* caption;
};
constexpr std::array<SlotInfo, kConfigSlots> kSlots{{
    {"PickUp", "Поднять вещь"},
    {"Drop", "Бросить на пол"},
    {"Eat", "Есть пищу"},
    {"Drink", "Выпить зелье"},
    {"Read", "Прочитать"},
    {"Kick", "Пнуть"},
    {"Open", "откр/закр дверь"},
    {"Chat", "Поговорить"},
    {"SelAll", "Выделить всё"},
    {"Equip", "Экипировка"},
    {"Info", "О персонаже"},
    {"Skills", "Навыки"},
    {"Zap", "Активировать жезл"},
    {"Shoot", "Стрельба / прицел"},
    {"GoDown", "Войти в локацию"},
    {"Search", "Поиск секретов"},
    {"Dip", "Полить зельем"},
    {"Look", "Старые сообщения"},
    {"Quit", "Выйти"},
    {"Save", "Сохраниться и выйти"},
    {"Notes", "Открыть Записи"},
    {"Cast", "Магия / Способности"},
    {"Map", "Миникарта"},
    {"UL", ""},
    {"U", ""},
    {"UR", ""},
    {"L", ""},
    {"S", ""},
    {"R", ""},
    {"DL", ""},
    {"D", ""},
    {"DR", ""},
    {"V", "Переход между экипировкой и содержимым рюкзака"},
}};
constexpr int kFirstDirection = 24, kLastDirection = 32;
// Keys of the inventory screen: they share codes with the map's freely.
constexpr int kInventorySlotA = 9, kInventorySlotB = 33;

// Every slot edits a binding that exists.
constexpr bool SlotsAreBindings() {
  for (const SlotInfo& s : kSlots)
    if (!KeyBindingIndex(s.key)) return false;
  return true;
}
static_assert(SlotsAreBindings());

constexpr forms::Rgb kFieldColour{128, 128, 0};
constexpr forms::Rgb kSelectedColour{0, 192, 0};
constexpr forms::Rgb kFieldText{0, 0, 0};

constexpr const char* kRefused = "Эту кнопку нельзя переназначить!";
constexpr const char* kBadDelay = "Задержка должна быть положительной!";
constexpr const char* kNotWritten = "Не удалось записать файл «Settings.ini».";
constexpr Integer kFallbackDelay = 100;

constexpr forms::Rect kFormRect{120, 40, 700, 620};

// Where a slot's field lies: two columns for 1..23, the 3 x 3 grid under
// its caption, and slot 33 beside the grid.
forms::Rect FieldRect(int slot) {
  if (slot <= 12) return {172, 26 + (slot - 1) * 30, 170, 26};
  if (slot <= 23) return {508, 26 + (slot - 13) * 30, 170, 26};
  if (slot <= kLastDirection) {
    const int i = slot - kFirstDirection;
    return {20 + (i % 3) * 124, 414 + (i / 3) * 30, 120, 26};
  }
  return {420, 440, 170, 26};
}

forms::Rect CaptionRect(int slot) {
  const forms::Rect f = FieldRect(slot);
  if (slot == kInventorySlotB) return {420, 390, 260, 44};
  return {f.left - 154, f.top + 4, 150, 22};
}

ConfigForm* Dialog(Game& g) { return g.ui.Config.get(); }

forms::Label& Field(ConfigForm& c, int slot) { return *c.KeyText[static_cast<std::size_t>(slot)]; }

void Refuse(Game& g) {
  g.frontend.MessageBox(kRefused, kTitle, forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

bool InSlots(int slot) { return slot >= 1 && slot <= kConfigSlots; }

}  // namespace

std::string_view ConfigSlotKey(int slot) {
  return InSlots(slot) ? kSlots[static_cast<std::size_t>(slot - 1)].key : std::string_view();
}

KeyBindingText KeyBindingName(Integer code) {
  std::string s;
  int k = code;
  // Each prefix while the code stays above its step: at most 16 Alts in a
  // 16-bit code, so this ends.
  while (k > 2000) {
    s += "Alt+";
    k -= 2000;
  }
  while (k > 1000) {
    s += "Ctrl+";
    k -= 1000;
  }
  while (k > 500) {
    s += "Shift+";
    k -= 500;
  }
  if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) {
    s += static_cast<char>(k);
  } else {
    const char* name = nullptr;
    switch (k) {
      case 13: name = "Enter"; break;
      case 9: name = "Tab"; break;
      case 8: name = "<-"; break;
      case 188: name = ","; break;
      case 190: name = "."; break;
      case 191: case 111: name = "/"; break;
      case 186: name = ";"; break;
      case 222: name = "'"; break;
      case 189: case 109: name = "-"; break;
      case 187: case 107: name = "="; break;
      case 220: name = "<"; break;
      case 45: name = "Ins"; break;
      case 46: name = "Del"; break;
      case 36: name = "Home"; break;
      case 37: name = "Влево"; break;
      case 33: name = "PgUp"; break;
      case 38: name = "Вверх"; break;
      case 40: name = "Вниз"; break;
      case 12: name = "Нум.5"; break;
      case 39: name = "Вправо"; break;
      case 34: name = "PgDown"; break;
      case 35: name = "End"; break;
      default: break;
    }
    s += name != nullptr ? std::string(name) : "Кнопка №" + std::to_string(k);
  }
  const int size = text::Length(s) > 8 ? 12 : 16;
  return {std::move(s), size};
}

double LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  double v = 0;
  // Far more digits than any delay only saturate: the value is capped later.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), 1e18);
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      v += (s[i] - '0') * scale;
      scale /= 10;
    }
  }
  return negative ? -v : v;
}

ConfigForm& LoadConfig(Game& g) {
  if (g.ui.Config) return *g.ui.Config;
  auto c = std::make_shared<ConfigForm>();
  c->Form = g.frontend.CreateForm(kFormRect);
  forms::Form& f = *c->Form;
  f.SetCaption(kTitle);
  if (g.ui.Main) f.SetOwner(*g.ui.Main);

  // Made first, so the fields made after it lie above it.
  c->Frame1 = &f.AddFrame({8, 4, 684, 500}, "Управление");
  for (int slot = 1; slot <= kConfigSlots; ++slot) {
    const auto i = static_cast<std::size_t>(slot);
    if (slot < kFirstDirection || slot > kLastDirection) {
      forms::Label& cap = f.AddLabel(CaptionRect(slot));
      cap.SetCaption(kSlots[i - 1].caption);
      c->KeyCaption[i] = &cap;
    }
    forms::Label& field = f.AddLabel(FieldRect(slot));
    field.SetForeColor(kFieldText);
    field.SetBackColor(kFieldColour);
    field.SetFontSize(16);
    field.OnClick([&g, slot] { KeyTextClick(g, slot); });
    c->KeyText[i] = &field;
  }
  c->DirectionsCaption = &f.AddLabel({20, 390, 370, 22});
  c->DirectionsCaption->SetCaption("Кнопки направления:");

  c->FMCheck = &f.AddCheckBox({16, 514, 420, 24});
  c->FMCheck->SetCaption("Прокрутка сообщений любой кнопкой");
  c->UnikNameCheck = &f.AddCheckBox({16, 542, 420, 24});
  // The quoted caption misspells "именованного".
  c->UnikNameCheck->SetCaption("Всегда писать название именованного монстра");
  c->FlyDelayCaption = &f.AddLabel({16, 576, 300, 22});
  c->FlyDelayCaption->SetCaption("Задержка полёта объекта (мс/клетка)");
  c->FlyDelayText = &f.AddTextBox({320, 572, 70, 26});

  c->KFAS = &f.AddPictureBox({0, 0, 1, 1});
  c->KFAS->OnKeyDown([&g](int key, int shift) { KFASKeyDown(g, key, shift); });

  // Neither is the form's default button: Enter and Esc are keys the dialog
  // refuses to bind, and they must reach the key field to be refused.
  c->Command1 = &f.AddButton({480, 530, 96, 30});
  c->Command1->SetCaption("ОК");
  c->Command1->OnClick([&g] { ConfigOkClick(g); });
  c->Command2 = &f.AddButton({588, 530, 96, 30});
  c->Command2->SetCaption("Отмена");
  c->Command2->OnClick([&g] { ConfigCancelClick(g); });

  f.OnActivate([&g] { ConfigActivate(g); });
  f.OnCloseRequest([&g] {
    // The close box is "Отмена".
    ConfigCancelClick(g);
    return false;
  });
  g.ui.Config = std::move(c);
  return *g.ui.Config;
}

void ShowConfig(Game& g) { LoadConfig(g).Form->Show(); }

void ConfigActivate(Game& g) {
  ConfigForm* c = Dialog(g);
  if (c == nullptr) return;
  for (int slot = 1; slot <= kConfigSlots; ++slot) {
    c->Codes[static_cast<std::size_t>(slot)] = g.settings.KeyBinding(ConfigSlotKey(slot));
    Field(*c, slot).SetBackColor(kFieldColour);
    ShowKeyBinding(g, slot, c->Codes[static_cast<std::size_t>(slot)]);
  }
  c->SelectedSlot = 0;
  c->FMCheck->SetChecked(g.settings.FastMore != 0);
  c->FlyDelayText->SetText(std::to_string(g.settings.FlyDelay));
  c->UnikNameCheck->SetChecked(g.settings.UnikNames != 0);
}

void KeyTextClick(Game& g, int index) {
  ConfigForm* c = Dialog(g);
  if (c == nullptr || !InSlots(index)) return;
  c->KFAS->Focus();
  if (InSlots(c->SelectedSlot)) Field(*c, c->SelectedSlot).SetBackColor(kFieldColour);
  c->SelectedSlot = index;
  Field(*c, index).SetBackColor(kSelectedColour);
}

void KFASKeyDown(Game& g, int KeyCode, int Shift) {
  ConfigForm* c = Dialog(g);
  if (c == nullptr) return;
  // 1. Modifiers, Pause and Caps Lock alone, and any key with no field
  // waiting, do nothing.
  if (KeyCode >= keys::kShiftKey && KeyCode <= keys::kCapital) return;
  const int s = c->SelectedSlot;
  if (!InSlots(s)) return;
  // 2. Esc and Enter answer the game's questions, and the plain digits are
  // the hotkeys: none of them can be bound.  A digit with a modifier can
  // (Shift+1 and Shift+2 are bindings of their own by default).
  const bool plainDigit = KeyCode >= '0' && KeyCode <= '9' && Shift == 0;
  if (KeyCode == keys::kEscape || KeyCode == keys::kReturn || plainDigit) {
    Refuse(g);
    return;
  }
  // 3. The code the map's key handler computes for the same press.
  const auto code = static_cast<Integer>(std::clamp(KeyCode + 500 * Shift, -32768, 32767));
  auto& codes = c->Codes;
  // 4. A code another map binding holds moves to it from this slot; the
  // inventory's two keys neither give nor take.
  if (s != kInventorySlotA && s != kInventorySlotB) {
    for (int i = 1; i <= kConfigSlots; ++i) {
      if (i == s || i == kInventorySlotA || i == kInventorySlotB) continue;
      if (codes[static_cast<std::size_t>(i)] != code) continue;
      codes[static_cast<std::size_t>(i)] = codes[static_cast<std::size_t>(s)];
      ShowKeyBinding(g, i, codes[static_cast<std::size_t>(i)]);
      codes[static_cast<std::size_t>(s)] = code;
      ShowKeyBinding(g, s, code);
      return;
    }
  }
  // 5. Otherwise the slot simply takes it.  The selection stays.
  codes[static_cast<std::size_t>(s)] = code;
  ShowKeyBinding(g, s, code);
}

void ShowKeyBinding(Game& g, int slot, Integer code) {
  ConfigForm* c = Dialog(g);
  if (c == nullptr || !InSlots(slot)) return;
  const KeyBindingText t = KeyBindingName(code);
  forms::Label& field = Field(*c, slot);
  field.SetCaption(t.text);
  field.SetFontSize(t.fontSize);
}

void ConfigOkClick(Game& g) {
  ConfigForm* c = Dialog(g);
  if (c == nullptr) return;
  // 1. The bindings, by name.
  for (int slot = 1; slot <= kConfigSlots; ++slot)
    g.settings.SetKeyBinding(ConfigSlotKey(slot), c->Codes[static_cast<std::size_t>(slot)]);
  // 2. The two options.
  g.settings.FastMore = c->FMCheck->Checked() ? 1 : 0;
  g.settings.UnikNames = c->UnikNameCheck->Checked() ? 1 : 0;
  // 3. The delay, to the nearest whole number (a half to the even one); a
  // delay beyond a 16-bit value is taken as the longest one.
  const double delay = LeadingNumber(c->FlyDelayText->Text());
  if (delay > 0) {
    g.settings.FlyDelay = static_cast<Integer>(std::min<Long>(RoundEven(delay), 32767));
  } else {
    g.frontend.MessageBox(kBadDelay, kTitle, forms::BoxButtons::Ok, forms::BoxIcon::Warning);
    g.settings.FlyDelay = kFallbackDelay;
  }
  // 4. The file; the settings hold for this run even when it cannot be written.
  if (!SaveSettings(g))
    g.frontend.MessageBox(kNotWritten, kTitle, forms::BoxButtons::Ok, forms::BoxIcon::Error);
  if (ConfigForm* still = Dialog(g)) still->Form->Hide();
}

void ConfigCancelClick(Game& g) {
  if (ConfigForm* c = Dialog(g)) c->Form->Hide();
}

void UnloadConfig(Game& g) { g.ui.Config.reset(); }

}  // namespace mv
