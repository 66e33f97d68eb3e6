/*
 * Builds a new character's equipment, pack and money from one constant table, then draws the kind
 * stored in QuestState[13]. GiveStartKit walks the table twice, first for the character's class
 * and then for class 0, and RowApplies filters each row by race and by the weapon and missile
 * choices. MakeRow turns a matching row into money, an identified kind or a generated item. Pack
 * items and money reach the player at once, while equipment waits in a local array indexed by slot
 * and is put on after the last row.
 */
#include "core/start_kit.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "content/item_kinds.h"
#include "content/pile.h"
#include "core/game.h"
#include "core/items.h"
#include "core/new_character.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

// Races as bits of a row's mask.
constexpr Byte Race(int r) { return static_cast<Byte>(1u << r); }
// Bits 1 to 5 are set, which gives 62; bit 0 stays clear because races count from 1.
constexpr Byte kAllRaces = Race(1) | Race(2) | Race(3) | Race(4) | Race(5);
// Masks combine with &: AllBut(3) & AllBut(5) is 62 without 8 and 32, so 22, which is races 1, 2
// and 4.
constexpr Byte AllBut(int r) { return static_cast<Byte>(kAllRaces & ~Race(r)); }

// Where a row's result goes besides an equipment slot 1..15.
constexpr Integer kToPack = 0;
// The special destinations are zero or negative, so they cannot collide with a slot number.
// MakeRow must deal with the negative ones before it uses Slot as an array index.
constexpr Integer kToMoney = -1;
// A row that only marks its kind identified once the class's rows are done.
constexpr Integer kMarkIdentified = -2;

// How a row settles its kind when the number in the table is not the final one. Both book values
// read the missile choice, which for these rows selects a pair of magic schools.
enum class Special : Byte {
  None,
  DrawnRing,   // Kind + Int(LuckRnd × 4), identified before it is made
  FirstBook,   // the spell book of the pair's lower school
  SecondBook,  // and of the higher one
};

constexpr Byte kAnyChoice = 0;
// Means that the row leaves ValueB as GenItem made it. Zero cannot serve here, because the rows
// for kind 4 set ValueB to 0 on purpose.
constexpr Integer kNoValueB = -32768;
constexpr Byte kEverythingKnown = 31;

// One row of the kit, in the order the rows are made.  Class 0 rows are
// every class's, made after the class's own.  A count of -1 is the kind's
// own count range; CountRange above 0 adds Int(LuckRnd × CountRange).
struct KitRow {
  // Has no default of its own: a row that leaves it out gets 0 and so goes to every class.
  Byte Class;
  Byte Weapon = kAnyChoice;
  Byte Missile = kAnyChoice;
  Byte Races = kAllRaces;
  Integer Slot = kToPack;
  Integer Kind = 0;
  Byte Material = 0;
  Long Count = -1;
  // A row that sets this must also set Count, since a draw added to the default -1 would destroy
  // that marker. In a DrawnRing row it widens the choice of kind instead, and the count stays
  // fixed.
  Integer CountRange = 0;
  Byte Blessing = kUncursed;
  Byte Prefix = 0;
  Byte Suffix = 0;
  Integer Charges = 0;
  Integer ValueB = kNoValueB;
  Special How = Special::None;
};

constexpr Byte kRolled = kRolledAffix;

// Rows that can apply together never name the same equipment slot, because a later one would
// silently replace the earlier. For example, class 1 with weapon 2 has two rows for slot 6, split
// between race 5 and the rest. With race 5 that character gets kind 11 in slot 6, 25 in slot 7, 20
// in slot 3 and 113 in slot 1, then money, and from the class 0 rows two of kind 54 and one of
// kind 53.
constexpr KitRow kKit[] = {
    // The warrior.
    {.Class = 1, .Weapon = 1, .Slot = 6, .Kind = 72, .Material = 3},
    {.Class = 1, .Weapon = 1, .Slot = 7, .Kind = 125, .Material = 11},
    {.Class = 1, .Weapon = 2, .Races = AllBut(5), .Slot = 6, .Kind = 18, .Material = 3},
    {.Class = 1, .Weapon = 2, .Races = Race(5), .Slot = 6, .Kind = 11, .Material = 16},
    {.Class = 1, .Weapon = 2, .Slot = 7, .Kind = 25, .Material = 11},
    {.Class = 1, .Weapon = 3, .Slot = 6, .Kind = 60, .Material = 3},
    {.Class = 1, .Weapon = 3, .Slot = 7, .Kind = 125, .Material = 11},
    {.Class = 1, .Weapon = 4, .Slot = 6, .Kind = 85, .Material = 1},
    {.Class = 1, .Weapon = 4, .Slot = 7, .Kind = 25, .Material = 11},
    {.Class = 1, .Weapon = 5, .Slot = 6, .Kind = 7, .Material = 16, .ValueB = -3},
    {.Class = 1, .Weapon = 5, .Slot = 7, .Kind = 25, .Material = 11},
    {.Class = 1, .Races = AllBut(2), .Slot = 3, .Kind = 20, .Material = 3},
    {.Class = 1, .Races = Race(2), .Slot = 3, .Kind = 122, .Material = 13},
    {.Class = 1, .Slot = 1, .Kind = 113, .Material = 1},
    {.Class = 1, .Slot = kToMoney, .Count = 95, .CountRange = 35},

    // The archer.
    {.Class = 2, .Weapon = 1, .Races = AllBut(3), .Slot = 6, .Kind = 12, .Material = 1},
    {.Class = 2, .Weapon = 1, .Races = Race(3), .Slot = 6, .Kind = 67, .Material = 2},
    {.Class = 2, .Weapon = 2, .Slot = 6, .Kind = 68, .Material = 2},
    {.Class = 2, .Weapon = 3, .Slot = 6, .Kind = 58, .Material = 1},
    {.Class = 2, .Weapon = 4, .Slot = 6, .Kind = 4, .Material = 9, .ValueB = 0},
    {.Class = 2, .Missile = 1, .Slot = 13, .Kind = 96, .Material = 9},
    {.Class = 2, .Missile = 1, .Slot = 14, .Kind = 99, .Material = 3, .Count = 45, .CountRange = 30},
    {.Class = 2, .Missile = 1, .Slot = kToPack, .Kind = 99, .Material = 1, .Count = 35, .CountRange = 25},
    {.Class = 2, .Missile = 2, .Slot = 13, .Kind = 101, .Material = 1},
    {.Class = 2, .Missile = 2, .Slot = 14, .Kind = 104, .Material = 3, .Count = 35, .CountRange = 16},
    {.Class = 2, .Missile = 2, .Slot = kToPack, .Kind = 104, .Material = 1, .Count = 35, .CountRange = 22},
    {.Class = 2, .Missile = 3, .Slot = 13, .Kind = 109, .Material = 5},
    {.Class = 2, .Missile = 3, .Slot = 14, .Kind = 191, .Material = 3, .Count = 22, .CountRange = 14},
    {.Class = 2, .Slot = 3, .Kind = 111, .Material = 5},
    {.Class = 2, .Slot = 1, .Kind = 129, .Material = 5},
    {.Class = 2, .Slot = kToMoney, .Count = 105, .CountRange = 40},

    // The wanderer.
    {.Class = 3, .Weapon = 1, .Races = AllBut(3), .Slot = 6, .Kind = 32, .Material = 1},
    {.Class = 3, .Weapon = 1, .Races = Race(3), .Slot = 6, .Kind = 67, .Material = 1},
    {.Class = 3, .Weapon = 2, .Slot = 6, .Kind = 68, .Material = 1},
    {.Class = 3, .Weapon = 3, .Slot = 6, .Kind = 58, .Material = 1},
    {.Class = 3, .Weapon = 4, .Slot = 6, .Kind = 4, .Material = 11, .ValueB = 0},
    {.Class = 3, .Missile = 1, .Slot = 13, .Kind = 94, .Material = 9},
    {.Class = 3, .Missile = 1, .Slot = 14, .Kind = 99, .Material = 1, .Count = 30, .CountRange = 20},
    {.Class = 3, .Missile = 1, .Slot = kToPack, .Kind = 98, .Material = 9, .Count = 30, .CountRange = 20},
    {.Class = 3, .Missile = 2, .Slot = 13, .Kind = 100, .Material = 1},
    {.Class = 3, .Missile = 2, .Slot = 14, .Kind = 104, .Material = 1, .Count = 20, .CountRange = 14},
    {.Class = 3, .Missile = 2, .Slot = kToPack, .Kind = 104, .Material = 2, .Count = 32, .CountRange = 20},
    {.Class = 3, .Missile = 3, .Slot = 13, .Kind = 109, .Material = 5},
    {.Class = 3, .Missile = 3, .Slot = 14, .Kind = 188, .Material = 16, .Count = 17, .CountRange = 12},
    {.Class = 3, .Slot = 3, .Kind = 141, .Material = 5},
    {.Class = 3, .Slot = 1, .Kind = 129, .Material = 5},
    {.Class = 3, .Slot = kToMoney, .Count = 195, .CountRange = 67},
    {.Class = 3, .Kind = 49, .Count = 2, .CountRange = 3, .Blessing = kBlessed, .Prefix = kRolled, .Suffix = kRolled},
    {.Class = 3, .Kind = 30, .Count = 2, .Prefix = kRolled, .Suffix = kRolled},
    {.Class = 3, .Kind = 1, .Count = 3, .CountRange = 4, .Prefix = kRolled, .Suffix = kRolled},
    {.Class = 3, .Slot = 12, .Kind = 3, .Material = 12, .Count = 1, .Prefix = kRolled},
    {.Class = 3, .Kind = 78, .Prefix = kRolled, .Suffix = kRolled, .Charges = 8},
    {.Class = 3, .Slot = kMarkIdentified, .Kind = 49},
    {.Class = 3, .Slot = kMarkIdentified, .Kind = 30},
    {.Class = 3, .Slot = kMarkIdentified, .Kind = 78},

    // The barbarian.
    {.Class = 4, .Weapon = 1, .Slot = 6, .Kind = 73, .Material = 1},
    {.Class = 4, .Weapon = 2, .Slot = 6, .Kind = 69, .Material = 1},
    {.Class = 4, .Weapon = 3, .Slot = 6, .Kind = 201, .Material = 16, .ValueB = -6},
    {.Class = 4, .Slot = 3, .Kind = 234, .Material = 18},
    {.Class = 4, .Slot = kToMoney, .Count = 53, .CountRange = 28},
    {.Class = 4, .Kind = 164, .Count = 6, .CountRange = 5, .Prefix = kRolled, .Suffix = kRolled},
    {.Class = 4, .Slot = 14, .Kind = 190, .Material = 1, .Count = 5, .CountRange = 4, .Prefix = kRolled,
     .Suffix = kRolled},

    // The samurai.
    {.Class = 5, .Weapon = 1, .Slot = 6, .Kind = 212, .Material = 3},
    {.Class = 5, .Weapon = 2, .Slot = 6, .Kind = 214, .Material = 3},
    {.Class = 5, .Weapon = 3, .Slot = 6, .Kind = 226, .Material = 53},
    {.Class = 5, .Weapon = 3, .Slot = 7, .Kind = 226, .Material = 53},
    {.Class = 5, .Slot = 3, .Kind = 233, .Material = 7},
    {.Class = 5, .Slot = 4, .Kind = 232, .Material = 8},
    {.Class = 5, .Slot = kToMoney, .Count = 38, .CountRange = 22},

    // The sorcerer.
    {.Class = 6, .Weapon = 1, .Slot = 6, .Kind = 21, .Material = 11},
    {.Class = 6, .Weapon = 2, .Slot = 6, .Kind = 75, .Material = 20},
    {.Class = 6, .Slot = 3, .Kind = 242, .Material = 36},
    {.Class = 6, .Slot = 8, .Kind = 174, .Count = 1, .CountRange = 4, .Prefix = kRolled, .Suffix = kRolled,
     .How = Special::DrawnRing},
    {.Class = 6, .Count = 1, .Prefix = kRolled, .Suffix = kRolled, .How = Special::FirstBook},
    {.Class = 6, .Count = 1, .Prefix = kRolled, .Suffix = kRolled, .How = Special::SecondBook},
    {.Class = 6, .Slot = kToMoney, .Count = 107, .CountRange = 40},

    // Every race's food and drink.
    {.Class = 0, .Races = Race(3) | Race(5), .Kind = 54, .Count = 2, .Prefix = kRolled, .Suffix = kRolled},
    {.Class = 0, .Races = AllBut(3) & AllBut(5), .Kind = 28, .Count = 2, .Prefix = kRolled, .Suffix = kRolled},
    {.Class = 0, .Races = Race(5), .Kind = 53, .Count = 1, .Prefix = kRolled, .Suffix = kRolled},
};

// The spell book of a magic school.
constexpr Integer BookOf(Byte school) { return static_cast<Integer>(264 + 2 * (school - 26)); }

// The class must match exactly, so class 0 rows are found only when 0 is passed as cls. The race
// must be valid, as it is used as a shift count.
bool RowApplies(const KitRow& r, int cls, int race, Byte weapon, Byte missile) {
  if (r.Class != cls) return false;
  if ((r.Races & Race(race)) == 0) return false;
  if (r.Weapon != kAnyChoice && r.Weapon != weapon) return false;
  if (r.Missile != kAnyChoice && r.Missile != missile) return false;
  return true;
}

// Scales a luck roll to a whole number, rounding down: a roll of 0.5 with range 35 gives 17, so a
// money row with Count 95 comes to 112.
Integer Draw(Game& g, Integer range) {
  return static_cast<Integer>(std::floor(double{LuckRnd(g, 0)} * range));
}

// Carries out one row that has already passed RowApplies. The two destinations that produce no
// item return early, so their rows never reach GenItem.
void MakeRow(Game& g, const KitRow& r, Byte missile, std::array<ItemRecord, kEquipSlots + 1>& kit) {
  PlayerData& p = g.player;
  if (r.Slot == kMarkIdentified) {
    // Changes the shared kind table and not an item, which is why such a row needs only a kind.
    g.items.ItemKindTable[static_cast<std::size_t>(r.Kind)].Identified = 1;
    return;
  }
  if (r.Slot == kToMoney) {
    p.Money(r.Count + Draw(g, r.CountRange));
    return;
  }
  Integer kind = r.Kind;
  Long count = r.Count;
  switch (r.How) {
    case Special::DrawnRing:
      // With Kind 174 and CountRange 4, a roll of 0.6 gives 174 + 2 = 176. Only the kind drawn is
      // marked identified, not the others in the range.
      kind = static_cast<Integer>(r.Kind + Draw(g, r.CountRange));
      g.items.ItemKindTable[static_cast<std::size_t>(kind)].Identified = 1;
      break;
    case Special::FirstBook:
      // The row's own Kind is 0 and is replaced here. BookOf steps by two for each school from 26
      // up, so school 28 gives 264 + 4 = 268.
      kind = BookOf(MagicPair(missile).First);
      break;
    case Special::SecondBook:
      kind = BookOf(MagicPair(missile).Second);
      break;
    case Special::None:
      // A fixed count skips the roll altogether, and a count of -1 passes through to GenItem
      // unchanged.
      if (r.CountRange > 0) count += Draw(g, r.CountRange);
      break;
  }
  ItemRecord it = GenItem(g, kind, r.Blessing, count, r.Material, kEverythingKnown, r.Charges, r.Prefix, r.Suffix, 0);
  // Must follow GenItem, so that the row's value replaces the one the new item came with.
  if (r.ValueB != kNoValueB) it.ValueB = r.ValueB;
  if (r.Slot == kToPack) {
    p.Pack.AddItem(g, it, kMainPile);
  } else {
    // Only stored for now; GiveStartKit equips it once all rows are done.
    kit[static_cast<std::size_t>(r.Slot)] = it;
  }
}

}  // namespace

void GiveStartKit(Game& g) {
  PlayerData& p = g.player;
  const int cls = p.Class;
  const int race = p.Race;
  // Leaves everything untouched, QuestState[13] included, for a class or race out of range. The
  // rest relies on this: class 0 would receive the shared rows twice, and the race goes into a bit
  // shift.
  if (cls < 1 || cls > kClassCount || race < 1 || race > kRaceCount) return;
  // Rows are matched against these effective choices for the class, not against the raw settings.
  const Byte weapon = EffectiveWeaponChoice(cls, g.settings.WeaponChoice);
  const Byte missile = EffectiveMissileChoice(cls, g.settings.MissileChoice);

  // One element more than there are slots, so that a slot number is its own index; element 0 is
  // never filled, as slot 0 means the pack.
  std::array<ItemRecord, kEquipSlots + 1> kit{};
  // The class's own rows come first, so the shared food and drink enter the pack after its items.
  for (const int owner : {cls, 0})
    for (const KitRow& r : kKit)
      if (RowApplies(r, owner, race, weapon, missile)) MakeRow(g, r, missile, kit);

  // Kind 0 marks a slot that no row filled; SetEquip is not called for it.
  for (int slot = 1; slot <= kEquipSlots; ++slot)
    if (kit[static_cast<std::size_t>(slot)].Kind != 0) p.SetEquip(slot, kit[static_cast<std::size_t>(slot)]);

  // Kinds 205 and 206 are candidates for every race, so the list is never empty. Race 4 goes
  // without 82 and race 2 without 207, which leaves them three candidates where the other races
  // have four.
  IntList candidates;
  candidates.Append(205);
  candidates.Append(206);
  if (race != 4) candidates.Append(82);
  if (race != 2) candidates.Append(207);
  g.core.QuestState[13] = WeightedPick(g, candidates, g.points.NoWeights, 0);
}

}  // namespace mv
