#include "effects/talk.h"

namespace mv {

void RegisterElder(Game&) {}

}  // namespace mv
