// The skill and talent descriptions we ship (data/skillinfo/), as the skills
// screen finds them: out of the archive the build packed, by the names the
// game's own tables hold, through the quiet section lookup.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/archive.h"
#include "content/records.h"
#include "content/textdata.h"
#include "core/game.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr const char* kSkillInfo = "SkillInfo.dat";
constexpr int kAttributeNames = 190;  // the string table's attribute names, 190 + AtrID
// More lines than any description may have; a section without its "#"
// stops the reading here.
constexpr int kReadLimit = 20;

struct SkillInfoData : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE)) << MORVOLT_DATA_ARCHIVE;
    ASSERT_TRUE(ReadSkills(g));
    ASSERT_TRUE(ReadTalents(g));
  }

  // The lines of the description named `key` up to its "#"; none, with
  // `found` false, when the lookup fails.
  struct Description {
    bool found = false, ended = false;
    std::vector<std::string> lines;
    std::string Joined() const {
      std::string s;
      for (const auto& l : lines) s += l + " ";
      return s;
    }
  };
  Description Look(const std::string& key) {
    Description d;
    d.found = LookUpSection(g, key, kSkillInfo);
    for (int n = 0; d.found && n < kReadLimit && !SectionEnded(g); ++n) {
      const std::string line = ReadLine(g);
      if (line == "#") {
        d.ended = true;
        break;
      }
      d.lines.push_back(line);
    }
    CloseSection(g);
    return d;
  }
};

TEST_F(SkillInfoData, EverySkillAndTalentNameFindsItsDescription) {
  std::vector<std::string> names;
  for (int s = 1; s <= kSkillCount; ++s) names.push_back(g.records.SkillTable[static_cast<std::size_t>(s)].Name);
  for (int t = 1; t <= kTalentCount; ++t) names.push_back(g.records.TalentTable[static_cast<std::size_t>(t)].Name);
  // One description each: two names alike would share one.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(name.empty());
    const Description d = Look(name);
    ASSERT_TRUE(d.found);
    EXPECT_TRUE(d.ended);
    EXPECT_GE(d.lines.size(), 2u);
    EXPECT_LE(d.lines.size(), 8u);
  }
  // A name the tables do not hold finds nothing, and says nothing.
  EXPECT_FALSE(Look("Нет такого навыка").found);
  EXPECT_TRUE(tg.fe.Boxes().empty());
}

// The numbers a description repeats from the tables: a skill's cap and the
// two attributes of its learning rate, a talent's base cost.  Changing the
// table without the description would make the screen lie.
TEST_F(SkillInfoData, DescriptionsRepeatTheTablesNumbers) {
  for (int s = 1; s <= kSkillCount; ++s) {
    const Skill& sk = g.records.SkillTable[static_cast<std::size_t>(s)];
    SCOPED_TRACE(sk.Name);
    const std::string text = Look(sk.Name).Joined();
    EXPECT_NE(text.find("|yПредел " + std::to_string(sk.Cap) + ".|q"), std::string::npos) << text;
    const std::string attributes = g.strings.Get(kAttributeNames + sk.Attr1) + " и " +
                                   g.strings.Get(kAttributeNames + sk.Attr2) + ".";
    EXPECT_NE(text.find("|yУчёбу ускоряют:|q " + attributes), std::string::npos) << text;
  }
  for (int t = 1; t <= kTalentCount; ++t) {
    const Talent& ta = g.records.TalentTable[static_cast<std::size_t>(t)];
    SCOPED_TRACE(ta.Name);
    const std::string text = Look(ta.Name).Joined();
    EXPECT_NE(text.find("|yЦена:|q " + std::to_string(ta.BaseCost) + " очков;"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace mv
