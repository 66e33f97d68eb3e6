#pragma once
// The first step of the commands that ask for a direction or a target cell
// on the map: the prompt control takes the keys, and its confirmation calls
// the operation named in PendingAction.
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

// The prompt control takes the focus (ActiveWindow 1).
void FocusPrompt(Game& g);
// "В каком направлении?" and the prompt focused; the direction completes action.
void AskDirection(Game& g, const std::string& action);
// The creatures in sight of (X, Y) become the targets; the cursor starts on
// the first of them (Cyc 1), or on the last target while it is still in
// sight, or on (X, Y) with none.  The confirmed cell completes action.
void OpenTargetPrompt(Game& g, Integer X, Integer Y, const std::string& action);

}  // namespace mv
