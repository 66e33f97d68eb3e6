#include "world/transitions.h"

#include "content/level_file.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/occupants.h"
#include "world/map.h"
#include "world/places.h"

namespace mv {

namespace {

// The player's arrival: he stands on his cell from now on, the movement grids
// follow the cells of the level just entered, and his view is drawn.
void ArriveOnLevel(Game& g, Integer Branch, Integer Depth) {
  WorldState& w = g.world;
  PlayerData& p = g.player;
  w.CurBranch = static_cast<Byte>(Branch);
  w.CurDepth = static_cast<Byte>(Depth);
  if (w.OnMap(p.X, p.Y)) {
    MapCell& c = w.Cell(p.X, p.Y);
    c.Occupant = AddOccupant(g, c.Occupant, kOccupantPlayer);
  }
  g.player.Place(p.X, p.Y);
  RebuildMoveGrids(w);
  UpdateFOV(g, p.X, p.Y, p.LOS());
}

}  // namespace

bool ChangeLevel(Game& g, Integer Branch, Integer Depth, Integer X, Integer Y, Byte /*Entry*/) {
  const std::string name = LevelName(Branch, Depth);
  if (g.folder.Exists(LevelFilePath(name))) {
    if (!LoadLevel(g, name)) return false;
  } else if (!GenLevel(g, Branch, Depth)) {
    return false;
  }
  if (X != 0 || Y != 0) {
    g.player.X = X;
    g.player.Y = Y;
  }
  ArriveOnLevel(g, Branch, Depth);
  return true;
}

bool GenLevel(Game& g, Integer Branch, Integer Depth) {
  WorldState& w = g.world;
  w.LevelFlags = 0;
  w.HerbChance = 0.0f;
  w.ItemLevelMin = 1;
  w.ItemLevelMax = 20;
  w.DefaultMaterialCode = 115;
  w.LevelValue1 = 0;
  w.LevelValue2 = 100000;
  w.MonsterLevel = 1;
  w.MonGenChance = 0.0f;
  w.FarLevelChance = 0.32f;
  w.UniqueChance = 0.028f;
  w.LevelMonTypes.Reset();
  w.LevelMonWeights.Reset();
  for (StairSlot& s : w.StairSlots) s = StairSlot{};
  if (Branch == 1) {
    w.WallStyles.Reset();
    w.WallStyles.Append(1);
    w.FloorStyles.Reset();
    w.FloorStyles.Append(21);
    if (Depth == 99) return GenWorldMap(g);
  }
  // The other places come with their builders.
  return false;
}

}  // namespace mv
