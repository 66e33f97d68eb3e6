// The four deliveries on small levels, with the headless front end's virtual
// clock for the waits and real strikes on real monsters: kinds of class 8
// take the hit, the others are immune to the attack and let it fly on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/destroyer.h"
#include "core/game.h"
#include "core/window_link.h"
#include "support/ascii_map.h"
#include "support/monster_record.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Integer kImage = 77;

struct Redrawn {
  std::int64_t at;             // virtual time of the redraw
  std::vector<Integer> lit;    // the cells with the image, as x * 100 + y
  int rayNumbers;              // RayPath's upper bound then
};

struct WatchingWindow final : WindowLink {
  Game* g = nullptr;
  headless::Frontend* fe = nullptr;
  std::vector<std::pair<Integer, Integer>> views;
  std::vector<Redrawn> redraws;
  void DrawView(Integer left, Integer top) override {
    views.emplace_back(left, top);
    Redrawn r{fe->NowMs(), {}, g->ui.RayPath.UBound()};
    for (int y = 0; y <= g->world.MapMaxY; ++y)
      for (int x = 0; x <= g->world.MapMaxX; ++x)
        if (g->world.Cell(x, y).Overlay == kImage) r.lit.push_back(static_cast<Integer>(x * 100 + y));
    redraws.push_back(std::move(r));
  }
  void UpdateStatusBar() override {}
};

struct Struck {
  Integer i;
  Byte cw;
  friend bool operator==(const Struck&, const Struck&) = default;
};

// The kinds of the creatures: one the attack hits, one immune to it.
constexpr Integer kHitKind = 1;
constexpr Integer kImmuneKind = 2;

// What one strike draws in these tests (the slot has no on-hit entries and
// nothing it rolls changes the outcome): on a monster that is hit, evasion
// 2, save 1, critical 1, effects 2, 1, 4 and 3 three each, the stench 1 and
// the after-effects 13..25 three each; on an immune one its evasion roll;
// on the player also the repel roll and the after-effects 5, 6, 8, 11, 12.
constexpr int kHitDraws = 2 + 1 + 1 + 4 * 3 + 1 + 13 * 3;
constexpr int kImmuneDraws = 2;
constexpr int kPlayerDraws = 2 + 2 + 1 + 1 + 4 * 3 + 18 * 3;
// Markers in a case's draws for where a strike takes its own.
constexpr Single kStrikeHit = -1.0f;
constexpr Single kStrikeImmune = -2.0f;
constexpr Single kStrikePlayer = -3.0f;

struct DeliveryTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  WatchingWindow* window = nullptr;
  Destroyer d{g};
  std::vector<Struck> struck;
  std::vector<std::pair<Integer, Integer>> ends;
  // Called after each strike's event is recorded.
  std::function<void()> afterEvent;

  void SetUp() override {
    auto w = std::make_unique<WatchingWindow>();
    w->g = &g;
    w->fe = &fe;
    window = w.get();
    g.window = std::move(w);
    g.player.X = 9;
    g.player.Y = 9;
    g.core.ProjectileImage = kImage;
    g.settings.FlyDelay = 70;
    d.Weapons(3);
    d.CW = 2;
    d.SetDamage(0, 1, 1, 0);
    d.ToHit(50);
    d.Flags(WeaponFlags::kOnlyClass8);
    auto heard = [this](Integer i) {
      struck.push_back({i, d.CW});
      d.CW = 0;  // a handler moving the slot must not move the delivery's
      if (afterEvent) afterEvent();
    };
    d.Hit = [heard](Integer i, Byte, Byte, Integer, Long) { heard(i); };
    d.Miss = [heard](Integer i, Byte, Byte, Long) { heard(i); };
    d.AtkEnd = [this](Integer x, Integer y) { ends.emplace_back(x, y); };
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.resize(3);
    kinds[kHitKind].ClassBits = 8;
    kinds[kImmuneKind].ClassBits = 0;
    g.player.HPMax(1000);
    g.player.HP(1000);
  }
  // Monster `slot` of the kind that is hit (or is immune) at (x, y); the
  // cell's code is the test's to set.
  void Creature(Integer slot, Integer x, Integer y, bool hit = true) {
    test::MonsterFields f;
    f.Tip = hit ? kHitKind : kImmuneKind;
    f.X = x;
    f.Y = y;
    f.HPNow = f.HPMaxValue = 1000;
    test::LoadMonster(g, slot, f);
  }
  // Every creature a code names, of the kind that is hit unless listed.
  void PutCreatures(Integer x, Integer y, Integer code, const std::vector<Integer>& immune = {}) {
    Put(x, y, code);
    auto make = [&](Integer slot) {
      Creature(slot, x, y, std::find(immune.begin(), immune.end(), slot) == immune.end());
    };
    if (code > 160) {
      make(static_cast<Integer>(code % 160));
      make(static_cast<Integer>(code / 160));
    } else if (code < -1) {
      make(static_cast<Integer>(-code - 10));
    } else if (code >= 1) {
      make(code);
    }
  }
  // The case's draws, with each strike's own put in at its marker.
  static std::vector<Single> Expand(const std::vector<Single>& draws) {
    std::vector<Single> out;
    for (Single v : draws) {
      const int n = v == kStrikeHit ? kHitDraws : v == kStrikeImmune ? kImmuneDraws : v == kStrikePlayer ? kPlayerDraws : 0;
      if (n == 0) out.push_back(v);
      for (int k = 0; k < n; ++k) out.push_back(0.5f);
    }
    return out;
  }
  void Map(const std::vector<std::string>& rows) {
    test::LoadAsciiMap(g.world, rows);
    for (int y = 0; y <= g.world.MapMaxY; ++y)
      for (int x = 0; x <= g.world.MapMaxX; ++x) g.world.Cell(x, y).Flags = 0;  // all in view
  }
  void Put(Integer x, Integer y, Integer code) { g.world.Cell(x, y).Occupant = code; }
  bool NoOverlayLeft() {
    for (const MapCell& c : g.world.MapCells)
      if (c.Overlay != 0) return false;
    return true;
  }
  std::vector<Integer> StruckIds() const {
    std::vector<Integer> ids;
    for (const Struck& s : struck) ids.push_back(s.i);
    return ids;
  }
};

const std::vector<std::string> kCorridor = {
    "############",
    "#..........#",
    "############",
};

// ---- Shoot -----------------------------------------------------------------

TEST_F(DeliveryTest, ShotDecidesEachOccupiedCellAsItsRulesSay) {
  struct Case {
    const char* name;
    std::vector<std::pair<Point, Integer>> creatures;
    Point aim;
    std::vector<Integer> immune;
    std::vector<Single> draws;
    std::vector<Integer> struck;
    Point end;
  };
  const Case cases[] = {
      // Two bystanders before the target: a draw each; the first one hit and
      // connecting stops the missile there.
      {"bystander connects", {{{3, 1}, 2}, {{5, 1}, 3}, {{7, 1}, 4}}, {7, 1}, {}, {0.4f, 0.9f, kStrikeHit}, {2}, {3, 1}},
      // Both bystanders dodge (0.5 is not below 0.5): the target is hit for certain.
      {"bystanders dodge", {{{3, 1}, 2}, {{5, 1}, 3}, {{7, 1}, 4}}, {7, 1}, {}, {0.5f, 0.7f, 0.9f, kStrikeHit}, {4}, {7, 1}},
      // A bystander struck but immune: the missile flies on.
      {"bystander missed", {{{3, 1}, 2}, {{7, 1}, 4}}, {7, 1}, {2}, {0.1f, 0.9f, kStrikeImmune, 0.9f, kStrikeHit}, {2, 4},
       {7, 1}},
      // Missing the target, it flies on to its end and strikes whoever is
      // behind for certain.
      {"past the target", {{{7, 1}, 4}, {{9, 1}, 5}}, {7, 1}, {4, 5}, {0.9f, kStrikeImmune, 0.9f, kStrikeImmune}, {4, 5},
       {10, 1}},
      // Aimed at an empty cell: the first creature on the way, for certain.
      {"empty aim", {{{4, 1}, 6}}, {8, 1}, {}, {0.9f, kStrikeHit}, {6}, {4, 1}},
      // A pair: the second of it below 0.5, the first otherwise.
      {"pair second", {{{4, 1}, 2 + 160 * 3}}, {8, 1}, {}, {0.3f, kStrikeHit}, {3}, {4, 1}},
      {"pair first", {{{4, 1}, 2 + 160 * 3}}, {8, 1}, {}, {0.7f, kStrikeHit}, {2}, {4, 1}},
      // The player with monster 6: the monster below 0.5, the player otherwise.
      {"player's cell, monster", {{{4, 1}, -16}}, {8, 1}, {}, {0.3f, kStrikeHit}, {6}, {4, 1}},
      {"player's cell, player", {{{4, 1}, -16}}, {8, 1}, {}, {0.7f, kStrikePlayer}, {-1}, {4, 1}},
      {"player alone", {{{4, 1}, -1}}, {8, 1}, {}, {0.3f, kStrikePlayer}, {-1}, {4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map(kCorridor);
    struck.clear();
    ends.clear();
    for (const auto& [p, code] : c.creatures) PutCreatures(p.X, p.Y, code, c.immune);
    g.rng.Seed(1);
    const std::vector<Single> draws = Expand(c.draws);
    for (Single v : draws) g.rng.Script({v});
    d.Shoot(1, 1, c.aim.X, c.aim.Y, 12, 9);
    EXPECT_EQ(StruckIds(), c.struck);
    EXPECT_EQ(g.rng.Draws(), draws.size());
    EXPECT_TRUE(g.rng.ScriptEmpty());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(c.end.X, c.end.Y));
    for (const Struck& s : struck) {
      EXPECT_EQ(s.cw, 2);  // the delivery's slot for every target
    }
    EXPECT_EQ(d.CW, 2);
    EXPECT_TRUE(NoOverlayLeft());
  }
}

TEST_F(DeliveryTest, ShotBlockedAtOnceEndsAtTheAttacker) {
  Map({"#####", "#.#.#", "#####"});
  PutCreatures(3, 1, 4);
  d.Shoot(1, 1, 3, 1, 5, 0);
  EXPECT_TRUE(struck.empty());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(Integer{1}, Integer{1}));
  EXPECT_TRUE(window->redraws.empty());
  EXPECT_EQ(fe.NowMs(), 0);
}

TEST_F(DeliveryTest, ShotShowsItselfOnSeenCellsAndPutsTheirPictureBack) {
  Map(kCorridor);
  g.world.Cell(3, 1).Overlay = 5;   // a picture of the cell's own
  g.world.Cell(4, 1).Flags = kCellOutOfView;
  d.Shoot(1, 1, 6, 1, 5, 0);        // cells 2..6, nobody there
  // Five cells flown, one of them unseen: four redraws of the missile alone.
  ASSERT_EQ(window->redraws.size(), 4u);
  const std::vector<Integer> expect[] = {{201}, {301}, {501}, {601}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(window->redraws[k].lit, expect[k]);
    EXPECT_EQ(window->redraws[k].at, static_cast<Long>(70 * k));
  }
  EXPECT_EQ(window->views.front(), std::make_pair(Integer{1}, Integer{1}));  // player (9, 9) less 8
  EXPECT_EQ(g.world.Cell(3, 1).Overlay, 5);
  EXPECT_EQ(fe.NowMs(), 4 * 70);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(Integer{6}, Integer{1}));
}

TEST_F(DeliveryTest, ShotAndRayWaitTheirTimesPerSeenCell) {
  struct Case {
    Byte demoMode;
    Single speed;
    Long shotMs;
    Long rayMs;
  };
  const Case cases[] = {{0, 0.5f, 70, 195}, {2, 0.5f, 35, 122}, {2, 1.0f, 70, 245}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.demoMode} << " " << c.speed);
    Map(kCorridor);
    g.core.DemoMode = c.demoMode;
    g.core.DemoSpeed = c.speed;
    std::int64_t before = fe.NowMs();
    d.Shoot(1, 1, 4, 1, 3, 0);  // three cells flown
    EXPECT_EQ(fe.NowMs() - before, 3 * c.shotMs);
    before = fe.NowMs();
    d.Ray(1, 1, 4, 1, 3, 0);
    EXPECT_EQ(fe.NowMs() - before, 3 * c.rayMs);
  }
}

// ---- Ray -------------------------------------------------------------------

TEST_F(DeliveryTest, RayStrikesEveryCreatureOnceWithItsWholeCodeAndGrows) {
  Map(kCorridor);
  PutCreatures(3, 1, 2 + 160 * 3);
  PutCreatures(5, 1, -1);
  PutCreatures(6, 1, 7);
  d.Ray(1, 1, 6, 1, 6, 3 | StrikeFlags::kCannotMiss);  // cells 2..7; connecting stops nothing
  // The pair through the strike's own rule: the second of it first.
  EXPECT_EQ(StruckIds(), (std::vector<Integer>{3, 2, -1, 7}));
  for (const Struck& s : struck) EXPECT_EQ(s.cw, 2);
  EXPECT_EQ(g.rng.Draws(), static_cast<std::uint64_t>(3 * kHitDraws + kPlayerDraws));  // the ray's own: none
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(Integer{7}, Integer{1}));
  // Six growing redraws, then one with the beam gone.
  ASSERT_EQ(window->redraws.size(), 7u);
  EXPECT_EQ(window->redraws[5].lit, (std::vector<Integer>{201, 301, 401, 501, 601, 701}));
  EXPECT_EQ(window->redraws[2].lit, (std::vector<Integer>{201, 301, 401}));
  EXPECT_TRUE(window->redraws[6].lit.empty());
  EXPECT_TRUE(NoOverlayLeft());
}

TEST_F(DeliveryTest, RayNamesItsEndWhenNobodyWasHitAndTheAttackerWhenBlocked) {
  Map(kCorridor);
  d.Ray(1, 1, 5, 1, 20, 0);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(Integer{10}, Integer{1}));  // the last cell before the wall
  Map({"#####", "#.#.#", "#####"});
  ends.clear();
  d.Ray(1, 1, 3, 1, 5, 0);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(Integer{1}, Integer{1}));
  EXPECT_TRUE(struck.empty());
}

TEST_F(DeliveryTest, DeliveriesKeepTheirPathWhenAHandlerRewritesThePointLists) {
  Map(kCorridor);
  PutCreatures(3, 1, 2);
  PutCreatures(6, 1, 4);
  PutCreatures(9, 1, 5);
  afterEvent = [&] {
    // What a death or a more-prompt may do with the shared lists.
    g.points.FilteredPoints.Reset();
    g.points.FilteredPoints.Append({1, 1});
    g.points.PointList.Reset();
    for (int k = 0; k < 40; ++k) g.points.FilteredPoints.Append({8, 8});
  };
  d.Ray(1, 1, 10, 1, 9, StrikeFlags::kCannotMiss);
  EXPECT_EQ(StruckIds(), (std::vector<Integer>{2, 4, 5}));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(Integer{10}, Integer{1}));
  EXPECT_TRUE(NoOverlayLeft());

  struck.clear();
  Map({"#####", "#...#", "#...#", "#...#", "#####"});
  PutCreatures(1, 1, 2);
  PutCreatures(3, 3, 4);
  d.AreaStrike(2, 2, 1, StrikeFlags::kCannotMiss, 0, 0);
  EXPECT_EQ(StruckIds().size(), 2u);
  EXPECT_TRUE(NoOverlayLeft());
}

TEST_F(DeliveryTest, AnOwnerKilledByItsOwnAttackStrikesNobodyMore) {
  bool alive = true;
  d.OwnerAlive = [&] { return alive; };
  afterEvent = [&] { alive = false; };  // the first strike's burn-back kills the attacker
  Map(kCorridor);
  PutCreatures(3, 1, 2);
  PutCreatures(5, 1, 3);
  d.Ray(1, 1, 10, 1, 9, 0);
  EXPECT_EQ(StruckIds(), (std::vector<Integer>{2}));
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(NoOverlayLeft());

  alive = true;
  struck.clear();
  d.Ray2(1, 1, 10, 1, 30, 0);
  EXPECT_EQ(StruckIds(), (std::vector<Integer>{2}));
  EXPECT_EQ(g.ui.RayPath.UBound(), 0);
  EXPECT_TRUE(NoOverlayLeft());

  alive = true;
  struck.clear();
  d.AreaStrike(4, 1, 1, 0, 0, 0);
  EXPECT_EQ(StruckIds(), (std::vector<Integer>{2}));  // (3, 1) comes first in the disk
  EXPECT_TRUE(NoOverlayLeft());
}

// ---- Ray2 ------------------------------------------------------------------

const std::vector<std::string> kRoom = {
    "############",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "############",
};

TEST_F(DeliveryTest, RicochetMakesAtMostSixSegmentsAndLeavesNothingBehind) {
  Map(kRoom);
  g.rng.Seed(7);
  d.Ray2(2, 2, 10, 4, 1000, 0);
  // A redraw a segment, then the last one with everything cleared.
  ASSERT_EQ(window->redraws.size(), 7u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(window->redraws[static_cast<std::size_t>(k)].rayNumbers, 4 * (k + 1));
    EXPECT_EQ(window->redraws[static_cast<std::size_t>(k)].at, 600 * k);
  }
  EXPECT_TRUE(window->redraws.back().lit.empty());
  EXPECT_EQ(g.ui.RayPath.UBound(), 0);
  EXPECT_TRUE(NoOverlayLeft());
  EXPECT_EQ(fe.NowMs(), 6 * 600);
  EXPECT_TRUE(ends.empty());  // no event
}

TEST_F(DeliveryTest, RicochetSegmentsChainFromEndToStartAndStrikeAlongThem) {
  Map(kCorridor);
  PutCreatures(4, 1, 2);
  std::vector<std::vector<Integer>> paths;
  afterEvent = [&] { paths.emplace_back(g.ui.RayPath.items.begin() + 1, g.ui.RayPath.items.end()); };
  d.Ray2(1, 1, 10, 1, 12, 6);
  // The first segment ends on the wall at (11, 1) and is struck after its corners are stored.
  ASSERT_FALSE(paths.empty());
  ASSERT_GE(paths[0].size(), 4u);
  EXPECT_EQ((std::vector<Integer>(paths[0].begin(), paths[0].begin() + 4)), (std::vector<Integer>{1, 1, 11, 1}));
  EXPECT_EQ(struck[0], (Struck{2, 2}));
  // Range 12 less 10: the second segment starts at the wall and runs out.
  EXPECT_EQ(window->redraws.size(), 3u);
  EXPECT_EQ(window->redraws[1].rayNumbers, 8);
  EXPECT_EQ(g.ui.RayPath.UBound(), 0);
  EXPECT_TRUE(NoOverlayLeft());
}

TEST_F(DeliveryTest, RicochetStopsWhenItsRangeRunsOutAndWaitsOnlyWhenSeen) {
  Map(kCorridor);
  d.Ray2(1, 1, 10, 1, 3, 0);  // one segment of three cells, R 0 after it
  ASSERT_EQ(window->redraws.size(), 2u);
  EXPECT_EQ(window->redraws[0].rayNumbers, 4);
  EXPECT_EQ(window->redraws[0].lit, (std::vector<Integer>{401}));
  EXPECT_EQ(fe.NowMs(), 600);

  Map(kCorridor);
  g.world.Cell(1, 1).Flags = kCellOutOfView;
  g.world.Cell(4, 1).Flags = kCellOutOfView;
  const std::int64_t before = fe.NowMs();
  d.Ray2(1, 1, 10, 1, 3, 0);
  EXPECT_EQ(fe.NowMs(), before);  // neither end in view
}

TEST_F(DeliveryTest, RicochetWithNoCellBeyondItsOwnEndsAtOnce) {
  // Aimed at its own cell the beam goes up; from the top row that is off the
  // level at once, leaving a segment of no cells to bounce from.
  Map(kCorridor);
  PutCreatures(3, 1, 2);
  for (Point start : {Point{3, 0}, Point{0, 1}}) {
    SCOPED_TRACE(testing::Message() << start.X << "," << start.Y);
    window->redraws.clear();
    const Integer aimX = start.X == 0 ? Integer{-5} : start.X;
    d.Ray2(start.X, start.Y, aimX, start.Y, 10, 0);
    EXPECT_TRUE(struck.empty());
    EXPECT_EQ(g.ui.RayPath.UBound(), 0);
    EXPECT_EQ(window->redraws.size(), 1u);  // the closing redraw only
    EXPECT_EQ(fe.NowMs(), 0);
    EXPECT_TRUE(NoOverlayLeft());
  }
}

TEST_F(DeliveryTest, RicochetAimedAtItsOwnCellBouncesOffTheWallAbove) {
  Map(kCorridor);
  g.rng.Seed(3);
  d.Ray2(3, 1, 3, 1, 10, 0);
  ASSERT_GE(window->redraws.size(), 2u);
  EXPECT_EQ(window->redraws[0].lit, (std::vector<Integer>{300}));
  EXPECT_EQ(window->redraws[0].rayNumbers, 4);
  EXPECT_EQ(g.ui.RayPath.UBound(), 0);
  EXPECT_TRUE(NoOverlayLeft());
}

// ---- AreaStrike ------------------------------------------------------------

TEST_F(DeliveryTest, AreaDrawsOnSeenFloorOnlyAndStrikesInDiskOrder) {
  Map({"######", "#....#", "#....#", "#....#", "######"});
  g.world.Cell(3, 3).Flags = kCellOutOfView;
  g.world.Cell(2, 1).Overlay = kImage;  // cleared with the rest
  PutCreatures(2, 2, 5);
  PutCreatures(3, 2, 6);
  PutCreatures(3, 3, 7);  // unseen: struck all the same
  d.AreaStrike(2, 2, 1, 4, 0, 0);
  ASSERT_EQ(window->redraws.size(), 1u);  // no redraw at the end
  const std::vector<Integer> lit = window->redraws[0].lit;
  // Walls and the unseen cell get no picture.
  for (Integer c : {101, 201, 301, 102, 202, 302, 103, 203}) {
    SCOPED_TRACE(c);
    EXPECT_NE(std::find(lit.begin(), lit.end(), c), lit.end());
  }
  for (Integer c : {303, 100, 200, 300, 104, 304, 204}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(std::find(lit.begin(), lit.end(), c), lit.end());
  }
  EXPECT_EQ(StruckIds(), (std::vector<Integer>{5, 6, 7}));
  EXPECT_TRUE(NoOverlayLeft());
  EXPECT_EQ(fe.NowMs(), 0);
}

TEST_F(DeliveryTest, AreaWithCutCentreSparesItAndWaitsOnlyWithWaitOnASeenCentre) {
  struct Case {
    Integer cut;
    Integer wait;
    bool centreSeen;
    std::vector<Integer> struck;
    Long ms;
  };
  const Case cases[] = {
      {0, 1, true, {5, 6}, 600},
      {-1, 1, true, {6}, 600},
      {1, 0, true, {6}, 0},
      {0, 1, false, {5, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cut << " " << c.wait << " " << c.centreSeen);
    Map({"#####", "#...#", "#...#", "#...#", "#####"});
    struck.clear();
    window->redraws.clear();
    PutCreatures(2, 2, 5);
    PutCreatures(2, 3, 6);
    g.world.Cell(2, 2).Overlay = kImage;
    if (!c.centreSeen) g.world.Cell(2, 2).Flags = kCellOutOfView;
    const std::int64_t before = fe.NowMs();
    d.AreaStrike(2, 2, 1, 0, c.cut, c.wait);
    EXPECT_EQ(StruckIds(), c.struck);
    EXPECT_EQ(fe.NowMs() - before, c.ms);
    EXPECT_EQ(g.world.Cell(2, 2).Overlay, 0);  // the centre is cleared even when left out
    EXPECT_TRUE(NoOverlayLeft());
    ASSERT_EQ(window->redraws.size(), 1u);
  }
}

// Every delivery passes its flags to the strike whole: against a kind that
// halves missiles, flag 2 halves the blow and flag 4 with it does not.
TEST_F(DeliveryTest, EveryDeliveryPassesItsFlagsToTheStrike) {
  g.content.MonsterKinds.kinds[kHitKind].TraitBits = 16;
  d.SetDamage(0, 10, 10, 0);
  std::vector<Integer> damage;
  d.Hit = [&](Integer, Byte, Byte, Integer dmg, Long) { damage.push_back(dmg); };
  enum class How { kShoot, kRay, kRay2, kArea };
  for (How how : {How::kShoot, How::kRay, How::kRay2, How::kArea}) {
    for (Long extra : {Long{0}, StrikeFlags::kUnblockable}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(how) << " " << extra);
      Map(kCorridor);
      PutCreatures(4, 1, 2);
      damage.clear();
      const Long fl = StrikeFlags::kCannotMiss | StrikeFlags::kMissile | extra;
      switch (how) {
        case How::kShoot: d.Shoot(1, 1, 8, 1, 8, fl); break;
        case How::kRay: d.Ray(1, 1, 8, 1, 8, fl); break;
        case How::kRay2: d.Ray2(1, 1, 8, 1, 5, fl); break;
        case How::kArea: d.AreaStrike(4, 1, 0, fl, 0, 0); break;
      }
      EXPECT_EQ(damage, std::vector<Integer>{extra != 0 ? Integer{10} : Integer{5}});
    }
  }
}

}  // namespace
}  // namespace mv
