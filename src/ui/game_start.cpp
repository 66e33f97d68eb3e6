#include "ui/game_start.h"

#include <string>
#include <vector>

#include "content/archive.h"
#include "core/game.h"
#include "core/geometry.h"
#include "player/player.h"
#include "ui/view.h"
#include "world/map.h"
#include "world/places.h"

namespace mv {

namespace {

// The start of the world map.
constexpr Integer kStartX = 4;
constexpr Integer kStartY = 20;

// The unpacked files read once at the start; the rest stay until shut-down.
const std::vector<std::string> kReadOnceFiles = {"Features.bmp", "Items.bmp",    "Monsters.bmp",
                                                 "Items.dat",    "Monsters.dat", "Uniks.dat"};

// The first entry of the world map: the hand-drawn map, the player on its
// start cell, the level's movement grids and what the player sees.
bool EnterWorldMap(Game& g) {
  if (!GenWorldMap(g)) return false;
  WorldState& w = g.world;
  w.CurBranch = 1;
  w.CurDepth = 99;
  PlayerData& p = g.player;
  p.X = kStartX;
  p.Y = kStartY;
  w.Cell(p.X, p.Y).Occupant = -1;
  RebuildMoveGrids(w);
  UpdateFOV(g, p.X, p.Y, p.LOS());
  return true;
}

void ShowStatusLabels(UiState& ui) {
  for (forms::Label* l : {ui.HPText, ui.PPText, ui.ExpText, ui.LevelText, ui.Label4, ui.Label5, ui.Label7,
                          ui.Label8, ui.Label9, ui.MoneyText})
    if (l != nullptr) l->SetVisible(true);
  if (ui.newgame != nullptr) ui.newgame->SetEnabled(false);
  if (ui.Hiscorebtn != nullptr) ui.Hiscorebtn->SetEnabled(false);
}

}  // namespace

bool StartNewGame(Game& g) {
  UiState& ui = g.ui;
  PlayerData& p = g.player;
  if (p.Name.empty()) p.Name = "Странник";
  p.Class = kFirstClass;
  p.Race = kFirstRace;

  if (ui.Field != nullptr) {
    ui.Field->Image().Fill(0);
    ui.Field->Refresh();
    ui.Field->Focus();
  }
  std::vector<std::string> unpacked;
  if (!UnpackDataArchive(g, ui.DataArchivePath, &unpacked)) return false;
  const bool sheets = LoadTileSheets(g);
  DeleteUnpackedFiles(g, kReadOnceFiles);
  if (!sheets) {
    DeleteUnpackedFiles(g, unpacked);
    return false;
  }
  p.Image = PlayerImageFor(p.Class, p.Race);
  if (!EnterWorldMap(g)) {
    FreeTileSheets(g);
    DeleteUnpackedFiles(g, unpacked);
    return false;
  }
  ShowStatusLabels(ui);
  ui.GameRunning = -1;
  if (ui.Animator != nullptr) ui.Animator->SetEnabled(true);
  DrawView(g, static_cast<Integer>(p.X - 8), static_cast<Integer>(p.Y - 8));
  return true;
}

}  // namespace mv
