// The player's auras and skins: sixteen protective or enchanting effects on
// the engine of Effect.  Each starts with a value in the effect table, a
// few changes of the player's statistics and a "PutEffect" timer; a second
// start renews it; the timer, a cure or a dispel ends it and undoes exactly
// what the start did.  The electric sphere has its own "Electric" event.
#include <algorithm>
#include <array>

#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "player/effect_rules.h"

namespace mv {

using namespace EffectId;

namespace {

constexpr std::string_view kPutEffect = "PutEffect";
constexpr std::string_view kElectric = "Electric";
constexpr int kElementTexts = 2649;  // + the element
constexpr Integer kForceFieldExpiry = -5000;

// Where the table value comes from.
enum class From : std::uint8_t { Pow, Arg, OldPlusEf };

// The start changes (sign +1) and their undoing (sign -1).  v is the
// strength: the value at the start (the bonus Ef for the blessing), the
// table value at the end; amount is the start's Arg, or the end call's.
using Changes = void (*)(EffectRules& r, int sign, Integer v, Integer amount);

struct AuraRow {
  int id;
  From value;
  bool durationFromArg;  // hard skin, blessing: Arg is the duration, renewal adds all of it
  Integer endEf;
  bool endArgIsArg;      // false: -1
  const char* startLine;  // "" for the element protection's texts
  const char* endLine;
  Long endFlags;
  bool refresh;
  bool refreshRenewal;
  Changes changes;
};

void Halo(EffectRules& r, int sign, Integer v, Integer) { r.p_.Evasion(ClampToInteger(-sign * Long{v})); }

void DarkHands(EffectRules& r, int sign, Integer v, Integer amount) {
  for (Byte slot : {kWeaponRightHand, kWeaponLeftHand}) {
    r.ExtraDmg(slot, sign * Long{amount});
    if (sign > 0) r.p_.Weapon.SetDamage(3, v, ClampToInteger(2 * Long{v}), 10);  // unholy
    else r.p_.Weapon.SetDamage(3, 0, 0, 0);
  }
}

void RepelField(EffectRules& r, int sign, Integer, Integer amount) {
  r.p_.Evasion(ClampToInteger(sign * Long{amount}));
  r.ToHit(kWeaponRightHand, -12 * sign);
  r.ToHit(kWeaponLeftHand, -12 * sign);
}

void Blessing(EffectRules& r, int sign, Integer v, Integer) {
  for (Byte slot : {kWeaponRightHand, kWeaponLeftHand, kWeaponLauncher}) r.ToHit(slot, sign * Long{v});
  r.p_.Evasion(ClampToInteger(sign * Long{v}));
}

void FairWind(EffectRules& r, int sign, Integer v, Integer amount) {
  r.ToHit(kWeaponLauncher, sign * Long{amount});
  r.p_.Weapon.DmgMod(sign > 0 ? static_cast<Single>(1 + v / 100.0) : 1.0f);
}

void Hurricane(EffectRules& r, int sign, Integer v, Integer amount) {
  r.p_.IN_Repel = static_cast<Byte>(r.p_.IN_Repel + sign * v);  // a Byte: it wraps, and the end unwraps it
  r.p_.CritEV = ClampToInteger(Long{r.p_.CritEV} + sign * Long{amount});
}

void Temperature(EffectRules& r, int sign, Integer v, Integer) {
  r.p_.Res(5, ClampToInteger(sign * Long{v}));
  r.p_.Res(6, ClampToInteger(sign * Long{v}));
}

void CatGrace(EffectRules& r, int sign, Integer v, Integer) {
  r.p_.Atr(kAtrDX, kAtrMagic, ClampToInteger(sign * Long{v}));
  r.p_.Atr(kAtrAG, kAtrMagic, ClampToInteger(sign * Long{v}));
}

void BearStrength(EffectRules& r, int sign, Integer v, Integer) {
  r.p_.Atr(kAtrST, kAtrMagic, ClampToInteger(sign * Long{v}));
  r.p_.Atr(kAtrTO, kAtrMagic, ClampToInteger(sign * Long{v}));
}

void WoodSkin(EffectRules& r, int sign, Integer v, Integer) {
  for (int res : {3, 1, 2}) r.p_.Res(res, ClampToInteger(sign * Long{v}));
  r.p_.Res(6, static_cast<Integer>(4 * sign));
  r.p_.Res(5, static_cast<Integer>(-12 * sign));
  r.p_.ArmorPenalty(static_cast<Integer>(2 * sign));
}

void ElementProtection(EffectRules& r, int sign, Integer v, Integer amount) {
  if (amount < 1 || amount > kResTypes) return;  // no such resistance
  r.p_.Res(amount, ClampToInteger(sign * Long{v}));
}

void EvilProtection(EffectRules& r, int sign, Integer v, Integer) {
  r.p_.Res(kResUnholy, ClampToInteger(sign * Long{v}));
}

constexpr std::array<AuraRow, 15> kAuras{{
    {EffBrightHalo, From::Pow, false, -1, true, "|pТвоё тело начинает фосфоресцировать бледным светом.",
     "|mТвоё тело перестало светиться.", 0, true, false, Halo},
    {EffDarkHands, From::Pow, false, -1, true, "|gТвои руки начинают светиться чёрным цветом.",
     "|lТвои руки перестали светиться.", 0, false, false, DarkHands},
    {EffFireAura, From::Pow, false, -1, true, "|gТебя окружает багряная аура.", "|pБагряная аура вокруг тебя исчезла.", 0,
     true, false, nullptr},
    {EffRepelField, From::Arg, false, -1, true, "|gТебя окружает отталкивающее поле.",
     "|sЗащитное поле вокруг тебя исчезло.", 0, true, true, RepelField},
    {EffHardSkin, From::OldPlusEf, true, -1, false, "Твоя кожа твердеет.", "Твоя кожа вернулась к нормальному состоянию.",
     kMsgMoreAfter, false, false, nullptr},
    {EffBlessed, From::OldPlusEf, true, -1, false, "Тебя окружает белое свечение.", "Свечение вокруг тебя исчезло.",
     kMsgMoreAfter, true, true, Blessing},
    {EffFairWind, From::Pow, false, -1, true, "|mВетер начинает дуть в нужную тебе сторону.", "|sВетер успокоился.", 0,
     false, false, FairWind},
    {EffHurricaneShield, From::Pow, false, -1, true, "|mВоздух вокруг тебя начинает раскручиваться на манер смерча.",
     "|sСмерч вокруг тебя исчез.", 0, true, false, Hurricane},
    {EffForceField, From::Pow, false, kForceFieldExpiry, true, "|vВокруг тебя возникает силовое поле.",
     "|sЩит вокруг тебя исчез.", 0, true, false, nullptr},
    {EffTempProtection, From::Pow, false, -1, true, "|gТы становишься невосприимчивым к колебаниям температуры.",
     "|sТебя бьёт озноб.", 0, true, false, Temperature},
    {EffCatGrace, From::Pow, false, -1, true, "|gТвои движения становятся очень быстрыми и плавными.",
     "|lТвои движения снова стали очень медленнее и корявее.", 0, true, false, CatGrace},
    {EffBearStrength, From::Pow, false, -1, true, "|gТвои мускулы наливаются энергией.", "|lТы чувствуешь слабость.", 0,
     true, false, BearStrength},
    {EffWoodSkin, From::Pow, false, -1, true, "|kТвоя кожа твердеет.", "|lТвоя кожа вернулась к нормальному состоянию.", 0,
     true, false, WoodSkin},
    {EffElementProtection, From::Pow, false, -1, true, "", "|sТебя бьёт озноб.", 0, true, false, ElementProtection},
    {EffEvilProtection, From::Pow, false, -1, true, "|gТы не боишься зла.", "|sТы снова боишься зла.", 0, true, false,
     EvilProtection},
}};

const AuraRow* RowOf(int id) {
  for (const AuraRow& row : kAuras)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

bool EffectRules::Aura(int id, Integer Ef, Integer Pow, Integer Arg) {
  if (id == EffElectricSphere) {
    const Integer n = FindEvent(g_, kElectric, -1, 1, kGlobalQueue, kAnyEventArg);
    const Integer v = Value(id);
    if (v != 0 && Ef < 0) {
      SetValue(id, 0);
      Noticed();
      if (n != 0) RemoveEvent(g_, n, kGlobalQueue);
      Say("|sИскры вокруг тебя исчезли.", 0);
      Refresh();
    } else if (Ef > 0 && n == 0) {
      if (Pow == 0) return true;  // a sphere of no damage would have nothing to end
      SetValue(id, Pow);
      AddEvent(g_, kElectric, 15, -1, Ef, Arg, Pow, kGlobalQueue);
      Say("|yВоздух вокруг тебя начинает трещать от электричества.", 0);
      Refresh();
    } else if (Ef > 0) {
      // More discharges, not more time.
      TimedEvent& e = Event(n);
      e.Arg1 = ClampToInteger(Long{e.Arg1} + Ef / 2);
      Say("|yВоздух вокруг тебя начинает трещать от электричества.", 0);
    }
    return true;
  }

  const AuraRow* row = RowOf(id);
  if (row == nullptr) return false;
  const auto startLine = [&] {
    return id == EffElementProtection ? g_.strings.Get(kElementTexts + Arg) : std::string(row->startLine);
  };
  // Hard skin and blessing speak before they look for their timer.
  if (row->durationFromArg && Ef > 0) Say(startLine(), 0);

  const Integer n = Timer(id);
  const Integer v = Value(id);
  if (v != 0 && Ef < 0) {
    if (id == EffForceField && Pow != -1) {
      // A blow it absorbed; the field holds while points are left.
      SetValue(id, Long{v} + Ef);
      if (Value(id) >= 1) return true;
    }
    // A dispel's end call carries no amount: the running timer holds it.
    Integer amount = Arg;
    if (Arg == -1 && n != 0) amount = Event(n).Arg3;
    if (row->changes) row->changes(*this, -1, v, amount);
    SetValue(id, 0);
    Noticed();
    if (n != 0) RemoveEvent(g_, n, kGlobalQueue);
    Say(row->endLine, row->endFlags);
    if (row->refresh) Refresh();
    return true;
  }
  if (Ef <= 0) return true;

  if (n == 0) {
    long long value = 0;
    switch (row->value) {
      case From::Pow: value = Pow; break;
      case From::Arg: value = Arg; break;
      case From::OldPlusEf: value = static_cast<long long>(v) + Ef; break;
    }
    // Its end could never undo a start of value 0.
    if (ClampToInteger(value) == 0) return true;
    if (id == EffCatGrace) p_.Effect(EffBearStrength, -1, 0, 0);
    if (id == EffBearStrength) p_.Effect(EffCatGrace, -1, 0, 0);
    SetValue(id, value);
    if (row->changes) row->changes(*this, 1, row->value == From::OldPlusEf ? Ef : ClampToInteger(value), Arg);
    const Integer duration = row->durationFromArg ? Arg : Ef;
    AddTimer(kPutEffect, duration, static_cast<Integer>(id), row->endEf, row->endArgIsArg ? Arg : -1);
    if (!row->durationFromArg) Say(startLine(), 0);
    if (row->refresh) Refresh();
    return true;
  }

  Lengthen(n, row->durationFromArg ? Long{Arg} : Long{Ef / 2});
  if (!row->durationFromArg) Say(startLine(), 0);
  if (row->refreshRenewal) Refresh();
  return true;
}

}  // namespace mv
