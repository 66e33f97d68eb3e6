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
#include "platform/text.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

const char* const kHandlerList = MORVOLT_FIXTURES "/../../data/handlers.tsv";

// The lower-case names the list gives the timed and talk handlers.
std::set<std::string> EventNames() {
  std::ifstream in(kHandlerList, std::ios::binary);
  std::set<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    const std::string component = line.substr(0, tab);
    if (tab != std::string::npos && (component == "event" || component == "talk"))
      out.insert(text::Lower(line.substr(tab + 1)));
  }
  return out;
}

TEST(EventControl, EveryRegisteredNameIsOnTheHandlerList) {
  const std::set<std::string> listed = EventNames();
  ASSERT_TRUE(listed.count("raiseatr")) << "cannot read " << kHandlerList;
  test::TestGame tg;
  const auto names = tg.g().effects.Events.Names();
  EXPECT_FALSE(names.empty());
  for (const std::string& n : names) EXPECT_TRUE(listed.count(text::Lower(n))) << n;
}

using RaiseAtrTest = test::Growth;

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

}  // namespace
}  // namespace mv
