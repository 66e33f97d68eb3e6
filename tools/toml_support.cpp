/*
 * Walks a TOML text once, character by character, before toml++ parses it, and throws Fault at the
 * first byte or character that must not reach the parser. It follows just enough of the syntax to
 * know whether it stands in a string, a comment or neither, since non-ASCII characters are allowed
 * only in the first two.
 */
#include "toml_support.h"

#include <cstdio>

#include "platform/text.h"

namespace mv::tools {
namespace {

enum class Inside { Nothing, Comment, Basic, Literal, MultiBasic, MultiLiteral };

std::string Hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

void CheckTomlBytes(std::string_view text, std::string_view sourceName) {
  // Left in place, the mark would be refused below as a non-ASCII character outside a string.
  std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // an editor's byte-order mark
  std::size_t line = 1;
  Inside in = Inside::Nothing;
  // substr throws when k is past the end but gives an empty view at the end itself, so looking one
  // character ahead of the last is allowed.
  const auto at = [&](std::size_t k, std::string_view s) { return text.substr(k, s.size()) == s; };
  while (i < text.size()) {
    char32_t cp = 0;
    const std::size_t len = text::DecodeUtf8(text, i, cp);
    if (len == 0) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[i])));
      throw Fault(sourceName, line, std::string("byte ") + buf + " is not UTF-8 (the sources are UTF-8)");
    }
    // A CR passes only as the first half of CR LF; alone it counts as a control character.
    const bool lineEnd = cp == '\n' || (cp == '\r' && at(i + 1, "\n"));
    if ((cp < 0x20 && cp != '\t' && !lineEnd) || cp == 0x7F) {
      throw Fault(sourceName, line, "control character " + Hex(cp));
    }
    if (cp >= 0x80 && (in == Inside::Nothing)) {
      throw Fault(sourceName, line,
                  "character " + Hex(cp) + " (\"" + std::string(text.substr(i, len)) +
                      "\") outside a string or comment: only ASCII stands there (a name with other letters "
                      "goes in quotes)");
    }
    std::size_t step = len;
    switch (in) {
      // Triple quotes are tested before single ones; otherwise \"\"\" would read as an empty
      // string followed by the start of another.
      case Inside::Nothing:
        if (cp == '#') {
          in = Inside::Comment;
        } else if (at(i, "\"\"\"")) {
          in = Inside::MultiBasic;
          step = 3;
        } else if (at(i, "'''")) {
          in = Inside::MultiLiteral;
          step = 3;
        } else if (cp == '"') {
          in = Inside::Basic;
        } else if (cp == '\'') {
          in = Inside::Literal;
        }
        break;
      case Inside::Comment:
        if (cp == '\n') in = Inside::Nothing;
        break;
      case Inside::Basic:
      case Inside::Literal:
        // A line end closes a one-line string too: toml++ reports it unterminated.
        if (cp == '\n' || (cp == '"' && in == Inside::Basic) || (cp == '\'' && in == Inside::Literal)) {
          in = Inside::Nothing;
        } else if (cp == '\\' && in == Inside::Basic && (at(i + 1, "\"") || at(i + 1, "\\"))) {
          step = 2;
        }
        break;
      case Inside::MultiBasic:
        if (cp == '\\' && (at(i + 1, "\"") || at(i + 1, "\\"))) {
          step = 2;
        } else if (at(i, "\"\"\"")) {
          in = Inside::Nothing;
          // Four closing quotes give a step of 4. A quote left over would open a one-line string
          // and put the state wrong until the line end.
          step = 3;
          while (step < 5 && at(i + step, "\"")) ++step;  // up to two quotes of the string's own
        }
        break;
      case Inside::MultiLiteral:
        if (at(i, "'''")) {
          in = Inside::Nothing;
          step = 3;
          while (step < 5 && at(i + step, "'")) ++step;
        }
        break;
    }
    // Lines are counted after the checks, so a fault carries the line its character stands on.
    for (std::size_t k = i; k < i + step && k < text.size(); ++k) {
      if (text[k] == '\n') ++line;
    }
    i += step;
  }
}

}  // namespace mv::tools
