#pragma once
// Random population of a freshly built level: monsters, floor items and gold,
// hidden wall caches, hidden floor traps and herb patches, in numbers that
// scale with the area by the level's densities.
#include "platform/types.h"

namespace mv {

struct Game;

// Generation leaves room in the 120 slots for the followers that arrive with
// the player: it never makes more live monsters than this.
inline constexpr int kGenerationMonsterCap = 96;

// The densities count per this many cells.
inline constexpr double kDensityArea = 3200.0;

// Feature codes population writes.
inline constexpr Integer kFeatureHiddenCache = -2;
inline constexpr Integer kFeatureHiddenTrap = -3;
inline constexpr Integer kGoldKind = 117;

// The weight of hidden trap kind 16..22 at monster level L; 0 or below
// excludes the kind.
Integer HiddenTrapWeight(Integer Kind, Integer L);

// Populates X1..X2 x Y1..Y2, both edges included.  X2 = 255 stands for
// MapMaxX - 1 and Y2 = 255 for MapMaxY - 1, and the replacement is written
// back.  An inverted rectangle places nothing and draws nothing; a thing for
// which no cell fits is left out.
void Populate(Game& g, Byte X1, Byte Y1, Byte& X2, Byte& Y2);

}  // namespace mv
