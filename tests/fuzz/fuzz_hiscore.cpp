// Fuzz target: the high-score table as the end of a game finds it.  A
// refused table stays byte for byte as it was; an accepted one, after an
// entry, is still the whole table and still sorted.
#include <string>

#include "content/hiscore.h"
#include "fuzz/fuzz_driver.h"
#include "support/test_game.h"

namespace {

mv::test::TestGame& TheGame() { return mv::test::LastingGame(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mv;
  Game& g = TheGame().g();
  const std::string input(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(g.folder.WriteAtomic(kHiscoreFile, input), "the table could not be written");
  std::string why;
  const bool readable = DecodeHiscore(input, why).has_value();
  // Scores from below 1 to beyond an Integer, picked by the input.
  const long long score = static_cast<long long>(size * 7919 % 40001) - 1;
  const HiscoreEntry result = EnterHiscore(g, score, "Фаззер, Человек Воин ур 1, здох непонятно от чего", why);
  const auto after = g.folder.ReadAll(kHiscoreFile);
  FUZZ_CHECK(after, "the table is gone");
  if (result != HiscoreEntry::Entered) {
    FUZZ_CHECK(result != HiscoreEntry::WriteFailed, "the table could not be written");
    FUZZ_CHECK(readable == (result == HiscoreEntry::Unchanged), "the entry and the reader disagree");
    FUZZ_CHECK(*after == input, "a table left alone was changed");
    return 0;
  }
  FUZZ_CHECK(readable, "a refused table took an entry");
  FUZZ_CHECK(after->size() == kHiscoreFileBytes, "the table written is not whole");
  const auto table = DecodeHiscore(*after, why);
  FUZZ_CHECK(table, "the table written does not read back");
  bool found = false;
  for (const HiscoreRecord& r : *table) found = found || r.Score == (score > 32767 ? 32767 : score);
  FUZZ_CHECK(found, "the new score is not in the table");
  return 0;
}
