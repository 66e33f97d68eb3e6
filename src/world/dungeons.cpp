#include "world/dungeons.h"

namespace mv {

bool GenStoneDungeon(Game&, Integer) { return false; }
bool GenEarthCave(Game&, Integer) { return false; }
bool GenDeepDungeon(Game&, Integer) { return false; }

}  // namespace mv
