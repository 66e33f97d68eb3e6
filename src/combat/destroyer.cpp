/*
 * Keeps the numbers of an attack in weapon slots and turns them into damage, to-hit and speed
 * figures. The accessors share one path: Current finds slot CW or prints the bug line, InRange
 * checks an index where there is one, and on failure a setter writes nothing and a getter gives 0.
 * Owners therefore set CW before they fill or read a slot. Base values, bonuses and multipliers
 * are stored apart and combined at each read, so a change to one shows in the next figure. Save
 * and Load walk one shared field list, which is the layout of the record.
 */
#include "combat/destroyer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/formulas.h"
#include "core/game.h"
#include "core/messages.h"
#include "platform/binio.h"

namespace mv {

// The same two bits are also named outside HitFlags; the build stops if the two sets of names
// drift apart.
static_assert(HitFlags::kCritical == kHitCritical);
static_assert(HitFlags::kArmourIgnored == kHitArmourIgnored);

namespace {

constexpr Integer kLastDamageType = 10;

// A slot that reads as 0 everywhere, multipliers included.
WeaponSlot ZeroSlot() {
  // A fresh WeaponSlot has its three multipliers at 1.0, so they are zeroed by hand. A new field
  // with a default other than 0 needs a line here too.
  WeaponSlot s;
  s.DmgMod = 0.0f;
  s.ToHitMod = 0.0f;
  s.SpeedMod = 0.0f;
  return s;
}

// Results handed back as Integers: cut into the range (NaN reads 0), so a
// loaded multiplier can never make a conversion undefined.
Integer IntegerIn(double v) {
  // std::clamp would pass a NaN through to the cast, so it is caught first. Anything else is cut
  // to the nearest end: 40000.0 gives 32767.
  if (std::isnan(v)) return 0;
  return static_cast<Integer>(std::clamp(v, -32768.0, 32767.0));
}
Integer RoundToInteger(Single v) { return IntegerIn(std::nearbyint(static_cast<double>(v))); }
Integer FloorToInteger(Single v) { return IntegerIn(std::floor(static_cast<double>(v))); }

// The adding setters keep the sum within the Integer range.
Integer AddClamped(Integer stored, Integer delta) {
  // A cut sum is not undone by the opposite delta: 32000 plus 1000 is stored as 32767, and taking
  // 1000 off again leaves 31767.
  return static_cast<Integer>(std::clamp<Long>(Long{stored} + delta, -32768, 32767));
}

// The type of the field picks the overload and so the width in the record; changing a field's type
// in WeaponSlot changes the format.
void Put(BinWriter& w, Byte v) { w.WriteByte(v); }
void Put(BinWriter& w, Integer v) { w.WriteInteger(v); }
void Put(BinWriter& w, Long v) { w.WriteLong(v); }
void Put(BinWriter& w, Single v) { w.WriteSingle(v); }
template <class T, std::size_t N>
void Put(BinWriter& w, const std::array<T, N>& a) {
  for (const T& v : a) Put(w, v);
}

void Get(BinReader& r, Byte& v) { v = r.ReadByte(); }
void Get(BinReader& r, Integer& v) { v = r.ReadInteger(); }
void Get(BinReader& r, Long& v) { v = r.ReadLong(); }
void Get(BinReader& r, Single& v) { v = r.ReadSingle(); }
template <class T, std::size_t N>
void Get(BinReader& r, std::array<T, N>& a) {
  for (T& v : a) Get(r, v);
}

// The record's fields after Summoned, in their order; each is written whole,
// slot by slot.  DMax is stored twice: files written by the game carry both.
template <class F>
void EachRecordField(F&& f) {
  // The order and the types here are the file format, and one slot's fields add up to the 277
  // bytes of kRecordSlotBytes. A field added, dropped or moved makes existing records unreadable.
  f(&WeaponSlot::DMin);
  // Load finds this first copy by its position, index 1 in the list, so it has to stay second.
  f(&WeaponSlot::DMax);
  f(&WeaponSlot::DType);
  f(&WeaponSlot::DmgMod);
  f(&WeaponSlot::ExtraDmg);
  f(&WeaponSlot::BonusMod);
  f(&WeaponSlot::DMax);
  f(&WeaponSlot::BonusVal);
  f(&WeaponSlot::HEff);
  f(&WeaponSlot::HCh);
  f(&WeaponSlot::H1);
  f(&WeaponSlot::H2);
  f(&WeaponSlot::HArg);
  f(&WeaponSlot::HPow);
  f(&WeaponSlot::ToHitNat);
  f(&WeaponSlot::ToHitAdd);
  f(&WeaponSlot::ToHitMod);
  f(&WeaponSlot::AttackCost);
  f(&WeaponSlot::SpeedMod);
  f(&WeaponSlot::CritRate);
  f(&WeaponSlot::Dependance);
  f(&WeaponSlot::Tipe);
  f(&WeaponSlot::SubTipe);
  f(&WeaponSlot::Flags);
}

}  // namespace

Destroyer::Destroyer(Game& game) : game_(&game) { Weapons(1); }

const WeaponSlot* Destroyer::Current(const char* member) const {
  // CW is a public Byte that Weapons leaves alone, so it can point past the end after the slots
  // are made anew: CW 2 with one slot ends up here.
  if (CW < slots_.size()) return &slots_[CW];
  ReportBug(*game_, std::string("Оружие: слот ") + std::to_string(CW) + " вне 0.." +
                        std::to_string(slots_.size() - 1) + " (" + member + ").");
  return nullptr;
}

WeaponSlot* Destroyer::Current(const char* member) {
  // Casting const away is sound because this overload runs only on a non-const object, which owns
  // the slots.
  return const_cast<WeaponSlot*>(std::as_const(*this).Current(member));
}

bool Destroyer::InRange(long Index, int count, const char* member) const {
  if (Index >= 0 && Index < count) return true;
  ReportBug(*game_, std::string("Оружие: номер ") + std::to_string(Index) + " вне 0.." +
                        std::to_string(count - 1) + " (" + member + ").");
  return false;
}

// ---- Slot count and reset --------------------------------------------------

void Destroyer::Weapons(Byte NewVal) {
  // Asking for 0 still makes one slot, so slots_ is never empty and size() - 1 in the bug line
  // cannot wrap. Whatever the old slots held is lost.
  slots_.assign(std::max<std::size_t>(NewVal, 1), WeaponSlot{});
  Summoned = 0;
}

Byte Destroyer::Weapons() const { return static_cast<Byte>(slots_.size()); }

void Destroyer::Clear() {
  if (WeaponSlot* s = Current("Clear")) {
    *s = WeaponSlot{};
    // A slot fresh from Weapons costs 0 energy an attack, a cleared one 1000.
    s->AttackCost = 1000;
  }
}

// ---- Damage ----------------------------------------------------------------

void Destroyer::SetDamage(Integer Index, Integer DMin, Integer DMax, Byte DType) {
  WeaponSlot* s = Current("SetDamage");
  // DType is stored unchecked, so keeping it within 0..10 is up to the caller; Load refuses a
  // record that holds any other value.
  if (!s || !InRange(Index, WeaponSlot::kComponents, "SetDamage")) return;
  s->DMin[Index] = DMin;
  s->DMax[Index] = DMax;
  s->DType[Index] = DType;
}

void Destroyer::Damage(Byte Index, Integer& DMin, Integer& DMax, Byte& DType) const {
  // The outputs are zeroed before the checks, so a bad slot or index never leaves the caller's old
  // values in them.
  DMin = 0;
  DMax = 0;
  DType = 0;
  const WeaponSlot* s = Current("Damage");
  if (!s || !InRange(Index, WeaponSlot::kComponents, "Damage")) return;
  DType = static_cast<Byte>(s->DType[Index]);
  // Only the main component takes the bonus and the multiplier. With DMin 3, DMax 8, ExtraDmg 2
  // and DmgMod 1.5 it comes back as 7.5 rounded to 8, and 15.
  if (Index != 0) {
    DMin = s->DMin[Index];
    DMax = s->DMax[Index];
    return;
  }
  // Integer plus Integer times a Single: the product is a Single.
  DMin = RoundToInteger(static_cast<Single>(Long{s->ExtraDmg} + s->DMin[0]) * s->DmgMod);
  DMax = RoundToInteger(static_cast<Single>(Long{s->ExtraDmg} + s->DMax[0]) * s->DmgMod);
}

Byte Destroyer::DT(Byte Index) const {
  const WeaponSlot* s = Current("DT");
  if (!s || !InRange(Index, WeaponSlot::kComponents, "DT")) return 0;
  return static_cast<Byte>(s->DType[Index]);
}

void Destroyer::DmgMod(Single NewVal) {
  if (WeaponSlot* s = Current("DmgMod")) {
    // 1.23456 is stored as 1.235, or rather as the Single nearest to it.
    s->DmgMod = static_cast<Single>(std::nearbyint(static_cast<double>(NewVal) * 1000.0) / 1000.0);
  }
}

Single Destroyer::DmgMod() const {
  const WeaponSlot* s = Current("DmgMod");
  return s ? s->DmgMod : 0.0f;
}

Integer Destroyer::ExtraDmg() const {
  const WeaponSlot* s = Current("ExtraDmg");
  return s ? s->ExtraDmg : Integer{0};
}

void Destroyer::ExtraDmg(Integer Delta) {
  if (WeaponSlot* s = Current("ExtraDmg")) s->ExtraDmg = AddClamped(s->ExtraDmg, Delta);
}

void Destroyer::SetBonus(Integer Index, Single ModDelta, Integer ValDelta) {
  WeaponSlot* s = Current("SetBonus");
  if (!s || !InRange(Index, WeaponSlot::kBonuses, "SetBonus")) return;
  // The Single sum is not clamped, and adding then subtracting the same delta may leave a tiny
  // remainder.
  s->BonusMod[Index] += ModDelta;
  s->BonusVal[Index] = AddClamped(s->BonusVal[Index], ValDelta);
}

void Destroyer::Bonus(Byte Index, Single& DMod, Integer& DVal) const {
  DMod = 0.0f;
  DVal = 0;
  const WeaponSlot* s = Current("Bonus");
  if (!s || !InRange(Index, WeaponSlot::kBonuses, "Bonus")) return;
  DMod = s->BonusMod[Index];
  DVal = s->BonusVal[Index];
}

// ---- On-hit effects and saving throw ---------------------------------------

void Destroyer::SetEffect(Byte Index, Byte HEff, Byte HCh, Integer HArg, Integer HPow, Integer H1,
                          Integer H2) {
  WeaponSlot* s = Current("SetEffect");
  if (!s || !InRange(Index, WeaponSlot::kEntries, "SetEffect")) return;
  s->HEff[Index] = HEff;
  s->HCh[Index] = HCh;
  s->HArg[Index] = HArg;
  s->HPow[Index] = HPow;
  s->H1[Index] = H1;
  s->H2[Index] = H2;
}

void Destroyer::SavingThrow(Byte Atr, Byte Value) {
  if (WeaponSlot* s = Current("SavingThrow")) {
    s->SaveAtr = Atr;
    s->SaveValue = Value;
  }
}

bool Destroyer::Effect(Byte HEff, Integer& HArg, Integer& HPow, Integer& H1, Integer& H2) {
  const WeaponSlot* s = Current("Effect");
  bool fired = false;
  // One draw an entry, whatever the entries hold, so that the draws that
  // follow do not depend on the slot's contents.
  for (int k = 0; k < WeaponSlot::kEntries; ++k) {
    const Single r = game_->rng.Rnd();
    // HCh 50 gives 0.25, so the entry fires on draws below that; HCh 0 never fires. The draw is
    // made before the id is compared, and a later match overwrites an earlier one's outputs.
    if (!s || !(s->HCh[k] * 0.005 > r) || s->HEff[k] != HEff) continue;
    HArg = s->HArg[k];
    HPow = s->HPow[k];
    H1 = s->H1[k];
    H2 = s->H2[k];
    fired = true;
  }
  return fired;
}

Byte Destroyer::SaveAtr() const {
  const WeaponSlot* s = Current("SaveAtr");
  return s ? s->SaveAtr : Byte{0};
}

Byte Destroyer::SaveValue() const {
  const WeaponSlot* s = Current("SaveValue");
  return s ? s->SaveValue : Byte{0};
}

// ---- To-hit, speed and the rest ---------------------------------------------

Integer Destroyer::ToHitNat() const {
  const WeaponSlot* s = Current("ToHitNat");
  return s ? s->ToHitNat : Integer{0};
}

void Destroyer::ToHitNat(Integer NewVal) {
  if (WeaponSlot* s = Current("ToHitNat")) s->ToHitNat = NewVal;
}

Integer Destroyer::ToHit() const {
  const WeaponSlot* s = Current("ToHit");
  if (!s) return 0;
  const Integer v = RoundToInteger(static_cast<Single>(Long{s->ToHitAdd} + s->ToHitNat) * s->ToHitMod);
  // A to-hit of 10 with a bonus of 5 and a multiplier of 1.5 is 22.5, rounded to 22. Penalties
  // that push the sum below 0 read as 0, while the stored fields keep their negative values.
  return std::max<Integer>(v, 0);
}

void Destroyer::ToHit(Integer Delta) {
  if (WeaponSlot* s = Current("ToHit")) s->ToHitAdd = AddClamped(s->ToHitAdd, Delta);
}

Single Destroyer::ToHitMod() const {
  const WeaponSlot* s = Current("ToHitMod");
  return s ? s->ToHitMod : 0.0f;
}

void Destroyer::ToHitMod(Single Mnozh) {
  // Factors pile up, unlike DmgMod and SpeedMod, which replace: 1.5 and then 0.5 leaves 0.75 of
  // the starting value.
  if (WeaponSlot* s = Current("ToHitMod")) s->ToHitMod *= Mnozh;
}

void Destroyer::RestoreToHitMod(Single Value) {
  if (WeaponSlot* s = Current("RestoreToHitMod")) s->ToHitMod = Value;
}

Integer Destroyer::Speed() const {
  const WeaponSlot* s = Current("Speed");
  // Integer times Single is a Single: 1000 x 0.7 is 700, not 699.
  return s ? FloorToInteger(static_cast<Single>(s->AttackCost) * s->SpeedMod) : Integer{0};
}

void Destroyer::Speed(Integer NewVal) {
  if (WeaponSlot* s = Current("Speed")) s->AttackCost = NewVal;
}

void Destroyer::SpeedMod(Single NewVal) {
  if (WeaponSlot* s = Current("SpeedMod")) s->SpeedMod = NewVal;
}

Integer Destroyer::CritRate() const {
  const WeaponSlot* s = Current("CritRate");
  return s ? s->CritRate : Integer{0};
}

void Destroyer::CritRate(Integer Delta) {
  if (WeaponSlot* s = Current("CritRate")) s->CritRate = AddClamped(s->CritRate, Delta);
}

Byte Destroyer::Dependance() const {
  const WeaponSlot* s = Current("Dependance");
  return s ? s->Dependance : Byte{0};
}

void Destroyer::Dependance(Byte KORO) {
  if (WeaponSlot* s = Current("Dependance")) s->Dependance = KORO;
}

Byte Destroyer::Tipe() const {
  const WeaponSlot* s = Current("Tipe");
  return s ? s->Tipe : Byte{0};
}

void Destroyer::Tipe(Byte Value) {
  if (WeaponSlot* s = Current("Tipe")) s->Tipe = Value;
}

Byte Destroyer::SubTipe() const {
  const WeaponSlot* s = Current("SubTipe");
  return s ? s->SubTipe : Byte{0};
}

void Destroyer::SubTipe(Byte Value) {
  if (WeaponSlot* s = Current("SubTipe")) s->SubTipe = Value;
}

Long Destroyer::Flags() const {
  const WeaponSlot* s = Current("Flags");
  return s ? s->Flags : Long{0};
}

void Destroyer::Flags(Long Value) {
  if (WeaponSlot* s = Current("Flags")) s->Flags = Value;
}

const WeaponSlot& Destroyer::Slot(Byte Index) const {
  // Built once and kept for the whole run, so the returned reference stays valid. A reference to a
  // real slot lasts only until Weapons or Load replaces the slots.
  static const WeaponSlot kZero = ZeroSlot();
  if (!InRange(Index, static_cast<int>(slots_.size()), "Slot")) return kZero;
  return slots_[Index];
}

// ---- The record ---------------------------------------------------------------

void Destroyer::Save(BinWriter& w) const {
  w.WriteByte(Summoned);
  // Fields form the outer loop: every slot's DMin comes before the first DMax. The slot count is
  // not written, so the loading object must already have as many slots; three make 1 + 3 x 277 =
  // 832 bytes.
  EachRecordField([&](auto field) {
    for (const WeaponSlot& s : slots_) Put(w, s.*field);
  });
}

bool Destroyer::Load(BinReader& r) {
  // Read into a copy: a refused record leaves every slot as it was, and the
  // unsaved SaveAtr and SaveValue keep what they held.
  std::vector<WeaponSlot> loaded = slots_;
  // Held in a local until the whole record is accepted, like the slots.
  const Byte summoned = r.ReadByte();
  // The first of DMax's two copies (the record's second field), to hold
  // against the second: a record where they differ was never written whole.
  std::vector<decltype(WeaponSlot::DMax)> firstDMax;
  int field = 0;
  EachRecordField([&](auto f) {
    for (WeaponSlot& s : loaded) Get(r, s.*f);
    // The copy is taken now because the second DMax, read later, overwrites the first in loaded.
    if (field++ == 1)
      for (const WeaponSlot& s : loaded) firstDMax.push_back(s.DMax);
  });
  // Checked before the comparisons, since values from a failed read mean nothing.
  if (!r.Ok()) return false;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (loaded[i].DMax != firstDMax[i]) {
      r.Fail();
      return false;
    }
  }
  for (const WeaponSlot& s : loaded) {
    for (Integer t : s.DType) {
      // Tested as the full Integer: the getters cut DType to a Byte, where 256 would pass for 0.
      if (t < 0 || t > kLastDamageType) {
        r.Fail();
        return false;
      }
    }
  }
  // The object changes only from here on, after every check has passed.
  slots_ = std::move(loaded);
  Summoned = summoned;
  return true;
}

}  // namespace mv
