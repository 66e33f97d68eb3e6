// The devils, elementals, magic creatures, wasps and living plants of the
// shipped Monsters.dat: the facts the levels, traps and summoning spells
// rely on by kind number.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "combat/monster_kind.h"
#include "combat/monster_tables.h"
#include "content/archive.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Long kGroupClass = 0x1800;
constexpr Long kFlyer = 4;
constexpr Long kFireAura = 131072;
constexpr Long kDemon = 8;

struct MonstersMagicTest : ::testing::Test {
  test::TestGame tg;
  std::string file;

  void SetUp() override {
    ASSERT_TRUE(UnpackDataArchive(tg.g(), MORVOLT_DATA_ARCHIVE));
    std::ifstream in(tg.dir.path() / kMonstersFile, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(file.size(), 108 * kMonsterKindSize);
  }
  MonsterKind Kind(int k) const {
    return DecodeMonsterKind(std::string_view(file).substr(static_cast<std::size_t>(k - 1) * kMonsterKindSize, kMonsterKindSize));
  }
};

// The trap's door, the waking apple tree and the demon mage are made only by
// their scripts, on a side of their own: never drawn, never a link's target.
TEST_F(MonstersMagicTest, ScriptedKindsStandApart) {
  const struct { int kind; int fraction; } cases[] = {{18, 8}, {51, 9}, {107, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    const MonsterKind k = Kind(c.kind);
    EXPECT_GE(k.Level, 200);
    EXPECT_EQ(k.Frequency, 0);
    EXPECT_EQ(k.AltFractionChance, 0);
    EXPECT_EQ(k.DefaultFraction, c.fraction);
  }
  // The door is made with a count of 0: it must bring no group.
  EXPECT_EQ(Kind(18).TraitBits & kGroupClass, 0);
  // The demon mage mumbles as a man and leaves his hand and neck to his
  // story's staff and amulet.
  EXPECT_EQ(Kind(51).ClassBits & 3, 1);
  for (std::size_t a = 1; a <= kGearAlternatives; ++a) {
    EXPECT_EQ(Kind(51).Equipment[6][a].Chance, 0) << "slot 6";
    EXPECT_EQ(Kind(51).Equipment[2][a].Chance, 0) << "slot 2";
  }
}

// The devils' waves and summon group 4 are demons of the devils' side, the
// ones the banishing spell reaches.
TEST_F(MonstersMagicTest, DevilsAreDemonsOfTheirOwnSide) {
  for (const int k : {35, 55, 78, 79, 80, 93, 108}) {
    SCOPED_TRACE(testing::Message() << "kind " << k);
    EXPECT_EQ(Kind(k).DefaultFraction, 9);
    EXPECT_NE(Kind(k).ClassBits & kDemon, 0);
  }
}

// A summon group's later kinds are its stronger ones; the wasps fly in
// swarms, the fire spirits burn.
TEST_F(MonstersMagicTest, SummonGroupsRiseInStrength) {
  EXPECT_LT(Kind(38).Level, Kind(39).Level);
  EXPECT_LT(Kind(90).Level, Kind(91).Level);
  for (const int k : {38, 39}) {
    SCOPED_TRACE(testing::Message() << "kind " << k);
    EXPECT_EQ(Kind(k).DefaultFraction, 5);
    EXPECT_NE(Kind(k).TraitBits & kFlyer, 0);
    EXPECT_NE(Kind(k).TraitBits & kGroupClass, 0);
  }
  EXPECT_NE(Kind(91).TraitBits & kFireAura, 0);
  EXPECT_EQ(Kind(98).Frequency, 0);  // only the prayer calls him
  EXPECT_GT(Kind(108).Frequency, 0);
}

}  // namespace
}  // namespace mv
