#include "effects/talk.h"

namespace mv {

void RegisterHealers(Game&) {}

}  // namespace mv
