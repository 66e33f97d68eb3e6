// What happens to a monster for a while, or at once from outside its own
// turn: dispel, heal, teleport, poison, paralysis, knock-down, speed,
// weakness, blindness, confusion, the auras, the force field, roots and the
// lifetime of a summoned creature.  The end of a timed effect is a "PutEffect"
// (or "RemSpeed") event on the level queue whose handler calls Effect again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "combat/monster.h"
#include "combat/player_link.h"
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"

namespace mv {

namespace {

// Effect ids with a rule here.
constexpr int kEffDispel = 10;
constexpr int kEffHeal = 12;
constexpr int kEffTeleport = 13;
constexpr int kEffPoison = 15;
constexpr int kEffParalysis = 18;
constexpr int kEffKnockDown = 19;
constexpr int kEffSpeedChange = 20;
constexpr int kEffWeakness = 21;
constexpr int kEffBlindness = 22;
constexpr int kEffConfusion = 23;
constexpr int kEffHalo = 24;
constexpr int kEffDarkHands = 26;
constexpr int kEffFireAura = 27;
constexpr int kEffRepelField = 28;
constexpr int kEffForceField = 34;
constexpr int kEffRoots = 39;
// The attack and death code test this same id under the name kEffSummonTime, so the numbers must
// stay equal.
constexpr int kEffSummon = 43;

// Attribute indices of Atrs are the player's (kAtr*, player.h).

// Kind traits the rules read.
constexpr Long kTraitFlyer = 4;
constexpr Long kTraitLegs = 8;  // gets up "on its feet"
constexpr Long kTraitSteady = 8192;
constexpr Long kTraitSteadier = 16384;
constexpr Long kTraitLongFall = 32768;

// A teleport lands on a passable cell with nobody on it.
constexpr Integer kTeleportMask =
    CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature | CellTest::NoOccupant | CellTest::NoLightFeature;
static_assert(kTeleportMask == 87);

constexpr Byte kAIRest = 2;
constexpr Integer kUnholy = 10;

// String-table texts.
constexpr int kParalysedTexts = 2427;  // 3 of them
constexpr int kFallTexts = 2637;       // 4
constexpr int kStandTexts = 2641;      // 4 "on its feet" and "off the ground"
// These two are also the last two of the four texts starting at kStandTexts.
constexpr int kRiseTexts = 2643;       // 2 "off the ground"
constexpr int kFlyUpText = 2645;

constexpr std::string_view kNoEffect = "|lМагия не подействовала на ";

// Blindness and confusion differ only in these numbers.
struct DimRule {
  int id;
  int resistance;    // the special resistance tested
  Long wiFactor;     // duration: Ef - wiFactor * WI + base
  Long base;
  Single toHit;      // ToHitMod of slots 0 and 1 while it runs
  const char* message;
};
constexpr std::array<DimRule, 2> kDimRules{{
    {kEffBlindness, 6, 4, 110, 0.75f, "|y\\1 бестолково озирается по сторонам."},
    {kEffConfusion, 4, 2, 30, 0.5f, "|c\\1 выглядит контуженн\\ы."},
}};
static_assert(kDimRules.size() == 2);

// The auras: their messages are a prefix, a name form and a suffix.
struct AuraText {
  const char* prefix;
  int form;
  const char* suffix;
};
struct AuraRule {
  int id;
  bool noticed;  // on a start
  AuraText start;
  AuraText end;  // no prefix: no message
};
constexpr std::array<AuraRule, 4> kAuraRules{{
    {kEffHalo, true, {"|m", 1, " начинает светиться бледным светом."}, {"|pСвечение вокруг ", 2, " исчезло."}},
    {kEffDarkHands, false, {"|v", 1, " окружается чёрным свечением."}, {nullptr, 0, nullptr}},
    {kEffFireAura, false, {"|v", 2, " окружает багряная аура."}, {"|pБагряная аура вокруг ", 2, " исчезла."}},
    {kEffRepelField, true, {"|v", 2, " окружает отталкивающее поле."}, {"|pЗащитное поле вокруг ", 2, " исчезло."}},
}};
static_assert(kAuraRules.size() == 4);

// Null means that the id is no aura; Effect relies on this to go on to its other rules.
const AuraRule* FindAura(int id) {
  for (const AuraRule& a : kAuraRules)
    if (a.id == id) return &a;
  return nullptr;
}
const DimRule* FindDim(int id) {
  for (const DimRule& d : kDimRules)
    if (d.id == id) return &d;
  return nullptr;
}

// Pow^2 / (Pow^2 + Def^2): the chance of a power against a defence.  With
// both 0 there are no odds at all, read as 0.
double Odds(Long pow, Long def) {
  // Squared as doubles, so large values cannot overflow an integer. A power of 10 against a
  // defence of 20 gives 100 / 500 = 0.2.
  const double p2 = static_cast<double>(pow) * static_cast<double>(pow);
  const double d = p2 + static_cast<double>(def) * static_cast<double>(def);
  return d > 0 ? p2 / d : 0.0;
}
// The contest is won on odds above the draw; with no odds nothing takes hold.
bool Contest(Long pow, Long def, Single r) {
  return (pow != 0 || def != 0) && Odds(pow, def) > r;
}

Long Round(double v) { return RoundEven(v); }

}  // namespace

// The rules for one Effect call on one monster. The view flag is taken once at the start, so
// messages after a jump still know whether the monster was seen where it stood before. Helpers
// wrap the counters, messages and timers; each rule below handles the start, the renewal and the
// end of its effect, mostly told apart by the sign of Ef.
struct MonsterEffectRules {
  Monster& m;
  Game& g;
  bool seen;  // the monster's cell was in view when the call began

  // --- Helpers ---------------------------------------------------------------

  Integer& Counter(int id) { return m.EffectCounters[static_cast<std::size_t>(id)]; }
  void SetCounter(int id, Long v) { Counter(id) = IntegerOf(v); }
  void Noticed() { g.core.EffectNoticed = 1; }
  Single Rnd() { return g.rng.Rnd(); }
  const MonsterKind& Kind() const { return m.Kind(); }
  bool Trait(Long bit) const { return HasFlags(Kind().TraitBits, bit); }
  Integer Stored(int atr) const { return m.Atrs[static_cast<std::size_t>(atr)]; }

  bool InView(Integer x, Integer y) const {
    return g.world.OnMap(x, y) && (g.world.Cell(x, y).Flags & kCellOutOfView) == 0;
  }
  std::string Expand(const std::string& tmpl) { return ExpandActorText(g, tmpl, m, -1); }
  void Say(const std::string& tmpl, Long flags = 0) { ShowMessage(g, Expand(tmpl), flags); }
  void SayText(int id) { Say(g.strings.Get(id)); }
  void Print(const std::string& text) { ShowMessage(g, text, 0); }
  std::string Name(int form) const { return m.Name(form, 0); }

  // Finds the event AddTimer queued for this monster and effect. Callers count an index above 0 as
  // found.
  Integer EffectTimer(int id) { return FindEvent(g, "PutEffect", m.Ind, 1, kLevelQueue, static_cast<Integer>(id)); }
  // The speed event carries no effect id, so the monster's slot is the match and the last argument
  // may be anything.
  Integer SpeedTimer() { return FindEvent(g, "RemSpeed", m.Ind, 1, kLevelQueue, kAnyEventArg); }
  TimedEvent& Event(Integer index) { return EventQueueOf(g, kLevelQueue)[index]; }
  void RenewTimer(Integer index, Long by) { Event(index).Time = MaxInt(Long{INT32_MIN}, MinInt(Long{INT32_MAX}, Event(index).Time + by)); }
  // endEf and endArg are what the end call will carry. Most effects pass -1, their end branch;
  // teleport passes 0, which means "jump now".
  void AddTimer(int id, Long time, Integer endEf, Integer endArg) {
    AddEvent(g, "PutEffect", time, m.Ind, static_cast<Integer>(id), endEf, endArg, kLevelQueue);
  }

  // Work on weapon slot cw, leaving the slot the monster had chosen as it was.
  template <class F>
  void OnSlot(Byte cw, F&& f) {
    const Byte was = m.Weapon.CW;
    m.Weapon.CW = cw;
    f();
    m.Weapon.CW = was;
  }

  // --- The rules ---------------------------------------------------------------

  void Dispel(Integer Pow, Integer Arg) {
    // Arg sets the chance to lift weakness, slowing and the halo; Pow sets the chance to strip
    // haste, the other auras and the force field. A value of 5 gives 0.25, and 20 or more beats
    // any draw below 1.
    const double harmful = Arg / 20.0;
    const double helpful = Pow / 20.0;
    if (harmful > Rnd()) m.Effect(kEffWeakness, -1, -1, -1);
    // A speed change ends at the clock's next pass.
    const Single r = Rnd();
    if (Counter(kEffSpeedChange) < 0 && harmful > r) {
      if (const Integer t = SpeedTimer(); t > 0) Event(t).Time = 1;
    } else {
      const Single r2 = Rnd();
      if (Counter(kEffSpeedChange) > 0 && helpful > r2) {
        if (const Integer t = SpeedTimer(); t > 0) Event(t).Time = 1;
      }
    }
    if (harmful > Rnd()) m.Effect(kEffHalo, -1, -1, -1);
    for (int id : {kEffDarkHands, kEffRepelField, kEffForceField, kEffFireAura})
      if (helpful > Rnd()) m.Effect(id, -1, -1, -1);
  }

  void Heal(Integer Ef, Integer Arg) {
    if (seen) Say("|mРаны \\2 залечиваются!");
    // A flat part plus a percentage of the maximum: Ef 10 and Arg 25 with 80 maximum hit points
    // restore 10 + 20 = 30.
    m.HP(IntegerOf(Ef + Round(Arg / 100.0 * m.HPMax())));
  }

  // Works in two stages. A positive Ef is a delay: it queues a second call with Ef 0 and Arg 0, so
  // a delayed jump has no chosen target and lands on a random cell. With Ef below 1 the jump
  // happens at once. The block on teleporting is tested in both stages.
  void Teleport(Integer Ef, Integer Pow, Integer Arg) {
    if (m.IN_Notele >= 1) {
      Print("С " + Name(4) + " ничего не произошло.");
      return;
    }
    if (Ef >= 1) {
      if (seen) Print(Name(1) + " на секунду искажается.");
      Noticed();
      AddTimer(kEffTeleport, Ef, 0, 0);
      return;
    }
    Noticed();
    // A packed target of 0 is no target ((0, 0) marks a monster off the map),
    // and a square without a fitting cell sends it anywhere on the level.
    std::optional<Point> to;
    if (Arg != 0) {
      // The target is packed as x * 100 + y, so y must stay below 100: 3916 is (39, 16). With Pow
      // 3 the landing cell is sought in x 36..42 and y 13..19; with Pow below 1 that exact cell
      // must fit.
      const Integer x = static_cast<Integer>(Arg / 100);
      const Integer y = static_cast<Integer>(Arg % 100);
      if (Pow >= 1)
        to = RandomCellIn(g, IntegerOf(Long{x} - Pow), IntegerOf(Long{y} - Pow), IntegerOf(Long{x} + Pow),
                          IntegerOf(Long{y} + Pow), kTeleportMask);
      else if (CellFits(g, x, y, kTeleportMask))
        to = Point{x, y};
    }
    if (!to) to = RandomCell(g, kTeleportMask);
    if (!to) return;  // nowhere to go: it stays
    const bool seenAfter = InView(to->X, to->Y);
    // Named before the jump, which may end in a spear.
    std::string text;
    Long flags = 0;
    if (seen && seenAfter)
      text = Expand("|p\\1 на секунду исчез\\л\\а и тут же появил\\с неподалёку.");
    else if (seen)
      text = Expand("|p\\1 внезапно растворил\\с в воздухе");
    else if (seenAfter) {
      text = Expand("|pВнезапно из ниоткуда материализовал\\с \\1!");
      flags = kMsgMoreAfter;
    }
    // The target and destination were chosen from the old position. They are cleared together with
    // the action, so that the monster does not carry on with them from its new cell.
    m.wP = 0;
    m.wI = 0;
    m.wX = 0;
    m.wY = 0;
    Counter(kEffRoots) = 0;  // the roots stay behind
    m.AIState = kAIRest;
    m.Move(to->X, to->Y, 1);
    if (!text.empty()) ShowMessage(g, text, flags);
  }

  // The sign of Ef picks the case: positive adds poison, 0 deals one dose of damage, negative
  // takes poison away. Special resistance 1 scales the added amount: at 40, an Ef of 20 adds 12,
  // and at 100 or more nothing is added.
  void Poison(Integer Ef) {
    const Integer c = Counter(kEffPoison);
    if (Ef > 0) {
      const Long n = Round((100 - m.ResSpc(1)) * 0.01 * Ef);
      if (n <= 0) return;
      if (seen) Say("\\1 |gотравлен\\а!");
      Noticed();
      SetCounter(kEffPoison, c + n);
    } else if (Ef == 0) {
      // A dose is 15% of the counter but at least 5, and below 5 the whole remainder goes at once,
      // so the poison does run out: 100 gives 15, 20 gives 5, 3 gives 3.
      const Long d = c < 5 ? Long{c} : MaxInt(Round(c * 0.15), Long{5});
      // Death is foreseen before the damage is dealt, because the name and the kind's experience
      // value must be read while the monster still holds its slot.
      if (m.HP() - d < 1) {
        if (seen) Print(Name(1) + " умирает от яда.");
        PlayerGainXP(g, Kind().XPValue);
      }
      // Taken off first: the death frees the slot for the next monster.
      SetCounter(kEffPoison, c - d);
      m.HP(IntegerOf(-d));
    } else {
      SetCounter(kEffPoison, Long{c} + Ef);
    }
  }

  // Starts only if neither paralysis nor a knock-down is running, so the two neither stack nor
  // overlap. A negative Ef counts the time down.
  void Paralysis(Integer Ef) {
    if (Counter(kEffParalysis) < 1 && Ef > 0 && Counter(kEffKnockDown) < 1) {
      const Single r = Rnd();
      // Resistance works twice, first as a chance to shrug the effect off, then by shortening it.
      // At 75 it resists about half the time, and otherwise an Ef of 20 leaves 5.
      if (m.ResSpc(2) / 150.0 >= r) return;
      const Long v = Round((100 - m.ResSpc(2)) * 0.01 * Ef);
      SetCounter(kEffParalysis, v);
      Noticed();
      if (v >= 1 && seen) {
        const Single r2 = Rnd();
        SayText(kParalysedTexts + static_cast<int>(IntFloor(r2 * 3.0)));
      }
      return;
    }
    if (Ef >= 0) return;
    // With 3 left and an Ef of -10 the counter drops to -7, and 7 is added to Energy. That sum is
    // made in 64 bits and capped, so it cannot overflow.
    SetCounter(kEffParalysis, Long{Counter(kEffParalysis)} + Ef);
    // Ticks held past the end come back as energy.
    if (const Integer c = Counter(kEffParalysis); c < 0)
      m.Energy = static_cast<Long>(std::min<std::int64_t>(std::int64_t{m.Energy} - c, INT32_MAX));
  }

  // A contest of Pow against the TO attribute, under the same no-overlap gate as paralysis. The
  // two steadiness traits raise the defence unless Arg is nonzero: a Pow of 20 against a TO of 20
  // has odds of 0.5, but against 20 + 18 about 0.22.
  void KnockDown(Integer Ef, Integer Pow, Integer Arg) {
    if (Counter(kEffParalysis) < 1 && Ef > 0 && Counter(kEffKnockDown) < 1) {
      Long v = Stored(kAtrTO);
      if (Trait(kTraitSteady) && Arg == 0) v += 18;
      if (Trait(kTraitSteadier) && Arg == 0) v += 36;
      const Single r = Rnd();
      if (!Contest(Pow, v, r)) return;
      // An Ef of 2 gives 22; the long-fall trait adds 8 to 16 more.
      Long c = 5 * Long{Ef} + 12;
      if (Trait(kTraitLongFall)) {
        const Single r2 = Rnd();
        c += 8 + IntFloor(r2 * 9.0);
      }
      SetCounter(kEffKnockDown, c);
      if (seen) {
        const Single r3 = Rnd();
        SayText(kFallTexts + static_cast<int>(IntFloor(r3 * 4.0)));
      }
      Noticed();
      return;
    }
    if (Ef >= 0) return;
    SetCounter(kEffKnockDown, Long{Counter(kEffKnockDown)} + Ef);
    // The text for getting up waits until the counter has run out. The flyer trait is tested
    // first, so a flyer that also has legs takes off.
    if (Counter(kEffKnockDown) >= 1 || !seen) return;
    if (Trait(kTraitFlyer)) {
      SayText(kFlyUpText);
    } else if (Trait(kTraitLegs)) {
      const Single r = Rnd();
      SayText(kStandTexts + static_cast<int>(IntFloor(r * 4.0)));
    } else {
      const Single r = Rnd();
      SayText(kRiseTexts + static_cast<int>(IntFloor(r * 2.0)));
    }
  }

  // Ef is the change of speed and Arg its duration. A negative Ef can be resisted, a positive one
  // cannot. Special resistance 3 shortens a slowing and lengthens a haste: at 20, an Arg of 50
  // becomes 40 or 60.
  void SpeedChange(Integer Ef, Integer Pow, Integer Arg) {
    Long a = 0;
    if (Ef < 0) {
      a = Round((100 - m.ResSpc(3)) * 0.01 * Arg);
      const Single r1 = Rnd();
      const Single r2 = Rnd();
      // A slowing of no strength at all does not take hold.
      const bool resisted = Pow == 0 || Odds(Pow, m.Res(4)) < r1 || m.ResSpc(3) / 150.0 > r2 || a <= 0;
      if (resisted) {
        if (seen) Print(std::string(kNoEffect) + Name(2) + ".");
        return;
      }
      if (seen) Say("|m\\1 стал\\а двигаться медленнее.");
    } else {
      if (seen) Say("|v\\1 стал\\а двигаться быстрее.");
      a = Round((m.ResSpc(3) + 100) * 0.01 * Arg);
    }
    Noticed();
    const Integer c = Counter(kEffSpeedChange);
    if (const Integer t = SpeedTimer(); t > 0) {
      // A second change counts for half. With +10 running, another +10 lasting 40 adds 20 to the
      // timer and makes the counter 15; a -10 lasting 40 takes 20 off the timer, though not below
      // 10, and makes the counter 5.
      const Long half = Round(a * 0.5);
      const int sign = (c > 0) - (c < 0);
      if (sign * Long{Ef} > 0)
        RenewTimer(t, half);
      else
        Event(t).Time = MaxInt(Event(t).Time - half, Long{10});
      SetCounter(kEffSpeedChange, c + Round(Ef * 0.5));
    } else {
      AddEvent(g, "RemSpeed", a, m.Ind, 0, 0, 0, kLevelQueue);
      SetCounter(kEffSpeedChange, Long{c} + Ef);
    }
  }

  // The counter holds the damage taken away, so the end can give back exactly that amount whatever
  // arguments it is called with.
  void Weakness(Integer Ef, Integer Pow, Integer Arg) {
    if (Ef < 0) {
      // A dispel can end the weakness early; the pending event must go too, or it would later cut
      // short a new one.
      if (const Integer t = EffectTimer(kEffWeakness); t > 0) RemoveEvent(g, t, kLevelQueue);
      const Integer v = Counter(kEffWeakness);
      Counter(kEffWeakness) = 0;
      Noticed();
      OnSlot(0, [&] { m.Weapon.ExtraDmg(v); });
      return;
    }
    // With Res(4) at 5 and Pow at 20 the draw must exceed 0.25, so the weakness takes hold about
    // three times in four.
    const Single r = Rnd();
    // Res(4) / Pow < r; a weakness of no strength does not take hold.
    const bool holds = Pow != 0 && static_cast<double>(m.Res(4)) / Pow < r;
    if (!holds) {
      if (seen) Print(std::string(kNoEffect) + Name(2) + ".");
      return;
    }
    if (seen) Print(Name(1) + " слабеет!");
    if (const Integer t = EffectTimer(kEffWeakness); t > 0) {
      // A renewal extends the time but leaves the penalty and the counter alone, so they still
      // agree when the end comes.
      RenewTimer(t, Ef / 2);
      return;
    }
    AddTimer(kEffWeakness, Ef, -1, 0);
    OnSlot(0, [&] { m.Weapon.ExtraDmg(static_cast<Integer>(-Arg)); });
    Noticed();
    Counter(kEffWeakness) = Arg;
  }

  // Blindness and confusion dim the to-hit of slots 0 and 1; both may run.
  void DimToHit(const DimRule& rule) {
    const int other = rule.id == kEffBlindness ? kEffConfusion : kEffBlindness;
    for (Byte s = 0; s <= 1; ++s) {
      OnSlot(s, [&] {
        Monster::ToHitKeep& k = m.DimmedToHit[s];
        const Single now = m.Weapon.ToHitMod();
        // With the other effect not running, the present value is the undimmed one and is kept for
        // an exact return. If the other is running, Before already holds it and must not be
        // overwritten with a dimmed value.
        if (Counter(other) <= 0) {
          k.Before = now;
          k.Kept = true;
        } else if (!k.Kept || now != k.Left) {
          // Something else has changed the modifier since the last dimming, so putting Before back
          // would wipe out that change. The end will divide the factor out instead.
          k.Kept = false;
        }
        m.Weapon.ToHitMod(rule.toHit);
        k.Left = m.Weapon.ToHitMod();
      });
    }
  }
  // Puts back the kept value, times the other effect's factor if that one still runs. From 1.0,
  // blindness gives 0.75 and confusion then 0.375; when blindness ends the result is 1.0 * 0.5,
  // and when confusion ends it is 1.0 again, with no rounding error built up.
  void UndimToHit(const DimRule& rule) {
    const DimRule& other = *FindDim(rule.id == kEffBlindness ? kEffConfusion : kEffBlindness);
    for (Byte s = 0; s <= 1; ++s) {
      OnSlot(s, [&] {
        Monster::ToHitKeep& k = m.DimmedToHit[s];
        if (k.Kept && m.Weapon.ToHitMod() == k.Left) {
          const Single back = Counter(other.id) > 0 ? k.Before * other.toHit : k.Before;
          m.Weapon.RestoreToHitMod(back);
          k.Left = back;
        } else {
          // The kept value no longer applies, so this effect's factor is undone by its inverse,
          // which preserves changes made in between.
          m.Weapon.ToHitMod(1.0f / rule.toHit);
          k.Kept = false;
        }
      });
    }
  }

  void Dim(const DimRule& rule, Integer Ef, Integer Pow) {
    if (Ef > 0) {
      const Long wi = Stored(kAtrWI);
      const Integer res = m.ResSpc(rule.resistance);
      // For an Ef of 20 against a WI of 15 without resistance, blindness lasts 20 - 60 + 110 = 70
      // and confusion 20 - 30 + 30 = 20. A resistance of 50 halves both.
      const Long q = Round((100 - res) * 0.01 * static_cast<double>(Ef - rule.wiFactor * wi + rule.base));
      const Single r1 = Rnd();
      const Single r2 = Rnd();
      // Three hurdles: the resistance draw, a duration above 0, and the contest of Pow against WI,
      // which is waived when Pow is below 1.
      if (!(res / 150.0 < r1 && q > 0 && (Pow < 1 || Contest(Pow, wi, r2)))) return;
      if (const Integer t = EffectTimer(rule.id); t > 0) {
        // A renewal adds half the new duration and skips DimToHit, since multiplying the factor in
        // again would dim the to-hit twice for one end.
        RenewTimer(t, q / 2);
      } else {
        DimToHit(rule);
        AddTimer(rule.id, q, -1, 0);
      }
      Counter(rule.id) = 1;
      Noticed();
      if (seen) Say(rule.message);
      return;
    }
    if (Counter(rule.id) <= 0) return;
    // Left in the queue, the old event would end a later blindness or confusion too early.
    if (const Integer t = EffectTimer(rule.id); t > 0) RemoveEvent(g, t, kLevelQueue);
    Counter(rule.id) = 0;
    Noticed();
    UndimToHit(rule);
  }

  void AuraMessage(const AuraText& t) {
    if (seen && t.prefix != nullptr) Print(t.prefix + Name(t.form) + t.suffix);
  }

  // A start applies the aura's bonuses and queues the end; a start while the timer runs adds half
  // of Ef and applies nothing twice. A negative Ef reverses the bonuses, and does nothing if the
  // counter is 0.
  void Aura(const AuraRule& rule, Integer Ef, Integer Pow, Integer Arg) {
    const Integer t = EffectTimer(rule.id);
    if (Ef >= 0) {
      if (t > 0) {
        RenewTimer(t, Ef / 2);
      } else {
        // The halo and the repelling field keep the very amount they changed Evasion by, which
        // their end needs to undo it.
        Counter(rule.id) = rule.id == kEffRepelField ? Arg : Pow;
        switch (rule.id) {
          case kEffHalo: m.Evasion(static_cast<Integer>(-Pow)); break;
          case kEffDarkHands:
            OnSlot(0, [&] {
              m.Weapon.ExtraDmg(Arg);
              // Fills damage component 3: a Pow of 4 gives 4 to 8 of type 10. The end sets the
              // component back to zeros.
              m.Weapon.SetDamage(3, Pow, IntegerOf(2 * Long{Pow}), kUnholy);
            });
            break;
          case kEffRepelField: m.Evasion(Arg); break;
          default: break;
        }
        AddTimer(rule.id, Ef, -1, Arg);
        if (rule.noticed) Noticed();
      }
      AuraMessage(rule.start);
      return;
    }
    const Integer c = Counter(rule.id);
    if (c == 0) return;
    // Undone by what the start did: a dispel's end call carries no amount.
    switch (rule.id) {
      case kEffHalo: m.Evasion(c); break;
      case kEffDarkHands: {
        // The counter holds Pow here, not the extra damage, so the amount is read from the queued
        // event, or from Arg if none is queued. This must come before the event is removed below.
        const Integer added = t > 0 ? Event(t).Arg3 : Arg;
        OnSlot(0, [&] {
          m.Weapon.ExtraDmg(static_cast<Integer>(-added));
          m.Weapon.SetDamage(3, 0, 0, 0);
        });
        break;
      }
      case kEffRepelField: m.Evasion(static_cast<Integer>(-c)); break;
      default: break;
    }
    Counter(rule.id) = 0;
    if (t > 0) RemoveEvent(g, t, kLevelQueue);
    AuraMessage(rule.end);
  }

  // The field has no timer. Pow is its strength, a new start replaces the old value, and a
  // negative Ef wears it down: from 10, calls of -4 and -6 end it.
  void ForceField(Integer Ef, Integer Pow) {
    if (Ef >= 0) {
      Counter(kEffForceField) = Pow;
      Noticed();
      if (seen) Print("|v" + Name(2) + " окружает защитное поле.");
      return;
    }
    if (Counter(kEffForceField) == 0) return;
    SetCounter(kEffForceField, Long{Counter(kEffForceField)} + Ef);
    if (Counter(kEffForceField) >= 1) return;
    Counter(kEffForceField) = 0;
    if (seen) Print("|pЗащитное поле вокруг " + Name(2) + " исчезло.");
  }

  void Roots(Integer Ef, Integer Pow, Integer Arg) {
    if (Counter(kEffRoots) < 1 && Ef > 0) {
      if (Trait(kTraitFlyer)) {
        if (seen) Say("\\1 спокойно пролетает над корнями.");
        return;
      }
      const Single r = LuckRnd(g, 5);
      if (Contest(Pow, Stored(kAtrAG), r)) {
        // Two values share the counter, the strength in the hundreds and the remaining hold below:
        // an Ef of 5 with an Arg of 12 gives 1205. Ef must stay under 100, or it would spill into
        // the strength.
        SetCounter(kEffRoots, Long{Ef} + Long{Arg} * 100);
        if (seen) Say("\\2 хватают шевелящиеся корни.");
        Noticed();
      } else if (seen) {
        Say("\\1 увернул\\с от корней.");
      }
      return;
    }
    if (Ef != -1) return;
    const Integer s = static_cast<Integer>(Counter(kEffRoots) / 100);
    const Single r = LuckRnd(g, 2);
    // The roots contest their strength against TO: 12 against 16 has odds of 144 / 400 = 0.36 to
    // hold. When they fail, the hold drops by one, and at 1200 the remainder is 0 and the monster
    // is free.
    if (!Contest(s, Stored(kAtrTO), r)) {
      SetCounter(kEffRoots, Long{Counter(kEffRoots)} - 1);
      if (Counter(kEffRoots) % 100 == 0) {
        Counter(kEffRoots) = 0;
        if (seen) Say("\\1 полностью вырвал\\с из цепкой хватки шевелящихся корней.");
        return;
      }
    }
    if (seen) Say("\\1 пытается избавиться от корней.");
  }

  // A positive Ef sets the lifetime and a negative one shortens it. The expiry frees the slot
  // through Destroy without passing through Die, so it lowers the player's Summons itself, and no
  // items are dropped.
  void Summon(Integer Ef) {
    if (Ef > 0) {
      Counter(kEffSummon) = Ef;
      m.Weapon.Summoned = 1;
      if (m.Fraction == 1) ++g.player.Summons;
      return;
    }
    if (Ef == 0) return;
    SetCounter(kEffSummon, Long{Counter(kEffSummon)} + Ef);
    if (Counter(kEffSummon) >= 1) return;
    if (m.Fraction == 1) --g.player.Summons;
    if (InView(m.X, m.Y)) Print(Name(1) + " исчезает в облаке дыма.");
    m.Destroy();
  }
};

// The entry point for an effect's start, its tick and its end. A free slot is ignored, which
// covers events that outlive their monster. The aura and dimming tables are searched first, the
// switch takes the rest, and an id without a rule changes nothing on the monster.
void Monster::Effect(int i, Integer Ef, Integer Pow, Integer Arg) {
  if (Tip == 0) return;
  Game& g = *game_;
  // Cleared on entry; a rule sets it to 1 through Noticed when its effect shows.
  g.core.EffectNoticed = 0;
  MonsterEffectRules rules{*this, g, g.world.OnMap(X, Y) && (g.world.Cell(X, Y).Flags & kCellOutOfView) == 0};
  if (const AuraRule* aura = FindAura(i)) return rules.Aura(*aura, Ef, Pow, Arg);
  if (const DimRule* dim = FindDim(i)) return rules.Dim(*dim, Ef, Pow);
  switch (i) {
    case kEffDispel: rules.Dispel(Pow, Arg); break;
    case kEffHeal: rules.Heal(Ef, Arg); break;
    case kEffTeleport: rules.Teleport(Ef, Pow, Arg); break;
    case kEffPoison: rules.Poison(Ef); break;
    case kEffParalysis: rules.Paralysis(Ef); break;
    case kEffKnockDown: rules.KnockDown(Ef, Pow, Arg); break;
    case kEffSpeedChange: rules.SpeedChange(Ef, Pow, Arg); break;
    case kEffWeakness: rules.Weakness(Ef, Pow, Arg); break;
    case kEffForceField: rules.ForceField(Ef, Pow); break;
    case kEffRoots: rules.Roots(Ef, Pow, Arg); break;
    case kEffSummon: rules.Summon(Ef); break;
    default: break;
  }
}

}  // namespace mv
