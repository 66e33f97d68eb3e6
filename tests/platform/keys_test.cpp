#include "platform/keys.h"

#include <gtest/gtest.h>

namespace mv::keys {
namespace {

// Key symbols of the Russian layout (and the Latin ones) for the same
// physical keys: the translation must give the same code for both.
constexpr std::uint32_t kCyrShortI = 0x6ca;  // Й, on Q
constexpr std::uint32_t kCyrEf = 0x6c6;      // Ф, on A
constexpr std::uint32_t kCyrYa = 0x6d1;      // Я, on Z
constexpr std::uint32_t kCyrYu = 0x6c0;      // Ю, on .
constexpr std::uint32_t kCyrBe = 0x6c2;      // Б, on ,
constexpr std::uint32_t kQuoteDbl = 0x22;    // Shift+2 in the Russian layout

struct Case {
  const char* what;
  Press press;
  Key want;
};

TEST(Keys, HardwareKeycodesGiveTheSameCodesInAnyLayout) {
  const Case cases[] = {
      {"Q as Й", {24, kCyrShortI}, {'Q', 0}},
      {"A as Ф", {38, kCyrEf}, {'A', 0}},
      {"Z as Я", {52, kCyrYa}, {'Z', 0}},
      {"M", {58, 0x6d8}, {'M', 0}},
      {". as Ю", {60, kCyrYu}, {190, 0}},
      {", as Б", {59, kCyrBe}, {188, 0}},
      {"/ with Shift", {61, '.', true}, {191, kShift}},
      {"Shift+2 is still 2", {11, kQuoteDbl, true}, {'2', kShift}},
      {"0 after 9", {19, '0'}, {'0', 0}},
      {"- and =", {20, '-'}, {189, 0}},
      {"Ctrl+Alt+F4", {70, 0, false, true, true}, {115, kCtrl | kAlt}},
      {"F12", {96, 0}, {123, 0}},
      {"Esc", {9, 0}, {kEscape, 0}},
      {"Enter", {36, 0}, {kReturn, 0}},
      {"keypad Enter", {104, 0}, {kReturn, 0}},
      {"Space with all three", {65, ' ', true, true, true}, {kSpace, 7}},
      {"arrow up", {111, 0}, {kUp, 0}},
      {"Page Down", {117, 0}, {kNext, 0}},
      {"keypad + and -", {86, 0}, {kAdd, 0}},
      {"keypad /", {106, 0}, {kDivide, 0}},
      {"unknown keycode", {200, 'x'}, {0, 0}},
      {"negative keycode", {-5, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Translate(c.press), c.want);
    // The same press with the other layout's symbol.
    Press latin = c.press;
    latin.keysym = 'q';
    EXPECT_EQ(Translate(latin), c.want);
  }
}

TEST(Keys, TheKeypadFollowsNumLockAndKeepsShift) {
  struct Pad {
    int keycode, on, off;
  };
  const Pad pad[] = {
      {79, 103, kHome}, {80, 104, kUp},    {81, 105, kPrior}, {83, 100, kLeft},
      {84, 101, kClear}, {85, 102, kRight}, {87, 97, kEnd},    {88, 98, kDown},
      {89, 99, kNext},  {90, 96, kInsert}, {91, kDecimal, kDelete},
  };
  for (const Pad& p : pad) {
    SCOPED_TRACE(p.keycode);
    EXPECT_EQ(Translate({p.keycode, 0, false, false, false, true}), (Key{p.on, 0}));
    EXPECT_EQ(Translate({p.keycode, 0, false, false, false, false}), (Key{p.off, 0}));
    // Shift+keypad without Num Lock: the navigation code with the Shift bit,
    // whatever digit symbol X11 made of it (Shift+keypad 5 = 512, rest).
    const Key shifted = Translate({p.keycode, '5', true, false, false, false});
    EXPECT_EQ(shifted, (Key{p.off, kShift}));
  }
  EXPECT_EQ(Translate({84, '5', true}).code + 500 * Translate({84, '5', true}).shift, 512);
}

}  // namespace
}  // namespace mv::keys
