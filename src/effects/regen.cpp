// Regeneration and hunger: one firing of "Regen" settles the ticks counted
// since the last one, for the player and for every monster.
#include <algorithm>
#include <cmath>

#include "combat/combat_state.h"
#include "core/events.h"
#include "core/game.h"
#include "core/random.h"
#include "effects/timed_events.h"
#include "player/player.h"

namespace mv {

namespace {

// Ticks are counted in periods of 40, though the record moves on by 50.
constexpr long long kCountPeriod = 40;
constexpr long long kStepPerTick = 50;
// One action lasts at most some 42 periods; more than this comes only from a
// damaged record, which would otherwise convert without end.
constexpr long long kMaxTicks = 1000;
// What the accumulators hold before they give one point.
constexpr long long kPlayerHPUnit = 400;
constexpr long long kPlayerPPUnit = 120;
constexpr long long kMonsterHPUnit = 500;
constexpr int kConcentration = 23;
constexpr Long kSettlementLevel = 2;
constexpr int kPoison = EffectId::EffPoisoned;

// t = 1 - (Time \ 40), the division truncating toward zero: on time 1, and
// one more for every full 40 ticks of lateness.
long long CountedTicks(Long time) { return std::min(1 - Long{time} / kCountPeriod, kMaxTicks); }

// Adds r x t to the accumulator; every full unit becomes one point, handed
// to gain.  The accumulator saturates at the Integer range, so that a
// negative rate drains it for ever without wrapping.
template <class Gain>
void Accumulate(Integer& acc, long long r, long long t, long long unit, Gain gain) {
  long long z = r * t + acc;
  if (z > unit) {
    gain(IntegerOf(z / unit));
    z -= unit * (z / unit);
  }
  acc = IntegerOf(z);
}

void PlayerHitPoints(PlayerData& p, long long t) {
  if (p.GetEffect(kPoison) > 0) {
    p.Effect(kPoison, 0, 0, 0);  // one poison step instead
    return;
  }
  const Integer max = p.HPMax();
  const Single s = max > 0 ? std::sqrt(static_cast<Single>(max) / 100.0f) : 0.0f;
  const long long r = RoundEven(static_cast<Single>(p.RegenRate) * s);
  Accumulate(p.zHP, r, t, kPlayerHPUnit, [&p](Integer n) { p.HP(n); });
}

void PlayerMana(Game& g, PlayerData& p, long long t) {
  const Integer max = p.PPMax();
  const Single s = max > 0 ? std::pow(static_cast<Single>(max) / 45.0f, 0.8f) : 0.0f;
  const Single level = g.records.SkillTable[kConcentration].Level;
  const long long rate = static_cast<long long>(IntFloor(level)) * 4 + p.ManaRate;
  const long long r = RoundEven(static_cast<Single>(rate) * s);
  Accumulate(p.zPP, r, t, kPlayerPPUnit, [&p](Integer n) { p.PP(n); });
}

// Food eaten per counted tick: least in debug mode, little in a settlement,
// more standing than doing, and the burden on top.
long long HungerPerTick(const Game& g, const PlayerData& p) {
  if (g.core.DebugMode != 0) return 2;
  const long long burden = Long{p.BurdenValue} + 2;
  if ((g.world.LevelFlags & kSettlementLevel) != 0) return burden * 3;
  if (p.MoveType == 0) return burden * 4;
  return burden * 8;
}

void PlayerHunger(Game& g, PlayerData& p, long long t) {
  const long long nt = HungerPerTick(g, p) * t;
  const long long loss = RoundEven(static_cast<Single>(nt) * p.HungerRate);
  p.Hunger(SaturateLong(-static_cast<double>(loss)));
}

void MonsterHitPoints(Game& g, long long t) {
  for (int i = 1; i <= kMonsterSlots; ++i) {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
    if (m.Tip <= 0) continue;
    if (m.GetEffect(kPoison) > 0) {
      m.Effect(kPoison, 0, 0, 0);
      continue;
    }
    Accumulate(m.zHP, m.RegenRate, t, kMonsterHPUnit, [&m](Integer n) { m.HP(n); });
  }
}

}  // namespace

void Regen(Game& g, Integer, Integer, Integer, Integer) {
  const TimedEvent* own = FiringEvent(g);
  if (own == nullptr) return;
  const long long t = CountedTicks(own->Time);
  PlayerData& p = g.player;
  PlayerHitPoints(p, t);
  PlayerMana(g, p, t);  // mana flows while poisoned too
  PlayerHunger(g, p, t);
  MonsterHitPoints(g, t);
  // Looked up again: the steps above may have changed the queue.
  if (TimedEvent* e = FiringEvent(g)) e->Time = SaturateLong(static_cast<double>(e->Time) + kStepPerTick * t);
}

}  // namespace mv
