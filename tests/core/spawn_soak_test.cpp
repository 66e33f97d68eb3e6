// Many random creations, steps, kills and removals on a small level: every
// cell's occupant code must keep naming exactly the monsters standing there,
// and MonsterCount the live slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Byte kFloor = 21;
constexpr Byte kWall = 1;
// The outer ring stays rock and the inner cells 1..10 become floor, so a step to the ring fails
// Roomy.
constexpr int kSide = 11;  // cells 0..11, the edge of rock
constexpr Integer kPlayerX = 5, kPlayerY = 5;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 20000;  // the sanitizer build is about ten times slower
#else
constexpr int kRounds = 100000;
#endif

// Holds a small level on which random actions are played, with Check comparing its occupant codes
// against the monster slots after an action.
struct SoakTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  int summoned = 0;

  void SetUp() override {
    g.world.Allocate(kSide, kSide, kWall);
    for (int x = 1; x < kSide; ++x)
      for (int y = 1; y < kSide; ++y) g.world.Cell(x, y).Terrain = kFloor;
    // Two cells of a zone that takes monsters off the level.
    Zone z;
    z.ZoneType = -1;
    g.world.Zones.push_back(z);
    g.world.Cell(9, 1).ZoneNo = 1;
    g.world.Cell(9, 2).ZoneNo = 1;
    g.player.X = kPlayerX;
    g.player.Y = kPlayerY;
    // The code -1 stands for the player alone on a cell.
    g.world.Cell(kPlayerX, kPlayerY).Occupant = -1;
    g.piles.FloorPiles.SetCapacity(6000);

    auto& kinds = g.content.MonsterKinds.kinds;
    // Kinds are numbered from 1, so one extra element lets a kind number serve directly as its
    // index.
    kinds.resize(kMonsterKindCount + 1);
    for (int k = 1; k <= 8; ++k) {
      MonsterKind& m = kinds[static_cast<std::size_t>(k)];
      m.Names = {"тварь", "тварь", "твари", "тварью", "твари"};
      m.HPBase = 10;
      m.MoveEC = 100;
      m.Size = 3;
      m.DefaultFraction = 5;
      m.Equipment[20][1] = GearEntry{.Chance = 30, .Kind = 7, .CountMin = 1, .CountMax = 3, .Material = 1};
    }
    // The group branch below draws kinds 2 to 4. These lines give kinds 2 and 3 a group class and
    // kind 4 a mount, so that branch covers both followers and riders.
    kinds[2].TraitBits = 0x800;
    kinds[3].TraitBits = 0x1800;
    kinds[3].FollowerKind = 6;
    kinds[6].AltKind = 1;
    kinds[4].MountKind = 8;
    g.items.ItemKindTable[7].Flags = kKindNoPrefix | kKindNoSuffix;
    g.items.ItemKindTable[7].BlessingWeights = {0, 1, 0};

    g.content.Uniques.uniques.resize(kUniqueCount + 1);
    for (int u = 1; u <= kUniqueCount; ++u) {
      UniqueKind& q = g.content.Uniques.uniques[static_cast<std::size_t>(u)];
      // Bases run over kinds 1 to 4, so the uniques too include loners, group kinds and a rider.
      q.BaseKind = 1 + u % 4;
      q.SectionKey = "U";
      q.FirstVariant = 1;
      q.VariantCount = 1;
      q.Deltas[11] = 2;
    }
    // The section name must match the SectionKey shared by the uniques above. The file is written
    // in code page 1251 with CRLF line ends.
    std::string texts = text::ToCp1251("[U]") + "\r\n" + text::ToCp1251("Один,Одного,Одному,Одним") + "\r\n";
    ASSERT_TRUE(g.folder.WriteAtomic("Texts.dat", texts));
  }

  Monster& Slot(Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }
  // Gives 0..n-1 from the game's own generator, so the seed fixes the test's choices as well as
  // the game's. n must be at least 1: with 0 the result is -1, which is why callers check for an
  // empty list first.
  int Pick(int n) { return std::min(n - 1, static_cast<int>(g.rng.Rnd() * static_cast<Single>(n))); }
  // Counts the creatures an occupant code stands for. 482 is 2 + 160 * 3, two monsters, and a code
  // below -1 is the player sharing the cell with one.
  Integer Creatures(Integer code) const {
    if (code == 0) return 0;
    if (code == -1 || (code >= 1 && code < 160)) return 1;
    return 2;
  }
  // A floor cell with room for one more.
  bool Roomy(int x, int y) {
    return g.world.OnMap(x, y) && g.world.Cell(x, y).Terrain == kFloor && Creatures(g.world.Cell(x, y).Occupant) < 2;
  }
  std::vector<Integer> Live() {
    std::vector<Integer> out;
    for (Integer i = 1; i <= kMonsterSlots; ++i)
      if (Slot(i).Tip != 0) out.push_back(i);
    return out;
  }

  // The grid, the slots and the counters agree.
  void Check(int round) {
    // Two maps from cell to sorted slots are built, one from the occupant codes and one from the
    // slots. Comparing them whole catches a code naming a monster that is elsewhere as well as a
    // monster no cell names.
    std::vector<std::vector<Integer>> grid(static_cast<std::size_t>((kSide + 1) * (kSide + 1)));
    int players = 0;
    for (int x = 0; x <= kSide; ++x) {
      for (int y = 0; y <= kSide; ++y) {
        const Integer c = g.world.Cell(x, y).Occupant;
        auto& here = grid[static_cast<std::size_t>(x * (kSide + 1) + y)];
        if (c == -1) {
          ++players;
        } else if (c < -1) {
          ++players;
          // The player with the monster in slot s is coded -(s + 10), so -15 means slot 5.
          here.push_back(static_cast<Integer>(-c - 10));
        } else if (c > 160) {
          // Of two monsters, one slot is the remainder and the other the quotient: 482 splits into
          // 2 and 3.
          here.push_back(static_cast<Integer>(c % 160));
          here.push_back(static_cast<Integer>(c / 160));
        } else if (c > 0) {
          here.push_back(c);
        }
        if (c <= -1) {
          // The player does not move in this test, so a negative code on another cell is an error.
          ASSERT_TRUE(x == kPlayerX && y == kPlayerY) << "round " << round;
        }
        // The order of two monsters within a code carries no meaning here.
        std::sort(here.begin(), here.end());
      }
    }
    ASSERT_EQ(players, 1) << "round " << round;
    std::vector<std::vector<Integer>> want(grid.size());
    int live = 0, summons = 0;
    for (Integer i = 1; i <= kMonsterSlots; ++i) {
      const Monster& m = Slot(i);
      if (m.Tip == 0) continue;
      ++live;
      if (m.GetEffect(43) != 0 && m.Fraction == 1) ++summons;
      ASSERT_TRUE(g.world.OnMap(m.X, m.Y) && g.world.Cell(m.X, m.Y).Terrain == kFloor) << "round " << round;
      // Ride links the pair by sign: the rider holds the mount's slot, the mount holds the rider's
      // slot negated. Both directions are checked. A mount counts as live but is left out of the
      // expected grid.
      if (m.Ride < 0) {
        // A mount goes where its rider stands and is not in the grid.
        const Monster& r = Slot(static_cast<Integer>(-m.Ride));
        ASSERT_EQ(r.Ride, i) << "round " << round;
        ASSERT_TRUE(r.X == m.X && r.Y == m.Y) << "round " << round;
        continue;
      }
      if (m.Ride > 0) {
        ASSERT_EQ(Slot(m.Ride).Ride, -i) << "round " << round;
      }
      want[static_cast<std::size_t>(m.X * (kSide + 1) + m.Y)].push_back(i);
    }
    for (auto& w : want) std::sort(w.begin(), w.end());
    ASSERT_EQ(grid, want) << "round " << round;
    ASSERT_EQ(g.world.MonsterCount, live) << "round " << round;
    ASSERT_EQ(g.player.Summons, summons) << "round " << round;
  }
};

TEST_F(SoakTest, TheGridKeepsNamingTheMonstersOnIt) {
  // A fixed seed makes a failing round repeatable.
  g.rng.Seed(20261219);
  int made = 0, killed = 0, removed = 0, moved = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int what = Pick(100);
    // Taken before the action, so it lists the slots that can be chosen this round.
    const std::vector<Integer> live = Live();
    const int x = 1 + Pick(kSide - 1);
    const int y = 1 + Pick(kSide - 1);
    if (what < 22) {
      if (live.size() < 110 && Roomy(x, y) && PlaceMonster(g, static_cast<Byte>(x), static_cast<Byte>(y), 1 + Pick(8), 5) > 0)
        ++made;
    } else if (what < 24) {
      // A group takes several slots at once, hence the lower limit of 100. It counts as one
      // creation however many members it has.
      if (live.size() < 100 && Roomy(x, y) && g.world.Cell(x, y).Occupant == 0)
        made += GenMonsterGroup(g, static_cast<Byte>(x), static_cast<Byte>(y), 2 + Pick(3), 0, 0) > 0;
    } else if (what < 25) {
      // A summoned ally, counted as the summoning does.
      if (live.size() < 110 && Roomy(x, y)) {
        const Integer s = PlaceMonster(g, static_cast<Byte>(x), static_cast<Byte>(y), 1, 1);
        if (s > 0) {
          Slot(s).GetEffect(43, 50);
          ++g.player.Summons;
        }
      }
    } else if (what < 26) {
      if (live.size() < 100 && Roomy(x, y) && g.world.Cell(x, y).Occupant == 0)
        CreateUnique(g, static_cast<Byte>(x), static_cast<Byte>(y), 1 + Pick(kUniqueCount), 5);
    } else if (what < 70) {
      // Nothing changed, so the round ends without a check.
      if (live.empty()) continue;
      Monster& m = Slot(live[static_cast<std::size_t>(Pick(static_cast<int>(live.size())))]);
      if (m.Ride > 0) continue;  // a rider's mount does the walking
      const bool jump = Pick(10) == 0;
      // A plain step moves -1, 0 or 1 along each axis, so it can also target the monster's own
      // cell.
      const int tx = jump ? x : m.X + Pick(3) - 1;
      const int ty = jump ? y : m.Y + Pick(3) - 1;
      if (!Roomy(tx, ty)) continue;
      m.Move(static_cast<Integer>(tx), static_cast<Integer>(ty), jump ? 1 : 0);
      ++moved;
    } else if (what < 88) {
      if (live.empty()) continue;
      // The loss is far beyond the monsters' HP, so this takes the path of a death. That path must
      // settle Summons itself, as Check compares the count right after.
      Slot(live[static_cast<std::size_t>(Pick(static_cast<int>(live.size())))]).HP(-30000);
      ++killed;
    } else {
      if (live.empty()) continue;
      Monster& m = Slot(live[static_cast<std::size_t>(Pick(static_cast<int>(live.size())))]);
      // Taking a summoned ally off the level by hand loses it as well.
      if (m.GetEffect(43) != 0 && m.Fraction == 1) --g.player.Summons;
      m.Destroy();
      ++removed;
    }
    Check(round);
    // An ASSERT inside Check leaves only Check itself, so the loop has to stop here or the failure
    // would repeat for the remaining rounds.
    if (HasFailure()) return;
    if (round % 20000 == 19999) g.core.UniqueStatus.fill(0);  // let the uniques come again
  }
  // The soak went through every branch many times.
  EXPECT_GT(made, kRounds / 10);
  // The floors lie well under the branches' shares, since many rounds find no room or no monster.
  // Moves get 44 rounds in 100 and must succeed in more than 10.
  EXPECT_GT(moved, kRounds / 10);
  EXPECT_GT(killed, kRounds / 20);
  EXPECT_GT(removed, kRounds / 50);
  const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
  // The word opens the warning logged when a third creature is put on a full cell. A log that does
  // not exist counts as holding no warning.
  EXPECT_EQ(log.find("ПОПЫТКА"), std::string::npos) << log.substr(0, 300);
}

}  // namespace
}  // namespace mv
