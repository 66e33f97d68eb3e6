/*
 * Drives the inventory window through its key handler, its controls and the headless front end's
 * event queue, then checks both what is drawn and what the game state holds. A test puts items in
 * the pack, on the floor or on the body, opens the window, sends keys or clicks, and reads
 * captions, colours, the row table and the noted commands. The row table links a window row to a
 * pile slot, and commands work from it or from the list of marks. The class filter is a bit mask
 * in which a set bit hides a class, so 0 shows everything.
 */
#include "ui/inventory_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/pile.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "ui/main_window.h"
#include "ui/map_keys.h"
#include "world/map_actions.h"
#include "world/melee.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;

constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kUp = 38, kDown = 40, kV = 86, kA = 65;
// Bits of the shift argument, so they can be joined: Shift with Ctrl is 3.
constexpr int kShift = 1, kCtrl = 2;

// Item kinds of each class: kind 20 + class; the launcher and its arrows;
// kinds 40.. are plain weapons for long lists.
constexpr Integer kClassKind = 20, kBow = 30, kArrows = 31, kManyKinds = 40;

// What a completed command saw when it was called.
struct Call {
  std::string name;
  Integer kind = 0;                // CurItem
  std::vector<Integer> marks;      // MarkedItems
  std::string pending;             // PendingAction
  bool visible = false;            // the window still up
  Integer row = 0;                 // InvRowItems(SelectedRow)
};

// The map world with a pack, kinds of every class, and commands that only
// note their calls.
struct Inv : test::MapWorld {
  std::vector<Call> calls;

  Inv() {
    g.ui.GameRunning = -1;
    g.core.ClearMsgPending = 0;
    p.Pack.SetCapacity(kPackCapacity);
    for (Byte c = 0; c < 10; ++c) Kind(static_cast<Integer>(kClassKind + c), c, "вещь" + std::to_string(c));
    Kind(kBow, kClassWeapon, "лук");
    Kind(kArrows, kClassAmmo, "стрела");
    for (Integer k = kManyKinds; k < kManyKinds + 30; ++k) Kind(k, kClassWeapon, "меч" + std::to_string(k));
    // Each handler keeps its own copy of the name, since the loop variable is gone by the time a
    // command runs.
    for (const char* name : {"PickUp", "Drop", "PutOn", "Read", "Drink", "Dip", "Eat", "Zap"}) {
      g.effects.Ops.Register(name, [this, n = std::string(name)](Byte) { Note(n); });
    }
    g.effects.Abilities.Register("Sharpen", [this](Integer&, Integer&) { Note("Sharpen"); });
    Fresh();
  }
  void Kind(Integer k, Byte cls, const std::string& name) {
    ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    kind.ItemClass = cls;
    kind.Name1 = name;
    kind.Name2 = name;
    kind.Name5 = name;
    kind.Identified = 1;
    // The weight test builds on this 10: a material factor of 1.25 makes it 12.5.
    kind.Weight = 10;
  }
  // Everything is copied at the moment of the call. The window empties MarkedItems once the
  // command returns, so a test that looked later could not see what the command was given.
  void Note(const std::string& name) {
    Call c{name, g.items.CurItem.Kind, {}, g.core.PendingAction, InvscreenVisible(g), 0};
    for (int i = 1; i <= g.core.MarkedItems.UBound(); ++i) c.marks.push_back(g.core.MarkedItems[i]);
    // The clamp keeps the lookup within rows 1 to 15 even if a command is called with no valid row
    // selected.
    c.row = g.core.InvRowItems[static_cast<std::size_t>(std::clamp<Integer>(g.core.SelectedRow, 1, 15))];
    calls.push_back(c);
  }
  // Known is a set of bits: 31 includes knowledge of the blessing and 15 does not, which decides
  // the name's colour and what a refused take-off teaches.
  static ItemRecord Item(Integer kind, Byte blessing = kUncursed, Byte known = 31, Long count = 1) {
    ItemRecord it = test::PlainItem(kind, count);
    it.Blessing = blessing;
    it.Known = known;
    return it;
  }
  // Returns the slot the item got. New items join the end of the pack, so the order of these calls
  // is the order of the list.
  Integer ToPack(const ItemRecord& it) { return p.Pack.AddItem(g, it, kMainPile); }
  void MapKey(int key, int shift = 0) {
    Integer k = static_cast<Integer>(key);
    Integer s = static_cast<Integer>(shift);
    Field_KeyDown(g, k, s);
  }
  void Key(int key, int shift = 0) { InvscreenKeyDown(g, key, shift); }
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) Key(k);
  }
  InvscreenForm& S() { return *g.ui.Invscreen; }
  std::string Name(int row) { return S().ItemSlot[static_cast<std::size_t>(row)]->Caption(); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 1; i <= 15; ++i) out.push_back(Name(i));
    return out;
  }
  Integer RowItem(int row) const { return g.core.InvRowItems[static_cast<std::size_t>(row)]; }
  // The cast to the headless label gives the tests its colours and font size; it holds because
  // this world runs on the headless front end.
  headless::Label& SlotLabel(int row) { return static_cast<headless::Label&>(*S().ItemSlot[static_cast<std::size_t>(row)]); }
  forms::Rgb Back(int row) { return SlotLabel(row).BackColor(); }
  // The pack list as the equipment key's V shows it.
  void OpenPack(Long mask = 0) {
    // SelectMode keeps its default, which is browsing, so V can switch the view. With the action
    // "None", Enter on a pack row does nothing.
    InvOpening o;
    o.Prompt = "Инвентарь";
    o.Mask = mask;
    o.Action = "None";
    OpenInventory(g, o);
  }
  void OpenMarking(Long mask = 0) {
    InvOpening o;
    o.Prompt = "Выкинуть предмет";
    o.Mask = mask;
    // 2 is the choice of several items: Space and SelAll set marks, and Enter hands them to the
    // command.
    o.SelectMode = 2;
    o.Action = "Drop";
    OpenInventory(g, o);
  }
  void OpenEquipment() {
    InvOpening o;
    o.Prompt = "Экипировка";
    o.Mode = kInvEquipment;
    o.Action = "None";
    OpenInventory(g, o);
  }
  Bytes Records() const { return g.core.DemoChannel; }
};

struct InventoryScreenTest : ::testing::Test, Inv {};

// ---- Opening -----------------------------------------------------------------

// Every opener shows the window over the disabled main window with its own
// title, view, mask, choice and command; the list starts at row 1 of the
// pile's first slot, and the marks of an earlier choice are gone.
TEST_F(InventoryScreenTest, EachOpenerSetsUpTheWindowByItsRow) {
  const struct {
    const char* name;
    int key, shift;
    std::function<void(Inv&)> setup;
    const char* title;
    Integer mode;
    // A set bit hides the class of that number. 1007 is 1023 - 16, so drinking lists class 4
    // alone; 927 is 1023 - 96, which leaves classes 5 and 6 for reading.
    Long mask;  // -1: the saved filter
    Byte select;
    const char* action;
    bool floor;
    // Dipping, dropping and picking up write a record as soon as they open the window. For the
    // other rows nothing is written at this point.
    Bytes records;
  } cases[] = {
      {"equip", 73, 0, nullptr, "Экипировка", kInvEquipment, -1, 0, "None", false, {}},
      {"read", 82, 0, nullptr, "Прочитать", kInvPack, 927, 1, "Read", false, {}},
      {"drink", 81, 0, nullptr, "Выпить", kInvPack, 1007, 1, "Drink", false, {}},
      {"drink confused", 81, 0, [](Inv& t) { t.p.GetEffect(EffectId::EffConfused, 5); }, "Выпить", kInvPack, 1007, 1,
       "Drink", false, {}},
      {"dip", 49, kShift, nullptr, "Какой предмет обливать?", kInvPack, -1, 0, "Dip", false, {27}},
      {"eat", 69, 0, nullptr, "Сожрать", kInvPack, 767, 1, "Eat", false, {}},
      {"eat at 6500", 69, 0, [](Inv& t) { t.p.Hunger(static_cast<Long>(6500 - t.p.Hunger())); }, "Сожрать",
       kInvPack, 767, 1, "Eat", false, {}},
      {"zap", 90, 0, nullptr, "Активировать жезл", kInvPack, 895, 1, "Zap", false, {}},
      {"drop", 68, 0, nullptr, "Выкинуть предмет", kInvPack, -1, 2, "Drop", false, {12}},
      {"several items to pick up", 188, 0,
       [](Inv& t) {
         PutItemAt(t.g, 20, 15, Item(kClassKind), 0);
         PutItemAt(t.g, 20, 15, Item(kClassKind + 1), 0);
       },
       "Поднять предмет", kInvPile, 0, 2, "PickUp", true, {11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inv t;
    t.g.core.DemoMode = 1;
    t.g.records.SkillTable[20].Level = 1;
    // None of the fixed masks in the table is 5, so finding 5 afterwards proves that the saved
    // filter was used.
    t.g.core.SavedInvMask = 5;
    t.ToPack(Item(kClassKind + 4));
    if (c.setup) c.setup(t);
    // A leftover mark and a leftover row 7 are planted here, to see what opening the window does
    // with them.
    t.g.core.MarkedItems.Append(99);
    t.g.core.SelectedRow = 7;
    t.MapKey(c.key, c.shift);
    ASSERT_TRUE(InvscreenVisible(t.g));
    EXPECT_EQ(t.S().LblClassName->Caption(), c.title);
    EXPECT_EQ(t.g.core.InvMode, c.mode);
    EXPECT_EQ(t.g.piles.InvMask, c.mask == -1 ? 5 : c.mask);
    EXPECT_EQ(t.g.core.InvSelectMode, c.select);
    EXPECT_EQ(t.g.core.PendingAction, c.action);
    EXPECT_EQ(t.g.core.ViewedPile, c.floor ? &t.g.piles.FloorPiles : &t.p.Pack);
    const Integer start = c.floor ? t.w.Cell(20, 15).Pile : t.p.Pack.FIP;
    EXPECT_EQ(t.g.core.InvPileStart, start);
    EXPECT_EQ(t.S().OpenPileStart, start);
    EXPECT_EQ(t.g.core.SelectedRow, 1);
    EXPECT_EQ(t.Back(1), (forms::Rgb{0, 0, 90}));
    // The old row must lose its highlight as well, or two rows would look selected.
    EXPECT_EQ(t.Back(7), (forms::Rgb{0, 0, 0}));
    // Opening for several items empties the list. In the other rows of the table the planted mark
    // is still there, hence 1.
    EXPECT_EQ(t.g.core.MarkedItems.UBound(), c.select == 2 ? 0 : 1);
    EXPECT_FALSE(t.g.ui.Main->Enabled());
    EXPECT_EQ(t.g.ui.ActiveWindow, kWindowInventory);
    EXPECT_EQ(t.Records(), c.records);
    EXPECT_EQ(t.Text(), "");
    EXPECT_TRUE(t.Costs().empty());
  }
}

// An opened chest's contents are listed for marking; the window keeps the
// keys and the opening takes its time.
TEST_F(InventoryScreenTest, AnOpenedContainerListsItsContents) {
  w.Cell(21, 15).Feature = 11;
  // The last argument 1 puts the items inside the container, whose pile is found through Param2;
  // with 0 they would go to the cell's own Pile.
  PutItemAt(g, 21, 15, Item(kClassKind), 1);
  PutItemAt(g, 21, 15, Item(kClassKind + 1), 1);
  OpenCloseAt(g, 21, 15);
  ASSERT_TRUE(InvscreenVisible(g));
  EXPECT_EQ(S().LblClassName->Caption(), "Взять предмет");
  EXPECT_EQ(g.core.InvMode, kInvPile);
  EXPECT_EQ(g.core.InvSelectMode, 2);
  EXPECT_EQ(g.core.PendingAction, "PickUp");
  EXPECT_EQ(g.core.InvPileStart, w.Cell(21, 15).Param2);
  EXPECT_EQ(g.ui.ActiveWindow, kWindowInventory);
  // If the map still had the focus, the next keys would go to it and not to the list.
  EXPECT_FALSE(g.ui.Field->HasFocus());
  const PileClass& floor = g.piles.FloorPiles;
  const Integer first = floor.GetFirstItem(w.Cell(21, 15).Param2);
  EXPECT_EQ(RowItem(1), first);
  EXPECT_EQ(RowItem(2), floor.NextLink(first));
  EXPECT_EQ(Name(1), floor.ItemName(first));
  EXPECT_NE(Name(2), "--");
  EXPECT_EQ(Name(3), "--");
  EXPECT_EQ(Costs(), test::CostList({1000}));
}

// ---- The list -----------------------------------------------------------------

TEST_F(InventoryScreenTest, TheListSkipsHiddenClassesAndFillsTheRestWithDashes) {
  g.records.MaterialTable[1].WeightFactor = 1.25f;
  const Integer first = ToPack(Item(kClassKind + 4));       // a potion, hidden below
  const Integer three = ToPack(Item(kClassKind + 0, kUncursed, 31, 3));  // 12.5 -> 12, three of them
  const Integer scroll = ToPack(Item(kClassKind + 5));
  ToPack(Item(kClassKind + 4, kCursed));  // hidden
  const Integer arrows = ToPack(Item(kClassKind + 9));
  // Bit 4 hides class 4, the potions.
  OpenPack(Long{1} << 4);
  // The start stays at the pile's first slot although that item is hidden; skipping hidden items
  // is left to the drawing of the list.
  EXPECT_EQ(g.core.InvPileStart, first);
  const Integer shown[3] = {three, scroll, arrows};
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(RowItem(row), shown[row - 1]);
    EXPECT_EQ(Name(row), p.Pack.ItemName(shown[row - 1]));
  }
  for (int row = 4; row <= 15; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Name(row), "--");
    // 0 means a row with no item behind it, which is what keeps Enter from choosing there.
    EXPECT_EQ(RowItem(row), 0);
    EXPECT_EQ(S().Weight[static_cast<std::size_t>(row)]->Caption(), "");
    EXPECT_EQ(SlotLabel(row).ForeColor(), (forms::Rgb{128, 128, 128}));
  }
  // The weight of one item becomes a whole number before it is multiplied: 12 x 3 = 36, where 12.5
  // x 3 would come to 37.
  EXPECT_EQ(S().Weight[1]->Caption(), "36s");
  EXPECT_EQ(S().Weight[2]->Caption(), "12s");
  // The class icons belong to the list and the slot labels to the equipment view, so one set is
  // shown while the other is hidden.
  for (int c = 0; c < 10; ++c) EXPECT_TRUE(S().FilterPict[static_cast<std::size_t>(c)]->Visible());
  for (int i = 1; i <= 15; ++i) EXPECT_FALSE(S().EqLabel[static_cast<std::size_t>(i)]->Visible());
}

// The name's colour says what is known of the blessing; a long name is set
// smaller.
TEST_F(InventoryScreenTest, NamesAreColouredByTheKnownBlessingAndSizedByLength) {
  const struct {
    const char* name;
    Byte blessing, known;
    forms::Rgb colour;
  } cases[] = {
      {"cursed, known", kCursed, 31, {255, 0, 0}},
      {"uncursed, known", kUncursed, 31, {0, 125, 125}},
      {"blessed, known", kBlessed, 31, {0, 250, 0}},
      {"blessed, not known", kBlessed, 15, {200, 200, 200}},
      {"cursed, not known", kCursed, 0, {200, 200, 200}},
  };
  // Without the knowledge bit a blessed and a cursed item get the same grey, so the colour does
  // not give the blessing away.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inv t;
    t.ToPack(Item(kClassKind, c.blessing, c.known));
    t.OpenPack();
    EXPECT_EQ(t.SlotLabel(1).ForeColor(), c.colour);
    EXPECT_EQ(t.SlotLabel(1).FontSize(), 12);
  }
  Inv t;
  // Fifty characters is long enough for the smaller size, 10 instead of 12.
  t.Kind(kClassKind, kClassWeapon, std::string(50, 'x'));
  t.ToPack(Item(kClassKind));
  t.OpenPack();
  EXPECT_EQ(t.SlotLabel(1).FontSize(), 10);
}

// Twenty shown items, with hidden ones between them: D on row 15 scrolls one
// shown item, U on row 1 one back, and neither passes the ends.
TEST_F(InventoryScreenTest, ScrollingPastFifteenMovesOneShownItemAndStopsAtTheEnds) {
  std::vector<Integer> shown;
  for (Integer i = 0; i < 20; ++i) {
    shown.push_back(ToPack(Item(static_cast<Integer>(kManyKinds + i))));
    // Potions follow items 0, 4, 8, 12 and 16, so scrolling that counted hidden items would put
    // the wrong item on row 1.
    if (i % 4 == 0) ToPack(Item(kClassKind + 4));  // a hidden potion
  }
  OpenPack(Long{1} << 4);
  // Fourteen steps take the selection from row 1 to row 15 without scrolling.
  for (int i = 0; i < 14; ++i) Key(kDown);
  EXPECT_EQ(g.core.SelectedRow, 15);
  EXPECT_EQ(RowItem(1), shown[0]);
  // Five scrolls are possible, because twenty shown items on fifteen rows leave five below.
  for (int n = 1; n <= 5; ++n) {
    Key(kDown);
    EXPECT_EQ(RowItem(1), shown[static_cast<std::size_t>(n)]);
    EXPECT_EQ(RowItem(15), shown[static_cast<std::size_t>(n + 14)]);
  }
  Key(kDown);  // the last item is on row 15: no further
  EXPECT_EQ(RowItem(15), shown[19]);
  EXPECT_EQ(g.core.SelectedRow, 15);
  for (int i = 0; i < 14; ++i) Key(kUp);
  EXPECT_EQ(g.core.SelectedRow, 1);
  for (int n = 4; n >= 0; --n) {
    Key(kUp);
    EXPECT_EQ(RowItem(1), shown[static_cast<std::size_t>(n)]);
  }
  // The first item is already on row 1, so neither the list nor the selection may move.
  Key(kUp);
  EXPECT_EQ(RowItem(1), shown[0]);
  EXPECT_EQ(g.core.SelectedRow, 1);
  EXPECT_EQ(Back(1), (forms::Rgb{0, 0, 90}));
}

// D stops at the last filled row of a list; the equipment view selects all
// fifteen rows, the empty slots too.
TEST_F(InventoryScreenTest, DownStopsAtTheLastItemButReachesEverySlot) {
  ToPack(Item(kClassKind));
  ToPack(Item(kClassKind + 1));
  OpenPack();
  // Two items fill two rows, so the third key has nowhere to go.
  Keys({kDown, kDown, kDown});
  EXPECT_EQ(g.core.SelectedRow, 2);
  Key(kV);
  EXPECT_EQ(g.core.InvMode, kInvEquipment);
  for (int i = 0; i < 20; ++i) Key(kDown);
  EXPECT_EQ(g.core.SelectedRow, 15);
  // -1 marks an empty equipment slot, which can still be selected and filled, unlike the 0 of a
  // row with no item.
  EXPECT_EQ(RowItem(15), -1);
}

// A binding with a modifier never fires in this window.
TEST_F(InventoryScreenTest, BindingsWithModifiersNeverFireHere) {
  // A binding's code is the key plus a multiple of 500 for its modifier: 540, 1040 and 2040 are
  // all key 40, and 1065 is key 65.
  const struct {
    const char* binding;
    Integer code;
    Byte select;
  } cases[] = {{"D", 540, 2}, {"D", 1040, 2}, {"D", 2040, 2}, {"V", 586, 0}, {"SelAll", 1065, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.binding) + " " + std::to_string(c.code));
    Inv t;
    t.ToPack(Item(kClassKind));
    t.ToPack(Item(kClassKind + 1));
    ASSERT_TRUE(t.g.settings.SetKeyBinding(c.binding, c.code));
    t.OpenMarking();
    // V works only while browsing, so its row switches the choice off; otherwise the choice and
    // not the modifier would be what stops it.
    t.g.core.InvSelectMode = c.select;
    // The remainder gives the bare key back, 1065 % 500 = 65, and it is tried with no modifier and
    // with each single one.
    for (int shift : {0, kShift, kCtrl, 4}) t.Key(c.code % 500, shift);
    EXPECT_EQ(t.g.core.SelectedRow, 1);
    EXPECT_EQ(t.g.core.InvMode, kInvPack);
    EXPECT_EQ(t.g.core.MarkedItems.UBound(), 0);
  }
}

// ---- The class filter --------------------------------------------------------

// The list is drawn again from the opened pile's first item the new mask shows.
TEST_F(InventoryScreenTest, DigitsAndClicksShowOneClassOrToggleIt) {
  // MouseUp goes through the control's own event, so the wiring from icon to filter is tested
  // along with the arithmetic. Icons are numbered by class, from 0.
  auto click = [](Inv& t, int icon, int button, int shift) {
    static_cast<headless::PictureBox&>(*t.S().FilterPict[static_cast<std::size_t>(icon)]).MouseUp(button, shift);
  };
  // Key 1 stands for class 0 and so on up to key 0 for class 9. Key 3 alone therefore leaves bit 2
  // clear: 1023 - 4 = 1019.
  const struct {
    const char* name;
    std::function<void(Inv&)> act;
    Long mask;
    int first;  // the pack item listed first: 0 the sword, 1 the arrows, 2 the trinket, -1 none
  } cases[] = {
      {"key 0 shows the missiles alone", [](Inv& t) { t.Key('0'); }, 1023 - 512, 1},
      {"key 1 shows the weapons alone", [](Inv& t) { t.Key('1'); }, 1023 - 1, 0},
      {"the same digit again shows all", [](Inv& t) { t.Keys({'3', '3'}); }, 0, 0},
      {"another digit moves the solo", [](Inv& t) { t.Keys({'3', '6'}); }, 1023 - 32, -1},
      {"Shift toggles a class off", [](Inv& t) { t.Key('1', kShift); }, 1, 1},
      {"Shift twice toggles it back",
       [](Inv& t) {
         t.Key('1', kShift);
         t.Key('1', kShift);
       },
       0, 0},
      {"Ctrl is a solo", [](Inv& t) { t.Key('3', kCtrl); }, 1023 - 4, 2},
      {"Shift+Ctrl is a solo", [](Inv& t) { t.Key('3', kShift | kCtrl); }, 1023 - 4, 2},
      {"the left button toggles", [click](Inv& t) { click(t, 0, 1, 0); }, 1, 1},
      {"the right button solos", [click](Inv& t) { click(t, 9, 2, 0); }, 1023 - 512, 1},
      {"Shift with the right button is still a solo", [click](Inv& t) { click(t, 2, 2, kShift); }, 1023 - 4, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inv t;
    // Classes 0, 9 and 2. Class 5 is absent, so the solo on key 6 lists nothing.
    const Integer items[3] = {t.ToPack(Item(kClassKind)), t.ToPack(Item(kClassKind + 9)), t.ToPack(Item(kClassKind + 2))};
    t.OpenPack();
    c.act(t);
    EXPECT_EQ(t.g.piles.InvMask, c.mask);
    EXPECT_EQ(t.RowItem(1), c.first < 0 ? 0 : items[c.first]);
  }
}

// A filter change re-lists from the start of the opened pile, even after
// scrolling; with nothing shown the list is empty.
TEST_F(InventoryScreenTest, AFilterChangeListsFromTheOpenedPile) {
  std::vector<Integer> items;
  for (Integer i = 0; i < 18; ++i) items.push_back(ToPack(Item(static_cast<Integer>(kManyKinds + i))));
  OpenPack();
  // Fourteen keys reach row 15 and the other three scroll, which puts item 3 on row 1.
  for (int i = 0; i < 17; ++i) Key(kDown);
  ASSERT_EQ(RowItem(1), items[3]);
  Key('1');  // weapons alone: every item still shows
  EXPECT_EQ(RowItem(1), items[0]);
  // The solo moves from the weapons to the armour, and these items are weapons.
  Key('2');  // armour alone: none
  EXPECT_EQ(RowItem(1), 0);
  EXPECT_EQ(Names(), std::vector<std::string>(15, "--"));
}

// ---- Marking -----------------------------------------------------------------

TEST_F(InventoryScreenTest, EnterActsOnTheMarksOrElseOnTheSelectedRow) {
  const struct {
    const char* name;
    std::vector<int> keys;
    // The case of the mark taken back runs so: Space marks item 0, Down and Space mark item 1,
    // then Up and Space clear item 0, which leaves 1.
    std::vector<int> marks;  // list positions 0.. of the expected marks
  } cases[] = {
      {"nothing marked: the selected row", {kDown, kDown}, {2}},
      {"marks, whatever the row", {kSpace, kDown, kDown, kSpace, kDown}, {0, 2}},
      {"a mark taken back", {kSpace, kDown, kSpace, kUp, kSpace, kDown}, {1}},
      {"all marked", {kA, kDown}, {0, 1, 2, 3}},
      {"all marked, one taken back", {kA, kSpace}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inv t;
    std::vector<Integer> slots;
    for (Integer k = 0; k < 4; ++k) slots.push_back(t.ToPack(Item(static_cast<Integer>(kManyKinds + k))));
    t.ToPack(Item(kClassKind + 4));  // hidden: never marked
    // SelAll must pass over the hidden potion, or a player could drop something the list does not
    // show.
    t.OpenMarking(Long{1} << 4);
    for (int k : c.keys) t.Key(k);
    t.Key(kEnter);
    ASSERT_EQ(t.calls.size(), 1u);
    std::vector<Integer> expect;
    // The marks hold pack slots and not rows, so the list positions of the table are translated
    // first.
    for (int i : c.marks) expect.push_back(slots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(t.calls[0].name, "Drop");
    EXPECT_EQ(t.calls[0].marks, expect);
    // The window is hidden before the command runs, so a command may open a window of its own or
    // write to the map.
    EXPECT_FALSE(t.calls[0].visible);
    EXPECT_EQ(t.g.core.MarkedItems.UBound(), 0);  // emptied after the call
    EXPECT_TRUE(t.g.ui.Main->Enabled());
    EXPECT_EQ(t.g.ui.ActiveWindow, kWindowMap);
  }
}

// An empty pile: dashes only; neither Space, SelAll, a filter nor Enter does anything.
TEST_F(InventoryScreenTest, AnEmptyPileOffersNothing) {
  OpenMarking();
  EXPECT_EQ(Names(), std::vector<std::string>(15, "--"));
  // The keys go through marking, marking all, a filter, a step down and Enter, with no item behind
  // row 1 at any point.
  Keys({kSpace, kA, '3', kDown, kEnter});
  EXPECT_EQ(g.core.MarkedItems.UBound(), 0);
  EXPECT_TRUE(calls.empty());
  // Enter finds neither a mark nor a filled row, so the window stays up for the player to leave
  // with Esc.
  EXPECT_TRUE(InvscreenVisible(g));
}

// A repaint draws the mark that still holds.
TEST_F(InventoryScreenTest, ARepaintDrawsTheMarkToo) {
  // The sheets: item tile 0 blue; feature tile 30 red in its corner, with a
  // mask that lets everything else through.
  g.ui.ItemSheetDC = Surface(32 * 30, 64, MakePixel(0, 0, 255));
  g.ui.FeatureSheetDC = Surface(32 * 30, 64, 0);
  // The sheet is 30 tiles of 32 pixels wide, so tile 30 starts its second row, at 0, 32. Its mask
  // is the next tile, at 32, 32: white lets the item through, and black keeps the red corner.
  g.ui.FeatureSheetDC.FillRect(0, 32, 8, 8, MakePixel(255, 0, 0));
  g.ui.FeatureSheetDC.FillRect(32, 32, 32, 32, MakePixel(255, 255, 255));
  g.ui.FeatureSheetDC.FillRect(32, 32, 8, 8, 0);
  ToPack(Item(kClassKind));
  ToPack(Item(kClassKind + 1));
  OpenMarking();
  Key(kSpace);
  auto& pic = static_cast<headless::PictureBox&>(*S().ItemPicture[1]);
  // The point 2, 2 lies in the 8-pixel corner of the mark and 20, 20 outside it, so the pair shows
  // that the mark covers its corner alone.
  EXPECT_EQ(pic.Image().Get(2, 2), MakePixel(255, 0, 0));
  EXPECT_EQ(pic.Image().Get(20, 20), MakePixel(0, 0, 255));
  // The picture is wiped first, so whatever is there after Expose was drawn by the repaint.
  pic.Image().Fill(0);
  pic.Expose();
  EXPECT_EQ(pic.Image().Get(2, 2), MakePixel(255, 0, 0));
  EXPECT_EQ(pic.Image().Get(20, 20), MakePixel(0, 0, 255));
  // Row 2 is not marked, so its corner shows the plain item again.
  auto& other = static_cast<headless::PictureBox&>(*S().ItemPicture[2]);
  other.Image().Fill(0);
  other.Expose();
  EXPECT_EQ(other.Image().Get(2, 2), MakePixel(0, 0, 255));
}

// ---- One item and its completion ---------------------------------------------

TEST_F(InventoryScreenTest, TheChoiceCompletesTheCommandByName) {
  const struct {
    const char* name;
    const char* action;
    const char* called;
    // For an ability the prefix is already gone from PendingAction when it is called, while an
    // item command's name stays as it was given, in its own spelling.
    const char* pendingAfter;
  } cases[] = {
      {"an item command", "Read", "Read", "Read"},
      {"case does not matter", "rEaD", "Read", "rEaD"},
      {"an ability after the prefix", "1Sharpen", "Sharpen", "Sharpen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inv t;
    t.ToPack(Item(kClassKind));
    const Integer scroll = t.ToPack(Item(kClassKind + 5));
    InvOpening o;
    o.Prompt = "Выбери предмет";
    o.Action = c.action;
    OpenInventory(t.g, o);
    t.Keys({kDown, kEnter});
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].name, c.called);
    EXPECT_EQ(t.calls[0].kind, kClassKind + 5);
    // The row table still points at the chosen slot during the call, which a command needs to
    // remove the item from the pack.
    EXPECT_EQ(t.calls[0].row, scroll);
    EXPECT_EQ(t.calls[0].pending, c.pendingAfter);
    EXPECT_FALSE(t.calls[0].visible);
    EXPECT_TRUE(t.g.ui.Field->HasFocus());
  }
}

// Enter on an empty row, browsing a list, or in the paused replay's view
// does nothing; an unknown name gets the bug line and nothing else.
TEST_F(InventoryScreenTest, EnterWithoutAChoiceDoesNothing) {
  ToPack(Item(kClassKind));
  OpenPack();
  Key(kEnter);
  EXPECT_TRUE(InvscreenVisible(g));
  // The state of the paused view is set by hand here, without a replay. A worn item is put on row
  // 1 so that a take-off, if one happened, would be noticed.
  g.core.PendingAction = "Bibibi";
  g.core.InvMode = kInvEquipment;
  p.SetEquip(1, Item(kClassKind + 1));
  // The rows have to be drawn again after the mode is changed by hand, since Enter goes by the row
  // table.
  ViewPile(g, g.core.InvPileStart);
  Key(kEnter);
  EXPECT_TRUE(InvscreenVisible(g));
  EXPECT_EQ(p.GetEquip(1).Kind, kClassKind + 1);
  g.core.PendingAction = "Read";
  g.core.InvMode = kInvPack;
  // A start of 0 lists nothing, so Enter meets an empty row although "Read" is pending.
  ViewPile(g, 0);
  Key(kEnter);
  EXPECT_TRUE(InvscreenVisible(g));
  EXPECT_TRUE(calls.empty());
}

// ---- The equipment view ------------------------------------------------------

// Enter on an empty slot lists the classes that fit it under "Надеть вещь";
// the choice there completes "PutOn", and V goes back to browsing.
TEST_F(InventoryScreenTest, AnEmptySlotListsWhatFitsIt) {
  // Indexed by slot, with entry 0 unused. Slot 6 has 1022, which leaves class 0, the weapons; slot
  // 7 has 1020, so weapons and armour both fit; slot 14 has 511, which leaves class 9.
  const Long masks[16] = {0, 1021, 1015, 1021, 1021, 1021, 1022, 1020, 1015, 1015, 1015, 1021, 1021, 1022, 511, 1019};
  for (Integer slot = 1; slot <= 15; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(SlotClassMask(slot), masks[slot]);
    Inv t;
    t.ToPack(Item(kClassKind + 1));
    t.ToPack(Item(kClassKind));
    t.OpenEquipment();
    for (Integer i = 1; i < slot; ++i) t.Key(kDown);
    t.Key(kEnter);
    EXPECT_EQ(t.S().LblClassName->Caption(), "Надеть вещь");
    EXPECT_EQ(t.g.piles.InvMask, masks[slot]);
    // The slot is remembered here because the list that follows has rows of its own, and PutOn
    // could not tell from them where the item belongs.
    EXPECT_EQ(t.g.core.PutOnSlot, slot);
    EXPECT_EQ(t.g.core.SelectedRow, 1);
    EXPECT_EQ(t.g.core.PendingAction, "PutOn");
    EXPECT_EQ(t.g.core.InvMode, kInvPack);
  }
  // The armour goes in first, so the sword reaches row 1 only if the filter works.
  ToPack(Item(kClassKind + 1));
  const Integer sword = ToPack(Item(kClassKind));
  OpenEquipment();
  for (int i = 0; i < 5; ++i) Key(kDown);
  Key(kEnter);  // the right hand: weapons only
  EXPECT_EQ(RowItem(1), sword);
  EXPECT_EQ(Name(2), "--");
  Key(kV);
  // PutOn must not stay pending, or Enter on an equipment row would be taken for a choice from the
  // pack.
  EXPECT_EQ(g.core.PendingAction, "None");
  EXPECT_EQ(g.core.InvMode, kInvEquipment);
  EXPECT_EQ(S().LblClassName->Caption(), "Экипировка");
  // The first Enter opens the list for slot 1 and the second chooses its first row.
  Keys({kEnter, kEnter});  // row 1 (the helmet) is empty: armour listed
  EXPECT_EQ(g.core.PendingAction, "PutOn");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "PutOn");
  EXPECT_EQ(calls[0].kind, kClassKind + 1);
}

// V switches between the pack and the equipment while browsing only.
TEST_F(InventoryScreenTest, VSwitchesTheViewWhileBrowsing) {
  ToPack(Item(kClassKind));
  p.SetEquip(3, Item(kClassKind + 1));
  OpenPack();
  Key(kV);
  EXPECT_EQ(g.core.InvMode, kInvEquipment);
  EXPECT_EQ(S().LblClassName->Caption(), "Экипировка");
  // In the equipment view a filled row holds its own slot number instead of a pack slot.
  EXPECT_EQ(RowItem(3), 3);
  EXPECT_EQ(RowItem(1), -1);
  EXPECT_EQ(S().EqLabel[3]->Caption(), "Броня");
  EXPECT_TRUE(S().EqLabel[3]->Visible());
  EXPECT_FALSE(S().FilterPict[0]->Visible());
  Key(kV);
  EXPECT_EQ(g.core.InvMode, kInvPack);
  EXPECT_EQ(S().LblClassName->Caption(), "Инвентарь");
  EXPECT_EQ(S().OpenPileStart, g.core.InvPileStart);
  EXPECT_EQ(Name(1), p.Pack.ItemName(p.Pack.FIP));
  // With a choice under way, V would lead away from the list that the command is waiting for.
  g.core.InvSelectMode = 1;
  Key(kV);
  EXPECT_EQ(g.core.InvMode, kInvPack);
}

// ---- Taking off --------------------------------------------------------------

struct TakeOffCase {
  const char* name;
  std::function<void(Inv&)> setup;
  // Also the row in the equipment view, so slot - 1 steps down select it.
  Integer slot;
  bool comesOff;
  // A refusal is told in the window's title; after a success the title stays as it was.
  const char* title;
};

TEST_F(InventoryScreenTest, TakingOffEquipment) {
  const TakeOffCase cases[] = {
      {"a plain helmet", [](Inv& t) { t.p.SetEquip(1, Item(kClassKind + 1)); }, 1, true, "Экипировка"},
      {"a cursed helmet stays", [](Inv& t) { t.p.SetEquip(1, Item(kClassKind + 1, kCursed, 15)); }, 1, false,
       "Ты не можешь снять проклятую вещь!"},
      {"cursed arrows come off", [](Inv& t) { t.p.SetEquip(14, Item(kArrows, kCursed, 31, 10)); }, 14, true,
       "Экипировка"},
      {"a pack that cannot hold it", [](Inv& t) {
         t.p.SetEquip(1, Item(kClassKind + 1));
         // One slot, taken by the next item, so there is no room for the helmet.
         t.p.Pack.SetCapacity(1);
         t.ToPack(Item(kClassKind));
       },
       1, false, "Тебе некуда это положить."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inv t;
    t.g.core.DemoMode = 1;
    c.setup(t);
    const ItemRecord worn = t.p.GetEquip(c.slot);
    t.OpenEquipment();
    for (Integer i = 1; i < c.slot; ++i) t.Key(kDown);
    t.Key(kEnter);
    EXPECT_EQ(t.S().LblClassName->Caption(), c.title);
    EXPECT_TRUE(t.S().JobDone);
    EXPECT_TRUE(InvscreenVisible(t.g));
    // The attempt is recorded when it is refused as well as when it succeeds.
    EXPECT_EQ(t.Records(), (Bytes{7, static_cast<Byte>(c.slot), 0}));
    EXPECT_TRUE(t.Costs().empty());
    if (c.comesOff) {
      EXPECT_EQ(t.p.GetEquip(c.slot).Kind, 0);
      EXPECT_EQ(t.p.Pack.Slot(t.p.Pack.FIP).Kind, worn.Kind);
      EXPECT_EQ(t.RowItem(c.slot), -1);
    } else {
      // A curse that holds the item on also reveals itself: Known goes from 15 to 15 with the
      // blessing bit. The helmet refused by the full pack is not cursed and must come out
      // unchanged.
      ItemRecord learnt = worn;
      if (worn.Blessing == kCursed) learnt.Known |= kKnowBlessing;
      EXPECT_EQ(t.p.GetEquip(c.slot), learnt);
      EXPECT_EQ(t.RowItem(c.slot), c.slot);
    }
  }
}

TEST_F(InventoryScreenTest, TheLauncherTakesItsArrowsAlong) {
  p.SetEquip(13, Item(kBow));
  p.SetEquip(14, Item(kArrows, kUncursed, 31, 10));
  OpenEquipment();
  for (int i = 1; i < 13; ++i) Key(kDown);
  Key(kEnter);
  EXPECT_EQ(p.GetEquip(13).Kind, 0);
  EXPECT_EQ(p.GetEquip(14).Kind, 0);
  std::vector<Integer> kinds;
  for (Integer i = p.Pack.FIP; i > 0; i = p.Pack.NextLink(i)) kinds.push_back(p.Pack.Slot(i).Kind);
  // The arrows go into the pack before the bow, and they keep their full count of 10.
  EXPECT_EQ(kinds, (std::vector<Integer>{kArrows, kBow}));
  EXPECT_EQ(p.Pack.Slot(p.Pack.FIP).Count, 10);
}

// The right hand's weapon gets its own affixes back from the brand's
// record, which goes; the other events stay.
TEST_F(InventoryScreenTest, TakingOffABrandedWeaponEndsTheBrand) {
  ItemRecord sword = Item(kClassKind);
  // 9 and 8 are the affixes worn under the brand. The event below carries 3 and 4, the ones to be
  // put back.
  sword.Prefix = 9;
  sword.Suffix = 8;
  p.SetEquip(6, sword);
  AddEvent(g, "Other", 100, 0, 1, 2, 3, kGlobalQueue);
  AddEvent(g, "RemBrand", 100, 0, 3, 4, 0, kGlobalQueue);
  OpenEquipment();
  for (int i = 1; i < 6; ++i) Key(kDown);
  Key(kEnter);
  const ItemRecord back = p.Pack.Slot(p.Pack.FIP);
  EXPECT_EQ(back.Prefix, 3);
  EXPECT_EQ(back.Suffix, 4);
  EXPECT_EQ(FindEvent(g, "RemBrand", 0, 1, kGlobalQueue, kAnyEventArg), 0);
  // The unrelated event is the one that remains, so the removal goes by name and does not clear
  // the queue.
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 1);
}

// ---- Leaving -----------------------------------------------------------------

// Esc and the close box alike: record 8, the filter kept after browsing and
// dropping only, the main window back with its map focused.
TEST_F(InventoryScreenTest, EscAndTheCloseBoxLeaveAlike) {
  const struct {
    const char* name;
    const char* action;
    bool closeBox;
    // The saved filter starts as 3 and the window opens with 12, so 12 here means that leaving
    // stored the filter in view and 3 that it did not.
    Long saved;
  } cases[] = {
      {"Esc browsing", "None", false, 12},  {"Esc dropping", "Drop", false, 12},
      {"Esc reading", "Read", false, 3},    {"the close box browsing", "None", true, 12},
      {"the close box reading", "Read", true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inv t;
    t.g.core.DemoMode = 1;
    t.g.core.SavedInvMask = 3;
    InvOpening o;
    o.Prompt = "Инвентарь";
    o.Mask = 12;
    o.Action = c.action;
    OpenInventory(t.g, o);
    if (c.closeBox) {
      // The close request goes through the event queue like a real one. It must hide this window
      // and not end the program, which the check on Quitting covers.
      t.fe.PushClose();
      t.fe.PumpEvents();
      EXPECT_FALSE(t.fe.Quitting());
    } else {
      t.Key(kEsc);
    }
    EXPECT_FALSE(InvscreenVisible(t.g));
    EXPECT_EQ(t.Records(), Bytes{8});
    EXPECT_EQ(t.g.core.SavedInvMask, c.saved);
    // Leaving does not clear the action's name, so a stale PendingAction by itself does not mean
    // that a choice is under way.
    EXPECT_EQ(t.g.core.PendingAction, c.action);
    EXPECT_TRUE(t.g.ui.Main->Enabled());
    EXPECT_TRUE(t.g.ui.Field->HasFocus());
    EXPECT_EQ(t.g.ui.ActiveWindow, kWindowMap);
    EXPECT_EQ(t.Back(1), (forms::Rgb{0, 0, 0}));
  }
}

// During a replay only the replay's own keys count, unless it is paused;
// a real Enter never chooses there.
TEST_F(InventoryScreenTest, AReplayGatesTheKeys) {
  ToPack(Item(kClassKind));
  ToPack(Item(kClassKind + 1));
  InvOpening o;
  o.Prompt = "Прочитать";
  o.Action = "Read";
  OpenInventory(g, o);
  g.core.DemoMode = 2;
  g.core.DemoPause = 0;
  // The replay is running and these are the viewer's own keys, so both are dropped.
  Keys({kDown, kEsc});
  EXPECT_EQ(g.core.SelectedRow, 1);
  EXPECT_TRUE(InvscreenVisible(g));
  g.core.DemoPause = -1;
  // While paused the viewer can move the selection, but Enter must not run the command, or the
  // game would leave the recorded course.
  Keys({kDown, kEnter});
  EXPECT_EQ(g.core.SelectedRow, 2);
  EXPECT_TRUE(calls.empty());
  g.core.DemoPause = 0;
  // This flag marks a key as the replay's own. With it the same Enter chooses row 2, and it is
  // cleared straight after the key.
  g.core.SyntheticKey = -1;
  Key(kEnter);
  g.core.SyntheticKey = 0;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, kClassKind + 1);
}

// The keys reach the window through whichever of its controls has the focus,
// and the map's keys come back after Esc.
TEST_F(InventoryScreenTest, KeysComeThroughTheWindowAndEscGivesTheMapItsKeys) {
  ToPack(Item(kClassKind));
  ToPack(Item(kClassKind + 1));
  std::vector<Integer> rows;
  // The keys are only queued at this point, so the row has to be read by an action queued behind
  // them; reading it directly would give the value from before the first key.
  auto note = [this, &rows] { fe.PushAction([this, &rows] { rows.push_back(g.core.SelectedRow); }); };
  fe.PushKey(73);  // the equipment key
  fe.PushKey(kV);
  // The focus moves to a picture, then to a filter icon and then to the form itself, and the arrow
  // keys must work from each of the three.
  fe.PushAction([this] { S().ItemPicture[4]->Focus(); });
  fe.PushKey(kDown);
  note();
  fe.PushAction([this] { S().FilterPict[2]->Focus(); });
  fe.PushKey(kUp);
  note();
  fe.PushAction([this] { S().Form->Focus(); });
  fe.PushKey(kDown);
  note();
  fe.PushKey(kEsc);
  // This key comes after Esc, so the search message below shows that the map received it.
  fe.PushKey(83);  // the map's search
  while (fe.PendingEvents() > 0 && fe.PumpEvents()) {
  }
  EXPECT_EQ(rows, (std::vector<Integer>{2, 1, 2}));
  EXPECT_FALSE(InvscreenVisible(g));
  EXPECT_TRUE(Says("Ты внимательно осмотрел")) << Text();
}

// The activation of a window chosen again takes the list's start then.
TEST_F(InventoryScreenTest, AReactivatedWindowKeepsItsFilterStart) {
  for (Integer i = 0; i < 18; ++i) ToPack(Item(static_cast<Integer>(kManyKinds + i)));
  OpenPack();
  const Integer first = g.core.InvPileStart;
  // Fourteen keys reach row 15 and two more scroll the list, yet the start kept for the filter
  // does not move with it.
  for (int i = 0; i < 16; ++i) Key(kDown);
  EXPECT_EQ(S().OpenPileStart, first);
  // Enabled by hand so that the check below can see the activation disable it again.
  g.ui.Main->SetEnabled(true);
  static_cast<headless::Form&>(*S().Form).Activate();
  EXPECT_FALSE(g.ui.Main->Enabled());
  EXPECT_EQ(S().OpenPileStart, g.core.InvPileStart);
  EXPECT_EQ(static_cast<headless::Form&>(*S().Form).Owner(), g.ui.Main.get());
}

// ---- The window's own drawing -------------------------------------------------

// The band behind the title: green lines fading from both edges inward.
TEST_F(InventoryScreenTest, TheTitleBandFadesFromBothEdges) {
  OpenPack();
  const Surface& band = S().TitleBand->Image();
  const int w = band.Width();
  // The width keeps the two probes, column 10 and column w - 101, near their own edges.
  ASSERT_GT(w, 300);
  EXPECT_EQ(band.Height(), 42);
  // The green is 254 less the distance from the nearer edge: 10 columns in it is 244, and 100
  // columns from the right it is 154. The top, middle and bottom lines must agree.
  for (int y : {0, 20, 41}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(band.Get(0, y), MakePixel(0, 254, 0));
    EXPECT_EQ(band.Get(10, y), MakePixel(0, 244, 0));
    EXPECT_EQ(band.Get(w - 1, y), MakePixel(0, 254, 0));
    EXPECT_EQ(band.Get(w - 101, y), MakePixel(0, 154, 0));
  }
  const auto bounds = S().LblClassName->Bounds();
  EXPECT_EQ(S().TitleBand->Bounds().left, bounds.left);
  EXPECT_EQ(S().TitleBand->Bounds().width, bounds.width);
  // A title with a background of its own would cover the band drawn behind it.
  EXPECT_FALSE(static_cast<headless::Label&>(*S().LblClassName).HasBackColor());
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(S().ItemSlot[static_cast<std::size_t>(i)]->Bounds().top, S().ItemPicture[static_cast<std::size_t>(i)]->Bounds().top);
    EXPECT_EQ(S().Weight[static_cast<std::size_t>(i)]->Bounds().top, S().ItemPicture[static_cast<std::size_t>(i)]->Bounds().top);
  }
}

// The prompt control hands the focus on to the window while it is the
// active one; the picture boxes are mouse targets only while usable.
TEST_F(InventoryScreenTest, TheFocusIsRoutedToTheWindowAndClicksNeedAUsableForm) {
  ToPack(Item(kClassKind));
  OpenPack();
  auto& form = static_cast<headless::Form&>(*S().Form);
  S().FilterPict[2]->Focus();
  // Some control has to hold the focus first, or the null expected after the call would prove
  // nothing.
  ASSERT_NE(form.FocusedControl(), nullptr);
  PromptGotFocus(g);
  EXPECT_EQ(form.FocusedControl(), nullptr);
  auto& icon = static_cast<headless::PictureBox&>(*S().FilterPict[2]);
  // The click is tried on a disabled form, then on a hidden icon, and last on a usable one. The
  // last one counts and toggles class 2, which gives mask 4.
  form.SetEnabled(false);
  icon.MouseUp(1, 0);
  EXPECT_EQ(g.piles.InvMask, 0);
  form.SetEnabled(true);
  icon.SetVisible(false);
  icon.MouseUp(1, 0);
  EXPECT_EQ(g.piles.InvMask, 0);
  icon.SetVisible(true);
  icon.MouseUp(1, 0);
  EXPECT_EQ(g.piles.InvMask, 4);
}

// The window goes with the main window.
TEST_F(InventoryScreenTest, TheMainWindowsUnloadingTakesTheWindow) {
  OpenPack();
  // Both are confirmed to exist first, so their absence after the unloading is its doing.
  ASSERT_TRUE(g.ui.Invscreen);
  ASSERT_TRUE(g.ui.FocusInventory);
  UnloadInvscreen(g);
  EXPECT_FALSE(g.ui.Invscreen);
  EXPECT_FALSE(g.ui.FocusInventory);
}

}  // namespace
}  // namespace mv
