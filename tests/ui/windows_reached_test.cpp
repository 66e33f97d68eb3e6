// Every menu entry and every window key of the map reaches its window in a
// game started as a player starts one, through the menu and the start
// screen, and its closing key gives the map the keys back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/game.h"
#include "platform/keys.h"
#include "support/test_game.h"
#include "ui/char_sheet.h"
#include "ui/console.h"
#include "ui/inventory_screen.h"
#include "ui/main_form.h"
#include "ui/settings_dialog.h"
#include "ui/skills_screen.h"
#include "ui/start_form.h"

namespace mv {
namespace {

constexpr int kShift = 1, kCtrl = 2;
constexpr int kKeyN = 78;

struct Session;
using Open = std::function<bool(const Session&)>;

// A window key: what it is bound to, the key, the test that its window is up
// and the key that closes it.
struct KeyRow {
  const char* binding;
  int key, shift;
  Open open;
  int closeKey;
};

struct Session {
  test::TempDir dir;
  headless::Frontend fe;
  std::unique_ptr<Game> game = std::make_unique<Game>(fe, GameFolder(dir.path()));
  Game& g = *game;

  Session() {
    g.ui.DataArchivePath = MORVOLT_DATA_ARCHIVE;
    MainFormLoad(g);
    g.rng.Seed(20261220);
  }
  void Pump() {
    for (int i = 0; i < 1000 && fe.PendingEvents() > 0; ++i) fe.PumpEvents();
  }
  void Menu(const char* entry) {
    fe.PushMenu("Игра", entry);
    Pump();
  }
  void NewGame() {
    Menu("Новая игра");
    ASSERT_TRUE(g.ui.StartScreen);
    StartForm& s = *g.ui.StartScreen;
    fe.PushType("Тест");
    fe.PushAction([&s] {
      static_cast<headless::ComboBox&>(*s.ClassList).Choose(0);
      static_cast<headless::ComboBox&>(*s.RaceList).Choose(0);
    });
    fe.PushKey(keys::kReturn);
    Pump();
    ASSERT_EQ(g.ui.GameRunning, -1);
    g.records.SkillTable[20].Level = 1;  // the reader's chooser opens
  }
  std::string Field() const { return g.ui.MsgField->Text(); }
  bool InventoryTitled(const char* title) const {
    return InvscreenVisible(g) && g.ui.Invscreen->LblClassName->Caption() == title;
  }
  // Presses the row's key and then its close key; whether the window was up
  // in between.  Seen while the window is up: a question waits inside the key
  // itself.
  bool OpenAndClose(const KeyRow& r) {
    bool opened = false;
    fe.PushKey(r.key, r.shift);
    fe.PushAction([&] { opened = r.open(*this); });
    fe.PushKey(r.closeKey);
    Pump();
    return opened;
  }
};

TEST(WindowsReached, EachMapKeyOpensItsWindowAndItsCloseGivesTheKeysBack) {
  auto inventory = [](const char* title) { return Open([title](const Session& s) { return s.InventoryTitled(title); }); };
  auto prompt = [](const char* action) {
    return Open([action](const Session& s) {
      return s.g.ui.ActiveWindow == kWindowPrompt && s.g.core.PendingAction == action &&
             s.g.ui.direceiver->HasFocus();
    });
  };
  auto asking = [](const char* question) {
    return Open([question](const Session& s) {
      return s.g.core.InputState == 2 && s.Field().find(question) != std::string::npos;
    });
  };
  const KeyRow rows[] = {
      {"Drop", 68, 0, inventory("Выкинуть предмет"), keys::kEscape},
      {"Equip", 73, 0, inventory("Экипировка"), keys::kEscape},
      {"Read", 82, 0, inventory("Прочитать"), keys::kEscape},
      {"Drink", 81, 0, inventory("Выпить"), keys::kEscape},
      {"Dip", 49, kShift, inventory("Какой предмет обливать?"), keys::kEscape},
      {"Eat", 69, 0, inventory("Сожрать"), keys::kEscape},
      {"Zap", 90, 0, inventory("Активировать жезл"), keys::kEscape},
      {"Info", 50, kShift,
       [](const Session& s) {
         return s.g.ui.CharInfo && s.g.ui.CharInfo->Form->Visible() && s.g.ui.ActiveWindow == kWindowCharSheet;
       },
       keys::kEscape},
      {"Skills", 65, kShift,
       [](const Session& s) { return SkillsVisible(s.g) && s.g.ui.ActiveWindow == kWindowSkills; }, keys::kEscape},
      {"Cast", 90, kShift, [](const Session& s) { return con::Visible(s.g) && s.g.ui.Con.Mode == con::kCastMenu; },
       keys::kEscape},
      {"Look", 80, kCtrl, [](const Session& s) { return s.g.core.InputState == 99; }, keys::kSpace},
      {"Notes", 78, kShift,
       [](const Session& s) { return s.g.core.InputState == 99 && s.Field().find("Взятые квесты") != std::string::npos; },
       keys::kSpace},
      {"Map", 88, kShift, [](const Session& s) { return !s.g.ui.Animator->Enabled(); }, keys::kEscape},
      {"Open", 79, 0, prompt("Open"), keys::kEscape},
      {"Kick", 75, 0, prompt("Kick"), keys::kEscape},
      {"Chat", 67, kShift, prompt("Speak"), keys::kEscape},
      {"Shoot", 84, 0, prompt("Shoot"), keys::kEscape},
      {"Save", 83, kShift, asking("Сохранить и выйти?"), kKeyN},
      {"Quit", 81, kShift, asking("Действительно выйти?"), kKeyN},
  };
  Session s;
  s.NewGame();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.binding);
    EXPECT_TRUE(s.OpenAndClose(r)) << s.Field();
    EXPECT_FALSE(r.open(s));
    EXPECT_EQ(s.g.ui.ActiveWindow, kWindowMap);
    EXPECT_EQ(s.g.core.InputState, 0);
    EXPECT_FALSE(InvscreenVisible(s.g));
    EXPECT_FALSE(con::Visible(s.g));
    EXPECT_FALSE(s.g.ui.Unloaded);
    EXPECT_TRUE(s.g.ui.Field->HasFocus());
    EXPECT_TRUE(s.g.ui.Animator->Enabled());
    EXPECT_TRUE(s.fe.Boxes().empty()) << s.fe.Boxes().back().text;
  }
}

// While a replay waits paused, the viewer may look at the equipment (for
// browsing only), the sheet, the skills and the history; none of it stops
// the replay.
TEST(WindowsReached, APausedReplayShowsItsFourWindows) {
  const KeyRow rows[] = {
      {"Equip", 73, 0,
       [](const Session& s) { return s.InventoryTitled("Экипировка") && s.g.core.PendingAction == "Bibibi"; },
       keys::kEscape},
      {"Info", 50, kShift, [](const Session& s) { return s.g.ui.CharInfo && s.g.ui.CharInfo->Form->Visible(); },
       keys::kEscape},
      {"Skills", 65, kShift, [](const Session& s) { return SkillsVisible(s.g); }, keys::kEscape},
      {"Look", 80, kCtrl, [](const Session& s) { return s.g.core.InputState == 99; }, keys::kSpace},
  };
  Session s;
  s.NewGame();
  s.g.core.DemoMode = 2;
  s.g.core.DemoPause = -1;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.binding);
    EXPECT_TRUE(s.OpenAndClose(r)) << s.Field();
    EXPECT_FALSE(r.open(s));
    EXPECT_EQ(s.g.core.DemoMode, 2);
    EXPECT_EQ(s.g.core.DemoPause, -1);
    EXPECT_EQ(s.g.ui.ActiveWindow, kWindowMap);
  }
  // Running, the same keys open nothing.
  s.g.core.DemoPause = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.binding) + " while running");
    s.fe.PushKey(r.key, r.shift);
    s.Pump();
    EXPECT_FALSE(r.open(s));
  }
}

// The menus before a game and during one: a started game takes away the
// new game and the high-score table; the settings and the about box stay.
TEST(WindowsReached, EachMenuEntryOpensItsWindow) {
  const struct {
    const char* menu;
    const char* entry;
    bool inGame;  // still offered while a game runs
    Open open;
  } rows[] = {
      {"Игра", "Новая игра", false,
       [](const Session& s) { return s.g.ui.StartScreen && s.g.ui.StartScreen->Form->Visible(); }},
      {"Игра", "Настройки", true, [](const Session& s) { return s.g.ui.Config && s.g.ui.Config->Form->Visible(); }},
      {"Игра", "Таблица рекордов", false,
       [](const Session& s) {
         return con::Visible(s.g) && s.Field().find("Стрелками можно прокручивать таблицу.") != std::string::npos;
       }},
      {"Справка", "О программе", true,
       [](const Session& s) { return !s.fe.Boxes().empty() && s.fe.Boxes().back().title == "О программе"; }},
  };
  for (const bool game : {false, true}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.entry) + (game ? " in a game" : " before a game"));
      Session s;
      if (game) s.NewGame();
      s.fe.PushMenu(r.menu, r.entry);
      s.Pump();
      EXPECT_EQ(r.open(s), !game || r.inGame);
    }
  }
}

}  // namespace
}  // namespace mv
