#include "soak/soak.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <tuple>

#include "content/archive.h"
#include "content/settings.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "support/whole_number.h"

namespace mv::soak {

namespace fs = std::filesystem;

const char* const kUsage =
    "Запуск: morvolt_soak [--seed N] [--turns T] [--keys-per-run K] [--jobs J] [--headless ПРОГРАММА] "
    "[--keep ПАПКА]";

namespace {

bool Number(std::string_view s, long long lo, long long hi, long long& out) {
  return test::WholeNumber(s, lo, hi, out);
}

std::string ReadWhole(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool WriteWhole(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
  f.close();
  return static_cast<bool>(f);
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One Long from the soak's seed, a kind and a run of it.
Long Mix(Long seed, std::size_t kind, long long run) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ static_cast<std::uint32_t>(seed);
  for (std::uint64_t v : {static_cast<std::uint64_t>(kind), static_cast<std::uint64_t>(run)}) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
  }
  return static_cast<Long>(static_cast<std::int32_t>(h & 0x7fffffff));
}

}  // namespace

std::string ParseArgs(const std::vector<std::string>& args, Options& o) {
  o = Options{};
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    static constexpr std::string_view kKnown[] = {"--seed", "--turns", "--keys-per-run", "--jobs", "--headless",
                                                  "--keep"};
    if (std::find(std::begin(kKnown), std::end(kKnown), a) == std::end(kKnown)) {
      return a.rfind("--", 0) == 0 ? "Неизвестный параметр: " + a : "Лишний параметр: " + a;
    }
    if (std::find(seen.begin(), seen.end(), a) != seen.end()) return "Параметр " + a + " указан дважды";
    seen.push_back(a);
    if (i + 1 >= args.size()) return "Параметру " + a + " не хватает значения";
    const std::string& v = args[++i];
    long long n = 0;
    if (a == "--seed") {
      if (!Number(v, INT32_MIN, INT32_MAX, n)) return "Зерно — целое число от -2147483648 до 2147483647: " + v;
      o.seed = static_cast<Long>(n);
    } else if (a == "--turns") {
      if (!Number(v, 1, 100000000, n)) return "Число ходов — от 1 до 100000000: " + v;
      o.turns = n;
    } else if (a == "--keys-per-run") {
      if (!Number(v, 1, 100000, n)) return "Число клавиш за прогон — от 1 до 100000: " + v;
      o.keysPerRun = static_cast<int>(n);
    } else if (a == "--jobs") {
      if (!Number(v, 1, 64, n)) return "Число прогонов сразу — от 1 до 64: " + v;
      o.jobs = static_cast<int>(n);
    } else if (a == "--headless") {
      if (v.empty()) return "Не указана программа: --headless";
      o.headless = v;
    } else {
      if (v.empty()) return "Не указана папка: --keep";
      o.keep = v;
    }
  }
  return {};
}

std::vector<KeyChoice> KeyTable(const std::vector<Integer>& b) {
  std::vector<KeyChoice> t;
  auto binding = [&](std::string_view name) {
    const auto i = KeyBindingIndex(name);
    return i && *i < b.size() ? int{b[*i]} : 0;
  };
  // The directions: about half of all keys, a few of them with Ctrl.
  for (std::string_view d : {"U", "D", "L", "R", "UL", "UR", "DL", "DR"}) {
    t.push_back({binding(d), false, 0, 55});
    t.push_back({binding(d) % 1000 + 1000, false, 0, 8});
  }
  // Every other binding but the two that end a game, which come rarely.
  for (const KeyBindingInfo& k : kKeyBindings) {
    static constexpr std::string_view kDirections[] = {"U", "D", "L", "R", "UL", "UR", "DL", "DR"};
    if (std::find(std::begin(kDirections), std::end(kDirections), k.name) != std::end(kDirections)) continue;
    if (k.name == "Save" || k.name == "Quit") continue;
    t.push_back({binding(k.name), false, 0, 10});
  }
  t.push_back({binding("S") % 500 + 500, false, 0, 10});  // S with Shift
  for (int c = 533; c <= 540; ++c) t.push_back({c, false, 0, 2});
  for (int c = 48; c <= 57; ++c) t.push_back({c, false, 0, 3});
  for (auto [code, w] : {std::pair{89, 12}, {78, 12}, {32, 10}, {13, 14}, {27, 20}, {107, 4}, {109, 4}, {691, 4}})
    t.push_back({code, false, 0, w});
  // The console's lines.
  for (int c = 65; c <= 83; ++c) t.push_back({c, false, 0, 2});
  t.push_back({binding("Save"), false, 1, 3});
  t.push_back({binding("Quit"), false, 1, 3});
  t.push_back({0, true, 0, 2});
  return t;
}

std::vector<std::string> DrawScript(const std::vector<KeyChoice>& table, Long seed, int keys) {
  Rng rng(seed);
  std::uint32_t total = 0;
  for (const KeyChoice& k : table) total += static_cast<std::uint32_t>(k.weight);
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < keys && total > 0) {
    std::uint32_t pick = rng.NextU32() % total;
    const KeyChoice* chosen = &table.front();
    for (const KeyChoice& k : table) {
      if (pick < static_cast<std::uint32_t>(k.weight)) {
        chosen = &k;
        break;
      }
      pick -= static_cast<std::uint32_t>(k.weight);
    }
    lines.push_back(chosen->close ? "close" : std::to_string(chosen->code));
    if (chosen->follow != 0 && static_cast<int>(lines.size()) < keys)
      lines.push_back(rng.NextU32() % 2 == 0 ? "89" : "78");
  }
  return lines;
}

std::string Line(const std::string& out, std::string_view key) {
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);)
    if (l.size() > key.size() && l.compare(0, key.size(), key) == 0 && l[key.size()] == ' ')
      return l.substr(key.size() + 1);
  return "";
}

const std::vector<PlayBox>& PlayBoxes() {
  static const std::vector<PlayBox> boxes = {
      {"Морвольт", "Ты выдержал парализующее действие жезла.", "a paralysing wand resisted by the player"},
  };
  return boxes;
}

std::string Fault(const RunOutput& r) {
  if (r.timedOut) return "не закончился вовремя (убит)";
  // A sanitizer may end the program by a signal: its report says more.
  for (std::string_view report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    if (r.err.find(report) != std::string::npos) return "отчёт санитайзера в stderr: " + std::string(report);
  if (!r.exited) return "завершён сигналом";
  if (r.rc != 0) return "код выхода " + std::to_string(r.rc);
  for (std::string_view bug : {"BUG DETECTED!!!", "ОШИБКА", "Ошибка в демке"})
    if (r.log.find(bug) != std::string::npos) return "в Messages.log: " + std::string(bug);
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("Box ", 0) != 0) continue;
    bool known = false;
    for (const PlayBox& b : PlayBoxes()) {
      const std::string head = "Box " + std::string(b.title) + ": " + std::string(b.textStart);
      known = known || l.rfind(head, 0) == 0;
    }
    if (!known) return "окно не из игры: " + l.substr(4);
  }
  if (Line(r.out, "Digest").empty()) return "нет строки Digest";
  return {};
}

std::string CommandLine(const fs::path& exe, const std::vector<std::string>& args) {
  std::string c = Quote(exe.string());
  for (const std::string& a : args) c += " " + Quote(a);
  return c;
}

RunOutput RunProgram(const fs::path& exe, const std::vector<std::string>& args, const fs::path& folder,
                     const fs::path& outFile, const fs::path& errFile, long long limitMs) {
  RunOutput r;
  std::vector<std::string> all{exe.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outName = outFile.string(), errName = errFile.string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0) _exit(126);
    dup2(o, 1);
    dup2(e, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) {
    r.err = "fork failed";
    return r;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.exited = !r.timedOut && WIFEXITED(status);
  r.rc = r.exited ? WEXITSTATUS(status) : -1;
  r.out = ReadWhole(outFile);
  r.err = ReadWhole(errFile);
  r.log = text::FromCp1251(ReadWhole(folder / "Messages.log"));
  return r;
}

int MakeStartProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto bad = [&](const std::string& why, bool usage) {
    err << why << '\n';
    if (usage) err << kUsage << '\n';
    return 2;
  };
  if (args.size() != 5 || args[0] != "--make-start")
    return bad("Параметру --make-start нужны вид уровня, зерно, файл данных и папка", true);
  const std::vector<Kind>& kinds = Kinds();
  const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == args[1]; });
  if (kind == kinds.end()) return bad("Нет такого вида уровня: " + args[1], true);
  long long seed = 0;
  if (!Number(args[2], INT32_MIN, INT32_MAX, seed))
    return bad("Зерно — целое число от -2147483648 до 2147483647: " + args[2], true);
  std::error_code ec;
  if (!fs::is_regular_file(args[3], ec)) return bad("Нет файла данных Data.mrv: " + args[3], false);
  if (args[4].empty()) return bad("Не указана папка: --make-start", true);
  std::vector<Integer> bindings;
  const std::string why = MakeStart(*kind, static_cast<int>(kind - kinds.begin()), fs::absolute(args[3]),
                                    fs::absolute(args[4]), static_cast<Long>(seed), bindings);
  if (!why.empty()) {
    out << why << std::endl;
    return 1;
  }
  out << "Bindings";
  for (Integer b : bindings) out << ' ' << b;
  out << std::endl;
  return 0;
}

namespace {

// Why a start's maker failed: its own words when it said why, else how it ended.
std::string StartFault(const RunOutput& r) {
  if (r.timedOut) return "не закончился вовремя (убит)";
  for (std::string_view report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    if (r.err.find(report) != std::string::npos) return "отчёт санитайзера в stderr: " + std::string(report);
  if (!r.exited) return "завершён сигналом";
  if (r.rc == 1 && !r.out.empty()) return r.out.substr(0, r.out.find_last_not_of('\n') + 1);
  if (r.rc != 0) return "код выхода " + std::to_string(r.rc);
  return {};
}

// The 33 codes of a maker's "Bindings" line; empty when it has none.
std::vector<Integer> ParseBindings(const std::string& out) {
  std::istringstream in(Line(out, "Bindings"));
  std::vector<Integer> b;
  for (long long v = 0; in >> v;) b.push_back(static_cast<Integer>(v));
  if (b.size() != kKeyBindingCount || !in.eof()) b.clear();
  return b;
}

// A start made under the sanitizers on a busy machine takes seconds; one
// that takes this long hangs.
constexpr long long kStartLimitMs = 300000;

struct KindTotals {
  long long runs = 0, turns = 0, deaths = 0, saves = 0, replays = 0;
  long long next = 0;      // the next run's number
  long long inFlight = 0;  // keys of runs under way
  bool ready = false;      // its start is made
};

struct Soak {
  Options o;
  fs::path headless, work, keep, maker, archive;
  Long seed = 0;
  long long perKind = 0;
  long long limitMs = 0;
  std::vector<std::vector<KeyChoice>> tables;
  std::vector<KindTotals> totals;
  std::mutex m;
  std::condition_variable done;
  long long failed = 0;
  std::ostream* out = nullptr;

  // The work is cut into parts, so that the workers stay busy to the end:
  // a kind's start; a run's own play (with its reload); and, once a tenth
  // run has played clean, its second play and its recording with the
  // watching of it, side by side.
  enum class Part { Start, Play, Twice, Record };
  struct Job {
    std::size_t kind = 0;
    long long run = 0;
    Part part = Part::Play;
  };

  // What a run's parts found; the run is judged when the last one ends.
  struct RunState {
    int partsLeft = 1;
    std::string fault, digest;  // of its own play and reload
    std::string twiceFault, twiceDigest, recordFault;
  };
  std::map<std::pair<std::size_t, long long>, RunState> runs;
  std::deque<Job> records, twices;  // checks of tenth runs whose play ran clean
  std::size_t nextStart = 0;
  std::vector<std::string> startFaults;
  std::vector<bool> startDone;
  std::size_t startsReported = 0;
  long long startFailures = 0;
  long long working = 0;  // parts under way

  // The next part to do: the starts, which open their kinds; then the
  // recordings, the longest parts; then new runs, in turn over the kinds
  // that lack turns; then the second plays.
  std::optional<Job> Next(std::size_t& cursor) {
    const std::size_t n = totals.size();
    if (nextStart < n) return Job{nextStart++, -1, Part::Start};
    if (!records.empty()) {
      const Job j = records.front();
      records.pop_front();
      return j;
    }
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (cursor + k) % n;
      KindTotals& t = totals[i];
      if (t.ready && t.turns + t.inFlight < perKind) {
        cursor = i + 1;
        t.inFlight += o.keysPerRun;
        const Job j{i, t.next++, Part::Play};
        runs[{j.kind, j.run}].partsLeft = 1;
        return j;
      }
    }
    if (!twices.empty()) {
      const Job j = twices.front();
      twices.pop_front();
      return j;
    }
    return std::nullopt;
  }

  static bool Tenth(long long run) { return run % 10 == 0; }

  std::vector<std::string> StartArgs(std::size_t kind, long long run, Long runSeed) const {
    std::vector<std::string> a{"--seed", std::to_string(runSeed)};
    if (Kinds()[kind].worldMap) {
      // Each class and race in turn.
      const long long c = run % 30;
      a.insert(a.end(), {"--new", std::to_string(1 + c % 6) + "," + std::to_string(1 + c / 6) + ",Soak"});
    } else {
      a.insert(a.end(), {"--load", "Soak"});
    }
    return a;
  }

  fs::path StartFolder(std::size_t kind) const { return work / "starts" / Kinds()[kind].name; }
  fs::path RunFolder(const Job& j) const {
    return work / "runs" / (Kinds()[j.kind].name + "-" + std::to_string(j.run));
  }

  // The start of a kind, made by this program run as its maker; why not.
  std::string MakeStartOf(std::size_t k) {
    const Kind& kind = Kinds()[k];
    const fs::path log = work / "makers" / kind.name;
    std::error_code ec;
    fs::create_directories(log, ec);
    const std::vector<std::string> a{"--make-start", kind.name, std::to_string(Mix(seed, k, -1)), archive.string(),
                                     StartFolder(k).string()};
    // A start has a limit of its own: a run's may be set short for a test.
    const RunOutput r = RunProgram(maker, a, StartFolder(k), log / "out", log / "err", kStartLimitMs);
    std::string why = StartFault(r);
    const std::vector<Integer> bindings = ParseBindings(r.out);
    if (why.empty() && bindings.empty()) why = "нет строки Bindings";
    if (why.empty()) tables[k] = KeyTable(bindings);
    return why;
  }

  // A fresh copy of the kind's start in the run's folder.
  fs::path Fresh(const Job& j, const std::string& name) const {
    std::error_code ec;
    const fs::path f = RunFolder(j) / name;
    fs::remove_all(f, ec);
    fs::copy(StartFolder(j.kind), f, fs::copy_options::recursive, ec);
    return f;
  }
  std::vector<std::string> Args(const Job& j, std::vector<std::string> extra, const fs::path& folder) const {
    std::vector<std::string> a = StartArgs(j.kind, j.run, Mix(seed, j.kind, j.run));
    a.insert(a.end(), extra.begin(), extra.end());
    a.insert(a.end(), {"--digest", (RunFolder(j) / "script.txt").string(), folder.string()});
    return a;
  }
  RunOutput RunIn(const Job& j, const std::vector<std::string>& a, const fs::path& folder,
                  const std::string& tag) const {
    const fs::path dir = RunFolder(j);
    return RunProgram(headless, a, folder, dir / (tag + ".out"), dir / (tag + ".err"), limitMs);
  }

  // A run's folder with its script.
  void Prepare(const Job& j) {
    const fs::path dir = RunFolder(j);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::string scriptText;
    for (const std::string& l : DrawScript(tables[j.kind], Mix(seed ^ 0x5a5a5a5a, j.kind, j.run), o.keysPerRun))
      scriptText += l + "\n";
    WriteWhole(dir / "script.txt", scriptText);
    WriteWhole(dir / "empty.txt", "");
  }

  // The run's own play, and the reload of a game it saved.
  struct Played {
    long long turns = 0;
    bool death = false, saved = false;
    std::string fault, digest;
  };
  Played Play(const Job& j) {
    Played res;
    const fs::path game = Fresh(j, "game");
    const RunOutput r = RunIn(j, Args(j, {}, game), game, "run");
    if (std::string f = Fault(r); !f.empty()) {
      res.fault = f;
      return res;
    }
    res.digest = Line(r.out, "Digest");
    long long keys = 0;
    Number(Line(r.out, "Keys"), 0, 1000000, keys);
    res.turns = keys;
    res.death = Line(r.out, "InputState") == "166";
    res.saved = Line(r.out, "Saved") == "1";
    if (res.saved) {
      // The game it saved loads again as it was left.
      const std::vector<std::string> a{"--seed", std::to_string(Mix(seed, j.kind, j.run)), "--load", "Soak",
                                       "--digest", (RunFolder(j) / "empty.txt").string(), game.string()};
      const RunOutput again = RunIn(j, a, game, "reload");
      if (std::string f = Fault(again); !f.empty())
        res.fault = "загрузка сохранённой игры: " + f;
      else if (Line(again.out, "Digest") != res.digest)
        res.fault = "сохранённая игра загрузилась другой: " + Line(again.out, "Digest") + " вместо " + res.digest;
    }
    return res;
  }

  // The same script played again: its fault, else its digest.
  std::pair<std::string, std::string> Twice(const Job& j) {
    const fs::path twice = Fresh(j, "twice");
    const RunOutput t = RunIn(j, Args(j, {}, twice), twice, "twice");
    return {Fault(t), Line(t.out, "Digest")};
  }

  // Recorded, then watched to its end: why they differ.
  std::string Record(const Job& j) {
    const fs::path rec = Fresh(j, "recorded");
    const RunOutput recorded = RunIn(j, Args(j, {"--record"}, rec), rec, "record");
    if (std::string f = Fault(recorded); !f.empty()) return "запись: " + f;
    const fs::path watch = RunFolder(j) / "watch.txt";
    WriteWhole(watch, "32\n");
    const std::vector<std::string> w{"--seed", std::to_string(Mix(seed, j.kind, j.run)), "--replay", "Soak",
                                     "--digest", watch.string(), rec.string()};
    const RunOutput watched = RunIn(j, w, rec, "replay");
    if (std::string f = Fault(watched); !f.empty()) return "просмотр записи: " + f;
    if (Line(watched.out, "Digest") != Line(recorded.out, "Digest"))
      return "просмотр записи кончился другой игрой: " + Line(watched.out, "Digest") + " вместо " +
             Line(recorded.out, "Digest");
    return {};
  }

  // The command that repeats a failed run from its kept copies (the soak's
  // own work folder goes when it ends).
  std::string KeptRepeat(const Job& j) const {
    const Kind& kind = Kinds()[j.kind];
    const fs::path to = keep / (kind.name + "-" + std::to_string(j.run));
    const fs::path game = to / "again";
    std::vector<std::string> a = StartArgs(j.kind, j.run, Mix(seed, j.kind, j.run));
    a.insert(a.end(), {"--digest", (to / "run" / "script.txt").string(), game.string()});
    return "rm -rf " + Quote(game.string()) + " && cp -r " + Quote((to / "start").string()) + " " +
           Quote(game.string()) + " && " + CommandLine(headless, a);
  }

  // Keeps what repeats a failed run.
  void Keep(const Job& j, const std::string& fault, const std::string& repeat, Long runSeed) {
    const Kind& kind = Kinds()[j.kind];
    std::error_code ec;
    const fs::path to = keep / (kind.name + "-" + std::to_string(j.run));
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    fs::copy(RunFolder(j), to / "run", fs::copy_options::recursive, ec);
    fs::copy(StartFolder(j.kind), to / "start", fs::copy_options::recursive, ec);
    std::ostringstream s;
    s << "seed " << runSeed << "\nkind " << kind.name << " " << kind.branch << "," << kind.depth << "\nfault "
      << fault << "\nscript run/script.txt\nstart start\nrepeat " << repeat << "\n";
    WriteWhole(to / "README", s.str());
  }

  // The starts' failures, in the kinds' order, as soon as each is known.
  void ReportStarts() {
    for (; startsReported < startDone.size() && startDone[startsReported]; ++startsReported) {
      if (startFaults[startsReported].empty()) continue;
      *out << "Failed start " << Kinds()[startsReported].name << ": " << startFaults[startsReported] << std::endl;
      ++startFailures;
    }
  }

  // A run whose parts have all ended: its checks in their order, the
  // first that failed being its fault.
  void Judge(const Job& j, RunState& st) {
    std::string fault = st.fault;
    if (fault.empty() && Tenth(j.run)) {
      if (!st.twiceFault.empty())
        fault = "второй прогон: " + st.twiceFault;
      else if (st.twiceDigest != st.digest)
        fault = "второй прогон дал другую игру: " + st.twiceDigest + " вместо " + st.digest;
      else
        fault = st.recordFault;
      if (fault.empty()) ++totals[j.kind].replays;
    }
    std::error_code ec;
    if (fault.empty()) {
      fs::remove_all(RunFolder(j), ec);
      return;
    }
    ++failed;
    const std::string repeat = KeptRepeat(j);
    Keep(j, fault, repeat, Mix(seed, j.kind, j.run));
    const fs::path to = keep / (Kinds()[j.kind].name + "-" + std::to_string(j.run));
    *out << "Failed " << Kinds()[j.kind].name << " run " << j.run << ": " << fault << "\n  " << repeat
         << "\n  kept in " << to << std::endl;
  }

  void Worker(std::size_t& cursor) {
    for (;;) {
      std::optional<Job> job;
      {
        // Parts under way may open more work (a start made, a run that
        // ended early, a tenth run's checks): wait for them.
        std::unique_lock lock(m);
        for (;;) {
          job = Next(cursor);
          if (job || working == 0) break;
          done.wait(lock);
        }
        if (!job) return;
        ++working;
      }
      const Job j = *job;
      std::string fault, digest;
      Played played;
      switch (j.part) {
        case Part::Start:
          fault = MakeStartOf(j.kind);
          break;
        case Part::Play:
          Prepare(j);
          played = Play(j);
          break;
        case Part::Twice:
          std::tie(fault, digest) = Twice(j);
          break;
        case Part::Record:
          fault = Record(j);
          break;
      }
      std::lock_guard lock(m);
      --working;
      done.notify_all();
      if (j.part == Part::Start) {
        startFaults[j.kind] = fault;
        startDone[j.kind] = true;
        KindTotals& t = totals[j.kind];
        if (fault.empty())
          t.ready = true;
        else
          t.turns = perKind;  // nothing to play there
        ReportStarts();
        continue;
      }
      RunState& st = runs[{j.kind, j.run}];
      if (j.part == Part::Play) {
        KindTotals& t = totals[j.kind];
        t.inFlight -= o.keysPerRun;
        ++t.runs;
        // A run that ended at once still counts one turn, so the kind moves on.
        t.turns += std::max<long long>(played.turns, 1);
        t.deaths += played.death ? 1 : 0;
        t.saves += played.saved ? 1 : 0;
        st.fault = played.fault;
        st.digest = played.digest;
        // A tenth run's checks, on the play that ran clean.
        if (Tenth(j.run) && st.fault.empty()) {
          st.partsLeft += 2;
          records.push_back({j.kind, j.run, Part::Record});
          twices.push_back({j.kind, j.run, Part::Twice});
        }
      } else if (j.part == Part::Twice) {
        st.twiceFault = fault;
        st.twiceDigest = digest;
      } else {
        st.recordFault = fault;
      }
      if (--st.partsLeft == 0) {
        Judge(j, st);
        runs.erase({j.kind, j.run});
      }
    }
  }
};

// Where the work folder goes: every run's game writes its files there and
// syncs each to the disk, only for the soak to throw them away; so into
// memory when the system has room there, unless TMPDIR says where.
fs::path WorkRoot() {
  std::error_code ec;
  struct statvfs v {};
  if (std::getenv("TMPDIR") == nullptr && statvfs("/dev/shm", &v) == 0 && access("/dev/shm", W_OK) == 0 &&
      static_cast<unsigned long long>(v.f_bavail) * v.f_frsize >= (1ULL << 30))
    return "/dev/shm";
  return fs::temp_directory_path(ec);
}

int Bad(std::ostream& err, const std::string& why, bool usage) {
  err << why << '\n';
  if (usage) err << kUsage << '\n';
  return 2;
}

}  // namespace

int Run(const std::vector<std::string>& args, const fs::path& exe, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "--make-start") return MakeStartProgram(args, out, err);
  Soak s;
  std::error_code ec;
  if (std::string bad = ParseArgs(args, s.o); !bad.empty()) return Bad(err, bad, true);
  const fs::path self = fs::absolute(exe);
  // The starts' maker is this very program, wherever argv[0] pointed.
  fs::path maker = fs::read_symlink("/proc/self/exe", ec);
  if (ec || maker.empty()) maker = self;
  s.headless = fs::absolute(s.o.headless.value_or(self.parent_path() / "morvolt-headless"));
  if (!fs::is_regular_file(s.headless, ec) || access(s.headless.c_str(), X_OK) != 0)
    return Bad(err, "Нет программы morvolt-headless: " + s.headless.string(), false);
  const fs::path archive = FindDataArchive(s.headless);
  if (!fs::is_regular_file(archive, ec)) return Bad(err, "Нет файла данных Data.mrv: " + archive.string(), false);
  s.keep = fs::absolute(s.o.keep.value_or("soak-kept"));
  if (s.o.keep) {
    fs::create_directories(s.keep, ec);
    if (!fs::is_directory(s.keep, ec)) return Bad(err, "Не удаётся создать папку: " + s.keep.string(), false);
  }
  std::string tmpl = (WorkRoot() / "morvolt_soak.XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return Bad(err, "Не удаётся создать папку: " + tmpl, false);
  s.work = tmpl;
  s.seed = s.o.seed ? *s.o.seed
                    : static_cast<Long>(std::chrono::system_clock::now().time_since_epoch().count() % 2000000000);
  s.out = &out;
  const std::vector<Kind>& kinds = Kinds();
  s.perKind = (s.o.turns + static_cast<long long>(kinds.size()) - 1) / static_cast<long long>(kinds.size());
  // A run's time: a start and its keys under the sanitizers, on a busy machine.
  s.limitMs = 60000 + 200LL * s.o.keysPerRun;
  if (const char* v = std::getenv("MORVOLT_SOAK_RUN_MS")) {
    long long ms = 0;
    if (Number(v, 1, 100000000, ms)) s.limitMs = ms;
  }
  out << "Seed " << s.seed << "\nKinds " << kinds.size() << "\nTurns " << s.o.turns << std::endl;

  // The starting points (one folder each) and the runs on them, up to
  // --jobs parts at once.
  s.maker = maker;
  s.archive = archive;
  s.tables.resize(kinds.size());
  s.totals.resize(kinds.size());
  s.startFaults.resize(kinds.size());
  s.startDone.assign(kinds.size(), false);
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  std::vector<std::size_t> cursors(static_cast<std::size_t>(s.o.jobs));
  for (int j = 0; j < s.o.jobs; ++j) {
    cursors[static_cast<std::size_t>(j)] = static_cast<std::size_t>(j) % kinds.size();
    workers.emplace_back([&s, &cursors, j] { s.Worker(cursors[static_cast<std::size_t>(j)]); });
  }
  for (std::thread& t : workers) t.join();
  const double minutes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / 60.0;

  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const KindTotals& t = s.totals[k];
    out << "Kind " << kinds[k].name << " runs " << t.runs << " turns " << (t.runs > 0 ? t.turns : 0) << " deaths "
        << t.deaths << " saves " << t.saves << " replays " << t.replays << '\n';
  }
  char mins[32];
  std::snprintf(mins, sizeof mins, "%.1f", minutes);
  out << "Minutes " << mins << '\n';
  fs::remove_all(s.work, ec);
  const long long failed = s.failed + s.startFailures;
  if (failed == 0) {
    out << "Clean" << std::endl;
    return 0;
  }
  out << "Failed " << failed << std::endl;
  return 1;
}

}  // namespace mv::soak
