// The player's attack events: what a blow, a kick or a missile did, said and trained.
#include <algorithm>
#include <cmath>
#include <string>

#include "combat/monster.h"
#include "core/game.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "core/spawn.h"
#include "player/player.h"
#include "world/melee.h"

namespace mv {
namespace {

// Turns the outcome of the player's blow, kick, shot or ability into messages, skill practice and
// changes in the target monster. Weapon.CW picks the branch in the hit and miss reports: the two
// hands, the launcher, or the special slot, which passes on to SpellHit or SpellMiss. A kick or
// shield bash borrows hand slot 0 while it is reported, and LastAttackSpecial remembers to make
// the special slot current again. The reports read the missile from the ammo slot, so they need it
// there before Weapon_AtkEnd takes a piece away.
constexpr Long kFlagPlayerEndings = 256;
constexpr Long kFlagMore = 2;

// One text of a word list: id base + Int(r x count) for a fresh draw.
std::string Pick(Game& g, int base, int count) {
  // With count 5 a draw of 0.5 gives 2, so base 2550 reads text 2552. The min below holds the
  // index to the last text if the Single product rounds up to count.
  const int k = static_cast<int>(g.rng.Rnd() * static_cast<Single>(count));
  return g.strings.Get(base + std::min(k, count - 1));
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool IsMonster(Integer i) { return i >= 1 && i <= kMonsterSlots; }

// Practice grows with the square root of the damage: 25 points at rate 10.328 give 51.64, rounded
// to 52. Negative damage counts as 0, which keeps the root defined.
Integer PracticeOf(Integer Damage, double rate) {
  return static_cast<Integer>(RoundEven(std::sqrt(static_cast<double>(std::max<Integer>(Damage, 0))) * rate));
}

}  // namespace

// Uses up one missile after a launcher attack and decides whether it can be found again at X, Y.
// Other weapon slots change nothing here.
void PlayerData::Weapon_AtkEnd(Integer X, Integer Y) {
  Game& g = *game_;
  if (Weapon.CW != kWeaponLauncher) return;
  ItemRecord& ammo = Equipment[kEquipAmmo];
  if (ammo.Kind == 0 || ammo.Count < 1) return;  // nothing was fired from an empty slot
  // A copy is needed because SetEquip may empty the slot below, while the kind and the single
  // piece are still wanted for the recovery test.
  ItemRecord shown = ammo;
  shown.Count = 1;
  Weight(-ItemWeight(shown, 1));
  ammo.Count -= 1;
  if (ammo.Count <= 0) SetEquip(kEquipAmmo, ItemRecord{});
  const Single r1 = LuckRnd(g, 0);
  const Single r2 = LuckRnd(g, 6);
  const Integer recovery = g.items.Kind(shown.Kind).RecoveryValue;
  // Both sides are cut to whole numbers before they are compared. With r1 = 0.5 and r2 = 0.5 a
  // RecoveryValue of 50 gives 23 <= 25, and the missile lands on the floor; a value of 40 gives 23
  // against 20, and it is lost.
  if (static_cast<long long>(46.0f * r1) <= static_cast<long long>(r2 * static_cast<Single>(recovery)))
    PutItemAt(g, static_cast<Byte>(X), static_cast<Byte>(Y), shown, 0);
}

// Reports a hit on slot i. The bits of f add to it: 1 a stronger phrase and extra practice, 2 the
// armour phrase, 4 a block, 8 a test of the blessing on the item used. Damage is taken as already
// worked out.
void PlayerData::Weapon_Hit(Integer i, Byte Tip, Byte SubTip, Integer Damage, Long f) {
  (void)Tip;
  (void)SubTip;
  Game& g = *game_;
  const Integer seen = g.combat.TargetSeen;
  LastAttackSpecial = 0;
  std::string W = " ударил\\а ";
  int E = 0;
  const Byte cw = Weapon.CW;
  // Type 253 is a kick, or a bash when the subtype is 11. Slot 0 is made current so that the hand
  // branch below reports it; the last line of the method undoes this.
  if (cw < kPlayerWeaponSlots && Weapon.Tipe() == 253) {
    const bool bash = Weapon.SubTipe() == 11;
    W = bash ? " шарахнул\\а щитом " : " пнул\\а ";
    E = bash ? ShieldHand() : 12;
    Weapon.CW = 0;
    LastAttackSpecial = 1;
  } else if (cw <= 1) {
    E = kEquipRightHand + cw;
    // E is the equipment slot that the blessing test for bit 8 looks at. An empty hand is replaced
    // by slot 11, as a kick uses slot 12.
    if (Equipment[static_cast<std::size_t>(E)].Kind == 0) E = 11;
  }
  const bool monster = IsMonster(i);
  Monster* M = monster ? &g.combat.MonsterSlots[static_cast<std::size_t>(i)] : nullptr;
  const Byte armour = M ? g.content.MonsterKinds[M->Tip].ArmourWord : 0;
  const std::string armourWord = armour ? g.strings.Get(939 + armour) : std::string();

  if (Weapon.CW <= 1 && M) {
    MoveType = 2;
    std::string T = Weapon.SubTipe() == 117 ? "Ты от всей души размахнул\\с и" : "Ты";
    if ((f & 2) && armour) T += ", |c" + Pick(g, 2550, 5) + armourWord + "|q,";
    if (f & 1) T += " |c" + Pick(g, 2570, 5) + "|q";
    // Damage is tested first, so the block bit matters to a hand attack just when the damage is 0.
    if (Damage != 0)
      ShowMessage(g, T + W + M->Name(2, 0) + ". (|b" + std::to_string(Damage) + "|q)", kFlagPlayerEndings);
    else if (f & 4)
      ShowMessage(g, T + W + ExpandActorText(g, "\\2, но \\т " + Pick(g, 2451, 6) + "блокировал\\а твою атаку.", *M, 1),
                  kFlagPlayerEndings);
    else
      ShowMessage(g, T + W + ExpandActorText(g, "\\2" + Pick(g, 2430, 5), *M, 1), kFlagPlayerEndings);
    // The cast drops the fraction: IN_Vampir 1 and 30 damage give 4.5, so HP receives 4.
    if (IN_Vampir != 0) HP(static_cast<Integer>(IN_Vampir * 0.15 * Damage));
    // An empty hand (a kick or bash too) fights unarmed: skill 14.
    const ItemRecord hand = Equipment[static_cast<std::size_t>(kEquipRightHand + Weapon.CW)];
    const int S = hand.Kind != 0 ? g.items.Kind(hand.Kind).Skill : 14;
    if (S != 0) {
      TrainSkill(S, Damage != 0 ? PracticeOf(Damage, 10.328) : 10);
      if (f & 1) TrainSkill(S, 25);
    }
    if (TwoWeapons()) TrainSkill(17, 28);
    // A burning victim burns the player back.
    if (const Integer burn = M->GetEffect(27); burn > 0) FireAuraStrike(g, M->Ind, -1, burn);
    if (f & 8) {
      ItemRecord I = GetEquip(E);
      if (I.Kind != 0 && I.Blessing != 0) {
        const Single a = LuckRnd(g, -10);
        const Single b = LuckRnd(g, -8);
        // Both luck rolls are made before this test, so their number does not depend on its
        // result. A resistance of 60 gives 0.5 to set against a; Blessing 2 has a second chance
        // through b.
        if (static_cast<Single>(Res(10)) / 120.0f > a || (I.Blessing == 2 && 0.2f > b)) {
          ShowMessage(g, ItemTitle(g, I) + " выдерживает проклятие!", 0);
        } else {
          ShowMessage(g, "|r" + ItemTitle(g, I) + " окружается красным сиянием!", 0);
          I.Blessing = 0;
          I.Known = static_cast<Byte>(I.Known | kKnowBlessing);
          SetEquip(E, I);
        }
      }
    }
  } else if (Weapon.CW == kWeaponLauncher && M) {
    MoveType = 2;
    if (f & 4) {
      ShowMessage(g, ExpandActorText(g, "\\1 отбил\\а выстрел щитом.", *M, seen), 0);
      // Leaving here means that a blocked shot trains no skill and skips the tail, so the monster
      // is neither angered nor alerted by this method.
      return;
    }
    const ItemRecord ammo = GetEquip(kEquipAmmo);
    const ItemKind& kind = g.items.Kind(ammo.Kind);
    std::string N = TrimRight((kind.Flags & 0x4000) ? kind.Name1 : kind.UnidName1);
    // Indexed by the noun's gender: masculine, feminine, neuter, plural.
    static const char* const kVerbs[4] = {" попал в ", " попала в ", " попало в ", " попали в "};
    // A gender outside the four reads no verb and no target word.
    const bool gender = kind.NounGender <= 3;
    const std::string V = gender ? kVerbs[kind.NounGender] : std::string();
    if (f & 1) N += " |c" + Pick(g, 2572, 5) + "|q";
    if ((f & 2) && armour) N += ", |c" + Pick(g, 2550, 5) + armourWord + "|q,";
    if (Damage == 0) {
      const std::string tail = Pick(g, 2430, 5);
      ShowMessage(g, N + V + ExpandActorText(g, (gender ? "\\2" : "") + tail, *M, seen), 0);
    } else {
      ShowMessage(g, N + V + (gender ? ExpandActorText(g, "\\2", *M, seen) : std::string()) + ". (|b" +
                         std::to_string(Damage) + "|q)",
                  0);
    }
    const int S = kind.Skill;
    if (S != 0) {
      // A hit without damage still trains 10 points; 25 damage gives 64.89, rounded to 65.
      TrainSkill(S, Damage == 0 ? 10 : PracticeOf(Damage, 12.9777));
      if (f & 1) TrainSkill(S, 30);
    }
  } else if (Weapon.CW == kWeaponSpecial) {
    // This branch does not ask for a monster, so SpellHit can receive an i that is no monster
    // slot.
    SpellHit(i, Damage, f);
  }

  // The tail.
  if (M && M->Tip != 0) {
    Monster* B = M;
    // A monster whose relation to faction 1 is 3 or 4 changes sides when hit, by way of
    // AltFractionTable.
    if (g.content.Relation(M->Fraction, 1) == 3 || g.content.Relation(M->Fraction, 1) == 4) {
      Monster* A = M;
      // A negative Ride names another slot by its size: -7 sends the anger to slot 7.
      if (M->Ride < 0 && IsMonster(-M->Ride)) A = &g.combat.MonsterSlots[static_cast<std::size_t>(-M->Ride)];
      ShowMessage(g, ExpandActorText(g, "|s\\1 разозлил\\с!", *A, 1), 0);
      if (A->Fraction >= 1 && A->Fraction <= kFactionCount) A->Fraction = g.records.AltFractionTable[A->Fraction];
      // The new faction is copied to the master and to the slot in Ride, so that linked monsters
      // do not end up on different sides.
      if (A->AI == 4) {
        const Integer* master = std::get_if<Integer>(&A->AIO);
        if (master && IsMonster(*master)) g.combat.MonsterSlots[static_cast<std::size_t>(*master)].Fraction = A->Fraction;
      }
      if (IsMonster(A->Ride)) g.combat.MonsterSlots[static_cast<std::size_t>(A->Ride)].Fraction = A->Fraction;
      B = A;
    }
    // Only a stronger alarm replaces the old one: 30 damage gives 15, which overrides a wP of 10
    // but leaves 20 alone, together with the position stored with it.
    if (B->wP < Damage / 2) {
      B->AIState = 5;
      B->wX = static_cast<Byte>(X);
      B->wY = static_cast<Byte>(Y);
      B->wP = static_cast<Integer>(Damage / 2);
    }
  }
  if (LastAttackSpecial == 1) Weapon.CW = kWeaponSpecial;
}

void PlayerData::Weapon_Kill(Integer i, Byte Tip, Byte SubTip) {
  Game& g = *game_;
  if (i == -1) {
    // The player has killed himself. Type and subtype are joined into one number, so type 3 with
    // subtype 4 becomes 304 and gives cause 32; codes not listed keep cause 30.
    const int C = Tip * 100 + SubTip;
    int cause = 30;
    if (C == 304 || C == 1404) cause = 32;
    else if (C == 305 || C == 605 || C == 1405) cause = 9;
    else if (C == 306 || C == 1406) cause = 35;
    else if (C == 409 || C == 1504 || C == 1509) cause = 31;
    else if (C >= 500 && C <= 510) cause = 33;
    g.core.DeathCause = cause;
    return;
  }
  if (!IsMonster(i)) return;
  Monster& M = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
  if (!(Weapon.CW == kWeaponSpecial && Tip == 16 && SubTip == 1))
    ShowMessage(g, "Ты убил\\а " + ExpandActorText(g, "\\2!", M, g.combat.TargetSeen), kFlagPlayerEndings | kFlagMore);
  // Ordinary monsters take their experience from the kind and are counted by kind; uniques take it
  // from their own record and are not counted. Victims of faction 1 give no experience.
  if (M.UnikTip < 1) {
    if (M.Fraction != 1) XP(static_cast<Integer>(g.content.MonsterKinds[M.Tip].XPValue));
    if (M.Tip >= 1 && M.Tip <= 108) g.core.KillCounts[static_cast<std::size_t>(M.Tip)] += 1;
  } else if (M.Fraction != 1) {
    XP(g.content.Uniques[M.UnikTip].XPValue);
  }
  // In branch 1 the death of a faction 3 monster turns others to that faction: kinds 33 and 32 on
  // depth 1, all of faction 2 on depth 2.
  if (M.Fraction == 3 && g.world.CurBranch == 1) {
    if (g.world.CurDepth == 1) {
      for (Integer kind : {33, 32}) {
        const Byte s = FindMonsterOfKind(g, kind);
        if (s > 0 && s <= kMonsterSlots) {
          g.combat.MonsterSlots[s].Fraction = 3;
          g.combat.MonsterSlots[s].SetAI(4, Integer{-1});
        }
      }
    } else if (g.world.CurDepth == 2) {
      for (int s = 1; s <= kMonsterSlots; ++s)
        if (g.combat.MonsterSlots[static_cast<std::size_t>(s)].Fraction == 2)
          g.combat.MonsterSlots[static_cast<std::size_t>(s)].Fraction = 3;
    }
  }
}

// Reports a miss, using the same slot change for a kick or bash as Weapon_Hit.
void PlayerData::Weapon_Miss(Integer i, Byte Tip, Byte SubTip, Long Flags) {
  (void)Tip;
  (void)SubTip;
  Game& g = *game_;
  LastAttackSpecial = 0;
  if (i == -1) {
    ShowMessage(g, "Ты увернул\\с сам от себя, молодец!", kFlagPlayerEndings);
    return;
  }
  std::string P = "удара.";
  if (Weapon.CW < kPlayerWeaponSlots && Weapon.Tipe() == 253) {
    P = Weapon.SubTipe() == 11 ? "удара щитом." : "пинка.";
    Weapon.CW = 0;
    LastAttackSpecial = 1;
  }
  if (!IsMonster(i)) return;
  Monster& M = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
  if (Weapon.CW <= 1) {
    MoveType = 2;
    if (Weapon.SubTipe() == 117) {
      ShowMessage(g, "Ты от всей души размахнул\\с и... гордо промазал\\а по " + M.Name(3, 0) + ".", kFlagPlayerEndings);
    } else if (g.rng.Rnd() < 0.5f) {
      ShowMessage(g, "Ты промахнул\\с по " + M.Name(3, 0) + ".", kFlagPlayerEndings);
    } else {
      std::string A, J;
      if (g.rng.Rnd() < 0.35f) A = Pick(g, 2451, 6);
      if (g.rng.Rnd() < 0.6f) J = Pick(g, 2457, 5);
      const std::string dodge = Pick(g, 2445, 6);
      ShowMessage(g, ExpandActorText(g, "\\1 " + A + dodge + "твоего " + J + P, M, 1), 0);
    }
  } else if (Weapon.CW == kWeaponLauncher) {
    MoveType = 2;
    // A miss on an unseen target gives no message, but the alarm below is still raised.
    if (g.combat.TargetSeen) {
      const ItemKind& kind = g.items.Kind(GetEquip(kEquipAmmo).Kind);
      std::string A;
      if (g.rng.Rnd() < 0.4f) A = Pick(g, 2451, 6);
      const std::string dodge = Pick(g, 2445, 6);
      ShowMessage(g, ExpandActorText(g, "\\1 " + A + dodge, M, 1) + TrimRight(kind.MessageName) + ".", 0);
    }
  } else if (Weapon.CW == kWeaponSpecial) {
    SpellMiss(i, Flags);
  }
  if (LastAttackSpecial == 1) Weapon.CW = kWeaponSpecial;
  // A miss raises the alarm to 6 at least, the same as a hit for 12, and leaves a stronger one as
  // it is.
  if (M.wP < 6) {
    M.AIState = 5;
    M.wX = static_cast<Byte>(X);
    M.wY = static_cast<Byte>(Y);
    M.wP = 6;
  }
}

}  // namespace mv
