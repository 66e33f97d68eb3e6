#pragma once
// A glyph map: the source of one tile sheet.  Each [[tile]] names its tile
// number and how it is painted, as layers drawn in order over an optional
// background: a glyph of a font (a letter or an emoji) or one of the few
// shapes the painter knows.
//
//   [[tile]]
//   n = 12                 # tile number, 0..9999
//   masked = true          # a picture with its mask in tile n + 1
//   outline = "#101010"    # masked only: a one-pixel rim around the shape
//   background = "#303030" # filled before the layers
//   [[tile.layer]]
//   shape = "planks"       # or glyph = "🚪", font = "Noto Color Emoji"
//   color = "#8a5a2b"
//
// Layer keys: glyph or shape; color (default white); dx, dy (a shift),
// angle (degrees about the cell's centre), size (a glyph's pixel size, a
// shape's scale), dither (keep every other pixel only).  Glyphs also take
// font (default DejaVu Sans) and bold; shapes take color2, the box x, y, w,
// h (default the whole cell), width, count, seed, variant, stroke, points.
// What each shape reads is told beside it in shapes.cpp.
//
// A masked tile's mask is cut from what the layers cover (every pixel at
// least half covered); a plain tile is the painting laid over black.  Faults
// are reported as "file:line: message" (see tool_io.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv::tools::tiles {

inline constexpr int kTileSide = 32;
inline constexpr int kTilesPerRow = 30;
inline constexpr int kSheetWidth = kTileSide * kTilesPerRow;
// Sprite codes keep a tile number below 10000 (sheet × 10000 + tile).
inline constexpr int kMaxTile = 9999;

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The shapes the painter knows; a layer's shape must be one of these.
inline constexpr std::string_view kShapeNames[] = {
    "fill",     "ellipse", "poly",  "frame",  "checker", "noise", "bricks",
    "flagstones", "planks", "waves", "tufts", "crown",   "blobs", "glow", "steps"};

struct Layer {
  std::size_t line = 0;
  // Exactly one of the two is set.
  std::string glyph;  // UTF-8 text drawn with `font`
  std::string shape;  // one of kShapeNames
  std::string font = "DejaVu Sans";
  bool bold = false;
  double size = 24;  // glyph: pixel size; shapes: a scale of their own
  Rgba color{255, 255, 255, 255};
  Rgba color2{0, 0, 0, 255};
  double x = 0, y = 0, w = kTileSide, h = kTileSide;  // the box a shape fills
  double dx = 0, dy = 0;                             // shift of the whole layer
  double angle = 0;                                  // degrees, about the cell's centre
  double width = 1;                                  // line width of stroked shapes
  int count = 0;
  int seed = 1;
  int variant = 0;
  bool stroke = false;  // shapes that can fill or stroke: stroke
  bool dither = false;  // only every other pixel of the layer is kept
  std::vector<double> points;  // poly: x1, y1, x2, y2, ...
};

struct TileEntry {
  std::size_t line = 0;
  int n = 0;
  bool masked = false;
  std::optional<Rgba> outline;
  std::optional<Rgba> background;
  std::vector<Layer> layers;
};

struct GlyphMap {
  std::vector<TileEntry> tiles;  // in source order
  // The highest tile the sheet holds, masks included; -1 for an empty map.
  int HighestTile() const;
};

// Parses and checks a glyph map: unknown keys, a tile declared twice or
// overlapping another's mask, a tile out of range, a bad colour or shape.
GlyphMap ParseGlyphMap(std::string_view text, std::string_view sourceName);

// "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
std::optional<Rgba> ParseColour(std::string_view text);

}  // namespace mv::tools::tiles
