#include "content/textdata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"

namespace mv {
namespace {

// Every keyword is written and no two are alike, so the first match is the
// only one.
template <std::size_t N>
constexpr bool AllDistinct(const std::array<std::string_view, N>& words) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i].empty()) return false;
    for (std::size_t j = i + 1; j < N; ++j)
      if (words[i] == words[j]) return false;
  }
  return true;
}
static_assert(kDamageTypeKeywords.size() == 10 && AllDistinct(kDamageTypeKeywords));
static_assert(kAttributeKeywords.size() == 8 && AllDistinct(kAttributeKeywords));
static_assert(kSkillKeywords.size() == 32 && AllDistinct(kSkillKeywords));
static_assert(kTalentKeywords.size() == 14 && AllDistinct(kTalentKeywords));
static_assert(kDamageTypeKeywords[0] == "Slash" && kDamageTypeKeywords[9] == "Unholy");
static_assert(kSkillKeywords[16] == "2Wpn" && kSkillKeywords[31] == "Mind");
static_assert(kTalentKeywords[13] == "NatureF2");

constexpr std::string_view kDataErrorTitle = "Ошибка данных";
constexpr std::string_view kParseErrorTitle = "ОШИБКА ВЫШЛА!";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void DataError(Game& g, const std::string& text) {
  g.frontend.MessageBox(text, std::string(kDataErrorTitle), forms::BoxButtons::Ok,
                        forms::BoxIcon::Error);
}

// True when a read may go on; otherwise marks the read past the end.
bool CanRead(TextDataState& s) {
  if (s.open && s.pos < s.data.size()) return true;
  s.pastEnd = true;
  return false;
}

void SkipBlanks(TextDataState& s) {
  while (s.pos < s.data.size() && IsBlank(s.data[s.pos])) ++s.pos;
}

// Consumes a line end (CR LF, LF or a lone CR) when one stands at pos.
void ConsumeLineEnd(TextDataState& s) {
  if (s.pos >= s.data.size()) return;
  if (s.data[s.pos] == '\r') {
    ++s.pos;
    if (s.pos < s.data.size() && s.data[s.pos] == '\n') ++s.pos;
  } else if (s.data[s.pos] == '\n') {
    ++s.pos;
  }
}

// Consumes the comma or line end that ends a field, when one stands at pos.
void ConsumeDelimiter(TextDataState& s) {
  if (s.pos >= s.data.size()) return;
  if (s.data[s.pos] == ',')
    ++s.pos;
  else
    ConsumeLineEnd(s);
}

// Text from pos up to (not including) the first of the stop characters or a
// line end.
std::string TakeUntil(TextDataState& s, std::string_view stops) {
  std::size_t start = s.pos;
  while (s.pos < s.data.size() && !IsLineEnd(s.data[s.pos]) &&
         stops.find(s.data[s.pos]) == std::string_view::npos)
    ++s.pos;
  return s.data.substr(start, s.pos - start);
}

// A quoted field at pos: the text to the next quote, then whatever stands
// between the closing quote and the comma or line end is dropped.
std::string TakeQuoted(TextDataState& s) {
  ++s.pos;
  std::size_t close = s.data.find('"', s.pos);
  if (close == std::string::npos) close = s.data.size();
  std::string field = s.data.substr(s.pos, close - s.pos);
  s.pos = close < s.data.size() ? close + 1 : close;
  TakeUntil(s, ",");
  return field;
}

// The text of a numeric field.  A blank ends it; blanks after it up to the
// comma or line end are part of the delimiter.
std::string TakeNumber(TextDataState& s) {
  SkipBlanks(s);
  if (s.pos < s.data.size() && s.data[s.pos] == '"') {
    std::string quoted = TakeQuoted(s);
    ConsumeDelimiter(s);
    return std::string(text::Trim(quoted));
  }
  std::string token = TakeUntil(s, ", \t");
  SkipBlanks(s);
  ConsumeDelimiter(s);
  return token;
}

// The power of ten of the first digit that is not 0 in a well-formed number
// without its sign ("120" 2, "0.05" -2, "1e-1" -1); 0 for a number that is
// all zeros.  Held to a billion either way, so that no exponent written out
// at any length can overflow it.
long long DecimalExponent(std::string_view t) {
  constexpr long long kHeld = 1'000'000'000;
  std::size_t i = 0;
  long long power = 0;  // of the first digit that is not 0
  bool found = false;
  long long whole = 0;  // digits before the point
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    if (!found && t[i] != '0') {
      found = true;
      whole = 0;
    }
    if (found) ++whole;
  }
  if (found) power = whole - 1;
  if (i < t.size() && t[i] == '.') {
    long long place = 0;
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      ++place;
      if (!found && t[i] != '0') {
        found = true;
        power = -place;
      }
    }
  }
  if (!found) return 0;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
      exponent = std::min(exponent * 10 + (t[i] - '0'), kHeld);
    if (negative) exponent = -exponent;
  }
  return std::clamp(power, -kHeld, kHeld) + exponent;
}

// A decimal number: [sign] digits [. digits] [e [sign] digits], with at least
// one digit before the exponent.  nullopt for anything else.
std::optional<double> ParseDecimal(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::size_t start = i;
  auto digits = [&] {
    std::size_t n = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++n;
    return n;
  };
  std::size_t mantissa = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  std::string_view body = t.substr(start);
  std::string plain(body);
  // from_chars takes no '+' in the exponent's place either; drop it there.
  if (auto e = plain.find_first_of("eE"); e != std::string::npos && e + 1 < plain.size() &&
                                          plain[e + 1] == '+')
    plain.erase(e + 1, 1);
  double v = 0;
  auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (r.ec == std::errc::result_out_of_range)  // too large, or too small to be anything but 0
    v = DecimalExponent(body) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  else if (r.ec != std::errc() || r.ptr != plain.data() + plain.size())
    return std::nullopt;
  return negative ? -v : v;
}

// The numeric field as a double; 0 for an empty one, 0 and badNumber for one
// that is not a number.
double ReadNumber(Game& g) {
  TextDataState& s = g.textdata;
  if (!CanRead(s)) return 0;
  std::string token = TakeNumber(s);
  if (token.empty()) return 0;
  auto v = ParseDecimal(token);
  if (!v) {
    s.badNumber = true;
    return 0;
  }
  return *v;
}

// Rounded to a whole number and held to lo..hi; a value that does not fit
// marks the field bad.
Long ToWidth(Game& g, double v, Long lo, Long hi) {
  if (!(v >= lo - 0.5) || !(v <= hi + 0.5)) {
    g.textdata.badNumber = true;
    return v < lo ? lo : hi;
  }
  Long r = RoundEven(v);
  if (r < lo || r > hi) {
    g.textdata.badNumber = true;
    return r < lo ? lo : hi;
  }
  return r;
}

template <std::size_t N>
std::optional<std::size_t> FindKeyword(const std::array<std::string_view, N>& words,
                                       std::string_view keyword) {
  for (std::size_t i = 0; i < N; ++i)
    if (words[i] == keyword) return i;
  return std::nullopt;
}

void UnknownKeyword(Game& g, std::string_view what, std::string_view keyword) {
  KeywordFault(g, std::string(what) + "\n" + std::string(keyword), std::string(kParseErrorTitle));
}

}  // namespace

KeywordFaultGather::KeywordFaultGather(Game& g, std::string where)
    : g_(g), where_(std::move(where)), outer_(g.textdata.gather) {
  g_.textdata.gather = this;
}

KeywordFaultGather::~KeywordFaultGather() {
  g_.textdata.gather = outer_;
  if (text_.empty()) return;
  if (more_ > 0)
    text_ += "\n\nВ разделе " + where_ + " таких ошибок ещё: " + std::to_string(more_) + ".";
  g_.frontend.MessageBox(text_, title_, forms::BoxButtons::Ok, forms::BoxIcon::Error);
}

void KeywordFaultGather::Add(std::string text, std::string title) {
  if (!text_.empty()) {
    ++more_;
    return;
  }
  text_ = std::move(text);
  title_ = std::move(title);
}

void KeywordFault(Game& g, std::string text, std::string title) {
  if (g.textdata.gather != nullptr) {
    g.textdata.gather->Add(std::move(text), std::move(title));
    return;
  }
  g.frontend.MessageBox(text, title, forms::BoxButtons::Ok, forms::BoxIcon::Error);
}

namespace {

bool OpenSection(Game& g, std::string_view key, std::string_view fileName, bool quiet) {
  TextDataState& s = g.textdata;
  CloseSection(g);
  s.TextLine.clear();
  auto bytes = g.folder.ReadAll(fileName);
  if (!bytes) {
    if (!quiet) DataError(g, "Не найден файл данных " + std::string(fileName) + ".");
    return false;
  }
  s.data = text::FromCp1251(*bytes);
  s.open = true;
  s.fileName = std::string(fileName);
  const std::string header = "[" + std::string(key) + "]";
  // Every line read moves on by at least one byte, so this ends at the end of
  // the file.
  while (s.pos < s.data.size()) {
    s.TextLine = ReadLine(g);
    if (s.TextLine == header) return true;
  }
  CloseSection(g);
  s.TextLine.clear();
  if (!quiet) DataError(g, "В файле " + std::string(fileName) + " нет раздела " + header + ".");
  return false;
}

}  // namespace

std::vector<std::string> FileLines(const Game& g, std::string_view name) {
  std::vector<std::string> lines;
  const auto bytes = g.folder.ReadAll(name);
  if (!bytes) return lines;
  const std::string all = text::FromCp1251(*bytes);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool SeekSection(Game& g, std::string_view key, std::string_view fileName) {
  return OpenSection(g, key, fileName, false);
}

bool LookUpSection(Game& g, std::string_view key, std::string_view fileName) {
  return OpenSection(g, key, fileName, true);
}

void CloseSection(Game& g) {
  TextDataState& s = g.textdata;
  s.data.clear();
  s.data.shrink_to_fit();
  s.pos = 0;
  s.open = false;
  s.pastEnd = false;
  s.badNumber = false;
  s.fileName.clear();
}

bool SectionEnded(const Game& g) {
  const TextDataState& s = g.textdata;
  return !s.open || s.pos >= s.data.size();
}

std::string ReadField(Game& g) {
  TextDataState& s = g.textdata;
  if (!CanRead(s)) return std::string();
  SkipBlanks(s);
  std::string field = (s.pos < s.data.size() && s.data[s.pos] == '"') ? TakeQuoted(s)
                                                                      : TakeUntil(s, ",");
  ConsumeDelimiter(s);
  return field;
}

Byte ReadByteField(Game& g) { return static_cast<Byte>(ToWidth(g, ReadNumber(g), 0, 255)); }

Integer ReadIntegerField(Game& g) {
  return static_cast<Integer>(ToWidth(g, ReadNumber(g), -32768, 32767));
}

Single ReadSingleField(Game& g) {
  double v = ReadNumber(g);
  constexpr double kMax = std::numeric_limits<Single>::max();
  if (!(std::fabs(v) <= kMax)) {
    g.textdata.badNumber = true;
    return static_cast<Single>(v < 0 ? -kMax : kMax);
  }
  return static_cast<Single>(v);
}

std::optional<double> ParseDecimalText(std::string_view text) { return ParseDecimal(text); }

std::string ReadLine(Game& g) {
  TextDataState& s = g.textdata;
  if (!CanRead(s)) return std::string();
  std::string line = TakeUntil(s, "");
  ConsumeLineEnd(s);
  return line;
}

std::string ReadChars(BinReader& in, Integer count) {
  if (count <= 0) return std::string();
  std::string bytes = in.ReadBytes(static_cast<std::size_t>(count));
  return text::FromCp1251(bytes);
}

Byte ParseDamageType(Game& g, std::string_view keyword) {
  if (auto i = FindKeyword(kDamageTypeKeywords, keyword)) return static_cast<Byte>(*i + 1);
  UnknownKeyword(g, "Херня какая-то вместо типа повреждений:", keyword);
  return 0;
}

Byte ParseAttribute(Game& g, std::string_view keyword) {
  if (auto i = FindKeyword(kAttributeKeywords, keyword)) return static_cast<Byte>(*i);
  UnknownKeyword(g, "Херня какая-то вместо атрибута:", keyword);
  return 0;
}

Byte ParseSkill(Game& g, std::string_view keyword, Byte quiet) {
  if (auto i = FindKeyword(kSkillKeywords, keyword)) return static_cast<Byte>(*i + 1);
  if (quiet == 0) UnknownKeyword(g, "Херня какая-то вместо навыка:", keyword);
  return 0;
}

Byte ParseTalent(Game& g, std::string_view keyword) {
  if (auto i = FindKeyword(kTalentKeywords, keyword)) return static_cast<Byte>(*i + 1);
  UnknownKeyword(g, "Херня какая-то вместо таланта:", keyword);
  return 0;
}

}  // namespace mv
