#pragma once
// Monster kinds and uniques as the rest of the game reads them.  The full
// records come with the monster tables; this holds the fields the game
// already reads, with the records' names and types.
#include <array>
#include <string>
#include <vector>

#include "platform/types.h"

namespace mv {

// One attack of a kind or a unique.
struct MonsterAttack {
  Byte Tipe = 0;  // 1 melee, 2 natural or missile, 3 spell, 4 summoning; 0 no attack
  Byte SubTipe = 0;
  Integer DMin = 0;
  Integer DMax = 0;
  Byte DType = 0;
  Integer ToHit = 0;
  Byte Weight = 0;
  Integer Speed = 0;
  Integer Cooldown = 0;
  Byte Range = 0;
  Integer CritRate = 0;
  Byte SaveAtr = 0;
  Integer SaveValue = 0;
  std::array<Byte, 3> HEff{};
  std::array<Byte, 3> HCh{};
  std::array<Integer, 3> H1{};
  std::array<Integer, 3> H2{};
  std::array<Integer, 3> HArg{};
  std::array<Integer, 3> HPow{};
  std::array<Byte, 3> CondCode{};
  std::array<Byte, 3> CondTest{};
  std::array<Integer, 3> CondValue{};
  std::array<Integer, 3> CondBonus{};
  Long Flags = 0;
};

struct MonsterKind {
  // Name forms 1..5 at index 0..4: the four cases (nominative, accusative,
  // dative, instrumental) and the form said after " верхом на ".
  std::array<std::string, 5> Names;
  Byte Gender = 0;  // 0 masculine, 1 feminine, 2 neuter, 3 plural
  Integer Size = 3;
  Long ClassBits = 0;
  Long TraitBits = 0;
  Long XPValue = 0;  // what the player gains for a kill
  std::array<MonsterAttack, 8> Attacks{};  // attacks 1..8 at index 0..7
  // WeaponClassMods(skill 1..13, row 1..4) at [skill - 1][row - 1].
  std::array<std::array<Integer, 4>, 13> WeaponClassMods{};
  // The kind's picture as a rider, drawn above its mount's picture.
  Integer OverlayImage = 0;
};

struct UniqueKind {
  Integer BaseKind = 0;
  Long Flags = 0;  // 1: the full name is "unique, kind"; else "kind unique"
  MonsterAttack SpecialAttack;
  Byte ReplaceAttack = 0;  // the kind attack 1..8 the special attack replaces
};

// Kinds indexed 1..108; element 0 stands for "no kind".
struct MonsterKindTable {
  std::vector<MonsterKind> kinds = std::vector<MonsterKind>(1);
  const MonsterKind& operator[](int tip) const {
    static const MonsterKind none;
    return (tip > 0 && static_cast<std::size_t>(tip) < kinds.size()) ? kinds[static_cast<std::size_t>(tip)] : none;
  }
};

// Uniques indexed 1..52; element 0 stands for "no unique".
struct UniqueTable {
  std::vector<UniqueKind> uniques = std::vector<UniqueKind>(1);
  const UniqueKind& operator[](int tip) const {
    static const UniqueKind none;
    return (tip > 0 && static_cast<std::size_t>(tip) < uniques.size()) ? uniques[static_cast<std::size_t>(tip)] : none;
  }
};

// The kind's attack n (1..8); an empty record outside.
inline const MonsterAttack& KindAttack(const MonsterKind& k, int n) {
  static const MonsterAttack none;
  return (n >= 1 && n <= 8) ? k.Attacks[static_cast<std::size_t>(n - 1)] : none;
}
// WeaponClassMods(skill, row); 0 outside 1..13 x 1..4.
inline Integer WeaponClassMod(const MonsterKind& k, int skill, int row) {
  if (skill < 1 || skill > 13 || row < 1 || row > 4) return 0;
  return k.WeaponClassMods[static_cast<std::size_t>(skill - 1)][static_cast<std::size_t>(row - 1)];
}

}  // namespace mv
