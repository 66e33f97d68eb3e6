// The sentences of a monster's hits and misses, what its kills record, and
// the ammunition its shots leave behind.
#include "combat/monster_reports.h"

#include <cmath>
#include <functional>
#include <string>

#include "combat/combat_state.h"
#include "combat/monster.h"
#include "combat/monster_kind.h"
#include "core/formulas.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "world/melee.h"

namespace mv {

namespace {

// Which list entry a draw picks: the integer part of r × count.
int Pick(Game& g, int count) {
  int n = static_cast<int>(g.rng.Rnd() * static_cast<Single>(count));
  // Should the product reach count, the last entry is taken, so string numbers built on the result
  // stay inside their list. With a count of 5 the result is 0..4.
  return n < count ? n : count - 1;
}

const std::string& Str(Game& g, int id) { return g.strings.Get(id); }

// One of strings 2451..2455. Each call uses up a random draw, so adding or moving one changes the
// rolls that follow.
std::string EaseAdverb(Game& g) { return Str(g, 2451 + Pick(g, 5)); }

// Joins both parts into one number for the comparisons below: Tipe 2 with SubTipe 4 gives 204, and
// 99 with 1 gives 9901. Two bytes give at most 25755, which fits an Integer.
Integer AttackCodeOf(const Monster& m) {
  return static_cast<Integer>(m.Weapon.Tipe()) * 100 + m.Weapon.SubTipe();
}

const MonsterKind& KindOf(Game& g, const Monster& m) { return g.content.MonsterKinds[m.Tip]; }

bool IsSlot(Integer i) { return i >= 1 && i <= kMonsterSlots; }

// Null for the player's -1 as well as for numbers outside the slots. A free slot still yields a
// pointer, so a caller that needs a living monster must look at its Tip.
Monster* Target(Game& g, Integer i) {
  return IsSlot(i) ? &g.combat.MonsterSlots[static_cast<std::size_t>(i)] : nullptr;
}

bool SeesAttacker(Game& g, const Monster& m) {
  return InSight(g, g.player.X, g.player.Y, m.X, m.Y, g.player.LOS());
}

// The words of the damage types that have them: a bolt 2..10, a beam 4..10.
bool InRange(Integer dt, Integer lo) { return dt >= lo && dt <= 10; }

}  // namespace

// Decides whether a shot leaves its missile on the cell (X, Y). Only codes 200, 204 and 205 use
// the ammunition in slot 14.
void MonsterWeapon_AtkEnd(Game& g, Monster& m, Integer X, Integer Y) {
  const Integer code = AttackCodeOf(m);
  if (code != 200 && code != 204 && code != 205) return;
  ItemRecord piece = m.GetSlotItem(14);
  if (piece.Kind == 0) return;
  // The piece is a copy cut down to one, so the stack in the monster's slot is not changed here.
  piece.Count = 1;
  g.items.ShownItem = piece;
  // Two separate statements fix the order of the draws, which would be unspecified inside a single
  // expression.
  const Single r1 = g.rng.Rnd();
  const Single r2 = g.rng.Rnd();
  const int recovery = g.items.Kind(piece.Kind).RecoveryValue;
  // The missile is lost when the first roll, 0..55, beats the second, which is scaled by
  // RecoveryValue. With a value of 28 and both draws at 0.5 it is 28 against 14, so the missile is
  // lost. With a value of 0 only a first roll of 0 keeps it.
  if (static_cast<int>(r1 * 56.0f) > static_cast<int>(r2 * static_cast<Single>(recovery))) return;
  // A piece priced at 7 or less is not left on the ground.
  if (ItemPrice(g, g.items.ShownItem) <= 7) return;
  PutItemAt(g, static_cast<Byte>(X), static_cast<Byte>(Y), g.items.ShownItem, 0);
}

// Composes one sentence from three parts: the opening chosen by the attack code, the target T, and
// the ending E that tells the damage or why there was none. A code without a branch below shows
// nothing.
void MonsterWeapon_Hit(Game& g, Monster& m, Integer i, Byte /*Tip*/, Byte SubTip, Integer Damage, Long f) {
  CombatState& cs = g.combat;
  // AttackerSeen is worked out here, but TargetSeen is only read, so it must already be right for
  // this target when the event is raised.
  cs.AttackerSeen = SeesAttacker(g, m) ? 1 : 0;
  if (cs.AttackerSeen == 0 && cs.TargetSeen == 0) return;
  Monster* victim = Target(g, i);
  const Integer dt = m.Weapon.DT(0);
  const Integer code = AttackCodeOf(m);

  // The armour word is 8 for the player and the kind's own for a monster; 0 means there is none.
  // Word 3 takes string 942.
  const int armour = i == -1 ? 8 : (victim ? KindOf(g, *victim).ArmourWord : 0);
  const std::string hide = armour >= 1 && armour <= 8 ? Str(g, 939 + armour) : std::string();
  // The target in the accusative. It stays empty when i is neither the player nor a slot.
  std::string T;
  if (i == -1) T = "тебя";
  else if (victim) T = cs.TargetSeen ? victim->Name(2, 1) : "кого-то";

  // The target's own answers (a block, a withstood element) are told of it
  // as seen; only the unharmed texts follow the view.
  std::string E;
  // The order of these branches matters. Damage comes first, so a blow that was blocked but still
  // hurt is told as a hit. Blocking and parrying come before the damage type, which only explains
  // harmlessness when neither flag is set.
  if (Damage > 0 && i == -1) {
    E = ". (|r" + std::to_string(Damage) + "|q)";
  } else if (Damage > 0 && victim) {
    E = ".";
  } else if (i == -1 && (f & HitFlags::kBlocked)) {
    E = ", но ты " + EaseAdverb(g) + "блокировал\\а атаку щитом.";
  } else if (i == -1 && (f & HitFlags::kParried)) {
    E = ", но ты " + EaseAdverb(g) + "парировал\\а атаку.";
  } else if (victim && (f & HitFlags::kBlocked)) {
    E = ExpandActorText(g, ", но \\т " + EaseAdverb(g) + "отразил\\а атаку щитом.", *victim, 1);
  } else if (i == -1 && dt < 4) {
    E = Str(g, 2437 + Pick(g, 5));
  } else if (i == -1) {
    // Types 4..10 have a word for the withstood element, strings 994..1000; any other type adds
    // nothing.
    E = ", но ты выдержал " + (InRange(dt, 4) ? Str(g, 990 + dt) : std::string());
  } else if (victim && dt < 4) {
    E = ExpandActorText(g, Str(g, 2430 + Pick(g, 5)), *victim, cs.TargetSeen);
  } else if (victim) {
    E = ExpandActorText(g, ", но \\т выдержал\\а ", *victim, 1) +
        (InRange(dt, 4) ? Str(g, 990 + dt) : std::string());
  } else {
    // Reached only when i is neither -1 nor a valid slot.
    E = ", |rмля, глюк какой-то вышел.";
  }

  if (code == 9901) {
    ShowMessage(g, "Огненная аура обожгла " + T + E, 0);
  } else if (code >= 100 && code <= 199) {
    std::string s = "\\1";
    if ((f & HitFlags::kArmourIgnored) && armour != 0) s += ", |r" + Str(g, 2550 + Pick(g, 5)) + hide + "|q,";
    if (f & HitFlags::kCritical) s += " |r" + Str(g, 2570 + Pick(g, 5)) + "|q";
    const ItemRecord weapon = m.GetSlotItem(6);
    // The item in slot 6 is named only for weapon slots 0 and 1. Other attacks, or an empty slot
    // 6, take a verb chosen by SubTip.
    if (weapon.Kind != 0 && m.Weapon.CW <= 1) {
      s += " ударил\\а " + T + " " + text::TrimRight(g.items.Kind(weapon.Kind).MessageName);
    } else {
      s += " " + AttackVerb(g, T, SubTip);
    }
    // E is joined after the expansion because its endings agree with the target. Expanded together
    // with s they would agree with the attacker; those meant for the player are left to
    // kMsgPlayerEndings.
    ShowMessage(g, ExpandActorText(g, s, m, cs.AttackerSeen) + E, kMsgPlayerEndings);
    // The burning victim answers a blow only.
    const Integer aura = i == -1 ? g.player.GetEffect(27) : (victim ? victim->GetEffect(27) : 0);
    if (aura > 0) FireAuraStrike(g, i, m.Ind, static_cast<Integer>(aura));
  } else if (code == 200 || code == 204 || code == 205) {
    const ItemKind& k = g.items.Kind(m.GetSlotItem(14).Kind);
    std::string s = text::TrimRight((k.Flags & 16384) ? k.Name1 : k.UnidName1);
    // Indexed by the gender of the ammunition's noun: masculine, feminine, neuter, plural. The
    // verb agrees with the missile and not with the shooter.
    static const char* const kVerbs[] = {" попал в ", " попала в ", " попало в ", " попали в "};
    if (f & HitFlags::kCritical) s += " |r" + Str(g, 2572 + Pick(g, 5)) + "|q";
    if ((f & HitFlags::kArmourIgnored) && armour != 0) s += ", |r" + Str(g, 2550 + Pick(g, 5)) + hide + "|q,";
    // Guards the four entries of kVerbs.
    if (k.NounGender <= 3) s += kVerbs[k.NounGender] + T;
    ShowMessage(g, s + E, kMsgPlayerEndings);
  } else if (code == 201 || code == 300) {
    const std::string name = InRange(dt, 2) ? Str(g, 430 + dt) : std::string();
    // The names of types 6 and 7 take the feminine verb, the others the masculine.
    ShowMessage(g, name + (dt == 6 || dt == 7 ? " попала в " : " попал в ") + T + E, kMsgPlayerEndings);
  } else if (code == 202 || code == 206 || code == 301 || code == 302) {
    const std::string name = InRange(dt, 4) ? Str(g, 420 + dt) : std::string();
    // The verbs are strings 421..423, and the names used above start right after them, at 424 for
    // type 4.
    const std::string verb = Str(g, 421 + Pick(g, 3));
    ShowMessage(g, name + verb + T + E, kMsgPlayerEndings);
  }
}

namespace {

// What the player's death by m's current attack records: the cause by the
// attack and its damage type, and the killer's name.
struct PlayerDeath {
  Integer cause = 2;
  std::string killer;
};

// Only reads the monster and returns plain values, so the result can be kept and recorded after
// the monster has changed or gone. The name case goes with the cause: 4 by default, 2 for codes
// 109, 203 and 9901.
PlayerDeath PlayerDeathBy(const Monster& m) {
  const Integer code = AttackCodeOf(m);
  const Integer dt = m.Weapon.DT(0);
  Integer cause = 2;
  int nameCase = 4;
  switch (code) {
    case 101: case 111: case 112: cause = 25; break;
    case 102: case 103: case 107: cause = 26; break;
    case 105: cause = 27; break;
    case 109: cause = 28; nameCase = 2; break;
    case 200: cause = 20; break;
    case 201: case 202: case 206: case 300: case 301: case 302:
      // For these attacks the damage type decides the cause. Types below 4 have none of their own
      // and share cause 20 with code 200.
      switch (dt) {
        case 4: cause = 17; break;
        case 5: case 7: cause = 18; break;
        case 6: cause = 19; break;
        case 8: cause = 22; break;
        case 9: cause = 23; break;
        case 10: cause = 24; break;
        default: cause = 20; break;
      }
      break;
    case 203: cause = 21; nameCase = 2; break;
    case 204: case 205: cause = 34; break;
    case 9901: cause = 15; nameCase = 2; break;
    default: break;
  }
  return {cause, FixedName(m.Name(nameCase, 1))};
}

void Record(Game& g, const PlayerDeath& d) {
  g.core.DeathCause = d.cause;
  g.core.KillerName = d.killer;
}

}  // namespace

// The player's death is recorded and nothing else happens. A monster's death brings experience and
// a kill count only when the killer's Fraction is 1.
void MonsterWeapon_Kill(Game& g, Monster& m, Integer i, Byte /*Tip*/, Byte /*SubTip*/) {
  if (i == -1) {
    Record(g, PlayerDeathBy(m));
    return;
  }
  Monster* victim = Target(g, i);
  // The victim must still hold its Tip when the event arrives: in a slot already freed there is no
  // kind left to value or count.
  if (!victim || m.Fraction != 1 || victim->Tip == 0) return;
  const Long value = victim->UnikTip > 0 ? g.content.Uniques[victim->UnikTip].XPValue : KindOf(g, *victim).XPValue;
  const Single gain = g.player.ExpFromAlly * static_cast<Single>(value);
  const Integer kind = victim->Tip;
  // Rounds to nearest, with halves going to the even number in the default rounding mode: a share
  // of 0.5 of 5 points is 2.5 and gives 2.
  g.player.XP(static_cast<Integer>(std::nearbyint(gain)));
  if (kind >= 1 && kind < static_cast<Integer>(g.core.KillCounts.size())) g.core.KillCounts[static_cast<std::size_t>(kind)]++;
}

// Blows get whole sentences of their own. For shots and rays the target is the subject, and M
// names what it avoided.
void MonsterWeapon_Miss(Game& g, Monster& m, Integer i, Byte /*Tip*/, Byte /*SubTip*/, Long Flags) {
  CombatState& cs = g.combat;
  cs.AttackerSeen = SeesAttacker(g, m) ? 1 : 0;
  if (cs.AttackerSeen == 0 && cs.TargetSeen == 0) return;
  Monster* victim = Target(g, i);
  if (i != -1 && !victim) return;
  const Integer code = AttackCodeOf(m);
  const Integer dt = m.Weapon.DT(0);
  if (code >= 100 && code <= 199) {
    if (i == -1) {
      const char* t = Flags == MissCode::kRepelled
                          ? "\\1 попытал\\с атаковать тебя, но был\\а отброшен\\а какой-то невидимой силой."
                          : "\\1 промахнул\\с по тебе.";
      ShowMessage(g, ExpandActorText(g, t, m, cs.AttackerSeen), 0);
    } else {
      // Each half is expanded with its own monster, since the attacker and the target differ in
      // name, gender and visibility.
      ShowMessage(g, ExpandActorText(g, "\\1 промахнул\\с по ", m, cs.AttackerSeen) +
                         ExpandActorText(g, "\\3", *victim, cs.TargetSeen) + ".", 0);
    }
    return;
  }
  std::string M;
  if (code == 200 || code == 204 || code == 205) {
    M = text::TrimRight(g.items.Kind(m.GetSlotItem(14).Kind).MessageName) + ".";
  } else if (code == 201 || code == 300) {
    M = (InRange(dt, 2) ? Str(g, 400 + dt) : std::string()) + ".";
  } else if (code == 202 || code == 203 || code == 206 || code == 301 || code == 302) {
    M = (InRange(dt, 4) ? Str(g, 2460 + dt) : std::string()) + ".";
  } else {
    // A code without a text ends here, before the draw for the adverb.
    return;
  }
  // The adverb appears in about four cases of ten. The draw is made before Flags is looked at, so
  // it is spent even when the sentence about a withstood gaze has no use for it.
  const std::string A = g.rng.Rnd() < 0.4f ? EaseAdverb(g) : std::string();
  if (victim) {
    // Told of the target as seen, as its own answers to a hit are.
    if (Flags == MissCode::kSaved) {
      ShowMessage(g, ExpandActorText(g, "\\1 выдержал\\а взгляд.", *victim, 1), 0);
    } else {
      // Strings 2445..2450 are told of a monster; the player's own set is 2471..2476.
      ShowMessage(g, ExpandActorText(g, "\\1 " + A + Str(g, 2445 + Pick(g, 6)), *victim, 1) + M, 0);
    }
  } else if (Flags == MissCode::kSaved) {
    ShowMessage(g, "Ты выдержал\\а взгляд.", kMsgPlayerEndings);
  } else {
    ShowMessage(g, "Ты " + A + Str(g, 2471 + Pick(g, 6)) + M, kMsgPlayerEndings);
  }
}

void MonsterWeapon_Poison(Game& g, Monster& m, Integer i) {
  // The name is stored as text, so it stays valid after the monster's slot is freed or reused.
  // Poisoned monsters record nothing.
  if (i == -1) g.core.PoisonerName = FixedName(m.Name(4, 1));
}

void BindMonsterReports(Game& g, Monster& m) {
  // By slot number, not by address: a copied monster reports as its slot.
  const Integer ind = m.Ind;
  auto self = [&g, ind]() -> Monster& { return g.combat.MonsterSlots[static_cast<std::size_t>(ind)]; };
  // A monster whose Ind lies outside the slots gets no handlers, because self() would index past
  // the slot array.
  if (!IsSlot(ind)) return;
  m.Weapon.Miss = [&g, self](Integer i, Byte t, Byte s, Long fl) { MonsterWeapon_Miss(g, self(), i, t, s, fl); };
  m.Weapon.Hit = [&g, self](Integer i, Byte t, Byte s, Integer d, Long f) { MonsterWeapon_Hit(g, self(), i, t, s, d, f); };
  m.Weapon.Kill = [&g, self](Integer i, Byte t, Byte s) { MonsterWeapon_Kill(g, self(), i, t, s); };
  m.Weapon.AtkEnd = [&g, self](Integer x, Integer y) { MonsterWeapon_AtkEnd(g, self(), x, y); };
  m.Weapon.Poison = [&g, self](Integer i) { MonsterWeapon_Poison(g, self(), i); };
  // Looks at the slot at the moment of the call; Tip 0 means the monster has died or been removed.
  m.Weapon.OwnerAlive = [self] { return self().Tip != 0; };
  m.Weapon.PlayerDeathRecord = [&g, self]() -> std::function<void()> {
    // Works in two steps: asking for the record fixes the cause and the killer at once, and the
    // returned function writes them when it is called. A monster that dies or changes its attack
    // in between does not alter them.
    return [&g, death = PlayerDeathBy(self())] { Record(g, death); };
  };
}

}  // namespace mv
