// The sentences of what slot 3 did: spells, wands, abilities, the haze and the fire aura.
#include <algorithm>
#include <cmath>
#include <string>

#include "combat/monster.h"
#include "core/game.h"
#include "core/messages.h"
#include "player/player.h"

namespace mv {
namespace {

// Turns the outcome of one attack on one target into messages. SpellHit and SpellMiss switch on
// the weapon's Tipe and use its SubTipe as an offset into the string table, and a hit may also
// feed practice to a skill through TrainSkill. Damage arrives already computed and is only
// reported here. Both rely on shared state that must still describe this attack when they are
// called: Weapon and combat.TargetSeen, and for training effects.ItemP and effects.AN. The flag
// below goes with sentences that address the player and still carry unexpanded ending marks such
// as \а or \с.
constexpr Long kFlagPlayerEndings = 256;

// A text of a list by damage type; types without one read empty.
std::string ByType(Game& g, int base, int k, int lo) {
  // With base 430 and lo 2, k = 4 reads string 434, while k = 1 or k = 11 gives an empty text.
  if (k < lo || k > 10) return std::string();
  return g.strings.Get(base + k);
}

// The player's hit texts of the pierce and crush bolts stand apart: 438 + 2
// would be a bolt name.
std::string BoltOnPlayer(Game& g, int k) {
  // String 440 is already the name of bolt 10 in the list at base 430, so type 2 takes 449, just
  // after 448, the last one ByType can reach from 438.
  if (k == 2) return g.strings.Get(449);
  if (k == 3) return g.strings.Get(441);
  return ByType(g, 438, k, 4);
}

// Picks one of strings 2445 to 2450: a draw of 0.5 gives 3, hence 2448. The cap at 5 holds the
// index in the list should the product reach 6.
std::string DodgeVerb(Game& g) {
  const int n = std::min(static_cast<int>(g.rng.Rnd() * 6.0f), 5);
  return g.strings.Get(2445 + n);
}

}  // namespace

// i is -1 for the player or a monster slot from 1 to kMonsterSlots; any other value returns before
// anything is shown or trained. Types without a case print nothing, yet 17 to 19 still reach the
// training at the end.
void PlayerData::SpellHit(Integer i, Integer Damage, Long f) {
  Game& g = *game_;
  const int T = Weapon.Tipe();
  const int k = Weapon.SubTipe();
  const Integer seen = g.combat.TargetSeen;
  const bool player = i == -1;
  if (player && T < 3) return;
  const bool monster = i >= 1 && i <= kMonsterSlots;
  if (!player && !monster) return;
  // From here on a null M means that the player is the target.
  Monster* M = monster ? &g.combat.MonsterSlots[static_cast<std::size_t>(i)] : nullptr;
  const std::string dmg = "(|b" + std::to_string(Damage) + "|q)";
  switch (T) {
    case 99:
      if (M)
        ShowMessage(g,
                    ExpandActorText(g, "Огненная аура обожгла \\2" +
                                           (Damage == 0 ? std::string(", но \\т выдержал\\а жаркое пламя.") : ". " + dmg),
                                    *M, seen),
                    0);
      break;
    case 1:
    case 12: {
      MoveType = 3;
      if (M) {
        // Types 6 and 7 take the feminine verb form to agree with the name fetched from the list.
        const std::string S = ByType(g, 430, k, 2) + (k == 6 || k == 7 ? " попала в " : " попал в ") +
                              ExpandActorText(g, "\\2", *M, seen);
        if (Damage > 0)
          ShowMessage(g, S + ", " + dmg, 0);
        else
          ShowMessage(g, S + ExpandActorText(g, ", но \\т выдержал\\а ", *M, 1) + ByType(g, 990, k, 2), 0);
      } else {
        ShowMessage(g, "Тебя" + BoltOnPlayer(g, k), 0);
      }
      break;
    }
    case 2:
    case 4:
    case 13:
    case 15: {
      MoveType = 3;
      // The verb is one of strings 421 to 423. They lie in the same list as the names at 420 + k,
      // so the names are read only from k = 4 (424) up; k = 2 would fetch a verb.
      const int n = std::min(static_cast<int>(g.rng.Rnd() * 3.0f), 2);
      const std::string S =
          ByType(g, 420, k, 4) + g.strings.Get(421 + n) + (M ? ExpandActorText(g, "\\2", *M, seen) : std::string("тебя"));
      if (Damage > 0)
        ShowMessage(g, S + ", " + dmg, kFlagPlayerEndings);
      else
        ShowMessage(g,
                    S + (M ? ExpandActorText(g, ", но \\т выдержал\\а ", *M, 1) : std::string(", но ты выдержал\\а ")) +
                        ByType(g, 990, k, 2),
                    kFlagPlayerEndings);
      break;
    }
    case 3:
    case 5:
    case 14:
      MoveType = 3;
      // Subtype 0 prints nothing, but MoveType is already set and type 14 still trains below.
      if (k != 0) {
        if (M) {
          ShowMessage(g, ExpandActorText(g, "\\1 окружен\\а ", *M, seen) + ByType(g, 2480, k, 4), 0);
          if (Damage == 0) ShowMessage(g, ExpandActorText(g, "\\1 выдержал\\а ", *M, seen) + ByType(g, 990, k, 2), 0);
        } else {
          ShowMessage(g, "Ты окружен\\а " + ByType(g, 2480, k, 4), kFlagPlayerEndings);
          if (Damage == 0) ShowMessage(g, "Ты выдержал\\а " + ByType(g, 990, k, 2), kFlagPlayerEndings);
        }
      }
      break;
    case 6:
      if (M) {
        if (Damage == 0)
          ShowMessage(g, ExpandActorText(g, "\\1 не обратил\\а внимания на пылающую дымку.", *M, seen), 0);
        else
          ShowMessage(g, ExpandActorText(g, "Пылающая дымка обжигает \\2!", *M, seen), 0);
      } else if (Damage == 0) {
        ShowMessage(g, "Ты не обратил\\а внимания на пылающую дымку.", kFlagPlayerEndings);
      } else {
        ShowMessage(g, "Пылающая дымка обжигает тебя! (|r" + std::to_string(Damage) + "|q)", 0);
      }
      break;
    case 11:
      MoveType = 2;
      if (M) ShowMessage(g, "Ты дотронул\\с " + ExpandActorText(g, "\\2", *M, seen) + ", " + dmg, kFlagPlayerEndings);
      break;
    case 16:
      MoveType = 3;
      if (M) {
        // Bit 16 of f changes only the text of subtype 2; a subtype outside 1 to 3 leaves text
        // null and prints nothing.
        const char* text = nullptr;
        if (k == 1) text = "\\1 медленно растворяется в воздухе.";
        if (k == 2)
          text = (f & 16) ? "\\1 лишь немного пошатнул\\с." : "\\1 испустил\\а тяжкий гул и развалил\\с в пыль.";
        if (k == 3) text = "\\1 отчаянно орёт и сгорает белым пламенем.";
        if (text) ShowMessage(g, ExpandActorText(g, text, *M, seen), 0);
      }
      break;
    default:
      break;
  }
  // Practice grows with the square root of the damage, and negative damage counts as 0. With ItemP
  // at 0 the skill of ability AN is trained: 100 damage gives 95. Otherwise skill 20 gets half the
  // rate, 47 for the same hit.
  if (T >= 11 && T <= 19) {
    if (g.effects.ItemP == 0) {
      const Integer an = g.effects.AN;
      // AN is checked against the table's range before it is used as an index; an AN outside it,
      // or an ability whose Skill is 0, trains nothing.
      const int S = an >= 1 && an <= kAbilityCount ? g.records.AbilityTable[static_cast<std::size_t>(an)].Skill : 0;
      if (S != 0)
        TrainSkill(S, static_cast<Integer>(RoundEven(std::sqrt(static_cast<double>(std::max<Integer>(Damage, 0))) * 9.4868)));
    } else {
      TrainSkill(20, static_cast<Integer>(RoundEven(std::sqrt(static_cast<double>(std::max<Integer>(Damage, 0))) * 4.7434)));
    }
  }
}

// Reports a miss and trains nothing. MoveType becomes 3 even when i is not a monster slot, because
// it is set before the range test.
void PlayerData::SpellMiss(Integer i, Long Flags) {
  Game& g = *game_;
  MoveType = 3;
  if (i < 1 || i > kMonsterSlots) return;
  Monster& M = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
  const int T = Weapon.Tipe();
  const int k = Weapon.SubTipe();
  const Integer seen = g.combat.TargetSeen;
  switch (T) {
    case 1:
    case 12:
      // An unseen monster dodges silently, and then DodgeVerb draws no random number either.
      if (seen) ShowMessage(g, ExpandActorText(g, "\\1 " + DodgeVerb(g), M, 1) + ByType(g, 400, k, 2) + ".", 0);
      break;
    case 2:
    case 4:
    case 13:
    case 15:
      if (seen) ShowMessage(g, ExpandActorText(g, "\\1 " + DodgeVerb(g), M, 1) + ByType(g, 2460, k, 4) + ".", 0);
      break;
    // These types cannot be dodged, so arriving here is an error in the caller, and the message
    // tells the player so.
    case 3:
    case 5:
    case 6:
    case 14:
      ShowMessage(g, "|rГЛЮК! ОТ ЭТОЙ АТАКИ НЕЛЬЗЯ УВЕРНУТЬСЯ!!!", 0);
      break;
    case 11:
      ShowMessage(g, "Ты промахнул\\с по " + M.Name(3, 0) + ".", kFlagPlayerEndings);
      break;
    case 16:
      // Bit 2 reports a lack of strength whether or not the target is seen, and only for subtypes
      // 1 and 3. Without it the plain "nothing happened" text needs a seen target.
      if (Flags & 2) {
        if (k == 1 || k == 3)
          ShowMessage(g, ExpandActorText(g, "Твоих сил не хватило для обрыва связи между \\4 и этим миром.", M, seen), 0);
      } else if (seen) {
        ShowMessage(g, ExpandActorText(g, "С \\4 ничего не произошло.", M, 1), 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace mv
