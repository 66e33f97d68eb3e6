#pragma once
// Moving the player between levels, and building a level never visited.
#include "platform/types.h"

namespace mv {

struct Game;

// Moves the player to level (Branch, Depth): the level left is stored with
// the creatures near the player taken along, the target is loaded from its
// level file or built, the player is placed on (X, Y), or with (0, 0) on the
// stairs or edge exit that lead back with the same Entry.  Spends no time.
// False when the move was refused or failed; then the player stays where it was.
bool ChangeLevel(Game& g, Integer Branch, Integer Depth, Integer X, Integer Y, Byte Entry);

// Sets the level parameters to their defaults and builds level (Branch, Depth).
// False when nothing could be built.
bool GenLevel(Game& g, Integer Branch, Integer Depth);

}  // namespace mv
