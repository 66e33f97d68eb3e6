#include "ui/main_form.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "content/settings.h"
#include "core/game.h"
#include "platform/text.h"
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

// Decodes UTF-8; false for a broken sequence.
bool DecodeUtf8(std::string_view s, std::u32string& out) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb >> 6) != 2) return false;
      c = (c << 6) | (cb & 0x3F);
    }
    out.push_back(c);
    i += n;
  }
  return true;
}

}  // namespace

// The save file of the character, or "" for a name that cannot be a file
// name: without its trailing blanks (the name field pads them), 1 to 20
// letters, digits, blanks and hyphens.  Leading blanks are part of the name.
std::string SaveFileOf(const std::string& playerName) {
  const std::string name = text::TrimRight(playerName);
  std::u32string chars;
  if (!DecodeUtf8(name, chars) || chars.empty() || chars.size() > 20) return "";
  for (char32_t c : chars)
    if (!IsNameChar(c)) return "";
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

CloseOutcome MainQueryUnload(Game& g, CloseBy by) {
  CloseOutcome out;
  UiState& ui = g.ui;
  if (by != CloseBy::User || ui.GameRunning != -1 || g.core.DemoMode == 2) return out;
  // After the game is over nothing is asked (and nothing would be printed):
  // the close must not turn a death or a victory into a quit.
  out.asked = g.core.InputState != kInputGameOver;
  out.reply = AskYesNo(g, "Сохранить игру?");
  if (out.reply == Reply::NoAnswer && !out.asked) return out;

  if (out.reply == Reply::Yes) {
    // The end record 254 of a running recording is written here once the
    // recorder exists; the recording then stops.
    if (g.core.DemoMode == 1) g.core.DemoMode = 0;
    const std::string save = SaveFileOf(g.player.Name);
    if (g.core.DemoMode == 3 && (save.empty() || g.folder.Exists(save))) {
      // A game continued from a recording never replaces the character's own save.
      out.saveRefused = true;
      g.frontend.MessageBox("Игра, продолженная из записи, не может заменить сохранение персонажа «" +
                                text::Trim(g.player.Name) + "». Игра не сохранена.",
                            "Сохранение", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
      return out;
    }
    // SaveLevel ("Lev" & branch & "_" & depth) and SaveGame join here with
    // the save files; only a save that worked may set SavedFlag.
    out.save = true;
    ui.SavedFlag = -1;
    return out;
  }
  // No: the recording gets its end record 254 but stays on.
  g.core.DeathCause = kDeathQuit;
  ui.SavedFlag = 0;
  return out;
}

void MainUnload(Game& g) {
  UiState& ui = g.ui;
  std::vector<std::string> stuck;
  if (ui.SavedFlag == 0 && g.core.DebugMode == 0 && ui.GameRunning != 0 && g.core.DemoMode < 2) {
    // The end-of-game record (WriteFinalRecord) is written here first once
    // the high-score table exists.
    const std::string save = SaveFileOf(g.player.Name);
    if (!save.empty()) DeleteQuietly(g, save, stuck);
  }
  DeleteLevelFiles(g);
  if (g.folder.Exists("Texts.dat")) {
    for (std::string_view name : kUnpackedTexts) DeleteQuietly(g, name, stuck);
  }
  if (!stuck.empty()) Warn(g, "Не удалось удалить: " + JoinNames(stuck) + ".");
  FreeTileSheets(g);
}

void CloseMainWindow(Game& g, CloseBy by) {
  if (g.ui.Unloaded) return;
  (void)MainQueryUnload(g, by);
  MainUnload(g);
  g.ui.Unloaded = true;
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
    if (g.core.InputState == kInputWaiting) g.core.InputState = kInputIdle;
    if (ui.Timer1 != nullptr) ui.Timer1->SetEnabled(false);
    if (ui.NumberInput != nullptr && ui.NumberInput->Visible()) {
      if (ui.Field != nullptr) ui.Field->Focus();
      ui.NumberInput->SetVisible(false);
    }
    return false;
  }
  CloseMainWindow(g, CloseBy::User);
  return true;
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
