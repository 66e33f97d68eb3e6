// Moving between levels: entering a level built or stored, the placing of
// the player, what the level left keeps and who comes along.
#include "world/transitions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/monster_ai.h"
#include "content/level_file.h"
#include "core/game.h"
#include "platform/binio.h"
#include "core/events.h"
#include "core/occupants.h"
#include "support/furnished_level.h"
#include "support/monster_game.h"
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
  EXPECT_FALSE(GenLevel(g, 8, 4));
  EXPECT_EQ(g.world.MonsterLevel, 1);
  EXPECT_EQ(g.world.LevelMonTypes.UBound(), 0);
  EXPECT_EQ(g.world.StairSlots[2].Feature, 0);
  EXPECT_EQ(g.world.TrapDensity, 3);
}


// ---------------------------------------------------------------------------
// Between stored levels.  The player starts on level 2/3, a 41 x 31 floor,
// at (20, 15); the levels he goes to are level files written beforehand.

// A level written as its file, from a game of its own.
struct LevelOnDisk {
  test::TestGame a;
  Game& g = a.g();
  explicit LevelOnDisk(Byte w = 40, Byte h = 30) {
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.world.Allocate(w, h, kTerrainStoneFloor);
  }
  MapCell& Cell(int x, int y) { return g.world.Cell(x, y); }
  void Stairs(int x, int y, Integer feature, Integer toId, Integer entry) {
    Cell(x, y).Feature = feature;
    Cell(x, y).Param1 = toId;
    Cell(x, y).Param2 = entry;
  }
  void Write(Game& into, const std::filesystem::path& dir, int branch, int depth) {
    g.world.CurBranch = static_cast<Byte>(branch);
    g.world.CurDepth = static_cast<Byte>(depth);
    (void)into;
    test::WriteFile(dir / LevelFilePath(LevelName(branch, depth)), EncodeLevel(g));
  }
};

class BetweenLevels : public test::MonsterGame {
 protected:
  void SetUp() override {
    MonsterGame::SetUp();
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.world.Allocate(40, 30, kTerrainStoneFloor);
    g.world.CurBranch = 2;
    g.world.CurDepth = 3;
    g.world.Cell(20, 15).Occupant = kOccupantPlayer;
    g.world.LevelValue2 = 555;
  }
  std::filesystem::path Dir() const { return tg.dir.path(); }
  // The game folder's files but the message log.
  std::map<std::string, std::string> Files() const {
    auto files = FolderSnapshot(Dir());
    files.erase("Messages.log");
    return files;
  }
  // An empty 41 x 31 floor stored as level (branch, depth).
  void StoreEmpty(int branch, int depth) {
    LevelOnDisk l;
    l.Write(g, Dir(), branch, depth);
  }
  std::optional<CheckedLevel> Stored(int branch, int depth) {
    const auto bytes = g.folder.ReadAll(LevelFilePath(LevelName(branch, depth)));
    if (!bytes) return std::nullopt;
    std::string why;
    return CheckLevel(g, *bytes, LevelKey{branch, depth}, why);
  }
  std::vector<Integer> LiveSlots() {
    std::vector<Integer> out;
    for (Integer s = 1; s <= kMonsterSlots; ++s)
      if (Slot(s).Tip > 0) out.push_back(s);
    return out;
  }
  // Every live monster on the grid is named by its cell, every cell code by
  // live monsters standing there, and no mount link is left.
  void ExpectConsistentCells() {
    const WorldState& w = g.world;
    int named = 0;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const Integer code = w.Cell(x, y).Occupant;
        for (int which = 0; which <= (code > 160 ? 1 : 0); ++which) {
          const Integer part = OccupantPart(code, which);
          if (part <= 0) continue;
          ++named;
          SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
          EXPECT_GT(Slot(part).Tip, 0);
          EXPECT_EQ(Slot(part).X, x);
          EXPECT_EQ(Slot(part).Y, y);
        }
      }
    int onGrid = 0;
    for (Integer s : LiveSlots()) {
      EXPECT_EQ(Slot(s).Ride, 0) << "slot " << s;
      EXPECT_EQ(Slot(s).Ind, s);
      if (Slot(s).X != 0 || Slot(s).Y != 0) ++onGrid;
    }
    EXPECT_EQ(named, onGrid);
    EXPECT_EQ(w.MonsterCount, LiveSlots().size());
  }
  bool BugLine() {
    const std::string t = Field().Text();
    return t.find("BUG") != std::string::npos || t.find("ПОПЫТКА") != std::string::npos;
  }
  // A fresh start for the next case of a table.
  void Restart() {
    for (Integer s = 1; s <= kMonsterSlots; ++s) Slot(s).Destroy();
    g.core.LevelEvents.Reset();
    std::filesystem::remove_all(Dir() / "Save");
    SetUp();
  }
};

TEST_F(BetweenLevels, CreaturesWithinTwoCellsFollowTheOthersStay) {
  struct Case {
    int dx, dy;
    bool follows;
  } cases[] = {{2, 0, true}, {0, -2, true}, {-1, 2, true}, {1, 1, true}, {2, 2, false}, {3, 0, false}, {0, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    Restart();
    StoreEmpty(2, 4);
    Place(9, test::kWolf, static_cast<Integer>(20 + c.dx), static_cast<Integer>(15 + c.dy));
    ASSERT_TRUE(ChangeLevel(g, 2, 4, 10, 10, 0));
    EXPECT_EQ(g.world.CurDepth, 4);
    EXPECT_EQ(LiveSlots().size(), c.follows ? 1u : 0u);
    if (c.follows) {
      const Monster& m = Slot(1);  // the first free slot
      EXPECT_EQ(m.Tip, test::kWolf);
      EXPECT_LE(std::abs(m.X - 10), 2);
      EXPECT_LE(std::abs(m.Y - 10), 2);
      EXPECT_EQ(m.AIState, 2);
    }
    ExpectConsistentCells();
    const auto left = Stored(2, 3);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Monsters.size(), c.follows ? 0u : 1u);
    EXPECT_EQ(left->Cells[static_cast<std::size_t>(15 * 41 + 20)].Occupant, 0);
    EXPECT_EQ(left->LevelValue2, 555);
  }
}

TEST_F(BetweenLevels, PairsArriveAsTwoMonstersAndTheCellMateComesAlong) {
  StoreEmpty(2, 4);
  // Two monsters sharing a cell, a rider on its mount, the player's cell-mate.
  Place(3, test::kWolf, 21, 15);
  Place(4, test::kRat, 22, 15);
  g.world.Cell(22, 15).Occupant = 0;
  Slot(4).X = 21;
  g.world.Cell(21, 15).Occupant = 3 + 160 * 4;
  Place(7, test::kOgre, 20, 16);
  Place(8, test::kHorse, 20, 17);
  Mount(7, 8);
  Place(11, test::kGolem, 20, 15);
  g.world.Cell(20, 15).Occupant = -(11 + 10);
  // A timer of the mount's follows it to its new slot.
  AddEvent(g, "PutEffect", 40, 8, 20, -3, 7, kLevelQueue);
  AddEvent(g, "HerbGrow", 1000, 8, 0, 0, 0, kLevelQueue);
  ASSERT_TRUE(ChangeLevel(g, 2, 4, 10, 10, 0));
  std::vector<Integer> kinds;
  for (Integer s : LiveSlots()) kinds.push_back(Slot(s).Tip);
  // Disk order: the player's row first (his cell-mate, then the pair east of
  // him), then the mount before its rider.
  EXPECT_EQ(kinds, (std::vector<Integer>{test::kGolem, test::kWolf, test::kRat, test::kHorse, test::kOgre}));
  ExpectConsistentCells();
  EXPECT_FALSE(BugLine());
  const Integer timer = FindEvent(g, "PutEffect", 4, 1, kLevelQueue, kAnyEventArg);
  ASSERT_GT(timer, 0);
  EXPECT_EQ(g.core.LevelEvents.items[static_cast<std::size_t>(timer)].Time, 40);
  EXPECT_EQ(g.core.LevelEvents.items[static_cast<std::size_t>(timer)].Arg3, 7);
  EXPECT_EQ(FindEvent(g, "HerbGrow", 4, 1, kLevelQueue, kAnyEventArg), 0);
  const auto left = Stored(2, 3);
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->Monsters.empty());
  EXPECT_EQ(left->LevelEvents.size(), 2u);  // the other timer stays with its level
}

TEST_F(BetweenLevels, TheWorldMapTakesEveryoneAndParksThemOffTheGrid) {
  StoreEmpty(1, 99);
  Place(5, test::kWolf, 2, 2);
  Place(40, test::kRat, 38, 28);
  Place(7, test::kOgre, 21, 16);
  Place(8, test::kHorse, 21, 17);
  Mount(7, 8);
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 10, 10, 0));
  const std::vector<Integer> near = {1, 2};
  EXPECT_EQ(LiveSlots(), near);  // the wolf and the rat far away stay
  ASSERT_TRUE(Stored(2, 3));
  EXPECT_EQ(Stored(2, 3)->Monsters.size(), 2u);
  for (Integer s : LiveSlots()) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Slot(s).X, 0);
    EXPECT_EQ(Slot(s).Y, 0);
    EXPECT_EQ(Slot(s).Ride, 0);
  }
  EXPECT_EQ(g.world.MonsterCount, 2);
  EXPECT_EQ(g.world.Cell(0, 0).Occupant, 0);
  // Leaving the world map takes them all, from wherever they stand.
  Place(9, test::kGolem, 30, 5);
  StoreEmpty(2, 5);
  ASSERT_TRUE(ChangeLevel(g, 2, 5, 20, 20, 0));
  EXPECT_EQ(LiveSlots().size(), 3u);
  ExpectConsistentCells();
  EXPECT_FALSE(BugLine());
  ASSERT_TRUE(Stored(1, 99));
  EXPECT_TRUE(Stored(1, 99)->Monsters.empty());
  EXPECT_EQ(Stored(1, 99)->Cells[static_cast<std::size_t>(5 * 41 + 30)].Occupant, 0);
}

TEST_F(BetweenLevels, TheWayBackIsTheLastMatchingStairsOrExit) {
  struct Case {
    const char* what;
    std::function<void(LevelOnDisk&)> draw;
    Integer x, y;
  } cases[] = {
      {"stairs", [](LevelOnDisk& l) { l.Stairs(7, 9, 13, 203, 1); }, 7, 9},
      {"the entry must match", [](LevelOnDisk& l) {
         l.Stairs(7, 9, 13, 203, 1);
         l.Stairs(30, 20, 13, 203, 2);
       }, 7, 9},
      {"the level left must match", [](LevelOnDisk& l) {
         l.Stairs(7, 9, 13, 203, 1);
         l.Stairs(30, 20, 13, 204, 1);
       }, 7, 9},
      {"the later row wins", [](LevelOnDisk& l) {
         l.Stairs(30, 9, 12, 203, 1);
         l.Stairs(3, 20, 15, 203, 1);
       }, 3, 20},
      {"stairs end their row", [](LevelOnDisk& l) {
         l.Stairs(5, 9, 14, 203, 1);
         l.Stairs(30, 9, 14, 203, 1);
       }, 5, 9},
      {"an exit on the top row", [](LevelOnDisk& l) { l.Stairs(10, 0, -4, 203, 1); }, 10, 1},
      {"an exit on the bottom row", [](LevelOnDisk& l) { l.Stairs(10, 30, -4, 203, 1); }, 10, 29},
      {"an exit on the left column", [](LevelOnDisk& l) { l.Stairs(0, 7, -4, 203, 1); }, 1, 7},
      {"an exit on the right column", [](LevelOnDisk& l) { l.Stairs(40, 7, -4, 203, 1); }, 39, 7},
      {"an exit does not end its row", [](LevelOnDisk& l) {
         l.Stairs(0, 7, -4, 203, 1);
         l.Stairs(40, 7, -4, 203, 1);
       }, 39, 7},
      {"a whole border of exits: the last corner", [](LevelOnDisk& l) {
         for (int x = 0; x <= 40; ++x) {
           l.Stairs(x, 0, -4, 203, 1);
           l.Stairs(x, 30, -4, 203, 1);
         }
         for (int y = 0; y <= 30; ++y) {
           l.Stairs(0, y, -4, 203, 1);
           l.Stairs(40, y, -4, 203, 1);
         }
       }, 39, 29},
      {"no match: where he stood", [](LevelOnDisk&) {}, 20, 15},
      {"no match, in a wall: the nearest open cell", [](LevelOnDisk& l) {
         for (int x = 19; x <= 21; ++x)
           for (int y = 14; y <= 16; ++y) l.Cell(x, y).Terrain = kTerrainStoneWall;
         l.Cell(21, 13).Terrain = kTerrainStoneWall;
       }, 20, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    LevelOnDisk l;
    c.draw(l);
    l.Write(g, Dir(), 2, 4);
    ASSERT_TRUE(ChangeLevel(g, 2, 4, 0, 0, 1));
    EXPECT_EQ(g.player.X, c.x);
    EXPECT_EQ(g.player.Y, c.y);
    EXPECT_EQ(g.world.Cell(c.x, c.y).Occupant, kOccupantPlayer);
  }
}

TEST_F(BetweenLevels, ArrivalNeverOverwritesAMonster) {
  LevelOnDisk l;
  test::MonsterFields f;
  f.Tip = test::kWolf;
  f.X = 10;
  f.Y = 10;
  test::LoadMonster(l.g, 1, f);
  l.Cell(10, 10).Occupant = 1;
  f.X = 30;
  f.Y = 20;
  test::LoadMonster(l.g, 2, f);
  f.Tip = test::kRat;
  test::LoadMonster(l.g, 3, f);
  l.Cell(30, 20).Occupant = 2 + 160 * 3;
  l.g.world.MonsterCount = 3;
  l.g.content.MonsterKinds.kinds.resize(34);
  l.Write(g, Dir(), 2, 4);
  // A cell with one monster takes the player beside it.
  ASSERT_TRUE(ChangeLevel(g, 2, 4, 10, 10, 0));
  EXPECT_EQ(g.world.Cell(10, 10).Occupant, -(1 + 10));
  EXPECT_EQ(Slot(1).Tip, test::kWolf);
  // A shared cell takes nobody more: the nearest open cell does.
  StoreEmpty(2, 3);
  ASSERT_TRUE(ChangeLevel(g, 2, 3, 20, 15, 0));
  ASSERT_TRUE(ChangeLevel(g, 2, 4, 30, 20, 0));
  EXPECT_EQ(g.world.Cell(30, 20).Occupant, 2 + 160 * 3);
  EXPECT_LE(std::abs(g.player.X - 30) + std::abs(g.player.Y - 20), 2);
  EXPECT_EQ(g.world.Cell(g.player.X, g.player.Y).Occupant, kOccupantPlayer);
  EXPECT_FALSE(BugLine());
}

TEST_F(BetweenLevels, ALoadedGameGoesOnOnTheSavedCell) {
  // Saved with the game, the level shows the player on his cell, here beside
  // a wolf; entered from no level, he stands there again.
  Place(9, test::kWolf, 12, 8);
  g.world.Cell(20, 15).Occupant = 0;
  g.world.Cell(12, 8).Occupant = -(9 + 10);
  g.player.X = 12;
  g.player.Y = 8;
  ASSERT_TRUE(SaveLevel(g, LevelName(2, 3)));
  for (Integer s = 1; s <= kMonsterSlots; ++s) Slot(s).Destroy();
  g.world.Allocate(10, 10, kTerrainStoneFloor);
  g.world.CurBranch = 0;
  g.world.CurDepth = 0;
  const auto files = Files();
  ASSERT_TRUE(ChangeLevel(g, 2, 3, g.player.X, g.player.Y, 0));
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(g.player.X, 12);
  EXPECT_EQ(g.player.Y, 8);
  EXPECT_EQ(g.world.Cell(12, 8).Occupant, -(9 + 10));
  EXPECT_EQ(Slot(9).Tip, test::kWolf);
  int marks = 0;
  for (const MapCell& c : g.world.MapCells) marks += c.Occupant < 0;
  EXPECT_EQ(marks, 1);
  EXPECT_FALSE(BugLine());
}

TEST_F(BetweenLevels, FollowersCrowdedOutOfThePocketGoToTheNearestFreeCells) {
  // The arrival cell is a pocket in the rock: the player's cell is the only
  // candidate, taken by the first follower; the others find cells beyond.
  LevelOnDisk l;
  for (int x = 5; x <= 15; ++x)
    for (int y = 5; y <= 15; ++y) l.Cell(x, y).Terrain = kTerrainStoneWall;
  l.Cell(10, 10).Terrain = kTerrainStoneFloor;
  l.Write(g, Dir(), 2, 4);
  Place(3, test::kWolf, 21, 15);
  Place(4, test::kRat, 19, 15);
  Place(5, test::kOgre, 20, 14);
  ASSERT_TRUE(ChangeLevel(g, 2, 4, 10, 10, 0));
  EXPECT_EQ(LiveSlots().size(), 3u);
  EXPECT_LT(g.world.Cell(10, 10).Occupant, kOccupantPlayer);
  for (Integer s : LiveSlots()) {
    SCOPED_TRACE(s);
    const MapCell& c = g.world.Cell(Slot(s).X, Slot(s).Y);
    EXPECT_EQ(c.Terrain, kTerrainStoneFloor);
  }
  ExpectConsistentCells();
  EXPECT_FALSE(BugLine());
}

TEST_F(BetweenLevels, ATargetThatCannotBeMadeLeavesThePlayerWhereHeWas) {
  Place(9, test::kWolf, 21, 15);
  AddEvent(g, "PutEffect", 40, 9, 20, -3, 7, kLevelQueue);
  g.world.LevelMonTypes.Append(7);
  g.world.HerbChance = 0.5f;
  struct Case {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      // Built: the world map needs Places.dat, which is missing.
      {"the builder fails", [] {}},
      {"the stored level is damaged", [this] { test::WriteFile(Dir() / LevelFilePath(LevelName(1, 99)), "\x28\x1e"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const auto cells = g.world.MapCells;
    EXPECT_FALSE(ChangeLevel(g, 1, 99, 10, 10, 0));
    EXPECT_EQ(g.world.CurBranch, 2);
    EXPECT_EQ(g.world.CurDepth, 3);
    EXPECT_EQ(g.world.MapMaxX, 40);
    EXPECT_EQ(g.world.LevelValue2, 555);
    EXPECT_EQ(g.player.X, 20);
    EXPECT_EQ(Slot(9).Tip, test::kWolf);
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(g.world.MapCells[i].Occupant, cells[i].Occupant) << i;
    EXPECT_EQ(FindEvent(g, "PutEffect", 9, 1, kLevelQueue, kAnyEventArg), 1);
    EXPECT_EQ(g.world.MonsterCount, 1);
    EXPECT_EQ(g.world.LevelMonTypes.UBound(), 1);
    EXPECT_FLOAT_EQ(g.world.HerbChance, 0.5f);
    EXPECT_FALSE(tg.fe.Boxes().empty());
  }
}

TEST_F(BetweenLevels, FollowersBeyondTheFreeSlotsStayBehind) {
  LevelOnDisk l;
  l.g.content.MonsterKinds.kinds.resize(34);
  test::MonsterFields f;
  f.Tip = test::kRat;
  for (int s = 1; s <= kMonsterSlots - 1; ++s) {
    f.X = static_cast<Integer>(1 + s % 39);
    f.Y = static_cast<Integer>(1 + s / 39);
    test::LoadMonster(l.g, s, f);
    l.Cell(f.X, f.Y).Occupant = static_cast<Integer>(s);
  }
  l.g.world.MonsterCount = kMonsterSlots - 1;
  l.Write(g, Dir(), 2, 4);
  Place(5, test::kWolf, 21, 15);
  Place(6, test::kOgre, 19, 15);
  ASSERT_TRUE(ChangeLevel(g, 2, 4, 20, 20, 0));
  // The disk lists the ogre west of the player before the wolf east of him.
  EXPECT_EQ(Slot(kMonsterSlots).Tip, test::kOgre);
  EXPECT_EQ(g.world.MonsterCount, kMonsterSlots);
  ExpectConsistentCells();
}

// Orders name other monsters by slot, and the travellers all change slots
// (the level entered already fills slots 1..10, the leader's old 9 among
// them): a master or escort leader that came along is named by its new slot,
// one left behind is let go of, and the player as master stays.
TEST_F(BetweenLevels, FollowersGoOnFollowingTheirLeaderInItsNewSlot) {
  LevelOnDisk l;
  l.g.content.MonsterKinds.kinds.resize(10);
  test::MonsterFields rat;
  rat.Tip = test::kRat;
  for (int s = 1; s <= 10; ++s) {
    rat.X = static_cast<Integer>(2 * s);
    rat.Y = 28;
    test::LoadMonster(l.g, s, rat);
    l.Cell(rat.X, rat.Y).Occupant = static_cast<Integer>(s);
  }
  l.g.world.MonsterCount = 10;
  l.Write(g, Dir(), 2, 4);

  Place(9, test::kOgre, 21, 15);  // the leader
  Place(3, test::kWolf, 19, 15).SetAI(AIOrder::Follow, Integer{9});
  Place(12, test::kGolem, 20, 17).SetAI(AIOrder::Escort, AIOListOf({9, 5, 6}));
  Place(30, test::kHorse, 25, 15);  // too far to come along
  Place(14, test::kWolf, 20, 13).SetAI(AIOrder::Follow, Long{30});
  Place(15, test::kRat, 22, 16).SetAI(AIOrder::Follow, Integer{-1});
  ASSERT_TRUE(ChangeLevel(g, 2, 4, 10, 10, 0));

  Integer leader = 0;
  for (Integer s = 11; s <= kMonsterSlots; ++s)
    if (Slot(s).Tip == test::kOgre) leader = s;
  ASSERT_GT(leader, 10);
  int followingWolves = 0;
  for (Integer s = 11; s <= kMonsterSlots; ++s) {
    const Monster& m = Slot(s);
    if (m.Tip == 0) continue;
    SCOPED_TRACE("slot " + std::to_string(s) + " kind " + std::to_string(m.Tip));
    if (m.Tip == test::kGolem) {
      EXPECT_EQ(m.AI, AIOrder::Escort);
      EXPECT_EQ(m.AIO, AIOListOf({leader, 5, 6}));
    } else if (m.Tip == test::kRat) {
      EXPECT_EQ(m.AI, AIOrder::Follow);
      EXPECT_EQ(m.AIO, AIOValue{Integer{-1}});
    } else if (m.Tip == test::kWolf && m.AI == AIOrder::Follow) {
      EXPECT_EQ(m.AIO, AIOValue{leader});
      ++followingWolves;
    } else if (m.Tip == test::kWolf) {
      // Its master stayed behind.
      EXPECT_EQ(m.AI, AIOrder::Wander);
      EXPECT_EQ(m.AIState, AIStateCode::Rest);
    }
  }
  EXPECT_EQ(followingWolves, 1);
  EXPECT_EQ(LiveSlots().size(), 15u);
  ExpectConsistentCells();
}

TEST_F(BetweenLevels, ANewLevelKeepsTheDensitiesAStoredOneItsParameters) {
  // Into the world map, built: the defaults, and the density of before.
  ASSERT_TRUE(g.folder.WriteAtomic("Places.dat", WorldPlaces()));
  g.world.MonsterDensity = 11;
  g.world.DoorTrapChance = 0.25f;
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 4, 20, 0));
  EXPECT_EQ(g.world.MonsterDensity, 11);
  EXPECT_FLOAT_EQ(g.world.DoorTrapChance, 0.25f);
  EXPECT_EQ(g.world.LevelValue2, 100000);
  g.world.Cell(6, 6).Terrain = 61;
  // Back: level 2/3 comes from its file, with what was stored.
  ASSERT_TRUE(ChangeLevel(g, 2, 3, 20, 15, 0));
  EXPECT_EQ(g.world.LevelValue2, 555);
  // And the world map is loaded, not built again: Places.dat is gone and a
  // mark made on it is still there.
  ASSERT_TRUE(g.folder.Delete("Places.dat"));
  ASSERT_TRUE(Stored(1, 99));
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 4, 20, 0));
  EXPECT_EQ(g.world.MapMaxY, 34);
  EXPECT_EQ(g.world.Cell(6, 6).Terrain, 61);
}

TEST_F(BetweenLevels, ALevelNoEntryBuildsIsRefusedWithNothingChanged) {
  Place(9, test::kWolf, 21, 15);
  AddEvent(g, "PutEffect", 40, 9, 20, -3, 7, kLevelQueue);
  struct Case {
    Integer branch, depth;
    bool bug;
  } cases[] = {{8, 4, true}, {10, 7, true}, {5, 1, true}, {1, 4, true},
               {4, 7, true}, {7, 5, true}, {11, 1, true}, {2, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(LevelName(c.branch, c.depth));
    Field().Clear();
    const auto files = Files();
    EXPECT_FALSE(ChangeLevel(g, c.branch, c.depth, 10, 10, 0));
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(g.world.CurBranch, 2);
    EXPECT_EQ(g.world.CurDepth, 3);
    EXPECT_EQ(g.player.X, 20);
    EXPECT_EQ(g.player.Y, 15);
    EXPECT_EQ(Slot(9).Tip, test::kWolf);
    EXPECT_EQ(g.world.Cell(21, 15).Occupant, 9);
    EXPECT_EQ(g.world.Cell(20, 15).Occupant, kOccupantPlayer);
    EXPECT_EQ(FindEvent(g, "PutEffect", 9, 1, kLevelQueue, kAnyEventArg), 1);
    EXPECT_EQ(g.world.LevelValue2, 555);
    EXPECT_EQ(BugLine(), c.bug);
    if (c.bug) {
      EXPECT_NE(Field().Text().find("BUG DETECTED!!! нет такого уровня: " + LevelName(c.branch, c.depth)), std::string::npos);
    }
  }
}

TEST_F(BetweenLevels, AFailedSaveCallsTheMoveOff) {
  StoreEmpty(2, 4);
  StoreEmpty(2, 3);
  Place(9, test::kWolf, 21, 15);
  Place(10, test::kRat, 30, 20);
  Slot(10).wI = 9;  // hunting the one who would leave
  Slot(10).AIState = 4;
  Place(7, test::kOgre, 20, 16);
  Place(8, test::kHorse, 20, 17);
  Mount(7, 8);
  AddEvent(g, "PutEffect", 40, 9, 20, -3, 7, kLevelQueue);
  const auto files = Files();
  std::vector<std::string> records;
  for (Integer s = 1; s <= kMonsterSlots; ++s) {
    BinWriter w;
    Slot(s).Save(w);
    records.push_back(w.Take());
  }
  const auto cells = g.world.MapCells;
  g.folder.SetWriteFault([](std::string_view) { return true; });
  EXPECT_FALSE(ChangeLevel(g, 2, 4, 10, 10, 0));
  EXPECT_EQ(Files(), files);
  ASSERT_FALSE(tg.fe.Boxes().empty());
  EXPECT_EQ(tg.fe.Boxes().back().title, "Сохранение");
  EXPECT_EQ(g.world.CurDepth, 3);
  EXPECT_EQ(g.player.X, 20);
  EXPECT_EQ(g.world.MonsterCount, 4);
  for (Integer s = 1; s <= kMonsterSlots; ++s) {
    BinWriter w;
    Slot(s).Save(w);
    EXPECT_EQ(w.Bytes(), records[static_cast<std::size_t>(s - 1)]) << "slot " << s;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(g.world.MapCells[i].Occupant, cells[i].Occupant) << i;
  EXPECT_EQ(FindEvent(g, "PutEffect", 9, 1, kLevelQueue, kAnyEventArg), 1);
  // Once the folder writes again, the move goes through.
  g.folder.SetWriteFault(nullptr);
  ASSERT_TRUE(ChangeLevel(g, 2, 4, 10, 10, 0));
  EXPECT_EQ(LiveSlots().size(), 3u);
}

}  // namespace
}  // namespace mv
