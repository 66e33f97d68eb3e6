// The high-score table: the stable entry, the whole file written, and every
// damaged form refused with the file left as it was.
#include "content/hiscore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/binio.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// A table whose record i (0-based) holds scores[i] and the epitaph "R<i+1>".
HiscoreTable Table(const std::vector<int>& scores) {
  // Records past the given scores stay default-made, which is also how an empty record reads back.
  // A score of 0 still gets its text, which the damage test below relies on.
  HiscoreTable t;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    t[i].Score = static_cast<Integer>(scores[i]);
    t[i].Epitaph = HiscoreEpitaph("R" + std::to_string(i + 1));
  }
  return t;
}

std::vector<int> Descending(int first, int step, std::size_t n) {
  std::vector<int> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(first - step * static_cast<int>(i));
  return v;
}

struct HiscoreFile : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  std::string why;

  std::string File() { return g.folder.ReadAll(kHiscoreFile).value_or("<missing>"); }
  // A damaged file fails the test but does not stop it: a method that returns a value cannot use
  // the ASSERT macros, so an empty table is handed back.
  HiscoreTable Read() {
    auto t = DecodeHiscore(File(), why);
    EXPECT_TRUE(t) << why;
    return t.value_or(HiscoreTable{});
  }
};

TEST_F(HiscoreFile, AMissingOrEmptyFileBecomesTheWholeTableWithTheNewRecordFirst) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty file" : "missing file");
    g.folder.Delete(kHiscoreFile);
    if (empty) {
      ASSERT_TRUE(g.folder.WriteAtomic(kHiscoreFile, ""));
    }
    ASSERT_EQ(EnterHiscore(g, 57, "Вася, Человек Воин ур 2, помер с голодухи", why), HiscoreEntry::Entered);
    const std::string bytes = File();
    ASSERT_EQ(bytes.size(), kHiscoreFileBytes);
    // 57 is 0x39, stored low byte first. The length is given because the literal holds a zero byte
    // and would otherwise end there.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x39\x00", 2));
    EXPECT_EQ(bytes.substr(2, 248), text::ToCp1251(text::PadRight("Вася, Человек Воин ур 2, помер с голодухи", 248)));
    // Everything after the first record of 2 + 248 bytes must be zero, so the other 99 records are
    // written as empty ones and not left out.
    EXPECT_EQ(bytes.find_first_not_of('\0', kHiscoreRecordBytes), std::string::npos);
  }
}

TEST_F(HiscoreFile, EntriesAreStable) {
  struct Case {
    const char* what;
    std::vector<int> before;
    int score;
    int at;  // 0-based place of the new record, -1 none
  };
  const std::vector<int> full = Descending(1000, 10, 100);  // record 5 holds 960, record 100 holds 10
  const Case cases[] = {
      {"a tie goes after the equal score", full, 960, 5},
      {"a tie with several equal scores goes after all of them", {50, 40, 40, 40, 30}, 40, 4},
      {"the highest score goes first", {50, 40}, 51, 0},
      {"into the first empty record", {50, 40}, 3, 2},
      {"a full table is unchanged by a lower score", full, 9, -1},
      {"a full table is unchanged by a score equal to its last", full, 10, -1},
      {"a full table takes a score above its last, dropping the last", full, 11, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HiscoreTable t = Table(c.before);
    const HiscoreTable old = t;
    HiscoreRecord rec;
    rec.Score = static_cast<Integer>(c.score);
    rec.Epitaph = HiscoreEpitaph("новый");
    EXPECT_EQ(InsertHiscore(t, rec), c.at >= 0);
    if (c.at < 0) {
      EXPECT_EQ(t, old);
      continue;
    }
    const auto at = static_cast<std::size_t>(c.at);
    // Records before the place stay, and those after it are the old ones moved down by one. With a
    // full table the old last record falls out: a score of 11 at index 99 replaces the 10.
    for (std::size_t i = 0; i < at; ++i) EXPECT_EQ(t[i], old[i]) << i;
    EXPECT_EQ(t[at], rec);
    for (std::size_t i = at + 1; i < kHiscoreRecords; ++i) EXPECT_EQ(t[i], old[i - 1]) << i;
  }
}

TEST_F(HiscoreFile, AFullTableUnchangedByALowerScoreIsNotWritten) {
  const std::string bytes = EncodeHiscore(Table(Descending(1000, 10, 100)));
  ASSERT_TRUE(g.folder.WriteAtomic(kHiscoreFile, bytes));
  // Any write would fail and give WriteFailed, so Unchanged shows that no write was tried.
  g.folder.SetWriteFault([](std::string_view) { return true; });
  EXPECT_EQ(EnterHiscore(g, 5, "x", why), HiscoreEntry::Unchanged);
  EXPECT_EQ(File(), bytes);
}

TEST_F(HiscoreFile, AScoreAboveAnIntegerIsStoredAsTheLargestOne) {
  ASSERT_EQ(EnterHiscore(g, 40000, "x", why), HiscoreEntry::Entered);
  EXPECT_EQ(Read()[0].Score, 32767);
  // 40000 was stored as 32767, so this score is a tie with it and goes second.
  ASSERT_EQ(EnterHiscore(g, 32767, "y", why), HiscoreEntry::Entered);
  EXPECT_EQ(Read()[1].Epitaph, HiscoreEpitaph("y"));
}

TEST_F(HiscoreFile, AShortFileReadsAsZerosPastItsEnd) {
  // Two whole records and half of a third, all of it zeros from its score on.
  std::string bytes = EncodeHiscore(Table({300, 200})).substr(0, 2 * kHiscoreRecordBytes + 100);
  // The file has 2 * 250 + 100 = 600 bytes. The cut third record is read as empty, so 250 goes
  // between 300 and 200, and the rewrite brings the file to its full 25000 bytes.
  ASSERT_TRUE(g.folder.WriteAtomic(kHiscoreFile, bytes));
  ASSERT_EQ(EnterHiscore(g, 250, "между", why), HiscoreEntry::Entered) << why;
  const HiscoreTable t = Read();
  EXPECT_EQ(t[0].Score, 300);
  EXPECT_EQ(t[1].Score, 250);
  EXPECT_EQ(t[2].Score, 200);
  EXPECT_EQ(t[3], HiscoreRecord{});
  EXPECT_EQ(File().size(), kHiscoreFileBytes);
}

TEST_F(HiscoreFile, DamagedTablesAreRefusedAndLeftAsTheyWere) {
  const std::string good = EncodeHiscore(Table({300, 200, 100}));
  // The record is counted from 0 here but from 1 in the messages: withScore(2, -5) gives the
  // complaint about запись 3. Only the two score bytes change, so the rest of the table stays
  // sound.
  auto withScore = [&](std::size_t record, Integer score) {
    std::string b = good;
    BinWriter w;
    w.WriteInteger(score);
    b.replace(record * kHiscoreRecordBytes, 2, w.Bytes());
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  std::string afterEmpty = good;
  // Byte 7 of the record is past the two score bytes. Three records are filled, so the first empty
  // one is number 4 and the stray byte lies in number 6.
  afterEmpty[5 * kHiscoreRecordBytes + 7] = 'x';  // an epitaph byte behind the first empty record
  // Record 2 has score 0 (its own text may stay), record 3 text behind it.
  const std::string emptyInside = EncodeHiscore(Table({300, 0, 0}));
  const Case cases[] = {
      {"longer than the table", good + std::string(1, '\0'), "файл длиннее 25000 байт (25001)"},
      {"a negative score", withScore(2, -5), "запись 3: отрицательный счёт -5"},
      {"a score rising", withScore(2, 201), "запись 3: счёт 201 больше, чем у записи 2 (200)"},
      {"a rise at the very end", withScore(99, 1), "запись 100: счёт 1 больше, чем у записи 99 (0)"},
      {"text after the first empty record", afterEmpty, "запись 6 после пустой записи 4 не пуста"},
      {"a record after an empty one", emptyInside, "запись 3 после пустой записи 2 не пуста"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(g.folder.WriteAtomic(kHiscoreFile, c.bytes));
    why.clear();
    EXPECT_FALSE(DecodeHiscore(c.bytes, why));
    EXPECT_EQ(why, c.why);
    // 1000 would go first in a sound table; the refusal must come before anything is written.
    EXPECT_EQ(EnterHiscore(g, 1000, "x", why), HiscoreEntry::Damaged);
    EXPECT_EQ(File(), c.bytes);
  }
  // Equal scores are no rise.
  EXPECT_TRUE(DecodeHiscore(EncodeHiscore(Table({300, 300, 300})), why));
}

TEST_F(HiscoreFile, AFailedWriteKeepsTheOldTable) {
  const std::string bytes = EncodeHiscore(Table({300, 200}));
  ASSERT_TRUE(g.folder.WriteAtomic(kHiscoreFile, bytes));
  g.folder.SetWriteFault([](std::string_view name) { return name == kHiscoreFile; });
  // 250 would be entered second, so the write is really tried. The caller learns of the failure
  // from the result, and the old bytes stay whole.
  EXPECT_EQ(EnterHiscore(g, 250, "x", why), HiscoreEntry::WriteFailed);
  EXPECT_EQ(File(), bytes);
}

TEST_F(HiscoreFile, TheFuzzFixturesAreSoundTables) {
  for (const char* name : {"hiscore-full.bin", "hiscore-part.bin"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::filesystem::path(MORVOLT_FIXTURES) / "fuzz" / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file counts as a valid empty table, so a fixture that could not be read would pass
    // the decoding check unnoticed.
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(DecodeHiscore(bytes, why)) << why;
  }
}

}  // namespace
}  // namespace mv
