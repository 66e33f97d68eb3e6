#pragma once
// toml++ as the record tools use it: header-only, and with every fault
// carrying the line it was found on.
#include <cstddef>
#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "tool_io.h"

namespace mv::tools {

inline std::size_t LineOf(const toml::source_region& r) { return r.begin.line; }
inline std::size_t LineOf(const toml::node& n) { return LineOf(n.source()); }

// Throws Fault at the line of the first byte toml++ must never see: a byte
// that is not UTF-8, a non-ASCII character outside a string or comment, or a
// control character other than the tab and the line end.  toml++ 3.3 has
// crashed on such input instead of reporting it.
void CheckTomlBytes(std::string_view text, std::string_view sourceName);

// Parses a whole TOML text; a syntax fault, a duplicate key among them,
// becomes a Fault with its line.
inline toml::table ParseToml(std::string_view text, std::string_view sourceName) {
  CheckTomlBytes(text, sourceName);
  try {
    return toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    throw Fault(sourceName, LineOf(e.source()), e.description());
  }
}

}  // namespace mv::tools
