// From painted tiles to a sheet, and the sheets the build painted: the masks
// are hard, every picture is black outside its shape, tiles lie where the map
// view looks for them, and the tiles the game names are there.
#include <gtest/gtest.h>

#include <vector>

#include <filesystem>

#include <algorithm>

#include <cstdint>
#include <set>
#include <string>

#include "../../tools/tiles/glyph_map.h"
#include "../../tools/tiles/tile_sheet.h"
#include "../../tools/tool_io.h"
#include "content/archive.h"
#include "content/cell_kinds.h"
#include "platform/surface.h"
#include "support/test_game.h"

namespace mv::tools::tiles {
namespace {

constexpr std::size_t Px(int x, int y) { return static_cast<std::size_t>(y * kTileSide + x); }

TEST(TilesSheet, TilesLieThirtyToARow) {
  struct Case {
    int n, left, top;
  } const cases[] = {{0, 0, 0}, {1, 32, 0}, {29, 928, 0}, {30, 0, 32}, {31, 32, 32}, {133, 416, 128}, {316, 512, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(TileLeft(c.n), c.left);
    EXPECT_EQ(TileTop(c.n), c.top);
  }
  EXPECT_EQ(kSheetWidth, 960);
  // As many rows as the highest tile needs.
  EXPECT_EQ(SheetHeight(-1), 0);
  EXPECT_EQ(SheetHeight(0), 32);
  EXPECT_EQ(SheetHeight(29), 32);
  EXPECT_EQ(SheetHeight(30), 64);
  EXPECT_EQ(SheetHeight(141), 160);
}

TEST(TilesSheet, TheMaskIsCutHardAtHalfCoverage) {
  TileImage painted{};
  painted[Px(0, 0)] = {200, 100, 50, 255};
  painted[Px(1, 0)] = {200, 100, 50, 128};  // half covered: in
  painted[Px(2, 0)] = {200, 100, 50, 127};  // just under half: out, colour and all
  painted[Px(3, 0)] = {0, 0, 0, 255};       // a black part of the picture still covers
  const MaskedPair pair = CutMasked(painted, std::nullopt);
  EXPECT_EQ(pair.picture[Px(0, 0)], 0xC86432u);
  EXPECT_EQ(pair.mask[Px(0, 0)], 0u);
  EXPECT_EQ(pair.picture[Px(1, 0)], 0xC86432u);
  EXPECT_EQ(pair.mask[Px(1, 0)], 0u);
  EXPECT_EQ(pair.picture[Px(2, 0)], 0u);
  EXPECT_EQ(pair.mask[Px(2, 0)], kWhite);
  EXPECT_EQ(pair.picture[Px(3, 0)], 0u);
  EXPECT_EQ(pair.mask[Px(3, 0)], 0u);
  EXPECT_EQ(pair.mask[Px(31, 31)], kWhite);
}

TEST(TilesSheet, AnOutlineRimsTheShapeOnItsFourSides) {
  TileImage painted{};
  painted[Px(10, 10)] = {255, 255, 255, 255};
  painted[Px(0, 31)] = {255, 255, 255, 255};  // in a corner: its rim must not wrap
  const MaskedPair pair = CutMasked(painted, Rgba{0x10, 0x20, 0x30, 255});
  for (auto [x, y] : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}, {1, 31}, {0, 30}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(pair.picture[Px(x, y)], 0x102030u);
    EXPECT_EQ(pair.mask[Px(x, y)], 0u);
  }
  for (auto [x, y] : {std::pair{9, 9}, {11, 11}, {31, 31}, {31, 0}, {1, 30}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(pair.picture[Px(x, y)], 0u);
    EXPECT_EQ(pair.mask[Px(x, y)], kWhite);
  }
}

TEST(TilesSheet, EveryCutPairDrawsCleanly) {
  // Seeded scribbles of every coverage and colour, cut with and without a rim.
  std::uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(state >> 24);
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    TileImage painted{};
    for (Rgba& p : painted) p = {next(), next(), next(), next()};
    for (const auto& outline : {std::optional<Rgba>{}, std::optional<Rgba>{Rgba{1, 2, 3, 255}}}) {
      const MaskedPair pair = CutMasked(painted, outline);
      EXPECT_EQ(MaskedPairProblem(pair.picture, pair.mask), "");
    }
  }
}

TEST(TilesSheet, APairThatWouldSmearIsCaught) {
  TilePixels picture{}, mask{};
  mask.fill(kWhite);
  EXPECT_EQ(MaskedPairProblem(picture, mask), "");
  picture[Px(5, 6)] = 0x010000;
  EXPECT_EQ(MaskedPairProblem(picture, mask), "the picture is not black outside its shape at (5, 6)");
  picture[Px(5, 6)] = 0;
  mask[Px(7, 1)] = 0x808080;
  EXPECT_EQ(MaskedPairProblem(picture, mask), "the mask is neither black nor white at (7, 1)");
}

TEST(TilesSheet, PlainTilesAreLaidOverBlack) {
  TileImage painted{};
  painted[Px(0, 0)] = {255, 128, 10, 255};
  painted[Px(1, 0)] = {255, 128, 10, 128};
  const TilePixels flat = Flatten(painted);
  EXPECT_EQ(flat[Px(0, 0)], 0xFF800Au);
  EXPECT_EQ(flat[Px(1, 0)], 0x804005u);
  EXPECT_EQ(flat[Px(2, 0)], 0u);
}

// A painter with no fonts: the left half of each tile, in a colour made from
// its number.
TileImage FakePaint(const TileEntry& e) {
  TileImage out{};
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide / 2; ++x) out[Px(x, y)] = {static_cast<std::uint8_t>(e.n), 0x40, 0x80, 255};
  }
  return out;
}

TEST(TilesSheet, TheSheetHoldsEachTileAndItsMaskInPlace) {
  const GlyphMap map = ParseGlyphMap(
      "[[tile]]\nn = 3\nbackground = \"#000000\"\n"
      "[[tile]]\nn = 29\nmasked = true\nbackground = \"#000000\"\n",
      "map.toml");
  const SheetImage sheet = BuildSheet(map, FakePaint);
  ASSERT_EQ(sheet.width, 960);
  ASSERT_EQ(sheet.height, 64);  // the mask of 29 is tile 30, on the second row
  ASSERT_EQ(sheet.pixels.size(), 960u * 64u);
  // Tile 3, plain: the left half painted, the right half black.
  EXPECT_EQ(sheet.At(96, 0), 0x034080u);
  EXPECT_EQ(sheet.At(96 + 15, 31), 0x034080u);
  EXPECT_EQ(sheet.At(96 + 16, 0), 0u);
  // Tile 29's picture at the row's end, its mask at the start of the next.
  EXPECT_EQ(sheet.At(928, 5), 0x1D4080u);
  EXPECT_EQ(sheet.At(928 + 20, 5), 0u);
  EXPECT_EQ(sheet.At(0, 32 + 5), 0u);
  EXPECT_EQ(sheet.At(20, 32 + 5), kWhite);
  EXPECT_EQ(MaskedPairProblem(sheet.Take(29), sheet.Take(30)), "");
  // Tiles no entry names stay black.
  EXPECT_EQ(sheet.At(0, 0), 0u);
  EXPECT_EQ(sheet.At(64 + 31, 31 + 32), 0u);
}

// ---- The game's own glyph maps and the sheets the build painted ----

const std::string kTilesSource = std::string(MORVOLT_FIXTURES) + "/../../data/tiles/";

GlyphMap GameMapFile(const std::string& path, const std::string& name) {
  const auto text = ReadFile(path);
  EXPECT_TRUE(text) << name;
  try {
    return ParseGlyphMap(text ? *text : "", name);
  } catch (const Fault& f) {
    ADD_FAILURE() << f.what();
  }
  return {};
}

// A sheet's glyph map: "<name>.toml", or every map of the folder "<name>/".
GlyphMap GameMap(const std::string& name) {
  const std::filesystem::path folder = kTilesSource + name.substr(0, name.size() - 5);
  if (name.ends_with(".toml") && std::filesystem::is_directory(folder)) {
    GlyphMap all;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      GlyphMap part = GameMapFile(f.string(), f.filename().string());
      all.tiles.insert(all.tiles.end(), part.tiles.begin(), part.tiles.end());
    }
    return all;
  }
  return GameMapFile(kTilesSource + name, name);
}

const TileEntry* Find(const GlyphMap& map, int n) {
  for (const TileEntry& e : map.tiles) {
    if (e.n == n) return &e;
  }
  return nullptr;
}

TEST(TilesGameMaps, TheFeatureSheetHoldsEveryTileTheCellKindsName) {
  const GlyphMap map = GameMap("features.toml");
  for (const CellKind& k : DefaultTerrainKinds().Rows()) {
    SCOPED_TRACE("terrain tile " + std::to_string(k.Tile));
    const TileEntry* e = Find(map, k.Tile);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->masked) << "terrain is copied whole";
  }
  for (const CellKind& k : DefaultFeatureKinds().Rows()) {
    if (k.Tile <= 0) continue;
    SCOPED_TRACE("feature tile " + std::to_string(k.Tile));
    // Features are drawn with mask n + 1; the false chest borrows the water
    // tile and the empty mask after it.
    const TileEntry* e = Find(map, k.Tile);
    ASSERT_NE(e, nullptr);
    if (!e->masked) {
      EXPECT_NE(Find(map, k.Tile + 1), nullptr);
    }
  }
  // The view's markers, the missiles, the clouds.
  const int masked[] = {30, 32, 78, 132, 136, 34, 36, 38, 40, 42, 44, 46, 64,
                        66, 68, 70, 72, 74, 76, 128, 138, 140};
  for (int n : masked) {
    SCOPED_TRACE(n);
    const TileEntry* e = Find(map, n);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->masked);
  }
  for (int n : {0, 1, 6}) EXPECT_NE(Find(map, n), nullptr) << n;
}

TEST(TilesGameMaps, EveryClassAndRaceHasAPicture) {
  const GlyphMap map = GameMap("monsters.toml");
  const int tiles[6][5] = {{228, 258, 306, 214, 226}, {232, 230, 308, 234, 268}, {238, 260, 310, 236, 274},
                           {242, 244, 212, 264, 270}, {4, 240, 210, 266, 272},   {292, 276, 316, 278, 294}};
  for (const auto& row : tiles) {
    for (int n : row) {
      SCOPED_TRACE(n);
      const TileEntry* e = Find(map, n);
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->masked);
    }
  }
  const GlyphMap items = GameMap("items/00-generic.toml");
  for (int n = 0; n <= 20; n += 2) {
    SCOPED_TRACE(n);
    ASSERT_NE(Find(items, n), nullptr);
    EXPECT_TRUE(Find(items, n)->masked);
  }
}

// The sheets as the game gets them: out of the archive the build packed.
struct TilesBuiltSheets : ::testing::Test {
  test::TestGame tg;
  void SetUp() override { ASSERT_TRUE(UnpackDataArchive(tg.g(), MORVOLT_DATA_ARCHIVE)) << MORVOLT_DATA_ARCHIVE; }

  Surface Sheet(const std::string& name) {
    const auto bytes = tg.g().folder.ReadAll(name);
    EXPECT_TRUE(bytes) << name;
    if (!bytes) return {};
    std::string why;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    auto s = ReadBmp(std::span<const std::uint8_t>(data, bytes->size()), &why);
    EXPECT_TRUE(s) << name << ": " << why;
    return s ? *s : Surface();
  }
  static TilePixels Tile(const Surface& s, int n) {
    TilePixels t{};
    for (int y = 0; y < kTileSide; ++y) {
      for (int x = 0; x < kTileSide; ++x) t[Px(x, y)] = s.Get(TileLeft(n) + x, TileTop(n) + y);
    }
    return t;
  }
  // True when every pixel of the quarter (qx, qy) of a mask is white.
  static bool QuarterClear(const TilePixels& mask, int qx, int qy) {
    for (int y = qy * 16; y < qy * 16 + 16; ++y) {
      for (int x = qx * 16; x < qx * 16 + 16; ++x) {
        if (mask[Px(x, y)] != kWhite) return false;
      }
    }
    return true;
  }
};

TEST_F(TilesBuiltSheets, EveryMaskedPictureIsCleanAndCoversSomething) {
  for (const char* name : {"features", "items", "monsters"}) {
    SCOPED_TRACE(name);
    const GlyphMap map = GameMap(std::string(name) + ".toml");
    const Surface sheet = Sheet(std::string(name) + ".bmp");
    ASSERT_EQ(sheet.Width(), kSheetWidth);
    ASSERT_EQ(sheet.Height(), SheetHeight(map.HighestTile()));
    for (const TileEntry& e : map.tiles) {
      if (!e.masked) continue;
      SCOPED_TRACE(e.n);
      const TilePixels mask = Tile(sheet, e.n + 1);
      EXPECT_EQ(MaskedPairProblem(Tile(sheet, e.n), mask), "");
      std::size_t covered = 0;
      for (std::uint32_t p : mask) covered += p == 0;
      EXPECT_GT(covered, 0u);
    }
  }
}

TEST_F(TilesBuiltSheets, TheViewsOwnTilesDoTheirJobs) {
  const Surface sheet = Sheet("Features.bmp");
  ASSERT_FALSE(sheet.Empty());
  const TilePixels unseen = Tile(sheet, 0), shade = Tile(sheet, 1), none = Tile(sheet, 6);
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      ASSERT_EQ(unseen[Px(x, y)], 0u);
      ASSERT_EQ(none[Px(x, y)], 0u);
      ASSERT_EQ(shade[Px(x, y)], (x + y) % 2 == 0 ? kWhite : 0u);
    }
  }
  // The cursor leaves the cell inside it alone; the markers keep to their
  // corner and leave the creature's middle free.
  const TilePixels cursor = Tile(sheet, 31);
  for (int y = 6; y < 26; ++y) {
    for (int x = 6; x < 26; ++x) ASSERT_EQ(cursor[Px(x, y)], kWhite) << x << "," << y;
  }
  EXPECT_FALSE(QuarterClear(cursor, 0, 0));
  EXPECT_FALSE(QuarterClear(cursor, 1, 1));
  struct Marker {
    int n, qx, qy;  // the marker's corner quarter
  } const markers[] = {{32, 0, 0}, {78, 1, 1}, {136, 1, 0}};
  for (const Marker& m : markers) {
    SCOPED_TRACE(m.n);
    const TilePixels mask = Tile(sheet, m.n + 1);
    EXPECT_FALSE(QuarterClear(mask, m.qx, m.qy));
    EXPECT_TRUE(QuarterClear(mask, 1 - m.qx, 1 - m.qy));
  }
}

TEST_F(TilesBuiltSheets, CloudsLetTheCreatureInThemShow) {
  const Surface sheet = Sheet("Features.bmp");
  for (int n : {128, 140}) {
    SCOPED_TRACE(n);
    const TilePixels mask = Tile(sheet, n + 1);
    std::size_t covered = 0;
    for (int y = 0; y < kTileSide; ++y) {
      for (int x = 0; x < kTileSide; ++x) {
        if ((x + y) % 2 == 1) {
          ASSERT_EQ(mask[Px(x, y)], kWhite) << x << "," << y;
        }
        covered += mask[Px(x, y)] == 0;
      }
    }
    // Spread over the cell, not a speck.
    EXPECT_GT(covered, 100u);
  }
}

TEST_F(TilesBuiltSheets, TerrainIsPaintedRightAcross) {
  const Surface sheet = Sheet("Features.bmp");
  std::set<int> seen;
  for (const CellKind& k : DefaultTerrainKinds().Rows()) {
    if (k.Tile <= 0 || !seen.insert(k.Tile).second) continue;
    SCOPED_TRACE(k.Tile);
    // Never black at a whole row or column: a terrain tile covers its cell.
    const TilePixels t = Tile(sheet, k.Tile);
    for (int i = 0; i < kTileSide; ++i) {
      bool rowLit = false, columnLit = false;
      for (int j = 0; j < kTileSide; ++j) {
        rowLit = rowLit || t[Px(j, i)] != 0;
        columnLit = columnLit || t[Px(i, j)] != 0;
      }
      EXPECT_TRUE(rowLit && columnLit) << i;
    }
  }
}

}  // namespace
}  // namespace mv::tools::tiles
