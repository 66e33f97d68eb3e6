#pragma once
// The simple drawn shapes of the glyph maps, painted with Cairo.  Patterns
// meant for terrain (noise, bricks, flagstones, planks, waves, tufts, blobs,
// checker) repeat every 32 pixels, so that a floor of them shows no seams.
#include <cairo.h>

#include <string_view>

#include "glyph_map.h"

namespace mv::tools::tiles {

// Draws the layer's shape; false for a shape the painter does not know.
bool DrawShape(cairo_t* cr, const Layer& layer);

}  // namespace mv::tools::tiles
