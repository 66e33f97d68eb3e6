#pragma once
// Monster kinds as the rest of the game reads them.  The full record comes
// with the monster tables; this holds what the core already needs.
#include <array>
#include <string>
#include <vector>

#include "platform/types.h"

namespace mv {

struct MonsterKind {
  std::array<std::string, 4> Names;  // name forms 1..4 (nominative, accusative, dative, instrumental), index 0..3
  Byte Gender = 0;                   // 0 masculine, 1 feminine, 2 neuter, 3 plural
  Byte Size = 3;
  Long TraitBits = 0;
  // The kind's picture as a rider, drawn above its mount's picture.
  Integer OverlayImage = 0;
};

// Kinds indexed 1..108; element 0 stands for "no kind".
struct MonsterKindTable {
  std::vector<MonsterKind> kinds = std::vector<MonsterKind>(1);
  const MonsterKind& operator[](int tip) const {
    static const MonsterKind none;
    return (tip > 0 && static_cast<std::size_t>(tip) < kinds.size()) ? kinds[static_cast<std::size_t>(tip)] : none;
  }
};

}  // namespace mv
