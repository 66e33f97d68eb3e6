#pragma once
// The main window's side of the link the game's rules redraw it through.
#include <memory>

#include "core/window_link.h"

namespace mv {

struct Game;

std::unique_ptr<WindowLink> MakeMainWindowLink(Game& g);

}  // namespace mv
