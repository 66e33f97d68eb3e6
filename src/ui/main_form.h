#pragma once
// The main window's life: start-up, the close question and the unloading.
#include <string>

#include "core/answers.h"

namespace mv {

struct Game;
class Surface;

// Start-up: deletes the level files an earlier run left behind, seeds the
// generator, writes the default settings when there are none, makes the Save
// and Demo folders, deletes the old message log and reads the settings.
void MainFormLoad(Game& g);

// Who closes the window: the player with the window's close command, or the
// program itself (game over, save and quit keys, the system ending the run).
enum class CloseBy { User, Program };

// How saving the running game went.
enum class SaveResult {
  Saved,    // the current level and the game are in their files
  Refused,  // a game continued from a recording may not replace the character's save
  Failed,   // a file could not be written; the player was told and the game goes on
};

// Saves the running game: the current level as "Lev" & CurBranch & "_" &
// CurDepth, then the save file.  SavedFlag becomes -1 only once both are
// written.
SaveResult SaveRunningGame(Game& g);

// What the close decided.
struct CloseOutcome {
  bool asked = false;        // "Сохранить игру?" was put to the player
  Reply reply = Reply::NoAnswer;
  bool saved = false;        // the level and the game were saved
  bool saveFailed = false;   // "yes", but the save could not be written: the close is called off
  bool saveRefused = false;  // a game continued from a recording may not replace the save
  bool cancelled = false;    // the window stays and the game goes on
};

// The close question and what follows from its answer.  The close is called
// off only when the player wanted the game saved and it could not be: losing
// the game would be worse than a window that stays.
CloseOutcome MainQueryUnload(Game& g, CloseBy by);

// The unloading: the end of a game that was played and not saved removes
// that character's save; the level files, the affix bytes and the unpacked
// text files go, the tile sheets are freed, the other windows unloaded.
void MainUnload(Game& g);

// The question and the unloading, once.  False when the close was called
// off and the window stays.
bool CloseMainWindow(Game& g, CloseBy by);

// The window's close command.  Inside a question or a pause of a running game
// the close is only noted and the wait ended: it is acted on by
// RunMainWindow once the handler that waited has returned.  True lets the
// front end quit.
bool MainCloseRequest(Game& g);

// The program's outermost event loop; returns once the window has unloaded.
void RunMainWindow(Game& g);

// The character's save file in the game folder ("Save/<name>.sav"), or ""
// when the name, without its trailing blanks, is not 1 to 20 letters, digits, blanks and hyphens:
// such a name never becomes a path.
std::string SaveFileOf(const std::string& playerName);

// True while a question or a pause waits in a nested event loop.
bool WaitRunning(const Game& g);

// The picture the map area shows before the first game.
void DrawTitlePicture(Surface& s);

}  // namespace mv
