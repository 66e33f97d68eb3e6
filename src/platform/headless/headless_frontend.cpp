/*
 * Keeps forms, controls and menus as plain state and drives them from a queue of scripted steps
 * and a clock that moves only when told to. Each PumpEvents call fires one timer or takes one
 * step. A queued step looks up the active form through the order in which forms were shown, then
 * goes through Key, Choose or RequestClose, which run the handlers the program has set. Forms
 * register on construction so that the pump can find their timers.
 */
#include "platform/headless/headless_frontend.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/text.h"

namespace mv::headless {

// ---- Label ----

bool Label::Click() {
  // A refused click returns false; an accepted one returns true even if no handler is set.
  if (!visible_ || (owner_ != nullptr && !owner_->Enabled())) return false;
  if (on_click_) on_click_();
  return true;
}

// ---- RichTextBox ----

std::string RichTextBox::Text() const {
  std::string all;
  for (const Run& r : runs_) all += r.text;
  return all;
}

std::size_t RichTextBox::Length() const {
  std::size_t n = 0;
  for (const Run& r : runs_) n += text::Length(r.text);
  return n;
}

// The attributes are fixed at append time, so a later change of the selection leaves earlier runs
// alone. "ab" then "cd" with equal attributes make one run "abcd"; turning bold on before "ef"
// starts a second run.
void RichTextBox::Append(const std::string& text) {
  if (text.empty()) return;
  if (!runs_.empty() && runs_.back().attrs == sel_) {
    runs_.back().text += text;
  } else {
    runs_.push_back(Run{text, sel_});
  }
}

// ---- Focusable controls ----

template <class Base>
void FocusableControl<Base>::SetVisible(bool on) {
  visible_ = on;
  // A hidden control cannot keep the focus.
  if (!on && owner_.FocusedControl() == this) owner_.SetFocused(nullptr);
}

template <class Base>
void FocusableControl<Base>::Focus() {
  // As in a real window, a hidden control cannot take the focus.
  if (visible_) owner_.SetFocused(this);
}

template <class Base>
bool FocusableControl<Base>::HasFocus() const {
  return owner_.FocusedControl() == this;
}

// The template's members are defined in this file, so each base needs an instantiation here; a new
// kind of focusable control without one would fail to link.
template class FocusableControl<forms::TextBox>;
template class FocusableControl<forms::ListBox>;
template class FocusableControl<forms::PictureBox>;
template class FocusableControl<forms::Panel>;

forms::Label& Panel::AddLabel(forms::Rect r) {
  labels_.push_back(std::make_unique<Label>(r, &owner_));
  return *labels_.back();
}

// Destroys the label, so references to it dangle afterwards. A label that is not in this panel is
// ignored.
void Panel::RemoveLabel(forms::Label& l) {
  std::erase_if(labels_, [&](const std::unique_ptr<Label>& p) { return p.get() == &l; });
}

// An index outside the list clears the selection and no handler runs. With three lines,
// SetSelected(3) gives -1, while Click(3) leaves the selection as it was.
void ListBox::SetSelected(int i) {
  selected_ = (i >= 0 && static_cast<std::size_t>(i) < items_.size()) ? i : -1;
}

void ListBox::Click(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) return;
  selected_ = i;
  if (on_click_) on_click_(i);
}

PictureBox::PictureBox(Form& owner, forms::Rect r)
    : FocusableControl(owner, r), image_(std::make_unique<Surface>(r.width, r.height)) {}

PictureBox::~PictureBox() = default;

// The flag stops recursion: a handler that draws through Image() comes back here and would
// otherwise call itself without end.
void PictureBox::BeforeShow() {
  if (!before_show_ || in_before_show_) return;
  in_before_show_ = true;
  before_show_();
  in_before_show_ = false;
}

void PictureBox::SetBounds(forms::Rect r) {
  // Runs before the change, so the handler still sees the old bounds and image size.
  BeforeShow();
  bounds_ = r;
  image_->Resize(r.width, r.height);
}

void PictureBox::MouseUp(int button, int shift) {
  if (!visible_ || !owner_.Enabled()) return;
  if (on_mouse_up_) on_mouse_up_(button, shift);
}

// The handler runs even when line i was already selected; SetSelected never runs it.
void ComboBox::Choose(int i) {
  if (!enabled_ || !visible_ || !owner_.Enabled()) return;
  if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) return;
  selected_ = i;
  if (on_change_) on_change_(i);
}

void CheckBox::Click() {
  if (!enabled_ || !visible_ || !owner_.Enabled()) return;
  // Flipped first, so the handler reads the new state.
  checked_ = !checked_;
  if (on_toggle_) on_toggle_();
}

bool Button::Click() {
  if (!enabled_ || !visible_ || !owner_.Enabled()) return false;
  if (on_click_) on_click_();
  return true;
}

// ---- Menus ----

bool MenuEntry::Choose() {
  if (!enabled_ || !visible_ || !menu_.Enabled() || !menu_.Owner().Enabled()) return false;
  if (handler_) handler_();
  return true;
}

forms::MenuEntry& Menu::AddEntry(const std::string& caption, std::function<void()> handler) {
  entries_.push_back(std::make_unique<MenuEntry>(*this, caption, std::move(handler)));
  return *entries_.back();
}

// Compares current captions, so an entry renamed through SetCaption is found by its new name only.
// Among equal captions the first added wins.
MenuEntry* Menu::Find(const std::string& caption) const {
  for (const auto& e : entries_) {
    if (e->Caption() == caption) return e.get();
  }
  return nullptr;
}

// ---- Timer ----

void Timer::Arm() {
  deadline_ = fe_.NowMs() + std::max(interval_, 0);
  ++arms_;
}

// Restarts the countdown of a running timer: armed at 0 with 100 ms, then set to 200 ms at time
// 40, it is due at 240.
void Timer::SetInterval(int ms) {
  interval_ = ms;
  if (enabled_) Arm();
}

void Timer::SetEnabled(bool on) {
  // Enabling a running timer keeps its deadline; only the change from off to on arms it, so this
  // test must precede the assignment.
  if (on && !enabled_) Arm();
  enabled_ = on;
}

void Timer::Fire() {
  // The next tick counts from this one, as a window timer's does; a
  // handler that disables the timer simply stops it.
  deadline_ = fe_.NowMs() + std::max(interval_, 1);
  // Runs last, so a handler that pumps events does not find this same tick still due, and a new
  // interval set in it stands. The minimum of 1 above matters too: with interval 0 the timer would
  // stay due at the same instant and PumpEvents would never reach the script.
  if (on_tick_) on_tick_();
}

// ---- Form ----

Form::Form(Frontend& fe, forms::Rect r) : fe_(fe), bounds_(r) { fe_.Register(this); }

Form::~Form() { fe_.Unregister(this); }

void Form::Show() {
  // Must be read before the form is marked visible and moved to the end of the order; showing the
  // form that is already active then raises no activation.
  const bool was_active = fe_.ActiveForm() == this;
  visible_ = true;
  fe_.Shown(this);
  if (!was_active && on_activate_) on_activate_();
}

void Form::Activate() {
  if (!visible_) return;
  fe_.Shown(this);
  if (on_activate_) on_activate_();
}

// The form keeps its place in the shown order and ActiveForm skips it, so the form shown before it
// becomes active without its activation handler running.
void Form::Hide() { visible_ = false; }

forms::Label& Form::AddLabel(forms::Rect r) {
  auto c = std::make_unique<Label>(r, this);
  // The reference is taken before the move because controls_ holds base pointers. The control
  // stays at its heap address as the vector grows, so the reference is good for the form's
  // lifetime.
  Label& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::RichTextBox& Form::AddRichText(forms::Rect r) {
  auto c = std::make_unique<RichTextBox>(r);
  RichTextBox& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::TextBox& Form::AddTextBox(forms::Rect r) {
  auto c = std::make_unique<TextBox>(*this, r);
  TextBox& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::Timer& Form::AddTimer() {
  timers_.push_back(std::make_unique<Timer>(fe_));
  return *timers_.back();
}

forms::ListBox& Form::AddListBox(forms::Rect r) {
  auto c = std::make_unique<ListBox>(*this, r);
  ListBox& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::PictureBox& Form::AddPictureBox(forms::Rect r) {
  auto c = std::make_unique<PictureBox>(*this, r);
  PictureBox& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::ComboBox& Form::AddComboBox(forms::Rect r) {
  auto c = std::make_unique<ComboBox>(*this, r);
  ComboBox& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::CheckBox& Form::AddCheckBox(forms::Rect r) {
  auto c = std::make_unique<CheckBox>(*this, r);
  CheckBox& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::Button& Form::AddButton(forms::Rect r) {
  auto c = std::make_unique<Button>(*this, r);
  Button& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::Panel& Form::AddPanel(forms::Rect r) {
  auto c = std::make_unique<Panel>(*this, r);
  Panel& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::Frame& Form::AddFrame(forms::Rect r, const std::string& caption) {
  auto c = std::make_unique<Frame>(r, caption);
  Frame& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

forms::Menu& Form::AddMenu(const std::string& title) {
  menus_.push_back(std::make_unique<Menu>(*this, title));
  return *menus_.back();
}

MenuEntry* Form::FindMenuEntry(const std::string& title, const std::string& caption) const {
  for (const auto& m : menus_) {
    // Only the first menu with this title is searched.
    if (m->Title() == title) return m->Find(caption);
  }
  return nullptr;
}

void Form::SetFocused(FocusTarget* c) {
  if (c == focused_) return;
  FocusTarget* old = focused_;
  // Set before either handler runs, so both see the new focus.
  focused_ = c;
  if (old != nullptr) old->FocusChanged(false);
  // The lost-focus handler may itself have moved the focus on.
  if (c != nullptr && focused_ == c) c->FocusChanged(true);
}

void Form::Key(int key, int shift) {
  if (!enabled_) return;
  // The key ends here even if the button refuses the click. Enter with a shift state goes on to
  // the focused control.
  if (key == keys::kReturn && shift == 0 && default_ != nullptr) {
    default_->Click();
    return;
  }
  if (focused_ != nullptr && focused_->Shown()) {
    // A focused control without a key handler swallows the key; the form's handler does not get
    // it.
    focused_->DeliverKey(key, shift);
  } else if (on_key_) {
    on_key_(key, shift);
  }
}

// Only asks; hiding or destroying the form is left to the caller.
bool Form::RequestClose() { return on_close_ ? on_close_() : true; }

// ---- Frontend ----

Frontend::~Frontend() = default;

std::unique_ptr<forms::Form> Frontend::CreateForm(forms::Rect r) {
  return std::make_unique<Form>(*this, r);
}

forms::BoxAnswer Frontend::MessageBox(const std::string& text, const std::string& title,
                                      forms::BoxButtons buttons, forms::BoxIcon icon) {
  boxes_.push_back(Box{text, title, buttons, icon});
  if (!box_answers_.empty()) {
    forms::BoxAnswer a = box_answers_.front();
    box_answers_.pop_front();
    return a;
  }
  return buttons == forms::BoxButtons::Ok ? forms::BoxAnswer::Ok : forms::BoxAnswer::No;
}

// Both lists hold raw pointers, so a dying form must leave both.
void Frontend::Unregister(Form* f) {
  std::erase(forms_, f);
  std::erase(shown_order_, f);
}

void Frontend::Shown(Form* f) {
  // Erasing first keeps each form in the list once: showing A, B, A leaves B, A.
  std::erase(shown_order_, f);
  shown_order_.push_back(f);
}

Form* Frontend::ActiveForm() const {
  for (auto it = shown_order_.rbegin(); it != shown_order_.rend(); ++it) {
    if ((*it)->Visible()) return *it;
  }
  return nullptr;
}

void Frontend::PushKey(int key, int shift) {
  // The active form is looked up when the step runs, not when it is queued, so earlier steps may
  // change which form gets the key.
  script_.push_back([this, key, shift] {
    if (Form* f = ActiveForm()) f->Key(key, shift);
  });
}

void Frontend::PushType(const std::string& text) {
  script_.push_back([this, text] {
    Form* f = ActiveForm();
    // Replaces the whole text without running key handlers; nothing happens unless a text box has
    // the focus.
    if (f != nullptr && f->Focused() != nullptr) f->Focused()->SetText(text);
  });
}

void Frontend::PushClose() {
  script_.push_back([this] {
    Form* f = ActiveForm();
    // A disabled window takes no input, its close box included.
    if (f != nullptr && !f->Enabled()) return;
    // With no visible form left, the close quits at once.
    if (f == nullptr || f->RequestClose()) quitting_ = true;
  });
}

void Frontend::PushMenu(const std::string& title, const std::string& caption) {
  script_.push_back([this, title, caption] {
    if (Form* f = ActiveForm()) {
      if (MenuEntry* e = f->FindMenuEntry(title, caption)) e->Choose();
    }
  });
}

void Frontend::PushAction(std::function<void()> action) {
  script_.push_back(std::move(action));
}

Timer* Frontend::EarliestTimer(bool due_only) const {
  Timer* best = nullptr;
  for (Form* f : forms_) {
    for (const auto& t : f->Timers()) {
      if (!t->Enabled()) continue;
      if (due_only && t->Deadline() > now_) continue;
      // The strict comparison settles ties by creation order, forms first and then their timers.
      // Timers of hidden forms count too.
      if (best == nullptr || t->Deadline() < best->Deadline()) best = t.get();
    }
  }
  return best;
}

bool Frontend::PumpEvents() {
  if (quitting_) return false;
  // Due timers go before the script, one per call.
  if (Timer* t = EarliestTimer(true)) {
    t->Fire();
    return !quitting_;
  }
  // If no timer is enabled, the script goes on despite the hold, since nothing else could end the
  // pause.
  if (!script_.empty() && hold_ && hold_()) {
    // The game waits out a pause: its timer (or an earlier one) comes first.
    if (Timer* t = EarliestTimer(false)) {
      now_ = std::max(now_, t->Deadline());
      t->Fire();
      return !quitting_;
    }
  }
  if (!script_.empty()) {
    idle_since_ = now_;
    // Taken off the queue before it runs: a step that pumps events itself would otherwise run
    // again from within.
    auto step = std::move(script_.front());
    script_.pop_front();
    ++steps_taken_;
    step();
    return !quitting_;
  }
  // Only timers are left; idle virtual time is capped.
  Timer* t = EarliestTimer(false);
  // Measured from the last scripted step. With the default limit of 3,600,000 ms and a last step
  // at 5,000, a tick due at 3,605,000 still fires and one due a millisecond later ends the run.
  if (t != nullptr && t->Deadline() - idle_since_ <= idle_limit_) {
    now_ = std::max(now_, t->Deadline());
    t->Fire();
    return !quitting_;
  }
  // Nothing will ever happen again: end every wait instead of hanging.
  exhausted_ = true;
  quitting_ = true;
  return false;
}

}  // namespace mv::headless
