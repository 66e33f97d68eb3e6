// Picking up the marked items of a pile, dropping marked pack items with
// the typed count, and selling them inside a shop, with scripted answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/items.h"
#include "core/spawn.h"
#include "effects/item_ops.h"
#include "support/furnished_level.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::CostList;

constexpr int kEnter = 13, kSpace = 32;
constexpr Integer kBlade = 5;  // a plain item kind, priced per test
constexpr Integer kStone = 6;  // a stackable kind
constexpr Integer kStaff = 7;  // another kind
constexpr Integer kRope = 8;   // and another
constexpr Integer kShopZone = 10;

struct PickDropWorld : test::MapWorld {
  PickDropWorld() {
    p.Pack.SetCapacity(kPackCapacity);
    g.records.MaterialTable[1].PriceFactor = 1.0f;
    ItemKind& blade = g.items.ItemKindTable[kBlade];
    blade.Name1 = "кинжал";
    blade.Price = 100;
    blade.Identified = 1;
    ItemKind& stone = g.items.ItemKindTable[kStone];
    stone.Name1 = "камень";
    stone.Price = 10;
    stone.Identified = 1;
    stone.ItemClass = kClassAmmo;
    ItemKind& staff = g.items.ItemKindTable[kStaff];
    staff.Name1 = "посох";
    staff.Identified = 1;
    ItemKind& rope = g.items.ItemKindTable[kRope];
    rope.Name1 = "верёвка";
    rope.Identified = 1;
  }
  ItemRecord Item(Integer kind, Long count = 1, Integer status = 0) {
    ItemRecord it = test::PlainItem(kind, count);
    it.Blessing = kUncursed;
    it.StatusBits = status;
    it.Known = kKnowKind | kKnowMaterial;  // what handling it teaches
    return it;
  }
  MapCell& Here() { return w.Cell(p.X, p.Y); }
  void MakeShop() {
    Zone z;
    z.ZoneType = kShopZone;
    w.Zones.push_back(z);
    Here().ZoneNo = static_cast<Byte>(w.Zones.size() - 1);
  }
  // Puts items into the pack; their slots, in order.
  std::vector<Integer> Carry(const std::vector<ItemRecord>& items) {
    std::vector<Integer> slots;
    for (const ItemRecord& it : items) slots.push_back(p.Pack.AddItem(g, it, kMainPile));
    return slots;
  }
  void Mark(const std::vector<Integer>& slots) {
    g.core.MarkedItems.Reset();
    for (Integer s : slots) g.core.MarkedItems.Append(s);
  }
  // The items of a pile from its first slot, in order.
  static std::vector<ItemRecord> PileOf(const PileClass& store, Integer first) {
    std::vector<ItemRecord> out;
    for (Integer i = first; i > 0 && store.Slot(i).Kind != 0 && out.size() < 100; i = store.NextLink(i))
      out.push_back(store.Slot(i));
    return out;
  }
  std::vector<ItemRecord> PackItems() const { return PileOf(p.Pack, p.Pack.FIP); }
  std::vector<ItemRecord> FloorHere() { return PileOf(g.piles.FloorPiles, Here().Pile); }
  void Answer(const std::string& typed) {
    fe.PushType(typed);
    fe.PushKey(kEnter);
  }
  int TimesLogged(const std::string& s) {
    const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
    int n = 0;
    for (std::size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1)) ++n;
    return n;
  }
};

struct PickDrop : ::testing::Test, PickDropWorld {};

TEST(TypedNumber, ReadsBlanksSignDigitsAndOnePoint) {
  const struct {
    const char* typed;
    double value;
  } cases[] = {
      {"25", 25},   {"2.5", 2.5},  {"  7 ", 7},  {"1 0", 10}, {"+4", 4},     {"-3", -3},  {"1.2.3", 1.2},
      {"12abc", 12}, {"", 0},      {"abc", 0},   {".5", 0.5}, {"5.", 5},     {"--5", 0},  {"2,5", 2},
      {"- 6", -6},  {"0", 0},      {"\t9", 9},   {"1e3", 1},  {"00012", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_DOUBLE_EQ(TypedNumber(c.typed), c.value);
  }
  // A very long answer stays a number, however large.
  EXPECT_GT(TypedNumber(std::string(400, '9')), 1e300);
}

// The count question of one stack of ten, answered in every way that matters.
TEST(DropCount, TheTypedAnswerSaysHowManyLeaveThePack) {
  const struct {
    const char* typed;
    Long dropped;
  } cases[] = {
      {"0", 0},   {"25", 10}, {"2.5", 2}, {"3.5", 4}, {"0.4", 0}, {"0.5", 0}, {"1.5", 2},
      {"-3", 0},  {"", 0},    {"abc", 0}, {" 7 ", 7}, {"10", 10}, {"9.99", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    PickDropWorld t;
    const Integer slot = t.Carry({t.Item(kStone, 10)})[0];
    const std::string question = ItemTitle(t.g, t.p.Pack.Slot(slot)) + ". Сколько?";
    t.Mark({slot});
    t.fe.PushAction([&] {
      // The box offers the whole stack while the question waits.
      EXPECT_EQ(t.g.ui.NumberInput->Text(), "10");
      EXPECT_TRUE(t.Says(question)) << t.Text();
    });
    t.Answer(c.typed);
    Drop(t.g, 0);
    EXPECT_EQ(t.p.MoveType, 3);
    EXPECT_EQ(t.TimesLogged("Сколько?"), 0) << "the question is not logged";
    const std::vector<ItemRecord> floor = t.FloorHere();
    if (c.dropped == 0) {
      EXPECT_TRUE(floor.empty());
      EXPECT_EQ(t.p.Pack.Slot(slot).Count, 10);
      EXPECT_TRUE(t.Costs().empty());
      continue;
    }
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_EQ(floor[0].Count, c.dropped);
    EXPECT_EQ(t.p.Pack.Slot(slot).Count, 10 - c.dropped);  // a whole stack frees its slot
    EXPECT_EQ(t.Costs(), CostList({1000}));
  }
}

TEST_F(PickDrop, ASingleItemIsDroppedWithoutAQuestionAndSeveralCostOneAction) {
  const std::vector<Integer> slots = Carry({Item(kBlade), Item(kStone, 3), Item(kBlade, 1, kItemUnpaid)});
  Mark({slots[0]});
  Drop(g, 0);
  EXPECT_FALSE(Says("Сколько?"));
  EXPECT_EQ(FloorHere(), std::vector<ItemRecord>{Item(kBlade)});
  EXPECT_EQ(Costs(), CostList({1000}));

  Fresh();
  // Marked in this order: they land in this order, the stack asked about.
  Mark({slots[2], slots[1]});
  Answer("2");
  Drop(g, 0);
  EXPECT_EQ(FloorHere(), (std::vector<ItemRecord>{Item(kBlade), Item(kBlade, 1, kItemUnpaid), Item(kStone, 2)}));
  EXPECT_EQ(PackItems(), std::vector<ItemRecord>{Item(kStone, 1)});
  EXPECT_EQ(Costs(), CostList({1000}));
}

// On the floor or in a shop: nothing is offered either.
TEST(DropNothing, NoughtForEveryStackMovesNothingAndTakesNoTime) {
  for (bool shop : {false, true}) {
    SCOPED_TRACE(shop ? "in a shop" : "on the floor");
    PickDropWorld t;
    if (shop) t.MakeShop();
    const std::vector<Integer> slots = t.Carry({t.Item(kStone, 4), t.Item(kBlade, 2)});
    const std::vector<ItemRecord> before = t.PackItems();
    const Long money = t.p.Money();
    t.Mark(slots);
    t.Answer("0");
    t.Answer("0");
    Drop(t.g, 0);
    EXPECT_EQ(t.PackItems(), before);
    EXPECT_TRUE(t.FloorHere().empty());
    EXPECT_FALSE(t.Logged("Я заплачу"));
    EXPECT_EQ(t.p.Money(), money);
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.p.MoveType, 3);
  }
}

// A question nobody answered (the window closed while it waited) drops
// nothing, and the other marked stacks are not asked about.
TEST_F(PickDrop, AQuestionLeftUnansweredDropsNothingMore) {
  const std::vector<Integer> slots = Carry({Item(kStone, 4), Item(kBlade, 2)});
  const std::vector<ItemRecord> before = PackItems();
  Mark(slots);
  fe.PushClose();
  Drop(g, 0);
  EXPECT_EQ(PackItems(), before);
  EXPECT_TRUE(FloorHere().empty());
  EXPECT_TRUE(Costs().empty());
}

// A cell that can own no pile keeps nothing: the pack keeps the item.
TEST_F(PickDrop, WhatTheFloorCannotTakeStaysInThePack) {
  p.Place(0, 0);
  ASSERT_FALSE(FloorPileCode(0, 0).has_value()) << "the fixture needs a cell without a pile code";
  const std::vector<Integer> slots = Carry({Item(kBlade)});
  const std::vector<ItemRecord> before = PackItems();
  Mark(slots);
  Drop(g, 0);
  EXPECT_EQ(PackItems(), before);
  EXPECT_TRUE(Costs().empty());
}

// Inside a shop the shopkeeper is offered the chosen quantity instead.
TEST(DropInAShop, TheShopkeeperPaysAShareOfThePriceOrRefusesJunk) {
  const struct {
    const char* name;
    Long price;       // the kind's price, one item
    bool lowResale;   // kind flag bit 22
    Long count;
    const char* typed;  // the count answer, for a stack
    int key;          // the answer to the offer (0: none asked)
    const char* said;
    Long paid;
    Long left;        // in the pack afterwards
  } cases[] = {
      {"66 is offered 7: refused", 66, false, 1, nullptr, 0, "? Да мне такое барахло даром не нужно!\"", 0,
       1},
      {"67 is offered 8, sold", 67, false, 1, nullptr, test::kKeyY, "? Я заплачу за это 8$. Продаешь?\"", 8,
       0},
      {"67 is offered 8, kept", 67, false, 1, nullptr, test::kKeyN, "Я заплачу за это 8$", 0, 1},
      {"low resale 1000: 120, then 24", 1000, true, 1, nullptr, test::kKeyY, "Я заплачу за это 24$", 24, 0},
      {"the price of the quantity chosen: 7 of 10 at 10", 10, false, 10, "7", test::kKeyY, "Я заплачу за это 8$", 8,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PickDropWorld t;
    t.MakeShop();
    ItemKind& k = t.g.items.ItemKindTable[kBlade];
    k.Price = c.price;
    if (c.lowResale) k.Flags |= kKindLowResale;
    const Integer slot = t.Carry({t.Item(kBlade, c.count)})[0];
    t.Mark({slot});
    if (c.typed != nullptr) t.Answer(c.typed);
    if (c.key != 0) {
      t.fe.PushKey(c.key);
    } else {
      t.fe.PushKey(kSpace);  // the refusal waits for a key
    }
    const Long money = t.p.Money();
    Drop(t.g, 0);
    EXPECT_TRUE(t.Logged(c.said));
    if (c.count == 1) {
      EXPECT_TRUE(t.Logged("\"" + text::UpperAt(ItemTitle(t.g, t.Item(kBlade)), 0) + "?")) << "the offer names the item";
    }
    EXPECT_EQ(t.p.Money(), money + c.paid);
    EXPECT_EQ(t.p.Pack.Slot(slot).Kind == 0 ? 0 : t.p.Pack.Slot(slot).Count, c.left);
    EXPECT_TRUE(t.FloorHere().empty()) << "nothing lands on a shop's floor";
    EXPECT_EQ(t.Costs(), CostList({1000}));
    EXPECT_EQ(t.g.core.InputState, kInputIdle);
  }
}

TEST_F(PickDrop, UnpaidGoodsInAShopGoBackOnTheFloor) {
  MakeShop();
  const std::vector<Integer> slots = Carry({Item(kBlade, 1, kItemUnpaid)});
  Mark(slots);
  Drop(g, 0);
  EXPECT_FALSE(Logged("Я заплачу"));
  EXPECT_EQ(FloorHere(), std::vector<ItemRecord>{Item(kBlade, 1, kItemUnpaid)});
  EXPECT_TRUE(PackItems().empty());
}

TEST_F(PickDrop, MarkedItemsOfAContainerGoIntoThePackInTheirOrder) {
  Here().Feature = 11;  // a chest
  PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), Item(kStone, 5), 1);
  PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), Item(kBlade, 1, kItemUnpaid), 1);
  PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), Item(kBlade, 2), 1);
  const std::vector<ItemRecord> chest = PileOf(g.piles.FloorPiles, Here().Param2);
  ASSERT_EQ(chest.size(), 3u);
  const Integer first = Here().Param2;
  const Integer second = g.piles.FloorPiles.NextLink(first);
  const Integer third = g.piles.FloorPiles.NextLink(second);
  Carry({Item(kStone, 2)});
  Here().SeenItem = 77;
  Mark({third, first, second});
  Pickup(g, 0);
  // The stones join the pack's stack; unpaid goods stay unpaid.
  EXPECT_EQ(PackItems(), (std::vector<ItemRecord>{Item(kStone, 7), Item(kBlade, 2), Item(kBlade, 1, kItemUnpaid)}));
  EXPECT_EQ(Here().Param2, 0);
  EXPECT_TRUE(PileOf(g.piles.FloorPiles, Here().Param2).empty());
  EXPECT_EQ(Here().SeenItem, -1) << "the cell is seen again";
  EXPECT_EQ(Costs(), CostList({1000}));
}

// Nothing is lost to a full pack: a stack it refuses stays on the floor,
// whatever it took of the others, and the player is told once.
TEST_F(PickDrop, AFullPackLeavesWhatItRefusesOnTheFloor) {
  p.Pack.SetCapacity(2);
  Carry({Item(kStone, 1), Item(kRope)});
  ASSERT_EQ(p.Pack.FreeItem(), 0);
  for (const ItemRecord& it : {Item(kBlade), Item(kStone, 4), Item(kStaff, 3)})
    PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), it, 0);
  const Integer a = Here().Pile;
  const Integer b = g.piles.FloorPiles.NextLink(a);
  const Integer c = g.piles.FloorPiles.NextLink(b);
  Mark({a, b, c});
  Pickup(g, 0);
  EXPECT_EQ(PackItems(), (std::vector<ItemRecord>{Item(kStone, 5), Item(kRope)}));
  EXPECT_EQ(FloorHere(), (std::vector<ItemRecord>{Item(kBlade), Item(kStaff, 3)}));
  EXPECT_EQ(TimesLogged("Тебе некуда это положить."), 1);
  EXPECT_EQ(Costs(), CostList({1000}));

  // Nothing taken at all: no time either.
  Fresh();
  Mark({a, c});
  Pickup(g, 0);
  EXPECT_EQ(FloorHere(), (std::vector<ItemRecord>{Item(kBlade), Item(kStaff, 3)}));
  EXPECT_TRUE(Costs().empty());
}

// A damaged recording may mark slots that hold nothing: they are passed over.
TEST_F(PickDrop, MarksOnEmptySlotsAreSkipped) {
  const std::vector<Integer> slots = Carry({Item(kBlade)});
  Mark({0, 77, -4, slots[0], 30000});
  Drop(g, 0);
  EXPECT_EQ(FloorHere(), std::vector<ItemRecord>{Item(kBlade)});
  Fresh();
  Mark({0, 500, Here().Pile, -1});
  Pickup(g, 0);
  EXPECT_EQ(PackItems(), std::vector<ItemRecord>{Item(kBlade)});
  EXPECT_TRUE(FloorHere().empty());
}

TEST(PickDropRegistry, TheCommandsAreCalledByName) {
  PickDropWorld t;
  for (const char* name : {"PickUp", "pickup", "Drop", "DROP"}) EXPECT_TRUE(t.g.effects.Ops.Has(name)) << name;
  const Integer slot = t.Carry({t.Item(kBlade)})[0];
  t.Mark({slot});
  EXPECT_TRUE(t.g.effects.Ops.Call("drop", 0));
  EXPECT_EQ(t.FloorHere().size(), 1u);
}

}  // namespace
}  // namespace mv
