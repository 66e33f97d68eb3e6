#pragma once
// A game for the player's tests: the window's redraws counted, the message
// log readable as text.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "core/window_link.h"
#include "platform/text.h"
#include "support/own_window.h"
#include "support/test_game.h"

namespace mv::test {

// Stands in for the main window's redraws and remembers them.
struct RecordingWindow final : WindowLink {
  std::vector<std::pair<Integer, Integer>> views;
  int statusBars = 0;
  void DrawView(Integer left, Integer top) override { views.emplace_back(left, top); }
  void UpdateStatusBar() override { ++statusBars; }
};

struct PlayerGame {
  TestGame tg;
  Game& g = tg.g();
  PlayerData& p = g.player;
  RecordingWindow* window = nullptr;

  PlayerGame() {
    window = UseOwnWindow<RecordingWindow>(g);
  }
  // The message log so far, and forgets it.
  std::string TakeLog() {
    std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
    (void)g.folder.Delete("Messages.log");
    return log;
  }
  std::string Caption(forms::Label* l) const { return l == nullptr ? "(none)" : l->Caption(); }
};

}  // namespace mv::test
