// The timed handlers that EventControl holds: every name it answers to is one
// the data may name (data/handlers.tsv), and the handlers built so far.
#include "effects/event_control.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/events.h"
#include "core/game.h"
#include "player/player.h"
#include "platform/text.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

const char* const kHandlerList = MORVOLT_FIXTURES "/../../data/handlers.tsv";

// The lower-case names the list gives the timed and talk handlers.
std::set<std::string> EventNames() {
  // A list that cannot be opened is no error here: getline fails at once and the set stays empty,
  // which the caller has to check. Binary mode hands over line ends as stored, so a trailing '\r'
  // is cut by hand.
  std::ifstream in(kHandlerList, std::ios::binary);
  std::set<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    const std::string component = line.substr(0, tab);
    // The npos test must come first. Without a tab, component is the whole line and tab + 1 wraps
    // round to 0, so a line reading just "event" would otherwise be inserted as a handler name.
    if (tab != std::string::npos && (component == "event" || component == "talk"))
      out.insert(text::Lower(line.substr(tab + 1)));
  }
  return out;
}

TEST(EventControl, EveryRegisteredNameIsOnTheHandlerList) {
  const std::set<std::string> listed = EventNames();
  // Stops here when the list came back empty, instead of failing once for each registered name
  // below.
  ASSERT_TRUE(listed.count("raiseatr")) << "cannot read " << kHandlerList;
  test::TestGame tg;
  const auto names = tg.g().effects.Events.Names();
  EXPECT_FALSE(names.empty());
  // Checked one way only: a listed name without a handler passes, a handler without a listed name
  // fails. The five names below must be registered as well.
  for (const std::string& n : names) EXPECT_TRUE(listed.count(text::Lower(n))) << n;
  std::set<std::string> registered;
  for (const std::string& n : names) registered.insert(text::Lower(n));
  for (const char* n : {"raiseatr", "puteffect", "remspeed", "stink", "electric"}) EXPECT_TRUE(registered.count(n)) << n;
}

using RaiseAtrTest = test::Growth;

// Owner is the attribute and Arg1 the points, so 12 + 3 gives 15; the 9s in Arg2 and Arg3 must not
// count. The two "Later" records around it differ only in Owner, which tells them apart once the
// middle one is gone.
TEST_F(RaiseAtrTest, RaisesTheBaseByItsPointsAndRemovesItsRecord) {
  SetTotal(0, 12);
  AddEvent(g, "Later", 500, 0, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "raiseatr", 0, 0, 3, 9, 9, kGlobalQueue);  // names match without regard to case
  AddEvent(g, "Later", 500, 1, 0, 0, 0, kGlobalQueue);
  ClearLog();
  FireEvents(g, 1);
  EXPECT_EQ(p.Atr(0, 2), 15);
  EXPECT_EQ(p.Atr(0, 1), 15);
  EXPECT_EQ(Log(), std::vector<std::string>{"|bТы чувствуешь себя сильнее."});
  const EventQueue& q = g.core.GlobalEvents;
  ASSERT_EQ(q.UBound(), 2);
  EXPECT_EQ(q[1].Owner, 0);
  EXPECT_EQ(q[2].Owner, 1);  // the scan went on past the removed record
  EXPECT_EQ(q[2].Time, 499);
}

TEST_F(RaiseAtrTest, AnAttributeOutsideTheTableOnlyRemovesTheRecord) {
  AddEvent(g, "RaiseAtr", 0, 8, 1, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  for (int id = 0; id < 8; ++id) EXPECT_EQ(p.Atr(id, 2), 0);
}

// The ends of timed effects, with a monster in slot 5.
struct EffectTimersTest : ::testing::Test, test::GrowthWorld {
  // A reference into the fixture's game, which is a base class and therefore built before this
  // member.
  Monster& m = g.combat.MonsterSlots[5];
  EffectTimersTest() { m.Tip = 3; }
};

// Owner picks whose Effect is called (-1 the player, 5 the monster in that slot), Arg1 is the
// effect and Arg2 the amount. The player's 1 plus -1 ends the confusion with its line, while the
// summon timer takes its 4.
TEST_F(EffectTimersTest, PutEffectCallsItsOwnersEffectAfterRemovingItself) {
  p.GetEffect(EffectId::EffConfused, 1);
  AddEvent(g, "PutEffect", 0, -1, EffectId::EffConfused, -1, 0, kGlobalQueue);
  AddEvent(g, "PutEffect", 0, 5, EffectId::EffSummonTimer, 4, 0, kLevelQueue);  // the summon timer: set as given
  ClearLog();
  FireEvents(g, 1);
  EXPECT_EQ(p.GetEffect(EffectId::EffConfused), 0);
  EXPECT_EQ(Log(), std::vector<std::string>{"|cПеред глазами больше не двоится."});
  EXPECT_EQ(m.GetEffect(EffectId::EffSummonTimer), 4);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  EXPECT_EQ(g.core.LevelEvents.UBound(), 0);
}

// -2 and 0 are the neighbours of the player's -1, 121 lies past the slots, and the last two are
// the limits of a 16-bit number. The confusion must stay at 1, showing that no such owner falls
// back to the player.
TEST_F(EffectTimersTest, AnOwnerOutsideThePlayerAndTheSlotsCallsNobody) {
  for (Integer owner : {Integer{-2}, Integer{0}, Integer{121}, Integer{-32768}, Integer{32767}}) {
    SCOPED_TRACE(owner);
    p.GetEffect(EffectId::EffConfused, 1);
    AddEvent(g, "PutEffect", 0, owner, EffectId::EffConfused, -1, 0, kGlobalQueue);
    AddEvent(g, "RemSpeed", 0, owner, 0, 0, 0, kGlobalQueue);
    FireEvents(g, 1);
    EXPECT_EQ(p.GetEffect(EffectId::EffConfused), 1);
    EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);  // a one-shot still removes its record
    // Takes back the 1 put in at the top, so each owner starts from the same state.
    p.GetEffect(EffectId::EffConfused, -1);
  }
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// The records carry no amount: all their arguments are 0, so what is undone must come from the
// owner's own entry, be it -30 or 25.
TEST_F(EffectTimersTest, RemSpeedBringsTheOwnersSpeedChangeBackToNothing) {
  p.GetEffect(EffectId::EffSpeed, -30);
  m.Effect(EffectId::EffSpeed, 25, 0, 0);
  AddEvent(g, "RemSpeed", 0, -1, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "RemSpeed", 0, 5, 0, 0, 0, kLevelQueue);
  ClearLog();
  FireEvents(g, 1);
  EXPECT_EQ(p.GetEffect(EffectId::EffSpeed), 0);
  EXPECT_EQ(m.GetEffect(EffectId::EffSpeed), 0);
  EXPECT_EQ(Log(), std::vector<std::string>{"|cТвоя скорость становится нормальной."});  // none for the monster
  EXPECT_EQ(g.core.LevelEvents.UBound(), 0);
}

}  // namespace
}  // namespace mv
