// The map geometry on fixed ground: the field of view, the path search and the
// line of sight on every map of a folder (by default the project's shared
// benchmark maps), one call per iteration.
//
//   geometry_bench [MAPS_FOLDER] [--benchmark_... options]
//
// Map file: "W H", then H lines of W characters, '#' a wall and '.' floor.
// Floors are numbered row by row, x fastest; call i looks from floor
// (i * 7919) mod F, and walks from floor (i * 104729) mod F to floor
// (i * 15485863 + 17) mod F.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/geometry.h"
#include "core/pathfind.h"
#include "world/map.h"

#include "allocation_count.h"
#include "bench_main.h"


namespace mv {
namespace {

constexpr Integer kSightRadius = 8;
constexpr Integer kLineOfSightRadius = 255;  // far enough that every pair walks its line
constexpr Integer kWalkThreshold = 501;

struct BenchMap {
  std::string name;
  Byte maxX = 0;
  Byte maxY = 0;
  std::vector<std::string> rows;
  std::vector<Point> floors;
};

bool ReadMap(const std::filesystem::path& file, BenchMap& m) {
  std::ifstream in(file);
  int w = 0, h = 0;
  if (!(in >> w >> h) || w < 1 || h < 1 || w > 256 || h > 256) return false;
  std::string line;
  std::getline(in, line);
  m.rows.clear();
  for (int y = 0; y < h; ++y) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(static_cast<std::size_t>(w), '#');
    m.rows.push_back(line);
  }
  m.name = file.stem().string();
  m.maxX = static_cast<Byte>(w - 1);
  m.maxY = static_cast<Byte>(h - 1);
  m.floors.clear();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (m.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#')
        m.floors.push_back(Point{static_cast<Integer>(x), static_cast<Integer>(y)});
  return !m.floors.empty();
}

// A freshly loaded level: stone wall (blocks sight, solidity 3) and stone floor.
void LoadLevel(const BenchMap& m, WorldState& w) {
  w.ResetGrid(m.maxX, m.maxY, kTerrainStoneFloor);
  for (int y = 0; y <= m.maxY; ++y)
    for (int x = 0; x <= m.maxX; ++x)
      if (m.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') w.Cell(x, y).Terrain = kTerrainStoneWall;
  RebuildMoveGrids(w);
}

Point Floor(const BenchMap& m, std::uint64_t i) { return m.floors[static_cast<std::size_t>(i % m.floors.size())]; }

class AllocationCount {
 public:
  AllocationCount() : start_(Now()) {}
  void Report(benchmark::State& state) const {
#ifdef MORVOLT_COUNTS_ALLOCATIONS
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(Now() - start_), benchmark::Counter::kAvgIterations);
#else
    (void)state;
#endif
  }

 private:
  static std::uint64_t Now() { return mv::bench::Allocations(); }
  std::uint64_t start_;
};

void UpdateFovBench(benchmark::State& state, const BenchMap& m) {
  WorldState w;
  LoadLevel(m, w);
  std::uint64_t i = 0;
  const AllocationCount allocs;
  for (auto _ : state) {
    const Point p = Floor(m, i++ * 7919u);
    UpdateFOV(w, p.X, p.Y, kSightRadius);
  }
  allocs.Report(state);
  benchmark::DoNotOptimize(w.MapCells.data());
}

void NextPathStepBench(benchmark::State& state, const BenchMap& m) {
  WorldState w;
  LoadLevel(m, w);
  std::uint64_t i = 0;
  std::uint64_t found = 0;
  const AllocationCount allocs;
  for (auto _ : state) {
    const Point from = Floor(m, i * 104729u);
    const Point to = Floor(m, i * 15485863u + 17u);
    ++i;
    const Point step = NextPathStep(w, from.X, from.Y, to.X, to.Y, kWalkThreshold);
    found += step.X != kNoPath.X;
    benchmark::DoNotOptimize(step);
  }
  allocs.Report(state);
  state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void InSightBench(benchmark::State& state, const BenchMap& m) {
  WorldState w;
  LoadLevel(m, w);
  std::uint64_t i = 0;
  const AllocationCount allocs;
  for (auto _ : state) {
    const Point from = Floor(m, i * 104729u);
    const Point to = Floor(m, i * 15485863u + 17u);
    ++i;
    benchmark::DoNotOptimize(InSight(w, from.X, from.Y, to.X, to.Y, kLineOfSightRadius));
  }
  allocs.Report(state);
}

}  // namespace
}  // namespace mv

int main(int argc, char** argv) {
  mv::bench::BenchArgs args = mv::bench::ReadBenchArgs(argc, argv, MORVOLT_SOURCE_DIR "/../shared/bench/maps");
  const auto& folder = args.folder;
  const auto& files = args.files;
  if (files.empty()) {
    std::fprintf(stderr, "geometry_bench: no .map files in %s\n", folder.string().c_str());
    return 2;
  }

  static std::vector<mv::BenchMap> maps;  // outlive the registered benchmarks
  maps.reserve(files.size());
  for (const auto& f : files) {
    mv::BenchMap m;
    if (!mv::ReadMap(f, m)) {
      std::fprintf(stderr, "geometry_bench: cannot read %s\n", f.string().c_str());
      return 2;
    }
    maps.push_back(std::move(m));
  }
  for (const auto& m : maps) {
    benchmark::RegisterBenchmark(("BM_UpdateFOV/" + m.name).c_str(), mv::UpdateFovBench, m);
    benchmark::RegisterBenchmark(("BM_NextPathStep/" + m.name).c_str(), mv::NextPathStepBench, m);
    benchmark::RegisterBenchmark(("BM_InSight/" + m.name).c_str(), mv::InSightBench, m);
  }

  return mv::bench::RunBenchmarks(args.rest);
}
