// The reader of LevelGen.dat's text.  It needs nothing of the game, so the
// content validator checks the built file with this very reader.
#include <charconv>
#include <optional>

#include "content/cell_kinds.h"
#include "platform/text.h"
#include "world/prefabs.h"

namespace mv {
namespace {

// Line ends are not blanks here; SplitLines has already removed them.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result points into the caller's text and must not outlive it.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole number filling the entire field, blanks around it aside: " +12 " gives 12, while "12a",
// "3.5", an empty field and a value too big for long give nullopt. The plus is stripped by hand
// because std::from_chars does not accept one.
std::optional<long> ParseWhole(std::string_view s) {
  s = TrimView(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Splits text into code points, so that a Cyrillic letter, two bytes in UTF-8, takes one cell of a
// picture.
std::u32string Characters(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = text::DecodeUtf8(s, i, cp);
    // A byte that is no UTF-8 stands for itself (the file came through the
    // code-page conversion, so this does not happen there).
    if (n == 0) cp = static_cast<unsigned char>(s[i]);
    out.push_back(cp);
    // Moves at least one byte even when decoding fails; otherwise the loop would never end.
    i += n == 0 ? 1 : n;
  }
  return out;
}

// The fields of a line and of the lines after it, read as the game's field
// reader does: blanks skipped, "quoted text" or text up to a comma or the
// line end, which is consumed.
class FieldStream {
 public:
  // `line` counts from 0. The lines are held by reference, so the vector must outlive the stream.
  explicit FieldStream(const std::vector<std::string>& lines, std::size_t line) : lines_(lines), line_(line) {}

  bool AtEnd() const { return line_ >= lines_.size(); }
  std::size_t Line() const { return line_ + 1; }  // from 1, of the last read
  bool BadQuote() const { return badQuote_; }

  // Returns the next field, moving to the next line after the last field of a line. An empty line
  // yields one empty field, and so does the end of a line after a trailing comma.
  std::optional<std::string> Field() {
    if (AtEnd()) return std::nullopt;
    const std::string& l = lines_[line_];
    read_ = line_;
    while (col_ < l.size() && IsBlank(l[col_])) ++col_;
    std::string out;
    if (col_ < l.size() && l[col_] == '"') {
      const std::size_t close = l.find('"', col_ + 1);
      if (close == std::string::npos) {
        // The cursor stays put; the flag lets callers tell an open quote from the end of the file,
        // as both give nullopt.
        badQuote_ = true;
        return std::nullopt;
      }
      // Quoted text keeps its commas and blanks; whatever stands between the closing quote and the
      // next comma is dropped.
      out = l.substr(col_ + 1, close - col_ - 1);
      col_ = close + 1;
      while (col_ < l.size() && l[col_] != ',') ++col_;
    } else {
      // Without a comma find returns npos, the largest size_t, so the minimum is the line's end.
      const std::size_t comma = std::min(l.find(',', col_), l.size());
      out = std::string(TrimView(std::string_view(l).substr(col_, comma - col_)));
      col_ = comma;
    }
    if (col_ < l.size()) {
      ++col_;  // the comma
    } else {
      ++line_;
      col_ = 0;
    }
    return out;
  }

  // The rest of the current line, as it is.
  std::optional<std::string> Rest() {
    if (AtEnd()) return std::nullopt;
    read_ = line_;
    // Once the previous field has consumed its line end, col_ is 0 and the row comes whole,
    // leading blanks included. After a comma it would be the remainder of that same line.
    std::string out = lines_[line_].substr(col_);
    ++line_;
    col_ = 0;
    return out;
  }

  // The line where the last read began. Reading a line's last field already moves line_ on, so
  // fault messages about a value use this number.
  std::size_t ReadLine() const { return read_ + 1; }

 private:
  const std::vector<std::string>& lines_;
  std::size_t line_;
  std::size_t col_ = 0;
  std::size_t read_ = 0;
  bool badQuote_ = false;
};

// Blank lines are kept, so index + 1 is the line number in the file. A final line end adds no
// empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
    start = end + 1;
  }
  return lines;
}

LevelGenFault Fault(std::size_t line, std::string reason) { return LevelGenFault{line, std::move(reason)}; }

std::string LineText(std::size_t line) { return "строка " + std::to_string(line); }

std::string PieceText(const std::string& name) { return "комната «" + name + "»"; }

// Accepts -1 for the wall and floor; legend entries are checked separately and may not use it.
bool KnownTerrain(long v) { return v == -1 || (v >= kTerrainFirst && v <= kTerrainLast); }

}  // namespace

// Takes the headers in order and reads each one's section in full before the next header. The
// first fault returns at once, so the caller gets a complete table or none.
std::variant<std::vector<Prefab>, LevelGenFault> ParseLevelGen(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) return Fault(0, "файл пуст");
  const auto count = ParseWhole(lines[0]);
  if (!count || *count < 1 || *count > kPrefabMaxCount) {
    return Fault(1, LineText(1) + ": число комнат должно быть от 1 до " + std::to_string(kPrefabMaxCount));
  }
  const auto n = static_cast<std::size_t>(*count);
  if (lines.size() < n + 1) return Fault(0, "заголовков комнат меньше, чем " + std::to_string(n));

  std::vector<Prefab> pieces;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::string at = LineText(i + 1);
    FieldStream header(lines, i);
    std::vector<std::string> fields;
    // Stops when the stream leaves the header's line. Room for a sixth field is enough to notice a
    // header with too many.
    while (!header.AtEnd() && header.Line() == i + 1 && fields.size() < 6) {
      auto f = header.Field();
      if (!f) break;
      fields.push_back(*f);
    }
    // Tested before the field count, since an open quote also leaves too few fields and would be
    // reported as that.
    if (header.BadQuote()) return Fault(i + 1, at + ": кавычка не закрыта");
    if (fields.size() != 5) return Fault(i + 1, at + ": в заголовке комнаты должно быть пять полей");
    Prefab p;
    p.Name = fields[0];
    if (p.Name.empty()) return Fault(i + 1, at + ": у комнаты нет имени");
    std::array<long, 4> v{};
    for (std::size_t k = 0; k < 4; ++k) {
      const auto num = ParseWhole(fields[k + 1]);
      if (!num) return Fault(i + 1, at + ", " + PieceText(p.Name) + ": «" + fields[k + 1] + "» не целое число");
      v[k] = *num;
    }
    // The ranges are checked while the values are still long, so the casts to Integer below cannot
    // cut them.
    if (v[0] < kPrefabMinSide || v[0] > kPrefabMaxSide || v[1] < kPrefabMinSide || v[1] > kPrefabMaxSide) {
      return Fault(i + 1, at + ", " + PieceText(p.Name) + ": ширина и высота должны быть от " +
                              std::to_string(kPrefabMinSide) + " до " + std::to_string(kPrefabMaxSide));
    }
    if (v[2] < 1 || v[2] > v[3] || v[3] > kPrefabMaxDoors) {
      return Fault(i + 1, at + ", " + PieceText(p.Name) + ": число дверей должно быть 1 <= от <= до <= " +
                              std::to_string(kPrefabMaxDoors));
    }
    p.Width = static_cast<Integer>(v[0]);
    p.Height = static_cast<Integer>(v[1]);
    p.DoorMin = static_cast<Integer>(v[2]);
    p.DoorMax = static_cast<Integer>(v[3]);

    // The section, found from the top of the file as the game's section
    // search finds it.
    const std::string key = "[" + p.Name + "]";
    // The whole line must equal the key, so a trailing blank prevents a match. Sections may stand
    // in any order, and pieces sharing a name share the first matching section.
    std::size_t section = 0;
    while (section < lines.size() && lines[section] != key) ++section;
    if (section == lines.size()) return Fault(i + 1, at + ": нет раздела " + key);
    const std::string where = PieceText(p.Name) + ": ";
    FieldStream s(lines, section + 1);
    // Reads the next field as a number, or returns a fault naming `what`. The fault's line is 0
    // when the file simply ended.
    auto number = [&](const char* what) -> std::variant<long, LevelGenFault> {
      const auto f = s.Field();
      if (!f) return Fault(s.BadQuote() ? s.ReadLine() : 0, where + what + " отсутствует");
      const auto num = ParseWhole(*f);
      if (!num) return Fault(s.ReadLine(), LineText(s.ReadLine()) + ", " + where + what + ": «" + *f + "» не целое число");
      return *num;
    };
    long terrain[2] = {0, 0};
    const char* names[2] = {"стена", "пол"};
    for (int k = 0; k < 2; ++k) {
      auto t = number(names[k]);
      if (auto* f = std::get_if<LevelGenFault>(&t)) return *f;
      terrain[k] = std::get<long>(t);
      if (!KnownTerrain(terrain[k])) {
        return Fault(s.ReadLine(), LineText(s.ReadLine()) + ", " + where + names[k] + ": нет местности " +
                                       std::to_string(terrain[k]));
      }
    }
    p.WallTerrain = static_cast<Integer>(terrain[0]);
    p.FloorTerrain = static_cast<Integer>(terrain[1]);
    for (PrefabLegend& e : p.Legend) {
      const auto c = s.Field();
      if (!c) return Fault(s.BadQuote() ? s.ReadLine() : 0, where + "в легенде меньше четырёх записей");
      const std::u32string chars = Characters(*c);
      // A blank or a comma must be quoted to serve as a legend character; an unquoted blank is
      // trimmed away and leaves 0.
      e.Char = chars.empty() ? 0 : chars[0];
      auto t = number("местность легенды");
      if (auto* f = std::get_if<LevelGenFault>(&t)) return *f;
      const long tv = std::get<long>(t);
      if (tv < kTerrainFirst || tv > kTerrainLast) {
        return Fault(s.ReadLine(), LineText(s.ReadLine()) + ", " + where + "нет местности " + std::to_string(tv));
      }
      auto ft = number("предмет обстановки легенды");
      if (auto* f = std::get_if<LevelGenFault>(&ft)) return *f;
      const long fv = std::get<long>(ft);
      if (fv < kFeatureFirst || fv > kFeatureLast) {
        return Fault(s.ReadLine(), LineText(s.ReadLine()) + ", " + where + "нет предмета обстановки " +
                                       std::to_string(fv));
      }
      e.Terrain = static_cast<Integer>(tv);
      e.Feature = static_cast<Integer>(fv);
    }
    for (int r = 0; r < p.Height; ++r) {
      const auto row = s.Rest();
      if (!row) return Fault(0, where + "рисунок обрывается: строк меньше " + std::to_string(p.Height));
      std::u32string chars = Characters(*row);
      // Cut before the count below, so a "+" past Width is no door candidate. Shorter rows are not
      // padded.
      if (chars.size() > static_cast<std::size_t>(p.Width)) chars.resize(static_cast<std::size_t>(p.Width));
      for (char32_t ch : chars)
        if (ch == U'+') ++p.DoorCandidates;
      p.Picture.push_back(std::move(chars));
    }
    // Possible only now that the picture is counted: DoorMax 4 with three "+" cells is refused.
    // DoorMin needs no test of its own, being at most DoorMax.
    if (p.DoorMax > p.DoorCandidates) {
      return Fault(section + 1, LineText(section + 1) + ", " + where + "дверей до " + std::to_string(p.DoorMax) +
                                    ", а клеток «+» в рисунке " + std::to_string(p.DoorCandidates));
    }
    pieces.push_back(std::move(p));
  }
  return pieces;
}

}  // namespace mv
