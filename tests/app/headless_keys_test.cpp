// morvolt-headless and the keys of its script: the `Keys` line counts the
// lines played before the window unloaded, and a pause of the game (an
// arrow in flight) lets the keys after it reach the game once it is over,
// whatever the flight's pace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless_program.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using test::Ran;

struct HeadlessKeys : test::HeadlessProgramFixture {
  // The folder's Settings.ini with another FlyDelay.
  void SetFlyDelay(int ms) {
    const fs::path ini = Folder() / "Settings.ini";
    std::string s = test::ReadWholeFile(ini);
    const std::size_t at = s.find("FlyDelay=");
    ASSERT_NE(at, std::string::npos) << s;
    const std::size_t end = s.find_first_of("\r\n", at);
    s.replace(at, end - at, "FlyDelay=" + std::to_string(ms));
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << s;
  }
};

TEST_F(HeadlessKeys, TheKeysLineCountsTheLinesPlayedBeforeTheWindowUnloaded) {
  const struct {
    const char* what;
    const char* script;
    const char* keys;
    const char* saved;
  } cases[] = {
      {"no keys", "", "0", "0"},
      {"every key played, then the script runs out", "40\n# a remark is no key\n40\n40\n", "3", "0"},
      // The close asks to save; Y saves and unloads: the moves after it are
      // never played.
      {"saved by the close", "40\nclose\n89\n40\n40\n", "3", "1"},
      // Quit and Y end the game and unload the window at once.
      {"quit", "40\n581\n89\n40\n40\n", "3", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Folder());
    Script("keys.txt", c.script);
    const Ran r = Run({"--seed", "8", "--new", "1,1,Тест", "--digest", "keys.txt", "game"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.Line("Keys"), c.keys) << r.out;
    EXPECT_EQ(r.Line("Saved"), c.saved) << r.out;
    // The line stands right after Saved.
    EXPECT_NE(r.out.find("Saved " + std::string(c.saved) + "\nKeys " + c.keys + "\n"), std::string::npos) << r.out;
  }
  // A game that does not start played nothing.
  Script("keys.txt", "40\n");
  const Ran none = Run({"--load", "Никто", "keys.txt", "game"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_EQ(none.Line("Keys"), "0") << none.out;
}

TEST_F(HeadlessKeys, KeysAfterAnArrowInFlightReachTheGameWhateverTheFlightsPace) {
  // An archer in the village shoots three cells south, steps north and
  // opens the message history.  Each flight pace gives the same game, and the
  // history is up at the end: no key was lost to the arrow's pauses.
  const Ran made = MakeScenario({"--seed", "6", "--new", "2,1,Лучник", "--level", "1,1"});
  ASSERT_EQ(made.rc, 0) << made.err;
  const std::string save = test::ReadWholeFile(Folder() / "Save" / "Лучник.sav");
  ASSERT_FALSE(save.empty());
  Script("shot.txt", "84\n40\n40\n40\n13\n38\n578\n");
  // Each run starts from the saved game as mv-scenario left it.
  const fs::path start = dir.path() / "start";
  fs::copy(Folder(), start, fs::copy_options::recursive);
  std::string digest, player;
  for (int delay : {0, 70, 400}) {
    SCOPED_TRACE(delay);
    fs::remove_all(Folder());
    fs::copy(start, Folder(), fs::copy_options::recursive);
    SetFlyDelay(delay);
    const Ran r = Run({"--seed", "6", "--load", "Лучник", "--digest", "shot.txt", "game"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.Line("InputState"), "99") << r.out;
    EXPECT_EQ(r.Line("Keys"), "7") << r.out;
    if (delay == 0) {
      digest = r.Line("Digest");
      player = r.Line("Player");
      ASSERT_FALSE(digest.empty());
    } else {
      EXPECT_EQ(r.Line("Digest"), digest);
      EXPECT_EQ(r.Line("Player"), player);
    }
  }
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// A script that runs out while the close's "Сохранить игру?" waits stops the
// program: the game takes it as "no" and quits, and its recording says so,
// so that watching it ends in the same game.
TEST_F(HeadlessKeys, ACloseLeftUnansweredWhenTheProgramStopsIsWatchedToTheSameGame) {
  for (const char* script : {"close\n", "40\nclose\n", "close\n33\n"}) {
    SCOPED_TRACE(script);
    fs::remove_all(Folder());
    Script("keys.txt", script);
    const Ran played = Run({"--seed", "3", "--new", "1,1,Soak", "--record", "--digest", "keys.txt", "game"});
    ASSERT_EQ(played.rc, 0) << played.err;
    Script("watch.txt", "32\n");
    const Ran watched = Run({"--seed", "3", "--replay", "Soak", "--digest", "watch.txt", "game"});
    ASSERT_EQ(watched.rc, 0) << watched.err;
    EXPECT_EQ(watched.Line("Digest"), played.Line("Digest"));
  }
}

}  // namespace
}  // namespace mv
