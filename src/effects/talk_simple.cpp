#include "effects/talk.h"

namespace mv {

void RegisterSimpleTalkers(Game&) {}

}  // namespace mv
