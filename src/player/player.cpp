#include "player/player.h"

#include <algorithm>

#include "core/game.h"

namespace mv {

namespace {

// By class (rows 1..6) and race (columns 1..5).
constexpr Integer kPlayerImages[6][5] = {
    {228, 258, 306, 214, 226}, {232, 230, 308, 234, 268}, {238, 260, 310, 236, 274},
    {242, 244, 212, 264, 270}, {4, 240, 210, 266, 272},   {292, 276, 316, 278, 294},
};

}  // namespace

Integer PlayerImageFor(int playerClass, int race) {
  if (playerClass < 1 || playerClass > 6 || race < 1 || race > 5) return 0;
  return kPlayerImages[playerClass - 1][race - 1];
}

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

Integer PlayerData::LOS() const {
  constexpr int kEffBlind = 22;
  if (GetEffect(kEffBlind) > 0) return 2;
  if (game_->world.OnWorldMap()) return 3;
  return SightBase;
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
