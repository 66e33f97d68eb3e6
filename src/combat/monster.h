#pragma once
// One monster slot.  The 120 slots exist for the whole game; a free slot has
// Tip 0.  This first version holds what the turn clock and the messages use;
// the monster's own rules (turn, attacks, effects, death) arrive with it.
#include <array>
#include <functional>
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

class Monster {
 public:
  Monster() = default;
  Monster(Game& game, Integer ind) : game_(&game), Ind(ind) {}

  Game* game_ = nullptr;
  Integer Ind = 0;
  Integer X = 0;
  Integer Y = 0;
  Integer Image = 0;
  Integer Tip = 0;
  Integer UnikTip = 0;
  Integer RegenRate = 0;
  Integer Elk = 0;
  Integer IN_Notele = 0;
  Integer IN_Vampir = 0;
  Integer MoveEC = 1000;
  Long Energy = 0;
  Byte Fraction = 0;
  Integer zHP = 0;
  Integer CritEV = 0;
  Integer ShieldEV = 0;
  Integer Blocks = 0;
  Integer Ride = 0;

  static constexpr int kFirstEffect = 15;
  static constexpr int kLastEffect = 43;
  Integer GetEffect(int id) const;
  // Stand-in for the effect rules: adds Duration, never below 0; nothing on a free slot.
  void Effect(int id, Integer duration, Integer arg1, Integer arg2);

  Integer HP() const { return HPNow; }
  Integer HPMax() const { return HPMaxValue; }
  void SetHP(Integer now, Integer max) { HPNow = now; HPMaxValue = max; }
  Integer Speed() const { return static_cast<Integer>(SpeedBase + SpeedBonus); }
  void SetSpeed(Integer v) { SpeedBase = v; SpeedBonus = 0; }

  // Name form 1..4.  ShowAll on adds the unique's own name.
  std::string Name(int form, bool showAll) const;
  void SetUniqueNames(const std::array<std::string, 4>& names) { UniqueNames = names; }

  // Lowers the attack cooldowns by the ticks that passed.
  void CoolDown(Integer ticks);
  Integer AttackCooldown(int attack) const;
  void SetAttackCooldown(int attack, Integer v);

  // The monster acts while it holds at least 600 energy.
  void DoSomething();

 private:
  std::array<Integer, kLastEffect + 1> EffectCounters{};
  std::array<std::string, 4> UniqueNames;
  std::array<Integer, 9> AttackCooldowns{};
  Integer HPNow = 0;
  Integer HPMaxValue = 0;
  Integer SpeedBase = 100;
  Integer SpeedBonus = 0;
};

}  // namespace mv
