/*
 * Pins what KickAt does to the cell it is aimed at: doors, trapped doors, apple trees, rock,
 * walls, air and creatures. A test writes the cell's fields directly, sets the player's numbers,
 * queues the random draws it wants, kicks, and then reads back messages, time costs, recorded
 * strikes, floor piles and movement grids. The order of the queued numbers is part of what is
 * tested, since one more draw inside the kick would shift the meaning of those after it. Fixture
 * tests reuse one world across their cases and so set the cell up again on each pass.
 */
#include "world/kick.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::CostList;
using test::kFoe;
using KickTest = test::MapActions;

// Relies on Script adding to what is already queued: the numbers go in one by one and are drawn in
// the order of v.
void Draws(Game& g, const std::vector<Single>& v) {
  for (Single x : v) g.rng.Script({x});
}

// The items on a cell's floor, as "kind/blessing x count", in pile order.
std::vector<std::string> FloorItems(Game& g, Integer x, Integer y) {
  std::vector<std::string> out;
  const PileClass& pile = g.piles.FloorPiles;
  Integer i = g.world.Cell(x, y).Pile;
  // Index 0 ends the pile, so a bare cell gives an empty list. The limit of 100 keeps a pile whose
  // links run in a circle from hanging the test.
  for (int n = 0; i != 0 && n < 100; ++n) {
    const ItemRecord& it = pile.Slot(i);
    out.push_back(std::to_string(it.Kind) + "/" + std::to_string(it.Blessing) + "x" + std::to_string(it.Count));
    i = pile.NextItem(i);
  }
  return out;
}

// The expected costs fit 1300 - 10 * dexterity, held at 300 from dexterity 100 on: 50 gives 800,
// 99 gives 310, and 140 still gives 300.
TEST_F(KickTest, KickTimeFollowsDexterity) {
  const struct {
    Integer dx;
    int cost;
  } cases[] = {{1, 1290}, {10, 1200}, {50, 800}, {99, 310}, {100, 300}, {140, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    SetAtr(kAtrDX, c.dx);
    // Set to another window on each pass, so that finding the map window afterwards shows the kick
    // itself switched it.
    g.ui.ActiveWindow = kWindowPrompt;
    // Needed before each kick: the checks expect the cost of this one kick alone, not those of
    // earlier passes.
    Fresh();
    KickAt(g, 21, 15);
    EXPECT_TRUE(Says("Ты ловко пнул воздух."));
    EXPECT_EQ(Costs(), CostList({c.cost}));
    EXPECT_EQ(g.ui.ActiveWindow, kWindowMap);
  }
}

// A kick is recorded first, as its code and the cell, and only while a
// recording is made (then the answer that ended the trap line's more-prompt).
TEST_F(KickTest, TheKickIsRecorded) {
  const struct {
    Byte mode;
    std::vector<Byte> bytes;
  } cases[] = {{1, {17, 21, 14, 4}}, {0, {}}, {2, {}}, {3, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The channel is emptied by hand, or the bytes recorded in mode 1 would still be there when
    // the later modes expect none.
    g.core.DemoChannel.clear();
    g.core.DemoMode = c.mode;
    MapCell& door = w.Cell(21, 14);
    door.Feature = kFeatureClosedDoor;
    // The trap is armed again on each pass, because a kick clears Param2 even when luck stops the
    // trap.
    door.Param2 = 3;
    // Passing the difference brings luck to 50 on the first pass and changes nothing on the later
    // ones.
    p.Luck(50 - p.Luck());  // the trap fails: nothing else is drawn
    g.rng.Script({0.5f});
    KickAt(g, 21, 14);
    EXPECT_EQ(g.core.DemoChannel, c.bytes);
  }
}

// Doors without a trap always break, locked or not.
TEST_F(KickTest, UntrappedDoorsBreak) {
  for (Integer lock : {0, 1}) {
    SCOPED_TRACE(lock);
    MapCell& door = w.Cell(21, 15);
    door.Feature = kFeatureClosedDoor;
    door.Param1 = lock;
    door.Param2 = 0;
    // The door was written straight into the cell, so the grids must be brought up to date first.
    // A closed door stands as 500 there; without this the 503 expected below could be left over
    // from the open floor.
    RebuildMoveGrids(w);
    Fresh();
    KickAt(g, 21, 15);
    EXPECT_TRUE(Says("Ты выбил дверь."));
    EXPECT_EQ(door.Feature, 0);
    EXPECT_EQ(door.Param1, 0);
    EXPECT_EQ(w.MoveGrid(21, 15), 503);
    EXPECT_EQ(w.MoveGridDoors(21, 15), 503);
  }
}

// Each door trap: how the trap's attack object is set, whom it strikes, and
// whether the door survives.  The door is east of the player.
TEST(DoorTrapTest, EachKind) {
  // One row is one trap: kind goes into the door's Param2, while luck and luckDraw decide whether
  // it goes off. Luck 50 with a draw of 0.99 stops it, luck 0 with 0.0 lets it happen. setup runs
  // before the door is placed and check after the kick.
  const struct {
    const char* name;
    Integer kind;
    Byte monsterLevel;
    Integer luck;
    Single luckDraw;
    std::function<void(test::MapWorld&)> setup;
    const char* says;
    bool doorGone;
    std::function<void(test::MapWorld&)> check;
  } cases[] = {
      {"luck saves the player", 2, 0, 50, 0.99f, [](test::MapWorld&) {}, "Но, к счастью, ловушка не сработала.", false,
       [](test::MapWorld& t) { EXPECT_TRUE(t.strikes.empty()); }},
      {"falling boulder", 1, 0, 0, 0.0f, [](test::MapWorld&) {}, "", false,
       [](test::MapWorld& t) {
         const WeaponSlot& s = t.g.ui.Trap->Slot(0);
         EXPECT_EQ(s.Tipe, 1);
         EXPECT_EQ(s.ToHitAdd, 58);
         EXPECT_EQ(s.CritRate, 18);
         EXPECT_EQ(s.DMin[0], 25);
         EXPECT_EQ(s.DMax[0], 40);
         EXPECT_EQ(s.DType[0], 3);
         EXPECT_EQ(s.HEff[0], 23);
         EXPECT_EQ(s.HCh[0], 64);
         EXPECT_EQ(s.HArg[0], 1);
         EXPECT_EQ(s.HPow[0], 120);
         EXPECT_EQ(s.H1[0], 120);
         EXPECT_EQ(s.H2[0], 200);
         // The player in the door's row stands where the boulder falls.
         EXPECT_EQ(t.strikes, std::vector<std::string>{"trap:-1"});
         ASSERT_EQ(FloorItems(t.g, 20, 15).size(), 1u);
         // Only the trap's own draw is queued, so the number of stones is not fixed; the six
         // characters compared stop just before it.
         EXPECT_EQ(FloorItems(t.g, 20, 15)[0].substr(0, 6), "188/1x");
         EXPECT_EQ(t.g.piles.FloorPiles.Slot(t.w.Cell(20, 15).Pile).Material, 16);
       }},
      {"explosion", 2, 0, 0, 0.0f,
       [](test::MapWorld& t) {
         t.Put(2, 24, 15, kFoe);  // three cells off: in the blast
         t.Put(3, 26, 15, kFoe);  // five: outside
       },
       "Дверь внезапно взрывается!", true,
       [](test::MapWorld& t) {
         const WeaponSlot& s = t.g.ui.Trap->Slot(0);
         EXPECT_EQ(s.Tipe, 2);
         EXPECT_EQ(s.SubTipe, 5);
         EXPECT_EQ(s.DMin[0], 40);
         EXPECT_EQ(s.DMax[0], 67);
         EXPECT_EQ(s.DType[0], 5);
         EXPECT_EQ(t.g.core.ProjectileImage, 66);
         std::vector<std::string> struck = t.strikes;
         // The order in which the blast strikes its targets is not part of the rule, so the list
         // is sorted before it is compared. Slot 3, five cells from the door, must be missing from
         // it.
         std::sort(struck.begin(), struck.end());
         EXPECT_EQ(struck, (std::vector<std::string>{"trap:-1", "trap:2"}));
       }},
      {"needle", 3, 0, 0, 0.0f, [](test::MapWorld&) {}, "", false,
       [](test::MapWorld& t) {
         const WeaponSlot& s = t.g.ui.Trap->Slot(0);
         EXPECT_EQ(s.Tipe, 3);
         EXPECT_EQ(s.DMin[0], 4);
         EXPECT_EQ(s.DMax[0], 37);
         EXPECT_EQ(s.DType[0], 7);
         EXPECT_EQ(t.strikes, std::vector<std::string>{"trap:-1"});
       }},
      {"needle on a level of monster level 1", 3, 1, 0, 0.0f, [](test::MapWorld&) {}, "", false,
       [](test::MapWorld& t) {
         const WeaponSlot& s = t.g.ui.Trap->Slot(0);
         // Level 1 gives 3 to 14 where level 0 in the row above gives 4 to 37, so damage does not
         // simply rise from level 0.
         EXPECT_EQ(s.DMin[0], 3);
         EXPECT_EQ(s.DMax[0], 14);
       }},
      {"living door", 4, 0, 0, 0.0f, [](test::MapWorld&) {}, "Дверь внезапно оживает!", true,
       [](test::MapWorld& t) {
         // It may have walked off in the time the kick took.
         int s = 1;
         while (s < kMonsterSlots && t.Slot(s).Tip != 18) ++s;
         // If no creature of kind 18 was made, the search stops at the last slot and the check of
         // Tip reports it.
         const Monster& m = t.Slot(s);
         EXPECT_EQ(m.Tip, 18);
         EXPECT_EQ(m.Fraction, 8);
         EXPECT_EQ(m.AI, 1);
       }},
      {"a trap kind with no rule", 9, 0, 0, 0.0f, [](test::MapWorld&) {}, "", false,
       [](test::MapWorld& t) { EXPECT_TRUE(t.strikes.empty()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps strikes, creatures and fallen stones of one trap out of the
    // next row's checks.
    test::MapWorld t;
    t.w.MonsterLevel = c.monsterLevel;
    t.p.Luck(c.luck);
    c.setup(t);
    MapCell& door = t.w.Cell(21, 15);
    door.Feature = kFeatureClosedDoor;
    door.Param1 = 1;
    door.Param2 = c.kind;
    RebuildMoveGrids(t.w);
    t.Fresh();
    t.g.rng.Script({c.luckDraw});
    KickAt(t.g, 21, 15);
    EXPECT_TRUE(t.Logged("Своим пинком ты активизировал ловушку!"));
    // An empty text means that no second message is checked, not that none may appear.
    if (*c.says != '\0') {
      EXPECT_TRUE(t.Logged(c.says));
    }
    // The trap is used up in every row, also when luck stopped it or its kind has no rule.
    EXPECT_EQ(door.Param2, 0);
    EXPECT_EQ(door.Feature, c.doorGone ? 0 : kFeatureClosedDoor);
    EXPECT_EQ(t.w.MoveGrid(21, 15), c.doorGone ? 503 : 500);
    c.check(t);
    // A trap going off adds no second time cost to the kick.
    EXPECT_EQ(t.Costs().size(), 1u);
  }
}

// Where the boulder falls: in front of the door on the player's side.  The
// door is at (21, 14); walls are put on the cells named.
TEST(DoorTrapTest, WhereTheBoulderFalls) {
  // Walls take away the preferred cells one at a time. With the player on (20, 15) the stone goes
  // to (20, 14), then to (21, 15), and with both walled onto the door's own cell (21, 14).
  const struct {
    const char* name;
    Integer px, py;
    std::vector<std::pair<Integer, Integer>> walls;
    Integer x, y;
  } cases[] = {
      {"diagonal: the player's column beside the door", 20, 15, {}, 20, 14},
      {"diagonal, that cell walled: the door's column in the player's row", 20, 15, {{20, 14}}, 21, 15},
      {"diagonal, both walled: the door cell", 20, 15, {{20, 14}, {21, 15}}, 21, 14},
      {"below the door: on the player", 21, 15, {}, 21, 15},
      {"beside the door in its row: on the player", 22, 14, {}, 22, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MapWorld t;
    t.p.Place(c.px, c.py);
    for (const auto& [x, y] : c.walls) t.w.Cell(x, y).Terrain = kTerrainStoneWall;
    MapCell& door = t.w.Cell(21, 14);
    door.Feature = kFeatureClosedDoor;
    door.Param2 = 1;
    // Decides which draws can be foretold: a stone that lands on the player leads to a strike, so
    // only the trap's draw is queued and the number of stones is left open.
    const bool onPlayer = c.x == c.px && c.y == c.py;
    const Integer xpBefore = t.p.Expa;
    t.Fresh();
    if (onPlayer) {
      t.g.rng.Script({0.5f});
    } else {
      // The trap's draw, the stones' number, the two of the item's making.
      t.g.rng.Script({0.5f, 0.99f, 0.5f, 0.5f});
    }
    KickAt(t.g, 21, 14);
    if (onPlayer) {
      EXPECT_EQ(t.strikes, std::vector<std::string>{"trap:-1"});
      EXPECT_EQ(FloorItems(t.g, c.x, c.y).size(), 1u);
    } else {
      EXPECT_TRUE(t.strikes.empty());
      EXPECT_TRUE(t.Logged("На пол перед дверью сваливается булыжник."));
      // Expa counts down as experience is gained, so a gain of four shows as a value four lower.
      EXPECT_EQ(t.p.Expa, xpBefore - 4);  // four points gained
      // The draw of 0.99 gives four stones, hence the count of 4.
      EXPECT_EQ(FloorItems(t.g, c.x, c.y), std::vector<std::string>{"188/1x4"});
      // An empty script shows that exactly the four queued numbers were used, with no draw left
      // out.
      EXPECT_TRUE(t.g.rng.ScriptEmpty());
    }
    EXPECT_EQ(door.Feature, kFeatureClosedDoor);
  }
}

// The player stands on (20, 15), so (20, 14) is the first choice for the stone. The creature there
// is struck in the player's place, and the stone still ends up on the floor under it.
TEST(DoorTrapTest, TheBoulderStrikesAMonsterInFrontOfTheDoor) {
  test::MapWorld t;
  t.Put(4, 20, 14, kFoe);
  t.w.Cell(21, 14).Feature = kFeatureClosedDoor;
  t.w.Cell(21, 14).Param2 = 1;
  t.g.rng.Script({0.5f});
  KickAt(t.g, 21, 14);
  EXPECT_EQ(t.strikes, std::vector<std::string>{"trap:4"});
  EXPECT_EQ(FloorItems(t.g, 20, 14).size(), 1u);
}

// The draws of one fruit: its cell, its blessing, and the two of the item's
// making.
std::vector<Single> Fruit(Single cell, Single blessing) { return {cell, blessing, 0.5f, 0.5f}; }
// Joins the groups in the order the kick draws them: the number of fruit, then each fruit, then
// the tree's next state.
std::vector<Single> Seq(std::initializer_list<std::vector<Single>> parts) {
  std::vector<Single> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The apple tree east of the player, (21, 15).  Fruit can fall on the two
// open cells east of it, (22, 14) and (22, 15), in that order; the rest of
// the block is walled, the player's cell is taken.
TEST(AppleTreeTest, StatesAndDraws) {
  // In the state 2 row, 0.2 gives two apples. The first draws 0.0 and 0.0: cell (22, 14), blessing
  // 0. The second draws 0.99 and 0.5: cell (22, 15), blessing 1. Then 0.7 leads to one more draw,
  // and 0.3 turns the state to 4. In the rows where that first state draw is 0.5 or lower, it
  // settles the state alone.
  const struct {
    const char* name;
    Integer state;
    std::vector<Single> draws;
    Integer stateAfter;
    const char* says;
    // Like fruit on one cell joins into a single entry, so six apples read "1/0x6" and not six
    // entries.
    std::vector<std::string> north, south;  // floor of (22, 14) and (22, 15)
  } cases[] = {
      {"ripe: one blessed apple, then bare", 1, Seq({{0.0f}, Fruit(0.99f, 0.99f), {0.5f}}), 1000,
       "С дерева попадали яблоки.", {}, {"1/2x1"}},
      {"state 2: two apples, then a nest", 2, Seq({{0.2f}, Fruit(0.0f, 0.0f), Fruit(0.99f, 0.5f), {0.7f, 0.3f}}), 4,
       "С дерева попадали яблоки.", {"1/0x1"}, {"1/1x1"}},
      {"state 6: stays", 6, Seq({{0.0f}, Fruit(0.0f, 0.5f), {0.7f, 0.5f}}), 6, "С дерева попадали яблоки.",
       {"1/1x1"}, {}},
      {"six apples at most", 1,
       Seq({{0.99f}, Fruit(0, 0), Fruit(0, 0), Fruit(0, 0), Fruit(0, 0), Fruit(0, 0), Fruit(0, 0), {0.1f}}), 1000,
       "С дерева попадали яблоки.", {"1/0x6"}, {}},
      {"state 3: windfall, then ripe", 3, Seq({{0.0f}, Fruit(0.0f, 0.5f), {0.5f}}), 1, "С дерева попадали яблоки.",
       {"52/1x1"}, {}},
      {"state 3: four at most, then a nest", 3,
       Seq({{0.99f}, Fruit(0, 0), Fruit(0, 0), Fruit(0, 0), Fruit(0, 0), {0.7f, 0.5f}}), 4,
       "С дерева попадали яблоки.", {"52/0x4"}, {}},
      {"state 3: stays", 3, Seq({{0.0f}, Fruit(0.0f, 0.5f), {0.7f, 0.7f}}), 3, "С дерева попадали яблоки.",
       {"52/1x1"}, {}},
      {"no state of fruit", 0, {}, 0, "Ты пнул дерево, но оно почему-то не рухнуло.", {}, {}},
      {"state 12", 12, {}, 12, "Ты пнул дерево, но оно почему-то не рухнуло.", {}, {}},
      {"bare", 1000, {}, 1000, "Ты пнул дерево, но оно почему-то не рухнуло.", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MapWorld t;
    for (Integer x = 20; x <= 22; ++x)
      for (Integer y = 14; y <= 16; ++y)
        if (!(x == 22 && y <= 15) && !(x == 20 && y == 15) && !(x == 21 && y == 15))
          t.w.Cell(x, y).Terrain = kTerrainStoneWall;
    MapCell& tree = t.w.Cell(21, 15);
    tree.Feature = 38;
    tree.Param1 = c.state;
    t.Fresh();
    Draws(t.g, c.draws);
    KickAt(t.g, 21, 15);
    EXPECT_TRUE(t.g.rng.ScriptEmpty());
    EXPECT_TRUE(t.Says(c.says)) << t.Text();
    EXPECT_EQ(tree.Param1, c.stateAfter);
    EXPECT_EQ(tree.Feature, 38);
    EXPECT_EQ(FloorItems(t.g, 22, 14), c.north);
    EXPECT_EQ(FloorItems(t.g, 22, 15), c.south);
  }
}

TEST(AppleTreeTest, NoRoomForFruit) {
  test::MapWorld t;
  for (Integer x = 20; x <= 22; ++x)
    for (Integer y = 14; y <= 16; ++y)
      if (!(x == 20 && y == 15) && !(x == 21 && y == 15)) t.w.Cell(x, y).Terrain = kTerrainStoneWall;
  t.Put(5, 22, 15, kFoe);
  t.w.Cell(22, 15).Terrain = kTerrainStoneFloor;  // open, but taken
  // With no free cell around the tree neither fruit nor wasps can come out, so the kick falls back
  // to the plain tree message and keeps the state. That is why one world serves all three states.
  for (Integer state : {1, 3, 4}) {
    SCOPED_TRACE(state);
    t.w.Cell(21, 15).Feature = 38;
    t.w.Cell(21, 15).Param1 = state;
    t.Fresh();
    KickAt(t.g, 21, 15);
    EXPECT_TRUE(t.Says("Ты пнул дерево, но оно почему-то не рухнуло."));
    EXPECT_EQ(t.w.Cell(21, 15).Param1, state);
    EXPECT_EQ(t.Costs().size(), 1u);
  }
}

TEST(AppleTreeTest, TheWaspsNest) {
  for (Integer state : {4, 5}) {
    SCOPED_TRACE(state);
    test::MapWorld t;
    MapCell& tree = t.w.Cell(21, 15);
    tree.Feature = 38;
    tree.Param1 = state;
    t.Fresh();
    t.g.rng.Script({0.5f, 0.99f});  // the cell, then 4 wasps
    KickAt(t.g, 21, 15);
    EXPECT_TRUE(t.Says("Ты потревожил осиное гнездо!"));
    int wasps = 0;
    // This 38 is a creature kind and has nothing to do with the tree's feature 38. All slots are
    // searched, wherever the wasps stand.
    for (int s = 1; s <= kMonsterSlots; ++s) wasps += t.Slot(s).Tip == 38 ? 1 : 0;
    EXPECT_EQ(wasps, 4);
    // The draws for the tree's next state are not queued, so each outcome they can lead to is
    // accepted.
    EXPECT_TRUE(tree.Param1 == 1 || tree.Param1 == 1000 || tree.Param1 == state) << tree.Param1;
  }
}

TEST(AppleTreeTest, TheTreeComesAlive) {
  for (Integer state : {7, 9, 11}) {
    SCOPED_TRACE(state);
    test::MapWorld t;
    MapCell& tree = t.w.Cell(21, 15);
    tree.Feature = 38;
    tree.Param1 = state;
    RebuildMoveGrids(t.w);
    t.Fresh();
    KickAt(t.g, 21, 15);
    EXPECT_TRUE(t.Says("Яблоня оживает!"));
    EXPECT_EQ(tree.Feature, 0);
    EXPECT_EQ(tree.Param1, 0);
    // Must stop the test here: 0 is an empty cell and -1 the player, and neither gives a usable
    // slot below.
    ASSERT_GE(tree.Occupant, 1);
    // An occupant code can name a second creature in multiples of 160; the remainder is the first
    // one's slot, as 323 = 3 + 160 * 2 gives 3.
    const Monster& m = t.Slot(tree.Occupant % 160);
    EXPECT_EQ(m.Tip, 107);
    // The cell counts as open floor in the grids even while the creature stands on it.
    EXPECT_EQ(t.w.MoveGrid(21, 15), 503);
    EXPECT_EQ(t.w.MoveGridDoors(21, 15), 503);
  }
}

// Trees, the crumbling rock, walls, the air and a creature.
TEST_F(KickTest, EverythingElse) {
  for (Integer f : {3, 4, 5, 6, 7}) {
    SCOPED_TRACE(f);
    w.Cell(21, 15).Feature = f;
    Fresh();
    KickAt(g, 21, 15);
    EXPECT_TRUE(Says("Ты пнул дерево, но оно почему-то не рухнуло."));
    EXPECT_EQ(w.Cell(21, 15).Feature, f);
  }
  // The last tree has to go, so that the following kicks meet the bare terrain.
  w.Cell(21, 15).Feature = 0;

  w.Cell(21, 15).Terrain = 55;
  RebuildMoveGrids(w);
  // Taken after the rebuild, to show that the kick leaves the grid value unchanged although the
  // terrain goes from 55 to 27.
  const Integer grid = w.MoveGrid(21, 15);
  Fresh();
  KickAt(g, 21, 15);
  EXPECT_TRUE(Logged("От твоего пинка скала рассыпалась! Ну ты крут!!!"));
  EXPECT_EQ(w.Cell(21, 15).Terrain, 27);
  EXPECT_EQ(w.MoveGrid(21, 15), grid);

  w.Cell(21, 15).Terrain = kTerrainStoneWall;
  Fresh();
  KickAt(g, 21, 15);
  EXPECT_TRUE(Says("Ай! Больно!"));
  EXPECT_TRUE(strikes.empty());
}

// The kick at a creature: slot 3 set from dexterity and strength, the
// damage rounded halves to even.
TEST_F(KickTest, KickingACreature) {
  // The damage columns fit 0.33 and 0.55 of strength, with no part for dexterity. Strength 50
  // gives 16.5 and 27.5, rounded to 16 and 28; strength 30 gives 16.5 at the top, rounded down to
  // 16.
  const struct {
    Integer st, dx, dmin, dmax;
  } cases[] = {{50, 20, 16, 28}, {10, 5, 3, 6}, {30, 40, 10, 16}, {1, 1, 0, 1}};
  Put(3, 21, 15, kFoe);
  Put(4, 21, 15, kFoe);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.st);
    SetAtr(kAtrST, c.st);
    SetAtr(kAtrDX, c.dx);
    Fresh();
    KickAt(g, 21, 15);
    const WeaponSlot& s = p.Weapon.Slot(3);
    EXPECT_EQ(s.Tipe, 253);
    EXPECT_EQ(s.ToHitAdd, c.dx + 10);
    // Not held at zero: dexterity 5 gives -5.
    EXPECT_EQ(s.CritRate, c.dx - 10);
    EXPECT_EQ(s.DMin[0], c.dmin);
    EXPECT_EQ(s.DMax[0], c.dmax);
    EXPECT_EQ(s.DType[0], 3);
    // One strike for each pass, so Fresh has to drop the strike of the pass before.
    EXPECT_EQ(strikes, std::vector<std::string>{"slot3:3"});
  }
}

}  // namespace
}  // namespace mv
