#include "world/wilds.h"

namespace mv {

bool GenThicket(Game&, Integer) { return false; }
bool GenSwampRegion(Game&, Integer) { return false; }

}  // namespace mv
