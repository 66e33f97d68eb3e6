// morvolt-headless with the table console: the cast menu of a new warrior,
// a description, a hotkey bound on the menu, the console closed, and a
// recorded close watched again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_program.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using test::Ran;

struct HeadlessConsole : test::HeadlessProgramFixture {
  Ran Play(const std::string& keys, std::vector<std::string> extra = {}) {
    fs::remove_all(Folder());
    Script("s.txt", keys);
    std::vector<std::string> args = {"--seed", "3", "--new", "1,1,Тест"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("s.txt");
    args.push_back("game");
    return Run(args);
  }
  // The first line of MagInfo.dat's section "[NNN]" as the archive holds it.
  static std::string FirstLine(const std::string& key) {
    std::ifstream in(fs::path(MORVOLT_CONTENT_DIR) / "MagInfo.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    const std::size_t at = all.find(key + "\r\n");
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size() + 2;
    return text::FromCp1251(all.substr(from, all.find("\r\n", from) - from));
  }
};

TEST_F(HeadlessConsole, TheCastMenuShowsItsRowsUntilEscTakesItAway) {
  Ran r = Play("590\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("\nConsole 0:  |  | Спец. приёмы и заклинания | Школа | М | Шанс\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nConsole 1:  | |yA | Удар щитом | "), std::string::npos) << r.out;
  // The rows follow the message field's line.
  EXPECT_LT(r.out.find("Messages: "), r.out.find("Console 0:"));

  r = Play("590\n565\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::string first = FirstLine("[001]");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(r.Line("Messages:").find(first), std::string::npos) << r.out;

  r = Play("590\n49\n65\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("\nConsole 1: |l1 | |yA | Удар щитом | "), std::string::npos) << r.out;

  r = Play("590\n49\n65\n27\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out.find("Console "), std::string::npos) << r.out;

  r = Play("590\n49\n65\n27\n49\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out.find("Console "), std::string::npos) << r.out;
  // The bound shield bash asks for its direction.
  EXPECT_NE(r.Line("Messages:").find("В каком направлении?"), std::string::npos) << r.out;
}

TEST_F(HeadlessConsole, ARecordedCloseIsWatchedToTheSameGame) {
  const Ran recorded = Play("590\n565\n27\n40\n", {"--record", "--digest"});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  Script("watch.txt", "32\n");
  const Ran watched = Run({"--replay", "Тест", "--digest", "watch.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), recorded.Line("Digest"));
  EXPECT_EQ(watched.Line("Player"), recorded.Line("Player"));
  EXPECT_EQ(watched.out.find("Console "), std::string::npos) << watched.out;
}

}  // namespace
}  // namespace mv
