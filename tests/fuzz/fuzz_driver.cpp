// Our own fuzz driver: inputs made from the checked-in fixtures by a seeded
// mutator, one target function per program.  Input i of a run uses seed
// base + i, so `--seed S --runs 1` makes the same input again; an input that
// crashes, trips a sanitizer, fails a check or runs past the time limit is
// written out as fuzz-<program>-<seed>.bin.
//
//   fuzz_x [--seconds S] [--runs N] [--seed B] [--limit T] [--out DIR] FIXTURE...
//   fuzz_x --replay FILE
#include "fuzz/fuzz_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// What a signal handler needs, ready before the input runs.
std::string g_input;
char g_outPath[4096] = {};

void WriteOutInput() {
  const int fd = ::open(g_outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < g_input.size()) {
    const ssize_t n = ::write(fd, g_input.data() + done, g_input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const char note[] = "fuzz: the failing input was written to ";
  [[maybe_unused]] ssize_t w = ::write(2, note, sizeof note - 1);
  w = ::write(2, g_outPath, std::strlen(g_outPath));
  w = ::write(2, "\n", 1);
}

extern "C" void OnFatalSignal(int sig) {
  if (sig == SIGALRM) {
    const char note[] = "fuzz: an input ran past the time limit\n";
    [[maybe_unused]] ssize_t w = ::write(2, note, sizeof note - 1);
  }
  WriteOutInput();
  ::signal(sig == SIGALRM ? SIGABRT : sig, SIG_DFL);
  ::raise(sig == SIGALRM ? SIGABRT : sig);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void OnSanitizerDeath() { WriteOutInput(); }
#endif

// The values a loader's bounds and sentinels turn on.
constexpr std::array<std::int16_t, 6> kIntegers = {0, -1, 32767, -2, -11, -13};
constexpr std::array<std::uint8_t, 6> kBytes = {0, 0xFF, 0x7F, 0x80, 1, 0x98};

std::string Mutate(std::mt19937_64& rng, const std::vector<std::string>& fixtures) {
  auto below = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(rng() % n); };
  std::string s = fixtures[below(fixtures.size())];
  const int steps = 1 + static_cast<int>(below(4));
  for (int k = 0; k < steps && !s.empty(); ++k) {
    const std::size_t at = below(s.size());
    switch (below(8)) {
      case 0:  // a bit flip
        s[at] = static_cast<char>(s[at] ^ (1 << below(8)));
        break;
      case 1:  // a byte that means something
        s[at] = static_cast<char>(kBytes[below(kBytes.size())]);
        break;
      case 2:
      case 3: {  // an Integer that means something, little-endian
        const auto v = static_cast<std::uint16_t>(kIntegers[below(kIntegers.size())]);
        s[at] = static_cast<char>(v & 0xFF);
        if (at + 1 < s.size()) s[at + 1] = static_cast<char>(v >> 8);
        break;
      }
      case 4:  // a cut
        s.resize(at);
        break;
      case 5: {  // a chunk copied over another place
        const std::size_t from = below(s.size());
        const std::size_t n = 1 + below(std::min<std::size_t>(64, s.size() - std::max(from, at)));
        s.replace(at, n, s.substr(from, n));
        break;
      }
      case 6: {  // a chunk put in or taken out
        const std::size_t n = 1 + below(std::min<std::size_t>(64, s.size() - at));
        if (below(2) == 0)
          s.erase(at, n);
        else
          s.insert(at, s.substr(below(s.size() - n + 1), n));
        break;
      }
      default: {  // a splice with another fixture
        const std::string& o = fixtures[below(fixtures.size())];
        const std::size_t from = below(o.size() + 1);
        s = s.substr(0, at) + o.substr(from);
        break;
      }
    }
  }
  return s;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Run(const std::string& input) {
  g_input = input;
  return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(g_input.data()), g_input.size());
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  double seconds = 3;
  long runs = -1;
  std::uint64_t base = 1;
  unsigned limit = 20;
  std::string out = ".";
  std::string replay;
  std::vector<std::string> fixtures;
  std::string program = argv[0];
  program = program.substr(program.find_last_of('/') + 1);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << program << ": " << a << " wants a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--seconds")
      seconds = std::stod(next());
    else if (a == "--runs")
      runs = std::stol(next());
    else if (a == "--seed")
      base = std::stoull(next());
    else if (a == "--limit")
      limit = static_cast<unsigned>(std::stoul(next()));
    else if (a == "--out")
      out = next();
    else if (a == "--replay")
      replay = next();
    else {
      std::string bytes;
      if (!ReadFile(a, bytes) || bytes.empty()) {
        std::cerr << program << ": cannot read fixture " << a << "\n";
        return 2;
      }
      fixtures.push_back(std::move(bytes));
    }
  }
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGALRM}) ::signal(sig, OnFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(OnSanitizerDeath);
#endif

  if (!replay.empty()) {
    std::snprintf(g_outPath, sizeof g_outPath, "%s/fuzz-%s-replay.bin", out.c_str(), program.c_str());
    std::string bytes;
    if (!ReadFile(replay, bytes)) {
      std::cerr << program << ": cannot read " << replay << "\n";
      return 2;
    }
    Run(bytes);
    std::cout << program << ": " << replay << " passed\n";
    return 0;
  }
  if (fixtures.empty()) {
    std::cerr << program << ": no fixtures given\n";
    return 2;
  }
  // The fixtures themselves first: each must pass as it is.
  std::snprintf(g_outPath, sizeof g_outPath, "%s/fuzz-%s-fixture.bin", out.c_str(), program.c_str());
  for (const std::string& f : fixtures) Run(f);

  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (std::uint64_t seed = base;; ++seed) {
    if (runs >= 0 && done >= runs) break;
    if (runs < 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds) break;
    std::mt19937_64 rng(seed);
    const std::string input = Mutate(rng, fixtures);
    std::snprintf(g_outPath, sizeof g_outPath, "%s/fuzz-%s-%llu.bin", out.c_str(), program.c_str(),
                  static_cast<unsigned long long>(seed));
    ::alarm(limit);
    Run(input);
    ::alarm(0);
    ++done;
  }
  std::cout << program << ": " << done << " inputs from seed " << base << ", no fault\n";
  return 0;
}
