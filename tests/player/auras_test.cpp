// The player's auras and skins: each started, renewed, ended by its timer
// through the clock and by a dispel, every end leaving the player exactly
// as before the start; the force field's drain, the electric sphere's
// discharges, cat grace against bear strength.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "effects_support.h"
#include "player/player.h"

namespace mv {
namespace {

using namespace EffectId;
using test::Lines;
using AurasTest = test::EffectsTest;

// Ef, Pow and Arg go into Effect as they stand, and the auras don't agree on which of them is the
// strength. Most take the duration from Ef and the strength from Pow, the repelling field takes
// its strength from Arg, and hard skin and the blessing read Ef as the strength and Arg as the
// duration. That is why the expected value has a column of its own.
struct AuraCase {
  int id;
  Integer ef, pow, arg;
  Integer value;
  Long duration;   // the timer's first Time
  // The amount a renewal adds depends on the aura. Hard skin and the blessing add their whole
  // duration, 40 + 40 = 80, while the rows started with Ef 40 gain 20 and reach 60.
  Long renewed;    // its Time after a second start
  // Compared with Arg2 and Arg3 of the queued event. The force field stands out with -5000,
  // because a small negative Ef merely drains it: 5000 is far more than the 30 points it starts
  // with here.
  Integer endEf, endArg;
  const char* start;
  const char* end;
  int refreshes;   // status panel refreshes of a start and its renewal
  // What the start changed, against the player before it.
  std::function<void(test::EffectsWorld& t, const test::PlayerSnapshot& before)> check;
};

const AuraCase kAuraCases[] = {
    {EffBrightHalo, 40, 5, 0, 5, 40, 60, -1, 0, "|pТвоё тело начинает фосфоресцировать бледным светом.",
     "|mТвоё тело перестало светиться.", 1,
     nullptr},
    {EffDarkHands, 40, 4, 3, 4, 40, 60, -1, 3, "|gТвои руки начинают светиться чёрным цветом.",
     "|lТвои руки перестали светиться.", 0,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) {
       // Slots 0 and 1 are the hands, and both must get the bonus whichever one is current. Pow 4
       // becomes damage of 4 to 8 in component 3.
       for (Byte s : {Byte{0}, Byte{1}}) {
         const WeaponSlot& w = t.p.Weapon.Slot(s);
         EXPECT_EQ(w.ExtraDmg, 3);
         EXPECT_EQ(w.DMin[3], 4);
         EXPECT_EQ(w.DMax[3], 8);
         EXPECT_EQ(w.DType[3], 10);
       }
     }},
    {EffFireAura, 40, 6, 0, 6, 40, 60, -1, 0, "|gТебя окружает багряная аура.", "|pБагряная аура вокруг тебя исчезла.", 1,
     nullptr},
    {EffRepelField, 40, 0, 6, 6, 40, 60, -1, 6, "|gТебя окружает отталкивающее поле.",
     "|sЗащитное поле вокруг тебя исчезло.", 2,
     [](test::EffectsWorld& t, const test::PlayerSnapshot& b) {
       EXPECT_EQ(t.p.Weapon.Slot(0).ToHitAdd, b.slots[0].ToHitAdd - 12);
       EXPECT_EQ(t.p.Weapon.Slot(1).ToHitAdd, b.slots[1].ToHitAdd - 12);
     }},
    {EffHardSkin, 7, 0, 40, 7, 40, 80, -1, -1, "Твоя кожа твердеет.", "Твоя кожа вернулась к нормальному состоянию.", 0,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) { EXPECT_EQ(t.p.Res(1), 7); }},
    {EffBlessed, 4, 0, 40, 4, 40, 80, -1, -1, "Тебя окружает белое свечение.", "Свечение вокруг тебя исчезло.", 2,
     [](test::EffectsWorld& t, const test::PlayerSnapshot& b) {
       for (Byte s : {Byte{0}, Byte{1}, Byte{2}}) EXPECT_EQ(t.p.Weapon.Slot(s).ToHitAdd, b.slots[s].ToHitAdd + 4);
     }},
    {EffFairWind, 40, 25, 5, 25, 40, 60, -1, 5, "|mВетер начинает дуть в нужную тебе сторону.", "|sВетер успокоился.", 0,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) {
       // Pow is a percentage here: 25 turns the launcher's damage factor into 1.25, and Arg 5 goes
       // to its accuracy.
       EXPECT_FLOAT_EQ(t.p.Weapon.Slot(2).DmgMod, 1.25f);
       EXPECT_EQ(t.p.Weapon.Slot(2).ToHitAdd, 5);
     }},
    {EffHurricaneShield, 40, 3, 7, 3, 40, 60, -1, 7, "|mВоздух вокруг тебя начинает раскручиваться на манер смерча.",
     "|sСмерч вокруг тебя исчез.", 1,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) {
       EXPECT_EQ(t.p.IN_Repel, 3);
       EXPECT_EQ(t.p.CritEV, 7);
     }},
    {EffForceField, 40, 30, 0, 30, 40, 60, -5000, 0, "|vВокруг тебя возникает силовое поле.", "|sЩит вокруг тебя исчез.",
     1, nullptr},
    {EffTempProtection, 40, 10, 0, 10, 40, 60, -1, 0, "|gТы становишься невосприимчивым к колебаниям температуры.",
     "|sТебя бьёт озноб.", 1,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) {
       EXPECT_EQ(t.p.Res(5), 10);
       EXPECT_EQ(t.p.Res(6), 10);
     }},
    {EffCatGrace, 40, 2, 0, 2, 40, 60, -1, 0, "|gТвои движения становятся очень быстрыми и плавными.",
     "|lТвои движения снова стали очень медленнее и корявее.", 1,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) {
       EXPECT_EQ(t.p.Atr(kAtrDX, kAtrMagic), 2);
       EXPECT_EQ(t.p.Atr(kAtrAG, kAtrMagic), 2);
     }},
    {EffBearStrength, 40, 2, 0, 2, 40, 60, -1, 0, "|gТвои мускулы наливаются энергией.", "|lТы чувствуешь слабость.", 2,  // strength moves the burden
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) {
       EXPECT_EQ(t.p.Atr(kAtrST, kAtrMagic), 2);
       EXPECT_EQ(t.p.Atr(kAtrTO, kAtrMagic), 2);
     }},
    {EffWoodSkin, 40, 5, 0, 5, 40, 60, -1, 0, "|kТвоя кожа твердеет.", "|lТвоя кожа вернулась к нормальному состоянию.", 1,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) {
       // Wood skin mixes gains and losses. With Pow 5, resistances 1 to 3 get 5 and resistance 6
       // gets 4, but resistance 5 falls by 12 and the armour penalty is 2, so an end has to undo
       // changes of both signs.
       for (int r : {1, 2, 3}) EXPECT_EQ(t.p.Res(r), 5);
       EXPECT_EQ(t.p.Res(6), 4);
       EXPECT_EQ(t.p.Res(5), -12);
       EXPECT_EQ(t.p.ArmorPenalty(), 2);
     }},
    {EffElementProtection, 40, 15, 6, 15, 40, 60, -1, 6, "|gТы становишься невосприимчивым к холоду.",
     "|sТебя бьёт озноб.", 1, [](test::EffectsWorld& t, const test::PlayerSnapshot&) { EXPECT_EQ(t.p.Res(6), 15); }},
    {EffEvilProtection, 40, 8, 0, 8, 40, 60, -1, 0, "|gТы не боишься зла.", "|sТы снова боишься зла.", 1,
     [](test::EffectsWorld& t, const test::PlayerSnapshot&) { EXPECT_EQ(t.p.Res(kResUnholy), 8); }},
};

// Two full lives for each row: start, renewal and timeout, then start and dispel. The second life
// also shows that the first left nothing behind that would change a new start.
TEST_F(AurasTest, EachStartsRenewsAndEndsByItsTimerAndByADispelAsBefore) {
  for (const AuraCase& c : kAuraCases) {
    SCOPED_TRACE(c.id);
    // A new world for each row keeps the log, the event queue and the panel counter free of the
    // previous aura.
    test::EffectsWorld t;
    // Slot 1 is made current before the snapshot, so that an effect which walks through the slots
    // and fails to restore CW is caught below.
    t.p.Weapon.CW = 1;
    const test::PlayerSnapshot before = t.Snapshot();
    const Integer evasion = t.p.Evasion();

    t.p.Effect(c.id, c.ef, c.pow, c.arg);
    EXPECT_EQ(t.p.GetEffect(c.id), c.value);
    EXPECT_EQ(t.g.core.EffectNoticed, 0);
    TimedEvent* e = t.Timer(c.id);
    // Fatal on failure, since the pointer is dereferenced in the lines that follow.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Time, c.duration);
    EXPECT_EQ(e->Arg2, c.endEf);
    EXPECT_EQ(e->Arg3, c.endArg);
    EXPECT_EQ(t.p.Weapon.CW, 1);
    if (c.id == EffBrightHalo) EXPECT_EQ(t.p.Evasion(), evasion - 5);
    else if (c.id == EffRepelField) EXPECT_EQ(t.p.Evasion(), evasion + 6);
    else if (c.id == EffBlessed) EXPECT_EQ(t.p.Evasion(), evasion + 4);
    else if (c.check) c.check(t, before);

    // Renewed: more time, the same strength and statistics.
    const test::PlayerSnapshot started = t.Snapshot();
    t.p.Effect(c.id, c.ef, c.pow, c.arg);
    // Read through the pointer taken at the first start, so a renewal has to extend the queued
    // event in place. Replacing it with a new one would leave this pointer stale.
    EXPECT_EQ(e->Time, c.renewed);
    // Guards against stacking: a bonus added a second time by the renewal would be taken off once
    // at the end and leave a remainder.
    EXPECT_EQ(t.Snapshot(), started);
    // Log hands over the lines and empties itself, so the next comparison sees nothing but what
    // came later. The start text is expected twice, as a renewal repeats it.
    EXPECT_EQ(t.Log(), (Lines{c.start, c.start}));
    EXPECT_EQ(t.window->statusBars, c.refreshes);

    t.RunOut(c.id);
    EXPECT_EQ(t.Log(), Lines{c.end});
    EXPECT_EQ(t.Snapshot(), before);
    // An upper bound of 0 means an empty queue: the timer that ended the aura must be gone as
    // well.
    EXPECT_EQ(t.g.core.GlobalEvents.UBound(), 0);

    // Again, ended by a dispel that is sure to end all it can; the wind,
    // cat grace and bear strength it never ends: a cure's end call, which
    // carries no amount either, does.
    t.p.Effect(c.id, c.ef, c.pow, c.arg);
    // Drops the start message, so that the ending is compared alone.
    t.Log();
    t.p.Effect(EffDispel, 0, 20, 20);
    const bool kept = c.id == EffFairWind || c.id == EffCatGrace || c.id == EffBearStrength;
    EXPECT_EQ(t.p.GetEffect(c.id), kept ? c.value : 0);
    if (kept) t.p.Effect(c.id, -1, -1, -1);
    // Read once for both kinds of aura. One that survives the dispel must have stayed silent
    // during it, or its end text would appear twice here.
    EXPECT_EQ(t.Log(), Lines{c.end});
    EXPECT_EQ(t.Snapshot(), before);
    EXPECT_EQ(t.g.core.GlobalEvents.UBound(), 0);
  }
}

// The zero has to sit in the argument that carries the strength. The repelling field gets Pow 9
// and still does not start, because its Arg is 0; wood skin and the sphere have Pow 0.
TEST_F(AurasTest, AnAuraOfValueZeroDoesNotStart) {
  const test::PlayerSnapshot before = Snapshot();
  p.Effect(EffRepelField, 40, 9, 0);
  p.Effect(EffWoodSkin, 40, 0, 0);
  p.Effect(EffElectricSphere, 5, 0, 4);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  EXPECT_EQ(Log(), Lines{});
  // Ending one that does not run does nothing either.
  p.Effect(EffBlessed, -1, -1, -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Log(), Lines{});
}

TEST_F(AurasTest, TheForceFieldDrainsAndEnds) {
  p.Effect(EffForceField, 40, 30, 0);
  Log();
  // A negative Ef with Pow 0 takes points off the running field: 30 - 10 = 20. A partial drain
  // prints nothing.
  p.Effect(EffForceField, -10, 0, 0);
  EXPECT_EQ(p.GetEffect(EffForceField), 20);
  EXPECT_EQ(Log(), Lines{});
  // 20 - 25 falls below zero, which ends the field with its usual message. The value then reads 0
  // and not -5, and the timer goes with it.
  p.Effect(EffForceField, -25, 0, 0);
  EXPECT_EQ(p.GetEffect(EffForceField), 0);
  EXPECT_EQ(Log(), (Lines{"|sЩит вокруг тебя исчез."}));
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  // In the table test a start leaves this at 0; after the drains it is 1.
  EXPECT_EQ(g.core.EffectNoticed, 1);

  // An end call (Pow -1) ends it whatever its points.
  p.Effect(EffForceField, 40, 30000, 0);
  // Read as a drain, Ef -1 would leave 29999 points. The -1 in Pow is what makes the call an end.
  p.Effect(EffForceField, -1, -1, -1);
  EXPECT_EQ(p.GetEffect(EffForceField), 0);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
}

TEST_F(AurasTest, CatGraceAndBearStrengthEndEachOther) {
  p.Effect(EffBearStrength, 40, 3, 0);
  p.Effect(EffCatGrace, 40, 2, 0);
  // The order matters: the old aura's end text comes before the new one's start text, so bear
  // strength is taken off before cat grace is announced.
  EXPECT_EQ(Log(), (Lines{"|gТвои мускулы наливаются энергией.", "|lТы чувствуешь слабость.",
                          "|gТвои движения становятся очень быстрыми и плавными."}));
  EXPECT_EQ(p.GetEffect(EffBearStrength), 0);
  EXPECT_EQ(p.Atr(kAtrST, kAtrMagic), 0);
  EXPECT_EQ(p.Atr(kAtrDX, kAtrMagic), 2);
  // The timer must go together with the aura. If it stayed queued, it would later fire an end for
  // something that no longer runs.
  EXPECT_EQ(Timer(EffBearStrength), nullptr);
  // Renewing one leaves the other alone.
  p.Effect(EffCatGrace, 40, 2, 0);
  EXPECT_EQ(Log(), (Lines{"|gТвои движения становятся очень быстрыми и плавными."}));
}

TEST_F(AurasTest, ABlessingRenewedKeepsItsBonusAndALaterOneAddsItsOwn) {
  p.Effect(EffBlessed, 4, 0, 40);
  // A stronger renewal adds its time, 40 + 10 = 50, but its 9 is ignored while the first blessing
  // runs.
  p.Effect(EffBlessed, 9, 0, 10);
  EXPECT_EQ(p.GetEffect(EffBlessed), 4);
  EXPECT_EQ(Timer(EffBlessed)->Time, 50);
  p.Effect(EffBlessed, -1, -1, -1);
  p.Effect(EffBlessed, 9, 0, 10);
  EXPECT_EQ(p.GetEffect(EffBlessed), 9);
  // 9 and not 13: the end call took back the 4 of the first blessing before the second one added
  // its own.
  EXPECT_EQ(p.Weapon.Slot(2).ToHitAdd, 9);
  // The start messages only for a start or renewal.
  Log();
  // Ef is the strength of hard skin, so this asks for 0. Neither this call nor the end call after
  // it may print.
  p.Effect(EffHardSkin, 0, 0, 40);
  p.Effect(EffHardSkin, -1, -1, -1);
  EXPECT_EQ(Log(), Lines{});
}

TEST_F(AurasTest, TheElectricSphereDischargesAroundThePlayerThenEnds) {
  p.Weapon.CW = 0;
  p.Effect(EffElectricSphere, 5, 12, 4);
  EXPECT_EQ(p.GetEffect(EffElectricSphere), 12);
  // The sphere's event is found under id 0 and the name "Electric", not under the effect's own id
  // as with the other auras.
  TimedEvent* e = Timer(0, "Electric");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Time, 15);
  // Arg1 counts the discharges left, while Arg2 and Arg3 keep the damage bounds 4 and 12 for the
  // moment of firing.
  EXPECT_EQ(e->Arg1, 5);
  EXPECT_EQ(e->Arg2, 4);
  EXPECT_EQ(e->Arg3, 12);
  p.Effect(EffElectricSphere, 4, 12, 4);  // two more discharges, no more time
  EXPECT_EQ(e->Arg1, 7);
  EXPECT_EQ(e->Time, 15);
  EXPECT_EQ(Log(), (Lines{"|yВоздух вокруг тебя начинает трещать от электричества.",
                          "|yВоздух вокруг тебя начинает трещать от электричества."}));

  FireEvents(g, 15);
  // Slot 3 serves as the weapon of the discharge and is filled from the event: Arg2 gives the
  // lower bound 4, Arg3 the upper bound 12.
  const WeaponSlot& w = p.Weapon.Slot(3);
  EXPECT_EQ(w.Tipe, 7);
  EXPECT_EQ(w.SubTipe, 7);
  EXPECT_EQ(w.DMin[0], 4);
  EXPECT_EQ(w.DMax[0], 12);
  EXPECT_EQ(w.DType[0], 7);
  EXPECT_EQ(w.Flags, 8);
  EXPECT_EQ(w.CritRate, 10);
  // The discharge goes through slot 3, yet the player's current slot must be the one from before
  // it.
  EXPECT_EQ(p.Weapon.CW, 0);
  // Looked up again instead of using the old pointer, since the event has fired. One discharge is
  // spent, 7 - 1 = 6, and the next one comes after 8 instead of 15.
  e = Timer(0, "Electric");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Arg1, 6);
  EXPECT_EQ(e->Time, 8);

  RunOut(0, "Electric");
  EXPECT_EQ(p.GetEffect(EffElectricSphere), 0);
  // The log was last emptied before the first discharge, so this also shows that the discharges
  // themselves print nothing here.
  EXPECT_EQ(Log(), (Lines{"|sИскры вокруг тебя исчезли."}));

  // A dispel does not end the sphere; a cure does, and removes its event.
  p.Effect(EffElectricSphere, 5, 12, 4);
  // Ef -1 is enough to end the sphere, with Pow and Arg left at 0.
  p.Effect(EffElectricSphere, -1, 0, 0);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
}

}  // namespace
}  // namespace mv
