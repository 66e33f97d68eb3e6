#pragma once
// The item commands of OpTypeCtrl that the inventory window and the target
// prompt complete: picking up, dropping, wearing, and the use verbs, which
// call the item effects by the kind's UseHandler.
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;

// Registers every item command in g.effects.Ops (and "RemBrand" in the
// timed handlers).
void RegisterItemOps(Game& g);

// Each file's own part of it.
void RegisterPickDrop(Game& g);
void RegisterWear(Game& g);
void RegisterItemVerbs(Game& g);
// The item effects the use verbs call by the kind's UseHandler.
void RegisterScrollEffects(Game& g);  // choosers and scroll effects
void RegisterPotions(Game& g);        // potions, dips, and their timed ends
void RegisterFood(Game& g);           // food, herbs, the ear, the written items
void RegisterWands(Game& g);          // zaps and explosions

// The chooser scrolls and the priest's reading (RegisterScrollEffects calls it).
void RegisterScrollChoosers(Game& g);

// "PickUp": the marked slots of the viewed floor or container pile into the pack.
void Pickup(Game& g, Byte MMM);
// "Drop": the marked pack slots onto the floor, or sold in a shop.
void Drop(Game& g, Byte MMM);
// "PutOn": CurItem into PutOnSlot.
void PutOn(Game& g, Byte MMM);
// The use verbs on CurItem.
void Read(Game& g, Byte MMM);
void Drink(Game& g, Byte MMM);
void Dip(Game& g, Byte MMM);
void Eat(Game& g, Byte MMM);
void Zap(Game& g, Byte MMM);

// The numeric value of a typed answer: a sign, digits and one decimal
// point, read up to the first other character, blanks anywhere skipped
// ("1 0" is 10); an answer without digits is 0.
double TypedNumber(std::string_view s);

// "RemBrand": the end of a weapon brand: the right-hand weapon's prefix b
// and suffix c come back.
void RemBrand(Game& g, Integer a, Integer b, Integer c, Integer d);

// ---- Telling one item's blessing ----
// The scroll and the spell that tell whether the item in CurItem is cursed:
// "nothing happens" when that is known already (false), else it becomes
// known and is said (true; the caller writes the item back).
bool TellBlessing(Game& g);

}  // namespace mv
