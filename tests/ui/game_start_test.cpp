/*
 * Drives the start screen and the two ways into a game, a new character and a loaded save, through
 * a headless front end in a temporary game folder. Input is queued first and then run by one Pump,
 * after which a test looks at the forms, the game state, the message boxes and the files left in
 * the folder. Session holds these scripts, and GameStartTest gives a test a fresh folder with a
 * session already open on it. Saving is done by closing the main window, so a test that loads
 * closes one session and opens a second on the same folder. Refused and failed starts share one
 * check, ExpectNoGame.
 */
#include "ui/game_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../../tools/archive_pack.h"
#include "content/archive.h"
#include "content/save_file.h"
#include "content/settings.h"
#include "core/game.h"
#include "core/geometry.h"
#include "platform/keys.h"
#include "support/menu_session.h"
#include "support/test_game.h"
#include "ui/main_form.h"
#include "ui/main_window.h"
#include "ui/start_form.h"
#include "ui/view.h"

namespace mv {
namespace {

using headless::Frontend;
namespace fs = std::filesystem;

// The key CloseAndSave queues to say "yes" to the question asked on closing.
constexpr int kKeyY = 89;
// Expected word for word, and shared by the four rows of the name test that break this rule in
// different ways.
constexpr const char* kNameRule =
    "Имя может состоять только из букв, цифр, пробелов и дефисов и быть не длиннее 20 знаков.";

// A game in a game folder that the test can hand on to a later game.
struct Session : test::MenuSession {
  using MenuSession::MenuSession;
  // These three casts are unchecked. They hold because the session's controls come from the
  // headless front end, whose classes add the Choose and Click calls that the plain form
  // interfaces lack.
  static headless::ComboBox& Combo(forms::ComboBox* c) { return static_cast<headless::ComboBox&>(*c); }
  static headless::ListBox& List(forms::ListBox* l) { return static_cast<headless::ListBox&>(*l); }
  static headless::Button& Button(forms::Button* b) { return static_cast<headless::Button&>(*b); }
  // Types the name, chooses class and race, and presses Enter.
  void NewGame(const std::string& name, int cls = 1, int race = 1) {
    // The start screen has to be open before anything is queued, since the actions below use its
    // controls.
    StartForm& s = OpenStart();
    fe.PushType(name);
    // cls and race count from 1, as the player data does, while the lists count from 0: class 6 is
    // row 5. The reference to s stays good because Pump runs the action before this method
    // returns.
    fe.PushAction([&s, cls, race] {
      Combo(s.ClassList).Choose(cls - 1);
      Combo(s.RaceList).Choose(race - 1);
    });
    // Enter goes last in the queue, so the name and both choices are in place when the start reads
    // them.
    fe.PushKey(keys::kReturn);
    Pump();
  }
  void LoadGame(const std::string& name) {
    StartForm& s = OpenStart();
    fe.PushAction([&s, name] {
      // The save is found by its text, so the order of the list does not matter. A name that is
      // not listed leaves nothing chosen, and the button then brings up a message box instead of a
      // game.
      for (std::size_t i = 0; i < s.SavesList->Count(); ++i)
        if (s.SavesList->Item(i) == name) List(s.SavesList).Click(static_cast<int>(i));
      Button(s.Command2).Click();
    });
    Pump();
  }
  // The close box, answered "yes".
  void CloseAndSave() {
    // The answer is queued together with the close, before Pump, so that it is already waiting
    // when the question comes up.
    fe.PushClose();
    fe.PushKey(kKeyY);
    Pump();
  }
};

// "" for equal files, else where they part (binary dumps help nobody).
std::string Mismatch(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  // Two missing files count as equal and give ""; one missing file against a present one, even an
  // empty one, does not.
  if (!a || !b) return a == b ? "" : "one of them is missing";
  if (*a == *b) return "";
  // Stops at the first differing byte or at the end of the shorter file: "abc" against "abcd"
  // parts at byte 3 of 3 and 4.
  std::size_t i = 0;
  while (i < a->size() && i < b->size() && (*a)[i] == (*b)[i]) ++i;
  return "they part at byte " + std::to_string(i) + " of " + std::to_string(a->size()) + " and " +
         std::to_string(b->size());
}

// The order of the members matters: the session is built on the folder's path, and g, fe and ui
// refer into the session. Destruction runs backwards, so the session is gone before its folder is.
struct GameStartTest : ::testing::Test {
  test::TempDir dir;
  Session run{dir.path()};
  Game& g = run.g();
  Frontend& fe = run.fe;
  UiState& ui = g.ui;

  fs::path At(const std::string& name) const { return dir.path() / name; }
  // The default content is enough where only the file's name counts. The stream is a temporary, so
  // the file is closed and complete when Put returns.
  void Put(const std::string& name, const std::string& bytes = "x") {
    fs::create_directories(At(name).parent_path());
    std::ofstream(At(name), std::ios::binary) << bytes;
  }
  std::vector<DataArchiveEntry> RealArchive() {
    std::ifstream in(MORVOLT_DATA_ARCHIVE, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto entries = ReadDataArchive(bytes);
    // An EXPECT, because gtest's ASSERT cannot be used in a function that returns a value. A
    // failure is reported and the caller goes on with an empty list.
    EXPECT_TRUE(entries.has_value());
    return entries.value_or(std::vector<DataArchiveEntry>{});
  }
  // An archive of the real one's files but those named, outside the game folder.
  fs::path ArchiveWithout(const std::vector<std::string>& left_out, const test::TempDir& where) {
    std::vector<tools::ArchiveEntry> kept;
    for (const auto& e : RealArchive()) {
      if (std::find(left_out.begin(), left_out.end(), e.name) == left_out.end()) kept.push_back({e.name, e.bytes});
    }
    // The file name is fixed, so a second call with the same folder replaces the earlier archive.
    // Use one archive up before asking for the next.
    const auto path = where.path() / "Partial.mrv";
    std::ofstream(path, std::ios::binary) << tools::PackArchive(kept);
    return path;
  }
  // No game runs, the start screen is up and the main window is as before.
  void ExpectNoGame(Game& game, const char* say) {
    // Field by field, the state a refused or failed start has to leave. The ASSERTs here end only
    // this helper, not the calling test, which goes on to its next line.
    EXPECT_EQ(game.ui.GameRunning, 0);
    // Must stop here if there is no start screen, because the next two lines go through it.
    ASSERT_TRUE(game.ui.StartScreen);
    EXPECT_FALSE(game.ui.StartScreen->Unloaded);
    EXPECT_TRUE(game.ui.StartScreen->Form->Visible());
    EXPECT_FALSE(game.ui.Animator->Enabled());
    EXPECT_TRUE(game.ui.newgame->Enabled());
    EXPECT_TRUE(game.ui.Hiscorebtn->Enabled());
    EXPECT_FALSE(game.ui.HPText->Visible());
    EXPECT_EQ(game.core.DebugMode, 0);
    // Whatever a start had unpacked before it gave up has to be removed again, and the same goes
    // for level files in Save.
    for (const char* f : {"Texts.dat", "Features.bmp", "Items.dat", "Places.dat", "Affixes.dat"}) {
      EXPECT_FALSE(game.folder.Exists(f)) << f;
    }
    EXPECT_TRUE(game.folder.List("Save", "*.lev").empty());
    // A null say skips the message check for callers that compare the whole text themselves.
    // Otherwise say needs only to occur somewhere in the last box.
    if (say != nullptr) {
      const auto& boxes = static_cast<Frontend&>(game.frontend).Boxes();
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes.back().text.find(say), std::string::npos) << boxes.back().text;
    }
  }
  std::size_t LitCells() {
    std::size_t n = 0;
    // Adds up the flags, which gives the number of explored cells as long as a set flag is 1.
    for (const MapCell& c : g.world.MapCells) n += c.Explored;
    return n;
  }
};

TEST_F(GameStartTest, TheStartScreenOffersEveryChoiceAndShowsTheLastOnes) {
  // The files are laid out before the screen opens, since opening it fills the lists. Of the five
  // in Save only two may be offered: the ending matches in either case, but the level file, the
  // dotted name and the temporary file stay out.
  Put("Save/Тоша.sav");
  Put("Save/Лев Ш.SAV");
  Put("Save/a.b.sav");      // no name the game could save again
  Put("Save/Lev1_99.lev");  // MainFormLoad has run: this one is a fresh leftover
  Put("Save/.Тоша.sav.tmp-1-2");
  Put("Demo/запись.uho");
  // Stored race and class count from 1, so race 3 has to show as row 2 and class 6 as row 5.
  // Gender counts from 0, and 7 lands on row 1.
  g.player.Name = "Вася";
  g.player.Race = 3;
  g.player.Class = 6;
  g.player.Gender = 7;  // anything but 0 is a woman
  StartForm& s = run.OpenStart();
  EXPECT_EQ(s.Form->Caption(), "Новая Игра");
  EXPECT_TRUE(s.Form->Visible());
  const std::pair<forms::Label*, const char*> captions[] = {
      {s.Label3, "Имя"}, {s.Label6, "Пол"}, {s.Label2, "Раса"}, {s.Label1, "Класс"}, {s.Label4, "Ближний бой"}};
  for (const auto& [label, text] : captions) EXPECT_EQ(label->Caption(), text);
  EXPECT_EQ(s.DemoFlag->Caption(), "Записать демку");
  EXPECT_TRUE(s.DemoFlag->Enabled());
  EXPECT_FALSE(s.DemoFlag->Checked());
  EXPECT_EQ(s.Command1->Caption(), "Новый Персонаж");
  EXPECT_EQ(s.Command2->Caption(), "Загрузить Игру");
  EXPECT_EQ(s.Command3->Caption(), "Посмотреть демку");

  auto items = [](const forms::ComboBox* c) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < c->Count(); ++i) v.push_back(c->Item(i));
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(items(s.RaceList), (V{"Человек", "Эльф", "Орк", "Гном", "Тролль"}));
  EXPECT_EQ(items(s.ClassList), (V{"Воин", "Лучник", "Странник", "Варвар", "Самурай", "Колдун"}));
  EXPECT_EQ(items(s.GenList), (V{"Мужчина", "Женщина"}));
  // Stops the test if the count is off, so that the Item calls below stay within the list. The
  // names come out in order, although Тоша was made first.
  ASSERT_EQ(s.SavesList->Count(), 2u);
  EXPECT_EQ(s.SavesList->Item(0), "Лев Ш");
  EXPECT_EQ(s.SavesList->Item(1), "Тоша");
  ASSERT_EQ(s.DemoList->Count(), 1u);
  EXPECT_EQ(s.DemoList->Item(0), "запись");
  EXPECT_TRUE(s.Command2->Enabled());

  EXPECT_EQ(s.CharNameText->Text(), "Вася");
  EXPECT_EQ(s.RaceList->Selected(), 2);
  EXPECT_EQ(s.ClassList->Selected(), 5);
  EXPECT_EQ(s.GenList->Selected(), 1);
  EXPECT_EQ(s.Label5->Caption(), "Магия");
  EXPECT_TRUE(s.MslList->Visible());

  // Choosing again while it is up only brings it forward.
  s.CharNameText->SetText("Петя");
  // The typed Петя tells the two outcomes apart: a form made anew would show the player's stored
  // name, Вася.
  NewGameClick(g);
  EXPECT_EQ(ui.StartScreen->CharNameText->Text(), "Петя");
  // Closed with its close box, it is made anew the next time.
  fe.PushClose();
  run.Pump();
  // The last use of s: the next OpenStart makes another form, so the test goes on with again.
  EXPECT_FALSE(s.Form->Visible());
  // Closing the start screen must not take the main window down with it.
  EXPECT_FALSE(ui.Unloaded);
  fs::remove_all(At("Save"));
  fs::create_directories(At("Save"));
  StartForm& again = run.OpenStart();
  // Петя was only typed and never started a game, so the new form falls back on the stored name.
  EXPECT_EQ(again.CharNameText->Text(), "Вася");
  EXPECT_EQ(again.SavesList->Count(), 0u);
  EXPECT_FALSE(again.Command2->Enabled());
  // Without recordings watching stays offered, and says nothing was chosen.
  EXPECT_TRUE(again.Command3->Enabled());
}

TEST_F(GameStartTest, EachClassOffersItsWeaponsAndTheStoredChoicesFitTheLists) {
  // A stored choice n counts from 1 and selects row n - 1 if the class has that many entries, else
  // row 0. The archer has four weapons and three launchers: a stored 2 and 3 give rows 1 and 2,
  // while 5 and 7 both give row 0. With no second list there is nothing to select, hence -1.
  const struct {
    int cls;
    Byte weapon, missile;  // stored
    std::vector<std::string> weapons;
    const char* second;  // nullptr: hidden
    std::size_t seconds;
    int wpnSel, mslSel;
  } cases[] = {
      {1, 5, 1, {"Широкий меч", "Топор", "Тяжёлое Копье", "Палица", "Дубина"}, nullptr, 0, 4, -1},
      {2, 5, 7, {"Гладиус", "Томагавк", "Лёгкое Копье", "Дубинка"}, "Дальний бой", 3, 0, 0},
      {2, 2, 3, {"Гладиус", "Томагавк", "Лёгкое Копье", "Дубинка"}, "Дальний бой", 3, 1, 2},
      {3, 0, 0, {"Ятаган", "Томагавк", "Лёгкое Копье", "Дубинка"}, "Дальний бой", 3, 0, 0},
      {4, 3, 2, {"Двуручный Меч", "Боевой Топор", "Большая Дубина"}, nullptr, 0, 2, -1},
      {5, 4, 2, {"Катана", "Смертоносное Лезвие", "2 Меча-Гарпуна"}, nullptr, 0, 0, -1},
      {6, 2, 10, {"Посох", "Кинжал"}, "Магия", 10, 1, 9},
  };
  StartForm& s = run.OpenStart();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    // Stored before the class is chosen, because it is that choice which refills the lists and
    // fits the selection to these two values.
    g.settings.WeaponChoice = c.weapon;
    g.settings.MissileChoice = c.missile;
    Session::Combo(s.ClassList).Choose(c.cls - 1);
    ASSERT_EQ(s.WpnList->Count(), c.weapons.size());
    for (std::size_t i = 0; i < c.weapons.size(); ++i) EXPECT_EQ(s.WpnList->Item(i), c.weapons[i]);
    EXPECT_EQ(s.Label5->Visible(), c.second != nullptr);
    EXPECT_EQ(s.MslList->Visible(), c.second != nullptr);
    // The caption and selection of the second list are compared only where it is shown; for the
    // other classes its count of 0 is what matters.
    if (c.second != nullptr) {
      EXPECT_EQ(s.Label5->Caption(), c.second);
      EXPECT_EQ(s.MslList->Selected(), c.mslSel);
    }
    EXPECT_EQ(s.MslList->Count(), c.seconds);
    EXPECT_EQ(s.WpnList->Selected(), c.wpnSel);
  }
  // The last row of the table was class 6, so the list still holds its ten schools of magic here.
  EXPECT_EQ(s.MslList->Item(0), "Шторм и Хаос");
  EXPECT_EQ(s.MslList->Item(9), "Природа и Небеса");
}

TEST_F(GameStartTest, ANewCharacterOfTheChosenKindEntersTheWorldMap) {
  // Somebody else's save must not stand in the way of a new name.
  Put("Save/Другой.sav", "чужое");
  g.settings.WeaponChoice = 3;
  g.settings.MissileChoice = 7;  // beyond the archer's three launchers
  StartForm& s = run.OpenStart();
  // The blanks at both ends are to be cut off, while the one inside the name stays.
  fe.PushType("  Тоша Мелкий-2 ");
  fe.PushAction([&] {
    // Row 1 is class 2 and row 3 is race 4, but row 1 of the gender list is stored as 1. The class
    // comes first because choosing it refits the weapon lists.
    Session::Combo(s.ClassList).Choose(1);
    Session::Combo(s.RaceList).Choose(3);
    Session::Combo(s.GenList).Choose(1);
  });
  fe.PushKey(keys::kReturn);
  run.Pump();
  // A running game is marked with -1, not 1. The last message box is printed on failure because it
  // usually says why the start gave up.
  ASSERT_EQ(ui.GameRunning, -1) << run.LastBox();
  EXPECT_TRUE(fe.Boxes().empty());
  EXPECT_TRUE(s.Unloaded);
  EXPECT_FALSE(s.Form->Visible());

  const PlayerData& p = g.player;
  EXPECT_EQ(p.Name, "Тоша Мелкий-2");
  EXPECT_EQ(p.Class, 2);
  EXPECT_EQ(p.Race, 4);
  EXPECT_EQ(p.Gender, 1);
  // 3 lies within the archer's four weapons and is kept, unlike the missile choice on the next
  // line.
  EXPECT_EQ(g.settings.WeaponChoice, 3);
  EXPECT_EQ(g.settings.MissileChoice, 1);  // the first launcher, never none
  // The choices have to reach the settings file as well as memory, since the next start screen
  // offers them again.
  EXPECT_EQ(ReadIni(g, "Character", "Name", kSettingsFile), "Тоша Мелкий-2");
  const std::pair<const char*, const char*> keys[] = {
      {"Race", "4"}, {"Class", "2"}, {"Gender", "1"}, {"Weapon", "3"}, {"Missile", "1"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(ReadIni(g, "Character", key, kSettingsFile), value) << key;
  EXPECT_EQ(p.Image, PlayerImageFor(2, 4));
  EXPECT_GT(p.GetEquip(kEquipRightHand).Kind, 0);
  EXPECT_EQ(g.core.DebugMode, 0);

  // The world map, as its hand-drawn map and the two hidden places make it.
  const WorldState& w = g.world;
  EXPECT_TRUE(w.OnWorldMap());
  EXPECT_EQ(w.Cell(37, 33).Param1, 411);
  EXPECT_EQ(w.Cell(21, 29).Param1, 701);
  // The traveller at (4, 20), seeing three cells around.
  EXPECT_EQ(p.X, 4);
  EXPECT_EQ(p.Y, 20);
  EXPECT_EQ(w.Cell(4, 20).Occupant, -1);
  EXPECT_GT(LitCells(), 9u);
  EXPECT_EQ(g.core.QuestState[19], 3);
  ASSERT_NE(ui.Trap, nullptr);
  EXPECT_EQ(ui.HPText->Caption(), std::to_string(p.HP()) + "(" + std::to_string(p.HPMax()) + ")");
  EXPECT_EQ(ui.MoneyText->Caption(), std::to_string(p.Money()) + "$");

  // Drawn around the player, the animation running, the panel shown.
  EXPECT_EQ(ui.ViewLeft, 0);
  EXPECT_EQ(ui.ViewTop, 12);
  EXPECT_TRUE(ui.Animator->Enabled());
  EXPECT_FALSE(ui.newgame->Enabled());
  EXPECT_FALSE(ui.Hiscorebtn->Enabled());
  EXPECT_TRUE(ui.configbtn->Enabled());
  for (forms::Label* l : {ui.HPText, ui.PPText, ui.ExpText, ui.LevelText, ui.MoneyText, ui.Label4, ui.Label5,
                          ui.Label7, ui.Label8, ui.Label9})
    EXPECT_TRUE(l->Visible());
  EXPECT_TRUE(ui.Field->HasFocus());
  EXPECT_EQ(ui.Field->Image(), ui.BackBufferDC);
  // The read-once files are gone; the maps and texts stay for the levels to come.
  for (const char* f : {"Features.bmp", "Items.bmp", "Monsters.bmp", "Items.dat", "Monsters.dat", "Uniks.dat"})
    EXPECT_FALSE(g.folder.Exists(f)) << f;
  EXPECT_TRUE(g.folder.Exists("Places.dat"));

  // A second game cannot be started in this run.
  fe.PushMenu("Игра", "Новая игра");
  run.Pump();
  EXPECT_FALSE(s.Form->Visible());
}

TEST_F(GameStartTest, ANameMustBeGivenFreeAndFitForAFile) {
  Put("Save/Тоша.sav", "прежнее");
  // The eight rows run one after another on the same open form, so a refusal must also leave that
  // form fit for another try.
  const struct {
    const char* typed;
    const char* says;
  } cases[] = {
      {"", "Введите имя!"},
      {"   ", "Введите имя!"},
      {"тоша", "Персонаж с таким именем уже существует!"},  // the folder matches names without regard to case
      {" Тоша  ", "Персонаж с таким именем уже существует!"},
      {"../Тоша", kNameRule},
      {"Тоша.sav", kNameRule},
      {"Тоша_1", kNameRule},
      {"Абвгдеёжзийклмнопрсту", kNameRule},  // 21 letters
  };
  // Taken before the first try. A refused name must leave the settings file the same byte for
  // byte, so the name has to be checked before anything is stored.
  const auto settings = g.folder.ReadAll(kSettingsFile);
  StartForm& s = run.OpenStart();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    s.CharNameText->SetText(c.typed);
    // Boxes pile up over the rows, so the count is taken anew to show that one try brings exactly
    // one message.
    const std::size_t boxes = fe.Boxes().size();
    fe.PushKey(keys::kReturn);
    run.Pump();
    ASSERT_EQ(fe.Boxes().size(), boxes + 1);
    EXPECT_EQ(fe.Boxes().back().text, c.says);
    ExpectNoGame(g, nullptr);
    EXPECT_NE(g.player.Name, c.typed);
    EXPECT_EQ(g.folder.ReadAll(kSettingsFile), settings);
  }
  EXPECT_EQ(g.folder.ReadAll("Save/Тоша.sav"), "прежнее");
  // Twenty characters, digits, blanks and hyphens are a name.
  s.CharNameText->SetText("Абвгдеёжзийклмн 1-2z");
  fe.PushKey(keys::kReturn);
  run.Pump();
  EXPECT_EQ(ui.GameRunning, -1) << run.LastBox();
}

TEST_F(GameStartTest, OnlyTheConfiguredDebugNameSwitchesTheDebugModeOn) {
  EXPECT_EQ(ui.DebugName, kBuildDebugName);
  // The name must match whole and in case: a different first letter or one character more leaves
  // the mode off.
  const struct {
    const char* debugName;
    const char* name;
    Byte debug;
  } cases[] = {
      {"Отладчик", "Отладчик", 1},
      {"Отладчик", "отладчик", 0},
      {"Отладчик", "Отладчик2", 0},
      {"", "Тоша", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A run can start only one game, so a row needs its own session, and its own folder keeps the
    // rows apart.
    test::TempDir d;
    Session r(d.path());
    // Set before the start, which compares the name in its DebugMode step.
    r.g().ui.DebugName = c.debugName;
    r.NewGame(c.name);
    ASSERT_EQ(r.g().ui.GameRunning, -1) << r.LastBox();
    EXPECT_EQ(r.g().core.DebugMode, c.debug);
  }
}

TEST_F(GameStartTest, BothStartsRunTheirStepsInOrder) {
  // What the folder looked like at the moment a step was announced.
  struct Seen {
    std::string step;
    bool sheetsUnpacked;  // Features.bmp in the folder
    bool nameSaved;       // the settings carry the new name
  };
  std::vector<Seen> log;
  // A step is announced before it does its work, so its effect shows up one entry later:
  // UnpackDataArchive still sees no sheets and LoadTileSheets does, SaveCharacterSettings sees the
  // old name and ClearField the new one.
  ui.OnStartStep = [&](std::string_view step) {
    log.push_back({std::string(step), g.folder.Exists("Features.bmp"),
                   ReadIni(g, "Character", "Name", kSettingsFile) == "Тоша"});
  };
  run.NewGame("Тоша");
  ASSERT_EQ(ui.GameRunning, -1) << run.LastBox();
  const std::vector<Seen> newGame = {
      {"CheckName", false, false},        {"Choices", false, false},          {"SaveCharacterSettings", false, false},
      {"ClearField", false, true},        {"UnpackDataArchive", false, true}, {"LoadTileSheets", true, true},
      {"LoadItemKinds", true, true},      {"LoadMonsterTables", true, true},  {"InitTables", true, true},
      {"LoadLevelGen", true, true},       {"CheckPlaces", true, true},        {"CreateCharacter", true, true},    {"GiveStartKit", true, true},       {"DeleteUnpackedFiles", true, true},
      {"DebugMode", false, true},         {"ChangeLevel", false, true},       {"ShowLabels", false, true},
      {"GameRunning", false, true},
  };
  // Equal lengths are required first, because the loop indexes both lists with one counter.
  ASSERT_EQ(log.size(), newGame.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(newGame[i].step);
    EXPECT_EQ(log[i].step, newGame[i].step);
    EXPECT_EQ(log[i].sheetsUnpacked, newGame[i].sheetsUnpacked);
    EXPECT_EQ(log[i].nameSaved, newGame[i].nameSaved);
  }
  // Closing writes the save that the second half of the test loads.
  run.CloseAndSave();
  ASSERT_TRUE(ui.Unloaded) << run.LastBox();

  // A second session on the same folder stands for a later run; only what is on disk passes from
  // one to the other.
  Session later(dir.path());
  std::vector<std::string> steps;
  Game& g2 = later.g();
  g2.ui.OnStartStep = [&](std::string_view step) {
    steps.emplace_back(step);
    // The name is the save's from its debug test on; the level files come with the load.
    if (step == "DebugMode") {
      EXPECT_EQ(g2.player.Name, "Тоша");
    }
    // LoadGame has finished when ShowLabels is announced, so its level files must be there, in
    // time for the ChangeLevel step that follows. A new game has these two steps the other way
    // round.
    if (step == "ShowLabels") {
      EXPECT_FALSE(g2.folder.List("Save", "*.lev").empty());
    }
  };
  later.LoadGame("Тоша");
  ASSERT_EQ(g2.ui.GameRunning, -1) << later.LastBox();
  EXPECT_EQ(steps, (std::vector<std::string>{"CheckChoice", "UnpackDataArchive", "LoadTileSheets", "LoadItemKinds",
                                             "LoadMonsterTables", "InitTables", "LoadLevelGen", "CheckPlaces", "DeleteUnpackedFiles",
                                             "DebugMode", "LoadGame", "ShowLabels", "ChangeLevel", "UpdateStatusBar",
                                             "GameRunning"}));
}

TEST_F(GameStartTest, AGameSavedByClosingIsLoadedInALaterRun) {
  run.NewGame("Тоша", 6, 2);
  ASSERT_EQ(ui.GameRunning, -1) << run.LastBox();
  // What SaveImage gives the moment the save is written (the question
  // before it redraws the view) is what the file holds.
  std::optional<std::string> image;
  // The fault hook serves as a spy here: it is called as the file is about to be written, and
  // returning false lets the write go through.
  g.folder.SetWriteFault([&](std::string_view name) {
    if (name == "Save/Тоша.sav") image = SaveImage(g);
    return false;
  });
  run.CloseAndSave();
  ASSERT_TRUE(image.has_value());
  ASSERT_TRUE(ui.Unloaded);
  EXPECT_EQ(ui.SavedFlag, -1);
  EXPECT_TRUE(fe.Boxes().empty()) << run.LastBox();
  EXPECT_EQ(Mismatch(g.folder.ReadAll("Save/Тоша.sav"), image), "");
  // The loose level files go when the game closes, and loading brings them back out of the save.
  EXPECT_TRUE(g.folder.List("Save", "*.lev").empty());
  EXPECT_FALSE(g.folder.Exists("Texts.dat"));
  EXPECT_FALSE(ui.StartScreen);
  EXPECT_TRUE(g.records.affixBytes.empty());
  // A reference, not a copy: the first game lives as long as the fixture and can still be compared
  // with after its window is unloaded.
  const PlayerData& was = g.player;

  Session later(dir.path());
  Game& g2 = later.g();
  // Read back, before the level is entered, the game is the one saved but
  // for the level it stands on, which the entry sets: branch 1, depth 99.
  std::optional<std::string> loaded;
  g2.ui.OnStartStep = [&](std::string_view step) {
    // The hook runs before the level is entered, which is the only moment when the loaded state
    // can be compared with the saved one.
    if (step == "ChangeLevel") loaded = SaveImage(g2);
  };
  later.LoadGame("Тоша");
  ASSERT_EQ(g2.ui.GameRunning, -1) << later.LastBox();
  EXPECT_TRUE(later.fe.Boxes().empty());
  ASSERT_TRUE(loaded.has_value());
  // Branch 1 and depth 99 as two 16-bit numbers, low byte first: 01 00 and 63 00. The length 4 is
  // given because the text holds zero bytes, which would otherwise end it after the first. The
  // search starts at byte 1875 so that a chance match further up is passed over.
  const std::size_t at = image->find(std::string("\x01\x00\x63\x00", 4), 566 + 1309);
  ASSERT_NE(at, std::string::npos);
  std::string unplaced = *image;
  // Before the entry both numbers are still 0, so the same four bytes are cleared in the saved
  // image and everything else has to agree.
  unplaced.replace(at, 4, std::string(4, '\0'));
  EXPECT_EQ(Mismatch(loaded, unplaced), "");
  EXPECT_TRUE(g2.ui.StartScreen->Unloaded);
  const PlayerData& p = g2.player;
  EXPECT_EQ(p.Name, "Тоша");
  EXPECT_EQ(p.Class, 6);
  EXPECT_EQ(p.Race, 2);
  EXPECT_EQ(p.X, was.X);
  EXPECT_EQ(p.Y, was.Y);
  EXPECT_EQ(p.HP(), was.HP());
  EXPECT_EQ(p.Money(), was.Money());
  EXPECT_TRUE(g2.world.OnWorldMap());
  EXPECT_EQ(g2.ui.MoneyText->Caption(), std::to_string(p.Money()) + "$");
  EXPECT_EQ(g2.ui.HPText->Caption(), std::to_string(p.HP()) + "(" + std::to_string(p.HPMax()) + ")");
  EXPECT_TRUE(g2.ui.HPText->Visible());
  EXPECT_FALSE(g2.ui.newgame->Enabled());
  EXPECT_FALSE(g2.ui.Hiscorebtn->Enabled());
  EXPECT_TRUE(g2.ui.Animator->Enabled());
  // Loading unpacks the archive too and must clear the read-once files away just as a new game
  // does.
  EXPECT_FALSE(g2.folder.Exists("Items.dat"));

  // Closed again with "yes", it is saved again.
  later.CloseAndSave();
  ASSERT_TRUE(g2.ui.Unloaded);
  EXPECT_EQ(g2.ui.SavedFlag, -1);
  EXPECT_TRUE(g2.folder.Exists("Save/Тоша.sav"));
}

TEST_F(GameStartTest, AFailedSaveCallsTheCloseOffAndALaterSaveWorks) {
  // Closing writes the current level and then the save; a failure at either point must call the
  // close off.
  const struct {
    const char* what;
    const char* file;
  } cases[] = {{"the level", "Save/Lev1_99.lev"}, {"the save", "Save/Тоша.sav"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir d;
    Session r(d.path());
    Game& game = r.g();
    r.NewGame("Тоша");
    ASSERT_EQ(game.ui.GameRunning, -1) << r.LastBox();
    // Planted only once the game runs, because an existing save of that name would have stopped
    // the new character.
    ASSERT_TRUE(game.folder.WriteAtomic("Save/Тоша.sav", "прежнее"));
    const std::string failing = c.file;
    // Returning true makes the write of this one file fail; other files are written as usual.
    game.folder.SetWriteFault([failing](std::string_view name) { return name == failing; });
    r.CloseAndSave();
    EXPECT_FALSE(game.ui.Unloaded);
    EXPECT_EQ(game.ui.GameRunning, -1);
    EXPECT_EQ(game.ui.SavedFlag, 0);
    ASSERT_EQ(r.fe.Boxes().size(), 1u);
    EXPECT_EQ(r.fe.Boxes()[0].text, "Игра не сохранена: не удалось записать файл «" + failing + "». Игра продолжается.");
    EXPECT_EQ(r.fe.Boxes()[0].title, "Сохранение");
    // The older save survives both failures: it is either not reached or not replaced.
    EXPECT_EQ(game.folder.ReadAll("Save/Тоша.sav"), "прежнее");
    EXPECT_TRUE(game.folder.Exists("Texts.dat"));  // nothing was unloaded

    // With the hook gone the same running game is closed again, so the failed try must have left
    // its state fit to be saved.
    game.folder.SetWriteFault(nullptr);
    const auto image = SaveImage(game);
    r.CloseAndSave();
    EXPECT_TRUE(game.ui.Unloaded);
    EXPECT_EQ(game.ui.SavedFlag, -1);
    EXPECT_EQ(Mismatch(game.folder.ReadAll("Save/Тоша.sav"), image), "");
  }
}

TEST_F(GameStartTest, AStartThatFailsKeepsTheScreenUpAndRunsNoGame) {
  // Only a template, copied into the folder of each row below. It belongs to Тоша, so it does not
  // block the new character Петя.
  Put("Save/Тоша.sav", "повреждено");
  test::TempDir archives;
  // The text in says is searched for with regard to case, so it is spelled as the message has it:
  // monsters.bmp, though the archive's entry is Monsters.bmp. In the two loading rows with archive
  // trouble the damaged save is there as well, but the archive is read first and so is what gets
  // reported.
  const struct {
    const char* what;
    std::vector<std::string> left_out;
    bool noArchive;
    bool load;
    const char* says;
  } cases[] = {
      {"no archive", {}, true, false, "Data.mrv"},
      {"no monster sheet", {"Monsters.bmp"}, false, false, "monsters.bmp"},
      {"no maps", {"Places.dat"}, false, false, "Places.dat"},
      {"no item kinds", {"Items.dat"}, false, false, "Items.dat"},
      {"no uniques", {"Uniks.dat"}, false, false, "Uniks.dat"},
      {"no texts", {"Texts.dat"}, false, false, "Texts.dat"},
      {"no affixes", {"Affixes.dat"}, false, false, "Affixes.dat"},
      {"loading without an archive", {}, true, true, "Data.mrv"},
      {"loading without item kinds", {"Items.dat"}, false, true, "Items.dat"},
      {"a damaged save", {}, false, true, "Сохранение «Тоша» повреждено и не загружено"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir d;
    fs::create_directories(d.path() / "Save");
    fs::copy_file(At("Save/Тоша.sav"), d.path() / "Save" / "Тоша.sav");
    Session r(d.path());
    Game& game = r.g();
    // Nothing puts an archive at this path, so unpacking fails. A row with neither noArchive nor
    // left_out, the damaged save, keeps the usual archive.
    if (c.noArchive) {
      game.ui.DataArchivePath = d.path() / "Data.mrv";
    } else if (!c.left_out.empty()) {
      game.ui.DataArchivePath = ArchiveWithout(c.left_out, archives);
    }
    if (c.load) {
      r.LoadGame("Тоша");
    } else {
      r.NewGame("Петя");
    }
    ExpectNoGame(game, c.says);
    // A save that cannot be read is left as it is, neither deleted nor overwritten.
    EXPECT_EQ(game.folder.ReadAll("Save/Тоша.sav"), "повреждено");
    // The title picture is back.
    Surface title(game.ui.Field->Image().Width(), game.ui.Field->Image().Height());
    // Drawn afresh at the field's own size, so the comparison holds for whatever size the field
    // has.
    DrawTitlePicture(title);
    EXPECT_EQ(game.ui.Field->Image(), title);
  }
}

TEST_F(GameStartTest, LoadingAndWatchingNeedAnEntryChosen) {
  // Both files hold just "x". The lists have an entry to choose, yet neither file is a real save
  // or recording.
  Put("Save/Тоша.sav");
  Put("Demo/запись.uho");
  StartForm& s = run.OpenStart();
  // The two rows without a choice come first, since an entry once clicked stays chosen on this
  // form.
  const struct {
    const char* what;
    forms::Button* button;
    forms::ListBox* list;
    const char* says;
  } cases[] = {
      {"load, nothing chosen", s.Command2, nullptr, "Не выбран файл!"},
      {"watch, nothing chosen", s.Command3, nullptr, "Не выбран файл!"},
      {"watch a recording that is no recording", s.Command3, s.DemoList,
       "Эту демку нельзя посмотреть: файл повреждён."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.list != nullptr) Session::List(c.list).Click(0);
    const std::size_t boxes = fe.Boxes().size();
    // Click runs the button's handler at once, so no Pump is needed before the boxes are counted.
    EXPECT_TRUE(Session::Button(c.button).Click());
    ASSERT_EQ(fe.Boxes().size(), boxes + 1);
    EXPECT_EQ(fe.Boxes().back().text, c.says);
    ExpectNoGame(g, nullptr);
  }
}

}  // namespace
}  // namespace mv
