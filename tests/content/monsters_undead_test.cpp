// The undead, the tomb's and the necromancer's creatures and the catacomb
// vermin, out of the archive the build packed: the facts the tomb, the maze,
// the catacombs and the uniques rely on, and every one of these kinds made
// many times with sound hit points and gear that fits where it is worn.
#include <gtest/gtest.h>

#include <string>

#include "combat/monster.h"
#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/items.h"
#include "support/own_content.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Long kGroupClass = 0x1800;

struct UndeadDataTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnItems(g));
    // The kinds alone, checked as the loader checks them: the uniques' file
    // is not needed here.
    const auto bytes = g.folder.ReadAll(kMonstersFile);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), kMonsterKindSize * kMonsterKindCount);
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.assign(kMonsterKindCount + 1, MonsterKind{});
    for (int k = 1; k <= kMonsterKindCount; ++k) {
      kinds[static_cast<std::size_t>(k)] =
          DecodeMonsterKind(std::string_view(*bytes).substr((k - 1) * kMonsterKindSize, kMonsterKindSize));
      ASSERT_EQ(MonsterKindProblem(kinds[static_cast<std::size_t>(k)]), "") << "kind " << k;
    }
    ASSERT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;
    g.world.Allocate(20, 20, 21);
    g.world.FarLevelChance = 0.32;
  }
  const MonsterKind& Kind(Integer k) const { return g.content.MonsterKinds.kinds[static_cast<std::size_t>(k)]; }
};

struct Fact {
  Integer kind;
  Byte level;  // 200: a scripted kind, drawn never
  Byte fraction;
  Long classBits;
  bool group;
  Integer alt, follower;
};

// Levels, sides and links as the placings and the uniques use them.
constexpr Fact kFacts[] = {
    {6, 2, 5, 2, true, 0, 0},    {11, 1, 5, 2, true, 22, 0},  {12, 3, 5, 2, false, 0, 0},
    {15, 3, 6, 4, true, 85, 0},  {23, 3, 5, 2, false, 0, 0},  {49, 4, 6, 4, false, 0, 0},
    {50, 200, 8, 1, false, 0, 0}, {52, 5, 6, 5, false, 0, 0}, {53, 4, 6, 4, false, 0, 0},
    {59, 3, 6, 5, true, 0, 0},   {61, 2, 5, 2, true, 0, 0},   {62, 5, 6, 4, false, 0, 0},
    {70, 4, 6, 5, false, 0, 0},  {72, 4, 6, 4, false, 0, 0},  {76, 5, 7, 0, false, 0, 0},
    {77, 2, 5, 2, false, 0, 0},  {81, 200, 10, 1, false, 0, 0}, {85, 4, 6, 5, false, 0, 0},
    {87, 7, 6, 5, false, 0, 0},  {88, 8, 6, 5, false, 0, 0},  {96, 4, 6, 1, true, 0, 59},
    {97, 5, 6, 0, false, 0, 0},  {99, 3, 6, 0, false, 0, 0},  {101, 5, 6, 5, true, 0, 0},
    {103, 6, 5, 2, false, 0, 0}, {105, 6, 6, 5, false, 0, 0},
};

TEST_F(UndeadDataTest, KindsKeepTheirLevelsSidesAndLinks) {
  for (const Fact& f : kFacts) {
    SCOPED_TRACE(testing::Message() << "kind " << f.kind);
    const MonsterKind& k = Kind(f.kind);
    EXPECT_EQ(k.Level, f.level);
    EXPECT_EQ(k.DefaultFraction, f.fraction);
    EXPECT_EQ(k.ClassBits, f.classBits);
    EXPECT_EQ((k.TraitBits & kGroupClass) != 0, f.group);
    EXPECT_EQ(k.AltKind, f.alt);
    EXPECT_EQ(k.FollowerKind, f.follower);
    EXPECT_EQ(k.AltFractionChance, 0);
    if (f.level >= 200) {
      EXPECT_EQ(k.Frequency, 0);
    } else {
      EXPECT_GT(k.Frequency, 0);
      EXPECT_GT(k.XPValue, 0);
      EXPECT_LT(k.XPValue, 10000);
    }
  }
}

// Where an item may be worn: the hand takes any weapon, the other hand a
// shield, ammunition goes with its launcher or is thrown, the rest by slot.
bool Fits(const Game& g, const Monster& m, int slot, const ItemRecord& it) {
  const ItemKind& k = g.items.Kind(it.Kind);
  if (slot >= 16) return true;
  if (it.Count != 1 && slot != 14) return false;
  switch (slot) {
    case 6:
      return k.ItemClass == 0 && (k.Slot == 6 || k.Slot == 7);
    case 7:
      return k.ItemClass == 1 && k.Skill == 13 && g.items.Kind(m.GetSlotItem(6).Kind).Slot != 7;
    case 14: {
      const Integer launcher = m.GetSlotItem(13).Kind;
      return k.Slot == 14 && (launcher > 0 ? AmmoMatch(g, it.Kind, launcher) : k.Skill == 12);
    }
    default:
      return k.Slot == slot;
  }
}

TEST_F(UndeadDataTest, EveryKindIsMadeWithHitPointsAndFittingGear) {
  for (const Fact& f : kFacts) {
    for (int seed = 1; seed <= 50; ++seed) {
      SCOPED_TRACE(testing::Message() << "kind " << f.kind << " seed " << seed);
      g.rng.Seed(static_cast<unsigned>(seed));
      Monster& m = g.combat.MonsterSlots[1];
      ASSERT_TRUE(m.Create(f.kind, 5, 5));
      EXPECT_GT(m.HP(), 0);
      EXPECT_GT(m.MoveEC, 0);
      for (int s = 1; s <= 20; ++s) {
        const ItemRecord it = m.GetSlotItem(s);
        if (it.Kind > 0) {
          EXPECT_TRUE(Fits(g, m, s, it)) << "slot " << s << " kind " << it.Kind;
        }
      }
      if (f.kind == 85) {
        EXPECT_EQ(m.GetSlotItem(13).Kind, 96);
        EXPECT_GT(m.GetSlotItem(14).Count, 0);  // the archer always has arrows
      }
      m.Destroy();
    }
  }
  EXPECT_TRUE(tg.fe.Boxes().empty());
}

}  // namespace
}  // namespace mv
