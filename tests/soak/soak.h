#pragma once
// morvolt_soak: random keys played through morvolt-headless on every kind of
// level, each run checked for a clean end.  The starting points are made
// through the game library; every run is a separate morvolt-headless.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mv::soak {

extern const char* const kUsage;

struct Options {
  std::optional<Long> seed;
  long long turns = 4000;
  int keysPerRun = 200;
  int jobs = 1;
  std::optional<std::filesystem::path> headless;
  std::optional<std::filesystem::path> keep;
};

// Empty when the arguments are good, else the Russian message naming the
// first bad one.
std::string ParseArgs(const std::vector<std::string>& args, Options& out);

// A kind of level the soak starts from: the world map is started with
// --new, every other kind from a save the soak makes on that level.
struct Kind {
  std::string name;  // for the summary and the kept folders
  Integer branch = 0;
  Integer depth = 0;
  bool worldMap = false;
};

// Every filled entry of the level dispatch, and each depth a builder
// treats apart, plus the world map first.
const std::vector<Kind>& Kinds();

// The key table: the bindings are read from the folder's settings, so a
// rebound key is pressed as the player would press it.
struct KeyChoice {
  int code = 0;      // the script's key code
  bool close = false;
  int follow = 0;    // 1: Y or N follows (the question after Save or Quit)
  int weight = 0;
};
std::vector<KeyChoice> KeyTable(const std::vector<Integer>& bindings33);

// K script lines drawn from the table by the platform generator seeded
// with `seed`.
std::vector<std::string> DrawScript(const std::vector<KeyChoice>& table, Long seed, int keys);

// What one morvolt-headless run left behind.
struct RunOutput {
  bool exited = false;   // ended by itself (not killed)
  bool timedOut = false;
  int rc = -1;
  std::string out, err, log;  // stdout, stderr, Messages.log (as UTF-8)
};

// The value of the summary line starting with `key` ("" when missing).
std::string Line(const std::string& out, std::string_view key);

// The Box lines a game shows in play, with where they come from; any other
// Box line fails a run.
struct PlayBox {
  std::string_view title;
  std::string_view textStart;
  std::string_view from;
};
const std::vector<PlayBox>& PlayBoxes();

// Why the run was not clean; empty when it was.
std::string Fault(const RunOutput& r);

// Runs the program with `args` (stdout, stderr to the files), killing it
// by its pid after `limitMs`.  The folder's Messages.log is read after it.
RunOutput RunProgram(const std::filesystem::path& exe, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, const std::filesystem::path& outFile,
                     const std::filesystem::path& errFile, long long limitMs);

// The command line, quoted for a shell.
std::string CommandLine(const std::filesystem::path& exe, const std::vector<std::string>& args);

// Makes the start folder of a kind under `root` (a new character on the
// level, saved by the name "Soak"); empty on success, else why not.
std::string MakeStart(const Kind& kind, int index, const std::filesystem::path& archive,
                      const std::filesystem::path& folder, Long seed, std::vector<Integer>& bindings);

// The soak program run as one start's maker (`--make-start KIND SEED
// ARCHIVE FOLDER`, after it nothing): each start is made in a process of its
// own, as the game library keeps scratch lists of its own between calls.
// Prints "Bindings" and the 33 codes on success (0); why not (1); bad
// arguments (2).
int MakeStartProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The whole soak: 0 clean, 1 a run failed, 2 bad arguments or a missing piece.
int Run(const std::vector<std::string>& args, const std::filesystem::path& exe, std::ostream& out,
        std::ostream& err);

}  // namespace mv::soak
