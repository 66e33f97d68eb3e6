#include "world/transitions.h"

#include "core/game.h"
#include "world/map.h"
#include "world/places.h"

namespace mv {

// For now only the world map is entered, from no level.
bool ChangeLevel(Game& g, Integer Branch, Integer Depth, Integer X, Integer Y, Byte /*Entry*/) {
  if (!GenLevel(g, Branch, Depth)) return false;
  WorldState& w = g.world;
  w.CurBranch = static_cast<Byte>(Branch);
  w.CurDepth = static_cast<Byte>(Depth);
  RebuildMoveGrids(w);
  g.player.Place(X, Y);
  return true;
}

bool GenLevel(Game& g, Integer Branch, Integer Depth) {
  if (Branch != 1 || Depth != 99) return false;
  return GenWorldMap(g);
}

}  // namespace mv
