/*
 * Checks the place compiler from both sides: the exact bytes it lays out for sound maps and the
 * message it stops with for unsound ones. Fault cases hold a map source as text, compile it
 * through FaultOf and compare the message, which gives file and line, so adding a line to a shared
 * source moves the numbers expected. Byte tests call CompilePlaces themselves, and one test stops
 * at ParsePlace to look at single cells. WorldMap supplies a sound map 3 that each case of the
 * fixed-cell test spoils in one way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../tools/places/places_compile.h"
#include "../../tools/tool_io.h"

namespace mv::tools {
namespace {

const CellKindTables kKinds{DefaultTerrainKinds(), DefaultFeatureKinds()};

// The fault a compile stops with, or "" when it goes through.
std::string FaultOf(const std::vector<PlaceSource>& sources, const StringIds* strings = nullptr) {
  // Without a string table the numbers of texts go unchecked: the fixture maps carry text 7 and
  // compile with a null table.
  try {
    CompilePlaces(sources, kKinds, strings);
  } catch (const Fault& f) {
    return f.what();
  }
  return "";
}

// Ints let zero bytes and bytes above 127 be written plainly; a 16-bit -6 is given as 0xFA, 0xFF,
// low byte first.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(PlacesCompiler, LaysOutTheFixtureMapsByteForByte) {
  const auto sources = ReadPlaceFolder(MORVOLT_FIXTURES "/places/two-maps");
  ASSERT_EQ(sources.size(), 2u);
  // W and H are the last column and row, so map 15 with 2, 1 has 3 x 2 cells. A cell of feature 0
  // takes three bytes, terrain and a 16-bit feature; the sign and the stairs add four 16-bit
  // parameters and take eleven. Map 1 is thus 4 + 2 + 3 = 9 bytes, which puts map 15 at 66 + 9 =
  // 75.
  const std::string expected =
      // bytes 0..5 unread; P(1) = 66, P(15) = 75: each 4 bytes before its W;
      // the maps 2..14 are not drawn, but the game may ask for them
      Bytes({0, 0, 0, 0, 0, 0, 66, 0, 0, 0}) + std::string(13 * 4, '\0') + Bytes({75, 0, 0, 0}) +
      // map 1: its number, W 0, H 0, one plains cell of feature 0 (3 bytes)
      Bytes({1, 0, 0, 0, 0, 0, 56, 0, 0}) +
      // map 15: its number, W 2, H 1, then column by column
      Bytes({15, 0, 0, 0, 2, 1}) +
      Bytes({1, 0, 0}) + Bytes({1, 0, 0}) +                                  // (0,0) (0,1) wall
      Bytes({21, 0, 0}) + Bytes({28, 0xFA, 0xFF, 0, 0, 0, 0, 0, 0, 7, 0}) +  // (1,0) floor, (1,1) sign -6, text 7
      Bytes({21, 12, 0, 201, 0, 0, 0, 0, 0, 0, 0}) + Bytes({21, 0, 0});      // (2,0) stairs to 201, (2,1) floor
  const std::string out = CompilePlaces(sources, kKinds, nullptr);
  EXPECT_EQ(out, expected);
  // The same maps in the other order give the same file.
  EXPECT_EQ(CompilePlaces({sources[1], sources[0]}, kKinds, nullptr), expected);
}

TEST(PlacesCompiler, FaultsNameTheSourceLine) {
  const std::string head = "map 4\nlegend #: 1 0\nlegend .: 21 0\n";  // lines 1..3
  // One more than the 256 columns that fit when the last column is stored in a single byte.
  const std::string wide(257, '.');
  std::string tall;
  for (int i = 0; i < 257; ++i) tall += ".\n";
  const struct {
    const char* what;
    std::string text;
    const char* fault;  // how the message starts
  } cases[] = {
      {"an unknown picture character", head + "picture\n#.#\n#x#\nend\n", "m.txt:6: column 1: character 'x'"},
      {"a ragged row", head + "picture\n###\n##\nend\n", "m.txt:6: row is 2 cells wide, the first row 3"},
      {"an empty row", head + "picture\n###\n\n###\nend\n", "m.txt:6: an empty picture row"},
      {"a blank in the picture", head + "picture\n# #\nend\n", "m.txt:5: column 1: a blank"},
      {"a letter outside ASCII", head + "picture\n#ж\nend\n", "m.txt:5: column 1: a character that is not ASCII"},
      {"a legend character twice", head + "legend #: 2 0\npicture\n#\nend\n",
       "m.txt:4: legend character '#' is defined twice"},
      // Its row "%%." would be taken for a note, and the map come out a row short.
      {"'%' as a legend character", head + "legend %: 57 0\npicture\n#.%\n%%.\n#..\nend\n",
       "m.txt:4: '%' cannot be a legend character"},
      {"a bad number", "map 4\nlegend #: 1x 0\n", "m.txt:2: bad number \"1x\" for terrain"},
      {"a terrain out of range", "map 4\nlegend #: 256 0\n", "m.txt:2: terrain 256 is out of range"},
      {"an unknown terrain", "map 4\nlegend #: 11 0\n", "m.txt:2: unknown terrain code 11"},
      {"an unknown feature", "map 4\nlegend #: 21 25\n", "m.txt:2: unknown feature code 25"},
      {"parameters on feature 0", "map 4\nlegend #: 21 0 1 2 3 4\n", "m.txt:2: parameters on a cell of feature 0"},
      {"three parameters", "map 4\nlegend #: 21 11 1 2 3\n", "m.txt:2: expected terrain and feature"},
      {"a map too wide", head + "picture\n" + wide + "\nend\n", "m.txt:5: the map is 257 columns wide"},
      {"a map too tall", head + "picture\n" + tall + "end\n", "m.txt:261: the map has more than 256 rows"},
      {"no end", head + "picture\n##\n", "m.txt:5: the picture has no \"end\""},
      {"no map line", "legend #: 1 0\n", "m.txt:1: \"map N\" must come before"},
      {"a second map line", head + "map 5\n", "m.txt:4: a second \"map\" line"},
      {"a map number out of range", "map 1000\n", "m.txt:1: map number 1000 is out of range"},
      {"no picture", head, "m.txt:3: no picture"},
      {"a cell outside the picture", head + "picture\n##\nend\nat 2,0: 21 0\n", "m.txt:7: X 2 is out of range 0..1"},
      {"a cell given twice", head + "picture\n##\nend\nat 1,0: 21 0\nat 1,0: 1 0\n",
       "m.txt:8: cell (1, 0) is given twice (first on line 7)"},
      {"parameters on a cell of feature 0", head + "picture\n##\nend\nat 1,0: 21 0 0 0 0 5\n",
       "m.txt:7: parameters on a cell of feature 0"},
      {"an at line before the picture", head + "at 1,0: 21 0\n", "m.txt:4: \"at\" lines go after the picture"},
      {"an unknown line", head + "pictur\n", "m.txt:4: unknown line \"pictur\""},
      {"stairs that lead nowhere (a legend default left)", "map 4\nlegend >: 21 12\npicture\n>\nend\n",
       "m.txt:4: map 4, cell (0, 0): a way out of feature 12"},
      {"an entrance to depth 0", head + "picture\n#.\nend\nat 1,0: 21 -5 300 0 0 0\n",
       "m.txt:7: map 4, cell (1, 0): a way out"},
      {"a CR", "map 4\r\n", "m.txt:1: a CR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf({{"m.txt", c.text}});
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

TEST(PlacesCompiler, NotesAndTheColonLegendCharacterAreRead) {
  const PlaceMap m = ParsePlace({"m.txt",
                                 "%% a note\nmap 4  %% trailing note\n\nlegend :: 56 0\nlegend &: 57 0\n"
                                 "picture\n&:\n%% not a row\n:&\nend\n\nat 0,1: 30 -5 101 0 0 3001 %% road\n"},
                                kKinds);
  EXPECT_EQ(m.number, 4);
  ASSERT_EQ(m.width, 2);
  // The note between the rows adds no row, though it still counts as a source line.
  ASSERT_EQ(m.height, 2);
  EXPECT_EQ(m.At(0, 0).terrain, 57);
  EXPECT_EQ(m.At(1, 0).terrain, 56);
  EXPECT_EQ(m.At(0, 1).terrain, 30);
  EXPECT_EQ(m.At(0, 1).feature, -5);
  EXPECT_EQ(m.At(0, 1).params, (std::array<Integer, 4>{101, 0, 0, 3001}));
  EXPECT_EQ(m.At(0, 1).line, 12u);
  EXPECT_EQ(m.At(1, 1).line, 9u);
}

TEST(PlacesCompiler, TheIndexReachesTheHighestMapDrawnAndAtLeastMap14) {
  const auto map = [](int n) {
    return PlaceSource{"m" + std::to_string(n) + ".txt", "map " + std::to_string(n) + "\nlegend #: 1 0\npicture\n#\nend\n"};
  };
  const auto position = [](const std::string& file, int n) {
    // Six unread bytes come first and map numbers start at 1, so entry n is at 6 + 4 * (n - 1):
    // map 1 at 6, map 15 at 62.
    const auto at = static_cast<std::size_t>(4 * n + 2);
    long p = 0;
    // Goes from the high byte down. Without the unsigned cast a byte above 127 would subtract
    // where char is signed.
    for (int i = 3; i >= 0; --i) p = p * 256 + static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]);
    return p;
  };
  const struct {
    std::vector<int> drawn;
    int indexed;  // the last map number with an entry
  } cases[] = {{{}, 14}, {{1}, 14}, {{15}, 15}, {{1, 15}, 15}, {{40, 1}, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "maps drawn: " << c.drawn.size());
    std::vector<PlaceSource> sources;
    for (int n : c.drawn) sources.push_back(map(n));
    const std::string file = CompilePlaces(sources, kKinds, nullptr);
    // Map 14 gives 4 * 14 + 6 = 62 and map 15 gives 66; maps 1 and 15 together make a file of 66 +
    // 18 = 84 bytes.
    const std::size_t tableEnd = 4 * static_cast<std::size_t>(c.indexed) + 6;
    // Each map drawn is one cell: 4 + 2 + 3 bytes behind the index.
    ASSERT_EQ(file.size(), tableEnd + 9 * c.drawn.size());
    for (int n = 1; n <= c.indexed; ++n) {
      SCOPED_TRACE(n);
      const long p = position(file, n);
      if (std::find(c.drawn.begin(), c.drawn.end(), n) == c.drawn.end()) {
        // Zero can stand for a map not drawn because real positions lie behind the index.
        EXPECT_EQ(p, 0);
      } else {
        ASSERT_GE(p, static_cast<long>(tableEnd));
        EXPECT_EQ(static_cast<unsigned char>(file[static_cast<std::size_t>(p)]), n);  // the map's number
      }
    }
  }
}

TEST(PlacesCompiler, TwoFilesDrawingOneMapAreRefused) {
  const std::string map = "map 1\nlegend #: 1 0\npicture\n#\nend\n";
  // The fault falls on the second file's "map" line and names the first.
  EXPECT_EQ(FaultOf({{"a.txt", map}, {"b.txt", map}}), "b.txt:1: map 1 is drawn twice (also in a.txt)");
}

TEST(PlacesCompiler, TextsOfEntrancesAndSignsMustBeInTheStringTable) {
  const std::string map = "map 1\nlegend #: 21 -6 0 0 0 12\npicture\n#\nend\n";
  const StringIds with{{12, "Указатель."}};
  const StringIds without{{13, "Другое."}};
  EXPECT_EQ(FaultOf({{"a.txt", map}}, &with), "");
  EXPECT_EQ(FaultOf({{"a.txt", map}}, &without).rfind("a.txt:4: map 1, cell (0, 0): text 12", 0), 0u);
}

// A world map that keeps every rule: 40 x 36 cells, mountains round plains,
// every fixed entrance in place and the others beside the start.
struct WorldMap {
  std::vector<std::string> rows = std::vector<std::string>(36, std::string(40, '.'));
  std::vector<std::string> cells = {
      "at 8,14: 63 -5 301 0 0 0",   "at 21,16: 63 -5 901 0 0 0", "at 29,11: 63 -5 1001 0 0 0",
      "at 7,29: 69 -5 601 0 401 0", "at 21,29: 66 -5 701 0 0 0", "at 37,33: 68 -5 411 0 0 0",
      "at 6,21: 64 -5 101 0 0 0",   "at 5,18: 64 -5 102 0 0 0",  "at 10,20: 65 -5 103 0 0 0",
      "at 11,20: 67 -5 401 0 0 0",  "at 12,20: 64 -5 801 0 0 0",
  };
  WorldMap() {
    for (auto& r : rows) r.front() = r.back() = '^';
    rows.front() = rows.back() = std::string(40, '^');
  }
  std::string Text() const {
    std::string t = "map 3\nlegend ^: 59 0\nlegend .: 56 0\nlegend ~: 41 0\npicture\n";  // rows from line 6
    for (const auto& r : rows) t += r + "\n";
    t += "end\n";                               // line 42
    for (const auto& c : cells) t += c + "\n";  // from line 43
    return t;
  }
};

TEST(PlacesCompiler, TheWorldMapKeepsItsFixedCells) {
  // The untouched map must compile, or the faults below could not be laid to the one change made.
  EXPECT_EQ(FaultOf({{"w.txt", WorldMap().Text()}}), "");
  const struct {
    const char* what;
    void (*change)(WorldMap&);
    const char* fault;
  } cases[] = {
      {"the cave moved", [](WorldMap& w) { w.cells[0] = "at 8,15: 63 -5 301 0 0 0"; },
       "w.txt:20: map 3, cell (8, 14), the earth cave's entrance: feature must be -5, not 0"},
      {"the swamp arrival searched", [](WorldMap& w) { w.cells[3] = "at 7,29: 69 -5 601 0 0 0"; },
       "w.txt:46: map 3, cell (7, 29), the swamp's entrance: Param3 must be 401, not 0"},
      {"the grove drawn as forest", [](WorldMap& w) { w.cells[4] = "at 21,29: 57 -5 701 0 0 0"; },
       "w.txt:47: map 3, cell (21, 29), the thicket's grove entrance: terrain must be 66, not 57"},
      {"the ant hill leading elsewhere", [](WorldMap& w) { w.cells[5] = "at 37,33: 68 -5 412 0 0 0"; },
       "w.txt:48: map 3, cell (37, 33), the hidden ant hill: Param1 must be 411, not 412"},
      {"the start in the mountains", [](WorldMap& w) { w.rows[20][4] = '^'; },
       "w.txt:26: map 3, cell (4, 20), the start cell: must be open"},
      {"the start in water", [](WorldMap& w) { w.rows[20][4] = '~'; },
       "w.txt:26: map 3, cell (4, 20), the start cell: must be open"},
      {"the pass walled off",
       [](WorldMap& w) {
         // The wall closes a box round the entrance at (29, 11): row 13 below, columns 27 and 31
         // at the sides, the border above. The entrance itself stays open, so only the walk to it
         // fails.
         for (int x = 27; x <= 31; ++x) w.rows[13][static_cast<std::size_t>(x)] = '^';
         for (int y = 1; y <= 13; ++y)
           w.rows[static_cast<std::size_t>(y)][27] = w.rows[static_cast<std::size_t>(y)][31] = '^';
       },
       "w.txt:45: map 3, cell (29, 11): cannot be reached on foot from (4, 20)"},
      {"the town behind a river",
       [](WorldMap& w) {
         // Water rings the cells (10, 20) to (12, 20), filling the rest of columns 9 to 13 on rows
         // 19 to 21, so the three entrances there lose their way to the start; the first is the
         // one reported.
         for (int y = 19; y <= 21; ++y) w.rows[static_cast<std::size_t>(y)].replace(9, 5, y == 20 ? "~...~" : "~~~~~");
       },
       "w.txt:51: map 3, cell (10, 20): cannot be reached on foot from (4, 20)"},
      {"the village out of sight", [](WorldMap& w) { w.cells[6] = "at 8,21: 64 -5 101 0 0 0"; },
       "w.txt:1: map 3, cell (4, 20): no entrance to level 101 within 3 cells"},
      {"no way to the maze house", [](WorldMap& w) { w.cells.pop_back(); },
       "w.txt:1: map 3 has no entrance to level 801"},
      {"a gap in the border", [](WorldMap& w) { w.rows[0][17] = '.'; },
       "w.txt:6: map 3, cell (17, 0): the border must be impassable"},
      {"a shallow ford in the border", [](WorldMap& w) { w.rows[35][17] = '~'; },
       "w.txt:41: map 3, cell (17, 35): the border must be impassable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh map for each case keeps one change from reaching the next.
    WorldMap w;
    c.change(w);
    const std::string fault = FaultOf({{"w.txt", w.Text()}});
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

TEST(PlacesCompiler, AWorldMapTooSmallForItsFixedCellsIsRefused) {
  // Number 3 is what brings in the fixed cells, since maps 1, 15 and 40 compile as a single cell
  // above.
  EXPECT_EQ(FaultOf({{"w.txt", "map 3\nlegend .: 56 0\npicture\n.\nend\n"}}),
            "w.txt:1: map 3, cell (4, 20), the start cell: the map (1 x 1 cells) has no such cell");
}

}  // namespace
}  // namespace mv::tools
