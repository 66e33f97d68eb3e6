// morvolt-headless with the combat techniques from the cast menu: a new
// warrior's shield bash, its reload and its return after a rest, a
// wanderer's taming of nobody, and a recorded bash watched again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_program.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using test::Ran;
using test::ReadWholeFile;

// Plays short key scripts through the headless program with a fixed seed and judges them by
// counting phrases in the message log. Play wipes the game folder before each run, so a test can
// call it repeatedly with the same name and Log holds that run's messages alone. Calling Run
// directly keeps the folder, and that is how a recording made by Play is still there to be
// replayed.
constexpr const char* kBash = "Ты треснул щитом по пустому месту.";

struct HeadlessTechniques : test::HeadlessProgramFixture {
  Ran Play(const std::string& who, const std::string& keys, std::vector<std::string> extra = {}) {
    fs::remove_all(Folder());
    Script("s.txt", keys);
    std::vector<std::string> args = {"--seed", "3", "--new", who};
    // The extra options go in before the script and the game folder, which come last on the
    // command line.
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("s.txt");
    args.push_back("game");
    return Run(args);
  }
  // The message log, as UTF-8.
  std::string Log() { return text::FromCp1251(ReadWholeFile(Folder() / "Messages.log")); }
  static int Count(const std::string& all, const std::string& what) {
    int n = 0;
    // The search resumes one byte past the start of a match, so overlapping matches count too.
    for (std::size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(HeadlessTechniques, TheShieldBashReloadsAndIsReadyAgainAfterARest) {
  Ran r = Play("1,1,Тест", "590\n65\n39\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(Count(Log(), kBash), 1) << Log();

  // The second 590 and 65 follow with no 512 between them, so the log must gain the refusal and no
  // second bash.
  r = Play("1,1,Тест", "590\n65\n39\n590\n65\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(Count(Log(), kBash), 1) << Log();
  EXPECT_EQ(Count(Log(), "Ты не можешь пока применять эту способность."), 1) << Log();

  r = Play("1,1,Тест", "590\n65\n39\n512\n590\n65\n39\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(Count(Log(), kBash), 2) << Log();
  EXPECT_EQ(Count(Log(), "Ты не можешь пока"), 0) << Log();
}

TEST_F(HeadlessTechniques, TamingNobodyTakesNoTime) {
  const Ran r = Play("3,1,Тест", "590\n65\n39\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(Count(Log(), "Тут нет никого!"), 1) << Log();
}

TEST_F(HeadlessTechniques, ARecordedBashIsWatchedToTheSameGame) {
  const Ran recorded = Play("1,1,Тест", "590\n65\n39\n512\n590\n65\n39\n", {"--record", "--digest"});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  // Two bashes must be in the log first, or equal digests would say nothing about replaying them.
  ASSERT_EQ(Count(Log(), kBash), 2) << Log();
  Script("watch.txt", "32\n");
  const Ran watched = Run({"--replay", "Тест", "--digest", "watch.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), recorded.Line("Digest"));
  EXPECT_EQ(watched.Line("Player"), recorded.Line("Player"));
}

}  // namespace
}  // namespace mv
