#pragma once
// What every front end's controls must do alike, as the game's windows use
// them.  The headless forms run these in the unit tests, the GTK forms in
// the X tests.  `settle` lets the front end act on everything asked so far.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/surface.h"

namespace mv::formcheck {

using Settle = std::function<void()>;

inline void CheckFormAndLabel(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  form->SetCaption("Морвольт — проверка");
  EXPECT_EQ(form->Caption(), "Морвольт — проверка");
  EXPECT_FALSE(form->Visible());
  forms::Label& l = form->AddLabel({5, 6, 100, 16});
  l.SetCaption("Деньги: 100");
  form->Show();
  settle();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(l.Caption(), "Деньги: 100");
  EXPECT_TRUE(l.Visible());
  l.SetVisible(false);
  l.SetBounds({20, 30, 40, 50});
  settle();
  EXPECT_FALSE(l.Visible());
  const forms::Rect b = l.Bounds();
  EXPECT_EQ(b.left, 20);
  EXPECT_EQ(b.top, 30);
  EXPECT_EQ(b.width, 40);
  EXPECT_EQ(b.height, 50);
  EXPECT_TRUE(form->Enabled());
  form->SetEnabled(false);
  EXPECT_FALSE(form->Enabled());
  form->Hide();
  settle();
  EXPECT_FALSE(form->Visible());
}

inline void CheckRichText(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::RichTextBox& r = form->AddRichText({0, 0, 300, 100});
  form->Show();
  r.SetSelColor({255, 0, 0});
  r.SetSelBold(true);
  r.Append("Вы видите ");
  r.Append("");
  r.SetSelItalic(true);
  r.Append("орка.");
  settle();
  EXPECT_EQ(r.Text(), "Вы видите орка.");
  // Characters, not bytes.
  EXPECT_EQ(r.Length(), 15u);
  // The attributes stay for the next append, even across a Clear.
  r.Clear();
  EXPECT_EQ(r.Text(), "");
  EXPECT_EQ(r.Length(), 0u);
  EXPECT_EQ(r.Selection().color, (forms::Rgb{255, 0, 0}));
  EXPECT_TRUE(r.Selection().bold);
  EXPECT_TRUE(r.Selection().italic);
}

inline void CheckFocusAndTextBox(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::TextBox& t = form->AddTextBox({0, 0, 100, 22});
  forms::PictureBox& p = form->AddPictureBox({0, 30, 64, 64});
  std::vector<std::string> log;
  t.OnGotFocus([&] { log.push_back("t+"); });
  t.OnLostFocus([&] { log.push_back("t-"); });
  p.OnGotFocus([&] { log.push_back("p+"); });
  p.OnLostFocus([&] { log.push_back("p-"); });
  form->Show();
  settle();
  log.clear();

  t.SetText("12");
  EXPECT_EQ(t.Text(), "12");
  t.Focus();
  settle();
  EXPECT_TRUE(t.HasFocus());
  EXPECT_FALSE(p.HasFocus());
  p.Focus();
  settle();
  EXPECT_TRUE(p.HasFocus());
  EXPECT_FALSE(t.HasFocus());
  form->Focus();
  settle();
  EXPECT_FALSE(p.HasFocus());
  EXPECT_EQ(log, (std::vector<std::string>{"t+", "t-", "p+", "p-"}));

  // A hidden control neither keeps nor takes the focus.
  t.Focus();
  settle();
  t.SetVisible(false);
  settle();
  EXPECT_FALSE(t.HasFocus());
  t.Focus();
  settle();
  EXPECT_FALSE(t.HasFocus());
}

inline void CheckListBox(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::ListBox& l = form->AddListBox({0, 0, 200, 100});
  int clicks = 0;
  l.OnClick([&](int) { ++clicks; });
  form->Show();
  EXPECT_EQ(l.Count(), 0u);
  EXPECT_EQ(l.Selected(), -1);
  l.AddItem("Привет");
  l.AddItem("Работа");
  l.AddItem("Прощай");
  EXPECT_EQ(l.Count(), 3u);
  EXPECT_EQ(l.Item(1), "Работа");
  EXPECT_EQ(l.Item(3), "");
  const int picks[][2] = {{2, 2}, {0, 0}, {3, -1}, {-1, -1}, {-7, -1}, {1, 1}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p[0]);
    l.SetSelected(p[0]);
    settle();
    EXPECT_EQ(l.Selected(), p[1]);
  }
  // The program's own selection is not a click.
  EXPECT_EQ(clicks, 0);
  l.Clear();
  settle();
  EXPECT_EQ(l.Count(), 0u);
  EXPECT_EQ(l.Selected(), -1);
  EXPECT_EQ(clicks, 0);
}

inline void CheckPictureBox(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::PictureBox& p = form->AddPictureBox({0, 0, 64, 32});
  int paints = 0;
  p.OnPaint([&] { ++paints; });
  EXPECT_EQ(p.Image().Width(), 64);
  EXPECT_EQ(p.Image().Height(), 32);
  form->Show();
  settle();
  const int shown = paints;
  // What the program drew and refreshed is shown as it is: no paint request.
  p.Image().FillRect(0, 0, 8, 8, MakePixel(255, 0, 0));
  p.Refresh();
  settle();
  EXPECT_EQ(paints, shown);
  EXPECT_EQ(p.Image().Get(7, 7), MakePixel(255, 0, 0));
  // A new size keeps what fits.
  p.SetBounds({0, 0, 16, 100});
  EXPECT_EQ(p.Image().Width(), 16);
  EXPECT_EQ(p.Image().Height(), 100);
  EXPECT_EQ(p.Image().Get(7, 7), MakePixel(255, 0, 0));
  EXPECT_EQ(p.Image().Get(7, 50), 0u);
}

inline void CheckMenus(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::Menu& m = form->AddMenu("Игра");
  forms::MenuEntry& a = m.AddEntry("Новая игра", [] {});
  m.AddSeparator();
  forms::MenuEntry& b = m.AddEntry("Настройки", [] {});
  form->Show();
  settle();
  EXPECT_EQ(m.Title(), "Игра");
  EXPECT_EQ(a.Caption(), "Новая игра");
  EXPECT_TRUE(a.Enabled());
  EXPECT_TRUE(b.Visible());
  b.SetEnabled(false);
  a.SetCaption("Ещё раз");
  settle();
  EXPECT_FALSE(b.Enabled());
  EXPECT_TRUE(a.Enabled());
  EXPECT_EQ(a.Caption(), "Ещё раз");
}

// The drop-down list: the program's own choices are no user events, and a
// choice outside the list chooses nothing.
inline void CheckComboBox(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::ComboBox& c = form->AddComboBox({0, 0, 150, 24});
  int changes = 0;
  c.OnChange([&](int) { ++changes; });
  form->Show();
  settle();
  EXPECT_EQ(c.Count(), 0u);
  EXPECT_EQ(c.Selected(), -1);
  for (const char* s : {"Воин", "Лучник", "Колдун"}) c.AddItem(s);
  settle();
  EXPECT_EQ(c.Count(), 3u);
  EXPECT_EQ(c.Item(2), "Колдун");
  EXPECT_EQ(c.Item(3), "");
  EXPECT_EQ(c.Selected(), -1);
  const int picks[][2] = {{1, 1}, {2, 2}, {3, -1}, {0, 0}, {-1, -1}, {2, 2}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p[0]);
    c.SetSelected(p[0]);
    settle();
    EXPECT_EQ(c.Selected(), p[1]);
  }
  EXPECT_EQ(changes, 0);
  c.Clear();
  settle();
  EXPECT_EQ(c.Count(), 0u);
  EXPECT_EQ(c.Selected(), -1);
  EXPECT_EQ(changes, 0);
  c.AddItem("Эльф");
  c.SetEnabled(false);
  c.SetVisible(false);
  settle();
  EXPECT_FALSE(c.Enabled());
  EXPECT_FALSE(c.Visible());
  EXPECT_EQ(c.Item(0), "Эльф");
}

inline void CheckCheckBoxAndButton(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::CheckBox& box = form->AddCheckBox({0, 0, 150, 24});
  forms::Button& b = form->AddButton({0, 30, 150, 24});
  int toggles = 0;
  box.OnToggle([&] { ++toggles; });
  b.OnClick([] {});
  box.SetCaption("Записать демку");
  b.SetCaption("Новый Персонаж");
  form->SetDefaultButton(&b);
  form->Show();
  settle();
  EXPECT_EQ(box.Caption(), "Записать демку");
  EXPECT_EQ(b.Caption(), "Новый Персонаж");
  EXPECT_FALSE(box.Checked());
  box.SetChecked(true);
  settle();
  EXPECT_TRUE(box.Checked());
  box.SetChecked(false);
  settle();
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(toggles, 0);
  for (bool on : {false, true}) {
    box.SetEnabled(on);
    b.SetEnabled(on);
    settle();
    EXPECT_EQ(box.Enabled(), on);
    EXPECT_EQ(b.Enabled(), on);
  }
  b.SetVisible(false);
  settle();
  EXPECT_FALSE(b.Visible());
  EXPECT_TRUE(box.Visible());
}

// A one-shot timer, as Delay uses it: the tick switches it off.
inline void CheckTimer(forms::Frontend& fe, const Settle&) {
  auto form = fe.CreateForm({10, 10, 100, 100});
  forms::Timer& t = form->AddTimer();
  int ticks = 0;
  t.OnTick([&] {
    ++ticks;
    t.SetEnabled(false);
  });
  t.SetInterval(5);
  EXPECT_EQ(t.Interval(), 5);
  EXPECT_FALSE(t.Enabled());
  form->Show();
  t.SetEnabled(true);
  for (int i = 0; i < 10000 && ticks == 0; ++i) {
    if (!fe.PumpEvents()) break;
  }
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(t.Enabled());
}

// A label's font size and its back colour cleared again; a secondary
// window's owner and its activation, which comes when it is shown over
// another and not again while it stays the active one.
inline void CheckLabelFontAndActivation(forms::Frontend& fe, const Settle& settle) {
  auto main = fe.CreateForm({10, 10, 300, 200});
  auto second = fe.CreateForm({40, 40, 200, 100});
  forms::Label& l = second->AddLabel({0, 0, 100, 20});
  EXPECT_EQ(l.FontSize(), 0);
  l.SetFontSize(12);
  l.SetBackColor({0, 0, 90});
  l.ClearBackColor();
  l.SetCaption("Инвентарь");
  EXPECT_EQ(l.FontSize(), 12);
  l.SetFontSize(10);
  EXPECT_EQ(l.FontSize(), 10);
  int activations = 0;
  second->OnActivate([&] { ++activations; });
  second->SetOwner(*main);
  main->Show();
  settle();
  EXPECT_EQ(activations, 0);
  second->Show();
  settle();
  EXPECT_GE(activations, 1);
  const int shown = activations;
  second->Show();
  settle();
  EXPECT_EQ(activations, shown);
  EXPECT_EQ(l.Caption(), "Инвентарь");
  second->Hide();
  main->Hide();
  settle();
}

// The table console's panel over another control: labels of its own with a
// font and right alignment, a caption longer than its cell kept within the
// cell's bounds, a label removed; the focus and the lost-focus event.
inline void CheckPanel(forms::Frontend& fe, const Settle& settle) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  forms::PictureBox& under = form->AddPictureBox({0, 0, 200, 150});
  forms::Panel& panel = form->AddPanel({0, 0, 200, 150});
  forms::Label& outside = form->AddLabel({0, 160, 100, 16});
  std::vector<std::string> log;
  panel.OnGotFocus([&] { log.push_back("got"); });
  panel.OnLostFocus([&] { log.push_back("lost"); });
  panel.SetBackColor({0, 0, 0});
  forms::Label& a = panel.AddLabel({5, 0, 100, 20});
  forms::Label& b = panel.AddLabel({105, 0, 95, 20});
  a.SetFont("Fixedsys", 9);
  a.SetForeColor({255, 255, 0});
  a.SetCaption("Спец. приёмы и заклинания, и ещё много слов, которым в ячейке тесно");
  b.SetCaption("999  ");
  b.SetRightAligned(true);
  form->Show();
  settle();
  EXPECT_EQ(panel.LabelCount(), 2u);
  EXPECT_TRUE(b.RightAligned());
  EXPECT_FALSE(a.RightAligned());
  const forms::Rect r = a.Bounds();
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 20);
  EXPECT_EQ(b.Caption(), "999  ");

  panel.Focus();
  settle();
  EXPECT_TRUE(panel.HasFocus());
  under.Focus();
  settle();
  EXPECT_FALSE(panel.HasFocus());
  // Hidden, it gives the focus up and cannot take it.
  panel.Focus();
  settle();
  panel.SetVisible(false);
  settle();
  EXPECT_FALSE(panel.HasFocus());
  panel.Focus();
  settle();
  EXPECT_FALSE(panel.HasFocus());
  EXPECT_EQ(log, (std::vector<std::string>{"got", "lost", "got", "lost"}));

  // Only the panel's own labels go.
  panel.RemoveLabel(outside);
  EXPECT_EQ(panel.LabelCount(), 2u);
  panel.RemoveLabel(a);
  settle();
  EXPECT_EQ(panel.LabelCount(), 1u);
  EXPECT_EQ(b.Caption(), "999  ");
  EXPECT_EQ(outside.Bounds().top, 160);
}

// What the user does that only each front end's own test can do.
struct UserActs {
  // The user clicks the label; what the front end says it did.
  std::function<void(forms::Label&)> clickLabel;
  // The next message box is answered as soon as it is up.
  std::function<void()> answerNextBox;
  // The form is the active window again, as the window system makes it
  // after one of our message boxes closed, or as the user chooses it.
  std::function<void(forms::Form&)> backFromBox;
  std::function<void(forms::Form&)> chooseAgain;
};

// A label's click reaches its handler while the label is shown and its form
// enabled; the frame only shows its caption around the controls in it.
inline void CheckLabelClickAndFrame(forms::Frontend& fe, const Settle& settle, const UserActs& user) {
  auto form = fe.CreateForm({10, 10, 300, 200});
  form->SetCaption("щелчки");
  forms::Frame& frame = form->AddFrame({5, 5, 280, 150}, "Управление");
  forms::Label& pick = form->AddLabel({20, 30, 120, 24});
  forms::Label& plain = form->AddLabel({20, 60, 120, 24});
  forms::PictureBox& keys = form->AddPictureBox({0, 0, 1, 1});
  pick.SetCaption("Поднять вещь");
  plain.SetCaption("Бросить на пол");
  pick.SetBackColor({128, 128, 0});
  std::vector<std::string> log;
  pick.OnClick([&] {
    log.push_back("pick");
    keys.Focus();
  });
  form->Show();
  settle();
  EXPECT_EQ(frame.Caption(), "Управление");
  frame.SetCaption("Клавиши");
  frame.SetBounds({4, 4, 290, 160});
  settle();
  EXPECT_EQ(frame.Caption(), "Клавиши");
  EXPECT_EQ(frame.Bounds().width, 290);
  EXPECT_TRUE(frame.Visible());

  user.clickLabel(pick);
  settle();
  // A handler may give the focus to another control; the label takes none.
  EXPECT_TRUE(keys.HasFocus());
  user.clickLabel(plain);  // no handler: nothing
  pick.SetVisible(false);
  settle();
  user.clickLabel(pick);
  pick.SetVisible(true);
  form->SetEnabled(false);
  settle();
  user.clickLabel(pick);
  form->SetEnabled(true);
  settle();
  user.clickLabel(pick);
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"pick", "pick"}));
  form->Hide();
  settle();
}

// A form's activation: its showing, and the user coming back to it from
// another of our windows; never the return from our own message box, nor a
// showing while it already is the active one.
inline void CheckActivationRule(forms::Frontend& fe, const Settle& settle, const UserActs& user) {
  auto main = fe.CreateForm({10, 10, 300, 200});
  auto dialog = fe.CreateForm({60, 60, 200, 120});
  main->SetCaption("главное");
  dialog->SetCaption("настройки");
  dialog->SetOwner(*main);
  int activations = 0;
  dialog->OnActivate([&] { ++activations; });
  main->Show();
  settle();
  dialog->Show();
  settle();
  EXPECT_EQ(activations, 1);
  dialog->Show();
  settle();
  EXPECT_EQ(activations, 1);

  user.answerNextBox();
  EXPECT_EQ(fe.MessageBox("Эту кнопку нельзя переназначить!", "Настройки"), forms::BoxAnswer::Ok);
  settle();
  user.backFromBox(*dialog);
  EXPECT_EQ(activations, 1);

  main->Show();
  settle();
  user.chooseAgain(*dialog);
  EXPECT_EQ(activations, 2);
  dialog->Hide();
  settle();
  dialog->Show();
  settle();
  EXPECT_EQ(activations, 3);
  dialog->Hide();
  main->Hide();
  settle();
}

// Every check, for a test file to run under its own suite name.
#define MV_CONTROL_CHECKS(Suite, FrontendExpr, SettleExpr)                               \
  TEST(Suite, FormAndLabel) { formcheck::CheckFormAndLabel(FrontendExpr, SettleExpr); }   \
  TEST(Suite, RichText) { formcheck::CheckRichText(FrontendExpr, SettleExpr); }           \
  TEST(Suite, FocusAndTextBox) { formcheck::CheckFocusAndTextBox(FrontendExpr, SettleExpr); } \
  TEST(Suite, ListBox) { formcheck::CheckListBox(FrontendExpr, SettleExpr); }             \
  TEST(Suite, PictureBox) { formcheck::CheckPictureBox(FrontendExpr, SettleExpr); }       \
  TEST(Suite, Menus) { formcheck::CheckMenus(FrontendExpr, SettleExpr); }                 \
  TEST(Suite, ComboBox) { formcheck::CheckComboBox(FrontendExpr, SettleExpr); }           \
  TEST(Suite, CheckBoxAndButton) { formcheck::CheckCheckBoxAndButton(FrontendExpr, SettleExpr); } \
  TEST(Suite, Timer) { formcheck::CheckTimer(FrontendExpr, SettleExpr); }         \
  TEST(Suite, LabelFontAndActivation) { formcheck::CheckLabelFontAndActivation(FrontendExpr, SettleExpr); } \
  TEST(Suite, Panel) { formcheck::CheckPanel(FrontendExpr, SettleExpr); }

}  // namespace mv::formcheck
