// The use verbs Read, Drink, Dip, Eat and Zap: the checks before anything is
// used up, what each uses up and when, the calls of the effect members (fakes
// here, which note what they saw) and the time spent after them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/formulas.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/spawn.h"
#include "effects/item_ops.h"
#include "effects/use_handlers.h"
#include "platform/text.h"
#include "support/furnished_level.h"
#include "support/own_window.h"
#include "ui/prompt.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr int kKeyEnter = 13, kKeyEsc = 27;
constexpr int kSkillReading = 20;

// Item kinds of the tests.
constexpr Integer kSword = 5;        // weight 40
constexpr Integer kPotion = 30;      // "pHeal", nutrition 200
constexpr Integer kScroll = 60;      // "rEducat": at once
constexpr Integer kChooser = 61;     // "sID": on a chosen item
constexpr Integer kFireScroll = 62;  // "rFireBolt": at a target cell
constexpr Integer kManual = 63;      // a book read at once and kept
constexpr Integer kSpellBook = 64;   // "Spells"
constexpr Integer kApple = 70;       // "eApple", nutrition 1000
constexpr Integer kWand = 80;        // "wMagicBite"
constexpr Integer kArrow = 99;       // weight 1
// One kind per weight band of the dip: 31+, 10..30, 3..9, ..2.
constexpr Integer kHeavy31 = 101, kMid30 = 102, kMid10 = 103, kLight9 = 104, kLight3 = 105, kTiny2 = 106;

// The inventory window and the console as the verbs reach them, noted in order.
class NotingWindow final : public WindowLink {
 public:
  void DrawView(Integer, Integer) override {}
  void UpdateStatusBar() override {}
  void ShowInventory() override {
    calls.push_back("show");
    visible = true;
  }
  void HideInventory() override { visible = false; }
  bool InventoryVisible() const override { return visible; }
  void InventoryViewPile(Integer StartAdr) override { calls.push_back("view " + std::to_string(StartAdr)); }
  void SetInventoryTitle(const std::string& text) override { calls.push_back("title " + text); }
  bool ShowBookPage(Integer ItemP) override {
    calls.push_back("book " + std::to_string(ItemP));
    return hasConsole;
  }
  std::vector<std::string> calls;
  bool visible = false;
  bool hasConsole = false;
};

// What a fake effect member saw when it was called.
struct EffectCall {
  std::string name;
  Byte MMM = 0;
  Long hunger = 0;
  std::size_t costsSoFar = 0;
  ItemRecord cur, other, slot6;
  Long packCount = 0;  // the count of the chosen pack slot
  Integer workKindClass = -1;
  Integer workKindWeight = -1;
};

// The map-actions world with a pack, a noting window, the item kinds above
// and the reading skill at level 5; the effects registry holds the verbs and
// the fakes only.
struct ItemVerbsWorld : test::MapWorld {
  NotingWindow* window = nullptr;
  std::vector<EffectCall> effects;
  Integer chosen = 0;  // the chosen pack slot

  ItemVerbsWorld() {
    g.ui.GameRunning = 1;
    p.Pack.SetCapacity(kPackCapacity);
    window = test::UseOwnWindow<NotingWindow>(g);
    // The verbs and only the effects the tests give: every other name the
    // game lists is one whose effect is not there.
    OpTypeCtrl fresh;
    fresh.OnUnknown = g.effects.Ops.OnUnknown;
    g.effects.Ops = std::move(fresh);
    RegisterItemVerbs(g);
    for (const char* name : {"pHeal", "rEducat", "sID", "rFireBolt", "eApple", "wMagicBite"}) Fake(name);

    Skill& reading = g.records.SkillTable[kSkillReading];
    reading.Name = "Чтение";
    reading.Cap = 50;
    reading.Level = 5;
    g.core.QuietProgress = 1;

    Kind(kSword, kClassWeapon, "меч", 40);
    Kind(kPotion, kClassPotion, "зелье", 3, "pHeal").Speed = 200;
    Kind(kScroll, kClassScroll, "свиток", 1, "rEducat");
    Kind(kChooser, kClassScroll, "свиток", 1, "sID").Res[2] = 2;
    Kind(kFireScroll, kClassScroll, "свиток", 1, "rFireBolt").Res[2] = 1;
    Kind(kManual, kClassBook, "книга", 8, "rEducat").Res[1] = 2;
    Kind(kSpellBook, kClassBook, "книга", 8, "Spells");
    Kind(kApple, kClassFood, "яблоко", 2, "eApple").Speed = 1000;
    Kind(kWand, kClassWand, "жезл", 4, "wMagicBite");
    Kind(kArrow, kClassAmmo, "стрела", 1);
    const std::pair<Integer, Integer> bands[] = {{kHeavy31, 31}, {kMid30, 30}, {kMid10, 10},
                                                 {kLight9, 9},   {kLight3, 3}, {kTiny2, 2}};
    for (auto [k, w] : bands) Kind(k, kClassMisc, "вещь", w);
  }

  ItemKind& Kind(Integer k, Byte cls, const char* name, Integer weight, const char* handler = "") {
    ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    kind.ItemClass = cls;
    kind.Name1 = kind.Name5 = kind.Name2 = name;
    kind.Weight = weight;
    kind.UseHandler = std::string(handler) + std::string(12 - std::string(handler).size(), ' ');
    return kind;
  }

  // Registers a fake effect member that notes what it saw.
  void Fake(const std::string& name, std::function<void()> also = {}) {
    g.effects.Ops.Register(name, [this, name, also](Byte MMM) {
      EffectCall c;
      c.name = name;
      c.MMM = MMM;
      c.hunger = p.Hunger();
      c.costsSoFar = Costs().size();
      c.cur = g.items.CurItem;
      c.other = g.items.OtherItem;
      c.slot6 = p.GetEquip(kEquipRightHand);
      c.packCount = p.Pack.Slot(chosen).Count;
      c.workKindClass = g.items.WorkKind.ItemClass;
      c.workKindWeight = g.items.WorkKind.Weight;
      effects.push_back(c);
      if (also) also();
    });
  }

  static ItemRecord Item(Integer kind, Long count = 1, Byte blessing = kUncursed) {
    ItemRecord it = test::PlainItem(kind, count);
    it.Blessing = blessing;
    it.Known = kKnowBlessing;
    return it;
  }
  Integer Stow(const ItemRecord& it) {
    const Integer slot = p.Pack.AddItem(g, it, kMainPile);
    EXPECT_NE(slot, 0);
    return slot;
  }
  // The inventory window's choice of a pack slot, as its Enter leaves it.
  void Choose(Integer slot) {
    chosen = slot;
    g.core.ViewedPile = &p.Pack;
    g.core.InvMode = kInvPack;
    g.core.SelectedRow = 3;
    g.core.InvRowItems[3] = slot;
    g.items.CurItem = p.Pack.Slot(slot);
  }
  // The same in the equipment view.
  void ChooseWorn(int equipSlot) {
    g.core.InvMode = kInvEquipment;
    g.core.SelectedRow = static_cast<Integer>(equipSlot);
    g.core.InvRowItems[static_cast<std::size_t>(equipSlot)] = static_cast<Integer>(equipSlot);
    g.items.CurItem = p.GetEquip(equipSlot);
  }
  void Call(const char* verb) { ASSERT_TRUE(g.effects.Ops.Call(verb, 0)); }

  // What an item is to these tests (the pack adds what the player learns
  // of it): kind, count, blessing and charges.
  static std::string Held(const ItemRecord& it) {
    return std::to_string(it.Kind) + " x" + std::to_string(it.Count) + " b" + std::to_string(it.Blessing) + " c" +
           std::to_string(it.Charges);
  }
  // The pack's items, in order.
  std::vector<std::string> PackItems() const {
    std::vector<std::string> out;
    for (Integer i = p.Pack.FIP, n = 0; i != 0 && n < 100; i = p.Pack.NextLink(i), ++n) out.push_back(Held(p.Pack.Slot(i)));
    return out;
  }
  Long CountOf(Integer kind) const {
    Long n = 0;
    for (Integer i = p.Pack.FIP, k = 0; i != 0 && k < 100; i = p.Pack.NextLink(i), ++k)
      if (p.Pack.Slot(i).Kind == kind) n += p.Pack.Slot(i).Count;
    return n;
  }
  void Key(Integer code) {
    Integer shift = 0;
    direceiver_KeyDown(g, code, shift);
  }
  void EmptyPack() {
    p.Pack.Clear();
    p.Pack.SetCapacity(kPackCapacity);
  }
  void ClearLogFile() { (void)g.folder.Delete("Messages.log"); }
};

struct ItemVerbs : ::testing::Test, ItemVerbsWorld {};

// ---- Refusals ----

// A wrong class or shop goods not yet paid for: the refusal and nothing
// else; the item stays, no member runs, no time passes.
TEST(ItemVerbsRefusals, WrongClassAndUnpaidGoodsUseNothing) {
  const struct {
    const char* verb;
    Integer kind;
    Integer status;
    Integer dipping;  // the dip's second choice: the kind being wetted
    const char* says;
  } cases[] = {
      {"Read", kPotion, 0, 0, "ЭТО ты прочитать не можешь!"},
      {"Read", kWand, 0, 0, "ЭТО ты прочитать не можешь!"},
      {"Read", kScroll, kItemUnpaid, 0, "Сначала купи это!"},
      {"Read", kSpellBook, kItemUnpaid, 0, "Сначала купи это!"},
      {"Drink", kScroll, 0, 0, "ЭТО ты выпить не можешь!"},
      {"Drink", kPotion, kItemUnpaid, 0, "Сначала купи это!"},
      {"Dip", kSword, kItemUnpaid, 0, "Сначала купи это!"},
      {"Dip", kApple, 0, kSword, "Это не зелье!"},
      {"Dip", kPotion, kItemUnpaid, kSword, "Сначала купи это!"},
      {"Eat", kPotion, 0, 0, "Это несъедобно!"},
      {"Eat", kApple, kItemUnpaid, 0, "Сначала купи это!"},
      {"Zap", kScroll, 0, 0, "Не пойдёт..."},
      {"Zap", kWand, kItemUnpaid, 0, "Сначала купи это!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.kind) + " " + std::to_string(c.status));
    ItemVerbsWorld t;
    ItemRecord it = ItemVerbsWorld::Item(c.kind, 2);
    it.StatusBits = c.status;
    it.Charges = 3;
    const Integer slot = t.Stow(it);
    if (c.dipping != 0) {
      t.g.items.OtherItem = ItemVerbsWorld::Item(c.dipping);
      t.g.items.DipPlace = t.Stow(ItemVerbsWorld::Item(c.dipping));
    }
    t.Choose(slot);
    const auto before = t.PackItems();
    t.p.MoveType = 0;
    t.Call(c.verb);
    EXPECT_TRUE(t.Says(c.says)) << t.Text();
    EXPECT_EQ(t.PackItems(), before);
    EXPECT_TRUE(t.effects.empty());
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_TRUE(t.window->calls.empty());
    EXPECT_EQ(t.p.MoveType, 0);
    EXPECT_EQ(t.g.core.PendingAction, "");
  }
}

// A name no member answers, whether on the game's lists (none of this
// registry's fakes) or not, is a red bug line.  It comes before anything is
// used up, and no time passes.
TEST(ItemVerbsRefusals, AnEffectNoMemberAnswersUsesNothing) {
  const struct {
    const char* verb;
    Integer kind;
    Byte entry2;          // a scroll's way of acting
    const char* handler;  // the kind's UseHandler
  } cases[] = {
      {"Read", kScroll, 0, "rGainExp"},     {"Read", kChooser, 2, "sRC"},     {"Read", kFireScroll, 1, "rDesint"},
      {"Drink", kPotion, 0, "Recovery"},    {"Dip", kPotion, 0, "qWater"},    {"Eat", kApple, 0, "eBread"},
      {"Zap", kWand, 0, "wPull"},           {"Read", kScroll, 0, "Frobnicate"}, {"Drink", kPotion, 0, ""},
      {"Dip", kPotion, 0, "Frobnicate"},    {"Eat", kApple, 0, "Frobnicate"}, {"Zap", kWand, 0, "Frobnicate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + c.handler);
    ItemVerbsWorld t;
    ItemKind& kind = t.g.items.ItemKindTable[static_cast<std::size_t>(c.kind)];
    kind.UseHandler = c.handler;
    kind.Res[2] = c.entry2;
    ItemRecord it = ItemVerbsWorld::Item(c.kind, 2);
    it.Charges = 3;
    const Integer slot = t.Stow(it);
    if (std::string(c.verb) == "Dip") {
      t.g.items.OtherItem = ItemVerbsWorld::Item(kSword);
      t.g.items.DipPlace = t.Stow(ItemVerbsWorld::Item(kSword));
    }
    t.Choose(slot);
    const auto before = t.PackItems();
    const Single reading = t.g.records.SkillTable[kSkillReading].Level;
    t.Call(c.verb);
    EXPECT_TRUE(t.Says("BUG DETECTED!!! Нет обработчика \"" + std::string(c.handler) + "\"!")) << t.Text();
    EXPECT_EQ(t.Text().find("следующей версии"), std::string::npos) << t.Text();
    EXPECT_EQ(t.PackItems(), before);
    EXPECT_EQ(t.g.records.SkillTable[kSkillReading].Level, reading);
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_TRUE(t.window->calls.empty());
    EXPECT_EQ(t.g.core.PendingAction, "");
    EXPECT_EQ(t.g.ui.ActiveWindow, kWindowMap);
  }
}

// ---- Read ----

// At reading level 5 a scroll that acts at once is used up and trains
// reading before its effect; the effect runs without a mode, then
// 1080 - 40 x 5 = 880 time units pass.
TEST_F(ItemVerbs, AnImmediateScrollIsUsedUpThenCosts880AtLevel5) {
  g.core.UsesLeft = 3;
  const Integer slot = Stow(Item(kScroll, 2));
  Choose(slot);
  const Single before = g.records.SkillTable[kSkillReading].Level;
  const Single rate = SkillRate(g, kSkillReading);
  ASSERT_GT(rate, 0.0f);
  Call("Read");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].name, "rEducat");
  EXPECT_EQ(effects[0].MMM, 0);
  EXPECT_EQ(effects[0].packCount, 1);  // one scroll gone before the effect
  EXPECT_EQ(effects[0].costsSoFar, 0u);
  EXPECT_EQ(effects[0].workKindClass, kClassScroll);
  EXPECT_EQ(Costs(), test::CostList({880}));
  EXPECT_FLOAT_EQ(g.records.SkillTable[kSkillReading].Level, before + rate * 0.28f);
  EXPECT_EQ(g.core.UsesLeft, -1);
  EXPECT_EQ(p.MoveType, 3);
}

// The reading time by the whole reading level.
TEST_F(ItemVerbs, ReadingTimeFallsByFortyPerWholeLevel) {
  const struct {
    Single level;
    int cost;
  } cases[] = {{0.0f, 1080}, {1.9f, 1040}, {12.5f, 600}, {27.0f, 0}, {30.0f, -120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Fresh();
    g.records.SkillTable[kSkillReading].Level = c.level;
    EmptyPack();
    Choose(Stow(Item(kManual)));  // kept: no training in between
    Call("Read");
    EXPECT_EQ(Costs(), test::CostList({c.cost}));
  }
}

// A book whose entry 1 is 2 stays: read again and again, never trains reading.
TEST_F(ItemVerbs, AKeptBookIsReadAgainWithoutTraining) {
  const Integer slot = Stow(Item(kManual));
  const Single before = g.records.SkillTable[kSkillReading].Level;
  for (int n = 0; n < 3; ++n) {
    Choose(slot);
    Call("Read");
  }
  EXPECT_EQ(effects.size(), 3u);
  EXPECT_EQ(Held(p.Pack.Slot(slot)), Held(Item(kManual)));
  EXPECT_EQ(g.records.SkillTable[kSkillReading].Level, before);
  EXPECT_EQ(Costs(), test::CostList({880, 880, 880}));
}

// An item-chooser scroll is gone, and reading trained, once it is read: the
// window opens over the pack for the choice, with the player's own filter
// and V allowed, and the choice completes the scroll's member.  Leaving the
// chooser (Esc) gives nothing back.
TEST_F(ItemVerbs, AChooserScrollIsUsedUpBeforeTheChoice) {
  g.core.SavedInvMask = 6;
  const Integer other = Stow(Item(kSword));
  const Integer slot = Stow(Item(kChooser));
  const ItemRecord scroll = p.Pack.Slot(slot);
  Choose(slot);
  const Single before = g.records.SkillTable[kSkillReading].Level;
  Call("Read");
  EXPECT_EQ(CountOf(kChooser), 0);
  EXPECT_GT(g.records.SkillTable[kSkillReading].Level, before);
  EXPECT_EQ(g.items.OtherItem, scroll);
  EXPECT_EQ(window->calls, (std::vector<std::string>{"title Выбери предмет", "show", "view " + std::to_string(other)}));
  EXPECT_EQ(g.core.InvMode, kInvPack);
  EXPECT_EQ(g.piles.InvMask, 6);
  EXPECT_EQ(g.core.InvSelectMode, 0);
  EXPECT_EQ(g.core.PendingAction, "sID");
  EXPECT_EQ(g.core.ViewedPile, &p.Pack);
  EXPECT_TRUE(effects.empty());
  EXPECT_TRUE(Costs().empty());
  g.window->HideInventory();
  EXPECT_EQ(CountOf(kChooser), 0);
}

// A target-cell scroll is used up, then the target prompt takes over: its
// confirmation calls the member with mode 1; no time passes in the verb.
TEST_F(ItemVerbs, ATargetScrollIsUsedUpAndTheConfirmedCellCallsItsEffect) {
  Choose(Stow(Item(kFireScroll)));
  Call("Read");
  EXPECT_EQ(CountOf(kFireScroll), 0);
  EXPECT_EQ(g.core.PendingAction, "rFireBolt");
  EXPECT_EQ(g.ui.ActiveWindow, kWindowPrompt);
  EXPECT_TRUE(effects.empty());
  EXPECT_TRUE(Costs().empty());
  Key(kKeyEnter);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].MMM, 1);
}

// A spell book opens the console's learning page (no pack slot) with its
// two help lines; a window without its console is a fault, told in red.
// Either way the book stays and no time passes.
TEST_F(ItemVerbs, ASpellBookOpensItsPageAndStays) {
  for (bool console : {false, true}) {
    SCOPED_TRACE(console);
    Fresh();
    window->calls.clear();
    window->hasConsole = console;
    EmptyPack();
    const Integer slot = Stow(Item(kSpellBook));
    Choose(slot);
    ClearLogFile();
    Call("Read");
    EXPECT_EQ(window->calls, std::vector<std::string>{"book 0"});
    if (console) {
      EXPECT_TRUE(Says("|yA..S |q - выучить заклинание либо скастовать из книги"));
      EXPECT_TRUE(Says("|yShift + A..S |q - информация о навыке"));
      EXPECT_EQ(g.items.WorkKind, g.items.Kind(kSpellBook));  // the page lists the book's spells
      EXPECT_FALSE(Logged("книг"));  // the help lines are the page's, not the log's
    } else {
      EXPECT_TRUE(Says("|rBUG DETECTED!!! Read: нет консоли для страницы книги"));
      EXPECT_FALSE(Says("A..S"));
    }
    EXPECT_EQ(Held(p.Pack.Slot(slot)), Held(Item(kSpellBook)));
    EXPECT_TRUE(Costs().empty());
    EXPECT_TRUE(effects.empty());
  }
}

// ---- Drink ----

// The potion is gone and its nutrition added before the effect (mode 1);
// then 1000 time units.
TEST_F(ItemVerbs, DrinkingFeedsBeforeTheEffectAndCosts1000) {
  const Long hunger = p.Hunger();
  Choose(Stow(Item(kPotion, 3)));
  Call("Drink");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].MMM, 1);
  EXPECT_EQ(effects[0].hunger, hunger + 200);
  EXPECT_EQ(effects[0].packCount, 2);
  EXPECT_EQ(effects[0].costsSoFar, 0u);
  EXPECT_EQ(effects[0].workKindClass, kClassPotion);
  EXPECT_EQ(Costs(), test::CostList({1000}));
  EXPECT_EQ(p.MoveType, 3);
}

// ---- Dip ----

struct DipTest : ItemVerbs {
  // A potion that blesses what it is poured over, so the wetted items stay apart.
  DipTest() {
    Fake("pHeal", [this] {
      if (effects.back().MMM == 2) g.items.OtherItem.Blessing = kBlessed;
    });
  }
  // The first choice (the dip key has cleared OtherItem), then the potion.
  void DipWith(Integer potionSlot) {
    g.items.OtherItem = ItemRecord{};
    Call("Dip");
    ASSERT_EQ(g.core.PendingAction, "Dip");
    Choose(potionSlot);
    Call("Dip");
  }
};

// One potion wets by the kind's weight: 31 or more 1, 10..30 2, 3..9 4,
// 2 or less 6; the dry rest stays in its slot, the wetted items come back
// into the pack, and two spends of 1000 follow.
TEST_F(DipTest, OnePotionWetsByWeightAndTheRestStaysDry) {
  const struct {
    Integer kind;
    Long count, wetted;
  } cases[] = {{kArrow, 10, 6}, {kArrow, 3, 3}, {kArrow, 6, 6}, {kTiny2, 7, 6}, {kLight3, 5, 4},
               {kLight9, 4, 4}, {kMid10, 3, 2}, {kMid30, 2, 2},  {kHeavy31, 2, 1}, {kSword, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " x" + std::to_string(c.count));
    EmptyPack();
    Fresh();
    effects.clear();
    window->calls.clear();
    const Integer wet = Stow(Item(c.kind, c.count));
    ItemRecord asKnown = p.Pack.Slot(wet);  // as the title names it
    asKnown.Count = c.wetted;
    const Integer potion = Stow(Item(kPotion, 2));
    Choose(wet);
    g.items.OtherItem = ItemRecord{};
    Call("Dip");
    EXPECT_EQ(window->calls, (std::vector<std::string>{"title Чем облить?", "show", "view " + std::to_string(p.Pack.FIP)}));
    EXPECT_EQ(g.piles.InvMask, kOnlyPotions);
    EXPECT_EQ(g.core.InvSelectMode, 1);
    EXPECT_TRUE(Costs().empty());
    EXPECT_EQ(g.items.OtherItem.Count, c.wetted);
    EXPECT_EQ(g.items.DipRest.Count, c.count - c.wetted);
    EXPECT_EQ(g.items.DipPlace, wet);
    EXPECT_EQ(g.items.DipSource, 0);

    Choose(potion);
    Call("Dip");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].MMM, 2);
    EXPECT_EQ(effects[0].other.Count, c.wetted);
    EXPECT_EQ(effects[0].cur.Kind, kPotion);
    EXPECT_EQ(effects[0].packCount, 1);  // the potion is gone before it acts
    EXPECT_EQ(effects[0].workKindClass, kClassPotion);
    ItemRecord wetted = Item(c.kind, c.wetted);
    const std::string title = ItemTitle(g, asKnown);
    EXPECT_TRUE(Says("Ты полил " + title + " зельем.")) << Text();
    EXPECT_EQ(g.items.DipTitle, title);
    wetted.Blessing = kBlessed;
    std::vector<std::string> expected;
    if (c.count > c.wetted) expected.push_back(Held(Item(c.kind, c.count - c.wetted)));
    expected.push_back(Held(Item(kPotion, 1)));
    expected.push_back(Held(wetted));
    EXPECT_EQ(PackItems(), expected);
    EXPECT_EQ(Costs(), test::CostList({1000, 1000}));
    EXPECT_EQ(p.MoveType, 3);
  }
}

// Wetted items that nothing changed stack with their dry rest again.
TEST_F(DipTest, UnchangedWettedItemsJoinTheirDryRest) {
  Fake("pHeal");
  const Integer arrows = Stow(Item(kArrow, 10));
  const Integer potion = Stow(Item(kPotion, 1));
  Choose(arrows);
  DipWith(potion);
  EXPECT_EQ(PackItems(), std::vector<std::string>{Held(Item(kArrow, 10))});
}

// A worn sword leaves its hand while the potion acts and is worn again,
// changed, after it.
TEST_F(DipTest, AWornSwordIsWornAgainAfterThePotion) {
  p.SetEquip(kEquipRightHand, Item(kSword));
  const Integer potion = Stow(Item(kPotion, 1));
  ChooseWorn(kEquipRightHand);
  g.items.OtherItem = ItemRecord{};
  Call("Dip");
  EXPECT_EQ(g.items.DipSource, 10);
  EXPECT_EQ(g.items.DipPlace, kEquipRightHand);
  Choose(potion);
  Call("Dip");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].slot6.Kind, 0);
  ItemRecord blessed = Item(kSword);
  blessed.Blessing = kBlessed;
  EXPECT_EQ(p.GetEquip(kEquipRightHand), blessed);
  EXPECT_TRUE(PackItems().empty());
  EXPECT_EQ(Costs(), test::CostList({1000, 1000}));
}

// Worn arrows: the dry rest stays in the ammunition slot, the wetted ones
// come into the pack.
TEST_F(DipTest, WornArrowsKeepTheirDryRestInTheSlot) {
  p.SetEquip(kEquipAmmo, Item(kArrow, 10));
  const Integer potion = Stow(Item(kPotion, 1));
  ChooseWorn(kEquipAmmo);
  DipWith(potion);
  EXPECT_EQ(p.GetEquip(kEquipAmmo), Item(kArrow, 4));
  ItemRecord wetted = Item(kArrow, 6);
  wetted.Blessing = kBlessed;
  EXPECT_EQ(PackItems(), std::vector<std::string>{Held(wetted)});
}

// A potion stack cannot be poured over itself: nothing is taken out, no
// potion used, no time; the dip waits for another potion.
TEST_F(DipTest, APotionIsNotPouredOverItsOwnStack) {
  const Integer potions = Stow(Item(kPotion, 5));
  Choose(potions);
  DipWith(potions);
  EXPECT_TRUE(Says("Нельзя полить бутылку из самой себя!"));
  EXPECT_EQ(PackItems(), std::vector<std::string>{Held(Item(kPotion, 5))});
  EXPECT_TRUE(effects.empty());
  EXPECT_TRUE(Costs().empty());
  EXPECT_EQ(g.items.OtherItem.Count, 4);
}

// Wetted items the full pack cannot take back go onto the player's cell.
TEST_F(DipTest, WettedItemsAFullPackRefusesGoOntoTheFloor) {
  p.Pack.SetCapacity(2);
  const Integer arrows = Stow(Item(kArrow, 10));
  const Integer potion = Stow(Item(kPotion, 2));
  Choose(arrows);
  DipWith(potion);
  EXPECT_EQ(PackItems(), (std::vector<std::string>{Held(Item(kArrow, 4)), Held(Item(kPotion, 1))}));
  const Integer pile = w.Cell(p.X, p.Y).Pile;
  ASSERT_NE(pile, 0);
  ItemRecord wetted = Item(kArrow, 6);
  wetted.Blessing = kBlessed;
  EXPECT_EQ(Held(g.piles.FloorPiles.Slot(pile)), Held(wetted));
  EXPECT_TRUE(Says("Тебе некуда это положить."));
}

// ---- Eat ----

// Nutrition by blessing after the effect: cursed Int(n x 0.65), uncursed n,
// blessed Int(n x 1.3), any other value nothing; the food's two eating
// times pass in order and are set back to 0.
TEST_F(ItemVerbs, EatingFeedsByBlessingAndSpendsBothEatingTimes) {
  Fake("eApple", [this] {
    g.items.EatTime1 = 300;
    g.items.EatTime2 = 700;
  });
  const struct {
    Byte blessing;
    Long gain;
  } cases[] = {{kCursed, 650}, {kUncursed, 1000}, {kBlessed, 1300}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.blessing});
    Fresh();
    effects.clear();
    const Long hunger = p.Hunger();
    Choose(Stow(Item(kApple, 2, c.blessing)));
    Call("Eat");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].MMM, 0);
    EXPECT_EQ(effects[0].hunger, hunger);  // fed after the effect
    EXPECT_EQ(effects[0].packCount, 1);
    EXPECT_EQ(effects[0].workKindClass, kClassFood);
    EXPECT_EQ(p.Hunger(), hunger + c.gain);
    EXPECT_EQ(Costs(), test::CostList({300, 700}));
    EXPECT_EQ(g.items.EatTime1, 0);
    EXPECT_EQ(g.items.EatTime2, 0);
    EmptyPack();
  }
}

// A kind that eating identifies: the rest of the stack is known after.
TEST_F(ItemVerbs, EatingAKindThatEatingIdentifiesMakesTheStackKnown) {
  for (Byte identified : {Byte{0}, Byte{3}}) {
    SCOPED_TRACE(int{identified});
    g.items.ItemKindTable[kApple].Identified = identified;
    const Integer slot = Stow(Item(kApple, 3));
    Choose(slot);
    Call("Eat");
    EXPECT_EQ(p.Pack.Slot(slot).Count, 2);
    EXPECT_EQ((p.Pack.Slot(slot).Known & kKnowKind) != 0, identified == 3);
    EmptyPack();
  }
}

// ---- Zap ----

// An empty wand: "Ничего не произошло.", its charges become known, no time,
// no target asked.
TEST_F(ItemVerbs, AnEmptyWandDoesNothingButShowItsCharges) {
  ItemRecord wand = Item(kWand);
  wand.Charges = 0;
  const Integer slot = Stow(wand);
  wand = p.Pack.Slot(slot);
  ASSERT_EQ(wand.Known & kKnowCharges, 0);
  Choose(slot);
  Call("Zap");
  EXPECT_TRUE(Says("Ничего не произошло."));
  wand.Known = static_cast<Byte>(wand.Known | kKnowCharges);
  EXPECT_EQ(p.Pack.Slot(slot), wand);
  EXPECT_TRUE(Costs().empty());
  EXPECT_EQ(g.core.PendingAction, "");
  EXPECT_EQ(g.ui.ActiveWindow, kWindowMap);
}

// A charge is spent before the target is asked for: leaving the prompt
// without a shot does not give it back, and the member never runs.  A
// confirmed target calls it with mode 1.
TEST_F(ItemVerbs, AChargeIsSpentEvenWhenThePromptIsLeft) {
  ItemRecord wand = Item(kWand);
  wand.Charges = 3;
  const Integer slot = Stow(wand);
  Choose(slot);
  Call("Zap");
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 2);
  EXPECT_EQ(g.core.PendingAction, "wMagicBite");
  EXPECT_EQ(g.ui.ActiveWindow, kWindowPrompt);
  Key(kKeyEsc);
  EXPECT_TRUE(effects.empty());
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 2);
  EXPECT_TRUE(Costs().empty());

  Choose(slot);
  Call("Zap");
  Key(kKeyEnter);
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 1);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].MMM, 1);
}

// ---- The names ----

const char* const kHandlerList = MORVOLT_FIXTURES "/../../data/handlers.tsv";

std::vector<std::string> ListedOps() {
  std::ifstream in(kHandlerList, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab != std::string::npos && line.substr(0, tab) == "op") out.push_back(line.substr(tab + 1));
  }
  return out;
}

// The game's own list of item effects is the handler list's, name for name.
TEST(ItemVerbsNames, TheListedEffectsAreTheHandlerListsOps) {
  const std::vector<std::string> file = ListedOps();
  ASSERT_FALSE(file.empty()) << "cannot read " << kHandlerList;
  std::vector<std::string> own;
  for (std::string_view n : ListedItemOps()) own.emplace_back(n);
  EXPECT_EQ(own, file);
}

// Every item command and effect of the handler list has its member in the
// game, and the game answers no name the list leaves out.
TEST(ItemVerbsNames, EveryListedOpIsAnsweredAndNothingElse) {
  test::TestGame tg;
  std::set<std::string> listed;
  for (const std::string& n : ListedOps()) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(tg.g().effects.Ops.Has(n));
    listed.insert(text::Lower(n));
  }
  for (const std::string& n : tg.g().effects.Ops.Names()) EXPECT_TRUE(listed.count(text::Lower(n))) << n;
}

// The verbs are registered under the names the window completes and the
// handler list gives.
TEST(ItemVerbsNames, TheVerbsAreRegisteredAndListed) {
  test::TestGame tg;
  std::set<std::string> listed;
  for (const std::string& n : ListedOps()) listed.insert(text::Lower(n));
  for (const char* verb : {"Read", "Drink", "Dip", "Eat", "Zap", "PickUp", "Drop", "PutOn"}) {
    SCOPED_TRACE(verb);
    EXPECT_TRUE(tg.g().effects.Ops.Has(verb));
    EXPECT_TRUE(listed.count(text::Lower(verb)));
  }
  // The brand's end is a timed handler, not an item command.
  EXPECT_TRUE(tg.g().effects.Events.Has("RemBrand"));
}

}  // namespace
}  // namespace mv
