#pragma once
// Content tables built when a game starts.
#include <array>

#include "combat/monster_kind.h"
#include "platform/types.h"

namespace mv {

struct ContentState {
  // Attitude of faction a toward faction b, RelationTable[a][b], factions 1..10:
  // 1 and 2 hostile, 3 neutral, 4 friendly, 5 allied, 6 converting.
  std::array<std::array<Byte, 11>, 11> RelationTable{};
  MonsterKindTable MonsterKinds;  // 1..108, from Monsters.dat
  UniqueTable Uniques;            // 1..52, from Uniks.dat

  Byte Relation(int a, int b) const {
    if (a < 0 || a > 10 || b < 0 || b > 10) return 0;
    return RelationTable[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  }
};

}  // namespace mv
