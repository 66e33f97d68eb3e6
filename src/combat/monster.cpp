#include "combat/monster.h"

#include <algorithm>

#include "core/game.h"

namespace mv {

Integer Monster::GetEffect(int id) const {
  if (id < kFirstEffect || id > kLastEffect) return 0;
  return EffectCounters[static_cast<std::size_t>(id)];
}

void Monster::Effect(int id, Integer duration, Integer, Integer) {
  if (Tip == 0 || id < kFirstEffect || id > kLastEffect) return;
  auto& v = EffectCounters[static_cast<std::size_t>(id)];
  v = static_cast<Integer>(std::max<Long>(0, Long{v} + duration));
}

std::string Monster::Name(int form, bool showAll) const {
  if (form < 1 || form > 4 || game_ == nullptr) return {};
  const auto i = static_cast<std::size_t>(form - 1);
  const std::string& kindName = game_->content.MonsterKinds[Tip].Names[i];
  if (UnikTip > 0 && !UniqueNames[i].empty()) return showAll ? UniqueNames[i] + " (" + kindName + ")" : UniqueNames[i];
  return kindName;
}

void Monster::CoolDown(Integer ticks) {
  for (auto& c : AttackCooldowns) c = static_cast<Integer>(std::max<Long>(0, Long{c} - ticks));
}

Integer Monster::AttackCooldown(int attack) const {
  if (attack < 1 || attack > 8) return 0;
  return AttackCooldowns[static_cast<std::size_t>(attack)];
}

void Monster::SetAttackCooldown(int attack, Integer v) {
  if (attack >= 1 && attack <= 8) AttackCooldowns[static_cast<std::size_t>(attack)] = v;
}

void Monster::DoSomething() {
  if (game_ == nullptr) return;
  // Bounded: a hook that spends nothing cannot hold the clock.
  for (int i = 0; i < 100 && Tip > 0 && Energy >= 600 && game_->core.InputState != kInputGameOver; ++i) {
    const Long before = Energy;
    if (game_->combat.ActHook)
      game_->combat.ActHook(*this);
    else
      Energy -= 1000;
    if (Energy >= before) break;
  }
}

}  // namespace mv
