// Fuzz target: the command records of a recording, watched from start to end
// on the prepared game.  Whatever the bytes, the replay ends (the end record,
// the end of the bytes, or a damaged or unknown record) with the recording
// closed, no key left marked as the replay's own, and the game going on.
#include <cstdint>
#include <vector>

#include "core/game.h"
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_game.h"
#include "ui/replay.h"
#include "ui/trap_reports.h"

namespace {

mv::Game& WatchingGame() {
  static mv::Game* game = [] {
    mv::test::TestGame& tg = mv::fuzz::PreparedGame();
    mv::Game& g = tg.g();
    MakeTrap(g);
    mv::RebuildMoveGrids(g.world);
    g.ui.GameRunning = -1;
    g.settings.FlyDelay = 0;
    // The pauses run on the virtual clock; a long run must not count as idle.
    tg.fe.SetIdleLimitMs(std::int64_t{1} << 50);
    return &g;
  }();
  return *game;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WatchingGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mv;
  Game& g = WatchingGame();
  auto& fe = static_cast<headless::Frontend&>(g.frontend);
  fe.SetQuitting(false);
  // Each input starts from a standing player and an idle dialogue; what the
  // records did to the level before is left as it is.
  if (g.core.InputState != kInputGameOver) g.core.InputState = kInputIdle;
  g.player.Place(3, 3);
  g.ui.ActiveWindow = kWindowMap;
  g.core.CursorX = -1;
  g.core.DemoMode = 2;
  g.core.DemoPause = 0;
  g.core.DemoSpeed = 1.0f;
  g.core.SyntheticKey = 0;
  g.core.DemoIn.Open(std::vector<Byte>(data, data + size));
  const std::size_t recorded = g.core.DemoChannel.size();

  PlayDemo(g);

  FUZZ_CHECK(g.core.DemoMode == 3, "the replay did not end");
  FUZZ_CHECK(!g.core.DemoIn.IsOpen(), "the recording was left open");
  FUZZ_CHECK(g.core.SyntheticKey == 0, "a fed key was left marked as the replay's");
  FUZZ_CHECK(!g.ui.DemoPlaying, "the replay loop was left marked as running");
  FUZZ_CHECK(!g.ui.Unloaded, "the replay closed the game");
  FUZZ_CHECK(g.core.DemoChannel.size() == recorded, "a replay wrote records");
  FUZZ_CHECK(g.core.InputState == kInputIdle || g.core.InputState == kInputGameOver,
             "the replay left an answer pending");
  return 0;
}
