#pragma once
// The data archive Data.mrv: the game's content files in one file, each byte
// of their contents replaced through a substitution table.
//
//   substitution table   256 bytes: byte p is the stored value of plain byte p
//   entries, each        Long length (at least 1), the name in 20 bytes of
//                        Windows-1251 padded with blanks, the stored bytes
//   end marker           Long -666
//
// Longs are 4 bytes, little-endian.  The game's reader is
// src/content/archive.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mv::tools {

inline constexpr std::size_t kArchiveNameWidth = 20;
inline constexpr std::int32_t kArchiveEnd = -666;

// Our table: p -> (p * 167 + 29) mod 256.  An odd multiplier is invertible
// modulo 256, so the table is a permutation of the byte values; it only
// keeps the files from being read straight off the archive.
constexpr std::array<std::uint8_t, 256> MakeSubstitutionTable() {
  std::array<std::uint8_t, 256> t{};
  for (unsigned p = 0; p < 256; ++p) t[p] = static_cast<std::uint8_t>((p * 167u + 29u) % 256u);
  return t;
}
inline constexpr std::array<std::uint8_t, 256> kSubstitutionTable = MakeSubstitutionTable();

struct ArchiveEntry {
  std::string name;   // UTF-8; the file name the game unpacks it to
  std::string bytes;  // plain contents
};

// The archive of the entries, in the byte order of their names, so that the
// same files always give the same archive.  Throws Fault when a name breaks
// the game's rule (platform/file_names.h: empty, "." or "..", a folder part,
// a control character, a name of the game folder's own files), is longer
// than 20 characters, has a character Windows-1251 lacks, ends in a blank, or
// equals another without regard to case, and when an entry is empty.
std::string PackArchive(std::vector<ArchiveEntry> entries,
                        const std::array<std::uint8_t, 256>& table = kSubstitutionTable);

}  // namespace mv::tools
