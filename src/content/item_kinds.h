#pragma once
// Item kinds: the 283 records of Items.dat, with the per-game state kept
// beside them (whether the player knows the kind, and the random look that
// potions, scrolls, amulets, rings and wands have in this game).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr int kItemKindCount = 283;
inline constexpr std::size_t kItemKindRecordSize = 400;
inline constexpr int kAppearanceCount = 50;  // appearances in each pool

// Item classes.
inline constexpr Byte kClassWeapon = 0;
inline constexpr Byte kClassArmour = 1;
inline constexpr Byte kClassMisc = 2;
inline constexpr Byte kClassJewel = 3;  // rings and amulets
inline constexpr Byte kClassPotion = 4;
inline constexpr Byte kClassScroll = 5;
inline constexpr Byte kClassBook = 6;
inline constexpr Byte kClassWand = 7;
inline constexpr Byte kClassFood = 8;
inline constexpr Byte kClassAmmo = 9;

// Launcher kinds in Skill.
inline constexpr Byte kLauncherBow = 9;
inline constexpr Byte kLauncherCrossbow = 10;
inline constexpr Byte kLauncherSling = 11;
inline constexpr Byte kLauncherThrown = 12;

// Slots that tell amulets from rings.
inline constexpr Byte kSlotAmulet = 2;
inline constexpr Byte kSlotRing = 8;
inline constexpr Byte kSlotLauncher = 13;

// ItemKindFlag bits.
inline constexpr Long kKindNoPrefix = 0x1;
inline constexpr Long kKindNoSuffix = 0x2;
inline constexpr Long kKindHideDefaultMaterial = 0x4;
inline constexpr Long kKindNoMaterialHint = 0x8;
inline constexpr Long kKindRegenMask = 0x30;
inline constexpr Long kKindSelfCursing = 0x40;
inline constexpr Long kKindNoTeleport = 0x80;
inline constexpr Long kKindRepelSummoned = 0x100;
inline constexpr Long kKindDamageReduce1 = 0x200;
inline constexpr Long kKindDamageReduce2 = 0x400;
inline constexpr Long kKindCharged = 0x800;
inline constexpr Long kKindDrainLife = 0x1000;
inline constexpr Long kKindNoMaterialRes = 0x2000;
inline constexpr Long kKindIdentifyByFiring = 0x4000;
inline constexpr Long kKindExperienceMask = 0x18000;
inline constexpr Long kKindArtefact = 0x20000;
inline constexpr Long kKindInvertedBlessing = 0x40000;
inline constexpr Long kKindCritBonus = 0x80000;
inline constexpr Long kKindMissileGuardMask = 0x300000;
inline constexpr Long kKindLowResale = 0x400000;
inline constexpr Long kKindSpecial = 0x800000;

struct ItemKind {
  Byte ItemClass = 0;
  Integer Tile = 0;
  Integer UnidTile = 0;
  Byte Identified = 0;
  Byte Appearance = 0;
  Integer Weight = 0;
  Byte NounGender = 0;
  Integer Speed = 0;
  Long Price = 0;
  Byte Level = 0;
  Byte Frequency = 0;
  Byte Skill = 0;
  Byte WeightGrade = 0;
  std::string Name1;        // at most 30 characters
  std::string Name5;        // 30
  std::string Name2;        // 30
  std::string MessageName;  // 20
  std::string UnidName1;    // 30
  std::string UnidName5;    // 30
  std::string UnidName2;    // 30
  std::array<Byte, 3> BlessingWeights{};  // cursed, uncursed, blessed
  Byte DefaultMaterial = 0;
  Byte MaterialMin = 0;
  Byte MaterialMax = 0;
  std::string UseHandler;  // 12 characters, blank-padded
  std::array<Integer, 4> DMin{};
  std::array<Integer, 4> DMax{};
  std::array<Byte, 4> DType{};
  Integer EvasionMin = 0;
  Integer EvasionMax = 0;
  Integer CritEvasion = 0;
  std::array<Integer, 11> Res{};     // by damage type 1..10, element 0 unused
  std::array<Integer, 7> ResSpc{};   // 1..6, element 0 unused
  Byte Slot = 0;
  Integer ChargeMin = 0;
  Integer ChargeMax = 0;
  std::array<Integer, 8> AtrBonus{};  // by AtrID 0..7
  Integer LuckBonus = 0;
  Integer HPBonus = 0;
  Integer ManaBonus = 0;
  Long Flags = 0;
  std::array<Byte, 5> SpecCode{};     // 1..4, element 0 unused
  std::array<Single, 5> SpecValue{};  // 1..4
  std::array<Integer, 5> SpecAdd{};   // 1..4
  Integer CountMin = 0;
  Integer CountMax = 0;
  Byte RecoveryValue = 0;
  Single StrengthFactor = 0.0f;
  Byte HitEffect = 0;
  Byte HitChance = 0;
  Integer HitH1 = 0;
  Integer HitH2 = 0;
  Integer HitArg = 0;
  Integer HitPow = 0;
  Integer EvasionPenalty = 0;
  Integer SpellFailure = 0;
  Integer ReqAttr1 = 0;
  Integer ReqAttr2 = 0;
  Integer DisguiseKind = 0;
  Byte TechniqueValue = 0;

  friend bool operator==(const ItemKind&, const ItemKind&) = default;
};

// One 400-byte record of Items.dat; the reserved bytes are written as zeros.
ItemKind DecodeItemKind(std::string_view record400);
std::string EncodeItemKind(const ItemKind& k);

// Indexed 1..283; element 0 is unused.
using ItemKindTableT = std::array<ItemKind, kItemKindCount + 1>;

// The appearance pools.
enum class AppearancePool : Byte { None = 0, Potion, Scroll, Amulet, Ring, Wand };
// The pool of a kind, by its number; None for the kinds without one.
AppearancePool PoolOfKind(int kind);

struct ItemsState {
  ItemKindTableT ItemKindTable{};
  // Scratch copy of the kind GenItem, ItemTitle and the affix roll worked on
  // last; some callers read it afterwards.
  ItemKind WorkKind;
  // The weight of the book class in random item draws, set with the
  // character and kept in the player's record.
  Byte BookClassWeight = 0;
  // Affixes drawn by the last affix roll.
  Byte RolledPrefix = 0;
  Byte RolledSuffix = 0;
  // The items the commands and screens hand each other.
  ItemRecord CurItem;
  ItemRecord OtherItem;
  ItemRecord ShownItem;

  // ---- The use verbs' state ----
  // A dip runs in two choices: the items to wet, then the potion.  Between
  // them OtherItem holds the wetted items (their Count the wetted number),
  // DipRest the dry rest of their stack (EmptyItem when all are wetted),
  // DipPlace where they came from (a pack slot, or the equipment slot when
  // DipSource is 10, the equipment view; else DipSource is 0).
  ItemRecord DipRest;
  ItemRecord EmptyItem;  // every field 0
  Integer DipPlace = 0;
  Byte DipSource = 0;
  // The wetted items' title as the dip printed it; the potions' dip lines
  // reuse it.
  std::string DipTitle;
  // The eating times a food's effect sets (0 when it sets none); the eat
  // verb spends both and sets them back to 0.
  Integer EatTime1 = 0;
  Integer EatTime2 = 0;

  // ---- A wand breaking in the pack ----
  // The pack slot of the wand in OtherItem that the shaking scroll or the
  // recharging spell broke; its explosion takes one item from there.
  Integer AuxItemPos = 0;

  // The kind by number; a number out of 1..283 gives an empty kind, so a bad
  // number never reads outside the table.
  const ItemKind& Kind(int k) const;
};

// Reads Items.dat from the game folder into the table and draws this game's
// appearances.  A missing or short file gets a message box and returns false,
// the table left as it was.
bool LoadItemKinds(Game& g);

// Draws the appearances of the 80 kinds (80 draws in ascending kind number)
// and sets their unidentified names and tiles.
void DrawAppearances(Game& g);
// Sets the unidentified names and tiles of kind k from its Appearance, by the
// pool its class and slot say (what a loaded game does).  Kinds without an
// appearance are left alone.
void ApplyAppearance(Game& g, int k);

}  // namespace mv
