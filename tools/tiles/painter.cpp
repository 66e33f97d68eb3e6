/*
 * Paints one tile on a 32 by 32 Cairo surface and reads it back as plain RGBA pixels. PaintTile
 * lays down the background and passes the layers in order to DrawLayer, which sets shift and
 * angle, then calls DrawGlyph for text or DrawShape for the rest. A layer that cannot be drawn
 * throws PaintFault, and the owning pointers below release the Cairo and Pango objects they hold
 * as it unwinds.
 */
#include "painter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "shapes.h"

namespace mv::tools::tiles {
namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, Freer<cairo_font_options_t, cairo_font_options_destroy>>;
using FontPtr = std::unique_ptr<PangoFontDescription, Freer<PangoFontDescription, pango_font_description_free>>;

// g_object_unref takes an untyped pointer; this wrapper has the typed signature Freer asks for.
void Unref(GObject* o) { g_object_unref(o); }
using LayoutPtr = std::unique_ptr<GObject, Freer<GObject, Unref>>;

// The same glyph shapes whatever the user's font settings say: grey
// antialiasing, no hinting.
void FixFontOptions(PangoContext* pc) {
  const FontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pc, options.get());
}

// Fontconfig quietly puts another font in place of a missing one; a sheet
// painted so would differ from machine to machine, so it is refused.
void RequireFont(PangoContext* pc, const PangoFontDescription* wanted, const Layer& l) {
  // The caller owns the returned reference, hence the unref below. A null font leaves "got" empty,
  // and the name comparison then refuses it.
  PangoFont* font = pango_context_load_font(pc, wanted);
  std::string got;
  if (font) {
    const FontPtr described(pango_font_describe(font));
    if (const char* family = pango_font_description_get_family(described.get())) got = family;
    g_object_unref(font);
  }
  // Letter case is ignored, so "dejavu sans" matches "DejaVu Sans".
  if (g_ascii_strcasecmp(got.c_str(), l.font.c_str()) != 0) {
    throw PaintFault{l.line, "the font \"" + l.font + "\" is not installed" + (got.empty() ? "" : " (found \"" + got + "\")")};
  }
}

// The glyph centred on the cell by its ink, then shifted by the layer.
void DrawGlyph(cairo_t* cr, const Layer& l) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  const LayoutPtr hold(G_OBJECT(layout));
  FixFontOptions(pango_layout_get_context(layout));
  // The layout has to be told that its context's font options changed, or it may go on using what
  // it worked out before.
  pango_layout_context_changed(layout);
  const FontPtr font(pango_font_description_new());
  pango_font_description_set_family(font.get(), l.font.c_str());
  pango_font_description_set_weight(font.get(), l.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in device units, here pixels, rather than points, and is counted in
  // 1/PANGO_SCALE.
  pango_font_description_set_absolute_size(font.get(), l.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font.get());
  RequireFont(pango_layout_get_context(layout), font.get(), l);
  pango_layout_set_text(layout, l.glyph.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  // Extents are in Pango units. Ink that starts at 2 pixels and is 20 wide has its centre at 12,
  // so the text origin goes to 16 - 12 = 4 and the ink spans 6 to 26, centred on 16.
  const double cx = (ink.x + ink.width / 2.0) / PANGO_SCALE;
  const double cy = (ink.y + ink.height / 2.0) / PANGO_SCALE;
  cairo_set_source_rgba(cr, l.color.r / 255.0, l.color.g / 255.0, l.color.b / 255.0, l.color.a / 255.0);
  cairo_move_to(cr, kTileSide / 2.0 - cx, kTileSide / 2.0 - cy);
  pango_cairo_show_layout(cr, layout);
}

// Every other pixel, for the see-through layers.
SurfacePtr DitherMask() {
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_A8, kTileSide, kTileSide));
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < kTileSide; ++y) {
    // Rows lie stride bytes apart, a distance Cairo chooses. Pixel (0, 0) is kept, (1, 0) dropped,
    // (1, 1) kept.
    for (int x = 0; x < kTileSide; ++x) data[y * stride + x] = ((x + y) % 2 == 0) ? 255 : 0;
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

void DrawLayer(cairo_t* cr, const Layer& l) {
  // The group gathers the layer by itself, so the dither thins this layer and not what is already
  // painted beneath it.
  if (l.dither) cairo_push_group(cr);
  cairo_save(cr);
  cairo_translate(cr, l.dx, l.dy);
  if (l.angle != 0) {
    // Cairo applies the last transform first: points move to the centre, turn, move back and then
    // shift, so dx and dy follow the cell's axes whatever the angle.
    cairo_translate(cr, kTileSide / 2.0, kTileSide / 2.0);
    cairo_rotate(cr, l.angle * 3.14159265358979323846 / 180);
    cairo_translate(cr, -kTileSide / 2.0, -kTileSide / 2.0);
  }
  if (!l.glyph.empty()) {
    DrawGlyph(cr, l);
  } else if (!DrawShape(cr, l)) {
    throw PaintFault{l.line, "the painter has no shape \"" + l.shape + "\""};
  }
  // Must come before the group is popped, as saves and groups nest. It also drops the shift and
  // angle, so the dither pattern stays on the pixel grid.
  cairo_restore(cr);
  if (l.dither) {
    cairo_pop_group_to_source(cr);
    const SurfacePtr mask = DitherMask();
    cairo_mask_surface(cr, mask.get(), 0, 0);
  }
}

}  // namespace

TileImage PaintTile(const TileEntry& entry) {
  const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTileSide, kTileSide));
  {
    const ContextPtr cr(cairo_create(surface.get()));
    if (entry.background) {
      const Rgba& c = *entry.background;
      cairo_set_source_rgba(cr.get(), c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
      cairo_paint(cr.get());
    }
    for (const Layer& l : entry.layers) DrawLayer(cr.get(), l);
  }
  // Cairo may hold back drawing; the flush finishes it before the pixels are read directly.
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  TileImage out{};
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      std::uint32_t v;
      // ARGB32 is a 32-bit word in the machine's byte order, so reading it whole makes the shifts
      // below right on either order.
      std::memcpy(&v, data + y * stride + x * 4, 4);
      const std::uint32_t a = v >> 24;
      // Cairo keeps colour premultiplied by coverage; the sheet wants it whole.
      auto whole = [a](std::uint32_t p) {
        // Divides by alpha with rounding: p = 64 at a = 128 gives (16320 + 64) / 128 = 128. Zero
        // alpha would divide by zero, so it gives 0, and the cap keeps the result within a byte.
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (p * 255 + a / 2) / a));
      };
      out[static_cast<std::size_t>(y * kTileSide + x)] =
          Rgba{whole((v >> 16) & 0xFF), whole((v >> 8) & 0xFF), whole(v & 0xFF), static_cast<std::uint8_t>(a)};
    }
  }
  return out;
}

}  // namespace mv::tools::tiles
