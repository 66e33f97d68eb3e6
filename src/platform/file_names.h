#pragma once
// The names the data archive may give the files it unpacks into the game
// folder.  The packer that makes the archive and the game that unpacks it
// keep to this one rule, so that whatever the one packs the other takes.
#include <string_view>

namespace mv {

enum class EntryNameFault {
  None,
  Empty,
  NotAFileName,      // "." or ".."
  FolderPart,        // a slash or a backslash
  ControlCharacter,  // below U+0020 (a tab, a line break, a zero byte) or U+007F
  GameFolderOwn,     // a file or folder the game keeps there itself, in any case
};

// What is wrong with a UTF-8 name as a file the archive unpacks into the game
// folder.  The game folder's own names (Settings.ini, Hiscore.dat,
// Messages.log, Data.mrv, Save, Demo) are matched without regard to case, as
// the game folder matches names: an entry of such a name would overwrite the
// player's file at every start, and the shutdown would delete it.
EntryNameFault CheckEntryName(std::string_view name);

}  // namespace mv
