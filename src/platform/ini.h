#pragma once
// INI files as the game keeps them: Windows-1251 text with CR LF line ends,
// "[Section]" lines followed by "Key=Value" lines.  A file that starts with
// the UTF-8 byte-order mark (an editor saved it so) is read and written as
// UTF-8 and keeps its mark.
//
// Section and key names are matched without regard to case.  The file is
// kept line by line as it was read, so writing a value changes only the line
// of that key (or adds one line, or a section header and one line) and every
// other byte stays as it was.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

class GameFolder;

class IniFile {
 public:
  IniFile() = default;
  // Any bytes make a file: lines that are neither a section header nor a
  // "Key=Value" line are kept and otherwise ignored.  CR LF, LF and a lone CR
  // all end a line.
  static IniFile Parse(std::string_view bytes);

  // The value (UTF-8) of the first such key in the first such section, with
  // the blanks around it removed and one pair of enclosing quotes dropped;
  // nullopt when the section or the key is not there.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Sets a key (UTF-8 texts).  An existing key keeps its place and its own
  // spelling; a new key goes after the last key line of its section; a new
  // section goes at the end of the file.  False, with nothing changed, for a
  // name or value that cannot stand in an INI line (an empty name, a line
  // break, "=" in a key, "]" in a section name).
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // Brings the sections named in `order` into that order, one copy each.
  // The lines before the first section stay first and the other sections
  // follow the named ones as they were.  A later copy of a named section
  // gives the first copy the keys it lacks (after its last key line); the
  // rest of it, never read, goes.
  void Arrange(std::span<const std::string_view> order);

  // The file's bytes.
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;  // in the file's encoding, without its line end
    std::string end;   // "\r\n", "\n", "\r" or "" for a last line without one
  };
  // Index of the header line of the first section of that name.
  std::optional<std::size_t> FindSection(std::string_view section) const;
  // Index of the first line of that key in the section starting at header.
  std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
  // Text of the file's encoding to UTF-8 and back.
  std::string Decode(std::string_view raw) const;
  std::string Encode(std::string_view utf8) const;
  bool SameName(std::string_view raw, std::string_view utf8) const;

  std::vector<Line> lines_;
  bool utf8_ = false;  // the file began with the UTF-8 byte-order mark
};

// The same on a file of the game folder.  A missing or unreadable file reads
// as empty; a write creates the file and replaces it atomically (false when
// that failed, the old file then untouched).
std::optional<std::string> IniRead(const GameFolder& folder, std::string_view file,
                                   std::string_view section, std::string_view key);
bool IniWrite(const GameFolder& folder, std::string_view file, std::string_view section,
              std::string_view key, std::string_view value,
              std::span<const std::string_view> sectionOrder = {});

// A whole set of keys written with one atomic replacement of the file, so a
// failure part-way never leaves half of them written.  With a section order
// the file is arranged in it (IniFile::Arrange) before it is written.
struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};
bool IniWriteAll(const GameFolder& folder, std::string_view file,
                 const std::vector<IniEntry>& entries,
                 std::span<const std::string_view> sectionOrder = {});

}  // namespace mv
