// morvolt-headless as a program: its exit codes, its summary and digest, and
// the files it leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_game.h"
#include "ui/headless_run.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Ran {
  int rc = -1;
  std::string out, err;
  // The value of the summary line starting with `key` ("" when missing).
  std::string Line(const std::string& key) const {
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
      if (l.rfind(key + " ", 0) == 0) return l.substr(key.size() + 1);
    return "";
  }
};

struct HeadlessProgram : ::testing::Test {
  test::TempDir dir;

  fs::path Folder() const { return dir.path() / "game"; }
  void Script(const std::string& name, const std::string& lines) {
    std::ofstream(dir.path() / name, std::ios::binary) << lines;
  }
  // Runs the program in the test's folder with these arguments.
  Ran Run(const std::vector<std::string>& args) {
    std::string cmd = "cd '" + dir.path().string() + "' && '" + MORVOLT_HEADLESS + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    Ran r;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir.path() / "out.txt");
    r.err = ReadFile(dir.path() / "err.txt");
    return r;
  }
};

TEST_F(HeadlessProgram, BadArgumentsExitTwoWithTheirMessageAndTheUsage) {
  Script("s.txt", "38\nabc\n");
  Script("good.txt", "38\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--foo", "good.txt"}, "Неизвестный параметр: --foo"},
      {{"--new", "7,1,Вася", "good.txt"}, "Класс — число от 1 до 6: 7"},
      {{"--new", "1,1,Вася", "--load", "Вася", "good.txt"}, "--new и --load нельзя указывать вместе"},
      {{"s.txt"}, "s.txt:2: не код клавиши: abc"},
      {{"missing.txt"}, "Не удаётся открыть сценарий: missing.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Ran r = Run(c.args);
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message + "\n" + runner::kUsage + "\n");
  }
}

TEST_F(HeadlessProgram, EveryClassGivesTheSameDigestTwice) {
  Script("s.txt", "40\n");  // one step down
  for (int cls = 1; cls <= 6; ++cls) {
    SCOPED_TRACE(cls);
    std::string digests[2];
    for (std::string& d : digests) {
      fs::remove_all(Folder());
      const Ran r = Run({"--seed", "77", "--new", std::to_string(cls) + ",2,Тест", "--digest", "s.txt", "game"});
      ASSERT_EQ(r.rc, 0) << r.err;
      EXPECT_EQ(r.Line("Seed"), "77");
      EXPECT_EQ(r.Line("Player"), "4,21 level 1,99");
      EXPECT_EQ(r.Line("Character").substr(0, 5), std::to_string(cls) + ",2,0");
      d = r.Line("Digest");
    }
    EXPECT_EQ(digests[0].size(), 16u);
    EXPECT_EQ(digests[0], digests[1]);
  }
}

TEST_F(HeadlessProgram, ASaveByClosingIsItsDigestAndLoadsAgain) {
  Script("save.txt", "close\n89\n");
  const Ran saved = Run({"--seed", "5", "--new", "3,4,Вася", "--gender", "1", "--digest", "save.txt", "game"});
  ASSERT_EQ(saved.rc, 0) << saved.err;
  EXPECT_EQ(saved.Line("Saved"), "1");
  const fs::path save = Folder() / "Save" / "Вася.sav";
  const std::string bytes = ReadFile(save);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(saved.Line("Digest"), runner::DigestText(runner::Fnv1a64(bytes)));

  // Loaded and ended by the system: the same game, and the unloading writes
  // its dump, which --dump wrote first.
  Script("end.txt", "\n");
  const Ran loaded = Run({"--load", "вася", "--digest", "--dump", "dump.txt", "end.txt", "game"});
  ASSERT_EQ(loaded.rc, 0) << loaded.err;
  EXPECT_EQ(loaded.Line("Digest"), saved.Line("Digest"));
  EXPECT_EQ(loaded.Line("Character"), saved.Line("Character"));
  const std::string dump = ReadFile(dir.path() / "dump.txt");
  EXPECT_FALSE(dump.empty());
  EXPECT_EQ(dump, ReadFile(Folder() / "Вася.txt"));
  EXPECT_FALSE(fs::exists(save));  // the game ended unsaved
}

TEST_F(HeadlessProgram, AGameThatCannotStartExitsOneAndTouchesNothing) {
  Script("save.txt", "close\n89\n");
  ASSERT_EQ(Run({"--seed", "5", "--new", "1,1,Петя", "save.txt", "game"}).rc, 0);
  const fs::path save = Folder() / "Save" / "Петя.sav";
  std::string bytes = ReadFile(save);
  ASSERT_GT(bytes.size(), 100u);
  bytes.resize(bytes.size() / 2);
  std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;

  const Ran damaged = Run({"--load", "Петя", "--digest", "save.txt", "game"});
  EXPECT_EQ(damaged.rc, 1);
  EXPECT_NE(damaged.err.find("Сохранение «Петя» повреждено"), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.Line("Digest"), "-");
  EXPECT_EQ(ReadFile(save), bytes);

  const Ran missing = Run({"--load", "Никто", "save.txt", "game"});
  EXPECT_EQ(missing.rc, 1);
  EXPECT_NE(missing.err.find("Не выбран файл!"), std::string::npos) << missing.err;
  EXPECT_NE(missing.out.find("Box "), std::string::npos);

  const Ran badName = Run({"--new", "1,1,Пе/тя", "save.txt", "game"});
  EXPECT_EQ(badName.rc, 1);
  EXPECT_NE(badName.err.find("Имя может состоять только из букв"), std::string::npos) << badName.err;
}

}  // namespace
}  // namespace mv
