// What entering a level does: the grids, the trees' sight, the summons, the
// pools, and the scripts of the village, the goblin camp, the town, the world
// map and the thicket.
#include "world/entry_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "core/game.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "support/ascii_map.h"
#include "support/monster_kinds.h"
#include "support/test_game.h"
#include "world/map.h"

namespace mv {
namespace {

// Checks what LevelEntryEvents does for a given branch and depth. The tests set up cells,
// monsters, quest states and sometimes the random draws, call it, and read the same game back.
// Quest states act as switches between entries: 5 for the ally and the goblins, 14 for the grove,
// 16 for restocking, one bit per settlement. Many tests therefore enter more than once, to show
// that an effect happens a single time or is rebuilt afresh.
constexpr Byte kFloor = 21;
constexpr Integer kHerbGood = 13;   // a potion of level 3
constexpr Integer kRareGood = 15;   // a potion of level 10, beyond the village's window
constexpr Integer kOldGood = 14;    // what a bed held before

// Gives a flat 50 by 40 level with the player at (2, 2) and sight 10. Every item kind is made
// miscellaneous except three potions, so a bed that asks for potions has just those to choose from
// and its result can be predicted.
struct EntryTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    g.world.Allocate(50, 40, kFloor);
    g.piles.FloorPiles.SetCapacity(2000);
    g.player.Atr(kAtrPE, kAtrBase, 50);  // sight 10
    g.player.X = 2;
    g.player.Y = 2;
    test::PlainKinds(g.content.MonsterKinds, 1, {"гном", "гнома", "гному", "гномом", "гноме"});
    g.content.Uniques.uniques.resize(kUniqueCount + 1);
    for (int k = 1; k <= kItemKindCount; ++k) g.items.ItemKindTable[k].ItemClass = kClassMisc;
    SetKind(kHerbGood, 3, 10);
    SetKind(kRareGood, 10, 200);
    // Frequency 0 and a level under the village's window keep this kind from growing, so finding
    // it in a bed means the old goods were kept.
    SetKind(kOldGood, 1, 0);
    g.world.FarLevelChance = 0.32f;
    g.world.DefaultMaterialCode = 1;
  }

  void SetKind(int k, Byte level, Byte frequency) {
    ItemKind& K = g.items.ItemKindTable[k];
    K.ItemClass = kClassPotion;
    K.Level = level;
    K.Frequency = frequency;
    // A fixed count of one, so the size of a stack does not vary with the draws.
    K.CountMin = K.CountMax = 1;
  }
  Monster& Slot(Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  MapCell& Cell(int x, int y) { return g.world.Cell(x, y); }
  void Bed(int x, int y) {
    MapCell& c = Cell(x, y);
    c.Feature = kFeatureHerbBed;
    // All four parameters name the same class, so whichever of them is used, a potion grows.
    c.Param1 = c.Param2 = c.Param3 = c.Param4 = kClassPotion;
  }
  // The kinds on the floor pile of (x, y), top first.
  std::vector<Integer> Goods(int x, int y) {
    std::vector<Integer> out;
    const PileClass& s = g.piles.FloorPiles;
    for (Integer i = Cell(x, y).Pile, n = 0; i > 0 && s.Slot(i).Kind != 0 && n < 100; i = s.NextLink(i), ++n)
      out.push_back(s.Slot(i).Kind);
    return out;
  }
  Integer Place(int x, int y, Integer kind, Byte fraction = 3) {
    // A slot of 0 or less means the monster could not be placed, and the test is marked as failed.
    const Integer s = PlaceMonster(g, static_cast<Byte>(x), static_cast<Byte>(y), kind, fraction);
    EXPECT_GT(s, 0);
    return s;
  }
};

// The two grids differ at a closed door alone: 500 in MoveGrid, 503 in MoveGridDoors. A locked
// door blocks both, and a tree has its own value, 501, in both. The grids are derived from the
// cells, so they must come out the same however they were left.
TEST_F(EntryTest, MovementGridsAreRebuiltAlikeOnEveryEntry) {
  test::LoadAsciiMap(g.world, {
                                  "#######",
                                  "#.+L.T#",
                                  "#######",
                              });
  struct Case {
    int x, y;
    Integer move, doors;
  };
  const Case cases[] = {
      {1, 1, 503, 503},  // floor
      {0, 0, 500, 500},  // wall
      {2, 1, 500, 503},  // closed door
      {3, 1, 500, 500},  // locked door
      {5, 1, 501, 501},  // tree
  };
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    LevelEntryEvents(g, 2, 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
      EXPECT_EQ(g.world.MoveGrid(c.x, c.y), c.move);
      EXPECT_EQ(g.world.MoveGridDoors(c.x, c.y), c.doors);
    }
    // Scribble over both grids: the next entry builds them from the cells.
    for (int x = 0; x <= g.world.MapMaxX; ++x)
      for (int y = 0; y <= g.world.MapMaxY; ++y) g.world.MoveGrid(x, y) = g.world.MoveGridDoors(x, y) = 7;
  }
  // A door opened since is open ground on the next entry.
  Cell(2, 1).Feature = kFeatureOpenDoor;
  LevelEntryEvents(g, 2, 1);
  EXPECT_EQ(g.world.MoveGrid(2, 1), 503);
}

// The pool is two parallel lists counted from 1, kinds and weights, and both must have the same
// length. Pools depend on branch and depth: branch 6 has one at depth 1 and none at depth 2. Trees
// block sight in branch 7 even at depth 4, where the pool is empty.
TEST_F(EntryTest, EveryEntryEmptiesThePoolAndTheSummonsAndClearsTheTrees) {
  struct Case {
    Integer branch, depth;
    int poolSize;
    Integer firstKind, lastWeight;
    Integer treesBlock;
  };
  const Case cases[] = {
      {4, 10, 11, 5, 4, 0},   {4, 9, 13, 15, 20, 0},  {4, 1, 13, 15, 20, 0}, {6, 1, 9, 8, 3, 0},
      {6, 2, 0, 0, 0, 0},     {7, 1, 25, 4, 22, 1},   {7, 3, 25, 4, 22, 1},  {7, 4, 0, 0, 0, 1},
      {8, 2, 8, 99, 5, 0}, {1, 1, 0, 0, 0, 0},    {2, 3, 0, 0, 0, 0},    {1, 99, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.branch << "," << c.depth);
    // What the level before left: a pool, summoned allies, the thicket's trees.
    g.world.LevelMonTypes = IdList{};
    g.world.LevelMonTypes.Append(77);
    g.world.LevelMonWeights = IdList{};
    g.world.LevelMonWeights.Append(1);
    g.player.Summons = 3;
    // Goes through the thicket first, which makes trees block sight and fills a pool of 25. The
    // entry under test then has something to undo, even when its own pool is empty.
    LevelEntryEvents(g, 7, 1);
    ASSERT_EQ(g.world.FeatureTable[3].BlocksSight, 1);
    LevelEntryEvents(g, c.branch, c.depth);
    EXPECT_EQ(g.player.Summons, 0);
    ASSERT_EQ(g.world.LevelMonTypes.UBound(), c.poolSize);
    ASSERT_EQ(g.world.LevelMonWeights.UBound(), c.poolSize);
    // With an empty pool there is no element 1 to read.
    if (c.poolSize > 0) {
      EXPECT_EQ(g.world.LevelMonTypes[1], c.firstKind);
      EXPECT_EQ(g.world.LevelMonWeights[c.poolSize], c.lastWeight);
    }
    EXPECT_EQ(g.world.FeatureTable[3].BlocksSight, c.treesBlock);
    EXPECT_EQ(g.world.FeatureTable[4].BlocksSight, c.treesBlock);
  }
}

// The grove quest jumps to 100 from depth 4 on, whether it stood at 1 or 2; depth 3 leaves it
// alone.
TEST_F(EntryTest, TheThicketsDepthsMarkTheGroveQuest) {
  struct Case {
    Integer depth;
    Integer before, after;
  };
  for (const Case c : {Case{3, 1, 1}, Case{4, 1, 100}, Case{5, 2, 100}}) {
    SCOPED_TRACE(c.depth);
    g.core.QuestState[14] = c.before;
    LevelEntryEvents(g, 7, c.depth);
    EXPECT_EQ(g.core.QuestState[14], c.after);
  }
}

// The entrance appears when quest state 14 is 1 and the level is branch 1, depth 99. Only terrain
// and feature are rewritten; the cell's parameters stay as the level set them. The state then
// moves to 2, which keeps later entries from touching the cell.
TEST_F(EntryTest, TheGroveOpensOnceWithItsOwnParameters) {
  MapCell& c = Cell(21, 29);
  // Returns the cell to its state before the opening, so the last entry would be caught opening it
  // again.
  auto reset = [&] {
    c.Terrain = 57;
    c.Feature = 0;
    c.Param1 = 701;
    c.Param3 = 1234;
    c.Param4 = 3105;
  };
  reset();
  g.core.QuestState[14] = 0;
  LevelEntryEvents(g, 1, 99);
  EXPECT_EQ(c.Feature, 0);

  g.core.QuestState[14] = 1;
  LevelEntryEvents(g, 2, 99);  // depth 99 of another branch is no world map
  EXPECT_EQ(c.Feature, 0);
  EXPECT_EQ(g.core.QuestState[14], 1);

  LevelEntryEvents(g, 1, 99);
  EXPECT_EQ(c.Terrain, kTerrainGroveEntrance);
  EXPECT_EQ(c.Feature, kFeatureWorldEntrance);
  EXPECT_EQ(c.Param1, 701);
  EXPECT_EQ(c.Param3, 1234);
  EXPECT_EQ(c.Param4, 3105);
  EXPECT_EQ(g.core.QuestState[14], 2);

  // The next entry leaves the cell to whatever the level holds.
  reset();
  LevelEntryEvents(g, 1, 99);
  EXPECT_EQ(c.Feature, 0);
  EXPECT_EQ(c.Terrain, 57);
  EXPECT_EQ(g.core.QuestState[14], 2);
}

TEST_F(EntryTest, AHerbBedWithGoodsKeepsThemThreeTimesInFour) {
  Bed(30, 2);
  struct Case {
    Single draw;
    bool replaced;
  };
  for (const Case c : {Case{0.0f, true}, Case{0.2499f, true}, Case{0.25f, false}, Case{0.9f, false}}) {
    SCOPED_TRACE(c.draw);
    g.piles.FloorPiles.Clear();
    // The pile store was just emptied, so the cell's old index must go too, or it would point at a
    // slot no longer its own.
    Cell(30, 2).Pile = 0;
    PutItemAt(g, 30, 2, GenItem(g, kOldGood, kUncursed, 1, 1, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(Goods(30, 2), std::vector<Integer>{kOldGood});
    g.core.QuestState[16] = 1;
    const auto before = g.rng.Draws();
    // Fixes the first draw of the entry, the one that decides between keeping and replacing.
    g.rng.Script({c.draw});
    LevelEntryEvents(g, 1, 1);
    EXPECT_EQ(g.core.QuestState[16], 0);
    if (c.replaced) {
      // The new good is certain: of the three potions only this one has both a level within 2..8
      // and a frequency above 0.
      EXPECT_EQ(Goods(30, 2), std::vector<Integer>{kHerbGood});
    } else {
      EXPECT_EQ(Goods(30, 2), std::vector<Integer>{kOldGood});
      EXPECT_EQ(g.rng.Draws() - before, 1u);  // the keep draw alone
    }
  }
}

// Bit 1 of quest state 16 belongs to the village at depth 1, bit 2 to the town at depth 3. An
// entry restocks its own settlement and clears its own bit, leaving the other's in place.
TEST_F(EntryTest, RestockingRegrowsTheBedsOfItsOwnSettlement) {
  // Village beds in x 29..45, y 1..6; town beds in x 26..41, y 28..34; and
  // beds just outside each.
  const std::vector<std::pair<int, int>> village{{29, 1}, {45, 6}, {37, 3}};
  const std::vector<std::pair<int, int>> town{{26, 28}, {41, 34}, {30, 30}};
  // One step beyond the left, right and bottom edges of each rectangle, to catch bounds that are
  // off by one.
  const std::vector<std::pair<int, int>> outside{{28, 1}, {46, 6}, {29, 7}, {25, 28}, {42, 34}, {30, 35}};
  for (auto [x, y] : village) Bed(x, y);
  for (auto [x, y] : town) Bed(x, y);
  for (auto [x, y] : outside) Bed(x, y);
  // Many more town beds, so that the rarer good shows up there.
  for (int x = 27; x <= 40; ++x) Bed(x, 31);

  auto emptyBeds = [&](const std::vector<std::pair<int, int>>& cells) {
    int n = 0;
    for (auto [x, y] : cells) n += Goods(x, y).empty() ? 1 : 0;
    return n;
  };

  // Entering the village with the town's bit alone must grow nothing and must not use up that bit.
  g.core.QuestState[16] = 2;  // only the town's bit
  LevelEntryEvents(g, 1, 1);
  EXPECT_EQ(emptyBeds(village), 3);
  EXPECT_EQ(g.core.QuestState[16], 2);

  // Both bits are set, 1 + 2 = 3; the village entry takes its own and leaves 2.
  g.core.QuestState[16] = 3;
  LevelEntryEvents(g, 1, 1);
  EXPECT_EQ(g.core.QuestState[16], 2);
  EXPECT_EQ(emptyBeds(village), 0);
  EXPECT_EQ(emptyBeds(town), 3);
  for (auto [x, y] : village) {
    // The village's window is 2..8: the level-10 good never grows there.
    ASSERT_EQ(Goods(x, y).size(), 1u);
    const ItemRecord& it = g.piles.FloorPiles.Slot(Cell(x, y).Pile);
    EXPECT_EQ(it.Kind, kHerbGood);
    // All five low knowledge bits are set, so goods in a bed are fully known to the player.
    EXPECT_EQ(it.Known & 31, 31);
    EXPECT_EQ(it.StatusBits, 1);  // for sale
  }

  LevelEntryEvents(g, 1, 3);
  EXPECT_EQ(g.core.QuestState[16], 0);
  EXPECT_EQ(emptyBeds(town), 0);
  int rare = 0;
  for (int x = 27; x <= 40; ++x) rare += Goods(x, 31) == std::vector<Integer>{kRareGood} ? 1 : 0;
  // What grows is drawn at random, so the test asks for at least one rare good among the 14 beds
  // of this row.
  EXPECT_GT(rare, 0);
  EXPECT_EQ(emptyBeds(outside), 6);

  // Without the bits nothing grows.
  const auto before = g.rng.Draws();
  LevelEntryEvents(g, 1, 1);
  LevelEntryEvents(g, 1, 3);
  // Not a single draw is spent, so an entry without restocking does not shift the random sequence.
  EXPECT_EQ(g.rng.Draws(), before);
}

// The ally, kind 32, says goodbye when quest state 5 is 1 and the player can see him. From (2, 2)
// with sight 10, the cell (6, 2) is 4 away and visible, (20, 2) is 18 away, and (6, 7) lies behind
// the wall on row 5.
TEST_F(EntryTest, TheAllyLeavesTheVillageOnlyWhenSeen) {
  // A wall row below the player's part of the level.
  for (int x = 0; x <= g.world.MapMaxX; ++x) Cell(x, 5).Terrain = 1;
  struct Case {
    const char* what;
    int x, y;
    Integer quest;
    bool leaves;
  };
  const Case cases[] = {
      {"in view", 6, 2, 1, true},
      {"behind the wall", 6, 7, 1, false},
      {"beyond the sight radius", 20, 2, 1, false},
      {"the goblins not done", 6, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitMap(g, 50, 40, kFloor);
    // InitMap has just laid the level anew, so the wall must be built again for each case.
    for (int x = 0; x <= g.world.MapMaxX; ++x) Cell(x, 5).Terrain = 1;
    g.folder.Delete("Messages.log");
    g.core.QuestState[5] = c.quest;
    // Another monster goes in first, so the ally has to be found by kind and not by being the
    // first one placed.
    Place(30, 30, 7);
    const Integer ally = Place(c.x, c.y, 32);
    LevelEntryEvents(g, 1, 1);
    if (c.leaves) {
      EXPECT_NE(Log().find("Гном говорит: \"Ну, это, с гоблинами я тебе помог, пойду теперь по своим делам.\""),
                std::string::npos)
          << Log();
      EXPECT_EQ(Slot(ally).Fraction, 2);
      EXPECT_EQ(Slot(ally).AI, 5);
      EXPECT_EQ(Slot(ally).AIO, AIOListOf({51, 31, 8}));
      // The state drops to 0, so the farewell is said once; in the cases where he stays it is
      // unchanged and a later entry can still trigger it.
      EXPECT_EQ(g.core.QuestState[5], 0);
    } else {
      EXPECT_EQ(Log().find("говорит"), std::string::npos) << Log();
      EXPECT_EQ(Slot(ally).Fraction, 3);
      EXPECT_EQ(g.core.QuestState[5], c.quest);
    }
  }
}

// Even with UnikNames at 0 the line must use the full name. The comma and small letter before
// "говорит" tell it from the plain "Гном говорит" of the test above.
TEST_F(EntryTest, TheAllysLineNamesAUniqueInFull) {
  g.settings.UnikNames = 0;
  g.core.QuestState[5] = 1;
  const Integer ally = Place(6, 2, 32);
  Slot(ally).UnikTip = 20;
  g.content.Uniques.uniques[20].Flags = 1;  // the unique's name before the kind's
  LevelEntryEvents(g, 1, 1);
  // The unique's own name is blank here; the kind's shows only in the full name.
  EXPECT_NE(Log().find(", гном говорит: "), std::string::npos) << Log();
}

// The chief, kind 36, becomes kind 24 on entering depth 2 when unique 35 has status 2; status 1
// leaves him as he was. He keeps his cell and gets faction 2 and new behaviour.
TEST_F(EntryTest, TheGoblinChiefGivesWayOnceTheCaveUniqueIsDead) {
  struct Case {
    Byte status;
    bool converted;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(int(c.status));
    InitMap(g, 50, 40, kFloor);
    g.core.UniqueStatus[35] = c.status;
    g.core.QuestState[5] = 0;
    Place(3, 3, 9);
    const Integer chief = Place(10, 12, 36);
    LevelEntryEvents(g, 1, 2);
    if (!c.converted) {
      EXPECT_EQ(Slot(chief).Tip, 36);
      continue;
    }
    EXPECT_EQ(FindMonsterOfKind(g, 36), 0);
    // Looked up by kind, since the test does not assume that the new monster took over the chief's
    // slot.
    const Byte turned = FindMonsterOfKind(g, 24);
    ASSERT_GT(turned, 0);
    const Monster& m = Slot(turned);
    EXPECT_EQ(m.X, 10);
    EXPECT_EQ(m.Y, 12);
    EXPECT_EQ(m.Fraction, 2);
    EXPECT_EQ(m.AI, 5);
    // The list begins with his own position, x 10 and y 12.
    EXPECT_EQ(m.AIO, AIOListOf({10, 12, 4}));
    // The cell must still be marked as occupied after the change, or the new monster would stand
    // on a cell that counts as empty.
    EXPECT_NE(Cell(10, 12).Occupant, 0);
    // Entering again changes nothing more.
    LevelEntryEvents(g, 1, 2);
    EXPECT_EQ(FindMonsterOfKind(g, 24), turned);
  }
  // Elsewhere the chief stays.
  InitMap(g, 50, 40, kFloor);
  const Integer chief = Place(10, 12, 36);
  // The unique's status is still 2 from the last case, so it is the depth alone that keeps the
  // chief unchanged here.
  LevelEntryEvents(g, 1, 1);
  EXPECT_EQ(Slot(chief).Tip, 36);
}

// With quest state 5 at 1 and the ally on the level, the five listed kinds go over to faction 6,
// while kind 10 stays at 3. The ally gets AI 4. The state is not used up, so he can still take his
// leave in the village.
TEST_F(EntryTest, TheCampsGoblinsTurnWhileTheAllyFights) {
  const std::vector<Integer> goblins{36, 9, 8, 24, 41};
  std::vector<Integer> slots;
  // Puts them two cells apart on row 10, at x 2, 4, 6, 8 and 10, so no two share a cell.
  for (std::size_t i = 0; i < goblins.size(); ++i) slots.push_back(Place(2 + 2 * static_cast<int>(i), 10, goblins[i]));
  const Integer other = Place(20, 10, 10);
  const Integer ally = Place(20, 20, 32, 1);
  g.core.QuestState[5] = 1;
  LevelEntryEvents(g, 1, 2);
  for (Integer s : slots) EXPECT_EQ(Slot(s).Fraction, 6) << Slot(s).Tip;
  EXPECT_EQ(Slot(other).Fraction, 3);
  EXPECT_EQ(Slot(ally).AI, 4);
  // A single integer and not a list, unlike the AIO values checked in the tests above.
  EXPECT_EQ(Slot(ally).AIO, AIOValue{Integer{-1}});
  EXPECT_EQ(g.core.QuestState[5], 1);

  // Without the ally's word nobody turns.
  InitMap(g, 50, 40, kFloor);
  const Integer goblin = Place(2, 10, 8);
  g.core.QuestState[5] = 0;
  LevelEntryEvents(g, 1, 2);
  EXPECT_EQ(Slot(goblin).Fraction, 3);
}

}  // namespace
}  // namespace mv
