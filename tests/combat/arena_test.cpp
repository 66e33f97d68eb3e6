// The monster arena: 64 fixed seeds of real content fighting on the arena
// maps keep every rule of a sound state after every action and every turn,
// and a seed played twice plays the same.  The checks themselves are proved
// on states broken on purpose.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "support/arena.h"

namespace mv {
namespace {

// Plays whole fights through arena::RunFight and judges them by the result it returns: whether the
// content loaded, the failure text, the turns played, a digest, a log and the coverage. The
// fixture loads the maps anew for each test. One test runs without a hook and wants an empty
// failure text. The other passes a hook that spoils the live state in mid-fight and wants the
// failure text to name that fault, with FreeSlot and EmptyFloor finding where to plant it.
constexpr std::uint32_t kFirstSeed = 1;
constexpr std::uint32_t kSeeds = 64;

struct ArenaTest : ::testing::Test {
  std::vector<std::string> problems;
  // Must stay below problems: members are initialised in the order they are declared, and this
  // initialiser writes into that vector.
  std::vector<arena::ArenaMap> maps = arena::LoadArenaMaps(MORVOLT_ARENA_MAPS, &problems);
};

TEST_F(ArenaTest, TheMapsAreTheSixKindsOfGround) {
  // The streamed part is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front();
  std::vector<std::string> names;
  for (const auto& m : maps) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"doors_closed", "doors_locked", "doors_open", "maze", "open", "pillars"}));
}

TEST_F(ArenaTest, FixedSeedsKeepEveryRuleAndPlayTheSameTwice) {
  // Checked before any fight: if the seed range is cut or the content gains kinds, this fails at
  // once, and not only through the coverage at the end.
  EXPECT_EQ(arena::KindsOfSeeds(kFirstSeed, kSeeds).size(), static_cast<std::size_t>(kMonsterKindCount));
  arena::Coverage total;
  for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const arena::FightResult a = arena::RunFight(MORVOLT_DATA_ARCHIVE, maps, seed);
    ASSERT_TRUE(a.loaded) << a.failure;
    EXPECT_TRUE(a.failure.empty()) << a.failure;
    EXPECT_GE(a.turns, 1);
    const arena::FightResult b = arena::RunFight(MORVOLT_DATA_ARCHIVE, maps, seed);
    EXPECT_EQ(a.digest, b.digest);
    // EXPECT_TRUE on the comparison keeps two whole logs out of the report. Giving mismatch both
    // ends lets it stop at the end of the shorter log.
    EXPECT_TRUE(a.log == b.log) << "the logs part at byte " << std::mismatch(a.log.begin(), a.log.end(), b.log.begin(), b.log.end()).first - a.log.begin();
    total.Merge(a.coverage);
  }
  // Over the seeds every kind of the content makes its moves.
  EXPECT_EQ(total.kindsActed.size(), static_cast<std::size_t>(kMonsterKindCount)) << arena::CoverageTable(total);
}

// One fault put into the state after the first action of the first turn,
// and the words of the check that must catch it.
struct Fault {
  const char* what;
  const char* expected;
  std::function<void(Game&, Monster&)> breakIt;
};

// Searches from the highest slot down; Tip 0 marks a slot as free, and a result of 0 means that
// none is.
int FreeSlot(Game& g) {
  for (int s = kMonsterSlots; s >= 1; --s)
    if (g.combat.MonsterSlots[static_cast<std::size_t>(s)].Tip == 0) return s;
  return 0;
}

MapCell* EmptyFloor(Game& g) {
  for (int x = 1; x < g.world.MapMaxX; ++x)
    for (int y = 1; y < g.world.MapMaxY; ++y) {
      MapCell& c = g.world.Cell(x, y);
      // Nothing else may be on the cell, so that the planted code replaces no real occupant.
      if (c.Occupant == 0 && c.Terrain == kTerrainStoneFloor && c.Feature == 0) return &c;
    }
  return nullptr;
}

TEST_F(ArenaTest, EachCheckCatchesItsFault) {
  // Cell codes above 160 hold a pair as first + 160 * second: for monster 5 twice, 5 + 160 * 5 =
  // 805, and both 805 % 160 and 805 / 160 give 5.
  const Fault faults[] = {
      {"a code naming a free slot", "слот свободен", [](Game& g, Monster&) { EmptyFloor(g)->Occupant = static_cast<Integer>(FreeSlot(g)); }},
      {"a code outside every form", "с кодом 130", [](Game& g, Monster&) { EmptyFloor(g)->Occupant = 130; }},
      {"one monster twice in a cell", "не один и не два",
       [](Game& g, Monster& m) { EmptyFloor(g)->Occupant = static_cast<Integer>(m.Ind + 160 * m.Ind); }},
      {"the player's code away from the player", "(игрок)", [](Game& g, Monster&) { EmptyFloor(g)->Occupant = -1; }},
      {"a monster off its cell", "числится в",
       [](Game&, Monster& m) {
         // The new X must differ from the old one: 1 becomes 2, and 7 becomes 1. The cell keeps
         // its code, so the two disagree.
         m.X = static_cast<Integer>(m.X == 1 ? 2 : 1);
       }},
      {"a ride to nobody", "Ride", [](Game& g, Monster& m) { m.Ride = static_cast<Integer>(FreeSlot(g)); }},
      {"a miscount", "MonsterCount", [](Game& g, Monster&) { ++g.world.MonsterCount; }},
      {"a free slot left on the map", "свободен, но стоит",
       [](Game& g, Monster&) { g.combat.MonsterSlots[static_cast<std::size_t>(FreeSlot(g))].X = 3; }},
      {"a timer of a free slot", "PutEffect",
       [](Game& g, Monster&) { AddEvent(g, "PutEffect", 100, static_cast<Integer>(FreeSlot(g)), 15, 0, 0, kLevelQueue); }},
      {"a slowness end of a free slot", "RemSpeed",
       [](Game& g, Monster&) { AddEvent(g, "RemSpeed", 100, static_cast<Integer>(FreeSlot(g)), 0, 0, 0, kLevelQueue); }},
      {"the firing flag left up", "Firing", [](Game& g, Monster&) { g.core.Firing = true; }},
      {"a queue run away", "событий",
       [](Game& g, Monster&) {
         for (int i = 0; i < 2000; ++i) AddEvent(g, "Nothing", 100, 0, 0, 0, 0, kGlobalQueue);
       }},
      {"the bug line", "BUG DETECTED", [](Game& g, Monster&) { ReportBug(g, "проба"); }},
      {"a glitch line", "ГЛЮК", [](Game& g, Monster&) { ShowMessage(g, "|rГЛЮК: проба", 0); }},
      {"a nonsense line", "Херня", [](Game& g, Monster&) { ShowMessage(g, "|rХерня какая-то творится!", 0); }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    bool done = false;
    const arena::FightResult r = arena::RunFight(MORVOLT_DATA_ARCHIVE, maps, 7, [&](Game& g, const Monster& actor, int turn) {
      // Spoils the state once per fault. An actor whose slot is free or whose Ride is set is
      // passed over, yet the report below must say action 1, so seed 7 has to offer a fit actor at
      // once.
      if (done || turn != 1 || actor.Tip == 0 || actor.Ride != 0) return;
      done = true;
      // The hook gets the actor as const, so the writable record is fetched from its slot.
      f.breakIt(g, g.combat.MonsterSlots[static_cast<std::size_t>(actor.Ind)]);
    });
    ASSERT_TRUE(r.loaded) << r.failure;
    EXPECT_NE(r.failure.find(f.expected), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("сид 7, карта "), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("ход 1, действие 1 ("), std::string::npos) << r.failure;
    // A broken rule must end the fight in the turn where it is found.
    EXPECT_EQ(r.turns, 1);
  }
}

}  // namespace
}  // namespace mv
