#pragma once
// The main window: its controls and menus, the map area's repaint, the focus
// routing and the key handling the game core relies on while a question waits.
#include <string>

#include "ui/main_form.h"
#include "ui/typed_answers.h"

namespace mv {

struct Game;

// The window's caption: the game's name and the version of the build.
std::string MainCaption();

// Creates the main window's form, controls and menus, fills UiState and
// shows the title picture in the map area.
void CreateMainWindow(Game& g);

// The prompt control got the focus: it hands the focus on to the window that
// ActiveWindow names (the map leaves it where it is).
void PromptGotFocus(Game& g);

// The map area is to be redrawn: the view from its current corner once a
// game runs; before that the title picture stays as drawn.
void FieldPaint(Game& g);

// The table console lost the focus: it closes (during a game as Esc closes
// it, so that the recording shows it).
void ConLostFocus(Game& g);

// The four menu entries.
void NewGameClick(Game& g);
void ConfigClick(Game& g);
void HiscoreClick(Game& g);
void AboutClick(Game& g);

}  // namespace mv
