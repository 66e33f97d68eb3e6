#pragma once
// Floor traps.
#include "platform/types.h"

namespace mv {

struct Game;

// Springs the trap of cell (X, Y) on whoever stands there.
// For now this only records the call ("SpringTrap(X, Y)" in StubCalls); the
// traps' effects come with the player's movement rules.
void SpringTrap(Game& g, Integer X, Integer Y);

}  // namespace mv
