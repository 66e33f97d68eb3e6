// The tomb region's content as the build checks it: the hand-drawn maps of
// the desert and the crypts keep the cells the builder and the scripts name,
// and the validator finds the monster kinds, uniques and item kinds the
// region's builders place by number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "place_sources.h"
#include "../../tools/validate/checks.h"
#include "combat/monster_kind.h"
#include "content/item_kinds.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv {
namespace {

using places_test::kData;
using places_test::ReadAll;

TEST(TombPlaces, TheMapsKeepTheirFixedCells) {
  // A row gives the map file, a name for the case, the cell, the character for it and the expected
  // fault, where "" stands for a sound map. The fault may name another cell than the edited one: a
  // wall at (39, 18) is reported as (32, 18) being out of reach.
  const places_test::CellEdit cases[] = {
      {"08-desert.txt", "as drawn", 0, 0, 'E', ""},
      {"08-desert.txt", "the tomb's door walled", 11, 13, '#', "cell (11, 13), the tomb's door, walled up by the trap: must be open"},
      {"08-desert.txt", "a golem walled in", 16, 21, '#', "cell (16, 21), a golem's cell: must be open"},
      {"08-desert.txt", "the guarded hall shut off the desert", 39, 18, '#', "cell (32, 18): cannot be reached on foot"},
      {"08-desert.txt", "the stairs gone", 36, 18, '.', "cell (36, 18), the stairs down into the tomb: feature must be 14"},
      {"08-desert.txt", "a gap in the border", 0, 10, 's', "cell (0, 10): the border must be impassable"},
      {"09-crypt.txt", "as drawn", 0, 0, 'r', ""},
      {"09-crypt.txt", "a guard in the wall", 31, 20, '#', "cell (31, 20), a guard's cell: must be open"},
      {"09-crypt.txt", "the guards' hall shut off", 28, 13, '#', "cannot be reached on foot from (24, 16)"},
      {"10-deep-crypt.txt", "as drawn", 0, 0, '#', ""},
      {"10-deep-crypt.txt", "a chest gone", 17, 18, '.', "cell (17, 18), the second treasure chest: feature must be 11"},
      {"10-deep-crypt.txt", "the top door's cell walled", 17, 1, '#', "cell (17, 1), inside the door (17, 0): must be open"},
  };
  places_test::ExpectCellEdits(cases);
}

// The built content with one record of a file blanked out.
struct Blanked {
  // Holds a copy of the content, so the blanking never touches the built files that other tests
  // read.
  test::TempDir dir;
  // Records count from 1; record 0 leaves the copy as it was built, for the case that must pass.
  Blanked(const char* file, std::size_t size, int record) {
    for (const auto& e : fs::directory_iterator(MORVOLT_CONTENT_DIR))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
    if (record == 0) return;
    std::string bytes = ReadAll(dir.path() / file);
    // Record n starts after n - 1 others, so record 76 begins at 75 * size.
    const std::size_t at = static_cast<std::size_t>(record - 1) * size;
    // The zeros take up exactly one record, which keeps every later record at its offset and the
    // file at its length.
    bytes.replace(at, size, std::string(size, '\0'));
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before Errors reads it.
    std::ofstream(dir.path() / file, std::ios::binary) << bytes;
  }
  std::vector<std::string> Errors() {
    validate::Validator v({dir.path(), kData / "handlers.tsv", kData / "strings.tsv"});
    // Only this one check is run, so faults that other checks might find in a blanked record don't
    // get into the list.
    validate::CheckRegionsNumbers(v);
    return v.Errors();
  }
};

TEST(TombContent, TheRegionsNumbersMustExist) {
  const struct {
    const char* file;
    std::size_t size;
    int record;
    const char* fault;
  } cases[] = {
      {"Monsters.dat", kMonsterKindSize, 0, ""},
      {"Monsters.dat", kMonsterKindSize, 76, "monster kind 76 (the tomb's golems) is not there"},
      {"Monsters.dat", kMonsterKindSize, 106, "monster kind 106 (the canyons' pool) is not there"},
      {"Uniks.dat", kUniqueKindSize, 43, "unique 43 (the necromancer of the maze house) is not there"},
      {"Items.dat", kItemKindRecordSize, 181, "item kind 181 (the deep crypt's first treasure) is not there"},
      {"Items.dat", kItemKindRecordSize, 263, "item kind 263 (the cellar's prize) is not there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.record);
    // A fresh copy for each case, so one blanked record cannot add its faults to the next case.
    Blanked b(c.file, c.size, c.record);
    const std::vector<std::string> errors = b.Errors();
    if (*c.fault == 0) {
      // The message is built only when the expectation fails, that is when there is a first error
      // to show.
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    bool found = false;
    // The expected fault may stand anywhere in the list, and other faults beside it are allowed.
    for (const std::string& e : errors) found = found || e.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? std::string("no fault") : errors.front());
  }
}

}  // namespace
}  // namespace mv
