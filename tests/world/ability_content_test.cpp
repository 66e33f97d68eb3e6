// The game's own ability table through the driver: each of the 74
// abilities, ready and with mana, its casting roll passing and its question
// answered as its target mode asks, runs the member its record names (the
// "zzz" ones say they were used), with no fault line and no not-yet line.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "combat/monster_tables.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/items.h"
#include "platform/text.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "support/unpacked_content.h"
#include "ui/inventory_screen.h"
#include "ui/prompt.h"
#include "world/ability_use.h"
#include "world/map.h"

namespace mv {
namespace {

constexpr int kSpace = 32, kEnter = 13, kRight = 39;
constexpr Byte kDirection = 1, kCursor = 2, kItem = 3;  // target modes

struct AbilityGame {
  headless::Frontend fe;
  std::unique_ptr<Game> game = std::make_unique<Game>(fe, GameFolder(test::UnpackedContent()));
  Game& g = *game;
  WorldState& w = g.world;
  std::vector<std::string> ran;

  AbilityGame() {
    EXPECT_TRUE(LoadItemKinds(g));
    EXPECT_TRUE(LoadMonsterTables(g));
    EXPECT_TRUE(InitTables(g));
    test::OpenStoneFloor(g, 30, 20);
    g.player.PPMax(500);
    g.player.HPMax(500);
    g.ui.GameRunning = -1;  // the prompt takes keys
    // Every member notes that it ran, then does its work.
    for (const std::string& name : g.effects.Abilities.Names()) {
      const AbilityControl::Handler real = *g.effects.Abilities.Find(name);
      g.effects.Abilities.Register(name, [this, name, real](Integer& x, Integer& y) {
        ran.push_back(text::Lower(name));
        real(x, y);
      });
    }
  }
  std::string Text() { return g.ui.MsgField->Text(); }
};

// The techniques that need gear a bare character lacks (a shield, a
// launcher, a weapon in each hand): the driver refuses them before their
// member; their members are tested with the gear on.
bool NeedsGear(Integer an) { return an == 1 || an == 2 || an == 7; }

TEST(AbilityContent, EveryAbilityRunsItsMemberThroughTheDriver) {
  std::set<std::string> members, named;
  for (Integer an = 1; an <= kAbilityCount; ++an) {
    // Each ability in a game of its own, so that one's prompt or window
    // cannot take the next one's keys.
    AbilityGame t;
    Game& g = t.g;
    Ability& a = g.records.AbilityTable[static_cast<std::size_t>(an)];
    const std::string member = text::TrimRight(a.Handler);
    SCOPED_TRACE(testing::Message() << an << " " << member);
    if (member != "zzz" && !NeedsGear(an)) named.insert(text::Lower(member));
    a.State = 2;
    g.player.PP(500);
    g.player.HP(500);
    // A wand to recharge, or any item for the item choosers.
    ItemRecord wand;
    for (int k = 1; k < static_cast<int>(g.items.ItemKindTable.size()); ++k)
      if (g.items.Kind(k).ItemClass == 7) {
        wand.Kind = static_cast<Integer>(k);
        break;
      }
    wand.Count = 1;
    ASSERT_NE(g.player.Pack.AddItem(g, wand, kMainPile), 0);
    g.ui.MsgField->Clear();
    g.rng.Script({0.0f, 0.0f, 0.0f, 0.0f});
    if (an == 56) {
      t.fe.PushKey(kSpace);
      t.fe.PushType("2");
      t.fe.PushKey(kEnter);
    }
    UseAbility(g, an, 0);
    Integer key = kEnter, shift = 0;
    // A refused use opens no question to answer.
    switch (NeedsGear(an) ? Byte{0} : a.TargetMode) {
      case kDirection:
        key = kRight;
        direceiver_KeyDown(g, key, shift);
        break;
      case kCursor: direceiver_KeyDown(g, key, shift); break;
      case kItem: InvscreenKeyDown(g, kEnter, 0); break;
      default: break;
    }
    // A strong jump asks its direction once more.
    if (!g.core.PendingAction.empty() && g.core.PendingAction[0] == 'A') {
      key = kRight;
      direceiver_KeyDown(g, key, shift);
    }
    const std::string text = t.Text();
    EXPECT_EQ(text.find("BUG"), std::string::npos) << text;
    EXPECT_EQ(text.find("следующей версии"), std::string::npos) << text;
    if (member == "zzz") {
      EXPECT_NE(text.find("Ты использовал"), std::string::npos) << text;
    } else if (NeedsGear(an)) {
      EXPECT_TRUE(t.ran.empty()) << text;
    } else {
      EXPECT_FALSE(t.ran.empty()) << text;
      if (!t.ran.empty()) {
        EXPECT_EQ(t.ran.front(), text::Lower(member)) << text;
        members.insert(text::Lower(member));
      }
    }
  }
  // Every member some ability names was reached.
  EXPECT_EQ(members, named);
}

}  // namespace
}  // namespace mv
