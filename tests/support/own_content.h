#pragma once
// The game's own content loaded into a test game the way the game loads it:
// whole, its items alone, or the tables a new character is made from; and
// the open stone floor the content tests stage their scenes on.
#include <gtest/gtest.h>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "content/pile.h"
#include "content/records.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "world/map.h"

namespace mv::test {

// The game's own content loaded into g as the game loads it at its start;
// false, with a failure, when a piece does not load.
inline bool LoadOwnContent(Game& g) {
  const bool ok = UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE) && LoadItemKinds(g) && LoadMonsterTables(g) &&
                  InitTables(g);
  EXPECT_TRUE(ok) << "the game's own content does not load";
  return ok;
}

// The item kinds alone, with the materials and affixes they are read with;
// false, with a failure, when a piece does not load.
inline bool LoadOwnItems(Game& g) {
  const bool ok = UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE) && ReadMaterials(g) && OpenAffixes(g) && LoadItemKinds(g);
  EXPECT_TRUE(ok) << "the game's own item kinds do not load";
  return ok;
}

// The tables a new character is made from, read from content already
// unpacked into g's folder, with the item looks drawn; then the start
// choices of the start screen, and the draws seeded.  False when a table does
// not load (the choices are not set then).
inline bool ReadyNewCharacter(Game& g, int cls, int race, Byte weapon, Byte missile, Long seed) {
  if (!(ReadSkills(g) && ReadTalents(g) && ReadMaterials(g) && ReadAbilities(g) && OpenAffixes(g) &&
        LoadItemKinds(g)))
    return false;
  DrawAppearances(g);
  g.player.Pack.SetCapacity(kPackCapacity);
  g.player.Class = static_cast<Byte>(cls);
  g.player.Race = static_cast<Byte>(race);
  g.settings.WeaponChoice = weapon;
  g.settings.MissileChoice = missile;
  g.rng.Seed(seed);
  return true;
}

// A fresh 60 x 45 level of stone floor, every cell in view, and the player
// standing at (x, y).
inline void OpenStoneFloor(Game& g, Integer x, Integer y) {
  WorldState& w = g.world;
  w.ResetGrid(60, 45, kTerrainStoneFloor);
  for (MapCell& c : w.MapCells) c.Flags = 0;
  RebuildMoveGrids(w);
  g.player.X = x;
  g.player.Y = y;
  w.Cell(x, y).Occupant = -1;
}

}  // namespace mv::test
