// The check of the content numbers the level builders name, on the game's own
// built content: each case empties or breaks one of them and looks for its
// fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validator_files.h"

namespace mv::validate {
namespace {

using built::All;
using Files = built::BuiltFiles;
// Counted from 1, as AffixByte counts: suffix 41 is record 201 + 40 = 241, whose bytes start at
// 240 x 117 = 28080.
constexpr std::size_t kSuffixesFirst = 201;

std::vector<std::string> Check(const Files& f) { return built::CheckBuilt(f, CheckLevelsNumbers); }

TEST(LevelsNumbersCheck, TheBuiltContentHasEveryNumberTheBuildersName) {
  const auto errors = Check(Files{});
  EXPECT_TRUE(errors.empty()) << All(errors);
}

TEST(LevelsNumbersCheck, EachMissingNumberIsReported) {
  // Each break must raise one fault and no more, so it touches as little as it can. Zeroing the
  // first byte of affix record 10 ends the prefix list there, which puts prefix 24 outside it.
  const built::BreakCase cases[] = {
      {"the town guard's kind emptied",
       [](Files& f) {
         // Kind returns a decoded copy, so the change counts only once SetKind has encoded it
         // back.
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
         // An item kind counts as empty with its first name gone, while the monster kind above
         // loses all its names.
         k.Name1.clear();
         f.SetItem(158, k);
       },
       "item kind 158, which a level builder makes, is empty"},
      {"the prefix list ending before 24", [](Files& f) { f.AffixByte(10, 0) = 0; },
       "prefix 24, which the village's fixed goods give item 3, is not in its list"},
      {"suffix 41 fitting no slot",
       [](Files& f) {
         // Clears bytes 2 to 9, the slots the suffix fits, and leaves the rest, so it stays in its
         // list and only the fit fails.
         for (std::size_t i = 2; i < 10; ++i) f.AffixByte(kSuffixesFirst + 40, i) = 0;
       },
       "suffix 41 does not fit item 3"},
  };
  built::ExpectOneFaultEach(CheckLevelsNumbers, cases);
}

}  // namespace
}  // namespace mv::validate
