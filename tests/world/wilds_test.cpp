// The forest with its cave, the bog, the swamp dungeons and the ruins, built
// through the dispatch with the game's own content: what each kind of level
// holds, that every stairs and the bog's way back can be walked to, the cave
// mouths' mends, and one golden hash per kind that pins the order of draws.
#include "world/wilds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "combat/monster_ai.h"
#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "effects/swamp_events.h"
#include "player/player.h"
#include "support/built_level.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "world/corridors.h"
#include "world/map.h"
#include "world/places.h"
#include "world/prefabs.h"
#include "world/transitions.h"

namespace mv {
namespace {

constexpr Integer kThicket = 7;
constexpr Integer kSwamp = 6;
constexpr Integer kQuestKind = 205;  // one of the kinds a new character's quest item is drawn from

using Stair = std::tuple<Integer, Integer, Integer, Integer>;  // feature, Param1, Param2, Param3

struct WildsTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnContent(g));
    ASSERT_TRUE(LoadLevelGen(g));
  }

  // A level never visited, built the way the game builds it.
  void Build(Integer branch, Integer depth, Long seed, Integer questKind = kQuestKind) {
    g.core.UniqueStatus.fill(0);
    g.core.QuestState[13] = questKind;
    g.rng.Seed(seed);
    ASSERT_TRUE(GenLevel(g, branch, depth)) << branch << "/" << depth;
    w.CurBranch = static_cast<Byte>(branch);
    w.CurDepth = static_cast<Byte>(depth);
  }

  bool IsWayOut(Integer f) const { return f == -4 || (f >= 12 && f <= 15); }

  // Every stairs and edge exit of the level, sorted.
  std::vector<Stair> Stairs() const {
    std::vector<Stair> out;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const MapCell& c = w.Cell(x, y);
        if (IsWayOut(c.Feature) && !(c.Feature == -4 && (x == 0 || y == 0 || x == w.MapMaxX || y == w.MapMaxY) &&
                                     c.Param1 == 199 && w.CurBranch == kSwamp))
          out.emplace_back(c.Feature, c.Param1, c.Param2, c.Param3);
      }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The cells a walker reaches from (x, y); an exit counts as reached when
  // a reached cell stands next to it.
  std::vector<bool> ReachedFrom(int x, int y) const { return test::RegionReach(w, x, y); }

  // The arrival cell of a fresh level: the way in that the level above leads onto.
  std::pair<int, int> FirstCellOf(Integer feature, Integer param2) const {
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y)
        if (w.Cell(x, y).Feature == feature && w.Cell(x, y).Param2 == param2) return {x, y};
    return {-1, -1};
  }

  // The floor items of kind k on the level.
  int ItemsOfKind(Integer k) {
    int n = 0;
    for (const MapCell& c : w.MapCells) {
      if (c.Pile == 0) continue;
      for (Integer it = g.piles.FloorPiles.GetFirstItem(c.Pile); it != 0; it = g.piles.FloorPiles.NextItem(it))
        if (g.piles.FloorPiles.GetItem(g, it).Kind == k) ++n;
    }
    return n;
  }

  // Cells with their contents and the creatures, in one number.
  std::uint64_t Hash() const { return test::CellsAndCreaturesHash(g); }
};

// Depth by depth, the ways out each thicket level has, with the levels they
// lead to; depth 3's two stairs down pair with depth 4's two stairs up.
TEST_F(WildsTest, ThicketLevelsHaveTheirWaysOut) {
  const struct {
    Integer depth;
    std::vector<Stair> stairs;
  } cases[] = {
      {1, {{-4, 199, 0, 2129}, {-4, 702, 0, 0}}},
      {2, {{-4, 701, 0, 0}, {-4, 703, 0, 0}}},
      {3, {{-4, 702, 0, 0}, {12, 704, 0, 0}, {12, 704, 1, 0}}},
      {4, {{13, 703, 0, 0}, {13, 703, 1, 0}}},
  };
  for (const auto& c : cases)
    for (Long seed : {3, 77}) {
      SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", seed " << seed);
      Build(kThicket, c.depth, seed);
      EXPECT_EQ(Stairs(), c.stairs);
      EXPECT_EQ(w.LevelFlags, c.depth == 4 ? 0 : kLevelOpenAir);
    }
}

// A forest is trees on every cell but the paths; about 1.5 % are apple trees
// with their fruit.  Every border cell but the exits keeps its tree, since
// the walks stay off the border.
TEST_F(WildsTest, ForestCellsOffThePathsAreTreed) {
  long trees = 0;
  long apples = 0;
  for (Integer depth : {1, 2, 3})
    for (Long seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << ", seed " << seed);
      Build(kThicket, depth, seed);
      EXPECT_GE(w.MapMaxX, 45);
      EXPECT_LE(w.MapMaxX, 65);
      EXPECT_GE(w.MapMaxY, 45);
      EXPECT_LE(w.MapMaxY, 65);
      const Regions r = FindRegions(w);
      for (int x = 0; x <= w.MapMaxX; ++x)
        for (int y = 0; y <= w.MapMaxY; ++y) {
          const MapCell& c = w.Cell(x, y);
          const bool border = x == 0 || y == 0 || x == w.MapMaxX || y == w.MapMaxY;
          if (c.Feature >= 3 && c.Feature <= 6) {
            ++trees;
          } else if (c.Feature == 38) {
            ++apples;
            EXPECT_TRUE(c.Param1 >= 1 && c.Param1 <= 11) << x << "," << y << " fruit " << c.Param1;
          } else if (border) {
            EXPECT_EQ(c.Feature, -4) << x << "," << y;
          } else {
            // A path cell: cleared ground, perhaps with stairs or a plant on
            // it, and part of the one forest floor every path belongs to.
            EXPECT_TRUE(c.Feature == 0 || c.Feature == 12 || c.Feature == 32) << x << "," << y << " " << c.Feature;
            EXPECT_TRUE(r.Reached(w, x, y)) << x << "," << y;
          }
        }
    }
  const double share = static_cast<double>(apples) / static_cast<double>(trees + apples);
  EXPECT_GT(share, 0.011);
  EXPECT_LT(share, 0.019);
}

// The cave holds the item chosen at the character's making, once; a stored
// kind outside the item table (a damaged save) makes none and the cave is
// still built.
TEST_F(WildsTest, TheThicketCaveHoldsTheQuestItemOnce) {
  for (Long seed : {2, 9, 31}) {
    SCOPED_TRACE(seed);
    Build(kThicket, 4, seed);
    EXPECT_EQ(ItemsOfKind(kQuestKind), 1);
    EXPECT_GE(w.MapMaxX, 70);
    EXPECT_LE(w.MapMaxX, 90);
    EXPECT_GE(w.MapMaxY, 37);
    EXPECT_LE(w.MapMaxY, 43);
  }
  for (Integer bad : {0, -1, 284, 32767}) {
    SCOPED_TRACE(bad);
    Build(kThicket, 4, 2, bad);
    EXPECT_EQ(ItemsOfKind(kQuestKind), 0);
    EXPECT_EQ(Stairs().size(), 2u);
  }
}

// The bog: every border cell leads back onto the swamp's entrance, the
// arrival (4, 1) and its neighbour are grass, two mouths lead down with
// Entry 1 and 2, and 40..49 herbs of kind 158 grow before anything else.
TEST_F(WildsTest, TheBogIsRimmedWithWaysBackAndHoldsItsMouthsAndHerbs) {
  std::set<int> herbCounts;
  for (Long seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Build(kSwamp, 1, seed);
    ASSERT_EQ(w.MapMaxX, 89);
    ASSERT_EQ(w.MapMaxY, 89);
    EXPECT_EQ(w.LevelFlags, kLevelOpenAir);
    for (int x = 0; x <= 89; ++x)
      for (int y = 0; y <= 89; ++y) {
        if (x != 0 && y != 0 && x != 89 && y != 89) continue;
        const MapCell& c = w.Cell(x, y);
        ASSERT_EQ(c.Feature, -4) << x << "," << y;
        EXPECT_EQ(c.Param1, 199);
        EXPECT_EQ(c.Param3, 729);
      }
    EXPECT_EQ(w.Cell(4, 1).Terrain, 28);
    EXPECT_EQ(w.Cell(5, 1).Terrain, 28);
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{12, 602, 1, 0}, {12, 602, 2, 0}}));
    for (Integer k : {1, 2}) {
      const auto [x, y] = FirstCellOf(12, k);
      EXPECT_TRUE(x >= 6 && x <= 76 && y >= 6 && y <= 76) << x << "," << y;
      EXPECT_EQ(w.Cell(x, y).Terrain, 23);
    }
    int herbs = 0;
    for (const MapCell& c : w.MapCells)
      if (c.Feature == 32) {
        ++herbs;
        EXPECT_EQ(c.Param1, 158);
      }
    EXPECT_GE(herbs, 40);
    EXPECT_LE(herbs, 49);
    herbCounts.insert(herbs);
  }
  EXPECT_GE(herbCounts.size(), 3u);  // the count is drawn, not fixed
}

// The swamp dungeons: at least 1300 cells by the drawn sides or exactly
// 40 x 40, two stairs up onto the level above, and the ways down.
TEST_F(WildsTest, SwampDungeonsHaveTheirSizeAndStairs) {
  const struct {
    Integer depth;
    std::vector<Stair> stairs;
  } cases[] = {
      {2, {{12, 603, 1, 0}, {12, 603, 2, 0}, {13, 601, 1, 0}, {13, 601, 2, 0}}},
      {3, {{12, 604, 1, 0}, {12, 604, 2, 0}, {13, 602, 1, 0}, {13, 602, 2, 0}}},
      {4, {{13, 603, 1, 0}, {13, 603, 2, 0}, {14, 605, 1, 0}}},
  };
  int small = 0;
  for (const auto& c : cases)
    for (Long seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", seed " << seed);
      Build(kSwamp, c.depth, seed);
      const bool square40 = w.MapMaxX == 40 && w.MapMaxY == 40;
      EXPECT_TRUE(square40 || w.MapMaxX * w.MapMaxY >= 1300) << int{w.MapMaxX} << " x " << int{w.MapMaxY};
      EXPECT_TRUE(w.MapMaxX >= 26 && w.MapMaxX <= 70 && w.MapMaxY >= 26 && w.MapMaxY <= 70);
      if (square40) ++small;
      EXPECT_EQ(Stairs(), c.stairs);
    }
  EXPECT_GT(small, 0);  // one draw in about five gives fewer than 1300 cells
}

// The ruins: the drawn map with its one way out, the four zones over its
// rooms, the mage on his cell following the player with exactly one of his
// two items, and the scene's event due after one tick.
TEST_F(WildsTest, TheRuinsHoldTheMageAndArmHisScene) {
  int staffs = 0;
  int amulets = 0;
  for (Long seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Build(kSwamp, 5, seed);
    EXPECT_EQ(Stairs(), (std::vector<Stair>{{15, 604, 1, 0}}));
    EXPECT_EQ(w.Cell(39, 23).Feature, 15);
    EXPECT_EQ(w.Cell(39, 16).Feature, 36);
    // The mage's death takes the portal away: the ground beneath is floor.
    EXPECT_EQ(w.TerrainOf(w.Cell(39, 16)).Solidity, 0);

    const Integer slot = w.Cell(39, 18).Occupant;
    ASSERT_TRUE(slot >= 1 && slot <= kMonsterSlots) << slot;
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
    EXPECT_EQ(m.UnikTip, 29);
    EXPECT_EQ(m.AI, AIOrder::Follow);
    EXPECT_EQ(std::get<Integer>(m.AIO), -1);
    const bool staff = m.GetSlotItem(6).Kind == 203;
    const bool amulet = m.GetSlotItem(2).Kind == 202;
    EXPECT_NE(staff, amulet);
    staffs += staff;
    amulets += amulet;

    const Integer ev = FindEvent(g, "ArakTalk", 0, 1, kLevelQueue, 0);
    ASSERT_NE(ev, 0);
    EXPECT_EQ(g.core.LevelEvents[ev].Time, 1);

    const std::vector<std::tuple<int, int, int, int>> zones = {
        {17, 13, 24, 21}, {34, 30, 45, 36}, {54, 13, 61, 21}, {35, 2, 43, 7}};
    ASSERT_GE(w.Zones.size(), zones.size() + 1);
    for (std::size_t z = 0; z < zones.size(); ++z) {
      const Zone& zone = w.Zones[z + 1];
      const auto [x1, y1, x2, y2] = zones[z];
      EXPECT_EQ(std::make_tuple(int{zone.X1}, int{zone.Y1}, int{zone.X2}, int{zone.Y2}), zones[z]);
      EXPECT_EQ(zone.ZoneType, 0);
      EXPECT_EQ(zone.Style, 1);
      // A drawn room lies under the zone: open inside, walled round but for
      // its doors and breaks.
      EXPECT_EQ(w.TerrainOf(w.Cell((x1 + x2) / 2, (y1 + y2) / 2)).Solidity, 0);
      EXPECT_EQ(w.TerrainOf(w.Cell(x1, y1)).Solidity, 3);
      EXPECT_EQ(w.TerrainOf(w.Cell(x2, y2)).Solidity, 3);
    }
  }
  EXPECT_GT(staffs, 0);
  EXPECT_GT(amulets, 0);
}

// The mage's scene on the level as built: the stairs vanish, and the talk
// ends with "Умри!" typed (each of his six lines pages with a key).
TEST_F(WildsTest, TheMagesSceneTakesTheStairsAndEndsWithDie) {
  Build(kSwamp, 5, 4);
  for (int i = 0; i < 6; ++i) tg.fe.PushKey(32);
  tg.fe.PushType("Умри!");
  tg.fe.PushKey(13);
  FireEvents(g, 1);
  EXPECT_EQ(FindEvent(g, "ArakTalk", 0, 1, kLevelQueue, kAnyEventArg), 0);
  EXPECT_EQ(w.Cell(39, 23).Feature, 0);
  EXPECT_EQ(tg.fe.PendingEvents(), 0u);
}

// Levels past the bottom of either branch are not built.
TEST_F(WildsTest, DepthsPastTheBottomAreNotBuilt) {
  for (const auto& [branch, depth] : std::vector<std::pair<Integer, Integer>>{{7, 0}, {7, 5}, {6, 0}, {6, 6}}) {
    SCOPED_TRACE(testing::Message() << branch << "/" << depth);
    EXPECT_FALSE(GenLevel(g, branch, depth));
  }
  EXPECT_FALSE(GenThicket(g, 5));
  EXPECT_FALSE(GenSwampRegion(g, 6));
}

// Over 20 seeds per kind: from where the player arrives, every stairs and
// exit can be walked to; the bog needs only one of its ways back.
TEST_F(WildsTest, EveryWayOutIsReachedFromTheArrival) {
  const struct {
    Integer branch, depth;
    Integer arrivalFeature, arrivalEntry;  // 0: the bog's fixed arrival (4, 1)
  } kinds[] = {
      {kThicket, 1, -4, 0}, {kThicket, 3, -4, 0}, {kThicket, 4, 13, 0}, {kSwamp, 1, 0, 0},
      {kSwamp, 2, 13, 1},   {kSwamp, 4, 13, 1},   {kSwamp, 5, 15, 1},
  };
  for (const auto& k : kinds)
    for (Long seed = 100; seed < 120; ++seed) {
      SCOPED_TRACE(testing::Message() << k.branch << "/" << k.depth << ", seed " << seed);
      Build(k.branch, k.depth, seed);
      std::pair<int, int> from{4, 1};
      if (k.arrivalFeature != 0) from = FirstCellOf(k.arrivalFeature, k.arrivalEntry);
      ASSERT_GE(from.first, 0);
      // An exit on the border is left for its inner neighbour.
      if (w.Cell(from.first, from.second).Feature == -4) {
        const Regions r = FindRegions(w);
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
          for (int dy = -1; dy <= 1 && !found; ++dy)
            if (IsOpenForRegions(w, from.first + dx, from.second + dy)) {
              from = {from.first + dx, from.second + dy};
              found = true;
            }
        ASSERT_TRUE(found);
      }
      const std::vector<bool> reached = ReachedFrom(from.first, from.second);
      int ways = 0;
      int waysBack = 0;
      for (int x = 0; x <= w.MapMaxX; ++x)
        for (int y = 0; y <= w.MapMaxY; ++y) {
          const MapCell& c = w.Cell(x, y);
          if (!IsWayOut(c.Feature)) continue;
          const bool back = c.Feature == -4 && c.Param1 == 199 && k.branch == kSwamp;
          if (back) {
            waysBack += reached[w.CellIndex(x, y)];
            continue;
          }
          ++ways;
          EXPECT_TRUE(reached[w.CellIndex(x, y)]) << x << "," << y << " feature " << c.Feature;
        }
      EXPECT_GT(ways + waysBack, 0);
      if (k.branch == kSwamp && k.depth == 1) {
        EXPECT_GE(waysBack, 1);
      }
    }
}

// Walking down each branch from the world map: every level sets the player
// on the way back to the level above, the bog on the cell its entrance names.
TEST_F(WildsTest, WalkingDownArrivesOnTheWayBack) {
  g.core.QuestState[13] = kQuestKind;
  g.rng.Seed(7);
  PlayerData& p = g.player;
  ASSERT_TRUE(ChangeLevel(g, 1, 99, 4, 20, 0));
  ASSERT_TRUE(ChangeLevel(g, kSwamp, 1, 4, 1, 0));
  EXPECT_EQ(std::make_pair(int{p.X}, int{p.Y}), std::make_pair(4, 1));
  const struct {
    Integer branch, depth;
    Byte entry;
    Integer feature, param1;
  } steps[] = {
      {kSwamp, 2, 2, 13, 601},   {kSwamp, 3, 1, 13, 602}, {kSwamp, 4, 2, 13, 603},   {kSwamp, 5, 1, 15, 604},
      {kSwamp, 4, 1, 14, 605},   {kThicket, 1, 0, -4, 199}, {kThicket, 2, 0, -4, 701}, {kThicket, 3, 0, -4, 702},
      {kThicket, 4, 1, 13, 703}, {kThicket, 3, 1, 12, 704},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.branch << "/" << s.depth << " entry " << int{s.entry});
    ASSERT_TRUE(ChangeLevel(g, s.branch, s.depth, 0, 0, s.entry));
    const WorldState& lw = g.world;
    if (s.feature == -4) {
      // An exit is on the border: the player stands one step inside it.
      bool beside = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (lw.OnMap(p.X + dx, p.Y + dy)) {
            const MapCell& c = lw.Cell(p.X + dx, p.Y + dy);
            beside = beside || (c.Feature == -4 && c.Param1 == s.param1);
          }
      EXPECT_TRUE(beside) << p.X << "," << p.Y;
      EXPECT_TRUE(IsOpenForRegions(lw, p.X, p.Y));
    } else {
      const MapCell& c = lw.Cell(p.X, p.Y);
      EXPECT_EQ(c.Feature, s.feature) << p.X << "," << p.Y;
      EXPECT_EQ(c.Param1, s.param1);
      EXPECT_EQ(c.Param2, s.entry);
    }
    if (s.branch == kSwamp && s.depth == 5) {
      EXPECT_EQ(std::make_pair(int{p.X}, int{p.Y}), std::make_pair(39, 23));
    }
    // The world map in between the branches.
    if (s.branch == kSwamp && s.depth == 4 && s.entry == 1) {
      ASSERT_TRUE(ChangeLevel(g, 1, 99, 21, 29, 0));
    }
  }
}

// The draws of each kind, pinned: a replay rebuilds a level from its seed.
// The content tables and the toolkit's own draws take part, so a change
// there moves these too; a change here alone means the builders' order of
// draws changed.
TEST_F(WildsTest, GoldenHashes) {
  const struct {
    Integer branch, depth;
    std::uint64_t hash;
  } kinds[] = {
      {kThicket, 1, 15696625548736862946ull}, {kThicket, 3, 17962640272285214558ull},
      {kThicket, 4, 4355597447178285323ull},  {kSwamp, 1, 14679419807751556862ull},
      {kSwamp, 2, 14337313850965943393ull},   {kSwamp, 4, 16269752876089541066ull},
      {kSwamp, 5, 16975112541531776809ull},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(testing::Message() << k.branch << "/" << k.depth);
    Build(k.branch, k.depth, 20261219);
    EXPECT_EQ(Hash(), k.hash);
  }
}

// The cave mouths on a scripted bog of grass: the second mouth is drawn again
// while it falls on the first, and its patch leaves the first mouth's cell
// as it is while still drawing twice for it.
struct CaveMouths : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;

  // The draw that makes Int(Rnd * n) give i.
  static Single Pick(int i, int n) { return (static_cast<Single>(i) + 0.5f) / static_cast<Single>(n); }
  void Cell(int x, int y) { g.rng.Script({Pick(x - 6, 71), Pick(y - 6, 71)}); }
  // The 81 cells' two draws each around (px, py), floor then wall; the cell
  // (keepX, keepY) gets its own pair.
  void Patch(int px, int py, Single floor, Single wall, int keepX = -1, int keepY = -1, Single keepFloor = 0,
             Single keepWall = 0) {
    for (int x = px - 4; x <= px + 4; ++x)
      for (int y = py - 4; y <= py + 4; ++y) {
        if (x == keepX && y == keepY) {
          g.rng.Script({keepFloor, keepWall});
        } else {
          g.rng.Script({floor, wall});
        }
      }
  }
};

TEST_F(CaveMouths, TheSecondMouthIsDrawnAgainAndLeavesTheFirstAsItIs) {
  InitMap(g, 89, 89, 28);
  g.rng.Seed(1);
  Cell(40, 40);
  Patch(40, 40, 0.9f, 0.9f);  // nothing painted but the mouth
  Cell(40, 40);                            // on the first: drawn again
  Cell(43, 41);
  // Floor and wall drawn for the first mouth's cell, which keeps its ground;
  // every other cell of the patch becomes wall.
  Patch(43, 41, 0.1f, 0.1f, 40, 40, 0.1f, 0.1f);
  const std::uint64_t before = g.rng.Draws();
  DigCaveMouths(g);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  EXPECT_EQ(g.rng.Draws() - before, 2u + 162u + 2u + 2u + 162u);
  const MapCell& first = w.Cell(40, 40);
  EXPECT_EQ(first.Feature, 12);
  EXPECT_EQ(first.Param2, 1);
  EXPECT_EQ(first.Terrain, 23);
  const MapCell& second = w.Cell(43, 41);
  EXPECT_EQ(second.Feature, 12);
  EXPECT_EQ(second.Param2, 2);
  EXPECT_EQ(second.Param1, 602);
  EXPECT_EQ(second.Terrain, 23);
  EXPECT_EQ(w.Cell(46, 44).Terrain, 4);
  // Walled in by the second patch, both mouths were joined to the arrival.
  for (const auto& [x, y] : {std::pair{40, 40}, std::pair{43, 41}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    const Regions r = FindRegions(w);
    EXPECT_EQ(r.At(w, x, y), r.At(w, 4, 1));
  }
}

// Mouths in open water that the arrival cannot reach get straight paths of
// grass, and nothing else is changed.
TEST_F(CaveMouths, AMouthBeyondTheWaterIsJoinedByGrass) {
  InitMap(g, 89, 89, 41);
  w.Cell(4, 1).Terrain = 28;
  w.Cell(5, 1).Terrain = 28;
  g.rng.Seed(1);
  Cell(30, 20);
  Patch(30, 20, 0.9f, 0.9f);
  Cell(70, 70);
  Patch(70, 70, 0.9f, 0.9f);
  DigCaveMouths(g);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  const Regions r = FindRegions(w);
  EXPECT_EQ(r.At(w, 30, 20), r.At(w, 4, 1));
  EXPECT_EQ(r.At(w, 70, 70), r.At(w, 4, 1));
  int grass = 0;
  for (int x = 0; x <= 89; ++x)
    for (int y = 0; y <= 89; ++y) {
      if (x == 0 || y == 0 || x == 89 || y == 89) continue;  // a water level's stone rim
      const Byte t = w.Cell(x, y).Terrain;
      EXPECT_TRUE(t == 41 || t == 28 || ((x == 30 && y == 20) || (x == 70 && y == 70))) << x << "," << y;
      grass += t == 28;
    }
  // Straight paths between the cells: from (30, 20) to (5, 1), 25 steps
  // apart, 24 cells between; from (70, 70) to the first mouth, 50 apart.
  EXPECT_EQ(grass, 2 + 24 + 49);
  EXPECT_EQ(w.Cell(29, 19).Terrain, 28);
  EXPECT_EQ(w.Cell(69, 69).Terrain, 28);
}

}  // namespace
}  // namespace mv
