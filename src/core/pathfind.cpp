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

// The fast search gives the step the wave search would, without the waves.
//
// The waves number each cell with its distance from the goal in king moves
// over passable cells, and stop at the wave that reaches the mover (distance
// D).  Of the mover's neighbours the nearest passable ones then hold D - 1,
// the others more or their own impassable value; so all that matters is which
// neighbours lie at the smallest distance m = D - 1.  An A* search from the
// goal toward the ring of the mover's neighbours finds m; the neighbours that
// come before the first one found, in the order of the choice, are decided by
// going on through the cells of estimate m that can still reach them.
class FastSearch {
 public:
  FastSearch(WorldState& w, const Search& s, int X, int Y, int TX, int TY)
      : w_(w), p_(w.Path), raw_(s.grid->Data()), size_(s.grid->Size()), t_(s.threshold), h_(w.MapMaxY + 1),
        maxX_(w.MapMaxX), maxY_(w.MapMaxY), X_(X), Y_(Y), TX_(TX), TY_(TY) {}

  Point Run();

 private:
  static constexpr int kPocket = -2;

  int Index(int x, int y) const { return x * h_ + y; }
  bool OnGrid(int x, int y) const { return static_cast<unsigned>(x) <= maxX_ && static_cast<unsigned>(y) <= maxY_; }
  bool Passable(int x, int y) const { return raw_[Index(x, y)] >= t_; }
  int Estimate(int x, int y) const { return std::max(Chebyshev(x, y, X_, Y_) - 1, 0); }
  void Begin();
  bool DeadEnd();
  int SettleNearest();
  void ResolveTies(int m);
  // Leaves the stacks' sizes for ResolveTies.
  void KeepOpen(const std::array<std::uint32_t*, 3>& top) {
    for (std::size_t b = 0; b < 3; ++b) openSize_[b] = static_cast<std::size_t>(top[b] - p_.open[b].data());
  }

  WorldState& w_;
  PathScratch& p_;
  const Integer* raw_;
  std::size_t size_;  // cells of the grid searched
  int t_;
  int h_;
  unsigned maxX_, maxY_;
  int X_, Y_, TX_, TY_;
  std::array<std::size_t, 3> openSize_{};
  std::uint32_t reached_ = 0;  // the stamps of this search
  std::uint32_t settled_ = 0;
  // Per neighbour k of the mover: 0 not a candidate, 1 a passable neighbour
  // whose distance is still open, 2 known to be nearest, 3 known not to be.
  std::array<std::uint8_t, 8> state_{};
};

void FastSearch::Begin() {
  if (p_.cells.size() != size_) p_.Fit(size_);
  if (p_.stamp >= 0xFFFFFFF0u) {
    for (auto& c : p_.cells) c.stamp = 0;
    p_.stamp = 0;
  }
  p_.stamp += 2;
  reached_ = p_.stamp;
  settled_ = p_.stamp + 1;
}

// A mover shut in a small pocket would make the goal's side search its whole
// area in vain: when the search runs long, a short flood from the mover looks
// for the pocket's end.
bool FastSearch::DeadEnd() {
  constexpr std::size_t kPocketCells = 64;
  if (++p_.probeStamp == 0) {
    std::fill(p_.probeMark.begin(), p_.probeMark.end(), 0);
    p_.probeStamp = 1;
  }
  const std::uint32_t mark = p_.probeStamp;
  p_.probe.clear();
  p_.probe.push_back(Pack(0, X_, Y_));
  p_.probeMark[static_cast<std::size_t>(Index(X_, Y_))] = mark;
  for (std::size_t head = 0; head < p_.probe.size(); ++head) {
    if (p_.probe.size() > kPocketCells) return false;
    const int x = static_cast<int>(p_.probe[head] >> 8 & 0xFF);
    const int y = static_cast<int>(p_.probe[head] & 0xFF);
    for (const auto& st : kSteps) {
      const int nx = x + st[0];
      const int ny = y + st[1];
      if (!OnGrid(nx, ny)) continue;
      if (nx == TX_ && ny == TY_) return false;
      const auto i = static_cast<std::size_t>(Index(nx, ny));
      if (p_.probeMark[i] == mark || raw_[i] < t_) continue;
      p_.probeMark[i] = mark;
      p_.probe.push_back(Pack(0, nx, ny));
    }
  }
  return true;
}

// A* from the goal toward the ring of the mover's neighbours, the estimate
// being the king-move distance to that ring.  A step changes the estimated
// length by 0, 1 or 2, so three lists by estimate modulo 3 serve as the queue;
// each is worked last in, first out, which runs straight at the ring.  The
// first neighbour settled is a nearest one: returns its distance, -1 when no
// neighbour lies within the wave limit, kPocket when the mover is shut in.
int FastSearch::SettleNearest() {
  constexpr int kProbeAfter = 600;
  int expanded = 0;
  PathCell* const cells = p_.cells.data();
  std::array<std::uint32_t*, 3> base{}, top{};
  for (std::size_t b = 0; b < 3; ++b) base[b] = top[b] = p_.open[b].data();
  cells[Index(TX_, TY_)] = PathCell{reached_, 0};
  int f = Estimate(TX_, TY_);
  *top[static_cast<std::size_t>(f % 3)]++ = Pack(0, TX_, TY_);
  for (; f <= kLastUsefulWave; ++f) {
    const int fb = f % 3;
    std::uint32_t*& here = top[static_cast<std::size_t>(fb)];
    while (here != base[static_cast<std::size_t>(fb)]) {
      const std::uint32_t e = *--here;
      const int x = static_cast<int>(e >> 8 & 0xFF);
      const int y = static_cast<int>(e & 0xFF);
      PathCell& cell = cells[Index(x, y)];
      if (cell.stamp == settled_) continue;
      cell.stamp = settled_;
      const int g = static_cast<int>(e >> 16);
      if (Chebyshev(x, y, X_, Y_) == 1) {
        KeepOpen(top);
        return g;
      }
      if (++expanded == kProbeAfter && DeadEnd()) return kPocket;
      const int ng = g + 1;
      const int hereEstimate = f - g;
      for (const auto& st : kSteps) {
        const int nx = x + st[0];
        const int ny = y + st[1];
        if (!OnGrid(nx, ny)) continue;
        const int n = Index(nx, ny);
        const PathCell c = cells[n];
        // Written without branches: whether a neighbour gets a shorter way
        // is as good as a coin toss on a cluttered level.
        const bool better = (raw_[n] >= t_) & (c.stamp != settled_) & ((c.stamp != reached_) | (c.dist > ng));
        const int rise = 1 + Estimate(nx, ny) - hereEstimate;  // 0, 1 or 2
        const bool push = better & (f + rise <= kLastUsefulWave);
        cells[n] = better ? PathCell{reached_, static_cast<Integer>(ng)} : c;
        int b = fb + rise;
        b -= b >= 3 ? 3 : 0;
        std::uint32_t*& t = top[static_cast<std::size_t>(b)];
        *t = Pack(ng, nx, ny);
        t += push;
      }
    }
    if (top[0] == base[0] && top[1] == base[1] && top[2] == base[2]) break;
  }
  return -1;
}

// Neighbours that come before the first known nearest one must be decided too:
// go on through the cells of estimate m, only those that can still lead to such
// a neighbour in m steps.
void FastSearch::ResolveTies(int m) {
  PathCell* const cells = p_.cells.data();
  auto firstNearest = [this] {
    for (int k = 0; k < 8; ++k)
      if (state_[k] == 2) return k;
    return 8;
  };
  auto undecided = [this](int first) {
    for (int k = 0; k < first; ++k)
      if (state_[k] == 1) return true;
    return false;
  };
  for (int k = 0; k < 8; ++k) {
    if (state_[k] != 1) continue;
    const int nx = X_ + kSteps[k][0];
    const int ny = Y_ + kSteps[k][1];
    const PathCell& c = cells[Index(nx, ny)];
    if (c.stamp >= reached_ && c.dist == m) state_[k] = 2;
    else if (Chebyshev(nx, ny, TX_, TY_) > m) state_[k] = 3;
  }
  int first = firstNearest();
  std::uint32_t* const bottom = p_.open[static_cast<std::size_t>(m % 3)].data();
  std::uint32_t* top = bottom + openSize_[static_cast<std::size_t>(m % 3)];
  while (undecided(first) && top != bottom) {
    const std::uint32_t e = *--top;
    const int x = static_cast<int>(e >> 8 & 0xFF);
    const int y = static_cast<int>(e & 0xFF);
    PathCell& here = cells[Index(x, y)];
    if (here.stamp == settled_) continue;
    here.stamp = settled_;
    const int g = static_cast<int>(e >> 16);
    bool useful = false;
    for (int k = 0; k < first && !useful; ++k)
      useful = state_[k] == 1 && g + Chebyshev(x, y, X_ + kSteps[k][0], Y_ + kSteps[k][1]) <= m;
    if (!useful) continue;
    const int ng = g + 1;
    for (const auto& st : kSteps) {
      const int nx = x + st[0];
      const int ny = y + st[1];
      if (!OnGrid(nx, ny)) continue;
      const int n = Index(nx, ny);
      const PathCell c = cells[n];
      const bool better = (raw_[n] >= t_) & (c.stamp != settled_) & ((c.stamp != reached_) | (c.dist > ng));
      if (!better) continue;
      cells[n] = PathCell{reached_, static_cast<Integer>(ng)};
      if (ng + Estimate(nx, ny) != m) continue;
      if (ng == m && Chebyshev(nx, ny, X_, Y_) == 1)
        for (int k = 0; k < 8; ++k)
          if (X_ + kSteps[k][0] == nx && Y_ + kSteps[k][1] == ny && state_[k] == 1) state_[k] = 2;
      *top++ = Pack(ng, nx, ny);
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

  Begin();
  for (int k = 0; k < 8; ++k) {
    const int nx = X_ + kSteps[k][0];
    const int ny = Y_ + kSteps[k][1];
    state_[k] = OnGrid(nx, ny) && Passable(nx, ny) ? 1 : 0;
  }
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
