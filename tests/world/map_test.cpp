/*
 * Pins down the cell-kind tables, the state InitMap leaves behind, and the move grids worked out
 * from terrain and features. The default tables seed the live ones in each WorldState, and a
 * kind's Solidity decides the step values that RebuildMoveGrids writes. The InitMap tests share a
 * fixture with a whole game, since the call also resets monster slots and level events. The table
 * and grid tests need no game and work on the defaults or a bare WorldState.
 */
#include "world/map.h"

#include <gtest/gtest.h>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "support/test_game.h"

namespace mv {
namespace {

TEST(CellKindsTest, RowsThatMatter) {
  struct Case {
    int code;
    bool feature;
    CellKind kind;
  };
  const Case cases[] = {
      {1, false, {2, 1, 3, Rgb(86, 86, 86)}},
      {7, false, {48, 1, 3, Rgb(160, 130, 0)}},  // sand and clay is a wall
      {10, false, {51, 1, 3, Rgb(105, 105, 105)}},
      {20, false, {0, 0, 0, 0}},
      {21, false, {4, 0, 0, Rgb(190, 190, 190)}},
      {33, false, {127, 0, 0, Rgb(225, 225, 225)}},
      {41, false, {5, 0, 1, Rgb(0, 0, 255)}},
      {42, false, {5, 0, 3, Rgb(0, 0, 255)}},  // deep water: impassable, seen across
      {54, false, {51, 1, 0, Rgb(105, 105, 105)}},
      {55, false, {51, 1, 3, Rgb(105, 105, 105)}},
      {59, false, {117, 0, 3, Rgb(140, 120, 60)}},
      {69, false, {122, 0, 0, Rgb(0, 255, 255)}},
      {-7, true, {0, 0, 0, Rgb(255, 0, 0)}},
      {-4, true, {78, 0, 3, Rgb(255, 0, 0)}},
      {-3, true, {78, 0, 0, Rgb(255, 0, 0)}},
      {1, true, {12, 1, 3, Rgb(160, 80, 0)}},
      {2, true, {14, 0, 0, Rgb(160, 80, 0)}},
      {3, true, {16, 0, 2, Rgb(0, 150, 0)}},
      {22, true, {106, 0, 0, Rgb(255, 0, 255)}},
      {32, true, {108, 0, 0, Rgb(0, 255, 0)}},
      {36, true, {125, 1, 3, Rgb(255, 0, 255)}},
      {37, true, {5, 0, 1, Rgb(0, 0, 255)}},
      {38, true, {134, 0, 2, Rgb(0, 150, 0)}},
  };
  for (const Case& c : cases) {
    // The code alone is ambiguous, as both tables use the same numbers: 1 has tile 2 as terrain
    // but tile 12 as a feature.
    SCOPED_TRACE(testing::Message() << (c.feature ? "feature " : "terrain ") << c.code);
    const CellKind& k = c.feature ? DefaultFeatureKinds()[c.code] : DefaultTerrainKinds()[c.code];
    EXPECT_EQ(k.Tile, c.kind.Tile);
    EXPECT_EQ(k.BlocksSight, c.kind.BlocksSight);
    EXPECT_EQ(k.Solidity, c.kind.Solidity);
    EXPECT_EQ(k.Colour, c.kind.Colour);
  }
}

TEST(CellKindsTest, GroupsAndGaps) {
  const TerrainKinds& t = DefaultTerrainKinds();
  const FeatureKinds& f = DefaultFeatureKinds();
  for (int c = 1; c <= 10; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(t[c].BlocksSight, 1);
    EXPECT_EQ(t[c].Solidity, 3);
  }
  for (int c = 21; c <= 33; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(t[c].BlocksSight, 0);
    EXPECT_EQ(t[c].Solidity, 0);
    // The empty kind also has zero sight and solidity, so a nonzero tile is what proves the row
    // exists.
    EXPECT_NE(t[c].Tile, 0);
  }
  // Codes without a row, and codes outside the tables, read as the empty kind.
  auto empty = [](const CellKind& k) { return k.Tile == 0 && k.BlocksSight == 0 && k.Solidity == 0 && k.Colour == 0; };
  // Many of these codes border real rows (11 follows 1 to 10, 34 follows 21 to 33), so a range
  // that is one too long shows up; the extremes check that a lookup copes with codes far outside
  // the table.
  for (int c : {-40, 0, 11, 19, 34, 40, 43, 53, 70, 255, 32767}) EXPECT_TRUE(empty(t[c])) << "terrain " << c;
  for (int c : {-32768, -8, 0, 23, 27, 31, 39, 300}) EXPECT_TRUE(empty(f[c])) << "feature " << c;
  for (int c = 16; c <= 22; ++c) EXPECT_EQ(f[c].Colour, Rgb(255, 0, 255)) << "trap " << c;
  // Three different channel values, so that swapped channels cannot pass.
  EXPECT_EQ(RgbRed(Rgb(160, 80, 7)), 160);
  EXPECT_EQ(RgbGreen(Rgb(160, 80, 7)), 80);
  EXPECT_EQ(RgbBlue(Rgb(160, 80, 7)), 7);
}

TEST(CellKindsTest, LiveTablesStartFromTheRowsAndChangeAlone) {
  WorldState w;
  EXPECT_EQ(w.FeatureTable[4].Tile, 18);
  // Find gives a writable row, or null where indexing would give the empty kind, so its result may
  // be dereferenced unchecked just for codes known to have a row.
  w.FeatureTable.Find(4)->BlocksSight = 1;
  EXPECT_EQ(w.FeatureTable[4].BlocksSight, 1);
  EXPECT_EQ(DefaultFeatureKinds()[4].BlocksSight, 0);
  EXPECT_EQ(WorldState{}.FeatureTable[4].BlocksSight, 0);
  EXPECT_EQ(w.FeatureTable.Find(39), nullptr);
  EXPECT_EQ(w.TerrainTable.Find(0), nullptr);
}

struct InitMapTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
};

TEST_F(InitMapTest, SingleWallCell) {
  // The sizes are the highest indices, not counts: 0 by 0 still makes one cell.
  InitMap(g, 0, 0, 1);
  ASSERT_EQ(g.world.MapCells.size(), 1u);
  const MapCell& c = g.world.Cell(0, 0);
  EXPECT_EQ(c.Terrain, 1);
  EXPECT_EQ(c.Flags, 1);
  EXPECT_EQ(c.SeenItem, -1);
  EXPECT_EQ(c.SeenOccupant, -1000);
  EXPECT_EQ(c.Explored, 0);
  EXPECT_EQ(c.Feature, 0);
}

TEST_F(InitMapTest, WaterGetsAStoneRimOtherFillsDoNot) {
  for (Integer fill : {41, 21, 42}) {
    SCOPED_TRACE(fill);
    InitMap(g, 20, 10, fill);
    // Fatal checks, because the loops below index the grid by these bounds.
    ASSERT_EQ(g.world.MapMaxX, 20);
    ASSERT_EQ(g.world.MapMaxY, 10);
    for (int x = 0; x <= 20; ++x)
      for (int y = 0; y <= 10; ++y) {
        const bool rim = x == 0 || y == 0 || x == 20 || y == 10;
        const Byte want = (fill == 41 && rim) ? kTerrainStoneWall : static_cast<Byte>(fill);
        ASSERT_EQ(g.world.Cell(x, y).Terrain, want) << "(" << x << ", " << y << ")";
      }
  }
}

TEST_F(InitMapTest, ClearsTheLevelAndKeepsWhatIsNotItsOwn) {
  g.combat.MonsterSlots[7].Tip = 12;
  g.world.MonsterCount = 1;
  g.core.LevelEvents.items.push_back(TimedEvent{"Regen       ", 5, 7, 0, 0, 0});
  g.core.GlobalEvents.items.push_back(TimedEvent{"Hunger      ", 5, -1, 0, 0, 0});
  g.world.Zones.push_back(Zone{});
  g.world.WallStyles.Append(4);
  g.world.StairSlots[2].Feature = 12;
  g.world.MonsterLevel = 6;
  g.world.LevelFlags = 1;
  InitMap(g, 30, 20, 21);
  // The mark lies inside the smaller 13 by 10 grid made next, so a resize that kept old values
  // would be caught.
  g.world.MoveGrid(3, 3) = 503;
  InitMap(g, 12, 9, 21);

  EXPECT_EQ(g.combat.MonsterSlots[7].Tip, 0);
  EXPECT_EQ(g.combat.MonsterSlots[7].Ind, 7);
  EXPECT_EQ(g.world.MonsterCount, 0);
  EXPECT_EQ(g.core.LevelEvents.UBound(), 0);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 1);
  // Neither the zone pushed above nor the second InitMap call adds to the list: it ends with a
  // single zone.
  ASSERT_EQ(g.world.Zones.size(), 1u);
  EXPECT_EQ(g.world.Zones[0].Style, 1);
  EXPECT_EQ(g.world.WallStyles.UBound(), 1);
  EXPECT_EQ(g.world.StairSlots[2].Feature, 12);
  EXPECT_EQ(g.world.MonsterLevel, 6);
  EXPECT_EQ(g.world.LevelFlags, 1);
  // The rectangle stops one cell short of each edge: 12 by 9 gives 1 to 11 and 1 to 8.
  const LevelRect r = g.world.PlaceRect;
  EXPECT_EQ(r.X1, 1);
  EXPECT_EQ(r.Y1, 1);
  EXPECT_EQ(r.X2, 11);
  EXPECT_EQ(r.Y2, 8);
  for (const LevelGrid* grid : {&g.world.MoveGrid, &g.world.MoveGridDoors, &g.world.WaveGrid}) {
    ASSERT_EQ(grid->Width(), 13);
    ASSERT_EQ(grid->Height(), 10);
    for (int x = 0; x <= 12; ++x)
      for (int y = 0; y <= 9; ++y) ASSERT_EQ((*grid)(x, y), 0);
  }
}

TEST_F(InitMapTest, SizesAreCutToTheGridLimits) {
  // Each argument is clamped, not wrapped: 300 would wrap to 44 in a byte and 999 to 231, yet both
  // end as 255, while -5 becomes 0.
  InitMap(g, 300, -5, 999);
  EXPECT_EQ(g.world.MapMaxX, 255);
  EXPECT_EQ(g.world.MapMaxY, 0);
  EXPECT_EQ(g.world.MapCells.size(), 256u);
  EXPECT_EQ(g.world.Cell(255, 0).Terrain, 255);
  EXPECT_TRUE(g.world.OnMap(255, 0));
  EXPECT_FALSE(g.world.OnMap(256, 0));
  EXPECT_FALSE(g.world.OnMap(0, 1));
}

TEST(MoveGridsTest, ValuesFromTerrainAndFeature) {
  struct Case {
    const char* name;
    Byte terrain;
    Integer feature;
    Integer param1;
    Integer moveGrid, moveGridDoors;
  };
  // The expected MoveGrid values equal 503 minus the greater solidity of terrain and feature. A
  // tree (2) in shallow water (1) gives 501, and codes without a row count as 0, giving 503.
  // MoveGridDoors differs just for the closed door with Param1 0, which it treats as open floor;
  // with Param1 1 the door stays at 500 in both.
  const Case cases[] = {
      {"floor", 21, 0, 0, 503, 503},
      {"wall", 1, 0, 0, 500, 500},
      {"shallow water", 41, 0, 0, 502, 502},
      {"deep water", 42, 0, 0, 500, 500},
      {"tree", 21, 3, 0, 501, 501},
      {"tree in shallow water: the harder one counts", 41, 3, 0, 501, 501},
      {"joke chest", 21, 37, 0, 502, 502},
      {"closed door", 21, 1, 0, 500, 503},
      {"locked door", 21, 1, 1, 500, 500},
      {"open door", 21, 2, 0, 503, 503},
      {"edge exit", 21, -4, 0, 500, 500},
      {"hidden trap", 21, -3, 0, 503, 503},
      {"unknown codes", 200, 999, 0, 503, 503},
  };
  WorldState w;
  // One column per case in a single row; ResetGrid takes the highest index, hence the minus one.
  w.ResetGrid(static_cast<Byte>(std::size(cases) - 1), 0, kTerrainStoneFloor);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    MapCell& c = w.Cell(static_cast<int>(i), 0);
    c.Terrain = cases[i].terrain;
    c.Feature = cases[i].feature;
    c.Param1 = cases[i].param1;
  }
  // The grids are not updated by writes to cells, so the rebuild has to come after the last case
  // is laid out.
  RebuildMoveGrids(w);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(w.MoveGrid(static_cast<int>(i), 0), cases[i].moveGrid);
    EXPECT_EQ(w.MoveGridDoors(static_cast<int>(i), 0), cases[i].moveGridDoors);
  }
}

}  // namespace
}  // namespace mv
