// Reading a glyph map: every slip in a source stops the painter with
// "file:line: message" before anything is drawn.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/tiles/glyph_map.h"
#include "../../tools/tool_io.h"

namespace mv::tools::tiles {
namespace {

// Gives "" when the source parses. In the fault cases that fails too, because an empty string
// cannot start with the expected place.
std::string FaultOf(const std::string& source) {
  try {
    ParseGlyphMap(source, "map.toml");
  } catch (const Fault& f) {
    return f.what();
  }
  return "";
}

// A plain tile to pad sources with.
const std::string kBlack = "[[tile]]\nn = 0\nbackground = \"#000000\"\n";

TEST(TilesGlyphMap, FaultsNameTheLine) {
  // A masked tile n also takes n + 1 for its mask, and several cases rest on this. Masked tile 4
  // fills 4 and 5, so an entry for tile 5 clashes whichever of the two comes first. For the same
  // reason a masked tile may go no higher than 9998, while a plain one may be 9999.
  struct Case {
    const char* what;
    // A string rather than a pointer, because some sources are joined at run time and the table
    // must own the result. One example is the glyph of 40 x's, which is over the limit of 32
    // bytes.
    std::string source;
    int line;
    // Text to find anywhere in the fault. The case of the broken TOML line leaves it empty, which
    // matches any message, so that case pins down only the line.
    const char* message;
  } const cases[] = {
      {"unknown tile key", "[[tile]]\nn = 1\nbackground = \"#000000\"\ncolour = \"#ffffff\"\n", 4,
       "unknown key \"colour\""},
      {"unknown layer key", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"fill\"\nhue = 3\n", 5, "unknown key \"hue\""},
      {"unknown top-level key", "size = 3\n" + kBlack, 1, "unknown key \"size\""},
      {"tile twice", kBlack + "[[tile]]\nn = 0\nbackground = \"#ffffff\"\n", 4, "tile 0 is already used (line 1)"},
      {"a tile on another's mask", "[[tile]]\nn = 4\nmasked = true\nbackground = \"#ffffff\"\n" + std::string("[[tile]]\nn = 5\nbackground = \"#000000\"\n"), 5,
       "tile 5 is the mask of tile 4 (line 1)"},
      {"a mask on another tile", "[[tile]]\nn = 5\nbackground = \"#000000\"\n[[tile]]\nn = 4\nmasked = true\nbackground = \"#ffffff\"\n", 4,
       "the mask of tile 4: tile 5 is already used (line 1)"},
      {"two masked tiles overlapping", "[[tile]]\nn = 8\nmasked = true\nbackground = \"#ffffff\"\n[[tile]]\nn = 9\nmasked = true\nbackground = \"#ffffff\"\n", 5,
       "tile 9 is the mask of tile 8"},
      {"tile above the sheet's range", "[[tile]]\nn = 10000\nbackground = \"#000000\"\n", 2, "out of range 0..9999"},
      {"masked tile with no room for its mask", "[[tile]]\nmasked = true\nn = 9999\nbackground = \"#000000\"\n", 3, "out of range 0..9998"},
      {"negative tile", "[[tile]]\nn = -1\nbackground = \"#000000\"\n", 2, "out of range"},
      {"no tile number", "[[tile]]\nbackground = \"#000000\"\n", 1, "missing key \"n\""},
      {"bad colour", "[[tile]]\nn = 1\nbackground = \"#12345\"\n", 3, "\"background\" must be \"#rrggbb\""},
      {"unknown shape", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"spiral\"\n", 4, "unknown shape \"spiral\""},
      {"glyph and shape at once", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"fill\"\nglyph = \"A\"\n", 3, "either \"glyph\" or \"shape\""},
      {"neither glyph nor shape", "[[tile]]\nn = 1\n[[tile.layer]]\ncolor = \"#ffffff\"\n", 3, "either \"glyph\" or \"shape\""},
      {"a font on a shape", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"fill\"\nfont = \"DejaVu Sans\"\n", 5, "\"font\" is not read by a shape"},
      {"a seed on a glyph", "[[tile]]\nn = 1\n[[tile.layer]]\nglyph = \"A\"\nseed = 4\n", 5, "\"seed\" is not read by a glyph"},
      {"a tile that paints nothing", "[[tile]]\nn = 1\nmasked = true\n", 1, "tile 1 paints nothing"},
      {"an outline on a plain tile", "[[tile]]\nn = 1\noutline = \"#000000\"\nbackground = \"#000000\"\n", 3, "only a masked tile takes an outline"},
      {"odd points", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"poly\"\npoints = [1, 2, 3, 4, 5]\n", 5, "\"points\" must be a list"},
      {"a poly with no points", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"poly\"\n", 3, "a poly needs \"points\""},
      {"a count that could run long", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"noise\"\ncount = 100000\n", 5, "\"count\" must lie from 0 to 1024"},
      {"a size far outside the cell", "[[tile]]\nn = 1\n[[tile.layer]]\nglyph = \"A\"\nsize = 1e9\n", 5, "\"size\" must lie from 1 to 128"},
      {"an empty glyph", "[[tile]]\nn = 1\n[[tile.layer]]\nglyph = \"\"\n", 4, "a glyph is 1 to 32 bytes"},
      {"a line of text for a glyph", "[[tile]]\nn = 1\n[[tile.layer]]\nglyph = \"" + std::string(40, 'x') + "\"\n", 4,
       "a glyph is 1 to 32 bytes"},
      {"a tile number that is not whole", "[[tile]]\nn = 1.5\nbackground = \"#000000\"\n", 2, "\"n\" must be a whole number"},
      {"tiles written as one table", "[tile]\nn = 1\n", 1, "\"tile\" must be written [[tile]]"},
      {"a number given as text", "[[tile]]\nn = 1\n[[tile.layer]]\nshape = \"fill\"\nx = \"3\"\n", 5, "\"x\" must be a number"},
      {"layers not written as tables", "[[tile]]\nn = 1\nlayer = 3\n", 3, "\"layer\" must be written [[tile.layer]]"},
      {"a broken TOML line", kBlack + "[[tile]]\nn = = 2\n", 5, ""},
      {"no tiles at all", "", 0, "no [[tile]] given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf(c.source);
    const std::string where = "map.toml:" + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(fault.rfind(where, 0), 0u) << fault;
    EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
  }
}

// Cut short anywhere, a map is refused with a fault or read; nothing else.
TEST(TilesGlyphMap, ATruncatedMapNeverBreaksTheReader) {
  const auto text = ReadFile(std::string(MORVOLT_FIXTURES) + "/tiles/small.toml");
  ASSERT_TRUE(text);
  // The cut moves one byte at a time, so it can fall inside a key, a quoted string or a character
  // of several bytes. The range runs from the empty source to the whole text, hence the <= in the
  // condition.
  for (std::size_t n = 0; n <= text->size(); ++n) {
    SCOPED_TRACE(n);
    // Reading the piece and refusing it with a Fault both pass, since a cut after a finished entry
    // can leave a valid map. The last handler turns any other exception into a failure, and the
    // loop goes on, with the length of the cut in the trace.
    try {
      ParseGlyphMap(text->substr(0, n), "map.toml");
    } catch (const Fault&) {
    } catch (...) {
      ADD_FAILURE() << "an exception other than a fault";
    }
  }
}

TEST(TilesGlyphMap, ReadsTilesAndLayersInOrder) {
  // Tile 40 is written before tile 3 on purpose: the checks below expect entries in source order,
  // not sorted by number.
  const GlyphMap map = ParseGlyphMap(
      "[[tile]]\nn = 40\nmasked = true\noutline = \"#102030\"\n"
      "[[tile.layer]]\nglyph = \"Ж\"\nfont = \"DejaVu Sans Mono\"\nbold = true\nsize = 20\ncolor = \"#ff000080\"\ndx = -2\ndy = 1.5\n"
      "[[tile.layer]]\nshape = \"poly\"\npoints = [0, 0, 32, 0, 16, 20]\nstroke = true\nwidth = 2\nvariant = 1\n"
      "[[tile]]\nn = 3\nbackground = \"#aabbcc\"\n",
      "map.toml");
  ASSERT_EQ(map.tiles.size(), 2u);
  const TileEntry& a = map.tiles[0];
  EXPECT_EQ(a.n, 40);
  EXPECT_TRUE(a.masked);
  // The entry remembers the line of its [[tile]] header, which lets a later clash name the earlier
  // tile's line.
  EXPECT_EQ(a.line, 1u);
  ASSERT_TRUE(a.outline.has_value());
  // Six digits give no alpha, so it is filled in as 0xFF. The glyph's colour below has eight, and
  // its last pair, 80, becomes the alpha.
  EXPECT_EQ(*a.outline, (Rgba{0x10, 0x20, 0x30, 0xFF}));
  EXPECT_FALSE(a.background.has_value());
  ASSERT_EQ(a.layers.size(), 2u);
  const Layer& glyph = a.layers[0];
  EXPECT_EQ(glyph.glyph, "Ж");
  EXPECT_EQ(glyph.font, "DejaVu Sans Mono");
  EXPECT_TRUE(glyph.bold);
  EXPECT_EQ(glyph.size, 20);
  EXPECT_EQ(glyph.color, (Rgba{0xFF, 0, 0, 0x80}));
  EXPECT_EQ(glyph.dx, -2);
  // Comparing for equality is sound here because 1.5 has an exact binary form.
  EXPECT_EQ(glyph.dy, 1.5);
  const Layer& poly = a.layers[1];
  EXPECT_EQ(poly.shape, "poly");
  // The source writes whole numbers, and they must arrive as doubles in one flat list: six numbers
  // for three corners.
  EXPECT_EQ(poly.points, (std::vector<double>{0, 0, 32, 0, 16, 20}));
  EXPECT_TRUE(poly.stroke);
  EXPECT_EQ(poly.variant, 1);
  // What a layer leaves out: the whole cell, white, the default font.
  EXPECT_EQ(poly.x, 0);
  EXPECT_EQ(poly.w, kTileSide);
  EXPECT_EQ(poly.color, (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(poly.font, "DejaVu Sans");
  const TileEntry& b = map.tiles[1];
  EXPECT_FALSE(b.masked);
  EXPECT_EQ(*b.background, (Rgba{0xAA, 0xBB, 0xCC, 0xFF}));
  EXPECT_TRUE(b.layers.empty());
  // The mask of tile 40 is the sheet's last tile.
  EXPECT_EQ(map.HighestTile(), 41);
}

TEST(TilesGlyphMap, ColoursAreSixOrEightHexDigits) {
  struct Case {
    const char* text;
    // Holds nullopt where the text must be refused. Seven digits fail on length, and "#12345g" has
    // the right length but a letter that is not a hex digit.
    std::optional<Rgba> colour;
  } const cases[] = {
      {"#000000", Rgba{0, 0, 0, 255}},      {"#FFfF00", Rgba{255, 255, 0, 255}},
      {"#01234567", Rgba{1, 0x23, 0x45, 0x67}}, {"#1234567", std::nullopt},
      {"123456", std::nullopt},             {"#12345g", std::nullopt},
      {"", std::nullopt},                   {"#", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both sides are optionals, so a refused text and a parsed colour go through the same
    // comparison. "#01234567" must split into red 0x01, green 0x23, blue 0x45 and alpha 0x67.
    EXPECT_EQ(ParseColour(c.text), c.colour);
  }
}

}  // namespace
}  // namespace mv::tools::tiles
