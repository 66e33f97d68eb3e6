// A long run of the world's timers together: twenty thousand rests and steps
// on a level with plants, wandering monsters, stench, a fire cloud and roots
// renewed now and then.  After every action the queues hold what they must
// and nothing stays due; no bug line is printed; and two runs from one seed
// end alike.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "player/player.h"
#include "support/monster_kinds.h"
#include "support/test_game.h"
#include "world/movement.h"

namespace mv {
namespace {

constexpr Byte kFloor = 21;
constexpr int kActions = 20000;
constexpr Integer kStinkCentre = 26 * 100 + 16;  // across the player's walk
constexpr Integer kHazeCentre = 1 * 100 + 15;  // where the wanderers gather
constexpr Integer kRootsCentre = 31 * 100 + 14;

int Count(const EventQueue& q, const std::string& name) {
  int n = 0;
  for (int k = 1; k <= q.UBound(); ++k) n += text::TrimRight(q[k].Name) == name ? 1 : 0;
  return n;
}

struct Soak {
  test::TestGame tg;
  Game& g = tg.g();
  PlayerData& p = g.player;

  explicit Soak(Long seed) {
    g.rng.Seed(seed);
    g.world.Allocate(40, 30, kFloor);
    test::PlainKinds(g.content.MonsterKinds, 1);
    g.content.Uniques.uniques.resize(kUniqueCount + 1);
    g.content.RelationTable[5][1] = 4;  // the wanderers leave the player be
    g.content.RelationTable[1][5] = 4;
    WorldState& w = g.world;
    w.MonsterLevel = 1;
    w.LevelMonTypes.Append(2);
    w.LevelMonWeights.Append(1);
    w.MonGenChance = 0.04f;
    w.CurBranch = 2;
    w.CurDepth = 3;
    p.X = 20;
    p.Y = 15;
    g.world.Cell(20, 15).Occupant = -1;
    p.HPMax(2000);
    p.PPMax(90);
    p.RegenRate = 100;
    p.ManaRate = 100;
    p.HungerRate = 1.0f;
    p.Hunger(400000);  // enough for the whole run
    p.Speed(80);
    p.MoveEC = p.BasicEC = 1000;
    p.Atr(kAtrPE, kAtrBase, 30);  // sight 6
    AddEvent(g, "Regen", 40, 0, 0, 0, 0, kGlobalQueue);
    AddEvent(g, "MonGen", 100, 0, 0, 0, 0, kGlobalQueue);
    AddEvent(g, "ShopReload", 18000, 0, 0, 0, 0, kGlobalQueue);
    for (int x = 3; x <= 37; x += 4)
      for (int y = 3; y <= 27; y += 6) PlantHerb(g, x, y, 132);
  }

  void RenewClouds() {
    const EventQueue& q = g.core.LevelEvents;
    if (Count(q, "Stink") == 0) AddEvent(g, "Stink", 1, 12, 0, kStinkCentre, 6, kLevelQueue);
    if (Count(q, "FieryHaze") == 0) AddEvent(g, "FieryHaze", 1, 4, 2, kHazeCentre, 6, kLevelQueue);
    if (Count(q, "Ent") == 0) AddEvent(g, "Ent", 1, 9, 2, kRootsCentre, 9903, kLevelQueue);
  }

  // Rests and steps: back and forth along row 15, resting every third turn.
  void Act(int i) {
    if (i % 3 == 0) {
      p.MoveType = 0;
      PassTime(g, 1000);
      return;
    }
    const Integer dx = (i / 24) % 2 == 0 ? 1 : -1;
    MovePlayer(g, static_cast<Integer>(p.X + dx), p.Y, 1);
  }

  // What must hold between actions.
  void CheckQueues(int i) {
    SCOPED_TRACE(i);
    const EventQueue& global = g.core.GlobalEvents;
    const EventQueue& level = g.core.LevelEvents;
    ASSERT_EQ(Count(global, "Regen"), 1);
    ASSERT_EQ(Count(global, "MonGen"), 1);
    ASSERT_EQ(Count(global, "ShopReload"), 1);
    ASSERT_LE(Count(level, "HerbGrow"), 1);
    for (const EventQueue* q : {&global, &level}) {
      ASSERT_LE(q->UBound(), 400) << "the queue keeps growing";
      for (int k = 1; k <= q->UBound(); ++k) {
        const TimedEvent& e = (*q)[k];
        ASSERT_TRUE(g.effects.Events.Has(e.Name)) << e.Name;
        ASSERT_GE(e.Time, 1) << e.Name << " stayed due";
      }
    }
  }

  // The end state, in words.
  std::string Digest() {
    std::ostringstream out;
    out << p.X << ',' << p.Y << " hp " << p.HP() << '/' << p.zHP << " pp " << p.PP() << '/' << p.zPP << " food "
        << p.Hunger() << " xp " << p.Expa << " quest " << g.core.QuestState[16] << '\n';
    for (int i = 1; i <= kMonsterSlots; ++i) {
      const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
      if (m.Tip != 0) out << i << ':' << m.Tip << '@' << m.X << ',' << m.Y << ' ' << m.HP() << '/' << m.zHP << ' ';
    }
    out << '\n';
    for (const EventQueue* q : {&g.core.GlobalEvents, &g.core.LevelEvents})
      for (int k = 1; k <= q->UBound(); ++k)
        out << text::TrimRight((*q)[k].Name) << ' ' << (*q)[k].Time << ' ' << (*q)[k].Owner << ';';
    out << '\n';
    for (const MapCell& c : g.world.MapCells) out << c.Feature << ':' << c.Param4 << ':' << c.Overlay << ' ';
    out << "\ndraws " << g.rng.Draws();
    return out.str();
  }

  std::string Run() {
    for (int i = 0; i < kActions; ++i) {
      if (i % 50 == 0) RenewClouds();
      Act(i);
      CheckQueues(i);
      if (::testing::Test::HasFatalFailure()) return {};
    }
    return Digest();
  }

  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
};

TEST(TimedSoak, TwentyThousandActionsKeepTheQueuesSoundAndRepeatExactly) {
  Soak first(20261219);
  const std::string a = first.Run();
  ASSERT_FALSE(a.empty());
  const std::string log = first.Log();
  for (const char* bug : {"BUG", "Нет обработчика", "ПОПЫТКА", "расплодились", "События не кончаются"})
    EXPECT_EQ(log.find(bug), std::string::npos) << bug;
  EXPECT_NE(log.find("зловонн"), std::string::npos) << "the stench reached somebody";
  int monsters = 0;
  for (int i = 1; i <= kMonsterSlots; ++i) monsters += first.g.combat.MonsterSlots[static_cast<std::size_t>(i)].Tip != 0;
  EXPECT_GT(monsters, 0) << "wanderers came";
  EXPECT_NE(first.g.core.InputState, kInputGameOver);

  Soak second(20261219);
  EXPECT_EQ(second.Run(), a);
}

}  // namespace
}  // namespace mv
