#include "ui/game_start.h"

#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/save_file.h"
#include "content/settings.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/new_character.h"
#include "core/start_kit.h"
#include "platform/text.h"
#include "player/player.h"
#include "ui/main_form.h"
#include "ui/start_form.h"
#include "ui/status_panel.h"
#include "ui/trap_reports.h"
#include "ui/view.h"
#include "world/places.h"
#include "world/prefabs.h"
#include "world/map.h"
#include "world/transitions.h"

#ifndef MORVOLT_DEBUG_NAME
#error "the build defines MORVOLT_DEBUG_NAME"
#endif

namespace mv {

const char kBuildDebugName[] = MORVOLT_DEBUG_NAME;

namespace {

// A new character starts on the world map, here.
constexpr Integer kWorldBranch = 1;
constexpr Integer kWorldDepth = 99;
constexpr Integer kStartX = 4;
constexpr Integer kStartY = 20;

// The unpacked files read once at the start; the rest stay until shut-down.
const std::vector<std::string> kReadOnceFiles = {"Features.bmp", "Items.bmp",    "Monsters.bmp",
                                                 "Items.dat",    "Monsters.dat", "Uniks.dat"};

void Say(Game& g, const std::string& text) {
  g.frontend.MessageBox(text, kStartFormCaption, forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

void Step(Game& g, std::string_view name) {
  if (g.ui.OnStartStep) g.ui.OnStartStep(name);
}

std::vector<forms::Label*> StatusLabels(UiState& ui) {
  return {ui.HPText, ui.PPText, ui.ExpText, ui.LevelText, ui.Label4,
          ui.Label5, ui.Label7, ui.Label8,  ui.Label9,    ui.MoneyText};
}

void ShowStatusLabels(UiState& ui, bool on) {
  for (forms::Label* l : StatusLabels(ui))
    if (l != nullptr) l->SetVisible(on);
  if (ui.newgame != nullptr) ui.newgame->SetEnabled(!on);
}

// The picture of the map area goes and the map takes the keys.
void ClearField(UiState& ui) {
  if (ui.Field == nullptr) return;
  ui.Field->Image().Fill(0);
  ui.ShownValid = false;
  ui.Field->Refresh();
  ui.Field->Focus();
}

// A start that failed after it had begun: the main window as before it,
// nothing unpacked left behind, the level files of a half-loaded save gone.
void UndoStart(Game& g, const std::vector<std::string>& unpacked, bool levelFiles) {
  UiState& ui = g.ui;
  FreeTileSheets(g);
  DeleteUnpackedFiles(g, kReadOnceFiles);
  DeleteUnpackedFiles(g, unpacked);
  if (levelFiles) {
    for (const std::string& f : g.folder.List("Save", "*.lev")) g.folder.Delete("Save/" + f);
  }
  g.core.DebugMode = 0;
  ShowStatusLabels(ui, false);
  if (ui.Field != nullptr) {
    DrawTitlePicture(ui.Field->Image());
    ui.ShownValid = false;
    ui.Field->Refresh();
  }
}

// The data archive, unpacked into the game folder; the names it wrote.
bool Unpack(Game& g, std::vector<std::string>& unpacked) {
  Step(g, "UnpackDataArchive");
  return UnpackDataArchive(g, g.ui.DataArchivePath, &unpacked);
}

// The sheets and the tables every start reads, the read-once files deleted
// after them whatever happened.
bool LoadContent(Game& g) {
  Step(g, "LoadTileSheets");
  bool ok = LoadTileSheets(g);
  if (ok) {
    Step(g, "LoadItemKinds");
    ok = LoadItemKinds(g);
  }
  if (ok) {
    Step(g, "LoadMonsterTables");
    ok = LoadMonsterTables(g);
  }
  if (ok) {
    Step(g, "InitTables");
    ok = InitTables(g);
  }
  // The builders' room pieces, checked whole before any level is built.
  if (ok) {
    Step(g, "LoadLevelGen");
    ok = LoadLevelGen(g);
  }
  // The drawn maps too: a damaged one is found now, not in the middle of a
  // move to the level it makes.
  if (ok) {
    Step(g, "CheckPlaces");
    ok = CheckPlaces(g);
  }
  // The content tables made the trap's attack object; its reports are the windows'.
  if (ok) MakeTrap(g);
  return ok;
}

void DeleteReadOnceFiles(Game& g) {
  Step(g, "DeleteUnpackedFiles");
  DeleteUnpackedFiles(g, kReadOnceFiles);
}

void CheckDebugName(Game& g) {
  Step(g, "DebugMode");
  // Exact and case-sensitive; an empty setting matches nobody.
  if (!g.ui.DebugName.empty() && g.player.Name == g.ui.DebugName) g.core.DebugMode = 1;
}

void Enter(Game& g) {
  UiState& ui = g.ui;
  ui.GameRunning = -1;
  if (ui.Animator != nullptr) ui.Animator->SetEnabled(true);
  // Play starts on the map: its picture takes the keys.
  ui.ActiveWindow = kWindowMap;
  if (ui.Field != nullptr) ui.Field->Focus();
  DrawView(g, static_cast<Integer>(g.player.X - 8), static_cast<Integer>(g.player.Y - 8));
}

void UnloadStartForm(StartForm& s) {
  s.Unloaded = true;
  s.Form->Hide();
}

}  // namespace

std::optional<std::string> CharacterName(std::string_view typed) {
  std::string name = text::Trim(std::string(typed));
  if (SaveFileOf(name).empty()) return std::nullopt;
  return name;
}

bool CharacterNameValid(std::string_view name) {
  const auto n = CharacterName(name);
  return n && *n == name;
}

void ShowStartForm(Game& g) {
  UiState& ui = g.ui;
  if (ui.GameRunning != 0) return;
  if (ui.StartScreen && !ui.StartScreen->Unloaded) {
    ui.StartScreen->Form->Show();
    return;
  }
  ui.StartScreen = CreateStartForm(g);
  StartFormLoad(g, *ui.StartScreen);
  ui.StartScreen->Form->Show();
  ui.StartScreen->CharNameText->Focus();
}

void Command1Click(Game& g, StartForm& s) {
  UiState& ui = g.ui;
  PlayerData& p = g.player;
  Step(g, "CheckName");
  const std::string typed = text::Trim(s.CharNameText->Text());
  if (typed.empty()) {
    Say(g, "Введите имя!");
    return;
  }
  const auto name = CharacterName(typed);
  if (!name) {
    Say(g, "Имя может состоять только из букв, цифр, пробелов и дефисов и быть не длиннее 20 знаков.");
    return;
  }
  if (g.folder.Exists(SaveFilePath(*name))) {
    Say(g, "Персонаж с таким именем уже существует!");
    return;
  }
  Step(g, "Choices");
  p.Name = *name;
  p.Race = static_cast<Byte>(s.RaceList->Selected() + 1);
  p.Class = static_cast<Byte>(s.ClassList->Selected() + 1);
  p.Gender = static_cast<Byte>(s.GenList->Selected() == 1 ? 1 : 0);
  g.settings.WeaponChoice = static_cast<Byte>(s.WpnList->Selected() + 1);
  if (s.MslList->Visible()) g.settings.MissileChoice = static_cast<Byte>(s.MslList->Selected() + 1);
  Step(g, "SaveCharacterSettings");
  SaveCharacterSettings(g);
  Step(g, "ClearField");
  ClearField(ui);

  std::vector<std::string> unpacked;
  if (!Unpack(g, unpacked)) return UndoStart(g, unpacked, false);
  // (Recording the game is not in this version: DemoFlag stays disabled.)
  bool ok = LoadContent(g);
  if (ok) {
    Step(g, "CreateCharacter");
    CreateCharacter(g);
    Step(g, "GiveStartKit");
    GiveStartKit(g);
  }
  DeleteReadOnceFiles(g);
  if (!ok) return UndoStart(g, unpacked, false);
  CheckDebugName(g);
  Step(g, "ChangeLevel");
  if (!ChangeLevel(g, kWorldBranch, kWorldDepth, kStartX, kStartY, 0)) return UndoStart(g, unpacked, true);
  Step(g, "ShowLabels");
  // The counters' setters given 0 write their labels.
  p.HPMax(0);
  p.PPMax(0);
  p.HPDrain(0);
  p.PPDrain(0);
  p.Money(0);
  ShowStatusLabels(ui, true);
  if (ui.Hiscorebtn != nullptr) ui.Hiscorebtn->SetEnabled(false);
  Step(g, "GameRunning");
  Enter(g);
  UnloadStartForm(s);
}

void Command2Click(Game& g, StartForm& s) {
  UiState& ui = g.ui;
  PlayerData& p = g.player;
  Step(g, "CheckChoice");
  const int chosen = s.SavesList->Selected();
  if (chosen < 0) {
    Say(g, "Не выбран файл!");
    return;
  }
  const std::string entry = s.SavesList->Item(static_cast<std::size_t>(chosen));
  std::vector<std::string> unpacked;
  if (!Unpack(g, unpacked)) return UndoStart(g, unpacked, false);
  // (Recording the game is not in this version: DemoFlag stays disabled.)
  const bool ok = LoadContent(g);
  DeleteReadOnceFiles(g);
  if (!ok) return UndoStart(g, unpacked, false);
  const std::string before = p.Name;
  p.Name = entry;
  CheckDebugName(g);
  Step(g, "LoadGame");
  const auto place = LoadGame(g, SaveFilePath(entry));
  if (!place) {
    p.Name = before;
    return UndoStart(g, unpacked, false);
  }
  Step(g, "ShowLabels");
  ShowStatusLabels(ui, true);
  Step(g, "ChangeLevel");
  if (!ChangeLevel(g, place->Branch, place->Depth, p.X, p.Y, 0)) {
    p.Name = before;
    return UndoStart(g, unpacked, true);
  }
  Step(g, "UpdateStatusBar");
  // Changing each counter by 0 rewrites its label.
  p.HP(0);
  p.HPDrain(0);
  p.PP(0);
  p.XP(0);
  p.Hunger(0);
  p.Weight(0);
  p.Money(0);
  UpdateStatusBar(g);
  Step(g, "GameRunning");
  if (ui.Hiscorebtn != nullptr) ui.Hiscorebtn->SetEnabled(false);
  Enter(g);
  UnloadStartForm(s);
}

void Command3Click(Game& g, StartForm& s) {
  if (s.DemoList->Selected() < 0) {
    Say(g, "Не выбран файл!");
    return;
  }
  g.frontend.MessageBox("Просмотр записей появится в следующей версии.", kStartFormCaption, forms::BoxButtons::Ok,
                        forms::BoxIcon::Info);
}

}  // namespace mv
