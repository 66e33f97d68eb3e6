#include "platform/text.h"

#include <array>
#include <vector>

namespace mv::text {
namespace {

// One decoded character: its code point and how many bytes it took.  A byte
// that does not start a valid sequence counts as one character of its own, so
// cuts never split or drop bytes.
struct Decoded {
  char32_t cp;
  std::size_t len;
  bool valid;
};

constexpr char32_t kInvalid = 0xFFFFFFFFu;

Decoded DecodeAt(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t need = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1Fu, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0Fu, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07u, min = 0x10000;
  } else {
    return {kInvalid, 1, false};
  }
  if (s.size() - i <= need) return {kInvalid, 1, false};
  for (std::size_t k = 1; k <= need; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0u) != 0x80u) return {kInvalid, 1, false};
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid, 1, false};
  return {cp, need + 1, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Bytes 0x80..0xBF of Windows-1251; 0 marks the one unassigned byte, 0x98.
// 0xC0..0xFF are А..я in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// The code-page byte of a character, or '?' when the code page lacks it.
char EncodeCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  for (std::size_t k = 0; k < kHigh.size(); ++k) {
    if (kHigh[k] != 0 && kHigh[k] == cp) return static_cast<char>(0x80 + k);
  }
  return '?';
}

// Case pairs: Latin, and the Cyrillic letters of the code page.
char32_t LowerCp(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x0410 && c <= 0x042F) return c + 32;  // А..Я
  if (c >= 0x0400 && c <= 0x040F) return c + 80;  // Ѐ..Џ, Ё among them
  if (c == 0x0490) return 0x0491;                 // Ґ
  return c;
}

char32_t UpperCp(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0x0430 && c <= 0x044F) return c - 32;
  if (c >= 0x0450 && c <= 0x045F) return c - 80;
  if (c == 0x0491) return 0x0490;
  return c;
}

// Byte offset of character position n (s.size() when past the end).
std::size_t ByteOffset(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) i += DecodeAt(s, i).len;
  return i;
}

template <class Map>
std::string MapCase(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    if (d.valid) {
      AppendUtf8(out, map(d.cp));
    } else {
      out += s[i];
    }
    i += d.len;
  }
  return out;
}

// The characters of a text for comparisons, folded to lower case when asked;
// invalid bytes keep values no real character has.
std::vector<char32_t> Chars(std::string_view s, bool fold) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    if (d.valid) {
      out.push_back(fold ? LowerCp(d.cp) : d.cp);
    } else {
      out.push_back(0x80000000u + static_cast<unsigned char>(s[i]));
    }
    i += d.len;
  }
  return out;
}

// One element of a wildcard pattern.
struct Token {
  enum Kind { kChar, kAny, kDigit, kSet, kStar };
  explicit Token(Kind k, char32_t c = 0) : kind(k), ch(c) {}
  Kind kind;
  char32_t ch = 0;      // kChar
  bool negate = false;  // kSet
  std::vector<std::pair<char32_t, char32_t>> ranges;  // kSet
};

std::vector<Token> ParsePattern(const std::vector<char32_t>& p) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    if (c == U'*') {
      if (out.empty() || out.back().kind != Token::kStar) out.emplace_back(Token::kStar);
    } else if (c == U'?') {
      out.emplace_back(Token::kAny);
    } else if (c == U'#') {
      out.emplace_back(Token::kDigit);
    } else if (c == U'[') {
      std::size_t close = i + 1;
      while (close < p.size() && p[close] != U']') ++close;
      if (close >= p.size()) {  // no closing bracket: a plain '['
        out.emplace_back(Token::kChar, c);
        continue;
      }
      Token t(Token::kSet);
      std::size_t j = i + 1;
      if (j < close && p[j] == U'!') t.negate = true, ++j;
      while (j < close) {
        // "a-z" is a range; a '-' first or last in the set is itself.
        if (j + 2 < close && p[j + 1] == U'-') {
          char32_t lo = p[j], hi = p[j + 2];
          if (lo > hi) std::swap(lo, hi);
          t.ranges.emplace_back(lo, hi);
          j += 3;
        } else {
          t.ranges.emplace_back(p[j], p[j]);
          ++j;
        }
      }
      // "[]" stands for nothing at all and "[!]" for any one character.
      if (t.ranges.empty()) {
        if (t.negate) out.emplace_back(Token::kAny);
      } else {
        out.push_back(std::move(t));
      }
      i = close;
    } else {
      out.emplace_back(Token::kChar, c);
    }
  }
  return out;
}

bool InSet(const Token& t, char32_t c) {
  for (const auto& [lo, hi] : t.ranges) {
    if (c >= lo && c <= hi) return true;
  }
  return false;
}

bool TokenMatches(const Token& t, char32_t c) {
  switch (t.kind) {
    case Token::kChar: return t.ch == c;
    case Token::kAny: return true;
    case Token::kDigit: return c >= U'0' && c <= U'9';
    case Token::kSet: return InSet(t, c) != t.negate;
    case Token::kStar: return false;
  }
  return false;
}

}  // namespace

std::string ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = DecodeAt(utf8, i);
    out += d.valid ? EncodeCp1251(d.cp) : '?';
    i += d.len;
  }
  return out;
}

std::string FromCp1251(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b >= 0xC0) {
      AppendUtf8(out, 0x0410 + (b - 0xC0));
    } else if (kHigh[b - 0x80] == 0) {
      out += '?';
    } else {
      AppendUtf8(out, kHigh[b - 0x80]);
    }
  }
  return out;
}

std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  if (i >= s.size()) return 0;
  const Decoded d = DecodeAt(s, i);
  if (!d.valid) return 0;
  cp = d.cp;
  return d.len;
}

std::size_t Length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += DecodeAt(s, i).len) ++n;
  return n;
}

std::string Left(std::string_view s, std::size_t n) { return std::string(s.substr(0, ByteOffset(s, n))); }

std::string Mid(std::string_view s, std::size_t start, std::size_t n) {
  const std::size_t from = ByteOffset(s, start);
  const std::string_view rest = s.substr(from);
  return std::string(rest.substr(0, ByteOffset(rest, n)));
}

std::string Right(std::string_view s, std::size_t n) {
  const std::size_t len = Length(s);
  return n >= len ? std::string(s) : std::string(s.substr(ByteOffset(s, len - n)));
}

std::string DropLast(std::string_view s, std::size_t n) {
  const std::size_t len = Length(s);
  return n >= len ? std::string() : Left(s, len - n);
}

std::string PadRight(std::string_view s, std::size_t n) {
  std::string out = Left(s, n);
  const std::size_t len = Length(out);
  if (len < n) out.append(n - len, ' ');
  return out;
}

std::string TrimRight(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return std::string(s.substr(0, end));
}

std::string Trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size() && s[begin] == ' ') ++begin;
  return TrimRight(s.substr(begin));
}

std::string Upper(std::string_view s) { return MapCase(s, UpperCp); }
std::string Lower(std::string_view s) { return MapCase(s, LowerCp); }

std::string UpperAt(std::string_view s, std::size_t i) {
  const std::size_t at = ByteOffset(s, i);
  if (at >= s.size()) return std::string(s);
  const std::size_t len = DecodeAt(s, at).len;
  std::string out(s.substr(0, at));
  out += Upper(s.substr(at, len));
  out += s.substr(at + len);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return Chars(a, true) == Chars(b, true); }

namespace {

bool Match(const std::vector<char32_t>& str, const std::vector<Token>& pat) {
  // Greedy match with backtracking to the last '*': every other token takes
  // exactly one character, so this finds a match whenever one exists, in
  // O(length of text x length of pattern) steps.
  std::size_t si = 0, pi = 0;
  std::size_t starP = std::string_view::npos, starS = 0;
  while (si < str.size()) {
    if (pi < pat.size() && pat[pi].kind == Token::kStar) {
      starP = pi++;
      starS = si;
    } else if (pi < pat.size() && TokenMatches(pat[pi], str[si])) {
      ++pi, ++si;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < pat.size() && pat[pi].kind == Token::kStar) ++pi;
  return pi == pat.size();
}

}  // namespace

bool Like(std::string_view s, std::string_view pattern) {
  return Match(Chars(s, true), ParsePattern(Chars(pattern, true)));
}

bool LikeExact(std::string_view s, std::string_view pattern) {
  return Match(Chars(s, false), ParsePattern(Chars(pattern, false)));
}

std::size_t Find(std::string_view s, std::string_view what, std::size_t start) {
  std::size_t pos = 0, i = 0;
  while (pos < start && i < s.size()) {
    i += DecodeAt(s, i).len;
    ++pos;
  }
  if (pos < start) return std::string_view::npos;  // start lies past the end
  while (true) {
    const std::size_t at = s.find(what, i);
    if (at == std::string_view::npos) return at;
    while (i < at) {
      i += DecodeAt(s, i).len;
      ++pos;
    }
    // A match must begin on a character boundary; one that starts inside a
    // character is skipped and the search goes on after that character.
    if (i == at) return pos;
  }
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (true) {
    const std::size_t at = s.find(from, i);
    if (at == std::string_view::npos) break;
    out.append(s.substr(i, at - i));
    out.append(to);
    i = at + from.size();
  }
  out.append(s.substr(i));
  return out;
}

}  // namespace mv::text
