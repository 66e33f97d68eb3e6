#pragma once
// A game on the headless front end in a game folder of its own, for tests.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "core/game.h"
#include "platform/headless/headless_frontend.h"

namespace mv::test {

// A fresh temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("morvolt-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct TestGame {
  explicit TestGame(StringTable strings = StringTable::Builtin())
      : game(std::make_unique<Game>(fe, GameFolder(dir.path()), std::move(strings))) {}
  Game& g() { return *game; }

  TempDir dir;
  headless::Frontend fe;
  std::unique_ptr<Game> game;
};

// The one game of a run that never tears its game down (a fuzz target):
// made on first use, never destroyed, its folder removed at exit.
inline TestGame& LastingGame() {
  static TestGame* tg = [] {
    auto* t = new TestGame;
    static const std::filesystem::path folder = t->dir.path();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return t;
  }();
  return *tg;
}

}  // namespace mv::test
