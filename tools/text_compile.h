#pragma once
// The sectioned text files (Texts.dat, SkillInfo.dat, MagInfo.dat, MonInfo.dat,
// LevelGen.dat) are kept as a folder of UTF-8 sources with LF line ends.  The
// sources are joined in file-name order into one Windows-1251 file with CR LF
// line ends, which is exactly what the game reads.  A source line starting
// with "%%" is an author's note and is left out.
//
// Beside the file goes its line map: line n of the map names where line n of
// the compiled file came from, as "source-file:line", so that the validator
// can point at the source.
#include <filesystem>
#include <string>
#include <vector>

namespace mv::tools {

struct TextSource {
  std::string name;   // as it appears in messages and in the line map
  std::string bytes;  // UTF-8, LF line ends
};

struct CompiledText {
  std::string bytes;  // Windows-1251, CR LF
  std::string map;    // UTF-8, one "source-file:line" a line, LF
};

// The *.txt files directly inside a folder, sorted by file name (byte order),
// each named by its path.  Throws Fault when there are none or one cannot be
// read.
std::vector<TextSource> ReadTextFolder(const std::filesystem::path& folder);

// Joins the sources in the order given.  Throws Fault ("file:line: message")
// at the first line holding a CR, a byte that is not UTF-8, a control
// character or a character Windows-1251 lacks.
CompiledText CompileTexts(const std::vector<TextSource>& sources);

}  // namespace mv::tools
