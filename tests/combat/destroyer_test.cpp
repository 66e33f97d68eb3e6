// The attack object: slot count and reset, the accessors' add / assign /
// multiply rules and their roundings, the on-hit roll's draws, the record's
// bytes, and what a wrong slot, a wrong index or a damaged record does.
#include "combat/destroyer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// GoogleTest constructs a new fixture for each test, so no test sees slots or random draws left by
// another. The reference g is declared after tg because members are initialised in declaration
// order and g binds into tg.
struct DestroyerTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  // Serves as a snapshot of the object: equal strings mean equal stored fields in every slot. CW
  // and the saving throw are not part of the record, so a test that cares about them has to check
  // them separately.
  std::string Saved(const Destroyer& d) {
    BinWriter w;
    d.Save(w);
    return w.Take();
  }
  // Counts the bug reports logged so far. The log is in code page 1251 and is converted before the
  // search for the Cyrillic prefix; if there is no log the count is 0. The total covers the whole
  // log, so callers compare a count taken before an action with one taken after it.
  int BugLines() {
    const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
    int n = 0;
    // Each search resumes one byte after the last hit; starting at the hit itself would find the
    // same line forever.
    for (std::size_t p = log.find("|rBUG DETECTED!!! Оружие: "); p != std::string::npos;
         p = log.find("|rBUG DETECTED!!! Оружие: ", p + 1)) {
      ++n;
    }
    return n;
  }
};

// ---- Slot count and reset --------------------------------------------------

TEST_F(DestroyerTest, CreationAndWeaponsMakeFreshSlots) {
  Destroyer d(g);
  EXPECT_EQ(d.Weapons(), 1);
  EXPECT_EQ(d.DmgMod(), 1.0f);
  EXPECT_EQ(d.ToHitMod(), 1.0f);
  EXPECT_EQ(d.Speed(), 0);  // no attack cost until Clear or Speed

  d.Weapons(4);
  d.CW = 3;
  d.Clear();
  d.SetDamage(0, 2, 7, 1);
  d.SetBonus(30, 0.5f, 3);
  d.Summoned = 1;
  // Changing the count also puts Summoned back to 0 but does not move CW, so a caller that shrinks
  // the object has to choose a valid slot before using the accessors again.
  d.Weapons(3);
  EXPECT_EQ(d.Weapons(), 3);
  EXPECT_EQ(d.Summoned, 0);
  EXPECT_EQ(d.CW, 3);  // left as it was, now outside the slots
  d.CW = 2;
  WeaponSlot fresh;  // all 0, the three multipliers 1.0
  fresh.DmgMod = fresh.ToHitMod = fresh.SpeedMod = 1.0f;
  for (Byte s = 0; s < 3; ++s) EXPECT_EQ(d.Slot(s), fresh) << "slot " << int(s);

  d.Weapons(0);  // never fewer than one slot
  EXPECT_EQ(d.Weapons(), 1);
  EXPECT_EQ(Saved(d).size(), Destroyer::RecordSize(1));
}

TEST_F(DestroyerTest, ClearResetsTheCurrentSlotOnly) {
  Destroyer d(g);
  d.Weapons(2);
  // Both slots get identical non-default values in their fields, so that a Clear which skipped a
  // field, or reached into the neighbouring slot, would show in one of the two comparisons below.
  for (Byte s = 0; s < 2; ++s) {
    d.CW = s;
    d.SetDamage(3, 1, 9, 10);
    d.DmgMod(2.5f);
    d.ExtraDmg(4);
    d.SetBonus(7, 0.25f, 5);
    d.SetEffect(2, 4, 200, 6, 7, 8, 9);
    d.SavingThrow(3, 40);
    d.ToHitNat(12);
    d.ToHit(3);
    d.ToHitMod(0.5f);
    d.Speed(700);
    d.SpeedMod(1.5f);
    d.CritRate(5);
    d.Dependance(2);
    d.Tipe(3);
    d.SubTipe(4);
    d.Flags(512 | 1);
  }
  d.Summoned = 1;
  // A copy, not a reference, so it still holds the old values when slot 0 is compared after Clear.
  const WeaponSlot filled = d.Slot(0);
  d.CW = 1;
  d.Clear();

  // Clear differs from a new slot in one field: the attack cost becomes 1000 instead of 0. With
  // the speed multiplier at 1.0 this is also what Speed returns.
  WeaponSlot cleared;
  cleared.AttackCost = 1000;
  EXPECT_EQ(d.Slot(1), cleared);
  EXPECT_EQ(d.Speed(), 1000);
  EXPECT_EQ(d.Slot(0), filled);
  // Summoned belongs to the whole object rather than to a slot, so clearing a slot must not touch
  // it.
  EXPECT_EQ(d.Summoned, 1);
}

// ---- Accessors ----------------------------------------------------------------

TEST_F(DestroyerTest, DamageAppliesFlatAndMultiplierToTheMainComponentOnly) {
  Destroyer d(g);
  d.Clear();
  d.SetDamage(0, 3, 5, 2);
  d.SetDamage(1, 3, 5, 7);
  d.ExtraDmg(2);
  d.DmgMod(1.5f);
  // Starting values that no expected result equals, so an output that Damage failed to write would
  // be noticed.
  Integer lo = -1, hi = -1;
  Byte t = 99;
  d.Damage(0, lo, hi, t);
  // (2 + 3) x 1.5 = 7.5 and (2 + 5) x 1.5 = 10.5: halves go to the even number.
  EXPECT_EQ(lo, 8);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(t, 2);
  // Component 1 comes back exactly as it was set, 3 to 5 of type 7: neither the flat 2 nor the 1.5
  // multiplier reaches it.
  d.Damage(1, lo, hi, t);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 5);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(d.DT(1), 7);

  d.SetDamage(0, 1, 2, 3);  // assigns
  d.Damage(0, lo, hi, t);
  EXPECT_EQ(lo, 4);  // (2 + 1) x 1.5 = 4.5
  // (2 + 2) x 1.5 = 6 exactly, so no rounding is involved here, while the 4.5 above goes down to
  // the even 4.
  EXPECT_EQ(hi, 6);
  EXPECT_EQ(t, 3);
}

TEST_F(DestroyerTest, DmgModKeepsThreeDecimals) {
  // DmgMod replaces the old multiplier instead of multiplying into it, which is why one object can
  // serve all the cases. The stored value is rounded to thousandths: 1.23456 becomes 1.235 and
  // -0.0004 becomes 0.
  const struct {
    Single in;
    Single stored;
  } cases[] = {{1.23456f, 1.235f}, {0.9994f, 0.999f}, {2.0f, 2.0f}, {-0.0004f, 0.0f}, {1.5f, 1.5f}};
  Destroyer d(g);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    d.DmgMod(c.in);
    // Values such as 1.235 have no exact binary form, so the comparison allows a few units in the
    // last place. It also accepts a negative zero as 0.
    EXPECT_FLOAT_EQ(d.DmgMod(), c.stored);
  }
}

TEST_F(DestroyerTest, AddingAssigningAndMultiplyingSetters) {
  Destroyer d(g);
  d.Clear();

  d.ExtraDmg(3);
  d.ExtraDmg(3);
  EXPECT_EQ(d.ExtraDmg(), 6);
  d.CritRate(5);
  d.CritRate(-2);
  EXPECT_EQ(d.CritRate(), 3);
  d.ToHitMod(0.5f);
  d.ToHitMod(0.5f);
  // Clear leaves the multiplier at 1.0, and 1.0 x 0.5 x 0.5 = 0.25. These powers of two are exact
  // in binary, so plain equality is enough.
  EXPECT_EQ(d.ToHitMod(), 0.25f);
  d.SetBonus(4, 0.5f, 2);
  // Both halves of bonus 4 accumulate separately: 0.5 + 0.25 = 0.75 for the multiplier and 2 + 3 =
  // 5 for the value.
  d.SetBonus(4, 0.25f, 3);
  Single mod = 0;
  Integer val = 0;
  d.Bonus(4, mod, val);
  EXPECT_EQ(mod, 0.75f);
  EXPECT_EQ(val, 5);

  d.ToHitNat(10);
  d.ToHitNat(7);  // assigns
  EXPECT_EQ(d.ToHitNat(), 7);
  d.Tipe(1);
  d.Tipe(3);
  d.SubTipe(9);
  d.Dependance(2);
  d.Flags(WeaponFlags::kParryable);
  d.Flags(WeaponFlags::kResistHalf);
  d.SavingThrow(2, 30);
  d.SavingThrow(5, 60);
  EXPECT_EQ(d.Tipe(), 3);
  EXPECT_EQ(d.SubTipe(), 9);
  EXPECT_EQ(d.Dependance(), 2);
  // The second call replaced the first flag; to hold several flags a caller has to combine them in
  // a single call.
  EXPECT_EQ(d.Flags(), WeaponFlags::kResistHalf);
  EXPECT_EQ(d.SaveAtr(), 5);
  EXPECT_EQ(d.SaveValue(), 60);

  // The sums stay within the Integer range.
  d.ExtraDmg(32767);
  // 6 + 32767 = 32773 does not fit, so the sum stops at 32767 instead of wrapping round to a
  // negative number.
  EXPECT_EQ(d.ExtraDmg(), 32767);
  d.CritRate(-32768);
  // Two calls are needed to reach the lower limit: 3 - 32768 = -32765 still fits, and only the
  // next sum, -65533, is cut to -32768.
  d.CritRate(-32768);
  EXPECT_EQ(d.CritRate(), -32768);
}

TEST_F(DestroyerTest, ToHitIsRoundedAndNeverBelowZero) {
  // The result is (nat + add) x mod, rounded to the nearest whole number with halves going to the
  // even one, and then raised to 0 if negative. The limit comes after the multiplication: -10 x
  // -1.0 gives 10, where limiting the sum first would give 0.
  const struct {
    Integer nat, add;
    Single mod;
    Integer toHit;
  } cases[] = {
      {5, -20, 1.0f, 0},   // a bonus below the natural to-hit
      {-3, 0, 1.0f, 0},
      {3, 4, 0.5f, 4},     // 3.5 to the even 4
      {3, 2, 0.5f, 2},     // 2.5 to the even 2
      {10, 5, 1.2f, 18},
      {-10, 0, -1.0f, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nat << " + " << c.add << " x " << c.mod);
    // A new object for each case, because ToHitMod multiplies into the value already held and the
    // cases would otherwise affect one another.
    Destroyer d(g);
    d.Clear();
    d.ToHitNat(c.nat);
    d.ToHit(c.add);
    d.ToHitMod(c.mod);
    EXPECT_EQ(d.ToHit(), c.toHit);
  }
}

TEST_F(DestroyerTest, SpeedIsTheCostTimesTheModifierRoundedDown) {
  // The product is cut down to a whole number, unlike the to-hit and damage values, which round to
  // nearest. It is also limited to the Integer range: 30000 x 2.0 = 60000 comes back as 32767.
  const struct {
    Integer cost;
    Single mod;
    Integer speed;
  } cases[] = {
      {800, 1.25f, 1000},
      {1000, 0.7f, 700},   // a Single product: 0.7f x 1000 is 700, not 699.99...
      {1000, 0.333f, 333},
      {999, 1.5f, 1498},   // 1498.5 rounded down
      {30000, 2.0f, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cost << " x " << c.mod);
    // No Clear is needed: a new slot already has a speed multiplier of 1.0, so multiplying by
    // c.mod leaves exactly c.mod.
    Destroyer d(g);
    d.Speed(c.cost);
    d.SpeedMod(c.mod);
    EXPECT_EQ(d.Speed(), c.speed);
  }
}

TEST_F(DestroyerTest, AccessorsWorkOnTheCurrentSlot) {
  Destroyer d(g);
  d.Weapons(3);
  for (Byte s = 0; s < 3; ++s) {
    d.CW = s;
    d.Clear();
    d.ExtraDmg(static_cast<Integer>(10 * (s + 1)));
    d.Tipe(s);
  }
  // Reading starts only after every slot has been written. If the setters ignored CW, the last
  // round would have overwritten the earlier ones and each slot would report 30.
  for (Byte s = 0; s < 3; ++s) {
    d.CW = s;
    EXPECT_EQ(d.ExtraDmg(), 10 * (s + 1));
    EXPECT_EQ(d.Tipe(), s);
    // Slot takes its index as an argument, so this confirms where the value was stored without
    // going through CW.
    EXPECT_EQ(d.Slot(s).ExtraDmg, 10 * (s + 1));
  }
}

// ---- Effect ---------------------------------------------------------------------

TEST_F(DestroyerTest, EffectDrawsThreeTimesAndTheLastFiringEntryWins) {
  // Entry 0: id 4 always; entry 1: id 4 at 50 %; entry 2: id 7 always.
  const struct {
    const char* what;
    Byte heff;
    Single r0, r1, r2;
    bool fired;
    Integer harg;  // the outputs start at -1
  } cases[] = {
      {"both id-4 entries fire, the later wins", 4, 0.99f, 0.49f, 0.0f, true, 11},
      {"the 50 % entry misses at 0.5", 4, 0.99f, 0.5f, 0.0f, true, 10},
      {"another id is asked", 7, 0.99f, 0.0f, 0.99f, true, 12},
      {"an id no entry holds", 15, 0.0f, 0.0f, 0.0f, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Destroyer d(g);
    d.Clear();
    // The arguments are entry, id, chance, arg, pow, h1 and h2. The chance counts in
    // two-hundredths, so 200 is certain and 100 is one half: a draw of 0.49 is below 100 / 200 and
    // fires, while 0.5 does not.
    d.SetEffect(0, 4, 200, 10, 20, 30, 40);
    d.SetEffect(1, 4, 100, 11, 21, 31, 41);
    d.SetEffect(2, 7, 200, 12, 22, 32, 42);
    Integer arg = -1, pow = -1, h1 = -1, h2 = -1;
    const auto before = g.rng.Draws();
    g.rng.Script({c.r0, c.r1, c.r2});
    EXPECT_EQ(d.Effect(c.heff, arg, pow, h1, h2), c.fired);
    // One draw per entry, whether or not its id matches, so the random sequence advances equally
    // for every question asked. A shortcut that skipped entries would shift all later rolls.
    EXPECT_EQ(g.rng.Draws() - before, 3u);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    // In the first case entries 0 and 1 both fire and the later one overwrites the outputs, giving
    // 11, 21, 31, 41. When nothing fires the outputs keep their old values, so callers must look
    // at the returned flag first.
    EXPECT_EQ(arg, c.harg);
    EXPECT_EQ(pow, c.fired ? c.harg + 10 : -1);
    EXPECT_EQ(h1, c.fired ? c.harg + 20 : -1);
    EXPECT_EQ(h2, c.fired ? c.harg + 30 : -1);
  }
}

TEST_F(DestroyerTest, EffectChanceZeroNeverFiresAndAnEmptySlotStillDraws) {
  Destroyer d(g);
  d.Clear();
  d.SetEffect(1, 2, 0, 1, 1, 1, 1);  // chance 0
  Integer arg = 5, pow = 5, h1 = 5, h2 = 5;
  // 0.0 is the lowest possible draw, so this shows that the comparison is strict: 0 is not below a
  // chance of 0.
  g.rng.Script({0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(d.Effect(2, arg, pow, h1, h2));
  EXPECT_TRUE(g.rng.ScriptEmpty());
  EXPECT_EQ(arg, 5);

  // Entries of id 0 never fire for "none": their chance is 0 after Clear.
  const auto before = g.rng.Draws();
  EXPECT_FALSE(d.Effect(0, arg, pow, h1, h2));
  EXPECT_EQ(g.rng.Draws() - before, 3u);
}

// ---- The record ---------------------------------------------------------------

// Fills every stored field of every slot with a value of its own, through the
// accessors, so that a field written in the wrong place or order shows.
void Fill(Destroyer& d, Byte slots) {
  d.Weapons(slots);
  d.Summoned = 1;
  for (Byte s = 0; s < slots; ++s) {
    d.CW = s;
    d.Clear();
    for (int k = 0; k < 4; ++k) {
      // Minimum and maximum lie in different ranges and the maximum is negative, so swapped fields
      // or a lost sign show up. The remainder by 11 keeps the type within 0..10, the range Load
      // accepts: slot 2, component 2 gives 11 % 11 = 0.
      d.SetDamage(static_cast<Integer>(k), static_cast<Integer>(0x0100 + 16 * s + k),
                  static_cast<Integer>(-0x0200 - 16 * s - k), static_cast<Byte>((4 * s + k + 1) % 11));
    }
    // Quarters and whole numbers survive the rounding to three decimals, so the record holds
    // exactly 1.25 + s.
    d.DmgMod(1.25f + s);
    d.ExtraDmg(static_cast<Integer>(0x0300 + s));
    for (int b = 0; b < 31; ++b) {
      // The step of 32 per slot is larger than the 31 bonuses, so no two slots share a value; the
      // highest multiplier, for slot 3 and bonus 30, is 126.5.
      d.SetBonus(static_cast<Integer>(b), 0.5f + b + 32 * s, static_cast<Integer>(0x0400 + 32 * s + b));
    }
    for (int e = 0; e < 3; ++e) {
      const int v = 8 * s + e;
      // The call takes arg and pow before h1 and h2, but the record stores H1 and H2 first. The
      // separate bases 0x0500 to 0x0800 make a mix-up between them visible.
      d.SetEffect(static_cast<Byte>(e), static_cast<Byte>(0x10 + v), static_cast<Byte>(0x50 + v),
                  static_cast<Integer>(0x0700 + v), static_cast<Integer>(0x0800 + v),
                  static_cast<Integer>(0x0500 + v), static_cast<Integer>(0x0600 + v));
    }
    d.ToHitNat(static_cast<Integer>(0x0900 + s));
    d.ToHit(static_cast<Integer>(0x0A00 + s));
    d.ToHitMod(0.75f + s);
    d.Speed(static_cast<Integer>(0x0B00 + s));
    d.SpeedMod(1.5f + s);
    d.CritRate(static_cast<Integer>(0x0C00 + s));
    d.Dependance(static_cast<Byte>(0x90 + s));
    d.Tipe(static_cast<Byte>(0xA0 + s));
    d.SubTipe(static_cast<Byte>(0xB0 + s));
    d.Flags(0x0D0E0F00 + s);
    d.SavingThrow(7, 99);  // never stored
  }
  d.CW = 0;
}

// The record as the file layout gives it, written out field by field
// independently of the object.
std::string ExpectedRecord(Byte n) {
  std::string out;
  auto le = [&](std::uint32_t v, int bytes) {
    // Writes the lowest byte first, so 0x0100 becomes 00 01, whatever the byte order of the
    // machine running the test.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto single = [&](float f) { le(std::bit_cast<std::uint32_t>(f), 4); };
  auto each = [&](int per, auto value) {
    for (int s = 0; s < n; ++s)
      for (int k = 0; k < per; ++k) value(s, k);
  };
  // The cast keeps the two's complement pattern of a negative maximum: -0x0200 becomes 0xFE00 and
  // is written as 00 FE.
  auto dmax = [&](int s, int k) { le(static_cast<std::uint16_t>(-0x0200 - 16 * s - k), 2); };
  le(1, 1);                                                        // Summoned
  each(4, [&](int s, int k) { le(0x0100 + 16 * s + k, 2); });     // DMin
  each(4, dmax);                                                   // DMax
  // The damage type takes two bytes here although the object hands it out as a Byte, so a record
  // can hold types that no object can.
  each(4, [&](int s, int k) { le((4 * s + k + 1) % 11, 2); });    // DType
  each(1, [&](int s, int) { single(1.25f + s); });                 // DmgMod
  each(1, [&](int s, int) { le(0x0300 + s, 2); });                 // ExtraDmg
  each(31, [&](int s, int b) { single(0.5f + b + 32 * s); });      // BonusMod
  each(4, dmax);                                                   // DMax again
  each(31, [&](int s, int b) { le(0x0400 + 32 * s + b, 2); });     // BonusVal
  each(3, [&](int s, int e) { le(0x10 + 8 * s + e, 1); });         // HEff
  each(3, [&](int s, int e) { le(0x50 + 8 * s + e, 1); });         // HCh
  each(3, [&](int s, int e) { le(0x0500 + 8 * s + e, 2); });       // H1
  each(3, [&](int s, int e) { le(0x0600 + 8 * s + e, 2); });       // H2
  each(3, [&](int s, int e) { le(0x0700 + 8 * s + e, 2); });       // HArg
  each(3, [&](int s, int e) { le(0x0800 + 8 * s + e, 2); });       // HPow
  each(1, [&](int s, int) { le(0x0900 + s, 2); });                 // ToHitNat
  each(1, [&](int s, int) { le(0x0A00 + s, 2); });                 // ToHitAdd
  each(1, [&](int s, int) { single(0.75f + s); });                 // ToHitMod
  each(1, [&](int s, int) { le(0x0B00 + s, 2); });                 // AttackCost
  each(1, [&](int s, int) { single(1.5f + s); });                  // SpeedMod
  each(1, [&](int s, int) { le(0x0C00 + s, 2); });                 // CritRate
  each(1, [&](int s, int) { le(0x90 + s, 1); });                   // Dependance
  each(1, [&](int s, int) { le(0xA0 + s, 1); });                   // Tipe
  each(1, [&](int s, int) { le(0xB0 + s, 1); });                   // SubTipe
  each(1, [&](int s, int) { le(0x0D0E0F00u + s, 4); });            // Flags
  return out;
}

// The casts to unsigned char matter where char is signed: a byte such as 0xFE would otherwise be
// sign-extended and spoil the upper half. There is no bounds check, so the caller must know the
// size first.
std::uint16_t U16At(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST_F(DestroyerTest, RecordBytesOfThePlayersFourAndAMonstersThreeSlots) {
  // All offsets follow from the slot count n: the size is 1 + 277n, the second DMax copy starts at
  // 1 + 154n and Flags at 1 + 273n. For n = 4 that gives 1109, 617 and 1093.
  const struct {
    Byte slots;
    std::size_t size;
    std::size_t dmaxAgain, flags;  // where the second DMax copy and Flags start
  } cases[] = {{4, 1109, 617, 1093}, {3, 832, 463, 820}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.slots) << " slots");
    Destroyer d(g);
    Fill(d, c.slots);
    const std::string bytes = Saved(d);
    // Stops the test on a wrong size, since the checks below index into the string at fixed
    // offsets.
    ASSERT_EQ(bytes.size(), c.size);
    EXPECT_EQ(bytes, ExpectedRecord(c.slots));
    // The second DMax copy repeats the first (which starts at 1 + 8n).
    EXPECT_EQ(bytes.substr(c.dmaxAgain, 8u * c.slots), bytes.substr(1 + 8u * c.slots, 8u * c.slots));
    EXPECT_EQ(U16At(bytes, c.dmaxAgain), static_cast<std::uint16_t>(-0x0200));
    EXPECT_EQ(U16At(bytes, c.flags), 0x0F00);

    // CW and the saving throw are not part of it.
    d.CW = 1;
    d.SavingThrow(1, 1);
    EXPECT_EQ(Saved(d), bytes);
  }
}

TEST_F(DestroyerTest, RoundTripIsBitExact) {
  Destroyer src(g);
  Fill(src, 4);
  std::string bytes = Saved(src);
  // Singles go through as bits: a NaN with a payload, -0 and a denormal.
  const std::size_t dmgMod = 97, bonusMod = 121, speedMod = 1057;
  auto putU32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The patches go into different slots: four bytes on is slot 1's DmgMod, the start of BonusMod
  // is bonus 0 of slot 0, and eight bytes on is slot 2's SpeedMod.
  putU32(dmgMod + 4, 0x7FC12345u);
  putU32(bonusMod, 0x80000000u);
  putU32(speedMod + 8, 0x00000001u);

  Destroyer dst(g);
  // The record carries no slot count, so the object must be given the right number of slots before
  // Load.
  dst.Weapons(4);
  dst.CW = 2;
  dst.SavingThrow(3, 50);
  BinReader r(bytes);
  ASSERT_TRUE(dst.Load(r));
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(Saved(dst), bytes);
  EXPECT_EQ(dst.Summoned, 1);
  EXPECT_EQ(dst.CW, 2);
  // The unsaved saving throw keeps what the object held.
  EXPECT_EQ(dst.SaveAtr(), 3);
  EXPECT_EQ(dst.SaveValue(), 50);
  dst.CW = 0;
  // Slot 0 of the target never had a saving throw, while the source holds 99 there, so a 0 shows
  // that nothing was carried over.
  EXPECT_EQ(dst.SaveValue(), 0);

  // Every field read back where it belongs.
  for (Byte s = 0; s < 4; ++s) {
    SCOPED_TRACE(int(s));
    WeaponSlot a = src.Slot(s), b = dst.Slot(s);
    // The saving throws differ by design (7 and 99 in the source), and the three patched Singles
    // differ because the bytes were changed after saving. They are levelled on both sides so the
    // final comparison covers everything else.
    a.SaveAtr = a.SaveValue = b.SaveAtr = b.SaveValue = 0;
    if (s == 1) {
      EXPECT_TRUE(std::isnan(b.DmgMod));
      // A NaN is unequal even to itself, so the slots could never compare equal with it in place.
      a.DmgMod = b.DmgMod = 0;
    }
    if (s == 0) {
      EXPECT_TRUE(std::signbit(b.BonusMod[0]));
      a.BonusMod[0] = b.BonusMod[0] = 0;
    }
    if (s == 2) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(b.SpeedMod), 1u);
      a.SpeedMod = b.SpeedMod = 0;
    }
    EXPECT_EQ(a, b);
  }
  // A NaN multiplier reads as damage 0 rather than something undefined.
  dst.CW = 1;
  Integer lo = -1, hi = -1;
  Byte t = 0;
  dst.Damage(0, lo, hi, t);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
}

TEST_F(DestroyerTest, LoadRefusesDMaxCopiesThatDiffer) {
  // Both copies are always equal in files the game writes; a record where
  // they differ could not be written back as it was read, so it is damaged.
  Destroyer src(g);
  Fill(src, 3);
  const std::string good = Saved(src);
  // With three slots the second copy starts at 1 + 154 x 3 = 463 and the first at 1 + 8 x 3 = 25.
  // The patch turns -512 into 42 in just one of them, and Load must refuse the record whichever
  // copy it is.
  for (std::size_t at : {std::size_t{463}, std::size_t{25}}) {  // the second copy, then the first
    SCOPED_TRACE(at);
    std::string bytes = good;
    bytes[at] = 0x2A;
    bytes[at + 1] = 0x00;
    Destroyer dst(g);
    dst.Weapons(3);
    const std::string before = Saved(dst);
    BinReader r(bytes);
    EXPECT_FALSE(dst.Load(r));
    EXPECT_EQ(Saved(dst), before);
  }
}

TEST_F(DestroyerTest, DamagedRecordsAreRefusedAndChangeNothing) {
  Destroyer src(g);
  Fill(src, 4);
  const std::string good = Saved(src);
  auto withDType = [&](std::size_t component, Integer v) {
    std::string b = good;
    // The types start at 1 + 16 x 4 = 65 with two bytes each. Component 13, for example, lies at
    // 91 and belongs to slot 3, component 1.
    const std::size_t at = 65 + 2 * component;  // DType of slot component / 4
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    return b;
  };
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"empty", std::string(), false},
      {"only Summoned", good.substr(0, 1), false},
      {"one byte short", good.substr(0, 1108), false},
      {"a monster's record for the player's object", good.substr(0, 832), false},
      {"damage type 11", withDType(0, 11), false},
      {"damage type -1", withDType(13, -1), false},
      {"damage type 256 (a Byte read would see 0)", withDType(15, 256), false},
      {"damage type 10", withDType(15, 10), true},
      {"damage type 0", withDType(3, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Destroyer d(g);
    Fill(d, 4);
    d.CW = 1;
    // Slot 1 and Summoned are made to differ from the record, so a Load that stored some fields
    // before finding the damage would change the snapshot.
    d.Clear();
    d.SetDamage(2, 5, 6, 3);
    d.Summoned = 0;
    const std::string before = Saved(d);
    BinReader r(c.bytes);
    EXPECT_EQ(d.Load(r), c.ok);
    // The reader itself is marked as failed too, even when the record had its full length and just
    // a damage type was out of range.
    EXPECT_EQ(r.Ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(Saved(d), c.bytes);
    } else {
      EXPECT_EQ(Saved(d), before);
      EXPECT_EQ(d.Summoned, 0);
      EXPECT_EQ(d.CW, 1);
      EXPECT_EQ(d.SaveValue(), 0);
    }
  }
}

// ---- Wrong slot or index ---------------------------------------------------------

TEST_F(DestroyerTest, AWrongSlotOrIndexWritesNothingAndReadsZero) {
  Destroyer d(g);
  Fill(d, 4);
  const std::string before = Saved(d);

  // Writes through a slot outside the array, and outside-index writes.
  const struct {
    const char* what;
    Byte cw;
    void (*write)(Destroyer&);
  } writes[] = {
      {"Clear", 4, [](Destroyer& x) { x.Clear(); }},
      {"SetDamage", 4, [](Destroyer& x) { x.SetDamage(0, 1, 2, 3); }},
      {"DmgMod", 9, [](Destroyer& x) { x.DmgMod(3.0f); }},
      {"ExtraDmg", 4, [](Destroyer& x) { x.ExtraDmg(1); }},
      {"SetBonus", 4, [](Destroyer& x) { x.SetBonus(0, 1.0f, 1); }},
      {"SetEffect", 4, [](Destroyer& x) { x.SetEffect(0, 1, 1, 1, 1, 1, 1); }},
      {"ToHitNat", 4, [](Destroyer& x) { x.ToHitNat(1); }},
      {"ToHit", 4, [](Destroyer& x) { x.ToHit(1); }},
      {"ToHitMod", 4, [](Destroyer& x) { x.ToHitMod(2.0f); }},
      {"Speed", 4, [](Destroyer& x) { x.Speed(1); }},
      {"SpeedMod", 4, [](Destroyer& x) { x.SpeedMod(2.0f); }},
      {"CritRate", 4, [](Destroyer& x) { x.CritRate(1); }},
      {"Dependance", 4, [](Destroyer& x) { x.Dependance(1); }},
      {"Tipe", 4, [](Destroyer& x) { x.Tipe(1); }},
      {"SubTipe", 4, [](Destroyer& x) { x.SubTipe(1); }},
      {"Flags", 255, [](Destroyer& x) { x.Flags(1); }},
      {"component 4", 0, [](Destroyer& x) { x.SetDamage(4, 1, 2, 3); }},
      {"component -1", 0, [](Destroyer& x) { x.SetDamage(-1, 1, 2, 3); }},
      {"bonus 31", 0, [](Destroyer& x) { x.SetBonus(31, 1.0f, 1); }},
      {"bonus -1", 0, [](Destroyer& x) { x.SetBonus(-1, 1.0f, 1); }},
      {"entry 3", 0, [](Destroyer& x) { x.SetEffect(3, 1, 1, 1, 1, 1, 1); }},
  };
  for (const auto& c : writes) {
    SCOPED_TRACE(c.what);
    const int bugs = BugLines();
    d.CW = c.cw;
    c.write(d);
    d.CW = 0;
    EXPECT_EQ(Saved(d), before);
    // Exactly one more report per refused write: none would hide the mistake, and several would
    // mean that a method checks its slot repeatedly.
    EXPECT_EQ(BugLines(), bugs + 1);
  }

  // Reads through a slot outside the array.
  d.CW = 4;
  // The results are widened to double so that one function type fits all the accessors; bytes,
  // 16-bit and 32-bit whole numbers and Singles all convert without loss.
  const struct {
    const char* what;
    double (*read)(const Destroyer&);
  } reads[] = {
      {"DT", [](const Destroyer& x) { return double(x.DT(0)); }},
      {"DmgMod", [](const Destroyer& x) { return double(x.DmgMod()); }},
      {"ExtraDmg", [](const Destroyer& x) { return double(x.ExtraDmg()); }},
      {"ToHitNat", [](const Destroyer& x) { return double(x.ToHitNat()); }},
      {"ToHit", [](const Destroyer& x) { return double(x.ToHit()); }},
      {"ToHitMod", [](const Destroyer& x) { return double(x.ToHitMod()); }},
      {"Speed", [](const Destroyer& x) { return double(x.Speed()); }},
      {"CritRate", [](const Destroyer& x) { return double(x.CritRate()); }},
      {"Dependance", [](const Destroyer& x) { return double(x.Dependance()); }},
      {"Tipe", [](const Destroyer& x) { return double(x.Tipe()); }},
      {"SubTipe", [](const Destroyer& x) { return double(x.SubTipe()); }},
      {"Flags", [](const Destroyer& x) { return double(x.Flags()); }},
      {"SaveAtr", [](const Destroyer& x) { return double(x.SaveAtr()); }},
      {"SaveValue", [](const Destroyer& x) { return double(x.SaveValue()); }},
      {"Slot(4)", [](const Destroyer& x) { return double(x.Slot(4).SpeedMod); }},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.what);
    const int bugs = BugLines();
    // Multipliers read as 0 here too, not as the neutral 1.0 of a new slot, so a wrong slot yields
    // no damage rather than a plausible figure.
    EXPECT_EQ(c.read(d), 0.0);
    EXPECT_EQ(BugLines(), bugs + 1);
  }

  // The out-parameter reads hand back 0, for a wrong slot and a wrong index.
  Integer lo = -1, hi = -1;
  Byte t = 9;
  d.Damage(0, lo, hi, t);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(t, 0);
  d.CW = 0;
  lo = hi = -1;
  t = 9;
  d.Damage(4, lo, hi, t);
  EXPECT_EQ(lo + hi + t, 0);
  Single mod = 1.0f;
  Integer val = 1;
  d.Bonus(31, mod, val);
  EXPECT_EQ(mod, 0.0f);
  EXPECT_EQ(val, 0);
  EXPECT_EQ(d.DT(4), 0);

  // A wrong slot rolls nothing, but draws as always.
  d.CW = 4;
  Integer arg = 7, pow = 7, h1 = 7, h2 = 7;
  const auto draws = g.rng.Draws();
  // Unlike Damage and Bonus, Effect leaves its outputs as they were on failure, so they stay at 7.
  EXPECT_FALSE(d.Effect(HitEffect::kNone, arg, pow, h1, h2));
  EXPECT_EQ(g.rng.Draws() - draws, 3u);
  EXPECT_EQ(arg, 7);

  const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
  // The report names the offending number, the valid range and the method, which is what the two
  // searches rely on.
  EXPECT_NE(log.find("|rBUG DETECTED!!! Оружие: слот 4 вне 0..3 (Clear)."), std::string::npos);
  EXPECT_NE(log.find("|rBUG DETECTED!!! Оружие: номер 31 вне 0..30 (SetBonus)."), std::string::npos);
}

}  // namespace
}  // namespace mv
