/*
 * Turns one item kind into its fixed-width binary record and back, and tells which appearance pool
 * a kind number belongs to. DecodeItemKind and EncodeItemKind walk the same fields in the same
 * order with the same widths, so position alone says which bytes belong to which field, and a
 * change to one must be made in the other. Index ranges go through the four small array helpers,
 * while the pool lookup is a separate search of constant lists. Nothing here keeps state between
 * calls.
 */
#include "content/item_kinds.h"

// The Items.dat record and the appearance lists: what the game and the
// content validator share, so nothing here may need the game object.
#include <algorithm>
#include <iterator>

#include "content/records.h"
#include "platform/binio.h"

namespace mv {

namespace {

// Both ends of the range are included, so 0..2 reads three bytes. Nothing checks `to` against N:
// the caller must keep it below the array's size.
template <std::size_t N, class T>
void ReadBytes(BinReader& r, std::array<T, N>& a, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i <= to; ++i) a[i] = r.ReadByte();
}
// The 1-based arrays rely on `from`: Res with 1..10 takes ten Integers, 20 bytes, and element 0 is
// neither in the record nor touched.
template <std::size_t N>
void ReadIntegers(BinReader& r, std::array<Integer, N>& a, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i <= to; ++i) a[i] = r.ReadInteger();
}
// Takes the same inclusive bounds as ReadBytes; a field must be given the same pair in both
// directions or what follows it shifts.
template <std::size_t N, class T>
void WriteBytes(BinWriter& w, const std::array<T, N>& a, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i <= to; ++i) w.WriteByte(a[i]);
}
template <std::size_t N>
void WriteIntegers(BinWriter& w, const std::array<Integer, N>& a, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i <= to; ++i) w.WriteInteger(a[i]);
}

// The kinds that take a drawn appearance, by pool.
constexpr int kPotionKinds[] = {29, 30, 42, 65, 118, 119, 145, 146, 163, 165, 166, 167, 168, 169, 248, 257, 281};
// The five lists share no number, so a kind has at most one pool and the order of the tests in
// PoolOfKind does not matter. Keep it so when adding a kind.
constexpr int kScrollKinds[] = {15, 49, 50, 84, 93, 138, 154, 155, 156, 157, 195, 245, 259, 260, 262};
constexpr int kAmuletKinds[] = {31, 33, 39, 47, 48, 88, 89, 92, 120, 137, 179, 180, 187, 199, 237, 238, 239, 240, 250};
constexpr int kRingKinds[] = {34, 38, 43, 44, 90, 91, 170, 171, 172, 173, 174, 175, 176, 177, 178, 204, 223};
constexpr int kWandKinds[] = {78, 79, 80, 81, 121, 144, 153, 194, 256, 258, 282, 283};

// The array's length is deduced from the argument, so a list can grow without a count to update.
// The search is linear and does not need the list sorted.
template <std::size_t N>
bool In(const int (&list)[N], int k) {
  return std::find(std::begin(list), std::end(list), k) != std::end(list);
}

}  // namespace

// The order of the reads is the record's layout: moving, adding or dropping one shifts the fields
// behind it. The reader's state is not tested here, so the caller must pass a full record.
ItemKind DecodeItemKind(std::string_view record400) {
  BinReader r(record400);
  ItemKind k;
  k.ItemClass = r.ReadByte();
  k.Tile = r.ReadInteger();
  k.UnidTile = r.ReadInteger();
  k.Identified = r.ReadByte();
  k.Appearance = r.ReadByte();
  k.Weight = r.ReadInteger();
  k.NounGender = r.ReadByte();
  k.Speed = r.ReadInteger();
  k.Price = r.ReadLong();
  k.Level = r.ReadByte();
  k.Frequency = r.ReadByte();
  k.Skill = r.ReadByte();
  k.WeightGrade = r.ReadByte();
  // The name fields are cut of their padding on reading, while UseHandler below is read with plain
  // ReadString and keeps its full width.
  k.Name1 = r.ReadStringTrimmed(30);
  k.Name5 = r.ReadStringTrimmed(30);
  k.Name2 = r.ReadStringTrimmed(30);
  k.MessageName = r.ReadStringTrimmed(20);
  k.UnidName1 = r.ReadStringTrimmed(30);
  k.UnidName5 = r.ReadStringTrimmed(30);
  k.UnidName2 = r.ReadStringTrimmed(30);
  ReadBytes(r, k.BlessingWeights, 0, 2);
  k.DefaultMaterial = r.ReadByte();
  // This byte has no field in ItemKind, but it must be stepped over to keep MaterialMin at its
  // place. EncodeItemKind puts a zero here.
  r.Skip(1);
  k.MaterialMin = r.ReadByte();
  k.MaterialMax = r.ReadByte();
  // With one byte for a Byte, two for an Integer and four for a Long, the fields above take 227
  // bytes, so the handler name starts at offset 227.
  k.UseHandler = r.ReadString(kHandlerWidth);
  r.Skip(12);
  ReadIntegers(r, k.DMin, 0, 3);
  ReadIntegers(r, k.DMax, 0, 3);
  ReadBytes(r, k.DType, 0, 3);
  k.EvasionMin = r.ReadInteger();
  k.EvasionMax = r.ReadInteger();
  k.CritEvasion = r.ReadInteger();
  ReadIntegers(r, k.Res, 1, 10);
  ReadIntegers(r, k.ResSpc, 1, 6);
  k.Slot = r.ReadByte();
  k.ChargeMin = r.ReadInteger();
  k.ChargeMax = r.ReadInteger();
  ReadIntegers(r, k.AtrBonus, 0, 7);
  k.LuckBonus = r.ReadInteger();
  k.HPBonus = r.ReadInteger();
  k.ManaBonus = r.ReadInteger();
  k.Flags = r.ReadLong();
  ReadBytes(r, k.SpecCode, 1, 4);
  // Written out as a loop because the helpers above cover bytes and Integers, not Singles. Like
  // SpecCode and SpecAdd it fills elements 1 to 4.
  for (std::size_t i = 1; i <= 4; ++i) k.SpecValue[i] = r.ReadSingle();
  ReadIntegers(r, k.SpecAdd, 1, 4);
  k.CountMin = r.ReadInteger();
  k.CountMax = r.ReadInteger();
  k.RecoveryValue = r.ReadByte();
  k.StrengthFactor = r.ReadSingle();
  k.HitEffect = r.ReadByte();
  k.HitChance = r.ReadByte();
  k.HitH1 = r.ReadInteger();
  k.HitH2 = r.ReadInteger();
  k.HitArg = r.ReadInteger();
  k.HitPow = r.ReadInteger();
  k.EvasionPenalty = r.ReadInteger();
  k.SpellFailure = r.ReadInteger();
  r.Skip(2);
  k.ReqAttr1 = r.ReadInteger();
  k.ReqAttr2 = r.ReadInteger();
  k.DisguiseKind = r.ReadInteger();
  k.TechniqueValue = r.ReadByte();
  return k;
}

// The mirror of DecodeItemKind. The gaps that one skips, 1 + 12 + 2 = 15 bytes, come out as zeros,
// so a record decoded and encoded again can differ from its source there if they held something
// else.
std::string EncodeItemKind(const ItemKind& k) {
  BinWriter w;
  w.WriteByte(k.ItemClass);
  w.WriteInteger(k.Tile);
  w.WriteInteger(k.UnidTile);
  w.WriteByte(k.Identified);
  w.WriteByte(k.Appearance);
  w.WriteInteger(k.Weight);
  w.WriteByte(k.NounGender);
  w.WriteInteger(k.Speed);
  w.WriteLong(k.Price);
  w.WriteByte(k.Level);
  w.WriteByte(k.Frequency);
  w.WriteByte(k.Skill);
  w.WriteByte(k.WeightGrade);
  w.WriteString(k.Name1, 30);
  w.WriteString(k.Name5, 30);
  w.WriteString(k.Name2, 30);
  w.WriteString(k.MessageName, 20);
  w.WriteString(k.UnidName1, 30);
  w.WriteString(k.UnidName5, 30);
  w.WriteString(k.UnidName2, 30);
  WriteBytes(w, k.BlessingWeights, 0, 2);
  w.WriteByte(k.DefaultMaterial);
  w.WriteZeros(1);
  w.WriteByte(k.MaterialMin);
  w.WriteByte(k.MaterialMax);
  w.WriteString(k.UseHandler, kHandlerWidth);
  w.WriteZeros(12);
  WriteIntegers(w, k.DMin, 0, 3);
  WriteIntegers(w, k.DMax, 0, 3);
  WriteBytes(w, k.DType, 0, 3);
  w.WriteInteger(k.EvasionMin);
  w.WriteInteger(k.EvasionMax);
  w.WriteInteger(k.CritEvasion);
  WriteIntegers(w, k.Res, 1, 10);
  WriteIntegers(w, k.ResSpc, 1, 6);
  w.WriteByte(k.Slot);
  w.WriteInteger(k.ChargeMin);
  w.WriteInteger(k.ChargeMax);
  WriteIntegers(w, k.AtrBonus, 0, 7);
  w.WriteInteger(k.LuckBonus);
  w.WriteInteger(k.HPBonus);
  w.WriteInteger(k.ManaBonus);
  w.WriteLong(k.Flags);
  WriteBytes(w, k.SpecCode, 1, 4);
  for (std::size_t i = 1; i <= 4; ++i) w.WriteSingle(k.SpecValue[i]);
  WriteIntegers(w, k.SpecAdd, 1, 4);
  w.WriteInteger(k.CountMin);
  w.WriteInteger(k.CountMax);
  w.WriteByte(k.RecoveryValue);
  w.WriteSingle(k.StrengthFactor);
  w.WriteByte(k.HitEffect);
  w.WriteByte(k.HitChance);
  w.WriteInteger(k.HitH1);
  w.WriteInteger(k.HitH2);
  w.WriteInteger(k.HitArg);
  w.WriteInteger(k.HitPow);
  w.WriteInteger(k.EvasionPenalty);
  w.WriteInteger(k.SpellFailure);
  w.WriteZeros(2);
  w.WriteInteger(k.ReqAttr1);
  w.WriteInteger(k.ReqAttr2);
  w.WriteInteger(k.DisguiseKind);
  w.WriteByte(k.TechniqueValue);
  return w.Take();
}

// Kind 29 gives Potion and kind 34 gives Ring; a number in none of the lists, such as 32, gives
// None and so takes no drawn appearance.
AppearancePool PoolOfKind(int kind) {
  if (In(kPotionKinds, kind)) return AppearancePool::Potion;
  if (In(kScrollKinds, kind)) return AppearancePool::Scroll;
  if (In(kAmuletKinds, kind)) return AppearancePool::Amulet;
  if (In(kRingKinds, kind)) return AppearancePool::Ring;
  if (In(kWandKinds, kind)) return AppearancePool::Wand;
  return AppearancePool::None;
}

}  // namespace mv
