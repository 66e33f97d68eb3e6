#pragma once
// One item: a small value record that names its kind and carries what differs
// between two items of that kind.  The factory, the display name with its
// Russian grammar, the price and the stacking and ammunition tests live here.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;
class BinReader;
class BinWriter;

// Known bits of an item.
inline constexpr Byte kKnowKind = 1;
inline constexpr Byte kKnowMaterial = 2;
inline constexpr Byte kKnowAffixes = 4;
inline constexpr Byte kKnowCharges = 8;
inline constexpr Byte kKnowBlessing = 16;

// StatusBits of an item.
inline constexpr Integer kItemUnpaid = 1;
inline constexpr Integer kItemRecharged = 2;

// Blessing values.
inline constexpr Byte kCursed = 0;
inline constexpr Byte kUncursed = 1;
inline constexpr Byte kBlessed = 2;
// GenItem's Blessing argument that rolls the blessing.
inline constexpr Byte kRollBlessing = 6;
// GenItem's Prefix/Suffix argument that takes the rolled affix.
inline constexpr Byte kRolledAffix = 255;

// The kind that is named without its record (a bottle of water).
inline constexpr Integer kWaterKind = 66;

struct ItemRecord {
  Integer Kind = 0;  // 1..283; 0 an empty record
  Byte Blessing = 0;
  Long Count = 0;
  Byte Material = 0;
  Byte Prefix = 0;
  Byte Suffix = 0;
  Integer Charges = 0;
  Integer ValueB = 0;  // to-hit bonus
  Integer ValueC = 0;  // evasion bonus
  Byte Known = 0;
  Integer StatusBits = 0;
  Integer Extra = 0;

  friend bool operator==(const ItemRecord&, const ItemRecord&) = default;
};

// The record as the save and level files hold it.
inline constexpr std::size_t kItemRecordSize = 21;
void WriteItemRecord(BinWriter& w, const ItemRecord& it);
// Reads 21 bytes.  A kind outside 0..283, or a material or affix out of its
// table on a non-empty record, marks the reader failed (the record is not to
// be used); an empty record (kind 0) is taken as it is.
ItemRecord ReadItemRecord(BinReader& r);
// The range check on its own.
bool ItemRecordInRange(const ItemRecord& it);

ItemRecord GenItem(Game& g, Integer Kind, Byte Blessing, Long Count, Integer Material, Byte Known,
                   Integer Charges, Byte Prefix, Byte Suffix, Integer StatusBits);
std::string ItemTitle(Game& g, const ItemRecord& Item);
Long ItemPrice(Game& g, const ItemRecord& Item);
// True when B may absorb A as one stack.
bool CanStack(const Game& g, const ItemRecord& A, const ItemRecord& B);
// True when two kinds belong to the same launcher kind.
bool AmmoMatch(const Game& g, Integer KindA, Integer KindB);

}  // namespace mv
