#include "world/entry_scripts.h"

#include "core/game.h"
#include "world/map.h"

namespace mv {

// For now only the movement grids.
void LevelEntryEvents(Game& g, Integer /*Branch*/, Integer /*Depth*/) { RebuildMoveGrids(g.world); }

}  // namespace mv
