#pragma once
// What the player reads of a monster's attacks: the handlers of the events of
// Monster.Weapon, bound when the slot's monster is made.
#include "platform/types.h"

namespace mv {

struct Game;
class Monster;

void MonsterWeapon_AtkEnd(Game& g, Monster& m, Integer X, Integer Y);
void MonsterWeapon_Hit(Game& g, Monster& m, Integer i, Byte Tip, Byte SubTip, Integer Damage, Long f);
void MonsterWeapon_Kill(Game& g, Monster& m, Integer i, Byte Tip, Byte SubTip);
void MonsterWeapon_Miss(Game& g, Monster& m, Integer i, Byte Tip, Byte SubTip, Long Flags);
void MonsterWeapon_Poison(Game& g, Monster& m, Integer i);

// Sets the five callbacks of m.Weapon to the handlers above.
void BindMonsterReports(Game& g, Monster& m);

}  // namespace mv
