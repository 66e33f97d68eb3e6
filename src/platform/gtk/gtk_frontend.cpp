#include "platform/gtk/gtk_frontend.h"

#include <gtkmm.h>

#include <cstdio>
#include <map>
#include <vector>

#include "platform/keys.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace mv::gtk {

namespace {

class FrontendImpl;
class FormImpl;
class ButtonImpl;

std::string Hex(forms::Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// The window fonts the game names, as the fonts we ship with.
std::string FontFamily(const std::string& name) {
  if (name == "Fixedsys" || name == "Courier New" || name == "Terminal") return "DejaVu Sans Mono";
  if (name == "Arial" || name == "MS Sans Serif" || name.empty()) return "DejaVu Sans";
  return name;
}

void SetCss(Gtk::Widget& w, Glib::RefPtr<Gtk::CssProvider>& provider, const std::string& css) {
  if (!provider) {
    provider = Gtk::CssProvider::create();
    w.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  try {
    provider->load_from_data(css);
  } catch (const Glib::Error&) {
    // A style we made ourselves; a failure only loses the colour.
  }
}

// What the form needs of a control that can hold the focus.
class FocusTarget {
 public:
  virtual ~FocusTarget() = default;
  // A key while the control has the focus; true when GTK must not see it.
  virtual bool DeliverKey(const keys::Key& k) = 0;
  virtual void FocusChanged(bool got) = 0;
};

// ---- Form ----

class FormImpl : public forms::Form {
 public:
  FormImpl(FrontendImpl& fe, forms::Rect r);
  ~FormImpl() override;

  void SetCaption(const std::string& text) override { window_.set_title(text); }
  std::string Caption() const override { return window_.get_title(); }
  void Show() override;
  void Hide() override { window_.hide(); }
  bool Visible() const override { return window_.get_visible(); }
  forms::Label& AddLabel(forms::Rect r) override;
  forms::RichTextBox& AddRichText(forms::Rect r) override;
  forms::TextBox& AddTextBox(forms::Rect r) override;
  forms::Timer& AddTimer() override;
  forms::ListBox& AddListBox(forms::Rect r) override;
  forms::PictureBox& AddPictureBox(forms::Rect r) override;
  forms::ComboBox& AddComboBox(forms::Rect r) override;
  forms::CheckBox& AddCheckBox(forms::Rect r) override;
  forms::Button& AddButton(forms::Rect r) override;
  forms::Panel& AddPanel(forms::Rect r) override;
  forms::Frame& AddFrame(forms::Rect r, const std::string& caption) override;
  void SetDefaultButton(forms::Button* b) override;
  forms::Menu& AddMenu(const std::string& title) override;
  void Focus() override { window_.unset_focus(); }
  void SetEnabled(bool on) override {
    enabled_ = on;
    fixed_.set_sensitive(on);
    menubar_.set_sensitive(on);
  }
  bool Enabled() const override { return enabled_; }
  void OnKeyDown(forms::KeyHandler h) override { on_key_ = std::move(h); }
  void OnCloseRequest(std::function<bool()> h) override { on_close_ = std::move(h); }
  // Activation: on Show, and when the window manager makes it active again.
  void OnActivate(std::function<void()> h) override { on_activate_ = std::move(h); }
  void SetOwner(forms::Form& owner) override {
    if (auto* o = dynamic_cast<FormImpl*>(&owner)) window_.set_transient_for(o->Window());
  }

  Gtk::Window& Window() { return window_; }
  bool RequestClose() { return on_close_ ? on_close_() : true; }
  // Places a control's widget at its pixel position.
  void Place(Gtk::Widget& w, forms::Rect r) {
    w.set_size_request(std::max(r.width, 1), std::max(r.height, 1));
    fixed_.put(w, r.left, r.top);
  }
  void Move(Gtk::Widget& w, forms::Rect r) {
    w.set_size_request(std::max(r.width, 1), std::max(r.height, 1));
    fixed_.move(w, r.left, r.top);
  }
  // Put again, the widget is the fixed area's last child and is drawn (and
  // its windows stacked) above the others.
  void Raise(Gtk::Widget& w, forms::Rect r) {
    fixed_.remove(w);
    Place(w, r);
  }
  void Register(Gtk::Widget& w, FocusTarget* t) { targets_[&w] = t; }
  // The area the controls are placed on.
  Gtk::Fixed& Area() { return fixed_; }
  bool HasFocus(const Gtk::Widget& w) const { return window_.get_focus() == &w; }

 private:
  bool KeyPress(GdkEventKey* e);
  void FocusMoved(Gtk::Widget* w);

  FrontendImpl& fe_;
  Gtk::Window window_;
  Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::MenuBar menubar_;
  Gtk::Fixed fixed_;
  bool enabled_ = true;
  std::vector<std::unique_ptr<forms::Control>> controls_;
  std::vector<std::unique_ptr<forms::Timer>> timers_;
  std::vector<std::unique_ptr<forms::Menu>> menus_;
  std::map<const Gtk::Widget*, FocusTarget*> targets_;
  FocusTarget* focused_ = nullptr;
  ButtonImpl* default_ = nullptr;
  bool quiet_focus_ = false;
  sigc::connection focus_conn_, close_conn_;
  forms::KeyHandler on_key_;
  std::function<bool()> on_close_;
  std::function<void()> on_activate_;
  sigc::connection active_conn_;
};

// ---- Front end ----

class FrontendImpl : public Frontend {
 public:
  FrontendImpl() : start_(g_get_monotonic_time()) {}
  std::unique_ptr<forms::Form> CreateForm(forms::Rect r) override {
    return std::make_unique<FormImpl>(*this, r);
  }
  forms::BoxAnswer MessageBox(const std::string& text, const std::string& title,
                              forms::BoxButtons buttons, forms::BoxIcon icon) override;
  void Beep() override {
    if (auto d = Gdk::Display::get_default()) d->beep();
  }
  bool PumpEvents() override {
    if (quitting_) return false;
    ++depth_;
    Glib::MainContext::get_default()->iteration(true);
    --depth_;
    return !quitting_;
  }
  bool Quitting() const override { return quitting_; }
  std::int64_t NowMs() const override { return (g_get_monotonic_time() - start_) / 1000; }
  void Run(forms::Form& main) override;

  // The user asks to close a window.
  void CloseRequested(FormImpl* f) {
    pending_close_ = f;
    // Inside a wait the question cannot be asked: unwind every wait first.
    if (depth_ > 0) {
      quitting_ = true;
      close_unwinding_ = true;
    }
  }
  // Notes that f is the active one of our forms; true when another one was
  // (or none), which makes this an activation.
  bool TakeActivation(FormImpl* f) {
    if (activated_ == f) return false;
    activated_ = f;
    return true;
  }
  void FormGone(FormImpl* f) {
    if (activated_ == f) activated_ = nullptr;
    if (pending_close_ == f) pending_close_ = nullptr;
    std::erase(shown_, f);
  }
  void Shown(FormImpl* f) {
    std::erase(shown_, f);
    shown_.push_back(f);
  }
  FormImpl* ActiveForm() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
      if ((*it)->Visible()) return *it;
    }
    return nullptr;
  }

 private:
  gint64 start_;
  bool quitting_ = false;
  bool close_unwinding_ = false;
  int depth_ = 0;
  FormImpl* pending_close_ = nullptr;
  FormImpl* activated_ = nullptr;  // the last of our forms to become active
  std::vector<FormImpl*> shown_;
};

// ---- Controls ----

// Places a widget on a fixed area at its pixel position, or moves it there.
void PlaceOn(Gtk::Fixed& area, Gtk::Widget& w, forms::Rect r) {
  w.set_size_request(std::max(r.width, 1), std::max(r.height, 1));
  area.put(w, r.left, r.top);
}
void MoveOn(Gtk::Fixed& area, Gtk::Widget& w, forms::Rect r) {
  w.set_size_request(std::max(r.width, 1), std::max(r.height, 1));
  area.move(w, r.left, r.top);
}

class LabelImpl : public forms::Label {
 public:
  LabelImpl(FormImpl& f, forms::Rect r);
  // A label on another fixed area (a panel's).  With `clip` its text never
  // reaches past its bounds: a long caption wraps at its width and what
  // falls below its height is cut off, as the console's rows need.
  LabelImpl(Gtk::Fixed& area, forms::Rect r, bool clip) : area_(area), bounds_(r) {
    label_.set_xalign(0);
    label_.set_yalign(0);
    label_.set_line_wrap(true);
    label_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    box_.add(label_);
    label_.show();
    box_.set_visible_window(false);
    // A click is the left button pressed and let go over the label; the
    // event box takes the buttons even without a window of its own to draw.
    box_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    box_.signal_button_press_event().connect([this](GdkEventButton* e) {
      if (e == nullptr || e->button != 1 || !on_click_ || !box_.is_sensitive()) return false;
      pressed_ = true;
      return true;
    });
    box_.signal_button_release_event().connect([this](GdkEventButton* e) {
      if (e == nullptr || e->button != 1 || !pressed_) return false;
      pressed_ = false;
      const Gtk::Allocation a = box_.get_allocation();
      const bool inside = e->x >= 0 && e->y >= 0 && e->x < a.get_width() && e->y < a.get_height();
      // A disabled form's controls are insensitive and take no clicks.
      if (inside && visible_ && box_.is_sensitive() && on_click_) on_click_();
      return true;
    });
    if (clip) {
      // A scrolled window that never scrolls: it keeps the size it is given
      // whatever its child asks for, and shows the child's top-left part.
      clip_ = std::make_unique<Gtk::ScrolledWindow>();
      clip_->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
      clip_->set_shadow_type(Gtk::SHADOW_NONE);
      clip_->set_can_focus(false);
      clip_->add(box_);
      if (auto* vp = dynamic_cast<Gtk::Viewport*>(clip_->get_child())) {
        vp->set_shadow_type(Gtk::SHADOW_NONE);
        SetCss(*vp, clip_css_, "viewport { background-color: transparent; }");
      }
      box_.show();
    }
    PlaceOn(area_, Outer(), r);
    Outer().show();
    Restyle();
  }
  void SetVisible(bool on) override {
    visible_ = on;
    Outer().set_visible(on);
  }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override {
    bounds_ = r;
    MoveOn(area_, Outer(), r);
  }
  forms::Rect Bounds() const override { return bounds_; }
  void SetCaption(const std::string& text) override { label_.set_text(text); }
  std::string Caption() const override { return label_.get_text(); }
  void SetForeColor(forms::Rgb c) override {
    fore_ = c;
    Restyle();
  }
  void SetBackColor(forms::Rgb c) override {
    back_ = c;
    has_back_ = true;
    box_.set_visible_window(true);
    Restyle();
  }
  // The caption's size, and a label that lets what lies under it show.
  void SetFontSize(int points) override {
    font_size_ = std::max(points, 0);
    Restyle();
  }
  int FontSize() const override { return font_size_; }
  void ClearBackColor() override {
    has_back_ = false;
    box_.set_visible_window(false);
    Restyle();
  }
  void SetFont(const std::string& name, int points) override {
    font_ = name;
    points_ = points;
    Restyle();
  }
  void SetRightAligned(bool on) override {
    right_ = on;
    label_.set_xalign(on ? 1.0f : 0.0f);
    label_.set_justify(on ? Gtk::JUSTIFY_RIGHT : Gtk::JUSTIFY_LEFT);
  }
  bool RightAligned() const override { return right_; }
  void OnClick(std::function<void()> h) override { on_click_ = std::move(h); }

 private:
  Gtk::Widget& Outer() { return clip_ ? static_cast<Gtk::Widget&>(*clip_) : box_; }
  void Restyle() {
    std::string css = "label { color: " + Hex(fore_) + ";";
    if (!font_.empty()) css += " font-family: \"" + FontFamily(font_) + "\";";
    // The console names a font with its size; the inventory sets a size alone.
    const int size = points_ > 0 ? points_ : font_size_;
    if (size > 0) css += " font-size: " + std::to_string(size) + "pt;";
    SetCss(label_, label_css_, css + " }");
    SetCss(box_, box_css_, has_back_ ? "* { background-color: " + Hex(back_) + "; }" : "* { }");
  }

  Gtk::Fixed& area_;
  forms::Rect bounds_;
  bool visible_ = true;
  // Goes last: the label and its box leave it before it is destroyed.
  std::unique_ptr<Gtk::ScrolledWindow> clip_;
  Gtk::EventBox box_;
  Gtk::Label label_;
  forms::Rgb fore_{0, 0, 0}, back_{255, 255, 255};
  bool has_back_ = false;
  int font_size_ = 0;
  std::string font_;
  int points_ = 0;
  bool right_ = false;
  bool pressed_ = false;
  std::function<void()> on_click_;
  Glib::RefPtr<Gtk::CssProvider> label_css_, box_css_, clip_css_;
};

// A frame with its caption, placed under the controls made after it; it
// has no window of its own, so clicks pass to what lies inside it.
class FrameImpl : public forms::Frame {
 public:
  FrameImpl(FormImpl& f, forms::Rect r, const std::string& caption);
  void SetVisible(bool on) override {
    visible_ = on;
    frame_.set_visible(on);
  }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override;
  forms::Rect Bounds() const override { return bounds_; }
  void SetCaption(const std::string& text) override { frame_.set_label(text); }
  std::string Caption() const override { return frame_.get_label(); }

 private:
  FormImpl& form_;
  forms::Rect bounds_;
  bool visible_ = true;
  Gtk::Frame frame_;
};

class RichTextImpl : public forms::RichTextBox {
 public:
  RichTextImpl(FormImpl& f, forms::Rect r) : form_(f), bounds_(r) {
    view_.set_editable(false);
    view_.set_cursor_visible(false);
    view_.set_can_focus(false);
    view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    SetCss(view_, css_, "text { background-color: #000000; }");
    scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll_.add(view_);
    view_.show();
    f.Place(scroll_, r);
    scroll_.show();
  }
  void SetVisible(bool on) override {
    visible_ = on;
    scroll_.set_visible(on);
  }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override {
    bounds_ = r;
    form_.Move(scroll_, r);
  }
  forms::Rect Bounds() const override { return bounds_; }
  std::string Text() const override {
    auto buf = view_.get_buffer();
    return buf->get_text(buf->begin(), buf->end(), true);
  }
  std::size_t Length() const override { return text::Length(Text()); }
  void Clear() override { view_.get_buffer()->set_text(""); }
  void Append(const std::string& s) override {
    if (s.empty()) return;
    auto buf = view_.get_buffer();
    buf->insert_with_tag(buf->end(), s, Tag());
    // Keep the newest line in sight.
    auto end = buf->create_mark(buf->end());
    view_.scroll_to(end);
    buf->delete_mark(end);
  }
  void SetSelColor(forms::Rgb c) override { sel_.color = c; }
  void SetSelFont(const std::string& name) override { sel_.font = name; }
  void SetSelBold(bool on) override { sel_.bold = on; }
  void SetSelItalic(bool on) override { sel_.italic = on; }
  const Attrs& Selection() const override { return sel_; }
  void BringToFront() override { form_.Raise(scroll_, bounds_); }

 private:
  // One tag per set of attributes, made when first used.
  Glib::RefPtr<Gtk::TextTag> Tag() {
    const std::string name = Hex(sel_.color) + "|" + sel_.font + (sel_.bold ? "|b" : "|") +
                             (sel_.italic ? "i" : "");
    auto table = view_.get_buffer()->get_tag_table();
    if (auto t = table->lookup(name)) return t;
    auto t = Gtk::TextTag::create(name);
    t->property_foreground() = Hex(sel_.color);
    t->property_family() = FontFamily(sel_.font);
    t->property_size_points() = 9;
    t->property_weight() = sel_.bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL;
    t->property_style() = sel_.italic ? Pango::STYLE_ITALIC : Pango::STYLE_NORMAL;
    table->add(t);
    return t;
  }

  FormImpl& form_;
  forms::Rect bounds_;
  bool visible_ = true;
  Gtk::ScrolledWindow scroll_;
  mutable Gtk::TextView view_;
  Attrs sel_;
  Glib::RefPtr<Gtk::CssProvider> css_;
};

// Focus, keys and visibility shared by the focusable controls.  `outer` is
// the widget placed on the form, `inner` the one that takes the focus.
template <class Base>
class FocusableImpl : public Base, public FocusTarget {
 public:
  FocusableImpl(FormImpl& f, forms::Rect r, Gtk::Widget& outer, Gtk::Widget& inner)
      : form_(f), bounds_(r), outer_(outer), inner_(inner) {}
  void SetVisible(bool on) override {
    visible_ = on;
    outer_.set_visible(on);
  }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override {
    bounds_ = r;
    form_.Move(outer_, r);
  }
  forms::Rect Bounds() const override { return bounds_; }
  void Focus() override {
    if (visible_) inner_.grab_focus();
  }
  bool HasFocus() const override { return form_.HasFocus(inner_); }
  void OnKeyDown(forms::KeyHandler h) override { on_key_ = std::move(h); }
  void OnGotFocus(std::function<void()> h) override { on_got_ = std::move(h); }
  void OnLostFocus(std::function<void()> h) override { on_lost_ = std::move(h); }
  bool DeliverKey(const keys::Key& k) override {
    if (on_key_) on_key_(k.code, k.shift);
    return true;
  }
  void FocusChanged(bool got) override {
    auto& h = got ? on_got_ : on_lost_;
    if (h) h();
  }

 protected:
  // The widgets belong to the derived control and exist only once its own
  // constructor runs: it calls this at its end.
  void Attach() {
    inner_.set_can_focus(true);
    form_.Place(outer_, bounds_);
    outer_.show();
    form_.Register(inner_, this);
  }

  FormImpl& form_;
  forms::Rect bounds_;
  bool visible_ = true;
  Gtk::Widget& outer_;
  Gtk::Widget& inner_;
  forms::KeyHandler on_key_;
  std::function<void()> on_got_, on_lost_;
};

// Keys the text entry itself must see: typing and editing.
bool EntryKeepsKey(int code) {
  return code != keys::kReturn && code != keys::kEscape && code != keys::kTab && code != 0;
}

class TextBoxImpl : public FocusableImpl<forms::TextBox> {
 public:
  TextBoxImpl(FormImpl& f, forms::Rect r) : FocusableImpl(f, r, entry_, entry_) { Attach(); }
  void SetText(const std::string& s) override { entry_.set_text(s); }
  std::string Text() const override { return entry_.get_text(); }
  bool DeliverKey(const keys::Key& k) override {
    FocusableImpl::DeliverKey(k);
    return !EntryKeepsKey(k.code);
  }

 private:
  Gtk::Entry entry_;
};

class ListBoxImpl : public FocusableImpl<forms::ListBox> {
 public:
  ListBoxImpl(FormImpl& f, forms::Rect r) : FocusableImpl(f, r, scroll_, view_) {
    cols_.add(text_);
    store_ = Gtk::ListStore::create(cols_);
    view_.set_model(store_);
    view_.append_column("", text_);
    view_.set_headers_visible(false);
    // Letters are the game's keys, not a search in the list.
    view_.set_enable_search(false);
    scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll_.add(view_);
    view_.show();
    view_.get_selection()->signal_changed().connect([this] {
      if (quiet_ > 0) return;
      const int i = Selected();
      if (i < 0 || !on_click_) return;
      // A click selects inside the tree view's own press handling, which
      // takes the focus after it: the handler runs once that is over, so a
      // focus it hands on stays where it put it.
      pending_.disconnect();
      pending_ = Glib::signal_idle().connect([this, i] {
        if (on_click_) on_click_(i);
        return false;
      });
    });
    Attach();
  }
  ~ListBoxImpl() override { pending_.disconnect(); }
  void Clear() override {
    ++quiet_;
    store_->clear();
    --quiet_;
  }
  void AddItem(const std::string& s) override {
    ++quiet_;
    (*store_->append())[text_] = s;
    --quiet_;
  }
  std::size_t Count() const override { return store_->children().size(); }
  std::string Item(std::size_t i) const override {
    if (i >= Count()) return "";
    Glib::ustring v = store_->children()[static_cast<unsigned>(i)][text_];
    return v;
  }
  int Selected() const override {
    auto it = view_.get_selection()->get_selected();
    if (!it) return -1;
    return store_->get_path(it)[0];
  }
  void SetSelected(int i) override {
    ++quiet_;
    if (i >= 0 && static_cast<std::size_t>(i) < Count()) {
      view_.get_selection()->select(store_->children()[static_cast<unsigned>(i)]);
    } else {
      view_.get_selection()->unselect_all();
    }
    --quiet_;
  }
  void OnClick(std::function<void(int)> h) override { on_click_ = std::move(h); }
  bool DeliverKey(const keys::Key& k) override {
    FocusableImpl::DeliverKey(k);
    // The list moves its own selection with the arrows.
    return !(k.shift == 0 && k.code >= keys::kPrior && k.code <= keys::kDown);
  }

 private:
  Gtk::ScrolledWindow scroll_;
  mutable Gtk::TreeView view_;
  Gtk::TreeModelColumnRecord cols_;
  Gtk::TreeModelColumn<Glib::ustring> text_;
  Glib::RefPtr<Gtk::ListStore> store_;
  int quiet_ = 0;
  std::function<void(int)> on_click_;
  sigc::connection pending_;
};

class PictureBoxImpl : public FocusableImpl<forms::PictureBox> {
 public:
  PictureBoxImpl(FormImpl& f, forms::Rect r)
      : FocusableImpl(f, r, area_, area_), image_(r.width, r.height) {
    area_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      // A repaint the window system asked for lets the owner draw first;
      // one we asked for shows what is already drawn.
      if (!refresh_pending_ && on_paint_) {
        painting_ = true;
        on_paint_();
        painting_ = false;
      }
      refresh_pending_ = false;
      Draw(cr);
      return true;
    });
    // A button let go over the picture: Windows' numbering of the buttons.
    area_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    area_.signal_button_release_event().connect([this](GdkEventButton* e) {
      if (e == nullptr || !on_mouse_up_) return false;
      const int button = e->button == 1 ? 1 : e->button == 3 ? 2 : e->button == 2 ? 4 : 0;
      if (button == 0) return false;
      const int shift = ((e->state & GDK_SHIFT_MASK) != 0 ? 1 : 0) | ((e->state & GDK_CONTROL_MASK) != 0 ? 2 : 0) |
                        ((e->state & GDK_MOD1_MASK) != 0 ? 4 : 0);
      on_mouse_up_(button, shift);
      return true;
    });
    Attach();
  }
  void OnMouseUp(std::function<void(int, int)> h) override { on_mouse_up_ = std::move(h); }
  void SetBounds(forms::Rect r) override {
    BeforeShow();
    FocusableImpl::SetBounds(r);
    image_.Resize(r.width, r.height);
  }
  Surface& Image() override {
    BeforeShow();
    return image_;
  }
  void Refresh() override {
    // Inside the owner's paint the picture is shown right after it: asking
    // for another repaint then would repaint for ever.
    if (painting_) return;
    refresh_pending_ = true;
    area_.queue_draw();
  }
  void OnPaint(std::function<void()> h) override { on_paint_ = std::move(h); }
  void OnBeforeShow(std::function<void()> h) override { before_show_ = std::move(h); }

 private:
  void BeforeShow() {
    if (!before_show_ || in_before_show_) return;
    in_before_show_ = true;
    before_show_();
    in_before_show_ = false;
  }
  // After the owner's paint: what it drew late is made before it shows.
  void Draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    BeforeShow();
    if (image_.Empty()) return;
    const int stride = Cairo::ImageSurface::format_stride_for_width(Cairo::FORMAT_RGB24,
                                                                    image_.Width());
    if (stride != image_.Width() * 4) return;
    auto s = Cairo::ImageSurface::create(reinterpret_cast<unsigned char*>(image_.Data()),
                                         Cairo::FORMAT_RGB24, image_.Width(), image_.Height(),
                                         stride);
    cr->set_source(s, 0, 0);
    cr->paint();
  }

  Gtk::DrawingArea area_;
  Surface image_;
  bool refresh_pending_ = false;
  bool painting_ = false;
  bool in_before_show_ = false;
  std::function<void()> on_paint_;
  std::function<void()> before_show_;
  std::function<void(int, int)> on_mouse_up_;
};

// The table console's panel: an event box with a window of its own, so it
// lies above the map, holding a fixed area for its labels.
class PanelImpl : public FocusableImpl<forms::Panel> {
 public:
  PanelImpl(FormImpl& f, forms::Rect r) : FocusableImpl(f, r, box_, box_) {
    box_.set_visible_window(true);
    area_.set_size_request(std::max(r.width, 1), std::max(r.height, 1));
    box_.add(area_);
    area_.show();
    Attach();
  }
  void SetBounds(forms::Rect r) override {
    FocusableImpl::SetBounds(r);
    area_.set_size_request(std::max(r.width, 1), std::max(r.height, 1));
  }
  void SetBackColor(forms::Rgb c) override {
    SetCss(box_, css_, "* { background-color: " + Hex(c) + "; }");
  }
  forms::Label& AddLabel(forms::Rect r) override {
    labels_.push_back(std::make_unique<LabelImpl>(area_, r, true));
    return *labels_.back();
  }
  void RemoveLabel(forms::Label& l) override {
    // The widget leaves the area as it is destroyed.
    std::erase_if(labels_, [&](const std::unique_ptr<LabelImpl>& p) { return p.get() == &l; });
  }
  std::size_t LabelCount() const override { return labels_.size(); }

 private:
  Gtk::EventBox box_;
  Gtk::Fixed area_;
  std::vector<std::unique_ptr<LabelImpl>> labels_;
  Glib::RefPtr<Gtk::CssProvider> css_;
};

// A control that is a single widget placed on the form, neither a focus
// target nor a key handler of the game's.
template <class Base, class Widget>
class PlacedImpl : public Base {
 public:
  PlacedImpl(FormImpl& f, forms::Rect r) : form_(f), bounds_(r) {}
  void SetVisible(bool on) override {
    visible_ = on;
    widget_.set_visible(on);
  }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override {
    bounds_ = r;
    form_.Move(widget_, r);
  }
  forms::Rect Bounds() const override { return bounds_; }
  void SetEnabled(bool on) override { widget_.set_sensitive(on); }
  bool Enabled() const override { return widget_.get_sensitive(); }

 protected:
  void Attach() {
    form_.Place(widget_, bounds_);
    widget_.show();
  }

  FormImpl& form_;
  forms::Rect bounds_;
  bool visible_ = true;
  mutable Widget widget_;
  int quiet_ = 0;  // the program's own changes are no user events
};

class ComboBoxImpl : public PlacedImpl<forms::ComboBox, Gtk::ComboBoxText> {
 public:
  ComboBoxImpl(FormImpl& f, forms::Rect r) : PlacedImpl(f, r) {
    widget_.signal_changed().connect([this] {
      if (quiet_ > 0) return;
      const int i = Selected();
      if (i >= 0 && on_change_) on_change_(i);
    });
    Attach();
  }
  void Clear() override {
    ++quiet_;
    widget_.remove_all();
    count_ = 0;
    --quiet_;
  }
  void AddItem(const std::string& s) override {
    ++quiet_;
    widget_.append(s);
    ++count_;
    --quiet_;
  }
  std::size_t Count() const override { return count_; }
  std::string Item(std::size_t i) const override {
    if (i >= count_) return "";
    auto model = widget_.get_model();
    Glib::ustring v;
    model->children()[static_cast<unsigned>(i)]->get_value(0, v);
    return v;
  }
  int Selected() const override { return widget_.get_active_row_number(); }
  void SetSelected(int i) override {
    ++quiet_;
    widget_.set_active(i >= 0 && static_cast<std::size_t>(i) < count_ ? i : -1);
    --quiet_;
  }
  void OnChange(std::function<void(int)> h) override { on_change_ = std::move(h); }

 private:
  std::size_t count_ = 0;
  std::function<void(int)> on_change_;
};

class CheckBoxImpl : public PlacedImpl<forms::CheckBox, Gtk::CheckButton> {
 public:
  CheckBoxImpl(FormImpl& f, forms::Rect r) : PlacedImpl(f, r) {
    widget_.signal_toggled().connect([this] {
      if (quiet_ == 0 && on_toggle_) on_toggle_();
    });
    Attach();
  }
  void SetCaption(const std::string& s) override { widget_.set_label(s); }
  std::string Caption() const override { return widget_.get_label(); }
  void SetChecked(bool on) override {
    ++quiet_;
    widget_.set_active(on);
    --quiet_;
  }
  bool Checked() const override { return widget_.get_active(); }
  void OnToggle(std::function<void()> h) override { on_toggle_ = std::move(h); }

 private:
  std::function<void()> on_toggle_;
};

class ButtonImpl : public PlacedImpl<forms::Button, Gtk::Button> {
 public:
  ButtonImpl(FormImpl& f, forms::Rect r) : PlacedImpl(f, r) {
    widget_.signal_clicked().connect([this] { Press(); });
    Attach();
  }
  void SetCaption(const std::string& s) override { widget_.set_label(s); }
  std::string Caption() const override { return widget_.get_label(); }
  void OnClick(std::function<void()> h) override { on_click_ = std::move(h); }
  // Pressed by a click or as the form's default button.
  void Press() {
    if (visible_ && Enabled() && on_click_) on_click_();
  }

 private:
  std::function<void()> on_click_;
};

class TimerImpl : public forms::Timer {
 public:
  ~TimerImpl() override { conn_.disconnect(); }
  void SetInterval(int ms) override {
    interval_ = ms;
    Arm();
  }
  int Interval() const override { return interval_; }
  void SetEnabled(bool on) override {
    if (on == enabled_) return;
    enabled_ = on;
    Arm();
  }
  bool Enabled() const override { return enabled_; }
  void OnTick(std::function<void()> h) override { on_tick_ = std::move(h); }

 private:
  void Arm() {
    conn_.disconnect();
    ++generation_;
    if (!enabled_ || interval_ <= 0) return;
    const int gen = generation_;
    conn_ = Glib::signal_timeout().connect(
        [this, gen] {
          if (on_tick_) on_tick_();
          // The handler may have re-armed or stopped the timer.
          return gen == generation_;
        },
        static_cast<unsigned>(interval_));
  }

  int interval_ = 0;
  bool enabled_ = false;
  int generation_ = 0;
  sigc::connection conn_;
  std::function<void()> on_tick_;
};

class MenuImpl;

class MenuEntryImpl : public forms::MenuEntry {
 public:
  MenuEntryImpl(FormImpl& f, Gtk::Menu& menu, const std::string& caption,
                std::function<void()> h)
      : item_(caption), handler_(std::move(h)) {
    item_.signal_activate().connect([this, &f] {
      if (f.Enabled() && handler_) handler_();
    });
    menu.append(item_);
    item_.show();
  }
  void SetCaption(const std::string& s) override { item_.set_label(s); }
  std::string Caption() const override { return item_.get_label(); }
  void SetEnabled(bool on) override { item_.set_sensitive(on); }
  bool Enabled() const override { return item_.get_sensitive(); }
  void SetVisible(bool on) override { item_.set_visible(on); }
  bool Visible() const override { return item_.get_visible(); }

 private:
  Gtk::MenuItem item_;
  std::function<void()> handler_;
};

class MenuImpl : public forms::Menu {
 public:
  MenuImpl(FormImpl& f, Gtk::MenuBar& bar, const std::string& title) : form_(f), item_(title) {
    item_.set_submenu(menu_);
    bar.append(item_);
    item_.show();
  }
  std::string Title() const override { return item_.get_label(); }
  forms::MenuEntry& AddEntry(const std::string& caption, std::function<void()> h) override {
    entries_.push_back(std::make_unique<MenuEntryImpl>(form_, menu_, caption, std::move(h)));
    return *entries_.back();
  }
  void AddSeparator() override {
    separators_.push_back(std::make_unique<Gtk::SeparatorMenuItem>());
    menu_.append(*separators_.back());
    separators_.back()->show();
  }
  void SetEnabled(bool on) override { item_.set_sensitive(on); }
  bool Enabled() const override { return item_.get_sensitive(); }

 private:
  FormImpl& form_;
  Gtk::MenuItem item_;
  Gtk::Menu menu_;
  std::vector<std::unique_ptr<MenuEntryImpl>> entries_;
  std::vector<std::unique_ptr<Gtk::SeparatorMenuItem>> separators_;
};

// ---- Form ----

FormImpl::FormImpl(FrontendImpl& fe, forms::Rect r) : fe_(fe) {
  window_.set_resizable(false);
  window_.move(r.left, r.top);
  fixed_.set_size_request(r.width, r.height);
  box_.pack_start(menubar_, Gtk::PACK_SHRINK);
  box_.pack_start(fixed_, Gtk::PACK_EXPAND_WIDGET);
  window_.add(box_);
  box_.show();
  fixed_.show();
  // Keys come to us before GTK's own handling (mnemonics, F10, Tab).
  window_.signal_key_press_event().connect(sigc::mem_fun(*this, &FormImpl::KeyPress), false);
  focus_conn_ = window_.signal_set_focus().connect(sigc::mem_fun(*this, &FormImpl::FocusMoved));
  active_conn_ = window_.property_is_active().signal_changed().connect([this] {
    if (!window_.property_is_active().get_value()) return;
    // Only a change from another of our forms counts: coming back from one
    // of our message boxes (or from another program) is no activation.
    if (!fe_.TakeActivation(this)) return;
    fe_.Shown(this);
    if (on_activate_) on_activate_();
  });
  close_conn_ = window_.signal_delete_event().connect([this](GdkEventAny*) {
    // A disabled window takes no input, and the close box is input (the
    // window manager offers it even on an insensitive window).
    if (enabled_) fe_.CloseRequested(this);
    return true;  // the window stays until the program lets it go
  });
}

FormImpl::~FormImpl() {
  fe_.FormGone(this);
  // No focus changes reach controls that are going away: removing a focused
  // widget moves the window's focus while the members are being destroyed.
  focus_conn_.disconnect();
  close_conn_.disconnect();
  active_conn_.disconnect();
  targets_.clear();
  focused_ = nullptr;
  window_.hide();
}

void FormImpl::Show() {
  const bool was_active = fe_.ActiveForm() == this;
  if (!menus_.empty()) menubar_.show();
  // GTK hands a newly shown window's focus to its first focusable control;
  // ours starts with the form itself, and that move is no focus event.
  const bool had_focus = window_.get_focus() != nullptr;
  quiet_focus_ = true;
  window_.show();
  if (!had_focus) window_.unset_focus();
  quiet_focus_ = false;
  window_.present();
  fe_.Shown(this);
  // The window manager's word that the window is active comes later, if at
  // all: this showing is the activation, and that word is none again.
  fe_.TakeActivation(this);
  if (!was_active && on_activate_) on_activate_();
}

forms::Label& FormImpl::AddLabel(forms::Rect r) {
  auto c = std::make_unique<LabelImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

LabelImpl::LabelImpl(FormImpl& f, forms::Rect r) : LabelImpl(f.Area(), r, false) {}

FrameImpl::FrameImpl(FormImpl& f, forms::Rect r, const std::string& caption)
    : form_(f), bounds_(r), frame_(caption) {
  frame_.set_shadow_type(Gtk::SHADOW_ETCHED_IN);
  f.Place(frame_, r);
  frame_.show();
}

void FrameImpl::SetBounds(forms::Rect r) {
  bounds_ = r;
  form_.Move(frame_, r);
}

forms::Frame& FormImpl::AddFrame(forms::Rect r, const std::string& caption) {
  auto c = std::make_unique<FrameImpl>(*this, r, caption);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::Panel& FormImpl::AddPanel(forms::Rect r) {
  auto c = std::make_unique<PanelImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::RichTextBox& FormImpl::AddRichText(forms::Rect r) {
  auto c = std::make_unique<RichTextImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::TextBox& FormImpl::AddTextBox(forms::Rect r) {
  auto c = std::make_unique<TextBoxImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::ListBox& FormImpl::AddListBox(forms::Rect r) {
  auto c = std::make_unique<ListBoxImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::PictureBox& FormImpl::AddPictureBox(forms::Rect r) {
  auto c = std::make_unique<PictureBoxImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::ComboBox& FormImpl::AddComboBox(forms::Rect r) {
  auto c = std::make_unique<ComboBoxImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::CheckBox& FormImpl::AddCheckBox(forms::Rect r) {
  auto c = std::make_unique<CheckBoxImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::Button& FormImpl::AddButton(forms::Rect r) {
  auto c = std::make_unique<ButtonImpl>(*this, r);
  auto& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

void FormImpl::SetDefaultButton(forms::Button* b) { default_ = dynamic_cast<ButtonImpl*>(b); }

forms::Timer& FormImpl::AddTimer() {
  timers_.push_back(std::make_unique<TimerImpl>());
  return *timers_.back();
}

forms::Menu& FormImpl::AddMenu(const std::string& title) {
  menus_.push_back(std::make_unique<MenuImpl>(*this, menubar_, title));
  if (window_.get_visible()) menubar_.show();
  return *menus_.back();
}

bool FormImpl::KeyPress(GdkEventKey* e) {
  if (e == nullptr) return false;
  if (!enabled_) return true;
  keys::Press p;
  p.keycode = e->hardware_keycode;
  p.keysym = e->keyval;
  p.shift = (e->state & GDK_SHIFT_MASK) != 0;
  p.ctrl = (e->state & GDK_CONTROL_MASK) != 0;
  p.alt = (e->state & GDK_MOD1_MASK) != 0;
  p.num_lock = (e->state & GDK_MOD2_MASK) != 0;
  const keys::Key k = keys::Translate(p);
  if (k.code == keys::kReturn && k.shift == 0 && default_ != nullptr) {
    default_->Press();
    return true;
  }
  if (focused_ != nullptr) return focused_->DeliverKey(k);
  // A form without a key handler of its own (a dialog) leaves its keys to
  // GTK: typing, Tab between controls, the arrows in a drop-down list.
  if (!on_key_) return false;
  if (k.code != 0) on_key_(k.code, k.shift);
  return true;
}

void FormImpl::FocusMoved(Gtk::Widget* w) {
  FocusTarget* next = nullptr;
  if (w != nullptr) {
    auto it = targets_.find(w);
    if (it != targets_.end()) next = it->second;
  }
  if (next == focused_) return;
  FocusTarget* old = focused_;
  focused_ = next;
  if (quiet_focus_) return;
  if (old != nullptr) old->FocusChanged(false);
  if (next != nullptr && focused_ == next) next->FocusChanged(true);
}

// ---- Front end ----

forms::BoxAnswer FrontendImpl::MessageBox(const std::string& text, const std::string& title,
                                          forms::BoxButtons buttons, forms::BoxIcon icon) {
  Gtk::MessageType type = Gtk::MESSAGE_OTHER;
  switch (icon) {
    case forms::BoxIcon::None: type = Gtk::MESSAGE_OTHER; break;
    case forms::BoxIcon::Info: type = Gtk::MESSAGE_INFO; break;
    case forms::BoxIcon::Warning: type = Gtk::MESSAGE_WARNING; break;
    case forms::BoxIcon::Error: type = Gtk::MESSAGE_ERROR; break;
    case forms::BoxIcon::Question: type = Gtk::MESSAGE_QUESTION; break;
  }
  const forms::BoxAnswer dismissed = buttons == forms::BoxButtons::Ok       ? forms::BoxAnswer::Ok
                                     : buttons == forms::BoxButtons::YesNo ? forms::BoxAnswer::No
                                                                           : forms::BoxAnswer::Cancel;
  if (quitting_) return dismissed;
  Gtk::MessageDialog d(text, false, type, Gtk::BUTTONS_NONE, true);
  d.set_title(title);
  if (FormImpl* f = ActiveForm()) d.set_transient_for(f->Window());
  if (buttons == forms::BoxButtons::Ok) {
    d.add_button("ОК", Gtk::RESPONSE_OK);
  } else {
    d.add_button("Да", Gtk::RESPONSE_YES);
    d.add_button("Нет", Gtk::RESPONSE_NO);
    if (buttons == forms::BoxButtons::YesNoCancel) d.add_button("Отмена", Gtk::RESPONSE_CANCEL);
  }
  ++depth_;
  const int r = d.run();
  --depth_;
  switch (r) {
    case Gtk::RESPONSE_OK: return forms::BoxAnswer::Ok;
    case Gtk::RESPONSE_YES: return forms::BoxAnswer::Yes;
    case Gtk::RESPONSE_NO: return forms::BoxAnswer::No;
    case Gtk::RESPONSE_CANCEL: return forms::BoxAnswer::Cancel;
    default: return dismissed;
  }
}

void FrontendImpl::Run(forms::Form& main) {
  auto* mainForm = dynamic_cast<FormImpl*>(&main);
  if (mainForm == nullptr) return;
  auto ctx = Glib::MainContext::get_default();
  while (true) {
    if (close_unwinding_) {
      // Every wait has unwound: the close can now be asked about.
      close_unwinding_ = false;
      quitting_ = false;
    }
    if (quitting_) return;
    if (FormImpl* f = pending_close_) {
      pending_close_ = nullptr;
      if (f->RequestClose()) {
        if (f == mainForm) {
          quitting_ = true;
          return;
        }
        f->Hide();
      }
      continue;
    }
    ctx->iteration(true);
  }
}

}  // namespace

std::unique_ptr<Frontend> Frontend::Create(int& argc, char**& argv) {
  if (!gtk_init_check(&argc, &argv)) return nullptr;
  Gtk::Main::init_gtkmm_internals();
  return std::make_unique<FrontendImpl>();
}

}  // namespace mv::gtk
