// The built-in pictures come from one small sheet painted at build time
// (data/tiles/resources.toml) and compiled into the program as the bytes of
// its bitmap; they are cut out once, on first use.
#include "ui/resource_pictures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/game.h"

namespace mv {

namespace embedded {
extern const unsigned char kResourceSheet[];
extern const std::size_t kResourceSheet_size;
}  // namespace embedded

namespace {

constexpr int kTile = 32;
constexpr int kTilesPerRow = 30;
constexpr int kClassIcons = 10;       // pictures 1..10, tiles 0..9
constexpr int kHiddenIcons = 10;      // pictures 11..20, tiles 10..19
constexpr int kFirstDamage = 101;     // pictures 101..110
constexpr int kDamageTypes = 10;
constexpr int kFirstDamageTile = 20;
constexpr int kDamageSide = 16;

struct Pictures {
  std::array<Surface, kClassIcons + kHiddenIcons + 1> icons;  // by picture number, element 0 unused
  std::array<Surface, kDamageTypes> damage;                   // by damage type - 1
};

Surface TileOf(const Surface& sheet, int tile) {
  Surface s(kTile, kTile);
  s.Blit(sheet, tile % kTilesPerRow * kTile, tile / kTilesPerRow * kTile, kTile, kTile, 0, 0);
  return s;
}

// Half the size, each pixel the mean of the four it stands for.
Surface Halved(const Surface& big) {
  Surface s(big.Width() / 2, big.Height() / 2);
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      unsigned r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const Pixel p = big.Get(2 * x + dx, 2 * y + dy);
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
        }
      }
      s.Set(x, y, MakePixel(static_cast<std::uint8_t>((r + 2) / 4), static_cast<std::uint8_t>((g + 2) / 4),
                            static_cast<std::uint8_t>((b + 2) / 4)));
    }
  }
  return s;
}

Pictures Cut() {
  Pictures p;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(embedded::kResourceSheet);
  const auto sheet = ReadBmp(std::span<const std::uint8_t>(bytes, embedded::kResourceSheet_size));
  // The build paints the sheet, so it always reads; without it every
  // picture is empty rather than the program stopping.
  if (!sheet) return p;
  for (int id = 1; id <= kClassIcons + kHiddenIcons; ++id) p.icons[static_cast<std::size_t>(id)] = TileOf(*sheet, id - 1);
  for (int t = 0; t < kDamageTypes; ++t) {
    Surface small = Halved(TileOf(*sheet, kFirstDamageTile + t));
    static_assert(kTile / 2 == kDamageSide);
    p.damage[static_cast<std::size_t>(t)] = std::move(small);
  }
  return p;
}

}  // namespace

const Surface& ResourcePicture(Game& /*g*/, int id) {
  // The pictures never change, so one copy serves every game.
  static const Pictures pictures = Cut();
  static const Surface none;
  if (id >= 1 && id <= kClassIcons + kHiddenIcons) return pictures.icons[static_cast<std::size_t>(id)];
  if (id >= kFirstDamage && id < kFirstDamage + kDamageTypes) return pictures.damage[static_cast<std::size_t>(id - kFirstDamage)];
  return none;
}

}  // namespace mv
