#pragma once
// Using an ability: one driver for the digit keys, the cast menu, a spell
// book's page and the replay.  It tests the requirements, then calls the
// ability's member by name at once or after its direction, target or item
// is chosen; every member ends with FinishAbility.
#include <array>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;

// ItemP: the pack slot of the spell book it is cast from, 0 from memory.
// A number outside 1..74, or an ItemP that is no pack slot holding a spell
// book listing the spell, gets the red bug line and spends nothing.
void UseAbility(Game& g, Integer AbilityNo, Integer ItemP);
// Non-zero when the ability may be used now; a failed spell roll spends its
// time and mana here and gives 0.
Integer CanUseAbility(Game& g, Integer AbilityNo, Integer ItemP);
// Mana, practice, the book's wear and the reload.
void FinishAbility(Game& g, Integer AbilityNo, Integer ItemP);

// Digit (0..9) calls ability (1..74) from now on: the binding is recorded
// (record 28) and kept in Hotkeys and in the ability's Hotkey.  The ability
// that held the digit loses its Hotkey; one bound to another digit before
// stays in Hotkeys there too.  Only a known ability is bound: false, with
// nothing changed or recorded, for an unknown one or numbers out of range.
bool BindHotkey(Game& g, Byte digit, Integer ability);

// Whether pack slot ItemP holds a spell book that lists spell AbilityNo.
bool BookListsSpell(Game& g, Integer ItemP, Integer AbilityNo);

// The members of AbilityControl that abilities may name (the "ability" list
// of data/handlers.tsv); every one of them is registered.
inline constexpr std::array<std::string_view, 24> kAbilityMembers{
#include "handlers/ability.inc"
};
static_assert(!kAbilityMembers.back().empty(), "data/handlers.tsv lists fewer ability members");

// The record codes the driver and the binding write.
inline constexpr Byte kRecordUseAbility = 10;
inline constexpr Byte kRecordBindHotkey = 28;

}  // namespace mv
