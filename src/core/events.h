#pragma once
// The timed-event queues: adding, removing and finding events, and the firing
// pass the turn clock makes over both queues once a chunk.
//
// While the clock fires a queue, FiringQueue and FiringIndex say which event is
// being fired.  RemoveEvent keeps FiringIndex on the right event by itself, so
// a handler that removes its own record (RemoveSelf) or any other one never
// touches FiringIndex.
#include <string_view>

#include "core/core_state.h"
#include "platform/types.h"

namespace mv {

struct Game;

// Queue selectors: 0 the global queue, any other value the level queue.
inline constexpr Integer kGlobalQueue = 0;
inline constexpr Integer kLevelQueue = 1;
// Event names are stored in a field of this many characters.
inline constexpr int kEventNameLength = 12;
// A queue never grows beyond this, so that every index, and one past the
// last, fits FiringIndex.
inline constexpr int kMaxQueueEvents = 32766;

EventQueue& EventQueueOf(Game& g, Integer Queue);

// Appends an event; the name is cut or blank-padded to 12 characters.  Refused
// (nothing added) once the queue holds kMaxQueueEvents events.
void AddEvent(Game& g, std::string_view Name, Long Time, Integer Owner, Integer Arg1, Integer Arg2, Integer Arg3,
              Integer Queue);

// Removes event Index, the later ones moving down one place.  An Index outside
// 1..UBound does nothing.  While that queue is being fired and Index is at or
// below FiringIndex, FiringIndex goes back one so that the next event is not skipped.
void RemoveEvent(Game& g, Integer Index, Integer Queue);

// The smallest index from Start (at least 1) up to the queue's upper bound at
// the start of the search whose name without trailing blanks equals Name
// exactly (case counts), whose Owner is Owner and whose Arg1 is Arg1 (-3: any
// Arg1); 0 when there is none.
Integer FindEvent(Game& g, std::string_view Name, Integer Owner, Integer Start, Integer Queue, Integer Arg1);
inline constexpr Integer kAnyEventArg = -3;

// For handlers: the record being fired, or nullptr outside the firing loops.
TimedEvent* FiringEvent(Game& g);
// A one-shot handler's removal of its own record.  Nothing outside the firing loops.
void RemoveSelf(Game& g);
// A repeating handler's re-arming: its record fires again after Period ticks.
void RearmSelf(Game& g, Long Period);

// One firing pass: the global queue, then the level queue.  Each event has its
// Time lowered by Chunk; those below 1 have their handler called by name with
// copies of Owner, Arg1, Arg2 and Arg3.  Events a handler appends to the queue
// being fired are visited in the same pass.
void FireEvents(Game& g, Integer Chunk);

}  // namespace mv
