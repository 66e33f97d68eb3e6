// mv-records: compiles a TOML source of records into the binary record file
// its schema describes (see record_schema.h and record_compile.h).
//
//   mv-records <schema.toml> <source.toml> <output>   (writes <output> and <output>.map)
//
// Any fault is reported as "file:line: message" and nothing is written.
#include <filesystem>
#include <iostream>

#include "platform/text.h"
#include "record_compile.h"
#include "tool_io.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: mv-records <schema.toml> <source.toml> <output>\n";
    return 2;
  }
  const std::string schemaPath = argv[1];
  const std::string sourcePath = argv[2];
  const std::filesystem::path output = argv[3];
  mv::tools::CompiledRecords compiled;
  try {
    const auto schemaText = mv::tools::ReadFile(schemaPath);
    if (!schemaText) throw mv::tools::Fault(schemaPath, 0, "cannot read the file");
    const auto sourceText = mv::tools::ReadFile(sourcePath);
    if (!sourceText) throw mv::tools::Fault(sourcePath, 0, "cannot read the file");
    const mv::tools::Schema schema = mv::tools::ParseSchema(*schemaText, schemaPath);
    if (!mv::text::EqualNoCase(output.filename().string(), schema.file)) {
      throw mv::tools::Fault(schemaPath, 0, "the schema makes " + schema.file + ", not " + output.filename().string());
    }
    compiled = mv::tools::CompileRecords(schema, *sourceText, sourcePath);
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
