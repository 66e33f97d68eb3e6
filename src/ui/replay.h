#pragma once
// Watching a recorded game: the recording's command records issued again,
// one by one, through the entry points the keys use, with pauses between
// them for the viewer.
#include "platform/types.h"

namespace mv {

struct Game;

// Replays records from the recording's current position until the viewer
// pauses (DemoPause not 0 after a record's pause), the recording ends, a
// record is damaged or unknown (both end the replay, DemoMode 3), the replay
// is stopped or the window closes.  One loop at a time: called while one
// runs it does nothing.
void PlayDemo(Game& g);

// The speed caption: "Скорость: " and 1 / DemoSpeed as a percentage with
// two decimals.
void ShowDemoSpeed(Game& g);

}  // namespace mv
