// How a monster stands toward the occupant of a cell it wants to enter.
#include "world/attitude.h"

#include <gtest/gtest.h>

#include "core/game.h"
#include "support/monster_game.h"

namespace mv {
namespace {

using test::kGolem;
using test::kHorse;
using test::kOgre;
using test::kRat;
using test::kWolf;

constexpr Integer kGiant = 6;  // size 7
constexpr Byte kA = 2;
constexpr Byte kB = 3;
constexpr Byte kC = 4;

// Sets up relations indexed by the mover's faction first, then the occupant's. Index 1 is the
// player's side.
struct AttitudeTest : test::MonsterGame {
  void SetUp() override {
    MonsterGame::SetUp();
    g.content.MonsterKinds.kinds[kGiant].Size = 7;
    auto& rel = g.content.RelationTable;
    // Members of one faction are friends, so rows that use the same faction twice vary only in
    // size.
    for (Byte f : {kA, kB, kC}) rel[f][f] = 4;
    rel[kA][kB] = 4;
    rel[kB][kA] = 1;  // B hates A, A does not mind B
    // A 3 must act like a 4 here: wolf A beside rat C still gets attitude 3, decided by size.
    rel[kA][kC] = 3;
    rel[kA][1] = 4;
    // A 2 already counts as hostile, so a wolf of B gets attitude 1 toward the player.
    rel[kB][1] = 2;
  }
};

TEST_F(AttitudeTest, CodesAndMoversThatNameNoCreature) {
  // Slots 1 and 2 are the only ones the test fills; 9 and 50 stand for free slots.
  Place(1, kWolf, 3, 3, kA);
  Place(2, kRat, 4, 3, kA);
  const struct {
    const char* what;
    // Code 0 answers 3 before the mover is looked at: mover 50 gets 3 for an empty cell but 0 for
    // code 2.
    Integer ind, code, attitude;
  } cases[] = {
      {"an empty cell, whoever asks", 1, 0, 3},
      {"an empty cell for no slot", 0, 0, 3},
      {"an empty cell for a free slot", 50, 0, 3},
      {"a slot past the table", 121, 2, 0},
      {"no mover", 0, 2, 0},
      {"a negative mover", -3, 2, 0},
      {"a free mover", 50, 2, 0},
      {"a free slot in the cell", 1, 9, 0},
      {"codes past the slots", 1, 121, 0},
      {"", 1, 160, 0},
      {"two monsters", 1, 2 + 160 * 3, 0},
      {"the player with a monster", 1, -12, 0},
      {"below the player's code", 1, -2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MonsterAttitude(g, c.ind, c.code), c.attitude);
  }
}

// Room is checked first, then hostility, then the size pairing. Horse B beside horse A is hostile,
// yet 6 + 6 gives 0, while ogre and horse, 5 + 6, give 2.
TEST_F(AttitudeTest, SizesAndTheMoversOwnRelationDecide) {
  const struct {
    const char* what;
    Integer mover;
    Byte moverFaction;
    Integer other;  // -1 the player
    Byte otherFaction;
    Integer attitude;
  } cases[] = {
      {"two small ones", kWolf, kA, kRat, kA, 3},
      {"a small mover beside a big one", kRat, kA, kOgre, kA, 4},
      {"a big mover beside a small one", kOgre, kA, kRat, kA, 3},
      {"two big ones", kGolem, kA, kOgre, kA, 2},
      {"sizes 5 and 6 still fit", kOgre, kA, kHorse, kA, 2},
      {"sizes 6 and 6 do not", kHorse, kA, kHorse, kA, 0},
      {"no room comes before hostility", kHorse, kB, kHorse, kA, 0},
      {"the mover's own hatred", kWolf, kB, kRat, kA, 1},
      {"the other's hatred does not count", kWolf, kA, kRat, kB, 3},
      {"neutral is no foe", kWolf, kA, kRat, kC, 3},
      {"a small friend of the player", kWolf, kA, -1, 1, 4},
      {"a big friend of the player", kGolem, kA, -1, 1, 2},
      {"a foe of the player", kWolf, kB, -1, 1, 1},
      {"size 6 beside the player", kHorse, kA, -1, 1, 2},
      {"size 7 never shares the player's cell", kGiant, kA, -1, 1, 0},
      {"even as a foe", kGiant, kB, -1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Place(7, c.mover, 3, 3, c.moverFaction);
    // Stays -1 for the player rows, whose otherFaction is never read.
    Integer code = -1;
    if (c.other > 0) {
      Place(8, c.other, 4, 3, c.otherFaction);
      code = 8;
    }
    EXPECT_EQ(MonsterAttitude(g, 7, code), c.attitude);
    // Both slots are emptied so no row sees the last one's creatures; after a player row slot 8
    // was already empty.
    Slot(7).Destroy();
    Slot(8).Destroy();
  }
}

}  // namespace
}  // namespace mv
