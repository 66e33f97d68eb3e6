#pragma once
// Keys as the game sees them: a Windows virtual-key code and the Shift 1 /
// Ctrl 2 / Alt 4 mask.  The window system gives a hardware keycode (X11,
// evdev + 8); we read it through a fixed PC-105 table, never through the
// layout's key symbol, so a Russian layout plays exactly like a Latin one and
// Shift+2 stays "2", not "@".
#include <cstdint>

namespace mv::keys {

constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

// Virtual-key codes the game names.
constexpr int kBack = 8, kTab = 9, kClear = 12, kReturn = 13, kShiftKey = 16, kControl = 17,
              kMenu = 18, kPause = 19, kCapital = 20, kEscape = 27, kSpace = 32, kPrior = 33,
              kNext = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
              kInsert = 45, kDelete = 46, kNumpad0 = 96, kMultiply = 106, kAdd = 107,
              kSubtract = 109, kDecimal = 110, kDivide = 111, kF1 = 112, kNumLock = 144,
              kScroll = 145;

// One key press as the window system reports it.  The symbol is carried only
// so that callers can pass everything they have; the translation ignores it.
struct Press {
  int keycode = 0;          // hardware keycode
  std::uint32_t keysym = 0;  // the layout's symbol (ignored)
  bool shift = false, ctrl = false, alt = false;
  bool num_lock = false;
};

struct Key {
  int code = 0;   // virtual-key code; 0: a key the game does not know
  int shift = 0;  // Shift 1 / Ctrl 2 / Alt 4
  friend bool operator==(const Key&, const Key&) = default;
};

// The virtual-key code of a hardware keycode; the keypad gives digits with
// Num Lock on and the navigation keys (keypad 5: kClear) with it off.
int VirtualKey(int keycode, bool num_lock);

Key Translate(const Press& p);

}  // namespace mv::keys
