/*
 * Reads the packed game data, decodes it in memory and turns it into files in the game folder,
 * which can later be removed by name. ReadWholeFile loads the raw bytes and ReadDataArchive parses
 * them without touching the disk, so UnpackDataArchive starts writing only once it holds a
 * complete entry list. Parse failures come back as nullopt with a Russian phrase worded to fit in
 * the brackets of the message box. DataArchiveNames repeats the same load and parse silently, for
 * callers that need just the names.
 */
#include "content/archive.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/game.h"
#include "platform/binio.h"
#include "platform/file_names.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace mv {
namespace {

constexpr std::size_t kTableSize = 256;
constexpr std::size_t kNameWidth = 20;
// Negative, so it cannot be mistaken for a real length, which is at least 1.
constexpr Long kEndMarker = -666;
constexpr const char* kBoxTitle = "Морвольт";

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  // The error_code overload reports trouble as false instead of throwing; a directory is refused
  // here too.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // In blocks: a character at a time costs seconds in a sanitised build.
  std::string bytes;
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  // Reaching the end sets only eof and fail, so bad() singles out a real read error. An empty file
  // yields an empty string, not nullopt.
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool ValidEntryName(std::string_view name) { return CheckEntryName(name) == EntryNameFault::None; }

void Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

}  // namespace

fs::path FindDataArchive(const fs::path& exe) {
  const fs::path beside = exe.parent_path();
  const fs::path candidates[] = {beside, beside.parent_path() / "share" / "morvolt", "/usr/local/share/morvolt",
                                 "/usr/share/morvolt"};
  // The order of the candidates is their priority; the first folder with a regular file of that
  // name wins.
  for (const fs::path& dir : candidates) {
    const auto path = GameFolder(dir).Resolve(kDataArchiveName);
    std::error_code ec;
    if (path && fs::is_regular_file(*path, ec)) return *path;
  }
  return beside / kDataArchiveName;
}

std::optional<std::vector<DataArchiveEntry>> ReadDataArchive(std::string_view bytes, std::string* why) {
  BinReader in(bytes);
  const std::string table = in.ReadBytes(kTableSize);
  if (!in.Ok()) {
    Fail(why, "он короче таблицы замены");
    return std::nullopt;
  }
  // Should a value occur twice in the table, the later position wins.
  std::array<unsigned char, kTableSize> inverse{};
  // The table leads from plain to stored, and decoding needs the way back: if table[5] is 200,
  // inverse[200] becomes 5. A stored value missing from the table decodes to 0.
  for (std::size_t p = 0; p < kTableSize; ++p) inverse[static_cast<unsigned char>(table[p])] = static_cast<unsigned char>(p);

  std::vector<DataArchiveEntry> entries;
  // Every pass takes at least one length, one name and one byte, so the loop
  // ends with the data even when the end marker never comes.
  for (int number = 1;; ++number) {
    const Long length = in.ReadLong();
    if (!in.Ok()) {
      Fail(why, "он обрывается, не дойдя до метки конца");
      return std::nullopt;
    }
    // Must come before the sign test, which would report the marker as a bad length. Bytes after
    // the marker are not looked at.
    if (length == kEndMarker) break;
    const std::string entryNo = "у записи " + std::to_string(number);
    if (length <= 0) {
      Fail(why, entryNo + " длина " + std::to_string(length));
      return std::nullopt;
    }
    const std::string rawName = in.ReadBytes(kNameWidth);
    // Checked before the contents are read, so a damaged length never becomes a read request. It
    // is positive here, so the cast keeps its value.
    if (!in.Ok() || static_cast<std::size_t>(length) > in.Remaining()) {
      Fail(why, entryNo + " длина " + std::to_string(length) + ", а до конца файла меньше");
      return std::nullopt;
    }
    const std::string name = text::TrimRight(text::FromCp1251(rawName));
    if (const EntryNameFault fault = CheckEntryName(name); fault != EntryNameFault::None) {
      Fail(why, entryNo + (fault == EntryNameFault::GameFolderOwn
                               ? " имя «" + name + "» — это собственный файл папки игры"
                               : " недопустимое имя «" + name + "»"));
      return std::nullopt;
    }
    std::string content = in.ReadBytes(static_cast<std::size_t>(length));
    for (char& c : content) c = static_cast<char>(inverse[static_cast<unsigned char>(c)]);

    bool replaced = false;
    // A repeated name swaps only the bytes: the entry keeps its earlier position and the earlier
    // spelling of its name.
    for (DataArchiveEntry& e : entries) {
      if (text::EqualNoCase(e.name, name)) {
        e.bytes = std::move(content);
        replaced = true;
        break;
      }
    }
    if (!replaced) entries.push_back({name, std::move(content)});
  }
  return entries;
}

bool UnpackDataArchive(Game& g, const fs::path& archive, std::vector<std::string>* names) {
  if (names) names->clear();
  const auto bytes = ReadWholeFile(archive);
  if (!bytes) {
    g.frontend.MessageBox("Не найден файл данных игры:\n" + archive.string() +
                              "\n\nБез него игру не начать. Переустановите игру.",
                          kBoxTitle, forms::BoxButtons::Ok, forms::BoxIcon::Error);
    return false;
  }
  std::string why;
  const auto entries = ReadDataArchive(*bytes, &why);
  if (!entries) {
    g.frontend.MessageBox("Файл данных игры повреждён:\n" + archive.string() + "\n(" + why +
                              ").\n\nИгру не начать. Переустановите игру.",
                          kBoxTitle, forms::BoxButtons::Ok, forms::BoxIcon::Error);
    return false;
  }
  for (const DataArchiveEntry& e : *entries) {
    if (!g.folder.WriteAtomic(e.name, e.bytes)) {
      g.frontend.MessageBox("Не удалось записать файл «" + e.name + "» в папку игры:\n" + g.folder.Root().string() +
                                "\n\nИгру не начать.",
                            kBoxTitle, forms::BoxButtons::Ok, forms::BoxIcon::Error);
      return false;
    }
    // Added only after the write succeeded, so after a failure the list holds exactly the files
    // written before it.
    if (names) names->push_back(e.name);
  }
  return true;
}

std::vector<std::string> DataArchiveNames(const fs::path& archive) {
  std::vector<std::string> names;
  const auto bytes = ReadWholeFile(archive);
  if (!bytes) return names;
  if (const auto entries = ReadDataArchive(*bytes)) {
    for (const DataArchiveEntry& e : *entries) names.push_back(e.name);
  }
  return names;
}

void DeleteUnpackedFiles(Game& g, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (ValidEntryName(name)) g.folder.Delete(name);
  }
}

}  // namespace mv
