#include "world/ability_use.h"

#include "core/game.h"
#include "core/messages.h"

namespace mv {

void UseAbility(Game& g, Integer /*AbilityNo*/, Integer /*ItemP*/) {
  ShowMessage(g, "Способности появятся в следующей версии.", kMsgNoLog);
}

Integer CanUseAbility(Game& /*g*/, Integer /*AbilityNo*/, Integer /*ItemP*/) { return 0; }

void FinishAbility(Game& /*g*/, Integer /*AbilityNo*/, Integer /*ItemP*/) {}

}  // namespace mv
