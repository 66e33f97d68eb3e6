#pragma once
// The validator tests' copies of the game's own content: the built files read
// whole or as lines, and a set of them a case may break before the check
// reads it back from a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/validate/checks.h"
#include "combat/monster_kind.h"
#include "content/item_kinds.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv::validate::built {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(MORVOLT_FIXTURES) / ".." / ".." / "data";
inline const fs::path kBuilt = MORVOLT_CONTENT_DIR;
inline constexpr std::size_t kAffixRecord = 117;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Lines ended by "\n" or "\r\n".
inline std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The errors a line each, for a failure's message.
inline std::string All(const std::vector<std::string>& errors) {
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  return all;
}

// The built record files, copied so that a case may break one; Texts.dat too
// when asked for, held as UTF-8 lines.  A case changes lines but never their
// number, so that the line map still fits.
struct BuiltFiles {
  static constexpr bool kWithTexts = true;
  explicit BuiltFiles(bool withTexts = false) {
    if (withTexts) texts = CrlfLines(text::FromCp1251(ReadAll(kBuilt / "Texts.dat")));
  }

  std::vector<std::string> texts;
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
  // The line `below` lines under the header "[key]" of Texts.dat.
  std::string& Line(const std::string& key, std::size_t below) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == "[" + key + "]") return texts[i + below];
    ADD_FAILURE() << "no [" << key << "]";
    return texts.front();
  }

  static std::string Record(const std::string& file, std::size_t size, int n) {
    return file.substr(static_cast<std::size_t>(n - 1) * size, size);
  }
  static void Replace(std::string& file, std::size_t size, int n, const std::string& record) {
    file.replace(static_cast<std::size_t>(n - 1) * size, size, record);
  }
  // Lines ended by "\r\n" only, as the game writes its text files.
  static std::vector<std::string> CrlfLines(const std::string& all) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < all.size();) {
      std::size_t e = all.find("\r\n", at);
      if (e == std::string::npos) e = all.size();
      out.push_back(all.substr(at, e - at));
      at = e + 2;
    }
    return out;
  }
};

// The errors one check finds in the files, written with their line maps to a
// folder of their own beside the handler and string lists.
template <typename CheckFn>
std::vector<std::string> CheckBuilt(const BuiltFiles& f, CheckFn check) {
  ::mv::test::TempDir dir;
  const fs::path folder = dir.path() / "content";
  fs::create_directories(folder);
  const auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    fs::copy_file(kBuilt / (std::string(name) + ".map"), folder / (std::string(name) + ".map"));
  };
  if (!f.texts.empty()) {
    std::string texts;
    for (const std::string& l : f.texts) texts += text::ToCp1251(l) + "\r\n";
    put("Texts.dat", texts);
  }
  put("Monsters.dat", f.kinds);
  put("Uniks.dat", f.uniques);
  put("Items.dat", f.items);
  put("Affixes.dat", f.affixes);
  Validator v({folder, kData / "handlers.tsv", kData / "strings.tsv"});
  check(v);
  return v.Errors();
}

// One way of breaking the built files, and what the fault it makes says.
struct BreakCase {
  const char* what;
  std::function<void(BuiltFiles&)> breakIt;
  std::string says;
};

// Each case breaks a fresh copy of the files (with Texts.dat when asked); the
// check then finds exactly that case's one fault.
template <typename CheckFn>
void ExpectOneFaultEach(CheckFn check, std::span<const BreakCase> cases, bool withTexts = false) {
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.what);
    BuiltFiles f(withTexts);
    ASSERT_FALSE(f.kinds.empty());
    if (withTexts) {
      ASSERT_FALSE(f.texts.empty());
    }
    c.breakIt(f);
    const auto errors = CheckBuilt(f, check);
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_NE(errors.front().find(c.says), std::string::npos) << errors.front();
  }
}

}  // namespace mv::validate::built
