// Effective item statistics: material scaling, combined affix multipliers and
// the modifiers an affix adds.
#include "core/item_stats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "content/records.h"
#include "core/game.h"
#include "support/test_game.h"

namespace mv {
namespace {

constexpr int kKind = 1;
constexpr int kMat = 1;

struct StatsTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  ItemKind& Kind() { return g.items.ItemKindTable[kKind]; }
  Material& Mat() { return g.records.MaterialTable[kMat]; }

  // Affixes.dat with the given prefix 1 and suffix 1 (record 201).
  void SetAffixes(const Affix& prefix, const Affix& suffix) {
    std::string file;
    for (int n = 1; n <= 2 * kAffixListLength; ++n) {
      const Affix* a = n == 1 ? &prefix : n == kAffixListLength + 1 ? &suffix : nullptr;
      file += a != nullptr ? EncodeAffix(*a) : std::string(kAffixRecordSize, '\0');
    }
    g.records.affixBytes = file;
  }

  ItemRecord Item(Byte prefix = 0, Byte suffix = 0) {
    ItemRecord it;
    it.Kind = kKind;
    it.Count = 1;
    it.Material = kMat;
    it.Prefix = prefix;
    it.Suffix = suffix;
    return it;
  }
};

Affix DamageAffix(Single mult, Integer add) {
  Affix a;
  a.Level = 1;
  a.Weight = 1;
  a.DamageMult = mult;
  a.DamageAdd = add;
  return a;
}

TEST_F(StatsTest, WeaponDamageByMaterialAndAffixes) {
  struct Case {
    const char* what;
    Byte itemClass;
    Byte slot;
    Long flags;
    Integer dmin, dmax;
    Single weaponFactor;
    Byte minChange;
    Single prefixMult, suffixMult;
    Integer prefixAdd;
    Integer useAffixes;
    Integer wantMin, wantMax;
  };
  const Case cases[] = {
      {"factor 1.0 ignores MinChange", 0, 6, 0, 2, 6, 1.0f, 5, 1, 1, 0, 1, 2, 6},
      {"factor 1.2, MinChange 1", 0, 6, 0, 2, 6, 1.2f, 1, 1, 1, 0, 1, 5, 11},
      {"missile scales like a weapon", 9, 14, 0, 2, 6, 1.2f, 1, 1, 1, 0, 1, 5, 11},
      {"factor 0.9, MinChange 2; never below 1", 0, 6, 0, 2, 6, 0.9f, 2, 1, 1, 0, 1, 1, 4},
      {"launcher: only the bonus minimum moves", 0, 13, 0, 10, 20, 1.2f, 1, 1, 1, 0, 1, 14, 20},
      {"artefact keeps its damage", 0, 6, 0x20000, 2, 6, 1.2f, 1, 1, 1, 0, 1, 2, 6},
      // Affixes scale the kind's own damage 2..6, not the material's 5..11:
      // 0.4 x 32 x 0.5 = 6.4 and 0.4 x 46 x 0.5 = 9.2, each plus the add 2.
      {"affixes add their excess over 1", 0, 6, 0, 2, 6, 1.2f, 1, 1.2f, 1.2f, 2, 1, 5 + 6 + 2, 11 + 9 + 2},
      {"artefact still takes its affixes", 0, 6, 0x20000, 2, 6, 1.2f, 1, 1.2f, 1.2f, 2, 1, 2 + 6 + 2, 6 + 9 + 2},
      {"UseAffixes 0", 0, 6, 0, 2, 6, 1.0f, 0, 1.2f, 1.2f, 2, 0, 2, 6},
      {"a negative result becomes 1", 0, 6, 0, 2, 6, 1.0f, 0, 0.5f, 1.0f, -30, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kind() = ItemKind{};
    Kind().ItemClass = c.itemClass;
    Kind().Slot = c.slot;
    Kind().Flags = c.flags;
    Kind().DMin[0] = c.dmin;
    Kind().DMax[0] = c.dmax;
    Mat() = Material{};
    Mat().WeaponFactor = c.weaponFactor;
    Mat().MinChange = c.minChange;
    Affix p = DamageAffix(c.prefixMult, c.prefixAdd);
    SetAffixes(p, DamageAffix(c.suffixMult, 0));
    const ItemKind k = EffectiveStats(g, Item(1, 1), 1, c.useAffixes);
    EXPECT_EQ(k.DMin[0], c.wantMin);
    EXPECT_EQ(k.DMax[0], c.wantMax);
    // The affix buffers hold what was read.
    EXPECT_EQ(g.records.PrefixAffix.DamageMult, c.prefixMult);
  }
}

TEST_F(StatsTest, ArmourAndResistancesByMaterial) {
  struct Case {
    const char* what;
    Byte itemClass;
    Byte slot;
    Long flags;
    std::array<Integer, 11> want;  // Res 1..10
  };
  // Material: ArmourFactor 1.2, MinChange 1, modifiers 1 slash, 2 fire, 6 cold, 3 acid.
  const Case cases[] = {
      // 10 + 1 + Max(|Round(0.2 x 10)|, 1); resistances at full share.
      {"body armour", 1, 3, 0, {0, 13, 12, 12, 0, 2, 6, 0, 3, 0, 0}},
      // Three quarters, halves to even: 1.5 -> 2, 4.5 -> 4, 2.25 -> 2.
      {"helmet", 1, 1, 0, {0, 13, 12, 12, 0, 2, 4, 0, 2, 0, 0}},
      {"boots take a third", 1, 12, 0, {0, 13, 12, 12, 0, 1, 2, 0, 1, 0, 0}},
      {"no resistances from the material", 1, 3, 0x2000, {0, 13, 12, 12, 0, 0, 0, 0, 0, 0, 0}},
      {"ring gets nothing", 3, 8, 0, {0, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0}},
      {"belt on jewellery: a third, no armour", 3, 4, 0, {0, 10, 10, 10, 0, 1, 2, 0, 1, 0, 0}},
      {"artefact keeps everything", 1, 3, 0x20000, {0, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kind() = ItemKind{};
    Kind().ItemClass = c.itemClass;
    Kind().Slot = c.slot;
    Kind().Flags = c.flags;
    Kind().Res[1] = Kind().Res[2] = Kind().Res[3] = 10;
    Mat() = Material{};
    Mat().ArmourFactor = 1.2f;
    Mat().MinChange = 1;
    Mat().DamageMod[1] = 1;
    Mat().DamageMod[5] = 2;
    Mat().DamageMod[6] = 6;
    Mat().DamageMod[8] = 3;
    const ItemKind k = EffectiveStats(g, Item(), 1, 1);
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(k.Res[t], c.want[t]) << "type " << t;
    // UseMaterial 0 leaves the kind as it is.
    EXPECT_EQ(EffectiveStats(g, Item(), 0, 1).Res, Kind().Res);
  }
}

TEST_F(StatsTest, ArmourMultipliersAddUp) {
  Kind().ItemClass = 1;
  Kind().Slot = 3;
  Kind().Res[1] = 20;
  Affix a;
  a.Level = 1;
  a.ArmourMult = 1.2f;
  SetAffixes(a, a);
  // 1.4 x 20, not 1.44 x 20 = 28.8.
  EXPECT_EQ(EffectiveStats(g, Item(1, 1), 0, 1).Res[1], 28);
  EXPECT_EQ(EffectiveStats(g, Item(1, 0), 0, 1).Res[1], 24);
}

TEST_F(StatsTest, MissingOrZeroAffixRecordIsNeutral) {
  Kind().ItemClass = 1;
  Kind().Slot = 3;
  Kind().DMin[0] = 4;
  Kind().DMax[0] = 9;
  Kind().Res[1] = 20;
  const ItemKind plain = EffectiveStats(g, Item(), 0, 1);
  // Record 1 all zeros, and prefix 150 and suffix 7 past the end of a short file.
  g.records.affixBytes = std::string(kAffixRecordSize, '\0');
  for (const ItemRecord& it : {Item(1, 0), Item(150, 7)}) {
    SCOPED_TRACE(int{it.Prefix});
    const ItemKind k = EffectiveStats(g, it, 0, 1);
    EXPECT_EQ(k.Res, plain.Res);
    EXPECT_EQ(k.DMin, plain.DMin);
    EXPECT_EQ(k.DMax, plain.DMax);
    EXPECT_EQ(g.records.PrefixAffix, EmptyAffix);
  }
}

// Material numbers no loader passes (put into the table by hand here) still
// give held values, never the garbage of an unchecked conversion: a factor of
// 1e30 holds damage or armour at the end of the Integer range, a NaN factor
// changes nothing.
TEST_F(StatsTest, HugeOrNaNMaterialFactorsGiveHeldValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Byte itemClass, slot;
    float weaponFactor, armourFactor;
    Integer wantMin, wantMax, wantArmour;
  };
  const Case cases[] = {
      {"weapon factor 1e30", 0, 6, 1e30f, 1, 32767, 32767, 20},
      {"launcher factor 1e30", 0, 13, 1e30f, 1, 32767, 9, 20},
      {"launcher factor -1e30", 0, 13, -1e30f, 1, 1, 9, 20},
      {"weapon factor NaN", 0, 6, nan, 1, 4, 9, 20},
      {"launcher factor NaN", 0, 13, nan, 1, 4, 9, 20},
      {"armour factor 1e30", 1, 3, 1, 1e30f, 4, 9, 32767},
      {"armour factor NaN", 1, 3, 1, nan, 4, 9, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kind() = ItemKind{};
    Kind().ItemClass = c.itemClass;
    Kind().Slot = c.slot;
    Kind().DMin[0] = 4;
    Kind().DMax[0] = 9;
    Kind().Res[1] = 20;
    Mat() = Material{};
    Mat().WeaponFactor = c.weaponFactor;
    Mat().ArmourFactor = c.armourFactor;
    const ItemKind k = EffectiveStats(g, Item(), 1, 1);
    EXPECT_EQ(k.DMin[0], c.wantMin);
    EXPECT_EQ(k.DMax[0], c.wantMax);
    EXPECT_EQ(k.Res[1], c.wantArmour);
  }
}

// The damaged Affixes.dat of tests/fixtures/records: prefixes 2 and 3 have
// armour and damage multipliers of 1e30 and count as no affix; prefix 4 has
// sound ones of 1.5.
TEST_F(StatsTest, DamagedAffixRecordsChangeNothing) {
  std::ifstream in(std::string(MORVOLT_FIXTURES) + "/records/affixes_damaged.dat", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_TRUE(g.folder.WriteAtomic("Affixes.dat", bytes.str()));
  ASSERT_TRUE(OpenAffixes(g));
  Kind().ItemClass = 1;
  Kind().Slot = 3;
  Kind().DMin[0] = 4;
  Kind().DMax[0] = 9;
  Kind().Res[1] = 20;
  for (Byte prefix : {2, 3}) {
    SCOPED_TRACE(int{prefix});
    const ItemKind k = EffectiveStats(g, Item(prefix, 0), 0, 1);
    EXPECT_EQ(k.Res[1], 20);
    EXPECT_EQ(k.DMin[0], 4);
    EXPECT_EQ(k.DMax[0], 9);
  }
  const ItemKind sound = EffectiveStats(g, Item(4, 0), 0, 1);
  EXPECT_EQ(sound.Res[1], 30);
  EXPECT_EQ(sound.DMin[0], 4 + 8);  // Round(0.5 x 34 x 0.5) = Round(8.5), halves to even
  EXPECT_EQ(sound.DMax[0], 9 + 12);  // Round(0.5 x 49 x 0.5) = Round(12.25)
}

TEST(AddAffixStats, ModifiersSpecialsExtraDamageAndHitEffect) {
  ItemKind k;
  k.Res[5] = 3;
  k.Flags = 0x10;
  k.SpecCode[1] = 7;  // a real entry of another code
  k.SpecValue[1] = 0.5f;
  k.DType[1] = 5;  // fire component present
  k.HitEffect = 3;
  k.HitChance = 150;
  k.HitPow = 2;

  Affix a;
  a.ResMod[5] = 4;
  a.SpecialResMod[2] = 6;
  a.AtrMod[0] = 1;
  a.HPBonus = 10;
  a.ManaBonus = 5;
  a.LuckBonus = -1;
  a.AddFlags[1] = 0x10;  // already there
  a.AddFlags[2] = 0x200;
  a.SpecCode[1] = 9;
  a.SpecValue[1] = 0.25f;
  a.SpecAdd[1] = 2;
  a.SpecCode[2] = 9;  // the same code: into the same entry
  a.SpecAdd[2] = 3;
  a.ExtraDType = 6;  // cold: the first free component after fire
  a.ExtraDMin = 1;
  a.ExtraDMax = 4;
  a.HitEffect = 3;
  a.HitChance = 80;  // 150 + 80 is capped at 200
  a.HitPow = 5;
  AddAffixStats(k, a);

  EXPECT_EQ(k.Res[5], 7);
  EXPECT_EQ(k.ResSpc[2], 6);
  EXPECT_EQ(k.AtrBonus[0], 1);
  EXPECT_EQ(k.HPBonus, 10);
  EXPECT_EQ(k.ManaBonus, 5);
  EXPECT_EQ(k.LuckBonus, -1);
  EXPECT_EQ(k.Flags, 0x210);
  EXPECT_EQ(k.SpecCode[1], 7);
  EXPECT_EQ(k.SpecCode[2], 9);
  EXPECT_FLOAT_EQ(k.SpecValue[2], 0.25f);
  EXPECT_EQ(k.SpecAdd[2], 5);
  EXPECT_EQ(k.SpecAdd[3], 0);
  EXPECT_EQ(k.DType[1], 5);
  EXPECT_EQ(k.DType[2], 6);
  EXPECT_EQ(k.DMin[2], 1);
  EXPECT_EQ(k.DMax[2], 4);
  EXPECT_EQ(k.HitChance, 200);
  EXPECT_EQ(k.HitPow, 7);

  // A second cold affix adds into the cold component; another hit effect is ignored.
  Affix b;
  b.ExtraDType = 6;
  b.ExtraDMax = 2;
  b.HitEffect = 4;
  b.HitChance = 10;
  b.HitPow = 9;
  AddAffixStats(k, b);
  EXPECT_EQ(k.DMax[2], 6);
  EXPECT_EQ(k.DType[3], 0);
  EXPECT_EQ(k.HitEffect, 3);
  EXPECT_EQ(k.HitChance, 200);
  EXPECT_EQ(k.HitPow, 7);
}

}  // namespace
}  // namespace mv
