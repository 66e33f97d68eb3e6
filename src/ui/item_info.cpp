#include "ui/item_info.h"

#include "core/game.h"

namespace mv {

void ViewInfo(Game& /*g*/) {}

void ClearInfo(Game& /*g*/, Byte /*aaa*/) {}

void HideUseless(Game& /*g*/, Byte /*BZaCLass*/) {}

}  // namespace mv
