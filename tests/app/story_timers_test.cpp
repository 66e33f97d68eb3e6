// The clock's own stories on mv-scenario's saves played by morvolt-headless:
// a starving player and one in a stench cloud die of it and reach the
// high-score table, and the village's goods are restocked by the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_program.h"

namespace mv {
namespace {

struct StoryTimers : test::HeadlessProgramFixture {
  std::string Hiscore() { return text::FromCp1251(test::ReadWholeFile(Folder() / "Hiscore.dat")); }
  // Keys of rest (Shift and the own-cell key), each with a key for the page
  // it may leave.
  static std::string Rests(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "512\n32\n";
    return out;
  }
};

// A player at the edge of starving rests until hunger kills, and one with a
// single hit point stands in a stench cloud: each ends the game and gets
// the epitaph of its death in Hiscore.dat.
TEST_F(StoryTimers, StarvingAndTheStenchEndTheGameInTheHighScores) {
  const struct {
    const char* what;
    std::vector<std::string> made;
    const char* epitaph;
  } cases[] = {
      {"starving", {"--satiety", "-695"}, "помер с голодухи"},
      {"the stench", {"--hp", "1", "--event", "Stink,1,5,0,@,6,1"}, "нанюхался клоповьего аромата"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    // The money makes a score that enters the empty table.
    std::vector<std::string> args = {"--seed", "4", "--new", "1,1,Тоша", "--at", "20,20", "--money", "10000"};
    args.insert(args.end(), c.made.begin(), c.made.end());
    const test::Ran made = MakeScenario(args);
    ASSERT_EQ(made.rc, 0) << made.err;
    Script("rest.txt", Rests(40));
    const test::Ran r = Run({"--load", "Тоша", "rest.txt", Folder().string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    // The game is over: its save went with it.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Save" / "Тоша.sav")) << r.out;
    const std::string table = Hiscore();
    EXPECT_NE(table.find(c.epitaph), std::string::npos) << table.substr(0, 300);
  }
}

// Entering the village restocks it, which clears its bit of the restock
// word; the clock's restock sets both bits again 18000 ticks later.
TEST_F(StoryTimers, TheVillageIsRestockedOnEntryAndAgainByTheClock) {
  const test::Ran made = MakeScenario({"--seed", "5", "--new", "1,1,Тоша", "--level", "1,1", "--satiety", "5000"});
  ASSERT_EQ(made.rc, 0) << made.err;
  auto word16 = [](const test::Ran& r) {
    const std::string q = " " + r.Line("Quests") + " ";
    const std::size_t at = q.find(" 16=");
    return at == std::string::npos ? std::string("0") : q.substr(at + 4, q.find(' ', at + 1) - at - 4);
  };
  // The window closed with the game saved, for the second run.
  Script("saved.txt", "close\n89\n");
  const test::Ran entered = Run({"--load", "Тоша", "--quests", "saved.txt", Folder().string()});
  ASSERT_EQ(entered.rc, 0) << entered.err;
  EXPECT_EQ(word16(entered), "2") << entered.out;

  Script("rest.txt", Rests(60));
  const test::Ran rested = Run({"--load", "Тоша", "--quests", "rest.txt", Folder().string()});
  ASSERT_EQ(rested.rc, 0) << rested.err;
  EXPECT_EQ(word16(rested), "3") << rested.out;
}

}  // namespace
}  // namespace mv
