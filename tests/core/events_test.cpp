#include "core/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

struct Fired {
  std::string name;
  Integer owner, a1, a2, a3;
  Integer queue, index;  // FiringQueue and FiringIndex as the handler saw them
  bool operator==(const Fired&) const = default;
};

struct EventsTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  std::vector<Fired> fired;

  // Registers a handler that records its call, then runs `then`.
  void On(const std::string& name, std::function<void(Integer, Integer, Integer, Integer)> then = {}) {
    g.effects.Events.Register(name, [this, name, then](Integer o, Integer a1, Integer a2, Integer a3) {
      fired.push_back({name, o, a1, a2, a3, g.core.FiringQueue, g.core.FiringIndex});
      EXPECT_TRUE(g.core.Firing);
      if (then) then(o, a1, a2, a3);
    });
  }
  std::vector<std::string> FiredNames() const {
    std::vector<std::string> out;
    for (const auto& f : fired) out.push_back(f.name);
    return out;
  }
  std::vector<std::string> Names(Integer queue) {
    std::vector<std::string> out;
    const EventQueue& q = EventQueueOf(g, queue);
    for (int i = 1; i <= q.UBound(); ++i) out.push_back(text::TrimRight(q[i].Name));
    return out;
  }
  void Add(const std::string& name, Long time, Integer queue = kGlobalQueue, Integer owner = 0, Integer a1 = 0) {
    AddEvent(g, name, time, owner, a1, 0, 0, queue);
  }
};

TEST_F(EventsTest, EmptyQueuesFireNothingAndFindNothing) {
  On("Any");
  FireEvents(g, 10);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(g.core.Firing);
  for (Integer q : {kGlobalQueue, kLevelQueue}) {
    SCOPED_TRACE(q);
    EXPECT_EQ(EventQueueOf(g, q)[0].Time, 0);  // the placeholder is never lowered
    // The placeholder (blank name, owner 0, Arg1 0) is not found even from Start 0.
    EXPECT_EQ(FindEvent(g, "", 0, 0, q, 0), 0);
    EXPECT_EQ(FindEvent(g, "", 0, 1, q, -3), 0);
  }
}

TEST_F(EventsTest, AddEventStoresTwelveCharactersAndAllFields) {
  const struct {
    const char* name;
    const char* stored;
  } cases[] = {
      {"Regen", "Regen       "},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
      {"Событие", "Событие     "},            // characters, not bytes
      {"Долгоеимясобытия", "Долгоеимясоб"},
      {"", "            "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.core.GlobalEvents.Reset();
    AddEvent(g, c.name, 1234567, -1, 2, 3, 4, kGlobalQueue);
    ASSERT_EQ(g.core.GlobalEvents.UBound(), 1);
    const TimedEvent& e = g.core.GlobalEvents[1];
    EXPECT_EQ(e.Name, c.stored);
    EXPECT_EQ(text::Length(e.Name), 12u);
    EXPECT_EQ(e.Time, 1234567);
    EXPECT_EQ(e.Owner, -1);
    EXPECT_EQ(e.Arg1, 2);
    EXPECT_EQ(e.Arg2, 3);
    EXPECT_EQ(e.Arg3, 4);
  }
  // Any selector but 0 is the level queue.
  AddEvent(g, "A", 1, 0, 0, 0, 0, 1);
  AddEvent(g, "B", 1, 0, 0, 0, 0, 7);
  AddEvent(g, "C", 1, 0, 0, 0, 0, -1);
  EXPECT_EQ(Names(kLevelQueue), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(EventsTest, FindEventMatchesNameOwnerAndArg1) {
  Add("PutEffect", 50, kLevelQueue, 7, 18);  // 1
  Add("PutEffect", 50, kLevelQueue, 7, 19);  // 2
  Add("PutEffect", 50, kLevelQueue, 8, 19);  // 3
  Add("PutEffect", 50, kLevelQueue, 7, 19);  // 4
  Add("ABCDEFGHIJKLMNOP", 5, kLevelQueue);   // 5
  const struct {
    const char* name;
    Integer owner, start, arg1, expected;
  } cases[] = {
      {"PutEffect", 7, 1, 19, 2},
      {"PutEffect", 7, 1, 18, 1},
      {"PutEffect", 7, 1, -3, 1},   // any Arg1: the first
      {"PutEffect", 8, 1, -3, 3},
      {"PutEffect", 7, 3, 19, 4},   // from Start on
      {"PutEffect", 7, 5, -3, 0},
      {"PutEffect", 7, 99, -3, 0},  // past the end
      {"PutEffect", 7, -5, 18, 1},  // before the first: from the first
      {"PutEffect", 9, 1, -3, 0},
      {"PutEffect", 7, 1, 20, 0},
      {"puteffect", 7, 1, -3, 0},   // case counts here
      {"PutEffect ", 7, 1, -3, 0},  // only the stored blanks are trimmed
      {"ABCDEFGHIJKLMNOP", 0, 1, -3, 0},  // stored cut: the full name is not found
      {"ABCDEFGHIJKL", 0, 1, -3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.name << "\" owner " << c.owner << " start " << c.start << " arg1 "
                                    << c.arg1);
    EXPECT_EQ(FindEvent(g, c.name, c.owner, c.start, kLevelQueue, c.arg1), c.expected);
  }
  EXPECT_EQ(FindEvent(g, "PutEffect", 7, 1, kGlobalQueue, -3), 0);  // the other queue
}

TEST_F(EventsTest, RemoveEventShiftsLaterEventsAndIgnoresBadIndexes) {
  for (const char* n : {"A", "B", "C", "D"}) Add(n, 10);
  RemoveEvent(g, 2, kGlobalQueue);
  EXPECT_EQ(Names(kGlobalQueue), (std::vector<std::string>{"A", "C", "D"}));
  RemoveEvent(g, 3, kGlobalQueue);
  EXPECT_EQ(Names(kGlobalQueue), (std::vector<std::string>{"A", "C"}));
  for (Integer bad : {0, -1, 3, 32767, -32768}) {
    SCOPED_TRACE(bad);
    RemoveEvent(g, bad, kGlobalQueue);
    EXPECT_EQ(Names(kGlobalQueue), (std::vector<std::string>{"A", "C"}));
  }
  RemoveEvent(g, 1, kLevelQueue);  // an empty queue
  EXPECT_EQ(EventQueueOf(g, kLevelQueue).UBound(), 0);
  // Outside the firing loops FiringIndex is somebody's plain counter: left alone.
  g.core.FiringIndex = 5;
  RemoveEvent(g, 1, kGlobalQueue);
  EXPECT_EQ(g.core.FiringIndex, 5);
  RemoveSelf(g);  // not firing: nothing to remove
  EXPECT_EQ(Names(kGlobalQueue), std::vector<std::string>{"C"});
}

TEST_F(EventsTest, DueEventsCallTheirHandlerWithCopiesGlobalQueueFirst) {
  On("Regen", [this](Integer, Integer, Integer, Integer) {
    // The handler may change the queue; its arguments are its own.
    RemoveSelf(g);
  });
  On("Stink");
  AddEvent(g, "Stink", 5, 3, 0, 1205, 6, kLevelQueue);
  AddEvent(g, "REGEN", 5, -1, 1, 2, 3, kGlobalQueue);  // handlers are found whatever the case
  AddEvent(g, "Regen", 6, -1, 4, 5, 6, kGlobalQueue);  // not yet due
  FireEvents(g, 4);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 1);
  EXPECT_EQ(g.core.GlobalEvents[2].Time, 2);

  FireEvents(g, 1);
  EXPECT_EQ(fired, (std::vector<Fired>{{"Regen", -1, 1, 2, 3, kGlobalQueue, 1}, {"Stink", 3, 0, 1205, 6, kLevelQueue, 1}}));
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 1);  // "Regen" at 6 moved down into place 1
  EXPECT_EQ(g.core.LevelEvents[1].Time, 0);
  EXPECT_FALSE(g.core.Firing);
  EXPECT_EQ(FindEvent(g, "Regen", -1, 1, kGlobalQueue, -3), 1);
  EXPECT_EQ(FindEvent(g, "REGEN", -1, 1, kGlobalQueue, -3), 0);
}

TEST_F(EventsTest, AHandlerThatNeitherRemovesNorRearmsFiresEveryChunk) {
  On("Lazy");
  Add("Lazy", 1);
  for (int i = 0; i < 3; ++i) FireEvents(g, 5);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 1 - 15);
}

TEST_F(EventsTest, ARepeatingHandlerFiresAgainAfterItsPeriodWithoutCarryingTheOvershoot) {
  On("ShopReload", [this](Integer, Integer, Integer, Integer) { RearmSelf(g, 7); });
  Add("ShopReload", 1);
  std::vector<std::size_t> calls;
  for (int i = 0; i < 4; ++i) {
    FireEvents(g, 5);
    calls.push_back(fired.size());
  }
  // Fires at 1 - 5; re-armed to 7: 2, then -3 fires; re-armed: 2.
  EXPECT_EQ(calls, (std::vector<std::size_t>{1, 1, 2, 2}));
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 2);
}

TEST_F(EventsTest, OneShotsRemovingThemselvesSkipNobody) {
  On("Once", [this](Integer, Integer, Integer, Integer) {
    const Integer before = g.core.FiringIndex;
    RemoveSelf(g);
    EXPECT_EQ(g.core.FiringIndex, before - 1);
  });
  // The last element removing itself ends the loop.
  Add("Later", 100);
  AddEvent(g, "Once", 1, 2, 0, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].index, 2);
  EXPECT_EQ(Names(kGlobalQueue), std::vector<std::string>{"Later"});

  // Three due one-shots in a row: each fires once.
  fired.clear();
  g.core.GlobalEvents.Reset();
  for (Integer owner : {1, 2, 3}) AddEvent(g, "Once", 1, owner, 0, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  ASSERT_EQ(fired.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fired[static_cast<std::size_t>(i)].owner, i + 1);
    EXPECT_EQ(fired[static_cast<std::size_t>(i)].index, 1);
  }
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
}

TEST_F(EventsTest, RemovingAnotherEventDuringFiringKeepsTheWalkOnTrack) {
  // Removes the event named in Arg1 of the firing event's queue (Arg2), once.
  On("Remover", [this](Integer, Integer a1, Integer a2, Integer) {
    RemoveEvent(g, a1, a2);
    RemoveSelf(g);
  });
  On("Next");
  On("Gone");

  // An earlier index: the next event still fires.
  AddEvent(g, "Gone", 100, 0, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "Remover", 1, 0, 1, kGlobalQueue, 0, kGlobalQueue);
  AddEvent(g, "Next", 1, 0, 0, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  EXPECT_EQ(FiredNames(), (std::vector<std::string>{"Remover", "Next"}));
  EXPECT_EQ(Names(kGlobalQueue), std::vector<std::string>{"Next"});

  // A later index: it never fires, and the one between does.
  fired.clear();
  g.core.GlobalEvents.Reset();
  AddEvent(g, "Remover", 1, 0, 3, kGlobalQueue, 0, kGlobalQueue);
  AddEvent(g, "Next", 1, 0, 0, 0, 0, kGlobalQueue);
  AddEvent(g, "Gone", 1, 0, 0, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  EXPECT_EQ(FiredNames(), (std::vector<std::string>{"Remover", "Next"}));

  // The other queue: FiringIndex of the global walk is not touched.
  fired.clear();
  g.core.GlobalEvents.Reset();
  AddEvent(g, "Gone", 1, 0, 0, 0, 0, kLevelQueue);
  AddEvent(g, "Next", 1, 0, 0, 0, 0, kLevelQueue);
  AddEvent(g, "Remover", 1, 0, 1, kLevelQueue, 0, kGlobalQueue);
  AddEvent(g, "Next", 1, 0, 0, 0, 0, kGlobalQueue);
  FireEvents(g, 1);
  EXPECT_EQ(FiredNames(), (std::vector<std::string>{"Remover", "Next", "Next"}));
}

TEST_F(EventsTest, EventsAddedByHandlers) {
  // Into the queue being fired: visited in the same pass.
  On("Spawner", [this](Integer, Integer, Integer, Integer) {
    RemoveSelf(g);
    AddEvent(g, "Child", 1, 0, 0, 0, 0, kGlobalQueue);  // 1 - 5: due now
    AddEvent(g, "Child", 6, 1, 0, 0, 0, kGlobalQueue);  // 6 - 5: lowered now, not due
  });
  On("Child", [this](Integer, Integer, Integer, Integer) { RemoveSelf(g); });
  Add("Spawner", 1);
  FireEvents(g, 5);
  EXPECT_EQ(FiredNames(), (std::vector<std::string>{"Spawner", "Child"}));
  ASSERT_EQ(g.core.GlobalEvents.UBound(), 1);
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 1);

  // Into the global queue while the level queue fires: first lowered next chunk.
  fired.clear();
  g.core.GlobalEvents.Reset();
  On("LevelSpawner", [this](Integer, Integer, Integer, Integer) {
    RemoveSelf(g);
    AddEvent(g, "Child", 1, 0, 0, 0, 0, kGlobalQueue);
  });
  Add("LevelSpawner", 1, kLevelQueue);
  FireEvents(g, 5);
  EXPECT_EQ(FiredNames(), std::vector<std::string>{"LevelSpawner"});
  ASSERT_EQ(g.core.GlobalEvents.UBound(), 1);
  EXPECT_EQ(g.core.GlobalEvents[1].Time, 1);
  FireEvents(g, 5);
  EXPECT_EQ(FiredNames(), (std::vector<std::string>{"LevelSpawner", "Child"}));
}

TEST_F(EventsTest, AnUnknownNameIsReportedAndStaysDue) {
  Add("Nobody", 1);
  FireEvents(g, 1);
  EXPECT_NE(g.ui.MsgField->Text().find("Nobody"), std::string::npos);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 1);

  std::vector<std::string> reported;
  g.effects.Events.OnUnknown = [&](const std::string& n) { reported.push_back(n); };
  FireEvents(g, 1);
  FireEvents(g, 1);
  EXPECT_EQ(reported, (std::vector<std::string>{"Nobody", "Nobody"}));
}

TEST_F(EventsTest, AHandlerThatKeepsReplacingItselfCannotHoldTheClock) {
  long calls = 0;
  g.effects.Events.Register("Respawn", [&](Integer, Integer, Integer, Integer) {
    ++calls;
    RemoveSelf(g);
    AddEvent(g, "Respawn", 1, 0, 0, 0, 0, kGlobalQueue);
  });
  Add("Respawn", 1);
  FireEvents(g, 1);
  EXPECT_GT(calls, 1000);
  EXPECT_NE(g.ui.MsgField->Text().find("BUG"), std::string::npos);
  EXPECT_FALSE(g.core.Firing);
}

TEST_F(EventsTest, QueuesStopGrowingAtTheirLimit) {
  for (int i = 0; i < kMaxQueueEvents + 5; ++i) Add("E", 1000);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), kMaxQueueEvents);
  On("E");
  FireEvents(g, 1000);  // FiringIndex walks one past the last without wrapping
  EXPECT_EQ(fired.size(), static_cast<std::size_t>(kMaxQueueEvents));
  EXPECT_EQ(fired.back().index, kMaxQueueEvents);
}

}  // namespace
}  // namespace mv
