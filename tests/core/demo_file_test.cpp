/*
 * Checks that cells and commands are appended to DemoChannel as raw bytes in call order, and only
 * in DemoMode 1.
 */
#include "core/demo_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_game.h"

namespace mv {
namespace {

TEST(DemoFile, RecordsOnlyWhileRecording) {
  test::TestGame t;
  Game& g = t.g();
  for (Byte mode : {Byte{0}, Byte{2}, Byte{3}}) {
    g.core.DemoMode = mode;
    WriteDemoCell(g, 17, 4, 20);
    EXPECT_TRUE(g.core.DemoChannel.empty()) << int{mode};
  }
  g.core.DemoMode = 1;
  WriteDemoCell(g, 17, 4, 20);
  WriteDemoCell(g, 5, 255, 0);
  WriteDemoCommand(g, std::string("\x02", 1));
  // Two cells give three bytes each and the one-character command gives one.
  EXPECT_EQ(g.core.DemoChannel, (std::vector<Byte>{17, 4, 20, 5, 255, 0, 2}));
}

}  // namespace
}  // namespace mv
