#pragma once
// Terrain and feature kinds: what a cell's ground and the thing standing on it
// look like, whether they block sight and how hard they are to cross.
//
// The rows are constants.  The game keeps a live copy of both tables in its
// level state (WorldState::TerrainTable, WorldState::FeatureTable), because
// entering a level changes whether two of the tree kinds block sight.
#include <array>
#include <cstddef>

#include "platform/types.h"

namespace mv {

struct CellKind {
  Integer Tile = 0;         // picture in the terrain-and-feature sheet
  Integer BlocksSight = 0;  // 1: blocks the line of sight
  Byte Solidity = 0;        // 0 open, 1 light obstacle, 2 trees and fences, 3 walls and closed doors
  Long Colour = 0;          // minimap colour, red + 256 * green + 65536 * blue
};

// The minimap colour of a kind, packed the way the table stores it.
constexpr Long Rgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
constexpr int RgbRed(Long c) { return c & 0xFF; }
constexpr int RgbGreen(Long c) { return (c >> 8) & 0xFF; }
constexpr int RgbBlue(Long c) { return (c >> 16) & 0xFF; }

inline constexpr int kTerrainFirst = 1;
inline constexpr int kTerrainLast = 69;
inline constexpr int kFeatureFirst = -7;
inline constexpr int kFeatureLast = 38;

// Feature codes the geometry and movement rules name.
inline constexpr Integer kFeatureClosedDoor = 1;
inline constexpr Integer kFeatureOpenDoor = 2;

// Terrain codes the level code names.
inline constexpr Byte kTerrainStoneWall = 1;
inline constexpr Byte kTerrainStoneFloor = 21;
inline constexpr Byte kTerrainWater = 41;

// A table of kinds for the codes First..Last.  A code outside that range reads
// as the empty kind (tile 0, open, black), as do the codes the rows leave out.
template <int First, int Last>
class CellKindTable {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;
  static constexpr std::size_t kSize = static_cast<std::size_t>(Last - First + 1);

  constexpr CellKindTable() = default;
  constexpr explicit CellKindTable(const std::array<CellKind, kSize>& rows) : rows_(rows) {}

  static constexpr bool Has(int code) { return code >= First && code <= Last; }
  constexpr const CellKind& operator[](int code) const {
    return Has(code) ? rows_[static_cast<std::size_t>(code - First)] : kEmpty;
  }
  // The row of a code for changing it; nullptr outside the table.
  constexpr CellKind* Find(int code) { return Has(code) ? &rows_[static_cast<std::size_t>(code - First)] : nullptr; }
  constexpr const std::array<CellKind, kSize>& Rows() const { return rows_; }

 private:
  static constexpr CellKind kEmpty{};
  std::array<CellKind, kSize> rows_{};
};

using TerrainKinds = CellKindTable<kTerrainFirst, kTerrainLast>;
using FeatureKinds = CellKindTable<kFeatureFirst, kFeatureLast>;

static_assert(TerrainKinds::kSize == 69);
static_assert(FeatureKinds::kSize == 46);

// The rows as the game starts with them.
const TerrainKinds& DefaultTerrainKinds();
const FeatureKinds& DefaultFeatureKinds();

}  // namespace mv
