#include "ui/game_start.h"
#include "ui/trap_reports.h"

#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/new_character.h"
#include "core/start_kit.h"
#include "core/init_tables.h"
#include "player/player.h"
#include "ui/view.h"
#include "world/map.h"
#include "world/places.h"
#include "world/transitions.h"

namespace mv {

namespace {

// The start of the world map.
constexpr Integer kStartX = 4;
constexpr Integer kStartY = 20;

// The unpacked files read once at the start; the rest stay until shut-down.
const std::vector<std::string> kReadOnceFiles = {"Features.bmp", "Items.bmp",    "Monsters.bmp",
                                                 "Items.dat",    "Monsters.dat", "Uniks.dat"};

// The counters' setters given 0 write their labels.
void ShowCounters(PlayerData& p) {
  p.HPMax(0);
  p.PPMax(0);
  p.HPDrain(0);
  p.PPDrain(0);
  p.Money(0);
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
    ui.ShownValid = false;
    ui.Field->Refresh();
    ui.Field->Focus();
  }
  std::vector<std::string> unpacked;
  if (!UnpackDataArchive(g, ui.DataArchivePath, &unpacked)) return false;
  const bool sheets = LoadTileSheets(g);
  const bool kinds = sheets && LoadItemKinds(g);
  if (kinds) DrawAppearances(g);
  const bool monsters = kinds && LoadMonsterTables(g);
  DeleteUnpackedFiles(g, kReadOnceFiles);
  if (!monsters || !InitTables(g)) {
    FreeTileSheets(g);
    DeleteUnpackedFiles(g, unpacked);
    return false;
  }
  // The content tables made the trap's attack object; its reports are the windows'.
  MakeTrap(g);
  p.Image = PlayerImageFor(p.Class, p.Race);
  // The first class and race until the start screen lets the player choose.
  CreateCharacter(g);
  GiveStartKit(g);
  if (!ChangeLevel(g, 1, 99, kStartX, kStartY, 0)) {
    FreeTileSheets(g);
    DeleteUnpackedFiles(g, unpacked);
    return false;
  }
  ShowCounters(p);
  ShowStatusLabels(ui);
  ui.GameRunning = -1;
  if (ui.Animator != nullptr) ui.Animator->SetEnabled(true);
  DrawView(g, static_cast<Integer>(p.X - 8), static_cast<Integer>(p.Y - 8));
  return true;
}

}  // namespace mv
