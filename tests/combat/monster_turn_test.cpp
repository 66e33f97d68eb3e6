// A monster's turn: the loop of actions, the decision before each one, the
// standing orders, mounting, and forgetting a freed slot.  The actions the
// turn hands over to (steps, attacks, doors) are only counted here: the tests
// look at what the monster decided.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/monster.h"
#include "combat/monster_ai.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/ascii_map.h"
#include "support/monster_game.h"

namespace mv {
namespace {

using test::kGolem;
using test::kHorse;
using test::kOgre;
using test::kRat;
using test::kWolf;
using test::MonsterFields;

constexpr Byte kRed = 3;
constexpr Byte kBlue = 4;
constexpr Byte kGreen = 6;
constexpr Byte kGold = 7;
constexpr int kEffParalysed = 18;
constexpr int kEffConfused = 23;

// Counts actions through the AfterMonsterAction hook: acted gains one entry per action, so its
// size tells how often DoSomething went round. The relation table is read as [own][other]; 1 makes
// red and blue enemies, 4 keeps each at peace with its own.
struct MonsterTurnTest : test::MonsterGame {
  std::vector<Integer> acted;  // the slot after each action

  void SetUp() override {
    MonsterGame::SetUp();
    g.world.Allocate(40, 30, kTerrainStoneFloor);
    auto& rel = g.content.RelationTable;
    rel[kRed][kBlue] = 1;
    rel[kBlue][kRed] = 1;
    rel[kRed][kRed] = 4;
    rel[kBlue][kBlue] = 4;
    g.combat.AfterMonsterAction = [this](const Monster& m) { acted.push_back(m.Ind); };
  }

  // A monster that sees 20 cells far and, unless told otherwise, stays put.
  Monster& Actor(int s, Integer tip, Integer x, Integer y, Byte fraction = kRed, Long energy = 600) {
    // The default energy of 600 is just enough for one action, so a test sees a single decision.
    MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = fraction;
    f.Energy = energy;
    f.Elk = 20;
    Monster& m = Place(s, f);
    m.SetAI(AIOrder::Route, AIOListOf({255, 255}));
    return m;
  }
  Monster& Foe(int s, Integer x, Integer y, Integer hp, Byte fraction = kBlue) {
    MonsterFields f;
    f.Tip = kRat;
    f.X = x;
    f.Y = y;
    f.Fraction = fraction;
    f.HPNow = hp;
    f.HPMaxValue = hp;
    return Place(s, f);
  }
  // Moves a monster at no cost in energy. The old cell is cleared first, while m.X and m.Y still
  // name it. Whatever code the new cell held is overwritten, so it has to be empty, and a pair
  // cannot be moved this way.
  void Teleport(Monster& m, Integer x, Integer y) {
    g.world.Cell(m.X, m.Y).Occupant = 0;
    m.X = x;
    m.Y = y;
    g.world.Cell(x, y).Occupant = m.Ind;
  }
  void AllInView() {
    for (auto& c : g.world.MapCells) c.Flags = 0;
  }
  // Frees every slot and lays a fresh floor, for the next case of a table.
  void Reset() {
    // Slots are freed before the floor is laid, while their coordinates still match the grid. The
    // fresh floor is out of the player's view, so a test that needs messages calls AllInView after
    // Reset. The relation table and the log are left as they are.
    for (int s = 1; s <= kMonsterSlots; ++s) Slot(s).Destroy();
    g.world.Allocate(40, 30, kTerrainStoneFloor);
    acted.clear();
  }
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  int Count(const std::string& what) {
    const std::string log = Log();
    int n = 0;
    for (auto p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
    return n;
  }
};

// --- The loop -------------------------------------------------------------

TEST_F(MonsterTurnTest, AMonsterActsFrom600EnergyAndGoesOnWhileItHoldsThatMuch) {
  // The door costs 1000: 1599 leaves 599, one short of another action, and the Walk it sets is
  // still there. 1600 leaves 600, so a second action follows; its decision turns Walk into Rest,
  // and resting spends the remaining 600.
  const struct {
    const char* what;
    Long energy;
    Byte state;
    std::size_t actions;
    Long left;
    Byte stateAfter;
  } cases[] = {
      {"599 does nothing", 599, AIStateCode::Rest, 0, 599, AIStateCode::Rest},
      {"600 acts once: a rest spends it all", 600, AIStateCode::Rest, 1, 0, AIStateCode::Rest},
      {"closing a door costs 1000 and leaves 599", 1599, AIStateCode::CloseDoor, 1, 599, AIStateCode::Walk},
      {"600 left after the door: a second action", 1600, AIStateCode::CloseDoor, 2, 0, AIStateCode::Rest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Monster& m = Actor(1, kWolf, 5, 15, kRed, c.energy);
    m.AIState = c.state;
    m.wX = 6;
    m.wY = 15;
    const auto draws = g.rng.Draws();
    m.DoSomething();
    EXPECT_EQ(acted.size(), c.actions);
    EXPECT_EQ(m.Energy, c.left);
    EXPECT_EQ(m.AIState, c.stateAfter);
    if (c.state == AIStateCode::Rest) {
      EXPECT_EQ(g.rng.Draws() - draws, c.actions);  // the stagger's draw alone
    }
  }
}

TEST_F(MonsterTurnTest, NobodyActsOffTheMapInAFreeSlotOrAfterTheGameIsOver) {
  Monster& off = Actor(1, kWolf, 5, 15, kRed, 5000);
  g.world.Cell(5, 15).Occupant = 0;
  off.X = 0;  // column 0: off the map
  off.DoSomething();
  EXPECT_EQ(off.Energy, 5000);

  Monster& m = Actor(2, kWolf, 6, 15, kRed, 5000);
  g.core.InputState = kInputGameOver;
  m.DoSomething();
  EXPECT_EQ(m.Energy, 5000);
  EXPECT_TRUE(acted.empty());
}

TEST_F(MonsterTurnTest, AConfusedMonsterStaggersOnOneDrawInEveryActionAndStopsThere) {
  // A stagger needs the effect and a draw below 0.42, but the draw is taken either way. A
  // staggering monster ends the call at once, with energy it could still act on and its state at
  // 0; one that does not stagger goes on to decide and rests all its energy away.
  const struct {
    const char* what;
    Integer confused;
    Single draw;
    bool seen;
    bool staggers;
  } cases[] = {
      {"confused, 0.41", 5, 0.41f, true, true},
      {"confused, 0.42: no stagger", 5, 0.42f, true, false},
      {"not confused, 0.0", 0, 0.0f, true, false},
      {"confused out of the player's view: no message, still staggers", 5, 0.0f, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    if (c.seen) AllInView();
    Monster& m = Actor(1, kWolf, 5, 15, kRed, 5000);
    m.GetEffect(kEffConfused, c.confused);
    // The log keeps growing from case to case, so the message is counted against the number
    // before.
    const int before = Count("Волк шатается из стороны в сторону.");
    const auto draws = g.rng.Draws();
    g.rng.Script({c.draw});
    m.DoSomething();
    ASSERT_EQ(acted.size(), 1u);
    EXPECT_EQ(Count("Волк шатается из стороны в сторону.") - before, c.staggers && c.seen ? 1 : 0);
    if (c.staggers) {
      EXPECT_GE(m.Energy, 600);  // the call ended with energy left
      EXPECT_EQ(m.AIState, 0);   // and made no decision
    } else {
      EXPECT_EQ(g.rng.Draws() - draws, 1u);
      EXPECT_EQ(m.AIState, AIStateCode::Rest);
      EXPECT_EQ(m.Energy, 0);
    }
  }
}

TEST_F(MonsterTurnTest, AMonsterMissingFromItsCellIsReportedAndPutBackButARiderIsNot) {
  Monster& m = Actor(1, kWolf, 5, 15);
  g.world.Cell(5, 15).Occupant = 0;
  m.DoSomething();
  EXPECT_EQ(Count("|rBUG DETECTED!!! Несовпадения координат у монстра!"), 1);
  EXPECT_EQ(g.world.Cell(5, 15).Occupant, 1);

  // Another monster in the cell: the code becomes the pair.
  Monster& n = Actor(2, kWolf, 7, 15);
  // Slot 3 claims the cell where slot 2 believes itself to be. Putting 2 back must not throw 3
  // out, so the cell becomes 3 + 160 * 2 = 323.
  g.world.Cell(7, 15).Occupant = 3;
  Actor(3, kWolf, 8, 15);
  n.DoSomething();
  EXPECT_EQ(g.world.Cell(7, 15).Occupant, 3 + 160 * 2);

  // The mount of a pair is in no cell, and that is as it should be.
  Actor(4, kWolf, 10, 15).AIState = AIStateCode::Rest;
  Monster& horse = Actor(5, kHorse, 11, 15);
  Mount(4, 5);
  horse.Energy = 600;
  horse.DoSomething();
  // These two reports are those of slots 1 and 2. The mount adds none, although the cell holds
  // just its rider's number.
  EXPECT_EQ(Count("Несовпадения координат"), 2);
}

TEST_F(MonsterTurnTest, AFollowerTakesItsLivingMastersFaction) {
  Actor(2, kOgre, 30, 15, kBlue);
  Monster& f = Actor(1, kWolf, 5, 15, kRed);
  f.SetAI(AIOrder::Follow, Integer{2});
  f.DoSomething();
  EXPECT_EQ(f.Fraction, kBlue);

  // A master slot that is free gives no faction of 0.
  Reset();
  Monster& lost = Actor(3, kWolf, 5, 20, kRed);
  lost.SetAI(AIOrder::Follow, Integer{9});
  lost.DoSomething();
  EXPECT_EQ(lost.Fraction, kRed);
  EXPECT_EQ(lost.AI, AIOrder::Wander);
}

TEST_F(MonsterTurnTest, AnActionThatSpendsNothingIsCutOffAfterAThousand) {
  // The watcher hands the energy back after every action, as an action of
  // no cost would.
  Monster& m = Actor(1, kWolf, 5, 15, kRed, 5000);
  int watched = 0;
  // The hook runs after the action's cost is taken, so setting the energy here keeps the loop's
  // condition true for good. The limit of 1000 has to end the loop, and it clears the energy too:
  // it reads 0 afterwards although the last call of the hook had set 5000.
  g.combat.AfterMonsterAction = [&](const Monster&) {
    ++watched;
    m.Energy = 5000;
  };
  const auto draws = g.rng.Draws();
  m.DoSomething();
  EXPECT_EQ(watched, 1000);
  EXPECT_EQ(g.rng.Draws() - draws, 1000u);
  EXPECT_EQ(Count("|rBUG DETECTED!!! "), 1);
  EXPECT_EQ(m.Energy, 0);
}

TEST_F(MonsterTurnTest, AnUnknownActionIsReportedAndEndsTheTurn) {
  Monster& m = Actor(1, kWolf, 5, 15, kRed, 5000);
  m.AI = 0;  // no order: nothing in the decision changes the action
  // State 9 is not one the loop knows. The energy is cleared after the report, since 5000 left
  // untouched would bring the same report again and again.
  m.AIState = 9;
  m.DoSomething();
  EXPECT_EQ(Count("|rХерня какая-то творится!"), 1);
  EXPECT_EQ(m.Energy, 0);
  EXPECT_EQ(acted.size(), 1u);
}

TEST_F(MonsterTurnTest, AWalkToACellOffTheMapLeavesAWandererRestingThisTurn) {
  Monster& m = Actor(1, kWolf, 5, 15, kRed, 5000);
  m.AI = 0;
  m.AIState = AIStateCode::Walk;
  // The map is 40 columns wide, so 41 is just past it. The walk is given up for a new order,
  // wander with -1, but that order waits for the next turn: this one ends in a rest that spends
  // the energy.
  m.wX = 41;
  m.wY = 15;
  m.DoSomething();
  EXPECT_EQ(m.AI, AIOrder::Wander);
  EXPECT_EQ(m.AIO, AIOValue{Integer{-1}});
  EXPECT_EQ(m.AIState, AIStateCode::Rest);
  EXPECT_EQ(m.Energy, 0);
  EXPECT_EQ(acted.size(), 1u);

  // A mount copying such a walk from its rider rests too, instead of copying
  // it again after every free turn to the new order.
  Monster& rider = Actor(2, kWolf, 8, 15);
  Monster& horse = Actor(3, kHorse, 9, 15, kRed, 5000);
  Mount(2, 3);
  rider.AIState = AIStateCode::Walk;
  // No map here reaches column 200. The mount has energy for more than one action and copies its
  // rider's decision, so without the rest it could run into the limit of a thousand actions; the
  // last check finds no such report.
  rider.wX = 200;
  rider.wY = 15;
  acted.clear();
  horse.DoSomething();
  EXPECT_EQ(acted.size(), 1u);
  EXPECT_EQ(horse.Energy, 0);
  EXPECT_EQ(Count("BUG DETECTED"), 0);
}

// --- Foes ---------------------------------------------------------------

TEST_F(MonsterTurnTest, AFoesPriorityIsTwiceItsHitPointsOverTheRootOfItsDistance) {
  // The priority is 2 * HP / sqrt(distance): 10 HP at 4 cells give 20 / 2 = 10. Halves round to
  // the even number, so 1.5 and 2.5 both give 2. A paralysed foe counts half, the current target
  // double. The halving follows the rounding, in whole numbers: 3 HP at 16 give 2, then 1. A foe
  // must exceed the priority held, so 10 against 10 fails.
  const struct {
    const char* what;
    Integer hp, distance;
    bool paralysed, current;
    Integer wPBefore;
    Integer wP;  // after; 0 and no target when not taken
  } cases[] = {
      {"10 HP at 4", 10, 4, false, false, 0, 10},
      {"paralysed", 10, 4, true, false, 0, 5},
      {"the current target", 10, 4, false, true, 0, 20},
      {"the current target, paralysed", 10, 4, true, true, 0, 10},
      {"1 HP at 16: 0.5 rounds to 0 and is ignored", 1, 16, false, false, 0, 0},
      {"3 HP at 16: 1.5 rounds to 2", 3, 16, false, false, 0, 2},
      {"5 HP at 16: 2.5 rounds to 2", 5, 16, false, false, 0, 2},
      {"3 HP at 16 paralysed: 2 \\ 2", 3, 16, true, false, 0, 1},
      {"equal to the priority held: not taken", 10, 4, false, false, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Monster& m = Actor(1, kWolf, 2, 15);
    Monster& foe = Foe(2, static_cast<Integer>(2 + c.distance), 15, c.hp);
    if (c.paralysed) foe.GetEffect(kEffParalysed, 3);
    m.wP = c.wPBefore;
    if (c.current) {
      m.AIState = AIStateCode::Attack;
      m.wI = 2;
    }
    m.DoSomething();
    ASSERT_EQ(acted.size(), 1u);
    EXPECT_EQ(m.wP, c.wP);
    if (c.wP > 0) {
      EXPECT_EQ(m.AIState, AIStateCode::Attack);
      EXPECT_EQ(m.wI, 2);
      EXPECT_EQ(m.wX, foe.X);
      EXPECT_EQ(m.wY, foe.Y);
    } else {
      EXPECT_EQ(m.AIState, AIStateCode::Rest);
      EXPECT_EQ(m.wI, 0);
    }
  }
}

TEST_F(MonsterTurnTest, ThePlayerIsWeighedByTheirOwnHitPointsAndParalysis) {
  // The player is code -1 in the cell and in wI. The sum is the same as for a monster: 10 hit
  // points at 4 cells give 20 / 2 = 10, and 5 once paralysed.
  g.world.Cell(20, 15).Occupant = -1;
  g.player.HPMax(10);
  g.player.HP(10);
  g.content.RelationTable[kRed][1] = 1;
  Monster& m = Actor(1, kWolf, 16, 15);
  m.DoSomething();
  EXPECT_EQ(m.wI, -1);
  EXPECT_EQ(m.wP, 10);

  Monster& n = Actor(2, kWolf, 24, 15);
  g.player.GetEffect(kEffParalysed, 2);
  n.DoSomething();
  EXPECT_EQ(n.wI, -1);
  EXPECT_EQ(n.wP, 5);
}

TEST_F(MonsterTurnTest, OfEqualFoesTheFirstSeenWins) {
  // The disk lists the monster's own row from the left first.
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "slots swapped" : "slots in order");
    Reset();
    Monster& m = Actor(1, kWolf, 5, 15);
    // Both foes are 4 cells away with 10 hit points, so both have priority 10 and the second does
    // not exceed the first. Swapping the slot numbers shows that the order of cells decides, not
    // that of slots.
    Foe(swapped ? 3 : 2, 1, 15, 10);
    Foe(swapped ? 2 : 3, 9, 15, 10);
    m.DoSomething();
    EXPECT_EQ(m.wI, swapped ? 3 : 2);
    EXPECT_EQ(m.wX, 1);
    EXPECT_EQ(m.wP, 10);
  }
}

TEST_F(MonsterTurnTest, ATargetOutOfSightIsSoughtWhereLastSeenWithThreeQuartersOfTheBest) {
  const struct {
    const char* what;
    bool otherFoe;
    Integer wP;
  } cases[] = {
      {"another foe of priority 10 in sight", true, 7},
      {"no other foe", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Monster& m = Actor(1, kWolf, 5, 15);
    Foe(2, 9, 15, 10);
    // The wall hides the target at column 9 from the monster at column 5. The other foe, at
    // priority 10, cannot displace the 40 held, but the new priority is taken from it: three
    // quarters of 10 is 7.5, cut to 7. With nobody else in sight it falls to 0.
    g.world.Cell(7, 15).Terrain = kTerrainStoneWall;
    if (c.otherFoe) Foe(3, 5, 19, 10);  // priority 10, below the 40 held
    m.AIState = AIStateCode::Attack;
    m.wI = 2;
    m.wP = 40;
    m.wX = 9;
    m.wY = 15;
    m.DoSomething();
    EXPECT_EQ(m.AIState, AIStateCode::Seek);
    EXPECT_EQ(m.wP, c.wP);
    EXPECT_EQ(m.wI, 2);
    EXPECT_EQ(m.wX, 9);
    EXPECT_EQ(m.wY, 15);
  }

  // Arrived there, it rests.
  Reset();
  Monster& m = Actor(1, kWolf, 9, 15);
  m.AIState = AIStateCode::Seek;
  m.wX = 9;
  m.wY = 15;
  m.DoSomething();
  EXPECT_EQ(m.AIState, AIStateCode::Rest);
  EXPECT_EQ(m.Energy, 0);
}

TEST_F(MonsterTurnTest, AFriendOfAConvertingFactionWinsTheMonsterOverInListOrder) {
  auto& rel = g.content.RelationTable;
  // Relation 6 converts, 4 does not. Each friend is weighed with the faction held at that moment.
  // With green first, red turns green and then, by [green][gold], gold. With gold first, red and
  // gold are at 4 and nothing happens; green converts next, and gold is not looked at again.
  rel[kRed][kGreen] = 6;
  rel[kRed][kGold] = 4;
  rel[kGreen][kGold] = 6;
  const struct {
    const char* what;
    Integer greenX, goldX;
    Byte fraction;
  } cases[] = {
      {"green first, then gold through green", 7, 9, kGold},
      {"gold first: red does not convert to it", 9, 7, kGreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Monster& m = Actor(1, kWolf, 5, 15);
    Actor(2, kRat, c.greenX, 15, kGreen);
    Actor(3, kRat, c.goldX, 15, kGold);
    m.DoSomething();
    EXPECT_EQ(m.Fraction, c.fraction);
  }
}

TEST_F(MonsterTurnTest, ATargetThatJoinedATolerantOwnFactionIsLetBe) {
  // A relation above 2 to one's own faction is tolerant. At 3 the target, now red itself, is
  // dropped: wI and wP go to 0 and the goal becomes the monster's own cell.
  for (const Byte ownRelation : {Byte{3}, Byte{2}}) {
    SCOPED_TRACE(testing::Message() << "own relation " << int{ownRelation});
    Reset();
    g.content.RelationTable[kRed][kRed] = ownRelation;
    Monster& m = Actor(1, kWolf, 5, 15);
    Actor(2, kRat, 8, 15, kRed);
    m.AIState = AIStateCode::Attack;
    m.wI = 2;
    m.wP = 30;
    m.DoSomething();
    if (ownRelation > 2) {
      EXPECT_EQ(m.AIState, AIStateCode::Rest);
      EXPECT_EQ(m.wI, 0);
      EXPECT_EQ(m.wP, 0);
      EXPECT_EQ(m.wX, 5);
      EXPECT_EQ(m.wY, 15);
    } else {
      EXPECT_EQ(m.AIState, AIStateCode::Attack);  // 2 is hostile: still a foe
      EXPECT_EQ(m.wI, 2);
    }
  }
}

// --- Mounts -------------------------------------------------------------

TEST_F(MonsterTurnTest, TheMountSearchTakesTheLastRightKindInSight) {
  auto& kinds = g.content.MonsterKinds.kinds;
  // A mount has the fixed priority 150 and is taken while the priority held is no more than that.
  // Later finds replace earlier ones, which picks slot 3. The foe with 400 hit points at 4 cells
  // has 800 / 2 = 400 and beats the mount. Kind 200 is not in the table, so its other kind must
  // not be looked up.
  const struct {
    const char* what;
    Integer mountKind, altKind;
    Integer wPBefore;
    bool bigFoe;
    Integer chosen;  // 0: none
  } cases[] = {
      {"two horses: the later in the list", kHorse, 0, 0, false, 3},
      {"the mount kind's other kind counts too", kRat, kHorse, 0, false, 3},
      {"150 held still passes", kHorse, 0, 150, false, 3},
      {"151 held: no mount", kHorse, 0, 151, false, 0},
      {"a mount kind outside the table: none", 200, 0, 0, false, 0},
      {"a foe above 150 wins in the same decision", kHorse, 0, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    kinds[kWolf].MountKind = c.mountKind;
    kinds[kRat].AltKind = c.altKind;
    Monster& m = Actor(1, kWolf, 5, 15);
    Actor(2, kHorse, 5, 18);  // row +3 comes before row -3
    Actor(3, kHorse, 5, 12);
    if (c.bigFoe) Foe(4, 9, 15, 400);  // priority 400
    m.wP = c.wPBefore;
    m.DoSomething();
    if (c.chosen > 0) {
      EXPECT_EQ(m.AIState, AIStateCode::Mount);
      EXPECT_EQ(m.wI, c.chosen);
      EXPECT_EQ(m.wX, 5);
      EXPECT_EQ(m.wY, 12);
      EXPECT_EQ(m.wP, 150);
    } else if (c.bigFoe) {
      EXPECT_EQ(m.AIState, AIStateCode::Attack);
      EXPECT_EQ(m.wI, 4);
    } else {
      EXPECT_EQ(m.AIState, AIStateCode::Rest);
    }
  }
  kinds[kWolf].MountKind = 0;
  kinds[kRat].AltKind = 0;
}

TEST_F(MonsterTurnTest, MountingLinksThePairPutsTheRiderOnTheMountsCellAndCosts2000Each) {
  g.content.MonsterKinds.kinds[kWolf].MountKind = kHorse;
  AllInView();
  // 2599 - 2000 = 599, one short of 600, so the rider stops after mounting. The horse pays as
  // well, 1000 - 2000 = -1000, although it is the rider's turn. It starts out in the hostile
  // faction and takes the rider's.
  Monster& rider = Actor(1, kWolf, 5, 15, kRed, 2599);
  Monster& horse = Actor(2, kHorse, 6, 16, kBlue, 1000);
  rider.DoSomething();
  ASSERT_EQ(acted.size(), 1u);
  EXPECT_EQ(Count("Волк оседлал коня."), 1);
  // The link is signed: a rider holds its mount's slot as a positive number, 2, and the mount its
  // rider's as a negative one, -1.
  EXPECT_EQ(rider.Ride, 2);
  EXPECT_EQ(horse.Ride, -1);
  EXPECT_EQ(horse.Fraction, kRed);
  EXPECT_EQ(g.world.Cell(5, 15).Occupant, 0);
  EXPECT_EQ(g.world.Cell(6, 16).Occupant, 1);
  EXPECT_EQ(rider.X, 6);
  EXPECT_EQ(rider.Y, 16);
  EXPECT_EQ(horse.X, 6);
  EXPECT_EQ(horse.Y, 16);
  EXPECT_EQ(rider.Energy, 599);
  EXPECT_EQ(horse.Energy, -1000);
  EXPECT_EQ(rider.AIState, AIStateCode::Loiter);

  // From then on the mount does what the rider decided.
  rider.AIState = AIStateCode::Rest;
  rider.wI = 7;
  rider.wP = 33;
  horse.Energy = 600;
  horse.DoSomething();
  EXPECT_EQ(horse.AIState, AIStateCode::Rest);
  EXPECT_EQ(horse.wI, 7);
  EXPECT_EQ(horse.wP, 33);
  EXPECT_EQ(horse.Energy, 0);
}

TEST_F(MonsterTurnTest, AChoiceOfMountThatNoLongerHoldsMountsNothing) {
  // Each case reaches the mounting step by a copied decision (a follower
  // copies its master, a mount its rider) or with the rider already riding.
  enum Setup { kAlreadyRiding, kMountRidden, kMountMoved, kMountGone, kMountCopiesRider };
  // Each case must end in one rest that spends the energy, with no message and both Ride links as
  // before. Refusing without a cost would let the same attempt come round again.
  const struct {
    const char* what;
    Setup setup;
  } cases[] = {
      {"the rider rides already", kAlreadyRiding},
      {"the mount carries someone", kMountRidden},
      {"the mount is not where the choice saw it", kMountMoved},
      {"the mount's slot is free", kMountGone},
      {"a mount copying its rider's choice", kMountCopiesRider},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    AllInView();
    Monster* actor = nullptr;
    Monster& horse = Actor(3, kHorse, 6, 16);
    if (c.setup == kAlreadyRiding) {
      actor = &Actor(1, kWolf, 5, 15);
      Actor(2, kHorse, 4, 15);
      Mount(1, 2);
      actor->AIState = AIStateCode::Mount;
      actor->wI = 3;
    } else if (c.setup == kMountCopiesRider) {
      Monster& rider = Actor(4, kWolf, 5, 15);
      actor = &Actor(2, kHorse, 5, 14);
      Mount(4, 2);
      rider.AIState = AIStateCode::Mount;
      rider.wI = 3;
      rider.wX = 6;
      rider.wY = 16;
    } else {
      // The actor stands 2.24 cells from this master, within the 3 at which a follower copies the
      // decision, so the choice reaches it without a search of its own.
      Monster& master = Actor(5, kOgre, 7, 15);
      master.AIState = AIStateCode::Mount;
      master.wI = 3;
      master.wX = 6;
      master.wY = 16;
      if (c.setup == kMountRidden) {
        Actor(4, kWolf, 6, 17);
        Mount(4, 3);  // now at (6, 17)
        // Mounting took the horse to its rider's cell. The choice follows it there, so that it
        // fails because the horse is ridden and not because it has moved.
        master.wY = 17;
      } else if (c.setup == kMountMoved) {
        Teleport(horse, 7, 17);
      } else {
        horse.Destroy();
        // Destroy makes those who had chosen the slot forget it, the master too. The choice is
        // written back so that the follower can still copy one that names an empty slot.
        master.wI = 3;
        master.AIState = AIStateCode::Mount;
      }
      actor = &Actor(1, kWolf, 5, 16);
      actor->SetAI(AIOrder::Follow, Integer{5});
    }
    const Integer rideBefore = actor->Ride;
    const Integer horseRide = horse.Ride;
    actor->DoSomething();
    EXPECT_EQ(Count("оседлал"), 0);
    EXPECT_EQ(actor->Ride, rideBefore);
    EXPECT_EQ(horse.Ride, horseRide);
    EXPECT_EQ(actor->AIState, AIStateCode::Rest);
    EXPECT_EQ(actor->Energy, 0);
    EXPECT_EQ(acted.size(), 1u);
  }
}

// --- Standing orders ---------------------------------------------------

TEST_F(MonsterTurnTest, ARouteRestsAtItsLastWaypointAndAPatrolStartsAgain) {
  for (const Byte order : {AIOrder::Route, AIOrder::Patrol}) {
    SCOPED_TRACE(order == AIOrder::Route ? "route" : "patrol");
    Reset();
    Monster& m = Actor(1, kWolf, 4, 4);
    m.SetAI(order, AIOListOf({4, 4, 10, 5}));
    m.DoSomething();  // at the first waypoint: on to the second
    EXPECT_EQ(m.AIState, AIStateCode::Walk);
    EXPECT_EQ(m.wX, 10);
    EXPECT_EQ(m.wY, 5);

    m.Energy = 600;
    m.DoSomething();  // not there yet: still walking
    EXPECT_EQ(m.AIState, AIStateCode::Walk);
    EXPECT_EQ(m.wX, 10);

    // Put straight onto the last waypoint, the route has nowhere further to go, while the patrol
    // wraps to the first pair, (4, 4).
    Teleport(m, 10, 5);
    m.Energy = 600;
    m.DoSomething();
    if (order == AIOrder::Route) {
      EXPECT_EQ(m.AIState, AIStateCode::Rest);
      EXPECT_EQ(m.Energy, 0);
    } else {
      EXPECT_EQ(m.AIState, AIStateCode::Walk);
      EXPECT_EQ(m.wX, 4);
      EXPECT_EQ(m.wY, 4);
    }
    EXPECT_EQ(m.wP, 0);
  }
}

TEST_F(MonsterTurnTest, AFollowerLoitersWithinThreeAndWalksToItsMasterBeyond) {
  // The argument -1 stands for the player, at (20, 15): column 17 is 3 cells away and column 16 is
  // 4. The old priority of 12 is cleared in both cases.
  const struct {
    const char* what;
    Integer x;
    Byte state;
  } cases[] = {
      {"at 3", 17, AIStateCode::Loiter},
      {"at 4", 16, AIStateCode::Walk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Monster& m = Actor(1, kWolf, c.x, 15);
    m.SetAI(AIOrder::Follow, Integer{-1});
    m.wP = 12;
    m.DoSomething();
    EXPECT_EQ(m.AIState, c.state);
    EXPECT_EQ(m.wP, 0);
    if (c.state == AIStateCode::Walk) {
      EXPECT_EQ(m.wX, 20);
      EXPECT_EQ(m.wY, 15);
    }
  }

  // A monster master near by: its decision is copied.
  Reset();
  Monster& master = Actor(2, kOgre, 8, 15);
  master.AIState = AIStateCode::Seek;
  master.wX = 30;
  master.wY = 3;
  master.wI = 44;
  master.wP = 9;
  Monster& m = Actor(1, kWolf, 6, 15);
  m.SetAI(AIOrder::Follow, Integer{2});
  m.DoSomething();
  EXPECT_EQ(m.AIState, AIStateCode::Seek);
  EXPECT_EQ(m.wX, 30);
  EXPECT_EQ(m.wY, 3);
  EXPECT_EQ(m.wI, 44);
  EXPECT_EQ(m.wP, 9);
}

TEST_F(MonsterTurnTest, AnEscortMakesForItsPointWhileThePlayerIsNear) {
  // The escort's point lies in column 74, beyond the usual 40 columns. The loop frees the slots
  // itself for the same reason, since Reset would bring the narrow map back.
  g.world.Allocate(80, 30, kTerrainStoneFloor);
  // The argument is a leader, here the player, and a point. From (24, 17) the distance is sqrt(16
  // + 4) = 4.47, from (24, 18) sqrt(16 + 9) = 5: under 5 the escort goes ahead, at 5 it turns
  // back.
  const struct {
    const char* what;
    Integer x, y;
    Byte wX, wY;
  } cases[] = {
      {"4.47 from the player: on to the point", 24, 17, 74, 1},
      {"5 from the player: back to the player", 24, 18, 20, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s = 1; s <= kMonsterSlots; ++s) Slot(s).Destroy();
    Monster& m = Actor(1, kWolf, c.x, c.y);
    m.SetAI(AIOrder::Escort, AIOListOf({-1, 74, 1}));
    m.DoSomething();
    EXPECT_EQ(m.AIState, AIStateCode::Walk);
    EXPECT_EQ(m.wX, c.wX);
    EXPECT_EQ(m.wY, c.wY);
  }

  // A leader that is gone leaves a resting wanderer.
  Monster& m = Actor(2, kWolf, 30, 20);
  m.SetAI(AIOrder::Escort, AIOListOf({9, 74, 1}));
  m.DoSomething();
  EXPECT_EQ(m.AI, AIOrder::Wander);
  EXPECT_EQ(m.AIO, AIOValue{Integer{1}});
  EXPECT_EQ(m.AIState, AIStateCode::Rest);
}

TEST_F(MonsterTurnTest, AGuardKeepsWithinTheRoundedRadiusOfItsArea) {
  // The area is a centre, (10, 10), and a radius of 2. The distance is rounded before it is
  // compared: sqrt(5) = 2.24 becomes 2, sqrt(8) = 2.83 becomes 3, and the guard outside walks to
  // the centre.
  const struct {
    const char* what;
    Integer x, y;
    Byte state;
  } cases[] = {
      {"2.24 rounds to 2: inside", 12, 11, AIStateCode::Loiter},
      {"2.83 rounds to 3: outside", 12, 12, AIStateCode::Walk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Monster& m = Actor(1, kWolf, c.x, c.y);
    m.SetAI(AIOrder::Guard, AIOListOf({10, 10, 2}));
    m.DoSomething();
    EXPECT_EQ(m.AIState, c.state);
    if (c.state == AIStateCode::Walk) {
      EXPECT_EQ(m.wX, 10);
      EXPECT_EQ(m.wY, 10);
    }
  }
}

TEST_F(MonsterTurnTest, AWandererPicksACellItCanCrossOrRestsWhenThereIsNone) {
  // Inside the border only a pond; the wanderer stands on the border.
  const struct {
    const char* what;
    Integer kind;
    bool finds;
  } cases[] = {
      {"keeps off light terrain: no cell", kWolf, false},
      {"trait 4 crosses it", kGolem, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // Columns and rows count from 0 here: the pond is at (1, 1), the wanderer at (4, 2) in the
    // last column. The golem is left with one cell to pick, so its goal is certain; for the wolf
    // the search has to end without a result.
    test::LoadAsciiMap(g.world, {"#####", "#~###", "####.", "#####"});
    Monster& m = Actor(1, c.kind, 4, 2);
    m.SetAI(AIOrder::Wander, Integer{-1});
    m.AIState = AIStateCode::Rest;
    m.wP = 5;
    m.DoSomething();
    EXPECT_EQ(m.wP, 0);
    if (c.finds) {
      EXPECT_EQ(m.wX, 1);
      EXPECT_EQ(m.wY, 1);
    } else {
      EXPECT_EQ(m.AIState, AIStateCode::Rest);
      EXPECT_EQ(m.Energy, 0);
    }
  }
}

TEST_F(MonsterTurnTest, AnOrderArgumentOfTheWrongShapeReadsAsStay) {
  AIOList withHole;
  withHole.Items = {Integer{4}, AIOScalar{}, Integer{10}, Integer{5}};
  // A malformed argument means rest with the order kept, unlike an empty slot, which makes a
  // wanderer. 300 does not fit the one byte of wX or wY. As leaders 0, -2, 121 and 200 are
  // refused, while -1 is the player and valid, but not wrapped in a list.
  const struct {
    const char* what;
    Byte order;
    AIOValue aio;
  } cases[] = {
      {"a route of odd length", AIOrder::Route, AIOListOf({4, 4, 10})},
      {"a patrol with an empty element", AIOrder::Patrol, withHole},
      {"a route off every map", AIOrder::Route, AIOListOf({4, 300, 10, 5})},
      {"a route that is a number", AIOrder::Route, Integer{3}},
      {"an empty route", AIOrder::Route, AIOListOf({})},
      {"a master that is a list", AIOrder::Follow, AIOListOf({-1})},
      {"master 121", AIOrder::Follow, Integer{121}},
      {"master 0", AIOrder::Follow, Integer{0}},
      {"master -2", AIOrder::Follow, Long{-2}},
      {"no master at all", AIOrder::Follow, AIOValue{}},
      {"an area of two", AIOrder::Guard, AIOListOf({10, 10})},
      {"an area that is a number", AIOrder::Guard, Integer{10}},
      {"an escort of two", AIOrder::Escort, AIOListOf({-1, 74})},
      {"escort leader 200", AIOrder::Escort, AIOListOf({200, 10, 10})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Monster& m = Actor(1, kWolf, 12, 12);
    m.SetAI(c.order, c.aio);
    m.AIState = AIStateCode::Walk;
    m.wX = 30;
    m.wY = 3;
    m.wP = 9;
    m.DoSomething();
    EXPECT_EQ(m.AIState, AIStateCode::Rest);
    EXPECT_EQ(m.wP, 0);
    EXPECT_EQ(m.Energy, 0);
    EXPECT_EQ(m.X, 12);
    EXPECT_EQ(m.AI, c.order);
  }

  // A route whose step runs past a list shortened under it.
  Reset();
  Monster& m = Actor(1, kWolf, 4, 4);
  m.SetAI(AIOrder::Route, AIOListOf({4, 4, 10, 5}));
  m.DoSomething();  // the step is now at (10, 5)
  // The list is replaced without giving the order anew, so the step still points at the second
  // pair. It must be checked against the new length, or it would read past the two elements.
  m.AIO = AIOListOf({4, 4});
  m.Energy = 600;
  m.DoSomething();
  EXPECT_EQ(m.AIState, AIStateCode::Rest);
}

// --- Freed slots --------------------------------------------------------

TEST_F(MonsterTurnTest, AFreedSlotIsForgottenByItsHuntersFollowersAndEscorts) {
  // Slot 5 is held on to in several ways: as target, as mount to be, as master, as leader and as a
  // target already out of sight. Slot 7 refers to slot 6 and must come through untouched.
  Monster& gone = Actor(5, kRat, 20, 20, kBlue);
  Monster& hunter = Actor(1, kWolf, 2, 2);
  hunter.AIState = AIStateCode::Attack;
  hunter.wI = 5;
  hunter.wP = 30;
  hunter.wX = 20;
  hunter.wY = 20;
  Monster& rider = Actor(2, kWolf, 3, 2);
  rider.AIState = AIStateCode::Mount;
  rider.wI = 5;
  rider.wP = 150;
  Monster& follower = Actor(3, kWolf, 4, 2);
  follower.SetAI(AIOrder::Follow, Integer{5});
  follower.AIState = AIStateCode::Loiter;
  follower.wP = 4;
  Monster& escort = Actor(4, kWolf, 5, 2);
  escort.SetAI(AIOrder::Escort, AIOListOf({5, 10, 10}));
  escort.AIState = AIStateCode::Walk;
  Monster& seeker = Actor(6, kWolf, 6, 2);
  seeker.AIState = AIStateCode::Seek;
  seeker.wI = 5;
  seeker.wP = 11;
  Monster& other = Actor(7, kWolf, 7, 2);
  other.SetAI(AIOrder::Follow, Integer{6});
  other.AIState = AIStateCode::Attack;
  other.wI = 6;
  other.wP = 8;

  gone.Destroy();

  // The hunter loses its target but keeps its goal, so it still goes to look at (20, 20). A mount
  // that is gone leaves nothing to look for, and the rider rests.
  EXPECT_EQ(hunter.AIState, AIStateCode::Seek);
  EXPECT_EQ(hunter.wI, 0);
  EXPECT_EQ(hunter.wP, 0);
  EXPECT_EQ(hunter.wX, 20);  // where it was last seen
  EXPECT_EQ(rider.AIState, AIStateCode::Rest);
  EXPECT_EQ(rider.wI, 0);
  EXPECT_EQ(rider.wP, 0);
  for (Monster* m : {&follower, &escort}) {
    EXPECT_EQ(m->AI, AIOrder::Wander);
    EXPECT_EQ(m->AIO, AIOValue{Integer{1}});
    EXPECT_EQ(m->AIState, AIStateCode::Rest);
    EXPECT_EQ(m->wP, 0);
  }
  EXPECT_EQ(seeker.AIState, AIStateCode::Seek);
  EXPECT_EQ(seeker.wI, 0);
  EXPECT_EQ(other.AI, AIOrder::Follow);  // names another slot
  EXPECT_EQ(other.wI, 6);
  EXPECT_EQ(other.wP, 8);

  // Whoever takes the slot next is nobody's target.
  Actor(5, kRat, 20, 20, kBlue);
  // A leftover 5 in some wI would now point at the newcomer, which has the same number but is
  // another monster.
  for (int s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = Slot(s);
    if (m.Tip == 0 || s == 5) continue;
    EXPECT_NE(m.wI, 5) << "slot " << s;
  }
}

}  // namespace
}  // namespace mv
