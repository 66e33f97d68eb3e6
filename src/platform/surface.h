#pragma once
// Our drawing surface: a 32-bit pixel buffer, 0x00RRGGBB per pixel, rows top
// to bottom.  Tile sheets, the map's back buffer and every picture box are
// Surfaces.  Every operation clips to both surfaces, so no coordinates a
// caller passes can reach outside a buffer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mv {

using Pixel = std::uint32_t;

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}
// From a colour kept as the old Long RGB value (red in the low byte).
constexpr Pixel PixelFromLong(std::int32_t rgb) {
  const auto v = static_cast<std::uint32_t>(rgb);
  return MakePixel(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

class Surface {
 public:
  Surface() = default;
  // Sizes below 0 count as 0; sizes are capped at 16384 a side.
  Surface(int width, int height, Pixel fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Keeps the overlapping part, fills the rest.
  void Resize(int width, int height, Pixel fill = 0);

  // 0 outside the surface.
  Pixel Get(int x, int y) const;
  // Ignored outside the surface.
  void Set(int x, int y, Pixel c);
  const Pixel* Data() const { return pixels_.data(); }
  Pixel* Data() { return pixels_.data(); }

  void Fill(Pixel c);
  void FillRect(int x, int y, int w, int h, Pixel c);
  // The outline of a box, one pixel wide, inside (x, y, w, h).
  void DrawRect(int x, int y, int w, int h, Pixel c);
  // A one-pixel line, both ends included.
  void DrawLine(int x0, int y0, int x1, int y1, Pixel c);

  // The three block transfers the tile drawing is made of: the (sx, sy, w, h)
  // block of src onto (dx, dy) of this surface.
  enum class Op { Copy, And, Or };
  void Blit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy, Op op = Op::Copy);
  // A masked picture: AND the mask block (mx, my) onto the target, then OR the
  // picture block (sx, sy).  White mask pixels let the target show through.
  void MaskedBlit(const Surface& src, int sx, int sy, const Surface& mask, int mx, int my, int w,
                  int h, int dx, int dy);

  // A 64-bit FNV-1a hash of the size and the pixels: tests compare drawings
  // by it.
  std::uint64_t Hash() const;

  friend bool operator==(const Surface&, const Surface&) = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Pixel> pixels_;
};

// Reads a Windows bitmap: 24- and 32-bit, and 8-, 4- and 1-bit with a palette,
// uncompressed, bottom-up or top-down.  Anything else, or a damaged file,
// gives nothing and a reason in Russian in *error.
std::optional<Surface> ReadBmp(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// Writes a 24-bit bottom-up bitmap (tests and screenshots read it back).
std::vector<std::uint8_t> WriteBmp(const Surface& s);

}  // namespace mv
