#pragma once
// What the benchmark programs' main() share: the maps folder (the first
// argument when it is no flag, else the shared maps beside the project), the
// .map files in it in name order, and Google Benchmark run on the other
// arguments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace mv::bench {

struct BenchArgs {
  std::filesystem::path folder;
  std::vector<std::filesystem::path> files;  // empty when the folder cannot be read
  std::vector<char*> rest;                   // argv[0] and the arguments for Google Benchmark
};

inline BenchArgs ReadBenchArgs(int argc, char** argv, std::filesystem::path folder) {
  BenchArgs b;
  b.folder = std::move(folder);
  b.rest.push_back(argv[0]);
  for (int a = 1; a < argc; ++a) {
    if (a == 1 && argv[a][0] != '-')
      b.folder = argv[a];
    else
      b.rest.push_back(argv[a]);
  }
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(b.folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".map") b.files.push_back(e.path());
  if (ec) b.files.clear();
  std::sort(b.files.begin(), b.files.end());
  return b;
}

// Runs what was registered; 1 for arguments Google Benchmark does not know.
inline int RunBenchmarks(std::vector<char*>& rest) {
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace mv::bench
