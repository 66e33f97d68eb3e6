#include "core/geometry.h"

#include "core/game.h"

namespace mv {

void UpdateFOV(Game& g, Integer x, Integer y, Integer r) {
  ++g.world.FovCount;
  if (!g.world.OnMap(x, y)) return;
  // Everything within the radius is in view; walls come with the sight rules.
  for (int cx = x - r; cx <= x + r; ++cx)
    for (int cy = y - r; cy <= y + r; ++cy)
      if (g.world.OnMap(cx, cy) && (cx - x) * (cx - x) + (cy - y) * (cy - y) <= r * r) {
        auto& c = g.world.Cell(cx, cy);
        c.Flags = static_cast<Integer>(c.Flags & ~kCellOutOfView);
        c.Explored = 1;
      }
}

void FadeCell(Game& g, Integer x, Integer y) {
  if (!g.world.OnMap(x, y)) return;
  auto& c = g.world.Cell(x, y);
  if (c.Explored == 0) return;
  c.Flags = static_cast<Integer>(c.Flags | kCellOutOfView);
}

void FadeDisk(Game& g, Integer x, Integer y, Integer r) {
  for (int cx = x - r; cx <= x + r; ++cx)
    for (int cy = y - r; cy <= y + r; ++cy)
      if ((cx - x) * (cx - x) + (cy - y) * (cy - y) <= r * r) FadeCell(g, static_cast<Integer>(cx), static_cast<Integer>(cy));
}

}  // namespace mv
