#pragma once
// The attack object.  Every attacker owns one: the player (4 slots: right
// hand, left hand, launcher, and slot 3 for kicks, shield bashes and the fire
// aura), every monster (3 slots) and the trap mechanism (1 slot).  The
// per-slot members work on the slot CW names; the owner chooses a slot, fills
// it and delivers the attack, and hears of the outcome through the five
// callbacks it sets.
//
// A CW or index outside its array is a bug in the caller: the member prints
// the red bug line, writes nothing and reads 0.
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;
class BinReader;
class BinWriter;

// Why an attack failed: the Flags argument of Miss.
namespace MissCode {
inline constexpr Long kEvaded = 0;
inline constexpr Long kRepelled = 1;  // the player's protection from summoned creatures
inline constexpr Long kSaved = 2;     // avoided by a saving throw
inline constexpr Long kImmune = 4;
}  // namespace MissCode

// The bits of Hit's f.
namespace HitFlags {
inline constexpr Long kCritical = 1;        // or the double-damage effect fired
inline constexpr Long kArmourIgnored = 2;   // weak spot, or on-hit effect 1
inline constexpr Long kBlocked = 4;         // by a shield; damage 0
inline constexpr Long kTrait128 = 8;        // the target monster's kind has trait bit 128
inline constexpr Long kPartialSave = 16;    // the target made a partial saving throw
inline constexpr Long kParried = 32;        // by the player; damage 0
}  // namespace HitFlags

// The bits of a slot's Flags.
namespace WeaponFlags {
inline constexpr Long kSaveHalves = 1;       // a made saving throw halves the damage
inline constexpr Long kSaveQuarters = 2;     // ... quarters it (with kSaveHalves: one eighth)
inline constexpr Long kNoAfterEffects = 4;   // none after a partially saved attack
inline constexpr Long kResistHalf = 8;       // the target's resistance counts half
inline constexpr Long kResistThird = 16;     // ... a third
inline constexpr Long kResistDouble = 32;    // ... double
inline constexpr Long kOnlySummoned = 64;    // only targets under the summon timer can be hit
inline constexpr Long kOnlyClass8 = 128;     // only kinds whose creature-class bits hold 8
inline constexpr Long kOnlyClass4 = 256;     // only kinds whose creature-class bits hold 4
inline constexpr Long kParryable = 512;      // the player, as target, may parry
}  // namespace WeaponFlags

// The bits of Strike's Fl (deliveries pass their own on unchanged).
namespace StrikeFlags {
inline constexpr Long kElementTexts = 1;   // a resistance text for every elemental component
inline constexpr Long kMissile = 2;        // missile evasion; the player's moving-target talent and repel
inline constexpr Long kUnblockable = 4;    // no shield can block it
inline constexpr Long kCannotMiss = 8;     // no evasion roll; a rider and its mount both struck
inline constexpr Long kAlwaysAfter = 16;   // after-effects even when no damage got through
inline constexpr Long kRay = 32;           // ray evasion; a rider and its mount both struck
inline constexpr Long kNoDeathText = 64;   // no sudden-death text
}  // namespace StrikeFlags

// On-hit effect ids (a slot's HEff entries) that a strike asks for.
namespace HitEffect {
inline constexpr Byte kNone = 0;
inline constexpr Byte kArmour = 1;       // armour lowered or ignored
inline constexpr Byte kDoubleDamage = 2;
inline constexpr Byte kInstantDeath = 3;
inline constexpr Byte kElemental = 4;    // extra damage: HArg its damage type, H1..H2 its range
inline constexpr Byte kDrainAtr = 5;     // of the player; HArg the attribute
inline constexpr Byte kDrainHPMax = 6;   // of the player
inline constexpr Byte kDrainXP = 8;      // of the player
inline constexpr Byte kFirstStatus = 11; // 11..25: a status effect applied to the target
inline constexpr Byte kPoison = 15;      // also raises Poison
inline constexpr Byte kLastStatus = 25;
}  // namespace HitEffect

// One weapon slot, every field as stored.  A slot built by Weapons: all 0,
// but the three multipliers 1.0 (AttackCost stays 0 until Clear or Speed).
struct WeaponSlot {
  static constexpr int kComponents = 4;   // damage components: 0 main, 1..3 extra
  static constexpr int kBonuses = 31;     // creature-class bits 0..30
  static constexpr int kEntries = 3;      // on-hit entries

  std::array<Integer, kComponents> DMin{};
  std::array<Integer, kComponents> DMax{};
  std::array<Integer, kComponents> DType{};  // a DamageType code, 0..10
  Single DmgMod = 1.0f;
  Integer ExtraDmg = 0;
  std::array<Single, kBonuses> BonusMod{};
  std::array<Integer, kBonuses> BonusVal{};
  std::array<Byte, kEntries> HEff{};
  std::array<Byte, kEntries> HCh{};  // chance in steps of 0.5 % (200: always)
  std::array<Integer, kEntries> H1{};
  std::array<Integer, kEntries> H2{};
  std::array<Integer, kEntries> HArg{};
  std::array<Integer, kEntries> HPow{};
  Integer ToHitNat = 0;
  Integer ToHitAdd = 0;
  Single ToHitMod = 1.0f;
  Integer AttackCost = 0;
  Single SpeedMod = 1.0f;
  Integer CritRate = 0;
  Byte Dependance = 0;  // 0 nothing of the owner, 1 its to-hit and worn items, 2 also its weapon
  Byte Tipe = 0;
  Byte SubTipe = 0;
  Byte SaveAtr = 0;     // AtrID the target saves with
  Byte SaveValue = 0;   // 0: no saving throw
  Long Flags = 0;       // WeaponFlags

  bool operator==(const WeaponSlot&) const = default;
};

class Destroyer {
 public:
  // The record: one byte of Summoned, then 277 bytes a slot.
  static constexpr std::size_t kRecordHeaderBytes = 1;
  static constexpr std::size_t kRecordSlotBytes = 277;
  static constexpr std::size_t RecordSize(std::size_t slots) {
    return kRecordHeaderBytes + kRecordSlotBytes * slots;
  }

  // One slot, as after Weapons(1).  The game is where the draws and the bug
  // lines go; the object keeps a reference to it.
  explicit Destroyer(Game& game);

  // Public variables.
  Byte CW = 0;        // the current slot
  Byte Summoned = 0;  // 1: the attacker is a summoned creature

  // Events, in the order owners bind them.  Unset ones are not raised.
  std::function<void(Integer i, Byte Tip, Byte SubTip, Long Flags)> Miss;  // Flags: MissCode
  std::function<void(Integer i, Byte Tip, Byte SubTip, Integer Damage, Long f)> Hit;  // f: HitFlags
  std::function<void(Integer i, Byte Tip, Byte SubTip)> Kill;  // before the hit points change
  std::function<void(Integer X, Integer Y)> AtkEnd;            // where a missile or beam ended
  std::function<void(Integer i)> Poison;

  // Slot count and reset.  Weapons(n) makes n fresh slots (at least 1) and
  // sets Summoned to 0; CW stays.  Clear resets slot CW (AttackCost 1000).
  void Weapons(Byte NewVal);
  Byte Weapons() const;
  void Clear();

  // Accessors of slot CW.  "Adds" setters take a delta.
  void SetDamage(Integer Index, Integer DMin, Integer DMax, Byte DType);  // assigns
  // Component 0 comes back through ExtraDmg and DmgMod; 1..3 raw.
  void Damage(Byte Index, Integer& DMin, Integer& DMax, Byte& DType) const;
  Byte DT(Byte Index) const;
  void DmgMod(Single NewVal);  // assigns, rounded to 3 decimals
  Single DmgMod() const;
  Integer ExtraDmg() const;
  void ExtraDmg(Integer Delta);  // adds
  void SetBonus(Integer Index, Single ModDelta, Integer ValDelta);  // adds
  void Bonus(Byte Index, Single& DMod, Integer& DVal) const;
  void SetEffect(Byte Index, Byte HEff, Byte HCh, Integer HArg, Integer HPow, Integer H1, Integer H2);
  void SavingThrow(Byte Atr, Byte Value);  // assigns
  // Rolls the three on-hit entries (always three draws); the last entry of
  // id HEff that fires gives the outputs, which stay as they were when none
  // fires.  True when one fired.
  bool Effect(Byte HEff, Integer& HArg, Integer& HPow, Integer& H1, Integer& H2);
  Integer ToHitNat() const;
  void ToHitNat(Integer NewVal);  // assigns
  Integer ToHit() const;          // never below 0
  void ToHit(Integer Delta);      // adds to the bonus
  Single ToHitMod() const;
  void ToHitMod(Single Mnozh);    // multiplies
  // Assigns: for an owner putting back the exact value it had before its own
  // factors, which dividing them out again in Single would not give.
  void RestoreToHitMod(Single Value);
  Integer Speed() const;          // the energy one attack costs
  void Speed(Integer NewVal);     // assigns AttackCost
  void SpeedMod(Single NewVal);   // assigns
  Integer CritRate() const;
  void CritRate(Integer Delta);   // adds
  Byte Dependance() const;
  void Dependance(Byte KORO);
  Byte Tipe() const;
  void Tipe(Byte Value);
  Byte SubTipe() const;
  void SubTipe(Byte Value);
  Long Flags() const;
  void Flags(Long Value);

  // The attack's saving throw, for the strike.
  Byte SaveAtr() const;
  Byte SaveValue() const;
  // Every stored field of a slot, for reading; a slot outside the array reads
  // as all 0 (with the bug line).
  const WeaponSlot& Slot(Byte Index) const;

  // The record, written into the owner's record (player, monster).  Load
  // reads into the slots the object already has; a record cut short or with
  // a damage type outside 0..10 is refused: false, the object as it was.
  // CW, SaveAtr and SaveValue are not stored.
  void Save(BinWriter& w) const;
  bool Load(BinReader& r);

  // Resolves one attack of slot CW against creature i (an occupant code:
  // -1 the player, 1..120 a monster, combined codes strike both); Fl is a
  // StrikeFlags set.  CW is the strike's slot again when it returns.
  void Strike(Integer i, Long Fl);

  // Delivery: strikes every creature in the disk of radius R around
  // (X1, Y1), the centre left out when CutCenter is not 0; Wait not 0 pauses
  // on the drawn area.
  void AreaStrike(Integer X1, Integer Y1, Integer R, Long Fl, Integer CutCenter, Integer Wait);
  // A missile from the attacker's cell (X1, Y1) through (X2, Y2) for R cells:
  // it strikes the first creature it hits and raises AtkEnd where it ended.
  void Shoot(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R, Long Fl);
  // A straight beam that strikes every creature on its line; AtkEnd at its end.
  void Ray(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R, Long Fl);
  // A beam that bounces off walls, in up to six segments; no AtkEnd.
  void Ray2(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R, Long Fl);

  // Set by the owner: false once it is dead.  An owner killed during its own
  // attack hears nothing more of it (its handlers would read a freed slot),
  // and its strikes and deliveries reach nobody more.  Unset: the owner lives.
  std::function<bool()> OwnerAlive;
  // Set by the owner: called at the start of every strike on the player,
  // while the owner still lives; what it returns records the player's death
  // by this attack (the cause and the killer's name).  Run in place of Kill
  // when the owner died during the strike that then kills the player.
  std::function<std::function<void()>()> PlayerDeathRecord;
  // When set, the deliveries call it in place of Strike, so the attack
  // choice's tests see who would be struck, from which slot and how.
  std::function<void(Integer i, Long Fl)> StrikeHook;

 private:
  // Slot CW, or nullptr (and the bug line) when CW is outside the slots.
  WeaponSlot* Current(const char* member);
  const WeaponSlot* Current(const char* member) const;
  // One strike without the nesting guard: combined codes and mounts.
  void StrikeOne(Integer i, Long Fl, Byte slot);
  // Index within 0..count - 1, else the bug line.
  bool InRange(long Index, int count, const char* member) const;
  // The deliveries' helpers: the owner still alive; one strike from slot,
  // with CW put back to it afterwards whatever a handler moved.
  bool OwnerLives() const;
  void StrikeFromSlot(Byte slot, Integer i, Long Fl);

  Game* game_;
  std::vector<WeaponSlot> slots_;
};

}  // namespace mv
