#pragma once
// A fixture for monsters that act: the monster_game kinds on a level drawn as
// text (support/ascii_map.h) with its movement grids built, every cell in the
// player's view, a player who sees ten cells far, and the message log read
// line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "player/player.h"
#include "support/ascii_map.h"
#include "support/message_log.h"
#include "support/monster_game.h"

namespace mv::test {

struct MonsterFloor : MonsterGame {
  void SetUp() override {
    MonsterGame::SetUp();
    g.player.Atr(kAtrPE, kAtrBase, 50);  // sight 10
    OpenFloor();
  }
  // The starting level: an open room, the player at (30, 8).
  void OpenFloor() {
    Map({
        "#########################################",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#.......................................#",
        "#########################################",
    });
    PlayerAt(30, 8);
  }
  // A new level; the player leaves the grid until PlayerAt puts it back.
  void Map(const std::vector<std::string>& rows) {
    LoadAsciiMap(g.world, rows);
    for (MapCell& c : g.world.MapCells) c.Flags = 0;
    RebuildMoveGrids(g.world);
  }
  void PlayerAt(Integer x, Integer y) {
    if (g.world.OnMap(g.player.X, g.player.Y) && g.world.Cell(g.player.X, g.player.Y).Occupant == -1)
      g.world.Cell(g.player.X, g.player.Y).Occupant = 0;
    g.player.X = x;
    g.player.Y = y;
    g.world.Cell(x, y).Occupant = -1;
  }
  void Unseen(Integer x, Integer y) { g.world.Cell(x, y).Flags = kCellOutOfView; }
  MonsterKind& KindOf(Integer tip) { return g.content.MonsterKinds.kinds[static_cast<std::size_t>(tip)]; }

  // What the message log gained since the last call, one entry a line.
  std::vector<std::string> Messages() { return log_(g); }

 private:
  LogTail log_;
};

}  // namespace mv::test
