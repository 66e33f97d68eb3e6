// The quests' check on the game's own built content: each case breaks one
// journal section, quest item or gift affix and looks for its fault.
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
#include "platform/text.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

const fs::path kData = fs::path(MORVOLT_FIXTURES) / ".." / ".." / "data";
const fs::path kBuilt = MORVOLT_CONTENT_DIR;
constexpr std::size_t kAffixRecord = 117;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The built files the check reads, copied so that a case may break one.
// Texts.dat is held as UTF-8 lines; a case changes lines but never their
// number, so that the line map still fits.
struct Files {
  std::vector<std::string> texts = Lines(text::FromCp1251(ReadAll(kBuilt / "Texts.dat")));
  std::string kinds = ReadAll(kBuilt / "Monsters.dat");
  std::string uniques = ReadAll(kBuilt / "Uniks.dat");
  std::string items = ReadAll(kBuilt / "Items.dat");
  std::string affixes = ReadAll(kBuilt / "Affixes.dat");

  static std::vector<std::string> Lines(const std::string& all) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < all.size();) {
      std::size_t e = all.find("\r\n", at);
      if (e == std::string::npos) e = all.size();
      out.push_back(all.substr(at, e - at));
      at = e + 2;
    }
    return out;
  }
  // The index of the line `below` lines under the header "[key]".
  std::string& Line(const std::string& key, std::size_t below) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == "[" + key + "]") return texts[i + below];
    ADD_FAILURE() << "no [" << key << "]";
    return texts.front();
  }
  ItemKind Item(int n) const {
    return DecodeItemKind(items.substr(static_cast<std::size_t>(n - 1) * kItemKindRecordSize, kItemKindRecordSize));
  }
  void SetItem(int n, const ItemKind& k) {
    items.replace(static_cast<std::size_t>(n - 1) * kItemKindRecordSize, kItemKindRecordSize, EncodeItemKind(k));
  }
  char& AffixByte(std::size_t n, std::size_t at) { return affixes[(n - 1) * kAffixRecord + at]; }
};

std::vector<std::string> Check(const Files& f) {
  test::TempDir dir;
  const fs::path folder = dir.path() / "content";
  fs::create_directories(folder);
  const auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    fs::copy_file(kBuilt / (std::string(name) + ".map"), folder / (std::string(name) + ".map"));
  };
  std::string texts;
  for (const std::string& l : f.texts) texts += text::ToCp1251(l) + "\r\n";
  put("Texts.dat", texts);
  put("Monsters.dat", f.kinds);
  put("Uniks.dat", f.uniques);
  put("Items.dat", f.items);
  put("Affixes.dat", f.affixes);
  Validator v({folder, kData / "handlers.tsv", kData / "strings.tsv"});
  CheckQuests(v);
  return v.Errors();
}

std::string All(const std::vector<std::string>& errors) {
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  return all;
}

TEST(QuestsCheck, TheBuiltContentHasTheJournalAndEveryQuestItem) {
  const Files f;
  ASSERT_FALSE(f.texts.empty());
  const auto errors = Check(f);
  EXPECT_TRUE(errors.empty()) << All(errors);
}

TEST(QuestsCheck, EachBrokenJournalSectionItemOrAffixIsReported) {
  const struct {
    const char* what;
    std::function<void(Files&)> breakIt;
    std::string says;
  } cases[] = {
      {"a section renamed", [](Files& f) { f.Line("WITCH", 0) = "[WITCHES]"; },
       "the journal's section [WITCH] is missing"},
      {"a comma in a title", [](Files& f) { f.Line("KAVI", 1) = "Пропавший мальчик, Кави"; },
       "[KAVI]'s title holds a comma"},
      {"the end mark lost",
       [](Files& f) {
         std::string& hash = f.Line("SWAMP", 4);
         ASSERT_EQ(hash, "#");
         hash = "И ещё кое-что.";
       },
       "[SWAMP] does not end with a line \"#\""},
      {"one line only", [](Files& f) { f.Line("CATACOMBS", 3) = "#"; }, "[CATACOMBS] tells its quest in 1 lines"},
      {"a line too long", [](Files& f) { f.Line("FOREST", 2) = std::string(121, 'a'); }, "has 121 characters"},
      {"the letter emptied",
       [](Files& f) {
         ItemKind k = f.Item(261);
         k.Name1.clear();
         f.SetItem(261, k);
       },
       "item kind 261, which a quest giver hands out, is empty"},
      {"the prefix list ending before 7", [](Files& f) { f.AffixByte(7, 0) = 0; }, "prefix 7, which the goblin chief's"},
      {"prefix 3 fitting no slot",
       [](Files& f) {
         for (std::size_t i = 2; i < 10; ++i) f.AffixByte(3, i) = 0;
       },
       "prefix 3 does not fit item 147"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files f;
    ASSERT_FALSE(f.texts.empty());
    c.breakIt(f);
    const auto errors = Check(f);
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_NE(errors.front().find(c.says), std::string::npos) << errors.front();
  }
}

}  // namespace
}  // namespace mv::validate
