// The title picture of the map area before the first game: the game's name
// in large block letters on a dark field inside a double frame.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/surface.h"
#include "ui/main_form.h"

namespace mv {

namespace {

constexpr int kGlyphW = 5, kGlyphH = 7;
using Glyph = std::array<std::string_view, kGlyphH>;

// М О Р В О Л Ь Т, one 5 x 7 glyph each.
constexpr std::array<Glyph, 8> kName{{
    {"X...X", "XX.XX", "X.X.X", "X...X", "X...X", "X...X", "X...X"},
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},
    {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."},
    {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."},
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},
    {"..XXX", ".X..X", ".X..X", ".X..X", ".X..X", ".X..X", "X...X"},
    {"X....", "X....", "X....", "XXXX.", "X...X", "X...X", "XXXX."},
    {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."},
}};

constexpr Pixel kBackground = MakePixel(14, 12, 22);
constexpr Pixel kFrame = MakePixel(150, 118, 52);
constexpr Pixel kLetters = MakePixel(214, 178, 92);
constexpr Pixel kShadow = MakePixel(58, 42, 18);

void DrawName(Surface& s, int scale, int left, int top, int gap, int shift, Pixel c) {
  for (std::size_t i = 0; i < kName.size(); ++i) {
    const int x0 = left + static_cast<int>(i) * (kGlyphW * scale + gap) + shift;
    for (int row = 0; row < kGlyphH; ++row)
      for (int col = 0; col < kGlyphW; ++col)
        if (kName[i][static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == 'X')
          s.FillRect(x0 + col * scale, top + row * scale + shift, scale, scale, c);
  }
}

}  // namespace

void DrawTitlePicture(Surface& s) {
  s.Fill(kBackground);
  const int w = s.Width(), h = s.Height();
  s.DrawRect(10, 10, w - 20, h - 20, kFrame);
  s.DrawRect(16, 16, w - 32, h - 32, kFrame);

  // The name as wide as the inner frame allows, in whole pixels a dot.
  const int count = static_cast<int>(kName.size());
  int scale = 8;
  while (scale > 1 && count * kGlyphW * scale + (count - 1) * 2 * scale > w - 64) --scale;
  const int gap = 2 * scale;
  const int width = count * kGlyphW * scale + (count - 1) * gap;
  const int left = (w - width) / 2;
  const int top = (h - kGlyphH * scale) / 2 - 2 * scale;
  DrawName(s, scale, left, top, gap, scale / 2, kShadow);
  DrawName(s, scale, left, top, gap, 0, kLetters);

  // A rule under the name.
  const int ruleY = top + kGlyphH * scale + 3 * scale;
  s.DrawLine(left, ruleY, left + width - 1, ruleY, kFrame);
}

}  // namespace mv
