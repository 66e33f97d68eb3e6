#pragma once
// A new character's numbers out of the start choices: the start events, the
// plain rates, the attributes and skills of the class and race sections, the
// class and race rules, and the start values of hit points, power points and
// experience.
#include "content/settings.h"
#include "platform/types.h"

namespace mv {

struct Game;

// The number of entries of a class's weapon list and of its second list
// (launchers for the archer and the wanderer, magic pairs for the sorcerer);
// 0 for a class outside 1..6 or without a second list.
int WeaponListSize(int playerClass);
int SecondListSize(int playerClass);

// The stored choices as the lists take them: a position beyond its list
// selects the list's first entry.  0 for a class without that list.
Byte EffectiveWeaponChoice(int playerClass, Byte choice);
Byte EffectiveMissileChoice(int playerClass, Byte choice);

// The two magic schools (skill codes, lower first) of a sorcerer's pair 1..10.
struct SchoolPair {
  Byte First = 0;
  Byte Second = 0;
};
SchoolPair MagicPair(Byte choice);

// Reads Player.Class, Player.Race and the two choices of the settings.  A
// class or race outside its range makes nothing (the start screen offers
// only the real ones).
void CreateCharacter(Game& g);

}  // namespace mv
