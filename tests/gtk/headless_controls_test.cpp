// The shared control behaviour on the headless forms; the GTK forms run the
// same checks under X (gtk_controls_main.cpp).
#include "gtk/control_checks.h"
#include "platform/headless/headless_frontend.h"

namespace mv {
namespace {

headless::Frontend& Fresh() {
  static std::unique_ptr<headless::Frontend> fe;
  fe = std::make_unique<headless::Frontend>();
  return *fe;
}

MV_CONTROL_CHECKS(HeadlessControls, Fresh(), [] {})

// The user's acts on the headless forms: message boxes answer at once and
// never touch the forms' activity.
formcheck::UserActs HeadlessUser() {
  formcheck::UserActs u;
  u.clickLabel = [](forms::Label& l) { static_cast<headless::Label&>(l).Click(); };
  u.answerNextBox = [] {};
  u.backFromBox = [](forms::Form&) {};
  u.chooseAgain = [](forms::Form& f) { static_cast<headless::Form&>(f).Activate(); };
  return u;
}

TEST(HeadlessControls, LabelClickAndFrame) { formcheck::CheckLabelClickAndFrame(Fresh(), [] {}, HeadlessUser()); }
TEST(HeadlessControls, ActivationRule) { formcheck::CheckActivationRule(Fresh(), [] {}, HeadlessUser()); }

// Headless only: what a user does, through the script.
TEST(HeadlessControls, UserActionsReachTheirHandlers) {
  headless::Frontend fe;
  auto form = fe.CreateForm({0, 0, 100, 100});
  auto& list = static_cast<headless::ListBox&>(form->AddListBox({0, 0, 50, 50}));
  auto& pic = form->AddPictureBox({0, 0, 10, 10});
  std::vector<std::string> log;
  list.AddItem("а");
  list.AddItem("б");
  list.OnClick([&](int i) { log.push_back("click " + std::to_string(i)); });
  pic.OnKeyDown([&](int k, int s) { log.push_back("pic " + std::to_string(k + 500 * s)); });
  form->OnKeyDown([&](int k, int) { log.push_back("form " + std::to_string(k)); });
  forms::Menu& m = form->AddMenu("Игра");
  forms::MenuEntry& e = m.AddEntry("Новая игра", [&] { log.push_back("menu"); });
  form->Show();

  list.Click(1);
  list.Click(5);  // outside the list: nothing
  EXPECT_EQ(list.Selected(), 1);
  pic.Focus();
  fe.PushKey(101, 1);
  fe.PushMenu("Игра", "Новая игра");
  fe.PushAction([&] {
    e.SetEnabled(false);
    form->Focus();
  });
  fe.PushKey(32);
  fe.PushMenu("Игра", "Новая игра");
  fe.PushAction([&] {
    e.SetEnabled(true);
    form->SetEnabled(false);
  });
  fe.PushKey(40);
  fe.PushMenu("Игра", "Новая игра");
  while (fe.PendingEvents() > 0 && fe.PumpEvents()) {
  }
  // A disabled entry does nothing; a disabled form takes neither keys nor
  // menu choices.
  EXPECT_EQ(log, (std::vector<std::string>{"click 1", "pic 601", "menu", "form 32"}));

  // Nor a close: the close box is input too.
  int asks = 0;
  form->OnCloseRequest([&] { return ++asks > 0; });
  fe.PushClose();
  fe.PushAction([&] { form->SetEnabled(true); });
  fe.PushClose();
  while (fe.PendingEvents() > 0 && fe.PumpEvents()) {
  }
  EXPECT_EQ(asks, 1);
  EXPECT_TRUE(fe.Quitting());
}

// The drop-down list, the check box and the buttons as a user works them;
// Enter presses the default button wherever the focus is.
TEST(HeadlessControls, ButtonsBoxesAndListsAnswerTheUser) {
  headless::Frontend fe;
  auto form = fe.CreateForm({0, 0, 200, 200});
  auto& combo = static_cast<headless::ComboBox&>(form->AddComboBox({0, 0, 100, 24}));
  auto& check = static_cast<headless::CheckBox&>(form->AddCheckBox({0, 30, 100, 24}));
  auto& ok = static_cast<headless::Button&>(form->AddButton({0, 60, 100, 24}));
  auto& other = static_cast<headless::Button&>(form->AddButton({0, 90, 100, 24}));
  forms::TextBox& text = form->AddTextBox({0, 120, 100, 22});
  std::vector<std::string> log;
  combo.OnChange([&](int i) { log.push_back("combo " + std::to_string(i)); });
  check.OnToggle([&] { log.push_back(check.Checked() ? "checked" : "cleared"); });
  ok.OnClick([&] { log.push_back("ok"); });
  other.OnClick([&] { log.push_back("other"); });
  text.OnKeyDown([&](int k, int) { log.push_back("text " + std::to_string(k)); });
  form->OnKeyDown([&](int k, int) { log.push_back("form " + std::to_string(k)); });
  combo.AddItem("а");
  combo.AddItem("б");
  form->Show();

  combo.Choose(1);
  combo.Choose(2);  // outside the list
  check.Click();
  check.Click();
  EXPECT_TRUE(other.Click());
  text.Focus();
  fe.PushKey(13);  // no default button yet: the text box has it
  fe.PushAction([&] { form->SetDefaultButton(&ok); });
  fe.PushKey(13);
  fe.PushKey(13, 1);  // Shift+Enter is no press
  fe.PushAction([&] { form->Focus(); });
  fe.PushKey(13);
  fe.PushAction([&] { ok.SetEnabled(false); });
  fe.PushKey(13);
  fe.PushAction([&] {
    ok.SetEnabled(true);
    ok.SetVisible(false);
  });
  fe.PushKey(13);
  while (fe.PendingEvents() > 0 && fe.PumpEvents()) {
  }
  EXPECT_EQ(combo.Selected(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"combo 1", "checked", "cleared", "other", "text 13", "ok", "text 13",
                                           "ok"}));
  // Nothing on a disabled form, nor from disabled controls.
  log.clear();
  ok.SetVisible(true);
  combo.SetEnabled(false);
  combo.Choose(0);
  check.SetEnabled(false);
  check.Click();
  form->SetEnabled(false);
  EXPECT_FALSE(other.Click());
  EXPECT_FALSE(check.Checked());
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace mv
