#pragma once
// The second step of two-step commands: the direction or the target cell
// that completes the operation named in PendingAction.
#include "platform/types.h"

namespace mv {

struct Game;

// The key-down handler of the prompt control, which holds the focus while a
// direction or a target is asked for.  The combined code is written back
// into KeyCode.  The replayer calls it with recorded keys, the aimed shot
// with 13 (Enter).
void direceiver_KeyDown(Game& g, Integer& KeyCode, Integer& Shift);

// True while the target cursor asks for a cell.
bool TargetPromptOpen(const Game& g);

// Closes the target prompt as a key that is no answer does: the cancel
// recorded, the cursor's mark gone, the view back on the player and the map
// taking the keys.
void CancelTargetPrompt(Game& g);

}  // namespace mv
