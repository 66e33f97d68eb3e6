// The check of the content numbers the level builders name, on the game's own
// built content: each case empties or breaks one of them and looks for its
// fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/validate/checks.h"
#include "combat/monster_kind.h"
#include "content/item_kinds.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

const fs::path kData = fs::path(MORVOLT_FIXTURES) / ".." / ".." / "data";
const fs::path kBuilt = MORVOLT_CONTENT_DIR;
constexpr std::size_t kAffixRecord = 117;
constexpr std::size_t kSuffixesFirst = 201;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The built files the check reads, copied so that a case may break one.
struct Files {
  std::string kinds = ReadAll(kBuilt / "Monsters.dat");
  std::string uniques = ReadAll(kBuilt / "Uniks.dat");
  std::string items = ReadAll(kBuilt / "Items.dat");
  std::string affixes = ReadAll(kBuilt / "Affixes.dat");

  MonsterKind Kind(int n) const { return DecodeMonsterKind(Record(kinds, kMonsterKindSize, n)); }
  void SetKind(int n, const MonsterKind& k) { Replace(kinds, kMonsterKindSize, n, EncodeMonsterKind(k)); }
  UniqueKind Unique(int n) const { return DecodeUniqueKind(Record(uniques, kUniqueKindSize, n)); }
  void SetUnique(int n, const UniqueKind& u) { Replace(uniques, kUniqueKindSize, n, EncodeUniqueKind(u)); }
  ItemKind Item(int n) const { return DecodeItemKind(Record(items, kItemKindRecordSize, n)); }
  void SetItem(int n, const ItemKind& k) { Replace(items, kItemKindRecordSize, n, EncodeItemKind(k)); }
  // Byte `at` of affix record n (1-based over both lists).
  char& AffixByte(std::size_t n, std::size_t at) { return affixes[(n - 1) * kAffixRecord + at]; }

  static std::string Record(const std::string& file, std::size_t size, int n) {
    return file.substr(static_cast<std::size_t>(n - 1) * size, size);
  }
  static void Replace(std::string& file, std::size_t size, int n, const std::string& record) {
    file.replace(static_cast<std::size_t>(n - 1) * size, size, record);
  }
};

std::vector<std::string> Check(const Files& f) {
  test::TempDir dir;
  const fs::path folder = dir.path() / "content";
  fs::create_directories(folder);
  const auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    fs::copy_file(kBuilt / (std::string(name) + ".map"), folder / (std::string(name) + ".map"));
  };
  put("Monsters.dat", f.kinds);
  put("Uniks.dat", f.uniques);
  put("Items.dat", f.items);
  put("Affixes.dat", f.affixes);
  Validator v({folder, kData / "handlers.tsv", kData / "strings.tsv"});
  CheckLevelsNumbers(v);
  return v.Errors();
}

std::string All(const std::vector<std::string>& errors) {
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  return all;
}

TEST(LevelsNumbersCheck, TheBuiltContentHasEveryNumberTheBuildersName) {
  const auto errors = Check(Files{});
  EXPECT_TRUE(errors.empty()) << All(errors);
}

TEST(LevelsNumbersCheck, EachMissingNumberIsReported) {
  const struct {
    const char* what;
    std::function<void(Files&)> breakIt;
    std::string says;
  } cases[] = {
      {"the town guard's kind emptied",
       [](Files& f) {
         MonsterKind k = f.Kind(63);
         for (auto& n : k.Names) n.clear();
         f.SetKind(63, k);
       },
       "monster kind 63, which a level builder places, is empty"},
      {"the cave's unique without a kind",
       [](Files& f) {
         UniqueKind u = f.Unique(35);
         u.BaseKind = 0;
         f.SetUnique(35, u);
       },
       "unique 35, which a level builder places, has no kind to stand on"},
      {"the herb emptied",
       [](Files& f) {
         ItemKind k = f.Item(158);
         k.Name1.clear();
         f.SetItem(158, k);
       },
       "item kind 158, which a level builder makes, is empty"},
      {"the prefix list ending before 24", [](Files& f) { f.AffixByte(10, 0) = 0; },
       "prefix 24, which the village's fixed goods give item 3, is not in its list"},
      {"suffix 41 fitting no slot",
       [](Files& f) {
         for (std::size_t i = 2; i < 10; ++i) f.AffixByte(kSuffixesFirst + 40, i) = 0;
       },
       "suffix 41 does not fit item 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files f;
    ASSERT_FALSE(f.kinds.empty());
    c.breakIt(f);
    const auto errors = Check(f);
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_NE(errors.front().find(c.says), std::string::npos) << errors.front();
  }
}

}  // namespace
}  // namespace mv::validate
