#pragma once
// The data archive Data.mrv.  The content files travel in it rather than
// loose: at every game start its entries are unpacked into the game folder,
// where the loaders read them, and the shutdown deletes them again.
//
//   substitution table   256 bytes: byte p is the stored value of plain byte p
//   entries, each        Long length L (at least 1), the name in 20 bytes of
//                        Windows-1251 padded with blanks, L stored bytes
//   end marker           Long -666 in the place of a length
//
// The archive is made at build time by tools/mv-pack.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct Game;

inline constexpr std::string_view kDataArchiveName = "Data.mrv";

// Where the archive lies for the executable `exe`: beside it, else in the
// installed data folder (<prefix>/share/morvolt for an executable in
// <prefix>/bin), else /usr/local/share/morvolt or /usr/share/morvolt; the name
// is matched without regard to case.  When there is none, the path beside the
// executable, so that the message names where it should be.
std::filesystem::path FindDataArchive(const std::filesystem::path& exe);

struct DataArchiveEntry {
  std::string name;   // UTF-8, trailing blanks removed
  std::string bytes;  // plain contents
};

// The entries of a whole archive, in archive order; an entry whose name
// equals an earlier one (without regard to case, as the game folder compares
// names) replaces it.  nullopt for a damaged archive, with the reason in
// Russian in `why`: it ends early, an entry's length is 0 or less or longer
// than the rest of the file, or a name breaks the rule of platform/file_names.h
// (empty, "." or "..", a folder part, a control character, or the name of
// one of the game folder's own files, such as Settings.ini).
std::optional<std::vector<DataArchiveEntry>> ReadDataArchive(std::string_view bytes, std::string* why = nullptr);

// Unpacks the archive into the game folder: every entry becomes a file of its
// name there, each written atomically.  The whole archive is checked first,
// so a missing or damaged one writes nothing: it gets a message box saying
// what is wrong and false comes back, and the game start must stop.  When
// `names` is given, it receives the names written.
bool UnpackDataArchive(Game& g, const std::filesystem::path& archive, std::vector<std::string>* names = nullptr);

// The names an archive holds (empty for a missing or damaged one), for the
// shutdown to delete what the start unpacked.
std::vector<std::string> DataArchiveNames(const std::filesystem::path& archive);

// Deletes the unpacked files of these names from the game folder; names that
// are gone already are fine.  A name no archive may hold is never deleted, so
// the player's own files stay whatever the list says.
void DeleteUnpackedFiles(Game& g, const std::vector<std::string>& names);

}  // namespace mv
