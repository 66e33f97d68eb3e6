#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/validate/checks.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

// The real Items.dat and Items.bmp out of the archive, in a content folder of
// the test's own, with a line map naming one line per kind; each case breaks
// one kind and looks for the fault.
struct ItemChecks : ::testing::Test {
  test::TempDir dir;
  std::vector<ItemKind> kinds;  // 1..283
  std::string sheet;

  fs::path Folder() const { return dir.path() / "content"; }

  void SetUp() override {
    std::ifstream in(MORVOLT_DATA_ARCHIVE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto entries = ReadDataArchive(bytes);
    ASSERT_TRUE(entries);
    std::string items;
    for (const auto& e : *entries) {
      if (e.name == "Items.dat") items = e.bytes;
      if (e.name == "Items.bmp") sheet = e.bytes;
    }
    ASSERT_EQ(items.size(), kItemKindRecordSize * kItemKindCount);
    kinds.resize(kItemKindCount + 1);
    for (int n = 1; n <= kItemKindCount; ++n)
      kinds[static_cast<std::size_t>(n)] = DecodeItemKind(items.substr((n - 1) * kItemKindRecordSize, kItemKindRecordSize));
    fs::create_directories(Folder());
    std::ofstream(dir.path() / "handlers.tsv") << ReadAll(MORVOLT_FIXTURES "/../../data/handlers.tsv");
    std::ofstream(dir.path() / "strings.tsv") << ReadAll(MORVOLT_FIXTURES "/../../data/strings.tsv");
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> Check() {
    std::string bytes, map;
    for (int n = 1; n <= kItemKindCount; ++n) {
      bytes += EncodeItemKind(kinds[static_cast<std::size_t>(n)]);
      map += "items.toml:" + std::to_string(n) + "\n";
    }
    std::ofstream(Folder() / "Items.dat", std::ios::binary) << bytes;
    std::ofstream(Folder() / "Items.dat.map", std::ios::binary) << map;
    std::ofstream(Folder() / "Items.bmp", std::ios::binary) << sheet;
    Validator v({Folder(), dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
    v.LoadHandlers();
    CheckItems(v);
    return v.Errors();
  }
  ItemKind& Kind(int n) { return kinds[static_cast<std::size_t>(n)]; }
};

TEST_F(ItemChecks, TheGamesOwnKindsPass) {
  const auto errors = Check();
  EXPECT_TRUE(errors.empty()) << errors.size() << " faults, the first: " << errors.front();
}

TEST_F(ItemChecks, EachBrokenRuleIsReportedAtItsKind) {
  const struct {
    const char* what;
    int kind;
    std::function<void(ItemKind&)> breakIt;
    const char* says;
  } cases[] = {
      {"a potion appearance kind of another class", 29, [](ItemKind& k) { k.ItemClass = kClassScroll; },
       "draws a potion appearance"},
      {"a ring appearance kind in the amulet slot", 34, [](ItemKind& k) { k.Slot = kSlotAmulet; },
       "draws a ring appearance"},
      {"an unknown handler", 30, [](ItemKind& k) { k.UseHandler = "pNoSuch"; }, "pNoSuch"},
      {"spells on a scroll", 49, [](ItemKind& k) { k.UseHandler = "Spells"; }, "only spell books"},
      {"a wand without charges", 78, [](ItemKind& k) { k.Flags &= ~kKindCharged; }, "is a wand"},
      {"a spell book without charges", 264, [](ItemKind& k) { k.ChargeMin = 0; }, "spell book, worn out"},
      {"a kit bow that is no bow", 96, [](ItemKind& k) { k.Skill = kLauncherSling; }, "must have Skill 9"},
      {"a kit shield out of its slot", 25, [](ItemKind& k) { k.Slot = 7; }, "must have Slot 6"},
      {"a kit weapon worn as a stack", 72, [](ItemKind& k) { k.CountMax = 3; }, "CountMin and CountMax must be 1"},
      {"a quest item lying about", 181, [](ItemKind& k) { k.Frequency = 5; }, "Frequency above 0"},
      {"no count range", 1, [](ItemKind& k) { k.CountMin = 0; }, "1 <= CountMin <= CountMax"},
      {"no blessing weight", 1, [](ItemKind& k) { k.BlessingWeights = {0, 0, 0}; }, "cannot roll its blessing"},
      {"a weapon that takes no time", 12, [](ItemKind& k) { k.Speed = 0; }, "Speed (the attack time)"},
      {"no material", 12, [](ItemKind& k) { k.DefaultMaterial = 0; }, "no material of the table"},
      {"a picture on a mask tile", 12, [](ItemKind& k) { k.Tile = 23; }, "must be even tiles"},
      {"a picture nobody drew", 12, [](ItemKind& k) { k.Tile = 1500; }, "has no picture on"},
      {"a nameless kind", 2, [](ItemKind& k) { k.Name5 = ""; }, "lacks one of its three names"},
      {"no name while unknown", 28, [](ItemKind& k) { k.UnidName2 = ""; }, "three unidentified names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ItemKind kept = Kind(c.kind);
    c.breakIt(Kind(c.kind));
    const auto errors = Check();
    Kind(c.kind) = kept;
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const std::string& e : errors) {
      found = found || (e.find(c.says) != std::string::npos &&
                        e.rfind("items.toml:" + std::to_string(c.kind) + ":", 0) == 0);
    }
    EXPECT_TRUE(found) << errors.front();
  }
}

}  // namespace
}  // namespace mv::validate
