#pragma once
// Windows and their controls, as the game's windows use them.  ui/ code
// creates and drives these; the front end behind them is headless (tests,
// bots) or GTK.  Positions and sizes are in pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mv {
class Surface;
}

namespace mv::forms {

struct Rgb {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// Key handler: the game's key code (a Windows virtual-key code) and the
// Shift 1 / Ctrl 2 / Alt 4 mask.
using KeyHandler = std::function<void(int key, int shift)>;

class Control {
 public:
  virtual ~Control() = default;
  virtual void SetVisible(bool on) = 0;
  virtual bool Visible() const = 0;
  virtual void SetBounds(Rect r) = 0;
  virtual Rect Bounds() const = 0;
};

class Label : public Control {
 public:
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetForeColor(Rgb c) = 0;
  virtual void SetBackColor(Rgb c) = 0;
  // The caption's size in points; 0 leaves the front end's own size.
  virtual void SetFontSize(int points) = 0;
  virtual int FontSize() const = 0;
  // No back colour: what lies under the label shows through it.
  virtual void ClearBackColor() = 0;
  // The table console's cells: a font the game names ("Fixedsys" is the
  // monospaced one) at a size in points, 0 keeping the window's size; text
  // set flush right instead of left.  A caption longer than the label wraps
  // within its width, and what falls below its height is cut off.
  virtual void SetFont(const std::string& name, int points) = 0;
  virtual void SetRightAligned(bool on) = 0;
  virtual bool RightAligned() const = 0;
  // The user clicked the label (a button pressed and let go over it, the
  // left one).  A label takes no focus and no keys for it.  Not while the
  // label is hidden or its form disabled.
  virtual void OnClick(std::function<void()> h) = 0;
};

// A captioned frame drawn around other controls of its form.  It only
// shows: it takes no clicks, focus or keys, and what lies inside it stays
// usable.
class Frame : public Control {
 public:
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
};

// A rich-text box.  Text is appended at the end with the current selection
// attributes (colour, font, bold, italic), which stay until changed.
class RichTextBox : public Control {
 public:
  struct Attrs {
    Rgb color;
    std::string font = "Fixedsys";
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Attrs&, const Attrs&) = default;
  };
  // The whole text, without attributes.
  virtual std::string Text() const = 0;
  // Its length in characters.
  virtual std::size_t Length() const = 0;
  virtual void Clear() = 0;
  virtual void Append(const std::string& text) = 0;
  virtual void SetSelColor(Rgb c) = 0;
  virtual void SetSelFont(const std::string& name) = 0;
  virtual void SetSelBold(bool on) = 0;
  virtual void SetSelItalic(bool on) = 0;
  virtual const Attrs& Selection() const = 0;
  // Puts the box above every other control of its form (the enlarged
  // message view over the map).
  virtual void BringToFront() = 0;
};

// A control that can hold the keyboard focus and takes keys while it does.
class Focusable : public Control {
 public:
  virtual void Focus() = 0;
  virtual bool HasFocus() const = 0;
  virtual void OnKeyDown(KeyHandler h) = 0;
  // Focus changes, whoever made them (the program or the user).
  virtual void OnGotFocus(std::function<void()> h) = 0;
  virtual void OnLostFocus(std::function<void()> h) = 0;
};

// A panel laid over other controls of its form (the table console over the
// map): a plain background holding labels of its own, placed relative to
// the panel.  It takes the focus, and the keys while it holds it.
class Panel : public Focusable {
 public:
  virtual void SetBackColor(Rgb c) = 0;
  virtual Label& AddLabel(Rect r) = 0;
  // Unloads a label this panel made (the reference goes with it); a label
  // of another control is left alone.
  virtual void RemoveLabel(Label& l) = 0;
  virtual std::size_t LabelCount() const = 0;
};

// A one-line text box; keys pressed while it has the focus go to its key
// handler.
class TextBox : public Focusable {
 public:
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
};

// A list of text lines, at most one selected.
class ListBox : public Focusable {
 public:
  virtual void Clear() = 0;
  virtual void AddItem(const std::string& text) = 0;
  virtual std::size_t Count() const = 0;
  // "" outside 0..Count()-1.
  virtual std::string Item(std::size_t i) const = 0;
  // The selected line, -1 for none.  Out-of-range values select nothing.
  virtual int Selected() const = 0;
  virtual void SetSelected(int i) = 0;
  // The user picked a line (a click, or Enter on the selection); the
  // program's own SetSelected does not call it.
  virtual void OnClick(std::function<void(int index)> h) = 0;
};

// A drop-down list: the chosen line shows, the others open below it; at
// most one chosen.
class ComboBox : public Control {
 public:
  virtual void Clear() = 0;
  virtual void AddItem(const std::string& text) = 0;
  virtual std::size_t Count() const = 0;
  // "" outside 0..Count()-1.
  virtual std::string Item(std::size_t i) const = 0;
  // The chosen line, -1 for none.  Out-of-range values choose nothing.
  virtual int Selected() const = 0;
  virtual void SetSelected(int i) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  // The user chose a line; the program's own SetSelected does not call it.
  virtual void OnChange(std::function<void(int index)> h) = 0;
};

// A check box with its caption beside it.
class CheckBox : public Control {
 public:
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetChecked(bool on) = 0;
  virtual bool Checked() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  // The user ticked or cleared it; SetChecked does not call it.
  virtual void OnToggle(std::function<void()> h) = 0;
};

// A push button.  A disabled or hidden button cannot be pressed.
class Button : public Control {
 public:
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual void OnClick(std::function<void()> h) = 0;
};

// A drawable picture.  Its image is kept (it is not lost when the window is
// covered) and is the size of the box; Refresh shows what was drawn.
class PictureBox : public Focusable {
 public:
  virtual Surface& Image() = 0;
  virtual void Refresh() = 0;
  // The window system asks for the picture to be redrawn (exposed, resized);
  // the handler draws into Image().
  virtual void OnPaint(std::function<void()> h) = 0;
  // Runs before the image is handed out (Image()), shown on the screen or
  // resized: an owner that draws late makes its pixels here.  Image() called
  // from inside the handler does not run it again.
  virtual void OnBeforeShow(std::function<void()> h) = 0;
  // A mouse button let go over the picture: the button (1 left, 2 right,
  // 4 middle) and the Shift 1 / Ctrl 2 / Alt 4 mask.  Not while the form is
  // disabled.
  virtual void OnMouseUp(std::function<void(int button, int shift)> h) = 0;
};

// One entry of a menu.
class MenuEntry {
 public:
  virtual ~MenuEntry() = default;
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetVisible(bool on) = 0;
  virtual bool Visible() const = 0;
};

// A menu of the window's menu bar.  The handler runs when the user chooses
// an enabled, visible entry.
class Menu {
 public:
  virtual ~Menu() = default;
  virtual std::string Title() const = 0;
  virtual MenuEntry& AddEntry(const std::string& caption, std::function<void()> handler) = 0;
  virtual void AddSeparator() = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

// A window timer: fires every Interval milliseconds while enabled.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual void OnTick(std::function<void()> h) = 0;
};

class Form {
 public:
  virtual ~Form() = default;
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Controls belong to the form and live as long as it does.
  virtual Label& AddLabel(Rect r) = 0;
  virtual RichTextBox& AddRichText(Rect r) = 0;
  virtual TextBox& AddTextBox(Rect r) = 0;
  virtual Timer& AddTimer() = 0;
  virtual ListBox& AddListBox(Rect r) = 0;
  virtual PictureBox& AddPictureBox(Rect r) = 0;
  virtual ComboBox& AddComboBox(Rect r) = 0;
  virtual CheckBox& AddCheckBox(Rect r) = 0;
  virtual Button& AddButton(Rect r) = 0;
  // A panel above every control made before it (the table console).
  virtual Panel& AddPanel(Rect r) = 0;
  // A frame with its caption on its top edge, under the controls made
  // after it.
  virtual Frame& AddFrame(Rect r, const std::string& caption) = 0;
  // Enter pressed anywhere on the form presses this button (null: none),
  // while it is enabled and shown; the form's key handlers do not see it.
  virtual void SetDefaultButton(Button* b) = 0;
  // A menu at the right end of the menu bar.
  virtual Menu& AddMenu(const std::string& title) = 0;
  // The form itself takes the focus back from its controls.
  virtual void Focus() = 0;
  // A disabled form takes no keys, clicks or menu choices (a secondary
  // window is up); its timers still run.
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  // Keys pressed while the form itself (not one of its text boxes) has the focus.
  virtual void OnKeyDown(KeyHandler h) = 0;
  // The user asks to close the window.  The handler returns true to let it close.
  virtual void OnCloseRequest(std::function<bool()> h) = 0;
  // The form becomes the active window: shown when it was not the active
  // one, or chosen again by the user coming from another of our windows.
  // Never when one of our own message boxes closes and hands the form its
  // activity back: a dialog that reloads itself here keeps its edits.
  virtual void OnActivate(std::function<void()> h) = 0;
  // A secondary window of owner: kept above it.
  virtual void SetOwner(Form& owner) = 0;
};

enum class BoxButtons { Ok, YesNo, YesNoCancel };
enum class BoxIcon { None, Info, Warning, Error, Question };
enum class BoxAnswer { Ok, Yes, No, Cancel };

class Frontend {
 public:
  virtual ~Frontend() = default;
  virtual std::unique_ptr<Form> CreateForm(Rect r) = 0;
  // A modal message box; waits for its answer.
  virtual BoxAnswer MessageBox(const std::string& text, const std::string& title,
                               BoxButtons buttons = BoxButtons::Ok,
                               BoxIcon icon = BoxIcon::None) = 0;
  virtual void Beep() = 0;
  // One round of the nested event loop: handles at least one pending event,
  // waiting for one when none is pending.  False when the program is quitting
  // (the window was closed, or a headless script ran out): every nested wait
  // then unwinds at once, and the close is acted on after it.
  virtual bool PumpEvents() = 0;
  virtual bool Quitting() const = 0;
  // Milliseconds since the front end started (virtual in the headless one).
  virtual std::int64_t NowMs() const = 0;
};

}  // namespace mv::forms
