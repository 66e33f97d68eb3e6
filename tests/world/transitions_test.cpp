// Moving between levels: entering a level built or stored, the placing of
// the player, what the level left keeps and who comes along.
#include "world/transitions.h"

#include <gtest/gtest.h>

#include <string>

#include "content/level_file.h"
#include "core/game.h"
#include "platform/binio.h"
#include "support/furnished_level.h"
#include "support/test_game.h"
#include "world/map.h"

namespace mv {
namespace {

using test::FolderSnapshot;

// Places.dat holding map 3 alone: a 40 x 35 plain of stone floor, with the
// canyon and grove cells carrying entrance features the world map hides.
std::string WorldPlaces() {
  constexpr int kW = 39, kH = 34;
  BinWriter body;
  body.WriteLong(3);
  body.WriteByte(kW);
  body.WriteByte(kH);
  for (int x = 0; x <= kW; ++x)
    for (int y = 0; y <= kH; ++y) {
      const bool entrance = (x == 37 && y == 33) || (x == 21 && y == 29);
      body.WriteByte(kTerrainStoneFloor);
      body.WriteInteger(entrance ? -5 : 0);
      if (entrance)
        for (Integer v : {201, 1, 0, 0}) body.WriteInteger(v);
    }
  BinWriter out;
  out.WriteZeros(6);
  for (int n = 1; n <= 3; ++n) out.WriteLong(n == 3 ? 4 * 3 + 6 : 0);
  out.WriteBytes(body.Bytes());
  return out.Take();
}

class Transitions : public testing::Test {
 protected:
  test::TestGame t;
  Game& g = t.g();

  void SetUp() override {
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.content.MonsterKinds.kinds.resize(10);
    ASSERT_TRUE(g.folder.WriteAtomic("Places.dat", WorldPlaces()));
  }
  bool HasLevelFile(int branch, int depth) const { return g.folder.Exists(LevelFilePath(LevelName(branch, depth))); }
};

TEST_F(Transitions, ANewGameBuildsTheWorldMapAndSavesNothing) {
  g.world.MonsterDensity = 7;
  g.world.MonsterLevel = 9;
  g.world.FarLevelChance = 0.9f;
  const auto before = FolderSnapshot(t.dir.path());
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 4, 20, 0));
  EXPECT_EQ(FolderSnapshot(t.dir.path()), before);
  const WorldState& w = g.world;
  EXPECT_TRUE(w.OnWorldMap());
  EXPECT_EQ(w.MapMaxX, 39);
  EXPECT_EQ(w.MapMaxY, 34);
  EXPECT_EQ(g.player.X, 4);
  EXPECT_EQ(g.player.Y, 20);
  EXPECT_EQ(w.Cell(4, 20).Occupant, -1);
  // The entrances stay hidden until found.
  EXPECT_EQ(w.Cell(37, 33).Terrain, 61);
  EXPECT_EQ(w.Cell(37, 33).Feature, 0);
  EXPECT_EQ(w.Cell(21, 29).Terrain, 57);
  EXPECT_EQ(w.Cell(21, 29).Feature, 0);
  // The defaults, and the density carried over from the level before.
  EXPECT_EQ(w.MonsterLevel, 1);
  EXPECT_FLOAT_EQ(w.FarLevelChance, 0.32f);
  EXPECT_FLOAT_EQ(w.UniqueChance, 0.028f);
  EXPECT_EQ(w.ItemLevelMax, 20);
  EXPECT_EQ(w.LevelValue2, 100000);
  EXPECT_EQ(w.MonsterDensity, 7);
  ASSERT_EQ(w.WallStyles.UBound(), 1);
  EXPECT_EQ(w.WallStyles[1], 1);
  EXPECT_EQ(w.FloorStyles[1], 21);
  // The movement grids follow the cells, and the player sees around him.
  ASSERT_EQ(w.MoveGrid.Width(), 40);
  ASSERT_EQ(w.MoveGrid.Height(), 35);
  EXPECT_EQ(w.MoveGrid(5, 20), MoveGridValue(w, w.Cell(5, 20), false));
  EXPECT_GT(w.FovCount, 0);
  EXPECT_EQ(w.Cell(5, 20).Explored, 1);
}

TEST_F(Transitions, AStoredLevelIsLoadedNotBuilt) {
  // Level 1/99 stored with its own shape: loading it, not building from
  // Places.dat, is what gives the 41 x 31 grid and the stored parameters.
  {
    test::FurnishedLevel f;
    f.g.world.CurBranch = 1;
    f.g.world.CurDepth = 99;
    test::WriteFile(t.dir.path() / LevelFilePath(LevelName(1, 99)), EncodeLevel(f.g));
  }
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 25, 16, 0));
  EXPECT_EQ(g.world.MapMaxX, 40);
  EXPECT_EQ(g.world.MapMaxY, 30);
  EXPECT_EQ(g.world.MonsterLevel, 4);
  EXPECT_EQ(g.world.LevelValue2, 12);
  EXPECT_EQ(g.world.Cell(25, 16).Occupant, -1);
  EXPECT_EQ(g.combat.MonsterSlots[1].Tip, 1);
}

TEST_F(Transitions, GenLevelSetsTheDefaultsEvenWhereNothingIsBuiltYet) {
  g.world.LevelMonTypes.Append(4);
  g.world.StairSlots[2].Feature = 12;
  g.world.MonsterLevel = 6;
  g.world.TrapDensity = 3;
  EXPECT_FALSE(GenLevel(g, 2, 1));
  EXPECT_EQ(g.world.MonsterLevel, 1);
  EXPECT_EQ(g.world.LevelMonTypes.UBound(), 0);
  EXPECT_EQ(g.world.StairSlots[2].Feature, 0);
  EXPECT_EQ(g.world.TrapDensity, 3);
}

}  // namespace
}  // namespace mv
