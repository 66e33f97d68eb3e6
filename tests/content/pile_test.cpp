// The item store: stacking, removal and relinking, owner codes, the class
// filter, the events and their re-entrancy, a full store, and the store record.
#include "content/pile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "platform/binio.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Integer kPotion = 1;  // class 4, stacks
constexpr Integer kBook = 2;    // class 6, never stacks
constexpr Integer kSword = 3;   // class 0, unidentified, level 5, skill 3
constexpr Integer kCoins = 4;   // class 2

struct Event {
  char what;  // 'a' Adding, 'r' Removing
  Integer slot;
  Long quantity;
  friend bool operator==(const Event&, const Event&) = default;
};

struct PileTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  Long mask = 0;
  PileClass store{&mask};
  std::vector<Event> events;

  PileTest() {
    auto kind = [&](Integer k, Byte cls, const char* one, const char* five, const char* two) {
      ItemKind& K = g.items.ItemKindTable[k];
      K.ItemClass = cls;
      K.Identified = 1;
      K.NounGender = 2;
      K.Name1 = K.UnidName1 = one;
      K.Name5 = K.UnidName5 = five;
      K.Name2 = K.UnidName2 = two;
      K.Flags = 4 | 8;
      K.DefaultMaterial = 1;
    };
    kind(kPotion, 4, "зелье", "зелий", "зелья");
    kind(kBook, 6, "книга", "книг", "книги");
    kind(kSword, 0, "меч", "мечей", "меча");
    kind(kCoins, 2, "монета", "монет", "монеты");
    g.items.ItemKindTable[kSword].Identified = 0;
    g.items.ItemKindTable[kSword].UnidName1 = "клинок";
    g.items.ItemKindTable[kSword].Level = 5;
    g.items.ItemKindTable[kSword].Skill = 3;
    store.SetCapacity(20);
    store.Adding = [this](Integer s, Long q) { events.push_back({'a', s, q}); };
    store.Removing = [this](Integer s, Long q) {
      // The item can still be read while Removing is raised.
      EXPECT_NE(store.Slot(s).Kind, 0);
      events.push_back({'r', s, q});
    };
    InitMap(g, 20, 20, 1);
  }

  static ItemRecord Item(Integer kind, Long count = 1) {
    ItemRecord it;
    it.Kind = kind;
    it.Count = count;
    it.Material = 1;
    it.Blessing = 1;
    it.Known = 1 | 2;
    return it;
  }

  // Slots of the pile from its first item.
  std::vector<Integer> Pile(Integer any) const {
    std::vector<Integer> out;
    for (Integer i = store.GetFirstItem(any); i > 0 && out.size() < 50; i = store.NextLink(i)) out.push_back(i);
    return out;
  }

  // The cached names match the records everywhere.
  void ExpectNamesCurrent() {
    for (Integer i = 1; i <= store.Capacity(); ++i) {
      EXPECT_EQ(store.ItemName(i), ItemTitle(g, store.Slot(i))) << "slot " << i;
    }
  }

  // A floor pile of the given items at (x, y), made the way the level builders make it.
  Integer FloorPile(int x, int y, std::vector<ItemRecord> items, bool second = false) {
    const Integer code = *(second ? SecondPileCode(x, y) : FloorPileCode(x, y));
    const Integer first = store.GenNewPile(code);
    store.SetItem(g, first, items[0]);
    (second ? g.world.Cell(x, y).Param2 : g.world.Cell(x, y).Pile) = first;
    for (std::size_t i = 1; i < items.size(); ++i) store.AddItem(g, items[i], first);
    return first;
  }

  std::string Saved() const {
    BinWriter w;
    store.Save(w);
    return w.Take();
  }
};

TEST_F(PileTest, AddingStacksOrAppendsAndRaisesAdding) {
  EXPECT_EQ(store.AddItem(g, Item(kPotion, 2), kMainPile), 1);
  const std::string twoName = store.ItemName(1);
  EXPECT_EQ(store.AddItem(g, Item(kBook), kMainPile), 2);
  EXPECT_EQ(store.AddItem(g, Item(kPotion, 3), kMainPile), 1);  // onto the potions
  EXPECT_EQ(store.AddItem(g, Item(kBook), 2), 3);               // books never stack
  EXPECT_EQ(store.Slot(1).Count, 5);
  EXPECT_NE(store.ItemName(1), twoName);
  EXPECT_EQ(Pile(store.FIP), (std::vector<Integer>{1, 2, 3}));
  EXPECT_EQ(store.PrevLink(1), 0);
  EXPECT_EQ(events, (std::vector<Event>{{'a', 1, 2}, {'a', 2, 1}, {'a', 1, 3}, {'a', 3, 1}}));
  ExpectNamesCurrent();

  // Any slot of a floor pile names the pile: the search starts at its first item.
  const Integer first = FloorPile(2, 2, {Item(kPotion), Item(kBook)});
  const Integer book = store.NextLink(first);
  EXPECT_EQ(store.AddItem(g, Item(kPotion, 4), book), first);
  EXPECT_EQ(store.Slot(first).Count, 5);
  EXPECT_EQ(store.AddItem(g, Item(kSword), book), book + 1);
  EXPECT_EQ(Pile(book), (std::vector<Integer>{first, book, Integer(book + 1)}));
  EXPECT_EQ(store.PrevLink(first), *FloorPileCode(2, 2));
}

TEST_F(PileTest, AddingToASlotThatHoldsNothingAddsNothing) {
  store.AddItem(g, Item(kPotion, 2), kMainPile);
  store.AddItem(g, Item(kBook), kMainPile);
  FloorPile(2, 2, {Item(kSword)});
  store.FIP = 1;  // the pack's pile stays the main pile
  events.clear();
  const std::string before = Saved();
  // A free slot, slot 0, a slot past the store, an owner code: none names a
  // pile, so the item stays with the caller and no pile is cut off.
  for (const Integer slot : {Integer{7}, Integer{0}, Integer{50}, Integer{-1}, *FloorPileCode(2, 2)}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(store.AddItem(g, Item(kBook), slot), 0);
    EXPECT_EQ(store.AddItem(g, Item(kPotion), slot), 0);  // not even onto a matching stack
    EXPECT_EQ(store.FIP, 1);
    EXPECT_EQ(Pile(store.FIP), (std::vector<Integer>{1, 2}));
    EXPECT_EQ(store.Slot(1).Count, 2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Saved(), before);
  }
  // The same slots on an empty store start the main pile, as -11 does.
  for (const Integer slot : {kMainPile, Integer{7}}) {
    SCOPED_TRACE(slot);
    store.Clear();
    EXPECT_EQ(store.AddItem(g, Item(kBook), slot), 1);
    EXPECT_EQ(store.FIP, 1);
    EXPECT_EQ(store.PrevLink(1), 0);
    EXPECT_EQ(Pile(store.FIP), (std::vector<Integer>{1}));
  }
}

TEST_F(PileTest, RemoveTakesPartOrWholeStack) {
  struct Case {
    Long quantity;
    Long left;  // 0: the slot is freed
    Long raised;
  };
  const Case cases[] = {{-1, 0, 5}, {-7, 0, 5}, {2, 3, 2}, {5, 0, 5}, {9, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quantity);
    store.Clear();
    events.clear();
    store.AddItem(g, Item(kPotion, 5), kMainPile);
    events.clear();
    store.Remove(g, 1, c.quantity);
    EXPECT_EQ(store.Slot(1).Count, c.left);
    EXPECT_EQ(events, (std::vector<Event>{{'r', 1, c.raised}}));
    if (c.left == 0) {
      EXPECT_EQ(store.FIP, 0);
      EXPECT_EQ(store.FreeItem(), 1);
      EXPECT_EQ(store.PrevLink(1), 0);
    }
    ExpectNamesCurrent();
  }
}

TEST_F(PileTest, RemovingRelinksMainPileAndCells) {
  for (Integer k : {kBook, kBook, kBook}) store.AddItem(g, Item(k), kMainPile);
  store.Remove(g, 2, -1);  // the middle one
  EXPECT_EQ(Pile(1), (std::vector<Integer>{1, 3}));
  store.Remove(g, 1, -1);  // the first: FIP moves on
  EXPECT_EQ(store.FIP, 3);
  EXPECT_EQ(store.PrevLink(3), 0);
  store.Remove(g, 3, -1);
  EXPECT_EQ(store.FIP, 0);
  EXPECT_EQ(store.AddItem(g, Item(kPotion), kMainPile), 1);  // a new main pile
  EXPECT_EQ(store.FIP, 1);

  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    store.Clear();
    const Integer first = FloorPile(3, 4, {Item(kBook), Item(kSword)}, second);
    Integer& field = second ? g.world.Cell(3, 4).Param2 : g.world.Cell(3, 4).Pile;
    const Integer code = *(second ? SecondPileCode(3, 4) : FloorPileCode(3, 4));
    const Integer next = store.NextLink(first);
    store.Remove(g, first, -1);
    EXPECT_EQ(field, next);
    EXPECT_EQ(store.PrevLink(next), code);
    EXPECT_EQ(store.PrevItem(next), code);
    store.Remove(g, next, -1);
    EXPECT_EQ(field, 0);
  }
}

TEST_F(PileTest, OwnerCodesNeverAlias) {
  struct Case {
    int x, y;
    std::optional<Integer> floor, second;
  };
  const Case cases[] = {
      {0, 0, std::nullopt, std::nullopt},  // would be the main pile and -20000
      {0, 1, -1, -20001},
      {1, 0, -100, -20100},
      {99, 99, -9999, -29999},
      {199, 99, -19999, std::nullopt},
      {100, 5, -10005, std::nullopt},
      {5, 100, std::nullopt, std::nullopt},  // would be (6, 0)
      {200, 0, std::nullopt, std::nullopt},
      {-1, 3, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(FloorPileCode(c.x, c.y), c.floor);
    EXPECT_EQ(SecondPileCode(c.x, c.y), c.second);
    for (const auto& [code, second] : {std::pair{c.floor, false}, std::pair{c.second, true}}) {
      if (!code) continue;
      const auto cell = DecodePileOwner(*code);
      ASSERT_TRUE(cell.has_value());
      EXPECT_EQ(cell->x, c.x);
      EXPECT_EQ(cell->y, c.y);
      EXPECT_EQ(cell->second, second);
    }
  }
  for (Integer bad : {Integer{0}, Integer{-20000}, Integer{5}, Integer{-30000}}) {
    EXPECT_FALSE(DecodePileOwner(bad).has_value()) << bad;
  }
  // No pile is made under a code that names no owner.
  EXPECT_EQ(store.GenNewPile(-20000), 0);
  EXPECT_EQ(store.GenNewPile(7), 0);
  EXPECT_EQ(store.GenNewPile(-30001), 0);
  EXPECT_EQ(store.FIP, 0);
  EXPECT_EQ(store.PrevLink(1), 0);
}

TEST_F(PileTest, ClassFilterWalks) {
  for (Integer k : {kPotion, kBook, kSword}) store.AddItem(g, Item(k), kMainPile);
  mask = 1 << 6;  // books hidden
  EXPECT_EQ(store.NextItem(1), 3);
  EXPECT_EQ(store.PrevItem(3), 1);
  EXPECT_EQ(store.PrevItem(1), 0);  // the owner code of the pack's pile
  EXPECT_EQ(store.NextItem(3), 0);
  EXPECT_EQ(store.FirstProperItem(2), 3);
  EXPECT_EQ(store.CalcItems(2), 3);
  EXPECT_EQ(store.CalcItemsSmart(2), 2);
  mask = 1023;
  EXPECT_EQ(store.CalcItemsSmart(1), 0);
  EXPECT_EQ(store.FirstProperItem(1), 0);
  EXPECT_EQ(store.CalcItemsSmart(0), 0);
  mask = 0;
  EXPECT_EQ(store.FindItem(kSword), 3);  // the last one
  EXPECT_EQ(store.FindItem(kCoins), 0);
  store.Clear();
  EXPECT_EQ(store.FindItem(kSword), 0);
  store.AddItem(g, Item(kSword), kMainPile);
  EXPECT_EQ(store.FindItem(kSword), 1);  // the only one
}

TEST_F(PileTest, RandomChoices) {
  for (Integer k : {kPotion, kBook, kSword}) store.AddItem(g, Item(k), kMainPile);
  FloorPile(2, 2, {Item(kBook)});
  g.rng.Script({0.5f});  // Int(0.5 x 3) + 1 = 2, counted from the main pile's first item
  store.FIP = 1;
  EXPECT_EQ(store.GetRand(g), 2);
  // Only slots 2 and 4 hold books; the floor pile takes part.
  g.rng.Script({0.99f});
  EXPECT_EQ(store.GetRandInClass(g, ~(Long{1} << 6)), 4);
  EXPECT_EQ(store.GetRandInClass(g, 1023), 0);
  store.Clear();
  EXPECT_EQ(store.GetRand(g), 0);
}

TEST_F(PileTest, GetItemLetsThePlayerLearn) {
  ItemRecord sword = Item(kSword);
  sword.Known = 0;
  g.records.MaterialTable[1].Level = 4;
  // Int(0.4 x (4 + 5)) = 3 against material lore 2.9: not yet; the weapon
  // skill 4.9 is below the kind's level 5.
  g.records.SkillTable[22].Level = 2.9f;
  g.records.SkillTable[3].Level = 4.9f;
  store.AddItem(g, sword, kMainPile);
  EXPECT_EQ(store.GetItem(g, 1).Known, 0);
  g.records.SkillTable[22].Level = 3.0f;
  EXPECT_EQ(store.GetItem(g, 1).Known, kKnowMaterial);
  const std::string before = store.ItemName(1);
  g.records.SkillTable[3].Level = 5.0f;
  EXPECT_EQ(store.GetItem(g, 1).Known, 31);
  EXPECT_EQ(store.Slot(1).Known, 31);
  EXPECT_NE(store.ItemName(1), before);
  ExpectNamesCurrent();
  // An identified kind sets the kind bit.
  ItemRecord potion = Item(kPotion);
  potion.Known = 0;
  store.AddItem(g, potion, kMainPile);
  EXPECT_EQ(store.GetItem(g, 2).Known & kKnowKind, kKnowKind);
}

TEST_F(PileTest, AddingHandlerMayRemoveFromTheSameStore) {
  Long money = 0;
  store.Adding = [&](Integer s, Long q) {
    events.push_back({'a', s, q});
    if (store.Slot(s).Kind == kCoins) {
      money += store.GetItem(g, s).Count;
      store.Remove(g, s, -1);
    }
  };
  store.AddItem(g, Item(kBook), kMainPile);
  store.AddItem(g, Item(kCoins, 40), kMainPile);
  store.AddItem(g, Item(kSword), kMainPile);
  EXPECT_EQ(money, 40);
  EXPECT_EQ(Pile(store.FIP), (std::vector<Integer>{1, 2}));  // the sword took the coins' slot
  EXPECT_EQ(store.Slot(2).Kind, kSword);
  // Coins as the only item of the pack: the main pile empties inside the event.
  store.Clear();
  store.AddItem(g, Item(kCoins, 5), kMainPile);
  EXPECT_EQ(store.FIP, 0);
  EXPECT_EQ(money, 45);

  // A Removing handler that removes its slot once more changes nothing.
  store.Clear();
  store.Adding = nullptr;
  int raised = 0;
  store.Removing = [&](Integer s, Long) {
    ++raised;
    store.Remove(g, s, -1);
  };
  store.AddItem(g, Item(kBook), kMainPile);
  store.AddItem(g, Item(kSword), kMainPile);
  store.Remove(g, 1, -1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(store.FIP, 2);
  EXPECT_EQ(Pile(2), (std::vector<Integer>{2}));
}

TEST_F(PileTest, FullStoreAddsNothing) {
  store.SetCapacity(2);
  store.AddItem(g, Item(kPotion), kMainPile);
  store.AddItem(g, Item(kBook), kMainPile);
  events.clear();
  const std::string before = Saved();
  EXPECT_EQ(store.FreeItem(), 0);
  EXPECT_EQ(store.AddItem(g, Item(kSword), kMainPile), 0);
  EXPECT_EQ(store.GenNewPile(*FloorPileCode(1, 1)), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Saved(), before);
  // Stacking needs no slot.
  EXPECT_EQ(store.AddItem(g, Item(kPotion, 2), kMainPile), 1);
  EXPECT_EQ(store.Slot(1).Count, 3);
}

TEST_F(PileTest, SaveLoadRoundTrip) {
  store.Clear();
  EXPECT_EQ(Saved(), std::string("\x00\x00\xF5\xFF", 4));  // FIP 0, then -11

  store.AddItem(g, Item(kPotion, 7), kMainPile);
  store.AddItem(g, Item(kBook), kMainPile);
  FloorPile(3, 4, {Item(kSword), Item(kBook), Item(kCoins, 12)});
  FloorPile(5, 6, {Item(kBook)}, true);
  store.Remove(g, 2, -1);  // a hole in the main pile's slots
  const std::string bytes = Saved();

  PileClass other{&mask};
  other.SetCapacity(20);
  BinReader r(bytes);
  ASSERT_TRUE(other.Load(g, r, StoreRecord::Level));
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(other.FIP, store.FIP);
  for (Integer i = 0; i <= store.Capacity(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(other.Slot(i), store.Slot(i));
    EXPECT_EQ(other.ItemName(i), store.ItemName(i));
    EXPECT_EQ(other.NextLink(i), store.NextLink(i));
    EXPECT_EQ(other.PrevLink(i), store.PrevLink(i));
  }
  BinWriter w;
  other.Save(w);
  EXPECT_EQ(w.Bytes(), bytes);
}

// Builds a store record entry by entry, so a test can damage one field.
struct RecordBuilder {
  BinWriter w;
  explicit RecordBuilder(Integer fip) { w.WriteInteger(fip); }
  RecordBuilder& Entry(Integer slot, const ItemRecord& it, Integer next, Integer prev) {
    w.WriteInteger(slot);
    WriteItemRecord(w, it);
    w.WriteInteger(next);
    w.WriteInteger(prev);
    return *this;
  }
  std::string End() {
    w.WriteInteger(kMainPile);
    return w.Take();
  }
};

TEST_F(PileTest, LoadRefusesDamagedRecords) {
  const ItemRecord book = Item(kBook);
  auto with = [&](auto change) {
    ItemRecord it = book;
    change(it);
    return it;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string good = RecordBuilder(1).Entry(1, book, 2, 0).Entry(2, book, 0, 1).End();
  const Case cases[] = {
      {"kind out of range", RecordBuilder(1).Entry(1, with([](ItemRecord& i) { i.Kind = 300; }), 0, 0).End()},
      {"kind 0", RecordBuilder(1).Entry(1, with([](ItemRecord& i) { i.Kind = 0; }), 0, 0).End()},
      {"material 0", RecordBuilder(1).Entry(1, with([](ItemRecord& i) { i.Material = 0; }), 0, 0).End()},
      {"material 58", RecordBuilder(1).Entry(1, with([](ItemRecord& i) { i.Material = 58; }), 0, 0).End()},
      {"prefix 201", RecordBuilder(1).Entry(1, with([](ItemRecord& i) { i.Prefix = 201; }), 0, 0).End()},
      {"suffix 255", RecordBuilder(1).Entry(1, with([](ItemRecord& i) { i.Suffix = 255; }), 0, 0).End()},
      {"slot 0", RecordBuilder(0).Entry(0, book, 0, 0).End()},
      {"slot past the store", RecordBuilder(0).Entry(21, book, 0, 0).End()},
      {"slot twice", RecordBuilder(1).Entry(1, book, 0, 0).Entry(1, book, 0, 0).End()},
      {"FIP past the store", RecordBuilder(300).Entry(1, book, 0, 0).End()},
      {"next link unanswered", RecordBuilder(1).Entry(1, book, 2, 0).Entry(2, book, 0, 0).End()},
      {"next link to a free slot", RecordBuilder(1).Entry(1, book, 5, 0).End()},
      {"back link is no owner", RecordBuilder(0).Entry(1, book, 0, -20000).End()},
      {"a ring without a head", RecordBuilder(0).Entry(1, book, 2, 2).Entry(2, book, 1, 1).End()},
      {"cut short", good.substr(0, good.size() - 3)},
      {"no end marker", good.substr(0, good.size() - 2)},
  };
  for (const StoreRecord whose : {StoreRecord::Pack, StoreRecord::Level}) {
    SCOPED_TRACE(whose == StoreRecord::Pack ? "pack" : "level");
    PileClass fresh{&mask};
    fresh.SetCapacity(20);
    {
      BinReader r(good);
      ASSERT_TRUE(fresh.Load(g, r, whose));  // the undamaged record loads
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      PileClass target{&mask};
      target.SetCapacity(20);
      BinReader r(c.bytes);
      EXPECT_FALSE(target.Load(g, r, whose));
      EXPECT_EQ(target.FIP, 0);
      for (Integer i = 1; i <= 20; ++i) EXPECT_EQ(target.Slot(i).Kind, 0) << i;
    }
  }
}

TEST_F(PileTest, OnlyThePackNeedsItsFipToHeadItsOnePile) {
  const ItemRecord book = Item(kBook);
  const Integer cell = *FloorPileCode(3, 4);
  struct Case {
    const char* what;
    std::string bytes;
    bool packLoads;
  };
  const Case cases[] = {
      {"an empty store", RecordBuilder(0).End(), true},
      {"FIP heads the one pile", RecordBuilder(1).Entry(1, book, 2, 0).Entry(2, book, 0, 1).End(), true},
      {"FIP 0 with an item", RecordBuilder(0).Entry(1, book, 0, 0).End(), false},
      {"FIP on a free slot", RecordBuilder(5).Entry(1, book, 0, 0).End(), false},
      {"FIP on the second item", RecordBuilder(2).Entry(1, book, 2, 0).Entry(2, book, 0, 1).End(), false},
      {"FIP heads a floor pile", RecordBuilder(1).Entry(1, book, 0, cell).End(), false},
      {"a floor pile beside the main pile", RecordBuilder(1).Entry(1, book, 0, 0).Entry(2, book, 0, cell).End(),
       false},
      {"a second main pile", RecordBuilder(1).Entry(1, book, 0, 0).Entry(2, book, 0, 0).End(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PileClass pack{&mask};
    pack.SetCapacity(20);
    BinReader r(c.bytes);
    EXPECT_EQ(pack.Load(g, r, StoreRecord::Pack), c.packLoads);
    if (!c.packLoads) {
      EXPECT_EQ(pack.FIP, 0);
      for (Integer i = 1; i <= 20; ++i) EXPECT_EQ(pack.Slot(i).Kind, 0) << i;
    }
    // Every one of them is a sound level record, and its FIP is kept.
    PileClass floor{&mask};
    floor.SetCapacity(20);
    BinReader fr(c.bytes);
    ASSERT_TRUE(floor.Load(g, fr, StoreRecord::Level));
    BinWriter w;
    floor.Save(w);
    EXPECT_EQ(w.Bytes(), c.bytes);
  }

  // A level as play leaves it: the newest pile's head taken, so FIP names a
  // freed slot; then the slot reused at the end of another pile.
  const Integer first = FloorPile(2, 2, {Item(kBook), Item(kSword)});
  FloorPile(3, 4, {Item(kPotion)});
  const Integer fip = store.FIP;
  store.Remove(g, fip, -1);
  for (const bool reused : {false, true}) {
    SCOPED_TRACE(reused ? "FIP on a reused slot" : "FIP on a freed slot");
    if (reused) {
      ASSERT_EQ(store.AddItem(g, Item(kBook), first), fip);
      ASSERT_NE(store.PrevLink(fip), 0);
    }
    ASSERT_EQ(store.FIP, fip);
    const std::string bytes = Saved();
    PileClass level{&mask};
    level.SetCapacity(20);
    BinReader r(bytes);
    ASSERT_TRUE(level.Load(g, r, StoreRecord::Level));
    EXPECT_EQ(level.FIP, fip);
    BinWriter w;
    level.Save(w);
    EXPECT_EQ(w.Bytes(), bytes);
  }
}

}  // namespace
}  // namespace mv
