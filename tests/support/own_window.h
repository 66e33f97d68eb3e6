#pragma once
// A test's own window link put in the game's place, so that the test can
// read what the game asked of its window.
#include <memory>
#include <utility>

#include "core/game.h"

namespace mv::test {

// The game's window link replaced by a new Window made of `args`; the game
// owns it, the test keeps the pointer returned.
template <typename Window, typename... Args>
Window* UseOwnWindow(Game& g, Args&&... args) {
  auto owned = std::make_unique<Window>(std::forward<Args>(args)...);
  Window* window = owned.get();
  g.window = std::move(owned);
  return window;
}

}  // namespace mv::test
