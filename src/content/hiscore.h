#pragma once
// The high-score table "Hiscore.dat": 100 records of 250 bytes, the highest
// score first, equal scores in the order they were entered.  A record never
// written holds zeros.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr std::size_t kHiscoreEpitaphBytes = 248;
inline constexpr std::size_t kHiscoreRecordBytes = 2 + kHiscoreEpitaphBytes;
inline constexpr std::size_t kHiscoreRecords = 100;
inline constexpr std::size_t kHiscoreFileBytes = kHiscoreRecords * kHiscoreRecordBytes;
inline constexpr const char* kHiscoreFile = "Hiscore.dat";
// The highest score a record's Integer holds; a higher one is stored as it.
inline constexpr Integer kHiscoreMaxStored = 32767;

struct HiscoreRecord {
  Integer Score = 0;
  // Windows-1251 bytes, exactly kHiscoreEpitaphBytes of them.
  std::string Epitaph = std::string(kHiscoreEpitaphBytes, '\0');

  friend bool operator==(const HiscoreRecord&, const HiscoreRecord&) = default;
};

using HiscoreTable = std::array<HiscoreRecord, kHiscoreRecords>;

// The table a file's bytes hold; positions past the end of a shorter file
// read as zeros.  A damaged table (longer than 25000 bytes, a negative
// score, scores rising anywhere, a record after one of score 0 that is not
// all zeros) gives nullopt and says what is wrong in `why`.
std::optional<HiscoreTable> DecodeHiscore(std::string_view bytes, std::string& why);
// The game folder's table, as the high-score view and the entry read it: a
// missing file is an empty table; an unreadable or damaged one is nullopt.
std::optional<HiscoreTable> ReadHiscore(const Game& g, std::string& why);
// The whole 25000 bytes.
std::string EncodeHiscore(const HiscoreTable& table);

// Enters a record behind every record of an equal or higher score, the last
// record dropping out.  False (the table unchanged) when no record is lower.
bool InsertHiscore(HiscoreTable& table, const HiscoreRecord& record);

// The epitaph field of a head line: cut or blank-padded to 248 characters,
// one Windows-1251 byte each.
std::string HiscoreEpitaph(std::string_view headLine);

enum class HiscoreEntry { Entered, Unchanged, Damaged, WriteFailed };

// Enters the score (stored as at most 32767) with its head line into the
// game folder's table and writes the whole table atomically.  A missing file
// is an empty table; a damaged one is left as it is, as is the file when the
// write fails.  `why` says what was wrong with a damaged table.
HiscoreEntry EnterHiscore(Game& g, long long score, std::string_view headLine, std::string& why);

}  // namespace mv
