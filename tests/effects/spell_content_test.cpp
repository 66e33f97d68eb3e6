// The game's own ability table through the driver: every spell it gives to
// the banishing, summoning, enchanting and healing members, ready and with
// mana, its roll passing and its prompt answered, runs its member without a
// fault line; and every summoning calls a creature of the game's own kinds.
#include <gtest/gtest.h>

#include <string>

#include "combat/monster_tables.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "platform/text.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "ui/prompt.h"
#include "world/ability_use.h"
#include "world/map.h"

namespace mv {
namespace {

constexpr int kSpace = 32, kEnter = 13;

struct SpellContent : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  WorldState& w = g.world;

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnContent(g));
    test::OpenStoneFloor(g, 30, 20);
    g.player.PPMax(500);
    g.player.PP(500);
    g.player.HPMax(500);
    g.player.HP(500);
    g.ui.GameRunning = -1;  // the prompt takes keys
  }
  std::string Text() { return g.ui.MsgField->Text(); }
};

TEST_F(SpellContent, EverySpellOfTheseMembersRunsThroughTheDriver) {
  int seen = 0;
  for (Integer an = 1; an <= kAbilityCount; ++an) {
    Ability& a = g.records.AbilityTable[static_cast<std::size_t>(an)];
    const std::string member = text::TrimRight(a.Handler);
    if (member != "Banish" && member != "Summon" && member != "Buff" && member != "Heal") continue;
    SCOPED_TRACE(testing::Message() << an << " " << member);
    ++seen;
    a.State = 2;
    g.player.Summons = 0;
    g.player.PP(static_cast<Integer>(500 - g.player.PP()));
    g.ui.MsgField->Clear();
    g.rng.Script({0.0f, 0.0f});  // the casting roll: 2
    if (an == 56) {
      fe.PushKey(kSpace);
      fe.PushType("2");
      fe.PushKey(kEnter);
    }
    const Integer before = g.player.PP();
    UseAbility(g, an, 0);
    if (!g.core.PendingAction.empty() && g.core.PendingAction[0] == 'Z') {
      Integer key = kEnter, shift = 0;
      direceiver_KeyDown(g, key, shift);
    }
    EXPECT_EQ(Text().find("BUG"), std::string::npos) << Text();
    EXPECT_EQ(Text().find("следующей версии"), std::string::npos) << Text();
    EXPECT_EQ(Text().find("запорол"), std::string::npos) << Text();
    // At the caster's own cell every one of them finds its creature, or at
    // least pays for the sweep; a single banishing needs a creature there.
    if (an != 68 && an != 70) {
      EXPECT_LT(g.player.PP(), before) << Text();
    }
    if (member == "Summon") {
      EXPECT_EQ(g.player.Summons, 1) << Text();
      EXPECT_NE(Text().find("Ты призвал "), std::string::npos) << Text();
      ASSERT_NE(w.LastMonster, 0);
      g.combat.MonsterSlots[static_cast<std::size_t>(w.LastMonster)].Destroy();
    }
    g.core.PendingAction.clear();
  }
  EXPECT_EQ(seen, 3 + 7 + 15 + 5);
}

}  // namespace
}  // namespace mv
