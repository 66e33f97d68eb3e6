#pragma once
// The four choosers of random content: the kind of a random item, the kind
// of a random monster, a unique monster, and the affixes of a new item.  Each
// builds a candidate list with weights and draws one with WeightedPick.  A
// weight of 0 (a Frequency of 0, or a reduced weight that rounds to 0) is
// never drawn: a list with nothing heavier gives 0.
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

// Level and choice weight of one monster kind or unique.
struct MonsterOdds {
  Byte Level = 0;
  Byte Weight = 0;  // a kind's Frequency, a unique's weight
};
// Monster kinds 1..108 or uniques 1..52; element 0 unused.
using MonsterOddsTable = std::vector<MonsterOdds>;

// The level code that asks for the current level's own monster pool.
inline constexpr Byte kLevelPool = 167;

// An item kind.  ClassCode 0..9 asks for that class, 10..19 for a random
// class other than ClassCode - 10, 20 and above for any random class; Key1
// asks for kinds worn in that slot, Key2 for kinds of that skill (0: any);
// NoSpecial excludes the special kinds and kinds above the window.  When a
// class has no fitting kind of weight above 0, another class is drawn, any
// but the one that has just failed (the class asked away included); 0 after
// 100 classes drawn in vain.  BookClassWeight is the player's weight of the
// book class.
Integer RandItemKind(Game& g, Byte MinLevel, Byte MaxLevel, Byte ClassCode, Byte Key1, Byte Key2, Byte NoSpecial,
                     Byte BookClassWeight);

// A monster kind for Level; kLevelPool draws from the current level's pool
// (g.world.LevelMonTypes / LevelMonWeights), built from MonsterLevel when it
// is empty (kinds of weight 0 included, though never drawn).  0 when no kind
// of weight above 0 fits.
Integer RandMonsterKind(Game& g, const MonsterOddsTable& Kinds, Byte Level);

// A unique not yet created (UniqueStatus 0, indexed like Uniques) within one
// level of Level; 0 when there is none of weight above 0.
Integer RandUnique(Game& g, const MonsterOddsTable& Uniques, const std::vector<Byte>& UniqueStatus, Byte Level);

// The same over the game's own tables: the kinds' Level and Frequency, the
// uniques' Level and Weight with UniqueStatus.
Integer RandMonsterKind(Game& g, Byte Level);
Integer RandUnique(Game& g, Byte Level);

// Rolls the prefix and suffix of a new item of the kind into
// g.items.RolledPrefix and RolledSuffix (0 none); the kind is left in
// g.items.WorkKind.
void RollAffixes(Game& g, Integer Kind);

}  // namespace mv
