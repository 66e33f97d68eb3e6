#include "platform/ini.h"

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
  std::size_t close = s.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(s.substr(1, close - 1));
}

// Where the '=' of a key line is, or npos for a line that holds no key
// (a blank line, a comment, a header, text without '=').
std::size_t KeyEquals(std::string_view line) {
  std::string_view s = TrimBlanks(line);
  if (s.empty() || s.front() == ';' || s.front() == '[') return std::string_view::npos;
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || TrimBlanks(line.substr(0, eq)).empty())
    return std::string_view::npos;
  return eq;
}

bool SameName(std::string_view cp1251, std::string_view utf8) {
  return text::EqualNoCase(text::FromCp1251(cp1251), utf8);
}

bool HasAny(std::string_view s, std::string_view chars) {
  return s.find_first_of(chars) != std::string_view::npos;
}

constexpr std::string_view kLineBreaks("\r\n\0", 3);

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile f;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t e = bytes.find_first_of("\r\n", i);
    Line line;
    if (e == std::string_view::npos) {
      line.text = std::string(bytes.substr(i));
      i = bytes.size();
    } else {
      line.text = std::string(bytes.substr(i, e - i));
      std::size_t len = (bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n') ? 2 : 1;
      line.end = std::string(bytes.substr(e, len));
      i = e + len;
    }
    f.lines_.push_back(std::move(line));
  }
  return f;
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = HeaderName(lines_[i].text);
    if (name && SameName(*name, section)) return i;
  }
  return std::nullopt;
}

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
  std::string_view v = TrimBlanks(t.substr(t.find('=') + 1));
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return text::FromCp1251(v);
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view k = TrimBlanks(key);
  if (k.empty() || k.front() == ';' || k.front() == '[' || HasAny(key, kLineBreaks) ||
      HasAny(key, "=") || HasAny(section, kLineBreaks) || HasAny(section, "]") ||
      HasAny(value, kLineBreaks))
    return false;
  const std::string val = text::ToCp1251(value);

  auto header = FindSection(section);
  if (header) {
    if (auto at = FindKey(*header, key)) {
      // Keep the key as it is spelt in the file, and its blanks around "=".
      std::string& t = lines_[*at].text;
      std::size_t start = t.find('=') + 1;
      while (start < t.size() && IsBlank(t[start])) ++start;
      t = t.substr(0, start) + val;
      return true;
    }
    std::size_t last = *header;
    for (std::size_t i = *header + 1; i < lines_.size() && !HeaderName(lines_[i].text); ++i)
      if (KeyEquals(lines_[i].text) != std::string::npos) last = i;
    if (lines_[last].end.empty()) lines_[last].end = "\r\n";
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                  Line{text::ToCp1251(key) + "=" + val, "\r\n"});
    return true;
  }
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
  lines_.push_back(Line{"[" + text::ToCp1251(section) + "]", "\r\n"});
  lines_.push_back(Line{text::ToCp1251(key) + "=" + val, "\r\n"});
  return true;
}

std::string IniFile::Bytes() const {
  std::string out;
  for (const Line& l : lines_) out += l.text + l.end;
  return out;
}

namespace {

// The file as it stands, an empty one when it does not exist; nullopt when it
// exists but cannot be read (writing then would destroy it).
std::optional<IniFile> LoadForWrite(const GameFolder& folder, std::string_view file) {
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
              std::string_view key, std::string_view value) {
  return IniWriteAll(folder, file, {IniEntry{std::string(section), std::string(key),
                                             std::string(value)}});
}

bool IniWriteAll(const GameFolder& folder, std::string_view file,
                 const std::vector<IniEntry>& entries) {
  auto ini = LoadForWrite(folder, file);
  if (!ini) return false;
  for (const IniEntry& e : entries)
    if (!ini->Set(e.section, e.key, e.value)) return false;
  return folder.WriteAtomic(file, ini->Bytes());
}

}  // namespace mv
