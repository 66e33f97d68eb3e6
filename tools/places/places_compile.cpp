/*
 * Turns drawn map sources into the bytes of one indexed binary file. Each source goes through its
 * own line-driven parser, which moves from heading and legend to the picture and then to
 * single-cell overrides, and yields a map with its cells column by column. A map is then checked
 * against the code tables and, when given, the string table, before the next source is parsed.
 * Only when all maps have passed does the layout step sort them by number and join index and
 * bodies. Faults are thrown at the first problem, so no partial result comes back.
 */
#include "places_compile.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "../tool_io.h"

namespace fs = std::filesystem;

namespace mv::tools {
namespace {

// Little-endian values, as the game's readers take them.  (The tools link
// no game code but the text helpers, so they write bytes themselves.)
void Put(std::string& out, long v, int bytes) {
  // The unsigned copy gives a negative value its two's complement bits, so -5 in two bytes comes
  // out as FB FF. Higher bits are dropped without a check; callers must pass values that fit.
  const auto u = static_cast<unsigned long>(v);
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A directive without its trailing note.
std::string_view WithoutNote(std::string_view line) {
  // The cut comes before the trim, so "map 3  %% cave" leaves "map 3" with no blanks behind it. A
  // line that is all note becomes empty, which Directive skips.
  const std::size_t note = line.find("%%");
  return Trim(note == std::string_view::npos ? line : line.substr(0, note));
}

// Runs of blanks count as one separator and never yield an empty word. The words are views into
// the source bytes, so they last only as long as those do.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::optional<long> Number(std::string_view word) {
  long v = 0;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over by hand.
  if (!word.empty() && word.front() == '+') ++first;
  const auto r = std::from_chars(first, last, v);
  // The whole word must be used up: "12x" stops at the x and is refused, and a value too large for
  // long comes back as an error code rather than a wrapped number.
  if (word.empty() || r.ec != std::errc() || r.ptr != last) return std::nullopt;
  return v;
}

// A code the table has a row for.  The codes the table leaves out read as a
// row of zeros, which no code the game draws with has.
template <typename Table>
bool Known(const Table& table, long code) {
  // Has goes first so that the table is indexed only with a code it covers.
  if (!Table::Has(static_cast<int>(code))) return false;
  const CellKind& k = table[static_cast<int>(code)];
  return k.Tile != 0 || k.BlocksSight != 0 || k.Solidity != 0 || k.Colour != 0;
}

// One parser serves one source: Run moves the finished map out at its end, and the stage and
// legend are not reset. It keeps references to the source and the tables, so both must outlive it.
class Parser {
 public:
  Parser(const PlaceSource& src, const CellKindTables& kinds) : src_(src), kinds_(kinds) {}

  PlaceMap Run() {
    map_.file = src_.name;
    const std::vector<std::string_view> lines = SourceLines(src_.bytes, src_.name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      line_ = i + 1;
      // Only a note in the first column is dropped here, in the picture too, where it adds no row.
      // The line number has already advanced, so later messages still point to the right line.
      if (line.substr(0, 2) == "%%") continue;
      if (stage_ == Stage::Picture) {
        PictureLine(line);
      } else {
        Directive(WithoutNote(line));
      }
    }
    // Faults found after the loop concern something absent, so they are reported at the last line
    // of the source.
    line_ = lines.size();
    if (map_.number == 0) Fail("no \"map N\" line");
    if (stage_ == Stage::Head) Fail("no picture");
    if (stage_ == Stage::Picture) Fail("the picture has no \"end\" line");
    return std::move(map_);
  }

 private:
  enum class Stage { Head, Picture, Cells };

  [[noreturn]] void Fail(const std::string& message) const { throw Fault(src_.name, line_, message); }

  // The bounds are inclusive. Callers narrow the result to Byte, Integer or int without another
  // check, so lo and hi must fit the type it ends up in.
  long NumberIn(std::string_view word, const char* what, long lo, long hi) const {
    const auto v = Number(word);
    if (!v) Fail(std::string("bad number \"") + std::string(word) + "\" for " + what);
    if (*v < lo || *v > hi) {
      Fail(std::string(what) + " " + std::to_string(*v) + " is out of range " + std::to_string(lo) + ".." +
           std::to_string(hi));
    }
    return *v;
  }

  // "terrain feature [Param1 Param2 Param3 Param4]"
  PlaceCell CellFrom(std::string_view text) const {
    const auto w = Words(text);
    // Two words give a cell whose four parameters stay 0, even with a feature; six give all of
    // them. Any other count, such as 64 -5 101, is refused because it would leave some parameters
    // unsaid.
    if (w.size() != 2 && w.size() != 6) {
      Fail("expected terrain and feature, and with a feature its four parameters (" + std::to_string(w.size()) +
           " values given)");
    }
    PlaceCell c;
    const long terrain = NumberIn(w[0], "terrain", 0, 255);
    if (!Known(kinds_.terrain, terrain)) Fail("unknown terrain code " + std::to_string(terrain));
    const long feature =
        NumberIn(w[1], "feature", std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max());
    // Feature 0 means no feature and skips the table check; a terrain code has no such exception.
    if (feature != 0 && !Known(kinds_.feature, feature)) Fail("unknown feature code " + std::to_string(feature));
    c.terrain = static_cast<Byte>(terrain);
    c.feature = static_cast<Integer>(feature);
    if (w.size() == 6) {
      if (feature == 0) Fail("parameters on a cell of feature 0 would be lost (the file stores none for it)");
      for (std::size_t i = 0; i < 4; ++i) {
        const std::string what = "Param" + std::to_string(i + 1);
        c.params[i] = static_cast<Integer>(
            NumberIn(w[2 + i], what.c_str(), std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
      }
    }
    c.line = line_;
    return c;
  }

  void Directive(std::string_view d) {
    if (d.empty()) return;
    const auto w = Words(d);
    // There is a first word to take: the text is trimmed and not empty at this point.
    const std::string_view key = w.front();
    if (key == "map") {
      // Number 0 stands for "no map line yet". That works because the accepted range starts at 1.
      if (map_.number != 0) Fail("a second \"map\" line (one map a file)");
      if (w.size() != 2) Fail("expected \"map N\"");
      map_.number = static_cast<int>(NumberIn(w[1], "map number", 1, kMaxPlaceNumber));
      map_.mapLine = line_;
    } else if (key == "legend") {
      if (map_.number == 0) Fail("\"map N\" must come before the legend");
      if (stage_ != Stage::Head) Fail("the legend goes before the picture");
      // "legend C: ..." with exactly one character C, which may itself be ':'.
      const std::string_view rest = d.substr(std::string_view("legend").size());
      // For "legend ^: 59 0" the rest is " ^: 59 0": a blank at 0, the character at 1, the colon
      // at 2. Fixed positions, not a search for the colon, are what let "legend :: 59 0" define
      // the colon itself.
      if (rest.size() < 3 || !IsBlank(rest[0]) || rest[2] != ':') {
        Fail("expected \"legend C: terrain feature [Param1..Param4]\" with one character C");
      }
      const char ch = rest[1];
      if (static_cast<unsigned char>(ch) < 0x21 || static_cast<unsigned char>(ch) > 0x7E) {
        Fail("a legend character must be a printable ASCII character other than a blank");
      }
      // A picture row of that character starting with "%%" would be read as
      // an author's note and dropped.
      if (ch == '%') Fail("'%' cannot be a legend character (a picture row starting with \"%%\" is a note)");
      if (legend_.count(ch) != 0) Fail(std::string("legend character '") + ch + "' is defined twice");
      legend_.emplace(ch, CellFrom(rest.substr(3)));
    } else if (key == "picture") {
      if (map_.number == 0) Fail("\"map N\" must come before the picture");
      if (stage_ != Stage::Head) Fail("a second picture");
      if (w.size() != 1) Fail("nothing may follow \"picture\"");
      if (legend_.empty()) Fail("the picture has no legend");
      stage_ = Stage::Picture;
    } else if (key == "at") {
      if (stage_ != Stage::Cells) Fail("\"at\" lines go after the picture");
      // Dropping the two letters keeps the blank behind them, which AtLine expects; a bare "at"
      // leaves an empty text that it refuses.
      AtLine(d.substr(2));
    } else {
      Fail("unknown line \"" + std::string(key) + "\" (expected map, legend, picture or at)");
    }
  }

  void PictureLine(std::string_view line) {
    // The match is exact, since picture lines are not trimmed or cut at a note. "end " with a
    // blank behind it is taken as a row and fails there.
    if (line == "end") {
      if (rows_.empty()) Fail("the picture has no rows");
      Finish();
      stage_ = Stage::Cells;
      return;
    }
    if (line.empty()) Fail("an empty picture row (every row is as wide as the first)");
    std::vector<PlaceCell> row;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto it = legend_.find(line[i]);
      if (it == legend_.end()) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        if (b >= 0x80) Fail("column " + std::to_string(i) + ": a character that is not ASCII (one byte a cell)");
        // Columns in these messages count from 0, like the X of an "at" line.
        if (b == ' ' || b == '\t') Fail("column " + std::to_string(i) + ": a blank in the picture");
        Fail("column " + std::to_string(i) + ": character '" + std::string(1, line[i]) + "' is not in the legend");
      }
      PlaceCell c = it->second;
      // The legend's cell carries the legend's line; the picture row replaces it, so a fault in a
      // cell points to where it was drawn.
      c.line = line_;
      row.push_back(c);
    }
    if (!rows_.empty() && row.size() != rows_.front().size()) {
      Fail("row is " + std::to_string(row.size()) + " cells wide, the first row " +
           std::to_string(rows_.front().size()));
    }
    if (row.size() > static_cast<std::size_t>(kMaxPlaceSide)) {
      Fail("the map is " + std::to_string(row.size()) + " columns wide; at most " + std::to_string(kMaxPlaceSide));
    }
    // Checked before the row is added, so 256 rows are accepted and the 257th fails.
    if (rows_.size() >= static_cast<std::size_t>(kMaxPlaceSide)) {
      Fail("the map has more than " + std::to_string(kMaxPlaceSide) + " rows");
    }
    rows_.push_back(std::move(row));
  }

  // Turns the rows into the column-by-column order of the file. In a map 5 wide and 3 high, column
  // 2 of row 1 lands at 2 * 3 + 1 = 7. It needs at least one row and rows of equal width, which
  // PictureLine has ensured, and must run before any AtLine, which relies on the size and the
  // cells.
  void Finish() {
    map_.height = static_cast<int>(rows_.size());
    map_.width = static_cast<int>(rows_.front().size());
    map_.cells.resize(static_cast<std::size_t>(map_.width * map_.height));
    for (int x = 0; x < map_.width; ++x)
      for (int y = 0; y < map_.height; ++y)
        map_.cells[static_cast<std::size_t>(x * map_.height + y)] =
            rows_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    rows_.clear();
  }

  // " X,Y: terrain feature Param1..Param4"
  void AtLine(std::string_view rest) {
    const std::size_t colon = rest.find(':');
    const std::size_t comma = rest.find(',');
    // A missing comma is npos, the largest value, so the last test catches it as well as a comma
    // that stands behind the colon.
    if (rest.empty() || !IsBlank(rest.front()) || colon == std::string_view::npos || comma > colon) {
      Fail("expected \"at X,Y: terrain feature [Param1..Param4]\"");
    }
    const long x = NumberIn(Trim(rest.substr(0, comma)), "X", 0, map_.width - 1);
    const long y = NumberIn(Trim(rest.substr(comma + 1, colon - comma - 1)), "Y", 0, map_.height - 1);
    // Y stays below 256, so each cell has its own key: (2, 1) gives 513. The key serves only to
    // find repeats; the index into the cells uses the map's height.
    const long key = x * kMaxPlaceSide + y;
    if (const auto it = atLines_.find(key); it != atLines_.end()) {
      Fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is given twice (first on line " +
           std::to_string(it->second) + ")");
    }
    atLines_.emplace(key, line_);
    // The whole cell is replaced, parameters and line included; nothing of the drawn cell remains.
    map_.cells[static_cast<std::size_t>(x * map_.height + y)] = CellFrom(rest.substr(colon + 1));
  }

  const PlaceSource& src_;
  const CellKindTables& kinds_;
  PlaceMap map_;
  // Moves forward only: "picture" ends the head and "end" opens the single cells.
  Stage stage_ = Stage::Head;
  std::size_t line_ = 0;
  std::map<char, PlaceCell> legend_;
  std::vector<std::vector<PlaceCell>> rows_;
  std::map<long, std::size_t> atLines_;
};

}  // namespace

std::vector<PlaceSource> ReadPlaceFolder(const fs::path& folder) {
  std::vector<PlaceSource> sources;
  // The order of the folder reader is kept, and it decides which faulty map is reported first.
  for (SourceFile& f : ReadSourceFolder(folder, ".txt", "maps")) sources.push_back({f.name, std::move(f.bytes)});
  return sources;
}

PlaceMap ParsePlace(const PlaceSource& source, const CellKindTables& kinds) { return Parser(source, kinds).Run(); }

std::string LayOutPlaces(const std::vector<PlaceMap>& maps) {
  std::vector<const PlaceMap*> order;
  for (const PlaceMap& m : maps) order.push_back(&m);
  // Sorting pointers leaves the caller's maps alone and puts equal numbers side by side, so
  // comparing neighbours finds repeats.
  std::sort(order.begin(), order.end(), [](const PlaceMap* a, const PlaceMap* b) { return a->number < b->number; });
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (order[i]->number == order[i - 1]->number) {
      throw Fault(order[i]->file, order[i]->mapLine,
                  "map " + std::to_string(order[i]->number) + " is drawn twice (also in " + order[i - 1]->file + ")");
    }
  }
  const int highest = std::max(kPlaceIndexMaps, order.empty() ? 0 : order.back()->number);
  // The table of positions, then each map behind the one before it.
  std::vector<long> positions(static_cast<std::size_t>(highest) + 1, 0);
  std::string body;
  // The entry of map n starts at 4n + 2, so the last one ends at 4 * highest + 6. With maps 3 and
  // 20 the bodies start at 86; if map 3 takes 18 bytes, map 20 is at 104.
  const std::size_t tableEnd = 4 * static_cast<std::size_t>(highest) + 6;
  for (const PlaceMap* m : order) {
    positions[static_cast<std::size_t>(m->number)] = static_cast<long>(tableEnd + body.size());
    Put(body, m->number, 4);
    // The largest index is stored, not the count, so a side of 256 fits a byte as 255.
    Put(body, m->width - 1, 1);
    Put(body, m->height - 1, 1);
    for (const PlaceCell& c : m->cells) {
      Put(body, c.terrain, 1);
      Put(body, c.feature, 2);
      if (c.feature != 0)
        for (Integer p : c.params) Put(body, p, 2);
    }
  }
  // Six zero bytes bring the entry of map 1 to offset 6. The length of this part must equal
  // tableEnd, or the positions would miss their maps.
  std::string out(6, '\0');
  for (int n = 1; n <= highest; ++n) Put(out, positions[static_cast<std::size_t>(n)], 4);
  return out + body;
}

std::string CompilePlaces(const std::vector<PlaceSource>& sources, const CellKindTables& kinds,
                          const StringIds* strings) {
  std::vector<PlaceMap> maps;
  for (const PlaceSource& s : sources) {
    maps.push_back(ParsePlace(s, kinds));
    CheckPlace(maps.back(), kinds, strings);
  }
  return LayOutPlaces(maps);
}

StringIds ReadStringIds(const fs::path& path) {
  const auto bytes = ReadFile(path);
  if (!bytes) throw Fault(path.string(), 0, "cannot read the string table");
  StringIds ids;
  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // mv-strings has judged the file; here only the ids matter.
    const std::size_t tab = line.find('\t');
    // Blank lines, # lines and lines without a tab are passed over silently, as is a line whose
    // first column is no number. "12<tab>Gate" gives id 12 the text "Gate"; if an id comes twice,
    // the later text stays.
    if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
    const auto id = Number(line.substr(0, tab));
    if (id) ids[static_cast<int>(*id)] = std::string(line.substr(tab + 1));
  }
  return ids;
}

}  // namespace mv::tools
