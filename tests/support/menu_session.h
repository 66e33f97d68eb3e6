#pragma once
// The program in a game folder as a player meets it: the main form loaded,
// the draws seeded, and the start screen opened from the menu.  The window's
// events are pumped a bounded number at a time, so a test that leaves one
// waiting ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "ui/main_form.h"
#include "ui/start_form.h"

namespace mv::test {

struct MenuSession {
  explicit MenuSession(const std::filesystem::path& folder) : game(std::make_unique<Game>(fe, GameFolder(folder))) {
    game->ui.DataArchivePath = MORVOLT_DATA_ARCHIVE;
    MainFormLoad(*game);
    game->rng.Seed(20261219);
  }
  Game& g() { return *game; }
  void Pump() {
    for (int i = 0; i < 1000 && fe.PendingEvents() > 0; ++i) fe.PumpEvents();
  }
  StartForm& OpenStart() {
    fe.PushMenu("Игра", "Новая игра");
    Pump();
    EXPECT_TRUE(game->ui.StartScreen);
    return *game->ui.StartScreen;
  }
  std::string LastBox() const { return fe.Boxes().empty() ? "" : fe.Boxes().back().text; }

  headless::Frontend fe;
  std::unique_ptr<Game> game;
};

}  // namespace mv::test
