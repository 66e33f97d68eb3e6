// Every potion, scroll, book, wand and food of the built content, used from
// the inventory window by its verb's key: the window's choice, the chooser or
// the target prompt after it, and the effect member the kind names answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/items.h"
#include "effects/use_handlers.h"
#include "platform/text.h"
#include "support/furnished_level.h"
#include "support/own_content.h"
#include "ui/inventory_screen.h"
#include "ui/map_keys.h"
#include "ui/prompt.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr int kEnter = 13, kEsc = 27;
constexpr int kSkillReading = 20;
constexpr Integer kSword = 12;  // what a chooser scroll is read on

// The verb keys of the default bindings, by class 4..8.
constexpr int kVerbKey[] = {81, 82, 82, 90, 69};

// The content's item kinds, materials and affixes, read once.
struct Content {
  ItemKindTableT kinds{};
  std::array<Material, kMaterialCount + 1> materials{};
  std::string affixes;
};
const Content& BuiltContent() {
  static const Content c = [] {
    Content out;
    test::TestGame tg;
    Game& g = tg.g();
    EXPECT_TRUE(test::LoadOwnItems(g));
    DrawAppearances(g);
    out.kinds = g.items.ItemKindTable;
    out.materials = g.records.MaterialTable;
    out.affixes = g.records.affixBytes;
    return out;
  }();
  return c;
}

// The map world with the built items, a foe standing in view three cells
// east, a reader who can read, and every item effect noted as it runs
// (through the real members).
struct UseWorld : test::MapWorld {
  std::vector<std::string> ran;

  UseWorld() {
    const Content& c = BuiltContent();
    g.items.ItemKindTable = c.kinds;
    g.records.MaterialTable = c.materials;
    g.records.affixBytes = c.affixes;
    g.ui.GameRunning = 1;
    g.core.QuietProgress = 1;
    p.Pack.SetCapacity(kPackCapacity);
    Skill& reading = g.records.SkillTable[kSkillReading];
    reading.Name = "Чтение";
    reading.Cap = 50;
    reading.Level = 1;
    SetAtr(kAtrPE, 18);  // sight 6
    Put(1, 23, 15, test::kFoe);
    for (Integer x = 17; x <= 25; ++x) {
      w.Cell(x, 15).Explored = 1;
      w.Cell(x, 15).Flags = 0;
    }
    auto real = std::make_shared<OpTypeCtrl>(std::move(g.effects.Ops));
    g.effects.Ops = OpTypeCtrl{};
    g.effects.Ops.OnUnknown = real->OnUnknown;
    for (const std::string& name : real->Names()) {
      g.effects.Ops.Register(name, [this, real, name](Byte MMM) {
        ran.push_back(text::Lower(name));
        real->Call(name, MMM);
      });
    }
  }

  ItemRecord Item(Integer kind, Byte blessing) const {
    ItemRecord it = test::PlainItem(kind);
    it.Material = g.items.Kind(kind).DefaultMaterial;
    it.Blessing = blessing;
    it.Charges = 3;
    return it;
  }
  void MapKey(int key, int shift = 0) {
    Integer k = static_cast<Integer>(key), s = static_cast<Integer>(shift);
    Field_KeyDown(g, k, s);
  }
  // Down to the row of the pack's item of this kind, then Enter.
  void Take(Integer kind) {
    Integer row = 1;
    while (row < 15 && p.Pack.Slot(g.core.InvRowItems[static_cast<std::size_t>(row)]).Kind != kind) ++row;
    ASSERT_EQ(p.Pack.Slot(g.core.InvRowItems[static_cast<std::size_t>(row)]).Kind, kind);
    for (int i = 0; i < 20 && g.core.SelectedRow > 1; ++i) InvscreenKeyDown(g, 38, 0);
    for (Integer i = 1; i < row; ++i) InvscreenKeyDown(g, 40, 0);
    InvscreenKeyDown(g, kEnter, 0);
  }
  void PromptKey(int key) {
    Integer k = static_cast<Integer>(key), s = 0;
    direceiver_KeyDown(g, k, s);
  }
  bool Ran(const std::string& member) const {
    for (const std::string& r : ran)
      if (r == member) return true;
    return false;
  }
};

// The verb's key opens the window on the item, Enter takes it; a chooser
// takes the sword after it, the target prompt the foe; a chooser that asks
// again is closed.
TEST(ItemUseContent, EveryUsedKindRunsItsMemberFromTheInventory) {
  int used = 0;
  for (Integer kind = 1; kind <= kItemKindCount; ++kind) {
    const ItemKind& k = BuiltContent().kinds[static_cast<std::size_t>(kind)];
    if (k.ItemClass < kClassPotion || k.ItemClass > kClassFood) continue;
    const std::string member = text::Lower(UseHandlerName(k.UseHandler));
    // A spell book opens the console's page; it names no member.
    if (member == "spells") continue;
    for (Byte blessing : {kCursed, kUncursed, kBlessed}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " " << member << " blessing " << int(blessing));
      UseWorld t;
      ItemRecord sword = t.Item(kSword, kCursed);
      ASSERT_NE(t.p.Pack.AddItem(t.g, sword, kMainPile), 0);
      ASSERT_NE(t.p.Pack.AddItem(t.g, t.Item(kind, blessing), kMainPile), 0);
      t.Fresh();
      t.MapKey(kVerbKey[k.ItemClass - kClassPotion]);
      ASSERT_TRUE(InvscreenVisible(t.g)) << t.Text();
      ASSERT_EQ(t.g.core.InvRowItems[1] != 0 ? t.p.Pack.Slot(t.g.core.InvRowItems[1]).Kind : 0, kind);
      InvscreenKeyDown(t.g, kEnter, 0);
      for (int step = 0; step < 4; ++step) {
        if (t.g.ui.ActiveWindow == kWindowPrompt) {
          t.PromptKey(kEnter);
        } else if (InvscreenVisible(t.g)) {
          InvscreenKeyDown(t.g, t.Ran(member) ? kEsc : kEnter, 0);
        } else {
          break;
        }
      }
      EXPECT_TRUE(t.Ran(member)) << t.Text();
      EXPECT_EQ(t.Text().find("BUG DETECTED"), std::string::npos) << t.Text();
      EXPECT_EQ(t.Text().find("следующей версии"), std::string::npos) << t.Text();
      ++used;
    }
  }
  EXPECT_GT(used, 3 * 70);
}

// A potion poured over the sword by the dip key: the sword chosen, then the
// potion, and the member answers in its dipping mode.
TEST(ItemUseContent, EveryPotionIsPouredOverASwordByItsMember) {
  constexpr int kDipKey = 49, kShift = 1;
  int poured = 0;
  for (Integer kind = 1; kind <= kItemKindCount; ++kind) {
    const ItemKind& k = BuiltContent().kinds[static_cast<std::size_t>(kind)];
    if (k.ItemClass != kClassPotion) continue;
    const std::string member = text::Lower(UseHandlerName(k.UseHandler));
    for (Byte blessing : {kCursed, kUncursed, kBlessed}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " " << member << " blessing " << int(blessing));
      UseWorld t;
      ASSERT_NE(t.p.Pack.AddItem(t.g, t.Item(kSword, kUncursed), kMainPile), 0);
      ASSERT_NE(t.p.Pack.AddItem(t.g, t.Item(kind, blessing), kMainPile), 0);
      t.Fresh();
      t.MapKey(kDipKey, kShift);
      ASSERT_TRUE(InvscreenVisible(t.g)) << t.Text();
      t.Take(kSword);
      ASSERT_TRUE(InvscreenVisible(t.g)) << t.Text();
      t.Take(kind);
      EXPECT_TRUE(t.Ran(member)) << t.Text();
      EXPECT_TRUE(t.Says("Ты полил ")) << t.Text();
      EXPECT_EQ(t.Text().find("BUG DETECTED"), std::string::npos) << t.Text();
      EXPECT_EQ(t.Text().find("Зелья нужно"), std::string::npos) << t.Text();
      ++poured;
    }
  }
  EXPECT_GT(poured, 3 * 15);
}

}  // namespace
}  // namespace mv
