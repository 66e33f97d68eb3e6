#include "platform/keys.h"

#include <array>

namespace mv::keys {

namespace {

// Main block of a PC-105 keyboard, by hardware keycode; 0 = unknown.
constexpr std::array<std::uint8_t, 136> MakeTable() {
  std::array<std::uint8_t, 136> t{};
  t[9] = kEscape;
  // 1..9, 0
  for (int i = 0; i < 9; ++i) t[10 + i] = static_cast<std::uint8_t>('1' + i);
  t[19] = '0';
  t[20] = 189;  // - _
  t[21] = 187;  // = +
  t[22] = kBack;
  t[23] = kTab;
  const char* top = "QWERTYUIOP";
  for (int i = 0; i < 10; ++i) t[24 + i] = static_cast<std::uint8_t>(top[i]);
  t[34] = 219;  // [
  t[35] = 221;  // ]
  t[36] = kReturn;
  t[37] = kControl;
  const char* home = "ASDFGHJKL";
  for (int i = 0; i < 9; ++i) t[38 + i] = static_cast<std::uint8_t>(home[i]);
  t[47] = 186;  // ;
  t[48] = 222;  // '
  t[49] = 192;  // `
  t[50] = kShiftKey;
  t[51] = 220;  // backslash
  const char* bottom = "ZXCVBNM";
  for (int i = 0; i < 7; ++i) t[52 + i] = static_cast<std::uint8_t>(bottom[i]);
  t[59] = 188;  // ,
  t[60] = 190;  // .
  t[61] = 191;  // /
  t[62] = kShiftKey;
  t[63] = kMultiply;
  t[64] = kMenu;
  t[65] = kSpace;
  t[66] = kCapital;
  for (int i = 0; i < 10; ++i) t[67 + i] = static_cast<std::uint8_t>(kF1 + i);
  t[77] = kNumLock;
  t[78] = kScroll;
  t[82] = kSubtract;
  t[86] = kAdd;
  t[94] = 226;  // the 105th key, < >
  t[95] = kF1 + 10;
  t[96] = kF1 + 11;
  t[104] = kReturn;  // keypad Enter
  t[105] = kControl;
  t[106] = kDivide;
  t[107] = 44;  // Print Screen
  t[108] = kMenu;
  t[110] = kHome;
  t[111] = kUp;
  t[112] = kPrior;
  t[113] = kLeft;
  t[114] = kRight;
  t[115] = kEnd;
  t[116] = kDown;
  t[117] = kNext;
  t[118] = kInsert;
  t[119] = kDelete;
  t[127] = kPause;
  t[133] = 91;  // left Windows key
  t[134] = 92;
  t[135] = 93;  // context menu
  return t;
}

constexpr auto kTable = MakeTable();

// The keypad keys that follow Num Lock: keycode, digit (on), navigation (off).
struct PadKey {
  int keycode, on, off;
};
constexpr PadKey kPad[] = {
    {79, kNumpad0 + 7, kHome}, {80, kNumpad0 + 8, kUp},    {81, kNumpad0 + 9, kPrior},
    {83, kNumpad0 + 4, kLeft}, {84, kNumpad0 + 5, kClear}, {85, kNumpad0 + 6, kRight},
    {87, kNumpad0 + 1, kEnd},  {88, kNumpad0 + 2, kDown},  {89, kNumpad0 + 3, kNext},
    {90, kNumpad0 + 0, kInsert}, {91, kDecimal, kDelete},
};

}  // namespace

int VirtualKey(int keycode, bool num_lock) {
  for (const PadKey& k : kPad) {
    if (k.keycode == keycode) return num_lock ? k.on : k.off;
  }
  if (keycode < 0 || keycode >= static_cast<int>(kTable.size())) return 0;
  return kTable[static_cast<std::size_t>(keycode)];
}

Key Translate(const Press& p) {
  // The Shift state comes from the press itself, not from the key symbol:
  // X11 turns Shift+keypad into digits, yet Shift+keypad 5 must stay
  // "Shift + keypad 5" with Num Lock off.
  const int mask = (p.shift ? kShift : 0) | (p.ctrl ? kCtrl : 0) | (p.alt ? kAlt : 0);
  return Key{VirtualKey(p.keycode, p.num_lock), mask};
}

}  // namespace mv::keys
