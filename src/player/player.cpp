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

PlayerData::PlayerData(Game& game) : Pack(&game.piles.InvMask), game_(&game) {
  Weapon.Weapons(kPlayerWeaponSlots);
  Pack.Adding = [this](Integer ItAdr, Long Quantity) { Pack_Adding(ItAdr, Quantity); };
  Pack.Removing = [this](Integer ItAdr, Long Quantity) { Pack_Removing(ItAdr, Quantity); };
}

Integer PlayerImageFor(int playerClass, int race) {
  if (playerClass < 1 || playerClass > 6 || race < 1 || race > 5) return 0;
  return kPlayerImages[playerClass - 1][race - 1];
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

}  // namespace mv
