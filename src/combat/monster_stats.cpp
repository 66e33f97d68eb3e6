// A monster's statistics: the getters and the adding setters.
#include <algorithm>
#include <cmath>

#include "combat/monster.h"
#include "core/game.h"
#include "core/occupants.h"

namespace mv {

namespace {
constexpr int kEffParalysed = 18;
constexpr int kEffKnockedDown = 19;
constexpr int kEffSpeed = 20;
constexpr int kEffBlind = 22;
constexpr int kEffConfused = 23;
constexpr int kEffRoots = 39;
constexpr Integer kPlayerSize = 5;

// The sum is formed in Long, so it cannot overflow before Wrap16 brings it back to 16 bits, where
// 32767 + 1 becomes -32768.
Integer Add16(Integer v, Long delta) { return Wrap16(Long{v} + delta); }
}  // namespace

Integer Monster::LOS() const { return GetEffect(kEffBlind) > 0 ? Integer{3} : Elk; }

void Monster::HP(Integer Delta) {
  // A free slot has nothing left to lose: no second death, no level check.
  if (Tip == 0) return;
  const Long now = Long{HPNow} + Delta;
  if (now > 0) {
    // Healing stops at the maximum: 30 of 40 with +25 becomes 40.
    HPNow = static_cast<Integer>(std::min<Long>(now, HPMaxValue));
    return;
  }
  // The negative remainder is stored before Die runs, limited to what an Integer can hold.
  HPNow = static_cast<Integer>(std::max<Long>(now, INT16_MIN));
  Die();
}

void Monster::HPMax(Integer Delta) {
  if (HPMaxValue > 0) {
    const Integer old = HPMaxValue;
    // Changed before HP is called, because HP caps its result at the maximum in force.
    HPMaxValue = Add16(HPMaxValue, Delta);
    const Single ratio = static_cast<Single>(HPMaxValue) / static_cast<Single>(old);
    const Single hp = static_cast<Single>(HPNow);
    // Current health follows the maximum in proportion, plus one point before rounding down. With
    // 20 of 40 and +10 the ratio is 1.25, the change is floor(25 - 20 + 1) = 6, and the result is
    // 26.
    HP(static_cast<Integer>(std::clamp<double>(std::floor(hp * ratio - hp + 1.0f), INT16_MIN, INT16_MAX)));
  } else {
    // With no positive maximum there is no ratio to keep, so both values move by Delta.
    HPMaxValue = Add16(HPMaxValue, Delta);
    HP(Delta);
  }
}

Integer Monster::Atr(int AtrID) const {
  if (AtrID < 0 || AtrID > 7) return 0;
  // Only the reading stops at 0. The stored value may be negative, so removing a penalty later
  // restores exactly what it took.
  return std::max<Integer>(Atrs[static_cast<std::size_t>(AtrID)], 0);
}

void Monster::Atr(int AtrID, Integer Delta) {
  if (AtrID < 0 || AtrID > 7) return;
  auto& a = Atrs[static_cast<std::size_t>(AtrID)];
  a = Add16(a, Delta);
}

Integer Monster::Speed() const {
  return static_cast<Integer>(std::max<Long>(Long{GetEffect(kEffSpeed)} + SpeedBonus + SpeedBase, 20));
}

void Monster::Speed(Integer Delta) { SpeedBonus = Add16(SpeedBonus, Delta); }

Integer Monster::Evasion() const {
  const Game& g = *game_;
  Long e = Long{EvasionBase} + EvasionBonus;
  // Who shares the cell changes how well a creature can dodge.
  const Integer other = OtherOccupant(g, X, Y, Ind);
  Long p = 0;
  if (other == -1)
    p = kPlayerSize;
  else if (other > 0 && other <= kMonsterSlots)
    p = g.content.MonsterKinds[g.combat.MonsterSlots[static_cast<std::size_t>(other)].Tip].Size;
  const Long s = Kind().Size;
  // A small creature beside a much larger one gains: sizes 2 and 5 give 15 * 3 - 10 = 35 more. Two
  // large ones hinder each other: beside size 5 the factor is 0.70, so 50 becomes 35. An empty
  // cell has p = 0.
  if (s < 4 && p - s > 2)
    e += 15 * (p - s) - 10;
  else if (s > 3 && p > 3)
    e = RoundEven((1.45 - 0.15 * static_cast<double>(p)) * static_cast<double>(e));
  // The halvings add up, so 100 with both effects becomes 25. Paralysis comes last because it
  // replaces the result.
  if (GetEffect(kEffKnockedDown) > 0) e /= 2;
  if (GetEffect(kEffRoots) > 0) e /= 2;
  if (GetEffect(kEffParalysed) > 0) e = 6;
  return static_cast<Integer>(std::clamp<Long>(e, 4, INT16_MAX));
}

void Monster::Evasion(Integer Delta) { EvasionBonus = Add16(EvasionBonus, Delta); }

Integer Monster::Shield() const {
  if (GetEffect(kEffParalysed) >= 1 || GetEffect(kEffKnockedDown) >= 1) return 0;
  // Halves go to the even number: a ShieldEV of 5 gives 2.
  if (GetEffect(kEffConfused) > 0) return static_cast<Integer>(RoundEven(ShieldEV / 2.0));
  return ShieldEV;
}

Integer Monster::Res(int Index) const {
  if (Index < 1 || Index > 10) return 0;
  return Resist[static_cast<std::size_t>(Index)];
}

void Monster::Res(int Index, Integer Delta) {
  if (Index < 1 || Index > 10) return;
  auto& r = Resist[static_cast<std::size_t>(Index)];
  r = Add16(r, Delta);
}

Integer Monster::ResSpc(int Index) const {
  if (Index < 1 || Index > 6) return 0;
  return ResistSpc[static_cast<std::size_t>(Index)];
}

void Monster::ResSpc(int Index, Integer Delta) {
  if (Index < 1 || Index > 6) return;
  auto& r = ResistSpc[static_cast<std::size_t>(Index)];
  r = Add16(r, Delta);
}

}  // namespace mv
