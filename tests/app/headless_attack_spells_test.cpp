// morvolt-headless casting the attack spells from the cast menu: a sorcerer
// who knows every spell, with full mana, and a hostile ogre three cells off
// on open floor.  The fire ball hits it, the fire whirl sets the air
// burning, the same keys give the same game twice, and a recording of the
// run replays to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "combat/monster_tables.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "content/level_file.h"
#include "content/records.h"
#include "content/settings.h"
#include "content/save_file.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/spawn.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "player/player.h"
#include "support/headless_program.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using test::Ran;

constexpr const char* kName = "Маг";
constexpr Integer kOgre = 25;
constexpr Byte kDungeonDwellers = 7;  // hostile to the player
constexpr int kOpenHalfWidth = 8;
constexpr int kOpenHalfHeight = 5;
constexpr int kKeyCastMenu = 590;
constexpr int kKeyEnter = 13;
constexpr int kKeyRight = 39;
constexpr int kKeyNextPage = 40;  // the "D" binding pages the menu on
constexpr int kPages = 5;

struct HeadlessAttackSpells : test::HeadlessProgramFixture {
  std::string save;  // the written save's bytes, put back before each run

  fs::path SavePath() const { return Folder() / "Save" / (std::string(kName) + ".sav"); }

  // A new sorcerer saved by the program, then made ready in the save: every
  // spell known and its school learned, wisdom enough that no spell fails,
  // full mana, open floor around the caster with nobody on the level but an
  // ogre three cells east.
  void WriteSave() {
    Script("save.txt", "close\n89\n");
    const Ran made = Run({"--seed", "5", "--new", std::string("6,1,") + kName, "save.txt", "game"});
    ASSERT_EQ(made.rc, 0) << made.err;
    headless::Frontend fe;
    Game g(fe, GameFolder(Folder()));
    const std::optional<SavedPlace> place = test::LoadSaved(g, kName);
    ASSERT_TRUE(place);
    ASSERT_TRUE(LoadLevel(g, LevelName(place->Branch, place->Depth)));

    PlayerData& p = g.player;
    for (int n = 1; n <= kAbilityCount; ++n) {
      Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
      if (a.Kind != kAbilityKindSpell) continue;
      a.State = 2;
      if (a.Skill != 0) g.records.SkillTable[a.Skill].Level = 20.0f;
    }
    p.Atr(kAtrWI, kAtrBase, static_cast<Integer>(90 - p.Atr(kAtrWI, kAtrTotal)));
    p.PPMax(static_cast<Integer>(300 - p.PPMax()));
    p.PP(static_cast<Integer>(p.PPMax() - p.PP()));
    p.HPMax(static_cast<Integer>(2000 - p.HPMax()));
    p.HP(static_cast<Integer>(p.HPMax() - p.HP()));

    for (int s = 1; s <= kMonsterSlots; ++s) {
      Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
      if (m.Tip != 0) m.Destroy();
    }
    WorldState& w = g.world;
    p.Place(static_cast<Integer>(w.MapMaxX / 2), static_cast<Integer>(w.MapMaxY / 2));
    for (int x = p.X - kOpenHalfWidth; x <= p.X + kOpenHalfWidth; ++x) {
      for (int y = p.Y - kOpenHalfHeight; y <= p.Y + kOpenHalfHeight; ++y) {
        ASSERT_TRUE(w.OnMap(x, y)) << x << "," << y;
        MapCell& c = w.Cell(x, y);
        c.Terrain = kTerrainStoneFloor;
        c.Feature = 0;
      }
    }
    ASSERT_NE(PlaceMonster(g, static_cast<Byte>(p.X + 3), static_cast<Byte>(p.Y), kOgre, kDungeonDwellers), 0);
    ASSERT_TRUE(SaveLevel(g, LevelName(place->Branch, place->Depth)));
    // What the start screen sets for a loaded character.
    p.Name = kName;
    g.world.CurBranch = place->Branch;
    g.world.CurDepth = place->Depth;
    ASSERT_TRUE(SaveGame(g));
    // The program takes its script's keys as soon as it can wait for one,
    // its clock standing still meanwhile: a bolt's pause in flight would
    // take every key left.  Bolts fly without pauses here.
    LoadSettings(g);
    g.settings.FlyDelay = 0;
    SaveSettings(g);
    save = test::ReadWholeFile(SavePath());
    ASSERT_FALSE(save.empty());
  }
  void PutSaveBack() {
    fs::remove_all(Folder() / "Demo");
    fs::remove(Folder() / "Messages.log");
    std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << save;
  }
  std::vector<std::string> Log() {
    return test::CrlfLines(text::FromCp1251(test::ReadWholeFile(Folder() / "Messages.log")));
  }
  static std::string Repeat(int key, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::to_string(key) + "\n";
    return out;
  }
  // The letter of the cast menu's row naming `spell`, from the console rows
  // the summary prints ("Console N: ... |yA | Name | ...").
  static char LetterOf(const Ran& r, const std::string& spell) {
    const std::size_t at = r.out.find("| " + spell + " |");
    if (at == std::string::npos) return 0;
    const std::size_t mark = r.out.rfind("|y", at);
    return mark == std::string::npos ? 0 : r.out[mark + 2];
  }
};

TEST_F(HeadlessAttackSpells, TheFireBallAndTheFireWhirlFromTheCastMenu) {
  WriteSave();
  if (HasFatalFailure()) return;

  // The menu lists the spells, a page at a time.
  std::string pages = std::to_string(kKeyCastMenu) + "\n";
  Script("menu.txt", pages);
  PutSaveBack();
  Ran menu = Run({"--seed", "5", "--load", kName, "menu.txt", "game"});
  ASSERT_EQ(menu.rc, 0) << menu.err;
  const char ball = LetterOf(menu, "Огненный шарик");
  ASSERT_NE(ball, 0) << menu.out;
  char whirl = 0;
  for (int page = 0; page < kPages && whirl == 0; ++page) {
    pages += std::to_string(kKeyNextPage) + "\n";
    Script("menu.txt", pages);
    PutSaveBack();
    menu = Run({"--seed", "5", "--load", kName, "menu.txt", "game"});
    ASSERT_EQ(menu.rc, 0) << menu.err;
    whirl = LetterOf(menu, "Огненный вихрь");
  }
  ASSERT_NE(whirl, 0) << menu.out;

  // The ball at the ogre (the cursor starts on it); the whirl four cells
  // beyond wherever the ogre stands then, well away from its caster.
  const std::string keys = std::to_string(kKeyCastMenu) + "\n" + std::to_string(int{ball}) + "\n" +
                           std::to_string(kKeyEnter) + "\n" + pages + std::to_string(int{whirl}) + "\n" +
                           Repeat(kKeyRight, 4) + std::to_string(kKeyEnter) + "\n";
  Script("cast.txt", keys);
  PutSaveBack();
  const Ran played = Run({"--seed", "5", "--load", kName, "--record", "--digest", "cast.txt", "game"});
  ASSERT_EQ(played.rc, 0) << played.err;
  const std::vector<std::string> log = Log();
  const auto ballAt = std::find(log.begin(), log.end(), "Ты бросил небольшой огненный шарик.");
  ASSERT_NE(ballAt, log.end()) << testing::PrintToString(log);
  ASSERT_NE(ballAt + 1, log.end());
  EXPECT_NE((ballAt + 1)->find("огра"), std::string::npos) << *(ballAt + 1);
  EXPECT_NE(std::find(ballAt, log.end(), "Жестокий огненный вихрь обрушился на указанное тобой место."), log.end())
      << testing::PrintToString(log);
  EXPECT_NE(std::find(ballAt, log.end(), "Воздух загорелся."), log.end()) << testing::PrintToString(log);
  for (const std::string& line : log) EXPECT_EQ(line.find("BUG DETECTED"), std::string::npos) << line;
  // Both spells paid: 3 and 35 mana.
  EXPECT_NE(played.Line("Character").find("pp 262/300"), std::string::npos) << played.out;

  // The same keys again give the same game.
  const std::string demo = test::ReadWholeFile(Folder() / "Demo" / (std::string(kName) + ".uho"));
  const std::string demoSave = test::ReadWholeFile(Folder() / "Demo" / (std::string(kName) + ".sav"));
  PutSaveBack();
  const Ran again = Run({"--seed", "5", "--load", kName, "--record", "--digest", "cast.txt", "game"});
  ASSERT_EQ(again.rc, 0) << again.err;
  EXPECT_EQ(again.Line("Digest"), played.Line("Digest"));
  EXPECT_EQ(Log(), log);

  // The recording replays to the same game.
  fs::create_directories(Folder() / "Demo");
  std::ofstream(Folder() / "Demo" / (std::string(kName) + ".uho"), std::ios::binary) << demo;
  std::ofstream(Folder() / "Demo" / (std::string(kName) + ".sav"), std::ios::binary) << demoSave;
  Script("watch.txt", "32\n");
  const Ran watched = Run({"--replay", kName, "--digest", "watch.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), played.Line("Digest"));
  EXPECT_EQ(watched.Line("Player"), played.Line("Player"));
  EXPECT_EQ(watched.out.find("Ошибка в демке"), std::string::npos) << watched.out;
}

}  // namespace
}  // namespace mv
