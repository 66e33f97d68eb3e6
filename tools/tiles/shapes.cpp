#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mv::tools::tiles {
namespace {

constexpr double kSide = kTileSide;
constexpr double kPi = 3.14159265358979323846;

// A small generator of our own, so the same seed paints the same pattern
// everywhere.
class Dice {
 public:
  explicit Dice(int seed) : state_(static_cast<std::uint32_t>(seed) * 2654435761u + 0x9E3779B9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double Unit() { return (Next() >> 8) / 16777216.0; }                       // [0, 1)
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

Rgba Mix(const Rgba& a, const Rgba& b, double t) {
  auto m = [t](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>(std::lround(p + (q - p) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void Source(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

void FillOrStroke(cairo_t* cr, const Layer& l) {
  if (l.stroke) {
    cairo_set_line_width(cr, l.width);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

// Runs `draw` at the position and at its copies one tile away, so that a
// pattern crossing an edge comes back on the other side.
template <typename Draw>
void Wrapped(cairo_t* cr, Draw draw) {
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      cairo_save(cr);
      cairo_translate(cr, ox * kSide, oy * kSide);
      draw();
      cairo_restore(cr);
    }
  }
}

// The box, filled (or its outline, with stroke).
void Fill(cairo_t* cr, const Layer& l) {
  Source(cr, l.color);
  cairo_rectangle(cr, l.x, l.y, l.w, l.h);
  FillOrStroke(cr, l);
}

// The ellipse inside the box, filled or stroked.
void Ellipse(cairo_t* cr, const Layer& l) {
  if (l.w <= 0 || l.h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, l.x + l.w / 2, l.y + l.h / 2);
  cairo_scale(cr, l.w / 2, l.h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  Source(cr, l.color);
  FillOrStroke(cr, l);
}

// A polygon through the points; variant 1 leaves it open (a bent line).
void Poly(cairo_t* cr, const Layer& l) {
  cairo_move_to(cr, l.points[0], l.points[1]);
  for (std::size_t i = 2; i + 1 < l.points.size(); i += 2) cairo_line_to(cr, l.points[i], l.points[i + 1]);
  if (l.variant != 1) cairo_close_path(cr);
  Source(cr, l.color);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillOrStroke(cr, l);
}

// A frame inside the box; variant 1 draws only its corners, `size` long.
void Frame(cairo_t* cr, const Layer& l) {
  Source(cr, l.color);
  const double t = std::max(1.0, l.width);
  if (l.variant != 1) {
    cairo_rectangle(cr, l.x, l.y, l.w, t);
    cairo_rectangle(cr, l.x, l.y + l.h - t, l.w, t);
    cairo_rectangle(cr, l.x, l.y + t, t, l.h - 2 * t);
    cairo_rectangle(cr, l.x + l.w - t, l.y + t, t, l.h - 2 * t);
  } else {
    const double s = std::min({l.size, l.w / 2, l.h / 2});
    for (int corner = 0; corner < 4; ++corner) {
      const double cx = (corner & 1) ? l.x + l.w - s : l.x;
      const double cy = (corner & 2) ? l.y + l.h - t : l.y;
      const double vx = (corner & 1) ? l.x + l.w - t : l.x;
      const double vy = (corner & 2) ? l.y + l.h - s : l.y;
      cairo_rectangle(cr, cx, cy, s, t);
      cairo_rectangle(cr, vx, vy, t, s);
    }
  }
  cairo_fill(cr);
}

// Squares of `count` pixels (1 when 0) alternating color and color2.
void Checker(cairo_t* cr, const Layer& l) {
  const int step = std::max(1, l.count);
  const int x0 = static_cast<int>(l.x), y0 = static_cast<int>(l.y);
  const int x1 = static_cast<int>(l.x + l.w), y1 = static_cast<int>(l.y + l.h);
  for (int y = y0; y < y1; y += step) {
    for (int x = x0; x < x1; x += step) {
      Source(cr, (((x - x0) / step + (y - y0) / step) % 2 == 0) ? l.color : l.color2);
      cairo_rectangle(cr, x, y, std::min(step, x1 - x), std::min(step, y1 - y));
      cairo_fill(cr);
    }
  }
}

// `count` specks `width` pixels square, coloured between color and color2,
// scattered over the box and wrapping inside it.
void Noise(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  const int bw = std::max(1, static_cast<int>(l.w)), bh = std::max(1, static_cast<int>(l.h));
  const int s = std::max(1, static_cast<int>(std::lround(l.width)));
  for (int i = 0; i < l.count; ++i) {
    const int px = dice.Below(bw), py = dice.Below(bh);
    Source(cr, Mix(l.color, l.color2, dice.Unit()));
    for (int k = 0; k < s * s; ++k) {
      const int x = (px + k % s) % bw, y = (py + k / s) % bh;
      cairo_rectangle(cr, l.x + x, l.y + y, 1, 1);
    }
    cairo_fill(cr);
  }
}

// Courses `size` pixels high of `count` bricks each, every other course
// shifted by half a brick; mortar color2, `width` wide, on the top and left
// of each brick so that the pattern wraps.  Bricks vary a little in shade.
void Bricks(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  const int rowH = std::max(2, static_cast<int>(l.size));
  const int perRow = std::max(1, l.count);
  const double len = kSide / perRow;
  const double m = l.width;
  for (int row = 0; row * rowH < kTileSide; ++row) {
    const double shift = (row % 2) ? len / 2 : 0;
    for (int b = -1; b < perRow; ++b) {
      const double x = shift + b * len;
      Source(cr, Mix(l.color, l.color2, 0.15 * dice.Unit()));
      cairo_rectangle(cr, x + m, row * rowH + m, len - m, rowH - m);
      cairo_fill(cr);
      Source(cr, l.color2);
      cairo_rectangle(cr, x, row * rowH, len, m);
      cairo_rectangle(cr, x, row * rowH, m, rowH);
      cairo_fill(cr);
    }
  }
}

// Irregular slabs in `count` rows (3 when 0) filling the cell's height, each
// row cut at seeded places and shifted; gaps color2, `width` wide.  Slabs
// vary in shade between color and color2.
void Flagstones(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  const int rows = l.count > 0 ? std::min(l.count, 8) : 3;
  for (int row = 0; row < rows; ++row) {
    const int top = kTileSide * row / rows;
    const int rowH = kTileSide * (row + 1) / rows - top;
    const int least = std::max(6, rowH);  // slabs at least as wide as high
    const int shift = dice.Below(kTileSide);
    int x = 0;
    while (x < kTileSide) {
      const int w = kTileSide - x < 2 * least ? kTileSide - x : least + dice.Below(least);
      const Rgba shade = Mix(l.color, l.color2, 0.3 * dice.Unit());
      Wrapped(cr, [&] {
        Source(cr, l.color2);
        cairo_rectangle(cr, shift + x, top, w, rowH);
        cairo_fill(cr);
        Source(cr, shade);
        cairo_rectangle(cr, shift + x + l.width, top + l.width, w - l.width, rowH - l.width);
        cairo_fill(cr);
      });
      x += w;
    }
  }
}

// Boards `size` pixels wide with a seam of color2 and one butt joint each;
// variant 1 runs them upright.  A few grain lines of a darker shade.
void Planks(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  const int boardH = std::max(2, static_cast<int>(l.size));
  cairo_save(cr);
  if (l.variant == 1) {
    cairo_translate(cr, kSide, 0);
    cairo_rotate(cr, kPi / 2);
  }
  for (int row = 0; row * boardH < kTileSide; ++row) {
    const double y = row * boardH;
    const int joint = dice.Below(kTileSide);
    Source(cr, Mix(l.color, l.color2, 0.2 * dice.Unit()));
    cairo_rectangle(cr, 0, y, kSide, boardH);
    cairo_fill(cr);
    Source(cr, Mix(l.color, l.color2, 0.35));
    for (int g = 0; g < 2; ++g) {
      const double gy = y + 2 + dice.Below(std::max(1, boardH - 3));
      const int gx = dice.Below(kTileSide), gl = 6 + dice.Below(10);
      Wrapped(cr, [&] { cairo_rectangle(cr, gx, gy, gl, 1); });
      cairo_fill(cr);
    }
    Source(cr, l.color2);
    cairo_rectangle(cr, 0, y, kSide, l.width);
    cairo_rectangle(cr, joint, y, l.width, boardH);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// `count` rows of crests, two to a row at seeded places, color, `width`
// wide; crests reaching past an edge come back on the other side.
void Waves(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  const int rows = std::max(1, l.count);
  Source(cr, l.color);
  cairo_set_line_width(cr, l.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double amp = std::max(1.0, l.size / 8);
  for (int r = 0; r < rows; ++r) {
    const double y0 = l.y + (r + 0.5) * l.h / rows;
    const double x0 = dice.Below(16);
    for (int k = 0; k < 2; ++k) {
      const double x = x0 + 16 * k + dice.Below(5) - 2;
      const double y = y0 + dice.Below(3) - 1;
      const double len = 5 + dice.Below(5);
      Wrapped(cr, [&] {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - amp, x + len * 0.7, y - amp, x + len, y);
        cairo_stroke(cr);
      });
    }
  }
}

// `count` tufts of three blades, `size` pixels tall, coloured between color
// and color2, scattered over the box; a tuft past the cell's edge comes back
// on the other side.
void Tufts(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  cairo_set_line_width(cr, std::max(0.5, l.width));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < l.count; ++i) {
    const double x = l.x + dice.Below(static_cast<int>(std::max(1.0, l.w)));
    const double y = l.y + dice.Below(static_cast<int>(std::max(1.0, l.h)));
    const double hgt = l.size * (0.7 + 0.3 * dice.Unit());
    Source(cr, Mix(l.color, l.color2, dice.Unit()));
    Wrapped(cr, [&] {
      for (int b = -1; b <= 1; ++b) {
        cairo_move_to(cr, x + b * 0.8, y);
        cairo_line_to(cr, x + b * hgt * 0.45, y - hgt * (b == 0 ? 1.0 : 0.75));
      }
      cairo_stroke(cr);
    });
  }
}

// A tree crown in the box: `count` overlapping lobes (7 when 0), each with
// a shadow of color2 below and to the right.
void Crown(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  const int lobes = l.count > 0 ? l.count : 7;
  const double cx = l.x + l.w / 2, cy = l.y + l.h / 2;
  const double r = std::min(l.w, l.h) * 0.28;
  struct Lobe { double x, y, r; };
  std::vector<Lobe> all;
  for (int i = 0; i < lobes; ++i) {
    const double a = 2 * kPi * (i + 0.3 * dice.Unit()) / lobes;
    const double d = (i == 0) ? 0 : 0.55 + 0.2 * dice.Unit();
    all.push_back({cx + std::cos(a) * d * (l.w / 2 - r), cy + std::sin(a) * d * (l.h / 2 - r),
                   r * (0.85 + 0.3 * dice.Unit())});
  }
  for (int pass = 0; pass < 2; ++pass) {
    Source(cr, pass == 0 ? l.color2 : l.color);
    for (const Lobe& b : all) {
      const double off = pass == 0 ? 1.5 : 0;
      cairo_new_sub_path(cr);
      cairo_arc(cr, b.x + off, b.y + off, pass == 0 ? b.r : b.r - 1, 0, 2 * kPi);
    }
    cairo_fill(cr);
  }
}

// `count` round blobs of radius about `size`, coloured between color and
// color2, scattered over the box; a blob past the cell's edge comes back on
// the other side.
void Blobs(cairo_t* cr, const Layer& l) {
  Dice dice(l.seed);
  for (int i = 0; i < l.count; ++i) {
    const double x = l.x + dice.Unit() * l.w, y = l.y + dice.Unit() * l.h;
    const double r = l.size * (0.6 + 0.6 * dice.Unit());
    Source(cr, Mix(l.color, l.color2, dice.Unit()));
    Wrapped(cr, [&] {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, r, 0, 2 * kPi);
      cairo_fill(cr);
    });
  }
}

// A glowing ball in the box: color2 at the heart fading to color, which
// fades out at the rim.
void Glow(cairo_t* cr, const Layer& l) {
  if (l.w <= 0 || l.h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, l.x + l.w / 2, l.y + l.h / 2);
  cairo_scale(cr, l.w / 2, l.h / 2);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  auto stop = [p](double at, const Rgba& c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha * c.a / 255.0);
  };
  stop(0, l.color2, 1);
  stop(0.45, l.color, 1);
  stop(1, l.color, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// A flight of `count` steps in the box.  Variant 0 leads down: the treads
// narrow and darken towards color2 as they go into the ground.  Variant 1
// leads up: the treads narrow as they rise and brighten towards color2.
void Steps(cairo_t* cr, const Layer& l) {
  const int n = std::max(2, l.count);
  const double stepH = l.h / n;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / (n - 1);
    const double inset = (l.variant == 0 ? t : 1 - t) * l.w * 0.22;
    const double y = l.variant == 0 ? l.y + i * stepH : l.y + l.h - (i + 1) * stepH;
    Source(cr, Mix(l.color, l.color2, t));
    cairo_rectangle(cr, l.x + inset, y, l.w - 2 * inset, stepH);
    cairo_fill(cr);
    // The riser's edge: a dark line under each tread.
    Source(cr, Mix(l.color, Rgba{0, 0, 0, 255}, 0.55));
    cairo_rectangle(cr, l.x + inset, y + stepH - std::max(1.0, l.width), l.w - 2 * inset, std::max(1.0, l.width));
    cairo_fill(cr);
  }
}

struct ShapeFn {
  std::string_view name;
  void (*draw)(cairo_t*, const Layer&);
};

constexpr ShapeFn kShapes[] = {
    {"fill", Fill},         {"ellipse", Ellipse},   {"poly", Poly},       {"frame", Frame},
    {"checker", Checker},   {"noise", Noise},       {"bricks", Bricks},   {"flagstones", Flagstones},
    {"planks", Planks},     {"waves", Waves},       {"tufts", Tufts},     {"crown", Crown},
    {"blobs", Blobs},       {"glow", Glow},         {"steps", Steps}};
constexpr bool EveryShapeNamed() {
  if (std::size(kShapes) != std::size(kShapeNames)) return false;
  for (std::size_t i = 0; i < std::size(kShapes); ++i) {
    if (kShapes[i].name != kShapeNames[i]) return false;
  }
  return true;
}
static_assert(EveryShapeNamed(), "a painter for every shape a glyph map may name, in the same order");

}  // namespace

bool DrawShape(cairo_t* cr, const Layer& layer) {
  for (const ShapeFn& s : kShapes) {
    if (s.name == layer.shape) {
      s.draw(cr, layer);
      return true;
    }
  }
  return false;
}

}  // namespace mv::tools::tiles
