#pragma once
// Tile sheets for the map view's tests.
#include "platform/surface.h"
#include "ui/view.h"

namespace mv::test {

// A fixture sheet whose tiles tell themselves apart: the terrain tiles are
// filled whole with their colour; every other even tile is a picture (its
// colour in a square whose corner depends on the sheet and the tile, black
// around it) and every odd tile the mask of the tile before it.
inline constexpr int kTerrainTiles[] = {4, 7, 10};

inline Pixel TileColour(int sheet, int tile) {
  return MakePixel(static_cast<std::uint8_t>(40 + sheet * 70), static_cast<std::uint8_t>(tile * 13 % 200 + 40),
                   static_cast<std::uint8_t>(tile * 7 % 200 + 50));
}

inline int SquareCorner(int sheet, int tile) { return 4 + (tile + sheet) % 4 * 4; }  // 4..16, a 12-pixel square

inline Surface FixtureSheet(int sheet, int tiles) {
  const int rows = (tiles + kSheetColumns - 1) / kSheetColumns;
  Surface s(kSheetColumns * kTilePixels, rows * kTilePixels, 0);
  for (int t = 0; t < tiles; ++t) {
    const int x0 = t % kSheetColumns * kTilePixels, y0 = t / kSheetColumns * kTilePixels;
    bool terrain = false;
    for (int tt : kTerrainTiles) terrain = terrain || (sheet == kSheetFeatures && tt == t);
    if (terrain) {
      s.FillRect(x0, y0, kTilePixels, kTilePixels, TileColour(sheet, t));
    } else if (sheet == kSheetFeatures && t == 1) {  // the shade's dither
      for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) s.Set(x0 + x, y0 + y, (x + y) % 2 == 0 ? 0xFFFFFF : 0);
    } else if (t % 2 == 0 && t > 0) {
      const int c = SquareCorner(sheet, t);
      s.FillRect(x0 + c, y0 + c, 12, 12, TileColour(sheet, t));
    } else if (t % 2 == 1) {
      s.FillRect(x0, y0, kTilePixels, kTilePixels, 0xFFFFFF);
      const int c = SquareCorner(sheet, t - 1);
      s.FillRect(x0 + c, y0 + c, 12, 12, 0);
    }
  }
  return s;
}

}  // namespace mv::test
