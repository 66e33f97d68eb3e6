/*
 * Checks the loader of room pieces from LevelGen.dat and the code that stamps those pieces onto a
 * level. Tests write a small file into the test game's own folder, load it, and inspect either the
 * piece table or the message boxes raised on refusal. The stamping tests build on the same
 * fixture: they lay out a level of rock, load a piece, script the leading random draws and compare
 * single cells and the new zone. Scripted values are consumed in the order the code draws, so
 * adding or reordering a draw there changes the expected results.
 */
#include "world/prefabs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "world/map.h"
#include "world/rooms.h"

namespace mv {
namespace {

// A LevelGen.dat of one sound piece, "Зал", 5 x 4 with three "+" cells.
std::string OnePiece(std::string header = "\"Зал\", 5, 4, 1, 3", std::string section = "[Зал]",
                     std::string picture = "##+##\n+...+\n#.o.#\n#####\n") {
  // The order is fixed: piece count, headers, section name, wall and floor terrain, four legend
  // lines, then as many picture rows as the header's height. The defaults agree with each other,
  // so a test that replaces one argument breaks only that part.
  return "1\n" + header + "\n" + section + "\n-1, -1\n\"o\", 21, 35\n\"#\", 24, 11\n\"x\", 21, 11\n\"y\", 21, 0\n" +
         picture;
}

struct LevelGenFile : ::testing::Test {
  // Must stay declared before g, whose initializer calls into it.
  test::TestGame tg;
  Game& g = tg.g();
  void Write(const std::string& utf8) {
    // Opening truncates the previous file, and the temporary stream closes at the end of the
    // statement, so a load that follows sees the complete new contents. Binary mode keeps the line
    // ends as written.
    std::ofstream(tg.dir.path() / "LevelGen.dat", std::ios::binary) << text::ToCp1251(utf8);
  }
};

TEST_F(LevelGenFile, ReadsAPieceAsTheFileGivesIt) {
  Write(OnePiece());
  ASSERT_TRUE(LoadLevelGen(g));
  ASSERT_EQ(g.world.Prefabs.size(), 1u);
  const Prefab& p = g.world.Prefabs[0];
  EXPECT_EQ(p.Name, "Зал");
  EXPECT_EQ(p.Width, 5);
  EXPECT_EQ(p.Height, 4);
  EXPECT_EQ(p.DoorMin, 1);
  EXPECT_EQ(p.DoorMax, 3);
  EXPECT_EQ(p.WallTerrain, -1);
  // Counted from the picture, not read from the header: one "+" in the top row and one at each end
  // of the second.
  EXPECT_EQ(p.DoorCandidates, 3);
  EXPECT_EQ(p.Legend[0].Char, U'o');
  EXPECT_EQ(p.Legend[0].Feature, 35);
  ASSERT_EQ(p.Picture.size(), 4u);
  // Rows hold whole characters, so an index into a row is a column of the map.
  EXPECT_EQ(p.Picture[2], U"#.o.#");
  EXPECT_TRUE(tg.fe.Boxes().empty());
}

TEST_F(LevelGenFile, DamagedFilesAreRefusedAndTheTableKept) {
  struct Case {
    const char* what;
    std::string file;
    const char* reason;  // a part of the message's reason
  };
  // Limits are probed one step outside: width 2 and height 21 against 3..20, seven doors against
  // six, four doors against three "+" cells. In the case with a "+" in column six of a piece five
  // wide, that cell does not count, which leaves 2. Files that stop right after the bad line also
  // show that its error is reported before the missing rest.
  const Case cases[] = {
      {"empty", "", "файл пуст"},
      {"no count", "много\n", "число комнат"},
      {"count 0", "0\n", "число комнат"},
      {"fewer headers", "3\n\"Зал\", 5, 4, 1, 3\n", "заголовков комнат меньше"},
      {"four fields", OnePiece("\"Зал\", 5, 4, 1"), "пять полей"},
      {"six fields", OnePiece("\"Зал\", 5, 4, 1, 3, 9"), "пять полей"},
      {"no name", OnePiece("\"\", 5, 4, 1, 3"), "нет имени"},
      {"width text", OnePiece("\"Зал\", пять, 4, 1, 3"), "не целое число"},
      {"too narrow", OnePiece("\"Зал\", 2, 4, 1, 2"), "ширина и высота"},
      {"too tall", OnePiece("\"Зал\", 5, 21, 1, 2"), "ширина и высота"},
      {"no door", OnePiece("\"Зал\", 5, 4, 0, 2"), "число дверей"},
      {"min over max", OnePiece("\"Зал\", 5, 4, 3, 2"), "число дверей"},
      {"seven doors", OnePiece("\"Зал\", 5, 4, 1, 7"), "число дверей"},
      {"more doors than plus cells", OnePiece("\"Зал\", 5, 4, 1, 4"), "клеток «+» в рисунке 3"},
      {"plus past the width", OnePiece("\"Зал\", 5, 4, 1, 3", "[Зал]", "#####+\n+...+\n#.o.#\n#####\n"),
       "клеток «+» в рисунке 2"},
      {"no section", OnePiece("\"Зал\", 5, 4, 1, 3", "[Зала]"), "нет раздела [Зал]"},
      {"picture cut", OnePiece("\"Зал\", 5, 4, 1, 3", "[Зал]", "##+##\n+...+\n"), "рисунок обрывается"},
      {"unknown terrain", "1\n\"Зал\", 5, 4, 1, 1\n[Зал]\n-1, 70\n", "нет местности 70"},
      {"unknown feature", "1\n\"Зал\", 5, 4, 1, 1\n[Зал]\n-1, -1\n\"o\", 21, 39\n", "нет предмета обстановки 39"},
      {"short legend", "1\n\"Зал\", 5, 4, 1, 1\n[Зал]\n-1, -1\n\"o\", 21, 0\n", "легенд"},
      {"open quote", "1\n\"Зал, 5, 4, 1, 1\n", "кавычка"},
  };
  // A sound piece goes in first, so that each refusal has a table to preserve.
  Write(OnePiece());
  ASSERT_TRUE(LoadLevelGen(g));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.file);
    // Boxes pile up over the cases, so each one is checked for exactly one more.
    const std::size_t boxes = tg.fe.Boxes().size();
    EXPECT_FALSE(LoadLevelGen(g));
    ASSERT_EQ(tg.fe.Boxes().size(), boxes + 1);
    const std::string& box = tg.fe.Boxes().back().text;
    EXPECT_EQ(box.rfind("Файл комнат LevelGen.dat повреждён: ", 0), 0u) << box;
    EXPECT_NE(box.find(c.reason), std::string::npos) << box;
    EXPECT_EQ(box.back(), '.');
    ASSERT_EQ(g.world.Prefabs.size(), 1u);
    EXPECT_EQ(g.world.Prefabs[0].Name, "Зал");
  }
}

TEST_F(LevelGenFile, AMissingFileIsRefused) {
  EXPECT_FALSE(LoadLevelGen(g));
  ASSERT_EQ(tg.fe.Boxes().size(), 1u);
  EXPECT_NE(tg.fe.Boxes()[0].text.find("LevelGen.dat"), std::string::npos);
}

// The pieces we ship, as the build compiled them.
TEST_F(LevelGenFile, TheBuiltPiecesLoadWithinTheirLimits) {
  // Throws if the source is missing or the target already exists, which fails the test.
  std::filesystem::copy_file(std::filesystem::path(MORVOLT_CONTENT_DIR) / "LevelGen.dat", tg.dir.path() / "LevelGen.dat");
  ASSERT_TRUE(LoadLevelGen(g));
  EXPECT_GE(g.world.Prefabs.size(), 12u);
  for (const Prefab& p : g.world.Prefabs) {
    SCOPED_TRACE(p.Name);
    EXPECT_GE(p.Width, 3);
    EXPECT_LE(p.Width, 20);
    EXPECT_GE(p.Height, 3);
    EXPECT_LE(p.Height, 20);
    EXPECT_GE(p.DoorMin, 1);
    EXPECT_LE(p.DoorMax, std::min(6, p.DoorCandidates));
  }
}

// Stamping: a level of rock with two styles beside the base one.
struct Stamping : LevelGenFile {
  void SetUp() override {
    InitMap(g, 40, 30, 10);
    g.world.WallStyles = ToIds({1, 5, 9});
    g.world.FloorStyles = ToIds({21, 24, 26});
    g.world.CurBranch = 2;
  }
  // Style numbers count from 1 in these lists: style 3 is wall 9 and floor 26.
  static IdList ToIds(std::initializer_list<Integer> v) {
    IdList l;
    for (Integer x : v) l.Append(x);
    return l;
  }
};

TEST_F(Stamping, ThePictureTableAppliesCellByCell) {
  // Line 2 is short: its last two cells stay rock but join the zone.  The
  // legend's "#" repeats a fixed character and never applies.
  Write(OnePiece("\"Зал\", 5, 4, 2, 2", "[Зал]", "`#+##\n+..\n#.o.#\n##+##\n"));
  ASSERT_TRUE(LoadLevelGen(g));
  WorldState& w = g.world;
  // Set by hand here; PlaceRooms chooses the piece and its door count itself before stamping.
  w.PrefabIndex = 0;
  w.PrefabWidth = 5;
  w.PrefabHeight = 4;
  w.PrefabDoorCount = 2;
  // Only the style is scripted. The door draws that follow are left to the generator, so the
  // checks below accept any two different "+" cells.
  g.rng.Script({0.6f});  // style 2 + Int(0.6 * 2) = 3
  StampPrefab(g, 10, 10);
  // Entry 0 exists before any stamping; the piece becomes zone 1.
  ASSERT_EQ(w.Zones.size(), 2u);
  EXPECT_EQ(w.Zones[1].Style, 3);
  // Corners are inclusive: 10 + 5 - 1 = 14 and 10 + 4 - 1 = 13.
  EXPECT_EQ(w.Zones[1].X2, 14);
  EXPECT_EQ(w.Zones[1].Y2, 13);
  EXPECT_EQ(w.Cell(10, 10).ZoneNo, 0);  // "`"
  EXPECT_EQ(w.Cell(10, 10).Terrain, 10);
  EXPECT_EQ(w.Cell(11, 10).Terrain, 9);  // "#": the style's wall
  EXPECT_EQ(w.Cell(11, 11).Terrain, 26);  // ".": its floor
  EXPECT_EQ(w.Cell(13, 11).Terrain, 10);  // past the short line
  EXPECT_EQ(w.Cell(13, 11).ZoneNo, 1);
  EXPECT_EQ(w.Cell(12, 12).Feature, 35);  // legend "o"
  EXPECT_EQ(w.Cell(12, 12).Terrain, 21);
  // Two doors out of the three "+" cells, each on a "+" cell.
  ASSERT_EQ(w.Zones[1].DoorCount, 2);
  for (int d = 0; d < 2; ++d) {
    const int x = w.Zones[1].DoorX[static_cast<std::size_t>(d)];
    const int y = w.Zones[1].DoorY[static_cast<std::size_t>(d)];
    EXPECT_TRUE((x == 12 && y == 10) || (x == 10 && y == 11) || (x == 12 && y == 13)) << x << "," << y;
    EXPECT_EQ(w.Cell(x, y).Feature, 1);  // branch 2: never secret
  }
  // Both coordinates are below 100, so x * 100 + y is unique to a cell: (12, 10) gives 1210 and
  // (10, 11) gives 1011.
  EXPECT_NE(w.Zones[1].DoorX[0] * 100 + w.Zones[1].DoorY[0], w.Zones[1].DoorX[1] * 100 + w.Zones[1].DoorY[1]);
}

TEST_F(Stamping, ThePlacerDrawsThePieceItsSizeAndPlace) {
  // All headers come first, then the sections. The two pieces differ in size and door range, so a
  // mix-up shows in the zone's corners or door count.
  std::string file = "2\n\"А\", 5, 4, 1, 1\n\"Б\", 6, 5, 2, 3\n";
  file += "[А]\n-1, -1\n\"o\", 21, 0\n\"o\", 21, 0\n\"o\", 21, 0\n\"o\", 21, 0\n##+##\n#...#\n#...#\n#####\n";
  file += "[Б]\n-1, -1\n\"o\", 21, 0\n\"o\", 21, 0\n\"o\", 21, 0\n\"o\", 21, 0\n##++##\n#....#\n+....+\n#....#\n######\n";
  Write(file);
  ASSERT_TRUE(LoadLevelGen(g));
  // A piece; piece Int(0.7 * 2) = 1 ("Б"); doors Int(0.99 * 2) + 2 = 3;
  // X = Int(0.5 * (40 - 6 - 3)) + 2 = 17; Y = Int(0.0 * ...) + 2 = 2.
  g.rng.Script({0.1f, 0.7f, 0.99f, 0.5f, 0.0f});
  PlaceRooms(g, 1, 5, 4);
  const WorldState& w = g.world;
  ASSERT_EQ(w.Zones.size(), 2u);
  EXPECT_EQ(w.PrefabIndex, 1);
  EXPECT_EQ(w.PrefabDoorCount, 3);
  EXPECT_EQ(w.Zones[1].X1, 17);
  EXPECT_EQ(w.Zones[1].Y1, 2);
  EXPECT_EQ(w.Zones[1].X2, 22);
  // The far corner follows from the drawn piece's 6 x 5 size: 17 + 6 - 1 = 22 and 2 + 5 - 1 = 6.
  EXPECT_EQ(w.Zones[1].Y2, 6);
  EXPECT_EQ(w.Zones[1].DoorCount, 3);
}

}  // namespace
}  // namespace mv
