// Watching a recorded game, headless, on the virtual clock.  At its start the
// program records a game itself: a fixture save of two furnished dungeon
// levels with their monsters, loaded with the recording on, and a seeded
// player's keys (moves, bumps, blows, searches, doors, kicks, rests, shots,
// answers) until the recording holds enough records.  Each iteration
// replays it from a fresh copy of its folder; a replay that ends anywhere
// but where the recorded game did fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_main.h"
#include "core/game.h"
#include "support/replay_corpus.h"
#include "support/test_game.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

const std::string kName = "Скамья";
constexpr std::size_t kWantedRecords = 10000;
constexpr int kKeys = 17000;
constexpr std::uint32_t kFirstSeed = 20261219;
constexpr int kSeedsTried = 4;

struct Recording {
  fs::path folder;     // the recorded game's folder, recording and save copy
  std::string image;   // the game after its last key
  std::size_t records = 0;
};

test::TempDir* g_dir = nullptr;
Recording g_recording;
bool g_failed = false;

// Records one game from `seed`; false, with the reason, when it could not be
// made or ended too soon.
bool Record(std::uint32_t seed, Recording& out, std::string& why) {
  const fs::path folder = g_dir->path() / ("recorded-" + std::to_string(seed));
  test::FixtureLook look;
  look.health = 30000;  // long enough to write its records
  look.neverHungry = true;
  if (!test::MakeFixtureSave(folder, kName, seed, look, why)) return false;
  test::ProgramRun run(folder, static_cast<Long>(seed));
  Game& g = run.g();
  if (!run.LoadGame(kName, true)) {
    why = "the fixture save did not load: " + run.LastBox();
    return false;
  }
  test::Temper t;
  t.keys = kKeys;
  t.mayEnd = false;
  // Now and then down the stairs and back: a level change writes and reads
  // level files, which would otherwise be most of the measure.
  t.seeking = 3;
  test::SeededPlayer player(run, seed, t);
  player.Play();
  out.folder = folder;
  out.image = test::ReplayDigestImage(g);
  out.records = test::RecordCodes(g.core.DemoChannel).size();
  if (out.records < kWantedRecords || g.ui.Unloaded) {
    why = "only " + std::to_string(out.records) + " records" +
          (g.core.InputState == kInputGameOver ? " (the game is over)" : "");
    return false;
  }
  return true;
}

void ReplayBench(benchmark::State& state) {
  std::size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path copy = g_dir->path() / ("watch-" + std::to_string(n++));
    test::CopyFolder(g_recording.folder, copy);
    {
      test::ProgramRun watch(copy, 1);
      watch.Unhurried();
      if (!watch.Watch(kName)) {
        state.SkipWithError(("the recording does not open: " + watch.LastBox()).c_str());
        g_failed = true;
        break;
      }
      watch.fe.PushKey(test::corpus_keys::kSpace);
      state.ResumeTiming();
      watch.Pump();
      state.PauseTiming();
      if (watch.g().core.DemoMode != 3 || test::ReplayDigestImage(watch.g()) != g_recording.image) {
        state.SkipWithError("the replay ended elsewhere than the recorded game");
        g_failed = true;
        break;
      }
    }
    fs::remove_all(copy);
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(g_recording.records);
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(g_recording.records) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

}  // namespace
}  // namespace mv

int main(int argc, char** argv) {
  std::vector<char*> rest(argv, argv + argc);
  mv::test::TempDir dir;
  mv::g_dir = &dir;
  std::string why;
  bool made = false;
  for (int i = 0; i < mv::kSeedsTried && !made; ++i) {
    made = mv::Record(mv::kFirstSeed + static_cast<std::uint32_t>(i), mv::g_recording, why);
    if (!made) std::fprintf(stderr, "replay_bench: seed %d: %s\n", i, why.c_str());
  }
  if (!made) return 2;
  std::fprintf(stderr, "replay_bench: %zu records\n", mv::g_recording.records);
  benchmark::RegisterBenchmark("BM_Replay", mv::ReplayBench)->Unit(benchmark::kMillisecond)->UseRealTime();
  const int rc = mv::bench::RunBenchmarks(rest);
  return rc != 0 ? rc : (mv::g_failed ? 1 : 0);
}
