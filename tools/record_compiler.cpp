// mv-records: compiles TOML sources of records into the binary record file
// their schema describes (see record_schema.h and record_compile.h).
//
//   mv-records [--partial] <schema.toml> <source.toml | folder> <output>
//
// A folder stands for its *.toml files, read in name order; a record may be
// given in only one of them.  Writes <output> and <output>.map.  --partial
// checks part of a table alone (gaps allowed).  Any fault is reported as
// "file:line: message" and nothing is written.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "record_compile.h"
#include "tool_io.h"

namespace fs = std::filesystem;

namespace {

std::vector<mv::tools::RecordSource> ReadSources(const fs::path& path) {
  std::vector<mv::tools::RecordSource> sources;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    for (auto& f : mv::tools::ReadSourceFolder(path, ".toml", "sources"))
      sources.push_back({std::move(f.bytes), std::move(f.name)});
    return sources;
  }
  auto text = mv::tools::ReadFile(path);
  if (!text) throw mv::tools::Fault(path.string(), 0, "cannot read the file");
  sources.push_back({std::move(*text), path.string()});
  return sources;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool partial = false;
  if (!args.empty() && args.front() == "--partial") {
    partial = true;
    args.erase(args.begin());
  }
  if (args.size() != 3) {
    std::cerr << "usage: mv-records [--partial] <schema.toml> <source.toml | folder> <output>\n";
    return 2;
  }
  const std::string schemaPath = args[0];
  const fs::path output = args[2];
  mv::tools::CompiledRecords compiled;
  try {
    const auto schemaText = mv::tools::ReadFile(schemaPath);
    if (!schemaText) throw mv::tools::Fault(schemaPath, 0, "cannot read the file");
    const mv::tools::Schema schema = mv::tools::ParseSchema(*schemaText, schemaPath);
    if (!mv::text::EqualNoCase(output.filename().string(), schema.file)) {
      throw mv::tools::Fault(schemaPath, 0, "the schema makes " + schema.file + ", not " + output.filename().string());
    }
    compiled = mv::tools::CompileRecords(schema, ReadSources(args[1]), partial);
  } catch (const mv::tools::Fault& f) {
    std::cerr << f.what() << "\n";
    return 1;
  }
  const fs::path map = output.string() + ".map";
  if (!mv::tools::WriteFileAtomic(map, compiled.map) || !mv::tools::WriteFileAtomic(output, compiled.bytes)) {
    std::cerr << output.string() << ":0: cannot write the file\n";
    return 1;
  }
  return 0;
}
