// Random item kinds over the game's own kinds, out of the archive the build
// packed: whatever the class code and the level window, a kind that must
// never be drawn never comes, and nothing comes only where nothing can.
#include <gtest/gtest.h>

#include <cmath>

#include "content/archive.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/random_content.h"
#include "support/test_game.h"

namespace mv {
namespace {

struct RandItemKindDataTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE));
    ASSERT_TRUE(LoadItemKinds(g));
    ASSERT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;
    g.world.FarLevelChance = 0.32f;
  }

  // Whether kind k can be the answer for a class code and the window lo..lo:
  // its class can be tried (the asked class first; after a failure any class
  // the class draw gives, that is one of weight above 0), and it weighs above
  // 0 there, in the window or above it with the far-level weight.
  bool CanCome(int k, Byte code, Byte lo, Byte book) const {
    const ItemKind& kind = g.items.Kind(k);
    const bool drawable = kind.ItemClass == kClassBook ? book > 0 : kind.ItemClass != kClassMisc;
    if (!drawable && kind.ItemClass != code) return false;
    if (kind.Frequency == 0 || kind.Level < lo) return false;
    return kind.Level == lo || RoundEven(kind.Frequency * std::exp(0.4 - 0.6 * (kind.Level - lo))) > 0;
  }
};

TEST_F(RandItemKindDataTest, NoKindOfWeightZeroAndNothingOnlyWhereNothingCanCome) {
  // Where nothing can come every call makes its hundred class draws, and
  // any seed shows the same.
  constexpr Long kSeeds = 20;
  constexpr Long kSeedsWhereNothingCan = 1;
  int emptyWindows = 0;
  for (const Byte book : {Byte{0}, Byte{12}}) {
    for (Byte code = 0; code <= 20; ++code) {
      for (Byte lo = 1; lo <= 30; ++lo) {
        SCOPED_TRACE(testing::Message() << "class code " << int(code) << ", window " << int(lo) << ".." << int(lo)
                                        << ", book weight " << int(book));
        bool any = false;
        for (int k = 1; k <= kItemKindCount && !any; ++k) any = CanCome(k, code, lo, book);
        emptyWindows += any ? 0 : 1;
        for (Long seed = 1; seed <= (any ? kSeeds : kSeedsWhereNothingCan); ++seed) {
          g.rng.Seed(seed * 7919 + lo);
          const Integer k = RandItemKind(g, lo, lo, code, 0, 0, 0, book);
          if (k == 0) {
            ASSERT_FALSE(any) << "nothing drawn with seed " << seed;
          } else {
            ASSERT_TRUE(k >= 1 && k <= kItemKindCount) << k;
            ASSERT_TRUE(CanCome(k, code, lo, book)) << "kind " << k << " with seed " << seed;
          }
        }
      }
    }
  }
  // The kinds reach up to level 19: the windows above it have nothing.
  EXPECT_GT(emptyWindows, 0);
  EXPECT_LT(emptyWindows, 2 * 21 * 30);
}

}  // namespace
}  // namespace mv
