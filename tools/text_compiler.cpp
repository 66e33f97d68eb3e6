// mv-texts: compiles a folder of sectioned text sources into one of the
// game's text data files and its line map (see text_compile.h).
//
//   mv-texts <source-folder> <output>      (writes <output> and <output>.map)
//
// Any fault is reported as "file:line: message" and nothing is written.
#include <filesystem>
#include <iostream>

#include "text_compile.h"
#include "tool_io.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mv-texts <source-folder> <output>\n";
    return 2;
  }
  const std::filesystem::path output = argv[2];
  mv::tools::CompiledText compiled;
  try {
    compiled = mv::tools::CompileTexts(mv::tools::ReadTextFolder(argv[1]));
  } catch (const mv::tools::Fault& f) {
    std::cerr << f.what() << "\n";
    return 1;
  }
  const std::filesystem::path map = output.string() + ".map";
  if (!mv::tools::WriteFileAtomic(map, compiled.map) || !mv::tools::WriteFileAtomic(output, compiled.bytes)) {
    std::cerr << output.string() << ":0: cannot write the file\n";
    return 1;
  }
  return 0;
}
