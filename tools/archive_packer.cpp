// mv-pack: packs the compiled content files into the data archive the game
// unpacks at every start (see archive_pack.h).
//
//   mv-pack <Data.mrv> [file ...]
//
// Each file goes in under its own name.  The same files always give the same
// archive.  Any fault is reported and nothing is written.
#include <filesystem>
#include <iostream>

#include "archive_pack.h"
#include "tool_io.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: mv-pack <Data.mrv> [file ...]\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::string archive;
  try {
    std::vector<mv::tools::ArchiveEntry> entries;
    for (int i = 2; i < argc; ++i) {
      const std::filesystem::path p = argv[i];
      auto bytes = mv::tools::ReadFile(p);
      if (!bytes) throw mv::tools::Fault(mv::tools::Escaped(p.string()), 0, "cannot read the file");
      entries.push_back({p.filename().string(), std::move(*bytes)});
    }
    archive = mv::tools::PackArchive(std::move(entries));
  } catch (const mv::tools::Fault& f) {
    std::cerr << f.what() << "\n";
    return 1;
  }
  if (!mv::tools::WriteFileAtomic(output, archive)) {
    std::cerr << mv::tools::Escaped(output.string()) << ":0: cannot write the file\n";
    return 1;
  }
  return 0;
}
