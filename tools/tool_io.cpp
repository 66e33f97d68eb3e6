/*
 * File access and text checks for the record tools. ReadSourceFolder lists a folder, sorts the
 * matches and loads each through ReadFile; SourceLines then splits such bytes into lines. ReadFile
 * and WriteFileAtomic report failure by their return value, while the folder and line readers
 * throw Fault. Cp1251Problem returns its finding as text and leaves it to the caller to attach a
 * file and line.
 */
#include "tool_io.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace mv::tools {

// Fault does not derive from std::exception, so a handler has to catch it by its own type.
Fault::Fault(std::string_view file, std::size_t line, std::string_view message)
    : what_(std::string(file) + ":" + std::to_string(line) + ": " + std::string(message)) {}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a missing path or a folder ends
  // as nullopt.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The returned views point into the caller's bytes, which must outlive them.
std::vector<std::string_view> SourceLines(std::string_view bytes, std::string_view name) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    // A final LF adds no empty line: "a\nb" and "a\nb\n" both give two lines, while "a\n\n" gives
    // "a" and an empty one.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.find('\r') != std::string_view::npos) {
      throw Fault(name, lines.size() + 1, "a CR in the line (the sources keep LF line ends)");
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<SourceFile> ReadSourceFolder(const fs::path& folder, std::string_view extension, std::string_view what) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw Fault(folder.string(), 0, "no such folder");
  std::vector<fs::path> paths;
  fs::directory_iterator it(folder, ec);
  // A failed increment also turns the iterator into the end, so only the test of ec after the loop
  // tells a broken listing from a complete one. fileEc is separate so that one unreadable entry is
  // skipped without stopping the rest.
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->path().extension() == extension && it->is_regular_file(fileEc)) paths.push_back(it->path());
  }
  if (ec) throw Fault(folder.string(), 0, "cannot list the folder: " + ec.message());
  if (paths.empty()) throw Fault(folder.string(), 0, "the folder holds no *" + std::string(extension) + " " + std::string(what));
  std::sort(paths.begin(), paths.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  std::vector<SourceFile> sources;
  for (const fs::path& p : paths) {
    auto bytes = ReadFile(p);
    if (!bytes) throw Fault(p.string(), 0, "cannot read the file");
    sources.push_back({p.string(), std::move(*bytes)});
  }
  return sources;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  // The temporary file sits in the target's own folder, so the rename stays on one file system.
  // Its name is fixed, so two writers of one target must not run together.
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a late write error, such as a full disk, into the test below; the
    // destructor would swallow it. The block then closes the file before it is renamed.
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

std::string Escaped(std::string_view name) {
  std::string out;
  for (char c : name) {
    // Plain char may be signed, and UTF-8 bytes from 0x80 up would then fall below 0x20 and be
    // escaped; as unsigned they pass through unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (b < 0x20 || b == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(b));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Cp1251Problem(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = text::DecodeUtf8(utf8, i, cp);
    if (len == 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "byte 0x%02X is not UTF-8 (the sources are UTF-8)",
                    static_cast<unsigned>(static_cast<unsigned char>(utf8[i])));
      return buf;
    }
    // LF and CR are refused here too, so a text must be passed without its line end.
    if ((cp < 0x20 && cp != '\t') || cp == 0x7F) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "control character U+%04X", static_cast<unsigned>(cp));
      return buf;
    }
    // Anything the code page lacks comes back from the converter as '?'.
    const std::string_view one = utf8.substr(i, len);
    // A real question mark also converts to "?", so it is exempted from the test.
    if (cp != '?' && text::ToCp1251(one) == "?") {
      char buf[96];
      std::snprintf(buf, sizeof buf, "character U+%04X (\"%.*s\") has no Windows-1251 form",
                    static_cast<unsigned>(cp), static_cast<int>(len), one.data());
      return buf;
    }
    i += len;
  }
  return "";
}

}  // namespace mv::tools
