// Play and replay behave the same where the recording holds less than play
// showed: each case plays keys through the window with the recording on,
// replays the records on a twin of the game, and both games must agree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/save_file.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "ui/main_form.h"
#include "ui/replay.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;
constexpr int kShift = 1;
constexpr int kBlinded = 22;

// A game on the map level, recorded (DemoMode 1) or watched (2).
struct Twin : test::MapWorld {
  explicit Twin(Byte demoMode) {
    g.ui.GameRunning = -1;
    g.core.DemoMode = demoMode;
    g.core.DemoPause = 0;
    g.core.DemoSpeed = 1.0f;
    g.core.SyntheticKey = 0;
    g.settings.FlyDelay = 0;
    p.Name = "Тест";
    // Blind: a sight of two cells, enough to see the cell beside the player.
    p.GetEffect(kBlinded, 1000);
    UpdateFOV(g, p.X, p.Y, p.LOS());
    Fresh();
  }
  // Keys through the window, each to the control that has the focus.
  void Keys(const std::vector<std::pair<int, int>>& keys) {
    for (const auto& [key, shift] : keys) fe.PushKey(key, shift);
    while (fe.PendingEvents() > 0 && !fe.Quitting()) fe.PumpEvents();
  }
  void Replay(const Bytes& records) {
    g.core.DemoIn.Open(records);
    PlayDemo(g);
  }
  std::string Image() {
    const Byte mode = g.core.DemoMode;
    g.core.DemoMode = 0;
    auto image = SaveImage(g);
    g.core.DemoMode = mode;
    return image.value_or("");
  }
};

// The answer to a question only play asks (the Save and Quit keys' "no",
// a refusal's more-prompt) stands alone in the recording.  Play's wait for
// it showed the map as it stood, and the map remembers what it showed: a
// cell in sight that was not looked at yet is explored there, and must be
// in the replay too.
TEST(ReplayParity, AnAnswerToAQuestionOnlyPlayAskedShowsTheMapAsPlayDid) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> keys;
    bool confused;
    Bytes records;  // what play writes
  } cases[] = {
      {"save, no", {{83, kShift}, {78, 0}}, false, {4}},
      {"quit, no", {{81, kShift}, {32, 0}}, false, {4}},
      {"a refusal's more-prompt", {{79, 0}, {78, 0}}, true, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Twin played(1), replayed(2);
    for (Twin* t : {&played, &replayed}) {
      // Beside the player, not looked at since it came into sight.
      t->w.Cell(21, 16).Explored = 0;
      if (c.confused) t->p.GetEffect(EffectId::EffConfused, 50);
    }
    const Byte unseen = played.w.Cell(21, 16).Explored;
    played.Keys(c.keys);
    ASSERT_EQ(played.g.core.DemoChannel, c.records);
    ASSERT_NE(played.w.Cell(21, 16).Explored, unseen) << "play's question explored the cell";
    replayed.Replay(played.g.core.DemoChannel);
    EXPECT_EQ(replayed.g.core.DemoMode, 3);
    EXPECT_EQ(replayed.w.Cell(21, 16).Explored, played.w.Cell(21, 16).Explored);
    EXPECT_TRUE(replayed.Image() == played.Image());
  }
}

// The window closed while a question waits: the question ends as no, and
// the close asks its own.  Play's no is in the recording too, or the
// replay, asking the same question, would take the close's yes for its own
// answer: here the goods of a shop would be bought.
TEST(ReplayParity, AQuestionAWindowsCloseEndedIsAnsweredNoInTheReplayToo) {
  Twin played(1), replayed(2);
  for (Twin* t : {&played, &replayed}) {
    ItemRecord goods = test::PlainItem(5);
    goods.StatusBits = kItemUnpaid;
    PutItemAt(t->g, 20, 15, goods, 0);
    t->p.Money(100000);
    t->p.Pack.SetCapacity(kPackCapacity);
  }
  std::string atSave;
  played.g.ui.BeforeUnload = [&] { atSave = played.Image(); };
  played.fe.PushKey(188);  // pick up: "Стоит ..., купишь?"
  played.fe.PushClose();
  played.fe.PushKey(89);  // "Сохранить игру?" yes
  RunMainWindow(played.g);
  ASSERT_TRUE(played.g.ui.Unloaded);
  ASSERT_FALSE(atSave.empty());
  EXPECT_EQ(played.g.core.DemoChannel, (Bytes{11, 4, 3, 254}));
  const Long money = played.p.Money();

  replayed.Replay(played.g.core.DemoChannel);
  EXPECT_EQ(replayed.g.core.DemoMode, 3);
  EXPECT_EQ(replayed.p.Money(), money);
  EXPECT_NE(replayed.w.Cell(20, 15).Pile, 0) << "the goods stay on the floor";
  EXPECT_TRUE(replayed.Image() == atSave);
}

}  // namespace
}  // namespace mv
