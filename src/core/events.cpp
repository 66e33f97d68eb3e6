#include "core/events.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/game.h"
#include "core/messages.h"
#include "platform/text.h"

namespace mv {

namespace {

// A pass visits at most this many records of one queue.  Only handlers that
// keep appending events that fall due at once can reach it; the cap keeps such
// data from holding the clock for ever.
constexpr long kMaxVisitsPerPass = 2L * kMaxQueueEvents;

// The selector as the clock writes it into FiringQueue.
Integer QueueCode(Integer Queue) { return Queue == kGlobalQueue ? kGlobalQueue : kLevelQueue; }

bool FiringThisQueue(const Game& g, Integer Queue) {
  return g.core.Firing && g.core.FiringQueue == QueueCode(Queue);
}

// Time - chunk without wrapping: an event nobody re-arms keeps falling.
Long Lowered(Long time, Integer chunk) {
  const std::int64_t t = std::int64_t{time} - chunk;
  return static_cast<Long>(std::clamp<std::int64_t>(t, INT32_MIN, INT32_MAX));
}

void FireQueue(Game& g, Integer code, Integer chunk) {
  EventQueue& q = EventQueueOf(g, code);
  CoreState& c = g.core;
  c.FiringQueue = code;
  c.Firing = true;
  long visits = 0;
  for (c.FiringIndex = 1; c.FiringIndex <= q.UBound(); ++c.FiringIndex) {
    if (++visits > kMaxVisitsPerPass) {
      ReportBug(g, "События не кончаются: очередь " + std::to_string(code) + ".");
      break;
    }
    TimedEvent& e = q[c.FiringIndex];
    e.Time = Lowered(e.Time, chunk);
    if (e.Time >= 1) continue;
    // Copies: the handler may remove or move the record.
    const std::string name = text::TrimRight(e.Name);
    const Integer owner = e.Owner, a1 = e.Arg1, a2 = e.Arg2, a3 = e.Arg3;
    g.effects.Events.Call(name, owner, a1, a2, a3);
    // A removal can take FiringIndex to 0 at most; the loop's step brings it back to 1.
  }
  c.Firing = false;
}

}  // namespace

EventQueue& EventQueueOf(Game& g, Integer Queue) {
  return Queue == kGlobalQueue ? g.core.GlobalEvents : g.core.LevelEvents;
}

void AddEvent(Game& g, std::string_view Name, Long Time, Integer Owner, Integer Arg1, Integer Arg2, Integer Arg3,
              Integer Queue) {
  EventQueue& q = EventQueueOf(g, Queue);
  if (q.UBound() >= kMaxQueueEvents) return;
  q.items.push_back(TimedEvent{text::PadRight(Name, kEventNameLength), Time, Owner, Arg1, Arg2, Arg3});
}

void RemoveEvent(Game& g, Integer Index, Integer Queue) {
  EventQueue& q = EventQueueOf(g, Queue);
  if (Index < 1 || Index > q.UBound()) return;
  q.items.erase(q.items.begin() + Index);
  if (FiringThisQueue(g, Queue) && Index <= g.core.FiringIndex) --g.core.FiringIndex;
}

Integer FindEvent(Game& g, std::string_view Name, Integer Owner, Integer Start, Integer Queue, Integer Arg1) {
  const EventQueue& q = EventQueueOf(g, Queue);
  const int last = q.UBound();
  for (int i = std::max<int>(Start, 1); i <= last; ++i) {
    const TimedEvent& e = q[i];
    if (e.Owner != Owner || (Arg1 != -3 && e.Arg1 != Arg1)) continue;
    if (text::TrimRight(e.Name) == Name) return static_cast<Integer>(i);
  }
  return 0;
}

TimedEvent* FiringEvent(Game& g) {
  if (!g.core.Firing) return nullptr;
  EventQueue& q = EventQueueOf(g, g.core.FiringQueue);
  const Integer i = g.core.FiringIndex;
  return i >= 1 && i <= q.UBound() ? &q[i] : nullptr;
}

void RemoveSelf(Game& g) {
  if (g.core.Firing) RemoveEvent(g, g.core.FiringIndex, g.core.FiringQueue);
}

void RearmSelf(Game& g, Long Period) {
  if (TimedEvent* e = FiringEvent(g)) e->Time = Period;
}

void FireEvents(Game& g, Integer Chunk) {
  FireQueue(g, kGlobalQueue, Chunk);
  FireQueue(g, kLevelQueue, Chunk);
}

}  // namespace mv
