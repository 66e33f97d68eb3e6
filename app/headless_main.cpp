// The game on the headless front end, driven by a key script: one key a line,
// as a key code plus 500 for Shift, 1000 for Ctrl and 2000 for Alt (the
// notation of the settings file); blank lines and lines starting with '#' are
// skipped.  At the end it prints a short summary of the game's state.
//
//   morvolt-headless [--new | --load SAVE-NAME] SCRIPT [GAME-FOLDER]
//
// --new starts a new game before the keys, at the start of the world map;
// --load goes on with the save of that character name, on the cell where it
// was saved.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/save_file.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "platform/headless/headless_frontend.h"
#include "ui/game_start.h"
#include "ui/main_form.h"
#include "ui/trap_reports.h"
#include "ui/view.h"
#include "world/transitions.h"

namespace {

// The content tables, then the saved game, entered where it was left.
bool LoadSavedGame(mv::Game& g, const std::string& saveName) {
  std::vector<std::string> unpacked;
  if (!mv::UnpackDataArchive(g, g.ui.DataArchivePath, &unpacked)) return false;
  const bool ready = mv::LoadTileSheets(g) && mv::LoadItemKinds(g) && (mv::DrawAppearances(g), true) &&
                     mv::LoadMonsterTables(g) && mv::InitTables(g);
  if (ready) mv::MakeTrap(g);
  const auto place = ready ? mv::LoadGame(g, mv::SaveFilePath(saveName)) : std::nullopt;
  if (!place || !mv::ChangeLevel(g, place->Branch, place->Depth, g.player.X, g.player.Y, 0)) {
    mv::FreeTileSheets(g);
    mv::DeleteUnpackedFiles(g, unpacked);
    return false;
  }
  g.ui.GameRunning = -1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  enum class Start { Keys, New, Load } start = Start::Keys;
  std::string saveName;
  if (argc > 1 && std::strcmp(argv[1], "--new") == 0) {
    start = Start::New;
    ++argv;
    --argc;
  } else if (argc > 2 && std::strcmp(argv[1], "--load") == 0) {
    start = Start::Load;
    saveName = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 2) {
    std::fprintf(stderr, "Запуск: morvolt-headless [--new | --load ИМЯ] СЦЕНАРИЙ [ПАПКА-ИГРЫ]\n");
    return 2;
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "Не удаётся открыть сценарий: %s\n", argv[1]);
    return 2;
  }
  const auto folder = argc > 2 ? mv::GameFolder(argv[2])
                               : mv::GameFolder::ForExecutable(self);
  mv::headless::Frontend fe;
  mv::Game game(fe, folder);
  game.ui.DataArchivePath = mv::FindDataArchive(self);
  mv::MainFormLoad(game);
  if (start == Start::New && !mv::StartNewGame(game)) return 1;
  if (start == Start::Load && !LoadSavedGame(game, saveName)) return 1;

  std::string line;
  int lineNo = 0;
  while (std::getline(script, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    int code = 0;
    try {
      std::size_t used = 0;
      code = std::stoi(line, &used);
      if (used != line.size() || code < 0) throw std::invalid_argument(line);
    } catch (const std::exception&) {
      std::fprintf(stderr, "%s:%d: не код клавиши: %s\n", argv[1], lineNo, line.c_str());
      return 2;
    }
    // 500 Shift, 1000 Ctrl, 2000 Alt: the quotient is the Shift 1 / Ctrl 2 / Alt 4 mask.
    fe.PushKey(code % 500, code / 500);
  }
  mv::RunMainWindow(game);

  std::printf("InputState %d\n", game.core.InputState);
  std::printf("Player %d,%d level %d,%d\n", game.player.X, game.player.Y, game.world.CurBranch, game.world.CurDepth);
  std::printf("Messages: %s\n", game.ui.MsgField->Text().c_str());
  return 0;
}
