#pragma once
// The hand-drawn maps of Places.dat: a whole level made from one of them, a
// map stamped into the level being built, and the world map.
#include "platform/types.h"

namespace mv {

struct Game;

// The current level becomes map `Place` (InitMap with fill 1, then the map's
// terrain, features and their parameters).  A missing or damaged Places.dat
// (an entry pointing past the end, or at bytes that do not start with map
// `Place`'s own number), a map that is not drawn (an empty entry of the
// index) or a map number past the index is refused with a message box saying
// which, leaving the level as it was: false.
bool LoadPlace(Game& g, Integer Place);

// Writes map `Place` into the current level with its cell (0, 0) at (DX, DY).
// A map that does not fit shows "ПЕРЕБОР!" and is stamped in part: only the
// cells that fall inside the grid are written.  A stamped cell of feature 0
// keeps its parameters, pile, occupant, zone and memory.  Refused like
// LoadPlace (false, nothing written) when the map cannot be read.
bool StampPlace(Game& g, Integer Place, Integer DX, Integer DY);

// Places.dat read and checked whole: every map its index names is read as
// LoadPlace would read it.  The first fault is refused with LoadPlace's
// message box: false.  Changes nothing, files included.
bool CheckPlaces(Game& g);

// The world map: map 3 with the canyon cell (37, 33) made desert and the grove
// cell (21, 29) forest, both without their entrance feature until the search
// and the thicket's script open them; their parameters stay.  False when the
// map cannot be read.
bool GenWorldMap(Game& g);

}  // namespace mv
