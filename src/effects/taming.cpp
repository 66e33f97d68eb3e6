// Taming an animal beside the player: a roll against a chance from the two
// wills and levels makes it a follower.  It starts its own reload, longer
// after a success.
#include <cmath>

#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/random.h"
#include "effects/ability_ops.h"
#include "effects/technique_targets.h"

namespace mv {

namespace {

constexpr Long kClassAnimal = 2;
// The harder kinds: each class bit that applies lowers the chance.
struct ChanceFactor {
  Long bit;
  Single factor;
};
constexpr ChanceFactor kChanceFactors[] = {{2048, 0.8f}, {512, 0.7f}, {256, 0.6f}};
static_assert(std::size(kChanceFactors) == 3);

constexpr Byte kFollower = 1;  // the player's fraction
constexpr Byte kResting = 2;
constexpr Byte kFollowOrder = 4;
constexpr Integer kTameAbility = 3;  // the ability its reload makes ready again
constexpr Byte kReloading = 1;
constexpr Integer kTameTime = 2400;
constexpr Integer kViewHalf = 8;

// A monster without will or without a level cannot be measured: chance 0.
Single TameChance(Game& g, const Monster& m) {
  const PlayerData& p = g.player;
  const MonsterKind& kind = g.content.MonsterKinds[m.Tip];
  const double WI = m.Atr(kAtrWI);
  if (WI <= 0 || kind.Level == 0) return 0.0f;
  const double ratio = p.Atr(kAtrWI, kAtrTotal) / WI;
  auto C = static_cast<Single>(std::pow(ratio, 0.4) * 0.5 * std::pow(p.Level / (kind.Level * 3.0), 0.3));
  for (const ChanceFactor& f : kChanceFactors)
    if ((kind.ClassBits & f.bit) != 0) C *= f.factor;
  return C;
}

void Tame(Game& g, Integer X, Integer Y) {
  const TechniqueTarget t = TechniqueTargetAt(g, X, Y);
  if (t.code == 0) return ShowMessage(g, "Тут нет никого!", 0);
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(t.slot)];
  if (m.Fraction == kFollower) return ShowMessage(g, "Этот зверёк и так уже ручной.", 0);
  if ((g.content.MonsterKinds[m.Tip].ClassBits & kClassAnimal) == 0) return ShowMessage(g, "Это не животное!", 0);

  const Integer AN = g.effects.AN;
  if (AN < 1 || AN > kAbilityCount) return ReportBug(g, "Tame: нет способности " + std::to_string(AN));
  Ability& a = g.records.AbilityTable[static_cast<std::size_t>(AN)];
  const Single C = TameChance(g, m);
  const Single r = LuckRnd(g, -6);
  Long R = 0;
  if (r < C) {
    PlayerData& p = g.player;
    ShowMessage(g, "Ты приручил\\а " + m.Name(2, 0) + ".", kMsgPlayerEndings);
    m.Fraction = kFollower;
    m.AIState = kResting;
    m.SetAI(kFollowOrder, Integer{-1});
    MarkSeen(g, X, Y);
    if (g.window) g.window->DrawView(static_cast<Integer>(p.X - kViewHalf), static_cast<Integer>(p.Y - kViewHalf));
    R = Long{a.ReloadTime} + 24;
  } else {
    ShowMessage(g, "Тебе не удалось приручить " + m.Name(2, 0) + ".", 0);
    R = static_cast<Long>(std::floor(a.ReloadTime * 0.75)) + 24;
  }
  AddEvent(g, "ReloadAbil", R, kTameAbility, 0, 0, 0, kGlobalQueue);
  // Reloading before the time passes: a reload that ends within it makes
  // the ability ready and stays so.
  a.State = kReloading;
  PassTime(g, kTameTime);
}

}  // namespace

void RegisterTaming(Game& g) {
  g.effects.Abilities.Register("Tame", [&g](Integer& X, Integer& Y) { Tame(g, X, Y); });
}

}  // namespace mv
