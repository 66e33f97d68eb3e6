// The beasts of the game's own Monsters.dat, read from the archive the build
// packed: the numbers the level builders, the summons and the story rely on,
// and what taming and the riders need of them.
#include <gtest/gtest.h>

#include <string>

#include "combat/monster_kind.h"
#include "combat/monster_tables.h"
#include "content/archive.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr Long kHumanoid = 1;
constexpr Long kAnimal = 2;
constexpr Long kFlyer = 4;
constexpr Long kGroupClass = 0x1800;
constexpr Long kStench = 65536;

struct BeastsTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  MonsterKindTable table;

  void SetUp() override {
    ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE)) << MORVOLT_DATA_ARCHIVE;
    const auto bytes = g.folder.ReadAll(kMonstersFile);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), kMonsterKindSize * kMonsterKindCount);
    for (int k = 1; k <= kMonsterKindCount; ++k) {
      table.kinds.push_back(DecodeMonsterKind(std::string_view(*bytes).substr(static_cast<std::size_t>(k - 1) * kMonsterKindSize, kMonsterKindSize)));
    }
  }
  const MonsterKind& K(int n) const { return table[n]; }
};

// Who each beast is: the pools and placed lists pick them by number, the
// summons by group, the village checks by fraction (4 the wild, 5 the
// vermin), and packs come only from the group class.
TEST_F(BeastsTest, EachKindIsWhoTheLevelsAndSpellsExpect) {
  struct Row {
    int kind;
    const char* name;
    int level;
    int fraction;
    Long classBits;
    Long group;
  };
  const Row rows[] = {
      {3, "ворона", 1, 4, kAnimal, 0x800},         {4, "филин", 2, 4, kAnimal, 0},
      {5, "скорпион", 2, 5, kAnimal, 0},           {7, "ястреб", 2, 4, kAnimal, 0},
      {14, "волк", 2, 4, kAnimal, 0x1000},         {16, "гарпия", 4, 4, 0, 0},
      {19, "гадюка", 2, 5, kAnimal, 0},            {20, "удав", 3, 5, kAnimal, 0},
      {29, "йети", 5, 4, kAnimal, 0},              {30, "снежный волк", 5, 4, kAnimal, 0x1000},
      {31, "пещерный медведь", 6, 4, kAnimal, 0},  {36, "лягушка", 1, 4, kAnimal, 0},
      {37, "росомаха", 3, 4, kAnimal, 0},          {40, "крокодил", 4, 4, kAnimal, 0},
      {56, "орёл", 4, 4, kAnimal, 0},              {57, "оборотень", 5, 4, kHumanoid | kAnimal, 0},
      {60, "медведь", 4, 4, kAnimal, 0},           {68, "стервятник", 3, 4, kAnimal, 0x800},
      {69, "варан", 2, 4, kAnimal, 0},             {71, "шакал", 2, 4, kAnimal, 0x1000},
      {73, "рысь", 3, 4, kAnimal, 0},              {82, "гигантская пиявка", 2, 5, kAnimal, 0},
      {83, "дикий кабан", 3, 4, kAnimal, 0},       {84, "снежный барс", 6, 4, kAnimal, 0},
      {86, "кикимора", 3, 4, kHumanoid, 0},        {94, "леший", 6, 4, kHumanoid, 0},
      {95, "виверна", 6, 4, kAnimal, 0},           {100, "гидра", 7, 4, kAnimal, 0},
      {106, "скунс", 2, 4, kAnimal, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    const MonsterKind& k = K(r.kind);
    EXPECT_EQ(text::TrimRight(k.Names[0]), r.name);
    EXPECT_EQ(k.Level, r.level);
    EXPECT_GT(k.Frequency, 0) << "a beast of no pool must still be drawn by level";
    EXPECT_EQ(k.DefaultFraction, r.fraction);
    EXPECT_EQ(k.AltFractionChance, 0);
    EXPECT_EQ(k.ClassBits, r.classBits);
    EXPECT_EQ(k.TraitBits & kGroupClass, r.group);
    // Taming asks an animal for some will and a level.
    if (k.ClassBits & kAnimal) {
      EXPECT_GE(k.Atr[2], 1);
    }
    // The sheet's beasts' range, masked pictures on even tiles.
    EXPECT_GE(k.Image, 400);
    EXPECT_LE(k.Image, 478);
    EXPECT_EQ(k.Image % 2, 0);
  }
}

// The summons of groups 0 and 2 call these kinds: birds that fly and a wolf
// that can be ridden, named "верхом на волке".
TEST_F(BeastsTest, SummonedBirdsFlyAndTheWolfCarriesRiders) {
  for (int bird : {3, 7, 56}) {
    SCOPED_TRACE(bird);
    EXPECT_TRUE(K(bird).TraitBits & kFlyer);
  }
  EXPECT_EQ(text::TrimRight(K(14).Names[4]), "волке");
  EXPECT_EQ(K(14).MountKind, 0);
}

// The skunk is the one creature its own stench spares; the frog answers.
TEST_F(BeastsTest, TheSkunkStinksAndTheFrogTalks) {
  EXPECT_TRUE(K(106).TraitBits & kStench);
  EXPECT_EQ(text::TrimRight(K(36).TalkHandler), "Kvaa");
  EXPECT_EQ(K(36).TraitBits & kGroupClass, 0);
}

}  // namespace
}  // namespace mv
