#include "player/player.h"

namespace mv {

void PlayerData::Pack_Adding(Integer, Long) {}
void PlayerData::Pack_Removing(Integer, Long) {}

}  // namespace mv
