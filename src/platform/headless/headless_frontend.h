#pragma once
// The headless front end: forms and controls that only keep their state, a
// scripted event source and a virtual clock.  Tests and bots drive the game
// through it; nothing here ever waits on real time.  Forms must not outlive
// the front end that made them.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"

namespace mv::headless {

class Frontend;
class Form;

class Label : public forms::Label {
 public:
  explicit Label(forms::Rect r) : bounds_(r) {}
  void SetVisible(bool on) override { visible_ = on; }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override { bounds_ = r; }
  forms::Rect Bounds() const override { return bounds_; }
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }
  void SetForeColor(forms::Rgb c) override { fore_ = c; }
  void SetBackColor(forms::Rgb c) override { back_ = c; }
  forms::Rgb ForeColor() const { return fore_; }
  forms::Rgb BackColor() const { return back_; }

 private:
  forms::Rect bounds_;
  bool visible_ = true;
  std::string caption_;
  forms::Rgb fore_{0, 0, 0};
  forms::Rgb back_{255, 255, 255};
};

class RichTextBox : public forms::RichTextBox {
 public:
  // A stretch of text appended with one set of attributes.  Neighbouring
  // appends with equal attributes are merged into one run.
  struct Run {
    std::string text;
    Attrs attrs;
  };

  explicit RichTextBox(forms::Rect r) : bounds_(r) {}
  void SetVisible(bool on) override { visible_ = on; }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override { bounds_ = r; }
  forms::Rect Bounds() const override { return bounds_; }
  std::string Text() const override;
  std::size_t Length() const override;
  void Clear() override { runs_.clear(); }
  void Append(const std::string& text) override;
  void SetSelColor(forms::Rgb c) override { sel_.color = c; }
  void SetSelFont(const std::string& name) override { sel_.font = name; }
  void SetSelBold(bool on) override { sel_.bold = on; }
  void SetSelItalic(bool on) override { sel_.italic = on; }
  const Attrs& Selection() const override { return sel_; }

  const std::vector<Run>& Runs() const { return runs_; }

 private:
  forms::Rect bounds_;
  bool visible_ = true;
  std::vector<Run> runs_;
  Attrs sel_;
};

class TextBox : public forms::TextBox {
 public:
  TextBox(Form& owner, forms::Rect r) : owner_(owner), bounds_(r) {}
  void SetVisible(bool on) override;
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override { bounds_ = r; }
  forms::Rect Bounds() const override { return bounds_; }
  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }
  void Focus() override;
  bool HasFocus() const override;
  void OnKeyDown(forms::KeyHandler h) override { on_key_ = std::move(h); }

  // Delivers a key as if typed into the box.
  void Key(int key, int shift) {
    if (on_key_) on_key_(key, shift);
  }

 private:
  Form& owner_;
  forms::Rect bounds_;
  bool visible_ = true;
  std::string text_;
  forms::KeyHandler on_key_;
};

class Timer : public forms::Timer {
 public:
  explicit Timer(Frontend& fe) : fe_(fe) {}
  void SetInterval(int ms) override;
  int Interval() const override { return interval_; }
  void SetEnabled(bool on) override;
  bool Enabled() const override { return enabled_; }
  void OnTick(std::function<void()> h) override { on_tick_ = std::move(h); }

  // When the next tick is due, on the front end's clock.
  std::int64_t Deadline() const { return deadline_; }
  // Runs the tick handler and schedules the next tick.
  void Fire();
  // How many times the timer was enabled or re-armed; tests use it to see
  // that a wait left the timer alone.
  int Arms() const { return arms_; }

 private:
  void Arm();

  Frontend& fe_;
  int interval_ = 0;
  bool enabled_ = false;
  std::int64_t deadline_ = 0;
  int arms_ = 0;
  std::function<void()> on_tick_;
};

class Form : public forms::Form {
 public:
  Form(Frontend& fe, forms::Rect r);
  ~Form() override;
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }
  void Show() override;
  void Hide() override;
  bool Visible() const override { return visible_; }
  forms::Label& AddLabel(forms::Rect r) override;
  forms::RichTextBox& AddRichText(forms::Rect r) override;
  forms::TextBox& AddTextBox(forms::Rect r) override;
  forms::Timer& AddTimer() override;
  void OnKeyDown(forms::KeyHandler h) override { on_key_ = std::move(h); }
  void OnCloseRequest(std::function<bool()> h) override { on_close_ = std::move(h); }

  forms::Rect Bounds() const { return bounds_; }
  // The text box with the focus (null: the form itself has it).
  TextBox* Focused() const { return focused_; }
  void SetFocused(TextBox* box) { focused_ = box; }
  // A key to the form: to the focused, visible text box, else to the form.
  void Key(int key, int shift);
  // A close request; true when the handler (if any) lets the form close.
  bool RequestClose();
  const std::vector<std::unique_ptr<Timer>>& Timers() const { return timers_; }

 private:
  Frontend& fe_;
  forms::Rect bounds_;
  std::string caption_;
  bool visible_ = false;
  std::vector<std::unique_ptr<forms::Control>> controls_;
  std::vector<std::unique_ptr<Timer>> timers_;
  TextBox* focused_ = nullptr;
  forms::KeyHandler on_key_;
  std::function<bool()> on_close_;
};

class Frontend : public forms::Frontend {
 public:
  struct Box {
    std::string text;
    std::string title;
    forms::BoxButtons buttons = forms::BoxButtons::Ok;
    forms::BoxIcon icon = forms::BoxIcon::None;
  };

  Frontend() = default;
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;
  ~Frontend() override;

  std::unique_ptr<forms::Form> CreateForm(forms::Rect r) override;
  forms::BoxAnswer MessageBox(const std::string& text, const std::string& title,
                              forms::BoxButtons buttons = forms::BoxButtons::Ok,
                              forms::BoxIcon icon = forms::BoxIcon::None) override;
  void Beep() override { ++beeps_; }
  bool PumpEvents() override;
  bool Quitting() const override { return quitting_; }
  std::int64_t NowMs() const override { return now_; }

  // ---- The script ----
  // A key press: to the focused, visible text box of the last shown form,
  // else to that form's key handler.
  void PushKey(int key, int shift = 0);
  // Types into the focused text box: its text becomes `text`.
  void PushType(const std::string& text);
  // The user asks to close the last shown form.
  void PushClose();
  // Any other scripted step.
  void PushAction(std::function<void()> action);
  // Answers for the next message boxes, in order.  Without one, a box with
  // Yes/No buttons answers No and any other box Ok.
  void PushBoxAnswer(forms::BoxAnswer a) { box_answers_.push_back(a); }
  std::size_t PendingEvents() const { return script_.size(); }
  // True once a pump found nothing left to do.
  bool ScriptExhausted() const { return exhausted_; }

  // ---- What tests read ----
  const std::vector<Box>& Boxes() const { return boxes_; }
  int Beeps() const { return beeps_; }
  // Moves the virtual clock on (never backwards).
  void Advance(std::int64_t ms) {
    if (ms > 0) now_ += ms;
  }
  // How much virtual time timers alone may run once the script is spent
  // (default an hour): a timer that never stops must not keep a wait alive
  // for ever.  A long scripted replay raises it.
  void SetIdleLimitMs(std::int64_t ms) { idle_limit_ = ms; }
  // Leaves or enters the quitting state directly.
  void SetQuitting(bool on) { quitting_ = on; }

  // The last shown, still visible form (null when none).
  Form* ActiveForm() const;

  // Bookkeeping for forms and timers.
  void Register(Form* f) { forms_.push_back(f); }
  void Unregister(Form* f);
  void Shown(Form* f);

 private:
  Timer* EarliestTimer(bool due_only) const;

  std::int64_t now_ = 0;
  std::int64_t idle_limit_ = 60 * 60 * 1000;
  std::int64_t idle_since_ = 0;
  bool quitting_ = false;
  bool exhausted_ = false;
  int beeps_ = 0;
  std::deque<std::function<void()>> script_;
  std::deque<forms::BoxAnswer> box_answers_;
  std::vector<Box> boxes_;
  std::vector<Form*> forms_;       // in creation order
  std::vector<Form*> shown_order_;  // most recently shown last
};

}  // namespace mv::headless
