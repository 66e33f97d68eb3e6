#include "core/geometry.h"

#include <algorithm>

#include "core/game.h"

namespace mv {
namespace {

int CutToByte(int r) { return std::clamp(r, 0, 255); }

Integer ToInteger(long v) { return static_cast<Integer>(std::clamp<long>(v, -32768, 32767)); }

std::int64_t SquaredDistance(int x1, int y1, int x2, int y2) {
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  return dx * dx + dy * dy;
}

// Farther than R (the rule's R^2 + 0.2 on whole squares is simply > R^2).
bool BeyondRadius(std::int64_t d2, int r) { return d2 > static_cast<std::int64_t>(r) * r; }

void MarkCell(WorldState& w, MapCell& c) {
  c.Explored = 1;
  c.Flags = 0;
  c.SeenTerrain = w.TerrainTable[c.Terrain].Tile;
  c.SeenFeature = c.Feature > 0 ? w.FeatureTable[c.Feature].Tile : Integer{0};
  if (c.Pile > 0) {
    bool several = false;
    c.SeenItem = w.PileSight ? w.PileSight(c.Pile, several) : Integer{-1};
    if (several) c.Flags = static_cast<Integer>(c.Flags | kCellPileOfMany);
  } else {
    c.SeenItem = -1;
  }
  if (c.Occupant != 0) c.SeenOccupant = 1;
}

// Marks (x, y) when it lies on the map; true when the ray stops there.
bool MarkOnRay(WorldState& w, int x, int y) {
  if (!w.OnMap(x, y)) return false;
  MapCell& c = w.Cell(x, y);
  MarkCell(w, c);
  return w.BlocksSight(c);
}

void MarkIfOnMap(WorldState& w, int x, int y) {
  if (w.OnMap(x, y)) MarkCell(w, w.Cell(x, y));
}

// One straight ray along an axis, (sx, sy) its step: it shows the axis cells
// and, past every open one, the two cells beside it, so that a corridor and
// both its walls are seen.
void CastAxisRay(WorldState& w, int x, int y, int sx, int sy, int r) {
  for (int d = 1; d <= r; ++d) {
    const int ax = x + d * sx;
    const int ay = y + d * sy;
    if (!w.OnMap(ax, ay)) return;
    MapCell& c = w.Cell(ax, ay);
    MarkCell(w, c);
    if (w.BlocksSight(c)) return;
    MarkIfOnMap(w, ax - sy, ay - sx);
    MarkIfOnMap(w, ax + sy, ay + sx);
  }
}

void FillLine(PointArray& out, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  const LinePoints line(X1, Y1, X2, Y2);
  out.Reset();
  out.items.reserve(static_cast<std::size_t>(line.Count()) + 1);
  for (int i = 0; i < line.Count(); ++i)
    out.Append(Point{static_cast<Integer>(line.X(i)), static_cast<Integer>(line.Y(i))});
}

}  // namespace

void MakeLine(PointArray& out, Integer X1, Integer Y1, Integer X2, Integer Y2) { FillLine(out, X1, Y1, X2, Y2); }
void MakeLine(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2) { FillLine(g.points.PointList, X1, Y1, X2, Y2); }

void MakeLineOfLength(PointArray& out, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer L) {
  const int dx = X2 - X1;
  const int dy = Y2 - Y1;
  long ex = X1;
  long ey = Y1;
  if (dx == 0) {
    ey = dy > 0 ? long{Y1} + L : long{Y1} - L;
  } else if (dy == 0) {
    ex = dx > 0 ? long{X1} + L : long{X1} - L;
  } else {
    const float len = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    ex = X1 + RoundHalfEven(static_cast<float>(dx * L) / len);
    ey = Y1 + RoundHalfEven(static_cast<float>(dy * L) / len);
  }
  FillLine(out, X1, Y1, ToInteger(ex), ToInteger(ey));
}
void MakeLineOfLength(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer L) {
  MakeLineOfLength(g.points.PointList, X1, Y1, X2, Y2, L);
}

Single Distance(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  return static_cast<Single>(std::sqrt(static_cast<double>(SquaredDistance(X1, Y1, X2, Y2))));
}

bool InSight(const WorldState& w, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R) {
  if (BeyondRadius(SquaredDistance(X1, Y1, X2, Y2), CutToByte(R))) return false;
  const LinePoints line(X1, Y1, X2, Y2);
  for (int i = 0; i < line.Count(); ++i) {
    const int x = line.X(i);
    const int y = line.Y(i);
    if (w.OnMap(x, y) && w.BlocksSight(w.Cell(x, y))) return false;
  }
  return true;
}
bool InSight(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R) {
  return InSight(g.world, X1, Y1, X2, Y2, R);
}

void CastSightRay(WorldState& w, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R) {
  const int r = CutToByte(R);
  const LinePoints line(X1, Y1, X2, Y2);
  const bool radiusTest = !line.Vertical();
  for (int i = 0; i < line.Count(); ++i) {
    const int x = line.X(i);
    const int y = line.Y(i);
    if (radiusTest && BeyondRadius(SquaredDistance(X1, Y1, x, y), r)) return;
    if (MarkOnRay(w, x, y)) return;
  }
}
void CastSightRay(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R) {
  CastSightRay(g.world, X1, Y1, X2, Y2, R);
}

void MakeDisk(PointArray& out, Integer CX, Integer CY, Integer R) {
  out.Reset();
  ForEachDiskPoint(CX, CY, R, [&out](int x, int y) { out.Append(Point{static_cast<Integer>(x), static_cast<Integer>(y)}); });
}
void MakeDisk(Game& g, Integer CX, Integer CY, Integer R) { MakeDisk(g.points.PointList, CX, CY, R); }

void UpdateFOV(WorldState& w, Integer X, Integer Y, Integer R) {
  ++w.FovCount;
  const int r = CutToByte(R);
  const int x = X;
  const int y = Y;
  // 8R rays toward the edges of the square of side 2R + 1; the radius test
  // rounds the square's corners off.
  for (int a = 1; a <= r; ++a) {
    const int targets[8][2] = {{x + a, y - r}, {x + a, y + r}, {x - a, y - r}, {x - a, y + r},
                               {x + r, y - a}, {x - r, y - a}, {x + r, y + a}, {x - r, y + a}};
    for (const auto& t : targets)
      CastSightRay(w, X, Y, ToInteger(t[0]), ToInteger(t[1]), static_cast<Integer>(r));
  }
  if (r >= 1) {
    CastAxisRay(w, x, y, 1, 0, r);
    CastAxisRay(w, x, y, -1, 0, r);
    CastAxisRay(w, x, y, 0, 1, r);
    CastAxisRay(w, x, y, 0, -1, r);
  }
}
void UpdateFOV(Game& g, Integer X, Integer Y, Integer R) { UpdateFOV(g.world, X, Y, R); }

void MarkSeen(WorldState& w, Integer X, Integer Y) { MarkIfOnMap(w, X, Y); }
void MarkSeen(Game& g, Integer X, Integer Y) { MarkSeen(g.world, X, Y); }

void FadeCell(WorldState& w, Integer X, Integer Y) {
  if (!w.OnMap(X, Y)) return;
  MapCell& c = w.Cell(X, Y);
  if (c.Explored != 1) return;
  c.SeenOccupant = 0;
  c.Flags = kCellOutOfView;
}
void FadeCell(Game& g, Integer X, Integer Y) { FadeCell(g.world, X, Y); }

void FadeDisk(Game& g, Integer X, Integer Y, Integer R) {
  ForEachDiskPoint(X, Y, R, [&g](int x, int y) {
    if (g.world.OnMap(x, y)) FadeCell(g.world, static_cast<Integer>(x), static_cast<Integer>(y));
  });
}

double RicochetAngle(Game& g, Integer X, Integer Y, Integer DX, Integer DY, Integer Mask) {
  auto free = [&](int x, int y) { return CellFits(g, ToInteger(x), ToInteger(y), Mask); };
  double a = 0.0;
  double s = 0.393;
  if (DY == 0) {
    a = (DX - 1) * 1.571;  // straight back
    if (free(X + DX, Y + 1)) {
      a += DX * 0.393;
      s = 0.786;
    }
    if (free(X + DX, Y - 1)) {
      a -= DX * 0.393;
      s += 0.393;
    }
  } else if (DX == 0) {
    a = DY * 1.571;
    if (free(X + 1, Y + DY)) {
      a += DY * 0.393;
      s = 0.786;
    }
    if (free(X - 1, Y + DY)) {
      a -= DY * 0.393;
      s += 0.393;
    }
  } else {
    const int p = DX * DY;
    const bool side = free(X + DX, Y);
    const bool ahead = free(X, Y + DY);
    if (!side) {
      a = DY * 1.571 - p * 0.785;
      if (ahead) {
        a += p * 0.393;
        s = 0.786;
        if (free(X - DX, Y + DY)) {
          a += p * 0.393;
          s = 1.179;
        }
      }
    } else if (!ahead) {
      a = (DX - 1) * 1.571 + p * 0.785 - p * 0.393;
      s = 0.786;
      if (free(X + DX, Y - DY)) {
        a -= p * 0.393;
        s = 1.179;
      }
    } else {
      a = DY * 1.571 - p * 0.785;  // an outer corner
      s = 0.785;
    }
  }
  const Single r = g.rng.Rnd();
  return a + s * (r - 0.5);
}

}  // namespace mv
