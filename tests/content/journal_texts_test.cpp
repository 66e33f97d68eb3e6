// The quest journal's texts, out of the archive the build packed, read the
// way the journal reads them: the header found by SeekSection, the first line
// taken as one field (up to a comma), then whole lines up to "#".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/archive.h"
#include "content/textdata.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr std::size_t kMaxLine = 120;
constexpr std::size_t kMinBody = 2;
constexpr std::size_t kMaxBody = 5;
// Past this many lines the section has lost its "#" and the read runs on.
constexpr std::size_t kRunaway = 40;

// The lines the journal prints for a section: the title first.
std::vector<std::string> JournalLines(Game& g, std::string_view key) {
  std::vector<std::string> out;
  if (!SeekSection(g, key, "Texts.dat")) return out;
  std::string line = ReadField(g);
  while (line != "#" && !SectionEnded(g) && out.size() < kRunaway) {
    out.push_back(line);
    line = ReadLine(g);
  }
  if (line == "#") out.push_back(line);
  CloseSection(g);
  return out;
}

TEST(JournalTextsTest, EveryQuestOfTheJournalHasATitleAndAShortStoryEndedByAHash) {
  test::TestGame tg;
  Game& g = tg.g();
  ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE));
  for (const JournalKey& k : kJournalKeys) {
    SCOPED_TRACE(k.Section);
    const std::vector<std::string> lines = JournalLines(g, k.Section);
    ASSERT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.back(), "#") << "the section runs on past its end";
    const std::size_t body = lines.size() - 2;  // neither the title nor "#"
    EXPECT_GE(body, kMinBody);
    EXPECT_LE(body, kMaxBody);
    EXPECT_FALSE(lines.front().empty());
    EXPECT_EQ(lines.front().find('"'), std::string::npos);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      EXPECT_LE(text::Length(lines[i]), kMaxLine);
      EXPECT_NE(text::Trim(lines[i]), "");
      EXPECT_NE(lines[i].front(), '[');
    }
  }
}

TEST(JournalTextsTest, TheTitleIsWholeWhenReadAsAField) {
  // The raw first line equals the field the journal reads: no comma cut it.
  test::TestGame tg;
  Game& g = tg.g();
  ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE));
  for (const JournalKey& k : kJournalKeys) {
    SCOPED_TRACE(k.Section);
    ASSERT_TRUE(SeekSection(g, k.Section, "Texts.dat"));
    const std::string whole = ReadLine(g);
    CloseSection(g);
    ASSERT_TRUE(SeekSection(g, k.Section, "Texts.dat"));
    const std::string field = ReadField(g);
    CloseSection(g);
    EXPECT_EQ(text::Trim(whole), field);
  }
}

}  // namespace
}  // namespace mv
