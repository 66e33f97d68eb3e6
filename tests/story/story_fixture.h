#pragma once
// The story played as a player would: mv-scenario saves a character at a
// point of the story, morvolt-headless loads it and plays a script of keys
// and answers, and the test reads what the run left behind: the quest words
// and the uniques (`--quests`), the run's Messages.log, the
// high-score table, the character dump and whether the save is still there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/hiscore.h"
#include "effects/talk.h"
#include "platform/text.h"
#include "support/headless_program.h"

namespace mv::test {

// What mv-scenario printed about the save it made.
struct Made : Ran {
  // The key code of the step toward the target ("" when it is not adjacent).
  std::string Toward() const { return Line("Toward"); }
  // The key code of the step toward the foe --foe made ("" when none).
  std::string FoeKey() const {
    const std::string f = Line("Foe");
    const std::size_t sp = f.find(' ');
    return sp == std::string::npos ? "" : f.substr(sp + 1);
  }
};

// One run of morvolt-headless on the save.
struct Played : Ran {
  std::vector<std::string> log;  // Messages.log after the run (each start begins it anew)

  // The `n=v` pairs of a `--quests` summary line.
  std::map<int, int> Pairs(const std::string& key) const {
    std::map<int, int> out;
    std::istringstream in(Line(key));
    for (std::string w; in >> w;) {
      const std::size_t eq = w.find('=');
      if (eq != std::string::npos) out[std::stoi(w.substr(0, eq))] = std::stoi(w.substr(eq + 1));
    }
    return out;
  }
  // Quest word `w` after the run (0 when the summary leaves it out).
  int Quest(int w) const {
    const auto q = Pairs("Quests");
    const auto it = q.find(w);
    return it == q.end() ? 0 : it->second;
  }
  int Unique(int u) const {
    const auto q = Pairs("Uniques");
    const auto it = q.find(u);
    return it == q.end() ? 0 : it->second;
  }
  int InputState() const { return Line("InputState").empty() ? -1 : std::stoi(Line("InputState")); }
  // The money on the summary's Character line (-1 when missing).
  long long Money() const {
    const std::string c = Line("Character");
    const std::size_t at = c.find("money ");
    return at == std::string::npos ? -1 : std::stoll(c.substr(at + 6));
  }
  // Whether the log holds these lines one after another.
  bool Logged(const std::vector<std::string>& lines) const {
    return std::search(log.begin(), log.end(), lines.begin(), lines.end()) != log.end();
  }
  // The same, the first line matched as the end of its log line (a
  // speaker's name and " говорит: " come before it).
  bool LoggedAfterName(const std::vector<std::string>& lines) const {
    if (lines.empty()) return true;
    for (std::size_t i = 0; i + lines.size() <= log.size(); ++i) {
      const std::string& first = log[i];
      if (first.size() < lines[0].size() || first.compare(first.size() - lines[0].size(), lines[0].size(), lines[0]) != 0)
        continue;
      if (std::equal(lines.begin() + 1, lines.end(), log.begin() + static_cast<std::ptrdiff_t>(i) + 1)) return true;
    }
    return false;
  }
  // Whether some line of the log holds `part`.
  bool LoggedPart(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  // Everything a failed expectation should show.
  std::string Show() const {
    std::string s = out + err + "Log:\n";
    for (const std::string& l : log) s += l + "\n";
    return s;
  }
};

struct HiscoreLine {
  int score = 0;
  std::string epitaph;  // UTF-8, the blank padding cut
};

struct StoryFixture : HeadlessProgramFixture {
  // The character every story is played with.
  std::string name = "Тест";

  // Makes the save: mv-scenario with --seed 1 and --new 1,1,name unless the
  // arguments give their own, the game folder last; flights drawn at once.
  Made Make(std::vector<std::string> args) {
    if (std::find(args.begin(), args.end(), "--new") == args.end()) args.insert(args.begin(), {"--new", "1,1," + name});
    if (std::find(args.begin(), args.end(), "--seed") == args.end()) args.insert(args.begin(), {"--seed", "1"});
    args.push_back(Folder().string());
    std::string cmd = "cd '" + dir.path().string() + "' && '" + MORVOLT_SCENARIO + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >made.txt 2>made-err.txt";
    const int status = std::system(cmd.c_str());
    Made m;
    m.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.out = ReadWholeFile(dir.path() / "made.txt");
    m.err = ReadWholeFile(dir.path() / "made-err.txt");
    // A flight's pause would swallow the script's next keys.
    const std::filesystem::path ini = Folder() / "Settings.ini";
    std::string settings = ReadWholeFile(ini);
    if (const std::size_t at = settings.find("FlyDelay="); at != std::string::npos) {
      settings.replace(at, settings.find_first_of("\r\n", at) - at, "FlyDelay=0");
      std::ofstream(ini, std::ios::binary | std::ios::trunc) << settings;
    }
    return m;
  }

  // Loads the save and plays `script` with --quests and --seed 1 (and any
  // further arguments, e.g. --digest); the dump of the game as it stands at
  // the window's close goes to dump.txt.
  Played Play(const std::string& script, std::vector<std::string> extra = {}) {
    Script("script.txt", script);
    std::error_code ec;
    std::filesystem::remove(DumpPath(), ec);
    std::vector<std::string> args = {"--load", name, "--quests", "--dump", DumpPath().string()};
    if (std::find(extra.begin(), extra.end(), "--seed") == extra.end()) args.insert(args.end(), {"--seed", "1"});
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"script.txt", Folder().string()});
    Played p;
    static_cast<Ran&>(p) = Run(args);
    p.log = Log();
    return p;
  }

  // Messages.log, line by line in UTF-8.
  std::vector<std::string> Log() const {
    return CrlfLines(text::FromCp1251(ReadWholeFile(Folder() / "Messages.log")));
  }

  // The high-score table's written records, highest first (empty when the
  // file is missing; a damaged file fails the test).
  std::vector<HiscoreLine> Hiscores() const {
    const std::filesystem::path f = Folder() / kHiscoreFile;
    std::vector<HiscoreLine> out;
    if (!std::filesystem::exists(f)) return out;
    std::string why;
    const auto table = DecodeHiscore(ReadWholeFile(f), why);
    EXPECT_TRUE(table.has_value()) << why;
    if (!table) return out;
    for (const HiscoreRecord& r : *table) {
      if (r.Score == 0 && r.Epitaph.find_first_not_of('\0') == std::string::npos) break;
      std::string e = text::FromCp1251(r.Epitaph);
      e.erase(e.find_last_not_of(std::string(" \0", 2)) + 1);
      out.push_back({r.Score, e});
    }
    return out;
  }

  std::filesystem::path DumpPath() const { return dir.path() / "dump.txt"; }
  // The dump --dump wrote at the close (UTF-8; "" when none was written).
  std::string Dump() const { return text::FromCp1251(ReadWholeFile(DumpPath())); }
  // The dump the game's end writes beside the game ("" when none).
  std::string EndDump() const { return text::FromCp1251(ReadWholeFile(Folder() / (name + ".txt"))); }
  bool SaveExists() const { return std::filesystem::exists(Folder() / "Save" / (name + ".sav")); }

  // A speech's lines as the log holds them: one line a log line, a line
  // broken by CR LF two.
  static std::vector<std::string> LogLines(Speech speech) {
    std::vector<std::string> out;
    for (const SpeechLine& l : speech) {
      std::string t(l.text);
      for (std::size_t at; (at = t.find("\r\n")) != std::string::npos; t.erase(0, at + 2)) out.push_back(t.substr(0, at));
      out.push_back(t);
    }
    return out;
  }

  // Script pieces: the Chat key and the step toward the talker, and the
  // window's close that saves the game for the next run.
  static std::string Chat(const std::string& toward) { return "567\n" + toward + "\n"; }
  // Keys for n more-prompts (a spare one on the map does nothing).
  static std::string Pages(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "32\n";
    return s;
  }
  static constexpr const char* kCloseSaving = "close\n89\n";
};

}  // namespace mv::test
