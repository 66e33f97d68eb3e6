/*
 * Turns a cell's occupant code, or a rider's link, into a monster; both paths share one check that
 * the slot is in range and its Tip above zero.
 */
#include "effects/technique_targets.h"

#include "core/game.h"

namespace mv {

namespace {

constexpr Integer kPairBase = 160;

Monster* Live(Game& g, Integer slot) {
  if (slot < 1 || slot > kMonsterSlots) return nullptr;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  return m.Tip > 0 ? &m : nullptr;
}

}  // namespace

TechniqueTarget TechniqueTargetAt(Game& g, Integer X, Integer Y) {
  if (!g.world.OnMap(X, Y)) return {};
  const Integer code = g.world.Cell(X, Y).Occupant;
  if (code < 1) return {};
  if (code <= kPairBase) return Live(g, code) ? TechniqueTarget{code, code} : TechniqueTarget{};
  // Code 492 splits into first 12 and second 3; the second is tried only when the first is not
  // live.
  const auto first = static_cast<Integer>(code % kPairBase);
  const auto second = static_cast<Integer>(code / kPairBase);
  if (Live(g, first)) return {code, first};
  if (Live(g, second)) return {code, second};
  return {};
}

Monster* MountOf(Game& g, const Monster& rider) {
  Monster* mount = Live(g, rider.Ride);
  // For a rider with Ind 7 and Ride 12, slot 12 must hold Ride -7.
  return mount != nullptr && mount->Ride == -rider.Ind ? mount : nullptr;
}

}  // namespace mv
