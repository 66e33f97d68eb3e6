// The rules every timed handler keeps with the clock, in one table, and the
// list of timed handlers against the names the data may use.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/game.h"
#include "effects/event_control.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

struct Rec {
  std::string name;
  Long time;
  Integer owner;
  bool operator==(const Rec&) const = default;
};
[[maybe_unused]] void PrintTo(const Rec& r, std::ostream* os) { *os << "{" << r.name << " " << r.time << " " << r.owner << "}"; }

TEST(HandlerContract, TheRulesTheClockAndTheHandlersKeep) {
  // Each case: the handler "H" does `act` when called; the queue holds
  // `before` (the records' names, all due, owners 1, 2, 3...), one chunk
  // fires, and `after` and the calls are what the rules give.
  using Act = std::function<void(Game&, Integer& a, Integer& b, Integer& c, Integer& d)>;
  const auto oneShotFirst = [](Game& g, Integer&, Integer&, Integer&, Integer&) { RemoveSelf(g); };
  const struct {
    const char* name;
    std::vector<std::string> before;
    Act act;
    std::vector<Integer> called;  // the owners H saw, in order
    std::vector<Rec> after;
    std::size_t again;  // H's calls in the next chunk
  } cases[] = {
      {"names match without trailing blanks or letter case",
       {"h", "H   ", "  h"},
       oneShotFirst,
       {1, 2, 3},
       {},
       0},
      {"the handler's arguments are copies",
       {"H"},
       [](Game&, Integer& a, Integer& b, Integer& c, Integer& d) { a = b = c = d = 99; },
       {1},
       {{"H", 0, 1}},
       1},
      {"a one-shot removing itself first: the next record is not skipped",
       {"H", "H", "Other"},
       oneShotFirst,
       {1, 2},
       {{"Other", 0, 3}},
       0},
      {"a one-shot removing itself after its effect, which added a record",
       {"H", "Other"},
       [](Game& g, Integer& a, Integer&, Integer&, Integer&) {
         if (a == 1) AddEvent(g, "Later", 50, 9, 0, 0, 0, kGlobalQueue);
         RemoveSelf(g);
       },
       {1},
       {{"Other", 0, 2}, {"Later", 49, 9}},  // reached in the same scan: it lost the chunk
       0},
      {"a periodic handler rewrites its own record",
       {"Other", "H", "Other"},
       [](Game& g, Integer&, Integer&, Integer&, Integer&) {
         RearmSelf(g, 10);
         if (TimedEvent* e = FiringEvent(g)) e->Owner = static_cast<Integer>(e->Owner + 10);
       },
       {2},
       {{"Other", 0, 1}, {"H", 10, 12}, {"Other", 0, 3}},
       0},
      {"one that does neither stays due",
       {"H"},
       [](Game&, Integer&, Integer&, Integer&, Integer&) {},
       {1},
       {{"H", 0, 1}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestGame tg;
    Game& g = tg.g();
    std::vector<Integer> called;
    g.effects.Events.Register("H", [&](Integer a, Integer b, Integer cc, Integer d) {
      called.push_back(a);
      c.act(g, a, b, cc, d);
    });
    g.effects.Events.Register("Other", [](Integer, Integer, Integer, Integer) {});
    Integer owner = 0;
    for (const std::string& n : c.before) AddEvent(g, n, 1, ++owner, 5, 6, 7, kGlobalQueue);
    FireEvents(g, 1);
    EXPECT_EQ(called, c.called);
    std::vector<Rec> after;
    const EventQueue& q = g.core.GlobalEvents;
    for (int i = 1; i <= q.UBound(); ++i) after.push_back({text::Trim(q[i].Name), q[i].Time, q[i].Owner});
    EXPECT_EQ(after, c.after);
    for (int i = 1; i <= q.UBound(); ++i) {
      if (text::Trim(q[i].Name) != "H") continue;
      EXPECT_EQ((std::vector<Integer>{q[i].Arg1, q[i].Arg2, q[i].Arg3}), (std::vector<Integer>{5, 6, 7}));
    }
    // A handler left due is called again with the next chunk.
    const std::size_t before = called.size();
    FireEvents(g, 1);
    EXPECT_EQ(called.size() - before, c.again);
  }
}

// The registry and the list of names the data may use agree, and whatever
// the game registers as a timed handler is on both.
TEST(HandlerContract, TheTimedHandlersAreTheListedEvents) {
  std::ifstream in(MORVOLT_FIXTURES "/../../data/handlers.tsv", std::ios::binary);
  std::set<std::string> events, talks;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("event\t", 0) == 0) events.insert(text::Lower(line.substr(6)));
    if (line.rfind("talk\t", 0) == 0) talks.insert(text::Lower(line.substr(5)));
  }
  ASSERT_FALSE(events.empty());
  std::set<std::string> table;
  for (const TimedHandler& h : kTimedHandlers) table.insert(text::Lower(std::string(h.name)));
  EXPECT_EQ(table, events);

  test::TestGame tg;
  for (const std::string& n : tg.g().effects.Events.Names()) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(FindTimedHandler(n) != nullptr || talks.count(text::Lower(n)));
  }
  EXPECT_EQ(FindTimedHandler(" reloadabil  "), &kTimedHandlers[14]);
  EXPECT_EQ(FindTimedHandler("Chukcha"), nullptr);
}

// Every one-shot handler registered so far takes its record away when it
// fires, whatever the record's numbers: one that forgot would fire again
// with every chunk of ticks.  Each gets a game on a small level of its own.
TEST(HandlerContract, EveryRegisteredOneShotRemovesItsRecord) {
  int tried = 0;
  for (const TimedHandler& h : kTimedHandlers) {
    if (h.kind != TimedKind::OneShot) continue;
    test::TestGame tg;
    Game& g = tg.g();
    if (!g.effects.Events.Has(h.name)) continue;
    // The mage's talk waits for answers, which this game never gives: a
    // talk cut off keeps its record so that it plays again (its own tests
    // see it go after "Умри!").
    if (text::EqualNoCase(h.name, "ArakTalk")) continue;
    SCOPED_TRACE(std::string(h.name));
    ++tried;
    g.world.Allocate(40, 30, 1);
    g.player.X = 20;
    g.player.Y = 15;
    const Integer queue = h.queue == TimedQueue::Level ? kLevelQueue : kGlobalQueue;
    AddEvent(g, h.name, 0, 0, 0, 0, 0, queue);
    AddEvent(g, "Other", 100, 0, 0, 0, 0, queue);
    g.effects.Events.Register("Other", [](Integer, Integer, Integer, Integer) {});
    FireEvents(g, 1);
    const EventQueue& q = EventQueueOf(g, queue);
    ASSERT_GE(q.UBound(), 1);
    // Gone, or (the necromancer's rebirth with nobody to raise) waiting again.
    EXPECT_TRUE(text::Trim(q[1].Name) != h.name || q[1].Time >= 1);
    for (int i = 1; i <= q.UBound(); ++i) EXPECT_FALSE(text::EqualNoCase(text::Trim(q[i].Name), h.name) && q[i].Time < 1);
  }
  EXPECT_GE(tried, 4);  // PutEffect, RemSpeed, RaiseAtr, ReloadAbil at least
}

TEST(HandlerContract, ReloadAbilMakesItsAbilityReadyAndGoes) {
  test::TestGame tg;
  Game& g = tg.g();
  auto& t = g.records.AbilityTable;
  t[3].State = 1;
  t[40].State = 1;
  AddEvent(g, "ReloadAbil", 1, 3, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "ReloadAbil", 1, 40, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "ReloadAbil", 1, 75, 0, 0, 0, kGlobalQueue);  // no such ability: only the record goes
  AddEvent(g, "ReloadAbil", 5, 41, 0, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  EXPECT_EQ(t[3].State, 2);
  EXPECT_EQ(t[40].State, 2);
  ASSERT_EQ(g.core.GlobalEvents.UBound(), 1);
  EXPECT_EQ(g.core.GlobalEvents[1].Owner, 41);
}

}  // namespace
}  // namespace mv
