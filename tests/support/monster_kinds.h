#pragma once
// Monster kinds for tests that need only what names and messages read.
#include <array>
#include <string>

#include "combat/monster_kind.h"

namespace mv::test {

inline MonsterKind NamedKind(const std::array<std::string, 4>& names, Byte gender, Integer size = 3) {
  MonsterKind k;
  for (std::size_t i = 0; i < names.size(); ++i) k.Names[i] = names[i];
  k.Gender = gender;
  k.Size = size;
  return k;
}

// Makes every kind 1..108 a plain walker of `level` named `names`: ten hit
// points, a step of 100, size 3, fraction 5.
inline void PlainKinds(MonsterKindTable& table, Byte level,
                       const std::array<std::string, 5>& names = {"зверь", "зверя", "зверю", "зверем", "звере"}) {
  table.kinds.resize(kMonsterKindCount + 1);
  for (std::size_t k = 1; k < table.kinds.size(); ++k) {
    MonsterKind& kind = table.kinds[k];
    for (std::size_t i = 0; i < names.size(); ++i) kind.Names[i] = names[i];
    kind.HPBase = 10;
    kind.MoveEC = 100;
    kind.Size = 3;
    kind.DefaultFraction = 5;
    kind.Level = level;
  }
}

}  // namespace mv::test
