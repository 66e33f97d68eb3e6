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
#include "platform/surface.h"

namespace mv::headless {

class Frontend;
class Form;

class Label : public forms::Label {
 public:
  // `owner`: the form whose being disabled stops clicks (null: none does).
  explicit Label(forms::Rect r, const Form* owner = nullptr) : bounds_(r), owner_(owner) {}
  void SetVisible(bool on) override { visible_ = on; }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override { bounds_ = r; }
  forms::Rect Bounds() const override { return bounds_; }
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }
  void SetForeColor(forms::Rgb c) override { fore_ = c; }
  void SetBackColor(forms::Rgb c) override {
    back_ = c;
    has_back_ = true;
  }
  // The font size and the cleared back colour of a label.
  void SetFontSize(int points) override { font_size_ = points; }
  int FontSize() const override { return font_size_; }
  void ClearBackColor() override { has_back_ = false; }
  forms::Rgb ForeColor() const { return fore_; }
  forms::Rgb BackColor() const { return back_; }
  // False once the back colour was cleared, until one is set again.
  bool HasBackColor() const { return has_back_; }
  // The console's font and alignment.
  void SetFont(const std::string& name, int points) override {
    font_ = name;
    points_ = points;
  }
  void SetRightAligned(bool on) override { right_ = on; }
  bool RightAligned() const override { return right_; }
  const std::string& FontName() const { return font_; }
  int FontPoints() const { return points_; }
  void OnClick(std::function<void()> h) override { on_click_ = std::move(h); }
  // The user clicks the label; true when its handler ran (a shown label on
  // an enabled form).
  bool Click();

 private:
  forms::Rect bounds_;
  const Form* owner_ = nullptr;
  std::function<void()> on_click_;
  bool visible_ = true;
  std::string caption_;
  forms::Rgb fore_{0, 0, 0};
  forms::Rgb back_{255, 255, 255};
  bool has_back_ = true;
  int font_size_ = 0;
  std::string font_;
  int points_ = 0;
  bool right_ = false;
};

class Frame : public forms::Frame {
 public:
  Frame(forms::Rect r, std::string caption) : bounds_(r), caption_(std::move(caption)) {}
  void SetVisible(bool on) override { visible_ = on; }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override { bounds_ = r; }
  forms::Rect Bounds() const override { return bounds_; }
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }

 private:
  forms::Rect bounds_;
  std::string caption_;
  bool visible_ = true;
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
  void BringToFront() override { ++raised_; }

  const std::vector<Run>& Runs() const { return runs_; }
  // How often the box was put in front.
  int RaisedCount() const { return raised_; }

 private:
  forms::Rect bounds_;
  bool visible_ = true;
  std::vector<Run> runs_;
  Attrs sel_;
  int raised_ = 0;
};

// What a form needs of the control that holds its focus.
class FocusTarget {
 public:
  virtual ~FocusTarget() = default;
  virtual void DeliverKey(int key, int shift) = 0;
  virtual void FocusChanged(bool got) = 0;
  virtual bool Shown() const = 0;
};

// The focus, key and visibility plumbing shared by the focusable controls.
template <class Base>
class FocusableControl : public Base, public FocusTarget {
 public:
  FocusableControl(Form& owner, forms::Rect r) : owner_(owner), bounds_(r) {}
  void SetVisible(bool on) override;
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override { bounds_ = r; }
  forms::Rect Bounds() const override { return bounds_; }
  void Focus() override;
  bool HasFocus() const override;
  void OnKeyDown(forms::KeyHandler h) override { on_key_ = std::move(h); }
  void OnGotFocus(std::function<void()> h) override { on_got_ = std::move(h); }
  void OnLostFocus(std::function<void()> h) override { on_lost_ = std::move(h); }

  // Delivers a key as if typed into the control.
  void Key(int key, int shift) {
    if (on_key_) on_key_(key, shift);
  }
  void DeliverKey(int key, int shift) override { Key(key, shift); }
  void FocusChanged(bool got) override {
    auto& h = got ? on_got_ : on_lost_;
    if (h) h();
  }
  bool Shown() const override { return visible_; }

 protected:
  Form& owner_;
  forms::Rect bounds_;
  bool visible_ = true;
  forms::KeyHandler on_key_;
  std::function<void()> on_got_, on_lost_;
};

class TextBox : public FocusableControl<forms::TextBox> {
 public:
  TextBox(Form& owner, forms::Rect r) : FocusableControl(owner, r) {}
  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }

 private:
  std::string text_;
};

class ListBox : public FocusableControl<forms::ListBox> {
 public:
  ListBox(Form& owner, forms::Rect r) : FocusableControl(owner, r) {}
  void Clear() override {
    items_.clear();
    selected_ = -1;
  }
  void AddItem(const std::string& text) override { items_.push_back(text); }
  std::size_t Count() const override { return items_.size(); }
  std::string Item(std::size_t i) const override { return i < items_.size() ? items_[i] : ""; }
  int Selected() const override { return selected_; }
  void SetSelected(int i) override;
  void OnClick(std::function<void(int)> h) override { on_click_ = std::move(h); }

  // The user clicks line i (ignored outside the list).
  void Click(int i);

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
  std::function<void(int)> on_click_;
};

class PictureBox : public FocusableControl<forms::PictureBox> {
 public:
  PictureBox(Form& owner, forms::Rect r);
  ~PictureBox() override;
  void SetBounds(forms::Rect r) override;
  Surface& Image() override {
    BeforeShow();
    return *image_;
  }
  void Refresh() override { ++refreshes_; }
  void OnPaint(std::function<void()> h) override { on_paint_ = std::move(h); }
  void OnBeforeShow(std::function<void()> h) override { before_show_ = std::move(h); }

  // The window system asks for a repaint.
  void Expose() {
    if (on_paint_) on_paint_();
  }
  // A mouse button let go over the picture, and its handler.
  void OnMouseUp(std::function<void(int, int)> h) override { on_mouse_up_ = std::move(h); }
  // The user lets a button go over the picture (nothing while it is hidden
  // or its form disabled).
  void MouseUp(int button, int shift);
  int Refreshes() const { return refreshes_; }

 private:
  void BeforeShow();

  std::unique_ptr<Surface> image_;
  int refreshes_ = 0;
  std::function<void()> on_paint_;
  std::function<void()> before_show_;
  std::function<void(int, int)> on_mouse_up_;
  bool in_before_show_ = false;
};

// The table console's panel: its labels live and go with it.
class Panel : public FocusableControl<forms::Panel> {
 public:
  Panel(Form& owner, forms::Rect r) : FocusableControl(owner, r) {}
  void SetBackColor(forms::Rgb c) override { back_ = c; }
  forms::Label& AddLabel(forms::Rect r) override;
  void RemoveLabel(forms::Label& l) override;
  std::size_t LabelCount() const override { return labels_.size(); }

  forms::Rgb BackColor() const { return back_; }
  // The labels in the order they were made (removed ones gone).
  const std::vector<std::unique_ptr<Label>>& Labels() const { return labels_; }

 private:
  forms::Rgb back_{255, 255, 255};
  std::vector<std::unique_ptr<Label>> labels_;
};

// The plain state every control of this front end keeps.
template <class Base>
class PlainControl : public Base {
 public:
  explicit PlainControl(forms::Rect r) : bounds_(r) {}
  void SetVisible(bool on) override { visible_ = on; }
  bool Visible() const override { return visible_; }
  void SetBounds(forms::Rect r) override { bounds_ = r; }
  forms::Rect Bounds() const override { return bounds_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }

 protected:
  forms::Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
};

class ComboBox : public PlainControl<forms::ComboBox> {
 public:
  ComboBox(Form& owner, forms::Rect r) : PlainControl(r), owner_(owner) {}
  void Clear() override {
    items_.clear();
    selected_ = -1;
  }
  void AddItem(const std::string& text) override { items_.push_back(text); }
  std::size_t Count() const override { return items_.size(); }
  std::string Item(std::size_t i) const override { return i < items_.size() ? items_[i] : ""; }
  int Selected() const override { return selected_; }
  void SetSelected(int i) override {
    selected_ = (i >= 0 && static_cast<std::size_t>(i) < items_.size()) ? i : -1;
  }
  void OnChange(std::function<void(int)> h) override { on_change_ = std::move(h); }

  // The user chooses line i: ignored outside the list, or while the list or
  // its form cannot be used.
  void Choose(int i);

 private:
  Form& owner_;
  std::vector<std::string> items_;
  int selected_ = -1;
  std::function<void(int)> on_change_;
};

class CheckBox : public PlainControl<forms::CheckBox> {
 public:
  CheckBox(Form& owner, forms::Rect r) : PlainControl(r), owner_(owner) {}
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }
  void SetChecked(bool on) override { checked_ = on; }
  bool Checked() const override { return checked_; }
  void OnToggle(std::function<void()> h) override { on_toggle_ = std::move(h); }

  // The user clicks the box (nothing while it or its form cannot be used).
  void Click();

 private:
  Form& owner_;
  std::string caption_;
  bool checked_ = false;
  std::function<void()> on_toggle_;
};

class Button : public PlainControl<forms::Button> {
 public:
  Button(Form& owner, forms::Rect r) : PlainControl(r), owner_(owner) {}
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }
  void OnClick(std::function<void()> h) override { on_click_ = std::move(h); }

  // The user presses the button; true when its handler ran (an enabled,
  // shown button on an enabled form).
  bool Click();

 private:
  Form& owner_;
  std::string caption_;
  std::function<void()> on_click_;
};

class Menu;

class MenuEntry : public forms::MenuEntry {
 public:
  MenuEntry(Menu& menu, std::string caption, std::function<void()> h)
      : menu_(menu), caption_(std::move(caption)), handler_(std::move(h)) {}
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }
  void SetVisible(bool on) override { visible_ = on; }
  bool Visible() const override { return visible_; }
  // The user chooses the entry: runs the handler if the entry, its menu and
  // its form all take choices.  True when it ran.
  bool Choose();

 private:
  Menu& menu_;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  std::function<void()> handler_;
};

class Menu : public forms::Menu {
 public:
  Menu(Form& owner, std::string title) : owner_(owner), title_(std::move(title)) {}
  std::string Title() const override { return title_; }
  forms::MenuEntry& AddEntry(const std::string& caption, std::function<void()> handler) override;
  void AddSeparator() override { ++separators_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }

  Form& Owner() const { return owner_; }
  // The entry with this caption (null when none).
  MenuEntry* Find(const std::string& caption) const;
  const std::vector<std::unique_ptr<MenuEntry>>& Entries() const { return entries_; }

 private:
  Form& owner_;
  std::string title_;
  bool enabled_ = true;
  int separators_ = 0;
  std::vector<std::unique_ptr<MenuEntry>> entries_;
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
  forms::ListBox& AddListBox(forms::Rect r) override;
  forms::PictureBox& AddPictureBox(forms::Rect r) override;
  forms::ComboBox& AddComboBox(forms::Rect r) override;
  forms::CheckBox& AddCheckBox(forms::Rect r) override;
  forms::Button& AddButton(forms::Rect r) override;
  forms::Panel& AddPanel(forms::Rect r) override;
  forms::Frame& AddFrame(forms::Rect r, const std::string& caption) override;
  void SetDefaultButton(forms::Button* b) override { default_ = dynamic_cast<Button*>(b); }
  forms::Menu& AddMenu(const std::string& title) override;
  void Focus() override { SetFocused(nullptr); }
  void SetEnabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }
  void OnKeyDown(forms::KeyHandler h) override { on_key_ = std::move(h); }
  void OnCloseRequest(std::function<bool()> h) override { on_close_ = std::move(h); }
  // Activation and the owner of a secondary window.
  void OnActivate(std::function<void()> h) override { on_activate_ = std::move(h); }
  void SetOwner(forms::Form& owner) override { owner_ = &owner; }
  forms::Form* Owner() const { return owner_; }
  // The user chooses the window again (it becomes the active one).
  void Activate();

  forms::Rect Bounds() const { return bounds_; }
  // The control with the focus (null: the form itself has it).
  FocusTarget* FocusedControl() const { return focused_; }
  // The text box with the focus, if a text box has it.
  TextBox* Focused() const { return dynamic_cast<TextBox*>(focused_); }
  // Moves the focus, telling the control that loses it and then the one
  // that gets it.
  void SetFocused(FocusTarget* c);
  // A key to the form: Enter to the default button when there is one, any
  // other key to the focused, visible control, else to the form.  A
  // disabled form takes none.
  void Key(int key, int shift);
  // The entry `caption` of menu `title` (null when none).
  MenuEntry* FindMenuEntry(const std::string& title, const std::string& caption) const;
  const std::vector<std::unique_ptr<Menu>>& Menus() const { return menus_; }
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
  std::vector<std::unique_ptr<Menu>> menus_;
  FocusTarget* focused_ = nullptr;
  Button* default_ = nullptr;
  bool enabled_ = true;
  forms::KeyHandler on_key_;
  std::function<bool()> on_close_;
  std::function<void()> on_activate_;
  forms::Form* owner_ = nullptr;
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
  // The user asks to close the last shown form (ignored while it is
  // disabled).
  void PushClose();
  // The user chooses entry `caption` of menu `title` on the last shown form.
  void PushMenu(const std::string& title, const std::string& caption);
  // Any other scripted step.
  void PushAction(std::function<void()> action);
  // Answers for the next message boxes, in order.  Without one, a box with
  // Yes/No buttons answers No and any other box Ok.
  void PushBoxAnswer(forms::BoxAnswer a) { box_answers_.push_back(a); }
  std::size_t PendingEvents() const { return script_.size(); }
  // How many scripted steps were taken so far.
  std::size_t StepsTaken() const { return steps_taken_; }
  // While `hold` says the game sits in a pause that ignores its keys, the
  // script waits: the clock moves on to the next timer instead, as a user's
  // next key would come after the pause (null: the script never waits).
  void SetHoldScriptWhile(std::function<bool()> hold) { hold_ = std::move(hold); }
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
  std::size_t steps_taken_ = 0;
  std::function<bool()> hold_;
  std::deque<std::function<void()>> script_;
  std::deque<forms::BoxAnswer> box_answers_;
  std::vector<Box> boxes_;
  std::vector<Form*> forms_;       // in creation order
  std::vector<Form*> shown_order_;  // most recently shown last
};

}  // namespace mv::headless
