// "DrainAtr": the attribute's message, its permanent loss, and the record
// gone after it, the scan going on past it; a record naming no attribute
// only goes.
#include "effects/timed_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "core/game.h"
#include "player/player.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

using DrainAtrTest = test::Growth;

// The record's Owner carries the attribute number and Arg1 the points: an Arg1 of 2 takes kAtrLoss
// down by 2 and the total from 12 to 10. The lines array is indexed by attribute number, so its
// order must follow that numbering.
TEST_F(DrainAtrTest, EachAttributeLosesItsPointsForGoodWithItsOwnLine) {
  const char* const lines[] = {"|rТы чувствуешь себя слабее.",
                               "|rТы чувствуешь себя глупее.",
                               "|rТы начал беспокоиться.",
                               "|rТвои движения становятся более неуклюжими.",
                               "|rТвоё здоровье ухудшается.",
                               "|rТвои движения становятся более медленными.",
                               "|rТвоя магическая сила падает.",
                               "|rТвоё зрение ухудшается."};
  for (int id = 0; id < kAtrCount; ++id) {
    SCOPED_TRACE(id);
    SetTotal(id, 12);
    const Integer loss = p.Atr(id, kAtrLoss);
    AddEvent(g, "DrainAtr", 0, static_cast<Integer>(id), 2, 0, 0, kGlobalQueue);
    AddEvent(g, "Later", 500, 0, 0, 0, 0, kGlobalQueue);
    ClearLog();
    FireEvents(g, 1);
    EXPECT_EQ(p.Atr(id, kAtrLoss), loss - 2);
    EXPECT_EQ(p.Atr(id, kAtrTotal), 10);
    EXPECT_EQ(Log(), std::vector<std::string>{lines[id]});
    const EventQueue& q = g.core.GlobalEvents;
    ASSERT_EQ(q.UBound(), 1);
    EXPECT_EQ(q[1].Time, 499) << "the scan went on to the record that moved into its place";
    // Records count from 1 and slot 0 holds none, so a size of 1 is an empty queue. Without this
    // the "Later" record would stay for the next attribute, whose UBound check would then find 2
    // records instead of 1.
    g.core.GlobalEvents.items.resize(1);
  }
}

TEST_F(DrainAtrTest, ARecordNamingNoAttributeOnlyGoes) {
  // -1 and 8 lie just outside the valid numbers 0..7, and 32767 is far above them.
  for (Integer id : {Integer{-1}, Integer{8}, Integer{32767}}) {
    SCOPED_TRACE(id);
    AddEvent(g, "DrainAtr", 0, id, 3, 0, 0, kGlobalQueue);
    ClearLog();
    FireEvents(g, 1);
    EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{});
    for (int a = 0; a < kAtrCount; ++a) EXPECT_EQ(p.Atr(a, kAtrLoss), 0);
  }
}

}  // namespace
}  // namespace mv
