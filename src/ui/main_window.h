#pragma once
// The main window: its controls, and the key handling the game core relies on
// while a question waits.  The full window (menus, commands, the map) grows
// here in later steps.
namespace mv {

struct Game;

// Creates the main window's form and controls and fills UiState.
void CreateMainWindow(Game& g);

// Keys on the map area.  While a question waits (InputState 2): "Y" answers
// yes, "N" or Space no, and with FastMore any other key no.
void MainKeyDown(Game& g, int key, int shift);

// Keys in the typed-answer box: Enter ends the typed-answer wait and hides it.
void NumberInputKeyDown(Game& g, int key, int shift);

}  // namespace mv
