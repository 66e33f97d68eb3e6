// Every kept case of tests/soak/cases/ played again through morvolt-headless:
// a start (a new character or a saved game made by mv-scenario), a seed and
// the key lines that once went wrong.  Each must now run clean: exit 0 within
// its time, no sanitizer report on stderr, no bug or error line in
// Messages.log, and a game it saved loads again with no keys to the same
// digest; a case marked `replay` is also recorded, and its recording watched
// to the end comes to the recorded game's digest.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_program.h"
#include "support/test_game.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// The cases lie beside this suite's fixtures folder, in tests/soak/cases/.
fs::path CasesFolder() { return fs::path(MORVOLT_FIXTURES).parent_path() / "soak" / "cases"; }

// Generous under the sanitizers; a hang runs into it and fails.
constexpr int kSecondsPerRun = 300;

struct SoakCase {
  std::string name;
  std::string what;                // the "#" lines: what was wrong
  long long seed = 0;
  std::string newGame;             // "C,R" of `new`, or ""
  std::vector<std::string> scenario;  // mv-scenario's arguments, or none
  bool replay = false;             // also recorded and watched to its end
  std::string error;               // what is wrong with case.txt itself
};

// A failing case is named by its folder.
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

SoakCase ReadCase(const fs::path& dir) {
  SoakCase c;
  c.name = dir.filename().string();
  std::ifstream f(dir / "case.txt");
  if (!f) c.error = "no case.txt";
  bool seeded = false;
  for (std::string l; std::getline(f, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) continue;
    if (l[0] == '#') {
      c.what += l + "\n";
      continue;
    }
    const std::vector<std::string> w = Words(l);
    if (w[0] == "seed" && w.size() == 2) {
      c.seed = std::stoll(w[1]);
      seeded = true;
    } else if (w[0] == "new" && w.size() == 2) {
      c.newGame = w[1];
    } else if (w[0] == "replay" && w.size() == 1) {
      c.replay = true;
    } else if (w[0] == "scenario" && w.size() > 1) {
      c.scenario.assign(w.begin() + 1, w.end());
    } else {
      c.error = "a line that is none of the format's: " + l;
    }
  }
  if (c.error.empty() && !seeded) c.error = "no seed line";
  if (c.error.empty() && c.newGame.empty() == c.scenario.empty()) c.error = "neither or both of new and scenario";
  if (c.error.empty() && !fs::exists(dir / "script")) c.error = "no script";
  return c;
}

std::vector<SoakCase> AllCases() {
  std::vector<SoakCase> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(CasesFolder(), ec))
    if (e.is_directory()) out.push_back(ReadCase(e.path()));
  std::sort(out.begin(), out.end(), [](const SoakCase& a, const SoakCase& b) { return a.name < b.name; });
  return out;
}

// The character's name of a scenario's `--new C,R,NAME`, the name its save has.
std::string SavedName(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--new") {
      const std::string& v = args[i + 1];
      const std::size_t at = v.find(',', v.find(',') + 1);
      return at == std::string::npos ? "" : v.substr(at + 1);
    }
  return "";
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char ch : s) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

struct SoakCases : ::testing::TestWithParam<SoakCase> {
  test::TempDir dir;

  // Runs a program in the case's folder, killed when it outlives its time.
  test::Ran Run(const std::string& exe, const std::vector<std::string>& args) {
    std::string cmd = "cd " + Quote(dir.path().string()) + " && timeout -k 10 " + std::to_string(kSecondsPerRun) +
                      " " + Quote(exe);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    test::Ran r;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = test::ReadWholeFile(dir.path() / "out.txt");
    r.err = test::ReadWholeFile(dir.path() / "err.txt");
    return r;
  }
};

void ExpectNoSanitizerReport(const test::Ran& r) {
  for (const char* report : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
    EXPECT_EQ(r.err.find(report), std::string::npos) << report << "\n" << r.err;
}

// The case's start made in `game`: the runner's arguments that open it, and
// the name its save and recording go by.
struct Start {
  std::vector<std::string> args;
  std::string name = "Тест";
};

TEST_P(SoakCases, PlaysClean) {
  const SoakCase& c = GetParam();
  ASSERT_EQ(c.error, "") << c.name;
  SCOPED_TRACE(c.name + ": " + c.what);
  fs::copy_file(CasesFolder() / c.name / "script", dir.path() / "script");
  std::ofstream(dir.path() / "empty").close();
  const std::string seed = std::to_string(c.seed);

  auto make = [&](const fs::path& game, Start& s) {
    if (!c.newGame.empty()) {
      s.args = {"--new", c.newGame + "," + s.name};
      return;
    }
    std::vector<std::string> args = c.scenario;
    args.push_back(game.string());
    const test::Ran made = Run(MORVOLT_SCENARIO, args);
    ASSERT_EQ(made.rc, 0) << made.out << made.err;
    s.name = SavedName(c.scenario);
    s.args = {"--load", s.name};
  };
  // Plays the script from the start, with `extra` options before it.
  auto play = [&](const fs::path& game, const Start& s, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--seed", seed};
    args.insert(args.end(), s.args.begin(), s.args.end());
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string a : {"--digest", "script"}) args.push_back(a);
    args.push_back(game.string());
    const test::Ran r = Run(MORVOLT_HEADLESS, args);
    EXPECT_EQ(r.rc, 0) << "124 is a hang\n" << r.out << r.err;
    ExpectNoSanitizerReport(r);
    return r;
  };

  const fs::path game = dir.path() / "game";
  Start start;
  ASSERT_NO_FATAL_FAILURE(make(game, start));
  const test::Ran played = play(game, start, {});

  const std::string log = text::FromCp1251(test::ReadWholeFile(game / "Messages.log"));
  for (const char* bad : {"BUG DETECTED!!!", "ОШИБКА", "Ошибка в демке"})
    EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;

  if (played.Line("Saved") == "1") {
    const test::Ran loaded = Run(MORVOLT_HEADLESS, {"--seed", seed, "--load", start.name, "--digest", "empty", game.string()});
    EXPECT_EQ(loaded.rc, 0) << loaded.out << loaded.err;
    ExpectNoSanitizerReport(loaded);
    EXPECT_EQ(loaded.Line("Digest"), played.Line("Digest")) << loaded.out;
  }

  if (c.replay) {
    // Recorded from the same start, then watched from another seed (the
    // recording's own builds the game): Space plays it to its end.
    const fs::path again = dir.path() / "recorded";
    Start s;
    ASSERT_NO_FATAL_FAILURE(make(again, s));
    const test::Ran recorded = play(again, s, {"--record"});
    std::ofstream(dir.path() / "watch") << "32\n";
    const test::Ran watched =
        Run(MORVOLT_HEADLESS, {"--seed", std::to_string(c.seed + 1), "--replay", s.name, "--digest", "watch", again.string()});
    EXPECT_EQ(watched.rc, 0) << watched.out << watched.err;
    ExpectNoSanitizerReport(watched);
    EXPECT_EQ(watched.Line("Digest"), recorded.Line("Digest")) << recorded.out << watched.out;
  }
}

std::string CaseTestName(const ::testing::TestParamInfo<SoakCase>& info) {
  std::string out;
  for (char ch : info.param.name) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
}

INSTANTIATE_TEST_SUITE_P(Kept, SoakCases, ::testing::ValuesIn(AllCases()), CaseTestName);

// The format itself: a case that breaks it is named, not played as nothing.
TEST(SoakCaseFormat, EveryKeptCaseReadsWhole) {
  const std::vector<SoakCase> all = AllCases();
  EXPECT_FALSE(all.empty()) << CasesFolder();
  for (const SoakCase& c : all) EXPECT_EQ(c.error, "") << c.name;
}

}  // namespace
}  // namespace mv
