// The aimed shot played through the target prompt, recorded, and played
// back from its records: one arrow each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/records.h"
#include "core/game.h"
#include "core/look.h"
#include "platform/text.h"
#include "ui/prompt.h"
#include "ui/replay.h"
#include "world/ability_use.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;
constexpr Integer kAimedShot = 2;
constexpr Integer kBow = 122, kArrow = 123;
constexpr Byte kCursorTarget = 2;

// Built twice in the test, so the recorded game and the replay start from the same state.
struct AimedShotWorld : test::MapWorld {
  int shots = 0;

  AimedShotWorld() {
    Ability& a = g.records.AbilityTable[kAimedShot];
    a.Name = "Прицельный выстрел";
    a.Handler = text::PadRight("HeadShot", 12);
    a.TargetMode = kCursorTarget;
    a.ReloadTime = 500;
    a.State = 2;
    g.items.ItemKindTable[kBow].Skill = 9;
    g.items.ItemKindTable[kArrow].Skill = 9;
    p.SetEquip(kEquipLauncher, Item(kBow, 1));
    p.SetEquip(kEquipAmmo, Item(kArrow, 20));
    // A hit and a miss both count, so the result does not hang on the roll.
    p.Weapon.Hit = [this](Integer, Byte, Byte, Integer, Long) { ++shots; };
    p.Weapon.Miss = [this](Integer, Byte, Byte, Long) { ++shots; };
    // On the cell that the test aims at later.
    Put(2, 24, 15, test::kFoe);
    g.ui.GameRunning = -1;
    g.core.DemoSpeed = 1.0f;
    g.settings.FlyDelay = 0;
    Fresh();
  }
  static ItemRecord Item(Integer kind, Long count) {
    ItemRecord it;
    it.Kind = kind;
    it.Material = 1;
    it.Count = count;
    return it;
  }
  // Read from the equipped stack: 20 at the start, so 19 means that one arrow was spent.
  Long Arrows() const { return p.GetEquip(kEquipAmmo).Count; }
};

TEST(AimedShotReplay, TheRecordsOfTheUseAndTheTargetFireTheOneArrowAgain) {
  AimedShotWorld play;
  play.g.core.DemoMode = 1;
  // Only opens the target prompt: the action waits in PendingAction until a cell is confirmed, and
  // no arrow flies yet.
  UseAbility(play.g, kAimedShot, 0);
  ASSERT_EQ(play.g.core.PendingAction, "ZHeadShot");
  // The cursor has to be on the target before Enter (13) confirms it. The cell then stands in the
  // second record as its last two bytes, 24 and 15.
  LookAtCell(play.g, 24, 15);
  Integer key = 13, shift = 0;
  direceiver_KeyDown(play.g, key, shift);
  EXPECT_EQ(play.shots, 1);
  EXPECT_EQ(play.Arrows(), 19);
  // The use and the target; no shot record of its own.
  EXPECT_EQ(play.g.core.DemoChannel, (Bytes{10, kAimedShot, 0, 0, 0, 13, 0, 0, 24, 15}));

  AimedShotWorld watch;
  watch.g.core.DemoMode = 2;
  watch.g.core.DemoPause = 0;
  Bytes records = play.g.core.DemoChannel;
  // Ends the replay; the recorded channel has no end mark of its own.
  records.push_back(254);
  watch.g.core.DemoIn.Open(records);
  PlayDemo(watch.g);
  EXPECT_TRUE(watch.Says("Демка закончилась.")) << watch.Text();
  // A second shot would mean that the replay fired once for the use and again for the target.
  EXPECT_EQ(watch.shots, 1);
  EXPECT_EQ(watch.Arrows(), 19);
  // The use in the replay leaves the ability in the same state as one played by hand: no longer
  // ready.
  EXPECT_EQ(watch.g.records.AbilityTable[kAimedShot].State, 1);
}

}  // namespace
}  // namespace mv
