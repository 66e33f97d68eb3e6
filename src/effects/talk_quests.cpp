#include "effects/talk.h"

namespace mv {

void RegisterQuestTalkers(Game&) {}

}  // namespace mv
