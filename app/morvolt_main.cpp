// The game's window program.  The window itself is not built yet: until it is,
// this says so plainly and runs the parts that exist on the headless front end.
#include <cstdio>
#include <filesystem>

#include "core/game.h"
#include "core/messages.h"
#include "platform/headless/headless_frontend.h"

int main(int, char** argv) {
  std::puts("Морвольт " MORVOLT_VERSION);
  std::puts("Окна игры пока нет: готовы ядро игры (часы ходов, события, сообщения, случайные числа)");
  std::puts("и слой платформы; их проверяет `make test`.");
  std::puts("The game window is not built yet: the game core and the platform layer exist and are");
  std::puts("checked by `make test`.");

  const auto folder = mv::GameFolder::ForExecutable(std::filesystem::absolute(argv[0]));
  mv::headless::Frontend fe;
  mv::Game game(fe, folder);
  mv::ShowMessage(game, "|gДобро пожаловать в Морвольт!", 0);
  std::printf("Поле сообщений: %s\n", game.ui.MsgField->Text().c_str());
  std::printf("Папка игры: %s\n", folder.Root().c_str());
  return 0;
}
