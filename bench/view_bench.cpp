// The map view on the headless front end: a 100 x 100 level of remembered
// tiles with features, items, shade and 60 monsters, the view following a
// player who walks a loop, so that most redraws scroll.  DrawView measures
// the redraws nobody looks at (a replay); DrawViewAndShow reads the field
// after each one, as a window that shows every step does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "platform/surface.h"
#include "ui/view.h"
#include "world/map.h"

namespace mv {
namespace {

constexpr int kSide = 100;
constexpr int kMonsters = 60;
constexpr std::uint32_t kSeed = 20261219;

// A sheet of noise: every tile differs, the odd ones act as masks.
Surface NoiseSheet(int tiles, std::mt19937& r) {
  const int rows = (tiles + kSheetColumns - 1) / kSheetColumns;
  Surface s(kSheetColumns * kTilePixels, rows * kTilePixels);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.Set(x, y, static_cast<Pixel>(r() & 0xFFFFFF));
  return s;
}

class ViewWorld {
 public:
  ViewWorld() : game_(std::make_unique<Game>(fe_, GameFolder(std::filesystem::temp_directory_path()))) {
    Game& g = *game_;
    std::mt19937 r(kSeed);
    g.ui.FeatureSheetDC = NoiseSheet(150, r);
    g.ui.ItemSheetDC = NoiseSheet(60, r);
    g.ui.MonsterSheetDC = NoiseSheet(330, r);
    g.ui.BackBufferDC = Surface(kViewPixels, kViewPixels);
    g.world.Allocate(kSide - 1, kSide - 1, 21);
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        MapCell& c = g.world.Cell(x, y);
        c.Explored = 1;
        c.SeenTerrain = static_cast<Integer>(2 + 2 * (r() % 10));
        c.SeenFeature = r() % 6 == 0 ? static_cast<Integer>(40 + 2 * (r() % 20)) : Integer{0};
        c.SeenItem = r() % 9 == 0 ? static_cast<Integer>(2 * (r() % 25)) : Integer{-1};
        c.Flags = r() % 4 == 0 ? kCellOutOfView : Integer{0};
      }
    }
    for (int m = 1; m <= kMonsters; ++m) {
      Monster& mon = g.combat.MonsterSlots[static_cast<std::size_t>(m)];
      mon = Monster(g, static_cast<Integer>(m));
      mon.Tip = 1;
      mon.Image = static_cast<Integer>(2 * (r() % 150));
      g.world.Cell(static_cast<int>(r() % kSide), static_cast<int>(r() % kSide)).Occupant = static_cast<Integer>(m);
    }
    g.player.Image = 228;
  }
  Game& game() { return *game_; }

  // The next step of a square walk of side 60 inside the level.
  void Step() {
    const int side = step_ / 60 % 4, along = step_ % 60;
    ++step_;
    x_ = 20 + (side == 0 ? along : side == 1 ? 60 : side == 2 ? 60 - along : 0);
    y_ = 20 + (side == 0 ? 0 : side == 1 ? along : side == 2 ? 60 : 60 - along);
    DrawView(*game_, static_cast<Integer>(x_ - 8), static_cast<Integer>(y_ - 8));
  }

 private:
  headless::Frontend fe_;
  std::unique_ptr<Game> game_;
  int step_ = 0, x_ = 0, y_ = 0;
};

void BM_DrawView(benchmark::State& state) {
  ViewWorld world;
  for (auto _ : state) world.Step();
  benchmark::DoNotOptimize(world.game().ui.DrawCount);
}
BENCHMARK(BM_DrawView)->Unit(benchmark::kMillisecond);

void BM_DrawViewAndShow(benchmark::State& state) {
  ViewWorld world;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    world.Step();
    sum += world.game().ui.Field->Image().Get(100, 100);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DrawViewAndShow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mv

BENCHMARK_MAIN();
