#pragma once
// Running the morvolt-headless binary from a test: a folder of its own, a
// script written there, the exit status and both outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/save_file.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/own_content.h"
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

// Runs `program` in folder `dir` with these arguments, its outputs caught in
// the files `out` and `err` there.
inline Ran RunProgramIn(const std::filesystem::path& dir, const std::string& program,
                        const std::vector<std::string>& args, const std::string& out, const std::string& err) {
  std::string cmd = "cd '" + dir.string() + "' && '" + program + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  cmd += " >" + out + " 2>" + err;
  const int status = std::system(cmd.c_str());
  Ran r;
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadWholeFile(dir / out);
  r.err = ReadWholeFile(dir / err);
  return r;
}

// A text's lines ended by "\r\n", as the game writes its files.
inline std::vector<std::string> CrlfLines(const std::string& all) {
  std::vector<std::string> out;
  for (std::size_t p = 0; p < all.size();) {
    const std::size_t e = all.find("\r\n", p);
    out.push_back(all.substr(p, e - p));
    p = e == std::string::npos ? all.size() : e + 2;
  }
  return out;
}

// The save of character `name` loaded into g with the game's own content:
// where it was made, or nothing (with a failure).
inline std::optional<SavedPlace> LoadSaved(Game& g, const std::string& name) {
  if (!LoadOwnContent(g)) return std::nullopt;
  std::optional<SavedPlace> place = LoadGame(g, SaveFilePath(name));
  EXPECT_TRUE(place) << "the save of " << name << " does not load";
  return place;
}

struct HeadlessProgramFixture : ::testing::Test {
  TempDir dir;

  std::filesystem::path Folder() const { return dir.path() / "game"; }
  void Script(const std::string& name, const std::string& lines) {
    std::ofstream(dir.path() / name, std::ios::binary) << lines;
  }
  // Runs the program in the test's folder with these arguments.
  Ran Run(const std::vector<std::string>& args) {
    return RunProgramIn(dir.path(), MORVOLT_HEADLESS, args, "out.txt", "err.txt");
  }

  // ---- mv-scenario and the message log ----
  // Runs mv-scenario with these arguments, making its save in Folder().
  Ran MakeScenario(std::vector<std::string> args) {
    args.push_back(Folder().string());
    return RunProgramIn(dir.path(), MORVOLT_SCENARIO, args, "made.txt", "made-err.txt");
  }
  // The lines of Folder()'s message log, as UTF-8.
  std::vector<std::string> LogLines() const {
    return CrlfLines(text::FromCp1251(ReadWholeFile(Folder() / "Messages.log")));
  }
};

}  // namespace mv::test
