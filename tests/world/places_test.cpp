/*
 * Builds Places.dat images byte by byte, has the game load or stamp maps from them, and checks the
 * resulting cells and the message boxes shown. Test maps are laid out as cell records and
 * serialised behind an index of file positions; the bytes are written into the game's folder, and
 * LoadPlace, StampPlace or GenWorldMap then reads them from there. The later tests take their file
 * from the map compiler or the built archive instead. Boxes pile up during a test, so most checks
 * compare the count before and after a call. The file has to be in place before the call, and the
 * level is rebuilt wherever an earlier call may have changed it.
 */
#include "world/places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "../../tools/places/places_compile.h"
#include "content/archive.h"
#include "core/game.h"
#include "platform/binio.h"
#include "support/test_game.h"
#include "world/map.h"

namespace mv {
namespace {

// One cell record. It takes 3 bytes when the feature is 0 and 11 otherwise, because the four
// parameters follow only a feature other than 0; params given beside a feature of 0 never reach
// the file.
struct Stored {
  Byte terrain = 0;
  Integer feature = 0;
  std::array<Integer, 4> params{};
};

// One map: (w + 1) x (h + 1) cells, column by column.
struct StoredPlace {
  // The highest column and row, not counts: 4 means five columns, 0 to 4.
  Byte w = 0;
  Byte h = 0;
  // Cell (x, y) stands at x * (h + 1) + y, so in a 5 x 5 map the centre (2, 2) is number 12. The
  // writer does not compare the length with w and h.
  std::vector<Stored> cells;
};

// Places.dat as the game reads it, written here by hand so that the reader is
// tested against the layout rather than against the compiler.  The index
// reaches the highest map, or `indexed` when that is higher.
std::string PlacesFile(const std::map<int, StoredPlace>& maps, int indexed = 0) {
  const int highest = std::max(indexed, maps.empty() ? 0 : maps.rbegin()->first);
  BinWriter body;
  // An entry left at 0 marks a map that is not drawn, as map 1 is when the file holds map 2 alone.
  std::vector<Long> p(static_cast<std::size_t>(highest) + 1, 0);
  for (const auto& [n, m] : maps) {
    // Positions count from the start of the file: 6 leading bytes, 4 per index entry, then
    // whatever the body holds so far. With map 2 as the highest and first, that is 4 * 2 + 6 + 0 =
    // 14. This must be taken before the map's own number is written, since the position points at
    // that number.
    p[static_cast<std::size_t>(n)] = static_cast<Long>(4 * highest + 6 + body.Size());
    body.WriteLong(n);
    body.WriteByte(m.w);
    body.WriteByte(m.h);
    for (const Stored& c : m.cells) {
      body.WriteByte(c.terrain);
      body.WriteInteger(c.feature);
      if (c.feature != 0)
        for (Integer v : c.params) body.WriteInteger(v);
    }
  }
  BinWriter out;
  out.WriteZeros(6);
  // Map numbers begin at 1, so p[0] is not written and the entry of map n sits at byte 6 + 4 * (n
  // - 1).
  for (int n = 1; n <= highest; ++n) out.WriteLong(p[static_cast<std::size_t>(n)]);
  out.WriteBytes(body.Bytes());
  return out.Take();
}

// A 5 x 5 map: terrain 30 + x, feature 0 except the stairs on its centre.
StoredPlace FiveByFive() {
  StoredPlace m{4, 4, {}};
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 4; ++y) {
      Stored c{static_cast<Byte>(30 + x), 0, {}};
      // The centre is the one long record here. The whole map takes 6 + 24 * 3 + 11 = 89 bytes,
      // and the cut-off points in the damage test depend on that.
      if (x == 2 && y == 2) c = {26, 12, {201, 1, 0, 0}};
      m.cells.push_back(c);
    }
  return m;
}

// The test framework makes a new fixture for each test, so the game, its folder and the list of
// boxes start afresh each time.
class PlacesTest : public testing::Test {
 protected:
  Game& g() { return t.g(); }
  void Write(const std::string& bytes) { ASSERT_TRUE(g().folder.WriteAtomic("Places.dat", bytes)); }

  // A 40 x 40 level whose every cell carries marks a stamp must keep or replace.
  void MarkedLevel() {
    // Sizes are given as highest indices, so 39 makes 40 columns. The terrain stays 21, a value
    // FiveByFive does not use, so a stamped cell can be told from an untouched one.
    InitMap(g(), 39, 39, 21);
    for (auto& c : g().world.MapCells) {
      c.Feature = 11;
      c.Param1 = 77;
      c.Param4 = 78;
      c.Pile = 5;
      c.ZoneNo = 2;
      c.SeenTerrain = 9;
    }
  }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& b : t.fe.Boxes()) texts.push_back(b.text);
    return texts;
  }

  test::TestGame t;
};

TEST_F(PlacesTest, LoadPlaceReadsTheCellsColumnByColumn) {
  // W = 2, H = 1: the six records in file order are (0,0) (0,1) (1,0) (1,1)
  // (2,0) (2,1).  The one with a feature is 11 bytes long, the rest 3.
  StoredPlace m{2, 1, {{21, 0, {}}, {22, 0, {}}, {23, 12, {301, 2, 1510, -9}}, {24, 0, {}}, {25, 0, {}}, {26, 0, {}}}};
  const std::string file = PlacesFile({{2, m}});
  // 14 + 6 + 15 + 11 = 46 bytes. Checking the length first keeps a mistake in the hand-made file
  // from looking like one in the reader.
  ASSERT_EQ(file.size(), 14u + 6u + 5u * 3u + 11u);
  Write(file);
  InitMap(g(), 10, 10, 21);
  g().world.Cell(1, 0).Param1 = 55;  // the level before is wiped

  ASSERT_TRUE(LoadPlace(g(), 2));
  const WorldState& w = g().world;
  EXPECT_EQ(w.MapMaxX, 2);
  EXPECT_EQ(w.MapMaxY, 1);
  // Six different values on a map of unequal sides: reading row by row would put 23 at (2, 0)
  // instead of (1, 0) and fail.
  const int terrain[3][2] = {{21, 22}, {23, 24}, {25, 26}};
  for (int x = 0; x <= 2; ++x)
    for (int y = 0; y <= 1; ++y) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      const MapCell& c = w.Cell(x, y);
      EXPECT_EQ(c.Terrain, terrain[x][y]);
      // The fields the file does not hold are InitMap's.
      EXPECT_EQ(c.Flags, 1);
      EXPECT_EQ(c.SeenItem, -1);
      EXPECT_EQ(c.SeenOccupant, -1000);
      // The stairs carry a feature and parameters of their own, compared after the loop.
      if (x == 1 && y == 0) continue;
      EXPECT_EQ(c.Feature, 0);
      EXPECT_EQ(c.Param1, 0);
    }
  const MapCell& stairs = w.Cell(1, 0);
  EXPECT_EQ(stairs.Feature, 12);
  EXPECT_EQ(stairs.Param1, 301);
  EXPECT_EQ(stairs.Param2, 2);
  EXPECT_EQ(stairs.Param3, 1510);
  EXPECT_EQ(stairs.Param4, -9);
  EXPECT_TRUE(t.fe.Boxes().empty());
}

TEST_F(PlacesTest, AStampInsideTheGridChangesExactlyItsCells) {
  Write(PlacesFile({{4, FiveByFive()}}));
  MarkedLevel();
  // A full copy, because the stamp writes into the live grid.
  const std::vector<MapCell> before = g().world.MapCells;

  ASSERT_TRUE(StampPlace(g(), 4, 10, 20));
  EXPECT_TRUE(t.fe.Boxes().empty());
  const WorldState& w = g().world;
  for (int x = 0; x <= 39; ++x)
    for (int y = 0; y <= 39; ++y) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      const MapCell& c = w.Cell(x, y);
      const MapCell& old = before[w.CellIndex(x, y)];
      // Map cell (0, 0) lands on (10, 20), so the five columns end at 14, the five rows at 24, and
      // the stairs fall on (12, 22).
      const bool inside = x >= 10 && x <= 14 && y >= 20 && y <= 24;
      // What the file does not hold stays on every cell.
      EXPECT_EQ(c.Pile, old.Pile);
      EXPECT_EQ(c.ZoneNo, old.ZoneNo);
      EXPECT_EQ(c.SeenTerrain, old.SeenTerrain);
      if (!inside) {
        EXPECT_EQ(c.Terrain, old.Terrain);
        EXPECT_EQ(c.Feature, old.Feature);
        EXPECT_EQ(c.Param1, old.Param1);
      } else if (x == 12 && y == 22) {
        EXPECT_EQ(c.Terrain, 26);
        EXPECT_EQ(c.Feature, 12);
        EXPECT_EQ(c.Param1, 201);
        EXPECT_EQ(c.Param2, 1);
        // The mark was 78: with a feature present, stored zeros overwrite the parameters too.
        EXPECT_EQ(c.Param4, 0);
      } else {
        // A stored feature 0 clears the feature and leaves the parameters.
        EXPECT_EQ(c.Terrain, 30 + x - 10);
        EXPECT_EQ(c.Feature, 0);
        EXPECT_EQ(c.Param1, 77);
        EXPECT_EQ(c.Param4, 78);
      }
    }
}

TEST_F(PlacesTest, AStampPastTheEdgeSaysSoAndWritesOnlyInsideTheGrid) {
  Write(PlacesFile({{4, FiveByFive()}}));
  // The last index is 39 and the map reaches 4 further than its corner. At 35 it ends exactly on
  // 39, so no box; at 37 it would reach 41, and columns 37 to 39 are still written. At (300, 300)
  // no cell lands, yet the box appears. Running off the low side is silent: at (-2, -3) map
  // columns 2 to 4 land on 0 to 2.
  const struct {
    int dx, dy;
    bool box;
  } cases[] = {{37, 0, true}, {0, 37, true}, {39, 39, true}, {300, 300, true}, {-2, -3, false}, {35, 35, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at (" << c.dx << ", " << c.dy << ")");
    MarkedLevel();
    const std::size_t boxes = t.fe.Boxes().size();
    const std::vector<MapCell> before = g().world.MapCells;
    // A clipped stamp still counts as done and returns true, with one box for the whole stamp
    // rather than one per lost cell.
    ASSERT_TRUE(StampPlace(g(), 4, static_cast<Integer>(c.dx), static_cast<Integer>(c.dy)));
    ASSERT_EQ(t.fe.Boxes().size(), boxes + (c.box ? 1 : 0));
    if (c.box) {
      EXPECT_EQ(t.fe.Boxes().back().text, "ПЕРЕБОР!");
    }
    ASSERT_EQ(g().world.MapCells.size(), before.size());
    for (int x = 0; x <= 39; ++x)
      for (int y = 0; y <= 39; ++y) {
        const bool inside = x - c.dx >= 0 && x - c.dx <= 4 && y - c.dy >= 0 && y - c.dy <= 4;
        const MapCell& cell = g().world.Cell(x, y);
        // Counted from the map's own corner, so at dx = -2 level column 1 shows map column 3,
        // terrain 33.
        const Byte expected = inside ? static_cast<Byte>(x - c.dx == 2 && y - c.dy == 2 ? 26 : 30 + x - c.dx)
                                     : before[g().world.CellIndex(x, y)].Terrain;
        ASSERT_EQ(cell.Terrain, expected) << "(" << x << ", " << y << ")";
      }
  }
}

TEST_F(PlacesTest, AMissingOrDamagedFileIsRefusedAndTheLevelStays) {
  const std::string good = PlacesFile({{2, FiveByFive()}});  // 14-byte table, map 2 at P = 14
  // Overwrites the index entry of map 2, bytes 10 to 13, lowest byte first; the body stays as it
  // was.
  auto withP = [&](Long p) {
    std::string f = good;
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(10 + i)] = static_cast<char>((p >> (8 * i)) & 0xFF);
    return f;
  };
  // The good file is 103 bytes long. A position of 98 leaves 5 bytes, one short of the number, W
  // and H; 97 leaves exactly 6, but the number read there is not 2. The stairs are cell 12, so
  // their record starts at 14 + 6 + 36 = 56, and a cut at 61 keeps the terrain, the feature and
  // one parameter. In an index of 14, an entry for map 15 would lie at byte 62, where the body
  // already begins.
  const struct {
    const char* what;
    bool write;
    std::string file;
    Integer place;
    const char* says;
  } cases[] = {
      {"no file", false, "", 2, "Не найден файл карт Places.dat"},
      {"an empty file", true, "", 2, "нет карты № 2"},
      {"map 0", true, good, 0, "нет карты № 0"},
      {"a negative map", true, good, -1, "нет карты № -1"},
      {"a map past the table", true, good.substr(0, 14), 3, "нет карты № 3"},
      {"a map that is not drawn", true, good, 1, "Карта № 1 ещё не нарисована"},
      {"map 4, not drawn, in an index of 14", true, PlacesFile({{2, FiveByFive()}}, 14), 4,
       "Карта № 4 ещё не нарисована"},
      {"a map past the last entry", true, PlacesFile({{2, FiveByFive()}}, 14), 15, "нет карты № 15"},
      {"a negative position", true, withP(-4), 2, "повреждён: карта № 2 указывает за конец"},
      {"a position past the end", true, withP(static_cast<Long>(good.size())), 2, "повреждён: карта № 2 указывает"},
      {"no room for W and H", true, withP(static_cast<Long>(good.size()) - 5), 2, "повреждён: карта № 2 указывает"},
      {"W and H at the very end", true, good.substr(0, 14 + 6), 2, "обрывается"},
      {"an entry pointing at another map's number", true, withP(static_cast<Long>(good.size()) - 6), 2,
       "повреждён: карта № 2 указывает на карту №"},
      {"the last cell cut", true, good.substr(0, good.size() - 1), 2, "обрывается"},
      {"the stairs' parameters cut", true, good.substr(0, 14 + 6 + 12 * 3 + 5), 2, "обрывается"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps a file written for the case before from being read in this one.
    g().folder.Delete("Places.dat");
    if (c.write) Write(c.file);
    // Both ways of reading a map must refuse the same damage with the same words.
    for (bool stamp : {false, true}) {
      MarkedLevel();
      const std::vector<MapCell> before = g().world.MapCells;
      const std::size_t boxes = t.fe.Boxes().size();
      EXPECT_FALSE(stamp ? StampPlace(g(), c.place, 1, 1) : LoadPlace(g(), c.place));
      ASSERT_EQ(t.fe.Boxes().size(), boxes + 1);
      EXPECT_NE(t.fe.Boxes().back().text.find(c.says), std::string::npos) << t.fe.Boxes().back().text;
      EXPECT_EQ(g().world.MapMaxX, 39);
      ASSERT_EQ(g().world.MapCells.size(), before.size());
      // A map cut in its very last byte must leave no trace either, so the reader has to find the
      // damage before it changes the first cell.
      for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(g().world.MapCells[i].Terrain, before[i].Terrain);
        ASSERT_EQ(g().world.MapCells[i].Param1, before[i].Param1);
      }
    }
    // The file itself is left as it was.
    if (c.write) {
      EXPECT_EQ(g().folder.ReadAll("Places.dat"), c.file);
    }
  }
}

TEST_F(PlacesTest, TheCompiledFixtureLoadsBack) {
  // The compiler is given the default kind tables along with the fixture folder.
  const tools::CellKindTables kinds{DefaultTerrainKinds(), DefaultFeatureKinds()};
  Write(tools::CompilePlaces(tools::ReadPlaceFolder(MORVOLT_FIXTURES "/places/two-maps"), kinds, nullptr));
  ASSERT_TRUE(LoadPlace(g(), 15));
  EXPECT_EQ(g().world.MapMaxX, 2);
  EXPECT_EQ(g().world.MapMaxY, 1);
  EXPECT_EQ(g().world.Cell(2, 0).Feature, 12);
  EXPECT_EQ(g().world.Cell(2, 0).Param1, 201);
  EXPECT_EQ(g().world.Cell(1, 1).Feature, -6);
  EXPECT_EQ(g().world.Cell(1, 1).Param4, 7);
  // Loading over the larger map 15 must shrink the level to a single cell.
  ASSERT_TRUE(LoadPlace(g(), 1));
  EXPECT_EQ(g().world.MapMaxX, 0);
  EXPECT_EQ(g().world.Cell(0, 0).Terrain, 56);
  // Every other map the builders name is there, as not drawn; past them the
  // file has no entries at all.
  for (Integer n = 2; n <= 16; ++n) {
    if (n == 15) continue;
    SCOPED_TRACE(n);
    // A known level before each refusal; the 6 and the 21 checked below can then come from nowhere
    // else.
    InitMap(g(), 6, 7, 21);
    const std::size_t boxes = t.fe.Boxes().size();
    EXPECT_FALSE(LoadPlace(g(), n));
    ASSERT_EQ(t.fe.Boxes().size(), boxes + 1);
    const std::string says = n <= 14 ? "ещё не нарисована" : "нет карты № 16";
    EXPECT_NE(t.fe.Boxes().back().text.find(says), std::string::npos) << t.fe.Boxes().back().text;
    EXPECT_EQ(g().world.MapMaxX, 6);
    EXPECT_EQ(g().world.Cell(0, 0).Terrain, 21);
  }
}

TEST_F(PlacesTest, TheBuiltArchiveHasAnEntryForEveryMapTheBuildersName) {
  ASSERT_TRUE(UnpackDataArchive(g(), MORVOLT_DATA_ARCHIVE));
  ASSERT_TRUE(LoadPlace(g(), 3));  // the world map is drawn
  for (Integer n = 1; n <= 14; ++n) {
    SCOPED_TRACE(n);
    InitMap(g(), 6, 7, 21);
    const std::size_t boxes = t.fe.Boxes().size();
    // Either outcome passes, so a map may become drawn without a change to this loop. Only map 3,
    // above, and map 1, below, are held to one answer.
    if (LoadPlace(g(), n)) {
      // A map that is drawn has more than one cell.
      EXPECT_EQ(t.fe.Boxes().size(), boxes);
      EXPECT_GT(g().world.MapCells.size(), 1u);
      continue;
    }
    // A map that is not drawn says so, and the level stays.
    ASSERT_EQ(t.fe.Boxes().size(), boxes + 1);
    EXPECT_NE(t.fe.Boxes().back().text.find("ещё не нарисована"), std::string::npos) << t.fe.Boxes().back().text;
    EXPECT_EQ(g().world.MapMaxX, 6);
    EXPECT_EQ(g().world.Cell(0, 0).Terrain, 21);
  }
  // Map 1 is drawn by no one: it is refused as undrawn, never read from the
  // bytes behind the index.
  InitMap(g(), 6, 7, 21);
  EXPECT_FALSE(LoadPlace(g(), 1));
  EXPECT_NE(t.fe.Boxes().back().text.find("Карта № 1 ещё не нарисована"), std::string::npos);
  EXPECT_EQ(g().world.MapMaxX, 6);
}

TEST_F(PlacesTest, TheWorldMapHidesTheAntHillAndTheGroveButKeepsTheirEntrances) {
  ASSERT_TRUE(UnpackDataArchive(g(), MORVOLT_DATA_ARCHIVE));
  ASSERT_TRUE(GenWorldMap(g()));
  const WorldState& w = g().world;
  EXPECT_GE(w.MapMaxX, 59);
  EXPECT_LE(w.MapMaxX, 89);
  EXPECT_GE(w.MapMaxY, 39);
  EXPECT_LE(w.MapMaxY, 59);
  const MapCell& start = w.Cell(4, 20);
  // Neither the ground nor a feature may block this cell.
  EXPECT_EQ(w.TerrainOf(start).Solidity, 0);
  EXPECT_EQ(w.FeatureOf(start).Solidity, 0);

  // The first two cells have feature 0 but still carry parameters. The file stores none beside a
  // feature of 0, so these cannot come straight from a record; GenWorldMap has to leave them there
  // itself.
  const struct {
    int x, y;
    int terrain;  // -1: any
    Integer feature;
    std::array<Integer, 3> params;
  } cells[] = {
      {37, 33, 61, 0, {411, 0, 0}},  // found by searching
      {21, 29, 57, 0, {701, 0, 0}},  // opened by the thicket's quest
      {8, 14, -1, -5, {301, 0, 0}},   {21, 16, -1, -5, {901, 0, 0}},
      {29, 11, -1, -5, {1001, 0, 0}}, {7, 29, -1, -5, {601, 0, 401}},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    const MapCell& cell = w.Cell(c.x, c.y);
    if (c.terrain >= 0) {
      EXPECT_EQ(cell.Terrain, c.terrain);
    }
    EXPECT_EQ(cell.Feature, c.feature);
    EXPECT_EQ(cell.Param1, c.params[0]);
    EXPECT_EQ(cell.Param2, c.params[1]);
    EXPECT_EQ(cell.Param3, c.params[2]);
    // Param4 is the number of a text, which must exist and not be empty, for the hidden entrances
    // as well.
    EXPECT_GT(cell.Param4, 0);
    EXPECT_FALSE(g().strings.Get(cell.Param4).empty());
  }
  // No way off the map.
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      // Skips the inner cells, leaving the outermost ring.
      if (x != 0 && y != 0 && x != w.MapMaxX && y != w.MapMaxY) continue;
      ASSERT_EQ(w.TerrainOf(w.Cell(x, y)).Solidity, 3) << "(" << x << ", " << y << ")";
    }
  EXPECT_TRUE(t.fe.Boxes().empty());
}

TEST_F(PlacesTest, NoWorldMapWithoutPlacesDat) {
  InitMap(g(), 5, 5, 21);
  EXPECT_FALSE(GenWorldMap(g()));
  EXPECT_EQ(g().world.MapMaxX, 5);
  // One box for the missing file: GenWorldMap adds no second message of its own, and the 6 x 6
  // level survives.
  ASSERT_EQ(t.fe.Boxes().size(), 1u);
}

}  // namespace
}  // namespace mv
