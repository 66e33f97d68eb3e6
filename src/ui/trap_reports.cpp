// The messages of the traps' hits, misses and kills, and what they record.
#include "ui/trap_reports.h"

#include <memory>
#include <string>

#include "combat/combat_state.h"
#include "combat/destroyer.h"
#include "combat/monster.h"
#include "core/game.h"
#include "core/messages.h"

namespace mv {

namespace {

// Slots count from 1, so 0 and the player's code -1 both fail here. The handlers below test -1
// first and then this.
bool IsSlot(Integer i) { return i >= 1 && i <= kMonsterSlots; }

// Indexes without a range check: call it only after IsSlot has accepted i. The reference is to the
// live slot, not a copy.
Monster& SlotMonster(Game& g, Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }

// A text of the damage types that have one (4..10); others print nothing.
std::string ElementText(Game& g, int base, Byte SubTip) {
  // The string id is base plus SubTip: with base 2480, SubTip 4 reads string 2484 and SubTip 10
  // reads 2490. The range test keeps other values from fetching an unrelated string.
  return SubTip >= 4 && SubTip <= 10 ? g.strings.Get(base + SubTip) : std::string();
}

// Wraps the number in the marks |r and |q, so 12 becomes "|r12|q".
std::string Red(Integer n) { return "|r" + std::to_string(n) + "|q"; }

// Tip picks the trap's text; SubTip matters only to 2 and 17. Texts with a backslash ending such
// as \а are passed with 256 in the last argument, plain ones without it; keep the two in step when
// editing a text.
void PlayerHit(Game& g, Byte Tip, Byte SubTip, Integer Damage, Long f) {
  switch (Tip) {
    case 1: case 19:
      // The block is tested before the damage, so a blocked stone never shows a number. The
      // harmless hit has two full texts because the gender changes several words in it.
      if (f & HitFlags::kBlocked) {
        ShowMessage(g, "Тебе на голову грохнулся булыжник, но ты вовремя успел\\а прикрыться щитом.", 258);
      } else if (Damage == 0 && g.player.Gender == 0) {
        ShowMessage(g, "Тебе на голову грохнулся булыжник, но ты оказался настолько твердолобым, что даже не почувствовал это.", 2);
      } else if (Damage == 0 && g.player.Gender == 1) {
        ShowMessage(g, "Тебе на голову грохнулся булыжник, но ты оказалась настолько твердолобой, что даже не почувствовала это.", 2);
      } else {
        ShowMessage(g, "Тебе на голову грохнулся булыжник. (" + Red(Damage) + ")", 0);
      }
      break;
    case 2: case 17:
      ShowMessage(g, "Ты окружен\\а " + ElementText(g, 2480, SubTip), 256);
      if (Damage == 0) ShowMessage(g, "Ты выдержал\\а " + ElementText(g, 990, SubTip), 256);
      break;
    case 3: ShowMessage(g, "Тебя ударило током!", 0); break;
    case 16: ShowMessage(g, "Ты наступил\\а на грабли и получил удар по лбу!", 258); break;
    case 18:
      // The parentheses around the choice are needed: + binds tighter than ?:, so without them the
      // joined text would become part of the condition.
      ShowMessage(g, std::string("Из пола с лязгом вылезают копья и протыкают тебя!") +
                         (Damage > 0 ? " (" + Red(Damage) + ")" : " К счастью, твоя броня оказалась крепка."), 2);
      break;
    case 20:
      if (f & HitFlags::kBlocked) {
        ShowMessage(g, "В тебя выстрелил дротик, но ты вовремя отбил\\а его щитом.", 258);
      } else if (Damage > 0 && (f & HitFlags::kArmourIgnored)) {
        ShowMessage(g, "Тебе в уязвимое место попал дротик. (" + Red(Damage) + ")", 0);
      } else if (Damage > 0) {
        ShowMessage(g, "В тебя попал дротик. (" + Red(Damage) + ")", 0);
      } else {
        ShowMessage(g, "В тебя попал дротик, но отскочил от брони.", 2);
      }
      break;
    case 21: ShowMessage(g, "Тебя обволакивает ядовитое облако!", 2); break;
    default: break;
  }
}

void SeenMonsterHit(Game& g, Monster& m, Byte Tip, Byte SubTip, Integer Damage, Long f) {
  // ExpandActorText fills the \1, \2, \3 and ending marks from m before the text is shown, so
  // ShowMessage gets 0 here and not 256.
  auto say = [&](const std::string& t) { ShowMessage(g, ExpandActorText(g, t, m, 1), 0); };
  switch (Tip) {
    case 1: case 19:
      if (f & HitFlags::kBlocked) say("\\3 на голову грохнулся булыжник, но \\т вовремя успел\\а прикрыться щитом.");
      else if (g.content.MonsterKinds[m.Tip].ClassBits & 3) say("\\3 на голову грохнулся булыжник.");
      else say("На \\2 грохнулся булыжник.");
      break;
    case 2: case 17:
      say("\\1 окружен\\а " + ElementText(g, 2480, SubTip));
      if (Damage == 0) say("\\1 выдержал\\а " + ElementText(g, 990, SubTip));
      break;
    case 3: ShowMessage(g, "Тебя ударило током!", 0); break;
    case 16: say("\\1 наступил\\а на грабли и получил\\а удар по морде."); break;
    case 18: ShowMessage(g, "Из пола с лязгом вылезают копья и протыкают " + m.Name(2, 0) + ".", 0); break;
    case 20:
      if (f & HitFlags::kBlocked) say("В \\2 выстрелил дротик, но он\\а вовремя отбил его щитом.");
      else say("В \\2 попал дротик.");
      break;
    case 21: ShowMessage(g, m.Name(2, 0) + " обволакивает облако яда.", 0); break;
    default: break;
  }
}

// Gets no monster, so its texts cannot give away who was struck. Tips without a case, such as 1 or
// 20, stay silent.
void UnseenMonsterHit(Game& g, Byte Tip) {
  switch (Tip) {
    case 2: case 17: ShowMessage(g, "Ты почувствовал запах горелой плоти.", 0); break;
    case 3: ShowMessage(g, "Тебя ударило током!", 0); break;
    case 18: ShowMessage(g, "Ты слышишь лязг металла и чей-то вопль.", 0); break;
    default: break;
  }
}

}  // namespace

// Player is -1, monsters are their slot numbers, and other values are ignored. TargetSeen is only
// read, so it must already describe this target when the handler runs; it plays no part for the
// player.
void Trap_Hit(Game& g, Integer i, Byte Tip, Byte SubTip, Integer Damage, Long f) {
  if (i == -1) PlayerHit(g, Tip, SubTip, Damage, f);
  else if (IsSlot(i) && g.combat.TargetSeen) SeenMonsterHit(g, SlotMonster(g, i), Tip, SubTip, Damage, f);
  else if (IsSlot(i)) UnseenMonsterHit(g, Tip);
}

void Trap_Kill(Game& g, Integer i, Byte Tip, Byte /*SubTip*/) {
  if (i == -1) {
    // Records the cause without a message. Causes are finer than the hit texts: 2 and 17 read
    // alike when they strike but leave 6 and 9. An unlisted Tip leaves DeathCause as it was.
    switch (Tip) {
      case 1: case 19: g.core.DeathCause = 5; break;
      case 2: g.core.DeathCause = 6; break;
      case 3: g.core.DeathCause = 7; break;
      case 16: g.core.DeathCause = 8; break;
      case 17: g.core.DeathCause = 9; break;
      case 18: g.core.DeathCause = 11; break;
      case 20: g.core.DeathCause = 12; break;
      default: break;
    }
    return;
  }
  // A kill the player did not see earns nothing.
  if (!IsSlot(i) || !g.combat.TargetSeen) return;
  const Monster& m = SlotMonster(g, i);
  if (m.Tip == 0) return;
  // A unique monster's own value replaces that of its kind.
  const Long value = m.UnikTip > 0 ? g.content.Uniques[m.UnikTip].XPValue : g.content.MonsterKinds[m.Tip].XPValue;
  // The 5 is added to every rewarded kill: a value of 20 gives 25, and 0 still gives 5. The sum is
  // narrowed to the 16-bit Integer, so it has to stay within 32767.
  g.player.XP(static_cast<Integer>(value + 5));
}

void Trap_Miss(Game& g, Integer i, Byte Tip, Byte /*SubTip*/, Long Flags) {
  // These two attacks are not meant to be dodged, so a miss is reported as a glitch, for a monster
  // even when it is unseen. The return keeps them out of the switches below.
  if (Tip == 2 || Tip == 17) {
    if (i == -1 || IsSlot(i)) ShowMessage(g, "ГЛЮК! ОТ ЭТОЙ АТАКИ НЕЛЬЗЯ УВЕРНУТЬСЯ!", 0);
    return;
  }
  if (i == -1) {
    switch (Tip) {
      case 1: case 19: ShowMessage(g, "Ты увернул\\с от падающего на тебя булыжника.", 258); break;
      case 16:
        // With kSaved the rake was noticed and never stepped on; without it the step happened and
        // only the blow was dodged.
        ShowMessage(g, (Flags & MissCode::kSaved)
                           ? "Ты вовремя успел\\а заметить замаскированные грабли и не наступил\\а на них."
                           : "Ты наступил\\а на грабли, но успел\\а вовремя увернуться от удара.", 258);
        break;
      case 18: ShowMessage(g, "Ты успел\\а отскочить за мгновение до того, как из земли вылезли колья!", 258); break;
      case 20: ShowMessage(g, "Ты увернул\\с от дротика.", 258); break;
      case 21: ShowMessage(g, "Ты успел\\а отскочить, прежде чем на твоём месте появилось облако яда!", 258); break;
      case 22: ShowMessage(g, "Ты не дал\\а затянуть себя какому-то странному сиянию.", 258); break;
      default: break;
    }
    return;
  }
  if (!IsSlot(i)) return;
  // Tips 16 and 22 have a miss text for the player but none for a monster. Unseen, only the stone
  // and the spears are heard; the other misses pass silently.
  if (g.combat.TargetSeen) {
    Monster& m = SlotMonster(g, i);
    auto say = [&](const char* t) { ShowMessage(g, ExpandActorText(g, t, m, 1), 0); };
    switch (Tip) {
      case 1: case 19: say("\\1 увернул\\с от падающего булыжника."); break;
      case 18: say("\\1 отскочил\\а прежде чем из земли вылезли копья."); break;
      case 20: say("\\1 увернул\\с от дротика."); break;
      case 21: say("\\1 отскочил\\а прежде чем в воздухе появилось облако яда."); break;
      default: break;
    }
  } else if (Tip == 1 || Tip == 19) {
    ShowMessage(g, "Ты слышишь глухой стук.", 0);
  } else if (Tip == 18) {
    ShowMessage(g, "Ты слышишь лязг металла.", 0);
  }
}

void Trap_Poison(Game& g, Integer i) {
  // Only the player's poisoning is recorded; a poisoned monster leaves the name unchanged.
  if (i == -1) g.core.PoisonerName = FixedName(kTrapPoisoner);
}

void MakeTrap(Game& g) {
  // Replaces and destroys any earlier attack object, so pointers or references to the old one must
  // not be kept across this call.
  g.ui.Trap = std::make_unique<Destroyer>(g);
  Destroyer& t = *g.ui.Trap;
  t.Weapons(1);
  // The handlers capture g by reference, and g owns the object that stores them: g must stay at
  // its address while Trap exists.
  t.Hit = [&g](Integer i, Byte a, Byte b, Integer d, Long f) { Trap_Hit(g, i, a, b, d, f); };
  t.Kill = [&g](Integer i, Byte a, Byte b) { Trap_Kill(g, i, a, b); };
  t.Miss = [&g](Integer i, Byte a, Byte b, Long fl) { Trap_Miss(g, i, a, b, fl); };
  t.Poison = [&g](Integer i) { Trap_Poison(g, i); };
  // The mechanism is never killed by what it strikes.
  t.OwnerAlive = [] { return true; };
}

}  // namespace mv
