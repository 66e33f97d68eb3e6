// The inventory window's records: what a recorded game writes for a
// take-off, an Esc, a one-item and a several-item choice, and how a replay
// carries each out again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/pile.h"
#include "core/demo_reader.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "ui/inventory_screen.h"
#include "ui/map_keys.h"
#include "ui/replay.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;

constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kDown = 40, kV = 86;
// These numbers come back in the noted calls: "Read:25" means the scroll was the current item.
constexpr Integer kSword = 20, kHelmet = 21, kPotion = 24, kScroll = 25;

// A game whose item commands do their plain part: the chosen items move
// between the pack, the floor and the equipment, and each call is noted.
struct Session : test::MapWorld {
  // In call order, each entry is the command's name, a colon and the kind of CurItem, so comparing
  // two sessions' lists compares the order and the chosen item as well.
  std::vector<std::string> calls;

  Session() {
    g.ui.GameRunning = -1;
    g.core.ClearMsgPending = 0;
    g.settings.FlyDelay = 0;
    p.Name = "Тест";
    p.Pack.SetCapacity(kPackCapacity);
    const std::pair<Integer, Byte> kinds[] = {
        {kSword, kClassWeapon}, {kHelmet, kClassArmour}, {kPotion, kClassPotion}, {kScroll, kClassScroll}};
    for (const auto& [k, cls] : kinds) {
      ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
      kind.ItemClass = cls;
      // The three name fields get one text, so an item reads the same whichever of them is used.
      kind.Name1 = kind.Name2 = kind.Name5 = "вещь" + std::to_string(k);
      kind.Identified = 1;
    }
    OpTypeCtrl& o = g.effects.Ops;
    o.Register("Drop", [this](Byte) {
      Note("Drop");
      // The loop runs over a copy of the marks, so its bounds and slot numbers stay fixed whatever
      // the pile calls do to the game's own list.
      const IdList marks = g.core.MarkedItems;
      for (int i = 1; i <= marks.UBound(); ++i) {
        // The item is read from its slot and laid on the floor first; once the slot is removed
        // there is nothing left to copy.
        PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), p.Pack.Slot(marks[i]), 0);
        p.Pack.Remove(g, marks[i], -1);
      }
    });
    o.Register("PickUp", [this](Byte) {
      Note("PickUp");
      // Here the marks are slots of the floor's piles, not of the pack, and again the item is
      // copied over before its slot goes.
      const IdList marks = g.core.MarkedItems;
      for (int i = 1; i <= marks.UBound(); ++i) {
        p.Pack.AddItem(g, g.piles.FloorPiles.Slot(marks[i]), kMainPile);
        g.piles.FloorPiles.Remove(g, marks[i], -1);
      }
    });
    o.Register("PutOn", [this](Byte) {
      Note("PutOn");
      // SelectedRow is a row of the window, so the pack slot has to be looked up in the row table.
      // The equipment is filled from CurItem, and the pack's slot is removed last.
      const Integer slot = g.core.InvRowItems[static_cast<std::size_t>(g.core.SelectedRow)];
      p.SetEquip(g.core.PutOnSlot, g.items.CurItem);
      p.Pack.Remove(g, slot, -1);
    });
    o.Register("Read", [this](Byte) { Note("Read"); });
    o.Register("Dip", [this](Byte) { Note("Dip"); });
    // Abilities have a register of their own. An action that begins with 1, such as "1Sharpen", is
    // looked up here without that prefix.
    g.effects.Abilities.Register("Sharpen", [this](Integer&, Integer&) { Note("Sharpen"); });
    Fresh();
  }
  void Note(const std::string& name) { calls.push_back(name + ":" + std::to_string(g.items.CurItem.Kind)); }
  static ItemRecord Item(Integer kind) {
    ItemRecord it = test::PlainItem(kind);
    // Uncursed, because a cursed helmet would refuse to come off and the take-off tests would
    // fail.
    it.Blessing = kUncursed;
    it.Known = 31;
    return it;
  }
  // Returns the pack slot. The tests write it into records as two bytes, low byte first, with the
  // high byte 0.
  Integer ToPack(Integer kind) { return p.Pack.AddItem(g, Item(kind), kMainPile); }
  void Key(int key, int shift = 0) { InvscreenKeyDown(g, key, shift); }
  void MapKey(int key, int shift = 0) {
    Integer k = static_cast<Integer>(key);
    Integer s = static_cast<Integer>(shift);
    Field_KeyDown(g, k, s);
  }
  // Replays the records; the virtual milliseconds it took.
  std::int64_t Play(const Bytes& records) {
    // DemoMode is 1 while recording and 2 while replaying; a replay stopped by a bad record ends
    // up in 3.
    g.core.DemoMode = 2;
    g.core.DemoPause = 0;
    g.core.DemoSpeed = 1.0f;
    // Records meant to run to the end close with 254. The recorder's channel does not hold that
    // byte, so a test that replays a recording appends it.
    g.core.DemoIn.Open(records);
    const std::int64_t before = fe.NowMs();
    PlayDemo(g);
    return fe.NowMs() - before;
  }
  // The items of the pack, the equipment and the player's cell, by kind.
  std::vector<Integer> State() {
    // The pack, the fifteen equipment slots and the floor are parted by -1, so an item that ends
    // in the wrong place changes the list. The size limits end the walk if the links ever run in a
    // circle.
    std::vector<Integer> out;
    for (Integer i = p.Pack.FIP; i > 0 && out.size() < 50; i = p.Pack.NextLink(i)) out.push_back(p.Pack.Slot(i).Kind);
    out.push_back(-1);
    for (int s = 1; s <= 15; ++s) out.push_back(p.GetEquip(s).Kind);
    out.push_back(-1);
    const PileClass& floor = g.piles.FloorPiles;
    const Integer pile = w.Cell(p.X, p.Y).Pile;
    // A cell without a pile gives 0 here, which ends the loop before it starts.
    for (Integer i = pile > 0 ? floor.GetFirstItem(pile) : 0; i > 0 && out.size() < 100; i = floor.NextLink(i))
      out.push_back(floor.Slot(i).Kind);
    return out;
  }
};

// GoogleTest builds a new fixture, and with it a new Session, for each test. Tests that need a
// second game or one per table row declare a local Session; bare names such as p mean the
// fixture's own.
struct InventoryRecordsTest : ::testing::Test, Session {};

// ---- Written ------------------------------------------------------------------

TEST_F(InventoryRecordsTest, AOneItemChoiceRecordsItsActionAndView) {
  const struct {
    const char* action;
    Bytes name;
  } cases[] = {{"Read", {4, 0, 'R', 'e', 'a', 'd'}}, {"1Sharpen", {8, 0, '1', 'S', 'h', 'a', 'r', 'p', 'e', 'n'}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Session t;
    t.g.core.DemoMode = 1;
    const Integer first = t.ToPack(kScroll);
    t.ToPack(kSword);
    InvOpening o;
    o.Prompt = "Прочитать";
    o.Mask = 927;
    o.SelectMode = 1;
    o.Action = c.action;
    OpenInventory(t.g, o);
    // Set to 3 after the opening so that it differs from the row, 1, and the two fields can be
    // told apart in the bytes.
    t.g.core.PutOnSlot = 3;
    t.Key(kEnter);
    // Record 9 holds the length of the name in two bytes, the name, the view, the mask in four
    // bytes, the first slot of the pile, the put-on slot and the row. Mask 927 is 0x039F and so is
    // stored as 9F 03 00 00.
    Bytes expect{9};
    expect.insert(expect.end(), c.name.begin(), c.name.end());
    const Bytes rest{1, 0, 0x9F, 0x03, 0, 0, static_cast<Byte>(first), 0, 3, 0, 1, 0};
    expect.insert(expect.end(), rest.begin(), rest.end());
    EXPECT_EQ(t.g.core.DemoChannel, expect);
  }
}

TEST_F(InventoryRecordsTest, ASeveralItemChoiceRecordsItsMarks) {
  g.core.DemoMode = 1;
  const Integer a = ToPack(kSword);
  ToPack(kHelmet);
  const Integer c = ToPack(kScroll);
  // The key itself writes record 12 when the window opens; the marks follow as record 22 at Enter.
  MapKey(68);  // drop
  Key(kSpace);
  Key(kDown);
  Key(kDown);
  Key(kSpace);
  Key(kEnter);
  // Record 22 holds the pile's first slot, the four-byte mask, the number of marks and then the
  // marked slots, two bytes each.
  const Bytes expect{12, 22, static_cast<Byte>(a), 0, 0, 0, 0, 0, 2, 0, static_cast<Byte>(a), 0, static_cast<Byte>(c), 0};
  EXPECT_EQ(g.core.DemoChannel, expect);
  // With nothing marked the selected row is the one mark.
  Session t;
  t.g.core.DemoMode = 1;
  t.ToPack(kSword);
  const Integer h = t.ToPack(kHelmet);
  t.g.core.SavedInvMask = 1;  // weapons hidden
  t.MapKey(68);
  t.Key(kEnter);
  // The list leaves out the hidden sword, so row 1 is the helmet, while the start is still the
  // pack's first slot.
  const Bytes one{12, 22, static_cast<Byte>(t.p.Pack.FIP), 0, 1, 0, 0, 0, 1, 0, static_cast<Byte>(h), 0};
  EXPECT_EQ(t.g.core.DemoChannel, one);
}

// ---- Replayed -----------------------------------------------------------------

TEST_F(InventoryRecordsTest, ATakeOffIsShownThenCarriedOut) {
  p.SetEquip(1, Item(kHelmet));
  // Record 7 carries the equipment slot in two bytes. The window stays up afterwards, until an Esc
  // record or another command closes it.
  const std::int64_t ms = Play({7, 1, 0, 254});
  EXPECT_EQ(p.GetEquip(1).Kind, 0);
  EXPECT_EQ(p.Pack.Slot(p.Pack.FIP).Kind, kHelmet);
  EXPECT_TRUE(InvscreenVisible(g));
  EXPECT_EQ(g.ui.Invscreen->LblClassName->Caption(), "Снять вещь");
  EXPECT_EQ(g.core.InvMode, kInvEquipment);
  EXPECT_EQ(ms, 1000 + 500);
  EXPECT_FALSE(Says("Ошибка в демке")) << Text();
}

TEST_F(InventoryRecordsTest, EscClosesTheWindowOnlyWhenItIsUp) {
  // With no window up, record 8 is passed over without a delay. In the second game it adds 500 ms
  // to the 1500 ms of the take-off.
  EXPECT_EQ(Play({8, 254}), 0);
  Session t;
  t.p.SetEquip(1, Item(kHelmet));
  EXPECT_EQ(t.Play({7, 1, 0, 8, 254}), 1000 + 500 + 500);
  EXPECT_FALSE(InvscreenVisible(t.g));
  EXPECT_TRUE(t.g.ui.Main->Enabled());
}

TEST_F(InventoryRecordsTest, AOneItemChoiceIsShownUnderItsTitleThenMade) {
  const struct {
    const char* action;
    const char* title;
    const char* call;
  } cases[] = {{"Read", "Прочитать", "Read:25"}, {"1Sharpen", "Выбери предмет", "Sharpen:25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Session t;
    t.ToPack(kSword);
    const Integer scroll = t.ToPack(kScroll);
    // The record holds no title. "Read" brings its own, whereas the ability leaves the title set
    // here, which is why the two rows expect different texts.
    SetInvscreenTitle(t.g, "Выбери предмет");
    Bytes r{9, static_cast<Byte>(std::string(c.action).size()), 0};
    for (char ch : std::string(c.action)) r.push_back(static_cast<Byte>(ch));
    // Mask 1 hides the sword and the start is the scroll's slot, so row 1 of the record is the
    // scroll.
    const Bytes rest{1, 0, 1, 0, 0, 0, static_cast<Byte>(scroll), 0, 0, 0, 1, 0, 254};
    r.insert(r.end(), rest.begin(), rest.end());
    std::string shownTitle;
    // By the time Play returns the window is closed, so the title is read by a queued action that
    // runs during the replay.
    t.fe.PushAction([&] { shownTitle = t.g.ui.Invscreen->LblClassName->Caption(); });
    EXPECT_EQ(t.Play(r), 1200 + 500);
    EXPECT_EQ(shownTitle, c.title);
    EXPECT_EQ(t.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(t.g.piles.InvMask, 1);
    EXPECT_FALSE(InvscreenVisible(t.g));
  }
}

TEST_F(InventoryRecordsTest, MarksAreSetOnTheWindowTheCommandOpened) {
  const Integer a = ToPack(kSword);
  ToPack(kHelmet);
  const Integer c = ToPack(kScroll);
  const std::int64_t ms =
      Play({12, 22, static_cast<Byte>(a), 0, 0, 0, 0, 0, 2, 0, static_cast<Byte>(a), 0, static_cast<Byte>(c), 0, 254});
  // The kind is 0 because a command for several items takes them from the marks and not from
  // CurItem.
  EXPECT_EQ(calls, std::vector<std::string>{"Drop:0"});
  EXPECT_EQ(p.Pack.CalcItems(p.Pack.FIP), 1);
  EXPECT_EQ(p.Pack.Slot(p.Pack.FIP).Kind, kHelmet);
  EXPECT_EQ(g.piles.FloorPiles.CalcItems(w.Cell(p.X, p.Y).Pile), 2);
  // Each of the two marks takes 60 ms, which makes 2160 ms in all.
  EXPECT_EQ(ms, 440 + 60 * 2 + 1100 + 500);
}

// Every field is checked before the window acts on it.
TEST_F(InventoryRecordsTest, ABadFieldStopsTheReplay) {
  const struct {
    const char* name;
    Bytes records;
    const char* says;
  } cases[] = {
      {"a take-off of row 0", {7, 0, 0}, "Ошибка в демке! Останов 7"},
      {"a take-off of row 16", {7, 16, 0}, "Ошибка в демке! Останов 7"},
      {"a choice that browses", {9, 4, 0, 'N', 'o', 'n', 'e', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       "Ошибка в демке! Останов 9"},
      {"a choice of a paused view", {9, 6, 0, 'B', 'i', 'b', 'i', 'b', 'i', 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       "Ошибка в демке! Останов 9"},
      {"an unknown ability", {9, 4, 0, '1', 'Z', 'z', 'z', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       "Ошибка в демке! Останов 9"},
      {"view 3", {9, 4, 0, 'R', 'e', 'a', 'd', 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, "Ошибка в демке! Останов 9"},
      {"a start on a free slot", {9, 4, 0, 'R', 'e', 'a', 'd', 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0},
       "Ошибка в демке! Останов 9"},
      {"slot 16", {9, 4, 0, 'R', 'e', 'a', 'd', 1, 0, 0, 0, 0, 0, 0, 0, 16, 0, 1, 0}, "Ошибка в демке! Останов 9"},
      {"row 0", {9, 4, 0, 'R', 'e', 'a', 'd', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Ошибка в демке! Останов 9"},
      {"marks with no window", {22, 0, 0, 0, 0, 0, 0, 0, 0}, "Ошибка в демке! Останов 22"},
      {"a mark on a free slot", {12, 22, 1, 0, 0, 0, 0, 0, 1, 0, 9, 0}, "Ошибка в демке! Останов 22"},
      {"a start on a free slot", {12, 22, 9, 0, 0, 0, 0, 0, 0, 0}, "Ошибка в демке! Останов 22"},
      {"more marks than bytes", {12, 22, 1, 0, 0, 0, 0, 0, 3, 0, 1, 0}, "Ошибка в демке! Останов 22"},
  };
  // The number in the message is the refused record, 7, 9 or 22, even where a good record 12
  // opened the window before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session t;
    // A single item leaves slot 9 free, which the rows about free slots rely on.
    t.ToPack(kSword);
    t.Play(c.records);
    EXPECT_TRUE(t.Says(c.says)) << t.Text();
    EXPECT_TRUE(t.calls.empty());
    EXPECT_EQ(t.g.core.DemoMode, 3);
    // If this stayed set, the viewer's next keys would pass the window's replay gate as the
    // replay's own.
    EXPECT_EQ(t.g.core.SyntheticKey, 0);
    EXPECT_EQ(t.State()[0], kSword);
  }
}

// A paused replay's equipment key only browses: Enter on a filled slot
// takes nothing off, and Esc gives the viewer the map back.
TEST_F(InventoryRecordsTest, APausedReplaysEquipmentViewOnlyBrowses) {
  p.SetEquip(1, Item(kHelmet));
  g.core.DemoMode = 2;
  // -1 is paused and 0 is running; while paused the viewer's own keys are let through.
  g.core.DemoPause = -1;
  g.core.DemoIn.Open({254});
  MapKey(73);
  ASSERT_TRUE(InvscreenVisible(g));
  // This action name marks the paused view. Under "None", Enter on the filled slot would take the
  // helmet off.
  EXPECT_EQ(g.core.PendingAction, "Bibibi");
  EXPECT_EQ(g.core.InvMode, kInvEquipment);
  Key(kEnter);
  EXPECT_EQ(p.GetEquip(1).Kind, kHelmet);
  Key(kEsc);
  EXPECT_FALSE(InvscreenVisible(g));
  EXPECT_TRUE(g.ui.Main->Enabled());
  EXPECT_TRUE(g.core.DemoChannel.empty());
}

// Take-offs, put-ons, marked drops, pick-ups and a dip through the window's keys,
// recorded and replayed: the same items end in the same places.
TEST_F(InventoryRecordsTest, ARecordedSessionReplaysToTheSameState) {
  // Both sessions get the same items in the same order, because the records name pack slots by
  // number.
  auto setup = [](Session& s) {
    s.p.SetEquip(1, Item(kHelmet));
    s.ToPack(kSword);
    s.ToPack(kScroll);
    s.ToPack(kPotion);
  };
  Session recorded;
  setup(recorded);
  recorded.g.core.DemoMode = 1;
  auto& r = recorded;
  r.MapKey(73);                                   // the equipment
  r.Key(kEnter);                                  // the helmet comes off
  // Five steps down from row 1 reach row 6, the right hand.
  for (int i = 1; i < 6; ++i) r.Key(kDown);
  r.Key(kEnter);                                  // the empty right hand: weapons
  r.Key(kEnter);                                  // the sword goes on
  r.MapKey(68);                                   // drop
  r.Key(kSpace);
  r.Key(kDown);
  r.Key(kSpace);
  r.Key(kEnter);                                  // two items dropped
  // The two items dropped just before give this key a list to open.
  r.MapKey(188);                                  // several to pick up
  r.Key(kDown);
  r.Key(kEnter);                                  // one of them back
  r.MapKey(49, 1);                                // dip
  r.Key(kDown);
  r.Key(kEnter);                                  // the second item
  r.MapKey(73);
  r.Key(kV);
  r.Key(kEsc);                                    // a look at the pack
  const Bytes recording = r.g.core.DemoChannel;
  ASSERT_FALSE(r.calls.empty());
  Session replayed;
  setup(replayed);
  Bytes withEnd = recording;
  withEnd.push_back(254);
  replayed.Play(withEnd);
  EXPECT_FALSE(replayed.Says("Ошибка в демке")) << replayed.Text();
  EXPECT_EQ(replayed.calls, recorded.calls);
  // PutOn, Drop, PickUp and Dip. The take-off is done by the window itself and calls no registered
  // command.
  EXPECT_EQ(recorded.calls.size(), 4u);
  EXPECT_EQ(recorded.calls.back().rfind("Dip:", 0), 0u);
  EXPECT_EQ(replayed.State(), recorded.State());
  EXPECT_EQ(replayed.g.core.SavedInvMask, recorded.g.core.SavedInvMask);
  EXPECT_FALSE(InvscreenVisible(replayed.g));
}

}  // namespace
}  // namespace mv
