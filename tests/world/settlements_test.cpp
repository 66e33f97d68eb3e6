// The village, the goblin camp and the town on the built content: who stands
// where with which order, the village's chests, the shops, the way in from the
// world map, and the maps' file and its index.
#include "world/settlements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/items.h"
#include "platform/binio.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "world/entry_scripts.h"
#include "world/map.h"
#include "world/places.h"
#include "world/populate.h"
#include "world/transitions.h"

namespace mv {
namespace {

// The default seed of Settled. The golden hashes in EachBuilderGivesTheSameLevelForTheSameSeed
// were taken with it, so changing it means regenerating them.
constexpr Long kSeed = 20261219;
// These are compared with Monster::AI, and the value decides the shape of the AIO list beside it.
// In the tables below kStand carries {x, y}, kPost {x, y, radius} and kPatrol a run of x, y
// waypoints.
constexpr Byte kStand = 2;
constexpr Byte kPatrol = 3;
constexpr Byte kPost = 5;
constexpr Byte kWander = 1;

// A game with the built content, its generator at `seed`.
struct Settled {
  // The checks are EXPECT because gtest's ASSERT macros cannot be used in a constructor. Seeding
  // comes last, so a level depends on the seed and not on any draws made while the content loads.
  explicit Settled(Long seed = kSeed) {
    EXPECT_TRUE(test::LoadOwnContent(g));
    EXPECT_TRUE(tg.fe.Boxes().empty());
    g.rng.Seed(seed);
  }
  // Draws from g.rng where it stands, so a second Build on the same object would not repeat the
  // first level. The tests make a new Settled for each case.
  bool Build(Integer depth) { return GenLevel(g, 1, depth); }

  // Slots are numbered from 1 to kMonsterSlots inclusive, and a Tip of 0 marks an empty one. Slot
  // 0 stands for "not found" in On.
  Monster& Slot(Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }

  // The live monster on (x, y) that is unique u (u > 0) or of kind -u.
  Integer On(int x, int y, int who) {
    // The lowest matching slot wins and 0 means nobody. For who = 17 the test is UnikTip == 17.
    // For who = -22 it is Tip == 22 with UnikTip == 0, so a unique built on kind 22 does not pass
    // for an ordinary one.
    for (Integer s = 1; s <= kMonsterSlots; ++s) {
      const Monster& m = Slot(s);
      if (m.Tip == 0 || m.X != x || m.Y != y) continue;
      if (who > 0 ? m.UnikTip == who : (m.Tip == -who && m.UnikTip == 0)) return s;
    }
    return 0;
  }

  // Follows the links from `first` and returns copies in list order. A start of 0 gives an empty
  // result. The limit of 100 steps ends the walk even if a broken chain links back to itself.
  std::vector<ItemRecord> Pile(Integer first) {
    std::vector<ItemRecord> out;
    const PileClass& s = g.piles.FloorPiles;
    for (Integer i = first, n = 0; i > 0 && s.Slot(i).Kind != 0 && n < 100; i = s.NextLink(i), ++n) out.push_back(s.Slot(i));
    return out;
  }
  // The goods in the container of (x, y), and on its floor.
  std::vector<ItemRecord> Chest(int x, int y) { return Pile(g.world.Cell(x, y).Param2); }
  // A cell keeps two list heads: Param2 for the goods inside a container and Pile for what lies on
  // the floor. Shelves are read through this one.
  std::vector<ItemRecord> Floor(int x, int y) { return Pile(g.world.Cell(x, y).Pile); }

  // Counts the occupied slots themselves and does not read WorldState::MonsterCount, so the cap
  // test can hold the two against each other.
  int Live() {
    int n = 0;
    for (Integer s = 1; s <= kMonsterSlots; ++s) n += Slot(s).Tip != 0;
    return n;
  }

  // Looks for the "|r" colour mark anywhere in the message log. A log that cannot be read counts
  // as empty, so the answer is then false.
  bool RedLine() { return g.folder.ReadAll("Messages.log").value_or("").find("|r") != std::string::npos; }

  // A hash of what a builder leaves: every cell and every monster.
  std::uint64_t Hash() {
    std::uint64_t h = 1469598103934665603ull;
    // Takes the low four bytes of each value, lowest first, so the result is the same whether long
    // has 32 or 64 bits and whatever the machine's byte order.
    const auto mix = [&](long v) {
      for (int i = 0; i < 4; ++i) {
        h ^= static_cast<std::uint64_t>((v >> (8 * i)) & 0xFF);
        h *= 1099511628211ull;
      }
    };
    const WorldState& w = g.world;
    mix(w.MapMaxX);
    mix(w.MapMaxY);
    for (const MapCell& c : w.MapCells) {
      // The order of the fields is part of the hash. Adding, dropping or moving one changes every
      // golden value even though the levels stay the same.
      for (long v : {long{c.Terrain}, long{c.Feature}, long{c.Param1}, long{c.Param2}, long{c.Param3}, long{c.Param4},
                     long{c.Occupant}, long{c.ZoneNo}, long{c.Pile}})
        mix(v);
    }
    for (Integer s = 1; s <= kMonsterSlots; ++s) {
      const Monster& m = Slot(s);
      if (m.Tip == 0) continue;
      // The slot number goes in too, so the same monsters made in a different order give a
      // different hash.
      for (long v : {long{s}, long{m.Tip}, long{m.UnikTip}, long{m.X}, long{m.Y}, long{m.Fraction}, long{m.AI}}) mix(v);
      // An order that is not a list adds nothing, and within a list the scalars that do not hold
      // an Integer are skipped.
      if (const auto* list = std::get_if<AIOList>(&m.AIO))
        for (const AIOScalar& e : list->Items)
          if (const auto* i = std::get_if<Integer>(&e)) mix(*i);
    }
    // The cell holds just the index of the first item, so the goods have to be mixed in from the
    // piles for a change in the chest's contents to show.
    for (const ItemRecord& it : Chest(27, 35)) mix(it.Kind), mix(it.Count);
    return h;
  }

  // Must stay declared before g, which binds to the game inside it. Members are initialised in the
  // order of declaration.
  test::TestGame tg;
  Game& g = tg.g();
};

// Builds from a vector the kind of value AIOListOf builds from a braced list. The elements are
// stored as Integer because variants compare equal only when they hold the same alternative.
AIOValue List(const std::vector<Integer>& v) {
  AIOValue out = AIOListOf({});
  for (Integer i : v) std::get<AIOList>(out).Items.emplace_back(i);
  return out;
}

TEST(Settlements, EachBuilderSetsItsLevelsParametersAndNoRandomPopulation) {
  struct Case {
    Integer depth;
    int maxX, maxY;
    Byte itemMin, itemMax;
    Integer material;
  };
  const Case cases[] = {{1, 74, 40, 1, 7, 108}, {2, 76, 40, 1, 6, 108}, {3, 80, 40, 3, 10, 312}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Settled s;
    // Both chances are set to a non-zero value first, so the zeros checked after Build show that
    // the builder itself cleared them.
    s.g.world.HerbChance = 0.5f;
    s.g.world.MonGenChance = 0.5f;
    ASSERT_TRUE(s.Build(c.depth));
    const WorldState& w = s.g.world;
    EXPECT_EQ(w.MapMaxX, c.maxX);
    EXPECT_EQ(w.MapMaxY, c.maxY);
    EXPECT_EQ(w.ItemLevelMin, c.itemMin);
    EXPECT_EQ(w.ItemLevelMax, c.itemMax);
    EXPECT_EQ(w.DefaultMaterialCode, c.material);
    EXPECT_EQ(w.MonsterLevel, 1);
    EXPECT_EQ(w.HerbChance, 0.0f);
    EXPECT_EQ(w.MonGenChance, 0.0f);
    EXPECT_EQ(w.LevelFlags, 2);
    ASSERT_EQ(w.WallStyles.UBound(), 1);
    EXPECT_EQ(w.WallStyles[1], 1);
    ASSERT_EQ(w.FloorStyles.UBound(), 1);
    EXPECT_EQ(w.FloorStyles[1], 21);
    // No random population: no floor goods, hidden caches or traps anywhere.
    for (const MapCell& cell : w.MapCells) {
      EXPECT_EQ(cell.Pile, 0);
      EXPECT_NE(cell.Feature, kFeatureHiddenCache);
      EXPECT_NE(cell.Feature, kFeatureHiddenTrap);
    }
    EXPECT_TRUE(s.tg.fe.Boxes().empty());
    EXPECT_FALSE(s.RedLine());
  }
}

// Who is made where, and the order it gets.  `who` > 0 is a unique, < 0 a kind.
struct Placed {
  // The cell is where the monster is made, and aio may name another one: the unique 15 stands at
  // (30, 17) but is posted to (30, 18), and one patrol starts at (49, 23) with (52, 25) as its
  // first waypoint.
  int x, y;
  int who;
  Byte fraction;  // 0: the kind's own
  Byte order;
  std::vector<Integer> aio;
};

TEST(Settlements, EveryFixedInhabitantStandsAtItsCellWithItsOrder) {
  struct Case {
    Integer depth;
    std::vector<Placed> placed;
  };
  const std::vector<Case> cases = {
      {1,
       {{32, 8, 17, 0, kStand, {32, 8}},
        {57, 24, 19, 0, kStand, {57, 24}},
        {56, 3, 21, 0, kStand, {56, 3}},
        {51, 31, 20, 0, kPost, {51, 31, 8}},
        {30, 17, 15, 0, kPost, {30, 18, 5}},
        {16, 12, 33, 0, kPost, {16, 12, 6}},
        {25, 33, -22, 5, kPost, {26, 33, 3}},
        {72, 32, -34, 5, kPost, {72, 32, 4}},
        {70, 31, -1, 5, kPost, {70, 31, 4}},
        {70, 34, -2, 5, kPost, {70, 34, 4}}}},
      {2,
       {{73, 8, 25, 2, kPost, {73, 8, 4}},  {74, 10, -24, 2, kPost, {74, 10, 4}}, {72, 7, -36, 2, kPost, {72, 7, 4}},
        {71, 8, -24, 2, kPost, {71, 8, 4}}, {69, 11, -24, 2, kPost, {69, 11, 4}}, {51, 19, -24, 2, kPost, {51, 19, 4}},
        {18, 22, -24, 2, kPost, {18, 22, 4}}, {70, 5, -9, 2, kPost, {70, 5, 4}},  {74, 12, -9, 2, kPost, {74, 12, 4}},
        {66, 19, -9, 2, kPost, {66, 19, 4}}, {54, 27, -9, 2, kPost, {54, 27, 4}}, {46, 21, -9, 2, kPost, {46, 21, 4}},
        {48, 18, -9, 2, kPost, {48, 18, 4}}, {20, 18, -9, 2, kPost, {20, 18, 4}}, {25, 21, -8, 0, kPost, {25, 21, 4}},
        {54, 28, -8, 2, kPost, {54, 28, 4}}, {55, 21, -8, 2, kPost, {55, 21, 4}}, {68, 18, -8, 2, kPost, {68, 18, 4}},
        {68, 13, -8, 2, kPost, {68, 13, 4}}, {57, 23, -8, 2, kPost, {57, 23, 4}}, {40, 22, -8, 2, kPost, {40, 22, 4}},
        {64, 14, -8, 2, kPost, {64, 14, 4}}, {68, 26, -8, 2, kPost, {68, 26, 4}}}},
      {3,
       {{32, 16, 36, 2, kPost, {32, 16, 4}},
        {74, 36, 37, 2, kPost, {74, 36, 6}},
        {19, 38, 38, 2, kStand, {19, 38}},
        {33, 26, 18, 2, kStand, {33, 26}},
        {55, 21, -63, 0, kStand, {55, 21}},
        {60, 21, -63, 0, kStand, {60, 21}},
        {61, 34, -63, 0, kStand, {61, 34}},
        {61, 37, -63, 0, kStand, {61, 37}},
        {70, 35, -63, 0, kStand, {70, 35}},
        {48, 23, -63, 0, kPatrol, {48, 23, 77, 23, 78, 38, 74, 30, 63, 35, 48, 38}},
        {49, 23, -63, 0, kPatrol, {52, 25, 54, 35, 65, 35, 75, 29, 58, 21}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Settled s;
    ASSERT_TRUE(s.Build(c.depth));
    for (const Placed& p : c.placed) {
      SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ") " << p.who);
      const Integer slot = s.On(p.x, p.y, p.who);
      // Has to be fatal: with slot 0 the lines below would read a slot that holds no inhabitant.
      ASSERT_NE(slot, 0);
      const Monster& m = s.Slot(slot);
      if (p.fraction != 0) {
        EXPECT_EQ(m.Fraction, p.fraction);
      }
      EXPECT_EQ(m.AI, p.order);
      EXPECT_EQ(m.AIO, List(p.aio));
      if (p.who > 0) {
        // Making a unique must also record it as alive, with status 1. The builders depend on this
        // status to avoid making it twice.
        EXPECT_EQ(s.g.core.UniqueStatus[static_cast<std::size_t>(p.who)], 1);
      }
    }
    // In the camp every monster made keeps within 4 cells of its own cell.
    if (c.depth == 2) {
      // Goes over all the slots, not just the table, so extra members of a group are held to the
      // rule as well. Each is posted to the cell it stands on, not to the cell of its group.
      for (Integer k = 1; k <= kMonsterSlots; ++k) {
        const Monster& m = s.Slot(k);
        if (m.Tip == 0) continue;
        EXPECT_EQ(m.AI, kPost) << k;
        EXPECT_EQ(m.AIO, AIOListOf({m.X, m.Y, 4})) << k;
      }
    }
    EXPECT_TRUE(s.tg.fe.Boxes().empty());
    EXPECT_FALSE(s.RedLine());
  }
}

TEST(Settlements, TheCrowdsAreAsManyAsDrawnAndEitherKeepToTheirCellsOrWander) {
  struct Case {
    Integer depth;
    Integer kind;
    int least, most;  // groups
    bool posts;
  };
  // The 7 + 7 guards are the five standing and two patrolling ones of the table above plus seven
  // that wander. The villagers' number varies with the seed, hence a range for them, while the
  // town's crowd is exactly 22.
  const Case cases[] = {{1, 27, 15, 21, true}, {3, 27, 22, 22, true}, {3, 63, 7 + 7, 7 + 7, false}};
  for (const Case& c : cases)
    for (Long seed : {1, 2, 3, 4}) {
      SCOPED_TRACE(testing::Message() << c.depth << " " << c.kind << " seed " << seed);
      Settled s(seed);
      ASSERT_TRUE(s.Build(c.depth));
      int groups = 0;
      for (Integer k = 1; k <= kMonsterSlots; ++k) {
        const Monster& m = s.Slot(k);
        if (m.Tip != c.kind || m.UnikTip != 0) continue;
        // With `posts` false a guard found on a post is not counted, so the total falls short of
        // 14 and the test fails.
        if (m.AI == kPost && c.posts) {
          ++groups;
          EXPECT_EQ(m.AIO, AIOListOf({m.X, m.Y, 4}));
        } else if (m.AI == kWander) {
          ++groups;
        } else if (c.kind == 63 && (m.AI == kStand || m.AI == kPatrol)) {
          ++groups;  // the guards at their cells and on their rounds
        }
      }
      EXPECT_GE(groups, c.least);
      EXPECT_LE(groups, c.most);
      EXPECT_LE(s.Live(), kGenerationMonsterCap);
    }
}

TEST(Settlements, TheVillagesRandomChestFollowsItsFiveTests) {
  struct Case {
    std::vector<Single> draws;
    std::vector<Integer> kinds;
    Long gold;
  };
  // The first four draws fail their tests in all three rows. A fifth draw of 0.0 or 0.49 passes
  // and takes one more draw for the amount: 0.5 gives 12 + 6 = 18, and 0.999 gives Int(24.975) + 6
  // = 30.
  const Case cases[] = {
      {{0.99f, 0.99f, 0.99f, 0.99f, 0.99f}, {}, 0},        // every test fails: an empty chest
      {{0.5f, 0.4f, 0.6f, 0.5f, 0.0f, 0.5f}, {117}, 18},  // only the gold: Int(0.5 x 25) + 6
      {{0.5f, 0.4f, 0.6f, 0.5f, 0.49f, 0.999f}, {117}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    Settled s;
    // The values are queued one by one and used up in order, so the chest's rolls must be the
    // first draws of the build. A draw added ahead of them in the village builder would shift
    // every case.
    for (Single v : c.draws) s.g.rng.Script({v});
    ASSERT_TRUE(s.Build(1));
    const auto chest = s.Chest(27, 35);
    ASSERT_EQ(chest.size(), c.kinds.size());
    for (std::size_t i = 0; i < chest.size(); ++i) {
      EXPECT_EQ(chest[i].Kind, c.kinds[i]);
      EXPECT_EQ(chest[i].Count, c.gold);
    }
  }
  // Over many villages the chest holds 0..5 goods, and sometimes each end.
  int least = 99, most = -1;
  for (Long seed = 1; seed <= 16; ++seed) {
    Settled s(seed);
    ASSERT_TRUE(s.Build(1));
    const int n = static_cast<int>(s.Chest(27, 35).size());
    least = std::min(least, n);
    most = std::max(most, n);
  }
  EXPECT_GE(least, 0);
  EXPECT_LE(most, 5);
  // What is required is a spread: the sixteen seeds must not all give the same number of goods.
  // Neither 0 nor 5 has to turn up.
  EXPECT_LT(least, most);
}

TEST(Settlements, TheVillagesSecondChestHoldsTheFixedGoods) {
  Settled s;
  ASSERT_TRUE(s.Build(1));
  struct Good {
    Integer kind;
    Byte blessing;
    Long count;  // 0: one roll of the kind's range
  };
  const Good goods[] = {{135, kUncursed, 1}, {136, kUncursed, 0}, {134, kUncursed, 0}, {17, kBlessed, 0},
                        {3, kUncursed, 0},   {49, kBlessed, 31},  {66, kBlessed, 31}};
  const auto chest = s.Chest(33, 36);
  // The kinds in the table are all different, so an equal size together with finding each kind
  // below means that the chest holds nothing else. The order of the goods does not matter.
  ASSERT_EQ(chest.size(), std::size(goods));
  for (const Good& good : goods) {
    SCOPED_TRACE(good.kind);
    std::optional<ItemRecord> it;
    for (const ItemRecord& r : chest)
      if (r.Kind == good.kind) it = r;
    ASSERT_TRUE(it.has_value());
    EXPECT_EQ(it->Blessing, good.blessing);
    EXPECT_EQ(it->Known, 31);
    EXPECT_EQ(it->Charges, 0);
    EXPECT_EQ(it->StatusBits, 0);
    if (good.count != 0) {
      EXPECT_EQ(it->Count, good.count);
    }
    EXPECT_GE(it->Count, s.g.items.Kind(good.kind).CountMin);
    // A fixed count such as 31 may lie above the range the kind rolls from, so the upper limit is
    // the larger of the two. For a rolled good the count is 0 and the kind's own maximum applies.
    EXPECT_LE(it->Count, std::max<Long>(s.g.items.Kind(good.kind).CountMax, good.count));
    if (good.kind == 3) {
      EXPECT_EQ(it->Prefix, 24);
      EXPECT_EQ(it->Suffix, 41);
    }
  }
}

TEST(Settlements, TheShopsAndTheCampsStripAreZonesOfTheirType) {
  struct Case {
    Integer depth;
    int x1, y1, x2, y2;
    Integer type;
  };
  const Case cases[] = {{1, 28, 0, 43, 7, 10}, {2, 61, 37, 68, 38, -1}, {3, 25, 27, 42, 35, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Settled s;
    ASSERT_TRUE(s.Build(c.depth));
    const WorldState& w = s.g.world;
    // Entry 0 stands for "no zone", the number that cells outside carry, so a size of 2 means one
    // real zone, at index 1.
    ASSERT_EQ(w.Zones.size(), 2u);
    EXPECT_EQ(w.Zones[1].ZoneType, c.type);
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        // Checks the exact rectangle, edges included: for the village 16 x 8 cells carry the
        // number 1 and all others 0. ASSERT stops at the first wrong cell instead of reporting
        // thousands.
        ASSERT_EQ(w.Cell(x, y).ZoneNo, inside ? 1 : 0) << x << "," << y;
      }
  }
}

TEST(Settlements, AUniqueAlreadyMadeGivesWayToAnOrdinaryGroupWithoutARedLine) {
  struct Case {
    Integer depth;
    Integer unique;
    Byte status;  // 1 about elsewhere, 2 dead
    int x, y;
    Byte order;
  };
  const Case cases[] = {{1, 17, 2, 32, 8, kStand}, {1, 20, 1, 51, 31, kPost}, {2, 25, 2, 73, 8, kPost},
                        {3, 36, 1, 32, 16, kPost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unique);
    Settled s;
    s.g.core.UniqueStatus[static_cast<std::size_t>(c.unique)] = c.status;
    ASSERT_TRUE(s.Build(c.depth));
    const Integer slot = s.On(c.x, c.y, -s.g.content.Uniques[c.unique].BaseKind);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(s.Slot(slot).AI, c.order);
    EXPECT_EQ(s.g.core.UniqueStatus[static_cast<std::size_t>(c.unique)], c.status);
    for (Integer k = 1; k <= kMonsterSlots; ++k) EXPECT_NE(s.Slot(k).UnikTip, c.unique);
    EXPECT_FALSE(s.RedLine());
  }
}

TEST(Settlements, TheBuildersStopAtTheGenerationCapSilently) {
  // With the villagers and the guards coming in large groups the crowds
  // would overfill the level: the builder stops at the cap, without a word.
  constexpr Long kLargeGroups = 0x1800;
  for (Integer depth : {1, 3}) {
    SCOPED_TRACE(depth);
    Settled s;
    // The bits are added to the kind's other traits, and the change stays within this case because
    // every Settled loads its own tables.
    for (Integer kind : {27, 63}) s.g.content.MonsterKinds.kinds[static_cast<std::size_t>(kind)].TraitBits |= kLargeGroups;
    ASSERT_TRUE(s.Build(depth));
    EXPECT_EQ(s.Live(), kGenerationMonsterCap);
    EXPECT_EQ(s.g.world.MonsterCount, kGenerationMonsterCap);
    // The fixed inhabitants come first and are all there.
    EXPECT_NE(s.On(depth == 1 ? 32 : 32, depth == 1 ? 8 : 16, depth == 1 ? 17 : 36), 0);
    EXPECT_TRUE(s.tg.fe.Boxes().empty());
    EXPECT_FALSE(s.RedLine());
  }
}

TEST(Settlements, TheEntryScriptsFindTheShelvesOnReentry) {
  struct Case {
    Integer depth;
    Integer bitsAfter;
    int x1, y1, x2, y2;
  };
  // Each settlement spends its own bit of the state set to 3 below: the village clears bit 0 and
  // leaves 2, the town clears bit 1 and leaves 1. The rectangles are the areas the script
  // restocks.
  const Case cases[] = {{1, 2, 29, 1, 45, 6}, {3, 1, 26, 28, 41, 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Settled s;
    ASSERT_TRUE(s.Build(c.depth));
    s.g.player.X = 1;
    s.g.player.Y = 22;
    s.g.core.QuestState[16] = 3;
    LevelEntryEvents(s.g, 1, c.depth);
    EXPECT_EQ(s.g.core.QuestState[16], c.bitsAfter);
    int shelves = 0, stocked = 0;
    const WorldState& w = s.g.world;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        if (w.Cell(x, y).Feature != kFeatureHerbBed) continue;
        // Every shelf stands where the script restocks.
        EXPECT_TRUE(x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) << x << "," << y;
        ++shelves;
        stocked += !s.Floor(x, y).empty();
      }
    EXPECT_GE(shelves, 20);
    // Some shelves may stay empty, but more than half must have goods: with 21 shelves at least
    // 11.
    EXPECT_GT(stocked, shelves / 2);
    // The bit is spent: entering once more restocks nothing.
    std::vector<std::size_t> goods;
    // The sizes are stored column by column, and the loop after the second entry has to run in the
    // same order for goods[i++] to match its cell.
    for (int x = c.x1; x <= c.x2; ++x)
      for (int y = c.y1; y <= c.y2; ++y) goods.push_back(s.Floor(x, y).size());
    LevelEntryEvents(s.g, 1, c.depth);
    EXPECT_EQ(s.g.core.QuestState[16], c.bitsAfter);
    std::size_t i = 0;
    for (int x = c.x1; x <= c.x2; ++x)
      for (int y = c.y1; y <= c.y2; ++y) EXPECT_EQ(s.Floor(x, y).size(), goods[i++]);
  }
}

TEST(Settlements, TheWayInFromTheWorldMapArrivesOnAnOpenCellAndTheWaysOutLeadBack) {
  struct Case {
    Integer depth;
    int worldX, worldY;  // its entrance on the world map
    int arriveX, arriveY;
  };
  const Case cases[] = {{1, 6, 21, 1, 23}, {2, 50, 12, 68, 39}, {3, 59, 22, 1, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Settled s;
    ASSERT_TRUE(ChangeLevel(s.g, 1, 99, 4, 20, 0));
    // A copy, not a reference: the next ChangeLevel replaces the map in memory, and Param2 is
    // still needed for that call.
    const MapCell entrance = s.g.world.Cell(c.worldX, c.worldY);
    ASSERT_EQ(entrance.Feature, kFeatureWorldEntrance);
    // The target is packed as branch x 100 + depth, so the camp is 102. The 199 expected of the
    // exits below is the world map, branch 1 and depth 99.
    ASSERT_EQ(entrance.Param1, 100 + c.depth);
    ASSERT_EQ(entrance.Param3, 0);  // the arrival is searched for
    ASSERT_TRUE(ChangeLevel(s.g, 1, c.depth, 0, 0, static_cast<Byte>(entrance.Param2)));
    const WorldState& w = s.g.world;
    EXPECT_EQ(s.g.player.X, c.arriveX);
    EXPECT_EQ(s.g.player.Y, c.arriveY);
    const MapCell& here = w.Cell(s.g.player.X, s.g.player.Y);
    EXPECT_EQ(w.TerrainOf(here).Solidity, 0);
    EXPECT_EQ(w.FeatureOf(here).Solidity, 0);
    int exits = 0;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const MapCell& e = w.Cell(x, y);
        if (e.Feature != -4) continue;
        ++exits;
        EXPECT_TRUE(x == 0 || y == 0 || x == w.MapMaxX || y == w.MapMaxY) << x << "," << y;
        EXPECT_EQ(e.Param1, 199);
        EXPECT_EQ(e.Param2, 0);
        // The arrival cell is packed as x x 100 + y. The village's exits carry 6 x 100 + 21 = 621,
        // which puts the player back on the entrance used.
        EXPECT_EQ(e.Param3, c.worldX * 100 + c.worldY);
      }
    EXPECT_GE(exits, 3);
    EXPECT_TRUE(s.tg.fe.Boxes().empty());
  }
}

TEST(Settlements, EachBuilderGivesTheSameLevelForTheSameSeed) {
  // Golden values: the levels a seed gives.  A change here changes every
  // replayed game; regenerate only on purpose.
  struct Case {
    Integer depth;
    std::uint64_t hash;
  };
  const Case cases[] = {{1, 5474461358010374155ull}, {2, 13312091405819319154ull}, {3, 14303909737963376142ull}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Settled s;
    ASSERT_TRUE(s.Build(c.depth));
    EXPECT_EQ(s.Hash(), c.hash);
  }
}

// ---- Places.dat and its index ----

struct PlacesIndexTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  // Reads the file from the content directory, not from the game's folder, in binary mode so that
  // no byte is translated. A file that cannot be opened gives an empty string, which the tests
  // check for first.
  std::string Built() {
    const auto path = std::filesystem::path(MORVOLT_CONTENT_DIR) / "Places.dat";
    std::string bytes;
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (f == nullptr) return bytes;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
  }
  static Long At(const std::string& b, std::size_t at) {
    BinReader r(b);
    r.Seek(at);
    return r.ReadLong();
  }
  // Overwrites four bytes in place, lowest first, and leaves the length alone. The string must
  // already reach to at + 4.
  static void Put(std::string& b, std::size_t at, Long v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
};

TEST_F(PlacesIndexTest, TheBuiltFileIndexesEveryMapTheBuildersNameUnderItsOwnNumber) {
  const std::string b = Built();
  ASSERT_FALSE(b.empty());
  for (int n = 1; n <= 14; ++n) {
    SCOPED_TRACE(n);
    // The entry of map n is a Long at 4n + 2, so map 1 is at 6 and map 14 takes bytes 58 to 61. A
    // valid offset therefore lies beyond 4 x 14 + 5 = 61, and the map found there begins with its
    // own number.
    const Long p = At(b, static_cast<std::size_t>(4 * n + 2));
    const bool drawn = n == 2 || n == 3 || n == 4 || n == 7;
    if (!drawn) continue;
    ASSERT_GT(p, 4 * 14 + 5);
    EXPECT_EQ(At(b, static_cast<std::size_t>(p)), n);
  }
  ASSERT_TRUE(g.folder.WriteAtomic("Places.dat", b));
  EXPECT_TRUE(CheckPlaces(g));
  EXPECT_TRUE(tg.fe.Boxes().empty());
}

TEST_F(PlacesIndexTest, ADamagedIndexIsRefusedAndTheFileLeftAsItWas) {
  const std::string good = Built();
  ASSERT_FALSE(good.empty());
  const Long p4 = At(good, 4 * 4 + 2);
  struct Case {
    const char* what;
    int entry;
    Long value;
    std::string message;
  };
  // Each message is compared as a prefix. The second one stops before the number because that is
  // whatever the bytes seven past the start of map 4 happen to spell.
  const Case cases[] = {
      {"map 2's entry pointing at map 4", 2, p4, "Файл карт Places.dat повреждён: карта № 2 указывает на карту № 4."},
      {"into the middle of a map", 4, p4 + 7, "Файл карт Places.dat повреждён: карта № 4 указывает на карту №"},
      {"past the end", 7, static_cast<Long>(good.size()) + 10,
       "Файл карт Places.dat повреждён: карта № 7 указывает за конец файла."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts again from the good bytes, so each case has exactly one damaged entry.
    std::string bad = good;
    Put(bad, static_cast<std::size_t>(4 * c.entry + 2), c.value);
    ASSERT_TRUE(g.folder.WriteAtomic("Places.dat", bad));
    // A small level of a known size, so that a LoadPlace which touched the map before refusing
    // would show in MapMaxX.
    InitMap(g, 5, 5, 21);
    // Boxes pile up over the cases, so the checks count from here: CheckPlaces adds one, and
    // LoadPlace must add a second with the same text.
    const std::size_t boxes = tg.fe.Boxes().size();
    EXPECT_FALSE(CheckPlaces(g));
    ASSERT_EQ(tg.fe.Boxes().size(), boxes + 1);
    EXPECT_EQ(tg.fe.Boxes().back().text.rfind(c.message, 0), 0u) << tg.fe.Boxes().back().text;
    EXPECT_FALSE(LoadPlace(g, static_cast<Integer>(c.entry)));
    ASSERT_EQ(tg.fe.Boxes().size(), boxes + 2);
    EXPECT_EQ(tg.fe.Boxes().back().text, tg.fe.Boxes()[boxes].text);
    EXPECT_EQ(g.world.MapMaxX, 5);  // the level is left as it was
    EXPECT_EQ(g.folder.ReadAll("Places.dat"), bad);
  }
  // A missing file is refused as LoadPlace refuses it.
  ASSERT_TRUE(g.folder.Delete("Places.dat"));
  const std::size_t boxes = tg.fe.Boxes().size();
  EXPECT_FALSE(CheckPlaces(g));
  ASSERT_EQ(tg.fe.Boxes().size(), boxes + 1);
  EXPECT_EQ(tg.fe.Boxes().back().text, "Не найден файл карт Places.dat. Переустановите игру.");
}

}  // namespace
}  // namespace mv
