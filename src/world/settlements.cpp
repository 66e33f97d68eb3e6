#include "world/settlements.h"

namespace mv {

bool GenVillage(Game&, Integer) { return false; }
bool GenGoblinCamp(Game&, Integer) { return false; }
bool GenTown(Game&, Integer) { return false; }

}  // namespace mv
