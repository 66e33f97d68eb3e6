// The fire cloud and the roots: their pulses through the level queue, the
// cells they show on, who they strike or hold, and records from a save with
// a centre off the map or a radius out of range.
#include "effects/clouds.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/text.h"
#include "player/player.h"
#include "support/monster_game.h"

namespace mv {
namespace {

constexpr Integer kHaze = 128;
constexpr Integer kRoots = 132;

struct CloudPulses : test::MonsterGame {
  void SetUp() override {
    MonsterGame::SetUp();
    for (MapCell& c : g.world.MapCells) c.Flags = 0;  // all in view
    g.player.HPMax(500);
  }
  Monster& Tough(int s, Integer x, Integer y) {
    test::MonsterFields f;
    f.Tip = test::kOgre;
    f.X = x;
    f.Y = y;
    f.Fraction = test::kHostileFaction;
    f.HPNow = f.HPMaxValue = 1000;
    return Place(s, f);
  }
  const TimedEvent* Record(const char* name) {
    const Integer k = FindEvent(g, name, g.core.LevelEvents.UBound() >= 1 ? g.core.LevelEvents[1].Owner : 0, 1,
                                kLevelQueue, kAnyEventArg);
    return k == 0 ? nullptr : &g.core.LevelEvents[k];
  }
  Integer Overlay(int x, int y) { return g.world.Cell(x, y).Overlay; }
  // Cells of the map showing `tile`.
  int Showing(Integer tile) {
    int n = 0;
    for (const MapCell& c : g.world.MapCells) n += c.Overlay == tile ? 1 : 0;
    return n;
  }
};

TEST_F(CloudPulses, AHazeArmedWithNoPulsesLeftBurnsOnceAndEndsAtOnce) {
  Tough(2, 8, 8);  // the centre burns too
  Tough(3, 9, 9);
  Tough(4, 12, 8);  // out of the radius
  AddEvent(g, "FieryHaze", 1, 0, 1, 8 * 100 + 8, 10, kLevelQueue);
  FireEvents(g, 1);
  EXPECT_EQ(g.core.LevelEvents.UBound(), 0);
  EXPECT_LT(Slot(2).HP(), 1000);
  EXPECT_LT(Slot(3).HP(), 1000);
  EXPECT_EQ(Slot(4).HP(), 1000);
  EXPECT_EQ(Showing(kHaze), 0);
  const WeaponSlot& w = g.player.Weapon.Slot(3);
  EXPECT_EQ(w.Tipe, 6);
  EXPECT_EQ(w.SubTipe, 5);
  EXPECT_EQ(w.DMin[0], 10);
  EXPECT_EQ(w.DMax[0], 20);
  EXPECT_EQ(w.DType[0], 5);
  EXPECT_EQ(w.Flags, 16);
  EXPECT_EQ(w.CritRate, 10);
}

TEST_F(CloudPulses, AHazeStrikesOnceMoreThanItsPulsesTenTicksApart) {
  Tough(2, 8, 8);
  g.world.Cell(9, 8).Flags = kCellOutOfView;
  AddEvent(g, "FieryHaze", 1, 2, 1, 8 * 100 + 8, 10, kLevelQueue);
  Integer hp = 1000;
  for (int pulse = 0; pulse < 3; ++pulse) {
    SCOPED_TRACE(pulse);
    FireEvents(g, pulse == 0 ? 1 : 10);
    EXPECT_LT(Slot(2).HP(), hp);
    hp = Slot(2).HP();
    const TimedEvent* e = Record("FieryHaze");
    if (pulse < 2) {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->Owner, 1 - pulse);
      EXPECT_EQ(e->Time, 10);
      EXPECT_EQ(Overlay(8, 8), kHaze);
      EXPECT_EQ(Overlay(9, 8), 0) << "out of view";
      EXPECT_EQ(Showing(kHaze), 8);  // the nine cells of radius 1 but the unseen one
    } else {
      EXPECT_EQ(e, nullptr);
      EXPECT_EQ(Showing(kHaze), 0);
    }
  }
  FireEvents(g, 10);
  EXPECT_EQ(Slot(2).HP(), hp) << "no strike after its end";
}

TEST_F(CloudPulses, RootsHoldForAQuarterOfThePulsesLeftAndOnlyShowBelowFour) {
  struct Case {
    Integer pulses;
    Integer held;  // the monster's and the player's roots afterwards
  };
  // Strength 99 wins the contest; argument 3: held 3 x 100 + the quarter.
  for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 301}, Case{9, 302}}) {
    SCOPED_TRACE(c.pulses);
    g.core.LevelEvents.items.resize(1);
    for (int s : {2, 3, 5}) Slot(s).GetEffect(EffectId::EffEntangled, IntegerOf(-Long{Slot(s).GetEffect(EffectId::EffEntangled)}));
    if (Slot(2).Tip == 0) {
      Tough(2, 21, 15);
      Tough(3, 22, 16);
      Tough(5, 25, 25);
      // A pair on (22, 16); the player shares (20, 15) with slot 2's twin.
      Slot(5).X = 22;
      Slot(5).Y = 16;
      g.world.Cell(25, 25).Occupant = 0;
      g.world.Cell(22, 16).Occupant = 3 + 160 * 5;
      Slot(2).X = 20;
      g.world.Cell(21, 15).Occupant = 0;
      g.world.Cell(20, 15).Occupant = -(2 + 10);
    }
    g.player.GetEffect(EffectId::EffEntangled, IntegerOf(-Long{g.player.GetEffect(EffectId::EffEntangled)}));
    AddEvent(g, "Ent", 1, c.pulses, 2, 20 * 100 + 15, 9903, kLevelQueue);
    FireEvents(g, 1);
    const TimedEvent* e = Record("Ent");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Owner, c.pulses - 1);
    EXPECT_EQ(e->Time, 10);
    EXPECT_EQ(Overlay(22, 14), kRoots);
    for (int s : {2, 3, 5}) EXPECT_EQ(Slot(s).GetEffect(EffectId::EffEntangled), c.held) << s;
    EXPECT_EQ(g.player.GetEffect(EffectId::EffEntangled), c.held);
  }
}

TEST_F(CloudPulses, RootsAtTheirEndClearEveryCellTheyShowedOn) {
  AddEvent(g, "Ent", 1, 1, 2, 8 * 100 + 8, 0, kLevelQueue);
  FireEvents(g, 1);
  EXPECT_EQ(Showing(kRoots), 21);  // the disk of radius 2: 5 x 5 but the corners
  FireEvents(g, 10);
  EXPECT_EQ(Record("Ent"), nullptr);
  EXPECT_EQ(Showing(kRoots), 0);
}

TEST_F(CloudPulses, ACentreOffTheMapActsOnItsCellsOnItAndRadiiStayWithinTwenty) {
  struct Case {
    const char* what;
    Integer radius;
    Integer centre;
    int shown;
  };
  const Case cases[] = {
      // (42, 5), radius 2: the cells of column 40 within 2 of it.
      {"right of the map", 2, 42 * 100 + 5, 3},
      {"a negative centre", 1, -205, 0},
      {"a radius beyond 20 counts 20", 25, 20 * 100 + 5, -1},
      {"a negative radius counts 0", -3, 8 * 100 + 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.core.LevelEvents.items.resize(1);
    for (MapCell& cell : g.world.MapCells) cell.Overlay = 0;
    AddEvent(g, "Ent", 1, 1, c.radius, c.centre, 0, kLevelQueue);
    FireEvents(g, 1);
    if (c.shown >= 0) {
      EXPECT_EQ(Showing(kRoots), c.shown);
    } else {
      EXPECT_EQ(Overlay(20, 25), kRoots);
      EXPECT_EQ(Overlay(20, 26), 0);
    }
  }
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// Records from a save: a countdown at or below 0 (the lowest one too) ends
// the cloud at its first firing and never wraps into more pulses; a haze
// there still burns once, the roots hold nobody.
TEST_F(CloudPulses, ALoadedCountdownBelowOneEndsTheCloudAtOnce) {
  for (const char* name : {"FieryHaze", "Ent"}) {
    for (const Integer pulses : {Integer{0}, Integer{-1}, Integer{-32768}}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(pulses));
      g.core.LevelEvents.items.resize(1);
      Monster& m = Tough(2, 8, 8);
      AddEvent(g, name, 1, pulses, 1, 8 * 100 + 8, 9905, kLevelQueue);
      FireEvents(g, 1);
      EXPECT_EQ(g.core.LevelEvents.UBound(), 0);
      EXPECT_EQ(Showing(kHaze) + Showing(kRoots), 0);
      EXPECT_EQ(m.GetEffect(EffectId::EffEntangled), 0);
      EXPECT_EQ(m.HP() < 1000, std::string(name) == "FieryHaze");
      m.Destroy();
      g.world.Cell(8, 8).Occupant = 0;
    }
  }
}

// Two creatures on one cell of the haze both burn.
TEST_F(CloudPulses, AHazeBurnsBothCreaturesOfASharedCell) {
  Tough(2, 8, 8);
  Tough(3, 30, 20);
  g.world.Cell(30, 20).Occupant = 0;
  Slot(3).X = 8;
  Slot(3).Y = 8;
  g.world.Cell(8, 8).Occupant = 2 + 160 * 3;
  AddEvent(g, "FieryHaze", 1, 0, 1, 8 * 100 + 8, 10, kLevelQueue);
  FireEvents(g, 1);
  EXPECT_LT(Slot(2).HP(), 1000);
  EXPECT_LT(Slot(3).HP(), 1000);
}

}  // namespace
}  // namespace mv
