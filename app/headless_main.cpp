// The game on the headless front end, driven by a key script: one key a line,
// as a key code plus 500 for Shift, 1000 for Ctrl and 2000 for Alt (the
// notation of the settings file); blank lines and lines starting with '#' are
// skipped.  At the end it prints a short summary of the game's state.
//
//   morvolt-headless SCRIPT [GAME-FOLDER]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/archive.h"
#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Запуск: morvolt-headless СЦЕНАРИЙ [ПАПКА-ИГРЫ]\n");
    return 2;
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "Не удаётся открыть сценарий: %s\n", argv[1]);
    return 2;
  }
  const auto folder = argc > 2 ? mv::GameFolder(argv[2])
                               : mv::GameFolder::ForExecutable(std::filesystem::absolute(argv[0]));
  mv::headless::Frontend fe;
  mv::Game game(fe, folder);
  game.ui.DataArchivePath = mv::FindDataArchive(std::filesystem::absolute(argv[0]));
  mv::MainFormLoad(game);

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
