/*
 * Ends or repeats timed effects on the player and on monsters, and ties each handler to the name
 * that queued events carry. RegisterEventHandlers has to run before the clock can call these
 * handlers by name; they then work on copies of the record's fields. The one-shot handlers drop
 * their record through RemoveSelf, while Electric rewrites its own through FiringEvent until its
 * count runs out. In PutEffect and RemSpeed an owner of -1 means the player, and 1 to 120 a
 * monster slot.
 */
#include "effects/event_control.h"
#include "effects/timed_events.h"

#include "effects/clouds.h"
#include "effects/tomb_events.h"
#include "effects/swamp_events.h"
#include "effects/maze_events.h"
#include "effects/talk.h"
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr int kRaiseText = 450;  // + attribute
constexpr int kEffSpeed = EffectId::EffSpeed;
constexpr Long kDischargePeriod = 8;
constexpr Byte kAbilityReadyAgain = 2;

// The monster of an effect timer's owner slot, or nullptr outside 1..120.
Monster* OwnerMonster(Game& g, Integer a) {
  if (a < 1 || a > kMonsterSlots) return nullptr;
  return &g.combat.MonsterSlots[static_cast<std::size_t>(a)];
}

// A monster's speed change back to 0: through its own adding GetEffect where
// it has one, else through its Effect, which adds.
template <class M>
void ClearMonsterSpeed(M& m) {
  const Integer v = m.GetEffect(kEffSpeed);
  // The choice is made at compile time, so a monster type without the two-argument GetEffect still
  // compiles.
  if constexpr (requires { m.GetEffect(kEffSpeed, v); })
    m.GetEffect(kEffSpeed, IntegerOf(-Long{v}));
  else
    m.Effect(kEffSpeed, IntegerOf(-Long{v}), 0, 0);
}

}  // namespace

void RaiseAtr(Game& g, Integer a, Integer b, Integer, Integer) {
  // A record from a save naming no attribute only goes.
  if (a >= 0 && a < kAtrCount) {
    ShowMessage(g, g.strings.Get(kRaiseText + a), kMsgMoreAfter);
    g.player.Atr(a, kAtrBase, b);
  }
  RemoveSelf(g);
}

void PutEffect(Game& g, Integer a, Integer b, Integer c, Integer d) {
  // The record goes first, so one whose owner is neither -1 nor a valid slot still leaves the
  // queue instead of staying due.
  RemoveSelf(g);
  if (a == -1) {
    g.player.Effect(b, c, -1, d);
  } else if (Monster* m = OwnerMonster(g, a)) {
    m->Effect(b, c, -1, d);  // whatever the slot now holds
  }
}

void RemSpeed(Game& g, Integer a, Integer, Integer, Integer) {
  RemoveSelf(g);
  if (a == -1) {
    ShowMessage(g, "|cТвоя скорость становится нормальной.", 0);
    g.player.GetEffect(kEffSpeed, IntegerOf(-Long{g.player.GetEffect(kEffSpeed)}));
    if (g.window) g.window->UpdateStatusBar();
  } else if (Monster* m = OwnerMonster(g, a); m != nullptr && m->Tip != 0) {
    ClearMonsterSpeed(*m);
  }
}

void Electric(Game& g, Integer, Integer b, Integer c, Integer d) {
  // With b = 2 the sphere strikes at two firings, Arg1 going 2, 1, 0; the third firing finds 0,
  // removes the record and takes the effect off without a strike.
  if (b <= 0) {
    RemoveSelf(g);
    g.player.Effect(EffectId::EffElectricSphere, -1, 0, 0);
    return;
  }
  Destroyer& w = g.player.Weapon;
  const KeepSlot keep(w);
  // CW is set before Clear and the setters below, which take no slot argument of their own.
  w.CW = kWeaponSpecial;
  w.Clear();
  w.Tipe(7);
  w.SubTipe(7);
  g.core.ProjectileImage = 0;
  w.SetDamage(0, c, d, 7);  // electricity
  w.Flags(WeaponFlags::kResistHalf);
  w.CritRate(10);
  // Resistance messages, no shield block, no miss; the player's cell is left out.
  w.AreaStrike(g.player.X, g.player.Y, 1, 13, -1, 0);
  // b is only a copy, so the count must be lowered in the record itself.
  if (TimedEvent* e = FiringEvent(g)) {
    e->Arg1 = IntegerOf(Long{e->Arg1} - 1);
    e->Time = kDischargePeriod;
  }
}

void ReloadAbil(Game& g, Integer a, Integer, Integer, Integer) {
  if (a >= 1 && a <= kAbilityCount) g.records.AbilityTable[static_cast<std::size_t>(a)].State = kAbilityReadyAgain;
  RemoveSelf(g);
}

const TimedHandler* FindTimedHandler(std::string_view name) {
  // Trimmed and compared without case, "electric " finds "Electric"; the pointer returned stays
  // valid because the table is static.
  const std::string key = text::Trim(name);
  for (const TimedHandler& h : kTimedHandlers)
    if (text::EqualNoCase(h.name, key)) return &h;
  return nullptr;
}

void RegisterEventHandlers(Game& g) {
  // The lambdas hold g by reference, so it must outlive its registrations.
  g.effects.Events.Register("RaiseAtr", [&g](Integer a, Integer b, Integer c, Integer d) { RaiseAtr(g, a, b, c, d); });
  g.effects.Events.Register("PutEffect", [&g](Integer a, Integer b, Integer c, Integer d) { PutEffect(g, a, b, c, d); });
  g.effects.Events.Register("RemSpeed", [&g](Integer a, Integer b, Integer c, Integer d) { RemSpeed(g, a, b, c, d); });
  g.effects.Events.Register("Stink", [&g](Integer a, Integer b, Integer c, Integer d) { Stink(g, a, b, c, d); });
  g.effects.Events.Register("Electric", [&g](Integer a, Integer b, Integer c, Integer d) { Electric(g, a, b, c, d); });
  g.effects.Events.Register("ReloadAbil", [&g](Integer a, Integer b, Integer c, Integer d) { ReloadAbil(g, a, b, c, d); });
  RegisterTombEvents(g);
  RegisterSwampEvents(g);
  RegisterMazeEvents(g);
  RegisterTimedEvents(g);
  RegisterTalkers(g);
}

}  // namespace mv
