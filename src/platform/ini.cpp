/*
 * Parses INI bytes into lines, each with its own line end, looks up and changes keys in them, and
 * joins them back into bytes. Lines stay in the file's own encoding; names and values are
 * converted to or from UTF-8 only when compared, returned or inserted, with utf8_ choosing between
 * UTF-8 and Windows-1251. Two helpers, HeaderName and KeyEquals, decide what a line is for lookup,
 * insertion and rearranging alike. The free functions at the end load the whole file, work on it
 * in memory, and for a write replace it in one step.
 */
#include "platform/ini.h"

#include <set>

#include "platform/files.h"
#include "platform/text.h"

namespace mv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The section name of a header line, or nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
  std::string_view s = TrimBlanks(line);
  if (s.empty() || s.front() != '[') return std::nullopt;
  // Text after the first ']' is ignored, so "[ Video ] x" gives "Video". "[]" gives an empty name
  // but still counts as a header and ends the section before it.
  std::size_t close = s.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(s.substr(1, close - 1));
}

// Where the '=' of a key line is, or npos for a line that holds no key
// (a blank line, a comment, a header, text without '=').
std::size_t KeyEquals(std::string_view line) {
  std::string_view s = TrimBlanks(line);
  // A line that starts with '[' but has no ']' is neither a header nor a key, even if it holds
  // '='.
  if (s.empty() || s.front() == ';' || s.front() == '[') return std::string_view::npos;
  // Searched in the untrimmed line, because callers cut that same line at the result: "  a=1"
  // gives 3.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || TrimBlanks(line.substr(0, eq)).empty())
    return std::string_view::npos;
  return eq;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text with every byte that is not part of a UTF-8 character made '?'.
std::string ValidUtf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t len = text::DecodeUtf8(s, i, cp);
    // Only the one bad byte is replaced, then decoding starts again at the next, so a valid
    // character after it survives.
    if (len == 0) {
      out += '?';
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

bool HasAny(std::string_view s, std::string_view chars) {
  return s.find_first_of(chars) != std::string_view::npos;
}

// The length is given because the NUL is part of the set; without it the literal would end before
// the NUL.
constexpr std::string_view kLineBreaks("\r\n\0", 3);

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile f;
  if (bytes.starts_with(kByteOrderMark)) {
    f.utf8_ = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t e = bytes.find_first_of("\r\n", i);
    Line line;
    if (e == std::string_view::npos) {
      line.text = std::string(bytes.substr(i));
      i = bytes.size();
    } else {
      line.text = std::string(bytes.substr(i, e - i));
      // CR LF must be taken as one end, or each such line would be followed by an empty one. The
      // bound check covers a CR that is the last byte of the file.
      std::size_t len = (bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n') ? 2 : 1;
      line.end = std::string(bytes.substr(e, len));
      i = e + len;
    }
    f.lines_.push_back(std::move(line));
  }
  return f;
}

std::string IniFile::Decode(std::string_view raw) const {
  return utf8_ ? ValidUtf8(raw) : text::FromCp1251(raw);
}

std::string IniFile::Encode(std::string_view utf8) const {
  return utf8_ ? ValidUtf8(utf8) : text::ToCp1251(utf8);
}

bool IniFile::SameName(std::string_view raw, std::string_view utf8) const {
  return text::EqualNoCase(Decode(raw), utf8);
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = HeaderName(lines_[i].text);
    if (name && SameName(*name, section)) return i;
  }
  return std::nullopt;
}

// The search stops at the next header, so a later copy of the same section is not consulted.
std::optional<std::size_t> IniFile::FindKey(std::size_t header, std::string_view key) const {
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    const std::string& t = lines_[i].text;
    if (HeaderName(t)) break;
    std::size_t eq = KeyEquals(t);
    if (eq != std::string::npos && SameName(TrimBlanks(std::string_view(t).substr(0, eq)), key))
      return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  auto header = FindSection(section);
  if (!header) return std::nullopt;
  auto at = FindKey(*header, key);
  if (!at) return std::nullopt;
  std::string_view t = lines_[*at].text;
  // Cuts at the first '=', so a value may itself hold '='. FindKey returns only lines that have
  // one. A line such as Name = "a b" gives a b, and blanks inside the quotes are kept.
  std::string_view v = TrimBlanks(t.substr(t.find('=') + 1));
  // The size check keeps a lone quote character from being taken as both the opening and the
  // closing one.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return Decode(v);
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view k = TrimBlanks(key);
  // Tested before any line is touched, so a refusal leaves the object as it was. The first
  // character is checked after trimming because KeyEquals trims too: " ;x" would be read back as a
  // comment.
  if (k.empty() || k.front() == ';' || k.front() == '[' || HasAny(key, kLineBreaks) ||
      HasAny(key, "=") || HasAny(section, kLineBreaks) || HasAny(section, "]") ||
      HasAny(value, kLineBreaks))
    return false;
  const std::string val = Encode(value);

  auto header = FindSection(section);
  if (header) {
    if (auto at = FindKey(*header, key)) {
      // Keep the key as it is spelt in the file, and its blanks around "=".
      std::string& t = lines_[*at].text;
      // With "Width = 800" and the value 1024, start moves from 7 to 8, so "Width = " is kept and
      // the line becomes "Width = 1024". Everything after that point is replaced, old quotes and
      // trailing blanks included.
      std::size_t start = t.find('=') + 1;
      while (start < t.size() && IsBlank(t[start])) ++start;
      t = t.substr(0, start) + val;
      return true;
    }
    // Starts at the header, so in a section without keys the new line goes right below it. Blank
    // lines and comments after the last key stay below the new key.
    std::size_t last = *header;
    for (std::size_t i = *header + 1; i < lines_.size() && !HeaderName(lines_[i].text); ++i)
      if (KeyEquals(lines_[i].text) != std::string::npos) last = i;
    // The last line of a file may have no end; the inserted key would otherwise run on into it.
    if (lines_[last].end.empty()) lines_[last].end = "\r\n";
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                  Line{Encode(key) + "=" + val, "\r\n"});
    return true;
  }
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
  lines_.push_back(Line{"[" + Encode(section) + "]", "\r\n"});
  lines_.push_back(Line{Encode(key) + "=" + val, "\r\n"});
  return true;
}

void IniFile::Arrange(std::span<const std::string_view> order) {
  // The file cut at its headers; the lines before the first header come first.
  struct Block {
    std::vector<Line> lines;
    std::optional<std::size_t> place;  // in `order`
  };
  // Block 0 holds the lines before the first header and may be empty. Every later block starts
  // with its header line, which is why the key loops below begin at 1.
  std::vector<Block> blocks(1);
  for (Line& line : lines_) {
    if (auto name = HeaderName(line.text)) {
      Block b;
      // The first matching entry wins, so a name repeated in the order finds no blocks the second
      // time and is skipped.
      for (std::size_t i = 0; i < order.size() && !b.place; ++i)
        if (SameName(*name, order[i])) b.place = i;
      blocks.push_back(std::move(b));
    }
    blocks.back().lines.push_back(std::move(line));
  }
  // A key without regard to case, for the lines that hold one.
  auto keyOf = [this](const Line& line) -> std::optional<std::string> {
    const std::size_t eq = KeyEquals(line.text);
    if (eq == std::string::npos) return std::nullopt;
    return text::Upper(Decode(TrimBlanks(std::string_view(line.text).substr(0, eq))));
  };

  std::vector<Line> out = std::move(blocks[0].lines);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The first copy, then the keys that only later copies hold, after the
    // first copy's last key line.
    const Block* first = nullptr;
    // Keys seen so far in all copies of this section. The insert has to run for the first copy as
    // well, though its lines are not added to extra: with copies holding A, B and then B, C, only
    // C is extra. Among later copies the first to hold a key supplies it.
    std::set<std::string> keys;
    std::vector<const Line*> extra;
    for (std::size_t b = 1; b < blocks.size(); ++b) {
      if (blocks[b].place != i) continue;
      if (first == nullptr) first = &blocks[b];
      for (std::size_t k = 1; k < blocks[b].lines.size(); ++k) {
        auto key = keyOf(blocks[b].lines[k]);
        if (key && keys.insert(*key).second && first != &blocks[b])
          extra.push_back(&blocks[b].lines[k]);
      }
    }
    if (first == nullptr) continue;
    // Stays 0, the header, when the first copy has no keys; the extra lines then follow the
    // header.
    std::size_t last = 0;
    for (std::size_t k = 1; k < first->lines.size(); ++k)
      if (keyOf(first->lines[k])) last = k;
    for (std::size_t k = 0; k < first->lines.size(); ++k) {
      out.push_back(first->lines[k]);
      if (k == last)
        for (const Line* line : extra) out.push_back(*line);
    }
  }
  // Block 0 has no place either, but its lines have already been moved to the front of the output.
  for (Block& b : blocks)
    if (b.place == std::nullopt && &b != &blocks[0])
      for (Line& line : b.lines) out.push_back(std::move(line));
  // A line that was last may not be now.
  for (std::size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i].end.empty()) out[i].end = "\r\n";
  lines_ = std::move(out);
}

// The mark is put back because Parse strips it; with no change in between, the result equals the
// parsed bytes.
std::string IniFile::Bytes() const {
  std::string out(utf8_ ? kByteOrderMark : std::string_view());
  for (const Line& l : lines_) out += l.text + l.end;
  return out;
}

namespace {

// The file as it stands, an empty one when it does not exist; nullopt when it
// exists but cannot be read (writing then would destroy it).
std::optional<IniFile> LoadForWrite(const GameFolder& folder, std::string_view file) {
  // Reading comes first and existence is asked only after a failed read, which tells a missing
  // file from an unreadable one.
  if (auto bytes = folder.ReadAll(file)) return IniFile::Parse(*bytes);
  if (folder.Exists(file)) return std::nullopt;
  return IniFile();
}

}  // namespace

std::optional<std::string> IniRead(const GameFolder& folder, std::string_view file,
                                   std::string_view section, std::string_view key) {
  auto bytes = folder.ReadAll(file);
  if (!bytes) return std::nullopt;
  return IniFile::Parse(*bytes).Get(section, key);
}

bool IniWrite(const GameFolder& folder, std::string_view file, std::string_view section,
              std::string_view key, std::string_view value,
              std::span<const std::string_view> sectionOrder) {
  return IniWriteAll(folder, file,
                     {IniEntry{std::string(section), std::string(key), std::string(value)}},
                     sectionOrder);
}

bool IniWriteAll(const GameFolder& folder, std::string_view file,
                 const std::vector<IniEntry>& entries,
                 std::span<const std::string_view> sectionOrder) {
  auto ini = LoadForWrite(folder, file);
  if (!ini) return false;
  // All entries are applied in memory, in order, so a refused one returns before anything is
  // written, and a repeated key ends with its last value.
  for (const IniEntry& e : entries)
    if (!ini->Set(e.section, e.key, e.value)) return false;
  // Done after the entries are set, so sections they have just added are put in order too.
  if (!sectionOrder.empty()) ini->Arrange(sectionOrder);
  return folder.WriteAtomic(file, ini->Bytes());
}

}  // namespace mv
