#pragma once
// The three ways into a game from the start screen: a new character, a
// saved game, a recording.
#include <optional>
#include <string>
#include <string_view>

namespace mv {

struct Game;
struct StartForm;

// Shows the start screen, made anew (with its Form_Load) unless it is up
// already.  Nothing once a game runs.
void ShowStartForm(Game& g);

// The name as typed, without the blanks around it, when it can name the
// character and its files: 1 to 20 letters, digits, blanks and hyphens.
std::optional<std::string> CharacterName(std::string_view typed);
// True for a name that is such a name already (no blanks around it).
bool CharacterNameValid(std::string_view name);

// A new character of the start screen's choices enters the world map.
void Command1Click(Game& g, StartForm& s);
// The save chosen in SavesList is loaded and its level entered.
void Command2Click(Game& g, StartForm& s);
// The recording chosen in DemoList is read, its header checked and its game
// built, paused before its first record (DemoMode 2).  A damaged header or
// save copy gets its box, and the start screen stays.
void Command3Click(Game& g, StartForm& s);

// Every failing step leaves the start screen up and no game running: what it
// unpacked is deleted and the main window is as before the start.

}  // namespace mv
