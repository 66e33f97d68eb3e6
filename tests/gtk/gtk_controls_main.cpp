// The shared control behaviour on the GTK forms, on a real X server (CTest
// runs it under xvfb-run).  Without a display every check is skipped.
#include <gtkmm.h>

#include "gtk/control_checks.h"
#include "platform/gtk/gtk_frontend.h"

namespace mv {
namespace {

std::unique_ptr<gtk::Frontend> g_fe;

// Only called once SetUp has seen a display.
gtk::Frontend& Fe() { return *g_fe; }

// Runs everything GTK has queued: realising, focus moves, redraws.
void Settle() {
  // Bounded: a redraw can queue another, but never without end.
  for (int i = 0; i < 10000 && Gtk::Main::events_pending(); ++i) Gtk::Main::iteration(false);
}

class GtkControls : public testing::Test {
 protected:
  void SetUp() override {
    if (!g_fe) GTEST_SKIP() << "no display";
  }
};

#define TEST_GTK(Name, Check) \
  TEST_F(GtkControls, Name) { formcheck::Check(Fe(), Settle); }
TEST_GTK(FormAndLabel, CheckFormAndLabel)
TEST_GTK(RichText, CheckRichText)
TEST_GTK(FocusAndTextBox, CheckFocusAndTextBox)
TEST_GTK(ListBox, CheckListBox)
TEST_GTK(PictureBox, CheckPictureBox)
TEST_GTK(Menus, CheckMenus)
TEST_GTK(ComboBox, CheckComboBox)
TEST_GTK(CheckBoxAndButton, CheckCheckBoxAndButton)
TEST_GTK(Timer, CheckTimer)
TEST_GTK(LabelFontAndActivation, CheckLabelFontAndActivation)
TEST_GTK(Panel, CheckPanel)

// The event box around the label with this caption, in window w.
Gtk::Widget* LabelBox(Gtk::Widget& w, const std::string& caption) {
  if (auto* box = dynamic_cast<Gtk::EventBox*>(&w)) {
    if (auto* l = dynamic_cast<Gtk::Label*>(box->get_child()); l != nullptr && l->get_text() == caption)
      return box;
  }
  if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
    for (Gtk::Widget* child : c->get_children())
      if (Gtk::Widget* found = LabelBox(*child, caption)) return found;
  }
  return nullptr;
}

// A left click on the label: pressed and let go inside it.
void ClickLabel(forms::Label& l) {
  const std::string caption = l.Caption();
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
    Gtk::Widget* box = LabelBox(*w, caption);
    if (box == nullptr) continue;
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* e = gdk_event_new(type);
      e->button.window = GDK_WINDOW(g_object_ref(w->get_window()->gobj()));
      e->button.send_event = TRUE;
      e->button.time = GDK_CURRENT_TIME;
      e->button.button = 1;
      e->button.x = 3;
      e->button.y = 3;
      gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_widget_event(box->gobj(), e);
      gdk_event_free(e);
    }
    return;
  }
  ADD_FAILURE() << "no label " << caption;
}

// Makes the window whose title is the form's the active one, as the window
// system does, and waits (a bounded while) for GTK to hear of it.
void MakeActive(forms::Form& f) {
  Gtk::Window* w = nullptr;
  for (Gtk::Window* t : Gtk::Window::list_toplevels())
    if (t->get_visible() && t->get_title() == f.Caption()) w = t;
  ASSERT_NE(w, nullptr);
  w->present();
  for (int i = 0; i < 300 && !w->is_active(); ++i) {
    Settle();
    g_usleep(10000);
  }
  Settle();
  EXPECT_TRUE(w->is_active()) << f.Caption();
}

formcheck::UserActs GtkUser() {
  formcheck::UserActs u;
  u.clickLabel = ClickLabel;
  // The box answers itself from inside its own wait.
  u.answerNextBox = [] {
    Glib::signal_timeout().connect_once(
        [] {
          for (Gtk::Window* w : Gtk::Window::list_toplevels())
            if (auto* d = dynamic_cast<Gtk::Dialog*>(w); d != nullptr && d->get_visible())
              d->response(Gtk::RESPONSE_OK);
        },
        50);
  };
  u.backFromBox = MakeActive;
  u.chooseAgain = MakeActive;
  return u;
}

TEST_F(GtkControls, LabelClickAndFrame) { formcheck::CheckLabelClickAndFrame(Fe(), Settle, GtkUser()); }
TEST_F(GtkControls, ActivationRule) { formcheck::CheckActivationRule(Fe(), Settle, GtkUser()); }

// The user closes the window while a nested wait runs: the wait unwinds
// first, and only then is the close handler asked, from the main loop.
TEST_F(GtkControls, ACloseDuringAWaitIsAskedAboutAfterTheWaitUnwinds) {
  // A front end of its own: this one ends quitting.
  int argc = 0;
  char** argv = nullptr;
  auto own = gtk::Frontend::Create(argc, argv);
  ASSERT_TRUE(own);
  gtk::Frontend& fe = *own;
  auto form = fe.CreateForm({0, 0, 100, 100});
  std::vector<std::string> log;
  forms::Timer& start = form->AddTimer();
  forms::Timer& close = form->AddTimer();
  start.SetInterval(1);
  close.SetInterval(1);
  start.OnTick([&] {
    start.SetEnabled(false);
    close.SetEnabled(true);
    log.push_back("wait");
    for (int i = 0; i < 100000 && fe.PumpEvents(); ++i) {
    }
    log.push_back(fe.Quitting() ? "wait unwound" : "wait ran out");
  });
  close.OnTick([&] {
    close.SetEnabled(false);
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
      if (w->get_visible()) w->close();  // as the window manager's close box does
    }
  });
  int asks = 0;
  form->OnCloseRequest([&] {
    log.push_back(fe.Quitting() ? "asked while quitting" : "asked");
    // The first time the user thinks better of it.
    if (++asks == 1) {
      close.SetEnabled(true);
      return false;
    }
    return true;
  });
  form->Show();
  start.SetEnabled(true);
  fe.Run(*form);
  EXPECT_EQ(log, (std::vector<std::string>{"wait", "wait unwound", "asked", "asked"}));
  EXPECT_TRUE(fe.Quitting());
}

// The window whose title is `title`.
Gtk::Window* Toplevel(const std::string& title) {
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
    if (w->get_title() == title) return w;
  }
  return nullptr;
}

// A key press as the X server would deliver it to the window.
void Press(Gtk::Window& w, int keycode, guint keyval, guint state) {
  GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
  e->key.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
  e->key.send_event = TRUE;
  e->key.time = GDK_CURRENT_TIME;
  e->key.hardware_keycode = static_cast<guint16>(keycode);
  e->key.keyval = keyval;
  e->key.state = state;
  gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(e);
  gdk_event_free(e);
  Settle();
}

// Keys reach the game before GTK's own handling, by hardware keycode: Tab
// does not move the focus, F10 does not open the menu, a Cyrillic symbol on
// the Q key is Q, and a text box still gets what is typed into it.
TEST_F(GtkControls, KeysReachTheGameBeforeGtk) {
  auto form = Fe().CreateForm({0, 0, 200, 200});
  form->SetCaption("клавиши");
  forms::PictureBox& pic = form->AddPictureBox({0, 0, 50, 50});
  forms::TextBox& box = form->AddTextBox({0, 60, 100, 22});
  form->AddMenu("Игра").AddEntry("Новая игра", [] {});
  std::vector<int> got;
  pic.OnKeyDown([&](int k, int s) { got.push_back(k + 500 * s); });
  box.OnKeyDown([&](int k, int s) { got.push_back(-(k + 500 * s)); });
  form->OnKeyDown([&](int k, int s) { got.push_back(100000 + k + 500 * s); });
  form->Show();
  Settle();
  Gtk::Window* w = Toplevel("клавиши");
  ASSERT_NE(w, nullptr);
  pic.Focus();
  Settle();
  Press(*w, 23, GDK_KEY_Tab, 0);
  EXPECT_TRUE(pic.HasFocus());
  Press(*w, 76, GDK_KEY_F10, 0);
  Press(*w, 24, GDK_KEY_Cyrillic_shorti, 0);
  Press(*w, 84, GDK_KEY_5, GDK_SHIFT_MASK);        // Shift+keypad 5, Num Lock off
  Press(*w, 84, GDK_KEY_KP_5, GDK_MOD2_MASK);      // keypad 5, Num Lock on
  Press(*w, 11, GDK_KEY_quotedbl, GDK_SHIFT_MASK);  // Shift+2 in the Russian layout
  EXPECT_EQ(got, (std::vector<int>{9, 121, 'Q', 512, 101, 550}));
  got.clear();

  box.Focus();
  Settle();
  Press(*w, 38, GDK_KEY_a, 0);
  Press(*w, 36, GDK_KEY_Return, 0);
  EXPECT_EQ(box.Text(), "a");
  EXPECT_EQ(got, (std::vector<int>{-'A', -13}));
  got.clear();

  form->Focus();
  Settle();
  Press(*w, 65, GDK_KEY_space, GDK_CONTROL_MASK);
  form->SetEnabled(false);
  Press(*w, 65, GDK_KEY_space, 0);
  EXPECT_EQ(got, (std::vector<int>{100000 + 32 + 1000}));
}

// Enter presses the form's default button, from its text box too; a form
// without a key handler of its own leaves the other keys to GTK.
TEST_F(GtkControls, EnterPressesTheDefaultButton) {
  auto form = Fe().CreateForm({0, 0, 200, 200});
  form->SetCaption("кнопка");
  forms::TextBox& box = form->AddTextBox({0, 0, 100, 22});
  forms::Button& ok = form->AddButton({0, 40, 100, 24});
  int pressed = 0;
  ok.OnClick([&] { ++pressed; });
  form->SetDefaultButton(&ok);
  form->Show();
  Settle();
  Gtk::Window* w = Toplevel("кнопка");
  ASSERT_NE(w, nullptr);
  box.Focus();
  Settle();
  Press(*w, 38, GDK_KEY_a, 0);
  Press(*w, 36, GDK_KEY_Return, 0);
  EXPECT_EQ(box.Text(), "a");
  EXPECT_EQ(pressed, 1);
  ok.SetEnabled(false);
  Press(*w, 36, GDK_KEY_Return, 0);
  EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace mv

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  mv::g_fe = mv::gtk::Frontend::Create(argc, argv);
  const int rc = RUN_ALL_TESTS();
  mv::g_fe.reset();
  return rc;
}
