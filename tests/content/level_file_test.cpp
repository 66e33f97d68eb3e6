// The level file: its layout, the round trip of a furnished level, the
// world map's travelling monsters, and the files it refuses.
#include "content/level_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/game.h"
#include "platform/binio.h"
#include "support/furnished_level.h"

namespace mv {
namespace {

using test::FolderSnapshot;
using test::FurnishedLevel;

// The grid starts after two header bytes, which hold the highest column and row (40 and 30), so
// the grid has 41 by 31 cells.
constexpr std::size_t kGridAt = 2;
// Cells lie row by row, so cell (1, 1) is number 42 and starts at 2 + 42 * kPackedCellBytes. Row
// 31 does not exist, which makes CellAt(0, 31) the first byte after the grid.
std::size_t CellAt(int x, int y) { return kGridAt + (static_cast<std::size_t>(y) * 41 + static_cast<std::size_t>(x)) * kPackedCellBytes; }

// Reads through a reader of its own, so checks can jump to any offset in any order without
// disturbing a sequential read.
Integer IntegerAt(const std::string& b, std::size_t at) {
  BinReader r(b);
  r.Seek(at);
  return r.ReadInteger();
}

// The file name is matched without regard to case, but the numbers must be plain digits: a leading
// zero, a sign, a missing number or a third number is refused, and so are the names of temporary
// files.
TEST(LevelFile, NamesAndTheNamesItPacks) {
  EXPECT_EQ(LevelName(1, 99), "Lev1_99");
  EXPECT_EQ(LevelFilePath("Lev1_99"), "Save/Lev1_99.lev");
  struct Case {
    const char* name;
    bool ok;
    // Rows that expect a refusal leave these at 0; they are compared only when ok is true.
    int branch = 0, depth = 0;
  } cases[] = {
      {"Lev2_3.lev", true, 2, 3},     {"LEV10_99.LEV", true, 10, 99}, {"lev1_99.Lev", true, 1, 99},
      {"Lev2_3.lev.tmp-1-2", false},  {".Lev2_3.lev.tmp-9-0", false}, {"Lev2-3.lev", false},
      {"Lev02_3.lev", false},         {"Lev_3.lev", false},           {"Lev2_.lev", false},
      {"Lev+2_3.lev", false},         {"Level2_3.lev", false},        {"Lev2_3_4.lev", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto k = LevelKeyOfFile(c.name);
    // An assertion rather than an expectation, because the next check dereferences k.
    ASSERT_EQ(k.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*k, (LevelKey{c.branch, c.depth}));
    }
  }
}

// Pins the file format by absolute offsets. A field that moves or changes width fails here even if
// the encoder and the loader still agree with each other, which the round trip test could not
// notice.
TEST(LevelFile, TheLayoutOfItsFields) {
  FurnishedLevel f;
  Game& g = f.g;
  const std::string b = EncodeLevel(g);
  EXPECT_EQ(static_cast<Byte>(b[0]), 40);
  EXPECT_EQ(static_cast<Byte>(b[1]), 30);
  // Cell (1, 1): columns run fastest.
  const std::size_t c = CellAt(1, 1);
  EXPECT_EQ(static_cast<Byte>(b[c]), 1);       // Explored
  EXPECT_EQ(static_cast<Byte>(b[c + 1]), 1);   // Terrain
  EXPECT_EQ(IntegerAt(b, c + 2), -3);          // Feature
  EXPECT_EQ(IntegerAt(b, c + 8), -5);          // SeenTerrain
  EXPECT_EQ(IntegerAt(b, c + 12), 17);         // SeenItem
  EXPECT_EQ(IntegerAt(b, c + 14), -1000);      // SeenOccupant
  EXPECT_EQ(IntegerAt(b, c + 18), 9);          // Flags
  EXPECT_EQ(IntegerAt(b, c + 20), 20);         // Param1
  EXPECT_EQ(IntegerAt(b, c + 24), -32768);     // Param3
  EXPECT_EQ(static_cast<Byte>(b[CellAt(5, 5) + 28]), 1);  // ZoneNo
  EXPECT_EQ(IntegerAt(b, CellAt(5, 5) + 6), 1);           // the monster of slot 1
  // The lists after the grid: their upper index, then elements 0 to n.
  std::size_t at = CellAt(0, 31);
  // A list of n + 1 two-byte elements takes 2 + 2 * (n + 1) bytes. With upper index 2, element 2
  // sits at offset 6 and the next list starts at offset 8.
  EXPECT_EQ(IntegerAt(b, at), 2);
  EXPECT_EQ(IntegerAt(b, at + 6), 5);
  at += 8;
  EXPECT_EQ(IntegerAt(b, at), 2);
  EXPECT_EQ(IntegerAt(b, at + 6), 24);
  at += 8;
  // A zone takes 21 bytes with Style as its last, so zone 1 starts at 2 + 21 and the whole list
  // takes 2 + 2 * 21 = 44 bytes.
  EXPECT_EQ(IntegerAt(b, at), 1);  // zones 0 and 1
  EXPECT_EQ(static_cast<Byte>(b[at + 2 + 20]), 1);       // zone 0's Style
  EXPECT_EQ(static_cast<Byte>(b[at + 2 + 21 + 2]), 10);  // zone 1's X2
  EXPECT_EQ(IntegerAt(b, at + 2 + 21 + 4), 10);          // its ZoneType
  at += 2 + 2 * 21;
  // An event takes 24 bytes, so event 1 starts at 2 + 24. Its name fills 12 characters, padded
  // with blanks.
  EXPECT_EQ(IntegerAt(b, at), 2);  // level events 0..2
  EXPECT_EQ(b.substr(at + 2 + 24, 12), "PutEffect   ");
  EXPECT_EQ(IntegerAt(b, at + 2 + 24 + 16), 120);
  at += 2 + 3 * 24;
  BinReader r(b);
  r.Seek(at);
  // Neither -70000 nor 0x10001 below fits in two bytes, so a field narrowed to Integer would fail
  // here.
  EXPECT_EQ(r.ReadLong(), -70000);
  EXPECT_EQ(r.ReadLong(), 12);
  EXPECT_EQ(r.ReadByte(), 3);
  EXPECT_EQ(r.ReadByte(), 9);
  EXPECT_EQ(r.ReadInteger(), 7);
  EXPECT_EQ(r.ReadByte(), 4);
  EXPECT_EQ(r.ReadSingle(), 0.125f);
  EXPECT_EQ(r.ReadLong(), 0x10001);
  EXPECT_EQ(r.ReadSingle(), 0.32f);
  // The sign bit is tested by itself because -0.0 == 0.0 holds, and a plain comparison would not
  // notice a lost sign.
  EXPECT_TRUE(std::signbit(r.ReadSingle()));
  EXPECT_EQ(r.ReadByte(), 4);  // MonsterCount
  // The length of the piles depends on their contents, so the pool is saved a second time to learn
  // both the expected bytes and how far to skip.
  BinWriter piles;
  g.piles.FloorPiles.Save(piles);
  EXPECT_EQ(b.substr(r.Tell(), piles.Size()), piles.Bytes());
  r.Skip(piles.Size());
  // The monsters in slot order, the mount too, then -13.
  for (Integer slot : {1, 7, 8, 120}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(r.ReadInteger(), slot);
    BinWriter m;
    f.Slot(slot).Save(m);
    EXPECT_EQ(r.ReadBytes(m.Size()), m.Bytes());
  }
  EXPECT_EQ(r.ReadInteger(), kLevelEndMarker);
  // Nothing may follow the end marker in a freshly encoded level.
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(LevelFile, AFurnishedLevelComesBackByteForByte) {
  FurnishedLevel f;
  Game& g = f.g;
  ASSERT_TRUE(SaveLevel(g, "Lev2_3"));
  const auto file = g.folder.ReadAll("Save/Lev2_3.lev");
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, EncodeLevel(g));

  // Another map replaces the level in memory first, so the equal bytes below must come from the
  // file.
  InitMap(g, 5, 5, 41);
  ASSERT_TRUE(LoadLevel(g, "Lev2_3"));
  EXPECT_EQ(EncodeLevel(g), *file);
  // Equal bytes alone would not reveal a value that the encoder and the loader both mishandle, so
  // some values are checked directly. Slots 7 and 8 name each other with opposite signs.
  EXPECT_EQ(g.world.MonsterCount, 4);
  EXPECT_EQ(f.Slot(120).Tip, 2);
  EXPECT_EQ(f.Slot(7).Ride, 8);
  EXPECT_EQ(f.Slot(8).Ride, -7);
  EXPECT_EQ(g.piles.FloorPiles.Slot(g.world.Cell(3, 4).Pile).Kind, 5);
  EXPECT_EQ(g.core.LevelEvents.UBound(), 2);

  // Bytes after the end marker are never read.
  test::WriteFile(f.tg.dir.path() / "Save" / "Lev2_3.lev", *file + std::string(40, '\x55'));
  ASSERT_TRUE(LoadLevel(g, "Lev2_3"));
  EXPECT_EQ(EncodeLevel(g), *file);
}

TEST(LevelFile, ALevelWithoutMonstersEndsRightAfterItsPiles) {
  FurnishedLevel f;
  Game& g = f.g;
  for (int s = 1; s <= kMonsterSlots; ++s) f.Slot(s).Destroy();
  g.world.MonsterCount = 0;
  const std::string b = EncodeLevel(g);
  // With no monsters, the two-byte marker that closes the piles stands directly before the
  // two-byte end marker.
  EXPECT_EQ(IntegerAt(b, b.size() - 4), kMainPile);
  EXPECT_EQ(IntegerAt(b, b.size() - 2), kLevelEndMarker);
}

TEST(LevelFile, MonstersOffTheMapAreKeptOnlyWhereTheyMustBe) {
  FurnishedLevel f;
  Game& g = f.g;
  // A monster on no cell: dropped on a level, kept on the world map, where
  // the creatures travelling with the player stand at (0, 0).
  g.world.Cell(30, 20).Occupant = 0;
  // The slot keeps its Tip, so the monster is still written to the file; whether it survives is
  // decided on loading.
  f.Slot(120).X = 0;
  f.Slot(120).Y = 0;
  // Sends the current level through a file named after the current branch and depth, and returns
  // the slots still live afterwards. It encodes before InitMap, which would otherwise leave
  // nothing to save. The loaded level stays in memory and is what the next call encodes.
  auto slots = [&] {
    std::string b = EncodeLevel(g);
    InitMap(g, 1, 1, 1);
    const std::string name = LevelName(g.world.CurBranch, g.world.CurDepth);
    test::WriteFile(f.tg.dir.path() / "Save" / (name + ".lev"), b);
    EXPECT_TRUE(LoadLevel(g, name));
    std::vector<int> live;
    for (int s = 1; s <= kMonsterSlots; ++s)
      if (f.Slot(s).Tip > 0) live.push_back(s);
    return live;
  };
  // The world map has to come first: the second call drops monster 120, and it could not be
  // brought back for this one.
  g.world.CurBranch = 1;
  g.world.CurDepth = 99;
  EXPECT_EQ(slots(), (std::vector<int>{1, 7, 8, 120}));
  EXPECT_EQ(f.Slot(120).X, 0);
  g.world.CurBranch = 2;
  g.world.CurDepth = 3;
  g.world.MonsterCount = 4;
  EXPECT_EQ(slots(), (std::vector<int>{1, 7, 8}));
  EXPECT_EQ(g.world.MonsterCount, 3);  // counted, not the 4 the file says
}

TEST(LevelFile, AFailedWriteKeepsTheOldFileAndSaysSo) {
  FurnishedLevel f;
  Game& g = f.g;
  ASSERT_TRUE(SaveLevel(g, "Lev2_3"));
  const auto before = FolderSnapshot(f.tg.dir.path());
  // The fault answers true for every path, so no write can succeed.
  g.folder.SetWriteFault([](std::string_view) { return true; });
  // Makes the new bytes differ from the saved ones; otherwise a write that went through would
  // leave the same snapshot.
  g.world.LevelValue2 = 99;
  EXPECT_FALSE(SaveLevel(g, "Lev2_3"));
  // The whole folder is compared, so a leftover temporary file fails the test as well as a changed
  // level file.
  EXPECT_EQ(FolderSnapshot(f.tg.dir.path()), before);
  ASSERT_FALSE(f.tg.fe.Boxes().empty());
  EXPECT_EQ(f.tg.fe.Boxes().back().text,
            "Игра не сохранена: не удалось записать файл «Save/Lev2_3.lev». Игра продолжается.");
  EXPECT_EQ(f.tg.fe.Boxes().back().title, "Сохранение");
  g.folder.SetWriteFault(nullptr);
  EXPECT_TRUE(SaveLevel(g, "Lev2_3"));
}

// One damaged file per check: made from the furnished level by changing
// the level before it is written, or the bytes after.
struct Damage {
  const char* what;
  // Runs before encoding, so the file keeps a sound layout and only the value is wrong.
  std::function<void(FurnishedLevel&)> level;         // may be empty
  // Runs on the encoded bytes, for damage such as a cut that no state of the level could produce.
  std::function<void(std::string&)> bytes;            // may be empty
  // A part of the message is enough; it is searched for in the text of the last box.
  const char* reason;
};

// The minimum keeps resize from growing the string with zero bytes when keep is past its end.
void Cut(std::string& b, std::size_t keep) { b.resize(std::min(keep, b.size())); }

TEST(LevelFile, DamagedFilesAreRefusedAndChangeNothing) {
  // Live slots are 1, 7, 8 and 120, and zones are 0 and 1; the bad references are chosen against
  // these. The pair 1 + 160 * 50 = 8001 joins live slot 1 with empty slot 50, and -(33 + 10) = -43
  // puts the player with empty slot 10. In the last case four bytes replace the end marker: slot
  // number 0, then the marker again, -13 stored low byte first.
  const Damage cases[] = {
      {"empty file", {}, [](std::string& b) { b.clear(); }, "файл обрывается на байте 0"},
      {"cut in the grid", {}, [](std::string& b) { Cut(b, 500); }, "файл обрывается на байте 500"},
      {"cut before the end marker", {}, [](std::string& b) { Cut(b, b.size() - 1); }, "обрывается"},
      {"no end marker", {}, [](std::string& b) { Cut(b, b.size() - 2); }, "обрывается"},
      {"terrain 0", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Terrain = 0; }, {}, "клетка (4, 9): местность 0"},
      {"terrain 70", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Terrain = 70; }, {}, "местность 70"},
      {"feature -8", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Feature = -8; }, {}, "предмет обстановки -8"},
      {"feature 39", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Feature = 39; }, {}, "предмет обстановки 39"},
      {"zone number beyond the zones", [](FurnishedLevel& f) { f.g.world.Cell(20, 20).ZoneNo = 2; }, {}, "зона 2"},
      {"pile not headed there", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Pile = f.g.world.Cell(3, 4).Pile; }, {},
       "лежит не здесь"},
      {"pile slot empty", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Pile = 4000; }, {}, "груда 4000"},
      {"occupant missing", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Occupant = 50; }, {}, "(50)"},
      {"occupant 140", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Occupant = 140; }, {}, "(140)"},
      {"pair naming a missing monster", [](FurnishedLevel& f) { f.g.world.Cell(5, 5).Occupant = 1 + 160 * 50; }, {},
       "(8001)"},
      {"player with a missing monster", [](FurnishedLevel& f) { f.g.world.Cell(4, 9).Occupant = -(33 + 10); }, {},
       "(-43)"},
      {"zone off the grid", [](FurnishedLevel& f) { f.g.world.Zones[1].X2 = 41; }, {}, "зона 1 выходит за карту"},
      {"zone style beyond the lists", [](FurnishedLevel& f) { f.g.world.Zones[1].Style = 3; }, {}, "зона 1: стиль 3"},
      {"256 wall styles",
       [](FurnishedLevel& f) {
         // The list's upper index is 2 already, so 254 more elements bring it to 256.
         for (int i = 0; i < 254; ++i) f.g.world.WallStyles.Append(1);
       },
       {}, "список стилей стен: верхний индекс 256"},
      {"256 zones",
       [](FurnishedLevel& f) {
         // Zones 0 and 1 exist, so 255 more make the upper index 256, one past what the single
         // byte of a cell's ZoneNo can name.
         for (int i = 0; i < 255; ++i) f.g.world.Zones.push_back(Zone{});
       },
       {}, "список зон: верхний индекс 256"},
      {"events past the queue's bound",
       [](FurnishedLevel& f) { f.g.core.LevelEvents.items.resize(32768, TimedEvent{std::string(12, ' ')}); }, {},
       "очередь событий уровня: верхний индекс 32767"},
      {"a slot's event owned by nobody", [](FurnishedLevel& f) { f.g.core.LevelEvents[1].Owner = 0; }, {},
       "событие 1 (PutEffect): владелец 0"},
      {"a slot's event owned past the slots", [](FurnishedLevel& f) { f.g.core.LevelEvents[1].Owner = 121; }, {},
       "владелец 121"},
      {"a level chance that is no number",
       [](FurnishedLevel& f) { f.g.world.MonGenChance = std::numeric_limits<Single>::quiet_NaN(); }, {},
       "параметр уровня не число"},
      {"monster kind 0 on the record", [](FurnishedLevel& f) { f.Slot(120).Tip = 200; }, {}, "запись монстра 120"},
      {"monster off the grid", [](FurnishedLevel& f) { f.Slot(1).X = 41; }, {}, "запись монстра 1"},
      {"monster slot 0", {}, [](std::string& b) { b.replace(b.size() - 2, 2, std::string("\0\0\xf3\xff", 4)); },
       "номер монстра 0"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    // A new level for each case, so that damage does not carry over to the next one.
    FurnishedLevel f;
    Game& g = f.g;
    const std::string current = EncodeLevel(g);
    if (c.level) c.level(f);
    std::string bytes = EncodeLevel(g);
    if (c.bytes) c.bytes(bytes);
    // Back to the level as it was, so that the refusal can be seen to keep it.
    test::WriteFile(f.tg.dir.path() / "Save" / "Good.lev", current);
    ASSERT_TRUE(LoadLevel(g, "Good"));
    // Confirms that the damage is gone from memory; without this the comparison after the refusal
    // would prove nothing.
    ASSERT_EQ(EncodeLevel(g), current);
    test::WriteFile(f.tg.dir.path() / "Save" / "Lev2_3.lev", bytes);
    // Taken after the damaged file is written, so the refusal must leave that file in place and
    // unchanged too.
    const auto folder = FolderSnapshot(f.tg.dir.path());
    EXPECT_FALSE(LoadLevel(g, "Lev2_3"));
    EXPECT_EQ(FolderSnapshot(f.tg.dir.path()), folder);
    EXPECT_EQ(EncodeLevel(g), current);
    ASSERT_FALSE(f.tg.fe.Boxes().empty());
    const std::string& text = f.tg.fe.Boxes().back().text;
    EXPECT_EQ(text.rfind("Файл уровня «Save/Lev2_3.lev» повреждён: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
  }
}

// These cases splice whole records or markers into a good file and hand the bytes to CheckLevel
// directly, without writing a file.
TEST(LevelFile, FramingFaultsOfThePilesAndMonsters) {
  FurnishedLevel f;
  Game& g = f.g;
  const std::string good = EncodeLevel(g);
  // Where the monsters begin: the same level without them ends in -11, -13.
  std::string piles;
  {
    // Every FurnishedLevel is built alike, so this one encodes to the same bytes up to the
    // monsters, and its length tells where they begin in the good file.
    FurnishedLevel bare;
    for (int s = 1; s <= kMonsterSlots; ++s) bare.Slot(s).Tip = 0;
    piles = EncodeLevel(bare.g);
  }
  // The end marker of the bare level stands where the first slot number stands in the good one.
  const std::size_t monstersAt = piles.size() - 2;
  // Guards the computed offset: the marker closing the piles must lie just before it, or every
  // splice below would cut in the wrong place.
  ASSERT_EQ(IntegerAt(good, monstersAt - 2), kMainPile);
  BinWriter one;
  f.Slot(1).Save(one);
  // Slot 1 comes first in slot order, so this is its two-byte number together with its record.
  const std::string first = good.substr(monstersAt, 2 + one.Size());
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"pile end marker missing", good.substr(0, monstersAt - 2) + std::string("\x71\x17", 2) + good.substr(monstersAt),
       "груды предметов"},
      {"a monster twice", good.substr(0, good.size() - 2) + first + good.substr(good.size() - 2), "не по порядку"},
      {"monsters out of order", good.substr(0, monstersAt) + good.substr(monstersAt + first.size(), good.size() - 2 - monstersAt - first.size()) + first + good.substr(good.size() - 2),
       "не по порядку"},
      {"monster slot 121", good.substr(0, good.size() - 2) + std::string("\x79\x00", 2) + one.Bytes() + good.substr(good.size() - 2),
       "номер монстра 121"},
  };
  // Slot numbers must rise. The repeated monster gives 1, 7, 8, 120, 1 and the moved one 7, 8,
  // 120, 1, so both break the order. Slot 121 follows 120 in order and can be refused only for its
  // range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(CheckLevel(g, c.bytes, LevelKey{2, 3}, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  std::string why;
  // The untouched bytes pass the same check under the same key, so the refusals above come from
  // the splices alone.
  EXPECT_TRUE(CheckLevel(g, good, LevelKey{2, 3}, why)) << why;
}

}  // namespace
}  // namespace mv
