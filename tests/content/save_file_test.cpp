// The save file: the image of a game with several levels, its round trip
// into a new run, the files it refuses, and saves that fail to write.
#include "content/save_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/item_kinds.h"
#include "content/level_file.h"
#include "core/events.h"
#include "core/game.h"
#include "platform/binio.h"
#include "support/furnished_level.h"

namespace mv {
namespace {

using test::FolderSnapshot;
using test::FurnishedLevel;

constexpr std::size_t kKindsBytes = 2 * kItemKindCount;

// The furnished level with the game-wide state off its defaults and two
// more levels in the save folder, the world map among them.
struct SavedGame : FurnishedLevel {
  SavedGame() {
    CoreState& c = g.core;
    c.QuestState[1] = 5;
    c.QuestState[19] = 3;
    c.QuestState[100] = -2;
    c.KillCounts[1] = 12;
    c.KillCounts[108] = 32767;
    c.UniqueStatus[1] = 2;
    c.UniqueStatus[52] = 1;
    c.UniqueNameVariant[52] = 3;
    c.PoisonerName = FixedName("АБЫРВАЛГ");
    c.Hotkeys[0] = 74;
    c.Hotkeys[3] = 1;
    c.DemoMode = 3;
    g.items.ItemKindTable[29].Identified = 1;
    g.items.ItemKindTable[29].Appearance = 2;
    g.items.ItemKindTable[15].Appearance = 7;
    g.items.ItemKindTable[5].Identified = 4;
    // Two levels left behind earlier.
    const std::string here = EncodeLevel(g);
    test::WriteFile(tg.dir.path() / "Save" / "Lev1_99.lev", here);
    test::WriteFile(tg.dir.path() / "Save" / "LEV10_2.LEV", here);
    // Names the save leaves out: a killed save's temporary file, another file.
    test::WriteFile(tg.dir.path() / "Save" / ".Lev2_4.lev.tmp-77-0", "x");
    test::WriteFile(tg.dir.path() / "Save" / "Lev02_4.lev", "x");
  }
  std::string Path() const { return SaveFilePath(g.player.Name); }
};

TEST(SaveFile, TheImageIsTheFileWrittenAndComesBackByteForByte) {
  SavedGame s;
  Game& g = s.g;
  const auto image = SaveImage(g);
  ASSERT_TRUE(image);
  ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
  ASSERT_TRUE(SaveGame(g));
  const auto file = g.folder.ReadAll(s.Path());
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, *image);

  // The head: kinds, then the player, then the game-wide state.
  BinReader r(*file);
  r.Seek(2 * (29 - 1));
  EXPECT_EQ(r.ReadByte(), 1);
  EXPECT_EQ(r.ReadByte(), 2);
  BinWriter player;
  g.player.Save(player);
  EXPECT_EQ(file->substr(kKindsBytes, player.Size()), player.Bytes());
  r.Seek(kKindsBytes + player.Size());
  EXPECT_EQ(r.ReadByte(), 3);     // DemoMode
  EXPECT_EQ(r.ReadInteger(), 2);  // CurBranch
  EXPECT_EQ(r.ReadInteger(), 3);  // CurDepth
  EXPECT_EQ(r.ReadInteger(), 5);  // QuestState(1)
  // The packed levels in the folder's sorted listing order, then -2.
  r.Seek(file->size() - 2);
  EXPECT_EQ(r.ReadInteger(), kSaveEndMarker);

  // A new run: the same tables, an empty save folder but for the save.
  FurnishedLevel next;
  Game& n = next.g;
  for (const char* name : {"Lev1_99.lev", "LEV10_2.LEV", "Lev2_3.lev"}) n.folder.Delete(std::string("Save/") + name);
  test::WriteFile(next.tg.dir.path() / "Save" / "Ратибор.sav", *file);
  InitMap(n, 3, 3, 1);
  for (int k = 1; k <= kItemKindCount; ++k) n.items.ItemKindTable[static_cast<std::size_t>(k)] = ItemKind{};
  const auto place = LoadGame(n, "Save/Ратибор.sav");
  ASSERT_TRUE(place);
  EXPECT_EQ(*place, (SavedPlace{2, 3}));
  EXPECT_EQ(n.core.Hotkeys[0], 74);
  EXPECT_EQ(n.records.AbilityTable[74].Hotkey, '0');
  EXPECT_EQ(n.records.AbilityTable[1].Hotkey, '3');
  EXPECT_EQ(n.core.UniqueStatus[52], 1);
  EXPECT_EQ(n.core.KillCounts[108], 32767);
  EXPECT_EQ(n.core.GlobalEvents.UBound(), 1);
  // The saved recording byte (3) was checked, not taken: a loaded game starts
  // unrecorded.  Every other byte comes back.
  EXPECT_EQ(n.core.DemoMode, 0);
  n.core.DemoMode = 3;
  // The level files came back under their names, and the level in memory
  // is entered from them.
  for (const char* name : {"Lev1_99", "Lev10_2", "Lev2_3"}) EXPECT_TRUE(n.folder.Exists(LevelFilePath(name))) << name;
  ASSERT_TRUE(LoadLevel(n, "Lev2_3"));
  n.world.CurBranch = 2;
  n.world.CurDepth = 3;
  n.player.Name = g.player.Name;
  const auto again = SaveImage(n);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *file);
}

TEST(SaveFile, BytesAfterTheEndMarkerAreIgnored) {
  SavedGame s;
  Game& g = s.g;
  ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
  ASSERT_TRUE(SaveGame(g));
  auto file = *g.folder.ReadAll(s.Path());
  test::WriteFile(s.tg.dir.path() / "Save" / "Ратибор.sav", file + std::string(100, '\x07'));
  EXPECT_TRUE(LoadGame(g, s.Path()));
}

TEST(SaveFile, ASaveThatFailsAtAnyWriteKeepsTheOldFiles) {
  SavedGame s;
  Game& g = s.g;
  ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
  ASSERT_TRUE(SaveGame(g));
  g.core.QuestState[2] = 77;
  g.world.LevelValue2 = 4;
  // Saving a running game writes the level, then the save: fail each in turn.
  for (const std::string& failing : {std::string("Save/Lev2_3.lev"), s.Path()}) {
    SCOPED_TRACE(failing);
    const auto before = FolderSnapshot(s.tg.dir.path());
    g.folder.SetWriteFault([&](std::string_view name) { return name == failing; });
    const bool ok = SaveLevel(g, LevelName(2, 3)) && SaveGame(g);
    EXPECT_FALSE(ok);
    if (failing == s.Path()) {
      // The level file went through; the save is as it was.
      EXPECT_EQ(FolderSnapshot(s.tg.dir.path()).at("Save/Ратибор.sav"), before.at("Save/Ратибор.sav"));
    } else {
      EXPECT_EQ(FolderSnapshot(s.tg.dir.path()), before);
    }
    EXPECT_EQ(s.tg.fe.Boxes().back().text,
              "Игра не сохранена: не удалось записать файл «" + failing + "». Игра продолжается.");
  }
  g.folder.SetWriteFault(nullptr);
  EXPECT_TRUE(SaveLevel(g, LevelName(2, 3)) && SaveGame(g));
  EXPECT_EQ(*g.folder.ReadAll(s.Path()), *SaveImage(g));
}

TEST(SaveFile, ALoadThatCannotWriteItsLevelsRemovesThem) {
  SavedGame s;
  Game& g = s.g;
  ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
  ASSERT_TRUE(SaveGame(g));
  for (const char* name : {"Lev1_99.lev", "LEV10_2.LEV", "Lev2_3.lev"}) g.folder.Delete(std::string("Save/") + name);
  const auto before = FolderSnapshot(s.tg.dir.path());
  g.folder.SetWriteFault([](std::string_view name) { return name == "Save/Lev2_3.lev"; });
  EXPECT_FALSE(LoadGame(g, s.Path()));
  EXPECT_EQ(FolderSnapshot(s.tg.dir.path()), before);
  EXPECT_NE(s.tg.fe.Boxes().back().text.find("не удалось записать файл «Save/Lev2_3.lev»"), std::string::npos);
}

// A damaged save made from a good one.  Offsets count from the end of the
// player's sequence (`at`) or of the file.
struct Damage {
  const char* what;
  std::function<void(SavedGame&)> game;                           // before saving; may be empty
  std::function<void(std::string& b, std::size_t at)> bytes;      // after; may be empty
  const char* reason;
};

void PutInteger(std::string& b, std::size_t at, Integer v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

TEST(SaveFile, DamagedSavesAreRefusedAndChangeNothing) {
  // After the player (`at`): DemoMode 1 byte, branch 2, depth 2.
  const Damage cases[] = {
      {"cut", {}, [](std::string& b, std::size_t) { b.resize(b.size() - 1); }, "файл обрывается на байте"},
      {"cut in the kinds", {}, [](std::string& b, std::size_t) { b.resize(100); }, "файл обрывается на байте 100"},
      {"identified 5", [](SavedGame& s) { s.g.items.ItemKindTable[7].Identified = 5; }, {}, "вид предмета 7: опознание 5"},
      {"appearance 51", [](SavedGame& s) { s.g.items.ItemKindTable[29].Appearance = 51; }, {}, "облик 51"},
      {"appearance on a kind without", [](SavedGame& s) { s.g.items.ItemKindTable[5].Appearance = 3; }, {},
       "вид предмета 5: облик 3 у вида без обликов"},
      {"appearance twice in a pool", [](SavedGame& s) { s.g.items.ItemKindTable[30].Appearance = 2; }, {},
       "вид предмета 30: облик 2 уже занят"},
      {"player class 9", [](SavedGame& s) { s.g.player.Class = 9; }, {}, "запись персонажа: класс 9"},
      {"demo mode 4", [](SavedGame& s) { s.g.core.DemoMode = 4; }, {}, "режим записи 4"},
      {"global events past the bound",
       [](SavedGame& s) { s.g.core.GlobalEvents.items.resize(32768, TimedEvent{std::string(12, ' ')}); }, {},
       "общая очередь событий: верхний индекс 32767"},
      {"negative kills", [](SavedGame& s) { s.g.core.KillCounts[9] = -1; }, {}, "убито монстров вида 9: -1"},
      {"unique status 3", [](SavedGame& s) { s.g.core.UniqueStatus[4] = 3; }, {}, "состояние уникума 4: 3"},
      {"hotkey 75", [](SavedGame& s) { s.g.core.Hotkeys[9] = 75; }, {}, "клавиша 9: умение 75"},
      {"hotkey -1", [](SavedGame& s) { s.g.core.Hotkeys[1] = -1; }, {}, "клавиша 1: умение -1"},
      {"current level not packed", {}, [](std::string& b, std::size_t at) { PutInteger(b, at + 3, 4); },
       "(Lev2_4), не сохранён"},
      {"player off the level", [](SavedGame& s) { s.g.player.X = 41; }, {}, "персонаж стоит вне своего уровня"},
      {"damaged packed level", [](SavedGame& s) { test::WriteFile(s.tg.dir.path() / "Save" / "Lev1_99.lev", "xyz"); },
       {}, "уровень Lev1_99: файл обрывается на байте 3"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    SavedGame s;
    Game& g = s.g;
    ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
    const auto good = SaveImage(g);
    ASSERT_TRUE(good);
    if (c.game) c.game(s);
    auto bad = SaveImage(g);
    ASSERT_TRUE(bad);
    BinWriter player;
    g.player.Save(player);
    if (c.bytes) c.bytes(*bad, kKindsBytes + player.Size());
    // The game as a start would find it: back to the good state.
    test::WriteFile(s.tg.dir.path() / "Save" / "Good.sav", *good);
    ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
    ASSERT_TRUE(LoadGame(g, "Save/Good.sav"));
    const auto state = SaveImage(g);
    test::WriteFile(s.tg.dir.path() / "Save" / "Ратибор.sav", *bad);
    const auto folder = FolderSnapshot(s.tg.dir.path());
    EXPECT_FALSE(LoadGame(g, s.Path()));
    EXPECT_EQ(FolderSnapshot(s.tg.dir.path()), folder);
    EXPECT_EQ(SaveImage(g), state);
    const auto& box = s.tg.fe.Boxes().back();
    EXPECT_EQ(box.title, "Загрузка");
    EXPECT_EQ(box.text.rfind("Сохранение «Ратибор» повреждено и не загружено: ", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
    EXPECT_EQ(box.text.substr(box.text.size() - std::string(". Файл оставлен как был.").size()), ". Файл оставлен как был.");
  }
}

TEST(SaveFile, PackedLevelFramingFaults) {
  SavedGame s;
  Game& g = s.g;
  ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
  const std::string good = *SaveImage(g);
  // The first packed level (LEV10_2.LEV, first in byte order) starts where the head ends.
  BinWriter head;
  {
    BinWriter p;
    g.player.Save(p);
    head.WriteZeros(kKindsBytes + p.Size() + 1 + 4 + 200 + 2 + 24 * 2 + 216 + 104 + 50 + 20);
  }
  const std::size_t at = head.Size();
  BinReader r(good);
  r.Seek(at);
  ASSERT_EQ(r.ReadInteger(), 10);
  ASSERT_EQ(r.ReadInteger(), 2);
  const Long length = r.ReadLong();
  const std::size_t next = at + 8 + static_cast<std::size_t>(length);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* reason;
  } cases[] = {
      {"branch 11", [&](std::string& b) { PutInteger(b, at, 11); }, "уровень Lev11_2 вне игры"},
      {"branch 0", [&](std::string& b) { PutInteger(b, at, 0); }, "уровень Lev0_2 вне игры"},
      {"depth 100", [&](std::string& b) { PutInteger(b, at + 2, 100); }, "уровень Lev10_100 вне игры"},
      {"length 0", [&](std::string& b) { b.replace(at + 4, 4, std::string(4, '\0')); }, "длина 0"},
      {"length past the end", [&](std::string& b) { b.replace(at + 4, 4, std::string("\xff\xff\xff\x7f", 4)); },
       "длина 2147483647"},
      {"a level twice", [&](std::string& b) { b.insert(next, b.substr(at, next - at)); }, "уровень Lev10_2 записан дважды"},
      {"no end marker", [&](std::string& b) { b.resize(b.size() - 2); }, "файл обрывается"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    c.damage(bad);
    test::WriteFile(s.tg.dir.path() / "Save" / "Ратибор.sav", bad);
    EXPECT_FALSE(LoadGame(g, s.Path()));
    EXPECT_NE(s.tg.fe.Boxes().back().text.find(c.reason), std::string::npos) << s.tg.fe.Boxes().back().text;
  }
}

TEST(SaveFile, ADemoCopyIsReadFromTheDemoFolder) {
  EXPECT_EQ(DemoSaveFilePath("Ратибор"), "Demo/Ратибор.sav");
  SavedGame s;
  Game& g = s.g;
  ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
  test::WriteFile(s.tg.dir.path() / "Demo" / "Ратибор.sav", *SaveImage(g));
  EXPECT_EQ(LoadGame(g, DemoSaveFilePath("Ратибор")), (SavedPlace{2, 3}));
}

}  // namespace
}  // namespace mv
