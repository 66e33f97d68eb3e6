// Strike: one attack of slot CW against one creature.  The order of the steps
// and of the draws is fixed: a recorded game replays only with the same
// sequence, so draws are taken even where their outcome is not needed.
#include <cmath>
#include <string>

#include "combat/destroyer.h"
#include "core/events.h"
#include "core/formulas.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"

namespace mv {

namespace {

// Handlers can strike again from inside a strike, so this bounds the recursion. Eight levels may
// run, and a ninth is reported and dropped. The recursion of StrikeOne into pairs and mounts is
// not counted.
constexpr int kMaxStrikeDepth = 8;
constexpr int kTalentMovTarget = 8;
constexpr int kEffectForceField = 34;
constexpr int kEffectSummonTimer = 43;
// The halving acts on the whole critical multiplier, so a missile hit with no critical is cut as
// well, from 1 to 0.5.
constexpr Long kTraitHalfMissileCrit = 16;
constexpr Long kTraitArmourKept = 512;
constexpr Long kTraitStench = 65536;
constexpr Long kTraitHitFlag = 128;
// The hit and withstood texts of elemental damage, by damage type.
constexpr int kHitTextBase = 438;
constexpr int kWithstoodTextBase = 990;

// Types 1 to 3 get no text of their own. A component left at type 0 is silent too.
bool ElementReported(Integer type) { return type >= 4 && type <= 10; }
bool ValidDamageType(Integer type) { return type >= 1 && type <= 10; }
// Guards the index into MonsterSlots; 0, -1 and packed pairs all fail it.
bool ValidMonster(Integer i) { return i >= 1 && i <= 120; }

Integer Floor(double v) { return IntegerOf(static_cast<long long>(std::floor(v))); }
Integer RoundI(double v) { return IntegerOf(RoundEven(v)); }

// A roll of H1..H2 with one draw.
Integer RollRange(Game& g, Integer H1, Integer H2) {
  // The width is H2 - H1 + 1, so both ends can come up: for 2..5 a draw of 0.6 gives floor(2.4) +
  // 2 = 4. The draw is taken even when H1 equals H2.
  return IntegerOf(static_cast<long long>(std::floor((static_cast<double>(H2) - H1 + 1) * g.rng.Rnd())) + H1);
}

// The blow's own on-hit chances, the same against the player and a monster:
// double damage (a critical), then armour ignored for H1..H2 points.
void DamageEffects(Game& g, Destroyer& d, Single& critMult, Integer& armour, Long& H) {
  Integer a = 0, pw = 0, h1 = 0, h2 = 0;
  if (d.Effect(HitEffect::kDoubleDamage, a, pw, h1, h2)) {
    // Added, not multiplied: a multiplier of 1 becomes 2, and one already raised to 2 becomes 3.
    critMult += 1;
    H |= HitFlags::kCritical;
  }
  // Cleared so that values filled in for the first effect cannot be read as those of the second.
  a = pw = h1 = h2 = 0;
  if (d.Effect(HitEffect::kArmour, a, pw, h1, h2)) {
    // An h1 of 0 or less drops all the armour and takes no draw. Otherwise the roll is subtracted
    // and stops at zero: armour 10 with a roll of 4 leaves 6.
    armour = h1 <= 0 ? Integer{0} : MaxInt(IntegerOf(armour - RollRange(g, h1, h2)), Integer{0});
    H |= HitFlags::kArmourIgnored;
  }
}

}  // namespace

// Wraps StrikeOne, which does the work, with the depth count, the restoring of CW and the saving
// of the shared view of the target. StrikesMade also counts strikes that StrikeOne drops at once.
void Destroyer::Strike(Integer i, Long Fl) {
  Game& g = *game_;
  CombatState& c = g.combat;
  // Tested before any counter changes, so this return has nothing to undo.
  if (c.StrikeDepth >= kMaxStrikeDepth) {
    ReportBug(g, "Strike: more than " + std::to_string(kMaxStrikeDepth) + " strikes one inside another");
    return;
  }
  // A strike inside another (a burn-back, a thrust from a handler) leaves
  // the outer one's view of its own target as it was.
  const bool nested = c.StrikeDepth > 0;
  const Byte savedConnected = c.StrikeConnected;
  const Integer savedTargetSeen = c.TargetSeen;
  const Integer savedAttackerSeen = c.AttackerSeen;
  const Byte slot = CW;
  ++c.StrikesMade;
  ++c.StrikeDepth;
  StrikeOne(i, Fl, slot);
  --c.StrikeDepth;
  CW = slot;
  // The outermost strike leaves its results in CombatState, where its caller can read them.
  if (nested) {
    c.StrikeConnected = savedConnected;
    c.TargetSeen = savedTargetSeen;
    c.AttackerSeen = savedAttackerSeen;
  }
}

// Resolves one target id. A packed id is split and its first creature struck by recursion, then
// the rest runs for the other. The steps are evasion, immunity, saving throw, damage, shield,
// handlers, loss of HP and lasting effects. Each early return reports its miss code through
// raiseMiss, except where there is no valid target, slot or living owner.
void Destroyer::StrikeOne(Integer i, Long Fl, Byte slot) {
  Game& g = *game_;
  CombatState& c = g.combat;
  if (g.core.InputState == kInputGameOver) return;
  // An owner killed during its own attack reaches nobody more.
  if (!OwnerLives()) return;
  // Two monsters packed into one number as first * 160 + second: 812 is slots 5 and 12. Both
  // halves are checked before either is struck, so 320, whose second half is 0, strikes nobody.
  if (i > 160) {
    const Integer first = i / 160;
    const Integer second = i % 160;
    if (!ValidMonster(first) || !ValidMonster(second)) return;  // names no pair
    StrikeOne(first, Fl, slot);
    // The first blow runs handlers that may end the game or kill the owner, so both are tested
    // again before the second.
    if (g.core.InputState == kInputGameOver || !OwnerLives()) return;
    i = second;
  } else if (i < -1) {
    // The player together with a monster, packed as -(slot + 10): -15 is the player and slot 5.
    // The player is struck before the slot is checked, so a bad slot costs only the second blow.
    StrikeOne(-1, Fl, slot);
    if (g.core.InputState == kInputGameOver || !OwnerLives()) return;
    i = -i - 10;
    if (!ValidMonster(i)) return;
  }
  // From here i is -1 or 1..120; 0 and 121..160 are dropped.
  if (i != -1 && !ValidMonster(i)) return;
  const WeaponSlot* s = Current("Strike");
  if (s == nullptr) return;
  // Handlers may move CW; the strike reads and raises on its own slot.  An
  // owner that died in a handler (a burn-back) is told nothing more.
  auto back = [this, slot] { CW = slot; };
  auto raiseMiss = [&](Long code) {
    if (Miss && OwnerLives()) Miss(i, s->Tipe, s->SubTipe, code);
    back();
  };

  const Long wf = s->Flags;
  // The resistance flags combine: half and third together give about 0.17, half and double give 1.
  // The result scales the armour against the main component and not the resistances to the other
  // three.
  Single resMult = 1.0f;
  if (HasFlags(wf, WeaponFlags::kResistHalf)) resMult = 0.5f;
  if (HasFlags(wf, WeaponFlags::kResistThird)) resMult = resMult / 3;
  if (HasFlags(wf, WeaponFlags::kResistDouble)) resMult = resMult * 2;
  Single saveMult = 1.0f;
  Long H = 0;
  // The target's saving throw against its attribute total A (one draw
  // whatever the outcome): a made throw cuts the damage as the weapon's
  // flags say, or, when they cut nothing, avoids the attack (true).
  auto savedWhole = [&](double A) {
    const double V = s->SaveValue;
    const Single r = g.rng.Rnd();
    // V * V / (A * A + V * V) is the chance that the throw fails: V and A both 10 give 0.5, so a
    // draw of 0.3 fails and 0.7 saves. V of 0 allows no save. Testing it first also keeps the
    // divisor above zero when A is 0.
    if (V == 0 || V * V / (A * A + V * V) >= r) return false;
    saveMult = 1.0f;
    // Both flags together leave an eighth of the damage.
    if (HasFlags(wf, WeaponFlags::kSaveHalves)) saveMult *= 0.5f;
    if (HasFlags(wf, WeaponFlags::kSaveQuarters)) saveMult *= 0.25f;
    H |= HitFlags::kPartialSave;
    return saveMult == 1.0f;
  };
  const Byte tipe = s->Tipe;
  const Byte subTipe = s->SubTipe;

  if (i == -1) {
    PlayerData& p = g.player;
    // Taken while the owner lives: a death after the owner's own is still
    // recorded under its name.
    const std::function<void()> deathRecord = PlayerDeathRecord ? PlayerDeathRecord() : nullptr;
    auto raiseKill = [&] {
      if (OwnerLives()) {
        if (Kill) Kill(-1, tipe, subTipe);
      } else if (deathRecord) {
        deathRecord();
      }
      back();
    };
    // A type outside 1..10 counts as resistance 0 and never reaches the player's lookup.
    auto res = [&p](Integer type) { return ValidDamageType(type) ? p.Res(type) : Integer{0}; };
    c.TargetSeen = 1;
    Integer E = p.Evasion();
    if (HasFlags(Fl, StrikeFlags::kMissile)) {
      // With E 30 the talent gives 39.9, rounded to 40. IN_Repel then counts twice, as a
      // percentage and as flat points: 10 turns 40 into 44 + 10 = 54.
      if (p.MoveType == 1 && g.records.TalentTable[kTalentMovTarget].Learned == 1) E = RoundI(E * 1.33);
      E = IntegerOf(RoundEven(E * (1 + p.IN_Repel / 100.0)) + p.IN_Repel);
    }
    {
      const Single r1 = g.rng.Rnd();
      const Single r2 = g.rng.Rnd();
      // A roll of 0..10 must not exceed the protection roll. With IN_ProtSummon 21 and both draws
      // 0.5, 5 <= 10 repels the blow. Both draws are taken before Summoned is looked at, so
      // attackers that are not summoned use them up too.
      if (Floor(r1 * 11.0) <= Floor(r2 * (p.IN_ProtSummon - 1.0)) && Summoned == 1) {
        raiseMiss(MissCode::kRepelled);
        return;
      }
    }
    {
      const Integer toHit = ToHit();
      const Single r1 = g.rng.Rnd();
      const Single r2 = g.rng.Rnd();
      // Each side rolls a fraction of its total and a tie goes to the attacker. E 40 with 0.5
      // makes 20, toHit 50 with 0.3 makes 15, so the blow is evaded. The draws come first even for
      // a strike that cannot miss.
      if (Floor(static_cast<double>(E) * r1) > Floor(static_cast<double>(toHit) * r2) &&
          !HasFlags(Fl, StrikeFlags::kCannotMiss)) {
        c.StrikeConnected = 0;
        raiseMiss(MissCode::kEvaded);
        return;
      }
    }
    // The player is never a summoned creature: an attack only those can
    // feel (the banishing sweep) passes the player by.
    if (HasFlags(wf, WeaponFlags::kOnlySummoned)) {
      raiseMiss(MissCode::kImmune);
      return;
    }
    // Set before the saving throw, so an attack avoided by a save still counts as having
    // connected.
    c.StrikeConnected = 1;
    if (savedWhole(p.Atr(s->SaveAtr, 1))) {
      raiseMiss(MissCode::kSaved);
      return;
    }
    Integer dMin = 0, dMax = 0;
    Byte dType = 0;
    Damage(0, dMin, dMax, dType);
    Integer armour = RoundI(res(dType) * static_cast<double>(resMult));
    Single critMult = 1.0f;
    // The player has no class bits, so the race picks the bonus entry: 4 for races 1, 2 and 4, and
    // 5 for races 3 and 5. Entry 0 applies to any race, and other races get nothing more.
    const int raceBit = (p.Race == 1 || p.Race == 2 || p.Race == 4) ? 4 : (p.Race == 3 || p.Race == 5) ? 5 : -1;
    // Bonuses add up before they multiply: 0.2 and 0.3 make 1.5, not 1.56.
    double bonusMult = 1 + s->BonusMod[0];
    long long bonusSum = s->BonusVal[0];
    if (raceBit >= 0) {
      bonusMult += s->BonusMod[static_cast<std::size_t>(raceBit)];
      bonusSum += s->BonusVal[static_cast<std::size_t>(raceBit)];
    }
    {
      // The chance is X in 300: CritRate 60, luck 20 and CritEV 5 give 45, or 0.15. A negative X
      // never passes.
      const Integer X = IntegerOf(static_cast<long long>(s->CritRate) - p.Luck() / 2 - p.CritEV);
      const Single r = g.rng.Rnd();
      if (X / 300.0 > r) CriticalMod(g, dType, critMult, armour, H);
    }
    DamageEffects(g, *this, critMult, armour, H);
    const double m = static_cast<double>(critMult) * saveMult;
    // Percentage bonuses come first, then flat ones, then the critical and the save over both: 10
    // * 1.5 + 3 is 18, and with m of 2 it is 36.
    const Integer lo = Floor((dMin * bonusMult + static_cast<double>(bonusSum)) * m);
    const Integer hi = Floor((dMax * bonusMult + static_cast<double>(bonusSum)) * m);
    std::array<Integer, 4> d{};
    std::array<Integer, 4> types{dType, 0, 0, 0};
    // The reduction is taken from each component separately and stops at zero, so what one does
    // not use is not carried to the next.
    d[0] = MaxInt(IntegerOf(RollDamage(g, lo, hi, armour) - p.IN_Reduction), Integer{0});
    for (Byte j = 1; j <= 3; ++j) {
      Integer mn = 0, mx = 0;
      Byte t = 0;
      // The other three components ignore the class bonuses, the critical and the save; just the
      // resistance and the reduction touch them.
      Damage(j, mn, mx, t);
      types[j] = t;
      d[j] = MaxInt(IntegerOf(RollDamage(g, mn, mx, res(t)) - p.IN_Reduction), Integer{0});
    }
    Long T = static_cast<Long>(d[0]) + d[1] + d[2] + d[3];
    bool componentTexts = true;
    // kCannotMiss is not asked here, so a strike that cannot be evaded can still be blocked. As
    // with evasion, a tie goes to the attacker.
    if (!HasFlags(Fl, StrikeFlags::kUnblockable) && p.ShieldEV > 0) {
      const Integer toHit = ToHit();
      const Single r1 = g.rng.Rnd();
      const Integer S = p.Shield();
      const Single r2 = g.rng.Rnd();
      if (Floor(static_cast<double>(S) * r1) > Floor(static_cast<double>(toHit) * r2)) {
        H |= HitFlags::kBlocked;
        H &= ~HitFlags::kArmourIgnored;
        T = 0;
        componentTexts = false;
        p.Blocks -= 15;
      }
    }
    // Tried when the shield did not stop the blow. A parry clears T, but unlike a block it lets
    // the elemental effect below through.
    if (HasFlags(wf, WeaponFlags::kParryable) && !HasFlags(H, HitFlags::kBlocked)) {
      if (p.CanParry(ToHit())) {
        H |= HitFlags::kParried;
        H &= ~HitFlags::kArmourIgnored;
        T = 0;
        componentTexts = false;
      }
      back();
    }
    if (p.GetEffect(kEffectForceField) > 0) {
      // The field pays for what it absorbs: 40 becomes 30, and a third of 30 takes 10 from the
      // effect. Elemental damage is added later and passes the field.
      T = RoundEven(static_cast<double>(T) * 0.75);
      p.Effect(kEffectForceField, IntegerOf(-RoundEven(static_cast<double>(T) / 3)), 0, 0);
      back();
    }
    // The handler is told the damage before the elemental part is added and before any HP is lost.
    if (Hit && OwnerLives()) Hit(-1, tipe, subTipe, IntegerOf(T), H);
    back();
    Integer a = 0, pw = 0, h1 = 0, h2 = 0;
    // Effect stands first in the condition so that it is asked on a blocked hit too; swapping the
    // operands would skip the call.
    if (Effect(HitEffect::kElemental, a, pw, h1, h2) && !HasFlags(H, HitFlags::kBlocked)) {
      const Integer d4 = MaxInt(
          IntegerOf(RollDamage(g, Floor(h1 * static_cast<double>(saveMult)), Floor(h2 * static_cast<double>(saveMult)),
                               res(a)) -
                    p.IN_Reduction),
          Integer{0});
      T += d4;
      if (ElementReported(a)) {
        if (d4 > 0)
          ShowMessage(g, "Тебя" + g.strings.Get(kHitTextBase + a) + " (|r" + std::to_string(d4) + "|q)", 0);
        else
          ShowMessage(g, "Ты выдержал " + g.strings.Get(kWithstoodTextBase + a), 0);
      }
    }
    if (HasFlags(Fl, StrikeFlags::kElementTexts) && componentTexts) {
      for (int j = 0; j < 4; ++j) {
        if (!ElementReported(types[static_cast<std::size_t>(j)])) continue;
        const Integer t = types[static_cast<std::size_t>(j)];
        if (d[static_cast<std::size_t>(j)] > 0)
          ShowMessage(g, "Тебя" + g.strings.Get(kHitTextBase + t), 0);
        else
          ShowMessage(g, "Ты выдержал " + g.strings.Get(kWithstoodTextBase + t), 0);
      }
    }
    // Lasting effects need some damage, elemental included, or kAlwaysAfter. A weapon with
    // kNoAfterEffects loses them once a save has cut its damage.
    const bool after = (HasFlags(Fl, StrikeFlags::kAlwaysAfter) || T > 0) &&
                       !(HasFlags(wf, WeaponFlags::kNoAfterEffects) && saveMult != 1.0f);
    // Damage equal to the remaining HP already kills. The kill is raised before HP drops, so the
    // handler still finds the player's old HP.
    if (static_cast<Long>(p.HP()) - T <= 0) {
      raiseKill();
    } else {
      a = pw = h1 = h2 = 0;
      if (Effect(HitEffect::kInstantDeath, a, pw, h1, h2) && after) {
        if (!HasFlags(Fl, StrikeFlags::kNoDeathText))
          ShowMessage(g, "Перед глазами всё потемнело... Ты внезапно умер...", kMsgMoreAfter);
        raiseKill();
        // The damage alone need not be lethal here, so the game is ended directly.
        g.core.InputState = kInputGameOver;
      }
    }
    p.HP(IntegerOf(-(T + p.IN_Reduction)));
    back();
    if (after) {
      // Each effect that fires takes a draw for its roll, so the order of this list is part of the
      // replay sequence. The first five numbers are applied to the player and not to monsters.
      for (int j : {5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
        a = pw = h1 = h2 = 0;
        if (!Effect(static_cast<Byte>(j), a, pw, h1, h2)) continue;
        const Integer roll = RollRange(g, h1, h2);
        if (j == HitEffect::kDrainAtr)
          p.Atr(a, 7, IntegerOf(-static_cast<long long>(roll)));
        else if (j == HitEffect::kDrainHPMax)
          p.HPDrain(roll);
        else if (j == HitEffect::kDrainXP)
          p.XP(IntegerOf(-static_cast<long long>(roll)));
        else
          p.Effect(j, roll, pw, a);
        back();
        if (j == HitEffect::kPoison) {
          if (Poison && OwnerLives()) Poison(-1);
          back();
        }
      }
    }
    return;
  }

  // A monster.
  Monster& mon = c.MonsterSlots[static_cast<std::size_t>(i)];
  if (mon.Tip == 0) return;
  if (mon.Ride > 0) {
    // Only a mount whose link names this rider back is struck through it.
    const Integer mount = mon.Ride;
    const bool linked = ValidMonster(mount) && c.MonsterSlots[static_cast<std::size_t>(mount)].Tip != 0 &&
                        c.MonsterSlots[static_cast<std::size_t>(mount)].Ride == -i;
    if (linked) {
      // Such a strike hits the mount and then goes on to the rider. Any other takes one draw:
      // below 0.66 the mount takes the blow alone, otherwise the rider does. The recursion ends
      // there, because a linked mount has a negative Ride.
      if (HasFlags(Fl, StrikeFlags::kCannotMiss) || HasFlags(Fl, StrikeFlags::kRay)) {
        StrikeOne(mount, Fl, slot);
        back();
        if (g.core.InputState == kInputGameOver || mon.Tip == 0 || !OwnerLives()) return;
      } else {
        const Single r = g.rng.Rnd();
        if (0.66 > r) {
          StrikeOne(mount, Fl, slot);
          back();
          return;
        }
      }
    }
  }
  const MonsterKind& kind = g.content.MonsterKinds[mon.Tip];
  auto res = [&mon](Integer type) { return ValidDamageType(type) ? mon.Res(type) : Integer{0}; };
  const bool onMap = g.world.OnMap(mon.X, mon.Y);
  // The cell is read only for a monster on the map; one off the map counts as unseen, which
  // silences the texts below.
  c.TargetSeen = onMap && !HasFlags(g.world.Cell(mon.X, mon.Y).Flags, kCellOutOfView) ? 1 : 0;
  const bool seen = c.TargetSeen != 0;
  // Picks the kind's evasion factor: 2 for a missile, 3 for a ray, 1 for the rest. A strike with
  // both flags counts as a missile.
  const int k = HasFlags(Fl, StrikeFlags::kMissile) ? 2 : HasFlags(Fl, StrikeFlags::kRay) ? 3 : 1;
  const Integer E = RoundI(mon.Evasion() * static_cast<double>(kind.EvasionFactor[static_cast<std::size_t>(k)]));
  {
    const Integer toHit = ToHit();
    const Single r1 = g.rng.Rnd();
    const Single r2 = g.rng.Rnd();
    if (Floor(static_cast<double>(E) * r1) > Floor(static_cast<double>(toHit) * r2) &&
        !HasFlags(Fl, StrikeFlags::kCannotMiss)) {
      c.StrikeConnected = 0;
      raiseMiss(MissCode::kEvaded);
      return;
    }
  }
  // Failing any one restriction makes the target immune. This comes after the evasion roll, so an
  // immune monster that evades is reported as evading.
  if ((HasFlags(wf, WeaponFlags::kOnlySummoned) && mon.GetEffect(kEffectSummonTimer) < 1) ||
      (HasFlags(wf, WeaponFlags::kOnlyClass8) && !HasFlags(kind.ClassBits, 8)) ||
      (HasFlags(wf, WeaponFlags::kOnlyClass4) && !HasFlags(kind.ClassBits, 4))) {
    raiseMiss(MissCode::kImmune);
    return;
  }
  c.StrikeConnected = 1;
  if (savedWhole(mon.Atr(s->SaveAtr))) {
    raiseMiss(MissCode::kSaved);
    return;
  }
  Integer dMin = 0, dMax = 0;
  Byte dType = 0;
  Damage(0, dMin, dMax, dType);
  Integer armour = RoundI(res(dType) * static_cast<double>(resMult));
  Single critMult = 1.0f;
  double bonusMult = 1;
  long long bonusSum = 0;
  // Each set class bit adds the bonus entry of the same number: ClassBits 5 takes entries 0 and 2.
  for (int j = 0; j <= 30; ++j) {
    if ((kind.ClassBits >> j) & 1) {
      bonusMult += s->BonusMod[static_cast<std::size_t>(j)];
      bonusSum += s->BonusVal[static_cast<std::size_t>(j)];
    }
  }
  {
    const Integer X = IntegerOf(static_cast<long long>(s->CritRate) - mon.CritEV);
    const Single r = g.rng.Rnd();
    if (X / 300.0 > r) CriticalMod(g, dType, critMult, armour, H);
  }
  DamageEffects(g, *this, critMult, armour, H);
  if (HasFlags(kind.TraitBits, kTraitHalfMissileCrit) && HasFlags(Fl, StrikeFlags::kMissile) &&
      !HasFlags(Fl, StrikeFlags::kUnblockable))
    critMult *= 0.5f;
  const double m = static_cast<double>(critMult) * saveMult;
  const Integer lo = Floor((dMin * bonusMult + static_cast<double>(bonusSum)) * m);
  const Integer hi = Floor((dMax * bonusMult + static_cast<double>(bonusSum)) * m);
  // Must follow both steps that can lower the armour. It puts back the full resistance, without
  // the weapon's resMult.
  if (HasFlags(kind.TraitBits, kTraitArmourKept) && HasFlags(H, HitFlags::kArmourIgnored)) {
    H &= ~HitFlags::kArmourIgnored;
    armour = res(dType);
  }
  std::array<Integer, 4> d{};
  std::array<Integer, 4> types{dType, 0, 0, 0};
  d[0] = RollDamage(g, lo, hi, armour);
  for (Byte j = 1; j <= 3; ++j) {
    Integer mn = 0, mx = 0;
    Byte t = 0;
    Damage(j, mn, mx, t);
    types[j] = t;
    d[j] = RollDamage(g, mn, mx, res(t));
  }
  Long T = static_cast<Long>(d[0]) + d[1] + d[2] + d[3];
  bool componentTexts = true;
  if (!HasFlags(Fl, StrikeFlags::kUnblockable) && mon.ShieldEV > 0) {
    const Integer toHit = ToHit();
    const Single r1 = g.rng.Rnd();
    const Integer S = mon.Shield();
    const Single r2 = g.rng.Rnd();
    if (Floor(static_cast<double>(S) * r1) > Floor(static_cast<double>(toHit) * r2)) {
      H |= HitFlags::kBlocked;
      T = 0;
      componentTexts = false;
    }
  }
  if (mon.GetEffect(kEffectForceField) > 0) {
    // A monster's field lets through 0.66 and loses half of that: 40 becomes 26 and the effect
    // drops by 13.
    T = RoundEven(static_cast<double>(T) * 0.66);
    mon.Effect(kEffectForceField, IntegerOf(-RoundEven(static_cast<double>(T) / 2)), 0, 0);
    back();
  }
  if (HasFlags(kind.TraitBits, kTraitHitFlag)) H |= HitFlags::kTrait128;
  if (Hit && OwnerLives()) Hit(i, tipe, subTipe, IntegerOf(T), H);
  back();
  auto withstood = [&](Integer t) {
    return ExpandActorText(g, "\\1 выдержал\\а ", mon, -1) + g.strings.Get(kWithstoodTextBase + t);
  };
  Integer a = 0, pw = 0, h1 = 0, h2 = 0;
  if (Effect(HitEffect::kElemental, a, pw, h1, h2) && !HasFlags(H, HitFlags::kBlocked)) {
    const Integer d4 =
        RollDamage(g, Floor(h1 * static_cast<double>(saveMult)), Floor(h2 * static_cast<double>(saveMult)), res(a));
    T += d4;
    if (seen && ElementReported(a)) {
      if (d4 > 0)
        ShowMessage(g, mon.Name(2, 0) + g.strings.Get(kHitTextBase + a), 0);
      else
        ShowMessage(g, withstood(a), 0);
    }
  }
  if (HasFlags(Fl, StrikeFlags::kElementTexts) && seen && componentTexts) {
    for (int j = 0; j < 4; ++j) {
      const Integer t = types[static_cast<std::size_t>(j)];
      if (!ElementReported(t)) continue;
      if (d[static_cast<std::size_t>(j)] > 0)
        ShowMessage(g, mon.Name(2, 0) + g.strings.Get(kHitTextBase + t), 0);
      else
        ShowMessage(g, withstood(t), 0);
    }
  }
  {
    // Drawn for monsters without the trait as well, which keeps the sequence the same for all
    // kinds.
    const Single r = g.rng.Rnd();
    if (0.5 > r && HasFlags(kind.TraitBits, kTraitStench)) {
      if (seen) ShowMessage(g, mon.Name(1, 0) + " испускает жуткую вонь!", 0);
      // The position travels as one number, X * 100 + Y: 12 and 34 become 1234.
      AddEvent(g, "Stink", 1, IntegerOf(RollDice(g, 2, 6) + 4), 0, IntegerOf(mon.X * 100LL + mon.Y), 6, kLevelQueue);
    }
  }
  const bool after = (HasFlags(Fl, StrikeFlags::kAlwaysAfter) || T > 0) &&
                     !(HasFlags(wf, WeaponFlags::kNoAfterEffects) && saveMult != 1.0f);
  if (static_cast<Long>(mon.HP()) - T <= 0) {
    if (Kill && OwnerLives()) Kill(i, tipe, subTipe);
    back();
  } else {
    a = pw = h1 = h2 = 0;
    if (Effect(HitEffect::kInstantDeath, a, pw, h1, h2) && after) {
      if (!HasFlags(Fl, StrikeFlags::kNoDeathText) && seen)
        ShowMessage(g, ExpandActorText(g, "\\1 внезапно упал\\а замертво.", mon, -1), kMsgMoreAfter);
      // Raised to the full HP so that the ordinary HP call below carries out the death.
      T = mon.HPMax();
      if (Kill && OwnerLives()) Kill(i, tipe, subTipe);
      back();
    }
  }
  // The Kill handler may already have emptied the slot.
  if (mon.Tip != 0) mon.HP(IntegerOf(-T));
  back();
  if (mon.Tip == 0 || !after) return;
  for (int j = 13; j <= 25; ++j) {
    a = pw = h1 = h2 = 0;
    if (!Effect(static_cast<Byte>(j), a, pw, h1, h2)) continue;
    const Integer roll = RollRange(g, h1, h2);
    // An earlier effect or the Poison handler may have emptied the slot. The loop still goes on
    // and rolls, so the draws do not depend on when the monster died.
    if (mon.Tip != 0) mon.Effect(j, roll, pw, a);
    back();
    if (j == HitEffect::kPoison) {
      if (Poison && OwnerLives()) Poison(i);
      back();
    }
  }
}

}  // namespace mv
