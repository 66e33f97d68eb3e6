// The soak's own checks: pointed at stand-ins for morvolt-headless that each
// fail one way, it fails their runs, says why and how to repeat them; a
// missing program, data file or folder, or a bad option, stops it at once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "content/settings.h"
#include "soak/soak.h"
#include "support/headless_program.h"
#include "support/test_game.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

struct SoakRan {
  int rc = -1;
  std::string out, err;
};

struct SoakTool : ::testing::Test {
  test::TempDir dir;

  // `tag` names its output files, so that soaks may run side by side.
  SoakRan Run(const std::vector<std::string>& args, const std::string& env = "", const std::string& tag = "") {
    // The environment text stands right before the program, after the cd, so it holds for that one
    // command and not for the test process or a soak running beside it.
    std::string cmd = "cd '" + dir.path().string() + "' && " + env + " '" + MORVOLT_SOAK + "'";
    // Arguments are quoted as they stand, so none may hold an apostrophe. An empty one still
    // arrives as an empty argument, which the --make-start case without a folder relies on.
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >out" + tag + ".txt 2>err" + tag + ".txt";
    const int status = std::system(cmd.c_str());
    SoakRan r;
    // A shell that did not exit normally gives -1, which matches none of the statuses 0, 1 and 2
    // the tests expect.
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = test::ReadWholeFile(dir.path() / ("out" + tag + ".txt"));
    r.err = test::ReadWholeFile(dir.path() / ("err" + tag + ".txt"));
    return r;
  }
  static std::string Standin(const std::string& fault) {
    return std::string(MORVOLT_SOAK_STANDINS) + "/soak_standin_" + fault;
  }
  fs::path Kept(const std::string& standin) const { return dir.path() / ("kept-" + standin); }
  // One soak a stand-in, side by side: one turn a kind gives each kind its one run.
  std::vector<SoakRan> RunBeside(const std::vector<std::string>& standins, const std::string& env) {
    std::vector<std::future<SoakRan>> runs;
    // Each task copies the name and the environment text and writes under its own tag; without the
    // tag the soaks would overwrite each other's output files.
    for (const std::string& s : standins)
      runs.push_back(std::async(std::launch::async, [this, s, env] {
        return Run({"--seed", "3", "--turns", "1", "--keys-per-run", "3", "--jobs", "8", "--headless", Standin(s),
                    "--keep", Kept(s).string()},
                   env, s);
      }));
    std::vector<SoakRan> out;
    for (auto& r : runs) out.push_back(r.get());
    return out;
  }
};

TEST_F(SoakTool, EveryRunOfAFaultyProgramFailsWithItsReasonAndTheLineThatRepeatsIt) {
  struct Case {
    const char* standin;
    const char* why;
  };
  const Case cases[] = {
      {"asan", "отчёт санитайзера в stderr: AddressSanitizer"},
      {"bug", "в Messages.log: BUG DETECTED!!!"},
      {"hang", "не закончился вовремя (убит)"},
      {"exit1", "код выхода 1"},
  };
  std::vector<std::string> standins;
  for (const Case& c : cases) standins.push_back(c.standin);
  // All four soaks get this setting, though only the hang row expects a run to be killed for its
  // time.
  const std::vector<SoakRan> runs = RunBeside(standins, "MORVOLT_SOAK_RUN_MS=1500");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.standin);
    const fs::path keep = Kept(c.standin);
    const SoakRan& r = runs[i];
    EXPECT_EQ(r.rc, 1) << r.out << r.err;
    const std::size_t kinds = soak::Kinds().size();
    // With one run a kind, and every run failing, the total must equal the number of kinds.
    EXPECT_NE(r.out.find("Failed " + std::to_string(kinds) + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Clean"), std::string::npos) << r.out;
    // Each failure names its kind, its reason and the command line with the
    // stand-in, the seed, the start and the kept script's folder.
    const std::string first = "Failed village run 0: " + std::string(c.why) + "\n";
    const std::size_t at = r.out.find(first);
    // Must stop the test here: with npos the sum at + first.size() below would wrap round to a
    // small number and cut the line from an unrelated place.
    ASSERT_NE(at, std::string::npos) << r.out;
    // Takes the one line after the reason. If the reason starts at 100 and is 40 bytes long, the
    // cut starts at 140; a line end at 200 gives 200 - 100 - 40 = 60 bytes. Without a line end the
    // length is huge and substr stops at the end of the text.
    const std::string repeat = r.out.substr(at + first.size(), r.out.find('\n', at + first.size()) - at - first.size());
    EXPECT_NE(repeat.find(Standin(c.standin)), std::string::npos) << repeat;
    EXPECT_NE(repeat.find("'--seed'"), std::string::npos) << repeat;
    // The village starts from a save, so its command must load it by name. The world map is
    // started with --new, so only its reason is checked below.
    EXPECT_NE(repeat.find("'--load' 'Soak'"), std::string::npos) << repeat;
    EXPECT_NE(r.out.find("Failed world run 0: " + std::string(c.why)), std::string::npos) << r.out;
    // What repeats it is kept: the script, the start folder and the note.
    const fs::path kept = keep / "village-0";
    EXPECT_TRUE(fs::is_regular_file(kept / "run" / "script.txt"));
    EXPECT_TRUE(fs::is_regular_file(kept / "start" / "Save" / "Soak.sav"));
    const std::string note = test::ReadWholeFile(kept / "README");
    EXPECT_NE(note.find("kind village 1,1"), std::string::npos) << note;
    EXPECT_NE(note.find("fault " + std::string(c.why)), std::string::npos) << note;
    EXPECT_NE(note.find("seed "), std::string::npos) << note;
  }
}

// One run a kind is enough, as run 0 is itself one of those played twice and recorded. The drift
// row fails at the second play, the replay row gets past it and fails at the recording, and the
// clean row passes both.
TEST_F(SoakTool, ATenthRunIsJudgedByItsSecondPlayThenByItsRecording) {
  struct Case {
    const char* standin;
    const char* why;  // "" for a clean soak
  };
  // The second play's digest comes first, then the one it should have been.
  const Case cases[] = {
      {"drift", "второй прогон дал другую игру: twice вместо game"},
      {"replay", "просмотр записи кончился другой игрой: replayed вместо 0123456789abcdef"},
      {"clean", ""},
  };
  std::vector<std::string> standins;
  for (const Case& c : cases) standins.push_back(c.standin);
  const std::vector<SoakRan> runs = RunBeside(standins, "");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.standin);
    const SoakRan& r = runs[i];
    const std::vector<soak::Kind>& kinds = soak::Kinds();
    // An empty reason marks the clean row, and the expected status, the last line and the replay
    // count all follow from it.
    const bool clean = std::string(c.why).empty();
    EXPECT_EQ(r.rc, clean ? 0 : 1) << r.out << r.err;
    EXPECT_NE(r.out.find(clean ? "Clean\n" : "Failed " + std::to_string(kinds.size()) + "\n"), std::string::npos)
        << r.out;
    // Each kind is checked by name, since the total alone would not show which kinds failed or
    // why.
    for (const soak::Kind& k : kinds) {
      SCOPED_TRACE(k.name);
      if (!clean) {
        EXPECT_NE(r.out.find("Failed " + k.name + " run 0: " + c.why + "\n"), std::string::npos) << r.out;
      }
      // Its one run, whose replay counts only when every check held.
      EXPECT_NE(r.out.find("Kind " + k.name + " runs 1 turns 1 deaths 0 saves 0 replays " + (clean ? "1" : "0")),
                std::string::npos)
          << r.out;
    }
  }
}

TEST_F(SoakTool, AMissingPieceOrABadOptionStopsItWithStatusTwo) {
  const fs::path noData = dir.path() / "bare";
  fs::create_directories(noData);
  // The program is there but no Data.mrv lies beside it, so this folder gets past the first check
  // and stops at the second.
  fs::copy_file(Standin("exit1"), noData / "morvolt-headless");
  // A plain file serves two ends: no folder can be made beneath it, and the maker's cases pass it
  // as a data file that exists, which leaves the kind, the seed or the folder as the one thing
  // wrong.
  std::ofstream(dir.path() / "file") << "x";
  struct Case {
    std::vector<std::string> args;
    const char* says;
    bool usage;
  };
  // The flag tells whether the usage text must follow: it does for arguments that are wrong in
  // themselves, and not for a program, data file or folder that is missing or cannot be made. The
  // last row shows that --make-start counts only as the first argument; after --seed it is an
  // unknown option.
  const Case cases[] = {
      {{"--headless", (dir.path() / "none").string()}, "Нет программы morvolt-headless: ", false},
      {{"--headless", (noData / "morvolt-headless").string()}, "Нет файла данных Data.mrv: ", false},
      {{"--headless", Standin("exit1"), "--keep", (dir.path() / "file" / "kept").string()},
       "Не удаётся создать папку: ", false},
      {{"--turns", "0"}, "Число ходов — от 1 до 100000000: 0", true},
      {{"--jobs", "x"}, "Число прогонов сразу — от 1 до 64: x", true},
      {{"--seed"}, "Параметру --seed не хватает значения", true},
      {{"--fast"}, "Неизвестный параметр: --fast", true},
      {{"--turns", "5", "--turns", "6"}, "Параметр --turns указан дважды", true},
      {{"extra"}, "Лишний параметр: extra", true},
      // The starts' maker, which the soak runs itself.
      {{"--make-start", "village"}, "Параметру --make-start нужны вид уровня, зерно, файл данных и папка", true},
      {{"--make-start", "nowhere", "1", (dir.path() / "file").string(), (dir.path() / "s").string()},
       "Нет такого вида уровня: nowhere", true},
      {{"--make-start", "village", "1x", (dir.path() / "file").string(), (dir.path() / "s").string()},
       "Зерно — целое число от -2147483648 до 2147483647: 1x", true},
      {{"--make-start", "village", "1", (dir.path() / "none").string(), (dir.path() / "s").string()},
       "Нет файла данных Data.mrv: ", false},
      {{"--make-start", "village", "1", (dir.path() / "file").string(), ""}, "Не указана папка: --make-start",
       true},
      {{"--seed", "1", "--make-start", "village", "1", (dir.path() / "file").string(), (dir.path() / "s").string()},
       "Неизвестный параметр: --make-start", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const SoakRan r = Run(c.args);
    EXPECT_EQ(r.rc, 2) << r.out << r.err;
    // Searching backwards from position 0 can match only at the very start, so the message must be
    // the first thing on stderr.
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
    // Compares both ways: a usage text that is missing fails, and so does one that was not asked
    // for.
    EXPECT_EQ(r.err.find(soak::kUsage) != std::string::npos, c.usage) << r.err;
    // No summary line of a kind may appear, as the soak must stop before it plays.
    EXPECT_EQ(r.out.find("Kind "), std::string::npos) << r.out;
  }
}

TEST_F(SoakTool, AStartThatFailsInItsMakerFailsThatKindAndNothingIsPlayedThere) {
  // A damaged data file beside the program: every start's maker says so.
  const fs::path bin = dir.path() / "bin";
  fs::create_directories(bin);
  fs::copy_file(Standin("exit1"), bin / "morvolt-headless");
  // The file exists, so the soak's own check for it passes and the damage comes out only when a
  // maker opens it. That is why the status below is 1, a failure, and not 2, a missing piece.
  std::ofstream(bin / "Data.mrv", std::ios::binary) << std::string(300, '\x5a');
  const SoakRan r = Run({"--seed", "3", "--turns", "1", "--keys-per-run", "3", "--jobs", "8", "--headless",
                         (bin / "morvolt-headless").string(), "--keep", (dir.path() / "kept").string()});
  EXPECT_EQ(r.rc, 1) << r.out << r.err;
  const std::vector<soak::Kind>& kinds = soak::Kinds();
  EXPECT_NE(r.out.find("Failed " + std::to_string(kinds.size()) + "\n"), std::string::npos) << r.out;
  std::size_t last = 0;
  // The world map is in this list too: it needs no save, yet its start must fail like the others.
  for (const soak::Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Named with its kind, with the maker's own words, in the kinds' order.
    const std::size_t at = r.out.find("Failed start " + k.name + ": игра не началась: Файл данных игры повреждён:\n" +
                                      (bin / "Data.mrv").string());
    EXPECT_NE(at, std::string::npos) << r.out;
    // Keeps the reports in order even though eight jobs are allowed at once. The first must lie
    // past position 0, so a report may not open the output.
    EXPECT_GT(at, last);
    // A missing report leaves the mark where it was, so one gap does not fail the kinds after it:
    // places 40, none, 90 give marks 40, 40, 90.
    last = at == std::string::npos ? last : at;
    EXPECT_NE(r.out.find("Kind " + k.name + " runs 0 turns 0 "), std::string::npos) << r.out;
  }
  EXPECT_EQ(r.out.find("Failed " + kinds.front().name + " run"), std::string::npos) << r.out;
}

TEST_F(SoakTool, TheKeyTableHoldsTheFoldersBindingsAndDirectionsAreAboutHalf) {
  std::vector<Integer> bindings;
  // Filled in the order of kKeyBindings, so that KeyBindingIndex finds the right place in the
  // list.
  for (const KeyBindingInfo& k : kKeyBindings) bindings.push_back(k.defaultCode);
  // A rebound key is pressed as the folder has it.
  bindings[*KeyBindingIndex("PickUp")] = 116;
  bindings[*KeyBindingIndex("U")] = 104;
  const std::vector<soak::KeyChoice> table = soak::KeyTable(bindings);
  const std::vector<std::string> script = soak::DrawScript(table, 11, 20000);
  ASSERT_EQ(script.size(), 20000u);
  // The same table and seed must give the same lines, or a failed run could not be repeated from
  // its seed.
  EXPECT_EQ(soak::DrawScript(table, 11, 20000), script);
  EXPECT_NE(soak::DrawScript(table, 12, 20000), script);
  std::map<std::string, int> seen;
  for (const std::string& l : script) ++seen[l];
  EXPECT_GT(seen["116"], 0);
  // The two codes checked for zero must vanish once PickUp and U are rebound, which shows that the
  // folder's codes replace the defaults and are not added to them.
  EXPECT_EQ(seen["188"], 0);
  EXPECT_GT(seen["104"], 0);
  EXPECT_EQ(seen["38"], 0);
  int directions = 0;
  for (const char* d : {"U", "D", "L", "R", "UL", "UR", "DL", "DR"}) {
    const Integer code = bindings[*KeyBindingIndex(d)];
    directions += seen[std::to_string(code)] + seen[std::to_string(code % 1000 + 1000)];
  }
  // Half of 20000 is 10000, and the bounds allow 1000 either way. The seed is fixed, so the count
  // does not change from one test run to the next.
  EXPECT_GT(directions, 9000);
  EXPECT_LT(directions, 11000);
  // The rare ones come, each Save and Quit with its answer after it.
  EXPECT_GT(seen["close"], 0);
  // Stops one short of the end, as the last line has nothing after it to look at.
  for (std::size_t i = 0; i + 1 < script.size(); ++i) {
    if (script[i] == "583" || script[i] == "581") {
      EXPECT_TRUE(script[i + 1] == "89" || script[i + 1] == "78") << i;
    }
  }
  // Every code here must come at least once in the 20000 lines, so one that drops out of the table
  // or is never drawn is noticed.
  for (const char* code : {"512", "533", "540", "48", "57", "32", "13", "27", "107", "109", "691", "65", "83"})
    EXPECT_GT(seen[code], 0) << code;
  // Looking up a code above with seen[] adds it with a count of zero, so this loop also meets
  // codes that were never drawn; they must lie in the range as well.
  for (const auto& [line, n] : seen) {
    // The one line that is a word and not a number; std::stoi would throw on it.
    if (line == "close") continue;
    const int code = std::stoi(line);
    EXPECT_TRUE(code >= 0 && code <= 3999) << line;
  }
}

}  // namespace
}  // namespace mv
