// The monster's small actions: the steps with their thresholds and side
// steps, doors, blinks, summons and the words of a spell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "core/game.h"
#include "core/pathfind.h"
#include "core/points.h"
#include "support/monster_floor.h"

namespace mv {
namespace {

using test::kGolem;
using test::kHorse;
using test::kHostileFaction;
using test::kOgre;
using test::kRat;
using test::kWolf;
using test::MonsterFields;
using Lines = std::vector<std::string>;

constexpr Byte kPack = 2;  // the monsters' own faction, at peace with itself
// A monster opens doors only if its kind has both bits; the threshold cases below include one with
// a single bit, which is turned away.
constexpr Long kDoorTraits = 1 | 256;

struct MonsterActionsTest : test::MonsterFloor {
  void SetUp() override {
    MonsterFloor::SetUp();
    // The two relations that the blocked-step test depends on: pack members let each other share a
    // cell, while the hostile faction counts as a foe. They are set after the base class has
    // prepared its floor.
    g.content.RelationTable[kPack][kPack] = 4;
    g.content.RelationTable[kPack][kHostileFaction] = 1;
  }
  // Places a pack member with enough energy for several actions, so the amount taken by one step
  // or one door can be read off as a difference from 5000.
  Monster& Walker(int slot, Integer tip, Integer x, Integer y, Long energy = 5000) {
    MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = kPack;
    f.Energy = energy;
    return Place(slot, f);
  }
  void Wall(Integer x, Integer y) {
    g.world.Cell(x, y).Terrain = kTerrainStoneWall;
    // The path search reads the move grids rather than the terrain, so without this it would still
    // lead through the new wall.
    RebuildMoveGrids(g.world);
  }
};

// --- Riders ---------------------------------------------------------------------

TEST_F(MonsterActionsTest, ARiderNeverStepsOnItsOwn) {
  const std::vector<void (*)(Monster&)> steps = {
      [](Monster& m) {
        Integer moved = 7;
        m.StepToward(10, 5, moved, 2);
        EXPECT_EQ(moved, 7);  // left as it was
      },
      [](Monster& m) { m.RandomStep(2); },
      [](Monster& m) { m.StepInDirection(1, 0, 2); },
  };
  for (std::size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE(s);
    Monster& rider = Walker(1, kWolf, 5, 5);
    Monster& mount = Walker(2, kHorse, 6, 6);
    // Slot 1 becomes the rider of slot 2. Both are placed anew for every round, since the step
    // under test uses up the rider's energy.
    Mount(1, 2);
    const std::uint64_t draws = g.rng.Draws();
    steps[s](rider);
    // The attempt ends the rider's turn but costs the mount nothing, and even RandomStep returns
    // before it draws a number.
    EXPECT_EQ(rider.Energy, 0);
    EXPECT_EQ(rider.X, 5);
    EXPECT_EQ(rider.Y, 5);
    EXPECT_EQ(mount.Energy, 5000);
    EXPECT_EQ(g.world.Cell(5, 5).Occupant, 1);
    EXPECT_EQ(g.rng.Draws(), draws);
    rider.Destroy();
    mount.Destroy();
  }
}

// --- StepToward ---------------------------------------------------------------------

TEST_F(MonsterActionsTest, TheKindsTraitsSetThePathThreshold) {
  // A corridor whose middle cell holds the given grid value.
  Map({
      "#######",
      "#.....#",
      "#######",
  });
  PlayerAt(1, 1);
  const struct {
    const char* what;
    Long traits;
    Integer grid, doorsGrid;
    bool walks;
  } cases[] = {
      {"a walker needs 503", 0, 503, 0, true},
      {"", 0, 502, 503, false},
      {"a swimmer 502", 2, 502, 0, true},
      {"", 2, 501, 503, false},
      {"a flyer 501, before the swimmer's rule", 4 | 2, 501, 0, true},
      {"", 4, 500, 503, false},
      {"a door opener reads the door grid, 403 + 100", kDoorTraits, 0, 503, true},
      {"", kDoorTraits, 503, 502, false},
      {"a flying door opener: 401 + 100", kDoorTraits | 4, 0, 501, true},
      {"one of the two bits is not enough", 1, 0, 503, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.traits);
    KindOf(kWolf).TraitBits = c.traits;
    // The rebuild has to come before the two assignments; afterwards it would replace the hand-set
    // values with ones computed from the map.
    RebuildMoveGrids(g.world);
    g.world.MoveGrid(3, 1) = c.grid;
    g.world.MoveGridDoors(3, 1) = c.doorsGrid;
    Monster& m = Walker(1, kWolf, 4, 1);
    // StepToward reports through moved: -1 when the monster acted and 0 when there was no way. The
    // starting 7 makes an untouched value recognisable.
    Integer moved = 7;
    m.StepToward(2, 1, moved, 2);
    if (c.walks) {
      EXPECT_EQ(moved, -1);
      EXPECT_EQ(m.X, 3);
      EXPECT_EQ(m.Energy, 5000 - 100);
    } else {
      EXPECT_EQ(moved, 0);
      EXPECT_EQ(m.X, 4);
      EXPECT_EQ(m.Energy, 0);  // no way: the turn is over
    }
    m.Destroy();
  }
}

TEST_F(MonsterActionsTest, AnAnswerThatIsNoNeighbourIsNoWay) {
  // Alone in a pocket at (1, 1) and asked for its own cell, the path answers
  // (0, 0): a corner of the map, and a diagonal neighbour.
  Map({
      "#####",
      "#.#.#",
      "#####",
  });
  PlayerAt(3, 1);
  Monster& m = Walker(1, kWolf, 1, 1);
  // Pins down the search's answer first, since the rest of the test makes sense only if (0, 0) is
  // returned. Being one diagonal step from (1, 1), it would pass a simple check for neighbouring
  // cells.
  ASSERT_EQ(NextPathStep(g, 1, 1, 1, 1, 503), (Point{0, 0}));
  Integer moved = 7;
  m.StepToward(1, 1, moved, 2);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(m.Energy, 0);
  EXPECT_EQ(m.X, 1);
  EXPECT_EQ(m.Y, 1);
  EXPECT_EQ(g.world.Cell(0, 0).Occupant, 0);
  EXPECT_EQ(g.world.Cell(1, 1).Occupant, 1);
}

TEST_F(MonsterActionsTest, AClosedDoorIsOpenedFirstAndWalkedThroughNext) {
  const std::vector<std::string> rooms = {
      "##############",
      "#....#....####",
      "#....+....#..#",
      "#....#....####",
      "##############",
  };
  const struct {
    const char* what;
    Integer px, py;
    Lines said;
  } cases[] = {
      {"both in sight", 3, 3, {"Волк открыл дверь."}},
      {"only the door in sight", 9, 3, {"Кто-то открыл дверь."}},
      {"neither", 12, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The map is drawn again for each case because the previous one left the door open.
    Map(rooms);
    PlayerAt(c.px, c.py);
    KindOf(kWolf).TraitBits = kDoorTraits;
    Monster& m = Walker(1, kWolf, 4, 1);
    Integer moved = 0;
    m.StepToward(8, 2, moved, 2);
    // Opening the door counts as acting, so moved is -1 even though the position is unchanged. The
    // price is 1000 energy, leaving 4000 for the step through.
    EXPECT_EQ(moved, -1);
    EXPECT_EQ(m.X, 4);
    EXPECT_EQ(m.Y, 1);
    EXPECT_EQ(m.Energy, 4000);
    EXPECT_EQ(g.world.Cell(5, 2).Feature, kFeatureOpenDoor);
    // An open door has the value an ordinary walker needs, so monsters that cannot open doors may
    // now pass as well.
    EXPECT_EQ(g.world.MoveGrid(5, 2), 503);
    EXPECT_EQ(g.world.MoveGridDoors(5, 2), MoveGridValue(g.world, g.world.Cell(5, 2), true));
    EXPECT_EQ(Messages(), c.said);
    m.StepToward(8, 2, moved, 2);
    EXPECT_EQ(m.X, 5);
    EXPECT_EQ(m.Y, 2);
    EXPECT_EQ(m.Energy, 4000 - 141);  // a diagonal step
    m.Destroy();
  }
}

TEST_F(MonsterActionsTest, AWalkerLeavingADoorwayMayTurnToCloseIt) {
  const struct {
    const char* what;
    Byte state;
    Integer chance;
    std::vector<Single> draws;
    Byte after;
  } cases[] = {
      {"a draw below the chance", 1, 50, {0.49f}, 3},
      {"a draw at the chance", 1, 50, {0.5f}, 1},
      {"not walking: no draw", 5, 100, {}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Map({
        "#######",
        "#../..#",
        "#######",
    });
    PlayerAt(1, 1);
    // The chance is a percentage compared strictly: at 50 a draw of 0.49 is below 0.5 and
    // succeeds, while 0.5 itself does not.
    KindOf(kWolf).Behaviour[6] = c.chance;
    Monster& m = Walker(1, kWolf, 3, 1);
    m.AIState = c.state;
    for (Single r : c.draws) g.rng.Script({r});
    const std::uint64_t draws = g.rng.Draws();
    Integer moved = 0;
    m.StepToward(5, 1, moved, 2);
    EXPECT_EQ(g.rng.Draws() - draws, c.draws.size());
    // The step out of the doorway is completed in every case; the draw decides only whether the
    // state changes from 1 to 3 afterwards.
    EXPECT_EQ(m.X, 4);
    EXPECT_EQ(m.AIState, c.after);
    m.Destroy();
  }
}

TEST_F(MonsterActionsTest, AnOccupiedStepFallsBackByTheThreshold) {
  // The path leads east through a friendly ogre at (11, 5).
  Monster& m = Walker(1, kGolem, 10, 5);
  Walker(2, kOgre, 11, 5);
  Integer moved = 0;
  // Threshold 3: two big ones may not crowd; the step goes round it.
  m.StepToward(14, 5, moved, 3);
  EXPECT_EQ(moved, -1);
  // (11, 5) is refused, so the monster takes (11, 6), the same first side step that
  // StepInDirection tries when heading east.
  EXPECT_EQ(m.X, 11);
  EXPECT_EQ(m.Y, 6);
  // Threshold 2 lets them share a cell.
  Monster& n = Walker(3, kGolem, 10, 2);
  Walker(4, kOgre, 11, 2);
  n.StepToward(14, 2, moved, 2);
  EXPECT_EQ(n.X, 11);
  EXPECT_EQ(n.Y, 2);
  // A shared cell packs both slots into one code: the ogre already there keeps the low part and
  // the newcomer is added times 160, so 4 + 160 x 3 = 484.
  EXPECT_EQ(g.world.Cell(11, 2).Occupant, 4 + 160 * 3);
  // A foe in the way at threshold 2: one random step instead.
  Monster& o = Walker(5, kWolf, 10, 8);
  Place(6, kRat, 11, 8, kHostileFaction);
  g.rng.Script({0.0f});  // the first allowed cell: (9, 7)
  o.StepToward(14, 8, moved, 2);
  EXPECT_EQ(moved, -1);
  EXPECT_EQ(o.X, 9);
  EXPECT_EQ(o.Y, 7);
}

TEST_F(MonsterActionsTest, ABlinkerJumpsBesideTheTargetOrAnywhereButNeverOffTheMap) {
  MonsterFields f;
  f.Tip = kWolf;
  f.X = 5;
  f.Y = 5;
  f.Fraction = kPack;
  f.Energy = 5000;
  f.Blinker = 1;
  {
    Monster& m = Place(1, f);
    // The two draws lie on either side of the blink chance: 0.08 walks and 0.07 jumps.
    g.rng.Script({0.08f});  // not below the chance: it walks
    Integer moved = 0;
    m.StepToward(20, 5, moved, 2);
    EXPECT_EQ(m.X, 6);
    EXPECT_EQ(moved, -1);
    m.Destroy();
  }
  {
    Monster& m = Place(1, f);
    g.rng.Script({0.07f});
    Integer moved = 7;
    m.StepToward(20, 5, moved, 2);
    // A jump leaves moved untouched, so a caller cannot tell from it that the monster has changed
    // its place.
    EXPECT_EQ(moved, 7);
    EXPECT_LE(std::abs(m.X - 20), 1);
    EXPECT_LE(std::abs(m.Y - 5), 1);
    EXPECT_EQ(g.world.Cell(m.X, m.Y).Occupant, 1);
    m.Destroy();
  }
  // Walls all round the target cell: a packed 0, which is "any free cell".
  for (int x = 19; x <= 21; ++x)
    for (int y = 4; y <= 6; ++y) g.world.Cell(x, y).Terrain = kTerrainStoneWall;
  // The script covers just the draw that triggers the jump; the landing cell comes from the
  // generator, so the checks are repeated over twenty jumps.
  for (int n = 0; n < 20; ++n) {
    SCOPED_TRACE(n);
    Monster& m = Place(1, f);
    g.rng.Script({0.0f});
    Integer moved = 0;
    m.StepToward(20, 5, moved, 2);
    // Cells are packed as x * 100 + y, so an unchecked 0 would unpack to the corner (0, 0). The
    // next line rules out 505, the cell (5, 5) it started from.
    EXPECT_FALSE(m.X == 0 && m.Y == 0);
    EXPECT_NE(m.X * 100 + m.Y, 505);
    EXPECT_TRUE(CellFits(g, m.X, m.Y, 87 & ~16));
    EXPECT_EQ(g.world.Cell(m.X, m.Y).Occupant, 1);
    EXPECT_EQ(g.world.Cell(0, 0).Occupant, 0);
    m.Destroy();
  }
}

// --- RandomStep, StepInDirection -----------------------------------------------

TEST_F(MonsterActionsTest, ARandomStepDrawsAmongTheAllowedCellsItsOwnIncluded) {
  // On open floor there are nine cells, listed column by column from the west and north to south
  // within a column. The draw picks the index: 0.6 x 9 = 5.4 gives index 5, the sixth cell, which
  // is (10, 6).
  const struct {
    const char* what;
    Single draw;
    Integer x, y;
  } cases[] = {
      {"the first: west, north", 0.0f, 9, 4},
      {"the fifth: its own cell", 0.5f, 10, 5},
      {"the last: east, south", 0.99f, 11, 6},
      {"the sixth: straight south", 0.6f, 10, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Monster& m = Walker(5, kWolf, 10, 5);
    g.rng.Script({c.draw});
    m.RandomStep(3);
    EXPECT_EQ(m.X, c.x);
    EXPECT_EQ(m.Y, c.y);
    EXPECT_EQ(g.world.Cell(c.x, c.y).Occupant, 5);
    m.Destroy();
  }
}

TEST_F(MonsterActionsTest, AStepOntoItsOwnCellLeavesTheCodeAlone) {
  Map({
      "#####",
      "#####",
      "##.##",
      "#####",
  });
  PlayerAt(2, 2);
  // The player was put on the single open cell, so its occupant code is cleared before the wolf is
  // placed there.
  g.world.Cell(2, 2).Occupant = 0;
  Monster& m = Walker(5, kWolf, 2, 2);
  const std::uint64_t draws = g.rng.Draws();
  m.RandomStep(2);
  EXPECT_EQ(g.rng.Draws() - draws, 1u);  // a draw among one cell
  EXPECT_EQ(g.world.Cell(2, 2).Occupant, 5);  // 805 on the way in, 5 again on the way out
  EXPECT_EQ(m.Energy, 5000 - 100);
  EXPECT_TRUE(Messages().empty());
  // A big mover may not stand with itself at threshold 3: nowhere to go.
  m.Destroy();
  Monster& ogre = Walker(5, kOgre, 2, 2);
  ogre.RandomStep(3);
  // With no allowed cell RandomStep ends the turn, whereas the step onto its own cell above cost
  // just 100.
  EXPECT_EQ(ogre.Energy, 0);
  EXPECT_EQ(g.world.Cell(2, 2).Occupant, 5);
}

TEST_F(MonsterActionsTest, AStepInADirectionTriesItsFiveCellsInOrder) {
  // Each longer list of walls forces the next choice: straight ahead, then the two cells beside
  // it, then the two at right angles. Heading south-west the order is (9, 6), (9, 5), (10, 6),
  // (11, 6), (9, 4). The cells behind are not tried.
  const struct {
    const char* what;
    Integer dx, dy;
    std::vector<Point> blocked;
    Point to;  // (0, 0): it stays
  } cases[] = {
      {"east, free", 1, 0, {}, {11, 5}},
      {"east", 1, 0, {{11, 5}}, {11, 6}},
      {"", 1, 0, {{11, 5}, {11, 6}}, {11, 4}},
      {"", 1, 0, {{11, 5}, {11, 6}, {11, 4}}, {10, 6}},
      {"", 1, 0, {{11, 5}, {11, 6}, {11, 4}, {10, 6}}, {10, 4}},
      {"", 1, 0, {{11, 5}, {11, 6}, {11, 4}, {10, 6}, {10, 4}}, {0, 0}},
      {"north", 0, -1, {{10, 4}}, {11, 4}},
      {"", 0, -1, {{10, 4}, {11, 4}, {9, 4}}, {11, 5}},
      {"south-west", -1, 1, {{9, 6}}, {9, 5}},
      {"", -1, 1, {{9, 6}, {9, 5}, {10, 6}}, {11, 6}},
      {"", -1, 1, {{9, 6}, {9, 5}, {10, 6}, {11, 6}}, {9, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.blocked.size());
    Map({
        "##############",
        "#............#",
        "#............#",
        "#............#",
        "#............#",
        "#............#",
        "#............#",
        "#............#",
        "##############",
    });
    PlayerAt(1, 1);
    for (const Point& p : c.blocked) Wall(p.X, p.Y);
    Monster& m = Walker(1, kWolf, 10, 5);
    m.StepInDirection(c.dx, c.dy, 2);
    // (0, 0) can stand for staying because it lies in the outer wall and can never be a real
    // destination.
    if (c.to == Point{0, 0}) {
      EXPECT_EQ(m.X, 10);
      EXPECT_EQ(m.Y, 5);
      EXPECT_EQ(m.Energy, 5000 - 100);  // MoveEC for staying
    } else {
      EXPECT_EQ(m.X, c.to.X);
      EXPECT_EQ(m.Y, c.to.Y);
    }
    m.Destroy();
  }
}

// --- Doors ------------------------------------------------------------------------------

TEST_F(MonsterActionsTest, ClosingADoorCostsAnActionWhetherOrNotOneCloses) {
  Map({
      "#######",
      "#..../#",
      "#../..#",
      "#######",
  });
  PlayerAt(1, 1);
  Monster& m = Walker(1, kWolf, 4, 2);
  // The rat blocks the first doorway, so the wolf has to pass over it and close the door at (5,
  // 1), which touches it diagonally.
  Walker(2, kRat, 3, 2);  // standing in the first door
  m.CloseDoorNearby();
  EXPECT_EQ(m.Energy, 4000);
  EXPECT_EQ(g.world.Cell(3, 2).Feature, kFeatureOpenDoor);
  EXPECT_EQ(g.world.Cell(5, 1).Feature, kFeatureClosedDoor);
  // 500 is below what walkers, swimmers and flyers need, so the closed door stops anyone who
  // cannot open it.
  EXPECT_EQ(g.world.MoveGrid(5, 1), 500);
  EXPECT_EQ(g.world.MoveGridDoors(5, 1), 503);  // unlocked: openers still pass
  EXPECT_EQ(Messages(), Lines{"Волк закрыл дверь."});
  // With the one remaining door still occupied nothing closes, yet the attempt costs another 1000
  // and gives no message.
  m.CloseDoorNearby();
  EXPECT_EQ(m.Energy, 3000);
  EXPECT_EQ(g.world.Cell(3, 2).Feature, kFeatureOpenDoor);
  EXPECT_TRUE(Messages().empty());
}

// --- SummonHelper ---------------------------------------------------------------

struct SummonTest : MonsterActionsTest {
  void SetUp() override {
    MonsterActionsTest::SetUp();
    auto& kinds = g.content.MonsterKinds.kinds;
    // Kinds are numbered from 1, so one extra element is needed for the last number to be a valid
    // index.
    kinds.resize(kMonsterKindCount + 1);
    for (std::size_t k = 1; k < kinds.size(); ++k) {
      // The first five kinds keep the names the floor gave them. The rest get their number in the
      // name, so a message shows which kind was made.
      if (k > 5) {
        kinds[k].Names = {"дух" + std::to_string(k), "духа", "духу", "духом", "духе"};
        kinds[k].Size = 2;
      }
      kinds[k].HPBase = 10;
      kinds[k].MoveEC = 100;
    }
  }
};

TEST_F(SummonTest, TheGroupAndPowerWeighTheKinds) {
  // A draw is scaled by the sum of the weights, and a negative weight counts as 0. At power 30
  // group 0 sums to 30 + 40 = 70: 0.42 x 70 = 29.4 falls to kind 7 and 0.43 x 70 = 30.1 to kind
  // 56.
  const struct {
    Integer group, power;
    Single draw;
    Integer kind;
  } cases[] = {
      // Power 10: weights 10, 10 and 0.
      {0, 10, 0.0f, 3},
      {0, 10, 0.45f, 3},
      {0, 10, 0.5f, 7},
      {0, 10, 0.99f, 7},  // never 56
      // Power 30: -10, 30, 40.
      {0, 30, 0.0f, 7},
      {0, 30, 0.42f, 7},
      {0, 30, 0.43f, 56},
      {1, 100, 0.0f, 23},  // 77 only below power 100; 22 at -75
      {1, 99, 0.0f, 77},
      {2, 500, 0.7f, 14},
      {3, 0, 0.0f, 38},  // -15: no second
      {3, 40, 0.0f, 39},
      {4, 0, 0.99f, 80},
      {4, 0, 0.3f, 79},
      {7, 5, 0.0f, 90},
      {7, 50, 0.0f, 91},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + " at " + std::to_string(c.power) + " drawing " + std::to_string(c.draw));
    Monster& m = Walker(1, kWolf, 10, 5);
    // The order matters: SummonHelper first draws the cell and then the kind, so the second number
    // is the one under test.
    g.rng.Script({0.0f, c.draw});  // the cell, the kind
    m.SummonHelper(c.group, c.power, 2);
    const Integer made = g.world.LastMonster;
    ASSERT_GE(made, 2);
    Monster& h = Slot(made);
    EXPECT_EQ(h.Tip, c.kind);
    // Clears every slot but the summoner's, so the next case starts from the same empty table.
    for (int s = 2; s <= kMonsterSlots; ++s) Slot(s).Destroy();
    m.Destroy();
  }
}

TEST_F(SummonTest, TheHelperJoinsItsSummonerForALimitedLife) {
  Monster& m = Walker(4, kWolf, 10, 5);
  m.SummonHelper(2, 0, 2);
  const Integer made = g.world.LastMonster;
  // The summoner is in slot 4, so the helper gets the free slot 1. With different numbers, a
  // mix-up between the two would show in the checks below.
  ASSERT_EQ(made, 1);
  Monster& h = Slot(made);
  EXPECT_EQ(h.Tip, 14);
  EXPECT_LE(std::max(std::abs(h.X - 10), std::abs(h.Y - 5)), 2);
  EXPECT_EQ(g.world.Cell(h.X, h.Y).Occupant, made);
  EXPECT_EQ(h.Fraction, kPack);
  // The helper keeps its summoner's slot number, 4, in both AI and AIO, and takes over its
  // faction.
  EXPECT_EQ(h.AI, 4);
  EXPECT_EQ(h.AIO, AIOValue{Integer{4}});
  EXPECT_GE(h.GetEffect(43), 500);
  EXPECT_LE(h.GetEffect(43), 899);
  EXPECT_EQ(m.Energy, 5000);  // the attack pays for it
  EXPECT_EQ(Messages(), Lines{"Внезапно, из ниоткуда появился дух14!"});

  // Out of the player's view it comes quietly.
  for (int x = 7; x <= 13; ++x)
    for (int y = 1; y <= 9; ++y) Unseen(x, y);
  Slot(made).Destroy();
  m.SummonHelper(2, 0, 2);
  ASSERT_EQ(g.world.LastMonster, 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SummonTest, NoCellNoKindOrNoSlotBringsNobodyAndTouchesNobody) {
  // Walls in the eight cells around (10, 5); the reach of 1 used below leaves the summoner nowhere
  // to put a helper.
  auto noFreeCell = [this] {
    for (int x = 9; x <= 11; ++x)
      for (int y = 4; y <= 6; ++y)
        if (x != 10 || y != 5) Wall(x, y);
  };
  auto fullTable = [this] {
    int s = 2;
    // Fills the remaining slots but keeps the five by five block round the summoner empty, so the
    // summons fails for want of a slot and not for want of a cell.
    for (int y = 1; y <= 10 && s <= kMonsterSlots; ++y)
      for (int x = 1; x <= 39 && s <= kMonsterSlots; ++x)
        if (g.world.Cell(x, y).Occupant == 0 && (std::abs(x - 10) > 2 || std::abs(y - 5) > 2)) Walker(s++, kRat, x, y);
  };
  const struct {
    const char* what;
    Integer group;
    std::function<void()> setup;
    bool draws;
  } cases[] = {
      {"walls all round", 0, noFreeCell, false},
      {"group 5", 5, [] {}, false},
      {"group 6", 6, [] {}, false},
      {"group 8", 8, [] {}, false},
      {"group 99", 99, [] {}, false},
      {"a full table", 2, fullTable, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Monster& m = Walker(1, kWolf, 10, 5);
    c.setup();
    // The last monster made is an older one.
    g.world.LastMonster = 1;
    const Byte count = g.world.MonsterCount;
    const std::uint64_t draws = g.rng.Draws();
    m.SummonHelper(c.group, 10, 1);
    // With a full table the cell and the kind may be drawn before the failure appears, so the draw
    // count is compared just for the other cases.
    if (!c.draws) {
      EXPECT_EQ(g.rng.Draws(), draws);
    }
    EXPECT_EQ(g.world.MonsterCount, count);
    EXPECT_EQ(m.GetEffect(43), 0);
    EXPECT_EQ(m.AI, 0);
    EXPECT_EQ(m.Energy, 5000);
    for (const std::string& line : Messages()) EXPECT_EQ(line.find("Внезапно"), std::string::npos) << line;
    for (int s = 1; s <= kMonsterSlots; ++s) Slot(s).Destroy();
    // Restores the floor, since the first case left walls round the summoner's place.
    OpenFloor();
  }
}

// --- Mumble -------------------------------------------------------------------------------

TEST_F(MonsterActionsTest, ASpellsWordsByTheDrawAndTheCastersClass) {
  // Seeing either the caster or the target is enough for a message: the whisper appears with the
  // target unseen, and an unseen caster is called "Кто-то" instead of by its name.
  const struct {
    const char* what;
    Long cls;
    Integer seenA, seenT;
    Single draw;
    Lines said;
  } cases[] = {
      {"gestures", 1, 1, 1, 0.0f, {"Волк делает какие-то непонятные жесты руками."}},
      {"whispers", 2, 1, 0, 0.2f, {"Волк нашёптывает заклинание."}},
      {"shouts", 2, 1, 1, 0.25f, {"Волк орёт что-то на непонятном языке."}},
      {"murmurs", 1, 1, 1, 0.7f, {"Волк тихо бормочет заклинание."}},
      {"waves", 1 | 2, 1, 1, 0.75f, {"Волк машет руками и произносит заклинание."}},
      {"speaks", 2, 1, 1, 0.8f, {"Волк произносит заклинание."}},
      {"patters", 1, 1, 1, 0.99f, {"Волк тараторит что-то на непонятном языке."}},
      {"an unseen caster at a seen target", 2, 0, 1, 0.7f, {"Кто-то тихо бормочет заклинание."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KindOf(kWolf).ClassBits = c.cls;
    Monster& m = Walker(1, kWolf, 10, 5);
    g.rng.Script({c.draw});
    m.Mumble(c.seenA, c.seenT);
    EXPECT_EQ(Messages(), c.said);
    m.Destroy();
  }
}

TEST_F(MonsterActionsTest, NoWordsAndNoDrawUnseenOrForAKindThatCastsNoSpells) {
  const struct {
    // The first two cases fail on visibility alone, the last two on class: neither 0 nor 4 | 8
    // contains bit 1 or bit 2, which the casters above have.
    Long cls;
    Integer seenA, seenT;
  } cases[] = {{1, 0, 0}, {2, 0, 0}, {0, 1, 1}, {4 | 8, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    KindOf(kWolf).ClassBits = c.cls;
    Monster& m = Walker(1, kWolf, 10, 5);
    const std::uint64_t draws = g.rng.Draws();
    m.Mumble(c.seenA, c.seenT);
    // The conditions are checked before the draw, so a silent caster does not shift the random
    // sequence for whatever follows.
    EXPECT_EQ(g.rng.Draws(), draws);
    EXPECT_TRUE(Messages().empty());
    m.Destroy();
  }
}

}  // namespace
}  // namespace mv
