#pragma once
// What the monsters ask of the player: talents, equipment, experience and
// the attack object.  The strike is recorded (and a test's OnStrike run)
// until the attack object can strike.
#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;

// The player has learned talent i.
bool PlayerHasTalent(Game& g, int i);
// A copy of the player's equipment slot.
ItemRecord PlayerEquip(Game& g, int Slot);
// The player's attack object makes weapon slot CW current and strikes
// creature i with flags Fl.  Recorded in StubCalls as "Strike(i, Fl) CW".
void PlayerStrike(Game& g, Byte CW, Integer i, Byte Fl);
// The player gains Delta experience (the player's XP, which adds).  Recorded
// in StubCalls as "XP(Delta)".
void PlayerGainXP(Game& g, Long Delta);

}  // namespace mv
