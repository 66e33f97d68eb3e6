// The content tables of a game start, built on the archive the build packed:
// every table filled, the three orders, and a start refused when a file it
// needs is missing or lacks a section.
#include "core/init_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/records.h"
#include "core/game.h"
#include "platform/rng.h"
#include "support/test_game.h"

namespace mv {
namespace {

// The listing order by a bubble sort that swaps only a greater key forward.
std::vector<Integer> BubbleOrder(const std::vector<std::int64_t>& keys) {
  // Keys are numbered from 1 and keys[0] is only a filler, so n is the highest entry number. The
  // vector must hold at least that filler: an empty one would make n -1 and leave no slot 0 to
  // step over at the end.
  const int n = static_cast<int>(keys.size()) - 1;
  std::vector<Integer> order(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) order[static_cast<std::size_t>(i)] = static_cast<Integer>(i);
  // Each pass carries the largest key among the first p + 1 places to place p + 1. The swaps move
  // entry numbers, not keys, and equal keys are never swapped, so ties stay in number order.
  for (int p = n - 1; p >= 1; --p)
    for (int l = 1; l <= p; ++l)
      if (keys[static_cast<std::size_t>(order[static_cast<std::size_t>(l)])] >
          keys[static_cast<std::size_t>(order[static_cast<std::size_t>(l + 1)])])
        std::swap(order[static_cast<std::size_t>(l)], order[static_cast<std::size_t>(l + 1)]);
  // Slot 0 was never filled with an entry, so it is dropped; the result lists entry numbers only.
  return {order.begin() + 1, order.end()};
}

// The order by repeated selection of the first smallest entry, from a bound of 10000.
std::vector<Integer> SelectionOrder(const std::vector<std::int64_t>& keys) {
  std::vector<Integer> rest;
  for (std::size_t i = 1; i < keys.size(); ++i) rest.push_back(static_cast<Integer>(i));
  std::vector<Integer> out;
  while (!rest.empty()) {
    // A key of 10000 or more never gets below this start value, so such entries are left out of
    // the result. Callers can compare whole orders only when all their keys are smaller.
    std::int64_t best = 10000;
    // The size serves as "nothing found", since no valid position in rest equals it.
    std::size_t at = rest.size();
    for (std::size_t i = 0; i < rest.size(); ++i)
      if (keys[static_cast<std::size_t>(rest[i])] < best) {
        best = keys[static_cast<std::size_t>(rest[i])];
        at = i;
      }
    if (at == rest.size()) break;  // nothing below the bound: the original never ends here
    out.push_back(rest[at]);
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

TEST(OrderByKey, MatchesBubbleAndSelectionOnKeysWithTies) {
  Rng rng(20261219);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const int n = 1 + round % 120;
    const int spread = 1 + round % 9;  // few distinct values: many ties
    std::vector<std::int64_t> keys(static_cast<std::size_t>(n) + 1, 0);
    // The cast truncates before the multiplication, so keys are multiples of 37. With Rnd below 1
    // and a spread of at most 9, the largest is 8 x 37 = 296, well under the bound of
    // SelectionOrder.
    for (int i = 1; i <= n; ++i) keys[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(rng.Rnd() * spread) * 37;
    const std::vector<Integer> got = OrderByKey(keys);
    EXPECT_EQ(got, BubbleOrder(keys));
    EXPECT_EQ(got, SelectionOrder(keys));
  }
}

TEST(OrderByKey, SortsValuesOfTenThousandAndMore) {
  const std::vector<std::int64_t> keys = {0, 20000, 10000, 5, 10000, -3, 9999};
  // In rising order the keys are -3 (entry 5), 5 (3), 9999 (6), the two of 10000 (2 before 4) and
  // 20000 (1). SelectionOrder would stop after entry 6, so only the bubble sort serves as a
  // cross-check here.
  EXPECT_EQ(OrderByKey(keys), (std::vector<Integer>{5, 3, 6, 2, 4, 1}));
  EXPECT_EQ(OrderByKey(keys), BubbleOrder(keys));
}

// GoogleTest builds a new fixture for each test, so tables dirtied in one do not reach the next.
// The member tg must stay declared before g, which refers into it.
struct InitTablesTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE));
    ASSERT_TRUE(LoadMonsterTables(g));
    // Starting with no message box lets a test blame InitTables for any box found later. A failed
    // ASSERT in SetUp also keeps the test body from running.
    ASSERT_TRUE(tg.fe.Boxes().empty());
  }
};

TEST_F(InitTablesTest, FillsEveryTable) {
  // What a previous use could have left behind.
  g.core.CursorX = 7;
  g.core.GlobalEvents.items.push_back(TimedEvent{"PutEffect   "});
  g.core.LevelEvents.items.push_back(TimedEvent{"RemSpeed    "});
  g.world.LevelMonTypes.Append(4);
  g.points.FoeIds.Append(3);
  g.ui.RayPath.Append(9);
  g.ui.SpriteLayer1.push_back(SpriteEntry{1, 2, 0, 0});
  g.records.SkillTable[5].Level = 3.0f;
  g.world.FeatureTable.Find(-4)->Solidity = 0;

  ASSERT_TRUE(InitTables(g));
  // The streamed text is evaluated only when the expectation fails, which means a box exists, so
  // front() is not called on an empty list.
  EXPECT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;

  EXPECT_EQ(g.core.QuestState[19], 3);
  EXPECT_EQ(g.core.BlessingValues.items, (std::vector<Integer>{0, 0, 1, 2}));
  EXPECT_EQ(g.core.CursorX, -1);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  EXPECT_EQ(g.core.LevelEvents.UBound(), 0);
  EXPECT_EQ(g.world.LevelMonTypes.UBound(), 0);
  EXPECT_EQ(g.points.FoeIds.UBound(), 0);
  EXPECT_EQ(g.ui.RayPath.UBound(), 0);
  EXPECT_TRUE(g.ui.SpriteLayer1.empty());
  EXPECT_EQ(g.piles.FloorPiles.Capacity(), 6000);
  EXPECT_EQ(g.player.Pack.Capacity(), 600);
  EXPECT_EQ(g.world.DefaultMaterialCode, 115);
  EXPECT_EQ(g.core.LastRaisedAttribute, 100);
  EXPECT_EQ(g.core.FakeStatsMode, 0);
  ASSERT_NE(g.ui.Trap, nullptr);
  EXPECT_EQ(g.ui.Trap->Weapons(), 1);
  for (std::size_t i = 1; i < g.combat.MonsterSlots.size(); ++i) EXPECT_EQ(g.combat.MonsterSlots[i].Ind, static_cast<Integer>(i));
  for (int s = 1; s <= kSkillCount; ++s) {
    SCOPED_TRACE(s);
    // Entry 5 was given level 3 above, so this also proves that old skill levels are cleared.
    EXPECT_EQ(g.records.SkillTable[static_cast<std::size_t>(s)].Level, 0.0f);
    EXPECT_EQ(g.records.SkillTable[static_cast<std::size_t>(s)].Base, s == 22 ? 1500 : 1000);
    EXPECT_FALSE(g.records.SkillTable[static_cast<std::size_t>(s)].Name.empty());
  }
  EXPECT_FALSE(g.records.AbilityTable[74].Name.empty());
  EXPECT_GT(g.records.MaterialTable[57].Level, 0);
  for (int a = 1; a <= kFactionCount; ++a) {
    EXPECT_GE(g.records.AltFractionTable[static_cast<std::size_t>(a)], 1);
    for (int b = 1; b <= kFactionCount; ++b) EXPECT_GE(g.content.Relation(a, b), 1);
  }
  EXPECT_EQ(g.world.FeatureTable[-4].Solidity, 3);
  EXPECT_EQ(g.world.TerrainTable[20].Tile, 0);
  EXPECT_EQ(kJournalKeys[9].Quest, 18);
  EXPECT_STREQ(kJournalKeys[9].Section, "JOSEPHCORVIN");
}

TEST_F(InitTablesTest, OrdersAbilitiesMonstersAndUniques) {
  std::vector<std::int64_t> uniqueXP(53, 0);
  // The values are copied before InitTables runs, so the expected order does not depend on
  // anything the call changes in the records.
  for (int u = 1; u <= 52; ++u) uniqueXP[static_cast<std::size_t>(u)] = g.content.Uniques[u].XPValue;
  ASSERT_TRUE(InitTables(g));

  std::vector<std::int64_t> abilityKeys(75, 0);
  for (int n = 1; n <= 74; ++n) {
    const Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
    // The kind outweighs the level as long as levels stay below 40: level 3 of kind 2 gives 83,
    // after level 39 of kind 1 with 79. The cast keeps the key within 16 bits.
    abilityKeys[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(a.Level + 40 * a.Kind);
  }
  EXPECT_EQ(std::vector<Integer>(g.core.AbilityOrder.begin() + 1, g.core.AbilityOrder.end()), BubbleOrder(abilityKeys));

  std::vector<std::int64_t> kindXP(109, 0);
  for (int k = 1; k <= 108; ++k) kindXP[static_cast<std::size_t>(k)] = g.content.MonsterKinds[k].XPValue;
  // Both sides start at entry 1. SelectionOrder returns all 108 kinds only while every XPValue is
  // below 10000.
  EXPECT_EQ(std::vector<Integer>(g.core.MonsterKindsByXP.items.begin() + 1, g.core.MonsterKindsByXP.items.end()),
            SelectionOrder(kindXP));

  // Unique 43 is sorted as if worth 120, although its record reads 0 after the call, as the last
  // check of this test shows.
  uniqueXP[43] = 120;
  const std::vector<Integer> uniques(g.core.UniquesByXP.items.begin() + 1, g.core.UniquesByXP.items.end());
  EXPECT_EQ(uniques, SelectionOrder(uniqueXP));
  ASSERT_EQ(uniques.size(), 52u);
  // Unique 43 stands after every unique worth less than 120 (and the ones worth 120 with smaller numbers).
  const auto at43 = std::find(uniques.begin(), uniques.end(), 43) - uniques.begin();
  int before = 0;
  for (int u = 1; u <= 52; ++u)
    if (uniqueXP[static_cast<std::size_t>(u)] < 120 || (uniqueXP[static_cast<std::size_t>(u)] == 120 && u < 43)) ++before;
  // Positions count from 0, so the place of 43 equals the number of uniques that must precede it.
  EXPECT_EQ(at43, before);
  EXPECT_EQ(g.content.Uniques[43].XPValue, 0);
}

TEST_F(InitTablesTest, RefusesWithItsMessageWhenAFileOrSectionIsMissing) {
  struct Case {
    const char* what;
    bool texts;  // damage Texts.dat, else Affixes.dat
    // A null here means that the file is deleted; otherwise this text is replaced by the one in
    // to, which has the same length, so nothing after it shifts.
    const char* from;
    const char* to;
  };
  const Case cases[] = {{"no RELATIONS section", true, "[RELATIONS]", "[RELATIONX]"},
                        {"no SKILLS section", true, "[SKILLS]", "[SKILLX]"},
                        {"no Texts.dat", true, nullptr, nullptr},
                        {"no Affixes.dat", false, nullptr, nullptr}};
  // Both files are read while still intact, because every case below writes them back first. Each
  // case then has exactly one fault.
  const std::string texts = *g.folder.ReadAll("Texts.dat");
  const std::string affixes = *g.folder.ReadAll("Affixes.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(g.folder.WriteAtomic("Texts.dat", texts));
    ASSERT_TRUE(g.folder.WriteAtomic("Affixes.dat", affixes));
    const char* file = c.texts ? "Texts.dat" : "Affixes.dat";
    if (c.from == nullptr) {
      ASSERT_TRUE(g.folder.Delete(file));
    } else {
      std::string damaged = texts;
      const auto at = damaged.find(c.from);
      // Without the section name there would be nothing to damage, and replace would throw on
      // npos.
      ASSERT_NE(at, std::string::npos);
      damaged.replace(at, std::string(c.from).size(), c.to);
      ASSERT_TRUE(g.folder.WriteAtomic(file, damaged));
    }
    // Boxes pile up over the cases, so the refusal must add one to the count taken here; a box
    // from an earlier case does not count.
    const std::size_t boxes = tg.fe.Boxes().size();
    EXPECT_FALSE(InitTables(g));
    EXPECT_GT(tg.fe.Boxes().size(), boxes);
  }
}

}  // namespace
}  // namespace mv
