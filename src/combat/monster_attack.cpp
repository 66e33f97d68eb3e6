// The monster's attack choice: which of the kind's attack records it uses
// on its target, by usability, cooldown, condition terms and weight, and the
// action each attack code stands for.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "combat/combat_state.h"
#include "combat/monster.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr int kRecords = 8;
constexpr int kSlotAmmo = 14;
constexpr int kEffSummonTime = 43;
constexpr Byte kEffHeal = 12;
constexpr Long kShotRange = 15;
constexpr Long kStrikeMelee = 1;
constexpr Long kStrikeShot = 3;
constexpr Long kStrikeSpit = 6;
constexpr Long kStrikeBeam = 36;
constexpr Long kStrikeGaze = 28;
constexpr Long kStrikeGazeTexts = 29;
constexpr Long kYellow = 65535;
constexpr Long kMagenta = Rgb(255, 0, 255);
constexpr int kDamageWords = 410;   // + damage type: the element after "плюёт" and "дышит"
constexpr int kThrowingVerbs = 2500;  // 2500..2507
constexpr Integer kApproach = 2;

Integer CodeOf(const MonsterAttack& a) { return static_cast<Integer>(a.Tipe * 100 + a.SubTipe); }

bool IsShot(Integer code) { return code == 200 || code == 204 || code == 205; }

Monster* LiveMonster(Game& g, Integer id) {
  if (id < 1 || id > kMonsterSlots) return nullptr;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(id)];
  return m.Tip != 0 ? &m : nullptr;
}

bool CellInView(const Game& g, Integer x, Integer y) {
  return g.world.OnMap(x, y) && (g.world.Cell(x, y).Flags & kCellOutOfView) == 0;
}

bool Adjacent(const Monster& m) { return std::abs(m.wX - m.X) <= 1 && std::abs(m.wY - m.Y) <= 1; }

// Hit points as a whole percentage of the maximum, halves to even.
Long Percent(Integer hp, Integer max) { return RoundEven(static_cast<double>(hp) / max * 100.0); }

// What a condition term measures; false for a code outside the table.  Code
// 10 also names the friend it found lowest in health (HealTarget).
bool ConditionValue(Game& g, const Monster& m, Integer i, Single d, Byte code, Integer value, Integer& HealTarget,
                    Long& v) {
  const PointsState& pts = g.points;
  const Monster* target = LiveMonster(g, i);
  switch (code) {
    case 0: v = 0; return true;
    case 1: v = RoundEven(d); return true;
    case 2: v = 1; return true;
    case 3: v = m.GetSlotItem(kSlotAmmo).Count; return true;
    case 4: v = -1; return true;
    case 5: {
      v = 0;
      if (value < Monster::kFirstEffect || value > Monster::kLastEffect) return true;
      const Integer e = i == -1 ? g.player.GetEffect(value) : target ? target->GetEffect(value) : Integer{0};
      if (e > 0) v = value;
      return true;
    }
    case 6: v = pts.FoeIds.UBound(); return true;
    case 7: v = pts.FriendIds.UBound() - 1; return true;
    case 8: {
      v = 0;
      for (const IdList* list : {&pts.FoeIds, &pts.FriendIds})
        for (int n = 1; n <= list->UBound(); ++n)
          if (const Monster* o = LiveMonster(g, (*list)[n]); o && o->GetEffect(kEffSummonTime) > 0) ++v;
      return true;
    }
    case 9:
      if (i == -1)
        v = CellInView(g, m.X, m.Y) ? 0 : 1;
      else
        v = target && InSight(g, target->X, target->Y, m.X, m.Y, target->LOS()) ? 1 : 0;
      return true;
    case 10: {
      v = 101;
      for (int n = 1; n <= pts.FriendIds.UBound(); ++n) {
        const Integer id = pts.FriendIds[n];
        Integer hp = 0;
        Integer max = 0;
        if (id == -1) {
          hp = g.player.HP();
          max = g.player.HPMax();
        } else if (const Monster* f = LiveMonster(g, id)) {
          hp = f->HP();
          max = f->HPMax();
        }
        // A free slot, or a record without a maximum, is nobody to heal.
        if (max <= 0) continue;
        const Long p = Percent(hp, max);
        if (p < v) {
          v = p;
          HealTarget = id;
        }
      }
      return true;
    }
    case 11: v = m.HPMax() > 0 ? Percent(m.HP(), m.HPMax()) : 100; return true;
    case 12: v = i == -1 ? g.player.Speed() : target ? target->Speed() : Integer{0}; return true;
    case 13: v = m.Speed(); return true;
    case 14: v = m.UnikTip; return true;
    case 15: v = Adjacent(m) ? 1 : 0; return true;
    default: return false;
  }
}

// The comparison of a term; false (with known false) for a test outside the table.
bool ConditionHolds(Byte test, Long v, Integer value, bool& known) {
  known = true;
  switch (test) {
    case 0: return v == value;
    case 1: return v != value;
    case 2: return v > value;
    case 3: return v < value;
    default: known = false; return false;
  }
}

}  // namespace

void Monster::Attack(Integer i) {
  Game& g = *game_;
  if (Tip == 0) return;
  // Nobody, itself, or no creature's code: it rests.
  if (i == 0 || i == Ind || i < -1 || i > kMonsterSlots) {
    Energy = 0;
    return;
  }
  // A delivery stops striking once its monster is dead.
  if (!Weapon.OwnerAlive) Weapon.OwnerAlive = [this] { return Tip != 0; };

  // The working set: a unique's special attack stands in for one record.
  std::array<const MonsterAttack*, kRecords + 1> set{};
  for (int k = 1; k <= kRecords; ++k) set[static_cast<std::size_t>(k)] = &KindAttack(Kind(), k);
  if (UnikTip > 0) {
    const UniqueKind& u = g.content.Uniques[UnikTip];
    if (u.SpecialAttack.Tipe > 0 && u.ReplaceAttack >= 1 && u.ReplaceAttack <= kRecords)
      set[u.ReplaceAttack] = &u.SpecialAttack;
  }

  const Single d = Distance(X, Y, wX, wY);
  const bool haveAmmo = GetSlotItem(kSlotAmmo).Kind != 0;
  // Reused from call to call, so that a turn allocates nothing once they
  // have grown; nothing reads them after the pick.
  static IntList candidates;
  static IntList weights;
  candidates.Reset();
  weights.Reset();
  Integer healTarget = 0;
  for (int k = 1; k <= kRecords; ++k) {
    const MonsterAttack& a = *set[static_cast<std::size_t>(k)];
    if (a.Weight == 0) break;  // the kind's list ends here
    bool usable = true;
    switch (a.Tipe) {
      case 1: usable = Adjacent(*this); break;
      case 2:
      case 3: usable = RoundEven(d) <= a.Range; break;
      case 4: usable = a.SubTipe != 1 || g.points.FriendIds.UBound() >= 1; break;
      default: break;
    }
    // A shot with nothing in the ammunition slot has nothing to fly.
    if (IsShot(CodeOf(a)) && !haveAmmo) usable = false;
    if (AttackCooldown(k) >= 1) usable = false;
    if (!usable) continue;
    Long w = a.Weight;
    // Every term is measured, even after a failed requirement.
    for (std::size_t j = 0; j < 3; ++j) {
      Long v = 0;
      bool known = ConditionValue(g, *this, i, d, a.CondCode[j], a.CondValue[j], healTarget, v);
      const bool holds = known && ConditionHolds(a.CondTest[j], v, a.CondValue[j], known);
      if (!known || (a.CondBonus[j] == 0 && !holds))
        usable = false;
      else if (holds)
        w += a.CondBonus[j];
    }
    if (usable) {
      AppendInts(candidates, k);
      AppendInts(weights, w);
    }
  }

  MonsterAttack rec;
  Integer code = kApproach;  // nothing usable: it closes in
  int k = 0;
  if (candidates.UBound() >= 1) {
    k = WeightedPick(g, candidates, weights, 0);
    rec = *set[static_cast<std::size_t>(k)];
    SetAttackCooldown(k, rec.Cooldown);
    code = CodeOf(rec);
  }
  const bool weaponAttack = code >= 100 && code <= 399;
  if (weaponAttack) {
    if (k > 2)
      SetAttack(rec, 2);
    else
      Weapon.CW = static_cast<Byte>(k - 1);
  }
  const Byte slot = Weapon.CW;

  Monster* target = i >= 1 ? &g.combat.MonsterSlots[static_cast<std::size_t>(i)] : nullptr;
  const Integer seenA = CellInView(g, X, Y) ? 1 : 0;
  const Integer seenT = target == nullptr || CellInView(g, target->X, target->Y) ? 1 : 0;
  const Byte dt = weaponAttack ? Weapon.DT(0) : Byte{0};
  // The attacker's name, built only for the shots that say it: nothing before
  // those lines can change it.
  auto N1 = [this] { return Name(1, 0); };
  auto say = [&](const std::string& text) { ShowMessage(g, text, 0); };
  auto damageWord = [&] { return g.strings.Get(kDamageWords + dt); };

  // The effects of codes 400..404 on creature `who`; each entry draws its
  // chance, and one that fires draws its duration.
  auto effects = [&](Integer who) {
    for (std::size_t e = 0; e < 3 && Tip != 0; ++e) {
      const Single r = g.rng.Rnd();
      if (!(static_cast<double>(rec.HCh[e]) / 200.0 > r)) continue;
      const Single r2 = g.rng.Rnd();
      const Integer Ef = IntegerOf(IntFloor(static_cast<double>(r2) * (Long{rec.H2[e]} - rec.H1[e] + 1)) + rec.H1[e]);
      if (who == -1)
        g.player.Effect(rec.HEff[e], Ef, rec.HPow[e], rec.HArg[e]);
      else if (who >= 1 && who <= kMonsterSlots)
        g.combat.MonsterSlots[static_cast<std::size_t>(who)].Effect(rec.HEff[e], Ef, rec.HPow[e], rec.HArg[e]);
    }
  };
  // A spell on a drawn member of `list`: nobody listed, no spell and no draw.
  auto spellOnOneOf = [&](IdList& list) {
    if (list.UBound() == 0) return;
    Mumble(seenA, seenT);
    effects(WeightedPick(g, list, g.points.NoWeights, 0));
  };

  switch (code) {
    case 0: Energy -= MoveEC; return;
    case 1: RandomStep(3); return;
    case 2: {
      Integer moved = 0;
      StepToward(wX, wY, moved, 3);
      return;
    }
    case 3:
      StepInDirection(static_cast<Integer>((X > wX) - (X < wX)), static_cast<Integer>((Y > wY) - (Y < wY)), 2);
      return;
    case 200:
    case 204:
    case 205: {
      const ItemRecord ammo = GetSlotItem(kSlotAmmo);
      const ItemKind& ak = g.items.Kind(ammo.Kind);
      g.core.ProjectileImage = static_cast<Integer>(-ak.Tile);
      if (seenA != 0) {
        const ItemRecord launcher = GetSlotItem(kSlotLauncher);
        if (code == 204) {
          say(N1() + " выстреливает иглой.");
        } else if (code == 205) {
          say(N1() + " выстреливает колючкой.");
        } else if (launcher.Kind > 0) {
          say(N1() + " стреляет из " + text::TrimRight(g.items.Kind(launcher.Kind).MessageName) + ".");
        } else {
          const int verb = std::clamp(static_cast<int>(8.0f * LuckRnd(g, 0)), 0, 7);
          const std::string& name = (ak.Flags & kKindIdentifyByFiring) != 0 ? ak.Name1 : ak.UnidName1;
          say(ExpandActorText(g, "\\1 " + g.strings.Get(kThrowingVerbs + verb), *this, 1) + text::TrimRight(name) + ".");
        }
      }
      Weapon.Shoot(X, Y, wX, wY, kShotRange, kStrikeShot);
      if (Tip == 0) return;
      ItemRecord& left = Slots[kSlotAmmo];
      if (code == 200 && left.Kind != 0) --left.Count;
      if (left.Kind != 0 && left.Count <= 0) SetSlotItem(kSlotAmmo, ItemRecord{});
      break;
    }
    case 201:
      if (seenA != 0) say(N1() + " плюёт " + damageWord() + ".");
      g.core.ProjectileImage = static_cast<Integer>(2 * dt + 26);
      Weapon.Shoot(X, Y, wX, wY, kShotRange, kStrikeSpit);
      break;
    case 202:
      if (seenA != 0 || seenT != 0) say(ExpandActorText(g, "\\1 дышит ", *this, seenA) + damageWord() + "!");
      g.core.ProjectileImage = static_cast<Integer>(2 * dt + 56);
      Weapon.Ray(X, Y, wX, wY, rec.Range, kStrikeBeam);
      break;
    case 203: {
      const Long F = rec.DMin > 0 ? kStrikeGazeTexts : kStrikeGaze;
      if (target == nullptr)
        say(ExpandActorText(g, "\\1 смотрит на тебя...", *this, seenA));
      else if (seenA != 0 || seenT != 0)
        say(ExpandActorText(g, "\\1 смотрит на ", *this, seenA) + ExpandActorText(g, "\\2...", *target, seenT));
      Weapon.Strike(i, F);
      break;
    }
    case 206:
      if (seenA != 0 || seenT != 0) say(ExpandActorText(g, "\\1 испускает ослепительно яркий луч ", *this, seenA));
      g.core.ProjectileImage = static_cast<Integer>(2 * dt + 26);
      g.ui.RayColor = kYellow;
      Weapon.Ray2(X, Y, wX, wY, rec.Range, kStrikeBeam);
      break;
    case 300:
      Mumble(seenA, seenT);
      g.core.ProjectileImage = static_cast<Integer>(2 * dt + 26);
      Weapon.Shoot(X, Y, wX, wY, kShotRange, kStrikeSpit);
      break;
    case 301:
      Mumble(seenA, seenT);
      g.core.ProjectileImage = static_cast<Integer>(2 * dt + 56);
      Weapon.Ray(X, Y, wX, wY, rec.Range, kStrikeBeam);
      break;
    case 302:
      Mumble(seenA, seenT);
      g.core.ProjectileImage = static_cast<Integer>(2 * dt + 26);
      g.ui.RayColor = kMagenta;
      Weapon.Ray2(X, Y, wX, wY, rec.Range, kStrikeBeam);
      break;
    case 400:
      Mumble(seenA, seenT);
      effects(Ind);
      break;
    case 401:
      if (rec.HEff[0] == kEffHeal) {
        // The friend condition 10 found lowest; without one there is nobody to heal.
        if (healTarget != 0) {
          Mumble(seenA, seenT);
          effects(healTarget);
        }
      } else {
        spellOnOneOf(g.points.FriendIds);
      }
      break;
    case 402: spellOnOneOf(g.points.FoeIds); break;
    case 404:
      if (seenA != 0 || seenT != 0) say(ExpandActorText(g, "\\1 выпускает корни!", *this, seenA));
      effects(i);
      break;
    default:
      if (code >= 100 && code <= 199) {
        Weapon.Strike(i, kStrikeMelee);
      } else if (code >= 600 && code <= 699) {
        Mumble(seenA, seenT);
        SummonHelper(static_cast<Integer>(code - 600), rec.ToHit, rec.Range);
      } else {
        Energy = 0;
        say("|rГЛЮК: Попытка совершить неизвестное действие под номером |y" + std::to_string(code) + "|r!");
        return;
      }
      break;
  }
  // An attack that killed its own monster leaves the freed slot alone.
  if (Tip == 0) return;
  if (weaponAttack) {
    Weapon.CW = slot;  // emptying the ammunition slot moves it
    Energy -= RoundEven(1.2 * Weapon.Speed());
  } else {
    Energy -= RoundEven(1.2 * rec.Speed);
  }
}

}  // namespace mv
