// The four ways an attack reaches its targets: a missile, a straight beam, a
// bouncing beam and an area.  Each animates itself on the map view and strikes
// every creature it reaches with slot CW.
//
// Every delivery copies its path (or disk) before it strikes anyone: the
// handlers of a strike, a death and a more-prompt use the shared point lists
// themselves.  The slot is put back before each strike, whatever a handler
// moved, and once the owner is dead nobody more is struck.
#include <algorithm>
#include <cmath>

#include "combat/destroyer.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/points.h"
#include "core/random.h"

namespace mv {

namespace {

constexpr Integer kRicochetMask = 71;
constexpr int kRayPathLimit = 20;   // six segments of four numbers from an empty list
constexpr Long kRicochetWait = 600;
constexpr Long kAreaWait = 600;
constexpr Integer kRayExtraDelay = 125;
constexpr Integer kRayPlaybackExtraDelay = 175;
constexpr double kBounceReach = 12.0;

MapCell* CellOf(Game& g, Integer x, Integer y) { return g.world.OnMap(x, y) ? &g.world.Cell(x, y) : nullptr; }

bool Seen(Game& g, Integer x, Integer y) {
  const MapCell* c = CellOf(g, x, y);
  return c && (c->Flags & kCellOutOfView) == 0;
}

void SetOverlay(Game& g, Integer x, Integer y, Integer image) {
  if (MapCell* c = CellOf(g, x, y)) c->Overlay = image;
}

Integer OccupantAt(Game& g, Integer x, Integer y) {
  const MapCell* c = CellOf(g, x, y);
  return c ? c->Occupant : Integer{0};
}

// The 17 x 17 view around the player.
void Redraw(Game& g) {
  if (g.window) g.window->DrawView(static_cast<Integer>(g.player.X - 8), static_cast<Integer>(g.player.Y - 8));
}

bool PlayingBack(const Game& g) { return g.core.DemoMode == 2; }

// A pause of ms, scaled by the replay speed while a recorded game plays back.
void Pause(Game& g, Long ms) {
  if (PlayingBack(g)) ms = static_cast<Long>(std::floor(static_cast<Single>(ms) * g.core.DemoSpeed));
  Delay(g, ms);
}

// The line toward (X2, Y2) of length R from the attacker's own cell, up to
// the first cell that blocks, as a list of its own.
PointArray BuildPath(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R, Byte mode) {
  MakeLineOfLength(g, X1, Y1, X2, Y2, R);
  PathUntilBlocked(g, g.points.FilteredPoints, g.points.PointList, mode);
  return g.points.FilteredPoints;
}

Integer Sgn(Integer v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

Integer RoundToInteger(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<Integer>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

}  // namespace

bool Destroyer::OwnerLives() const { return !OwnerAlive || OwnerAlive(); }

void Destroyer::StrikeFromSlot(Byte slot, Integer i, Long Fl) {
  CW = slot;
  if (StrikeHook) {
    StrikeHook(i, Fl);
  } else {
    Strike(i, Fl);
  }
  CW = slot;
}

void Destroyer::Shoot(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R, Long Fl) {
  Game& g = *game_;
  const Byte slot = CW;
  const PointArray path = BuildPath(g, X1, Y1, X2, Y2, R, 1);
  Integer T = OccupantAt(g, X2, Y2);
  const int n = path.UBound();
  if (n == 0) return;
  if (n == 1) {
    if (AtkEnd) AtkEnd(X1, Y1);
    return;
  }
  for (int i = 2; i <= n; ++i) {
    const Integer x = path[i].X;
    const Integer y = path[i].Y;
    if (MapCell* c = CellOf(g, x, y); c && (c->Flags & kCellOutOfView) == 0) {
      const Integer kept = c->Overlay;
      c->Overlay = g.core.ProjectileImage;
      Redraw(g);
      Pause(g, g.settings.FlyDelay);
      if (MapCell* again = CellOf(g, x, y)) again->Overlay = kept;
    }
    const Integer code = OccupantAt(g, x, y);
    bool hits = false;
    if (T != 0 && OtherOccupant(g, x, y, T) == -2) {
      if (code != 0) hits = 0.5f > LuckRnd(g, 0);
    } else {
      hits = code != 0;
      if (T != 0) T = 0;  // the target's cell: whoever stands beyond is hit for certain
    }
    g.combat.StrikeConnected = 0;
    if (hits) {
      if (!OwnerLives()) return;
      const Single r = LuckRnd(g, 0);
      Integer victim = 0;
      if (code > 0) {
        victim = (0.5f > r && code > 160) ? static_cast<Integer>(code / 160) : static_cast<Integer>(code % 160);
      } else {
        victim = (0.5f > r && code < -1) ? static_cast<Integer>(-10 - code) : kOccupantPlayer;
      }
      StrikeFromSlot(slot, victim, Fl);
      if (!OwnerLives()) return;
    }
    if (g.combat.StrikeConnected == 1) {
      if (AtkEnd) AtkEnd(x, y);
      CW = slot;
      return;
    }
    if (i == n) {
      if (AtkEnd) AtkEnd(x, y);
      CW = slot;
    }
  }
}

void Destroyer::Ray(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R, Long Fl) {
  Game& g = *game_;
  const Byte slot = CW;
  const PointArray path = BuildPath(g, X1, Y1, X2, Y2, R, 1);
  const int n = path.UBound();
  if (n == 0) return;
  if (n == 1) {
    if (AtkEnd) AtkEnd(X1, Y1);
    return;
  }
  int lit = 1;  // the last point whose overlay may be set
  for (int i = 2; i <= n && OwnerLives(); ++i) {
    const Integer x = path[i].X;
    const Integer y = path[i].Y;
    lit = i;
    if (Seen(g, x, y)) {
      SetOverlay(g, x, y, g.core.ProjectileImage);
      Redraw(g);
      if (PlayingBack(g)) {
        Delay(g, static_cast<Long>(std::floor(static_cast<Single>(Long{g.settings.FlyDelay} + kRayPlaybackExtraDelay) *
                                              g.core.DemoSpeed)));
      } else {
        Delay(g, Long{g.settings.FlyDelay} + kRayExtraDelay);
      }
    }
    const Integer code = OccupantAt(g, x, y);
    if (code != 0) {
      StrikeFromSlot(slot, code, Fl);
      if (!OwnerLives()) break;
    }
    if (i == n && AtkEnd) {
      AtkEnd(x, y);
      CW = slot;
    }
  }
  for (int i = 2; i <= lit; ++i) SetOverlay(g, path[i].X, path[i].Y, 0);
  Redraw(g);
}

void Destroyer::Ray2(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer R, Long Fl) {
  Game& g = *game_;
  const Byte slot = CW;
  IdList& corners = g.ui.RayPath;
  while (corners.UBound() <= kRayPathLimit && R >= 1 && OwnerLives()) {
    const PointArray segment = BuildPath(g, X1, Y1, X2, Y2, R, 2);
    // A segment of no cells (the beam aimed at its own cell) has no end to
    // bounce from.
    if (segment.UBound() == 0) break;
    const Integer ex = segment[segment.UBound()].X;
    const Integer ey = segment[segment.UBound()].Y;
    corners.Append(X1);
    corners.Append(Y1);
    corners.Append(ex);
    corners.Append(ey);
    SetOverlay(g, ex, ey, g.core.ProjectileImage);
    Redraw(g);
    if (Seen(g, ex, ey) || Seen(g, X1, Y1)) Pause(g, kRicochetWait);
    R = IntegerOf(Long{R} - static_cast<Long>(std::trunc(static_cast<double>(Distance(X1, Y1, ex, ey)))));
    const auto a = static_cast<Single>(RicochetAngle(g, ex, ey, Sgn(static_cast<Integer>(X1 - ex)),
                                                     Sgn(static_cast<Integer>(Y1 - ey)), kRicochetMask));
    X1 = ex;
    Y1 = ey;
    X2 = RoundToInteger(std::cos(static_cast<double>(a)) * kBounceReach + X1);
    Y2 = RoundToInteger(std::sin(static_cast<double>(a)) * kBounceReach + Y1);
    for (int i = 1; i <= segment.UBound(); ++i) {
      const Integer code = OccupantAt(g, segment[i].X, segment[i].Y);
      if (code == 0) continue;
      StrikeFromSlot(slot, code, Fl);
      if (!OwnerLives()) break;
    }
  }
  for (int i = 1; i + 1 <= corners.UBound(); i += 2) SetOverlay(g, corners[i], corners[i + 1], 0);
  corners.Reset();
  Redraw(g);
}

void Destroyer::AreaStrike(Integer X1, Integer Y1, Integer R, Long Fl, Integer CutCenter, Integer Wait) {
  Game& g = *game_;
  const Byte slot = CW;
  MakeDisk(g, X1, Y1, R);
  PointsOnMap(g, g.points.FilteredPoints, g.points.PointList);
  const PointArray disk = g.points.FilteredPoints;
  auto skipped = [&](const Point& p) { return CutCenter != 0 && p.X == X1 && p.Y == Y1; };
  for (int i = 1; i <= disk.UBound(); ++i) {
    const Point p = disk[i];
    if (skipped(p)) continue;
    MapCell* c = CellOf(g, p.X, p.Y);
    if (c && g.world.TerrainOf(*c).Solidity < 3 && (c->Flags & kCellOutOfView) == 0) {
      c->Overlay = g.core.ProjectileImage;
    }
  }
  Redraw(g);
  if (Wait != 0 && Seen(g, X1, Y1)) Pause(g, kAreaWait);
  for (int i = 1; i <= disk.UBound() && OwnerLives(); ++i) {
    const Point p = disk[i];
    if (skipped(p)) continue;
    const Integer code = OccupantAt(g, p.X, p.Y);
    if (code != 0) StrikeFromSlot(slot, code, Fl);
  }
  for (int i = 1; i <= disk.UBound(); ++i) SetOverlay(g, disk[i].X, disk[i].Y, 0);
  CW = slot;
}

}  // namespace mv
