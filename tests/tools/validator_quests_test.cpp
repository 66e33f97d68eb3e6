// The quests' check on the game's own built content: each case breaks one
// journal section, quest item or gift affix and looks for its fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validator_files.h"

namespace mv::validate {
namespace {

using built::All;

// The files with Texts.dat, which holds the journal.
using Files = built::BuiltFiles;

// Runs the quests' check alone, so every fault in the result comes from CheckQuests.
std::vector<std::string> Check(const Files& f) { return built::CheckBuilt(f, CheckQuests); }

TEST(QuestsCheck, TheBuiltContentHasTheJournalAndEveryQuestItem) {
  const Files f(Files::kWithTexts);
  ASSERT_FALSE(f.texts.empty());
  const auto errors = Check(f);
  EXPECT_TRUE(errors.empty()) << All(errors);
}

TEST(QuestsCheck, EachBrokenJournalSectionItemOrAffixIsReported) {
  const built::BreakCase cases[] = {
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
         // A copy: the emptied name reaches the files only through SetItem.
         ItemKind k = f.Item(261);
         k.Name1.clear();
         f.SetItem(261, k);
       },
       "item kind 261, which a quest giver hands out, is empty"},
      {"the prefix list ending before 7", [](Files& f) { f.AffixByte(7, 0) = 0; }, "prefix 7, which the goblin chief's"},
      {"prefix 3 fitting no slot",
       [](Files& f) {
         // Clears bytes 2 to 9 of the affix and leaves bytes 0 and 1 as they were, so the prefix
         // still exists but fits nothing.
         for (std::size_t i = 2; i < 10; ++i) f.AffixByte(3, i) = 0;
       },
       "prefix 3 does not fit item 147"},
  };
  built::ExpectOneFaultEach(CheckQuests, cases, Files::kWithTexts);
}

}  // namespace
}  // namespace mv::validate
