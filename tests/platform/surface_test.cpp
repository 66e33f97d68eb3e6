#include "platform/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace mv {
namespace {

constexpr Pixel kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF;

// A 2-tile sheet as the game's tile sheets hold masked pictures: a 4x4
// picture (red cross on black) and, beside it, its mask (black under the
// cross, white around it).
Surface CrossSheet() {
  Surface s(8, 4, kBlack);
  for (int i = 0; i < 4; ++i) {
    s.Set(i, 1, kRed);
    s.Set(1, i, kRed);
  }
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) s.Set(4 + x, y, s.Get(x, y) == kRed ? kBlack : kWhite);
  }
  return s;
}

TEST(Surface, MaskedCopyShowsTheTargetAroundTheShape) {
  const Surface sheet = CrossSheet();
  Surface target(6, 6, kBlue);
  target.MaskedBlit(sheet, 0, 0, sheet, 4, 0, 4, 4, 1, 1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
      const bool cross = inside && (x - 1 == 1 || y - 1 == 1);
      EXPECT_EQ(target.Get(x, y), cross ? kRed : kBlue);
    }
  }
  // A plain copy of the same tile paints its black background too.
  Surface plain(6, 6, kBlue);
  plain.Blit(sheet, 0, 0, 4, 4, 1, 1);
  EXPECT_EQ(plain.Get(1, 1), kBlack);
  EXPECT_EQ(plain.Get(0, 0), kBlue);
}

TEST(Surface, BlockCopiesClipToBothSurfaces) {
  const Surface sheet = CrossSheet();
  struct Case {
    int sx, sy, w, h, dx, dy;
  } cases[] = {
      {0, 0, 4, 4, -2, -2},  {0, 0, 4, 4, 4, 4},         {-3, -3, 8, 8, 0, 0},
      {6, 2, 100, 100, 0, 0}, {0, 0, 2147483647, 4, 1, 0}, {0, 0, 4, 4, -2147483647, 0},
      {0, 0, -4, 4, 0, 0},   {2147483647, 0, 4, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy << " " << c.w << " " << c.dx);
    Surface t(5, 5, kBlue);
    t.MaskedBlit(sheet, c.sx, c.sy, sheet, c.sx, c.sy, c.w, c.h, c.dx, c.dy);
    t.Blit(sheet, c.sx, c.sy, c.w, c.h, c.dx, c.dy);
    EXPECT_EQ(t.Width(), 5);
  }
  // The visible part lands where it should: the picture's (2,2) at (0,0).
  Surface t(5, 5, kBlue);
  t.Blit(sheet, 0, 0, 4, 4, -2, -2);
  EXPECT_EQ(t.Get(0, 0), sheet.Get(2, 2));
  EXPECT_EQ(t.Get(1, 0), sheet.Get(3, 2));
  EXPECT_EQ(t.Get(2, 0), kBlue);
}

TEST(Surface, OverlappingCopyWithinOneSurface) {
  Surface s(4, 1);
  for (int x = 0; x < 4; ++x) s.Set(x, 0, static_cast<Pixel>(x + 1));
  s.Blit(s, 0, 0, 3, 1, 1, 0);
  EXPECT_EQ(s.Get(0, 0), 1u);
  EXPECT_EQ(s.Get(1, 0), 1u);
  EXPECT_EQ(s.Get(2, 0), 2u);
  EXPECT_EQ(s.Get(3, 0), 3u);
}

TEST(Surface, LinesAndBoxes) {
  Surface s(8, 8, kBlack);
  s.DrawLine(7, 7, 0, 0, kWhite);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.Get(i, i), kWhite) << i;
  EXPECT_EQ(s.Get(1, 0), kBlack);
  // Far outside the surface: nothing drawn, nothing breaks.
  s.DrawLine(-2000000000, 3, 2000000000, 3, kRed);
  s.DrawLine(-100, 4, 100, 4, kRed);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.Get(x, 4), kRed) << x;

  Surface b(5, 5, kBlack);
  b.DrawRect(1, 1, 3, 3, kWhite);
  EXPECT_EQ(b.Get(2, 2), kBlack);
  EXPECT_EQ(b.Get(1, 3), kWhite);
  EXPECT_EQ(b.Get(3, 1), kWhite);
  EXPECT_EQ(b.Get(4, 4), kBlack);
  b.FillRect(-10, 3, 100, 100, kRed);
  EXPECT_EQ(b.Get(0, 4), kRed);
  EXPECT_EQ(b.Get(4, 2), kBlack);
}

TEST(Surface, HashSeesEveryPixelAndTheShape) {
  const Surface a(4, 2, kBlue);
  Surface b = a;
  EXPECT_EQ(a.Hash(), b.Hash());
  b.Set(3, 1, kRed);
  EXPECT_NE(a.Hash(), b.Hash());
  // Same pixels, other shape.
  EXPECT_NE(a.Hash(), Surface(2, 4, kBlue).Hash());
}

// ---- BMP ----

std::vector<std::uint8_t> Header(int w, int h, int bits, int colours, std::size_t pixels) {
  const std::size_t pal = bits <= 8 ? static_cast<std::size_t>(colours) * 4 : 0;
  std::vector<std::uint8_t> b(54 + pal + pixels, 0);
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<std::uint32_t>(b.size()), 4);
  put(10, static_cast<std::uint32_t>(54 + pal), 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(w), 4);
  put(22, static_cast<std::uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, static_cast<std::uint32_t>(bits), 2);
  put(46, static_cast<std::uint32_t>(colours), 4);
  return b;
}

TEST(Bmp, ReadsPalettedAndTrueColourPictures) {
  // 3x2, 8 bits with a 2-colour palette, bottom-up: the lower row comes first.
  auto p8 = Header(3, 2, 8, 2, 8);
  const std::size_t pal = 54;
  p8[pal + 0] = 0xFF;  // colour 0: blue (B G R x)
  p8[pal + 6] = 0xFF;  // colour 1: red
  const std::size_t px = 54 + 8;
  p8[px + 0] = 1;      // bottom row: red, blue, blue
  p8[px + 4 + 2] = 1;  // top row: blue, blue, red
  auto s8 = ReadBmp(p8);
  ASSERT_TRUE(s8);
  EXPECT_EQ(s8->Width(), 3);
  EXPECT_EQ(s8->Get(0, 1), kRed);
  EXPECT_EQ(s8->Get(1, 1), kBlue);
  EXPECT_EQ(s8->Get(2, 0), kRed);
  EXPECT_EQ(s8->Get(0, 0), kBlue);

  // 24 and 32 bits round-trip through our writer and a hand-made 32-bit file.
  Surface pic(5, 3, kBlack);
  pic.Set(4, 0, 0x123456);
  pic.Set(0, 2, kWhite);
  auto back = ReadBmp(WriteBmp(pic));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, pic);

  auto p32 = Header(1, -2, 32, 0, 8);  // top-down
  p32[54 + 0] = 0x56;
  p32[54 + 1] = 0x34;
  p32[54 + 2] = 0x12;
  auto s32 = ReadBmp(p32);
  ASSERT_TRUE(s32);
  EXPECT_EQ(s32->Get(0, 0), 0x123456u);
  EXPECT_EQ(s32->Get(0, 1), 0u);
}

TEST(Bmp, DamagedFilesAreRefused) {
  const auto good = WriteBmp(Surface(4, 4, kWhite));
  ASSERT_TRUE(ReadBmp(good));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut in the header", {good.begin(), good.begin() + 30}});
  cases.push_back({"cut in the pixels", {good.begin(), good.end() - 1}});
  auto bad = [&](const char* what, std::size_t at, std::uint8_t v) {
    auto b = good;
    b[at] = v;
    cases.push_back({what, b});
  };
  bad("not BM", 0, 'X');
  bad("pixels start beyond the end", 13, 0x7F);
  bad("huge width", 21, 0x7F);
  bad("zero height", 22, 0);
  bad("compressed", 30, 1);
  bad("16 bits", 28, 16);
  bad("header size beyond the end", 17, 0x40);
  {
    auto b = Header(2, 1, 8, 300, 4);  // more colours than 8 bits hold
    cases.push_back({"palette too long", b});
  }
  {
    auto b = Header(2, 1, 8, 2, 4);
    b[54 + 8] = 7;  // index past a 2-colour palette
    cases.push_back({"index past the palette", b});
  }
  {
    auto b = Header(2, 1, 8, 200, 4);
    b.resize(60);
    cases.push_back({"palette cut", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(ReadBmp(c.bytes, &why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace mv
