// The window closed while the target cursor is up: the cursor is put away
// before the close asks, so the save keeps no mark of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/level_file.h"
#include "content/save_file.h"
#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "support/headless_program.h"
#include "world/map.h"

namespace mv {
namespace {

struct AimClose : test::HeadlessProgramFixture {
  // The cells of the saved current level that carry the cursor's mark.
  int MarkedCells() {
    headless::Frontend fe;
    Game g(fe, GameFolder(Folder()));
    const std::optional<SavedPlace> place = test::LoadSaved(g, "Тоша");
    if (!place || !LoadLevel(g, LevelName(place->Branch, place->Depth))) return -1;
    int n = 0;
    for (Integer y = 0; y <= g.world.MapMaxY; ++y)
      for (Integer x = 0; x <= g.world.MapMaxX; ++x)
        if ((g.world.Cell(x, y).Flags & kCellCursor) != 0) ++n;
    return n;
  }
};

// The cursor moved far to the right: beyond the player's sight, where the
// close question's look at the map does not fade the cells.
TEST_F(AimClose, ASaveMadeWhileAimingHoldsNoCursorMark) {
  ASSERT_EQ(MakeScenario({"--seed", "9047", "--new", "3,4,Тоша", "--level", "4,1"}).rc, 0);
  std::string keys = "84\n";
  for (int i = 0; i < 14; ++i) keys += "39\n";
  Script("aim.txt", keys + "close\n89\n");
  const test::Ran r = Run({"--seed", "9047", "--load", "Тоша", "aim.txt", Folder().string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  ASSERT_EQ(r.Line("Saved"), "1") << r.out;
  EXPECT_EQ(MarkedCells(), 0);
}

}  // namespace
}  // namespace mv
