/*
 * Checks how monsters, groups, mounts, uniques, floor items and herbs are put on a level, and what
 * stays untouched when a request is refused. The fixture builds an open level and a few kinds that
 * differ in one trait or so. Tests script the random draws, call a spawning function, then read
 * back the slots, the occupant codes of the cells and the counters. The order of a script is part
 * of what is tested: size, cell, kind and creation draws must come in the sequence the code takes
 * them. LastMonster ties the calls together, holding the slot of the last success or 0 after a
 * failure.
 */
#include "core/spawn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <variant>

#include "core/events.h"
#include "core/game.h"
#include "platform/text.h"
#include "core/occupants.h"
#include "support/monster_kinds.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Byte kFloor = 21;  // solidity 0
constexpr Byte kWall = 1;

// Kinds of the tests.
enum : Integer {
  kLoner = 1,     // no group class
  kPack = 2,      // group class 0x800, follower kind kCub
  kHerd = 3,      // 0x1000, alternative kind kLoner
  kHorde = 4,     // 0x1800
  kCub = 5,       // alternative kind kRunt
  kRunt = 6,
  kRider = 7,     // rides kSteed
  kSteed = 8,     // level 9
  kFactioned = 9, // faction 3, alternative faction with chance 40 %
};

// Starts from plain kinds on an all-floor level and changes just the fields a test depends on, so
// a result can be traced to one trait.
struct SpawnTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    g.world.Allocate(20, 20, kFloor);
    g.world.MonsterLevel = 5;
    test::PlainKinds(g.content.MonsterKinds, 5);
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds[kPack].TraitBits = 0x800;
    kinds[kPack].FollowerKind = kCub;
    kinds[kHerd].TraitBits = 0x1000;
    kinds[kHerd].AltKind = kLoner;
    kinds[kHorde].TraitBits = 0x1800;
    kinds[kCub].AltKind = kRunt;
    kinds[kRider].MountKind = kSteed;
    kinds[kSteed].Level = 9;
    // The faction 3 is the index into the alternative table below, which turns it into 7 when the
    // 40 % chance comes up.
    kinds[kFactioned].DefaultFraction = 3;
    kinds[kFactioned].AltFractionChance = 40;
    g.records.AltFractionTable[3] = 7;
    // Uniques are numbered from 1 and the number is the index, hence the extra element.
    g.content.Uniques.uniques.resize(kUniqueCount + 1);
  }

  Monster& Slot(Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  int Live() const { return LiveMonsters(g); }
  // Fills every slot from the first free one with monsters standing nowhere.
  void FillTable() {
    // Creating at (0, 0) keeps the fillers off the map, so no cell's occupant code changes while
    // the table fills.
    for (Integer i = 1; i <= kMonsterSlots; ++i)
      if (Slot(i).Tip == 0) {
        ASSERT_TRUE(Slot(i).Create(kLoner, 0, 0));
      }
  }
  // The slots that follow `leader`.
  std::vector<Integer> Followers(Integer leader) {
    std::vector<Integer> out;
    // A follower has AI 4 and its leader's slot in AIO. The value is compared as an Integer
    // alternative, so another type held there does not match.
    for (Integer i = 1; i <= kMonsterSlots; ++i)
      if (Slot(i).Tip != 0 && Slot(i).AI == 4 && Slot(i).AIO == AIOValue{leader}) out.push_back(i);
    return out;
  }
};

TEST_F(SpawnTest, PutItemAtStartsAPileWithItsOwnerThenAddsToIt) {
  ItemRecord a;
  a.Kind = 3;
  a.Count = 1;
  ItemRecord b = a;
  b.Kind = 4;
  PileClass& store = g.piles.FloorPiles;
  store.SetCapacity(20);
  PutItemAt(g, 7, 9, a, 0);
  const Integer first = g.world.Cell(7, 9).Pile;
  ASSERT_GT(first, 0);
  EXPECT_EQ(store.Slot(first).Kind, 3);
  // The first item's back link names the place of the pile as a negative number: cell (7, 9) gives
  // -709.
  EXPECT_EQ(store.PrevLink(first), -(100 * 7 + 9));
  PutItemAt(g, 7, 9, b, 0);
  EXPECT_EQ(g.world.Cell(7, 9).Pile, first);  // the same pile grew
  EXPECT_EQ(store.CalcItems(first), 2);

  // The last argument chooses the container, whose pile hangs on Param2 instead of Pile. Its back
  // link adds 20000, giving -20709, so the two piles of one cell stay distinct.
  PutItemAt(g, 7, 9, b, 1);  // the container of the same cell
  const Integer chest = g.world.Cell(7, 9).Param2;
  ASSERT_GT(chest, 0);
  EXPECT_NE(chest, first);
  EXPECT_EQ(store.PrevLink(chest), -(20000 + 100 * 7 + 9));
  EXPECT_EQ(store.CalcItems(first), 2);
}

TEST_F(SpawnTest, PlaceMonsterFillsTheLowestFreeSlotAndCountsIt) {
  ASSERT_TRUE(Slot(1).Create(kLoner, 0, 0));
  // The slot was filled directly with Create, so the test sets the count to match.
  g.world.MonsterCount = 1;
  EXPECT_EQ(PlaceMonster(g, 4, 5, kHerd, 6), 2);
  EXPECT_EQ(PlaceMonster(g, 4, 5, kLoner, 2), 3);  // shares the cell
  Slot(1).Destroy();
  // Slot 1 is free again and is taken before slot 4: the search starts at the bottom of the table.
  EXPECT_EQ(PlaceMonster(g, 8, 8, kLoner, 2), 1);
  EXPECT_EQ(g.world.LastMonster, 1);
  // The first monster keeps the low part of the code and the newcomer is added times 160, giving
  // 482.
  EXPECT_EQ(g.world.Cell(4, 5).Occupant, 2 + 160 * 3);
  EXPECT_EQ(g.world.Cell(8, 8).Occupant, 1);
  EXPECT_EQ(Slot(2).Tip, kHerd);
  EXPECT_EQ(Slot(2).Fraction, 6);
  EXPECT_EQ(Slot(2).X, 4);
  EXPECT_EQ(Slot(2).Y, 5);
  EXPECT_EQ(g.world.MonsterCount, 3);
}

TEST_F(SpawnTest, PlaceMonsterRefusesWhatItCannotMakeAndTouchesNoCell) {
  ASSERT_EQ(PlaceMonster(g, 4, 5, kLoner, 2), 1);
  ASSERT_EQ(PlaceMonster(g, 4, 5, kLoner, 2), 2);
  // With two monsters the cell is full. The code is kept to show that the refusals leave it as it
  // was.
  const Integer pair = g.world.Cell(4, 5).Occupant;
  struct Case {
    const char* what;
    Byte x;
    Integer kind;
    std::size_t boxes;  // the warning box for a bad kind
  };
  const Case cases[] = {
      {"kind 0", 9, 0, 1},
      {"kind 109", 9, 109, 1},
      {"kind -3", 9, -3, 1},
      {"a third creature on a full cell", 4, kLoner, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t boxes = tg.fe.Boxes().size();
    // Puts a nonzero value in LastMonster first, so the 0 checked below can come only from the
    // refused call.
    ASSERT_EQ(PlaceMonster(g, 3, 3, kLoner, 2), 3);  // LastMonster is set by a success...
    EXPECT_EQ(PlaceMonster(g, c.x, 5, c.kind, 2), 0);
    EXPECT_EQ(g.world.LastMonster, 0);  // ...and cleared by a failure
    EXPECT_EQ(tg.fe.Boxes().size() - boxes, c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(tg.fe.Boxes().back().text, "Ну что за безобразие!");
    }
    EXPECT_EQ(g.world.Cell(9, 5).Occupant, 0);
    EXPECT_EQ(g.world.Cell(4, 5).Occupant, pair);
    EXPECT_EQ(Slot(4).Tip, 0);
    EXPECT_EQ(g.world.MonsterCount, 3);
    // Frees slot 3 so that the next case finds the same slot for its successful creation.
    Slot(3).Destroy();
  }
  EXPECT_NE(Log().find("ПОПЫТКА ПОСТАВИТЬ МОНСТРА НА КЛЕТКУ С ДВУМЯ МОНСТРАМИ!"), std::string::npos);
}

TEST_F(SpawnTest, AFullTableIsFoundByItsSlotsWhateverTheCountSays) {
  FillTable();
  g.world.MonsterCount = 3;  // a count gone wrong
  EXPECT_EQ(PlaceMonster(g, 4, 5, kLoner, 2), 0);
  EXPECT_NE(Log().find("Случилась жопа, монстры расплодились..."), std::string::npos);
  EXPECT_EQ(g.world.Cell(4, 5).Occupant, 0);
  EXPECT_EQ(g.world.LastMonster, 0);
  // The refusal also sets the wrong count of 3 right, to the number of filled slots.
  EXPECT_EQ(g.world.MonsterCount, kMonsterSlots);

  // A group and a unique stop with their leader: nothing is changed on an old slot.
  g.content.Uniques.uniques[3].BaseKind = kPack;
  g.content.Uniques.uniques[3].Deltas[11] = 4;
  // Slot 120 stands for a monster made long before. A group or unique that went on without its
  // leader could write its order, mount or unique number there.
  const Byte orderBefore = Slot(120).AI;
  EXPECT_EQ(GenMonsterGroup(g, 4, 5, kPack, 2, 4), 0);
  EXPECT_EQ(CreateUnique(g, 4, 5, 3, 2), 0);
  EXPECT_EQ(g.core.UniqueStatus[3], 0);
  EXPECT_EQ(Slot(120).UnikTip, 0);
  EXPECT_EQ(Slot(120).AI, orderBefore);
  EXPECT_EQ(Slot(120).Ride, 0);
  EXPECT_EQ(g.world.LastMonster, 0);
}

// For a group kind the first size draw chooses the band and the second the size within it. For
// 0x800, 0.4 still means a lone leader, while 0.41 goes on to the second draw, where 0.99 gives
// the top of 2..4. A count given by the caller replaces both draws.
TEST_F(SpawnTest, GroupSizesFollowTheKindsClass) {
  struct Case {
    const char* what;
    Integer kind;
    Byte count;
    std::initializer_list<Single> draws;  // the size draws only
    int members;
    int radius;
  };
  const Case cases[] = {
      {"no class: the leader alone", kLoner, 0, {}, 1, 0},
      {"0x800, the small chance", kPack, 0, {0.4f}, 1, 0},
      {"0x800, 2..4", kPack, 0, {0.41f, 0.99f}, 4, 3},
      {"0x1000, first band", kHerd, 0, {0.35f, 0.0f}, 2, 3},
      {"0x1000, second band", kHerd, 0, {0.36f, 0.99f}, 6, 4},
      {"0x1800, first band", kHorde, 0, {0.2f, 0.99f}, 6, 4},
      {"0x1800, second band, smallest", kHorde, 0, {0.9f, 0.0f}, 6, 4},
      {"0x1800, second band, largest", kHorde, 0, {0.9f, 0.99f}, 9, 4},
      {"a count given: 5 within 3", kLoner, 5, {}, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's monsters, or they would be counted and would block cells.
    for (Integer i = 1; i <= kMonsterSlots; ++i) Slot(i).Destroy();
    // The script covers the size draws alone. Cells, kinds and creation then use the seeded
    // generator, which keeps the case repeatable.
    g.rng.Seed(11);
    g.rng.Script(c.draws);
    const Integer L = GenMonsterGroup(g, 10, 10, c.kind, 2, c.count);
    ASSERT_GT(L, 0);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(g.world.LastMonster, L);
    EXPECT_EQ(Live(), c.members);
    EXPECT_EQ(g.world.MonsterCount, c.members);
    const auto f = Followers(L);
    EXPECT_EQ(static_cast<int>(f.size()), c.members - 1);
    for (Integer s : f) {
      // The radius bounds each axis separately, so a follower may stand at a corner of the square.
      EXPECT_LE(std::abs(Slot(s).X - 10), c.radius);
      EXPECT_LE(std::abs(Slot(s).Y - 10), c.radius);
      // A shared cell would hold a combined code, so equality with the slot also proves the
      // follower stands alone.
      EXPECT_EQ(g.world.Cell(Slot(s).X, Slot(s).Y).Occupant, s);  // each on a cell of its own
      EXPECT_EQ(Slot(s).Fraction, 2);
    }
    EXPECT_EQ(g.world.Cell(10, 10).Occupant, L);
  }
}

TEST_F(SpawnTest, FollowersTakeTheFollowerKindOrItsAlternative) {
  // Four members: the leader's four creation draws, then each follower
  // draws its cell and its kind before its own four.
  g.rng.Script({0, 0, 0, 0,            // the leader
                0.0f, 0.5f, 0, 0, 0, 0,  // 0.5: the first alternative
                0.0f, 0.51f, 0, 0, 0, 0,
                0.0f, 0.99f, 0, 0, 0, 0});
  const Integer L = GenMonsterGroup(g, 10, 10, kPack, 2, 4);
  const auto f = Followers(L);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  // The limit is inclusive: 0.5 keeps the follower kind and 0.51 turns to the alternative.
  EXPECT_EQ(Slot(f[0]).Tip, kCub);
  EXPECT_EQ(Slot(f[1]).Tip, kRunt);  // the follower kind's own alternative
  EXPECT_EQ(Slot(f[2]).Tip, kRunt);

  // Without a follower kind: the kind itself or its alternative.
  for (Integer i = 1; i <= kMonsterSlots; ++i) Slot(i).Destroy();
  // Sixteen draws for three members: four for the leader, then six per follower for its cell, its
  // kind and its creation.
  g.rng.Script({0, 0, 0, 0, 0.0f, 0.1f, 0, 0, 0, 0, 0.0f, 0.7f, 0, 0, 0, 0});
  const Integer H = GenMonsterGroup(g, 10, 10, kHerd, 2, 3);
  const auto h = Followers(H);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(Slot(h[0]).Tip, kHerd);
  // The alternative comes from the kind itself here, since kHerd names no follower kind.
  EXPECT_EQ(Slot(h[1]).Tip, kLoner);
}

TEST_F(SpawnTest, FollowersStopWhenTheDiskHasNoFreeCell) {
  // A pocket of three floor cells in rock; one already taken by the player.
  g.world.Allocate(20, 20, kWall);
  for (Integer x = 9; x <= 11; ++x) g.world.Cell(x, 10).Terrain = kFloor;
  g.world.Cell(11, 10).Occupant = -1;
  g.player.X = 11;
  g.player.Y = 10;
  // Nine members are asked for, but after the leader just (9, 10) is free. The group ends at two,
  // which is not a failure: the leader's slot is still returned.
  const Integer L = GenMonsterGroup(g, 10, 10, kHorde, 2, 9);
  ASSERT_GT(L, 0);
  EXPECT_EQ(Live(), 2);
  EXPECT_EQ(g.world.Cell(9, 10).Occupant, static_cast<Integer>(L + 1));
  // Followers do not share the player's cell, although a cell can hold two creatures.
  EXPECT_EQ(g.world.Cell(11, 10).Occupant, -1);
  EXPECT_EQ(g.world.LastMonster, L);
}

TEST_F(SpawnTest, TheFactionComesFromTheKindOrItsAlternative) {
  // Faction 0 leaves the choice to the kind, and that choice takes the first draw. 0.39 is under
  // the 40 % chance and gives 7; 0.4 is not and gives 3.
  g.rng.Script({0.39f});
  const Integer a = GenMonsterGroup(g, 3, 3, kFactioned, 0, 0);
  g.rng.Script({0.4f});
  const Integer b = GenMonsterGroup(g, 5, 5, kFactioned, 0, 0);
  const Integer c = GenMonsterGroup(g, 7, 7, kFactioned, 4, 0);  // a faction given draws nothing
  EXPECT_EQ(Slot(a).Fraction, 7);
  EXPECT_EQ(Slot(b).Fraction, 3);
  EXPECT_EQ(Slot(c).Fraction, 4);
}

TEST_F(SpawnTest, AMountJoinsTheLeaderWithoutTouchingAnyOtherCell) {
  g.world.Cell(0, 1).Occupant = 33;  // whatever stands there stays
  g.world.MonsterLevel = 8;          // the steed's level 9 is below 8 + 2
  g.rng.Script({0.5f, 0.5f, 0.5f, 0.5f, 0.0f});  // the leader's creation, then the 7 %
  const Integer L = GenMonsterGroup(g, 6, 6, kRider, 2, 0);
  ASSERT_GT(L, 0);
  const Integer m = Slot(L).Ride;
  ASSERT_GT(m, 0);
  EXPECT_EQ(Slot(m).Tip, kSteed);
  // The links mirror each other by sign, so a slot's own Ride tells whether it carries or is
  // carried.
  EXPECT_EQ(Slot(m).Ride, -L);
  EXPECT_EQ(Slot(m).X, 6);
  EXPECT_EQ(Slot(m).Y, 6);
  EXPECT_EQ(Slot(m).AI, 1);
  EXPECT_EQ(Slot(m).AIO, AIOValue{Integer{-1}});
  EXPECT_EQ(Slot(m).Fraction, 2);
  EXPECT_EQ(g.world.Cell(6, 6).Occupant, L);  // the rider stands for both
  EXPECT_EQ(g.world.Cell(0, 1).Occupant, 33);
  EXPECT_EQ(g.world.LastMonster, L);
  EXPECT_EQ(g.world.MonsterCount, 2);

  struct Case {
    const char* what;
    Byte level;
    Single draw;
  };
  // Both limits are strict: a draw of 0.07 is already a miss, and at level 7 the steed's 9 is not
  // below 7 + 2.
  const Case none[] = {{"the 7 % missed", 8, 0.07f}, {"the steed too strong for the level", 7, 0.0f}};
  for (const Case& c : none) {
    SCOPED_TRACE(c.what);
    g.world.MonsterLevel = c.level;
    g.rng.Script({0.5f, 0.5f, 0.5f, 0.5f, c.draw});
    // Both cases use this cell, so the second rider joins the first there, which is the most a
    // cell holds.
    const Integer R = GenMonsterGroup(g, 12, 12, kRider, 2, 0);
    // The mount draw is used up even when the steed's level rules it out, so later draws do not
    // shift.
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(Slot(R).Ride, 0);
  }
  // The first rider and its mount, plus two riders without one.
  EXPECT_EQ(g.world.MonsterCount, 4);
}

TEST_F(SpawnTest, RequestsAtTheOffMapMarkerAreRefused) {
  EXPECT_EQ(GenMonsterGroup(g, 0, 0, kLoner, 2, 0), 0);
  EXPECT_NE(Log().find("Попытка засунуть монстра в клетку (0;0)!!!"), std::string::npos);
  EXPECT_EQ(CreateUnique(g, 0, 0, 1, 2), 0);
  // Number 0 means no unique was left to choose, and the call reports that in the log instead of
  // creating one.
  EXPECT_EQ(CreateUnique(g, 5, 5, 0, 2), 0);
  EXPECT_NE(Log().find("Не удалось создать уника, т.к. все уники уже созданы!"), std::string::npos);
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(g.world.Cell(0, 0).Occupant, 0);
}

TEST_F(SpawnTest, CreateUniqueTurnsTheLeaderIntoTheUnique) {
  UniqueKind& u = g.content.Uniques.uniques[4];
  u.BaseKind = kHerd;
  u.Deltas[11] = 6;
  u.Flags = 8;  // a random group size: Int((6 - 1) * r) + 2
  u.Image = 777;
  ASSERT_EQ(PlaceMonster(g, 1, 1, kLoner, 2), 1);  // the last made before, not the leader
  // This draw sets the group size: Int(5 * 0.5) + 2 = 4, the leader and three followers.
  g.rng.Script({0.5f});
  const Integer L = CreateUnique(g, 10, 10, 4, 3);
  ASSERT_EQ(L, 2);
  EXPECT_EQ(Slot(L).UnikTip, 4);
  EXPECT_EQ(Slot(L).Image, 777);
  EXPECT_EQ(Slot(1).UnikTip, 0);
  // The status marks this unique as already made. It is set on success, while the full-table test
  // shows it left at 0 on failure.
  EXPECT_EQ(g.core.UniqueStatus[4], 1);
  EXPECT_EQ(Followers(L).size(), 3u);  // 4 members
  // The unique number and its image belong to the leader, and followers stay ordinary monsters.
  for (Integer s : Followers(L)) EXPECT_EQ(Slot(s).UnikTip, 0);
  EXPECT_EQ(g.world.LastMonster, L);
}

TEST_F(SpawnTest, PlantingHerbsArmsOneGrowthEvent) {
  g.rng.Script({0.0f, 0.99f});  // the herb table's first herb, the best health
  // Here -1 asks for a random herb, which costs a draw before the health draw.
  PlantHerb(g, 3, 3, -1);
  const MapCell& c = g.world.Cell(3, 3);
  EXPECT_EQ(c.Feature, kFeaturePlant);
  EXPECT_EQ(c.Param1, 132);
  EXPECT_EQ(c.Param3, 0);
  EXPECT_EQ(c.Param4, 219);

  g.items.ItemKindTable[160].Res[1] = 12;  // the herb value
  // A herb named by the caller needs the health draw alone. The lowest draw gives health 110,
  // against 219 for 0.99 above.
  g.rng.Script({0.0f});
  PlantHerb(g, 4, 3, 160);
  EXPECT_EQ(g.world.Cell(4, 3).Param1, 160);
  EXPECT_EQ(g.world.Cell(4, 3).Param2, 12);
  EXPECT_EQ(g.world.Cell(4, 3).Param4, 110);

  g.world.Cell(5, 3).Feature = 7;
  PlantHerb(g, 5, 3, 160);  // a cell with a feature keeps it
  EXPECT_EQ(g.world.Cell(5, 3).Feature, 7);

  int events = 0;
  for (int i = 1; i <= g.core.LevelEvents.UBound(); ++i)
    if (g.core.LevelEvents[i].Name.starts_with("HerbGrow")) ++events;
  // Two herbs were planted but one event exists: planting must find the waiting event instead of
  // adding another.
  EXPECT_EQ(events, 1);
  const Integer e = FindEvent(g, "HerbGrow", 0, 1, kLevelQueue, 0);
  ASSERT_GT(e, 0);
  EXPECT_EQ(g.core.LevelEvents[e].Time, 200);
}

TEST_F(SpawnTest, APatchWalksItsBlockColumnByColumnOnOpenGround) {
  g.world.Cell(10, 10).Terrain = kWall;  // no draw for it
  // Column 9: rows 9, 10, 11; column 10: rows 9, 11; column 11: rows 9..11.
  g.rng.Script({0.4f,          // -2: the whole patch's herb (roll 69 of 172: the fourth, 159)
                0.1f, 0.0f,    // (9, 9) planted: its health
                0.9f,          // (9, 10) not
                0.32f, 0.0f,   // (9, 11)
                0.33f,         // (10, 9) not: 0.33 > r fails
                0.0f, 0.0f,    // (10, 11)
                0.9f, 0.9f, 0.9f});
  PlantHerbs(g, 10, 10, -2);
  // An empty script shows that eight open cells took one draw apiece, planted ones a second for
  // health, and the wall none. The results would also shift if the walk went row by row.
  EXPECT_TRUE(g.rng.ScriptEmpty());
  const std::pair<int, int> planted[] = {{9, 9}, {9, 11}, {10, 11}};
  int count = 0;
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y)
      if (g.world.Cell(x, y).Feature == kFeaturePlant) ++count;
  // Counting over the whole block rules out a herb on a cell that is not in the list above.
  EXPECT_EQ(count, 3);
  // With -2 the herb is drawn once, before the walk, so the planted cells share the same kind.
  for (auto [x, y] : planted) EXPECT_EQ(g.world.Cell(x, y).Param1, 159);
}

}  // namespace
}  // namespace mv
