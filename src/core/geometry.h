#pragma once
// Field of view and the cell helpers the clock and the prompts call.  These are
// the first, simple versions: the sight rules themselves come with the map
// geometry.
#include "platform/types.h"

namespace mv {

struct Game;

// Recomputes what the player sees from (x, y) with sight radius r.
void UpdateFOV(Game& g, Integer x, Integer y, Integer r);
// Forgets the creature seen on a cell that is no longer in view.
void FadeCell(Game& g, Integer x, Integer y);
// Fades every cell within radius r of (x, y).
void FadeDisk(Game& g, Integer x, Integer y, Integer r);

}  // namespace mv
