// The checks of what the ability records mean: the game's own records pass,
// and each rule broken once is reported.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/archive.h"
#include "content/item_kinds.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "validator_files.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

using built::ReadAll;

// The item kind that serves as the book: the cases below change entries of its Res list.
constexpr int kBook = 264;

// The real Texts.dat and Items.dat out of the archive, in a content folder
// of the test's own; a case edits an ability line or a book's list.
struct AbilityChecks : ::testing::Test {
  test::TempDir dir;
  std::vector<std::string> lines;  // Texts.dat in UTF-8
  // Slot 0 is unused, so that a kind's number is also its index.
  std::vector<ItemKind> kinds;     // 1..283

  fs::path Folder() const { return dir.path() / "content"; }

  // Loads both files into memory once per test; the cases edit only that memory, and Check writes
  // it out. A failed ASSERT here keeps the test's body from running on half-loaded data.
  void SetUp() override {
    std::ifstream in(MORVOLT_DATA_ARCHIVE, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto entries = ReadDataArchive(bytes);
    ASSERT_TRUE(entries);
    std::string texts, items;
    for (const auto& e : *entries) {
      if (e.name == "Texts.dat") texts = text::FromCp1251(e.bytes);
      if (e.name == "Items.dat") items = e.bytes;
    }
    ASSERT_FALSE(texts.empty());
    // With the exact size known, each substr in the decoding loop below yields a full record.
    ASSERT_EQ(items.size(), kItemKindRecordSize * kItemKindCount);
    // Cuts at each CR LF and steps over both bytes. Empty lines are kept, so an index in lines
    // plus one is still the line number in the file.
    for (std::size_t start = 0, at; (at = texts.find("\r\n", start)) != std::string::npos; start = at + 2)
      lines.push_back(texts.substr(start, at - start));
    kinds.resize(kItemKindCount + 1);
    for (int n = 1; n <= kItemKindCount; ++n) {
      kinds[static_cast<std::size_t>(n)] =
          DecodeItemKind(items.substr((n - 1) * kItemKindRecordSize, kItemKindRecordSize));
    }
    fs::create_directories(Folder());
    std::ofstream(dir.path() / "handlers.tsv") << ReadAll(MORVOLT_FIXTURES "/../../data/handlers.tsv");
    std::ofstream(dir.path() / "strings.tsv") << ReadAll(MORVOLT_FIXTURES "/../../data/strings.tsv");
  }
  // The line of ability n's record.
  std::string& Record(int n) {
    // The comma and the match at the line's start keep the number whole: "5, " finds neither
    // record 50 nor record 15.
    const std::string head = std::to_string(n) + ", ";
    // Other sections may also have lines that start with the same number, so nothing counts before
    // the [ABILITIES] heading.
    bool inSection = false;
    for (std::string& l : lines) {
      if (l == "[ABILITIES]") inSection = true;
      else if (inSection && l.rfind(head, 0) == 0) return l;
    }
    ADD_FAILURE() << "no record " << n;
    // The function has to return a reference, so after a failure it hands out a static string that
    // outlives the call and that a caller can write to.
    static std::string none;
    return none;
  }
  // Field f (0-based) of ability n's record set to v.
  void SetField(int n, int f, const std::string& v) {
    std::string& l = Record(n);
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      const std::size_t comma = l.find(',', start);
      // At the last field comma is npos, and the huge length makes substr take the rest of the
      // line. The piece is stored before the loop ends, so the last field is not lost.
      parts.push_back(l.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    ASSERT_LT(static_cast<std::size_t>(f), parts.size());
    // The pieces keep the space that followed their comma, so a new value needs one as well,
    // except in the first field. The line can then be joined again with bare commas.
    parts[static_cast<std::size_t>(f)] = (f == 0 ? "" : " ") + v;
    l.clear();
    for (std::size_t i = 0; i < parts.size(); ++i) l += (i ? "," : "") + parts[i];
  }

  // Writes the records in memory to disk together with their line maps and runs the check on them.
  // All four files are rewritten on each call, so nothing of an earlier case is left over.
  std::vector<std::string> Check() {
    std::string texts, tmap, items, imap;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      texts += lines[i] + "\r\n";
      // Each output line is mapped to the same line of a made-up source, so index 0 becomes
      // "texts.txt:1".
      tmap += "texts.txt:" + std::to_string(i + 1) + "\n";
    }
    for (int n = 1; n <= kItemKindCount; ++n) {
      items += EncodeItemKind(kinds[static_cast<std::size_t>(n)]);
      imap += "items.toml:" + std::to_string(n) + "\n";
    }
    // Binary mode keeps the CR LF pairs as written; a text stream on Windows would add another CR.
    std::ofstream(Folder() / "Texts.dat", std::ios::binary) << text::ToCp1251(texts);
    std::ofstream(Folder() / "Texts.dat.map", std::ios::binary) << tmap;
    std::ofstream(Folder() / "Items.dat", std::ios::binary) << items;
    std::ofstream(Folder() / "Items.dat.map", std::ios::binary) << imap;
    Validator v({Folder(), dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
    // The handlers table is loaded before the check of the ability members runs.
    v.LoadHandlers();
    CheckAbilityMembers(v);
    return v.Errors();
  }
};

TEST_F(AbilityChecks, TheGamesOwnRecordsPass) {
  const auto errors = Check();
  EXPECT_TRUE(errors.empty()) << errors.size() << " faults, the first: " << errors.front();
}

TEST_F(AbilityChecks, EachBrokenRuleIsReported) {
  // Fields: 0 number, 1 name, 2 kind, 3 handler, 5 target mode, 9 skill.
  const struct {
    const char* what;
    // Gets the fixture as an argument, so the lambdas capture nothing and the table can change
    // lines and kinds through it.
    std::function<void(AbilityChecks&)> breakIt;
    // Part of the expected fault. The counts in it follow from the edit: "zzz" takes ElTouch off
    // ability 9, its only user, which leaves it named by 0, while a second Blink on ability 34
    // makes 2.
    const char* says;
  } cases[] = {
      {"a technique with another target mode", [](AbilityChecks& t) { t.SetField(5, 5, "1"); },
       "ability 5 (RoundStrike) needs target mode 0, not 1"},
      {"techniques out of their order",
       [](AbilityChecks& t) {
         t.SetField(4, 3, "Tame");
         t.SetField(3, 3, "MegaStrike");
       },
       "Tame serves exactly the abilities 3"},
      {"a technique made a spell", [](AbilityChecks& t) { t.SetField(3, 2, "4"); }, "ability 3 is a technique"},
      {"a shared member on a number it does not know", [](AbilityChecks& t) { t.SetField(33, 3, "PlayBall"); },
       "PlayBall serves exactly the abilities 11, 12"},
      {"a shared member missing one of its numbers", [](AbilityChecks& t) { t.SetField(36, 3, "zzz"); },
       "Brand serves exactly the abilities 36, 71"},
      {"a single member twice", [](AbilityChecks& t) { t.SetField(34, 3, "Blink"); },
       "Blink serves one ability; it is named by 2"},
      {"a single member nowhere", [](AbilityChecks& t) { t.SetField(9, 3, "zzz"); },
       "ElTouch serves one ability; it is named by 0"},
      {"a spell of no kind 4", [](AbilityChecks& t) { t.SetField(15, 2, "1"); }, "ability 15 is a spell"},
      {"a spell of no school skill", [](AbilityChecks& t) { t.SetField(15, 9, "0"); }, "ability 15 is a spell"},
      {"an item spell aimed at a cell", [](AbilityChecks& t) { t.SetField(8, 5, "2"); },
       "(Recharge) needs target mode 3, not 2"},
      {"a touch at once", [](AbilityChecks& t) { t.SetField(10, 5, "0"); }, "(FireHands) needs target mode 1, not 0"},
      {"a brand with a cursor", [](AbilityChecks& t) { t.SetField(36, 5, "2"); }, "(Brand) needs target mode 0, not 2"},
      {"a ball at once", [](AbilityChecks& t) { t.SetField(11, 5, "0"); }, "(PlayBall) needs target mode 2, not 0"},
      {"a summoning with a direction", [](AbilityChecks& t) { t.SetField(37, 5, "1"); },
       "(Summon) needs target mode 0 or 2, not 1"},
      {"a book listing the book casting", [](AbilityChecks& t) { t.kinds[kBook].Res[2] = 74; }, "book entry 2 is 74"},
      {"a book listing an empty slot", [](AbilityChecks& t) { t.kinds[kBook].Res[1] = 33; }, "book entry 1 is 33"},
      {"a book listing a technique", [](AbilityChecks& t) { t.kinds[kBook].Res[3] = 2; }, "book entry 3 is 2"},
      {"a book listing past the table", [](AbilityChecks& t) { t.kinds[kBook].Res[4] = 75; }, "book entry 4 is 75"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so the sound records are saved here and put back after the
    // check. Without that, each case would also carry the faults of those before it.
    const auto keptLines = lines;
    const auto keptKinds = kinds;
    c.breakIt(*this);
    const auto errors = Check();
    lines = keptLines;
    kinds = keptKinds;
    bool found = false;
    for (const std::string& e : errors) found = found || e.find(c.says) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? std::string("no faults") : errors.front());
  }
}

TEST_F(AbilityChecks, ABooksListEndsAtItsFirstEntryBelowOne) {
  // The 74 placed after this 0 would be a fault if it were read, as the case of the book casting
  // shows. An empty error list therefore proves that reading stops at the 0.
  kinds[kBook].Res[3] = 0;
  kinds[kBook].Res[4] = 74;  // after the end: never read
  kinds[kBook].Res[5] = -3;
  const auto errors = Check();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace mv::validate
