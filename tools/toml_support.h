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

// Parses a whole TOML text; a syntax fault, a duplicate key among them,
// becomes a Fault with its line.
inline toml::table ParseToml(std::string_view text, std::string_view sourceName) {
  try {
    return toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    throw Fault(sourceName, LineOf(e.source()), e.description());
  }
}

}  // namespace mv::tools
