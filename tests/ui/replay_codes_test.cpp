// Every code a recording's commands are written with has its replay step:
// a record cut after its code byte ends the replay as its end does, never as
// a damaged one.  Only 6, the typed answer, belongs to the answer wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "ui/replay.h"
#include "world/map_actions.h"

namespace mv {
namespace {

struct Watched : test::MapWorld {
  Watched() {
    g.ui.GameRunning = -1;
    g.core.DemoMode = 2;
    g.core.DemoPause = 0;
    g.core.DemoSpeed = 1.0f;
    g.core.ClearMsgPending = 0;
    g.settings.FlyDelay = 0;
    p.Name = "Тест";
    Fresh();
  }
};

TEST(ReplayCodes, EveryRecordedCodeButTheTypedAnswerHasItsStep) {
  constexpr int kTypedAnswer = 6;
  constexpr int kLastCode = 28;  // the hotkey binding
  for (int code = 1; code <= kLastCode; ++code) {
    SCOPED_TRACE(code);
    Watched w;
    w.g.core.DemoIn.Open(std::vector<Byte>{static_cast<Byte>(code)});
    PlayDemo(w.g);
    const std::string damaged = "Ошибка в демке! Останов " + std::to_string(code);
    EXPECT_EQ(w.Says(damaged), code == kTypedAnswer) << w.Text();
    if (code != kTypedAnswer) {
      EXPECT_TRUE(w.Says("Демка закончилась.")) << w.Text();
    }
    EXPECT_EQ(w.g.core.DemoMode, 3);
    EXPECT_FALSE(w.g.ui.Unloaded);
  }
}

}  // namespace
}  // namespace mv
