/*
 * Cuts painted tiles into sheet pixels and lays them on the grid. BuildSheet sizes a black sheet
 * first, then paints each entry through the callback and stores it either as CutMasked's picture
 * and mask, in two neighbouring tile numbers, or as one tile from Flatten. Put and Take use the
 * same mapping from tile number to pixels, so Take reads back what Put wrote.
 */
#include "tile_sheet.h"

namespace mv::tools::tiles {
namespace {

constexpr std::uint32_t Pack(const Rgba& c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

constexpr std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kTileSide + x); }

}  // namespace

MaskedPair CutMasked(const TileImage& painted, const std::optional<Rgba>& outline) {
  std::array<bool, kTileSide * kTileSide> inside{};
  for (std::size_t i = 0; i < painted.size(); ++i) inside[i] = painted[i].a >= kCoverage;
  MaskedPair out;
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const std::size_t i = Index(x, y);
      if (inside[i]) {
        // Pack drops the coverage, so an edge pixel at 128 shows as strongly as one at 255.
        out.picture[i] = Pack(painted[i]);
        out.mask[i] = 0;
        continue;
      }
      // Neighbours are looked up in `inside`, not in the output, so the outline stays one pixel
      // wide. The bounds tests keep a pixel at the left or right border from reading the row
      // beside it.
      const bool rim = outline && ((x > 0 && inside[Index(x - 1, y)]) || (x + 1 < kTileSide && inside[Index(x + 1, y)]) ||
                                   (y > 0 && inside[Index(x, y - 1)]) || (y + 1 < kTileSide && inside[Index(x, y + 1)]));
      out.picture[i] = rim ? Pack(*outline) : 0;
      out.mask[i] = rim ? 0 : kWhite;
    }
  }
  return out;
}

TilePixels Flatten(const TileImage& painted) {
  TilePixels out{};
  for (std::size_t i = 0; i < painted.size(); ++i) {
    const Rgba& c = painted[i];
    // Adding 127 rounds to the nearest value: 3 at coverage 128 gives (384 + 127) / 255 = 2, where
    // plain division gives 1.
    auto over = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
    out[i] = (over(c.r) << 16) | (over(c.g) << 8) | over(c.b);
  }
  return out;
}

std::string MaskedPairProblem(const TilePixels& picture, const TilePixels& mask) {
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const std::size_t i = Index(x, y);
      const std::string where = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (mask[i] != 0 && mask[i] != kWhite) return "the mask is neither black nor white" + where;
      if (mask[i] == kWhite && picture[i] != 0) return "the picture is not black outside its shape" + where;
    }
  }
  return "";
}

void SheetImage::Put(int n, const TilePixels& tile) {
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      pixels[static_cast<std::size_t>(TileTop(n) + y) * width + TileLeft(n) + x] = tile[Index(x, y)];
    }
  }
}

TilePixels SheetImage::Take(int n) const {
  TilePixels tile{};
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) tile[Index(x, y)] = At(TileLeft(n) + x, TileTop(n) + y);
  }
  return tile;
}

SheetImage BuildSheet(const GlyphMap& map, const Painter& paint) {
  SheetImage sheet;
  sheet.height = SheetHeight(map.HighestTile());
  sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0);
  for (const TileEntry& e : map.tiles) {
    const TileImage painted = paint(e);
    if (e.masked) {
      // The mask may start a new row: for tile 29 it lands in tile 30. The height must already
      // count it, because Put checks no bounds.
      const MaskedPair pair = CutMasked(painted, e.outline);
      sheet.Put(e.n, pair.picture);
      sheet.Put(e.n + 1, pair.mask);
    } else {
      sheet.Put(e.n, Flatten(painted));
    }
  }
  return sheet;
}

}  // namespace mv::tools::tiles
