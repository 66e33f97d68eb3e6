#include "core/pathfind.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "core/game.h"

namespace mv {
namespace {

// The mover's neighbours in the order the step is chosen: west, east, north,
// south, south-west, south-east, north-west, north-east (north is y - 1).
constexpr std::array<std::array<int, 2>, 8> kSteps = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};

// Marked cells hold wave numbers up to 480; a threshold at or below that would
// let a search mark them again (and its wave lists grow without end), so both
// searches count only values of at least 481 as passable.
constexpr int kLowestThreshold = kPathWaveLimit + 1;
// The last wave that may still reach a neighbour of the mover in time: the
// mover must be marked by wave 479.
constexpr int kLastUsefulWave = kPathWaveLimit - 2;

struct Search {
  const LevelGrid* grid = nullptr;
  int threshold = 0;
};

// Picks the grid and the passable threshold, or nothing when the request or the
// level is unfit for a search.
bool Prepare(const WorldState& w, Integer X, Integer Y, Integer TX, Integer TY, Integer Threshold, Search& s) {
  if (!w.OnMap(X, Y) || !w.OnMap(TX, TY)) return false;
  s.grid = Threshold >= 500 ? &w.MoveGrid : &w.MoveGridDoors;
  if (s.grid->Width() != w.MapMaxX + 1 || s.grid->Height() != w.MapMaxY + 1) return false;
  s.threshold = std::max<int>(Threshold >= 500 ? Threshold : Threshold + 100, kLowestThreshold);
  return true;
}

int Chebyshev(int x1, int y1, int x2, int y2) { return std::max(std::abs(x1 - x2), std::abs(y1 - y2)); }

// Step 5 of the search: the first neighbour whose value is below every earlier
// one and below 480; `value` gives a neighbour's final wave-grid value.
template <typename ValueFn>
Point ChooseStep(const WorldState& w, int X, int Y, ValueFn value) {
  int best = kPathWaveLimit;
  Point result{0, 0};
  for (int k = 0; k < 8; ++k) {
    const int nx = X + kSteps[k][0];
    const int ny = Y + kSteps[k][1];
    if (!w.OnMap(nx, ny)) continue;
    const int v = value(k, nx, ny);
    if (v < best) {
      best = v;
      result = Point{static_cast<Integer>(nx), static_cast<Integer>(ny)};
    }
  }
  return result;
}

std::uint32_t Pack(int g, int x, int y) { return static_cast<std::uint32_t>(g) << 16 | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y); }

class FastSearch {
 public:
  FastSearch(WorldState& w, const Search& s, int X, int Y, int TX, int TY)
      : w_(w), p_(w.Path), raw_(s.grid->Data()), t_(s.threshold), h_(w.MapMaxY + 1), X_(X), Y_(Y), TX_(TX), TY_(TY) {}

  Point Run();

 private:
  int Index(int x, int y) const { return x * h_ + y; }
  bool Passable(int x, int y) const { return raw_[Index(x, y)] >= t_; }
  int Estimate(int x, int y) const { return std::max(Chebyshev(x, y, X_, Y_) - 1, 0); }
  void PrepareBuffers();
  void NextStamp();
  bool DeadEnd();
  int SettleNearest();
  void ResolveTies(int m);

  WorldState& w_;
  PathScratch& p_;
  const Integer* raw_;
  int t_;
  int h_;
  int X_, Y_, TX_, TY_;
  std::uint32_t gen_ = 0;
  // Per neighbour k of the mover: 0 not a candidate, 1 a passable neighbour
  // whose distance is still open, 2 known to be nearest, 3 known not to be.
  std::array<std::uint8_t, 8> state_{};
};

void FastSearch::PrepareBuffers() {
  const std::size_t cells = w_.MapCells.size();
  if (p_.mark.size() != cells) {
    p_.mark.assign(cells, 0);
    p_.done.assign(cells, 0);
    p_.dist.assign(cells, 0);
  }
  for (auto& list : p_.open) list.clear();
  p_.probe.clear();
}

// A fresh stamp: cells stamped by an earlier search (or by the probe) count as
// untouched, with no need to clear the buffers.
void FastSearch::NextStamp() {
  if (++p_.generation == 0) {
    std::fill(p_.mark.begin(), p_.mark.end(), 0);
    std::fill(p_.done.begin(), p_.done.end(), 0);
    p_.generation = 1;
  }
  gen_ = p_.generation;
}

// A mover shut in a small pocket would make the goal's side search its whole
// area in vain; a short flood from the mover proves the pocket first.
bool FastSearch::DeadEnd() {
  constexpr std::size_t kPocket = 48;
  p_.probe.push_back(Pack(0, X_, Y_));
  p_.done[static_cast<std::size_t>(Index(X_, Y_))] = gen_;
  for (std::size_t head = 0; head < p_.probe.size(); ++head) {
    if (p_.probe.size() > kPocket) return false;
    const int x = static_cast<int>(p_.probe[head] >> 8 & 0xFF);
    const int y = static_cast<int>(p_.probe[head] & 0xFF);
    for (const auto& st : kSteps) {
      const int nx = x + st[0];
      const int ny = y + st[1];
      if (nx < 0 || ny < 0 || nx > w_.MapMaxX || ny > w_.MapMaxY) continue;
      if (nx == TX_ && ny == TY_) return false;
      const auto i = static_cast<std::size_t>(Index(nx, ny));
      if (p_.done[i] == gen_ || raw_[i] < t_) continue;
      p_.done[i] = gen_;
      p_.probe.push_back(Pack(0, nx, ny));
    }
  }
  return true;
}

// A* from the goal toward the ring of the mover's neighbours, the estimate
// being the king-move distance to that ring; it expands the cells in order of
// estimated length, so the first neighbour it settles is a nearest one.
// Returns that distance, or -1 when no neighbour is within the wave limit.
int FastSearch::SettleNearest() {
  const auto goal = static_cast<std::size_t>(Index(TX_, TY_));
  p_.mark[goal] = gen_;
  p_.dist[goal] = 0;
  int f = Estimate(TX_, TY_);
  p_.open[static_cast<std::size_t>(f % 3)].push_back(Pack(0, TX_, TY_));
  for (; f <= kLastUsefulWave; ++f) {
    auto& bucket = p_.open[static_cast<std::size_t>(f % 3)];
    while (!bucket.empty()) {
      const std::uint32_t e = bucket.back();
      bucket.pop_back();
      const int x = static_cast<int>(e >> 8 & 0xFF);
      const int y = static_cast<int>(e & 0xFF);
      const auto i = static_cast<std::size_t>(Index(x, y));
      if (p_.done[i] == gen_) continue;
      p_.done[i] = gen_;
      const int g = static_cast<int>(e >> 16);
      if (Chebyshev(x, y, X_, Y_) == 1) return g;
      for (const auto& st : kSteps) {
        const int nx = x + st[0];
        const int ny = y + st[1];
        if (nx < 0 || ny < 0 || nx > w_.MapMaxX || ny > w_.MapMaxY) continue;
        const auto n = static_cast<std::size_t>(Index(nx, ny));
        if (raw_[n] < t_ || p_.done[n] == gen_) continue;
        const int ng = g + 1;
        if (p_.mark[n] == gen_ && p_.dist[n] <= ng) continue;
        p_.mark[n] = gen_;
        p_.dist[n] = static_cast<Integer>(ng);
        const int nf = ng + Estimate(nx, ny);
        if (nf <= kLastUsefulWave) p_.open[static_cast<std::size_t>(nf % 3)].push_back(Pack(ng, nx, ny));
      }
    }
    if (p_.open[0].empty() && p_.open[1].empty() && p_.open[2].empty()) break;
  }
  return -1;
}

// Neighbours that come before the first known nearest one must be decided too:
// go on through the cells of estimate m, only those that can still lead to such
// a neighbour in m steps.
void FastSearch::ResolveTies(int m) {
  auto firstNearest = [this] {
    for (int k = 0; k < 8; ++k)
      if (state_[k] == 2) return k;
    return 8;
  };
  auto open = [this](int first) {
    for (int k = 0; k < first; ++k)
      if (state_[k] == 1) return true;
    return false;
  };
  auto reached = [&](int x, int y, int g) {
    if (g != m || Chebyshev(x, y, X_, Y_) != 1) return;
    for (int k = 0; k < 8; ++k)
      if (X_ + kSteps[k][0] == x && Y_ + kSteps[k][1] == y && state_[k] == 1) state_[k] = 2;
  };
  for (int k = 0; k < 8; ++k) {
    if (state_[k] != 1) continue;
    const int nx = X_ + kSteps[k][0];
    const int ny = Y_ + kSteps[k][1];
    const auto n = static_cast<std::size_t>(Index(nx, ny));
    if (p_.mark[n] == gen_ && p_.dist[n] == m) state_[k] = 2;
    else if (Chebyshev(nx, ny, TX_, TY_) > m) state_[k] = 3;
  }
  int first = firstNearest();
  auto& bucket = p_.open[static_cast<std::size_t>(m % 3)];
  while (open(first) && !bucket.empty()) {
    const std::uint32_t e = bucket.back();
    bucket.pop_back();
    const int x = static_cast<int>(e >> 8 & 0xFF);
    const int y = static_cast<int>(e & 0xFF);
    const auto i = static_cast<std::size_t>(Index(x, y));
    if (p_.done[i] == gen_) continue;
    p_.done[i] = gen_;
    const int g = static_cast<int>(e >> 16);
    bool useful = false;
    for (int k = 0; k < first && !useful; ++k)
      useful = state_[k] == 1 && g + Chebyshev(x, y, X_ + kSteps[k][0], Y_ + kSteps[k][1]) <= m;
    if (!useful) continue;
    for (const auto& st : kSteps) {
      const int nx = x + st[0];
      const int ny = y + st[1];
      if (nx < 0 || ny < 0 || nx > w_.MapMaxX || ny > w_.MapMaxY) continue;
      const auto n = static_cast<std::size_t>(Index(nx, ny));
      if (raw_[n] < t_ || p_.done[n] == gen_) continue;
      const int ng = g + 1;
      if (p_.mark[n] == gen_ && p_.dist[n] <= ng) continue;
      p_.mark[n] = gen_;
      p_.dist[n] = static_cast<Integer>(ng);
      if (ng + Estimate(nx, ny) != m) continue;
      reached(nx, ny, ng);
      bucket.push_back(Pack(ng, nx, ny));
    }
    first = firstNearest();
  }
  for (auto& s : state_)
    if (s == 1) s = 3;
}

Point FastSearch::Run() {
  const int moverValue = raw_[Index(X_, Y_)];
  const bool atGoal = X_ == TX_ && Y_ == TY_;
  // The search ends after the first wave when the mover stands on the goal, on
  // a cell whose value already passes for a wave number, or next to the goal.
  if (atGoal || moverValue <= kPathWaveLimit || (moverValue >= t_ && Chebyshev(X_, Y_, TX_, TY_) == 1)) {
    return ChooseStep(w_, X_, Y_, [this](int, int nx, int ny) {
      if (nx == TX_ && ny == TY_) return 0;
      const int v = raw_[Index(nx, ny)];
      return v >= t_ && Chebyshev(nx, ny, TX_, TY_) == 1 ? 1 : v;
    });
  }
  // Never marked: the waves run out.
  if (moverValue < t_) return kNoPath;

  PrepareBuffers();
  NextStamp();
  for (int k = 0; k < 8; ++k) {
    const int nx = X_ + kSteps[k][0];
    const int ny = Y_ + kSteps[k][1];
    state_[k] = w_.OnMap(nx, ny) && Passable(nx, ny) ? 1 : 0;
  }
  if (DeadEnd()) return kNoPath;
  NextStamp();

  const int m = SettleNearest();
  if (m < 0) return kNoPath;
  ResolveTies(m);
  // Impassable neighbours keep their own values; passable ones hold m when
  // nearest, and otherwise more than that, which never wins.
  return ChooseStep(w_, X_, Y_, [&](int k, int nx, int ny) {
    const int v = raw_[Index(nx, ny)];
    if (v < t_) return v;
    return state_[k] == 2 ? m : INT_MAX;
  });
}

}  // namespace

Point NextPathStep(WorldState& w, Integer X, Integer Y, Integer TX, Integer TY, Integer Threshold) {
  Search s;
  if (!Prepare(w, X, Y, TX, TY, Threshold, s)) return kNoPath;
  return FastSearch(w, s, X, Y, TX, TY).Run();
}
Point NextPathStep(Game& g, Integer X, Integer Y, Integer TX, Integer TY, Integer Threshold) {
  return NextPathStep(g.world, X, Y, TX, TY, Threshold);
}

Point NextPathStepByWaves(WorldState& w, Integer X, Integer Y, Integer TX, Integer TY, Integer Threshold) {
  Search s;
  if (!Prepare(w, X, Y, TX, TY, Threshold, s)) return kNoPath;
  LevelGrid& wave = w.WaveGrid;
  if (wave.Width() != s.grid->Width() || wave.Height() != s.grid->Height()) wave.Assign(w.MapMaxX, w.MapMaxY, 0);
  std::copy(s.grid->Data(), s.grid->Data() + s.grid->Size(), wave.Data());
  wave(TX, TY) = 0;
  auto& cur = w.Path.wave;
  auto& next = w.Path.nextWave;
  cur.assign(1, static_cast<std::uint16_t>(TX << 8 | TY));
  int n = 0;
  do {
    ++n;
    next.clear();
    for (const std::uint16_t c : cur) {
      const int x = c >> 8;
      const int y = c & 0xFF;
      for (const auto& st : kSteps) {
        const int nx = x + st[0];
        const int ny = y + st[1];
        if (!w.OnMap(nx, ny) || wave(nx, ny) < s.threshold) continue;
        wave(nx, ny) = static_cast<Integer>(n);
        next.push_back(static_cast<std::uint16_t>(nx << 8 | ny));
      }
    }
    cur.swap(next);
  } while (!(wave(X, Y) <= kPathWaveLimit || n >= kPathWaveLimit));
  if (n >= kPathWaveLimit) return kNoPath;
  return ChooseStep(w, X, Y, [&wave](int, int nx, int ny) { return static_cast<int>(wave(nx, ny)); });
}

}  // namespace mv
