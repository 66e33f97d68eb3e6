/*
 * Checks the map view drawn by DrawView and AnimateView: which sprites are queued for a cell, and
 * which pixels then stand on the field. The fixture puts patterned sheets and a blank level into a
 * game; a test sets remembered tiles, occupants and flags, draws, and reads the sprite lists in ui
 * or the field's pixels. A sprite entry holds column times 100 plus row, a picture number and a
 * pixel offset. Picture numbers from 10000 name item tiles, those from 20000 monster tiles.
 * Further tests load the sheets from files and let the animation timer tick.
 */
#include "ui/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/surface.h"
#include "support/test_game.h"
#include "ui/view_fixture.h"

namespace mv {
namespace {

using headless::Frontend;
using test::FixtureSheet;
using test::SquareCorner;
using test::TileColour;

// tg is declared first because g, fe and ui are references into it and members are initialised in
// order of declaration.
struct ViewTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  Frontend& fe = tg.fe;
  UiState& ui = g.ui;

  void SetUp() override {
    ui.FeatureSheetDC = FixtureSheet(kSheetFeatures, 150);
    ui.ItemSheetDC = FixtureSheet(kSheetItems, 60);
    ui.MonsterSheetDC = FixtureSheet(kSheetMonsters, 330);
    ui.BackBufferDC = Surface(kViewPixels, kViewPixels);
    // The sizes are the last valid indexes: 29 by 24 gives columns 0 to 29 and rows 0 to 24.
    g.world.Allocate(29, 24, 21);
  }

  // A cell in view showing the given remembered tiles.
  MapCell& Seen(int x, int y, Integer terrain, Integer feature = 0, Integer item = -1) {
    // Flags are reset here, so a test sets them on the returned cell afterwards. Occupant and
    // Overlay keep what they had.
    MapCell& c = g.world.Cell(x, y);
    c.Explored = 1;
    c.Flags = 0;
    c.SeenTerrain = terrain;
    c.SeenFeature = feature;
    c.SeenItem = item;
    return c;
  }
  Monster& Mon(int slot, Integer image) {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
    // A fresh Monster drops the effects and the mount of an earlier use of the slot. To appear on
    // the map it must also be named by a cell's Occupant.
    m = Monster(g, static_cast<Integer>(slot));
    m.Tip = 1;
    m.Image = image;
    return m;
  }
  const Surface& Shown() { return ui.Field->Image(); }
  // The pixel (px, py) of view cell (c, r) as shown.
  Pixel At(int c, int r, int px, int py) { return Shown().Get(c * 32 + px, r * 32 + py); }
};

std::vector<SpriteEntry> Entries(std::initializer_list<SpriteEntry> l) { return l; }

TEST_F(ViewTest, TheOriginIsClampedToTheMapAtBothCorners) {
  const struct {
    int w, h;
    Integer left, top;
    Integer wantLeft, wantTop;
  } cases[] = {
      {29, 24, -8, -8, 0, 0},     // top-left corner
      {29, 24, 25, 20, 13, 8},    // bottom-right: MapMax - 16
      {29, 24, 5, 3, 5, 3},       // inside: kept
      {29, 24, 13, 8, 13, 8},     // the last origin that fits
      {10, 40, 3, 30, 0, 24},     // narrower than the view: from column 0
      {16, 16, 0, 0, 0, 0},       // exactly 17 x 17
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.left << "," << c.top);
    g.world.Allocate(static_cast<Byte>(c.w), static_cast<Byte>(c.h), 21);
    // The view is 17 cells wide, so the last origin is the last index minus 16, but not below 0:
    // for 10 by 40 asked at 3,30 that is 0 (10 - 16 is negative) and 24.
    DrawView(g, c.left, c.top);
    EXPECT_EQ(ui.ViewLeft, c.wantLeft);
    EXPECT_EQ(ui.ViewTop, c.wantTop);
  }
}

TEST_F(ViewTest, CellsPastTheEdgeOfANarrowLevelAreBlackAndNeverRead) {
  g.world.Allocate(9, 40, 21);
  for (int x = 0; x <= 9; ++x)
    for (int y = 0; y <= 40; ++y) Seen(x, y, 4);
  DrawView(g, 0, 0);
  EXPECT_EQ(At(3, 3, 0, 0), TileColour(kSheetFeatures, 4));
  for (int c = 10; c < kViewCells; ++c) EXPECT_EQ(At(c, 5, 16, 16), 0u) << c;
}

TEST_F(ViewTest, ALevelDrawsItsRememberedTilesShadeAndMarkersPixelForPixel) {
  // Row 0 in view: terrain, a feature, an item, a pile of several.  Row 1:
  // the same out of view.  (0, 2) never seen.  The player at (5, 5).
  for (int x = 0; x <= 29; ++x)
    for (int y = 0; y <= 24; ++y) Seen(x, y, 7);
  Seen(1, 0, 4, 12);
  Seen(2, 0, 10, 0, 6);
  Seen(3, 0, 4, 0, 8).Flags = kCellPileOfMany;
  Seen(1, 1, 4, 12).Flags = kCellOutOfView;
  MapCell& never = g.world.Cell(0, 2);
  never = MapCell{};
  g.world.Cell(5, 5).Occupant = -1;
  g.player.Image = 228;
  g.player.X = 5;
  g.player.Y = 5;
  DrawView(g, 0, 0);

  EXPECT_EQ(At(0, 0, 0, 0), TileColour(kSheetFeatures, 7));
  // A masked feature: its colour inside its square, the terrain around it.
  const int door = SquareCorner(kSheetFeatures, 12);
  EXPECT_EQ(At(1, 0, door + 1, door + 1), TileColour(kSheetFeatures, 12));
  EXPECT_EQ(At(1, 0, 0, 0), TileColour(kSheetFeatures, 4));
  const int item = SquareCorner(kSheetItems, 6);
  EXPECT_EQ(At(2, 0, item + 1, item + 1), TileColour(kSheetItems, 6));
  const int pile = SquareCorner(kSheetFeatures, kTilePileOfMany);
  EXPECT_EQ(At(3, 0, pile + 1, pile + 1), TileColour(kSheetFeatures, kTilePileOfMany));
  // The shade keeps every other pixel and blackens the rest.
  EXPECT_EQ(At(1, 1, 0, 0), TileColour(kSheetFeatures, 4));
  EXPECT_EQ(At(1, 1, 1, 0), 0u);
  // The shade keeps pixels whose x + y is even. Corners are multiples of 4, so door + 2 plus door
  // + 1 is odd and blackened, while door + 1 twice is even and keeps the feature's colour.
  EXPECT_EQ(At(1, 1, door + 2, door + 1), 0u);
  EXPECT_EQ(At(1, 1, door + 1, door + 1), TileColour(kSheetFeatures, 12));
  // Never seen: tile 0 under the shade, black all over.
  for (int p = 0; p < 32; p += 5) EXPECT_EQ(At(0, 2, p, 31 - p), 0u);
  const int hero = SquareCorner(kSheetMonsters, 228);
  EXPECT_EQ(At(5, 5, hero + 1, hero + 1), TileColour(kSheetMonsters, 228));

  // The whole picture, pinned: any change of the drawing order or of the
  // tile geometry shows here.
  EXPECT_EQ(Shown().Hash(), 0xfd62ab43410b5fa3ull) << std::hex << Shown().Hash();
}

TEST_F(ViewTest, ACellOutOfViewHidesItsCreatureButNotTheCursor) {
  Seen(4, 4, 4).Flags = kCellOutOfView | kCellCursor;
  g.world.Cell(4, 4).Occupant = 3;
  Mon(3, 100);
  Seen(6, 6, 4).Flags = kCellOutOfView;
  g.world.Cell(6, 6).Occupant = 3;
  DrawView(g, 0, 0);
  EXPECT_TRUE(ui.SpriteLayer1.empty());
  EXPECT_TRUE(ui.SpriteLayer2.empty());
  // 404 is 4 * 100 + 4. The cell at 6,6 names the same creature but has no cursor, and adds
  // nothing.
  EXPECT_EQ(ui.EffectSprites, Entries({{404, kTileCursor, 0, 0}}));
}

TEST_F(ViewTest, MarkersFollowTheCreatureInOrder) {
  Seen(2, 3, 4).Occupant = 7;
  Monster& m = Mon(7, 100);
  m.Fraction = 1;
  m.GetEffect(19, 2);
  m.GetEffect(39, 1);
  Seen(3, 3, 4).Occupant = -1;
  g.player.Image = 228;
  g.player.GetEffect(19, 1);  // knocked down for one turn only: no mark
  g.player.GetEffect(39, 1);
  DrawView(g, 0, 0);
  // The creature is queued first so that its marks lie over it; their order is ally, prone, roots.
  // The player's prone mark is missing because effect 19 was given for 1, not 2.
  EXPECT_EQ(ui.SpriteLayer1, Entries({{203, 20100, 0, 0},
                                      {203, kTileAlly, 0, 0},
                                      {203, kTileProne, 0, 0},
                                      {203, kTileRoots, 0, 0},
                                      {303, 20228, 0, 0},
                                      {303, kTileRoots, 0, 0}}));
  EXPECT_TRUE(ui.SpriteLayer2.empty());
}

TEST_F(ViewTest, TwoMonstersSharingACellTakeTurnsOnTop) {
  // Two slots in one number: 4 + 160 * 9 is 1444, which gives back 4 as the remainder by 160 and 9
  // as the quotient.
  Seen(5, 5, 4).Occupant = static_cast<Integer>(4 + 160 * 9);
  Mon(4, 100);
  Mon(9, 102);
  ui.AnimPhase = 0;
  DrawView(g, 0, 0);
  EXPECT_EQ(ui.SpriteLayer1, Entries({{505, 20100, -2, -2}}));
  EXPECT_EQ(ui.SpriteLayer2, Entries({{505, 20102, 2, 2}}));
  // Both squares overlap where the shifted pictures meet: what shows there is
  // the layer drawn last.
  const int c100 = SquareCorner(kSheetMonsters, 100) - 2, c102 = SquareCorner(kSheetMonsters, 102) + 2;
  // One pixel inside the later corner; x and y are the same because the squares sit on the tile's
  // diagonal. The corners depend on the sheet number, so the overlap is checked and not assumed: a
  // 12-pixel square ends at corner + 11.
  const int px = std::max(c100, c102) + 1;
  ASSERT_LT(px, std::min(c100, c102) + 12);
  EXPECT_EQ(ui.AnimPhase, 2);  // this draw put layer 2 on top
  EXPECT_EQ(At(5, 5, px, px), TileColour(kSheetMonsters, 102));
  AnimateView(g);
  EXPECT_EQ(ui.AnimPhase, 1);
  EXPECT_EQ(At(5, 5, px, px), TileColour(kSheetMonsters, 100));
  AnimateView(g);
  EXPECT_EQ(At(5, 5, px, px), TileColour(kSheetMonsters, 102));
}

TEST_F(ViewTest, ARiderShowsAloneAsItsMountsPictureWithItsOwnAbove) {
  g.content.MonsterKinds.kinds.resize(3);
  g.content.MonsterKinds.kinds[1].OverlayImage = 150;
  g.content.MonsterKinds.kinds[2].OverlayImage = 152;
  g.content.MonsterKinds.kinds[2].TraitBits = kTraitTallRider;
  Seen(2, 2, 4).Occupant = 5;
  // Slot 5's own image 100 does not appear: the list below has the mount's 104 and, 12 pixels
  // higher, the overlay 150 of kind 1. The tall rider's 152 goes up 16.
  Mon(5, 100).Ride = 6;  // kind 1 riding slot 6
  Mon(6, 104);
  Seen(8, 2, 4).Occupant = 7;
  Monster& tall = Mon(7, 106);
  tall.Tip = 2;
  tall.Ride = 6;
  Seen(4, 4, 4).Occupant = -18;  // the player riding slot 8
  Mon(8, 108);
  g.player.Image = 4;
  DrawView(g, 0, 0);
  EXPECT_EQ(ui.SpriteLayer1, Entries({{202, 20104, 0, 0},
                                      {202, 20150, 0, -12},
                                      {404, 20004, -5, -5},
                                      {802, 20104, 0, 0},
                                      {802, 20152, 0, -16}}));
  // The player's mount goes into the second layer, shifted away from the rider, unlike a monster's
  // mount, which shares the first layer with its rider.
  EXPECT_EQ(ui.SpriteLayer2, Entries({{404, 20108, 2, 2}}));
}

TEST_F(ViewTest, OverlaysNameFeatureOrItemPicturesAndLieUnderTheCursor) {
  Seen(1, 1, 4).Overlay = -5;
  MapCell& c = Seen(2, 1, 4);
  c.Overlay = 26;
  c.Flags = kCellCursor;
  DrawView(g, 0, 0);
  // Overlay -5 becomes item tile 5 (10005), while 26 stays a feature tile. The cursor is queued
  // after the overlay, so it is painted over it.
  EXPECT_EQ(ui.EffectSprites, Entries({{101, 10005, 0, 0}, {201, 26, 0, 0}, {201, kTileCursor, 0, 0}}));
  // The fixture's cursor and tile 26 cover the same square: the cursor wins.
  ASSERT_EQ(SquareCorner(kSheetFeatures, 26), SquareCorner(kSheetFeatures, kTileCursor));
  const int corner = SquareCorner(kSheetFeatures, 26);
  EXPECT_EQ(At(2, 1, corner + 1, corner + 1), TileColour(kSheetFeatures, kTileCursor));
}

TEST_F(ViewTest, TheRayIsDrawnThroughCellCentresOnlyWithTwoPointsOrMore) {
  for (int x = 0; x <= 29; ++x)
    for (int y = 0; y <= 24; ++y) Seen(x, y, 4);
  ui.RayColor = 65535;  // yellow
  // Fixture tile colours have a blue part of at least 50, so a yellow pixel can come from nothing
  // but the ray. 65535 is 0x00FFFF with red in the low byte.
  const Pixel yellow = MakePixel(255, 255, 0);
  ui.RayPath.Reset();
  ui.RayPath.Append(2);
  ui.RayPath.Append(2);
  DrawView(g, 0, 0);
  int yellowPixels = 0;
  for (int y = 0; y < kViewPixels; ++y)
    for (int x = 0; x < kViewPixels; ++x) yellowPixels += Shown().Get(x, y) == yellow;
  EXPECT_EQ(yellowPixels, 0);

  ui.RayPath.Append(8);
  ui.RayPath.Append(2);
  DrawView(g, 0, 0);
  EXPECT_EQ(At(2, 2, 16, 16), yellow);
  // Both ends are in row 2, so the line runs along pixel row 2 * 32 + 16 = 80; rows 79 and 81 are
  // checked because it is more than one pixel thick.
  EXPECT_EQ(At(5, 2, 16, 15), yellow);
  EXPECT_EQ(At(5, 2, 16, 17), yellow);
  EXPECT_EQ(At(8, 2, 16, 16), yellow);
  EXPECT_NE(At(5, 3, 16, 16), yellow);
  // The next copy of the back buffer takes it away.
  AnimateView(g);
  EXPECT_NE(At(5, 2, 16, 16), yellow);
}

// A redraw copies to the field only the cells that can have changed; after
// each one the field must still show the whole back buffer.
TEST_F(ViewTest, ARedrawThatCopiesOnlyChangedCellsLeavesTheFieldAsTheBackBuffer) {
  g.content.MonsterKinds.kinds.resize(2);
  g.content.MonsterKinds.kinds[1].OverlayImage = 150;
  for (int x = 0; x <= 29; ++x)
    for (int y = 0; y <= 24; ++y) Seen(x, y, 7);
  Mon(4, 100);
  Mon(5, 102);
  Mon(6, 104);
  auto cell = [&](int x, int y) -> MapCell& { return g.world.Cell(x, y); };
  // The steps run on one level and build on one another, so a row often tests that the traces of
  // the row before are wiped, such as the part of a shifted or raised sprite that reached a
  // neighbouring cell.
  const struct {
    const char* what;
    std::function<void()> change;
    Integer left = 0, top = 0;
  } steps[] = {
      {"the first draw", [] {}},
      {"a monster appears", [&] { cell(3, 3).Occupant = 4; }},
      {"it steps away", [&] { cell(3, 3).Occupant = 0; cell(4, 3).Occupant = 4; }},
      {"nothing changes", [] {}},
      {"two share a cell, shifted into the next ones", [&] { cell(4, 3).Occupant = static_cast<Integer>(4 + 160 * 5); }},
      {"they part", [&] { cell(4, 3).Occupant = 5; }},
      {"a rider raised into the cell above", [&] { cell(6, 6).Occupant = 4; g.combat.MonsterSlots[4].Ride = 6; }},
      {"the rider gone", [&] { cell(6, 6).Occupant = 0; }},
      {"a feature, an item, a shade", [&] { Seen(2, 2, 4, 12); Seen(9, 9, 10, 0, 6); cell(1, 1).Flags = kCellOutOfView; }},
      {"a ray's overlay", [&] { cell(7, 7).Overlay = 26; }},
      {"the overlay gone", [&] { cell(7, 7).Overlay = 0; }},
      {"a ray's line on the field", [&] { ui.RayColor = 255; ui.RayPath.Reset(); for (int v : {2, 2, 8, 8}) ui.RayPath.Append(static_cast<Integer>(v)); }},
      {"the line gone", [&] { ui.RayPath.Reset(); }},
      {"a bouncing ray, one line leaving the view",
       [&] { ui.RayPath.Reset(); for (int v : {2, 2, 16, 3, 16, 3, 25, 10, 25, 10, 10, 16, 10, 16, 0, 16}) ui.RayPath.Append(static_cast<Integer>(v)); }},
      {"the bounce gone", [&] { ui.RayPath.Reset(); }},
      {"a ray along the top row", [&] { ui.RayPath.Reset(); for (int v : {0, 0, 16, 0}) ui.RayPath.Append(static_cast<Integer>(v)); }},
      {"that ray gone", [&] { ui.RayPath.Reset(); }},
      {"an animation tick between", [&] { AnimateView(g); }},
      {"the view scrolls", [] {}, 3, 2},
      {"to the far corner", [] {}, 13, 8},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // DrawView moves the phase on, so the value before it is kept and put back for the second
    // draw; otherwise the other layer could end on top and the pictures differ.
    const Byte phase = ui.AnimPhase;
    DrawView(g, s.left, s.top);
    if (ui.RayPath.UBound() >= 4) continue;  // the line is on the field only
    EXPECT_TRUE(Shown() == ui.BackBufferDC);
    // The same view painted whole.
    const Surface shown = Shown();
    // shown is a copy, so this draw cannot alter it. With a blank buffer to start from, a cell
    // that the partial redraw left stale shows up as a difference.
    ui.BackBufferDC = Surface(kViewPixels, kViewPixels);
    ui.AnimPhase = phase;
    DrawView(g, s.left, s.top);
    EXPECT_TRUE(shown == Shown());
  }
}

TEST_F(ViewTest, DrawTileAtCopiesOrMasksOntoAnotherSurface) {
  Surface dest(32, 32, MakePixel(9, 9, 9));
  // Tile 9 is the mask of tile 8: black over the square and white around it, which lets dest show
  // through at 0,0. With -1, as below, there is no mask and the tile is copied whole.
  DrawTileAt(dest, ui.ItemSheetDC, 8, 9);
  const int c = SquareCorner(kSheetItems, 8);
  EXPECT_EQ(dest.Get(c, c), TileColour(kSheetItems, 8));
  EXPECT_EQ(dest.Get(0, 0), MakePixel(9, 9, 9));
  DrawTileAt(dest, ui.FeatureSheetDC, 4, -1);
  EXPECT_EQ(dest.Get(0, 0), TileColour(kSheetFeatures, 4));
}

// The sheets as files in the game folder.
struct LoadSheetsTest : ViewTest {
  void Write(const std::string& name, const Surface& s) {
    const auto bytes = WriteBmp(s);
    // ASSERT_TRUE leaves only Write on failure; the test that called it goes on.
    ASSERT_TRUE(g.folder.WriteAtomic(name, std::string(bytes.begin(), bytes.end())));
  }
};

TEST_F(LoadSheetsTest, ThreeSheetsLoadWithAnyCaseOfTheirNames) {
  // SetUp has already put sheets in place; without freeing them the checks could pass on those.
  FreeTileSheets(g);
  Write("Features.bmp", FixtureSheet(kSheetFeatures, 150));
  Write("MONSTERS.BMP", FixtureSheet(kSheetMonsters, 330));
  Write("items.bmp", FixtureSheet(kSheetItems, 60));
  ASSERT_TRUE(LoadTileSheets(g));
  EXPECT_EQ(ui.FeatureSheetDC, FixtureSheet(kSheetFeatures, 150));
  EXPECT_EQ(ui.MonsterSheetDC.Height(), 11 * 32);
  EXPECT_EQ(ui.BackBufferDC.Width(), kViewPixels);
  EXPECT_TRUE(fe.Boxes().empty());
}

TEST_F(LoadSheetsTest, AMissingOrDamagedSheetStopsTheStartWithAMessage) {
  const struct {
    const char* what;
    const char* missing;
    std::string damaged;
  } cases[] = {
      {"no monster sheet", "monsters.bmp", ""},
      {"a damaged item sheet", "", "BM not really a bitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreeTileSheets(g);
    // The files are written anew for each row, since the row before deleted or damaged one.
    Write("features.bmp", FixtureSheet(kSheetFeatures, 150));
    Write("monsters.bmp", FixtureSheet(kSheetMonsters, 330));
    Write("items.bmp", FixtureSheet(kSheetItems, 60));
    if (*c.missing) {
      ASSERT_TRUE(g.folder.Delete(c.missing));
    }
    if (!c.damaged.empty()) {
      ASSERT_TRUE(g.folder.WriteAtomic("items.bmp", c.damaged));
    }
    const std::size_t boxes = fe.Boxes().size();
    EXPECT_FALSE(LoadTileSheets(g));
    ASSERT_EQ(fe.Boxes().size(), boxes + 1);
    EXPECT_NE(fe.Boxes().back().text.find(*c.missing ? c.missing : "items.bmp"), std::string::npos)
        << fe.Boxes().back().text;
    // features.bmp is good in both rows, yet its sheet must not be kept when another one fails.
    EXPECT_TRUE(ui.FeatureSheetDC.Empty());
    EXPECT_TRUE(ui.BackBufferDC.Empty());
    // The files are left as they were.
    EXPECT_TRUE(g.folder.Exists("features.bmp"));
  }
}

TEST_F(ViewTest, TheAnimatorTickRedrawsTheSpritesWithTheOtherLayerOnTop) {
  Seen(5, 5, 4).Occupant = static_cast<Integer>(4 + 160 * 9);
  Mon(4, 100);
  Mon(9, 102);
  DrawView(g, 0, 0);
  const Byte phase = ui.AnimPhase;
  ui.Animator->SetEnabled(true);
  fe.PumpEvents();  // nothing scripted: the clock runs on to the tick
  // The pixels under a swap are checked in the test of two monsters sharing a cell; here the
  // changed phase shows that the timer reached the animation.
  EXPECT_NE(ui.AnimPhase, phase);
}

}  // namespace
}  // namespace mv
