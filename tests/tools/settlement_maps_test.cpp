// The drawn maps of the village, the goblin camp and the town against the
// rules the map compiler holds them to: the real maps pass, and a map that
// walls over a cell a builder names, or cuts one off, is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/places/places_compile.h"
#include "../../tools/tool_io.h"

namespace mv::tools {
namespace {

const std::filesystem::path kPlaces = std::filesystem::path(MORVOLT_FIXTURES) / ".." / ".." / "data" / "places";
const CellKindTables kKinds{DefaultTerrainKinds(), DefaultFeatureKinds()};

// The fault a compile of the game's maps stops with once `lines` are added
// to the source `file` (and its text `from` made `to`); "" when it goes
// through.
std::string FaultWith(const std::string& file, const std::string& lines, const std::string& from = "",
                      const std::string& to = "") {
  std::vector<PlaceSource> sources = ReadPlaceFolder(kPlaces);
  bool found = false;
  for (PlaceSource& s : sources)
    if (std::filesystem::path(s.name).filename() == file) {
      s.bytes += lines;
      found = true;
      if (!from.empty()) {
        const std::size_t at = s.bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.bytes.replace(at, from.size(), to);
      }
    }
  EXPECT_TRUE(found) << file;
  try {
    CompilePlaces(sources, kKinds, nullptr);
  } catch (const Fault& f) {
    return f.what();
  }
  return "";
}

TEST(SettlementMaps, TheDrawnMapsKeepTheirRules) { EXPECT_EQ(FaultWith("02-village.txt", ""), ""); }

TEST(SettlementMaps, AMapThatMovesOrCutsOffANamedCellIsRefused) {
  const struct {
    const char* file;
    const char* lines;
    const char* says;
  } cases[] = {
      {"02-village.txt", "at 27,35: 9 0\n", "map 2, cell (27, 35), the chest of random goods: must be open"},
      {"02-village.txt", "at 33,36: 26 0\n", "map 2, cell (33, 36), the chest of the fixed goods: feature must be 11"},
      {"02-village.txt", "at 1,23: 10 0\n", "map 2, cell (1, 23), the arrival from the world map: must be open"},
      {"02-village.txt", "at 31,5: 26 -7 2 2 8 0\n", "map 2, cell (31, 5), a shelf of odds and ends: Param4 must be 9"},
      // The tower's door walled up: the stairs and the residents inside are cut off.
      {"02-village.txt", "at 66,32: 1 0\n", "cannot be reached on foot from (1, 23)"},
      {"04-goblin-camp.txt", "at 73,8: 9 0\n", "map 4, cell (73, 8), unique 25's cell: must be open"},
      {"04-goblin-camp.txt", "at 64,38: 28 3 0 0 0 0\n", "map 4, cell (64, 38)"},
      {"07-town.txt", "at 78,38: 1 0\n", "map 7, cell (78, 38), the first patrol, point 3: must be open"},
      // Both shop doors closed for good: the shelves cannot be reached.
      {"07-town.txt", "at 36,27: 1 0\nat 42,31: 1 0\n", "cannot be reached on foot from (1, 22)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string fault = FaultWith(c.file, c.lines);
    EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.file), std::string::npos) << fault;
  }
  // The stairs down must lead to the dungeon's first level.
  const std::string fault = FaultWith("02-village.txt", "", "at 72,32: 21 12 201 0 0 0", "at 72,32: 21 12 202 0 0 0");
  EXPECT_NE(fault.find("map 2, cell (72, 32), the stairs down, resident 34's post: Param1 must be 201, not 202"),
            std::string::npos)
      << fault;
}

}  // namespace
}  // namespace mv::tools
