#include "core/points.h"

#include <algorithm>
#include <array>

#include "core/game.h"
#include "core/geometry.h"

namespace mv {

namespace {

constexpr Byte kWall = 3;

const MapCell* CellAt(const Game& g, int x, int y) {
  return g.world.OnMap(x, y) ? &g.world.Cell(x, y) : nullptr;
}

Byte TerrainSolidity(const Game& g, const MapCell& c) { return g.world.TerrainOf(c).Solidity; }
Byte FeatureSolidity(const Game& g, const MapCell& c) { return g.world.FeatureOf(c).Solidity; }

// Solidity of the terrain at (x, y); a neighbour off the map counts as wall.
Byte TerrainSolidityAt(const Game& g, int x, int y) {
  const MapCell* c = CellAt(g, x, y);
  return c ? TerrainSolidity(g, *c) : kWall;
}

Byte HigherSolidityAt(const Game& g, int x, int y) {
  const MapCell* c = CellAt(g, x, y);
  return c ? std::max(TerrainSolidity(g, *c), FeatureSolidity(g, *c)) : kWall;
}

constexpr std::array<std::array<int, 2>, 4> kOrthogonal{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

bool IsOpenWall(const Game& g, int x, int y) {
  if (TerrainSolidityAt(g, x, y) != kWall) return false;
  for (const auto& d : kOrthogonal)
    if (TerrainSolidityAt(g, x + d[0], y + d[1]) < kWall) return true;
  return false;
}

bool HasSolidNeighbour(const Game& g, int x, int y) {
  for (const auto& d : kOrthogonal)
    if (HigherSolidityAt(g, x + d[0], y + d[1]) > 1) return true;
  return false;
}

// Monster slots as occupant codes hold them.
bool IsSlot(int s) { return s >= 1 && s <= kMonsterSlots; }

// An occupant code of exactly one creature: a monster alone or the player alone.
bool HoldsOneCreature(Integer code) { return code >= -1 && code <= 160 && code != 0; }

// A filter may be handed the same list as input and output: read from a copy then.
// Only then is a copy made: the filters run for every monster's turn.
template <typename Fn>
void Rebuild(PointArray& Out, const PointArray& In, Fn keep) {
  if (&Out == &In) {
    const PointArray copy = In;
    Rebuild(Out, copy, keep);
    return;
  }
  Out.Reset();
  for (int i = 1; i <= In.UBound(); ++i)
    if (keep(In[i])) Out.Append(In[i]);
}

// The creatures on the points whom Fraction's attitude puts on one side.
template <typename Qualifies>
void CreaturesOnPoints(Game& g, IdList& OutIds, const PointArray& In, Byte Fraction, Qualifies qualifies) {
  OutIds.Reset();
  // Attitudes exist only between factions 1..10; any other counts as neutral.
  auto wants = [&](int fraction) {
    if (Fraction < 1 || Fraction > 10 || fraction < 1 || fraction > 10) return false;
    return qualifies(g.content.Relation(Fraction, fraction));
  };
  auto monster = [&](int slot) {
    if (!IsSlot(slot)) return;
    if (wants(g.combat.MonsterSlots[static_cast<std::size_t>(slot)].Fraction)) OutIds.Append(static_cast<Integer>(slot));
  };
  for (int i = 1; i <= In.UBound(); ++i) {
    const MapCell* cell = CellAt(g, In[i].X, In[i].Y);
    if (!cell) continue;
    const int c = cell->Occupant;
    if (c > 0) {
      monster(c % 160);
      if (c >= 161) monster(c / 160);
    } else if (c < 0) {
      if (wants(1)) OutIds.Append(-1);
      if (c < -1) monster(-c - 10);
    }
  }
}

// The first fitting cell of the rectangle, columns left to right, each top to bottom.
std::optional<Point> ScanForCell(Game& g, Long x1, Long y1, Long x2, Long y2, Integer Mask) {
  x1 = std::max<Long>(x1, 0);
  y1 = std::max<Long>(y1, 0);
  x2 = std::min<Long>(x2, g.world.MapMaxX);
  y2 = std::min<Long>(y2, g.world.MapMaxY);
  for (Long x = x1; x <= x2; ++x)
    for (Long y = y1; y <= y2; ++y)
      if (CellFits(g, static_cast<Integer>(x), static_cast<Integer>(y), Mask))
        return Point{static_cast<Integer>(x), static_cast<Integer>(y)};
  return std::nullopt;
}

// Int(r * n) for a draw r, kept inside 0..n-1 where single precision would round up to n.
Long DrawIndex(Game& g, Long n) {
  const Single r = g.rng.Rnd();
  return std::min<Long>(IntFloor(r * static_cast<Single>(n)), n - 1);
}

// Draws cells of the rectangle until one fits, then scans it.
std::optional<Point> FindCellIn(Game& g, Long x1, Long y1, Long x2, Long y2, Integer Mask) {
  if (x2 < x1 || y2 < y1 || g.world.MapCells.empty()) return std::nullopt;
  for (int t = 0; t < kRandomCellTries; ++t) {
    const Long x = x1 + DrawIndex(g, x2 - x1 + 1);
    const Long y = y1 + DrawIndex(g, y2 - y1 + 1);
    if (CellFits(g, static_cast<Integer>(x), static_cast<Integer>(y), Mask))
      return Point{static_cast<Integer>(x), static_cast<Integer>(y)};
  }
  return ScanForCell(g, x1, y1, x2, y2, Mask);
}

}  // namespace

bool CellFits(Game& g, Integer X, Integer Y, Integer Mask) {
  const MapCell* c = CellAt(g, X, Y);
  if (!c) return false;
  const Byte terrain = TerrainSolidity(g, *c);
  const Byte feature = FeatureSolidity(g, *c);
  auto has = [Mask](Integer bit) { return (Mask & bit) != 0; };

  if (has(CellTest::NotWall) && terrain == 3) return false;
  if (has(CellTest::NotLightTerrain) && terrain == 1) return false;
  if (has(CellTest::NoSolidFeature) && feature >= 2) return false;
  if (has(CellTest::NoFeature) && c->Feature != 0) return false;
  if (has(CellTest::NoOccupant) && c->Occupant != 0) return false;
  if (has(CellTest::NoPile) && c->Pile != 0) return false;
  if (has(CellTest::NoLightFeature) && feature == 1) return false;
  // The two neighbour tests are never asked together; when they are, the
  // neighbour-solidity test alone decides.
  if (has(CellTest::NoSolidNeighbour)) {
    if (HasSolidNeighbour(g, X, Y)) return false;
  } else if (has(CellTest::OpenWall)) {
    if (!IsOpenWall(g, X, Y)) return false;
  }
  if (has(CellTest::OutsideZone) && c->ZoneNo != 0) return false;
  if (has(CellTest::InsideZone) && c->ZoneNo == 0 && (g.world.LevelFlags & kLevelOpenAir) == 0) return false;
  // A cell never seen is out of view whatever its flags say.
  if (has(CellTest::OutOfView) && c->Explored != 0 && (c->Flags & kCellOutOfView) == 0) return false;
  if (has(CellTest::NotPair) && (c->Occupant < -1 || c->Occupant > 160)) return false;
  return true;
}

void PointsOnMap(Game& g, PointArray& Out, const PointArray& In) {
  Rebuild(Out, In, [&](Point p) { return g.world.OnMap(p.X, p.Y); });
}

void OccupiedPoints(Game& g, PointArray& Out, const PointArray& In) {
  if (&Out == &In) {
    const PointArray copy = In;
    OccupiedPoints(g, Out, copy);
    return;
  }
  // Every monster's turn looks at the disk of its sight: the disk runs along
  // rows while the cells lie column by column, so each point is a cell of
  // its own, fetched a few points ahead.
  constexpr int kAhead = 8;
  const WorldState& w = g.world;
  const int n = In.UBound();
  Out.Reset();
  for (int i = 1; i <= n; ++i) {
    if (i + kAhead <= n) {
      const Point next = In[i + kAhead];
      if (w.OnMap(next.X, next.Y)) __builtin_prefetch(&w.Cell(next.X, next.Y));
    }
    const MapCell* c = CellAt(g, In[i].X, In[i].Y);
    if (c && c->Occupant != 0) Out.Append(In[i]);
  }
}

void PointsInSight(Game& g, PointArray& Out, const PointArray& In, Integer X, Integer Y, Byte R) {
  Rebuild(Out, In, [&](Point p) { return !(p.X == X && p.Y == Y) && InSight(g, X, Y, p.X, p.Y, R); });
}

void PassablePoints(Game& g, PointArray& Out, const PointArray& In, Byte MaxSolidity, Integer AllowOccupied) {
  Rebuild(Out, In, [&](Point p) {
    const MapCell* c = CellAt(g, p.X, p.Y);
    if (!c || TerrainSolidity(g, *c) > MaxSolidity || FeatureSolidity(g, *c) > MaxSolidity) return false;
    return c->Occupant == 0 || (AllowOccupied != 0 && HoldsOneCreature(c->Occupant));
  });
}

void PathUntilBlocked(Game& g, PointArray& Out, const PointArray& In, Byte Mode) {
  if (&Out == &In) {
    const PointArray copy = In;
    PathUntilBlocked(g, Out, copy, Mode);
    return;
  }
  const PointArray& src = In;
  Out.Reset();
  for (int i = std::max<int>(Mode, 1); i <= src.UBound(); ++i) {
    const Point p = src[i];
    const MapCell* c = CellAt(g, p.X, p.Y);
    // A path that leaves the map ends at its edge.
    if (!c) break;
    if (TerrainSolidity(g, *c) <= 1 && FeatureSolidity(g, *c) <= 1) {
      Out.Append(p);
      continue;
    }
    if (Mode == 2) Out.Append(p);
    break;
  }
}

void FriendsOnPoints(Game& g, IdList& OutIds, const PointArray& In, Byte Fraction) {
  CreaturesOnPoints(g, OutIds, In, Fraction, [](Byte attitude) { return attitude > 3; });
}

void FoesOnPoints(Game& g, IdList& OutIds, const PointArray& In, Byte Fraction) {
  CreaturesOnPoints(g, OutIds, In, Fraction, [](Byte attitude) { return attitude < 3; });
}

std::optional<Point> RandomCell(Game& g, Integer Mask) {
  return FindCellIn(g, 1, 1, Long{g.world.MapMaxX} - 1, Long{g.world.MapMaxY} - 1, Mask);
}

std::optional<Point> RandomCellIn(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Mask) {
  return FindCellIn(g, X1, Y1, X2, Y2, Mask);
}

Point RandomEdgeCell(Game& g) {
  const Long w = std::max<Long>(Long{g.world.MapMaxX} - 1, 0);
  const Long h = std::max<Long>(Long{g.world.MapMaxY} - 1, 0);
  const Single rx = g.rng.Rnd();
  const Single ry = g.rng.Rnd();
  const Single side = g.rng.Rnd();
  const Single end = g.rng.Rnd();
  const auto x = static_cast<Integer>(1 + std::min<Long>(IntFloor(rx * static_cast<Single>(w)), std::max<Long>(w - 1, 0)));
  const auto y = static_cast<Integer>(1 + std::min<Long>(IntFloor(ry * static_cast<Single>(h)), std::max<Long>(h - 1, 0)));
  if (side < 0.5f) return end < 0.5f ? Point{x, 0} : Point{x, g.world.MapMaxY};
  return end < 0.5f ? Point{0, y} : Point{g.world.MapMaxX, y};
}

Integer RandomNeighbour(Game& g, Integer X, Integer Y, Integer Mask) {
  std::array<Integer, 9> found{};
  int n = 0;
  for (int x = X - 1; x <= X + 1; ++x)
    for (int y = Y - 1; y <= Y + 1; ++y)
      if (x >= 0 && y >= 0 && CellFits(g, static_cast<Integer>(x), static_cast<Integer>(y), Mask))
        found[static_cast<std::size_t>(n++)] = static_cast<Integer>(x * 100 + y);
  if (n == 0) return 0;
  // The uniform pick of an unweighted list.
  return found[static_cast<std::size_t>(DrawIndex(g, n))];
}

void SideStep(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Dir, Integer& OutX, Integer& OutY) {
  OutX = X2;
  OutY = Y2;
  if (Dir != 1 && Dir != -1) return;
  auto sign = [](Long v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  const int sx = sign(Long{X2} - X1);
  const int sy = sign(Long{Y2} - Y1);
  // Offsets from (X2, Y2) by approach, indexed [sx + 1][sy + 1], for Dir 1 and Dir -1.
  struct Step {
    int dx1, dy1, dx2, dy2;
  };
  static constexpr std::array<std::array<Step, 3>, 3> kSteps{{
      {{{1, 0, 0, 1}, {0, -1, 0, 1}, {0, -1, 1, 0}}},   // sx -1: sy -1, 0, 1
      {{{1, 0, -1, 0}, {0, 0, 0, 0}, {-1, 0, 1, 0}}},   // sx 0
      {{{0, 1, -1, 0}, {0, 1, 0, -1}, {-1, 0, 0, -1}}},  // sx 1
  }};
  const Step& s = kSteps[static_cast<std::size_t>(sx + 1)][static_cast<std::size_t>(sy + 1)];
  OutX = static_cast<Integer>(X2 + (Dir == 1 ? s.dx1 : s.dx2));
  OutY = static_cast<Integer>(Y2 + (Dir == 1 ? s.dy1 : s.dy2));
}

Byte FindMonsterOfKind(Game& g, Integer Kind) {
  for (int slot = 1; slot <= kMonsterSlots; ++slot)
    if (g.combat.MonsterSlots[static_cast<std::size_t>(slot)].Tip == Kind) return static_cast<Byte>(slot);
  return 0;
}

}  // namespace mv
