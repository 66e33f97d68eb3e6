#include "world/tomb.h"

namespace mv {

bool GenTombRegion(Game&, Integer) { return false; }

}  // namespace mv
