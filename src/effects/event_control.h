#pragma once
// The timed-event handlers of EventControl, registered by name.  Queued
// events name them; the clock calls them with Owner, Arg1, Arg2 and Arg3.
#include <array>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;

// Every timed handler a queued event may name, with the queue it is armed in
// and how it treats its record when it fires:
//  - a one-shot removes it (RemoveSelf; first, unless the handler is one that
//    ends by removing it), and the scan goes on with the record that moved up;
//  - a periodic or pulse handler rewrites it through the firing index
//    (RearmSelf: a new Time, and for the pulses the countdown field);
//  - a handler that does neither leaves it due, to be called again with the
//    next chunk of ticks ("Retried": the scene that waits for the player).
// The clock calls them by the record's name, trailing blanks dropped and
// letter case ignored, with copies of Owner, Arg1, Arg2 and Arg3.
enum class TimedQueue : Byte { Global, Level, ByOwner };  // ByOwner: the player's global, a monster's on the level
enum class TimedKind : Byte { OneShot, Periodic, Pulses, Retried };
struct TimedHandler {
  std::string_view name;
  TimedQueue queue;
  TimedKind kind;
};
inline constexpr std::array<TimedHandler, 22> kTimedHandlers{{
    {"Regen", TimedQueue::Global, TimedKind::Periodic},
    {"PutEffect", TimedQueue::ByOwner, TimedKind::OneShot},
    {"RemSpeed", TimedQueue::ByOwner, TimedKind::OneShot},
    {"FieryHaze", TimedQueue::Level, TimedKind::Pulses},
    {"Stink", TimedQueue::Level, TimedKind::Pulses},
    {"Ent", TimedQueue::Level, TimedKind::Pulses},
    {"Electric", TimedQueue::Global, TimedKind::Pulses},
    {"RemRes", TimedQueue::Global, TimedKind::OneShot},
    {"RemResSpc", TimedQueue::Global, TimedKind::OneShot},
    {"RemBrand", TimedQueue::Global, TimedKind::OneShot},
    {"Rvota", TimedQueue::Global, TimedKind::OneShot},
    {"ShopReload", TimedQueue::Global, TimedKind::Periodic},
    {"RaiseAtr", TimedQueue::Global, TimedKind::OneShot},
    {"DrainAtr", TimedQueue::Global, TimedKind::OneShot},
    {"ReloadAbil", TimedQueue::Global, TimedKind::OneShot},
    {"MonGen", TimedQueue::Global, TimedKind::Periodic},
    {"HerbGrow", TimedQueue::Level, TimedKind::Periodic},
    {"TombTrap", TimedQueue::Level, TimedKind::OneShot},
    {"Cherti", TimedQueue::Level, TimedKind::Periodic},
    {"ArakTalk", TimedQueue::Level, TimedKind::OneShot},
    {"CorvIntro", TimedQueue::Level, TimedKind::Retried},
    {"CorvReinc", TimedQueue::Level, TimedKind::OneShot},
}};

// The entry of a timed handler, by name as the registry matches it; nullptr for
// a name that is none (a talk handler, or nothing at all).
const TimedHandler* FindTimedHandler(std::string_view name);

// Registers every timed handler built so far in g.effects.Events.
void RegisterEventHandlers(Game& g);

// "RaiseAtr", armed when an attribute's exercise passes its threshold: the
// attribute a gains b points of base value (a one-shot event).
void RaiseAtr(Game& g, Integer a, Integer b, Integer c, Integer d);

// "PutEffect", the end of a timed effect (one-shot): the owner's Effect(b, c,
// -1, d), the player's for a = -1, else that of monster slot a.
void PutEffect(Game& g, Integer a, Integer b, Integer c, Integer d);
// "RemSpeed", the end of a haste or slowness (one-shot): the owner's speed
// change goes back to 0.
void RemSpeed(Game& g, Integer a, Integer b, Integer c, Integer d);
// "Electric", the electric sphere's discharges around the player every 8
// ticks while b discharges are left, of damage c..d; then the sphere ends.
void Electric(Game& g, Integer a, Integer b, Integer c, Integer d);

// "ReloadAbil", armed when an ability starts its reload: ability a is ready
// again (a one-shot event).
void ReloadAbil(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
