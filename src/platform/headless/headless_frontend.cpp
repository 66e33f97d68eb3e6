#include "platform/headless/headless_frontend.h"

#include <algorithm>

#include "platform/text.h"

namespace mv::headless {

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

void RichTextBox::Append(const std::string& text) {
  if (text.empty()) return;
  if (!runs_.empty() && runs_.back().attrs == sel_) {
    runs_.back().text += text;
  } else {
    runs_.push_back(Run{text, sel_});
  }
}

// ---- TextBox ----

void TextBox::SetVisible(bool on) {
  visible_ = on;
  // A hidden box cannot keep the focus.
  if (!on && owner_.Focused() == this) owner_.SetFocused(nullptr);
}

void TextBox::Focus() { owner_.SetFocused(this); }

bool TextBox::HasFocus() const { return owner_.Focused() == this; }

// ---- Timer ----

void Timer::Arm() {
  deadline_ = fe_.NowMs() + std::max(interval_, 0);
  ++arms_;
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  if (enabled_) Arm();
}

void Timer::SetEnabled(bool on) {
  if (on && !enabled_) Arm();
  enabled_ = on;
}

void Timer::Fire() {
  // The next tick counts from this one, as a window timer's does; a
  // handler that disables the timer simply stops it.
  deadline_ = fe_.NowMs() + std::max(interval_, 1);
  if (on_tick_) on_tick_();
}

// ---- Form ----

Form::Form(Frontend& fe, forms::Rect r) : fe_(fe), bounds_(r) { fe_.Register(this); }

Form::~Form() { fe_.Unregister(this); }

void Form::Show() {
  visible_ = true;
  fe_.Shown(this);
}

void Form::Hide() { visible_ = false; }

forms::Label& Form::AddLabel(forms::Rect r) {
  auto c = std::make_unique<Label>(r);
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

void Form::Key(int key, int shift) {
  if (focused_ != nullptr && focused_->Visible()) {
    focused_->Key(key, shift);
  } else if (on_key_) {
    on_key_(key, shift);
  }
}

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

void Frontend::Unregister(Form* f) {
  std::erase(forms_, f);
  std::erase(shown_order_, f);
}

void Frontend::Shown(Form* f) {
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
  script_.push_back([this, key, shift] {
    if (Form* f = ActiveForm()) f->Key(key, shift);
  });
}

void Frontend::PushType(const std::string& text) {
  script_.push_back([this, text] {
    Form* f = ActiveForm();
    if (f != nullptr && f->Focused() != nullptr) f->Focused()->SetText(text);
  });
}

void Frontend::PushClose() {
  script_.push_back([this] {
    Form* f = ActiveForm();
    if (f == nullptr || f->RequestClose()) quitting_ = true;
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
      if (best == nullptr || t->Deadline() < best->Deadline()) best = t.get();
    }
  }
  return best;
}

bool Frontend::PumpEvents() {
  if (quitting_) return false;
  if (Timer* t = EarliestTimer(true)) {
    t->Fire();
    return !quitting_;
  }
  if (!script_.empty()) {
    idle_since_ = now_;
    auto step = std::move(script_.front());
    script_.pop_front();
    step();
    return !quitting_;
  }
  // Only timers are left; idle virtual time is capped.
  Timer* t = EarliestTimer(false);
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
