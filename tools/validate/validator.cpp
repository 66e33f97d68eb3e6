/*
 * Loads the built content files for the checks and gathers the errors they report. A compiled file
 * is read along with its line map, which ties each line or record to its place in the sources, so
 * errors can point there. Validator opens such a file at the first request for its name and keeps
 * the outcome, failure included, so that a broken file is reported once; the string table and the
 * handler list are also loaded on first use. SectionReader then walks the lines of a text field by
 * field from a given start. Errors are collected as finished text, in the order they are found.
 */
#include "validator.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

#include "../tool_io.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

// The lines of a text, each without its line end (CR LF or LF).
std::vector<std::string> SplitLines(std::string_view s) {
  std::vector<std::string> lines;
  // A line end closes a line and does not open another: "a\n\nb\n" gives "a", "" and "b". Blank
  // lines in the middle are kept, which the pairing with the line map by position depends on.
  while (!s.empty()) {
    const std::size_t end = s.find('\n');
    std::string_view line = s.substr(0, end);
    s.remove_prefix(end == std::string_view::npos ? s.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

// "file:line" from the line map; the line number is after the last colon.
Location ParseMapEntry(const std::string& entry) {
  const std::size_t colon = entry.rfind(':');
  if (colon == std::string::npos) return {entry, 0};
  std::size_t line = 0;
  const char* first = entry.data() + colon + 1;
  const char* last = entry.data() + entry.size();
  if (std::from_chars(first, last, line).ptr != last) return {entry, 0};
  return {entry.substr(0, colon), line};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Names are stored and looked up through this one function, so blanks around a name and its case
// make no difference.
std::string Key(std::string_view name) { return text::Lower(text::Trim(name)); }

}  // namespace

std::string Location::Text() const { return line == 0 ? file : file + ":" + std::to_string(line); }

TextFile::TextFile(std::string name, std::vector<Line> lines) : name_(std::move(name)), lines_(std::move(lines)) {}

// A compiled file and its line map; nullopt when the file is not there, or
// (with the reason in `why`) when its map is missing.
static std::optional<std::pair<std::string, std::string>> ReadWithMap(const fs::path& path, std::string* why) {
  // An absent file leaves `why` untouched. Validator reports only when `why` has text, so it is up
  // to the caller to decide whether absence is an error.
  auto bytes = tools::ReadFile(path);
  if (!bytes) return std::nullopt;
  auto map = tools::ReadFile(path.string() + ".map");
  if (!map) {
    if (why) *why = "its line map " + path.filename().string() + ".map is missing";
    return std::nullopt;
  }
  return std::make_pair(std::move(*bytes), std::move(*map));
}

std::optional<TextFile> TextFile::Open(const fs::path& path, std::string* why) {
  const auto read = ReadWithMap(path, why);
  if (!read) return std::nullopt;
  const std::string* bytes = &read->first;
  const std::string* map = &read->second;
  const std::vector<std::string> texts = SplitLines(*bytes);
  const std::vector<std::string> places = SplitLines(*map);
  // Line i belongs to map entry i, so with unequal counts every place after the gap could be
  // wrong; the file is refused instead.
  if (texts.size() != places.size()) {
    if (why) {
      *why = "it has " + std::to_string(texts.size()) + " lines, its line map " + std::to_string(places.size());
    }
    return std::nullopt;
  }
  std::vector<Line> lines;
  lines.reserve(texts.size());
  // The bytes are split first and converted from code page 1251 line by line, so the checks work
  // with converted text.
  for (std::size_t i = 0; i < texts.size(); ++i) lines.push_back({text::FromCp1251(texts[i]), ParseMapEntry(places[i])});
  return TextFile(path.filename().string(), std::move(lines));
}

std::optional<RecordFile> RecordFile::Open(const fs::path& path, std::size_t length, std::string* why) {
  const auto read = ReadWithMap(path, why);
  if (!read) return std::nullopt;
  const std::string* bytes = &read->first;
  const std::string* map = &read->second;
  // A length of 0 is tested first, as the remainder would otherwise divide by zero. A file of 250
  // bytes with 100-byte records is refused.
  if (length == 0 || bytes->size() % length != 0) {
    if (why) *why = "its size is no whole number of " + std::to_string(length) + "-byte records";
    return std::nullopt;
  }
  const std::vector<std::string> places = SplitLines(*map);
  const std::size_t count = bytes->size() / length;
  if (places.size() != count) {
    if (why) *why = "it has " + std::to_string(count) + " records, its line map " + std::to_string(places.size());
    return std::nullopt;
  }
  RecordFile f;
  f.name_ = path.filename().string();
  for (std::size_t i = 0; i < count; ++i) {
    // Records stay raw bytes, unlike the lines of a TextFile.
    f.records_.push_back(bytes->substr(i * length, length));
    // A blank map entry is allowed for a record without a source line; its errors then name the
    // compiled file itself.
    Location at = places[i].empty() ? Location{f.name_, 0} : ParseMapEntry(places[i]);
    f.where_.push_back(at);
  }
  return f;
}

Location TextFile::Origin() const {
  if (lines_.empty()) return {name_, 0};
  // The folder of the first line's source, for errors about something absent, which has no line of
  // its own to point at.
  return {fs::path(lines_.front().where.file).parent_path().string(), 0};
}

// The key must match the header exactly, case included, and the first match wins. The result is
// the line after the header; for a header on the last line that equals the number of lines, so
// callers must test it before indexing.
std::optional<std::size_t> TextFile::FindSection(std::string_view key) const {
  const std::string header = "[" + std::string(key) + "]";
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].text == header) return i + 1;
  }
  return std::nullopt;
}

SectionReader::SectionReader(const TextFile& file, std::size_t firstLine) : file_(file), line_(firstLine) {
  // The start may already lie past the last line, so the place is taken only when there is a line
  // to read.
  if (!AtEnd()) where_ = file_.Lines()[line_].where;
}

// Steps over a comma, or to the next line when there is none. A line "a," therefore gives "a" and
// then an empty field before the reader moves on. Callers have tested AtEnd, since the current
// line is indexed here.
void SectionReader::Delimiter() {
  const std::string& t = file_.Lines()[line_].text;
  if (col_ < t.size() && t[col_] == ',') {
    ++col_;
  } else {
    ++line_;
    col_ = 0;
  }
}

// Reads one field, quoted or bare. From "a,b" x, c with the first part in quotes it yields a,b and
// then c: commas inside quotes belong to the field. A bare field loses its leading blanks but
// keeps the trailing ones.
std::string SectionReader::Field() {
  if (AtEnd()) return "";
  const std::string& t = file_.Lines()[line_].text;
  where_ = file_.Lines()[line_].where;
  unclosedQuote_ = false;
  while (col_ < t.size() && IsBlank(t[col_])) ++col_;
  std::string field;
  if (col_ < t.size() && t[col_] == '"') {
    const std::size_t close = t.find('"', col_ + 1);
    unclosedQuote_ = close == std::string::npos;
    // Without a closing quote the field runs to the end of the line, and the flag lets the caller
    // report it.
    const std::size_t end = close == std::string::npos ? t.size() : close;
    field = t.substr(col_ + 1, end - col_ - 1);
    col_ = end;
    while (col_ < t.size() && t[col_] != ',') ++col_;  // what follows the quote is dropped
  } else {
    const std::size_t start = col_;
    while (col_ < t.size() && t[col_] != ',') ++col_;
    field = t.substr(start, col_ - start);
  }
  Delimiter();
  return field;
}

std::string SectionReader::NumberField() {
  if (AtEnd()) return "";
  const std::string& t = file_.Lines()[line_].text;
  while (col_ < t.size() && IsBlank(t[col_])) ++col_;
  // A quoted value goes through Field, which sets the place and the quote flag itself and moves
  // past the delimiter, so nothing more is to be done here.
  if (col_ < t.size() && t[col_] == '"') return std::string(text::Trim(Field()));
  where_ = file_.Lines()[line_].where;
  unclosedQuote_ = false;
  const std::size_t start = col_;
  while (col_ < t.size() && t[col_] != ',' && !IsBlank(t[col_])) ++col_;
  // The token ends at a blank, and the blanks behind it are skipped next so that Delimiter sees
  // the comma: without that, "12 , 5" would lose the 5 by jumping to the next line.
  std::string token = t.substr(start, col_ - start);
  while (col_ < t.size() && IsBlank(t[col_])) ++col_;
  Delimiter();
  return token;
}

std::string SectionReader::RestOfLine() {
  if (AtEnd()) return "";
  const Line& l = file_.Lines()[line_];
  where_ = l.where;
  unclosedQuote_ = false;
  // Commas and quotes are taken as plain text here, and a position at the line's end gives an
  // empty string.
  std::string rest = col_ < l.text.size() ? l.text.substr(col_) : std::string();
  ++line_;
  col_ = 0;
  return rest;
}

std::optional<double> ParseNumber(std::string_view token) {
  std::string_view t = token;
  bool negative = false;
  // The sign is taken off by hand because from_chars accepts no "+".
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // A digit or point must follow, which shuts out a second sign as in "+-5" and the words "inf"
  // and "nan" that from_chars would read.
  if (t.empty() || !((t.front() >= '0' && t.front() <= '9') || t.front() == '.')) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole token has to be used up: ".5" gives 0.5, "12x" gives nothing.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return negative ? -v : v;
}

Validator::Validator(Paths paths) : paths_(std::move(paths)) {}

const TextFile* Validator::Text(const std::string& name) {
  auto it = texts_.find(name);
  if (it == texts_.end()) {
    std::string why;
    auto file = TextFile::Open(paths_.content / name, &why);
    if (!file && !why.empty()) Error({(paths_.content / name).string(), 0}, why);
    // A failed load is stored as an empty optional, so later calls return null without reading the
    // file or reporting it again.
    it = texts_.emplace(name, std::move(file)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// Works like Text. The result is kept under the name alone, so the length has its effect on the
// first call for that name.
const RecordFile* Validator::Records(const std::string& name, std::size_t length) {
  auto it = records_.find(name);
  if (it == records_.end()) {
    std::string why;
    auto file = RecordFile::Open(paths_.content / name, length, &why);
    if (!file && !why.empty()) Error({(paths_.content / name).string(), 0}, why);
    it = records_.emplace(name, std::move(file)).first;
  }
  return it->second ? &*it->second : nullptr;
}

std::optional<std::string> Validator::Raw(const std::string& name) const {
  return tools::ReadFile(paths_.content / name);
}

void Validator::LoadStrings() {
  if (stringsLoaded_) return;
  // Set before reading, so a table that cannot be read gives one error and not one for each string
  // asked for.
  stringsLoaded_ = true;
  const auto bytes = tools::ReadFile(paths_.strings);
  if (!bytes) {
    Error({paths_.strings.string(), 0}, "the string table cannot be read");
    return;
  }
  // The same rules as mv-strings, which has checked the file already.
  for (const std::string& line : SplitLines(*bytes)) {
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    int id = 0;
    if (tab == std::string::npos || std::from_chars(line.data(), line.data() + tab, id).ptr != line.data() + tab) {
      continue;
    }
    std::string value;
    for (std::size_t i = tab + 1; i < line.size(); ++i) {
      // Knows the escapes for tab, line feed and backslash; before another character the backslash
      // stays as it is. Both characters are consumed together, so two backslashes and an "n" give
      // a backslash and an "n", not a line feed.
      if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 't' || line[i + 1] == 'n' || line[i + 1] == '\\')) {
        value += line[i + 1] == 't' ? '\t' : line[i + 1] == 'n' ? '\n' : '\\';
        ++i;
      } else {
        value += line[i];
      }
    }
    strings_[id] = std::move(value);
  }
}

std::string Validator::String(int id) {
  LoadStrings();
  const auto it = strings_.find(id);
  return it == strings_.end() ? std::string() : it->second;
}

void Validator::LoadHandlers() {
  if (handlersLoaded_) return;
  handlersLoaded_ = true;
  const auto bytes = tools::ReadFile(paths_.handlers);
  // Stays quiet here: CheckHandler tests for the file itself and reports its absence at the place
  // that needs it.
  if (!bytes) return;
  const std::string file = paths_.handlers.string();
  const std::vector<std::string> lines = SplitLines(*bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const Location where{file, i + 1};
    // all_of is true for an empty line, so front() is not reached without a character to read.
    if (std::all_of(line.begin(), line.end(), IsBlank) || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
      Error(where, "expected a component, a tab and a handler name");
      continue;
    }
    const std::string component = line.substr(0, tab);
    const std::string name = line.substr(tab + 1);
    const auto comp = std::find_if(std::begin(kHandlerComponents), std::end(kHandlerComponents),
                                   [&](const HandlerComponent& c) { return c.name == component; });
    if (comp == std::end(kHandlerComponents)) {
      Error(where, "unknown component \"" + component + "\" (event, op, ability or talk)");
      continue;
    }
    if (text::Trim(name).empty()) {
      Error(where, "the handler name is empty");
      continue;
    }
    // There is no continue after this error: the name is still entered, so content that uses it
    // does not also get an unknown-handler error.
    if (comp->width != 0 && text::Length(text::Trim(name)) > comp->width) {
      Error(where, "the " + component + " handler \"" + name + "\" is longer than " + std::to_string(comp->width) +
                       " characters; its fixed field would cut it");
    }
    if (!handlers_[component].insert(Key(name)).second) {
      Error(where, "the " + component + " handler \"" + name + "\" is listed twice");
    }
  }
}

bool Validator::HasHandler(std::string_view component, std::string_view name) {
  LoadHandlers();
  const auto it = handlers_.find(component);
  return it != handlers_.end() && it->second.count(Key(name)) != 0;
}

void Validator::Error(const Location& where, std::string_view message) {
  errors_.push_back(where.Text() + ": " + std::string(message));
}

void CheckWidth(Validator& v, const Location& where, std::string_view what, std::string_view text,
                std::size_t width) {
  // The limit is on characters as text::Length counts them, not on the string's size; a text of
  // exactly `width` passes.
  const std::size_t n = text::Length(text);
  if (n > width) {
    v.Error(where, std::string(what) + " \"" + std::string(text) + "\" has " + std::to_string(n) +
                       " characters; at most " + std::to_string(width) + " fit");
  }
}

void CheckHandler(Validator& v, const Location& where, std::string_view component, std::string_view name) {
  const auto comp = std::find_if(std::begin(kHandlerComponents), std::end(kHandlerComponents),
                                 [&](const HandlerComponent& c) { return c.name == component; });
  const std::string trimmed = text::Trim(name);
  if (comp != std::end(kHandlerComponents) && comp->width != 0) {
    CheckWidth(v, where, "the " + std::string(component) + " handler", trimmed, comp->width);
  }
  std::error_code ec;
  // Asked on each call, so that a missing list is told apart from a handler that is not listed.
  // The form with an error code does not throw when the path cannot be examined.
  if (!fs::exists(v.HandlersPath(), ec)) {
    v.Error(where, "the " + std::string(component) + " handler \"" + trimmed + "\" cannot be checked: " +
                       v.HandlersPath().string() + " is missing");
    return;
  }
  if (!v.HasHandler(component, trimmed)) {
    v.Error(where, "\"" + trimmed + "\" is no " + std::string(component) + " handler of " +
                       v.HandlersPath().filename().string());
  }
}

}  // namespace mv::validate
