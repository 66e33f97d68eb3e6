#include "effects/talk.h"

namespace mv {

void RegisterWayfarer(Game&) {}

}  // namespace mv
