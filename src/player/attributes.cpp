#include "player/player.h"

namespace mv {

Integer PlayerData::Atr(int attribute, int mode) const {
  if (attribute < 0 || attribute > 7 || mode < 0 || mode > 7) return 0;
  return AtrTable[static_cast<std::size_t>(mode)][static_cast<std::size_t>(attribute)];
}

void PlayerData::SetAtr(int attribute, int mode, Integer value) {
  if (attribute < 0 || attribute > 7 || mode < 0 || mode > 7) return;
  AtrTable[static_cast<std::size_t>(mode)][static_cast<std::size_t>(attribute)] = value;
}

}  // namespace mv
