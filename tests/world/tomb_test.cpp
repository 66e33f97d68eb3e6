// The tomb region's levels built from the game's own content: the desert and
// its trap, the tomb's room levels, both crypts and the canyons.
#include "world/tomb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/events.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/occupants.h"
#include "effects/event_control.h"
#include "support/test_game.h"
#include "world/corridors.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/prefabs.h"
#include "world/transitions.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

bool IsStairs(Integer f) { return f >= 12 && f <= 15; }

struct Tomb : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  WorldState& w = g.world;

  void SetUp() override {
    for (const auto& e : fs::directory_iterator(MORVOLT_CONTENT_DIR))
      if (e.is_regular_file()) fs::copy_file(e.path(), tg.dir.path() / e.path().filename());
    ASSERT_TRUE(ReadMaterials(g) && OpenAffixes(g) && LoadItemKinds(g) && ReadRelations(g));
    DrawAppearances(g);
    ASSERT_TRUE(LoadMonsterTables(g));
    ASSERT_TRUE(LoadLevelGen(g));
    RegisterEventHandlers(g);
    g.piles.FloorPiles.SetCapacity(4000);
  }

  // Builds Depth of the tomb region on seed `seed`, as the game enters a new
  // level: the level parameters reset, the level in memory that of branch 4.
  void Build(Integer Depth, std::uint32_t seed) {
    for (Integer s = 1; s <= kMonsterSlots; ++s) g.combat.MonsterSlots[static_cast<std::size_t>(s)].Destroy();
    w.MonsterCount = 0;
    g.piles.FloorPiles.Clear();
    g.rng.Seed(seed);
    w.CurBranch = 4;
    w.CurDepth = static_cast<Byte>(Depth);
    ASSERT_TRUE(GenLevel(g, 4, Depth)) << "depth " << Depth;
  }

  struct Stair {
    int x, y;
    MapCell c;
  };
  std::vector<Stair> Stairs() {
    std::vector<Stair> out;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y)
        if (IsStairs(w.Cell(x, y).Feature) || w.Cell(x, y).Feature == -4) out.push_back({x, y, w.Cell(x, y)});
    return out;
  }
  int Count(Integer feature) {
    int n = 0;
    for (const MapCell& c : w.MapCells) n += c.Feature == feature;
    return n;
  }
  // The items in the container of (x, y), by kind.
  std::vector<Integer> ChestKinds(int x, int y) {
    std::vector<Integer> out;
    const PileClass& s = g.piles.FloorPiles;
    for (Integer i = w.Cell(x, y).Param2, n = 0; i > 0 && s.Slot(i).Kind != 0 && n < 100; i = s.NextLink(i), ++n)
      out.push_back(s.Slot(i).Kind);
    return out;
  }
};

// FNV-1a over what a level is made of: the cells, the zones and the monsters.
std::uint64_t LevelHash(const Game& g) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](long long v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  const WorldState& w = g.world;
  mix(w.MapMaxX);
  mix(w.MapMaxY);
  for (const MapCell& c : w.MapCells) {
    for (long long v : {(long long)c.Terrain, (long long)c.Feature, (long long)c.Occupant, (long long)c.Param1,
                        (long long)c.Param2, (long long)c.Param3, (long long)c.ZoneNo})
      mix(v);
  }
  for (const Zone& z : w.Zones) mix(z.X1 | z.Y1 << 8 | z.X2 << 16 | z.Y2 << 24 | (long long)z.ZoneType << 32);
  for (Integer s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
    if (m.Tip == 0) continue;
    mix(s);
    mix(m.Tip);
    mix(m.X);
    mix(m.Y);
    mix(m.AI);
  }
  return h;
}

TEST_F(Tomb, LevelSizesByDepth) {
  struct Case {
    Integer depth;
    int minX, maxX, minY, maxY;
  };
  const Case cases[] = {
      {1, 59, 59, 35, 35},  // the desert's own map
      {2, 48, 70, 48, 70}, {3, 48, 70, 48, 70}, {4, 48, 70, 48, 70},
      {5, 40, 40, 90, 90},  // the deep crypt is fixed
      {11, 53, 83, 44, 74}, {12, 53, 83, 44, 74}, {13, 53, 83, 44, 74},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed : {3u, 17u, 101u}) {
      SCOPED_TRACE(testing::Message() << "depth " << c.depth << " seed " << seed);
      Build(c.depth, seed);
      EXPECT_GE(w.MapMaxX, c.minX);
      EXPECT_LE(w.MapMaxX, c.maxX);
      EXPECT_GE(w.MapMaxY, c.minY);
      EXPECT_LE(w.MapMaxY, c.maxY);
    }
  }
}

// Both ways out of the first crypt are locked and trapped, whatever the door
// roll made of them; over the seeds one of them also comes out secret.
TEST_F(Tomb, CryptDoorsAreAlwaysLockedAndTrapped) {
  int secret = 0;
  std::set<Integer> trapKinds;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Build(3, seed);
    for (int x : {26, 29}) {
      const MapCell& c = w.Cell(x, 23);
      EXPECT_TRUE(c.Feature == 1 || c.Feature == -1) << x << ": feature " << c.Feature;
      EXPECT_EQ(c.Param1, 1) << x;
      EXPECT_GE(c.Param2, 1) << x;
      EXPECT_LE(c.Param2, 4) << x;
      secret += c.Feature == -1;
      trapKinds.insert(c.Param2);
    }
  }
  EXPECT_GT(secret, 0);
  EXPECT_EQ(trapKinds.size(), 4u);
}

// The stairs of each level and where they lead: every way down pairs with a
// way up of the level below by its entry.
TEST_F(Tomb, StairsPairByEntry) {
  struct Want {
    Integer feature;
    Integer target;  // Param1
    Integer entry;   // Param2
    Integer arrival;
  };
  struct Case {
    Integer depth;
    std::vector<Want> stairs;
  };
  const Case cases[] = {
      {1, {{14, 402, 0, 0}}},
      {2, {{14, 403, 1, 0}, {14, 403, 2, 0}, {14, 403, 3, 0}, {15, 401, 0, 0}}},
      {3, {{15, 402, 1, 0}, {15, 402, 2, 0}, {15, 402, 3, 0}, {14, 404, 0, 0}, {14, 413, 1, 0}}},
      {4, {{14, 405, 1, 0}, {14, 405, 2, 0}, {14, 405, 3, 0}, {15, 403, 0, 0}}},
      {5, {{15, 404, 1, 0}, {15, 404, 2, 0}, {15, 404, 3, 0}}},
      {11, {{12, 412, 1, 0}, {12, 412, 2, 0}, {13, 199, 0, 3733}}},
      {12, {{12, 413, 1, 0}, {12, 413, 2, 0}, {13, 411, 1, 0}, {13, 411, 2, 0}}},
      {13, {{15, 403, 1, 0}, {13, 412, 1, 0}, {13, 412, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth);
    Build(c.depth, 7);
    std::vector<Want> found;
    for (const Stair& s : Stairs())
      if (s.c.Feature != -4) found.push_back({s.c.Feature, s.c.Param1, s.c.Param2, s.c.Param3});
    ASSERT_EQ(found.size(), c.stairs.size());
    for (const Want& want : c.stairs) {
      int n = 0;
      for (const Want& f : found)
        n += f.feature == want.feature && f.target == want.target && f.entry == want.entry && f.arrival == want.arrival;
      EXPECT_EQ(n, 1) << "feature " << want.feature << " to " << want.target << " entry " << want.entry;
    }
  }
}

// Going down staircase Entry 3 of depth 2 arrives on the up staircase Entry 3
// of depth 3, through the game's own level change.
TEST_F(Tomb, DownEntryThreeOfTheRoomsArrivesOnTheCryptsUpEntryThree) {
  g.rng.Seed(5);
  ASSERT_TRUE(ChangeLevel(g, 4, 2, 0, 0, 0));
  ASSERT_TRUE(ChangeLevel(g, 4, 3, 0, 0, 3));
  const MapCell& c = w.Cell(g.player.X, g.player.Y);
  EXPECT_EQ(c.Feature, 15);
  EXPECT_EQ(c.Param1, 402);
  EXPECT_EQ(c.Param2, 3);
}

// From the world map's entrances: the desert takes the player in beside one
// of its border exits, which lead back to the tomb's entrance cell; the first
// canyon onto its way up, which leads back to the ant hill.
TEST_F(Tomb, TheWorldMapsEntrancesArriveBesideTheWaysBack) {
  const struct {
    Integer depth;
    Integer feature;  // of the way back beside or under the player
    Integer arrival;  // its Param3
  } cases[] = {{1, -4, 4739}, {11, 13, 3733}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    g.rng.Seed(9);
    ASSERT_TRUE(ChangeLevel(g, 1, 99, 4, 20, 0));
    ASSERT_TRUE(ChangeLevel(g, 4, c.depth, 0, 0, 0));
    EXPECT_EQ(w.CurBranch, 4);
    EXPECT_EQ(w.CurDepth, c.depth);
    bool beside = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = g.player.X + dx, y = g.player.Y + dy;
        if (!w.OnMap(x, y)) continue;
        const MapCell& m = w.Cell(x, y);
        beside = beside || (m.Feature == c.feature && m.Param1 == 199 && m.Param2 == 0 && m.Param3 == c.arrival);
      }
    EXPECT_TRUE(beside) << g.player.X << "," << g.player.Y;
    ASSERT_TRUE(ChangeLevel(g, 1, 99, c.arrival / 100, c.arrival % 100, 0));
    EXPECT_EQ(g.player.X, c.arrival / 100);
    EXPECT_EQ(g.player.Y, c.arrival % 100);
  }
}

TEST_F(Tomb, DeepCryptStairsLieAboveTheCryptAndItsChestsHoldTheTreasure) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Build(5, seed);
    const std::vector<Stair> stairs = Stairs();
    EXPECT_EQ(stairs.size(), 3u);
    for (const Stair& s : stairs) {
      EXPECT_GE(s.y, 1) << s.x << "," << s.y;
      EXPECT_LE(s.y, 68) << s.x << "," << s.y;
    }
    const std::vector<Integer> first = ChestKinds(20, 80);
    const std::vector<Integer> second = ChestKinds(20, 87);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(first[0] == 181 || first[1] == 181);
    EXPECT_TRUE(second[0] == 182 || second[1] == 182);
    EXPECT_EQ(w.DefaultMaterialCode, 310);
  }
}

TEST_F(Tomb, CanyonsHaveNoCachesNoTrappedDoorsAndAreOpenAir) {
  for (Integer depth : {11, 12, 13}) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " seed " << seed);
      Build(depth, seed);
      EXPECT_EQ(Count(-2), 0);
      EXPECT_EQ(Count(10), 0);
      for (const MapCell& c : w.MapCells)
        if (c.Feature == 1 || c.Feature == -1) {
          EXPECT_FALSE(c.Param1 == 1 && c.Param2 > 0);
        }
      EXPECT_EQ(w.LevelFlags & kLevelOpenAir, kLevelOpenAir);
      EXPECT_EQ(w.CacheDensity, 0);
      EXPECT_EQ(w.DoorTrapChance, 0.0f);
    }
  }
}

// The desert's trap: stepping into the trigger walls up the tomb's door and
// makes the wall at the dead end a secret door, so the way out leads through
// the guarded hall.  The fifteen cells of the golem rooms' walls, once open,
// join every golem to the hall.
TEST_F(Tomb, EnteringTheTriggerSealsTheTombAndOpensTheWayOut) {
  Build(1, 11);
  RebuildMoveGrids(w);
  ASSERT_EQ(w.Cell(11, 13).Terrain, 25);
  ASSERT_EQ(w.Cell(31, 18).Terrain, 6);
  ASSERT_EQ(w.Cell(31, 18).Feature, 0);
  const Regions before = FindRegions(w);
  const int desert = before.At(w, 11, 12);
  EXPECT_EQ(before.At(w, 11, 18), desert);
  EXPECT_EQ(before.At(w, 36, 18), desert);  // the stairs, from the desert
  EXPECT_FALSE(IsOpenForRegions(w, 31, 18)) << "the wall at the dead end";
  const int golems[][2] = {{6, 16}, {16, 16}, {6, 21}, {16, 21}, {11, 26}, {10, 26}, {12, 26}};
  for (const auto& p : golems) EXPECT_NE(before.At(w, p[0], p[1]), desert) << p[0] << "," << p[1];

  // The player steps from the hall's upper half into the trigger.
  w.Cell(11, 17).Occupant = 0;
  w.Cell(11, 18).Occupant = 0;
  g.player.X = 11;
  g.player.Y = 18;
  PlayerEntersCell(g, ZoneAt(w, 11, 17));
  EXPECT_EQ(w.Cell(11, 13).Terrain, 6);
  EXPECT_EQ(w.MoveGrid(11, 13), 500);
  EXPECT_EQ(w.MoveGridDoors(11, 13), 500);
  EXPECT_EQ(w.Cell(31, 18).Feature, -1);
  EXPECT_EQ(w.Zones[ZoneAt(w, 11, 18)].ZoneType, 5);
  bool armed = false;
  for (const TimedEvent& e : g.core.LevelEvents.items) armed = armed || e.Name.rfind("TombTrap", 0) == 0;
  EXPECT_TRUE(armed);

  const Regions sealed = FindRegions(w);
  EXPECT_EQ(sealed.At(w, 11, 18), sealed.At(w, 30, 18));
  EXPECT_EQ(sealed.At(w, 30, 18), sealed.At(w, 32, 18)) << "through the secret door";
  EXPECT_EQ(sealed.At(w, 11, 18), sealed.At(w, 11, 12)) << "out by the guarded hall";

  for (int i = 0; i < 3; ++i)
    for (const auto& p : {std::pair{7, 15 + i}, {7, 20 + i}, {15, 15 + i}, {15, 20 + i}, {10 + i, 25}}) {
      w.Cell(p.first, p.second).Terrain = 25;
      w.Cell(p.first, p.second).Feature = 0;
    }
  const Regions opened = FindRegions(w);
  for (const auto& p : golems) EXPECT_EQ(opened.At(w, p[0], p[1]), opened.At(w, 11, 18)) << p[0] << "," << p[1];
}

// The tomb's dwellers stand where they were put, with their orders.
TEST_F(Tomb, TheDesertsDwellersAndZones) {
  Build(1, 23);
  ASSERT_GE(w.Zones.size(), 4u);
  struct ZoneWant {
    int x1, y1, x2, y2;
    Integer type;
  };
  const ZoneWant zones[] = {{50, 17, 50, 17, 4}, {5, 13, 17, 27, 5}, {8, 18, 14, 19, 3}};
  for (int i = 0; i < 3; ++i) {
    const Zone& z = w.Zones[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(z.X1, zones[i].x1);
    EXPECT_EQ(z.Y1, zones[i].y1);
    EXPECT_EQ(z.X2, zones[i].x2);
    EXPECT_EQ(z.Y2, zones[i].y2);
    EXPECT_EQ(z.ZoneType, zones[i].type);
  }
  EXPECT_EQ(w.LevelFlags & kLevelOpenAir, kLevelOpenAir);
  struct Dweller {
    int x, y;
    Integer kind;
  };
  const Dweller dwellers[] = {{6, 16, 76},  {16, 16, 76}, {6, 21, 76},  {16, 21, 76}, {11, 26, 76},
                              {32, 18, 70}, {32, 16, 15}, {32, 20, 15}, {34, 23, 15}, {37, 23, 15},
                              {37, 13, 15}, {25, 12, 70}, {21, 27, 72}, {10, 26, 70}, {12, 26, 70}};
  for (const Dweller& d : dwellers) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y);
    // A cell may hold a second creature (one of the population).
    const Integer code = w.Cell(d.x, d.y).Occupant;
    bool found = false;
    for (Integer part : {OccupantPart(code, 0), OccupantPart(code, 1)}) {
      if (part < 1 || part > kMonsterSlots) continue;
      const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(part)];
      found = found || (m.Tip == d.kind && m.AI == ((d.x == 25 || d.x == 21) ? 5 : 2));
    }
    EXPECT_TRUE(found) << "occupant " << code;
  }
}

// A level whose map cannot be read is not built at all, and the dispatch
// knows only the depths that are built.
TEST_F(Tomb, NoMapNoLevelAndNoBuilderPastTheBuiltDepths) {
  ASSERT_TRUE(g.folder.Delete("Places.dat"));
  for (Integer depth : {1, 3, 5}) {
    SCOPED_TRACE(depth);
    EXPECT_FALSE(GenTombRegion(g, depth));
  }
  for (Integer depth : {6, 10, 14, 99}) {
    SCOPED_TRACE(depth);
    EXPECT_FALSE(GenLevel(g, 4, depth));
  }
}

// Every stairs and exit can be walked to from the cell the player arrives on.
TEST_F(Tomb, OnTwentySeedsEveryStairsIsReachedFromTheArrival) {
  for (Integer depth : {1, 2, 3, 4, 5, 11, 12, 13}) {
    for (std::uint32_t seed = 100; seed < 120; ++seed) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " seed " << seed);
      Build(depth, seed);
      const std::vector<Stair> stairs = Stairs();
      ASSERT_FALSE(stairs.empty());
      // The arrival: from above on the up stairs of the first entry there is,
      // on the desert from the world map by its last border exit.
      int ax = -1, ay = -1;
      for (const Stair& s : stairs)
        if (depth == 1 ? s.c.Feature == -4 : (s.c.Feature == 13 || s.c.Feature == 15) && ax < 0) {
          ax = s.x;
          ay = s.y;
        }
      ASSERT_GE(ax, 0);
      const Regions r = FindRegions(w);
      int from = 0;
      for (int dx = -1; dx <= 1 && from == 0; ++dx)
        for (int dy = -1; dy <= 1 && from == 0; ++dy)
          if (w.OnMap(ax + dx, ay + dy)) from = r.At(w, ax + dx, ay + dy);
      ASSERT_NE(from, 0);
      for (const Stair& s : stairs) {
        bool reached = false;
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            reached = reached || (w.OnMap(s.x + dx, s.y + dy) && r.At(w, s.x + dx, s.y + dy) == from);
        EXPECT_TRUE(reached) << s.x << "," << s.y << " feature " << s.c.Feature;
      }
    }
  }
}

// The draws of every kind of level, pinned: a replay builds the same level.
TEST_F(Tomb, GoldenLevels) {
  struct Case {
    Integer depth;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {1, 17233517443972294420ull},   // the desert
      {2, 9226646929368035026ull},    // the tomb's rooms
      {3, 5385696233285359790ull},    // the first crypt
      {5, 13327370809800052961ull},   // the deep crypt
      {11, 12519115868629548846ull},  // a canyon with the way to the world map
      {13, 12837778966165702476ull},  // the canyon with the way up into the crypt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Build(c.depth, 20261219);
    EXPECT_EQ(LevelHash(g), c.hash);
  }
}

}  // namespace
}  // namespace mv
