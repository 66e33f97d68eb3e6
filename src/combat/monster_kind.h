#pragma once
// The monster kind and unique records of Monsters.dat and Uniks.dat, with
// their byte layouts.  Arrays are indexed as the records number them: an
// array numbered from 1 keeps an unused element 0; Names is the exception,
// forms 1..5 at 0..4, since every reader asks for a form that way.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mv {

inline constexpr std::size_t kMonsterAttackSize = 72;
inline constexpr std::size_t kGearEntrySize = 13;
inline constexpr std::size_t kMonsterKindSize = 2282;
inline constexpr std::size_t kUniqueKindSize = 357;
inline constexpr int kMonsterKindCount = 108;
inline constexpr int kUniqueCount = 52;
inline constexpr int kMonsterNameForms = 5;
inline constexpr std::size_t kMonsterNameWidth = 30;
inline constexpr int kGearSlots = 20;
inline constexpr int kGearAlternatives = 5;

struct MonsterAttack {
  Byte Tipe = 0;  // 0 with SubTipe 0..3: a movement record
  Byte SubTipe = 0;
  Integer DMin = 0;
  Integer DMax = 0;
  Byte DType = 0;
  Integer ToHit = 0;
  Byte Weight = 0;  // 0 ends the kind's list of attacks
  Integer Speed = 0;
  Integer Cooldown = 0;
  Byte Range = 0;
  Integer CritRate = 0;
  Byte SaveAtr = 0;
  Integer SaveValue = 0;
  std::array<Byte, 3> HEff{};  // on-hit entries 0..2
  std::array<Byte, 3> HCh{};
  std::array<Integer, 3> H1{};
  std::array<Integer, 3> H2{};
  std::array<Integer, 3> HArg{};
  std::array<Integer, 3> HPow{};
  std::array<Byte, 3> CondCode{};  // choice conditions 1..3 at 0..2
  std::array<Byte, 3> CondTest{};
  std::array<Integer, 3> CondValue{};
  std::array<Integer, 3> CondBonus{};
  Long Flags = 0;

  friend bool operator==(const MonsterAttack&, const MonsterAttack&) = default;
};

struct GearEntry {
  Byte Chance = 0;  // percent
  Integer Kind = 0;  // a fixed item kind, or 0 for a random one by ClassCode
  Byte ClassCode = 0;
  Integer CountMin = 0;
  Integer CountMax = 0;
  Byte LevelMin = 0;
  Byte LevelMax = 0;
  Byte Prefix = 0;  // 255: rolled
  Byte Suffix = 0;
  Byte Material = 0;  // 0: the level's own

  friend bool operator==(const GearEntry&, const GearEntry&) = default;
};

struct MonsterKind {
  Integer Image = 0;
  Byte Gender = 0;  // 0 masculine, 1 feminine, 2 neuter, 3 plural
  Byte Level = 0;
  Byte Frequency = 0;
  // Nominative, accusative, dative, instrumental, and the form after
  // " верхом на "; trailing blanks removed.
  std::array<std::string, kMonsterNameForms> Names;
  Long ClassBits = 0;
  Long TraitBits = 0;
  std::array<Integer, 11> Res{};    // by damage type 1..10
  std::array<Integer, 7> ResSpc{};  // by special resistance 1..6
  Long XPValue = 0;
  std::array<Integer, 8> Atr{};  // by attribute 0..7
  std::array<MonsterAttack, 9> Attacks{};  // 1..8
  // (slot 1..20, alternative 1..5); the file keeps the slot fastest.
  std::array<std::array<GearEntry, kGearAlternatives + 1>, kGearSlots + 1> Equipment{};
  // (skill 1..13, row 1..4); the file keeps the skill fastest.
  std::array<std::array<Integer, 5>, 14> WeaponClassMods{};
  Integer HPBase = 0;
  Integer HPRandom = 0;
  Integer EvasionBase = 0;
  Integer EvasionRandom = 0;
  std::array<Single, 4> EvasionFactor{};  // 1 melee, 2 missiles, 3 rays
  Integer ToHitBase = 0;
  Integer ToHitRandom = 0;
  Integer SpeedBase = 0;
  Integer SpeedRandom = 0;
  Byte ArmourWord = 0;
  Integer MoveEC = 0;
  Integer Reserved = 0;  // not read; kept so that a record writes back as it was
  Integer Size = 0;
  Byte DefaultFraction = 0;
  Byte AltFractionChance = 0;
  Integer RegenRate = 0;
  Integer AltKind = 0;
  Integer FollowerKind = 0;
  Integer CritEV = 0;
  std::array<Integer, 13> Behaviour{};  // 0..12
  std::string TalkHandler;              // 12 characters, blank-padded as stored
  // The kind's picture as a rider, drawn above its mount's picture.
  Integer OverlayImage = 0;
  Integer MountKind = 0;

  friend bool operator==(const MonsterKind&, const MonsterKind&) = default;
};

struct UniqueKind {
  std::string Reserved1 = std::string(10, '\0');  // not read; the raw bytes
  std::string SectionKey;                          // trailing blanks removed
  Byte FirstVariant = 0;
  Byte VariantCount = 0;
  Integer BaseKind = 0;
  Byte Level = 0;
  Byte Weight = 0;
  Integer XPValue = 0;
  Integer Image = 0;
  Long Flags = 0;
  Long Reserved2 = 0;
  std::array<Integer, 26> Deltas{};  // 1..25
  std::array<Integer, 11> Res{};     // 1..10
  std::array<Integer, 11> ResSpc{};  // 1..10, only 1..6 read
  std::array<GearEntry, 11> Items{};  // 1..10
  MonsterAttack SpecialAttack;        // absent when its Tipe is 0
  Byte ReplaceAttack = 0;
  std::array<Byte, 2> HEff{};  // two extra on-hit effects, 0..1
  std::array<Byte, 2> HCh{};
  std::array<Integer, 2> H1{};
  std::array<Integer, 2> H2{};
  std::array<Integer, 2> HArg{};
  std::array<Integer, 2> HPow{};
  Long Reserved3 = 0;

  friend bool operator==(const UniqueKind&, const UniqueKind&) = default;
};

// The records as the files hold them.  A decoder takes exactly one record's
// bytes (a shorter view reads as zeros past its end).
MonsterAttack DecodeMonsterAttack(std::string_view record72);
std::string EncodeMonsterAttack(const MonsterAttack& a);
GearEntry DecodeGearEntry(std::string_view record13);
std::string EncodeGearEntry(const GearEntry& e);
MonsterKind DecodeMonsterKind(std::string_view record2282);
std::string EncodeMonsterKind(const MonsterKind& k);
UniqueKind DecodeUniqueKind(std::string_view record357);
std::string EncodeUniqueKind(const UniqueKind& u);

// Kinds indexed 1..108, filled at every game start; element 0 stands for
// "no kind", and a number outside the table reads as it.
struct MonsterKindTable {
  std::vector<MonsterKind> kinds = std::vector<MonsterKind>(1);
  const MonsterKind& operator[](int tip) const {
    static const MonsterKind none;
    return (tip > 0 && static_cast<std::size_t>(tip) < kinds.size()) ? kinds[static_cast<std::size_t>(tip)] : none;
  }
};

// Uniques indexed 1..52, the same way.
struct UniqueTable {
  std::vector<UniqueKind> uniques = std::vector<UniqueKind>(1);
  const UniqueKind& operator[](int n) const {
    static const UniqueKind none;
    return (n > 0 && static_cast<std::size_t>(n) < uniques.size()) ? uniques[static_cast<std::size_t>(n)] : none;
  }
};

}  // namespace mv
