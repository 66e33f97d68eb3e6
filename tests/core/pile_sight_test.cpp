// What the player's memory keeps of a floor pile in view: the top item's
// picture (the true one only once the item is known) and the "several" mark.
#include <gtest/gtest.h>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "core/geometry.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Integer kRing = 5;
constexpr Integer kFloor = 21;  // stone floor

struct PileSightTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  PileSightTest() {
    InitMap(g, 6, 6, kFloor);
    ItemKind& k = g.items.ItemKindTable[kRing];
    k.ItemClass = 3;
    k.Tile = 40;
    k.UnidTile = 77;
    k.DefaultMaterial = 1;
    k.Name1 = k.UnidName1 = "кольцо";
    g.piles.FloorPiles.SetCapacity(20);
  }

  // Puts `count` separate rings on the floor of (x, y); returns the pile's first slot.
  Integer DropRings(int x, int y, int count, Byte known) {
    const Integer first = g.piles.FloorPiles.GenNewPile(*FloorPileCode(x, y));
    ItemRecord ring;
    ring.Kind = kRing;
    ring.Count = 1;
    ring.Material = 1;
    ring.Known = known;
    g.piles.FloorPiles.SetItem(g, first, ring);
    for (int i = 1; i < count; ++i) {
      ring.Prefix = static_cast<Byte>(i);  // different rings do not stack
      g.piles.FloorPiles.AddItem(g, ring, first);
    }
    g.world.Cell(x, y).Pile = first;
    return first;
  }
};

TEST_F(PileSightTest, ShowsTheKnownOrUnidentifiedPictureAndMarksSeveral) {
  struct Case {
    const char* name;
    int count;
    Byte known;
    Integer picture;
    bool several;
  };
  const Case cases[] = {
      {"one unknown ring", 1, 0, 77, false},
      {"one known ring", 1, kKnowKind, 40, false},
      {"three unknown rings", 3, 0, 77, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitMap(g, 6, 6, kFloor);
    g.piles.FloorPiles.Clear();
    DropRings(3, 3, c.count, c.known);
    UpdateFOV(g, 2, 2, 3);
    const MapCell& cell = g.world.Cell(3, 3);
    EXPECT_EQ(cell.SeenItem, c.picture);
    EXPECT_EQ((cell.Flags & kCellPileOfMany) != 0, c.several);
  }
}

TEST_F(PileSightTest, ACellWithoutAPileRemembersNone) {
  UpdateFOV(g, 2, 2, 3);
  EXPECT_EQ(g.world.Cell(3, 3).SeenItem, -1);
}

}  // namespace
}  // namespace mv
