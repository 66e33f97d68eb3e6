#pragma once
// Filling the monster kind and unique tables from Monsters.dat and Uniks.dat
// at every game start.
#include <string>

#include "combat/monster_kind.h"

namespace mv {

struct Game;

inline constexpr const char* kMonstersFile = "Monsters.dat";
inline constexpr const char* kUniquesFile = "Uniks.dat";
// The last tile of the monster sheet.
inline constexpr int kLastMonsterImage = 12767;

// What in a record would index outside a table or let a monster act for ever,
// in Russian ("поле AltKind = 200 вне пределов 0..108"), or "" for a sound record.
std::string MonsterKindProblem(const MonsterKind& k);
std::string UniqueKindProblem(const UniqueKind& u);

// Reads both files from the game folder into g.content.MonsterKinds (1..108)
// and g.content.Uniques (1..52).  A missing file, one of the wrong length or
// a record with a problem gets one message box naming the file and the record
// and returns false, both tables left as they were.
bool LoadMonsterTables(Game& g);

}  // namespace mv
