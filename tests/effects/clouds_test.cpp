// The stench cloud: its pulses through the level queue, who breathes it and
// who is spared, what it shows and what it leaves behind.
#include "effects/clouds.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/monster_game.h"

namespace mv {
namespace {

constexpr Integer kStinker = 7;   // a kind with the stench trait
constexpr Integer kOwnStench = 106;

struct StinkTest : test::MonsterGame {
  void SetUp() override {
    MonsterGame::SetUp();
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.resize(kOwnStench + 1);
    kinds[kStinker].Names = {"скунс", "скунса", "скунсу", "скунсом", "скунсе"};
    kinds[kStinker].TraitBits = 65536;
    kinds[kOwnStench].Names = {"гнилец", "гнильца", "гнильцу", "гнильцом", "гнильце"};
    for (MapCell& c : g.world.MapCells) c.Flags = 0;  // all in view
  }
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }
  Integer Poison(Integer slot) { return Slot(static_cast<int>(slot)).GetEffect(15); }
  Integer Confusion(Integer slot) { return Slot(static_cast<int>(slot)).GetEffect(23); }
  // The confusion's length: the time left on its end-of-effect record.
  Long ConfusionTime(Integer slot) {
    const Integer k = FindEvent(g, "PutEffect", slot, 1, kLevelQueue, 23);
    return k == 0 ? Long{-1} : g.core.LevelEvents[k].Time;
  }
  // The cloud's own record, or nullptr.
  const TimedEvent* Cloud() {
    const EventQueue& q = g.core.LevelEvents;
    for (int k = 1; k <= q.UBound(); ++k)
      if (text::TrimRight(q[k].Name) == "Stink") return &q[k];
    return nullptr;
  }
  Integer OverlayAt(Integer x, Integer y) { return g.world.Cell(x, y).Overlay; }
};

// A cloud around (21, 15): the player beside an ogre at (20, 15), a pair at
// (22, 16), the stinking creature itself and one of the kind that lives in
// its own stench, and a golem on an unseen cell.
TEST_F(StinkTest, OnePulsePoisonsAndConfusesEveryoneInItButTheStinkers) {
  Place(2, test::kOgre, 21, 15);
  Place(3, test::kWolf, 20, 15);
  g.world.Cell(20, 15).Occupant = -(3 + 10);  // the player shares the wolf's cell
  Place(4, test::kRat, 22, 16);
  Place(5, test::kRat, 25, 25);
  Slot(5).X = 22;
  Slot(5).Y = 16;
  g.world.Cell(25, 25).Occupant = 0;
  g.world.Cell(22, 16).Occupant = 4 + 160 * 5;
  Place(6, kStinker, 20, 14);
  Place(8, kOwnStench, 21, 14);
  Place(9, test::kGolem, 22, 14);
  g.world.Cell(22, 14).Flags = kCellOutOfView;
  g.player.Gender = 1;
  for (int k = 0; k < 40; ++k) g.rng.Script({0.5f});  // poison 12, confusion 150
  AddEvent(g, "Stink", 1, 3, 0, 21 * 100 + 15, 6, kLevelQueue);
  FireEvents(g, 1);

  for (Integer slot : {2, 3, 4, 5, 9}) {
    SCOPED_TRACE(slot);
    EXPECT_GT(Poison(slot), 0);
    EXPECT_GT(Confusion(slot), 0);
  }
  for (Integer slot : {6, 8}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Poison(slot), 0);
    EXPECT_EQ(Confusion(slot), 0);
  }
  EXPECT_GT(g.player.GetEffect(15), 0);
  EXPECT_GT(g.player.GetEffect(23), 0);
  EXPECT_EQ(g.core.PoisonerName, FixedName("КЛОПИДЗЕ"));
  EXPECT_TRUE(Logged("Ты попала в зловонное облако!")) << Log();
  EXPECT_TRUE(Logged("Огр оказался в зловонном облаке!")) << Log();
  EXPECT_TRUE(Logged("Волк оказался в зловонном облаке!")) << Log();  // the player's neighbour, seen
  EXPECT_TRUE(Logged("Крыса оказал")) << Log();
  EXPECT_FALSE(Logged("Скунс оказал")) << Log();
  EXPECT_FALSE(Logged("Голем оказал")) << Log();  // unseen: affected without a word
  EXPECT_FALSE(Logged("Гнилец оказал")) << Log();
  // The cloud shows on its seen cells only.
  for (Integer x = 20; x <= 22; ++x)
    for (Integer y = 14; y <= 16; ++y) {
      SCOPED_TRACE(x * 100 + y);
      EXPECT_EQ(OverlayAt(x, y), (x == 22 && y == 14) ? 0 : 140);
    }
  EXPECT_EQ(OverlayAt(23, 15), 0);
  // Armed again in ten ticks, one pulse fewer.
  const TimedEvent* e = Cloud();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Owner, 2);
  EXPECT_EQ(e->Time, 10);
}

// The confusion's length is checked against a twin given the same effect
// directly, with the same draws for the effect's own rule.
TEST_F(StinkTest, TheDrawsGiveTheLengthsOfThePoisonAndTheConfusion) {
  struct Case {
    Single poisonDraw;
    Single confusionDraw;
    Integer poison;
    Integer confusion;
  };
  const Case cases[] = {{0.0f, 0.0f, 9, 100}, {0.999f, 0.999f, 15, 200}, {0.5f, 0.25f, 12, 125}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poison);
    Monster& m = Place(2, test::kOgre, 10, 10);
    Monster& twin = Place(3, test::kOgre, 30, 20);
    g.rng.Script({0.9f, 0.1f});
    twin.Effect(23, c.confusion, 38, 0);
    ASSERT_GT(ConfusionTime(3), 0);
    g.rng.Script({c.poisonDraw, c.confusionDraw, 0.9f, 0.1f});
    AddEvent(g, "Stink", 1, 1, 0, 10 * 100 + 10, 6, kLevelQueue);
    FireEvents(g, 1);
    EXPECT_EQ(m.GetEffect(15), c.poison);
    EXPECT_EQ(ConfusionTime(2), ConfusionTime(3));
    EXPECT_TRUE(g.rng.ScriptEmpty());
    g.core.LevelEvents = EventQueue{};
    m.Destroy();
    twin.Destroy();
  }
}

// Armed with a countdown of 1: a pulse, then the firing that clears the
// cloud and removes the record, touching nobody.
TEST_F(StinkTest, TheLastFiringClearsTheCloudAndRemovesItsRecord) {
  Monster& m = Place(2, test::kOgre, 10, 10);
  AddEvent(g, "Later", 500, 0, 0, 0, 0, kLevelQueue);
  AddEvent(g, "Stink", 1, 1, 0, 10 * 100 + 10, 6, kLevelQueue);
  FireEvents(g, 1);
  EXPECT_EQ(OverlayAt(11, 11), 140);
  const Integer poisoned = m.GetEffect(15);
  ASSERT_GT(poisoned, 0);
  const auto draws = g.rng.Draws();
  FireEvents(g, 10);
  EXPECT_EQ(g.rng.Draws(), draws);  // nobody breathes it
  for (Integer x = 9; x <= 11; ++x)
    for (Integer y = 9; y <= 11; ++y) EXPECT_EQ(OverlayAt(x, y), 0);
  EXPECT_EQ(Cloud(), nullptr);
  EXPECT_NE(FindEvent(g, "Later", 0, 1, kLevelQueue, kAnyEventArg), 0);  // the scan went on past it
  EXPECT_EQ(g.core.LevelEvents[FindEvent(g, "Later", 0, 1, kLevelQueue, kAnyEventArg)].Time, 500 - 11);
}

// A cloud on the level's edge holds only the cells on the map.
TEST_F(StinkTest, ACloudOnTheEdgeKeepsToTheMap) {
  Place(2, test::kOgre, 0, 0);
  AddEvent(g, "Stink", 1, 1, 0, 0, 6, kLevelQueue);
  FireEvents(g, 1);
  EXPECT_GT(Slot(2).GetEffect(15), 0);
  EXPECT_EQ(OverlayAt(1, 1), 140);
  EXPECT_EQ(OverlayAt(2, 0), 0);
}

}  // namespace
}  // namespace mv
