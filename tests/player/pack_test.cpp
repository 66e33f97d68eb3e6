// What the player carries: the pack's weight with the piece rounded first,
// coins turned into money, arrows joining the worn ones, and the weight the
// equipment slots move.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "core/items.h"
#include "player/player.h"
#include "player_support.h"

namespace mv {
namespace {

constexpr Integer kArrow = 10;   // ammunition, 3 a piece
constexpr Integer kSword = 11;   // a weapon, 40
constexpr Integer kMail = 12;    // armour, 150
constexpr Integer kBow = 13;     // a launcher, 25
constexpr Byte kIron = 1;        // weight factor 1.0
constexpr Byte kHeavy = 2;       // weight factor 1.5

// Sets up a small item table with easy weights. The carrying limit of 100000 is far above the 225
// that the heaviest test reaches, so it plays no part in the results.
struct PackTest : ::testing::Test, test::PlayerGame {
  PackTest() {
    auto kind = [&](Integer k, Byte cls, Integer weight, const char* name) {
      ItemKind& K = g.items.ItemKindTable[k];
      K.ItemClass = cls;
      K.Weight = weight;
      K.Identified = 1;
      K.Name1 = K.UnidName1 = K.Name5 = K.UnidName5 = K.Name2 = K.UnidName2 = name;
      K.Flags = 4 | 8;
      K.DefaultMaterial = kIron;
    };
    kind(kMoneyKind, 2, 1, "монета");
    kind(kArrow, kClassAmmo, 3, "стрела");
    kind(kSword, kClassWeapon, 40, "меч");
    kind(kMail, kClassArmour, 150, "кольчуга");
    kind(kBow, kClassWeapon, 25, "лук");
    g.records.MaterialTable[kIron].WeightFactor = 1.0f;
    g.records.MaterialTable[kHeavy].WeightFactor = 1.5f;
    p.Pack.SetCapacity(20);
    p.MaxWeight = 100000;
  }
  // Blessing and Known are the same for every item made here, so two items of one kind differ only
  // in count and material. That lets the tests decide by material alone whether arrows stack.
  static ItemRecord Item(Integer kind, Long count, Byte material = kIron) {
    ItemRecord it;
    it.Kind = kind;
    it.Count = count;
    it.Material = material;
    it.Blessing = 1;
    it.Known = 0xFF;
    return it;
  }
  // A FIP of 0 counts as an empty pack, and CalcItems is called only with a nonzero one.
  Integer PackItems() const { return p.Pack.FIP == 0 ? 0 : p.Pack.CalcItems(p.Pack.FIP); }
};

// A coin has a weight of 1 in the table, so 35 coins left in the pack would show as 35 here.
TEST_F(PackTest, PickedUpCoinsBecomeMoneyAndWeighNothing) {
  p.Pack.AddItem(g, Item(kMoneyKind, 35), kMainPile);
  EXPECT_EQ(p.Money(), 35);
  EXPECT_EQ(Caption(g.ui.MoneyText), "35$");
  EXPECT_EQ(p.Weight(), 0);
  EXPECT_EQ(PackItems(), 0);
}

TEST_F(PackTest, ArrowsThatStackWithTheWornOnesGoIntoTheAmmunitionSlot) {
  p.SetEquip(kEquipAmmo, Item(kArrow, 20));
  EXPECT_EQ(p.Weight(), 60);
  p.Pack.AddItem(g, Item(kArrow, 10), kMainPile);
  EXPECT_EQ(p.GetEquip(kEquipAmmo).Count, 30);
  EXPECT_EQ(PackItems(), 0);
  // 30 arrows at 3 each. Counting the ten new ones in both the pack and the slot would give 120.
  EXPECT_EQ(p.Weight(), 90);  // carried once
}

TEST_F(PackTest, ArrowsThatDoNotStackStayInThePack) {
  p.SetEquip(kEquipAmmo, Item(kArrow, 20));
  ItemRecord other = Item(kArrow, 10, kHeavy);  // 3 x 1.5 = 4.5: the piece weighs 4
  const Integer slot = p.Pack.AddItem(g, other, kMainPile);
  ASSERT_NE(slot, 0);
  EXPECT_EQ(p.GetEquip(kEquipAmmo).Count, 20);
  EXPECT_EQ(p.Pack.Slot(slot).Count, 10);
  // Ten pieces at the rounded 4 make 40; rounding the whole stack instead would start from 45.
  EXPECT_EQ(p.Weight(), 60 + 40);
  // Dropping part of a stack takes only that part's weight.
  p.Pack.Remove(g, slot, 4);
  EXPECT_EQ(p.Pack.Slot(slot).Count, 6);
  EXPECT_EQ(p.Weight(), 60 + 24);
  // A count of -1 takes the whole remaining stack, not a single piece.
  p.Pack.Remove(g, slot, -1);
  EXPECT_EQ(p.Weight(), 60);
  EXPECT_EQ(PackItems(), 0);
}

// Picking up arrows does not equip them: the ammunition slot stays empty, and the second lot joins
// the first in its pack slot.
TEST_F(PackTest, WithoutWornAmmunitionArrowsArePackedAndJoinEachOther) {
  const Integer slot = p.Pack.AddItem(g, Item(kArrow, 10), kMainPile);
  p.Pack.AddItem(g, Item(kArrow, 5), kMainPile);
  EXPECT_EQ(p.Pack.Slot(slot).Count, 15);
  EXPECT_EQ(p.Weight(), 45);
  EXPECT_EQ(p.GetEquip(kEquipAmmo).Kind, 0);
}

TEST_F(PackTest, EquipmentSlotsMoveTheirItemsWeight) {
  p.SetEquip(3, Item(kMail, 1));
  EXPECT_EQ(p.Weight(), 150);
  // The old item's weight has to come off when the slot is overwritten, or the total would be 375.
  p.SetEquip(3, Item(kMail, 1, kHeavy));  // replaced: 150 off, 225 on
  EXPECT_EQ(p.Weight(), 225);
  EXPECT_EQ(p.GetEquip(3).Material, kHeavy);
  p.SetEquip(3, ItemRecord{});
  EXPECT_EQ(p.Weight(), 0);
  EXPECT_EQ(p.GetEquip(3).Kind, 0);
}

// A refused slot stores nothing, adds no weight and leaves a line in the log. Reading such a slot
// must also give an empty record. The log is taken after both calls, so the line may come from
// either.
TEST_F(PackTest, SlotsOutsideTheEquipmentAreRefused) {
  for (int slot : {0, 16, -1}) {
    SCOPED_TRACE(slot);
    p.SetEquip(slot, Item(kSword, 1));
    EXPECT_EQ(p.GetEquip(slot).Kind, 0);
    EXPECT_EQ(p.Weight(), 0);
    EXPECT_NE(TakeLog().find("BUG DETECTED"), std::string::npos);
  }
}

TEST_F(PackTest, TwoWeaponsNeedWeaponsInBothHandsAndShootingALauncher) {
  EXPECT_FALSE(p.TwoWeapons());
  EXPECT_FALSE(p.CanShoot());
  p.SetEquip(kEquipRightHand, Item(kSword, 1));
  EXPECT_FALSE(p.TwoWeapons());
  // A filled left hand is not enough, since the item's class has to be a weapon too.
  p.SetEquip(kEquipLeftHand, Item(kMail, 1));  // not a weapon
  EXPECT_FALSE(p.TwoWeapons());
  p.SetEquip(kEquipLeftHand, Item(kSword, 1));
  EXPECT_TRUE(p.TwoWeapons());
  p.SetEquip(kEquipLauncher, Item(kBow, 1));
  // No ammunition is worn at this point, so CanShoot does not depend on having arrows ready.
  EXPECT_TRUE(p.CanShoot());
}

}  // namespace
}  // namespace mv
