#include "ui/game_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/archive_pack.h"
#include "content/archive.h"
#include "core/game.h"
#include "core/geometry.h"
#include "support/test_game.h"
#include "ui/view.h"

namespace mv {
namespace {

using headless::Frontend;

struct GameStartTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  Frontend& fe = tg.fe;
  UiState& ui = g.ui;

  void SetUp() override { ui.DataArchivePath = MORVOLT_DATA_ARCHIVE; }

  std::vector<DataArchiveEntry> RealArchive() {
    std::ifstream in(MORVOLT_DATA_ARCHIVE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto entries = ReadDataArchive(bytes);
    EXPECT_TRUE(entries.has_value());
    return entries.value_or(std::vector<DataArchiveEntry>{});
  }
  // An archive of the real one's files but those named.
  void UseArchiveWithout(const std::vector<std::string>& left_out) {
    std::vector<tools::ArchiveEntry> kept;
    for (const auto& e : RealArchive()) {
      bool out = false;
      for (const auto& n : left_out) out = out || n == e.name;
      if (!out) kept.push_back({e.name, e.bytes});
    }
    const auto path = tg.dir.path() / "Partial.mrv";
    std::ofstream(path, std::ios::binary) << tools::PackArchive(kept);
    ui.DataArchivePath = path;
  }
  std::size_t LitCells() {
    std::size_t n = 0;
    for (const MapCell& c : g.world.MapCells) n += c.Explored;
    return n;
  }
};

TEST_F(GameStartTest, ANewGameShowsTheWorldMapWithThePlayerAtItsStart) {
  fe.PushMenu("Игра", "Новая игра");
  while (fe.PendingEvents() > 0) fe.PumpEvents();
  ASSERT_EQ(ui.GameRunning, -1) << (fe.Boxes().empty() ? "" : fe.Boxes().back().text);
  EXPECT_TRUE(fe.Boxes().empty());

  // The world map, as its hand-drawn map and the two hidden places make it.
  const WorldState& w = g.world;
  EXPECT_TRUE(w.OnWorldMap());
  EXPECT_EQ(w.Cell(37, 33).Terrain, 61);
  EXPECT_EQ(w.Cell(37, 33).Feature, 0);
  EXPECT_EQ(w.Cell(37, 33).Param1, 411);
  EXPECT_EQ(w.Cell(21, 29).Terrain, 57);
  EXPECT_EQ(w.Cell(21, 29).Feature, 0);
  EXPECT_EQ(w.Cell(21, 29).Param1, 701);

  // The traveller at (4, 20), seeing three cells around.
  const PlayerData& p = g.player;
  EXPECT_EQ(p.X, 4);
  EXPECT_EQ(p.Y, 20);
  EXPECT_EQ(p.Image, PlayerImageFor(kFirstClass, kFirstRace));
  EXPECT_EQ(w.Cell(4, 20).Occupant, -1);
  EXPECT_EQ(w.Cell(0, 0).Occupant, 0);  // the new object's (0, 0) held nobody to take off
  EXPECT_EQ(p.LOS(), 3);
  // A new character of the first class and race with its kit, its costs,
  // rates and satiety, and the counters' labels showing its numbers.
  EXPECT_GT(p.HP(), 0);
  EXPECT_GT(p.Money(), 0);
  EXPECT_GT(p.GetEquip(kEquipRightHand).Kind, 0);
  EXPECT_EQ(p.MoveEC, 1000);
  EXPECT_EQ(p.BasicEC, 1000);
  EXPECT_EQ(p.Level, 1);
  EXPECT_EQ(p.Hunger(), 4990);
  EXPECT_FLOAT_EQ(p.ExpFromAlly, 0.5f);
  EXPECT_EQ(g.records.SkillTable[22].Base, 1500);
  // The content tables were built, and the trap reports through the window.
  EXPECT_EQ(g.core.QuestState[19], 3);
  EXPECT_EQ(g.core.UniquesByXP.UBound(), 52);
  EXPECT_EQ(g.player.Pack.Capacity(), 600);
  ASSERT_NE(ui.Trap, nullptr);
  EXPECT_TRUE(static_cast<bool>(ui.Trap->Hit));
  EXPECT_EQ(ui.HPText->Caption(), std::to_string(p.HP()) + "(" + std::to_string(p.HPMax()) + ")");
  EXPECT_EQ(ui.MoneyText->Caption(), std::to_string(p.Money()) + "$");
  EXPECT_EQ(ui.HPDrainText->Caption(), "{ " + std::to_string(p.HPMax() + p.HPDrain()) + " }");
  EXPECT_FALSE(ui.HPDrainText->Visible());
  EXPECT_GT(LitCells(), 9u);
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      if (w.Cell(x, y).Explored) {
        EXPECT_LE(std::max(std::abs(x - 4), std::abs(y - 20)), 3) << x << "," << y;
      }
    }
  EXPECT_EQ(w.MoveGrid(4, 20), 503);

  // Drawn around the player, the animation running, the panel shown.
  EXPECT_EQ(ui.ViewLeft, 0);
  EXPECT_EQ(ui.ViewTop, 12);
  ASSERT_FALSE(ui.SpriteLayer1.empty());
  EXPECT_EQ(ui.SpriteLayer1.front(), (SpriteEntry{4 * 100 + 8, static_cast<Integer>(20000 + p.Image), 0, 0}));
  EXPECT_TRUE(ui.Animator->Enabled());
  EXPECT_FALSE(ui.newgame->Enabled());
  EXPECT_FALSE(ui.Hiscorebtn->Enabled());
  EXPECT_TRUE(ui.configbtn->Enabled());
  EXPECT_TRUE(ui.HPText->Visible());
  EXPECT_TRUE(ui.Label9->Visible());
  EXPECT_EQ(ui.Field->Image(), ui.BackBufferDC);

  // The sheets were read and their files are gone; the maps stay for the
  // levels still to come.
  EXPECT_FALSE(ui.FeatureSheetDC.Empty());
  EXPECT_FALSE(g.folder.Exists("Features.bmp"));
  EXPECT_FALSE(g.folder.Exists("Monsters.bmp"));
  EXPECT_FALSE(g.folder.Exists("Items.bmp"));
  EXPECT_TRUE(g.folder.Exists("Places.dat"));
}

TEST_F(GameStartTest, AStartThatCannotReadItsDataSaysSoAndRunsNoGame) {
  const struct {
    const char* what;
    std::vector<std::string> left_out;
    bool noArchive;
    const char* says;
  } cases[] = {
      {"no archive", {}, true, "Data.mrv"},
      {"no monster sheet", {"Monsters.bmp"}, false, "monsters.bmp"},
      {"no maps", {"Places.dat"}, false, "Places.dat"},
      {"no item kinds", {"Items.dat"}, false, "Items.dat"},
      {"no uniques", {"Uniks.dat"}, false, "Uniks.dat"},
      {"no texts", {"Texts.dat"}, false, "Texts.dat"},
      {"no affixes", {"Affixes.dat"}, false, "Affixes.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestGame fresh;
    Game& game = fresh.g();
    if (c.noArchive) {
      game.ui.DataArchivePath = fresh.dir.path() / "Data.mrv";
    } else {
      UseArchiveWithout(c.left_out);
      game.ui.DataArchivePath = ui.DataArchivePath;
    }
    EXPECT_FALSE(StartNewGame(game));
    ASSERT_EQ(fresh.fe.Boxes().size(), 1u);
    EXPECT_NE(fresh.fe.Boxes().back().text.find(c.says), std::string::npos) << fresh.fe.Boxes().back().text;
    EXPECT_EQ(game.ui.GameRunning, 0);
    EXPECT_FALSE(game.ui.Animator->Enabled());
    EXPECT_TRUE(game.ui.newgame->Enabled());
    // Nothing it unpacked is left behind.
    EXPECT_FALSE(game.folder.Exists("Texts.dat"));
    EXPECT_FALSE(game.folder.Exists("Features.bmp"));
  }
}

}  // namespace
}  // namespace mv
