/*
 * Drives the settings dialog with menu choices, clicks and queued keys on the headless front end,
 * and checks what reaches the game and its file. The bindings live in three places: the dialog's
 * Codes, the live ones in g.settings, and Settings.ini. Showing the dialog fills Codes from the
 * live ones, and a clicked field takes keys into Codes alone. OK passes the edits to g.settings
 * and the file, while Cancel and the close box drop them. A binding is one number: the key code,
 * plus 500 for Shift, 1000 for Ctrl and 2000 for Alt.
 */
#include "ui/settings_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/settings.h"
#include "support/test_game.h"
#include "ui/main_window.h"

namespace mv {
namespace {

constexpr int kShift = 1, kCtrl = 2;
constexpr forms::Rgb kField{128, 128, 0}, kSelected{0, 192, 0};

struct SettingsDialogTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;

  // Puts Settings.ini in place before each test, since several of them read it back or compare its
  // bytes.
  SettingsDialogTest() { WriteDefaultSettings(g); }

  // The main window's menu entry, as the player chooses it there.
  ConfigForm& Open() {
    EXPECT_TRUE(static_cast<headless::MenuEntry*>(g.ui.configbtn)->Choose());
    return *g.ui.Config;
  }
  void Run() {
    while (fe.PendingEvents() > 0 && fe.PumpEvents()) {
    }
  }
  ConfigForm& C() { return *g.ui.Config; }
  // Slots count from 1 and index KeyText directly. The cast gives the headless label, which the
  // tests can click and ask for its colour and font.
  headless::Label& Field(int slot) { return static_cast<headless::Label&>(*C().KeyText[static_cast<std::size_t>(slot)]); }
  // An ASSERT in a helper returns only from the helper, so after a failed click the test itself
  // goes on.
  void Click(int slot) { ASSERT_TRUE(Field(slot).Click()); }
  void Key(int key, int shift = 0) {
    // The key goes through the queue to the control with the focus; a click on a field gives that
    // focus to KFAS, which takes the keys for the chosen slot.
    fe.PushKey(key, shift);
    Run();
  }
  // This is the dialog's copy, changed by each key it takes; Live reads what the game uses, which
  // stays as it was until OK.
  Integer Code(int slot) const { return g.ui.Config->Codes[static_cast<std::size_t>(slot)]; }
  Integer Live(std::string_view name) const { return g.settings.KeyBinding(name); }
  void Ok() { ASSERT_TRUE(static_cast<headless::Button&>(*C().Command1).Click()); }
  void Cancel() { ASSERT_TRUE(static_cast<headless::Button&>(*C().Command2).Click()); }
  std::size_t Boxes() const { return fe.Boxes().size(); }
};

TEST_F(SettingsDialogTest, TheMenuShowsEveryControlWithTheLiveBindings) {
  fe.PushMenu("Игра", "Настройки");
  Run();
  ASSERT_TRUE(g.ui.Config);
  ConfigForm& c = C();
  ASSERT_TRUE(c.Form->Visible());
  EXPECT_EQ(fe.ActiveForm(), c.Form.get());
  EXPECT_EQ(c.Form->Caption(), "Настройки");
  EXPECT_EQ(c.Frame1->Caption(), "Управление");
  EXPECT_EQ(c.DirectionsCaption->Caption(), "Кнопки направления:");
  EXPECT_EQ(c.FMCheck->Caption(), "Прокрутка сообщений любой кнопкой");
  EXPECT_EQ(c.UnikNameCheck->Caption(), "Всегда писать название именованного монстра");
  EXPECT_EQ(c.FlyDelayCaption->Caption(), "Задержка полёта объекта (мс/клетка)");
  EXPECT_EQ(c.Command1->Caption(), "ОК");
  EXPECT_EQ(c.Command2->Caption(), "Отмена");
  EXPECT_EQ(c.KFAS->Bounds().width, 1);
  EXPECT_EQ(c.KFAS->Bounds().height, 1);
  EXPECT_EQ(c.FlyDelayText->Text(), "70");
  EXPECT_FALSE(c.FMCheck->Checked());
  EXPECT_FALSE(c.UnikNameCheck->Checked());

  const struct {
    int slot;
    const char* caption;  // nullptr: a field of the direction grid
    const char* shows;
  } rows[] = {
      {1, "Поднять вещь", ","},        {2, "Бросить на пол", "D"},
      {7, "откр/закр дверь", "O"},     {9, "Выделить всё", "A"},
      {11, "О персонаже", "Shift+2"},  {15, "Войти в локацию", "Shift+."},
      {17, "Полить зельем", "Shift+1"}, {18, "Старые сообщения", "Ctrl+P"},
      {23, "Миникарта", "Shift+X"},    {24, nullptr, "Home"},
      {25, nullptr, "Вверх"},          {28, nullptr, "Нум.5"},
      {32, nullptr, "PgDown"},
      {33, "Переход между экипировкой и содержимым рюкзака", "V"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.slot);
    EXPECT_EQ(Field(r.slot).Caption(), r.shows);
    EXPECT_EQ(Field(r.slot).BackColor(), kField);
    if (r.caption == nullptr) {
      EXPECT_EQ(c.KeyCaption[static_cast<std::size_t>(r.slot)], nullptr);
    } else {
      EXPECT_EQ(c.KeyCaption[static_cast<std::size_t>(r.slot)]->Caption(), r.caption);
    }
  }
  // The direction grid: rows up, middle, down; columns left, centre, right.
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const forms::Rect r = c.KeyText[static_cast<std::size_t>(24 + i)]->Bounds();
    const forms::Rect first = c.KeyText[24]->Bounds();
    // i % 3 is the column and i / 3 the row: i = 5 is slot 29, middle row and right column, so it
    // must lie to the right of slot 24 and below it.
    EXPECT_EQ(r.left > first.left, i % 3 != 0);
    EXPECT_EQ(r.top > first.top, i / 3 != 0);
    if (i % 3 != 0) {
      EXPECT_EQ(r.top, c.KeyText[static_cast<std::size_t>(24 + i - 1)]->Bounds().top);
    }
  }
  EXPECT_GT(c.KeyText[24]->Bounds().top, c.DirectionsCaption->Bounds().top);
}

// A field is chosen by a click and then takes keys; the selection stays.
TEST_F(SettingsDialogTest, AClickedFieldTakesTheNextKeysAndSwapsWithTheSlotThatHadIt) {
  const Integer inventoryRow = g.core.SelectedRow;
  Open();
  // Keys before any field is chosen change nothing.
  Key('Q');
  Key(115, kCtrl | kShift);
  for (int s = 1; s <= kConfigSlots; ++s) EXPECT_EQ(Code(s), g.settings.KeyBinding(ConfigSlotKey(s))) << s;

  Click(5);
  EXPECT_TRUE(C().KFAS->HasFocus());
  EXPECT_EQ(Field(5).BackColor(), kSelected);
  Click(1);
  EXPECT_EQ(Field(5).BackColor(), kField);
  EXPECT_EQ(Field(1).BackColor(), kSelected);
  EXPECT_EQ(C().SelectedSlot, 1);
  // The inventory window's row is its own.
  EXPECT_EQ(g.core.SelectedRow, inventoryRow);

  Key('D');  // Drop's key: the two change places
  // PickUp had 188 and Drop 68. Giving 68 to slot 1 hands its old 188 to slot 2, so neither
  // command is left without a key and the two do not share one.
  EXPECT_EQ(Code(1), 68);
  EXPECT_EQ(Code(2), 188);
  EXPECT_EQ(Field(1).Caption(), "D");
  EXPECT_EQ(Field(2).Caption(), ",");
  // Shift alone is nothing; Ctrl+Shift+F4 is a code of its own.
  Key(16, kShift);
  Key(115, kCtrl | kShift);
  // 115 for the key, 500 for Shift and 1000 for Ctrl. The long name gets the smaller font, and the
  // short "A" after it must bring size 16 back.
  EXPECT_EQ(Code(1), 1615);
  EXPECT_EQ(Field(1).Caption(), "Ctrl+Shift+Кнопка №115");
  EXPECT_EQ(Field(1).FontSize(), 12);
  Key('A');  // SelAll's key, but the inventory's keys never swap
  EXPECT_EQ(Code(1), 65);
  EXPECT_EQ(Code(9), 65);
  EXPECT_EQ(Field(1).FontSize(), 16);
  // Nothing reached the game yet.
  EXPECT_EQ(Live("PickUp"), 188);
  EXPECT_EQ(Live("Drop"), 68);
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SettingsDialogTest, CaptureRulesByKeyAndSlot) {
  // A key is taken, passed over in silence (Ctrl alone, Caps Lock) or refused with a box (Enter,
  // Esc, a plain digit). A taken key swaps with the slot that had it: Shift+2 is 50 + 500 = 550,
  // which was slot 11's, so slot 3 gets 550 and slot 11 gets slot 3's old 69. Slots 9 and 33 stay
  // out of the swap both ways, so there one code may stand twice.
  const struct {
    const char* what;
    int slot, key, shift;
    bool refused;
    Integer slotCode;   // the slot's code after
    int otherSlot;      // a second slot to look at
    Integer otherCode;  // its code after
  } cases[] = {
      {"a new key", 1, 'W', 0, false, 'W', 2, 68},
      {"the keypad minus", 1, 109, 0, false, 109, 2, 68},
      {"Ctrl+direction stays apart", 25, 38, kCtrl, false, 1038, 25, 1038},
      {"Shift+1 can be chosen again", 1, '1', kShift, false, 549, 17, 188},
      {"Shift+2 can be chosen again", 3, '2', kShift, false, 550, 11, 69},
      {"a plain digit is a hotkey", 1, '1', 0, true, 188, 17, 549},
      {"Enter", 1, 13, 0, true, 188, 2, 68},
      {"Shift+Enter", 1, 13, kShift, true, 188, 2, 68},
      {"Esc", 4, 27, 0, true, 81, 2, 68},
      {"Ctrl alone", 1, 17, kCtrl, false, 188, 2, 68},
      {"Caps Lock", 1, 20, 0, false, 188, 2, 68},
      {"the inventory's slot takes a map key", 9, 188, 0, false, 188, 1, 188},
      {"a map slot takes the inventory's key", 1, 'V', 0, false, 'V', 33, 'V'},
      {"slot 33 takes a map key", 33, 'D', 0, false, 'D', 2, 'D'},
      {"a grid key swaps with the grid", 24, 33, 0, false, 33, 26, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    // The first Open is needed because on the first row there is no dialog yet to hide. Hiding and
    // opening again then drops the edits of the row before.
    C().Form->Hide();
    Open();  // shown again: a fresh copy of the live bindings
    const std::size_t boxes = Boxes();
    Click(c.slot);
    Key(c.key, c.shift);
    EXPECT_EQ(Code(c.slot), c.slotCode);
    EXPECT_EQ(Code(c.otherSlot), c.otherCode);
    ASSERT_EQ(Boxes(), boxes + (c.refused ? 1 : 0));
    if (c.refused) {
      EXPECT_EQ(fe.Boxes().back().text, "Эту кнопку нельзя переназначить!");
      // The box took no edit away and left the field chosen.
      EXPECT_EQ(C().SelectedSlot, c.slot);
    }
  }
}

TEST_F(SettingsDialogTest, BindingNamesAndTheirFontSize) {
  // Modifiers come off only while the code is greater than their number: 4500 loses 2000 twice and
  // leaves 500, shown as key 500 and not as Shift with key 0. 32767 gives sixteen Alts, then 767
  // gives Shift and key 267. In these rows texts of up to six characters get size 16, and those of
  // nine or more get 12.
  const struct {
    Integer code;
    const char* text;
    int size;
  } cases[] = {
      {65, "A", 16},
      {'7', "7", 16},
      {1615, "Ctrl+Shift+Кнопка №115", 12},
      {109, "-", 16},
      {107, "=", 16},
      {189, "-", 16},
      {111, "/", 16},
      {96, "Кнопка №96", 12},
      {105, "Кнопка №105", 12},
      {537, "Shift+Влево", 12},
      {2038, "Alt+Вверх", 12},
      {512, "Shift+Нум.5", 12},
      {34, "PgDown", 16},
      {8, "<-", 16},
      {1222, "Ctrl+'", 16},
      {-5, "Кнопка №-5", 12},
      {0, "Кнопка №0", 12},
      {4500, "Alt+Alt+Кнопка №500", 12},
      {32767, "Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Alt+Shift+Кнопка №267", 12},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const KeyBindingText t = KeyBindingName(c.code);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.fontSize, c.size);
    ShowKeyBinding(g, 3, c.code);
    EXPECT_EQ(Field(3).Caption(), c.text);
    EXPECT_EQ(Field(3).FontSize(), c.size);
  }
}

TEST_F(SettingsDialogTest, OkTakesTheDelayAsItsNearestWholeNumber) {
  // A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Reading stops at the first
  // character that does not fit, so "7,9" is 7, and larger values are held at 32767. A number not
  // above zero becomes 100 with a box, yet the dialog closes and the file gets the 100.
  const struct {
    const char* text;
    Integer delay;
    bool complains;
  } cases[] = {
      {"abc", 100, true},   {"0", 100, true},    {"", 100, true},      {"-3", 100, true},
      {"12.5", 12, false},  {"12.7", 13, false}, {"13.5", 14, false},  {"  25мс", 25, false},
      {"+8", 8, false},     {"7,9", 7, false},   {"40000", 32767, false},
      {"999999999999999999999999", 32767, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Open();
    C().FlyDelayText->SetText(c.text);
    const std::size_t boxes = Boxes();
    Ok();
    EXPECT_EQ(g.settings.FlyDelay, c.delay);
    ASSERT_EQ(Boxes(), boxes + (c.complains ? 1 : 0));
    if (c.complains) {
      EXPECT_EQ(fe.Boxes().back().text, "Задержка должна быть положительной!");
      EXPECT_EQ(fe.Boxes().back().title, "Настройки");
    }
    EXPECT_FALSE(C().Form->Visible());
    EXPECT_EQ(ReadIni(g, "General", "FlyDelay", kSettingsFile), std::to_string(c.delay));
  }
}

TEST_F(SettingsDialogTest, OkWritesControlsAndGeneralAndLeavesTheRestAsItWas) {
  // A hand-edited file: the character's section and one of the player's own.
  std::string before = *g.folder.ReadAll(kSettingsFile);
  // The spaces after the equals sign and the semicolon are details that parsing the file and
  // writing it out anew could lose.
  before += "[Mine]\r\nNote=  keep me ;x\r\n";
  ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, before));
  // Gives a section's bytes from its header to the line break before the next header, or to the
  // end of the file. A missing section gives an empty text, so the Character section is first
  // checked to be there: two empty texts would compare equal.
  const auto section = [](const std::string& file, const std::string& name) {
    const std::size_t at = file.find("[" + name + "]");
    const std::size_t end = file.find("\r\n[", at + 1);
    return at == std::string::npos ? std::string() : file.substr(at, end == std::string::npos ? end : end - at);
  };
  ASSERT_NE(section(before, "Character"), "");

  Open();
  Click(1);
  Key(116);  // F5
  static_cast<headless::CheckBox&>(*C().FMCheck).Click();
  static_cast<headless::CheckBox&>(*C().UnikNameCheck).Click();
  C().FlyDelayText->SetText("55");
  Ok();
  EXPECT_EQ(Live("PickUp"), 116);
  EXPECT_EQ(g.settings.FastMore, 1);
  EXPECT_EQ(g.settings.UnikNames, 1);
  EXPECT_EQ(g.settings.FlyDelay, 55);
  const std::string after = *g.folder.ReadAll(kSettingsFile);
  EXPECT_EQ(ReadIni(g, "Controls", "PickUp", kSettingsFile), "116");
  EXPECT_EQ(ReadIni(g, "Controls", "Drop", kSettingsFile), "68");
  EXPECT_EQ(ReadIni(g, "General", "FastMore", kSettingsFile), "1");
  EXPECT_EQ(ReadIni(g, "General", "UnikNames", kSettingsFile), "1");
  EXPECT_EQ(section(after, "Character"), section(before, "Character"));
  EXPECT_EQ(section(after, "Mine"), section(before, "Mine"));
  EXPECT_EQ(Boxes(), 0u);
  // Read back at the next start, the file gives the same settings.
  const SettingsState taken = g.settings;
  // Loading writes into g.settings, so the copy taken before it is what the file's bindings are
  // held against.
  LoadSettings(g);
  EXPECT_EQ(g.settings.KeyBindings, taken.KeyBindings);
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SettingsDialogTest, CancelAndTheCloseBoxTakeNothingOver) {
  const std::string file = *g.folder.ReadAll(kSettingsFile);
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    Open();
    Click(2);
    Key('W');
    C().FlyDelayText->SetText("5");
    static_cast<headless::CheckBox&>(*C().FMCheck).Click();
    if (closeBox) {
      // The close is turned down and the form only hidden, so C() still has a dialog to look at.
      EXPECT_FALSE(static_cast<headless::Form&>(*C().Form).RequestClose());
    } else {
      Cancel();
    }
    EXPECT_FALSE(C().Form->Visible());
    EXPECT_EQ(Live("Drop"), 68);
    EXPECT_EQ(g.settings.FlyDelay, 70);
    EXPECT_EQ(g.settings.FastMore, 0);
    EXPECT_EQ(*g.folder.ReadAll(kSettingsFile), file);
    // Shown again, it starts from the live bindings with nothing chosen.
    Open();
    EXPECT_EQ(Field(2).Caption(), "D");
    EXPECT_EQ(Field(2).BackColor(), kField);
    EXPECT_EQ(C().SelectedSlot, 0);
    EXPECT_EQ(C().FlyDelayText->Text(), "70");
    EXPECT_FALSE(C().FMCheck->Checked());
    Key('W');  // no field chosen after the showing
    EXPECT_EQ(Code(2), 68);
    Cancel();
  }
}

// Coming back to the dialog from another window starts it over, as a new
// showing does; the game's own message boxes do not.
TEST_F(SettingsDialogTest, ChosenAgainFromAnotherWindowItStartsOver) {
  Open();
  Click(2);
  Key('1');  // refused: its box is no activation
  // Had the box counted as an activation, slot 2 would no longer be chosen and this key would be
  // lost.
  Key('W');
  EXPECT_EQ(Code(2), 'W');
  // With the main window shown in between, the dialog's next activation is a return from another
  // window, which drops the W.
  g.ui.Main->Show();
  static_cast<headless::Form&>(*C().Form).Activate();
  EXPECT_EQ(Code(2), 68);
  EXPECT_EQ(Field(2).Caption(), "D");
  EXPECT_EQ(Field(2).BackColor(), kField);
  EXPECT_EQ(C().SelectedSlot, 0);
}

TEST_F(SettingsDialogTest, AnUnwritableFileIsSaidAndTheSettingsStillHold) {
  // The file has to go first, because a directory cannot be made where a file of that name stands.
  ASSERT_TRUE(g.folder.Delete(kSettingsFile));
  // A folder where the file should be: it cannot be replaced.
  std::filesystem::create_directory(tg.dir.path() / "Settings.ini");
  Open();
  Click(1);
  Key(116);
  Ok();
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(fe.Boxes().back().text, "Не удалось записать файл «Settings.ini».");
  EXPECT_EQ(fe.Boxes().back().title, "Настройки");
  EXPECT_EQ(Live("PickUp"), 116);
  EXPECT_FALSE(C().Form->Visible());
  EXPECT_TRUE(std::filesystem::is_directory(tg.dir.path() / "Settings.ini"));
}

// The leading number of a text, as the delay field reads it.
TEST(SettingsDialogNumbers, LeadingNumber) {
  // Leading spaces, one sign, digits and one point are read, and the rest is left: "1e3" is 1,
  // since no exponent is taken, and "..5" is 0. A text without a number also gives 0, which the
  // dialog then treats as not positive.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"", 0},        {"abc", 0},   {"  12", 12},  {"-4.25x", -4.25}, {"+.5", 0.5},
               {"3.", 3},      {"1 2", 1},   {"1e3", 1},    {"..5", 0},        {"0012.50", 12.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace mv
