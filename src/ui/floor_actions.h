#pragma once
// The commands about the player's own cell: pick up (buying and harvesting
// included), drop, search, and use stairs or an entrance.
#include "platform/types.h"

namespace mv {

struct Game;

// Carries out the command whose key binding KeyCode is (PickUp, Drop,
// Search or GoDown, compared in that order); any other code does nothing.
// The caller has written the command's record.
void SomeActions(Game& g, Integer KeyCode);

}  // namespace mv
