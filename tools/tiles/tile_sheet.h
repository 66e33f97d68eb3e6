#pragma once
// From painted tiles to a sheet: the hard-edged mask of a picture, the
// placing of tiles on the 30-a-row grid and the whole sheet of a glyph map.
// Nothing here draws; the painter is passed in, so this part needs no fonts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "glyph_map.h"

namespace mv::tools::tiles {

// A painted tile: straight (not premultiplied) colour and coverage, rows top
// to bottom.
using TileImage = std::array<Rgba, kTileSide * kTileSide>;
// A tile as it lies in the sheet: 0x00RRGGBB.
using TilePixels = std::array<std::uint32_t, kTileSide * kTileSide>;

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
// A pixel belongs to the shape when at least half covered: the mask is hard,
// never grey, so AND then OR shows either the picture or the target.
inline constexpr std::uint8_t kCoverage = 128;

struct MaskedPair {
  TilePixels picture{};
  TilePixels mask{};
};

// The picture and its mask: black in the mask and the painted colour in the
// picture where the shape covers the pixel; white in the mask and black in
// the picture elsewhere.  With an outline colour, the pixels next to the
// shape (left, right, above, below) join it in that colour.
MaskedPair CutMasked(const TileImage& painted, const std::optional<Rgba>& outline);
// An unmasked tile: the painting laid over black.
TilePixels Flatten(const TileImage& painted);

// Why a masked pair would not draw as a clean picture ("" when it is fine):
// a mask pixel neither black nor white, or a picture pixel not black where
// the mask is white.
std::string MaskedPairProblem(const TilePixels& picture, const TilePixels& mask);

struct SheetImage {
  int width = kSheetWidth;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void Put(int n, const TilePixels& tile);
  TilePixels Take(int n) const;
};

// The pixel column and row of tile n's top-left corner.
constexpr int TileLeft(int n) { return kTileSide * (n % kTilesPerRow); }
constexpr int TileTop(int n) { return kTileSide * (n / kTilesPerRow); }
// Height of a sheet whose highest tile is `highest` (none: -1 gives 0 rows).
constexpr int SheetHeight(int highest) { return highest < 0 ? 0 : kTileSide * (highest / kTilesPerRow + 1); }

using Painter = std::function<TileImage(const TileEntry&)>;
// The sheet of a glyph map, as tall as its highest tile needs; tiles no entry
// names stay black.
SheetImage BuildSheet(const GlyphMap& map, const Painter& paint);

}  // namespace mv::tools::tiles
