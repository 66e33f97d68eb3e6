#pragma once
// The scriptable game: the command line of morvolt-headless, its key script,
// and the summary it prints.  No toolkit here; app/headless_main.cpp only
// hands over its arguments.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mv::runner {

struct Options {
  std::optional<Long> seed;
  // --new CLASS,RACE,NAME with its choices.
  bool newGame = false;
  int charClass = 0;
  int race = 0;
  std::string name;
  int gender = 0;
  int weapon = 1;
  int missile = 1;
  // --load NAME.
  std::optional<std::string> load;
  // --replay NAME: the recording "Demo/NAME.uho" watched; the script holds
  // the viewer's keys (Space starts it).
  std::optional<std::string> replay;
  // --record: the start screen's "Записать демку" ticked for --new or --load.
  bool record = false;
  std::optional<std::string> dump;
  bool digest = false;
  // --quests: the story's state printed before the digest.
  bool quests = false;
  std::string script;
  std::optional<std::string> folder;
};

// One line of the key script: a key code in the settings file's notation
// (virtual key + 500 Shift + 1000 Ctrl + 2000 Alt), the window's close,
// `type TEXT` (the focused text box's text becomes TEXT, as typing; a later
// 13 is its Enter) or `pick N` (keyword N, from 1, of the shown answer list
// clicked; nothing when no list is shown or it has fewer).
struct ScriptStep {
  bool close = false;
  int code = 0;
  std::optional<std::string> type;
  int pick = 0;  // from 1; 0 for the other steps
};

// The usage line printed after every bad argument.
extern const char* const kUsage;

// Reads the arguments after the program's name.  Empty when they are good;
// otherwise the Russian message naming the bad argument.
std::string ParseArgs(const std::vector<std::string>& args, Options& out);

// Reads the whole script; `path` names it in the messages.  Empty when every
// line is good, else the message for the first bad line.
std::string ParseScript(const std::string& path, std::istream& in, std::vector<ScriptStep>& out);

// 64-bit FNV-1a.
std::uint64_t Fnv1a64(std::string_view bytes);
// The digest as the summary prints it: 16 lowercase hex digits.
std::string DigestText(std::uint64_t h);

// Runs morvolt-headless: `exe` is the program's path (for the default game
// folder and Data.mrv).  Returns the exit status: 0 the script was played, 1
// the game did not start, 2 bad arguments or script.
int Run(const std::vector<std::string>& args, const std::filesystem::path& exe, std::ostream& out,
        std::ostream& err);

}  // namespace mv::runner
