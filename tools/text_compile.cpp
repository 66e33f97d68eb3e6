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
    std::string_view rest = src.bytes;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // an editor's byte-order mark
    std::size_t lineNo = 0;
    while (!rest.empty()) {
      ++lineNo;
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (line.find('\r') != std::string_view::npos) {
        throw Fault(src.name, lineNo, "a CR in the line (the sources keep LF line ends; the compiler adds the CR)");
      }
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
