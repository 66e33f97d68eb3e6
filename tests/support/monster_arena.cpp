// The monster arena as a program: runs the fights of a range of seeds, each
// twice, and prints the first failing seed with its action, then what the
// fights covered.
//
//   monster_arena [--seeds N] [--from S] [--maps FOLDER] [--data Data.mrv] [--log] [--digests]
//
// --digests prints each seed's state digest and a hash of its log, so two
// builds can be compared fight by fight.  --log prints the message log of the first failing fight (or of the first
// fight when all pass).  Exit status 0 when every check held, 1 otherwise.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <functional>
#include <string>

#include "support/arena.h"

namespace {

bool Number(const char* s, unsigned long& out) {
  char* end = nullptr;
  out = std::strtoul(s, &end, 10);
  return end != s && *end == '\0';
}

int Usage() {
  std::fprintf(stderr, "usage: monster_arena [--seeds N] [--from S] [--maps FOLDER] [--data Data.mrv] [--log] [--digests]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long seeds = 64;
  unsigned long from = 1;
  std::string maps = MORVOLT_ARENA_MAPS;
  std::string data = MORVOLT_DATA_ARCHIVE;
  bool showLog = false;
  bool showDigests = false;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    const bool more = a + 1 < argc;
    if (arg == "--seeds" && more) {
      if (!Number(argv[++a], seeds) || seeds == 0 || seeds > 100000) return Usage();
    } else if (arg == "--from" && more) {
      if (!Number(argv[++a], from) || from > 0xFFFF0000ul) return Usage();
    } else if (arg == "--maps" && more) {
      maps = argv[++a];
    } else if (arg == "--data" && more) {
      data = argv[++a];
    } else if (arg == "--log") {
      showLog = true;
    } else if (arg == "--digests") {
      showDigests = true;
    } else {
      return Usage();
    }
  }

  std::vector<std::string> problems;
  const auto arenaMaps = mv::arena::LoadArenaMaps(maps, &problems);
  for (const auto& p : problems) std::fprintf(stderr, "monster_arena: %s\n", p.c_str());
  if (arenaMaps.empty()) {
    std::fprintf(stderr, "monster_arena: no arena maps in %s\n", maps.c_str());
    return 2;
  }

  mv::arena::Coverage total;
  long failed = 0;
  bool printedFirst = false;
  std::string firstLog;
  for (unsigned long s = from; s < from + seeds; ++s) {
    const auto seed = static_cast<std::uint32_t>(s);
    const mv::arena::FightResult a = mv::arena::RunFight(data, arenaMaps, seed);
    std::string problem = a.failure;
    if (a.ok()) {
      const mv::arena::FightResult b = mv::arena::RunFight(data, arenaMaps, seed);
      if (b.log != a.log || b.digest != a.digest)
        problem = "сид " + std::to_string(seed) + ": второй прогон дал другой " + (b.log != a.log ? "журнал" : "итог состояния");
    }
    if (!a.loaded && !problem.empty()) {
      std::printf("Сид %u: %s\n", seed, problem.c_str());
      return 1;
    }
    total.Merge(a.coverage);
    if (firstLog.empty() && (showLog && (!problem.empty() || s == from))) firstLog = a.log;
    if (!problem.empty()) {
      ++failed;
      if (!printedFirst) {
        std::printf("Первый провал: %s\n", problem.c_str());
        printedFirst = true;
        if (showLog) firstLog = a.log;
      }
    }
    std::printf("сид %-6u %-13s групп %zu, игрок %d: %3d ходов, %s%s\n", seed, a.setup.map.c_str(), a.setup.kinds.size(),
                a.setup.playerMode, a.turns, a.ending.c_str(), problem.empty() ? "" : "  ПРОВАЛ");
    if (showDigests)
      std::printf("  итог %016" PRIx64 ", журнал %016zx, %zu байт\n", a.digest, std::hash<std::string>{}(a.log), a.log.size());
  }
  std::printf("\nСидов %lu, провалено %ld\n%s", seeds, failed, mv::arena::CoverageTable(total).c_str());
  if (showLog) std::cout << "\nЖурнал:\n" << firstLog;
  return failed == 0 ? 0 : 1;
}
