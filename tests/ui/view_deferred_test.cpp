// The map view paints late: what a reader sees must be what painting at
// every redraw and tick gives, whatever happened in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/game.h"
#include "platform/surface.h"
#include "support/test_game.h"
#include "ui/main_form.h"
#include "ui/view.h"
#include "ui/view_fixture.h"

namespace mv {
namespace {

using test::FixtureSheet;

constexpr int kMapW = 29, kMapH = 24;

// One game with the fixture sheets, a level of remembered tiles and a few
// monsters, some riding.
struct ViewGame {
  test::TestGame tg;
  Game& g = tg.g();
  UiState& ui = g.ui;

  ViewGame() {
    ui.FeatureSheetDC = FixtureSheet(kSheetFeatures, 150);
    ui.ItemSheetDC = FixtureSheet(kSheetItems, 60);
    ui.MonsterSheetDC = FixtureSheet(kSheetMonsters, 330);
    ui.BackBufferDC = Surface(kViewPixels, kViewPixels);
    g.world.Allocate(kMapW, kMapH, 21);
    g.content.MonsterKinds.kinds.resize(3);
    g.content.MonsterKinds.kinds[1].OverlayImage = 150;
    g.content.MonsterKinds.kinds[2].OverlayImage = 152;
    g.content.MonsterKinds.kinds[2].TraitBits = kTraitTallRider;
    for (int x = 0; x <= kMapW; ++x) {
      for (int y = 0; y <= kMapH; ++y) {
        MapCell& c = g.world.Cell(x, y);
        c.Explored = 1;
        c.Flags = 0;
        c.SeenTerrain = static_cast<Integer>(test::kTerrainTiles[(x * 7 + y * 3) % 3]);
        c.SeenFeature = 0;
        c.SeenItem = -1;
      }
    }
    for (int slot = 1; slot <= 9; ++slot) {
      Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
      m = Monster(g, static_cast<Integer>(slot));
      m.Tip = static_cast<Integer>(1 + slot % 2);
      m.Image = static_cast<Integer>(100 + 2 * slot);
      m.Fraction = static_cast<Byte>(slot % 3 == 0 ? 1 : 0);
    }
    g.combat.MonsterSlots[5].Ride = 6;
    g.player.Image = 228;
  }
  const Surface& Field() { return ui.Field->Image(); }
};

// The steps of a sequence; both games take the same ones.
enum class Op { Change, Draw, Tick, RaySet, RayClear, Read, ReadBack, Title, Reload, Sprite };

struct Step {
  Op op;
  int x = 0, y = 0, what = 0, value = 0;
};

// A change of one cell: its tiles, marks, occupant or overlay.
void ChangeCell(Game& g, const Step& s) {
  MapCell& c = g.world.Cell(s.x, s.y);
  switch (s.what) {
    case 0: c.SeenTerrain = static_cast<Integer>(test::kTerrainTiles[s.value % 3]); break;
    case 1: c.SeenFeature = static_cast<Integer>(s.value % 3 == 0 ? 0 : 10 + 2 * (s.value % 20)); break;
    case 2: c.SeenItem = static_cast<Integer>(s.value % 3 == 0 ? -1 : 2 * (s.value % 25)); break;
    case 3: c.Flags = static_cast<Integer>(c.Flags ^ (s.value % 3 == 0 ? kCellPileOfMany : s.value % 3 == 1 ? kCellOutOfView : kCellCursor)); break;
    case 4: {
      static constexpr Integer kOccupants[] = {0, 0, -1, 3, 4, 5, 7, 4 + 160 * 9, 2 + 160 * 8, -18, -16};
      c.Occupant = kOccupants[s.value % 11];
      break;
    }
    default: c.Overlay = static_cast<Integer>(s.value % 3 == 0 ? 0 : s.value % 3 == 1 ? 26 : -6); break;
  }
}

std::vector<Step> RandomSteps(std::uint32_t seed, int count) {
  std::mt19937 r(seed);
  std::vector<Step> steps;
  auto pick = [&](int n) { return static_cast<int>(r() % static_cast<std::uint32_t>(n)); };
  for (int i = 0; i < count; ++i) {
    Step s;
    const int roll = pick(100);
    if (roll < 30) {
      s.op = Op::Change;
      s.x = pick(kMapW + 1);
      s.y = pick(kMapH + 1);
      s.what = pick(6);
      s.value = pick(1000);
    } else if (roll < 55) {
      s.op = Op::Draw;
      s.x = pick(20) - 3;  // some origins past the edges, clamped
      s.y = pick(16) - 3;
      if (pick(3) == 0) s.x = s.y = 5;  // standing still: the kept cells matter
    } else if (roll < 68) {
      s.op = Op::Tick;
    } else if (roll < 73) {
      s.op = Op::RaySet;
      s.value = pick(1000);
    } else if (roll < 77) {
      s.op = Op::RayClear;
    } else if (roll < 90) {
      s.op = Op::Read;
    } else if (roll < 95) {
      s.op = Op::ReadBack;
    } else if (roll < 96) {
      s.op = Op::Title;
    } else if (roll < 98) {
      s.op = Op::Sprite;
      s.x = pick(kViewCells);
      s.y = pick(kViewCells);
    } else {
      s.op = Op::Reload;
    }
    steps.push_back(s);
  }
  return steps;
}

// Applies a step; `eager` reads the field after every draw and tick.
void Apply(ViewGame& v, const Step& s, bool eager) {
  Game& g = v.g;
  switch (s.op) {
    case Op::Change: ChangeCell(g, s); break;
    case Op::Draw: DrawView(g, static_cast<Integer>(s.x), static_cast<Integer>(s.y)); break;
    case Op::Tick: AnimateView(g); break;
    case Op::RaySet: {
      // Two to four corners, some leaving the view.
      std::mt19937 r(static_cast<std::uint32_t>(s.value));
      g.ui.RayColor = 0x00FFFF;
      g.ui.RayPath.Reset();
      const int corners = 2 + static_cast<int>(r() % 3);
      for (int i = 0; i < corners; ++i) {
        g.ui.RayPath.Append(static_cast<Integer>(r() % 26));
        g.ui.RayPath.Append(static_cast<Integer>(r() % 22));
      }
      break;
    }
    case Op::RayClear: g.ui.RayPath.Reset(); break;
    case Op::Read: (void)v.Field().Get(0, 0); break;
    case Op::ReadBack: ComposeView(g); break;
    case Op::Title:
      // Another picture on the field, as the game's end leaves it.
      DrawTitlePicture(g.ui.Field->Image());
      g.ui.ShownValid = false;
      break;
    case Op::Sprite:
      // A sprite queued or taken away between redraws, for the ticks to show.
      if (s.x % 2 == 0) {
        g.ui.EffectSprites.push_back(SpriteEntry{static_cast<Integer>(s.x * 100 + s.y), 26, 3, -3});
      } else if (!g.ui.SpriteLayer1.empty()) {
        g.ui.SpriteLayer1.erase(g.ui.SpriteLayer1.begin());
      }
      break;
    case Op::Reload:
      // New sheets (a game start): the same pictures on a new back buffer,
      // which neither the field nor the buffer's cell values describe.
      ComposeView(g);
      g.ui.BackBufferDC = Surface(kViewPixels, kViewPixels);
      g.ui.ShownValid = g.ui.BackValid = false;
      break;
  }
  if (eager && (s.op == Op::Draw || s.op == Op::Tick)) (void)v.Field().Get(0, 0);
}

TEST(ViewDeferred, ReadersSeeWhatPaintingAtOnceGivesAfterAnySequence) {
  const struct {
    std::uint32_t seed;
    int steps;
  } cases[] = {{1, 150}, {2, 150}, {3, 150}, {17, 300}, {99, 300}, {2024, 300}, {31337, 400}, {7777, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    ViewGame eager, late;
    const std::vector<Step> steps = RandomSteps(c.seed, c.steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "step " << i << " op " << static_cast<int>(steps[i].op));
      Apply(eager, steps[i], true);
      Apply(late, steps[i], false);
      // Everything but the pixels changes at once.
      ASSERT_EQ(late.ui.ViewLeft, eager.ui.ViewLeft);
      ASSERT_EQ(late.ui.ViewTop, eager.ui.ViewTop);
      ASSERT_EQ(late.ui.DrawCount, eager.ui.DrawCount);
      ASSERT_EQ(late.ui.AnimPhase, eager.ui.AnimPhase);
      ASSERT_EQ(late.ui.SpriteLayer1, eager.ui.SpriteLayer1);
      ASSERT_EQ(late.ui.SpriteLayer2, eager.ui.SpriteLayer2);
      ASSERT_EQ(late.ui.EffectSprites, eager.ui.EffectSprites);
      if (steps[i].op == Op::Read || steps[i].op == Op::ReadBack) {
        ASSERT_TRUE(late.ui.BackBufferDC == eager.ui.BackBufferDC);
        ASSERT_TRUE(late.Field() == eager.Field());
      }
    }
    ASSERT_TRUE(late.Field() == eager.Field());
  }
}

// The two animation layers cross at a shared cell: after any number of
// ticks, the one on top is the one the last tick put there.
TEST(ViewDeferred, TicksNobodyWatchedShowTheLayerOfTheLastOne) {
  for (int ticks = 0; ticks <= 5; ++ticks) {
    SCOPED_TRACE(testing::Message() << ticks << " ticks");
    ViewGame eager, late;
    for (ViewGame* v : {&eager, &late}) {
      v->g.world.Cell(5, 5).Occupant = 4 + 160 * 9;
      v->g.world.Cell(6, 5).Occupant = -18;
    }
    for (ViewGame* v : {&eager, &late}) {
      DrawView(v->g, 0, 0);
      if (v == &eager) (void)v->Field().Get(0, 0);
      for (int t = 0; t < ticks; ++t) {
        AnimateView(v->g);
        if (v == &eager) (void)v->Field().Get(0, 0);
      }
    }
    EXPECT_EQ(late.ui.ViewCompositions, 0);
    EXPECT_TRUE(late.Field() == eager.Field());
    EXPECT_EQ(late.ui.ViewCompositions, 1);
  }
}

TEST(ViewDeferred, RedrawsAndTicksWithoutAReadPaintNothing) {
  ViewGame v;
  v.g.world.Cell(4, 4).Occupant = 4 + 160 * 9;
  DrawView(v.g, 0, 0);
  const Surface first = v.Field();
  const long painted = v.ui.ViewCompositions;
  const Surface back = v.ui.BackBufferDC;
  for (int i = 0; i < 50; ++i) {
    v.g.world.Cell(i % kMapW, 3).SeenTerrain = test::kTerrainTiles[i % 3];
    DrawView(v.g, static_cast<Integer>(i % 12), static_cast<Integer>(i % 7));
    if (i % 3 == 0) AnimateView(v.g);
  }
  EXPECT_EQ(v.ui.ViewCompositions, painted);
  EXPECT_EQ(v.ui.DrawCount, 51);
  EXPECT_TRUE(v.ui.BackBufferDC == back);  // not a pixel painted
  // A read paints once, and a second read nothing more.
  EXPECT_FALSE(v.Field() == first);
  EXPECT_EQ(v.ui.ViewCompositions, painted + 1);
  (void)v.Field();
  EXPECT_EQ(v.ui.ViewCompositions, painted + 1);
}

// Whatever else draws on the field paints after what is noted, and a
// resize of the field shows the noted picture in what it keeps.
TEST(ViewDeferred, OtherDrawingOnTheFieldComesAfterTheNotedView) {
  ViewGame v;
  DrawView(v.g, 0, 0);
  v.ui.Field->Image().Fill(MakePixel(1, 2, 3));
  v.ui.ShownValid = false;
  EXPECT_EQ(v.Field().Get(100, 100), MakePixel(1, 2, 3));
  EXPECT_EQ(v.ui.ViewCompositions, 1);

  DrawView(v.g, 0, 0);
  v.ui.Field->SetBounds({0, 0, 100, 100});
  EXPECT_EQ(v.ui.ViewCompositions, 2);
  EXPECT_EQ(v.Field().Get(10, 10), v.ui.BackBufferDC.Get(10, 10));
}

}  // namespace
}  // namespace mv
