// The fuzz targets' fixtures: valid files made by the savers, checked in
// under fixtures/fuzz/.  This test keeps them what the savers write now;
// MORVOLT_WRITE_FUZZ_FIXTURES=1 makes them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "content/level_file.h"
#include "content/save_file.h"
#include "core/game.h"
#include "platform/binio.h"
#include "support/furnished_level.h"

namespace mv {
namespace {

using test::FurnishedLevel;

// The furnished level with the player carrying a pack, the game-wide state
// off its defaults and two more levels in the folder.
struct FuzzGame : FurnishedLevel {
  FuzzGame() {
    g.player.Pack.AddItem(g, test::PlainItem(5), kMainPile);
    g.player.Pack.AddItem(g, test::PlainItem(8, 3), kMainPile);
    g.player.SetEquip(1, test::PlainItem(6));
    CoreState& c = g.core;
    c.QuestState[19] = 3;
    c.KillCounts[1] = 12;
    c.UniqueStatus[1] = 2;
    c.UniqueNameVariant[52] = 3;
    c.PoisonerName = FixedName("АБЫРВАЛГ");
    c.Hotkeys[0] = 74;
    c.DemoMode = 1;
    g.items.ItemKindTable[29].Identified = 1;
    g.items.ItemKindTable[29].Appearance = 2;
    g.items.ItemKindTable[5].Identified = 4;
  }
};

// A 4 x 3 level with one monster and one floor item, alone in the folder.
struct SmallGame {
  test::TestGame tg;
  Game& g = tg.g();
  SmallGame() {
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.player.Pack.SetCapacity(kPackCapacity);
    g.world.Allocate(3, 2, 1);
    g.world.CurBranch = 1;
    g.world.CurDepth = 1;
    g.player.Class = 2;
    g.player.Race = 3;
    g.player.Level = 1;
    g.player.X = 1;
    g.player.Y = 1;
    g.player.Name = "Малый";
    test::MonsterFields f;
    f.Tip = 1;
    f.X = 2;
    f.Y = 1;
    test::LoadMonster(g, 1, f);
    g.world.Cell(2, 1).Occupant = 1;
    g.world.MonsterCount = 1;
    PutItemAt(g, 3, 2, test::PlainItem(7, 2), 0);
    AddEvent(g, "CorvIntro", 5, 1, 0, 0, 0, kLevelQueue);
  }
};

std::string PlayerBytes(const Game& g) {
  BinWriter w;
  g.player.Save(w);
  return w.Take();
}

void Keep(const std::string& name, const std::string& bytes) {
  const std::string path = std::string(MORVOLT_FIXTURES) + "/fuzz/" + name;
  if (std::getenv("MORVOLT_WRITE_FUZZ_FIXTURES") != nullptr) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(kept == bytes) << path << " is not what the savers write now (" << kept.size() << " bytes against "
                             << bytes.size() << "); MORVOLT_WRITE_FUZZ_FIXTURES=1 makes it again";
}

TEST(FuzzFixtures, AreWhatTheSaversWrite) {
  FuzzGame big;
  SmallGame small;
  Keep("player-furnished.bin", PlayerBytes(big.g));
  Keep("player-small.bin", PlayerBytes(small.g));
  Keep("level-furnished.bin", EncodeLevel(big.g));
  Keep("level-small.bin", EncodeLevel(small.g));
  // The furnished save packs a second level, the small one its own alone.
  test::WriteFile(big.tg.dir.path() / "Save" / "Lev1_1.lev", EncodeLevel(small.g));
  const auto bigSave = SaveImage(big.g);
  const auto smallSave = SaveImage(small.g);
  ASSERT_TRUE(bigSave && smallSave);
  Keep("save-furnished.bin", *bigSave);
  Keep("save-small.bin", *smallSave);
}

std::string Found(const std::string& name) {
  std::ifstream in(std::string(MORVOLT_FIXTURES) + "/fuzz/found/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the fuzz targets found, each input as it was written out.
TEST(FuzzFindings, AttackObjectsWhoseDMaxCopiesDifferAreRefused) {
  {
    SmallGame s;
    const std::string bytes = Found("player-dmax-copies-differ.bin");
    ASSERT_FALSE(bytes.empty());
    const std::string before = PlayerBytes(s.g);
    BinReader r(bytes);
    std::string why;
    EXPECT_FALSE(s.g.player.Load(r, &why));
    EXPECT_EQ(why, "оружие персонажа: запись повреждена");
    EXPECT_EQ(PlayerBytes(s.g), before);
  }
  {
    SmallGame s;
    const std::string bytes = Found("save-monster-dmax-copies-differ.bin");
    ASSERT_FALSE(bytes.empty());
    test::WriteFile(s.tg.dir.path() / "Save" / "Малый.sav", bytes);
    const auto before = test::FolderSnapshot(s.tg.dir.path());
    EXPECT_FALSE(LoadGame(s.g, "Save/Малый.sav"));
    ASSERT_FALSE(s.tg.fe.Boxes().empty());
    EXPECT_NE(s.tg.fe.Boxes().back().text.find("уровень Lev1_1: запись монстра 1"), std::string::npos)
        << s.tg.fe.Boxes().back().text;
    EXPECT_EQ(test::FolderSnapshot(s.tg.dir.path()), before);
  }
}

// Its one monster at x 0, carrying no rider: the world map keeps its
// followers there, any other level would lose it with the next save.
TEST(FuzzFindings, AMonsterOffTheGridIsRefusedOffTheWorldMap) {
  SmallGame s;
  const std::string bytes = Found("level-monster-off-the-grid.bin");
  ASSERT_FALSE(bytes.empty());
  std::string why;
  EXPECT_FALSE(CheckLevel(s.g, bytes, LevelKey{1, 1}, why));
  EXPECT_EQ(why, "монстр 1 стоит вне карты");
  EXPECT_TRUE(CheckLevel(s.g, bytes, kWorldMapLevel, why)) << why;
}

}  // namespace
}  // namespace mv
