#pragma once
// The save file: what this game knows of the item kinds, the player, the
// game-wide state and, packed inside, every level file of the save folder,
// ended by -2.  Saving is save-and-quit; loading recreates the level files.
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr Integer kSaveEndMarker = -2;

// "Save/" + name + ".sav": the save of a character.
std::string SaveFilePath(std::string_view saveName);
// "Demo/" + name + ".sav": the copy kept with a recording made from a save.
std::string DemoSaveFilePath(std::string_view name);

// The bytes SaveGame would write now, the current level taken from memory
// rather than from its file; nullopt when a level file cannot be read.
std::optional<std::string> SaveImage(Game& g);

// Writes the save file of the player's name from the level files of the
// save folder (the current level written to its file first), atomically.
// False when it could not be written: the player has been told, the old
// save is as it was.
bool SaveGame(Game& g);

// The level a loaded game goes on from.
struct SavedPlace {
  Integer Branch = 0;
  Integer Depth = 0;
  friend bool operator==(const SavedPlace&, const SavedPlace&) = default;
};

// Reads the save file `saveFile` (a name inside the game folder, as
// SaveFilePath gives it), checks it whole, packed levels included, restores
// the state and only then writes the level files.  A damaged file gets its
// message box and changes nothing; a level file that cannot be written
// removes those written before it.  nullopt on either.
// The saved recording byte is checked (0..3) but not taken: a loaded game
// starts with DemoMode 0.
std::optional<SavedPlace> LoadGame(Game& g, std::string_view saveFile);

// True when LoadGame would accept the file (the content tables loaded);
// nothing is changed or shown.
bool SaveFileSound(Game& g, std::string_view saveFile);

}  // namespace mv
