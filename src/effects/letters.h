#pragma once
// The written quest items: the tablet, the cipher letter, the note from the
// chest and the necromancer's old book.
#include "platform/types.h"

namespace mv {

struct Game;

// Registers "ChestMsg", "MysticLetter", "Poslanie" and "Fhtagn" in g.effects.Ops.
void RegisterLetters(Game& g);

// The string-table ids of the old book's texts, in the order they are read.
inline constexpr int kBookSettingFormula = 3200;  // the banishing incantation
inline constexpr int kBookFrozenWords = 3201;     // the two sentences of the banishing
inline constexpr int kBookTurnedBack = 3202;
inline constexpr int kBookFirstFragment = 3203;   // nine fragments, 3203..3211
inline constexpr int kBookFragments = 9;
inline constexpr int kBookRisingName = 3212;
inline constexpr int kBookRisingFormula = 3213;
inline constexpr int kBookSettingName = 3214;

}  // namespace mv
