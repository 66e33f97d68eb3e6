// What a wielded weapon, the launcher, the ammunition and the worn items
// give the player, with small kinds of the tests' own and skill values set
// by hand, so that every number can be worked out on paper.
#include <gtest/gtest.h>

#include <string>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/items.h"
#include "player/player.h"
#include "support/growth_fixture.h"

namespace mv {
namespace {

// Rows of the kind table that the fixture fills itself; they are not the numbers these items have
// in the game's content.
constexpr Integer kSword = 1, kAxe = 2, kMace = 3, kBow = 4, kArrows = 5, kArmour = 6, kShield = 7, kRing = 8,
                  kCrossbow = 9, kGreatSword = 10, kJavelin = 11;
constexpr Byte kIron = 1;
constexpr Byte kFire = 5;

// The constructor fills one material, eleven kinds and two skills with round numbers, so the
// expected values can be worked out by hand. Tests change single fields in the tables before they
// equip an item. Each test starts from a freshly built fixture, so such changes do not reach the
// next one.
struct EquipmentTest : ::testing::Test, test::GrowthWorld {
  EquipmentTest() {
    Material& iron = g.records.MaterialTable[kIron];
    // With factors of 1 the material drops out of the sums.
    iron.WeaponFactor = iron.ArmourFactor = iron.WeightFactor = 1.0f;
    // Returns a reference to the table row, so that the lines below can refine a kind after the
    // common fields are set. All of them start as right-hand weapons, and launchers and ammunition
    // then replace the slot.
    auto weapon = [&](Integer n, Byte skill, Byte grade, Integer dmin, Integer dmax) -> ItemKind& {
      ItemKind& k = Kind(n);
      k.ItemClass = kClassWeapon;
      k.Slot = 6;
      k.Skill = skill;
      k.WeightGrade = grade;
      k.DMin[0] = dmin;
      k.DMax[0] = dmax;
      k.DType[0] = kDamageSlashType;
      k.Speed = 1000;
      k.DefaultMaterial = kIron;
      return k;
    };
    ItemKind& sword = weapon(kSword, 4, 3, 4, 10);
    sword.StrengthFactor = 0.2f;
    // Both requirements are above the player's values on purpose: ST 40 is 5 short of 45 and DX 20
    // is 2 short of 22.
    sword.ReqAttr1 = 45;
    sword.ReqAttr2 = 22;
    sword.TechniqueValue = 10;
    weapon(kAxe, 5, 3, 5, 12).TechniqueValue = 9;
    weapon(kMace, 7, 3, 5, 12).TechniqueValue = 6;
    weapon(kGreatSword, 4, 5, 60, 100);
    // The launcher's damage numbers are not dealt as such. The minimum serves as a percentage on
    // the missiles, so this 50 means x 1.5 and the crossbow's 20 means x 1.2.
    ItemKind& bow = weapon(kBow, 9, 0, 50, 60);
    bow.Slot = kSlotLauncher;
    bow.Speed = 900;
    bow.HitEffect = 4;
    bow.HitChance = 100;
    bow.HitArg = 5;
    bow.HitH1 = 1;
    bow.HitH2 = 4;
    weapon(kCrossbow, 10, 0, 20, 30).Slot = kSlotLauncher;
    ItemKind& arrows = weapon(kArrows, 9, 0, 2, 6);
    arrows.ItemClass = kClassAmmo;
    arrows.Slot = 14;
    arrows.DType[0] = 2;
    arrows.HitEffect = 15;
    arrows.HitChance = 50;
    ItemKind& javelin = weapon(kJavelin, 12, 0, 60, 100);
    javelin.ItemClass = kClassAmmo;
    javelin.Slot = 14;
    ItemKind& armour = Kind(kArmour);
    armour.ItemClass = kClassArmour;
    armour.Slot = 3;
    armour.Res[1] = 7;
    armour.Res[kFire] = 10;
    armour.EvasionPenalty = 6;
    armour.DefaultMaterial = kIron;
    ItemKind& shield = Kind(kShield);
    shield.ItemClass = kClassArmour;
    shield.Slot = 6;
    shield.Skill = 13;
    shield.DefaultMaterial = kIron;
    ItemKind& ring = Kind(kRing);
    ring.ItemClass = kClassJewel;
    ring.Slot = 8;
    ring.DefaultMaterial = kIron;

    SetTotal(kAtrST, 40);
    SetTotal(kAtrDX, 20);
    SetSkill(4, 5.0f, 6, 10);  // sword
    SetSkill(2, 3.5f, 3, 1);   // medium weapons
    // Large values, so that a calculation reading this row by mistake would be far off in the
    // expected numbers.
    g.records.SkillTable[0].Derived1 = 50;  // never read: no skill has code 0
    g.records.SkillTable[0].Derived2 = 70;
  }

  static constexpr Byte kDamageSlashType = 1;
  ItemKind& Kind(Integer n) { return g.items.ItemKindTable[static_cast<std::size_t>(n)]; }
  // Writes straight into the table, and nothing already worn is recalculated. Call it before the
  // item is put on.
  void SetSkill(int s, Single level, Integer d1, Integer d2) {
    Skill& k = g.records.SkillTable[static_cast<std::size_t>(s)];
    k.Level = level;
    k.Derived1 = d1;
    k.Derived2 = d2;
  }
  // By default an uncursed item of which everything is known, so the shown and the true numbers
  // agree unless a test asks for something else.
  static ItemRecord Item(Integer kind, Byte blessing = 1, Byte known = 0xFF) {
    ItemRecord it;
    it.Kind = kind;
    it.Count = 1;
    it.Blessing = blessing;
    it.Material = kIron;
    it.Known = known;
    return it;
  }
  const WeaponSlot& Slot(Byte s) const { return p.Weapon.Slot(s); }
  // Component c of weapon slot s as the sheet shows it.
  std::array<Integer, 3> Shown(Byte s, Byte c) {
    // FakeDamage works on the current weapon slot, so the slot is switched for the call and then
    // put back. Without that, a mere look at the numbers would change which weapon the player
    // uses.
    const Byte cw = p.Weapon.CW;
    p.Weapon.CW = s;
    Integer lo = 0, hi = 0;
    Byte t = 0;
    p.FakeDamage(c, lo, hi, t);
    p.Weapon.CW = cw;
    return {lo, hi, t};
  }
  // The true numbers from the slot, to set against what Shown returns for the same component.
  std::array<Integer, 3> Dealt(Byte s, Byte c) const {
    return {Slot(s).DMin[c], Slot(s).DMax[c], Slot(s).DType[c]};
  }
  using Three = std::array<Integer, 3>;
};

// ---- Weapon slots ------------------------------------------------------------

TEST_F(EquipmentTest, ASwordInTheRightHandWithEveryPartWorkedOut) {
  // In the attack cost, 0.5 is how far the medium weapon level of 3.5 lies above 3, and each
  // missing point of ST adds 20: 0.9885 x 1100 is 1087.35, cut to 1087.
  ItemRecord sword = Item(kSword);
  sword.ValueB = 3;
  // A copy and not a reference, since it has to keep the state from before the sword is put on.
  const WeaponSlot left = Slot(1);
  p.SetEquip(6, sword);
  // Strength part Round(2 x 10 x 0.2 x 0.5) = 2; skill part E = (10 + 2) \ 7 + 1 = 2.
  // Minimum 4 + 2 + 2 + Round(10 x 0.005 x 40) = 10; maximum 10 + 2 + Round(2.9) + Round(10 / 4 x 2) = 20.
  EXPECT_EQ(Dealt(0, 0), (Three{10, 20, 1}));
  EXPECT_EQ(Shown(0, 0), (Three{10, 20, 1}));
  // Skills 3 + 6, the item's 3, less twice the dexterity shortfall of 2.
  EXPECT_EQ(Slot(0).ToHitAdd, 8);
  EXPECT_EQ(Slot(0).CritRate, 3 * 3 - 10);
  // (1 - 0.5 x 0.023) x (1000 + 20 x 5), the strength shortfall 5.
  EXPECT_EQ(Slot(0).AttackCost, 1087);
  EXPECT_EQ(Slot(1), left) << "the left hand is untouched";
}

TEST_F(EquipmentTest, TakingAWeaponOffLeavesUnarmedValues) {
  const struct {
    int slot;
    Byte ws;
    Integer type;
  } cases[] = {{6, 0, 3}, {7, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // The axe gets an effect of its own and the talent adds another, so entries 0 and 2 are
    // filled. The two ASSERT lines make sure of it, as otherwise the zeros after taking it off
    // would prove nothing.
    ItemKind& k = Kind(kAxe);
    k.HitEffect = 4;
    k.HitChance = 60;
    g.records.TalentTable[1].Learned = 1;
    p.SetEquip(c.slot, Item(kAxe));
    ASSERT_NE(Slot(c.ws).HEff[0], 0);
    ASSERT_NE(Slot(c.ws).HEff[2], 0);
    p.SetEquip(c.slot, ItemRecord{});
    // Round(40 / 20) .. Round(40 / 10), crush for the right hand only.
    EXPECT_EQ(Dealt(c.ws, 0), (Three{2, 4, c.type}));
    EXPECT_EQ(Shown(c.ws, 0), (Three{2, 4, c.type}));
    // An empty hand has its own attack cost of 700, not the 1000 of the axe and not 0.
    EXPECT_EQ(Slot(c.ws).AttackCost, 700);
    EXPECT_EQ(Slot(c.ws).HEff, (std::array<Byte, 3>{0, 0, 0}));
    EXPECT_EQ(Slot(c.ws).ToHitAdd, 0);
    EXPECT_EQ(Slot(c.ws).CritRate, 0);
  }
}

TEST_F(EquipmentTest, AWeaponOfWeightGradeZeroHasNoWeightClassPart) {
  // The counterpart of the fully worked sword. Without a weight class the hit bonus loses its 3
  // and keeps the sword skill's 6, less twice the DX shortfall of 2. A level of 0 lies 3 below the
  // neutral 3, so the cost rises by 3 x 0.023 instead of falling.
  Kind(kSword).WeightGrade = 0;
  p.SetEquip(6, Item(kSword));
  // E = 12 \ 7 = 1 alone: no part of skill 0 (which reads 50 and 70 here).
  EXPECT_EQ(Dealt(0, 0), (Three{9, 19, 1}));
  EXPECT_EQ(Slot(0).ToHitAdd, 6 - 4);
  // The weight-class level counts as 0: (1 + 3 x 0.023) x 1100.
  EXPECT_EQ(Slot(0).AttackCost, 1176);
}

// Above a limit only two thirds of the excess count, and minimum and maximum have limits of their
// own. For the heavy weapon the minimum of 60 is 8 over 52: Int(5.3) is 5, which gives 57. The
// weight grade picks the limits, so the same great sword deals less as a medium weapon.
TEST_F(EquipmentTest, MainDamageSoftCapsByTheItem) {
  SetTotal(kAtrST, 30);  // no strength part
  SetSkill(4, 0, 0, 0);
  SetSkill(2, 0, 0, 0);
  const struct {
    const char* what;
    int slot;
    Integer kind;
    Byte grade;
    Byte ws;
    Three dealt;
  } cases[] = {
      {"heavy", 6, kGreatSword, 5, 0, {57, 93, 1}},   // 52 + Int(8 x 0.667), 80 + Int(20 x 0.667)
      {"medium", 6, kGreatSword, 3, 0, {51, 85, 1}},  // 35 + Int(25 x 0.667), 56 + Int(44 x 0.667)
      {"thrown", 14, kJavelin, 0, 2, {53, 88, 1}},    // 40 + Int(20 x 0.667), 65 + Int(35 x 0.667)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Changed before SetEquip, because the slot's numbers are worked out while the item is put on.
    Kind(c.kind).WeightGrade = c.grade;
    p.SetEquip(c.slot, Item(c.kind));
    EXPECT_EQ(Dealt(c.ws, 0), c.dealt);
    EXPECT_EQ(Shown(c.ws, 0), c.dealt);
    p.SetEquip(c.slot, ItemRecord{});
  }
}

TEST_F(EquipmentTest, AnUnidentifiedWeaponShowsNoExtraComponentsWhileDealingThem) {
  ItemKind& k = Kind(kSword);
  k.DType[1] = kFire;
  k.DMin[1] = 3;
  k.DMax[1] = 8;
  const struct {
    Byte blessing, known;
    Three dealt, shown;
  } cases[] = {
      // Int(3 x 1.1) .. Int(8 x 1.1); shown Int(3 x 95 / 85) .. Int(8 x 95 / 85).
      {1, 0xFF, {3, 8, kFire}, {3, 8, kFire}},
      {1, kKnowMaterial, {3, 8, kFire}, {0, 0, 0}},
      // Blessed: 1.1 x 1.1; its blessing unknown, the shown bounds stay unblessed.
      {2, kKnowKind, {3, 9, kFire}, {3, 8, kFire}},
      {2, 0xFF, {3, 9, kFire}, {3, 9, kFire}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "blessing " << int(c.blessing) << " known " << int(c.known));
    // With only the material known the extra component is dealt but shown as nothing at all, so
    // the sheet does not give away that the sword burns.
    p.SetEquip(6, Item(kSword, c.blessing, c.known));
    EXPECT_EQ(Dealt(0, 1), c.dealt);
    EXPECT_EQ(Shown(0, 1), c.shown);
    p.SetEquip(6, ItemRecord{});
    EXPECT_EQ(Dealt(0, 1), (Three{0, 0, 0})) << "taken off, no component is left";
    EXPECT_EQ(Shown(0, 1), (Three{0, 0, 0}));
  }
}

// The numbers fit skill / 200 for the right hand and 0.25 less for the left, each kept within 0
// and 1: 150 gives 0.75 and 0.5, 250 would give 1.25 and 1.0, and 30 would give 0.15 and -0.1.
TEST_F(EquipmentTest, TwoWeaponsShareTheMultipliersUntilEitherComesOff) {
  const struct {
    Integer twoWeapons;  // Derived1 of skill 17
    Single right, left;
  } cases[] = {{150, 0.75f, 0.5f}, {250, 1.0f, 1.0f}, {0, 0.0f, 0.0f}, {30, 0.15f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twoWeapons);
    g.records.SkillTable[17].Derived1 = c.twoWeapons;
    p.SetEquip(6, Item(kSword));
    // The sword alone keeps the full multiplier even with a two-weapon skill of 0. The reduction
    // comes only with the second weapon.
    EXPECT_FLOAT_EQ(Slot(0).DmgMod, 1.0f) << "one weapon";
    p.SetEquip(7, Item(kAxe));
    // The axe's skill (5) is untrained: 0.8 - 0.02 x 0.
    for (Byte hand : {Byte{0}, Byte{1}}) EXPECT_FLOAT_EQ(Slot(hand).SpeedMod, 0.8f);
    EXPECT_FLOAT_EQ(Slot(0).DmgMod, c.right);
    EXPECT_FLOAT_EQ(Slot(1).DmgMod, c.left) << "never below 0";
    // The right hand is emptied first. Both hands are back at 1 from then on, although the axe is
    // still held, and taking off the axe as well must not change them again.
    for (int off : {6, 7}) {
      p.SetEquip(off, ItemRecord{});
      for (Byte hand : {Byte{0}, Byte{1}}) {
        EXPECT_FLOAT_EQ(Slot(hand).SpeedMod, 1.0f);
        EXPECT_FLOAT_EQ(Slot(hand).DmgMod, 1.0f);
      }
    }
  }
  // A skilled pair: the sword's level 5 gives 0.8 - 0.02 x 3.
  p.SetEquip(7, Item(kAxe));
  // The weapon put on last sets the speed multiplier of both hands. In the loop that was the
  // untrained axe, which gave 0.8 although the sword was already held; here it is the sword, so
  // even the axe's hand gets 0.74.
  p.SetEquip(6, Item(kSword));
  EXPECT_FLOAT_EQ(Slot(1).SpeedMod, 0.74f);
}

TEST_F(EquipmentTest, TheLauncherBonusMultipliesTheMissilesWhicheverComesFirst) {
  // Both orders have to end in the same numbers: a launcher must raise missiles already in place,
  // and missiles must pick up a launcher already held.
  for (bool bowFirst : {true, false}) {
    SCOPED_TRACE(bowFirst ? "bow first" : "arrows first");
    if (bowFirst) p.SetEquip(13, Item(kBow));
    p.SetEquip(14, Item(kArrows));
    if (!bowFirst) p.SetEquip(13, Item(kBow));
    // 2 x 1.5 .. 6 x 1.5.
    EXPECT_EQ(Dealt(2, 0), (Three{3, 9, 2}));
    EXPECT_EQ(Shown(2, 0), (Three{3, 9, 2}));
    // Another launcher: the missiles follow its 20.
    p.SetEquip(13, Item(kCrossbow));
    // The crossbow replaces the bow directly, without an empty slot in between. 2 x 1.2 and 6 x
    // 1.2 are cut to 2 and 7; with the bow's bonus still in them, the 3 and 9 would have become 3
    // and 10.
    EXPECT_EQ(Dealt(2, 0), (Three{2, 7, 2}));
    p.SetEquip(13, ItemRecord{});
    // Without a launcher the arrows are back at their own 2 to 6, which shows that the bonus is
    // worked out from the kind and leaves no rounding behind.
    EXPECT_EQ(Dealt(2, 0), (Three{2, 6, 2}));
    p.SetEquip(14, ItemRecord{});
  }
}

// The slots are worked out again when an attribute changes. The launcher bonus must then be
// neither lost, which would give 2 to 6, nor applied twice, which would start at 4.
TEST_F(EquipmentTest, AStrengthOrDexterityChangeKeepsTheLauncherBonus) {
  p.SetEquip(13, Item(kBow));
  p.SetEquip(14, Item(kArrows));
  for (int id : {kAtrST, kAtrDX}) {
    SCOPED_TRACE(id);
    p.Atr(id, kAtrBase, 5);
    EXPECT_EQ(Dealt(2, 0), (Three{3, 9, 2}));
    p.Atr(id, kAtrBase, -5);
    EXPECT_EQ(Dealt(2, 0), (Three{3, 9, 2}));
  }
}

TEST_F(EquipmentTest, TheLaunchersOnHitEntryOutlastsTheMissiles) {
  p.SetEquip(13, Item(kBow));
  p.SetEquip(14, Item(kArrows));
  // Entry 0 belongs to the missile itself and entry 1 to the launcher, so neither overwrites the
  // other.
  EXPECT_EQ(Slot(2).HEff, (std::array<Byte, 3>{15, 4, 0}));
  // A weapon-skill crossing takes the missiles off and on again.
  p.ChSkill(9, 1.0f);
  EXPECT_EQ(Slot(2).HEff, (std::array<Byte, 3>{15, 4, 0}));
  // The last missile spent.
  p.SetEquip(14, ItemRecord{});
  const WeaponSlot& s = Slot(2);
  // Only the arrows' entry is cleared. The bow's stays in entry 1 and does not move up, so putting
  // on new arrows finds entry 0 free for their own effect.
  EXPECT_EQ(s.HEff, (std::array<Byte, 3>{0, 4, 0}));
  EXPECT_EQ(s.HCh[1], 100);  // Int(20 x 0.05 x 100)
  EXPECT_EQ(s.HArg[1], 5);
  EXPECT_EQ(s.H1[1], 1);
  EXPECT_EQ(s.H2[1], 4);
}

TEST_F(EquipmentTest, OnHitEntriesOfTheItemItsAffixesAndTheTalents) {
  // Prefix 1 brings effect 11 (the item has none, so it becomes the item's
  // own); suffix 1 brings 12, another one, into entry 1.
  Affix prefix, suffix;
  prefix.Level = suffix.Level = 1;
  prefix.HitEffect = 11;
  prefix.HitChance = 20;
  suffix.HitEffect = 12;
  suffix.HitChance = 30;
  suffix.HitArg = 2;
  g.records.affixBytes.clear();
  // The whole affix table is built anew from 400 records in a row. Suffixes follow 200 prefixes,
  // so record 201 is suffix 1, and the others are empty.
  for (int n = 1; n <= 400; ++n) g.records.affixBytes += EncodeAffix(n == 1 ? prefix : n == 201 ? suffix : Affix{});
  g.records.TalentTable[1].Learned = 1;
  g.records.TalentTable[3].Learned = 1;
  // Entry 0 is the item's own effect, taken from an affix when the kind has none, entry 1 holds a
  // further one and entry 2 the talent's. The numbers of entry 2 come from the kind's
  // TechniqueValue, 9 for the axe and 6 for the mace. The sword leaves it empty, although both
  // talents are learned.
  const struct {
    Integer kind;
    Byte prefix, suffix;
    std::array<Byte, 3> heff, hch;
    Integer pow2, h1, h2;
  } cases[] = {
      {kAxe, 1, 1, {11, 12, 1}, {20, 30, 30}, 0, 4, 9},       // Cleave: 9 \ 2 .. 9
      // The suffix's effect is the mace's own once the mace has none.
      {kMace, 0, 1, {12, 0, 19}, {30, 0, 28}, 10 + 6, 1, 4},  // Knock: 40 \ 4 + 6
      {kSword, 1, 0, {11, 0, 0}, {20, 0, 0}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ItemRecord it = Item(c.kind);
    it.Prefix = c.prefix;
    it.Suffix = c.suffix;
    p.SetEquip(6, it);
    const WeaponSlot& s = Slot(0);
    EXPECT_EQ(s.HEff, c.heff);
    EXPECT_EQ(s.HCh, c.hch);
    EXPECT_EQ(s.HPow[2], c.pow2);
    EXPECT_EQ(s.H1[2], c.h1);
    EXPECT_EQ(s.H2[2], c.h2);
    p.SetEquip(6, ItemRecord{});
  }
}

TEST_F(EquipmentTest, EquippingLeavesTheCurrentSlotAsFound) {
  for (Byte cw : {Byte{0}, Byte{1}, Byte{3}}) {
    SCOPED_TRACE(int(cw));
    for (int slot : {6, 13, 14, 3, 8}) {
      const Integer kind = slot == 6 ? kSword : slot == 13 ? kBow : slot == 14 ? kArrows : slot == 3 ? kArmour : kRing;
      // Set again for each item, so that one slot which fails to restore it does not make the
      // following ones fail too.
      p.Weapon.CW = cw;
      p.SetEquip(slot, Item(kind));
      EXPECT_EQ(p.Weapon.CW, cw);
      p.SetEquip(slot, ItemRecord{});
      EXPECT_EQ(p.Weapon.CW, cw);
    }
  }
}

// ---- Worn items ----------------------------------------------------------------

TEST_F(EquipmentTest, BlessingScalesTheResistancesButNotTheArmour) {
  // Blessed gives 10 x 1.2 and cursed 10 x 0.8, and an inverting kind swaps the two. Resistance 1
  // stays at 7 in all the rows, as it is the armour value and is not scaled.
  const struct {
    const char* what;
    Byte blessing;
    bool inverted;
    Integer fire;
  } cases[] = {
      {"blessed", 2, false, 12},
      {"uncursed", 1, false, 10},
      {"cursed", 0, false, 8},
      {"cursed, of a kind that inverts the blessing", 0, true, 12},
      {"blessed, inverted", 2, true, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Kind(kArmour).Flags = c.inverted ? kKindInvertedBlessing : 0;
    p.SetEquip(3, Item(kArmour, c.blessing));
    EXPECT_EQ(p.Res(kFire), c.fire);
    EXPECT_EQ(p.Res(1), 7);
    p.SetEquip(3, ItemRecord{});
    EXPECT_EQ(p.Res(kFire), 0);
  }
}

TEST_F(EquipmentTest, UnknownItemsKeepTheirPartsHiddenFromTheSheet) {
  SetTotal(kAtrAG, 22);
  Kind(kArmour).AtrBonus[kAtrAG] = 5;
  // Blessed, but with nothing known about it, so all that it gives has to be missing from the
  // sheet while it still works in play.
  ItemRecord it = Item(kArmour, 2, 0);
  it.ValueC = 9;
  p.SetEquip(3, it);
  // The mode makes the same getters return what the player knows instead of the true values. It
  // has to be off again before the true values are read below.
  g.core.FakeStatsMode = 1;
  EXPECT_EQ(p.Res(kFire), 0) << "unidentified: no known part";
  EXPECT_EQ(p.Atr(kAtrAG, kAtrTotal), 22);
  const Integer fakeEvasion = p.Evasion();
  g.core.FakeStatsMode = 0;
  EXPECT_EQ(p.Res(kFire), 12);
  EXPECT_EQ(p.Atr(kAtrAG, kAtrTotal), 22 + 6);  // Int(1.2 x 5)
  // Compared only by order: the armour's ValueC and the six points of AG both go into the true
  // evasion, and neither goes into the known one.
  EXPECT_GT(p.Evasion(), fakeEvasion);
}

// The kind's penalty of 6 is multiplied by APMod: 6 x 0.9 is 5.4 and becomes 5. A factor of 0
// still leaves 1 point, so no training makes this armour free of a penalty.
TEST_F(EquipmentTest, ArmourPenaltyScaledByTheArmourSkill) {
  const struct {
    Single apmod;
    Integer points;
  } cases[] = {{0.5f, 3}, {1.0f, 6}, {1.5f, 9}, {0.9f, 5}, {0.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apmod);
    p.APMod = c.apmod;
    p.SetEquip(3, Item(kArmour));
    EXPECT_EQ(p.ArmorPenalty(), c.points);
    p.SetEquip(3, ItemRecord{});
    // The penalty has to come back to exactly 0, as what stays behind would add up with each
    // change of armour.
    EXPECT_EQ(p.ArmorPenalty(), 0);
  }
}

// The shield's value rounds a Single product, which may land on a whole odd
// number whose half goes to the even neighbour; the known value halves a
// Single sum in double.
TEST_F(EquipmentTest, ShieldValuesRoundTheirSingleProducts) {
  // The value is half of (1 + material factor) x ValueC. The true and the known value can differ
  // by one for a fully known shield, because they round at different points: for 1.9 x 10 one sees
  // 9.5 exactly and goes to the even 10, the other sees a little less and goes to 9.
  const struct {
    Single armourFactor;
    Integer valueC;
    Integer shield, known;
  } cases[] = {
      {0.9f, 10, 10, 9},   // 1.9 x 10 is 19 in single precision: 9.5 gives 10
      {1.3f, 10, 12, 11},  // 23 in single precision: 11.5 gives 12
      {0.8f, 15, 14, 13},
      {0.8f, 5, 4, 4},     // the known value: 0.9 x 5 just under 4.5
      {1.0f, 10, 10, 10},
  };
  // A second material row, so that the iron used by the other kinds keeps its factors of 1.
  constexpr Byte kTestMaterial = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.armourFactor << " x " << c.valueC);
    Material& m = g.records.MaterialTable[kTestMaterial];
    m.WeaponFactor = m.WeightFactor = 1.0f;
    m.ArmourFactor = c.armourFactor;
    // The material has to be known as well, so that the known value is worked out with its factor.
    ItemRecord shield = Item(kShield, 1, kKnowKind | kKnowMaterial);
    shield.Material = kTestMaterial;
    shield.ValueC = c.valueC;
    p.SetEquip(7, shield);
    EXPECT_EQ(p.ShieldEV, c.shield);
    EXPECT_EQ(p.FakeSHEV, c.known);
    p.SetEquip(7, ItemRecord{});
  }
}

TEST_F(EquipmentTest, TakingAShieldOffClearsBothShieldValues) {
  ItemRecord shield = Item(kShield, 1, kKnowKind);
  shield.ValueC = 10;
  p.SetEquip(6, shield);
  p.SetEquip(7, shield);
  // With a shield in each hand the value is still 10 and not 20, so two shields do not add up.
  EXPECT_EQ(p.ShieldEV, 10);  // Round(2 x 10 x 0.5)
  EXPECT_EQ(p.FakeSHEV, 10);
  p.SetEquip(7, ItemRecord{});
  EXPECT_EQ(p.ShieldEV, 0) << "even with a shield still in the right hand";
  EXPECT_EQ(p.FakeSHEV, 0);
  EXPECT_EQ(p.Weapon.Slot(0).DMin, (std::array<Integer, 4>{})) << "a shield sets up no weapon slot";
}

// A worn item such as the ring gives its bonus to both hands and the missiles, while a weapon
// gives its own only to the slot it is held in.
TEST_F(EquipmentTest, SlayingBonusesOnEveryHandOrOnTheWeaponsOwnSlot) {
  ItemKind& ring = Kind(kRing);
  // BonusMod has 31 entries, so using 45 as an index would reach beyond the array. The good entry
  // after it must still be applied.
  ring.SpecCode[1] = 45;  // no such creature class: skipped without a bug line
  ring.SpecValue[1] = 1.0f;
  ring.SpecCode[2] = 4;
  ring.SpecValue[2] = 0.5f;
  ring.SpecAdd[2] = 2;
  ItemKind& sword = Kind(kSword);
  sword.SpecCode[1] = 3;
  sword.SpecValue[1] = 0.25f;
  // Blessed, so its bonuses are scaled by 1.2, while the sword's 0.25 below stays as it is.
  p.SetEquip(8, Item(kRing, 2));
  p.SetEquip(6, Item(kSword));
  for (Byte s : {Byte{0}, Byte{1}, Byte{2}}) {
    SCOPED_TRACE(int(s));
    EXPECT_FLOAT_EQ(Slot(s).BonusMod[4], 0.6f);  // Round(0.5 x 1.2, 2)
    EXPECT_EQ(Slot(s).BonusVal[4], 2);           // Int(1.2 x 2)
    EXPECT_FLOAT_EQ(Slot(s).BonusMod[3], s == 0 ? 0.25f : 0.0f);
  }
  const auto log = Log();
  for (const std::string& line : log) EXPECT_EQ(line.find("BUG"), std::string::npos) << line;
  p.SetEquip(8, ItemRecord{});
  p.SetEquip(6, ItemRecord{});
  // Compared with an empty array without any tolerance, so the bonuses must cancel to exactly 0
  // and not merely come close.
  for (Byte s : {Byte{0}, Byte{1}, Byte{2}}) EXPECT_EQ(Slot(s).BonusMod, (std::array<Single, 31>{}));
}

TEST_F(EquipmentTest, ParryNeedsTheTalentAndASwordInTheRightHand) {
  g.records.TalentTable[4].Learned = 1;
  EXPECT_FALSE(p.CanParry(10));
  p.SetEquip(7, Item(kSword));
  EXPECT_FALSE(p.CanParry(10)) << "a sword in the left hand only";
  p.SetEquip(7, ItemRecord{});
  p.SetEquip(6, Item(kSword));
  // (20 + 40) x 0.000425 x 10 / TH: 0.255 for TH 1 (and for 0, counted as 1),
  // below 0.12 for TH 100.
  const struct {
    Integer th;
    Single draw;
    bool parried;
  } cases[] = {{1, 0.25f, true}, {1, 0.26f, false}, {0, 0.25f, true}, {-5, 0.26f, false},
               {100, 0.119f, true}, {100, 0.121f, false}};
  // Each chance is enclosed by a draw just below and one just above it: for TH 1, 0.25 still
  // parries and 0.26 no longer does. A TH of 0 or less has to count as 1, as it would otherwise
  // divide by zero or turn the sign of the chance.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "TH " << c.th << " draw " << c.draw);
    g.rng.Script({c.draw});
    EXPECT_EQ(p.CanParry(c.th), c.parried);
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
  g.records.TalentTable[4].Learned = 0;
  // 0.0 would win any contest with a chance above 0, so the refusal can only come from the missing
  // talent.
  g.rng.Script({0.0f});
  EXPECT_FALSE(p.CanParry(1));
  EXPECT_FALSE(g.rng.ScriptEmpty()) << "no draw without the talent";
}

}  // namespace
}  // namespace mv
