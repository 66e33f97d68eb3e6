#pragma once
// The item store: a fixed number of numbered item slots over which piles are
// threaded as doubly linked chains.  The first item of a pile keeps its owner
// code in PrevLink: 0 the main pile (the one FIP names), -(100x + y) the floor
// pile of cell (x, y), -(20000 + 100x + y) the chest or cache there.
//
// Two stores live for the whole game: FloorPiles (every pile of the current
// level), which sits in PilesState, and the player's pack, which the player
// object owns; both walk with the one InvMask kept here.  The operations
// that name items, read the map or draw take the game.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;
class BinReader;
class BinWriter;

// AddItem's slot for "the main pile"; the same value ends the saved record.
inline constexpr Integer kMainPile = -11;
inline constexpr Integer kPackCapacity = 600;
inline constexpr Integer kFloorCapacity = 6000;

// Owner codes.  A cell whose code would alias another owner (cell (0, 0) is
// both the main pile and the code -20000 that names nothing; rows past 99 run
// into the next column; columns past 199, or past 99 for second piles, run
// out of the code range) has none: piles there are refused.
std::optional<Integer> FloorPileCode(int x, int y);
std::optional<Integer> SecondPileCode(int x, int y);

struct PileOwnerCell {
  int x = 0;
  int y = 0;
  bool second = false;  // the cell's Param2 pile rather than its floor pile
};
// The cell a negative owner code names; none for 0, -20000, positive codes
// and codes below the second-pile range.
std::optional<PileOwnerCell> DecodePileOwner(Integer code);

// Whose store record is read.  The pack is one pile, the main pile, and its
// FIP heads it (or is 0 on an empty pack).  A level's FloorPiles keeps the
// FIP as play left it: Remove moves FIP only when the main pile's head goes,
// so on a level it may name a freed slot, or one reused by another pile.
enum class StoreRecord { Pack, Level };

class PileClass {
 public:
  // InvMask: the class filter of the walks (bit 2^class hides the class);
  // none shows every class.
  explicit PileClass(const Long* InvMask = nullptr) : mask_(InvMask) { SetCapacity(0); }
  PileClass(const PileClass&) = delete;
  PileClass& operator=(const PileClass&) = delete;

  // First slot of the main pile; 0 when there is none.
  Integer FIP = 0;

  // Raised after an item was added (the slot and the number added) and after
  // items were taken off (the slot, still readable, and the number taken).
  // A handler may call Remove and GetItem on the same store.
  std::function<void(Integer ItAdr, Long Quantity)> Adding;
  std::function<void(Integer ItAdr, Long Quantity)> Removing;

  // Re-creates the slots 0..NewNum, all free; FIP stays as it was.
  void SetCapacity(Integer NewNum);
  Integer Capacity() const { return static_cast<Integer>(slots_.size() - 1); }

  // The cached name of a slot; empty for a free slot or one outside the store.
  const std::string& ItemName(Integer Index) const;

  // The first item of the pile holding ItAdr.
  Integer GetFirstItem(Integer ItAdr) const;
  // The lowest free slot; 0 when the store is full.
  Integer FreeItem() const;
  // Items of the pile holding ItAdr, every class / only classes InvMask shows.
  Integer CalcItems(Integer ItAdr) const;
  Integer CalcItemsSmart(Integer ItAdr) const;
  // The next shown item after ItAdr (0 at the end); the previous shown item
  // before it (at the start, the pile's owner code).
  Integer NextItem(Integer ItAdr) const;
  Integer PrevItem(Integer ItAdr) const;
  Integer FirstProperItem(Integer ItAdr) const;

  // A free slot carrying BackAdress, made the main pile; the caller fills it
  // with SetItem before anything else takes a slot.  0 (and nothing changed)
  // when the store is full or BackAdress names no owner.
  Integer GenNewPile(Integer BackAdress);

  // Takes Quantity items off the stack in ItAdr, the whole slot when
  // Quantity is negative or at least the stack; raises Removing.
  void Remove(Game& g, Integer ItAdr, Long Quantity);

  // The first item of kind Tip in the main pile; 0 when none.
  Integer FindItem(Integer Tip, Integer Status = 0) const;
  // A uniformly chosen item of the main pile; 0 when it is empty.
  Integer GetRand(Game& g);
  // A uniformly chosen occupied slot of the whole store whose class is not
  // banned; 0 when none.
  Integer GetRandInClass(Game& g, Long BanKlass);

  void Clear();

  // The store record of the save and level files.
  void Save(BinWriter& w) const;
  // Reads a record written by Save into this (empty) store.  A record that
  // is cut short, names a slot twice or outside the store, holds a kind,
  // material or affix that does not exist, whose links do not form piles, or
  // (for the pack) whose FIP does not head the one pile it holds is refused:
  // false, and the store is left as it was.
  bool Load(Game& g, BinReader& r, StoreRecord Whose);

  // Overwrites a slot's record and renames it; links untouched, no event.
  void SetItem(Game& g, Integer ItAdr, const ItemRecord& Item);
  // Lets the player learn about the item from his skills, then returns it.
  ItemRecord GetItem(Game& g, Integer ItAdr);
  // Stacks Item onto a matching item of the pile holding ItAdr (kMainPile:
  // the main pile) or appends it in a new slot, raising Adding; a store
  // without a main pile starts one with it.  Returns the slot that took it,
  // or 0 when nothing was added (the store is full, or ItAdr is neither
  // kMainPile nor an occupied slot while the store has a main pile): the
  // caller then keeps the item where it was.
  Integer AddItem(Game& g, const ItemRecord& Item, Integer ItAdr);

  // Read access for the rest of the game.  Slots outside the store read as
  // a free slot.
  const ItemRecord& Slot(Integer ItAdr) const;
  Integer NextLink(Integer ItAdr) const;
  Integer PrevLink(Integer ItAdr) const;

 private:
  struct Entry {
    ItemRecord item;
    std::string name;
    Integer next = 0;
    Integer prev = 0;
    Byte cls = 0;  // the class of the item's kind, for the filtered walks
    bool leaving = false;  // Removing is being raised for it
  };

  bool Occupied(Integer i) const;
  bool Hidden(Integer i) const;
  void FreeSlot(Integer i);
  // Walks the links from ItAdr at most Capacity steps, so a broken chain
  // cannot keep a walk going.
  Integer WalkFiltered(Integer ItAdr, bool forward) const;
  Integer LastOfPile(Integer first) const;
  void SetOwnerField(Game& g, Integer code, Integer first);
  void Store(Game& g, Integer i, const ItemRecord& Item);

  const Long* mask_;
  std::vector<Entry> slots_;
};

struct PilesState {
  PilesState() : FloorPiles(&InvMask) {}
  PilesState(const PilesState&) = delete;
  PilesState& operator=(const PilesState&) = delete;

  // Classes the inventory's filtered walks skip: bit 2^class.  Kept by the
  // inventory screen; 0 shows every class.
  Long InvMask = 0;
  PileClass FloorPiles;
};

}  // namespace mv
