#pragma once
// What the player reads of the traps' attacks, through the main window's
// attack object Trap.
#include "platform/types.h"

namespace mv {

struct Game;

void Trap_Hit(Game& g, Integer i, Byte Tip, Byte SubTip, Integer Damage, Long f);
void Trap_Kill(Game& g, Integer i, Byte Tip, Byte SubTip);
void Trap_Miss(Game& g, Integer i, Byte Tip, Byte SubTip, Long Flags);
void Trap_Poison(Game& g, Integer i);

// Makes g.ui.Trap (one slot) with the four handlers above; AtkEnd stays unset.
void MakeTrap(Game& g);

}  // namespace mv
