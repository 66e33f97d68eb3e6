#pragma once
// Map geometry: straight lines of cells, the distance, the disk of cells around
// a centre, the line of sight, the player's field of view with the memory of
// the map it leaves, and the bounce of a ricocheting projectile.
//
// The shape makers write the shared PointList (or a list the caller names).
// The sight operations walk their lines without any list, so a caller may use
// them inside a loop over PointList, and they allocate nothing (the field of
// view prepares the rays of a radius once per program run, on first use).
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/points.h"
#include "platform/types.h"

namespace mv {

struct Game;
struct WorldState;

// Round to nearest with halves to the even neighbour, in single precision
// (the lines' own rounding; exact for |v| below 2^22).
inline int RoundHalfEven(float v) {
  constexpr float kShift = 12582912.0f;  // 1.5 * 2^23: adding it leaves no fraction bits
  if (v > -4194304.0f && v < 4194304.0f) return static_cast<int>((v + kShift) - kShift);
  return static_cast<int>(std::nearbyint(v));
}

// The cells of the straight line from (X1, Y1) to (X2, Y2), both ends included,
// computed one at a time: point i is the (i + 1)-th cell from the first end.
// The slope is a Single and each cross coordinate is rounded halves-to-even,
// so a line and its reverse may differ at the halves.
class LinePoints {
 public:
  LinePoints(Integer x1, Integer y1, Integer x2, Integer y2) : x1_(x1), y1_(y1) {
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    if (dx == 0) {
      mode_ = kVertical;
      step_ = dy < 0 ? -1 : 1;
      count_ = std::abs(dy) + 1;
      return;
    }
    slope_ = static_cast<float>(dy) / static_cast<float>(dx);
    if (std::fabs(slope_) > 1.0f) {
      mode_ = kSteep;
      step_ = dy < 0 ? -1 : 1;
      count_ = std::abs(dy) + 1;
    } else {
      mode_ = kShallow;
      step_ = dx < 0 ? -1 : 1;
      count_ = std::abs(dx) + 1;
    }
  }
  int Count() const { return count_; }
  // Point i of the line, 0 <= i < Count(); as int so that far points do not wrap.
  int X(int i) const {
    switch (mode_) {
      case kVertical: return x1_;
      case kSteep: return RoundHalfEven(static_cast<float>(x1_) + Cross(i));
      default: return x1_ + i * step_;
    }
  }
  int Y(int i) const {
    switch (mode_) {
      case kShallow: return RoundHalfEven(static_cast<float>(y1_) + Cross(i));
      default: return y1_ + i * step_;
    }
  }
  bool Vertical() const { return mode_ == kVertical; }
  bool Steep() const { return mode_ == kSteep; }
  // +1 or -1: the step along the line's longer axis.
  int Step() const { return step_; }
  // How far point i lies off the first end across the longer axis, before the
  // rounding; the same for every line of the same direction and length.
  float Cross(int i) const {
    return mode_ == kSteep ? static_cast<float>(i * step_) / slope_ : static_cast<float>(i * step_) * slope_;
  }

 private:
  enum Mode : std::uint8_t { kVertical, kSteep, kShallow };
  int x1_;
  int y1_;
  float slope_ = 0.0f;
  int step_ = 1;
  int count_ = 1;
  Mode mode_ = kVertical;
};

// PointList (or `out`) := the line from (X1, Y1) to (X2, Y2).
void MakeLine(PointArray& out, Integer X1, Integer Y1, Integer X2, Integer Y2);
void MakeLine(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2);
// PointList (or `out`) := the line from (X1, Y1) toward (X2, Y2), cut or
// extended to length L.
void MakeLineOfLength(PointArray& out, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer L);
void MakeLineOfLength(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer L);

// The Euclidean distance, in single precision.
Single Distance(Integer X1, Integer Y1, Integer X2, Integer Y2);

// (X2, Y2) lies within R of (X1, Y1) and no cell of the line between them,
// both ends included, blocks sight.  R is a Byte: it is cut to 0..255.
bool InSight(const WorldState& w, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R);
bool InSight(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R);

// Marks the cells of one ray of the field of view from (X1, Y1) toward (X2, Y2).
void CastSightRay(WorldState& w, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R);
void CastSightRay(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R);

// Calls fn(x, y) for every cell of the filled disk of radius R around (CX, CY),
// in the order MakeDisk lists them.  A radius of 0 or less gives the centre
// alone; R is cut to 255.
template <typename Fn>
void ForEachDiskPoint(Integer CX, Integer CY, Integer R, Fn&& fn) {
  const int cx = CX;
  const int cy = CY;
  const int r = R > 255 ? 255 : R;
  if (r <= 0) {
    fn(cx, cy);
    return;
  }
  for (int x = cx - r; x <= cx + r; ++x) fn(x, cy);
  // The top and bottom rows are flattened: their half width is about sqrt(R / 2).
  const int w = static_cast<int>(std::nearbyint(std::sqrt(r * 0.5 - 0.125)));
  for (int x = cx - w; x <= cx + w; ++x) {
    fn(x, cy + r);
    fn(x, cy - r);
  }
  for (int j = 1; j <= r - 1; ++j) {
    const int h = static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(r * r - j * j))));
    for (int x = cx - h; x <= cx + h; ++x) {
      fn(x, cy + j);
      fn(x, cy - j);
    }
  }
}

// PointList (or `out`) := the disk of radius R around (CX, CY).
void MakeDisk(PointArray& out, Integer CX, Integer CY, Integer R);
void MakeDisk(Game& g, Integer CX, Integer CY, Integer R);

// Marks every cell the player at (X, Y) with sight radius R sees.  Nothing is
// cleared first: callers fade the old view.  R is cut to 0..255.
void UpdateFOV(WorldState& w, Integer X, Integer Y, Integer R);
void UpdateFOV(Game& g, Integer X, Integer Y, Integer R);
// The same marks by casting every ray of the rule one after the other, as
// UpdateFOV does for far sight; kept as the reference the prepared rays are
// checked against.  It does not count in FovCount.
void UpdateFOVByRays(WorldState& w, Integer X, Integer Y, Integer R);

// Records the cell as in view and remembers what is on it.
void MarkSeen(WorldState& w, Integer X, Integer Y);
void MarkSeen(Game& g, Integer X, Integer Y);
// Marks a remembered cell as out of view; an unexplored cell or one off the map
// is left alone.
void FadeCell(WorldState& w, Integer X, Integer Y);
void FadeCell(Game& g, Integer X, Integer Y);
// Fades every cell of the disk of radius R around (X, Y).  It walks the disk
// itself, so a prompt opened inside a caller's loop over PointList can call it.
void FadeDisk(Game& g, Integer X, Integer Y, Integer R);

// The direction, in radians from +x toward +y, in which a projectile stopped at
// (X, Y) bounces off; (DX, DY) points back toward where it came from, and a
// neighbour is free when it fits Mask.  Draws once.
double RicochetAngle(Game& g, Integer X, Integer Y, Integer DX, Integer DY, Integer Mask);

}  // namespace mv
