#include "ui/minimap.h"

#include "core/game.h"
#include "platform/surface.h"
#include "ui/view.h"

namespace mv {

namespace {

constexpr Pixel kPlayerBox = MakePixel(0, 255, 255);
constexpr Pixel kMonsterBox = MakePixel(255, 0, 0);
constexpr Pixel kUnknownBox = MakePixel(0, 0, 0);
// The branch whose levels show their monsters without debug mode.
constexpr Byte kMonstersShownBranch = 2;

}  // namespace

void DrawMinimap(Game& g) {
  UiState& ui = g.ui;
  if (ui.Field == nullptr) return;
  // The animation would paint the view over the boxes at its next tick.
  if (ui.Animator != nullptr) ui.Animator->SetEnabled(false);
  // Whatever the view still owes is painted first, so nothing composes over
  // the boxes before the next redraw.
  ComposeView(g);
  Surface& pic = ui.Field->Image();
  const WorldState& w = g.world;
  const bool debug = g.core.DebugMode != 0;
  const bool monsters = debug || w.CurBranch == kMonstersShownBranch;
  for (int x = 0; x <= w.MapMaxX; ++x) {
    for (int y = 0; y <= w.MapMaxY; ++y) {
      if (!w.OnMap(x, y)) continue;
      const MapCell& c = w.Cell(x, y);
      const int px = x * kMinimapBox + kMinimapMargin, py = y * kMinimapBox + kMinimapMargin;
      // FillRect clips what falls off the picture (levels above 105 cells).
      if (c.Explored != 1 && !debug) {
        pic.FillRect(px, py, kMinimapBox, kMinimapBox, kUnknownBox);
        continue;
      }
      pic.FillRect(px, py, kMinimapBox, kMinimapBox, PixelFromLong(w.TerrainOf(c).Colour));
      if (c.Feature > 0) pic.FillRect(px, py, kMinimapBox, kMinimapBox, PixelFromLong(w.FeatureOf(c).Colour));
      if (c.Occupant < 0)
        pic.FillRect(px, py, kMinimapBox, kMinimapBox, kPlayerBox);
      else if (c.Occupant >= 1 && monsters)
        pic.FillRect(px, py, kMinimapBox, kMinimapBox, kMonsterBox);
    }
  }
  ui.Field->Refresh();
}

}  // namespace mv
