// Whether a monster may step into a cell, by who stands there: room for both
// sizes, the factions' relation, and whether two big creatures would crowd.
#include "world/attitude.h"

#include "combat/combat_state.h"
#include "core/game.h"

namespace mv {

namespace {
constexpr Integer kMostCombinedSize = 11;
constexpr Integer kLargestBesidePlayer = 6;
constexpr Integer kBig = 4;  // a size of 4 or more is big
constexpr Byte kHostileBelow = 3;
}  // namespace

Integer MonsterAttitude(Game& g, Integer Ind, Integer Code) {
  if (Code == 0) return 3;
  if (Code > 160 || Code < -1 || Ind <= 0 || Ind > kMonsterSlots) return 0;
  const Monster& self = g.combat.MonsterSlots[static_cast<std::size_t>(Ind)];
  // A free slot is nobody who could step anywhere.
  if (self.Tip == 0) return 0;
  const Integer own = g.content.MonsterKinds[self.Tip].Size;
  const bool ownBig = own >= kBig;

  if (Code == -1) {
    if (own > kLargestBesidePlayer) return 0;
    if (g.content.Relation(self.Fraction, 1) < kHostileBelow) return 1;
    return ownBig ? 2 : 4;  // the player counts as big
  }
  // Codes 121..160 and free slots name no creature.
  if (Code > kMonsterSlots) return 0;
  const Monster& other = g.combat.MonsterSlots[static_cast<std::size_t>(Code)];
  if (other.Tip == 0) return 0;
  const Integer theirs = g.content.MonsterKinds[other.Tip].Size;
  if (Long{own} + theirs > kMostCombinedSize) return 0;
  if (g.content.Relation(self.Fraction, other.Fraction) < kHostileBelow) return 1;
  const bool otherBig = theirs >= kBig;
  if (ownBig && otherBig) return 2;
  if (!ownBig && otherBig) return 4;
  return 3;  // both small, or a big mover beside a small one
}

}  // namespace mv
