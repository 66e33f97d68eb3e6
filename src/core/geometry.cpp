#include "core/geometry.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "core/game.h"
#include "core/random.h"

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
    const float len = std::sqrt(static_cast<float>(SquaredDistance(X1, Y1, X2, Y2)));
    ex = X1 + RoundHalfEven(static_cast<float>(std::int64_t{dx} * L) / len);
    ey = Y1 + RoundHalfEven(static_cast<float>(std::int64_t{dy} * L) / len);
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

namespace {

// The 8R slanting rays of the field of view, toward the edges of the square of
// side 2R + 1 around (x, y), in the order they are cast.  The radius test
// rounds the square's corners off.
template <typename Fn>
void ForEachSightRayTarget(int x, int y, int r, Fn&& fn) {
  for (int a = 1; a <= r; ++a) {
    fn(x + a, y - r);
    fn(x + a, y + r);
    fn(x - a, y - r);
    fn(x - a, y + r);
    fn(x + r, y - a);
    fn(x - r, y - a);
    fn(x + r, y + a);
    fn(x - r, y + a);
  }
}

// The largest sight radius served from prepared rays; farther sight follows
// the rule ray by ray.
constexpr int kPreparedRadius = 24;

// The slanting rays of one radius, prepared once.  Where a ray's cells fall
// depends on the viewer's place only through the rounding of halves (to the
// even neighbour of the map coordinate, in single precision): the columns of
// the steep rays depend on the viewer's x, the rows of the shallow rays on its
// y.  The viewer's columns 0..255 fall into a few classes with the same cells,
// and so do the rows; for every pair of classes the rays, cut at the radius,
// are merged into a tree of cell offsets stored in preorder, so that a walk
// marks each cell of the tree once and skips what lies behind a blocking one.
struct SightNode {
  std::int8_t dx;
  std::int8_t dy;
  std::uint16_t next;  // the node after this one's subtree
};

struct PreparedSight {
  std::array<std::uint8_t, 256> columnClass{};
  std::array<std::uint8_t, 256> rowClass{};
  int rowClasses = 0;
  std::vector<std::vector<SightNode>> trees;  // by columnClass * rowClasses + rowClass
};

// Cells of every ray from (x, y), cut at the radius, as offsets.
std::vector<std::vector<std::pair<int, int>>> RayOffsets(int x, int y, int r) {
  std::vector<std::vector<std::pair<int, int>>> rays;
  ForEachSightRayTarget(x, y, r, [&](int tx, int ty) {
    const LinePoints line(static_cast<Integer>(x), static_cast<Integer>(y), static_cast<Integer>(tx), static_cast<Integer>(ty));
    auto& ray = rays.emplace_back();
    for (int i = 0; i < line.Count(); ++i) {
      const int dx = line.X(i) - x, dy = line.Y(i) - y;
      if (dx * dx + dy * dy > r * r) break;
      ray.emplace_back(dx, dy);
    }
  });
  return rays;
}

// Classes of the viewer's column (steep == true) or row by the offsets its rays get.
int ClassesOf(int r, bool steep, std::array<std::uint8_t, 256>& classOf, std::vector<int>& sample) {
  std::vector<float> cross;
  ForEachSightRayTarget(0, 0, r, [&](int tx, int ty) {
    const LinePoints line(0, 0, static_cast<Integer>(tx), static_cast<Integer>(ty));
    if (line.Steep() == steep)
      for (int i = 0; i < line.Count(); ++i) cross.push_back(line.Cross(i));
  });
  std::vector<std::vector<std::int16_t>> seen;
  std::vector<std::int16_t> key(cross.size());
  for (int v = 0; v < 256; ++v) {
    for (std::size_t i = 0; i < cross.size(); ++i)
      key[i] = static_cast<std::int16_t>(RoundHalfEven(static_cast<float>(v) + cross[i]) - v);
    std::size_t k = 0;
    while (k < seen.size() && seen[k] != key) ++k;
    if (k == seen.size()) {
      seen.push_back(key);
      sample.push_back(v);
    }
    classOf[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(k);
  }
  return static_cast<int>(seen.size());
}

std::vector<SightNode> BuildTree(const std::vector<std::vector<std::pair<int, int>>>& rays) {
  struct Branch {
    int dx, dy;
    std::vector<int> children;
  };
  std::vector<Branch> tree{{0, 0, {}}};
  for (const auto& ray : rays) {
    int at = 0;  // every ray starts on the viewer's cell, the root
    for (std::size_t i = 1; i < ray.size(); ++i) {
      int found = -1;
      for (int c : tree[static_cast<std::size_t>(at)].children)
        if (tree[static_cast<std::size_t>(c)].dx == ray[i].first && tree[static_cast<std::size_t>(c)].dy == ray[i].second) found = c;
      if (found < 0) {
        found = static_cast<int>(tree.size());
        tree.push_back({ray[i].first, ray[i].second, {}});
        tree[static_cast<std::size_t>(at)].children.push_back(found);
      }
      at = found;
    }
  }
  std::vector<SightNode> nodes;
  auto place = [&](auto&& self, int b) -> void {
    const std::size_t me = nodes.size();
    nodes.push_back({static_cast<std::int8_t>(tree[static_cast<std::size_t>(b)].dx), static_cast<std::int8_t>(tree[static_cast<std::size_t>(b)].dy), 0});
    for (int c : tree[static_cast<std::size_t>(b)].children) self(self, c);
    nodes[me].next = static_cast<std::uint16_t>(nodes.size());
  };
  place(place, 0);
  return nodes;
}

PreparedSight Prepare(int r) {
  PreparedSight p;
  std::vector<int> columns, rows;
  const int columnClasses = ClassesOf(r, true, p.columnClass, columns);
  p.rowClasses = ClassesOf(r, false, p.rowClass, rows);
  for (int cx = 0; cx < columnClasses; ++cx)
    for (int cy = 0; cy < p.rowClasses; ++cy)
      p.trees.push_back(BuildTree(RayOffsets(columns[static_cast<std::size_t>(cx)], rows[static_cast<std::size_t>(cy)], r)));
  return p;
}

const PreparedSight& PreparedSightOf(int r) {
  static std::array<std::once_flag, kPreparedRadius + 1> once;
  static std::array<PreparedSight, kPreparedRadius + 1> prepared;
  const auto i = static_cast<std::size_t>(r);
  std::call_once(once[i], [i] { prepared[i] = Prepare(static_cast<int>(i)); });
  return prepared[i];
}

// The field of view of a viewer on the map with a prepared radius.
void UpdateFovPrepared(WorldState& w, int X, int Y, int r) {
  const PreparedSight& p = PreparedSightOf(r);
  const std::vector<SightNode>& tree =
      p.trees[static_cast<std::size_t>(p.columnClass[static_cast<std::size_t>(X)] * p.rowClasses + p.rowClass[static_cast<std::size_t>(Y)])];
  const int height = w.MapMaxY + 1;
  MapCell* const origin = w.MapCells.data() + X * height + Y;
  const SightNode* const nodes = tree.data();
  const std::size_t n = tree.size();
  if (X - r >= 0 && Y - r >= 0 && X + r <= w.MapMaxX && Y + r <= w.MapMaxY) {
    for (std::size_t i = 0; i < n;) {
      MapCell& c = origin[nodes[i].dx * height + nodes[i].dy];
      MarkCell(w, c);
      i = w.BlocksSight(c) ? nodes[i].next : i + 1;
    }
  } else {
    // Near the edge: a ray that has left the map never comes back to it.
    const unsigned maxX = w.MapMaxX, maxY = w.MapMaxY;
    for (std::size_t i = 0; i < n;) {
      if (static_cast<unsigned>(X + nodes[i].dx) > maxX || static_cast<unsigned>(Y + nodes[i].dy) > maxY) {
        i = nodes[i].next;
        continue;
      }
      MapCell& c = origin[nodes[i].dx * height + nodes[i].dy];
      MarkCell(w, c);
      i = w.BlocksSight(c) ? nodes[i].next : i + 1;
    }
  }
  CastAxisRay(w, X, Y, 1, 0, r);
  CastAxisRay(w, X, Y, -1, 0, r);
  CastAxisRay(w, X, Y, 0, 1, r);
  CastAxisRay(w, X, Y, 0, -1, r);
}

}  // namespace

void UpdateFOV(WorldState& w, Integer X, Integer Y, Integer R) {
  ++w.FovCount;
  const int r = CutToByte(R);
  if (r >= 1 && r <= kPreparedRadius && w.OnMap(X, Y)) {
    UpdateFovPrepared(w, X, Y, r);
    return;
  }
  UpdateFOVByRays(w, X, Y, static_cast<Integer>(r));  // far sight, or a viewer off the map
}

void UpdateFOVByRays(WorldState& w, Integer X, Integer Y, Integer R) {
  const int r = CutToByte(R);
  ForEachSightRayTarget(X, Y, r, [&](int tx, int ty) {
    CastSightRay(w, X, Y, ToInteger(tx), ToInteger(ty), static_cast<Integer>(r));
  });
  if (r >= 1) {
    CastAxisRay(w, X, Y, 1, 0, r);
    CastAxisRay(w, X, Y, -1, 0, r);
    CastAxisRay(w, X, Y, 0, 1, r);
    CastAxisRay(w, X, Y, 0, -1, r);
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
  const Single r = LuckRnd(g, 0);
  return a + s * (r - 0.5);
}

}  // namespace mv
