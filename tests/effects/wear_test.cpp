// Putting on the item chosen for an empty equipment slot: the slot, hand and
// launcher rules with every refusal, the quantity worn, self-cursing, the
// equipment view shown again; and the end of a weapon brand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "effects/item_ops.h"
#include "player/player.h"
#include "player/player_internals.h"
#include "support/furnished_level.h"
#include "support/growth_fixture.h"
#include "support/own_content.h"
#include "support/own_window.h"
#include "ui/inventory_screen.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::CostList;

constexpr Integer kSword = 1, kGreatSword = 2, kShield = 3, kRing = 4, kBow = 5, kCrossbow = 6, kArrows = 7,
                  kBolts = 8, kStones = 9, kJavelins = 10, kAmulet = 11, kHelmet = 12, kCursedAmulet = 13;
constexpr Integer kRow = 3;  // the list row the chosen item stands in

// The inventory window as the rules drive it, every call noted.
struct InventoryWindow final : WindowLink {
  std::vector<std::string> calls;
  void DrawView(Integer, Integer) override {}
  void UpdateStatusBar() override {}
  void ShowInventory() override { calls.push_back("show"); }
  void HideInventory() override { calls.push_back("hide"); }
  void InventoryViewPile(Integer start) override { calls.push_back("view " + std::to_string(start)); }
  void SetInventoryTitle(const std::string& text) override { calls.push_back("title " + text); }
};

struct WearWorld : test::MapWorld {
  InventoryWindow* window = nullptr;

  WearWorld() {
    p.Pack.SetCapacity(kPackCapacity);
    auto kind = [&](Integer n, const char* name, Byte cls, Byte slot, Byte skill = 0) -> ItemKind& {
      ItemKind& k = g.items.ItemKindTable[static_cast<std::size_t>(n)];
      k.Name1 = name;
      k.ItemClass = cls;
      k.Slot = slot;
      k.Skill = skill;
      k.Identified = 1;
      return k;
    };
    kind(kSword, "меч", kClassWeapon, 6, 4);
    kind(kGreatSword, "двуручник", kClassWeapon, 7, 4);
    kind(kShield, "щит", kClassArmour, 6, 13);
    kind(kRing, "кольцо", kClassJewel, 8);
    kind(kBow, "лук", kClassWeapon, 13, kLauncherBow);
    kind(kCrossbow, "арбалет", kClassWeapon, 13, kLauncherCrossbow);
    kind(kArrows, "стрела", kClassAmmo, 14, kLauncherBow);
    kind(kBolts, "болт", kClassAmmo, 14, kLauncherCrossbow);
    kind(kStones, "камень", kClassAmmo, 14, kLauncherSling);
    kind(kJavelins, "дротик", kClassAmmo, 14, kLauncherThrown);
    kind(kAmulet, "амулет", kClassJewel, 2);
    kind(kHelmet, "шлем", kClassArmour, 1);
    kind(kCursedAmulet, "амулет удушья", kClassJewel, 2).Flags |= kKindSelfCursing;
    window = test::UseOwnWindow<InventoryWindow>(g);
  }
  ItemRecord Item(Integer kind, Long count = 1, Byte blessing = kUncursed) {
    ItemRecord it = test::PlainItem(kind, count);
    it.Blessing = blessing;
    it.Known = kKnowKind | kKnowMaterial;  // what handling it teaches
    return it;
  }
  // The item as the inventory window hands it over: copied into CurItem,
  // its pack slot in the selected row, and the slot to fill.
  Integer Choose(const ItemRecord& it, Integer slot) {
    const Integer at = p.Pack.AddItem(g, it, kMainPile);
    g.core.SelectedRow = kRow;
    g.core.InvRowItems[kRow] = at;
    g.core.PutOnSlot = slot;
    g.core.PendingAction = "PutOn";
    g.core.InvMode = 1;
    g.piles.InvMask = 1022;
    g.items.CurItem = p.Pack.GetItem(g, at);
    return at;
  }
  std::vector<ItemRecord> PackItems() const {
    std::vector<ItemRecord> out;
    for (Integer i = p.Pack.FIP; i > 0 && p.Pack.Slot(i).Kind != 0 && out.size() < 100; i = p.Pack.NextLink(i))
      out.push_back(p.Pack.Slot(i));
    return out;
  }
  std::map<int, ItemRecord> Worn() const {
    std::map<int, ItemRecord> out;
    for (int s = 1; s <= kEquipSlots; ++s)
      if (p.GetEquip(s).Kind != 0) out[s] = p.GetEquip(s);
    return out;
  }
};

// The hand, ring, launcher and slot rules: what ends up where, or the
// refusal, with what was worn before.
TEST(PutOnRules, TheSlotTheHandsAndTheLauncherDecide) {
  const struct {
    const char* name;
    std::vector<std::pair<int, Integer>> worn;
    Integer kind;
    Long count;
    Integer slot;
    const char* refusal;  // nullptr: accepted
    int endsIn;
    Long wornCount;
  } cases[] = {
      {"a two-handed weapon for the empty left hand goes right", {}, kGreatSword, 1, 7, nullptr, 6, 1},
      {"then nothing goes into the left hand", {{6, kGreatSword}}, kSword, 1, 7, "У тебя обе руки заняты!", 0, 0},
      {"nor a shield", {{6, kGreatSword}}, kShield, 1, 7, "У тебя обе руки заняты!", 0, 0},
      {"a one-handed weapon for the left hand goes right while that is empty", {}, kSword, 1, 7, nullptr, 6, 1},
      {"beside a one-handed weapon it stays left", {{6, kSword}}, kSword, 1, 7, nullptr, 7, 1},
      {"a shield for the left hand stays left", {}, kShield, 1, 7, nullptr, 7, 1},
      {"two shields", {{6, kShield}}, kShield, 1, 7, "Ты не можешь взять два щита одновременно!", 0, 0},
      {"a two-handed weapon beside a sword", {{6, kSword}}, kGreatSword, 1, 7,
       "Ты не можешь использовать двуручное оружие в одной руке!", 0, 0},
      {"a two-handed weapon beside a shield", {{7, kShield}}, kGreatSword, 1, 6,
       "Ты не можешь использовать двуручное оружие в одной руке!", 0, 0},
      {"a sword beside a two-handed weapon in the left hand", {{7, kGreatSword}}, kSword, 1, 6,
       "У тебя обе руки заняты!", 0, 0},
      {"a two-handed weapon into the right hand", {}, kGreatSword, 1, 6, nullptr, 6, 1},
      {"arrows without a launcher", {}, kArrows, 20, 14, "Для этого нужен лук!", 0, 0},
      {"arrows with a crossbow", {{13, kCrossbow}}, kArrows, 20, 14, "Для этого нужен лук!", 0, 0},
      {"bolts without a launcher", {}, kBolts, 5, 14, "Для этого нужен арбалет!", 0, 0},
      {"sling stones with a bow", {{13, kBow}}, kStones, 5, 14, "Для этого нужна праща!", 0, 0},
      {"javelins with a bow", {{13, kBow}}, kJavelins, 5, 14, "Это нужно кидать вручную!", 0, 0},
      {"javelins without a launcher: the whole stack", {}, kJavelins, 5, 14, nullptr, 14, 5},
      {"twenty arrows with a bow: all twenty", {{13, kBow}}, kArrows, 20, 14, nullptr, 14, 20},
      {"one ring of three", {}, kRing, 3, 8, nullptr, 8, 1},
      {"a ring on the left hand", {}, kRing, 1, 9, nullptr, 9, 1},
      {"a ring in a hand", {}, kRing, 1, 7, "Это используется по другому назначению!", 0, 0},
      {"a helmet as body armour", {}, kHelmet, 1, 3, "Это используется по другому назначению!", 0, 0},
      {"a sword as a launcher", {}, kSword, 1, 13, "Это используется по другому назначению!", 0, 0},
      {"an amulet", {}, kAmulet, 1, 2, nullptr, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WearWorld t;
    for (const auto& [slot, kind] : c.worn) t.p.SetEquip(slot, t.Item(kind));
    const std::map<int, ItemRecord> wornBefore = t.Worn();
    const Integer at = t.Choose(t.Item(c.kind, c.count), c.slot);
    const std::vector<ItemRecord> packBefore = t.PackItems();
    const Long weight = t.p.Weight();
    PutOn(t.g, 0);
    EXPECT_TRUE(t.Costs().empty()) << "wearing takes no time";
    if (c.refusal != nullptr) {
      EXPECT_TRUE(t.Says(c.refusal)) << t.Text();
      EXPECT_EQ(t.Worn(), wornBefore);
      EXPECT_EQ(t.PackItems(), packBefore);
      EXPECT_EQ(t.p.Weight(), weight);
      EXPECT_TRUE(t.window->calls.empty()) << "the window stays closed";
      continue;
    }
    EXPECT_EQ(t.Text(), "");
    std::map<int, ItemRecord> expected = wornBefore;
    expected[c.endsIn] = t.Item(c.kind, c.wornCount);
    EXPECT_EQ(t.Worn(), expected);
    EXPECT_EQ(c.count - c.wornCount == 0 ? 0 : t.p.Pack.Slot(at).Count, c.count - c.wornCount);
    // The equipment view again, on the filled slot.
    EXPECT_EQ(t.window->calls, (std::vector<std::string>{"title Экипировка", "show",
                                                          "view " + std::to_string(t.p.Pack.FIP)}));
    EXPECT_EQ(t.g.core.InvMode, 10);
    EXPECT_EQ(t.g.piles.InvMask, 0);
    EXPECT_EQ(t.g.core.ViewedPile, &t.p.Pack);
    EXPECT_EQ(t.g.core.SelectedRow, c.endsIn);
    EXPECT_EQ(t.g.core.PutOnSlot, c.endsIn);
    EXPECT_EQ(t.g.core.InvPileStart, t.p.Pack.FIP);
    EXPECT_EQ(t.g.core.PendingAction, "None");
  }
}

struct PutOnTest : ::testing::Test, WearWorld {};

TEST_F(PutOnTest, UnpaidGoodsCannotBeWorn) {
  ItemRecord it = Item(kHelmet);
  it.StatusBits = kItemUnpaid;
  Choose(it, 1);
  PutOn(g, 0);
  EXPECT_TRUE(Says("Сначала купи это!"));
  EXPECT_TRUE(Worn().empty());
  EXPECT_EQ(PackItems(), std::vector<ItemRecord>{it});
}

// The amulet is named as it was, then worn cursed with its curse known.
TEST_F(PutOnTest, ASelfCursingKindCursesItselfAndSaysSoByItsOldName) {
  for (Byte blessing : {kUncursed, kBlessed}) {
    SCOPED_TRACE(int{blessing});
    WearWorld t;
    const ItemRecord it = t.Item(kCursedAmulet, 1, blessing);
    const std::string title = ItemTitle(t.g, it);
    t.fe.PushKey(test::kKeyY);  // the message waits for a key
    t.Choose(it, 2);
    PutOn(t.g, 0);
    EXPECT_TRUE(t.Logged(title + " на пару секунд окружается красным сиянием.")) << title;
    const ItemRecord worn = t.p.GetEquip(2);
    EXPECT_EQ(worn.Kind, kCursedAmulet);
    EXPECT_EQ(worn.Blessing, kCursed);
    EXPECT_EQ(worn.Known & kKnowBlessing, kKnowBlessing);
    EXPECT_TRUE(t.PackItems().empty());
  }
}

// Only a damaged recording asks these: nothing changes and nothing is said.
TEST_F(PutOnTest, AFilledSlotOrARowThatDoesNotHoldTheItemChangesNothing) {
  const struct {
    const char* name;
    std::function<void(WearWorld&)> spoil;
  } cases[] = {
      {"the slot is filled", [](WearWorld& t) { t.p.SetEquip(1, t.Item(kHelmet)); }},
      {"slot 0", [](WearWorld& t) { t.g.core.PutOnSlot = 0; }},
      {"slot 16", [](WearWorld& t) { t.g.core.PutOnSlot = 16; }},
      {"row 0", [](WearWorld& t) { t.g.core.SelectedRow = 0; }},
      {"row 16", [](WearWorld& t) { t.g.core.SelectedRow = 16; }},
      {"the row's pack slot is empty", [](WearWorld& t) { t.g.core.InvRowItems[kRow] = 77; }},
      {"the row's pack slot holds another kind", [](WearWorld& t) { t.g.items.CurItem.Kind = kAmulet; }},
      {"more than the pack holds", [](WearWorld& t) { t.g.items.CurItem.Count = 3; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WearWorld t;
    t.Choose(t.Item(kHelmet, 2), 1);
    c.spoil(t);
    const std::map<int, ItemRecord> worn = t.Worn();
    const std::vector<ItemRecord> pack = t.PackItems();
    PutOn(t.g, 0);
    EXPECT_EQ(t.Worn(), worn);
    EXPECT_EQ(t.PackItems(), pack);
    EXPECT_EQ(t.Text(), "");
    EXPECT_TRUE(t.window->calls.empty());
  }
}

TEST_F(PutOnTest, IsCalledByName) {
  EXPECT_TRUE(g.effects.Ops.Has("puton"));
  EXPECT_TRUE(g.effects.Events.Has("rembrand"));
  Choose(Item(kHelmet), 1);
  EXPECT_TRUE(g.effects.Ops.Call("PutOn", 0));
  EXPECT_EQ(p.GetEquip(1).Kind, kHelmet);
}

// The game's own content: every worn kind, uncursed and not cursing itself,
// put on through the command and taken off as the equipment view does it,
// leaves the player and the pack as they were.
struct WearContent : ::testing::Test, test::GrowthWorld {
  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnItems(g));
    DrawAppearances(g);
    g.core.QuietProgress = 1;
    p.Pack.SetCapacity(kPackCapacity);
    for (int a = 0; a < kAtrCount; ++a) SetTotal(a, 22);
    p.HPMax(150);
    p.PPMax(40);
    p.APMod = 0.75f;
    p.ArmorPenalty(0);
    for (int s = 1; s <= 17; ++s) p.ChSkill(s, 4.5f);
    // Every weapon slot as a taken-off item leaves it.
    for (int slot : {6, 7, 13, 14}) p.SetEquip(slot, Plain(slot == 13 ? 96 : slot == 14 ? 99 : 12));
    for (int slot : {13, 14, 7, 6}) p.SetEquip(slot, ItemRecord{});
  }
  ItemRecord Plain(Integer kind) const {
    ItemRecord it;
    it.Kind = kind;
    it.Count = 1;
    it.Blessing = kUncursed;
    it.Material = g.items.Kind(kind).DefaultMaterial;
    it.Known = 0xFF;
    return it;
  }
  // The first launcher kind of a family; 0 when the content has none.
  Integer LauncherOf(Byte family) const {
    for (Integer k = 1; k <= kItemKindCount; ++k)
      if (g.items.Kind(k).Slot == kEquipLauncher && g.items.Kind(k).Skill == family) return k;
    return 0;
  }
  std::vector<ItemRecord> PackItems() const {
    std::vector<ItemRecord> out;
    for (Integer i = p.Pack.FIP; i > 0 && p.Pack.Slot(i).Kind != 0 && out.size() < 100; i = p.Pack.NextLink(i))
      out.push_back(p.Pack.Slot(i));
    return out;
  }
};

TEST_F(WearContent, EveryWornKindPutOnAndTakenOffLeavesNoTrace) {
  g.rng.Seed(26);
  int cases = 0, changed = 0;
  for (Integer kind = 1; kind <= kItemKindCount; ++kind) {
    const ItemKind& k = g.items.Kind(kind);
    if (k.Slot < 1 || k.Slot > kEquipSlots || (k.Flags & kKindSelfCursing) != 0) continue;
    for (Byte known : {Byte{0}, Byte{0xFF}}) {
      ItemRecord it = GenItem(g, kind, kUncursed, k.Slot == kEquipAmmo ? 20 : 1, 199, known, 0, kRolledAffix,
                              kRolledAffix, 0);
      SCOPED_TRACE(testing::Message() << "kind " << kind << " known " << int(known));
      ASSERT_EQ(it.Kind, kind);
      // Launched ammunition needs its launcher: worn first, as part of the player before.
      const Integer launcher = k.Slot == kEquipAmmo && k.Skill != kLauncherThrown ? LauncherOf(k.Skill) : 0;
      if (k.Slot == kEquipAmmo && k.Skill != kLauncherThrown && launcher == 0) continue;
      if (launcher != 0) p.SetEquip(kEquipLauncher, Plain(launcher));
      // The empty ammunition slot shows a damage by the launcher worn as it
      // was taken off: leave it as this launcher leaves it.
      if (k.Slot == kEquipAmmo) {
        p.SetEquip(kEquipAmmo, it);
        p.SetEquip(kEquipAmmo, ItemRecord{});
      }
      const Integer at = p.Pack.AddItem(g, it, kMainPile);
      ASSERT_NE(at, 0);
      const std::vector<ItemRecord> pack = PackItems();
      const test::PlayerFields before = test::PlayerInternals::Read(g);
      g.core.SelectedRow = 1;
      g.core.InvRowItems[1] = at;
      g.core.PutOnSlot = k.Slot;
      g.items.CurItem = p.Pack.GetItem(g, at);
      PutOn(g, 0);
      const int slot = g.core.PutOnSlot;  // a two-handed weapon goes to the right hand
      const ItemRecord worn = p.GetEquip(slot);
      ASSERT_EQ(worn.Kind, kind) << "not worn";
      EXPECT_TRUE(p.Pack.Slot(at).Kind == 0);
      changed += test::SameFields(before, test::PlayerInternals::Read(g)) ? 0 : 1;
      // Taken off as the equipment view does it.
      p.SetEquip(slot, ItemRecord{});
      ASSERT_NE(p.Pack.AddItem(g, worn, kMainPile), 0);
      EXPECT_TRUE(test::SameFields(before, test::PlayerInternals::Read(g)));
      EXPECT_EQ(PackItems(), pack);
      p.Pack.Remove(g, p.Pack.FIP, -1);
      if (launcher != 0) p.SetEquip(kEquipLauncher, ItemRecord{});
      ++cases;
    }
  }
  EXPECT_GT(cases, 100);
  EXPECT_GT(changed, cases * 9 / 10) << "wearing changes the player: the comparison does real work";
}

// The same through the inventory window's keys: the equipment view, Down to
// the empty slot, Enter ("Надеть вещь" on what fits it), Down to the item,
// Enter; then Down to where it went and Enter takes it off again.
TEST_F(WearContent, EveryWornKindPutOnAndTakenOffWithTheKeysLeavesNoTrace) {
  constexpr int kDown = 40, kUp = 38, kEnter = 13, kEsc = 27;
  g.rng.Seed(27);
  g.ui.GameRunning = 1;
  auto toRow = [&](Integer row) {
    for (int i = 0; i < 20 && g.core.SelectedRow > 1; ++i) InvscreenKeyDown(g, kUp, 0);
    for (int i = 1; i < row; ++i) InvscreenKeyDown(g, kDown, 0);
    ASSERT_EQ(g.core.SelectedRow, row);
  };
  int cases = 0;
  for (Integer kind = 1; kind <= kItemKindCount; ++kind) {
    const ItemKind& k = g.items.Kind(kind);
    if (k.Slot < 1 || k.Slot > kEquipSlots || (k.Flags & kKindSelfCursing) != 0) continue;
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    ItemRecord it = GenItem(g, kind, kUncursed, k.Slot == kEquipAmmo ? 20 : 1, 199, 0xFF, 0, kRolledAffix,
                            kRolledAffix, 0);
    ASSERT_EQ(it.Kind, kind);
    const Integer launcher = k.Slot == kEquipAmmo && k.Skill != kLauncherThrown ? LauncherOf(k.Skill) : 0;
    if (k.Slot == kEquipAmmo && k.Skill != kLauncherThrown && launcher == 0) continue;
    if (launcher != 0) p.SetEquip(kEquipLauncher, Plain(launcher));
    if (k.Slot == kEquipAmmo) {
      p.SetEquip(kEquipAmmo, it);
      p.SetEquip(kEquipAmmo, ItemRecord{});
    }
    ASSERT_NE(p.Pack.AddItem(g, it, kMainPile), 0);
    const std::vector<ItemRecord> pack = PackItems();
    const test::PlayerFields before = test::PlayerInternals::Read(g);

    InvOpening o;
    o.Prompt = "Экипировка";
    o.Mode = kInvEquipment;
    o.Action = "None";
    // The empty slot whose list shows the kind: its own, or the other hand
    // or ring finger, which the wearing rules accept too.
    auto shows = [&](Integer row) { return (SlotClassMask(row) & (Long{1} << k.ItemClass)) == 0; };
    Integer emptyRow = k.Slot;
    if (!shows(emptyRow)) {
      const Integer other = k.Slot == 6 ? 7 : k.Slot == 7 ? 6 : k.Slot == 8 ? 9 : k.Slot == 9 ? 8 : 0;
      ASSERT_TRUE(other != 0 && shows(other)) << "no slot's list shows it";
      emptyRow = other;
    }
    OpenInventory(g, o);
    toRow(emptyRow);
    InvscreenKeyDown(g, kEnter, 0);
    ASSERT_EQ(g.core.PendingAction, "PutOn");
    ASSERT_EQ(g.ui.Invscreen->LblClassName->Caption(), "Надеть вещь");
    Integer row = 1;
    while (row < 15 && g.core.InvRowItems[static_cast<std::size_t>(row)] != p.Pack.FIP) ++row;
    toRow(row);
    InvscreenKeyDown(g, kEnter, 0);
    const int slot = g.core.PutOnSlot;  // a two-handed weapon goes to the right hand
    ASSERT_EQ(p.GetEquip(slot).Kind, kind) << "not worn";
    ASSERT_TRUE(InvscreenVisible(g)) << "the equipment view is shown again";
    ASSERT_EQ(g.core.InvMode, kInvEquipment);
    toRow(slot);
    InvscreenKeyDown(g, kEnter, 0);
    InvscreenKeyDown(g, kEsc, 0);
    EXPECT_EQ(p.GetEquip(slot).Kind, 0);
    EXPECT_TRUE(test::SameFields(before, test::PlayerInternals::Read(g)));
    EXPECT_EQ(PackItems(), pack);
    p.Pack.Remove(g, p.Pack.FIP, -1);
    if (launcher != 0) p.SetEquip(kEquipLauncher, ItemRecord{});
    ++cases;
  }
  EXPECT_GT(cases, 50);
}

// The end of a weapon brand gives the right-hand weapon the affixes it had,
// with their bonuses, through the clock.
TEST_F(WearContent, RemBrandGivesTheWeaponItsAffixesBack) {
  ItemRecord sword = Plain(12);
  sword.Prefix = 3;
  sword.Suffix = 7;
  p.SetEquip(kEquipRightHand, sword);
  const test::PlayerFields unbranded = test::PlayerInternals::Read(g);
  ItemRecord branded = sword;
  branded.Prefix = 40;
  branded.Suffix = 54;
  p.SetEquip(kEquipRightHand, branded);
  ASSERT_FALSE(test::SameFields(unbranded, test::PlayerInternals::Read(g)));
  AddEvent(g, "RemBrand", 1, 0, 3, 7, 0, kGlobalQueue);
  AddEvent(g, "Later", 5000, 0, 0, 0, 0, kGlobalQueue);
  ClearLog();
  PassTime(g, 1000);
  EXPECT_EQ(p.GetEquip(kEquipRightHand), sword);
  // The brand's bonuses went with it: the same as the sword taken off and
  // put on again now (time passed, so the player is not as before).
  const test::PlayerFields restored = test::PlayerInternals::Read(g);
  p.SetEquip(kEquipRightHand, ItemRecord{});
  p.SetEquip(kEquipRightHand, sword);
  EXPECT_TRUE(test::SameFields(restored, test::PlayerInternals::Read(g)));
  EXPECT_EQ(Log(), std::vector<std::string>{"Твоё оружие вернулось в нормальное состояние."});
  ASSERT_EQ(g.core.GlobalEvents.UBound(), 1);
  EXPECT_EQ(text::TrimRight(g.core.GlobalEvents[1].Name), "Later");
}

TEST_F(WearContent, RemBrandWithAnEmptyRightHandOnlyGoes) {
  AddEvent(g, "RemBrand", 1, 0, 3, 7, 0, kGlobalQueue);
  ClearLog();
  PassTime(g, 1000);
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Kind, 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
}

}  // namespace
}  // namespace mv
