#pragma once
// The hand-drawn maps: a folder of UTF-8 sources, one map each, compiled into
// Places.dat.
//
// A source, line by line ("%%" starts an author's note, on a line of its own
// (inside the picture too, so '%' is no legend character) or after a
// directive; blank lines outside the picture are skipped):
//
//   map 3                                  the map's number, 1..999
//   legend ^: 59 0                         a picture character: terrain, feature
//   legend S: 64 -5 101 0 0 3001           ... and Param1..Param4 of its feature
//   picture                                rows top to bottom, one character a
//   ^^^^^                                  cell, every row as wide as the first
//   ^.S.^
//   ^^^^^
//   end
//   at 2,1: 64 -5 101 0 0 3001             one cell of its own: terrain,
//                                          feature, Param1..Param4
//
// Parameters go only with a feature (a cell of feature 0 stores none, so they
// would be lost), and then all four of them.  Every fault is reported as
// "file:line: message".
//
// Places.dat: P(n), a signed 32-bit value at 4n + 2 for every map number the
// game can ask for (n = 1 .. kPlaceIndexMaps, or up to the highest map drawn
// when that is higher), 0 for a map that is not drawn; a drawn map n is laid
// out as its number (32 bits, at P(n)), W and H (its largest column and row
// index, one byte each), then the cells column by column, each its terrain
// byte, its feature (16 bits) and, when the feature is not 0, Param1..Param4
// (16 bits each).  Little-endian throughout; bytes 0..5 are 0.
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "platform/types.h"

namespace mv::tools {

struct PlaceSource {
  std::string name;   // as it appears in messages
  std::string bytes;  // UTF-8, LF line ends
};

struct PlaceCell {
  Byte terrain = 0;
  Integer feature = 0;
  std::array<Integer, 4> params{};
  std::size_t line = 0;  // the source line that gave the cell
};

struct PlaceMap {
  std::string file;
  std::size_t mapLine = 0;  // the line of "map N"
  int number = 0;
  int width = 0;                 // columns: W + 1
  int height = 0;                // rows: H + 1
  std::vector<PlaceCell> cells;  // index x * height + y

  const PlaceCell& At(int x, int y) const { return cells[static_cast<std::size_t>(x * height + y)]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The tables the game judges cells by: which codes exist and how solid they are.
struct CellKindTables {
  const TerrainKinds& terrain;
  const FeatureKinds& feature;
};

// The string table's ids (data/strings.tsv), for the texts a map names.
using StringIds = std::map<int, std::string>;

inline constexpr int kMaxPlaceNumber = 999;
// The maps the level builders load or stamp are 1..14: the index always has
// their entries, drawn or not, so that the game can tell an undrawn map from
// a damaged file.
inline constexpr int kPlaceIndexMaps = 14;
inline constexpr int kMaxPlaceSide = 256;  // W and H are bytes

// The *.txt files directly inside a folder, sorted by file name (byte order).
// Throws Fault when there are none or one cannot be read.
std::vector<PlaceSource> ReadPlaceFolder(const std::filesystem::path& folder);

// Reads one source.  Throws Fault at the first fault.
PlaceMap ParsePlace(const PlaceSource& source, const CellKindTables& kinds);

// The checks of the cells the game itself names on a map (see place_rules.cpp),
// and of the texts its entrances and signs name when `strings` is given.
// Throws Fault naming the map's file and the cell.
void CheckPlace(const PlaceMap& map, const CellKindTables& kinds, const StringIds* strings);

// Places.dat from the maps (in any order; two maps of one number are a fault).
std::string LayOutPlaces(const std::vector<PlaceMap>& maps);

// All of it: parse, check, lay out.
std::string CompilePlaces(const std::vector<PlaceSource>& sources, const CellKindTables& kinds,
                          const StringIds* strings);

// The ids of a string table source.  Throws Fault when it cannot be read.
StringIds ReadStringIds(const std::filesystem::path& path);

}  // namespace mv::tools
