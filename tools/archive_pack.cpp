/*
 * Builds the archive in memory and either returns it whole or throws Fault. Each entry is checked
 * alone, then the sorted names are compared with each other, and only then does output begin. The
 * writing loop relies on that order: names already fit their field and sizes fit a Long. The
 * default table is checked at compile time.
 */
#include "archive_pack.h"

#include <algorithm>
#include <limits>

#include "platform/file_names.h"
#include "platform/text.h"
#include "tool_io.h"

namespace mv::tools {
namespace {

// The table must be a permutation, or some bytes would not come back.
constexpr bool IsPermutation(const std::array<std::uint8_t, 256>& t) {
  std::array<bool, 256> seen{};
  for (std::uint8_t v : t) {
    // 256 entries share 256 possible values, so one repeat means another value is missing.
    if (seen[v]) return false;
    seen[v] = true;
  }
  return true;
}
static_assert(IsPermutation(kSubstitutionTable));
static_assert(kSubstitutionTable[0] != 0 || kSubstitutionTable[1] != 1, "the table must not be the identity");

void PutLong(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // Shifting the unsigned copy gives the low byte first: -666 is 0xFFFFFD66 and goes out as 66 FD
  // FF FF.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFFu);
}

void CheckName(const ArchiveEntry& e) {
  const std::string& n = e.name;
  auto fail = [&](const std::string& why) { throw Fault(n.empty() ? "(no name)" : Escaped(n), 0, why); };
  // The game's own rule first: what it lets through, the game unpacks.
  switch (CheckEntryName(n)) {
    case EntryNameFault::None:
      break;
    case EntryNameFault::Empty:
      fail("an entry without a name");
      break;
    case EntryNameFault::NotAFileName:
      fail("not a file name");
      break;
    case EntryNameFault::FolderPart:
      fail("the name of an entry has no folder part");
      break;
    case EntryNameFault::ControlCharacter:
      fail("a control character in the name (a tab, a line break), which the game refuses");
      break;
    case EntryNameFault::GameFolderOwn:
      fail("the game folder keeps a file or folder of this name itself: unpacking would overwrite the player's");
      break;
  }
  if (const std::string problem = Cp1251Problem(n); !problem.empty()) fail(problem);
  if (text::Length(n) > kArchiveNameWidth) fail("the name is longer than 20 characters");
  // back() needs a non-empty name; the Empty case above has already thrown.
  if (n.back() == ' ') fail("the name ends in a blank, which the game would drop");
  if (e.bytes.empty()) fail("an empty file cannot be an entry (an entry has at least one byte)");
  if (e.bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) fail("the file is too large");
}

}  // namespace

std::string PackArchive(std::vector<ArchiveEntry> entries, const std::array<std::uint8_t, 256>& table) {
  for (const ArchiveEntry& e : entries) CheckName(e);
  std::sort(entries.begin(), entries.end(), [](const ArchiveEntry& a, const ArchiveEntry& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < entries.size(); ++i) {
    // Byte order can part names differing only in case ("A", "B", "a"), so comparing neighbours
    // would not do.
    for (std::size_t j = 0; j < i; ++j) {
      if (text::EqualNoCase(entries[i].name, entries[j].name)) {
        throw Fault(Escaped(entries[i].name), 0,
                    "the game folder does not tell it from \"" + Escaped(entries[j].name) + "\"");
      }
    }
  }
  std::string out(table.begin(), table.end());
  for (const ArchiveEntry& e : entries) {
    PutLong(out, static_cast<std::int32_t>(e.bytes.size()));
    std::string name = text::ToCp1251(e.name);  // one byte a character
    // Only pads: CheckName has refused longer names, which resize would cut.
    name.resize(kArchiveNameWidth, ' ');
    out += name;
    // A plain char may be negative, hence the unsigned index. With the default table byte 1
    // becomes 196.
    for (char c : e.bytes) out += static_cast<char>(table[static_cast<unsigned char>(c)]);
  }
  // Being negative, the marker cannot be mistaken for an entry's length.
  PutLong(out, kArchiveEnd);
  return out;
}

}  // namespace mv::tools
