// One turn of the world with a full level of monsters: the player of speed
// 100 in the middle of a 100 x 100 map passes 1000 time units (one chunk of
// ten ticks) while 120 monsters of three factions, hostile to each other and
// to the player, take their turns.  The field of view and the view are
// recomputed on the headless front end, without a message field.
//
//   turn_bench [MAPS_FOLDER] [--benchmark_... options]
//
// Map files as for geometry_bench; only the 100 x 100 maps are used.  The
// content is the built Data.mrv, unpacked into a temporary game folder.
// Set-up, from a fixed seed: 120 monsters of kinds drawn evenly from all 108
// on free floor cells, each told to wander.  Before each turn, untimed, the
// freed slots are filled the same way at least 10 cells from the player and
// the player's hit points are restored.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/spawn.h"
#include "platform/headless/headless_frontend.h"
#include "world/map.h"

#include "allocation_count.h"
#include "bench_main.h"
#include "support/test_game.h"


namespace mv {
namespace {

constexpr int kMonsters = 120;
constexpr std::array<Byte, 3> kFactions{4, 5, 6};
constexpr Integer kRefillDistance = 10;
constexpr Integer kPlayerSpeed = 100;
constexpr Integer kPlayerPerception = 32;  // a sight radius of 8
constexpr Integer kPlayerHP = 1000;
constexpr std::uint32_t kSeed = 20240601;

using mv::bench::Allocations;

struct BenchMap {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
};

bool ReadMap(const std::filesystem::path& file, BenchMap& m) {
  std::ifstream in(file);
  if (!(in >> m.width >> m.height) || m.width < 1 || m.height < 1 || m.width > 256 || m.height > 256) return false;
  std::string line;
  std::getline(in, line);
  for (int y = 0; y < m.height; ++y) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(static_cast<std::size_t>(m.width), '#');
    m.rows.push_back(line);
  }
  m.name = file.stem().string();
  return true;
}

// The game of one benchmark: the content, the level and the monsters.
class TurnWorld {
 public:
  TurnWorld() : game_(std::make_unique<Game>(fe_, GameFolder(dir_.path()))), r_(kSeed) {}

  bool Load(const std::string& archive, std::string& problem) {
    Game& g = *game_;
    if (!UnpackDataArchive(g, archive) || !ReadMaterials(g) || !OpenAffixes(g) || !LoadItemKinds(g) ||
        !ReadRelations(g)) {
      problem = "the content of " + archive + " does not load";
      return false;
    }
    DrawAppearances(g);
    if (!LoadMonsterTables(g)) {
      problem = "the monster tables of " + archive + " do not load";
      return false;
    }
    if (!fe_.Boxes().empty()) {
      problem = fe_.Boxes().front().text;
      return false;
    }
    return true;
  }

  void Build(const BenchMap& m) {
    Game& g = *game_;
    WorldState& w = g.world;
    w.ResetGrid(static_cast<Byte>(m.width - 1), static_cast<Byte>(m.height - 1), kTerrainStoneFloor);
    w.CurBranch = 2;
    w.CurDepth = 1;
    w.MonsterLevel = 3;
    w.FarLevelChance = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        if (m.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
          w.Cell(x, y).Terrain = kTerrainStoneWall;
        else
          floors_.push_back(Point{static_cast<Integer>(x), static_cast<Integer>(y)});
      }
    RebuildMoveGrids(w);
    auto& rel = g.content.RelationTable;
    for (Byte a : kFactions) {
      for (Byte b : kFactions) rel[a][b] = a == b ? 4 : 1;
      rel[a][1] = 1;
      rel[1][a] = 1;
    }
    // The player on the floor cell nearest the middle.
    PlayerData& p = g.player;
    p.Speed(kPlayerSpeed);
    p.Atr(kAtrPE, 2, static_cast<Integer>(kPlayerPerception - p.Atr(kAtrPE, 2)));
    p.HPMax(static_cast<Integer>(kPlayerHP - p.HPMax()));
    const Point mid{static_cast<Integer>(m.width / 2), static_cast<Integer>(m.height / 2)};
    const Point at = *std::min_element(floors_.begin(), floors_.end(), [&](const Point& a, const Point& b) {
      return std::max(std::abs(a.X - mid.X), std::abs(a.Y - mid.Y)) < std::max(std::abs(b.X - mid.X), std::abs(b.Y - mid.Y));
    });
    p.Place(at.X, at.Y);
    g.combat.AfterMonsterAction = [this](const Monster&) { ++actions_; };
    Refill(0);
  }

  // Fills every free slot: a kind drawn evenly, a free floor cell at least
  // minDistance from the player (bounded draws), a faction in turn.
  void Refill(Integer minDistance) {
    Game& g = *game_;
    const PlayerData& p = g.player;
    std::uniform_int_distribution<int> kind(1, kMonsterKindCount);
    std::uniform_int_distribution<std::size_t> cell(0, floors_.size() - 1);
    for (int attempt = 0; attempt < 100000 && g.world.MonsterCount < kMonsters; ++attempt) {
      const Point c = floors_[cell(r_)];
      if (g.world.Cell(c.X, c.Y).Occupant != 0) continue;
      if (std::max(std::abs(c.X - p.X), std::abs(c.Y - p.Y)) < minDistance) continue;
      const Byte faction = kFactions[static_cast<std::size_t>(next_++ % kFactions.size())];
      const Integer s = PlaceMonster(g, static_cast<Byte>(c.X), static_cast<Byte>(c.Y), static_cast<Integer>(kind(r_)), faction);
      if (s > 0) g.combat.MonsterSlots[static_cast<std::size_t>(s)].SetAI(1, AIOValue{Integer{-1}});
    }
    PlayerData& pl = g.player;
    pl.HP(static_cast<Integer>(pl.HPMax() - pl.HP()));
    // A player killed within one turn plays on: the turns measured stay full ones.
    if (g.core.InputState == kInputGameOver) g.core.InputState = kInputIdle;
  }

  Game& game() { return *game_; }
  std::uint64_t actions_ = 0;

 private:
  test::TempDir dir_;
  headless::Frontend fe_;
  std::unique_ptr<Game> game_;
  std::mt19937 r_;
  std::vector<Point> floors_;
  unsigned next_ = 0;
};

std::string g_archive = MORVOLT_DATA_ARCHIVE;

void TurnBench(benchmark::State& state, const BenchMap& m) {
  TurnWorld world;
  std::string problem;
  if (!world.Load(g_archive, problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  world.Build(m);
  Game& g = world.game();
  std::uint64_t allocs = 0;
  const std::uint64_t strikes0 = g.combat.StrikesMade;
  const std::uint64_t actions0 = world.actions_;
  const auto draws0 = g.ui.DrawCount;
  for (auto _ : state) {
    state.PauseTiming();
    world.Refill(kRefillDistance);
    state.ResumeTiming();
    const std::uint64_t a0 = Allocations();
    PassTime(g, 1000);
    allocs += Allocations() - a0;
  }
  const auto perTurn = [&](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
#ifdef MORVOLT_COUNTS_ALLOCATIONS
  state.counters["allocs/turn"] = perTurn(static_cast<double>(allocs));
#endif
  state.counters["actions/turn"] = perTurn(static_cast<double>(world.actions_ - actions0));
  state.counters["strikes/turn"] = perTurn(static_cast<double>(g.combat.StrikesMade - strikes0));
  state.counters["draws/turn"] = perTurn(static_cast<double>(g.ui.DrawCount - draws0));
  state.counters["monsters"] = g.world.MonsterCount;
}

}  // namespace
}  // namespace mv

int main(int argc, char** argv) {
  mv::bench::BenchArgs args = mv::bench::ReadBenchArgs(argc, argv, MORVOLT_SOURCE_DIR "/../shared/bench/maps");
  const auto& folder = args.folder;
  const auto& files = args.files;

  static std::vector<mv::BenchMap> maps;  // outlive the registered benchmarks
  for (const auto& f : files) {
    mv::BenchMap m;
    if (!mv::ReadMap(f, m)) {
      std::fprintf(stderr, "turn_bench: cannot read %s\n", f.string().c_str());
      return 2;
    }
    if (m.width == 100 && m.height == 100) maps.push_back(std::move(m));
  }
  if (maps.empty()) {
    std::fprintf(stderr, "turn_bench: no 100 x 100 .map files in %s\n", folder.string().c_str());
    return 2;
  }
  for (const auto& m : maps)
    benchmark::RegisterBenchmark(("BM_Turn/" + m.name).c_str(), mv::TurnBench, m)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5);

  return mv::bench::RunBenchmarks(args.rest);
}
