// Building a level never visited: one benchmark per kind of level, each
// iteration a GenLevel at the next of 64 fixed seeds, on the content of the
// built archive with the room pieces loaded as a game start loads them.  The
// game's state is put back as it was after the start before each level,
// outside the timing.
//
//   levelgen_bench [--benchmark_... options]
//   levelgen_bench --picture KIND|all [SEED]   one level as text, one character a cell
//
// The deep dungeon's kinds are its style sets: their seeds are the first 64
// whose first draw picks that set.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/new_character.h"
#include "core/start_kit.h"
#include "platform/headless/headless_frontend.h"
#include "world/map.h"
#include "world/prefabs.h"
#include "world/transitions.h"

#include "bench_main.h"
#include "support/test_game.h"

namespace mv {
namespace {

// Also the cap on seeds gathered for one kind; main runs twice this many iterations, so it sets
// the length of every benchmark too.
constexpr int kSeeds = 64;
constexpr Long kFirstSeed = 1;
// Fixed, and apart from the level seeds, so that the draws made for the character start the same
// way in every run.
constexpr Long kCharacterSeed = 20261219;

// One row of the benchmark table. `branch` and `depth` are what GenLevel is asked for; `from`
// packs the level being left as branch * 100 + depth, which Reset takes apart again. 1005 is
// branch 10, depth 5, and 199 is branch 1, depth 99, the WorldMap row.
struct LevelKind {
  const char* name;
  Integer branch;
  Integer depth;
  Integer wallStyle;  // the deep dungeon's style set by its first wall style; 0 any
  Integer from;       // the level being left while it is built
};

// The names become the benchmark names and the KIND accepted by --picture, so they must stay
// distinct. A row with a nonzero wallStyle needs a value SeedFits can produce (1, 7, 10 or 41), or
// no seed will ever fit it.
constexpr LevelKind kKinds[] = {
    {"Village", 1, 1, 0, 199},        {"GoblinCamp", 1, 2, 0, 199},    {"Town", 1, 3, 0, 199},
    {"WorldMap", 1, 99, 0, 0},        {"StoneDungeon1", 2, 1, 0, 101}, {"StoneDungeon2", 2, 2, 0, 201},
    {"StoneDungeon3", 2, 3, 0, 202},  {"StoneBottom", 2, 4, 0, 203},   {"EarthCave1", 3, 1, 0, 199},
    {"EarthCave2", 3, 2, 0, 301},     {"Lair", 3, 3, 0, 302},          {"DeepStone", 9, 1, 1, 199},
    {"DeepMarble", 9, 5, 7, 904},     {"DeepRock", 9, 12, 10, 911},    {"DeepWater", 9, 99, 41, 998},
    {"Desert", 4, 1, 0, 199},         {"TombRooms2", 4, 2, 0, 401},    {"Crypt", 4, 3, 0, 402},
    {"TombRooms4", 4, 4, 0, 403},     {"DeepCrypt", 4, 5, 0, 404},     {"Canyon11", 4, 11, 0, 199},
    {"Canyon12", 4, 12, 0, 411},      {"Canyon13", 4, 13, 0, 412},     {"Forest1", 7, 1, 0, 199},
    {"Forest2", 7, 2, 0, 701},        {"Forest3", 7, 3, 0, 702},       {"ThicketCave", 7, 4, 0, 703},
    {"Bog", 6, 1, 0, 199},            {"SwampDungeon2", 6, 2, 0, 601}, {"SwampDungeon4", 6, 4, 0, 603},
    {"Ruins", 6, 5, 0, 604},          {"MazeHouse", 8, 1, 0, 199},     {"Cellar2", 8, 2, 0, 801},
    {"Cellar3", 8, 3, 0, 802},        {"Road1", 10, 1, 0, 199},        {"Road6", 10, 6, 0, 1005},
    {"PassRooms3", 10, 3, 0, 1002},   {"PassRooms4", 10, 4, 0, 1003},  {"PassRooms5", 10, 5, 0, 1004},
};

// A game just started: the content, the room pieces and a new character.
class StartedGame {
 public:
  StartedGame() : game_(std::make_unique<Game>(fe_, GameFolder(dir_.path()))) {}

  // Call once, before Reset: it takes the snapshot Reset puts back. On false, `problem` holds the
  // reason and no snapshot was taken.
  bool Load(const std::string& archive, std::string& problem) {
    Game& g = *game_;
    // The checks stop at the first failure, so the item kinds are not read after a failed
    // unpacking.
    if (!UnpackDataArchive(g, archive) || !LoadItemKinds(g)) {
      problem = "the content of " + archive + " does not load";
      return false;
    }
    DrawAppearances(g);
    if (!LoadMonsterTables(g) || !InitTables(g) || !LoadLevelGen(g)) {
      problem = fe_.Boxes().empty() ? "the tables or the room pieces do not load" : fe_.Boxes().back().text;
      return false;
    }
    PlayerData& p = g.player;
    p.Name = "Замер";
    p.Class = 1;
    p.Race = 1;
    g.settings.WeaponChoice = 1;
    g.settings.MissileChoice = 1;
    // Seeded just before the character is made, so the draws made while loading do not shift those
    // of the character and the kit.
    g.rng.Seed(kCharacterSeed);
    CreateCharacter(g);
    GiveStartKit(g);
    // Taken last, after the character and the kit, so the snapshot includes whatever they changed
    // in the core state.
    core_ = g.core;
    const WorldState& w = g.world;
    densities_ = {w.MonsterDensity, w.ItemDensity, w.TrapDensity, w.CacheDensity};
    doorTrapChance_ = w.DoorTrapChance;
    return true;
  }

  // The state after the start, as the level `from` is left, and the seed.
  void Reset(const LevelKind& k, Long seed) {
    // Without this a level would start from what the one before it left behind, and its result
    // would depend on the order of the runs. The seed is set last, so GenLevel starts at the first
    // draw of that seed.
    Game& g = *game_;
    g.core = core_;
    WorldState& w = g.world;
    w.MonsterDensity = densities_[0];
    w.ItemDensity = densities_[1];
    w.TrapDensity = densities_[2];
    w.CacheDensity = densities_[3];
    w.DoorTrapChance = doorTrapChance_;
    w.CurBranch = static_cast<Byte>(k.from / 100);
    w.CurDepth = static_cast<Byte>(k.from % 100);
    g.rng.Seed(seed);
  }

  // The deep dungeon's first draw picks its style set.
  bool SeedFits(const LevelKind& k, Long seed) {
    // Kinds outside the deep dungeon take any seed, and the generator is left untouched.
    if (k.wallStyle == 0) return true;
    Game& g = *game_;
    g.rng.Seed(seed);
    // The cast cuts the draw to 0..18, and the ranges give the sets 11, 3, 3 and 2 chances in 19.
    // A draw of 0.75 gives 14.25, cut to 14, so wall style 10. The split has to match the one the
    // level builder makes, or the kinds would be measured under the wrong names. The test uses up
    // a draw, so Reset must seed again before the level is built.
    const int s = static_cast<int>(g.rng.Rnd() * 19.0f);
    const Integer wall = s <= 10 ? 1 : s <= 13 ? 7 : s <= 16 ? 10 : 41;
    return wall == k.wallStyle;
  }

  std::vector<Long> Seeds(const LevelKind& k) {
    std::vector<Long> out;
    // Tries seeds 1 to 6400 at most, so the search ends even for a style no seed gives; the list
    // may then be short or empty. Kinds with wallStyle 0 get 1 to 64. The rarest set, 2 in 19,
    // needs about 608 tries for its 64 seeds.
    for (Long s = kFirstSeed; out.size() < static_cast<std::size_t>(kSeeds) && s < kFirstSeed + 100 * kSeeds; ++s)
      if (SeedFits(k, s)) out.push_back(s);
    return out;
  }

  Game& game() { return *game_; }
  const headless::Frontend& frontend() const { return fe_; }

 private:
  // The order matters: the game is built on the folder and the front end, so both are declared
  // before it and outlive it when the members are destroyed in reverse.
  test::TempDir dir_;
  headless::Frontend fe_;
  std::unique_ptr<Game> game_;
  CoreState core_;
  std::array<Integer, 4> densities_{};
  Single doorTrapChance_ = 0.0f;
};

std::string g_archive = MORVOLT_DATA_ARCHIVE;

// Loads one game per run, outside the timed loop, then cycles through the seeds that fit. Only
// GenLevel is timed; the reset and the sums fall between PauseTiming and ResumeTiming.
void LevelGenBench(benchmark::State& state, LevelKind k) {
  StartedGame sg;
  std::string problem;
  if (!sg.Load(g_archive, problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const std::vector<Long> seeds = sg.Seeds(k);
  if (seeds.empty()) {
    state.SkipWithError("no seed gives this style set");
    return;
  }
  Game& g = sg.game();
  std::size_t next = 0;
  long refused = 0;
  double cells = 0;
  double monsters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sg.Reset(k, seeds[next]);
    // Wraps round, so a list shorter than 64 is simply repeated more often.
    next = (next + 1) % seeds.size();
    state.ResumeTiming();
    const bool built = GenLevel(g, k.branch, k.depth);
    benchmark::DoNotOptimize(built);
    state.PauseTiming();
    refused += built ? 0 : 1;
    cells += static_cast<double>(g.world.MapCells.size());
    monsters += g.world.MonsterCount;
    state.ResumeTiming();
  }
  // One refusal fails the whole run, since a refused call would pull the average time down.
  if (refused > 0) state.SkipWithError("GenLevel refused to build this kind");
  // The sums are divided by the iteration count, giving the mean cells and monsters per level.
  state.counters["cells"] = benchmark::Counter(cells, benchmark::Counter::kAvgIterations);
  state.counters["monsters"] = benchmark::Counter(monsters, benchmark::Counter::kAvgIterations);
}

// ---- The picture of one level. ----

char CellChar(const Game& g, int x, int y) {
  // The first match wins: occupant, then feature, item pile, and last the ground. A monster
  // standing on stairs therefore hides them.
  const WorldState& w = g.world;
  const MapCell& c = w.Cell(x, y);
  const Integer code = c.Occupant;
  if (code != 0) {
    // Brings the occupant code down to a monster slot: 5, 165 and 325 all give 5, and -15 gives 5
    // as well. Results outside 1..kMonsterSlots, such as 0 from 320, are drawn as a plain monster
    // and never used as an index.
    const int s = code > 160 ? code % 160 : code < -1 ? -code - 10 : code;
    if (code == -1) return '@';
    if (s >= 1 && s <= kMonsterSlots && g.combat.MonsterSlots[static_cast<std::size_t>(s)].UnikTip != 0) return 'U';
    return 'm';
  }
  switch (c.Feature) {
    case -7: return ',';
    case -6: return '?';
    case -5: return 'O';
    case -4: return 'E';
    case -3: return '^';
    case -2: return '$';
    case -1: return 'S';
    case 1: return '+';
    case 2: return '\'';
    case 10:
    case 11:
    case 37: return 'C';
    case 12:
    case 14: return '>';
    case 13:
    case 15: return '<';
    case 32:
    case 33: return '"';
    case 36: return '0';
    default: break;
  }
  if (c.Feature >= 16 && c.Feature <= 22) return '^';
  if (c.Pile != 0) return '*';
  // Features -7 to -1 have all returned in the switch, so none of them reaches this index.
  const Byte solid = w.FeatureTable[c.Feature].Solidity;
  if (solid == 2) return 'T';
  // Tested before the solidity, so water shows as ~ however hard it is to cross.
  if (c.Terrain == 41 || c.Terrain == 42) return '~';
  const Byte ground = w.TerrainTable[c.Terrain].Solidity;
  if (ground >= 3) return '#';
  // Ground of solidity 1 or 2, or a feature whose solidity is neither 0 nor 2.
  if (ground > 0 || solid > 0) return ':';
  return '.';
}

constexpr const char* kLegend =
    "# wall, . open ground, ~ water, : other slow ground, T tree or fence, + closed door, ' open door,\n"
    "S secret door, < stairs up, > stairs down, E edge exit, O entrance, C chest or cache, $ hidden cache,\n"
    "^ trap (hidden ones too), \" plant, , herb bed, ? sign, 0 portal, * items, m monster, U unique.\n";

std::string Picture(const Game& g) {
  const WorldState& w = g.world;
  std::string out;
  // MapMaxY and MapMaxX are the last valid indices, not sizes, hence the <=.
  for (int y = 0; y <= w.MapMaxY; ++y) {
    for (int x = 0; x <= w.MapMaxX; ++x) out += CellChar(g, x, y);
    out += '\n';
  }
  return out;
}

// Returns 2 when the content does not load and 1 for an unknown kind. A level GenLevel refuses is
// reported as not built and does not change the result.
int DrawPictures(const std::string& which, Long seed) {
  StartedGame sg;
  std::string problem;
  if (!sg.Load(g_archive, problem)) {
    std::fprintf(stderr, "levelgen_bench: %s\n", problem.c_str());
    return 2;
  }
  bool any = false;
  std::printf("%s", kLegend);
  for (const LevelKind& k : kKinds) {
    if (which != "all" && which != k.name) continue;
    any = true;
    Long s = seed;
    // Steps forward from the given seed to one that draws this style set, for at most 1000 steps;
    // the seed printed is the one used, not the one asked for.
    if (k.wallStyle != 0) {
      for (int i = 0; i < 1000 && !sg.SeedFits(k, s); ++i) ++s;
    }
    sg.Reset(k, s);
    const bool built = GenLevel(sg.game(), k.branch, k.depth);
    const WorldState& w = sg.game().world;
    std::printf("\n%s (branch %d, depth %d), seed %ld: ", k.name, k.branch, k.depth, static_cast<long>(s));
    if (!built) {
      std::printf("not built\n");
      continue;
    }
    std::printf("%d x %d cells, %d monsters\n%s", w.MapMaxX + 1, w.MapMaxY + 1, w.MonsterCount, Picture(sg.game()).c_str());
  }
  if (!any) {
    std::fprintf(stderr, "levelgen_bench: no kind %s; the kinds:", which.c_str());
    for (const LevelKind& k : kKinds) std::fprintf(stderr, " %s", k.name);
    std::fprintf(stderr, "\n");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace mv

int main(int argc, char** argv) {
  // Needs the flag first and a kind after it; anything else goes on to Google Benchmark. A seed
  // that is not a number reads as 0.
  if (argc >= 3 && std::string(argv[1]) == "--picture") {
    const long seed = argc >= 4 ? std::strtol(argv[3], nullptr, 10) : 1;
    return mv::DrawPictures(argv[2], static_cast<mv::Long>(seed));
  }
  // The fixed iteration count keeps Google Benchmark from choosing its own, so every run of a kind
  // covers the same levels.
  for (const mv::LevelKind& k : mv::kKinds)
    benchmark::RegisterBenchmark((std::string("BM_GenLevel/") + k.name).c_str(), mv::LevelGenBench, k)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2 * mv::kSeeds);  // every seed twice
  // There is no maps folder to take out here, so the arguments are passed on whole.
  std::vector<char*> rest(argv, argv + argc);
  return mv::bench::RunBenchmarks(rest);
}
