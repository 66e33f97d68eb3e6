// The replay of the ability records: a use (10) and a digit's binding (28),
// their checks, and a game recorded with them played back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/records.h"
#include "core/game.h"
#include "platform/text.h"
#include "ui/map_keys.h"
#include "ui/replay.h"
#include "world/ability_use.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;
constexpr Integer kTame = 3;  // a technique used at once, reloading for 5
constexpr Integer kWard = 12;

// A plain struct apart from the gtest fixture, so that one test can hold several worlds, such as
// one that records and one that watches.
struct AbilityReplay : test::MapWorld {
  std::vector<std::string> calls;

  AbilityReplay() {
    p.Pack.SetCapacity(kPackCapacity);
    // Both abilities share one handler, so the number in AN is what tells their calls apart.
    for (const Integer n : {kTame, kWard}) {
      Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
      a.Name = "Приём";
      a.Handler = text::PadRight("Tame", 12);
      a.TargetMode = 0;
      a.ReloadTime = 5;
      // Ready for use; after a use the tests expect 1.
      a.State = 2;
    }
    // Notes the ability and the cell, then finishes the use. It holds `this`, so the world must
    // stay where it was built.
    g.effects.Abilities.Register("Tame", [this](Integer& x, Integer& y) {
      calls.push_back(std::to_string(g.effects.AN) + " at " + std::to_string(x) + "," + std::to_string(y));
      FinishAbility(g, g.effects.AN, g.effects.ItemP);
    });
    g.ui.GameRunning = -1;
    g.core.DemoSpeed = 1.0f;
    g.core.SyntheticKey = 0;
    g.settings.FlyDelay = 0;
    Fresh();
  }
  // Plays the records as a recording being watched; the virtual milliseconds it took.
  std::int64_t Play(const Bytes& records) {
    // The modes seen in these tests: 1 records, 2 plays back, and 3 is left once the replay has
    // ended or stopped.
    g.core.DemoMode = 2;
    g.core.DemoPause = 0;
    g.core.DemoIn.Open(records);
    // The front end's own clock, so the pauses can be measured exactly and do not depend on the
    // machine.
    const std::int64_t before = fe.NowMs();
    PlayDemo(g);
    return fe.NowMs() - before;
  }
  void Key(Integer key) {
    Integer shift = 0;
    Field_KeyDown(g, key, shift);
  }
};

struct AbilityReplayTest : ::testing::Test, AbilityReplay {};

TEST_F(AbilityReplayTest, AUseAndABindingAreCarriedOutAtTheirPace) {
  // Record 28 is a digit and an ability number of two bytes, low byte first; 254 ends the
  // recording. A binding takes no time, while the use below holds the replay for 250 ms.
  EXPECT_EQ(Play({28, 4, kTame, 0, 254}), 0);
  EXPECT_EQ(g.core.Hotkeys[4], kTame);
  // The binding is kept on both sides: the digit knows its ability, and the ability holds the
  // digit as a character.
  EXPECT_EQ(g.records.AbilityTable[kTame].Hotkey, '4');
  EXPECT_TRUE(Says("Демка закончилась.")) << Text();

  AbilityReplay w;
  EXPECT_EQ(w.Play({10, kTame, 0, 0, 0, 254}), 250);
  EXPECT_EQ(w.calls, std::vector<std::string>{"3 at 20,15"});
  EXPECT_EQ(w.g.records.AbilityTable[kTame].State, 1);
  EXPECT_FALSE(w.Says("Ошибка в демке")) << w.Text();
}

TEST(AbilityReplayDamaged, AFieldOutOfRangeStopsTheReplay) {
  // The last two bytes of a use are the item's slot, low byte first: FF FF is -1, and 59 02 is 2 *
  // 256 + 89 = 601. A record cut short is no error: the replay ends as at the end of the
  // recording.
  const struct {
    const char* name;
    Bytes records;
    const char* says;
  } cases[] = {
      {"the digit 10", {28, 10, kTame, 0}, "Ошибка в демке! Останов 28"},
      {"binding ability 0", {28, 4, 0, 0}, "Ошибка в демке! Останов 28"},
      {"binding ability 75", {28, 4, 75, 0}, "Ошибка в демке! Останов 28"},
      {"a negative book slot", {10, kTame, 0, 0xFF, 0xFF}, "Ошибка в демке! Останов 10"},
      {"a slot past the pack", {10, kTame, 0, 0x59, 0x02}, "Ошибка в демке! Останов 10"},
      {"a binding cut short", {28, 4, kTame}, "Демка закончилась."},
      {"a use cut short", {10, kTame, 0, 0}, "Демка закончилась."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityReplay w;
    w.Play(c.records);
    EXPECT_TRUE(w.Says(c.says)) << w.Text();
    EXPECT_EQ(w.g.core.DemoMode, 3);
    // Whatever stopped the replay, nothing of the bad record may have been carried out.
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(w.g.core.Hotkeys, (std::array<Integer, 10>{}));
  }
}

TEST(AbilityReplayRecorded, WhatPlayRecordedPlaysBackTheSame) {
  AbilityReplay play;
  play.g.core.DemoMode = 1;
  ASSERT_TRUE(BindHotkey(play.g, 7, kTame));
  ASSERT_TRUE(BindHotkey(play.g, 2, kWard));
  play.Key('7');  // used: the reload starts
  // Three uses are recorded but only two reach the handler. The replay has to refuse the same one,
  // or its calls would differ.
  play.Key('7');  // refused while it reloads, recorded all the same
  play.Key('2');
  play.Key('5');  // free: nothing
  const Bytes recorded = play.g.core.DemoChannel;
  EXPECT_EQ(recorded, (Bytes{28, 7, kTame, 0, 28, 2, kWard, 0, 10, kTame, 0, 0, 0, 10, kTame, 0, 0, 0, 10, kWard, 0, 0, 0}));
  ASSERT_EQ(play.calls.size(), 2u);

  AbilityReplay watch;
  Bytes records = recorded;
  // The channel holds only the records, so the end mark is added here.
  records.push_back(254);
  watch.Play(records);
  EXPECT_EQ(watch.calls, play.calls);
  EXPECT_EQ(watch.g.core.Hotkeys, play.g.core.Hotkeys);
  for (const Integer n : {kTame, kWard}) {
    EXPECT_EQ(watch.g.records.AbilityTable[static_cast<std::size_t>(n)].Hotkey,
              play.g.records.AbilityTable[static_cast<std::size_t>(n)].Hotkey);
    EXPECT_EQ(watch.g.records.AbilityTable[static_cast<std::size_t>(n)].State,
              play.g.records.AbilityTable[static_cast<std::size_t>(n)].State);
  }
  EXPECT_TRUE(watch.Says("Демка закончилась.")) << watch.Text();
}

}  // namespace
}  // namespace mv
