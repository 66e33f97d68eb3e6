// The game's own bestiary, out of the archive the build packed: every kind
// and unique can be made on an open level without a complaint, with its gear
// where it belongs, and the random draws reach what they should.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/monster.h"
#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "content/textdata.h"
#include "core/game.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "support/own_content.h"
#include "support/test_game.h"

namespace mv {
namespace {

// Loads the item and monster tables into a test game before each test, then drives the creation
// code with fixed seeds and checks what ends up in the monster slots. The creation tests share one
// path: OpenLevel empties the slots and the map, the generator is seeded, a monster is made at the
// centre, and ExpectSound goes over its hit points, move cost and gear. Complaints show up as
// message boxes or as text added to the log during the call. The other tests read the tables, the
// random draws or the description file directly.
constexpr int kSeeds = 50;
// The middle of the 40 by 30 map OpenLevel allocates, which leaves a group floor on every side;
// change both together.
constexpr Byte kCentreX = 20;
constexpr Byte kCentreY = 15;
// The uniques the story places; RandUnique must never give them.
const std::set<Integer> kPlacedUniques = {15, 16, 17, 18, 19, 20, 21, 25, 29, 33, 35, 36, 37, 38, 43};

struct MonstersDataTest : ::testing::Test {
  test::TestGame tg;
  // Bound to tg, so it has to be declared after it.
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnItems(g));
    DrawAppearances(g);
    ASSERT_TRUE(LoadMonsterTables(g));
    // The text after << is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;
    g.world.FarLevelChance = 0;
  }

  // A fresh open level of floor with nobody on it.
  void OpenLevel() {
    // One fixture serves a whole loop, so the last round's monsters must go first. Slot 0 is
    // passed over, as real monsters are numbered from 1.
    for (std::size_t s = 1; s < g.combat.MonsterSlots.size(); ++s) g.combat.MonsterSlots[s].Destroy();
    g.world.Allocate(40, 30, 1);
    g.world.MonsterCount = 0;
    g.player.X = 2;
    g.player.Y = 2;
  }

  // A log not yet written reads as empty, so callers can take its length before a call and cut
  // that much off afterwards.
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }

  Monster& Slot(Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }

  // Where an item of kind k may be carried by a monster: its own worn slot
  // (the two hands taking either hand's things), or a carried slot.
  static bool FitsSlot(const ItemKind& k, int slot) {
    if (slot > kMonsterWornSlots) return true;
    // Either hand takes both hand slots' kinds: a kind with Slot 7 passes in slot 6.
    if (slot == 6 || slot == 7) return k.Slot == 6 || k.Slot == 7;
    if (slot == 14) return k.ItemClass == kClassAmmo || k.Slot == 14;
    return k.Slot == slot;
  }

  // A failed ASSERT here leaves only this helper, not the calling test; it keeps an out-of-range
  // kind from being looked up in the item table below.
  void ExpectSound(const Monster& m, const std::string& what) {
    EXPECT_GT(m.HP(), 0) << what;
    EXPECT_GT(m.MoveEC, 0) << what;
    for (int s = 1; s <= kMonsterItemSlots; ++s) {
      const ItemRecord it = m.GetSlotItem(s);
      if (it.Kind == 0) continue;
      ASSERT_GE(it.Kind, 1) << what;
      ASSERT_LE(it.Kind, kItemKindCount) << what;
      EXPECT_GE(it.Count, 1) << what << " slot " << s;
      EXPECT_TRUE(FitsSlot(g.items.Kind(it.Kind), s)) << what << ": item kind " << it.Kind << " in slot " << s;
    }
  }
};

TEST_F(MonstersDataTest, EveryKindIsMadeSoundlyWithFiftySeeds) {
  for (Integer kind = 1; kind <= kMonsterKindCount; ++kind) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
      OpenLevel();
      // No two rounds share a seed: kind 3 with seed 7 gives 3007, and seeds stop well short of
      // 1000.
      g.rng.Seed(static_cast<std::uint32_t>(kind * 1000 + seed));
      const std::string before = Log();
      const Integer m = PlaceMonster(g, kCentreX, kCentreY, kind, 0);
      const std::string what = "kind " + std::to_string(kind) + " seed " + std::to_string(seed);
      ASSERT_GE(m, 1) << what;
      EXPECT_EQ(Slot(m).Tip, kind) << what;
      ExpectSound(Slot(m), what);
      // Only text added since the copy is searched, so an earlier round's entry cannot fail this
      // one.
      EXPECT_EQ(Log().substr(before.size()).find("|r"), std::string::npos) << what << ": " << Log().substr(before.size());
      ASSERT_TRUE(tg.fe.Boxes().empty()) << what << ": " << tg.fe.Boxes().front().text;
    }
  }
}

TEST_F(MonstersDataTest, EveryGroupIsMadeSoundly) {
  for (Integer kind = 1; kind <= kMonsterKindCount; ++kind) {
    // Kinds of level 200 and up are placed by the story alone and lead no random groups.
    if (g.content.MonsterKinds.kinds[static_cast<std::size_t>(kind)].Level >= 200) continue;
    for (int seed = 1; seed <= 5; ++seed) {
      OpenLevel();
      g.rng.Seed(static_cast<std::uint32_t>(kind * 7919 + seed));
      const std::string before = Log();
      const Integer leader = GenMonsterGroup(g, kCentreX, kCentreY, kind, 0, 0);
      const std::string what = "group of kind " + std::to_string(kind) + " seed " + std::to_string(seed);
      ASSERT_GE(leader, 1) << what;
      // Followers can land in any slot, so all are scanned, not just the leader's.
      for (std::size_t s = 1; s < g.combat.MonsterSlots.size(); ++s)
        if (g.combat.MonsterSlots[s].Tip > 0) ExpectSound(g.combat.MonsterSlots[s], what + " slot " + std::to_string(s));
      EXPECT_EQ(Log().substr(before.size()).find("|r"), std::string::npos) << what;
      ASSERT_TRUE(tg.fe.Boxes().empty()) << what << ": " << tg.fe.Boxes().front().text;
    }
  }
}

TEST_F(MonstersDataTest, EveryUniqueIsMadeWithItsNames) {
  for (Integer u = 1; u <= kUniqueCount; ++u) {
    OpenLevel();
    g.rng.Seed(static_cast<std::uint32_t>(u));
    // Wiped each round, so uniques made earlier leave no mark on this one.
    g.core.UniqueStatus.fill(0);
    const Integer m = CreateUnique(g, kCentreX, kCentreY, u, 0);
    const std::string what = "unique " + std::to_string(u);
    ASSERT_GE(m, 1) << what;
    EXPECT_EQ(Slot(m).UnikTip, u) << what;
    ExpectSound(Slot(m), what);
    for (int form = 1; form <= 4; ++form) {
      // Trimmed first, so a name of nothing but padding counts as missing.
      const std::string name = text::Trim(Slot(m).Name(form, 0));
      EXPECT_FALSE(name.empty()) << what << " form " << form;
    }
    const std::string full = Slot(m).Name(1, 1);
    EXPECT_NE(full.find(text::Trim(Slot(m).Name(1, 0))), std::string::npos) << what << ": " << full;
    ASSERT_TRUE(tg.fe.Boxes().empty()) << what << ": " << tg.fe.Boxes().front().text;
  }
}

TEST_F(MonstersDataTest, RandomDrawsReachEveryLevelAndNeverAPlacedUnique) {
  for (Byte level = 1; level <= 6; ++level) {
    SCOPED_TRACE(testing::Message() << "monster level " << int(level));
    g.world.MonsterLevel = level;
    // Both lists belong to the level, so they are emptied whenever the monster level changes.
    g.world.LevelMonTypes.Reset();
    g.world.LevelMonWeights.Reset();
    std::set<Integer> kinds;
    for (int i = 0; i < 400; ++i) {
      const Integer k = RandMonsterKind(g, kLevelPool);
      ASSERT_GE(k, 1);
      // The range is asserted before k is used as an index on the next line.
      ASSERT_LE(k, kMonsterKindCount);
      EXPECT_LT(g.content.MonsterKinds.kinds[static_cast<std::size_t>(k)].Level, 200) << "scripted kind " << k;
      kinds.insert(k);
    }
    EXPECT_GE(kinds.size(), 5u);
    g.core.UniqueStatus.fill(0);
    std::set<Integer> uniques;
    for (int i = 0; i < 200; ++i) {
      const Integer u = RandUnique(g, level);
      ASSERT_GE(u, 1);
      EXPECT_EQ(kPlacedUniques.count(u), 0u) << "placed unique " << u;
      uniques.insert(u);
    }
    EXPECT_GE(uniques.size(), 3u);
  }
}

// A closed door stops every walker but those that work a latch: without
// them no monster would ever leave a room whose door has swung shut.
TEST_F(MonstersDataTest, HumanoidsWorkDoorLatches) {
  int openers = 0;
  for (Integer kind = 1; kind <= kMonsterKindCount; ++kind) {
    const MonsterKind& k = g.content.MonsterKinds.kinds[static_cast<std::size_t>(kind)];
    // Both bits are needed: TraitBits 256 gives 256 and fails, 259 gives 257 and passes.
    const bool opens = (k.TraitBits & 257) == 257;
    // Bit 1 is tested first, so ClassBits 3 must open doors. A kind with neither bit is not judged
    // but still counts among the openers.
    if ((k.ClassBits & 1) != 0) {
      EXPECT_TRUE(opens) << "kind " << kind;
    } else if ((k.ClassBits & 2) != 0) {
      EXPECT_FALSE(opens) << "kind " << kind;
    }
    openers += opens ? 1 : 0;
  }
  EXPECT_GE(openers, 30);
}

TEST_F(MonstersDataTest, EveryKindHasADescription) {
  for (Integer kind = 1; kind <= kMonsterKindCount; ++kind) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    ASSERT_TRUE(SeekSection(g, std::to_string(kind), "MonInfo.dat"));
    // This local shares its name with the text namespace; text::Trim below still resolves, because
    // lookup before :: ignores variables.
    std::string text;
    while (!SectionEnded(g)) text += ReadLine(g);
    CloseSection(g);
    EXPECT_FALSE(text::Trim(text).empty());
  }
}

}  // namespace
}  // namespace mv
