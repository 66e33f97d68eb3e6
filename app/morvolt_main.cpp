// The game's window program: the game on the GTK front end, with the main
// window, until that window is closed.
#include <cstdio>
#include <filesystem>

#include "content/archive.h"
#include "core/game.h"
#include "platform/gtk/gtk_frontend.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  const auto folder = mv::GameFolder::ForExecutable(std::filesystem::absolute(argv[0]));
  auto fe = mv::gtk::Frontend::Create(argc, argv);
  if (!fe) {
    std::fprintf(stderr, "Морвольт " MORVOLT_VERSION ": не удаётся открыть экран (нет дисплея?).\n");
    return 1;
  }
  {
    mv::Game game(*fe, folder);
    game.ui.DataArchivePath = mv::FindDataArchive(std::filesystem::absolute(argv[0]));
  mv::MainFormLoad(game);
    if (game.ui.Main) fe->Run(*game.ui.Main);
  }
  return 0;
}
