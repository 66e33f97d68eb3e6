#pragma once
// Running the morvolt-headless binary from a test: a folder of its own, a
// script written there, the exit status and both outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_game.h"

namespace mv::test {

inline std::string ReadWholeFile(const std::filesystem::path& p) {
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

struct HeadlessProgramFixture : ::testing::Test {
  TempDir dir;

  std::filesystem::path Folder() const { return dir.path() / "game"; }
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
    r.out = ReadWholeFile(dir.path() / "out.txt");
    r.err = ReadWholeFile(dir.path() / "err.txt");
    return r;
  }
};

}  // namespace mv::test
