/*
 * Turns a folder of text sources into one Windows-1251 text and its line map. ReadTextFolder loads
 * the files; CompileTexts then adds one map line for each text line it keeps, so the two stay in
 * step.
 */
#include "text_compile.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/text.h"
#include "tool_io.h"

namespace fs = std::filesystem;

namespace mv::tools {

std::vector<TextSource> ReadTextFolder(const fs::path& folder) {
  std::vector<TextSource> sources;
  for (SourceFile& f : ReadSourceFolder(folder, ".txt", "sources")) sources.push_back({f.name, std::move(f.bytes)});
  return sources;
}

CompiledText CompileTexts(const std::vector<TextSource>& sources) {
  CompiledText out;
  for (const TextSource& src : sources) {
    const std::vector<std::string_view> lines = SourceLines(src.bytes, src.name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t lineNo = i + 1;
      const std::string_view line = lines[i];
      if (line.substr(0, 2) == "%%") continue;
      if (const std::string problem = Cp1251Problem(line); !problem.empty()) throw Fault(src.name, lineNo, problem);
      out.bytes += text::ToCp1251(line);
      out.bytes += "\r\n";
      out.map += src.name + ":" + std::to_string(lineNo) + "\n";
    }
  }
  return out;
}

}  // namespace mv::tools
