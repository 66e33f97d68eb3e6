/*
 * Drives the main window through a headless frontend and checks what a player would see: the
 * controls before a game, the menu entries, the title picture and the keyboard focus. Menu choices
 * are queued as events and take effect when PumpEvents runs, so these tests pump until the queue
 * is empty before they look at the result. Repaints and focus changes are triggered directly on
 * the controls. Nearly all state is read from g.ui, while message boxes are collected by the
 * frontend.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "platform/surface.h"
#include "support/test_game.h"
#include "ui/settings_dialog.h"

namespace mv {
namespace {

using headless::Frontend;

// The members depend on their order: g and fe are references into tg, which must be constructed
// first. The casts below hold only because TestGame builds its controls from the headless classes.
struct MainWindowTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  Frontend& fe = tg.fe;

  headless::Form& Form() { return static_cast<headless::Form&>(*g.ui.Main); }
  headless::PictureBox& Field() { return static_cast<headless::PictureBox&>(*g.ui.Field); }
};

bool SameRect(forms::Rect a, forms::Rect b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST_F(MainWindowTest, BeforeAGameTheWindowShowsOnlyWhatItCan) {
  // rfind with position 0 can match only at the start, so this is a prefix test; the next line
  // requires some text after the prefix.
  EXPECT_EQ(Form().Caption().rfind("Морвольт ", 0), 0u) << Form().Caption();
  EXPECT_GT(Form().Caption().size(), std::string("Морвольт ").size());
  EXPECT_TRUE(SameRect(g.ui.MsgField->Bounds(), {19, 17, 545, 80}));
  EXPECT_EQ(g.ui.Field->Bounds().width, 544);
  EXPECT_EQ(g.ui.Field->Bounds().height, 544);
  EXPECT_EQ(g.ui.Field->Image().Width(), 544);

  const struct {
    const char* name;
    forms::Label* label;
    const char* caption;
  } captions[] = {
      {"Label4", g.ui.Label4, "HP:"},        {"Label5", g.ui.Label5, "PP:"},
      {"Label7", g.ui.Label7, "Exp:"},       {"Label8", g.ui.Label8, "УРОВЕНЬ"},
      {"Label9", g.ui.Label9, "Деньги:"},    {"HPText", g.ui.HPText, ""},
      {"PPText", g.ui.PPText, ""},           {"ExpText", g.ui.ExpText, ""},
      {"LevelText", g.ui.LevelText, ""},     {"MoneyText", g.ui.MoneyText, ""},
      {"ChatText", g.ui.ChatText, "Что ответить?"},
  };
  for (const auto& c : captions) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.label, nullptr);
    EXPECT_EQ(c.label->Caption(), c.caption);
    EXPECT_FALSE(c.label->Visible());
  }
  EXPECT_FALSE(g.ui.NumberInput->Visible());
  EXPECT_FALSE(g.ui.ChatList->Visible());
  // The interval is already set while the timer is still off, so starting it later needs no
  // further setup.
  EXPECT_EQ(g.ui.Animator->Interval(), 750);
  EXPECT_FALSE(g.ui.Animator->Enabled());
  EXPECT_FALSE(g.ui.Timer1->Enabled());
  for (forms::MenuEntry* e : {g.ui.newgame, g.ui.configbtn, g.ui.Hiscorebtn, g.ui.mAbout}) {
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Enabled());
  }
}

// "О программе" answers with its box; a disabled entry does nothing.
TEST_F(MainWindowTest, TheAboutEntryShowsItsBoxAndADisabledEntryDoesNothing) {
  const struct {
    const char* menu;
    const char* entry;
    const char* title;
    const char* says;
  } cases[] = {
      {"Справка", "О программе", "О программе", "Морвольт "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::size_t before = fe.Boxes().size();
    fe.PushMenu(c.menu, c.entry);
    while (fe.PendingEvents() > 0) fe.PumpEvents();
    // Stops the test before back() is called on a list that may be empty.
    ASSERT_EQ(fe.Boxes().size(), before + 1);
    EXPECT_EQ(fe.Boxes().back().title, c.title);
    EXPECT_NE(fe.Boxes().back().text.find(c.says), std::string::npos) << fe.Boxes().back().text;
  }
  // A started game disables the entry: choosing it then does nothing.
  g.ui.newgame->SetEnabled(false);
  const std::size_t before = fe.Boxes().size();
  fe.PushMenu("Игра", "Новая игра");
  while (fe.PendingEvents() > 0) fe.PumpEvents();
  EXPECT_EQ(fe.Boxes().size(), before);
}

// "Настройки" shows the settings dialog beside the map, not modal: the main
// window still takes its menus, and choosing it again keeps the one dialog.
TEST_F(MainWindowTest, TheSettingsEntryShowsTheDialogNotModal) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    fe.PushMenu("Игра", "Настройки");
    // Runs after the menu choice, with the dialog already up: showing the main window must neither
    // close nor hide the dialog. The second pass chooses the entry again while the dialog is
    // visible.
    fe.PushAction([this] { g.ui.Main->Show(); });
    while (fe.PendingEvents() > 0) fe.PumpEvents();
    ASSERT_TRUE(g.ui.Config);
    EXPECT_TRUE(g.ui.Config->Form->Visible());
    EXPECT_EQ(g.ui.Config->Form->Caption(), "Настройки");
    EXPECT_EQ(static_cast<headless::Form&>(*g.ui.Config->Form).Owner(), g.ui.Main.get());
    EXPECT_TRUE(g.ui.Main->Enabled());
    EXPECT_TRUE(fe.Boxes().empty());
  }
}

TEST_F(MainWindowTest, TheTitlePictureStaysUntilAGameRunsThenRepaintsDrawTheView) {
  const Surface& img = g.ui.Field->Image();
  // The corner lies outside the frame, so its colour serves as the background for the comparisons
  // below.
  const Pixel background = img.Get(0, 0);
  EXPECT_NE(img.Get(10, 10), background);  // the frame
  EXPECT_NE(img.Get(16, 200), background);
  EXPECT_EQ(img.Get(13, 200), background);  // between the two frame lines
  // The name sits in the middle band, well inside the frame.
  int letters = 0, outside = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const Pixel p = img.Get(x, y);
      // Skips background and frame colours, so what remains is the lettering. A pixel at (200,
      // 250) counts as a letter, while one at (200, 100) lies above the band and counts as
      // outside.
      if (p == background || p == img.Get(10, 10)) continue;
      (y > 150 && y < 400 && x > 30 && x < 514) ? ++letters : ++outside;
    }
  EXPECT_GT(letters, 5000);
  EXPECT_EQ(outside, 0);

  // A separate Surface, where img is only a reference, so the picture after the repaint is
  // compared with the one before it.
  const Surface title = img;
  const long draws = g.ui.DrawCount;
  Field().Expose();
  EXPECT_EQ(g.ui.DrawCount, draws);
  EXPECT_EQ(g.ui.Field->Image(), title);

  g.world.Allocate(60, 40, 1);
  g.ui.GameRunning = -1;
  // Set by hand to values the repaint must leave alone: exposing the field draws the view once but
  // may not scroll it.
  g.ui.ViewLeft = 12;
  g.ui.ViewTop = 9;
  Field().Expose();
  EXPECT_EQ(g.ui.DrawCount, draws + 1);
  EXPECT_EQ(g.ui.ViewLeft, 12);
  EXPECT_EQ(g.ui.ViewTop, 9);
}

TEST_F(MainWindowTest, ThePromptControlHandsTheFocusToTheActiveWindow) {
  const struct {
    Byte active;
    int routedTo;  // 0 none, else the window number whose hook ran
    bool promptKeeps;
  } cases[] = {
      {kWindowMap, 0, true},      {kWindowPrompt, 0, true},   {kWindowInventory, 2, false},
      {kWindowCharSheet, 3, false}, {kWindowSkills, 4, false},
  };
  int routed = 0;
  // A secondary window takes the focus away from the prompt control.
  auto hook = [&](int w) {
    // w is captured by value because the parameter is gone once hook returns. routed is captured
    // by reference, so these hooks may run only while the test body is active.
    return [&, w] {
      routed = w;
      g.ui.Main->Focus();
    };
  };
  g.ui.FocusInventory = hook(2);
  g.ui.FocusCharSheet = hook(3);
  g.ui.FocusSkills = hook(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.active));
    routed = 0;
    // Moves the focus elsewhere first. After the kWindowMap row the prompt control still holds it,
    // and focusing it again would be no change. ActiveWindow is set before the focus call because
    // it decides which hook runs.
    g.ui.Field->Focus();
    g.ui.ActiveWindow = c.active;
    g.ui.direceiver->Focus();
    EXPECT_EQ(routed, c.routedTo);
    EXPECT_EQ(g.ui.direceiver->HasFocus(), c.promptKeeps);
  }
  // A window that does not exist yet leaves the focus where it was given.
  g.ui.FocusSkills = nullptr;
  g.ui.Field->Focus();
  // Names the window whose hook was just cleared: the focus call must cope with the empty hook and
  // keep the focus on the prompt control.
  g.ui.ActiveWindow = kWindowSkills;
  g.ui.direceiver->Focus();
  EXPECT_TRUE(g.ui.direceiver->HasFocus());
}

}  // namespace
}  // namespace mv
