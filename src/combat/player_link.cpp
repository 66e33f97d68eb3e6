#include "combat/player_link.h"

#include <string>

#include "core/game.h"

namespace mv {

bool PlayerHasTalent(Game& g, int i) {
  // The player's talents: g.player's talent table.
  return i >= 0 && i < static_cast<int>(g.combat.PlayerLink.Talents.size()) &&
         g.combat.PlayerLink.Talents[static_cast<std::size_t>(i)] != 0;
}

ItemRecord PlayerEquip(Game& g, int Slot) {
  // The player's GetEquip(Slot).
  if (Slot < 1 || Slot > 15) return {};
  return g.combat.PlayerLink.Equip[static_cast<std::size_t>(Slot)];
}

void PlayerStrike(Game& g, Byte CW, Integer i, Byte Fl) {
  // The player's Weapon: CW := CW, then Strike(i, Fl).
  g.core.StubCalls.push_back("Strike(" + std::to_string(i) + ", " + std::to_string(Fl) + ") " + std::to_string(CW));
  if (g.combat.PlayerLink.OnStrike) g.combat.PlayerLink.OnStrike(i, Fl);
}

void PlayerGainXP(Game& g, Long Delta) {
  // The player's XP(Delta).
  g.core.StubCalls.push_back("XP(" + std::to_string(Delta) + ")");
}

}  // namespace mv
