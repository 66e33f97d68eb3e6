#include "combat/player_link.h"

#include <string>

#include "core/game.h"
#include "core/random.h"

namespace mv {

bool PlayerHasTalent(Game& g, int i) {
  return i >= 1 && i <= kTalentCount && g.records.TalentTable[static_cast<std::size_t>(i)].Learned == 1;
}

ItemRecord PlayerEquip(Game& g, int Slot) { return g.player.GetEquip(Slot); }

void PlayerStrike(Game& g, Byte CW, Integer i, Byte Fl) {
  // The player's Weapon strikes from slot CW; a test's OnStrike stands in for it.
  g.core.StubCalls.push_back("Strike(" + std::to_string(i) + ", " + std::to_string(Fl) + ") " + std::to_string(CW));
  if (g.combat.PlayerLink.OnStrike) {
    g.combat.PlayerLink.OnStrike(i, Fl);
    return;
  }
  g.player.Weapon.CW = CW;
  g.player.Weapon.Strike(i, Fl);
}

void PlayerGainXP(Game& g, Long Delta) { g.player.XP(IntegerOf(Delta)); }

}  // namespace mv
