#pragma once
// The codes of a monster's standing order (AI) and current action (AIState),
// and what the turn needs of the rest of the game.  The turn and the decision
// are in monster_turn.cpp.
#include "platform/types.h"

namespace mv {

struct Game;

// Values of Monster::AI.
namespace AIOrder {
inline constexpr Byte Wander = 1;  // AIO 1 or -1, no meaning
inline constexpr Byte Route = 2;   // AIO (x1, y1, x2, y2, ...); first value 255: stay
inline constexpr Byte Patrol = 3;  // the same list, walked round and round
inline constexpr Byte Follow = 4;  // AIO the master: a monster slot, or -1 the player
inline constexpr Byte Guard = 5;   // AIO (x, y, r)
inline constexpr Byte Escort = 6;  // AIO (leader, x, y)
}  // namespace AIOrder

// Values of Monster::AIState.
namespace AIStateCode {
inline constexpr Byte Walk = 1;       // one step toward (wX, wY)
inline constexpr Byte Rest = 2;       // all remaining energy
inline constexpr Byte CloseDoor = 3;  // close an adjacent door, then walk
inline constexpr Byte Attack = 4;     // attack creature wI
inline constexpr Byte Seek = 5;       // walk to where the target was last seen
inline constexpr Byte Loiter = 6;     // one random step
inline constexpr Byte Mount = 7;      // walk to mount wI, or mount it
}  // namespace AIStateCode

// The waypoint value of a route that means "stay where you are".
inline constexpr Integer kRouteStay = 255;
// The most actions one DoSomething call makes; an action that costs nothing
// would otherwise hold the clock for ever.
inline constexpr int kMaxMonsterActions = 1000;

// Every live monster that names Slot as its target, master or escort leader
// lets go of it, so that whoever takes the slot next is neither followed nor
// attacked by mistake.  Destroy calls it as the slot is freed.
void ForgetSlot(Game& g, Integer Slot);

}  // namespace mv
