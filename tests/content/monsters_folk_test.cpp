// The folk of the built bestiary: the villagers, townsfolk, goblins, brigands
// and brutes keep the facts the story relies on, and every one of them comes
// out of creation alive and dressed in what fits.
#include <gtest/gtest.h>

#include <string>

#include "combat/monster.h"
#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/items.h"
#include "platform/text.h"
#include "support/own_content.h"
#include "support/test_game.h"

namespace mv {
namespace {

struct FolkTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnItems(g));
    // The kinds alone: the uniques' file is another family's work.
    const auto bytes = g.folder.ReadAll(kMonstersFile);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), kMonsterKindSize * kMonsterKindCount);
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.assign(1, MonsterKind{});
    for (std::size_t k = 0; k < static_cast<std::size_t>(kMonsterKindCount); ++k) {
      kinds.push_back(DecodeMonsterKind(std::string_view(*bytes).substr(k * kMonsterKindSize, kMonsterKindSize)));
      ASSERT_EQ(MonsterKindProblem(kinds.back()), "") << "kind " << k + 1;
    }
    ASSERT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;
    g.world.Allocate(20, 20, 21);
  }
  const MonsterKind& Kind(Integer k) const { return g.content.MonsterKinds[k]; }
};

constexpr Integer kFolk[] = {1, 2, 8, 9, 10, 13, 17, 21, 22, 24, 25, 26, 27, 28,
                             32, 33, 34, 41, 42, 43, 44, 45, 46, 47, 48, 63, 75};

// Who the village, the town and the camp expect to find: the kind's level
// (200: placed by the story only), side and conversation.
TEST_F(FolkTest, TheStoryFolkKeepTheirSidesAndTheirWords) {
  struct Case {
    Integer kind;
    bool scripted;
    Byte fraction;
    const char* talk;
  };
  const Case cases[] = {
      {1, false, 5, "NoAns"},       {2, false, 5, "NoAns"},        {22, false, 5, "NoAns"},
      {34, false, 5, "NoAns"},      {8, false, 6, "Chukcha"},      {9, false, 6, "Chukcha"},
      {21, false, 6, "Chukcha"},    {24, false, 6, "Chukcha"},     {41, false, 6, "Gobagoba"},
      {27, true, 2, "Muzhik"},      {63, true, 2, "NoAns"},        {32, true, 2, "Ohotnik"},
      {33, true, 2, "Lekar"},       {42, true, 2, "Shopkeeper"},   {43, true, 2, "Starosta"},
      {44, true, 2, "Fermer"},      {45, true, 2, "Dedok"},        {46, true, 2, "Priest"},
      {47, true, 2, "Wayfarer"},    {48, true, 2, "Balbes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    const MonsterKind& k = Kind(c.kind);
    EXPECT_EQ(k.DefaultFraction, c.fraction);
    EXPECT_EQ(text::Trim(k.TalkHandler), c.talk);
    EXPECT_EQ(k.AltFractionChance, 0);
    if (c.scripted) {
      EXPECT_GE(k.Level, 200);
      EXPECT_EQ(k.Frequency, 0);
    } else {
      EXPECT_LE(k.Level, 8);
      EXPECT_GT(k.Frequency, 0);
    }
  }
  // The names the elder calls the speakers by.
  EXPECT_EQ(Kind(42).Names[0], "торговец");
  EXPECT_EQ(Kind(33).Names[0], "лекарь");
  EXPECT_EQ(Kind(32).Names[0], "охотник");
  EXPECT_EQ(Kind(44).Names[0], "фермер");
  // The camp's goblins: 8 leads groups with archers among them.
  EXPECT_EQ(Kind(8).AltKind, 9);
  EXPECT_NE(Kind(8).TraitBits & 0x1800, 0);
}

// Riders have a picture to sit on their wolf with.
TEST_F(FolkTest, EveryRiderHasARidingPicture) {
  for (const Integer k : kFolk) {
    SCOPED_TRACE("kind " + std::to_string(k));
    if (Kind(k).MountKind == 0) continue;
    EXPECT_EQ(Kind(k).MountKind, 14);
    EXPECT_GT(Kind(k).OverlayImage, 0);
    EXPECT_EQ(Kind(k).OverlayImage % 2, 0);
  }
  for (const Integer k : {17, 24, 41}) EXPECT_NE(Kind(k).MountKind, 0) << k;
}

// Fifty of each kind: alive, a weapon in the hand, a shield in the other,
// armour where it is worn, and ammunition that its launcher (or the hand)
// can fire whenever the kind shoots.
TEST_F(FolkTest, EveryKindIsMadeAliveAndDressedInWhatFits) {
  for (const Integer k : kFolk) {
    bool shoots = false;
    for (int a = 1; a <= 8 && Kind(k).Attacks[static_cast<std::size_t>(a)].Weight > 0; ++a) {
      const MonsterAttack& at = Kind(k).Attacks[static_cast<std::size_t>(a)];
      shoots = shoots || (at.Tipe == 2 && at.SubTipe == 0);
    }
    for (int seed = 1; seed <= 50; ++seed) {
      SCOPED_TRACE("kind " + std::to_string(k) + " seed " + std::to_string(seed));
      g.rng.Seed(seed);
      Monster& m = g.combat.MonsterSlots[1];
      m.Destroy();
      ASSERT_TRUE(m.Create(k, 5, 5));
      ASSERT_GT(m.HP(), 0);
      for (int s = 1; s <= 15; ++s) {
        if (s == 14) continue;  // the ammunition, below
        const ItemRecord it = m.GetSlotItem(s);
        if (it.Kind == 0) continue;
        const ItemKind& ik = g.items.Kind(it.Kind);
        SCOPED_TRACE("slot " + std::to_string(s) + " item " + std::to_string(it.Kind));
        if (s == 6) {
          EXPECT_EQ(ik.ItemClass, 0);
          EXPECT_TRUE(ik.Slot == 6 || ik.Slot == 7);
        } else if (s == 7) {
          EXPECT_EQ(ik.ItemClass, 1);  // a shield, never a second weapon
          EXPECT_EQ(ik.Slot, 6);
          EXPECT_NE(g.items.Kind(m.GetSlotItem(6).Kind).Slot, 7);  // not beside a two-handed one
        } else if (s == 9) {
          EXPECT_EQ(ik.Slot, 8);
        } else {
          EXPECT_EQ(ik.Slot, s);
        }
        EXPECT_EQ(it.Count, 1);  // worn things come one at a time
      }
      const ItemRecord ammo = m.GetSlotItem(14);
      if (ammo.Kind > 0) {
        EXPECT_EQ(g.items.Kind(ammo.Kind).Slot, 14);
      }
      if (shoots) {
        ASSERT_GT(ammo.Kind, 0);
        EXPECT_GE(ammo.Count, 1);
        EXPECT_TRUE(AmmoMatch(g, ammo.Kind, m.GetSlotItem(13).Kind));
      }
    }
  }
}

}  // namespace
}  // namespace mv
