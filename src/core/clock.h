#pragma once
// The turn clock: the only place where game time passes.  Every player action
// ends with PassTime(cost); the clock turns the cost into ticks of the
// player's speed and lets the world catch up chunk by chunk: timed events,
// then the monsters in slot order, then the player's counters.  While the
// player is paralysed or knocked down it keeps running in fixed chunks until
// the player can act again.
#include "platform/types.h"

namespace mv {

struct Game;

// Effect counters the clock reads and lowers.
inline constexpr int kEffParalysed = 18;
inline constexpr int kEffProne = 19;
inline constexpr int kEffSummonTime = 43;  // monsters only: time left to a summoned creature

// The player's speed is at least this by the rules; a smaller one (a bug
// elsewhere) is read as this so the tick division stays defined.
inline constexpr Integer kMinPlayerSpeed = 20;

// Passes the time of an action of Cost time units.  Does nothing once the
// game is over, apart from the debug label.
void PassTime(Game& g, Integer Cost);

}  // namespace mv
