#pragma once
// The game folder and the file operations the game needs of it.
//
// The game folder holds what the game keeps beside itself: Save/, Demo/,
// Settings.ini, Hiscore.dat, Messages.log and the unpacked data files.  Names
// inside it are matched without regard to case, and either slash separates
// folders: "SAVE\x.sav", "save/x.sav" and "Save/x.sav" are one file.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

class GameFolder {
 public:
  explicit GameFolder(std::filesystem::path root);
  ~GameFolder();
  // A copy names the same folder and opens its own files.
  GameFolder(const GameFolder& other);
  GameFolder& operator=(const GameFolder& other);
  GameFolder(GameFolder&&) noexcept;
  GameFolder& operator=(GameFolder&&) noexcept;

  // The folder a real run uses: the executable's folder when it is writable,
  // otherwise $XDG_DATA_HOME/morvolt (default ~/.local/share/morvolt), created.
  static GameFolder ForExecutable(const std::filesystem::path& exe);

  const std::filesystem::path& Root() const { return root_; }

  // The real path of a name inside the folder.  Each part of the name is
  // matched against what exists without regard to case; parts that do not
  // exist keep the spelling given; where two entries differ only in case, the
  // exact spelling wins, else the first in byte order.  A name that would leave
  // the folder (one starting with a slash, any ".." part, a zero byte) gives
  // nullopt; "" is the folder itself.
  std::optional<std::filesystem::path> Resolve(std::string_view name) const;

  bool Exists(std::string_view name) const;
  // Creates the folder (and its parents) when missing.  False on failure.
  bool MakeFolder(std::string_view name) const;
  // Deletes a file; false when it could not be deleted or is a folder
  // (missing counts as done).
  bool Delete(std::string_view name) const;
  // The names (as stored) of the files in a folder of the game folder whose
  // names match a wildcard ("*.lev"), without regard to case, sorted.
  std::vector<std::string> List(std::string_view folder, std::string_view pattern) const;

  // Whole-file binary read; nullopt when missing or unreadable.
  std::optional<std::string> ReadAll(std::string_view name) const;
  // Atomic write: a temporary file beside the target is written, flushed and
  // renamed over it.  On failure the old file is untouched, the temporary
  // file removed and false returned.  The containing folder must exist.
  bool WriteAtomic(std::string_view name, std::string_view bytes) const;
  // Appends bytes to a file, creating it; false on failure.  The bytes are
  // in the file when it returns (no buffering in the game).  The file last
  // appended to stays open while its name still leads to it, so a log
  // written line by line is not looked up and opened for every line; a file
  // deleted, renamed or replaced meanwhile is looked up afresh.
  bool Append(std::string_view name, std::string_view bytes) const;

  // Tests of crash safety: when set and it answers true for a name, the
  // atomic write of that name fails after its temporary file was written,
  // as a full disk would make it fail.
  void SetWriteFault(std::function<bool(std::string_view name)> fault) { writeFault_ = std::move(fault); }

 private:
  struct OpenAppend;

  std::filesystem::path root_;
  std::function<bool(std::string_view)> writeFault_;
  mutable std::unique_ptr<OpenAppend> append_;
};

}  // namespace mv
