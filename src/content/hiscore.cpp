/*
 * Reads, checks, extends and rewrites the fixed-size high-score file. EnterHiscore drives it:
 * ReadHiscore fetches and decodes the table, InsertHiscore finds the new record's place, and
 * EncodeHiscore turns the result back into bytes for one atomic write. Decoding refuses a table
 * that breaks the order, and nothing is written after a refusal.
 */
#include "content/hiscore.h"

#include <algorithm>

#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"

namespace mv {

std::optional<HiscoreTable> DecodeHiscore(std::string_view bytes, std::string& why) {
  if (bytes.size() > kHiscoreFileBytes) {
    why = "файл длиннее " + std::to_string(kHiscoreFileBytes) + " байт (" + std::to_string(bytes.size()) + ")";
    return std::nullopt;
  }
  // Padding a short file with zeros lets the loop take each record at its full width; the missing
  // ones read as score 0.
  std::string whole(bytes);
  whole.resize(kHiscoreFileBytes, '\0');
  HiscoreTable table;
  std::size_t emptyAt = 0;  // the first record of score 0, 1-based; 0 none yet
  for (std::size_t i = 0; i < kHiscoreRecords; ++i) {
    const std::string_view rec = std::string_view(whole).substr(i * kHiscoreRecordBytes, kHiscoreRecordBytes);
    BinReader r(rec);
    HiscoreRecord& out = table[i];
    out.Score = r.ReadInteger();
    out.Epitaph = std::string(rec.substr(2));
    const std::string n = std::to_string(i + 1);
    if (out.Score < 0) {
      why = "запись " + n + ": отрицательный счёт " + std::to_string(out.Score);
      return std::nullopt;
    }
    if (i > 0 && out.Score > table[i - 1].Score) {
      why = "запись " + n + ": счёт " + std::to_string(out.Score) + " больше, чем у записи " + std::to_string(i) +
            " (" + std::to_string(table[i - 1].Score) + ")";
      return std::nullopt;
    }
    // Tested before emptyAt is set, so the first record of score 0 may itself carry an epitaph;
    // only the records behind it must be all zeros.
    if (emptyAt != 0 && rec.find_first_not_of('\0') != std::string_view::npos) {
      why = "запись " + n + " после пустой записи " + std::to_string(emptyAt) + " не пуста";
      return std::nullopt;
    }
    if (emptyAt == 0 && out.Score == 0) emptyAt = i + 1;
  }
  return table;
}

std::string EncodeHiscore(const HiscoreTable& table) {
  BinWriter w;
  for (const HiscoreRecord& rec : table) {
    w.WriteInteger(rec.Score);
    std::string e = rec.Epitaph;
    // Forces the fixed width, since an epitaph of another length would shift the records behind
    // it.
    e.resize(kHiscoreEpitaphBytes, '\0');
    w.WriteBytes(e);
  }
  return w.Take();
}

bool InsertHiscore(HiscoreTable& table, const HiscoreRecord& record) {
  // The strict comparison puts a newcomer behind its equals: 70 entered into 90, 70, 50 lands
  // third and 50 moves to fourth. A score of 0 finds no lower record in a decoded table and is not
  // entered.
  const auto at = std::find_if(table.begin(), table.end(),
                               [&](const HiscoreRecord& r) { return r.Score < record.Score; });
  if (at == table.end()) return false;
  // Shifts from the end, so no record is overwritten before it has moved; only the last one is
  // lost.
  std::move_backward(at, table.end() - 1, table.end());
  *at = record;
  return true;
}

std::string HiscoreEpitaph(std::string_view headLine) {
  std::string bytes = text::ToCp1251(text::PadRight(headLine, kHiscoreEpitaphBytes));
  // One byte per character already; the resize only guards odd input.
  bytes.resize(kHiscoreEpitaphBytes, ' ');
  return bytes;
}

std::optional<HiscoreTable> ReadHiscore(const Game& g, std::string& why) {
  const auto bytes = g.folder.ReadAll(kHiscoreFile);
  // Keeps an unreadable file apart from a missing one; taken for empty, it would be overwritten by
  // the next entry.
  if (!bytes && g.folder.Exists(kHiscoreFile)) {
    why = "файл не читается";
    return std::nullopt;
  }
  return DecodeHiscore(bytes.value_or(std::string()), why);
}

HiscoreEntry EnterHiscore(Game& g, long long score, std::string_view headLine, std::string& why) {
  auto table = ReadHiscore(g, why);
  if (!table) return HiscoreEntry::Damaged;
  HiscoreRecord rec;
  // A score of 40000 is stored as 32767 and ranks behind earlier records of 32767.
  rec.Score = static_cast<Integer>(std::clamp<long long>(score, 0, kHiscoreMaxStored));
  rec.Epitaph = HiscoreEpitaph(headLine);
  if (!InsertHiscore(*table, rec)) return HiscoreEntry::Unchanged;
  return g.folder.WriteAtomic(kHiscoreFile, EncodeHiscore(*table)) ? HiscoreEntry::Entered
                                                                    : HiscoreEntry::WriteFailed;
}

}  // namespace mv
