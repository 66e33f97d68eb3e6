#include "ui/view.h"

#include <algorithm>

#include "core/game.h"

namespace mv {

void DrawView(Game& g, Integer left, Integer top) {
  const int maxLeft = std::max(0, g.world.MapMaxX - 16);
  const int maxTop = std::max(0, g.world.MapMaxY - 16);
  g.ui.ViewLeft = static_cast<Integer>(std::clamp<int>(left, 0, maxLeft));
  g.ui.ViewTop = static_cast<Integer>(std::clamp<int>(top, 0, maxTop));
  ++g.ui.DrawCount;
}

}  // namespace mv
