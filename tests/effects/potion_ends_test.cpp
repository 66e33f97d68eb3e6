// The timed ends the potions arm, fired by the clock: "RemRes" and
// "RemResSpc" lower their owner's resistance, "Rvota" makes the player throw
// up; each takes its own record away first, so the record after it fires in
// the same chunk.
#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "player/player.h"
#include "platform/text.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

constexpr int kPoisoned = EffectId::EffPoisoned;

// The fixture serves the tests that share one world; the tests that loop over cases build a
// separate GrowthWorld per row, so no record or resistance leaks from one row into the next.
struct PotionEnds : ::testing::Test, test::GrowthWorld {
  int laterCalls = 0;

  PotionEnds() {
    p.HPMax(100);
    p.Speed(100);  // 10 ticks an action of 1000
    // The handler counts its call and then takes its own record away, as the ends under test do; a
    // record left behind would break the checks that the queue is empty.
    g.effects.Events.Register("Later", [this](Integer, Integer, Integer, Integer) {
      ++laterCalls;
      RemoveSelf(g);
    });
  }
  // The end, due at the next action, and another record due with it.
  void Arm(const char* name, Integer owner, Integer arg1, Integer arg2) {
    // The end is queued ahead of "Later" with the same delay, so a count of 1 shows that removing
    // the first record does not make the clock skip the second.
    AddEvent(g, name, 10, owner, arg1, arg2, 0, kGlobalQueue);
    AddEvent(g, "Later", 10, 0, 0, 0, 0, kGlobalQueue);
    ClearLog();
  }
};

TEST_F(PotionEnds, ResistanceEndsLowerTheirOwnersResistance) {
  struct Case {
    const char* name;
    Integer owner;  // -1 the player, else a monster slot
    Integer index;
    Integer amount;
  };
  const Case cases[] = {
      {"RemRes", -1, 5, 14},    {"RemRes", -1, 6, 20},    {"RemRes", 3, 5, 7},     {"RemRes", 120, 10, 9},
      {"RemResSpc", -1, 4, 40}, {"RemResSpc", -1, 2, 75}, {"RemResSpc", 7, 4, 20}, {"RemResSpc", 1, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.owner) + " " + std::to_string(c.index));
    test::GrowthWorld w;
    w.p.Speed(100);
    const bool special = std::string(c.name) == "RemResSpc";
    // Owner -1 leaves m null, and the two lambdas below then read and raise the player instead of
    // a monster slot.
    Monster* m = c.owner > 0 ? &w.g.combat.MonsterSlots[static_cast<std::size_t>(c.owner)] : nullptr;
    auto res = [&] {
      if (m != nullptr) return special ? m->ResSpc(c.index) : m->Res(c.index);
      return special ? w.p.ResSpc(c.index) : w.p.Res(c.index);
    };
    auto raise = [&](Integer v) {
      if (m != nullptr)
        special ? m->ResSpc(c.index, v) : m->Res(c.index, v);
      else
        special ? w.p.ResSpc(c.index, v) : w.p.Res(c.index, v);
    };
    // The extra 30 tells lowering by the amount from clearing the resistance: 14 + 30 = 44 must
    // fall to 30, not to 0.
    raise(static_cast<Integer>(c.amount + 30));
    // At 10 ticks an action, a delay of 15 has 5 left after the first PassTime and runs out during
    // the second.
    AddEvent(w.g, c.name, 15, c.owner, c.index, c.amount, 0, kGlobalQueue);
    PassTime(w.g, 1000);
    EXPECT_EQ(res(), c.amount + 30) << "not before its time";
    PassTime(w.g, 1000);
    EXPECT_EQ(res(), 30);
    EXPECT_EQ(w.g.core.GlobalEvents.UBound(), 0);
    // The player's other resistances are left alone.
    for (int i = 1; i <= 10; ++i) {
      // Only the player's own resistance named by a "RemRes" row is skipped, since it still holds
      // 30; for monsters and "RemResSpc" all ten must be 0.
      if (m != nullptr || special || i != c.index) {
        EXPECT_EQ(w.p.Res(i), 0) << i;
      }
    }
  }
}

TEST_F(PotionEnds, EachRemovesItselfFirstAndTheNextRecordFiresInTheSameChunk) {
  for (const char* name : {"RemRes", "RemResSpc", "Rvota"}) {
    SCOPED_TRACE(name);
    laterCalls = 0;
    Arm(name, -1, 5, 3);
    PassTime(g, 1000);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  }
}

TEST_F(PotionEnds, AnOwnerThatIsNobodyOnlyTakesTheRecordAway) {
  // Slot 120 is accepted in the first test, so 121 probes the number just above it; 0 and -2 lie
  // on either side of the player's -1.
  for (Integer owner : {Integer{0}, Integer{-2}, Integer{121}, Integer{32767}}) {
    for (const char* name : {"RemRes", "RemResSpc"}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(owner));
      p.Res(5, 10);
      p.ResSpc(5, 10);
      laterCalls = 0;
      Arm(name, owner, 5, 10);
      PassTime(g, 1000);
      EXPECT_EQ(p.Res(5), 10);
      EXPECT_EQ(p.ResSpc(5), 10);
      EXPECT_EQ(laterCalls, 1);
      EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
      // The two-argument form adds, so -10 undoes the raise; without it the next round would start
      // at 10 and read 20.
      p.Res(5, -10);
      p.ResSpc(5, -10);
    }
  }
}

TEST_F(PotionEnds, VomitingCostsSatietyAndSomePoison) {
  struct Case {
    Integer poison;  // before
    Single r;
    Integer poisonAfter;
  };
  // The poison is shortened by Int(r x 20) + 11: 11 to 30.
  const Case cases[] = {{0, 0.5f, 0}, {100, 0.0f, 89}, {100, 0.5f, 79}, {100, 0.99f, 70}, {20, 0.99f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.poison) + " r " + std::to_string(c.r));
    test::GrowthWorld w;
    w.p.HPMax(100);
    w.p.Speed(100);
    if (c.poison > 0) w.p.Effect(kPoisoned, c.poison, 0, 0);
    ASSERT_EQ(w.p.GetEffect(kPoisoned), c.poison);
    const Long hunger = w.p.Hunger();
    w.ClearLog();
    // "Rvota" carries the satiety it costs in the owner field, here 460, which is what the hunger
    // check below expects.
    AddEvent(w.g, "Rvota", 10, 460, 34, 6, -3, kGlobalQueue);
    w.g.rng.Script({c.r});
    const std::uint64_t before = w.g.rng.Draws();
    PassTime(w.g, 1000);
    EXPECT_EQ(w.g.rng.Draws() - before, c.poison > 0 ? 1u : 0u) << "a player who is not poisoned draws nothing";
    EXPECT_EQ(w.p.GetEffect(kPoisoned), c.poisonAfter);
    EXPECT_EQ(w.p.Hunger(), hunger - 460);
    const auto log = w.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Тебя внезапно вырвало.");
    EXPECT_EQ(w.g.core.GlobalEvents.UBound(), 0);
  }
}

}  // namespace
}  // namespace mv
