#include "player/player.h"

#include <algorithm>

namespace mv {

Integer PlayerData::GetEffect(int id) const {
  if (id < kFirstEffect || id > kLastEffect) return 0;
  return EffectTable[static_cast<std::size_t>(id)];
}

void PlayerData::Effect(int id, Integer duration, Integer, Integer) {
  if (id < kFirstEffect || id > kLastEffect) return;
  auto& v = EffectTable[static_cast<std::size_t>(id)];
  const Long floor = id == kSpeedEffect ? -32768 : 0;
  v = static_cast<Integer>(std::clamp<Long>(Long{v} + duration, floor, 32767));
}

Integer PlayerData::Atr(int attribute, int mode) const {
  if (attribute < 0 || attribute > 7 || mode < 0 || mode > 7) return 0;
  return AtrTable[static_cast<std::size_t>(mode)][static_cast<std::size_t>(attribute)];
}

void PlayerData::SetAtr(int attribute, int mode, Integer value) {
  if (attribute < 0 || attribute > 7 || mode < 0 || mode > 7) return;
  AtrTable[static_cast<std::size_t>(mode)][static_cast<std::size_t>(attribute)] = value;
}

}  // namespace mv
