// Whether a monster may step into a cell, by who stands there.  For now an
// empty cell only.

#include "world/attitude.h"

#include "core/game.h"

namespace mv {

Integer MonsterAttitude(Game&, Integer, Integer Code) { return Code == 0 ? 3 : 0; }

}  // namespace mv
