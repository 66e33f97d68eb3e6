#pragma once
// What happens each time the player enters a level: the pools emptied, the
// movement grids rebuilt, the trees' sight, and the scripts of the places.
#include "platform/types.h"

namespace mv {

struct Game;

// Feature and terrain codes the scripts name.
inline constexpr Integer kFeatureHerbBed = -7;
inline constexpr Integer kFeatureWorldEntrance = -5;
inline constexpr Byte kTerrainGroveEntrance = 66;

// The line of the ally who leaves the village once the goblins are dealt with.
inline constexpr const char* kAllyLeavesLine = "\"Ну, это, с гоблинами я тебе помог, пойду теперь по своим делам.\"";

// Runs the entry of level (Branch, Depth), after the player and the
// followers are placed and before the view is computed.  Spends no time.
void LevelEntryEvents(Game& g, Integer Branch, Integer Depth);

// The herb beds of X1..X2 x Y1..Y2 grow new goods of item levels Low..High:
// an empty bed gets one, a bed with goods has its top item replaced one
// time in four.
void RegrowHerbBeds(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Byte Low, Byte High);

}  // namespace mv
