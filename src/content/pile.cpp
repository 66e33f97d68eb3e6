// The item store: slots, the piles threaded through them, the two events and
// the store record of the save and level files.
#include "content/pile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "content/item_kinds.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/binio.h"

namespace mv {

namespace {

// Rows stay below 100, so that 100 * x + y can be split again without doubt.
constexpr int kMaxRow = 99;
// The largest floor code is 100 * 199 + 99 = 19999, just below kSecondBase, so the two ranges of
// codes cannot meet.
constexpr int kMaxFloorColumn = 199;
constexpr int kMaxSecondColumn = 99;
// The second range ends at 20000 + 9900 + 99 = 29999, which, negated, still fits a 16-bit Integer.
// Raising a limit means checking both this and the gap to the floor codes.
constexpr Integer kSecondBase = 20000;
constexpr int kSkillMatLore = 22;
constexpr Byte kKnowAll = 31;

// Slot and ItemName return references, so the answer for an empty or invalid slot must be an
// object that outlives the call.
const std::string kNoName;
const ItemRecord kFreeRecord{};

// 0 is the back link of the main pile's head, the one FIP points to; any other owner code must
// decode to a cell.
bool ValidOwner(Integer code) { return code == 0 || DecodePileOwner(code).has_value(); }

}  // namespace

// The code is negative so that a back link tells its meaning by its sign: above 0 a slot, below 0
// a cell. Cell (12, 7) gives -1207. Cell (0, 0) is refused because its code would be 0, which
// means the main pile.
std::optional<Integer> FloorPileCode(int x, int y) {
  if (x < 0 || y < 0 || x > kMaxFloorColumn || y > kMaxRow || (x == 0 && y == 0)) return std::nullopt;
  return static_cast<Integer>(-(100 * x + y));
}

// Cell (12, 7) gives -21207 here. Cell (0, 0) would give the bare base, which DecodePileOwner
// accepts for neither range.
std::optional<Integer> SecondPileCode(int x, int y) {
  if (x < 0 || y < 0 || x > kMaxSecondColumn || y > kMaxRow || (x == 0 && y == 0)) return std::nullopt;
  return static_cast<Integer>(-(kSecondBase + 100 * x + y));
}

std::optional<PileOwnerCell> DecodePileOwner(Integer code) {
  const int c = -static_cast<int>(code);
  if (c >= 1 && c < kSecondBase) return PileOwnerCell{c / 100, c % 100, false};
  // The base is dropped by the remainder: for 21207, 212 % 100 is column 12 and 21207 % 100 is row
  // 7. The bare base itself falls through to nullopt.
  if (c > kSecondBase && c <= kSecondBase + 100 * kMaxSecondColumn + kMaxRow) {
    return PileOwnerCell{(c / 100) % 100, c % 100, true};
  }
  return std::nullopt;
}

// One entry more than asked for, so slots count from 1 and 0 can mean "none". A negative size is
// taken as 0. Whatever the store held is dropped.
void PileClass::SetCapacity(Integer NewNum) {
  slots_.assign(static_cast<std::size_t>(std::max<Integer>(NewNum, 0)) + 1, Entry{});
}

// The usual guard before indexing: it tests the range first and then the Kind, and so answers
// false for 0 and for owner codes.
bool PileClass::Occupied(Integer i) const {
  return i >= 1 && i <= Capacity() && slots_[static_cast<std::size_t>(i)].item.Kind != 0;
}

// Without a mask nothing is hidden. The class is cut to five bits to keep the shift below 32, so
// classes 1 and 33 share a bit. The index is not checked: callers test Occupied first.
bool PileClass::Hidden(Integer i) const {
  const Long bit = Long{1} << (slots_[static_cast<std::size_t>(i)].cls & 31);
  return mask_ != nullptr && HasFlags(*mask_, bit);
}

// The reference points into the store, so it shows later changes to the slot; copy the record if
// it must survive a Remove.
const ItemRecord& PileClass::Slot(Integer ItAdr) const {
  return Occupied(ItAdr) ? slots_[static_cast<std::size_t>(ItAdr)].item : kFreeRecord;
}

Integer PileClass::NextLink(Integer ItAdr) const {
  return ItAdr >= 0 && ItAdr <= Capacity() ? slots_[static_cast<std::size_t>(ItAdr)].next : 0;
}

Integer PileClass::PrevLink(Integer ItAdr) const {
  return ItAdr >= 0 && ItAdr <= Capacity() ? slots_[static_cast<std::size_t>(ItAdr)].prev : 0;
}

const std::string& PileClass::ItemName(Integer Index) const {
  return Index >= 0 && Index <= Capacity() ? slots_[static_cast<std::size_t>(Index)].name : kNoName;
}

// Follows back links until one is an owner code. The step limit is the capacity, so links that
// form a ring cannot hang the walk; the other walks here are bounded in the same way.
Integer PileClass::GetFirstItem(Integer ItAdr) const {
  if (!Occupied(ItAdr)) return 0;
  Integer i = ItAdr;
  for (int steps = 0; steps < Capacity(); ++steps) {
    const Integer b = slots_[static_cast<std::size_t>(i)].prev;
    if (b <= 0 || !Occupied(b)) break;
    i = b;
  }
  return i;
}

// Gives the lowest free number, and 0 when the store is full. It does not reserve the slot, which
// counts as free until an item with a Kind is stored there.
Integer PileClass::FreeItem() const {
  for (Integer i = 1; i <= Capacity(); ++i) {
    if (slots_[static_cast<std::size_t>(i)].item.Kind == 0) return i;
  }
  return 0;
}

// Does not check `first`, unlike its neighbours: the caller must pass an occupied slot.
Integer PileClass::LastOfPile(Integer first) const {
  Integer i = first;
  for (int steps = 0; steps < Capacity(); ++steps) {
    const Integer n = slots_[static_cast<std::size_t>(i)].next;
    if (!Occupied(n)) break;
    i = n;
  }
  return i;
}

// Counts slots, not the Count inside them: a stack of 20 is one. Any member of the pile gives the
// same answer, as the walk first goes back to the head.
Integer PileClass::CalcItems(Integer ItAdr) const {
  if (!Occupied(ItAdr)) return 0;
  Integer i = GetFirstItem(ItAdr);
  Integer count = 1;
  for (int steps = 0; steps < Capacity(); ++steps) {
    const Integer n = slots_[static_cast<std::size_t>(i)].next;
    if (!Occupied(n)) break;
    i = n;
    ++count;
  }
  return count;
}

// Skips hidden items. Going back past the head returns the pile's owner code as it is, so PrevItem
// can give a negative number; callers must test for <= 0 and not for 0.
Integer PileClass::WalkFiltered(Integer ItAdr, bool forward) const {
  if (!Occupied(ItAdr)) return 0;
  Integer i = ItAdr;
  for (int steps = 0; steps < Capacity(); ++steps) {
    const Entry& e = slots_[static_cast<std::size_t>(i)];
    const Integer v = forward ? e.next : e.prev;
    if (v <= 0) return v;
    if (!Occupied(v)) return 0;
    if (!Hidden(v)) return v;
    i = v;
  }
  return 0;
}

Integer PileClass::NextItem(Integer ItAdr) const { return WalkFiltered(ItAdr, true); }
Integer PileClass::PrevItem(Integer ItAdr) const { return WalkFiltered(ItAdr, false); }

// Looks forward from ItAdr, not from the head, so pass a head to get the first visible item of the
// whole pile.
Integer PileClass::FirstProperItem(Integer ItAdr) const {
  if (!Occupied(ItAdr)) return 0;
  return Hidden(ItAdr) ? NextItem(ItAdr) : ItAdr;
}

Integer PileClass::CalcItemsSmart(Integer ItAdr) const {
  if (!Occupied(ItAdr)) return 0;
  Integer i = GetFirstItem(ItAdr);
  // The head is judged here because NextItem starts with the item after it.
  Integer count = Hidden(i) ? 0 : 1;
  for (int steps = 0; steps < Capacity(); ++steps) {
    i = NextItem(i);
    if (i <= 0) break;
    ++count;
  }
  return count;
}

// Prepares a slot without filling it: only the back link and FIP are set. SetItem must follow,
// since the Kind is still 0 and FreeItem would hand out the same slot again. The cell's own field
// is not written here.
Integer PileClass::GenNewPile(Integer BackAdress) {
  if (!ValidOwner(BackAdress)) return 0;
  const Integer slot = FreeItem();
  if (slot == 0) return 0;
  slots_[static_cast<std::size_t>(slot)].prev = BackAdress;
  FIP = slot;
  return slot;
}

// Code 0 decodes to no cell, so the main pile is left to FIP, and a cell outside the current map
// is ignored.
void PileClass::SetOwnerField(Game& g, Integer code, Integer first) {
  const auto cell = DecodePileOwner(code);
  if (!cell || !g.world.OnMap(cell->x, cell->y)) return;
  MapCell& c = g.world.Cell(cell->x, cell->y);
  (cell->second ? c.Param2 : c.Pile) = first;
}

void PileClass::FreeSlot(Integer i) { slots_[static_cast<std::size_t>(i)] = Entry{}; }

// The title and the class are kept beside the item and must be made again when it changes. The
// links are left alone, which lets SetItem fill a slot that GenNewPile has already linked.
void PileClass::Store(Game& g, Integer i, const ItemRecord& Item) {
  Entry& e = slots_[static_cast<std::size_t>(i)];
  e.item = Item;
  e.name = ItemTitle(g, Item);
  e.cls = g.items.Kind(Item.Kind).ItemClass;
}

void PileClass::Remove(Game& g, Integer ItAdr, Long Quantity) {
  // A slot whose Removing is being raised is already out of its pile.
  if (!Occupied(ItAdr) || slots_[static_cast<std::size_t>(ItAdr)].leaving) return;
  Entry& e = slots_[static_cast<std::size_t>(ItAdr)];
  // A negative quantity means the whole stack. From a stack of 5, taking 2 leaves 3 in place;
  // taking 5 or 9 goes on below and frees the slot.
  if (Quantity < 0) Quantity = e.item.Count;
  if (e.item.Count > Quantity) {
    e.item.Count -= Quantity;
    e.name = ItemTitle(g, e.item);
    if (Removing) Removing(ItAdr, Quantity);
    return;
  }
  const Integer b = e.prev;
  const Integer n = Occupied(e.next) ? e.next : 0;
  // The next item inherits the back link. When the head leaves, this passes on the owner code, so
  // the next item becomes a proper head.
  if (n > 0) slots_[static_cast<std::size_t>(n)].prev = b;
  if (b > 0) {
    if (b <= Capacity()) slots_[static_cast<std::size_t>(b)].next = n;
  } else if (b == 0) {
    // The main pile has no cell, so FIP is its only way in and must move to the next item, or to 0
    // when the pile is empty.
    FIP = n;
  } else {
    SetOwnerField(g, b, n);
  }
  // The event gets what was really there: asked for 9 of 5, the handler is told 5.
  const Long held = e.item.Count;
  // Order matters here. The pile is already closed behind the item, but the slot still holds it,
  // so a handler can read it. The flag turns a nested Remove of the same slot into a no-op, and
  // the slot is cleared last.
  e.leaving = true;
  if (Removing) Removing(ItAdr, held);
  FreeSlot(ItAdr);
}

// Searches just the pile FIP belongs to, from its head, by raw links, so items hidden by the mask
// are found too.
Integer PileClass::FindItem(Integer Tip, Integer /*Status*/) const {
  if (!Occupied(FIP)) return 0;
  Integer i = GetFirstItem(FIP);
  for (int steps = 0; steps <= Capacity() && Occupied(i); ++steps) {
    if (slots_[static_cast<std::size_t>(i)].item.Kind == Tip) return i;
    i = slots_[static_cast<std::size_t>(i)].next;
  }
  return 0;
}

Integer PileClass::GetRand(Game& g) {
  const Integer n = CalcItems(FIP);
  // The number is drawn before the test for an empty pile, so the call uses up a draw either way;
  // moving it would change the random sequence.
  const Single r = LuckRnd(g, 0);
  if (n == 0) return 0;
  // With n = 4 and r = 0.6, 2.4 is cut to 2 and gives the third item. The clamp keeps k in the
  // pile should r reach 1.
  const int k = std::clamp(IntFloor(static_cast<double>(r) * n) + 1, 1, static_cast<int>(n));
  Integer i = GetFirstItem(FIP);
  for (int step = 1; step < k; ++step) i = slots_[static_cast<std::size_t>(i)].next;
  return i;
}

// Draws from the whole store, floor piles and main pile alike, and ignores the mask. A class is
// left out when its bit is set in BanKlass.
Integer PileClass::GetRandInClass(Game& g, Long BanKlass) {
  IntList candidates;
  for (Integer i = 1; i <= Capacity(); ++i) {
    const Entry& e = slots_[static_cast<std::size_t>(i)];
    if (e.item.Kind > 0 && !HasFlags(BanKlass, Long{1} << (e.cls & 31))) candidates.Append(i);
  }
  if (candidates.UBound() == 0) return 0;
  IntList noWeights;
  return WeightedPick(g, candidates, noWeights, 0);
}

// Raises no events and does not touch the map, so cells that named these piles must be reset by
// the caller. The capacity stays.
void PileClass::Clear() {
  FIP = 0;
  std::fill(slots_.begin(), slots_.end(), Entry{});
}

// Items are written under their own slot numbers, because the links between them are those
// numbers. Free slots are left out, and the end marker takes the place of a count.
void PileClass::Save(BinWriter& w) const {
  w.WriteInteger(FIP);
  for (Integer i = 0; i <= Capacity(); ++i) {
    const Entry& e = slots_[static_cast<std::size_t>(i)];
    if (e.item.Kind == 0) continue;
    w.WriteInteger(i);
    WriteItemRecord(w, e.item);
    w.WriteInteger(e.next);
    w.WriteInteger(e.prev);
  }
  w.WriteInteger(kMainPile);
}

// Everything is read into `in` and checked there; the store itself changes only after the last
// test, so a refused record leaves it as it was.
bool PileClass::Load(Game& g, BinReader& r, StoreRecord Whose) {
  struct Loaded {
    ItemRecord item;
    Integer next = 0;
    Integer prev = 0;
    bool present = false;
  };
  const Integer cap = Capacity();
  std::vector<Loaded> in(static_cast<std::size_t>(cap) + 1);
  const Integer fip = r.ReadInteger();
  if (!r.Ok() || fip < 0 || fip > cap) return false;
  int entries = 0;
  bool ended = false;
  // At most one entry a slot, in ascending order as Save writes them, then
  // the end marker.
  Integer last = 0;
  // The round beyond the number of slots is for the end marker: a full store has `cap` entries and
  // then the marker.
  for (int k = 0; k <= cap; ++k) {
    const Integer slot = r.ReadInteger();
    if (!r.Ok()) return false;
    if (slot == kMainPile) {
      ended = true;
      break;
    }
    if (slot < 1 || slot > cap || slot <= last) return false;
    last = slot;
    Loaded& l = in[static_cast<std::size_t>(slot)];
    l.item = ReadItemRecord(r);
    l.next = r.ReadInteger();
    l.prev = r.ReadInteger();
    if (!r.Ok() || l.item.Kind == 0 || !ItemRecordInRange(l.item) || l.item.Count < 1) return false;
    l.present = true;
    ++entries;
  }
  if (!ended) return false;

  // The links must form piles: each link answered by its partner, every
  // head's back link an owner code, and every item reached from a head.
  auto present = [&](Integer i) { return i >= 1 && i <= cap && in[static_cast<std::size_t>(i)].present; };
  for (Integer i = 1; i <= cap; ++i) {
    const Loaded& l = in[static_cast<std::size_t>(i)];
    if (!l.present) continue;
    // A link must be answered: if 3 names 7 as next, 7 must name 3 as previous. This also keeps
    // one item from being in two piles.
    if (l.next != 0 && (!present(l.next) || in[static_cast<std::size_t>(l.next)].prev != i)) return false;
    if (l.prev > 0 && (!present(l.prev) || in[static_cast<std::size_t>(l.prev)].next != i)) return false;
    if (l.prev <= 0 && !ValidOwner(l.prev)) return false;
  }
  // Answered links can still form a ring, with 1 and 2 naming each other both ways. A ring has no
  // head, so its items are not reached from one and the counts differ: 0 against 2.
  int reached = 0;
  for (Integer i = 1; i <= cap; ++i) {
    if (!present(i) || in[static_cast<std::size_t>(i)].prev > 0) continue;
    for (Integer j = i; j != 0 && reached <= entries; j = in[static_cast<std::size_t>(j)].next) ++reached;
  }
  if (reached != entries) return false;
  if (Whose == StoreRecord::Pack) {
    // Items outside the pack's one pile (every item, when FIP is 0) could
    // never be reached, and a pile with a cell's owner code would relink
    // that cell when emptied.
    if (fip != 0 && (!present(fip) || in[static_cast<std::size_t>(fip)].prev != 0)) return false;
    // Counting from FIP finds a second pile that the test above would accept. An empty pack passes
    // with 0 on both sides.
    int inPile = 0;
    for (Integer j = fip; j != 0 && inPile <= entries; j = in[static_cast<std::size_t>(j)].next) ++inPile;
    if (inPile != entries) return false;
  }

  // Titles and classes are not in the record, so Store makes them again. Slots the record does not
  // name keep what they held: a caller that wants just the loaded items must start from an empty
  // store.
  for (Integer i = 1; i <= cap; ++i) {
    const Loaded& l = in[static_cast<std::size_t>(i)];
    if (!l.present) continue;
    Store(g, i, l.item);
    slots_[static_cast<std::size_t>(i)].next = l.next;
    slots_[static_cast<std::size_t>(i)].prev = l.prev;
  }
  FIP = fip;
  return true;
}

// Keeps the slot's links and raises no event. The slot may be free, which is how one from
// GenNewPile gets its item.
void PileClass::SetItem(Game& g, Integer ItAdr, const ItemRecord& Item) {
  if (ItAdr < 1 || ItAdr > Capacity()) return;
  Store(g, ItAdr, Item);
}

// Not a plain getter: looking at an item can teach the player about it, and what is learned is
// kept in the slot. The caller gets a copy, so changes to it must go back through SetItem.
ItemRecord PileClass::GetItem(Game& g, Integer ItAdr) {
  if (!Occupied(ItAdr)) return ItemRecord{};
  Entry& e = slots_[static_cast<std::size_t>(ItAdr)];
  ItemRecord& it = e.item;
  const ItemKind& kind = g.items.Kind(it.Kind);
  const Byte before = it.Known;
  if ((it.Known & kKnowMaterial) == 0) {
    // A material number outside the table counts as level 0 instead of being used as an index.
    const int mat = it.Material >= 1 && it.Material <= kMaterialCount ? g.records.MaterialTable[it.Material].Level : 0;
    const double lore = g.records.SkillTable[kSkillMatLore].Level;
    // Both sides are cut to whole numbers. A material of level 10 and a kind of level 7 give 6.8,
    // cut to 6, so a skill of 6 is enough.
    if (IntFloor(0.4 * (mat + kind.Level)) <= IntFloor(lore)) it.Known |= kKnowMaterial;
  }
  if (kind.Identified == 1) {
    it.Known |= kKnowKind;
  } else if (kind.ItemClass == kClassWeapon || kind.ItemClass == kClassAmmo) {
    const double skill = kind.Skill <= kSkillCount ? g.records.SkillTable[kind.Skill].Level : 0.0;
    // Enough skill with a weapon or ammunition reveals everything at once, replacing the single
    // bits. Kinds with Identified set to 1 take the branch above and do not come here.
    if (IntFloor(skill) >= kind.Level) it.Known = kKnowAll;
  }
  // The title is made again just when Known has changed, so that it agrees with what is now known.
  if (it.Known != before) e.name = ItemTitle(g, it);
  return it;
}

// Returns the slot the item ended up in, which may be an existing stack, or 0 when nothing was
// stored, so the caller must check before giving up its own copy.
Integer PileClass::AddItem(Game& g, const ItemRecord& Item, Integer ItAdr) {
  if (Item.Kind == 0) return 0;
  // A slot that holds nothing names no pile: starting the main pile there
  // would cut the one FIP heads off.  The caller keeps the item.
  if (ItAdr != kMainPile && FIP != 0 && !Occupied(ItAdr)) return 0;
  // Any item of a pile may stand for it, since the code below goes back to the head.
  const Integer target = ItAdr == kMainPile ? FIP : ItAdr;
  Integer slot = 0;
  Integer last = 0;
  if (FIP == 0 || !Occupied(target)) {
    slot = FreeItem();
    if (slot == 0) return 0;
    FIP = slot;
  } else {
    Integer i = GetFirstItem(target);
    for (int steps = 0; steps < Capacity() && Occupied(i); ++steps) {
      Entry& e = slots_[static_cast<std::size_t>(i)];
      // The first stack that fits takes the whole amount, so this needs no free slot and works in
      // a full store.
      if (CanStack(g, Item, e.item)) {
        // Added in 64 bits, because two large counts could overflow a Long; the result stops at
        // the largest Long.
        const auto sum = static_cast<std::int64_t>(e.item.Count) + Item.Count;
        e.item.Count = static_cast<Long>(std::min<std::int64_t>(sum, std::numeric_limits<Long>::max()));
        e.name = ItemTitle(g, e.item);
        if (Adding) Adding(i, Item.Count);
        return i;
      }
      i = e.next;
    }
    slot = FreeItem();
    if (slot == 0) return 0;
    // A new item goes to the end of its pile, so the head and whatever points at it stay
    // unchanged. When a new main pile is started instead, `last` stays 0, which is that pile's
    // owner code.
    last = LastOfPile(GetFirstItem(target));
  }
  Store(g, slot, Item);
  Entry& e = slots_[static_cast<std::size_t>(slot)];
  e.prev = last;
  e.next = 0;
  if (last > 0) slots_[static_cast<std::size_t>(last)].next = slot;
  // Raised last, when the item and both its links are in place, so a handler can walk the pile.
  if (Adding) Adding(slot, Item.Count);
  return slot;
}

}  // namespace mv
