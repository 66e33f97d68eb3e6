#include "ui/main_form.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "content/final_record.h"
#include "content/level_file.h"
#include "content/save_file.h"
#include "content/settings.h"
#include "core/demo_file.h"
#include "core/game.h"
#include "platform/text.h"
#include "ui/char_sheet.h"
#include "ui/settings_dialog.h"
#include "ui/skills_screen.h"
#include "ui/inventory_screen.h"
#include "ui/message_views.h"
#include "ui/prompt.h"
#include "ui/start_form.h"
#include "ui/view.h"

namespace mv {

namespace {

constexpr std::string_view kSaveFolder = "Save";
constexpr std::string_view kDemoFolder = "Demo";
constexpr std::string_view kMessageLog = "Messages.log";
constexpr Integer kDeathQuit = 1;

// The text files the data archive unpacks beside the game; Texts.dat among
// them tells that this run unpacked them.
constexpr std::array<std::string_view, 7> kUnpackedTexts{
    "Affixes.dat", "LevelGen.dat", "MonInfo.dat", "Places.dat", "Texts.dat", "MagInfo.dat", "SkillInfo.dat"};

void Warn(Game& g, const std::string& text) {
  g.frontend.MessageBox(text, "Морвольт", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// One pass over the level files: a file that will not go is named to the
// player and left for them, never tried again and again.
void DeleteLevelFiles(Game& g) {
  std::vector<std::string> stuck;
  for (const std::string& name : g.folder.List(kSaveFolder, "*.lev")) {
    if (!g.folder.Delete(std::string(kSaveFolder) + "/" + name)) stuck.push_back(name);
  }
  if (!stuck.empty()) {
    Warn(g, "Не удалось удалить старые файлы уровней в папке Save: " + JoinNames(stuck) +
                ". Удалите их сами, пока игра закрыта.");
  }
}

void DeleteQuietly(Game& g, std::string_view name, std::vector<std::string>& stuck) {
  if (g.folder.Exists(name) && !g.folder.Delete(name)) stuck.emplace_back(name);
}

// Milliseconds since midnight: the seed of a run nobody asked to repeat.
Long TimeOfDaySeed() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  return static_cast<Long>(duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000));
}

bool IsNameChar(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё' || c == U' ' || c == U'-';
}

}  // namespace

// The save file of the character, or "" for a name that cannot be a file
// name: without its trailing blanks (the name field pads them), 1 to 20
// letters, digits, blanks and hyphens.  Leading blanks are part of the name.
std::string SaveFileOf(const std::string& playerName) {
  const std::string name = text::TrimRight(playerName);
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size(); ++count) {
    char32_t c = 0;
    const std::size_t len = text::DecodeUtf8(name, i, c);
    if (len == 0 || !IsNameChar(c)) return "";
    i += len;
  }
  if (count == 0 || count > 20) return "";
  return std::string(kSaveFolder) + "/" + name + ".sav";
}

void MainFormLoad(Game& g) {
  DeleteLevelFiles(g);
  g.rng.Seed(TimeOfDaySeed());
  if (!g.folder.Exists(kSettingsFile)) WriteDefaultSettings(g);
  for (std::string_view folder : {kSaveFolder, kDemoFolder}) {
    if (!g.folder.MakeFolder(folder)) {
      Warn(g, "Не удалось создать папку " + std::string(folder) + " в папке игры: сохранять игры и записи будет некуда.");
    }
  }
  std::vector<std::string> stuck;
  DeleteQuietly(g, kMessageLog, stuck);
  if (!stuck.empty()) Warn(g, "Не удалось удалить старый журнал сообщений " + stuck.front() + ".");
  LoadSettings(g);
}

SaveResult SaveRunningGame(Game& g) {
  const std::string save = SaveFileOf(g.player.Name);
  if (g.core.DemoMode == 3 && (save.empty() || g.folder.Exists(save))) {
    // A game continued from a recording never replaces the character's own save.
    g.frontend.MessageBox("Игра, продолженная из записи, не может заменить сохранение персонажа «" +
                              text::Trim(g.player.Name) + "». Игра не сохранена.",
                          "Сохранение", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
    return SaveResult::Refused;
  }
  // Each of the two says itself what it could not write.
  if (!SaveLevel(g, LevelName(g.world.CurBranch, g.world.CurDepth))) return SaveResult::Failed;
  if (!SaveGame(g)) return SaveResult::Failed;
  g.ui.SavedFlag = -1;
  return SaveResult::Saved;
}

CloseOutcome MainQueryUnload(Game& g, CloseBy by) {
  CloseOutcome out;
  UiState& ui = g.ui;
  if (by != CloseBy::User || ui.GameRunning != -1 || g.core.DemoMode == 2) return out;
  // After the game is over nothing is asked (and nothing would be printed):
  // the close must not turn a death or a victory into a quit.
  out.asked = g.core.InputState != kInputGameOver;
  // The question needs the field in its place (and a close called off by a
  // failed save must not leave the map covered).
  CloseBigView(g);
  out.reply = AskYesNo(g, "Сохранить игру?");
  if (out.reply == Reply::NoAnswer && !out.asked) return out;

  // A running recording gets its end record whatever the answer.
  const bool recording = g.core.DemoMode == 1;
  const Byte end[1] = {kDemoEndRecord};
  if (recording) WriteDemoCommand(g, std::span<const Byte>(end, 1));
  if (out.reply == Reply::Yes) {
    // The recording stops with the save: the save holds DemoMode 0.
    if (recording) g.core.DemoMode = 0;
    switch (SaveRunningGame(g)) {
      case SaveResult::Saved:
        out.saved = true;
        return out;
      case SaveResult::Refused:
        out.saveRefused = true;
        return out;
      case SaveResult::Failed:
        // The level files and the old save stay; so does the game, and its
        // recording goes on without the end record.
        if (recording) {
          g.core.DemoMode = 1;
          UnwriteDemoCommand(g, 1);
        }
        // The answer is used up: the next key is a command again.
        g.core.InputState = kInputIdle;
        out.saveFailed = true;
        out.cancelled = true;
        return out;
    }
  }
  // No: the recording stays on.
  g.core.DeathCause = kDeathQuit;
  ui.SavedFlag = 0;
  return out;
}

void MainUnload(Game& g) {
  UiState& ui = g.ui;
  std::vector<std::string> stuck;
  if (ui.BeforeUnload) ui.BeforeUnload();
  if (ui.SavedFlag == 0 && g.core.DebugMode == 0 && ui.GameRunning != 0 && g.core.DemoMode < 2) {
    // The game is over: its record is written, and its save goes even when
    // the record could not be written.
    WriteFinalRecord(g);
    const std::string save = SaveFileOf(g.player.Name);
    if (!save.empty()) DeleteQuietly(g, save, stuck);
  }
  DeleteLevelFiles(g);
  // The recording, if one runs, is finished with the program.
  CloseDemoFile(g);
  g.core.DemoIn.Close();
  // The affix records the tables were built from.
  g.records.affixBytes.clear();
  if (g.folder.Exists("Texts.dat")) {
    for (std::string_view name : kUnpackedTexts) DeleteQuietly(g, name, stuck);
  }
  if (!stuck.empty()) Warn(g, "Не удалось удалить: " + JoinNames(stuck) + ".");
  FreeTileSheets(g);
  // The other windows.
  UnloadConfig(g);
  ui.StartScreen.reset();
  UnloadInvscreen(g);
  UnloadCharInfo(g);
  UnloadSkills(g);
}

bool CloseMainWindow(Game& g, CloseBy by) {
  if (g.ui.Unloaded) return true;
  // An open target cursor is put away first, as a key that names no target
  // would, its cancel recorded: the cursor's mark is the view's, and a save
  // would keep it where the loaded game never clears it.  A game that is
  // over records nothing more.
  if (g.ui.GameRunning == -1 && g.core.InputState != kInputGameOver && TargetPromptOpen(g)) CancelTargetPrompt(g);
  if (MainQueryUnload(g, by).cancelled) return false;
  MainUnload(g);
  g.ui.Unloaded = true;
  return true;
}

bool WaitRunning(const Game& g) {
  return g.core.InputState == kInputWaiting || (g.ui.Timer1 != nullptr && g.ui.Timer1->Enabled());
}

bool MainCloseRequest(Game& g) {
  UiState& ui = g.ui;
  if (ui.Unloaded) return true;
  if (ui.GameRunning != 0 && WaitRunning(g)) {
    // Saving or unloading from inside a half-done action would keep half of
    // it and pull the window from under the frames still running.  The wait
    // ends as a "no" and the close follows at the outermost level.
    ui.ClosePending = true;
    if (g.core.InputState == kInputWaiting) {
      g.core.InputState = kInputIdle;
      ui.CloseEndedWait = true;
    }
    if (ui.Timer1 != nullptr) ui.Timer1->SetEnabled(false);
    if (ui.NumberInput != nullptr && ui.NumberInput->Visible()) {
      if (ui.Field != nullptr) ui.Field->Focus();
      ui.NumberInput->SetVisible(false);
    }
    return false;
  }
  return CloseMainWindow(g, CloseBy::User);
}

void RunMainWindow(Game& g) {
  while (!g.ui.Unloaded) {
    if (!g.frontend.PumpEvents()) {
      // The run is ending without the window's close command: nothing is asked.
      CloseMainWindow(g, CloseBy::Program);
      break;
    }
    if (g.ui.ClosePending && !WaitRunning(g)) {
      g.ui.ClosePending = false;
      CloseMainWindow(g, CloseBy::User);
    }
  }
}

}  // namespace mv
