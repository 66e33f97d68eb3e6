// The validator's check that every slaying bonus and on-hit effect of the
// item content has the text the item panel names it by.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/archive.h"
#include "content/item_kinds.h"
#include "support/test_game.h"
#include "validator_files.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

using built::ReadAll;

// The game's own Items.dat, Affixes.dat and string table in a folder of the
// test's own; a case breaks one of them and looks for the fault.
struct ItemTextChecks : ::testing::Test {
  // Every path the fixture uses lies under this folder, so each test works on files of its own.
  test::TempDir dir;
  std::vector<ItemKind> kinds;  // 1..283
  // Kept as raw bytes and never decoded: the cases break an affix by taking away the string it
  // needs, not by changing its record.
  std::string affixes;
  std::string strings;

  fs::path Folder() const { return dir.path() / "content"; }

  // Needs the archive that MORVOLT_DATA_ARCHIVE names. A failed ASSERT here keeps the test body
  // from running, so no case starts from half-filled members.
  void SetUp() override {
    const auto entries = ReadDataArchive(ReadAll(MORVOLT_DATA_ARCHIVE));
    ASSERT_TRUE(entries);
    std::string items;
    for (const auto& e : *entries) {
      if (e.name == "Items.dat") items = e.bytes;
      if (e.name == "Affixes.dat") affixes = e.bytes;
    }
    // The exact size lets each substr below cut a whole record.
    ASSERT_EQ(items.size(), kItemKindRecordSize * kItemKindCount);
    ASSERT_FALSE(affixes.empty());
    kinds.resize(kItemKindCount + 1);
    for (int n = 1; n <= kItemKindCount; ++n)
      kinds[static_cast<std::size_t>(n)] =
          DecodeItemKind(items.substr((n - 1) * kItemKindRecordSize, kItemKindRecordSize));
    strings = ReadAll(MORVOLT_FIXTURES "/../../data/strings.tsv");
    fs::create_directories(Folder());
  }

  // Writes the members to disk as they now stand, replacing the files of an earlier call, so a
  // test may change a member and check again. The handler list is only named, never written.
  std::vector<std::string> Check() {
    std::string bytes, map, affixMap;
    for (int n = 1; n <= kItemKindCount; ++n) {
      bytes += EncodeItemKind(kinds[static_cast<std::size_t>(n)]);
      map += "items.toml:" + std::to_string(n) + "\n";
    }
    // A record takes 117 bytes and gets one map line, so the line number in an affix fault is the
    // record's number.
    for (std::size_t n = 1; n <= affixes.size() / 117; ++n) affixMap += "affixes.toml:" + std::to_string(n) + "\n";
    std::ofstream(Folder() / "Items.dat", std::ios::binary) << bytes;
    std::ofstream(Folder() / "Items.dat.map", std::ios::binary) << map;
    std::ofstream(Folder() / "Affixes.dat", std::ios::binary) << affixes;
    std::ofstream(Folder() / "Affixes.dat.map", std::ios::binary) << affixMap;
    std::ofstream(dir.path() / "strings.tsv", std::ios::binary) << strings;
    Validator v({Folder(), dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
    CheckItemTexts(v);
    return v.Errors();
  }

  // The string table without the line of that id.
  void DropString(int id) {
    // The newline before and the tab after make the id match whole: 379 is found neither in 1379
    // nor in 3790.
    const std::string line = "\n" + std::to_string(id) + "\t";
    const std::size_t at = strings.find(line);
    ASSERT_NE(at, std::string::npos) << id;
    // Takes the line and its own newline but leaves the newline before it. In "\n379\tx\n" the
    // match is at 0 and the closing newline at 6, so six characters go from position 1.
    strings.erase(at + 1, strings.find('\n', at + 1) - at);
  }
};

TEST_F(ItemTextChecks, TheGamesOwnContentHasEveryText) {
  const auto errors = Check();
  EXPECT_TRUE(errors.empty()) << errors.size() << " faults, the first: " << errors.front();
}

TEST_F(ItemTextChecks, AMissingTextIsReportedWhereItIsNeeded) {
  // The string ids follow from the codes: class 29 is string 350 + 29 = 379, effect 24 is string
  // 900 + 24 = 924.
  const struct {
    const char* what;
    std::function<void(ItemTextChecks&)> breakIt;
    const char* at;    // the source line the fault names
    const char* says;
  } cases[] = {
      {"a kind's slaying bonus against a class with no name",
       [](ItemTextChecks& t) {
         t.kinds[12].SpecCode[3] = 29;
         t.kinds[12].SpecAdd[3] = 2;
         t.DropString(379);
       },
       "items.toml:12:", "creature class 29 has no text: string 379"},
      {"a kind's on-hit effect that loses its text",
       [](ItemTextChecks& t) {
         t.kinds[12].HitEffect = 24;
         t.DropString(924);
       },
       "items.toml:12:", "the on-hit effect 24 has no text: string 924"},
      {"a kind's on-hit effect past the known ones",
       [](ItemTextChecks& t) { t.kinds[12].HitEffect = 40; }, "items.toml:12:",
       "the on-hit effect 40 is none a strike knows"},
      {"an affix's slaying bonus when its class loses its name",
       [](ItemTextChecks& t) { t.DropString(351); }, "affixes.toml:20:", "creature class 1 has no text"},
      {"an affix's on-hit effect when its text goes",
       [](ItemTextChecks& t) { t.DropString(903); }, "affixes.toml:19:", "the on-hit effect 3 has no text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No case changes the affixes, so only these two are kept. They go back after Check has
    // written them out, else the next case would inherit the break.
    const auto keptKinds = kinds;
    const std::string keptStrings = strings;
    c.breakIt(*this);
    const auto errors = Check();
    kinds = keptKinds;
    strings = keptStrings;
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const std::string& e : errors)
      found = found || (e.rfind(c.at, 0) == 0 && e.find(c.says) != std::string::npos);
    EXPECT_TRUE(found) << errors.front();
  }
}

TEST_F(ItemTextChecks, EmptyBanesNeedNoName) {
  // An entry with neither multiplier nor addition is no bonus, whatever its code.
  kinds[12].SpecCode[4] = 29;
  // The same class and dropped string as in the first case above, which adds 2 and is reported;
  // with both numbers 0 the lost name must not matter.
  kinds[12].SpecValue[4] = 0.0f;
  kinds[12].SpecAdd[4] = 0;
  DropString(379);
  EXPECT_TRUE(Check().empty());
}

}  // namespace
}  // namespace mv::validate
