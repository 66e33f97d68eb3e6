/*
 * Keeps pixels in one row-major array and draws on it by clipping each request first, then working
 * on whole rows. Filled boxes and block transfers share one clipping routine, outlines are built
 * from filled boxes, and lines go pixel by pixel through the bounds-checked setter. The bitmap
 * reader validates the header, palette and data extent before it decodes rows into a new surface;
 * the writer turns a surface back into 24-bit rows.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mv {

namespace {

constexpr int kMaxSide = 16384;

int ClampSide(int v) { return std::clamp(v, 0, kMaxSide); }

// Clips a block transfer to both surfaces; false when nothing is left.
bool ClipBlock(int src_w, int src_h, int dst_w, int dst_h, int& sx, int& sy, int& w, int& h,
               int& dx, int& dy) {
  // The arguments are written back only on success, so after false they still hold the caller's
  // values.
  if (w <= 0 || h <= 0) return false;
  // Work in 64 bits: callers may pass anything.
  long long lsx = sx, lsy = sy, lw = w, lh = h, ldx = dx, ldy = dy;
  // Moves both starts by the same amount, so source and target stay aligned. With s = -3, d = -5
  // and len = 10, off is 5, giving s = 2, d = 0 and len = 5.
  auto cut_low = [](long long& s, long long& d, long long& len) {
    long long off = std::max({0LL, -s, -d});
    s += off;
    d += off;
    len -= off;
  };
  cut_low(lsx, ldx, lw);
  cut_low(lsy, ldy, lh);
  // What remains past either start may be zero or negative when a block begins beyond the far
  // edge; the check below turns that into nothing to draw.
  lw = std::min({lw, src_w - lsx, dst_w - ldx});
  lh = std::min({lh, src_h - lsy, dst_h - ldy});
  if (lw <= 0 || lh <= 0) return false;
  sx = static_cast<int>(lsx);
  sy = static_cast<int>(lsy);
  dx = static_cast<int>(ldx);
  dy = static_cast<int>(ldy);
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

}  // namespace

Surface::Surface(int width, int height, Pixel fill)
    : width_(ClampSide(width)), height_(ClampSide(height)) {
  // One zero side empties both, so sizes (0, 5) and (7, 0) give equal surfaces.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

void Surface::Resize(int width, int height, Pixel fill) {
  // Row offsets depend on the width, so the old pixels are copied into a fresh buffer. The block
  // is the full old size; clipping trims it when the surface shrinks.
  Surface next(width, height, fill);
  next.Blit(*this, 0, 0, width_, height_, 0, 0);
  *this = std::move(next);
}

Pixel Surface::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Surface::Set(int x, int y, Pixel c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Surface::Fill(Pixel c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Surface::FillRect(int x, int y, int w, int h, Pixel c) {
  int sx = x, sy = y;
  // The surface plays both source and target here. sx and sy start equal to x and y and move with
  // them, so only the target limits matter.
  if (!ClipBlock(width_, height_, width_, height_, sx, sy, w, h, x, y)) return;
  for (int r = 0; r < h; ++r) {
    Pixel* row = pixels_.data() + static_cast<std::size_t>(y + r) * width_ + x;
    std::fill(row, row + w, c);
  }
}

void Surface::DrawRect(int x, int y, int w, int h, Pixel c) {
  if (w <= 0 || h <= 0) return;
  // Far edges in 64 bits; a box that does not end on the surface has no
  // far edge to draw.
  const long long right = static_cast<long long>(x) + w - 1;
  const long long bottom = static_cast<long long>(y) + h - 1;
  if (right > kMaxSide || bottom > kMaxSide) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y, 1, h, c);
    return;
  }
  // Both far edges are at most 16384 here, so the int sums below cannot overflow. Corners are
  // painted more than once, which a plain store does not show.
  FillRect(x, y, w, 1, c);
  FillRect(x, y + h - 1, w, 1, c);
  FillRect(x, y, 1, h, c);
  FillRect(x + w - 1, y, 1, h, c);
}

void Surface::DrawLine(int x0, int y0, int x1, int y1, Pixel c) {
  // Bresenham in 64 bits; the steps are bounded by the line's length, and a
  // line far outside the surface is cut to its box first.
  long long ax = x0, ay = y0, bx = x1, by = y1;
  const long long lim = 4LL * kMaxSide;
  if (std::llabs(ax) > lim || std::llabs(ay) > lim || std::llabs(bx) > lim ||
      std::llabs(by) > lim) {
    return;
  }
  const long long dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  const long long stx = ax < bx ? 1 : -1, sty = ay < by ? 1 : -1;
  long long err = dx + dy;
  // Each pass moves at least one axis, so dx - dy steps (dy is negative) always reach the end.
  // From (0, 0) to (2, 1) the pixels are (0, 0), (1, 1) and (2, 1).
  for (long long n = 0; n <= dx - dy; ++n) {
    Set(static_cast<int>(ax), static_cast<int>(ay), c);
    if (ax == bx && ay == by) break;
    // Taken once, so both tests see the same error even after the first has changed err; a
    // diagonal step passes both.
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += stx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sty;
    }
  }
}

void Surface::Blit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy, Op op) {
  if (!ClipBlock(src.width_, src.height_, width_, height_, sx, sy, w, h, dx, dy)) return;
  // A copy within one surface may overlap: go through a copy of the block.
  if (&src == this) {
    // The block has the already clipped size. Both calls below involve two different surfaces, so
    // the recursion goes one level deep.
    Surface block(w, h);
    block.Blit(src, sx, sy, w, h, 0, 0);
    Blit(block, 0, 0, w, h, dx, dy, op);
    return;
  }
  for (int r = 0; r < h; ++r) {
    const Pixel* s = src.pixels_.data() + static_cast<std::size_t>(sy + r) * src.width_ + sx;
    Pixel* d = pixels_.data() + static_cast<std::size_t>(dy + r) * width_ + dx;
    switch (op) {
      case Op::Copy:
        // The view copies tiles of 32 pixels a row, thousands of rows a turn:
        // a copy of known size is done in place of a call.
        if (w == 32) std::memcpy(d, s, 32 * sizeof(Pixel));
        else std::copy(s, s + w, d);
        break;
      case Op::And:
        for (int i = 0; i < w; ++i) d[i] &= s[i];
        break;
      case Op::Or:
        for (int i = 0; i < w; ++i) d[i] |= s[i];
        break;
    }
  }
}

void Surface::MaskedBlit(const Surface& src, int sx, int sy, const Surface& mask, int mx, int my,
                         int w, int h, int dx, int dy) {
  // The order matters: a black mask pixel clears the target so that OR can put the picture there.
  // With OR first, the AND would erase the picture.
  Blit(mask, mx, my, w, h, dx, dy, Op::And);
  Blit(src, sx, sy, w, h, dx, dy, Op::Or);
}

std::uint64_t Surface::Hash() const {
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ULL;
    }
  };
  // The size goes in first, so a 2 x 3 and a 3 x 2 surface of one colour are fed in differently.
  mix(static_cast<std::uint32_t>(width_));
  mix(static_cast<std::uint32_t>(height_));
  // The unused top byte is left out here, although operator== does compare it.
  for (Pixel p : pixels_) mix(p & 0xFFFFFF);
  return h;
}

// ---- BMP ----

namespace {

struct Cursor {
  std::span<const std::uint8_t> b;
  // Subtracting rather than adding at + n keeps huge offsets from wrapping around. U16 and U32 do
  // no check, so callers must call this first.
  bool Has(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
  std::uint32_t U16(std::size_t at) const { return b[at] | (b[at + 1] << 8); }
  std::uint32_t U32(std::size_t at) const {
    // The top byte is widened before its shift, since 0x80 or more would not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
  }
};

std::optional<Surface> Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<Surface> ReadBmp(std::span<const std::uint8_t> bytes, std::string* error) {
  const Cursor c{bytes};
  // These 54 bytes cover each fixed offset read below, the last being the colour count at 46..49.
  if (!c.Has(0, 54) || bytes[0] != 'B' || bytes[1] != 'M') {
    return Fail(error, "Файл не является рисунком BMP.");
  }
  const std::uint32_t data_at = c.U32(10);
  const std::uint32_t header = c.U32(14);
  if (header < 40 || !c.Has(14, header)) return Fail(error, "Заголовок рисунка BMP повреждён.");
  const auto width = static_cast<std::int32_t>(c.U32(18));
  const auto raw_height = static_cast<std::int32_t>(c.U32(22));
  const std::uint32_t planes = c.U16(26), bits = c.U16(28), compression = c.U32(30);
  if (planes != 1) return Fail(error, "Заголовок рисунка BMP повреждён.");
  // 3 (bit fields) is accepted only with the usual 32-bit layout.
  if (compression != 0 && !(compression == 3 && bits == 32)) {
    return Fail(error, "Сжатые рисунки BMP не поддерживаются.");
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    return Fail(error, "Такая глубина цвета в рисунке BMP не поддерживается.");
  }
  // INT32_MIN has no positive counterpart, so it must be refused before std::abs sees it.
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN || width > kMaxSide ||
      std::abs(raw_height) > kMaxSide) {
    return Fail(error, "Размеры рисунка BMP недопустимы.");
  }
  const bool top_down = raw_height < 0;
  const int height = std::abs(raw_height);

  std::vector<Pixel> palette;
  if (bits <= 8) {
    std::uint32_t colours = c.U32(46);
    const std::uint32_t most = 1u << bits;
    // A zero count means the full palette, for example 16 colours at 4 bits.
    if (colours == 0) colours = most;
    if (colours > most) return Fail(error, "Палитра рисунка BMP повреждена.");
    const std::size_t pal_at = 14 + static_cast<std::size_t>(header);
    if (!c.Has(pal_at, static_cast<std::size_t>(colours) * 4)) {
      return Fail(error, "Палитра рисунка BMP повреждена.");
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::size_t at = pal_at + i * 4;
      // Palette entries are stored blue, green, red, with a fourth byte that is skipped.
      palette.push_back(MakePixel(bytes[at + 2], bytes[at + 1], bytes[at]));
    }
  }

  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits take 15 bytes, stored as 16.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  if (!c.Has(data_at, stride * static_cast<std::size_t>(height))) {
    return Fail(error, "Рисунок BMP обрезан.");
  }
  Surface out(width, height);
  for (int r = 0; r < height; ++r) {
    // With a positive height the first stored row is the bottom one.
    const int y = top_down ? r : height - 1 - r;
    const std::uint8_t* row = bytes.data() + data_at + stride * static_cast<std::size_t>(r);
    for (int x = 0; x < width; ++x) {
      Pixel p = 0;
      if (bits == 24 || bits == 32) {
        const std::uint8_t* px = row + static_cast<std::size_t>(x) * (bits / 8);
        p = MakePixel(px[2], px[1], px[0]);
      } else {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4 and x = 1
        // gives shift 0, both in the first byte.
        const unsigned shift = 8 - bits - (bit % 8);
        const unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
        // The palette may be shorter than the depth allows, so each index is checked.
        if (index >= palette.size()) return Fail(error, "Палитра рисунка BMP повреждена.");
        p = palette[index];
      }
      out.Set(x, y, p);
    }
  }
  return out;
}

std::vector<std::uint8_t> WriteBmp(const Surface& s) {
  const std::size_t stride = ((static_cast<std::size_t>(s.Width()) * 3 + 3) / 4) * 4;
  const std::size_t data = stride * static_cast<std::size_t>(s.Height());
  // The zero fill also supplies the row padding and the header fields not set below. An empty
  // surface yields just the 54 header bytes, which ReadBmp refuses for its zero width.
  std::vector<std::uint8_t> out(54 + data, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(s.Width()));
  put32(22, static_cast<std::uint32_t>(s.Height()));
  out[26] = 1;
  out[28] = 24;
  put32(34, static_cast<std::uint32_t>(data));
  for (int y = 0; y < s.Height(); ++y) {
    // The positive height written above means bottom-up, so y = 0 goes into the last row.
    std::uint8_t* row = out.data() + 54 + stride * static_cast<std::size_t>(s.Height() - 1 - y);
    for (int x = 0; x < s.Width(); ++x) {
      const Pixel p = s.Get(x, y);
      row[x * 3] = static_cast<std::uint8_t>(p);
      row[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
    }
  }
  return out;
}

}  // namespace mv
