#include "ui/main_window.h"

#include <functional>
#include <initializer_list>

#include "core/game.h"
#include "platform/surface.h"
#include "ui/console.h"
#include "ui/game_start.h"
#include "ui/map_keys.h"
#include "ui/prompt.h"
#include "ui/settings_dialog.h"
#include "ui/skills_screen.h"
#include "ui/view.h"

#ifndef MORVOLT_VERSION
#error "the build defines MORVOLT_VERSION"
#endif

namespace mv {

namespace {

// The map view is 17 x 17 cells of 32 pixels, under the message field.
constexpr forms::Rect kFieldRect{19, 100, 544, 544};
constexpr forms::Rect kMsgFieldRect{19, 17, 545, 80};
constexpr int kPanelLeft = 580;

forms::Label& AddCaption(forms::Form& f, forms::Rect r, const std::string& text) {
  forms::Label& l = f.AddLabel(r);
  l.SetCaption(text);
  return l;
}

// Until a game starts there is nothing for the value labels to show.
void HideBeforeAGame(std::initializer_list<forms::Label*> labels) {
  for (forms::Label* l : labels) l->SetVisible(false);
}

void AddMenus(Game& g, forms::Form& f) {
  UiState& ui = g.ui;
  forms::Menu& game = f.AddMenu("Игра");
  ui.newgame = &game.AddEntry("Новая игра", [&g] { NewGameClick(g); });
  ui.configbtn = &game.AddEntry("Настройки", [&g] { ConfigClick(g); });
  ui.Hiscorebtn = &game.AddEntry("Таблица рекордов", [&g] { HiscoreClick(g); });
  forms::Menu& help = f.AddMenu("Справка");
  ui.mAbout = &help.AddEntry("О программе", [&g] { AboutClick(g); });
}

}  // namespace

std::string MainCaption() { return std::string("Морвольт ") + MORVOLT_VERSION; }

void CreateMainWindow(Game& g) {
  UiState& ui = g.ui;
  ui.Main = g.frontend.CreateForm({0, 0, 800, 660});
  forms::Form& f = *ui.Main;
  f.SetCaption(MainCaption());
  AddMenus(g, f);

  ui.MsgField = &f.AddRichText(kMsgFieldRect);
  ui.Field = &f.AddPictureBox(kFieldRect);
  // Never drawn on: it only takes the keys of the direction prompt.
  ui.direceiver = &f.AddPictureBox({0, 0, 1, 1});

  ui.NumberInput = &f.AddTextBox({kPanelLeft, 17, 200, 22});
  ui.NumberInput->SetVisible(false);

  ui.Label4 = &AddCaption(f, {kPanelLeft, 100, 50, 16}, "HP:");
  ui.HPText = &f.AddLabel({kPanelLeft + 50, 100, 80, 16});
  ui.HPDrainText = &f.AddLabel({kPanelLeft + 130, 100, 70, 16});
  ui.Label5 = &AddCaption(f, {kPanelLeft, 120, 50, 16}, "PP:");
  ui.PPText = &f.AddLabel({kPanelLeft + 50, 120, 80, 16});
  ui.PPDrainText = &f.AddLabel({kPanelLeft + 130, 120, 70, 16});
  ui.Label7 = &AddCaption(f, {kPanelLeft, 140, 50, 16}, "Exp:");
  ui.ExpText = &f.AddLabel({kPanelLeft + 50, 140, 150, 16});
  ui.Label8 = &AddCaption(f, {kPanelLeft, 160, 70, 16}, "УРОВЕНЬ");
  ui.LevelText = &f.AddLabel({kPanelLeft + 70, 160, 60, 16});
  ui.Label9 = &AddCaption(f, {kPanelLeft, 180, 60, 16}, "Деньги:");
  ui.MoneyText = &f.AddLabel({kPanelLeft + 60, 180, 140, 16});
  HideBeforeAGame({ui.Label4, ui.Label5, ui.Label7, ui.Label8, ui.Label9, ui.HPText, ui.PPText,
                   ui.ExpText, ui.LevelText, ui.MoneyText, ui.HPDrainText, ui.PPDrainText});

  ui.StatusBar = &f.AddRichText({kPanelLeft, 210, 200, 200});
  ui.ChatText = &AddCaption(f, {kPanelLeft, 420, 200, 16}, "Что ответить?");
  ui.ChatList = &f.AddListBox({kPanelLeft, 440, 200, 140});
  ui.ChatText->SetVisible(false);
  ui.ChatList->SetVisible(false);

  ui.Kabzda = &f.AddLabel({kPanelLeft, 600, 200, 16});
  ui.Label1 = &f.AddLabel({kPanelLeft, 624, 64, 16});
  ui.Label2 = &f.AddLabel({kPanelLeft + 68, 624, 64, 16});
  ui.Label3 = &f.AddLabel({kPanelLeft + 136, 624, 64, 16});

  // The table console lies over the map, above everything made before it.
  con::Create(g);
  if (ui.Con.Panel != nullptr) ui.Con.Panel->OnLostFocus([&g] { ConLostFocus(g); });

  // One-shot: Delay waits for the tick to switch it off.
  ui.Timer1 = &f.AddTimer();
  ui.Timer1->OnTick([timer = ui.Timer1] { timer->SetEnabled(false); });
  // The animation tick, switched on by a game start: the two creature
  // layers of the view take turns on top.
  ui.Animator = &f.AddTimer();
  ui.Animator->SetInterval(750);
  ui.Animator->SetEnabled(false);
  ui.Animator->OnTick([&g] { AnimateView(g); });

  // The map's keys whether the map picture or the window itself has the focus.
  auto mapKey = [&g](int key, int shift) {
    Integer code = static_cast<Integer>(key);
    Integer mask = static_cast<Integer>(shift);
    Field_KeyDown(g, code, mask);
  };
  f.OnKeyDown(mapKey);
  ui.Field->OnKeyDown(mapKey);
  ui.direceiver->OnKeyDown([&g](int key, int shift) {
    Integer code = static_cast<Integer>(key);
    Integer mask = static_cast<Integer>(shift);
    direceiver_KeyDown(g, code, mask);
  });
  ui.Field->OnPaint([&g] { FieldPaint(g); });
  ui.direceiver->OnGotFocus([&g] { PromptGotFocus(g); });
  ui.NumberInput->OnKeyDown([&g](int key, int shift) { NumberInputKeyDown(g, key, shift); });
  ui.ChatList->OnClick([&g](int index) { ChatListClick(g, index); });
  f.OnCloseRequest([&g] { return MainCloseRequest(g); });
  // The skills screen takes the focus the prompt hands on while it is up.
  ui.FocusSkills = [&g] {
    if (g.ui.Skills && g.ui.Skills->Form->Visible()) g.ui.Skills->Form->Focus();
  };

  // The start-up lays the console out as the high-score grid; it is filled
  // when the table is asked for.
  con::LayOutHighScores(g);

  DrawTitlePicture(ui.Field->Image());
  ui.ShownValid = false;
  ui.Field->Refresh();
  f.Show();
}

void PromptGotFocus(Game& g) {
  UiState& ui = g.ui;
  const std::function<void()>* route = nullptr;
  switch (ui.ActiveWindow) {
    case kWindowInventory: route = &ui.FocusInventory; break;
    case kWindowCharSheet: route = &ui.FocusCharSheet; break;
    case kWindowSkills: route = &ui.FocusSkills; break;
    default: return;  // the map leaves it where it is, the prompt keeps it
  }
  if (*route) (*route)();
}

void FieldPaint(Game& g) {
  if (g.ui.GameRunning == 0) return;
  DrawView(g, g.ui.ViewLeft, g.ui.ViewTop);
}

void NewGameClick(Game& g) {
  ShowStartForm(g);
}

void ConfigClick(Game& g) { ShowConfig(g); }

void HiscoreClick(Game& g) { con::OpenHighScores(g); }

void ConLostFocus(Game& g) { con::LostFocus(g); }

void AboutClick(Game& g) {
  g.frontend.MessageBox(MainCaption() +
                            "\n\nПошаговое путешествие по деревням, лесам и подземельям Морвольта."
                            "\nОдин герой, одна жизнь, и каждый шаг на счету.",
                        "О программе", forms::BoxButtons::Ok, forms::BoxIcon::Info);
}

}  // namespace mv
