#pragma once
// A command-line number of the test tools: plain digits with an optional
// minus, nothing before or after, within [lo, hi].
#include <charconv>
#include <string_view>
#include <system_error>

namespace mv::test {

inline bool WholeNumber(std::string_view s, long long lo, long long hi, long long& out) {
  if (s.empty() || s[0] == '+') return false;
  long long v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace mv::test
