#pragma once
#include <array>
#include <functional>

#include "combat/monster.h"

namespace mv {

inline constexpr int kMonsterSlots = 120;

struct CombatState {
  // Slots 1..120; element 0 is never used.
  std::array<Monster, kMonsterSlots + 1> MonsterSlots;
  // What a monster does when its turn comes, until monsters think for
  // themselves: tests script it.  Without one a monster spends 1000 energy idling.
  std::function<void(Monster&)> ActHook;
};

}  // namespace mv
