#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "combat/monster.h"
#include "core/items.h"

namespace mv {

struct Game;

inline constexpr int kMonsterSlots = 120;

// The strike of the player the monsters ask for (player_link.h), until the
// attack object can strike.
struct PlayerLinkStandIn {
  // Tests: what the strike does to its target.
  std::function<void(Integer i, Byte Fl)> OnStrike;
};

namespace detail {
template <std::size_t... I>
std::array<Monster, sizeof...(I)> MakeMonsterSlots(Game& g, std::index_sequence<I...>) {
  return {Monster(g, static_cast<Integer>(I))...};
}
}  // namespace detail

struct CombatState {
  // Every slot's monster is made once with the game and keeps its Ind.
  explicit CombatState(Game& g) : MonsterSlots(detail::MakeMonsterSlots(g, std::make_index_sequence<kMonsterSlots + 1>{})) {}

  // Slots 1..120; element 0 is never used.
  std::array<Monster, kMonsterSlots + 1> MonsterSlots;
  // What the last StepToward of any monster answered: 1 when it found a step.
  // One value for all monsters; the turn reads it right after its own call.
  Integer Moved = 0;
  // Called after every action a monster makes in its turn (empty in play):
  // checks of the world's consistency watch through it.
  std::function<void(const Monster&)> AfterMonsterAction;
  PlayerLinkStandIn PlayerLink;

  // What the last strike found: 1 once it got past the target's evasion
  // (and a monster's immunity), 0 after an evasion miss.
  Byte StrikeConnected = 0;
  // The last strike's target was in the player's view (handlers print only then).
  Integer TargetSeen = 0;
  // The attacker of the strike under way was in the player's view.
  Integer AttackerSeen = 0;
  // How many strikes are under way, one inside another.
  Integer StrikeDepth = 0;
  // Strikes resolved since the game was made; the turn benchmark reads it.
  std::uint64_t StrikesMade = 0;
};

}  // namespace mv
