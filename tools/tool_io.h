#pragma once
// What the content compilers share: the fault they stop with, whole-file reads
// and writes that never leave half a file, and the checks that keep text
// inside Windows-1251.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv::tools {

// A fault in a source, reported as "file:line: message".  Line 0 stands for
// the file as a whole.
class Fault {
 public:
  Fault(std::string_view file, std::size_t line, std::string_view message);
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

// The whole file; nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// One source file, named as the faults name it.
struct SourceFile {
  std::string name;
  std::string bytes;
};
// The lines of a UTF-8 source (an editor's byte-order mark dropped), without
// their LF ends; line n of the file is element n - 1.  Throws Fault naming
// the line when one holds a CR: the sources keep LF line ends.
std::vector<std::string_view> SourceLines(std::string_view bytes, std::string_view name);

// The files of a folder whose names end in `extension` (".txt"), read whole,
// in the byte order of their names so that a build never depends on the
// locale or on the order the file system lists them in.  Throws Fault for a
// missing folder, one without such files (`what` names them) or a file that
// cannot be read.
std::vector<SourceFile> ReadSourceFolder(const std::filesystem::path& folder, std::string_view extension,
                                         std::string_view what);
// Writes beside the target and renames over it, so a failed run never leaves
// half a file; false on failure (the old file then stays as it was).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// A name as a fault prints it, on one line: a control character becomes
// \t, \n, \r or \xNN, and a backslash \\, so that no name can break the
// "file:line: message" form or pass for another.
std::string Escaped(std::string_view name);

// Why a UTF-8 text cannot be written in Windows-1251, or "" when it can: a
// byte that is not UTF-8, a character the code page lacks (named as U+XXXX),
// or a control character other than the tab.
std::string Cp1251Problem(std::string_view utf8);

}  // namespace mv::tools
