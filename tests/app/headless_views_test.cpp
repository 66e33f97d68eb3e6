// morvolt-headless through the read-only views: the journal opened by its
// key leaves the enlarged field up, and looking at the views changes
// nothing in the game.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_program.h"

namespace mv {
namespace {

using test::Ran;

struct HeadlessViews : test::HeadlessProgramFixture {};

TEST_F(HeadlessViews, TheJournalKeyLeavesTheEnlargedFieldWithItsTwoHeadings) {
  Script("keys.txt", "578\n");
  const Ran r = Run({"--seed", "5", "--new", "1,1,Тест", "keys.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.Line("InputState"), "99");
  const std::string shown = r.Line("Messages:");
  EXPECT_NE(shown.find("Взятые квесты:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Выполненные квесты:"), std::string::npos) << shown;
}

TEST_F(HeadlessViews, LookingAtTheViewsLeavesTheGameAsItWas) {
  Script("none.txt", "");
  const Ran before = Run({"--seed", "5", "--new", "1,1,Тест", "--digest", "none.txt", "game"});
  ASSERT_EQ(before.rc, 0) << before.err;
  // The sheet and its Esc, the skills screen (a step down its list) and its
  // Esc, the history, the journal and the minimap, each closed by a Space.
  Script("keys.txt", "550\n27\n565\n40\n27\n1080\n32\n578\n32\n588\n32\n");
  const Ran after = Run({"--seed", "5", "--new", "1,1,Тест", "--digest", "keys.txt", "game"});
  ASSERT_EQ(after.rc, 0) << after.err;
  EXPECT_EQ(after.Line("Digest"), before.Line("Digest"));
  EXPECT_EQ(after.Line("InputState"), "0");
}

}  // namespace
}  // namespace mv
