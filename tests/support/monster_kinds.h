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

}  // namespace mv::test
