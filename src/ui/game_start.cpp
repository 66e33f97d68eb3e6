#include "ui/game_start.h"

#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/save_file.h"
#include "content/settings.h"
#include "core/demo_file.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/new_character.h"
#include "core/start_kit.h"
#include "platform/text.h"
#include "player/player.h"
#include "ui/main_form.h"
#include "ui/replay.h"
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

// ---- Recording ----

// A recording that could not be started, or whose game did not start: its
// files go (an old one of the name was deleted already) and nothing records.
void DropRecording(Game& g, const std::string& name, bool saveCopy) {
  if (g.core.DemoFile.empty()) return;
  CloseDemoFile(g);
  g.core.DemoMode = 0;
  g.core.DemoChannel.clear();
  g.folder.Delete(DemoFilePath(name));
  if (saveCopy) g.folder.Delete(DemoSaveFilePath(name));
}

void RecordingFailed(Game& g, const std::string& name) {
  Say(g, "Не удалось начать запись демки «" + DemoFilePath(name) + "».");
}

// Kind 1: the header of the character about to be made; DemoMode 1 before
// the game is built.
bool StartNewGameRecording(Game& g) {
  Step(g, "StartRecording");
  const PlayerData& p = g.player;
  const Long seed = DrawDemoSeed(g);
  if (!OpenDemoFile(g, p.Name,
                    NewGameHeader(p.Name, p.Gender, p.Race, p.Class, g.settings.WeaponChoice, g.settings.MissileChoice,
                                  seed))) {
    RecordingFailed(g, p.Name);
    return false;
  }
  g.core.DemoMode = 1;
  return true;
}

// Kind 2: the save copied beside the recording, then the header; DemoMode
// becomes 1 only once the saved level is entered.
bool StartSavedGameRecording(Game& g, const std::string& name) {
  Step(g, "StartRecording");
  g.player.Name = name;
  const auto save = g.folder.ReadAll(SaveFilePath(name));
  if (!g.folder.MakeFolder("Demo") || !g.folder.Delete(DemoFilePath(name)) || !save ||
      !g.folder.WriteAtomic(DemoSaveFilePath(name), *save)) {
    RecordingFailed(g, name);
    return false;
  }
  const Long seed = DrawDemoSeed(g);
  if (!OpenDemoFile(g, name, SavedGameHeader(name, seed))) {
    g.folder.Delete(DemoSaveFilePath(name));
    RecordingFailed(g, name);
    return false;
  }
  return true;
}

// ---- The shared start steps ----

// The content read, the new character made and the world map entered; on
// failure the start is undone.
bool BuildNewCharacter(Game& g, const std::vector<std::string>& unpacked) {
  PlayerData& p = g.player;
  bool ok = LoadContent(g);
  if (ok) {
    Step(g, "CreateCharacter");
    CreateCharacter(g);
    Step(g, "GiveStartKit");
    GiveStartKit(g);
  }
  DeleteReadOnceFiles(g);
  if (!ok) {
    UndoStart(g, unpacked, false);
    return false;
  }
  CheckDebugName(g);
  Step(g, "ChangeLevel");
  if (!ChangeLevel(g, kWorldBranch, kWorldDepth, kStartX, kStartY, 0)) {
    UndoStart(g, unpacked, true);
    return false;
  }
  Step(g, "ShowLabels");
  // The counters' setters given 0 write their labels.
  p.HPMax(0);
  p.PPMax(0);
  p.HPDrain(0);
  p.PPDrain(0);
  p.Money(0);
  ShowStatusLabels(g.ui, true);
  if (g.ui.Hiscorebtn != nullptr) g.ui.Hiscorebtn->SetEnabled(false);
  Step(g, "GameRunning");
  Enter(g);
  return true;
}

// The saved level entered after LoadGame; on failure the start is undone.
bool EnterSavedLevel(Game& g, const SavedPlace& place, const std::vector<std::string>& unpacked) {
  PlayerData& p = g.player;
  Step(g, "ShowLabels");
  ShowStatusLabels(g.ui, true);
  Step(g, "ChangeLevel");
  if (!ChangeLevel(g, place.Branch, place.Depth, p.X, p.Y, 0)) {
    UndoStart(g, unpacked, true);
    return false;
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
  if (g.ui.Hiscorebtn != nullptr) g.ui.Hiscorebtn->SetEnabled(false);
  Enter(g);
  return true;
}

constexpr const char* kDamagedRecording = "Эту демку нельзя посмотреть: файл повреждён.";

// The header's choices as a new character's: a name that can name its
// files, a gender and choices out of the start screen's lists.
bool HeaderSound(const DemoHeaderData& h) {
  if (!CharacterNameValid(h.Name)) return false;
  if (h.Kind == kDemoSavedGame) return true;
  return h.Gender <= 1 && CharacterChoicesValid(h.Race, h.Class, h.Weapon, h.Missile);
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
  const bool record = s.DemoFlag->Checked();
  if (record && !StartNewGameRecording(g)) return UndoStart(g, unpacked, false);
  if (!BuildNewCharacter(g, unpacked)) {
    if (record) DropRecording(g, p.Name, false);
    return;
  }
  UnloadStartForm(s);
}

void Command2Click(Game& g, StartForm& s) {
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
  const std::string before = p.Name;
  const bool record = s.DemoFlag->Checked();
  auto fail = [&](bool levelFiles) {
    if (record) DropRecording(g, entry, true);
    p.Name = before;
    UndoStart(g, unpacked, levelFiles);
  };
  if (record && !StartSavedGameRecording(g, entry)) return fail(false);
  const bool ok = LoadContent(g);
  DeleteReadOnceFiles(g);
  if (!ok) return fail(false);
  p.Name = entry;
  CheckDebugName(g);
  Step(g, "LoadGame");
  const auto place = LoadGame(g, SaveFilePath(entry));
  if (!place) return fail(false);
  if (!EnterSavedLevel(g, *place, unpacked)) {
    if (record) DropRecording(g, entry, true);
    p.Name = before;
    return;
  }
  if (record) g.core.DemoMode = 1;
  UnloadStartForm(s);
}

void Command3Click(Game& g, StartForm& s) {
  PlayerData& p = g.player;
  Step(g, "CheckChoice");
  const int chosen = s.DemoList->Selected();
  if (chosen < 0) {
    Say(g, "Не выбран файл!");
    return;
  }
  const std::string entry = s.DemoList->Item(static_cast<std::size_t>(chosen));
  // The recording is read and its header checked whole before anything is
  // unpacked or changed.
  Step(g, "ReadHeader");
  std::optional<std::string> bytes;
  if (CharacterNameValid(entry)) bytes = g.folder.ReadAll(DemoFilePath(entry));
  std::optional<DemoHeaderData> header;
  if (bytes) header = ReadDemoHeader(*bytes);
  if (!header || !HeaderSound(*header) ||
      (header->Kind == kDemoSavedGame && !g.folder.Exists(DemoSaveFilePath(entry)))) {
    Say(g, kDamagedRecording);
    return;
  }
  const DemoHeaderData& h = *header;
  const std::string before = p.Name;
  std::vector<std::string> unpacked;
  if (!Unpack(g, unpacked)) return UndoStart(g, unpacked, false);
  if (h.Kind == kDemoNewGame) {
    p.Name = h.Name;
    p.Gender = h.Gender;
    p.Race = h.Race;
    p.Class = h.Class;
    g.settings.WeaponChoice = h.Weapon;
    g.settings.MissileChoice = h.Missile;
    // The draw the recording took its seed from.
    g.rng.Rnd();
    g.rng.Seed(h.Seed);
    if (!BuildNewCharacter(g, unpacked)) {
      p.Name = before;
      return;
    }
  } else {
    g.rng.Rnd();
    g.rng.Seed(h.Seed);
    const bool ok = LoadContent(g);
    DeleteReadOnceFiles(g);
    if (!ok) return UndoStart(g, unpacked, false);
    p.Name = h.Name;
    CheckDebugName(g);
    Step(g, "LoadGame");
    // The copy kept with the recording, checked before it is loaded so that
    // a damaged one is the recording's fault, told as such.
    const std::string copy = DemoSaveFilePath(entry);
    std::optional<SavedPlace> place;
    if (SaveFileSound(g, copy)) place = LoadGame(g, copy);
    if (!place) {
      p.Name = before;
      UndoStart(g, unpacked, false);
      Say(g, kDamagedRecording);
      return;
    }
    p.Name = h.Name;
    if (!EnterSavedLevel(g, *place, unpacked)) {
      p.Name = before;
      return;
    }
  }
  CoreState& c = g.core;
  c.DemoMode = 2;
  c.DemoPause = -1;
  c.DemoSpeed = 1.0f;
  c.DemoIn.Open(std::vector<Byte>(bytes->begin() + static_cast<std::ptrdiff_t>(h.Size), bytes->end()));
  ShowDemoSpeed(g);
  UnloadStartForm(s);
}

}  // namespace mv
