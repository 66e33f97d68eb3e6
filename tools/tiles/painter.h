#pragma once
// Paints one tile of a glyph map with Cairo and Pango: the background, then
// the layers in order.
#include <cstddef>
#include <string>

#include "tile_sheet.h"

namespace mv::tools::tiles {

// What stops a painting: a layer that cannot be drawn as written (its font
// is not installed, say).  The line is the layer's.
struct PaintFault {
  std::size_t line;
  std::string message;
};

// Throws PaintFault.
TileImage PaintTile(const TileEntry& entry);

}  // namespace mv::tools::tiles
