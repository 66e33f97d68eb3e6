// mv-places: compiles the hand-drawn maps into Places.dat (see places_compile.h).
//
//   mv-places <source-folder> <output> [<strings.tsv>]
//
// With the string table given, every text an entrance or a sign names must be
// in it.  Any fault is reported as "file:line: message" and nothing is written.
#include <filesystem>
#include <iostream>
#include <optional>

#include "content/cell_kinds.h"
#include "places_compile.h"
#include "tool_io.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: mv-places <source-folder> <output> [<strings.tsv>]\n";
    return 2;
  }
  const std::filesystem::path output = argv[2];
  const mv::tools::CellKindTables kinds{mv::DefaultTerrainKinds(), mv::DefaultFeatureKinds()};
  std::string bytes;
  try {
    std::optional<mv::tools::StringIds> strings;
    if (argc == 4) strings = mv::tools::ReadStringIds(argv[3]);
    bytes = mv::tools::CompilePlaces(mv::tools::ReadPlaceFolder(argv[1]), kinds, strings ? &*strings : nullptr);
  } catch (const mv::tools::Fault& f) {
    std::cerr << f.what() << "\n";
    return 1;
  }
  if (!mv::tools::WriteFileAtomic(output, bytes)) {
    std::cerr << output.string() << ":0: cannot write the file\n";
    return 1;
  }
  return 0;
}
