#include "core/items.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "content/item_kinds.h"
#include "content/records.h"
#include "platform/binio.h"
#include "support/test_game.h"

namespace mv {
namespace {

// Kinds of the tests.
enum : Integer {
  kSword = 1,   // masculine
  kMace = 2,    // feminine
  kSpear = 3,   // neuter
  kPants = 4,   // plural noun
  kWand = 5,
  kBook = 6,
  kPotion = 7,
  kHidden = 8,  // default material not named, unknown material not hinted
  kArrow = 9,
  kDart = 10,
  kBolt = 11,
  kRelic = 12,  // artefact
};

// Materials: 1 железный (metal), 2 золотой (metal), 3 a Postname material,
// 4 a one-letter word, then a metal ladder of levels for the material roll.
enum : Byte { kIron = 1, kGold = 2, kMithril = 3, kTiny = 4, kFur = 5 };

StringTable ItemStrings() {
  StringTable st;
  const char* kinds[] = {"глюканутый", "металлический", "каменный", "деревянный",
                         "тканый",     "кожаный",       "меховой",  "костяной"};
  for (int i = 0; i < 8; ++i) st.Set(170 + i, kinds[i]);
  st.Set(501, "огненный");
  st.Set(502, "искрящийся");
  st.Set(503, "х");   // shorter than every cut
  st.Set(504, "ся");
  st.Set(701, "силы");
  return st;
}

ItemKind Kind(Byte cls, Byte gender, const char* one, const char* five, const char* two, Long price = 1000) {
  ItemKind k;
  k.ItemClass = cls;
  k.NounGender = gender;
  k.Name1 = one;
  k.Name5 = five;
  k.Name2 = two;
  k.UnidName1 = std::string("странный ") + one;
  k.UnidName5 = std::string("странных ") + five;
  k.UnidName2 = std::string("странных ") + two;
  k.Price = price;
  k.DefaultMaterial = kIron;
  return k;
}

struct ItemsTest : ::testing::Test {
  test::TestGame t{ItemStrings()};
  Game& g = t.g();

  void SetUp() override {
    auto& kt = g.items.ItemKindTable;
    kt[kSword] = Kind(kClassWeapon, 0, "меч", "мечей", "меча");
    kt[kMace] = Kind(kClassWeapon, 1, "булава", "булав", "булавы");
    kt[kSpear] = Kind(kClassWeapon, 2, "копьё", "копий", "копья");
    kt[kPants] = Kind(kClassArmour, 3, "штаны", "штанов", "штанов");
    kt[kWand] = Kind(kClassWand, 0, "жезл", "жезлов", "жезла");
    kt[kWand].Flags = kKindCharged | kKindHideDefaultMaterial;
    kt[kWand].ChargeMin = 3;
    kt[kWand].ChargeMax = 9;
    kt[kBook] = Kind(kClassBook, 1, "книга", "книг", "книги");
    kt[kPotion] = Kind(kClassPotion, 2, "зелье", "зелий", "зелья");
    kt[kHidden] = Kind(kClassMisc, 0, "ключ", "ключей", "ключа");
    kt[kHidden].Flags = kKindHideDefaultMaterial | kKindNoMaterialHint;
    kt[kArrow] = Kind(kClassAmmo, 1, "стрела", "стрел", "стрелы");
    kt[kArrow].Skill = kLauncherBow;
    kt[kDart] = Kind(kClassAmmo, 0, "дротик", "дротиков", "дротика");
    kt[kDart].Skill = kLauncherThrown;
    kt[kBolt] = Kind(kClassAmmo, 0, "болт", "болтов", "болта");
    kt[kBolt].Skill = kLauncherBow;
    kt[kRelic] = Kind(kClassMisc, 0, "череп", "черепов", "черепа");
    kt[kRelic].Flags = kKindArtefact;
    kt[kWaterKind] = Kind(kClassPotion, 1, "не то", "не то", "не то");

    auto& mt = g.records.MaterialTable;
    mt[kIron].Word = "железный";
    mt[kIron].Kind = 1;
    mt[kIron].PriceFactor = 1.5f;
    mt[kGold].Word = "золотой";
    mt[kGold].Kind = 1;
    mt[kMithril].Word = "из мифрила";
    mt[kMithril].Kind = 1;
    mt[kMithril].Flags = kMatPostname;
    mt[kTiny].Word = "й";
    mt[kTiny].Kind = 2;
    mt[kFur].Word = "меховой";
    mt[kFur].Kind = 6;
  }

  ItemRecord Item(Integer kind, Long count, Byte material, Byte known) {
    ItemRecord it;
    it.Kind = kind;
    it.Count = count;
    it.Material = material;
    it.Known = known;
    it.Blessing = kUncursed;
    return it;
  }
};

constexpr Byte kKM = kKnowKind | kKnowMaterial;

TEST_F(ItemsTest, TitleAgreesInGenderCountMaterialAffixesAndBlessing) {
  struct Case {
    Integer kind;
    Long count;
    Byte material, known, prefix, suffix, blessing;
    const char* expected;
  } cases[] = {
      // Known material, masculine: the word itself for one, the cut word
      // with the count's ending for more.
      {kSword, 1, kIron, kKM, 0, 0, 1, "железный меч"},
      {kSword, 3, kIron, kKM, 0, 0, 1, "3 железных меча"},
      {kSword, 21, kIron, kKM, 0, 0, 1, "21 железный меч"},
      {kSword, 11, kIron, kKM, 0, 0, 1, "11 железных мечей"},
      {kSword, 12, kIron, kKM, 0, 0, 1, "12 железных мечей"},
      {kSword, 14, kIron, kKM, 0, 0, 1, "14 железных мечей"},
      {kSword, 5, kIron, kKM, 0, 0, 1, "5 железных мечей"},
      {kSword, 10, kIron, kKM, 0, 0, 1, "10 железных мечей"},
      // Counts ending in 11..19 agree as 11..19 do.
      {kSword, 111, kIron, kKM, 0, 0, 1, "111 железных мечей"},
      {kSword, 212, kIron, kKM, 0, 0, 1, "212 железных мечей"},
      {kSword, 101, kIron, kKM, 0, 0, 1, "101 железный меч"},
      {kSword, 1022, kIron, kKM, 0, 0, 1, "1022 железных меча"},
      {kMace, 1, kIron, kKM, 0, 0, 1, "железная булава"},
      {kMace, 2, kIron, kKM, 0, 0, 1, "2 железных булавы"},
      {kSpear, 1, kIron, kKM, 0, 0, 1, "железное копьё"},
      {kPants, 1, kIron, kKM, 0, 0, 1, "железные штаны"},
      {kPants, 7, kIron, kKM, 0, 0, 1, "7 железных штанов"},
      // A stressed -ой stays -ой.
      {kSword, 21, kGold, kKM, 0, 0, 1, "21 золотой меч"},
      {kMace, 1, kGold, kKM, 0, 0, 1, "золотая булава"},
      {kMace, 4, kGold, kKM, 0, 0, 1, "4 золотых булавы"},
      // Unknown material: the material kind's word, bent as Russian spells it.
      {kSword, 1, kIron, kKnowKind, 0, 0, 1, "металлический меч"},
      {kSword, 3, kIron, kKnowKind, 0, 0, 1, "3 металлических меча"},
      {kSword, 21, kIron, kKnowKind, 0, 0, 1, "21 металлический меч"},
      {kMace, 1, kIron, kKnowKind, 0, 0, 1, "металлическая булава"},
      {kSpear, 1, kIron, kKnowKind, 0, 0, 1, "металлическое копьё"},
      {kPants, 1, kIron, kKnowKind, 0, 0, 1, "металлические штаны"},
      {kSword, 1, kFur, kKnowKind, 0, 0, 1, "меховой меч"},
      {kSword, 21, kFur, kKnowKind, 0, 0, 1, "21 меховой меч"},
      {kMace, 1, kFur, kKnowKind, 0, 0, 1, "меховая булава"},
      {kSword, 5, kFur, kKnowKind, 0, 0, 1, "5 меховых мечей"},
      {kSword, 1, kTiny, kKnowKind, 0, 0, 1, "каменный меч"},
      // The kind unknown: the unidentified forms.
      {kSword, 3, kIron, kKnowMaterial, 0, 0, 1, "3 железных странных меча"},
      // Flag 4 hides the default material, flag 8 the hint.
      {kHidden, 1, kIron, kKM, 0, 0, 1, "ключ"},
      {kHidden, 1, kGold, kKM, 0, 0, 1, "золотой ключ"},
      {kHidden, 2, kGold, kKnowKind, 0, 0, 1, "2 ключа"},
      // Affixes, shown only when known; the prefix bends, "-ся" words keep it last.
      {kSword, 1, kIron, kKM, 1, 1, 1, "железный меч"},
      {kSword, 1, kIron, kKM | kKnowAffixes, 1, 1, 1, "железный огненный меч силы"},
      {kMace, 1, kIron, kKM | kKnowAffixes, 1, 0, 1, "железная огненная булава"},
      {kSword, 5, kIron, kKM | kKnowAffixes, 1, 0, 1, "5 железных огненных мечей"},
      {kMace, 1, kIron, kKM | kKnowAffixes, 2, 0, 1, "железная искрящаяся булава"},
      {kSword, 5, kIron, kKM | kKnowAffixes, 2, 0, 1, "5 железных искрящихся мечей"},
      {kSpear, 1, kIron, kKM | kKnowAffixes, 2, 0, 1, "железное искрящееся копьё"},
      {kPants, 1, kIron, kKM | kKnowAffixes, 2, 0, 1, "железные искрящиеся штаны"},
      {kSword, 21, kIron, kKM | kKnowAffixes, 2, 0, 1, "21 железный искрящийся меч"},
      // Postname material: after the suffix.
      {kSword, 3, kMithril, kKM | kKnowAffixes, 1, 1, 1, "3 огненных меча силы из мифрила"},
      {kSword, 1, kMithril, kKM | kKnowBlessing, 0, 0, 0, "проклятый меч из мифрила"},
      // Blessing, shown only when known.
      {kSword, 1, kIron, kKM | kKnowBlessing, 0, 0, 0, "проклятый железный меч"},
      {kMace, 1, kIron, kKM | kKnowBlessing, 0, 0, 2, "благословлённая железная булава"},
      {kSword, 3, kIron, kKM | kKnowBlessing, 0, 0, 0, "3 проклятых железных меча"},
      {kSword, 3, kIron, kKM | kKnowBlessing, 0, 0, 1, "3 железных меча"},
      {kSword, 1, kIron, kKM, 0, 0, 0, "железный меч"},
      // Words shorter than their cuts come out empty, never broken.
      {kSword, 3, kTiny, kKM, 0, 0, 1, "3 ых меча"},
      {kMace, 1, kIron, kKM | kKnowAffixes, 3, 0, 1, "железная ая булава"},
      {kMace, 1, kIron, kKM | kKnowAffixes, 4, 0, 1, "железная аяся булава"},
      // Affix numbers outside the lists name nothing.
      {kSword, 1, kIron, kKM | kKnowAffixes, 230, 240, 1, "железный меч"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ItemRecord it = Item(c.kind, c.count, c.material, c.known);
    it.Prefix = c.prefix;
    it.Suffix = c.suffix;
    it.Blessing = c.blessing;
    EXPECT_EQ(ItemTitle(g, it), c.expected);
  }
}

TEST_F(ItemsTest, TitleOfWandsWaterShopGoodsAndEmptyRecords) {
  ItemRecord wand = Item(kWand, 1, kIron, kKM | kKnowCharges);
  wand.Charges = 5;
  EXPECT_EQ(ItemTitle(g, wand), "жезл {5}");
  wand.Known = kKM;
  EXPECT_EQ(ItemTitle(g, wand), "жезл");

  struct Water {
    Long count;
    Byte blessing, known;
    const char* expected;
  } waters[] = {
      {1, 1, 0, "бутылка воды"},        {1, 0, 0, "бутылка воды"},
      {1, 0, kKnowBlessing, "бутылка проклятой воды"},
      {3, 2, kKnowBlessing, "3 бутылки святой воды"},
      {12, 1, kKnowBlessing, "12 бутылок воды"},
      {21, 1, 0, "21 бутылка воды"},    {25, 1, 0, "25 бутылок воды"},
      {112, 1, 0, "112 бутылок воды"},  {4, 7, kKnowBlessing, "4 бутылки "},
  };
  for (const Water& w : waters) {
    SCOPED_TRACE(w.expected);
    ItemRecord it = Item(kWaterKind, w.count, kIron, static_cast<Byte>(kKM | w.known));
    it.Blessing = w.blessing;
    EXPECT_EQ(ItemTitle(g, it), w.expected);
  }

  // Unpaid goods show the price of the whole stack.
  ItemRecord goods = Item(kSword, 3, kIron, kKM);
  goods.StatusBits = kItemUnpaid;
  EXPECT_EQ(ItemTitle(g, goods), "3 железных меча (4500$)");

  EXPECT_EQ(ItemTitle(g, ItemRecord{}), "");
  EXPECT_EQ(ItemTitle(g, Item(300, 1, kIron, kKM)), "");
  EXPECT_EQ(ItemTitle(g, Item(-3, 1, kIron, kKM)), "");
  // A material out of the table is named as no material at all.
  EXPECT_EQ(ItemTitle(g, Item(kSword, 1, 99, kKnowKind)), "глюканутый меч");

  // The scratch kind holds the kind named last.
  ItemTitle(g, Item(kMace, 1, kIron, kKM));
  EXPECT_EQ(g.items.WorkKind.Name1, "булава");
}

// Affixes.dat with prefix 1 (×2.0, +100), suffix 1 (×1.5, −50), prefix 2 a
// zero record, and prefix 3 that takes more than the price is worth.
void WriteAffixes(Game& g) {
  std::string file(400 * kAffixRecordSize, '\0');
  Affix p1;
  p1.Level = 1;
  p1.PriceMult = 2.0f;
  p1.PriceAdd = 100;
  Affix s1;
  s1.Level = 1;
  s1.PriceMult = 1.5f;
  s1.PriceAdd = -50;
  Affix p3;
  p3.Level = 1;
  p3.PriceAdd = -30000;
  file.replace(0, kAffixRecordSize, EncodeAffix(p1));
  file.replace(2 * kAffixRecordSize, kAffixRecordSize, EncodeAffix(p3));
  file.replace(200 * kAffixRecordSize, kAffixRecordSize, EncodeAffix(s1));
  ASSERT_TRUE(g.folder.WriteAtomic("Affixes.dat", file));
  ASSERT_TRUE(OpenAffixes(g));
}

TEST_F(ItemsTest, PriceFollowsMaterialAffixesChargesBlessingAndCount) {
  WriteAffixes(g);
  struct Case {
    const char* what;
    Integer kind;
    Long count;
    Byte blessing, known, prefix, suffix;
    Integer charges;
    Long expected;
  } cases[] = {
      {"material factor", kSword, 1, 1, kKM, 0, 0, 0, 1500},
      {"artefact ignores material", kRelic, 1, 1, kKM, 0, 0, 0, 1000},
      {"known affixes", kSword, 1, 1, kKM | kKnowAffixes, 1, 1, 0, 4550},
      {"unknown affixes", kSword, 1, 1, kKM, 1, 1, 0, 1500},
      {"a zero affix record is no affix", kSword, 1, 1, kKM | kKnowAffixes, 2, 0, 0, 1500},
      {"never below zero", kSword, 1, 1, kKM | kKnowAffixes, 3, 0, 0, 0},
      {"cursed, unknown", kSword, 1, 0, kKM, 0, 0, 0, 1275},
      {"cursed, known", kSword, 1, 0, kKM | kKnowBlessing, 0, 0, 0, 1275},
      {"blessing 3 as cursed", kSword, 1, 3, kKM, 0, 0, 0, 1275},
      {"blessed, unknown", kSword, 1, 2, kKM, 0, 0, 0, 1500},
      {"blessed, known", kSword, 1, 2, kKM | kKnowBlessing, 0, 0, 0, 1680},
      {"blessing 5 as blessed", kSword, 1, 5, kKM | kKnowBlessing, 0, 0, 0, 1680},
      {"stack", kSword, 3, 1, kKM, 0, 0, 0, 4500},
      {"wand 0 of 9", kWand, 1, 1, kKM, 0, 0, 0, 150},
      {"wand 9 of 9", kWand, 1, 1, kKM, 0, 0, 9, 1500},
      {"wand 4 of 9", kWand, 1, 1, kKM, 0, 0, 4, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemRecord it = Item(c.kind, c.count, kIron, c.known);
    it.Blessing = c.blessing;
    it.Prefix = c.prefix;
    it.Suffix = c.suffix;
    it.Charges = c.charges;
    EXPECT_EQ(ItemPrice(g, it), c.expected);
  }
  // The affix buffers hold the records the last price read.
  ItemRecord it = Item(kSword, 1, kIron, kKM);
  it.Prefix = 1;
  it.Suffix = 1;
  ItemPrice(g, it);
  EXPECT_EQ(g.records.PrefixAffix.PriceAdd, 100);
  EXPECT_EQ(g.records.SuffixAffix.PriceAdd, -50);
}

// The damaged Affixes.dat of tests/fixtures/records: prefix 1 has a NaN price
// multiplier, prefix 4 a sound one of 2.0.  A NaN that reaches the price
// rounds to 0 instead of whatever an unchecked conversion makes of it.
TEST_F(ItemsTest, UnusableNumbersNeverReachThePriceAsGarbage) {
  std::ifstream in(std::string(MORVOLT_FIXTURES) + "/records/affixes_damaged.dat", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_TRUE(g.folder.WriteAtomic("Affixes.dat", bytes.str()));
  ASSERT_TRUE(OpenAffixes(g));
  ItemRecord it = Item(kSword, 1, kIron, kKM | kKnowAffixes);
  it.Blessing = 1;
  it.Prefix = 1;
  EXPECT_EQ(ItemPrice(g, it), 1500);  // the damaged prefix is no affix
  it.Prefix = 4;
  EXPECT_EQ(ItemPrice(g, it), 3000);

  // A material that no loader would pass, put in by hand.
  it.Prefix = 0;
  g.records.MaterialTable[kIron].PriceFactor = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ItemPrice(g, it), 0);
  g.records.MaterialTable[kIron].PriceFactor = 1e30f;
  EXPECT_EQ(ItemPrice(g, it), 2147483647);
}

TEST_F(ItemsTest, StackingComparesEverythingButCountAndCharges) {
  const ItemRecord base = Item(kPotion, 2, kIron, kKM);
  EXPECT_TRUE(CanStack(g, base, base));
  ItemRecord b = base;
  b.Count = 9;
  b.Charges = 4;
  EXPECT_TRUE(CanStack(g, base, b));
  struct Diff {
    const char* field;
    void (*change)(ItemRecord&);
  } diffs[] = {
      {"Kind", [](ItemRecord& r) { r.Kind = kSword; }},
      {"Blessing", [](ItemRecord& r) { r.Blessing = 2; }},
      {"Known", [](ItemRecord& r) { r.Known |= kKnowBlessing; }},
      {"Material", [](ItemRecord& r) { r.Material = kGold; }},
      {"ValueB", [](ItemRecord& r) { r.ValueB = 1; }},
      {"ValueC", [](ItemRecord& r) { r.ValueC = 1; }},
      {"Prefix", [](ItemRecord& r) { r.Prefix = 1; }},
      {"Suffix", [](ItemRecord& r) { r.Suffix = 1; }},
      {"StatusBits", [](ItemRecord& r) { r.StatusBits = kItemUnpaid; }},
      {"Extra", [](ItemRecord& r) { r.Extra = 1; }},
  };
  for (const Diff& d : diffs) {
    SCOPED_TRACE(d.field);
    ItemRecord other = base;
    d.change(other);
    EXPECT_FALSE(CanStack(g, base, other));
  }
  for (Integer kind : {kBook, kWand}) {
    SCOPED_TRACE(kind);
    const ItemRecord it = Item(kind, 1, kIron, kKM);
    EXPECT_FALSE(CanStack(g, it, it));
  }
  EXPECT_FALSE(CanStack(g, ItemRecord{}, ItemRecord{}));
}

TEST_F(ItemsTest, AmmunitionMatchesByLauncherKind) {
  struct Case {
    Integer a, b;
    bool expected;
  } cases[] = {
      {kArrow, kBolt, true},  {kArrow, kDart, false}, {0, kDart, true},  {kDart, 0, true},
      {0, kArrow, false},     {0, 0, false},          {-1, kDart, false}, {kDart, -1, false},
      {0, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    EXPECT_EQ(AmmoMatch(g, c.a, c.b), c.expected);
  }
}

TEST_F(ItemsTest, GenItemRollsWhatItIsAskedToAndTakesTheRest) {
  auto& sword = g.items.ItemKindTable[kSword];
  sword.BlessingWeights = {0, 0, 5};
  sword.CountMin = 4;
  sword.CountMax = 4;
  sword.ChargeMin = 2;  // to-hit range of a kind without charges
  sword.ChargeMax = 2;
  sword.EvasionMin = -3;
  sword.EvasionMax = -3;
  ItemRecord it = GenItem(g, kSword, kRollBlessing, -3, kGold, kKnowBlessing, 7, 9, 11, kItemUnpaid);
  EXPECT_EQ(it.Kind, kSword);
  EXPECT_EQ(it.Blessing, kBlessed);
  EXPECT_EQ(it.Count, 12);
  EXPECT_EQ(it.Material, kGold);
  EXPECT_EQ(it.Prefix, 9);
  EXPECT_EQ(it.Suffix, 11);
  EXPECT_EQ(it.Charges, 7);
  EXPECT_EQ(it.ValueB, 2);
  EXPECT_EQ(it.ValueC, -3);
  EXPECT_EQ(it.Known, kKnowBlessing | kKnowCharges);
  EXPECT_EQ(it.StatusBits, kItemUnpaid);
  EXPECT_EQ(it.Extra, 0);
  EXPECT_EQ(g.items.WorkKind, sword);

  // A charged kind rolls its charges in range, or takes them, and no bonuses.
  for (int i = 0; i < 50; ++i) {
    const ItemRecord w = GenItem(g, kWand, kUncursed, 1, kIron, 0, 0, 0, 0, 0);
    EXPECT_GE(w.Charges, 3);
    EXPECT_LE(w.Charges, 9);
    EXPECT_EQ(w.ValueB, 0);
  }
  EXPECT_EQ(GenItem(g, kWand, kUncursed, 1, kIron, 0, 6, 0, 0, 0).Charges, 6);

  // Material 0 is the level's default code; numbers past the table fall back
  // to the kind's own material rather than naming a row that is not there.
  g.world.DefaultMaterialCode = kGold;
  EXPECT_EQ(GenItem(g, kSword, kUncursed, 1, 0, 0, 0, 0, 0, 0).Material, kGold);
  EXPECT_EQ(GenItem(g, kSword, kUncursed, 1, 70, 0, 0, 0, 0, 0).Material, kIron);

  EXPECT_EQ(GenItem(g, 0, kUncursed, 1, kIron, 0, 0, 0, 0, 0), ItemRecord{});
  EXPECT_EQ(GenItem(g, 284, kUncursed, 1, kIron, 0, 0, 0, 0, 0), ItemRecord{});
}

TEST_F(ItemsTest, GenItemKnowsWhatEachClassShowsAtOnce) {
  const Byte expected[10] = {8, 8, 8, 2 + 8, 2 + 4 + 8, 2 + 4 + 8, 2 + 4 + 8, 2 + 4, 2 + 4 + 8, 4 + 8};
  for (Byte cls = 0; cls < 10; ++cls) {
    SCOPED_TRACE(int(cls));
    g.items.ItemKindTable[kSword].ItemClass = cls;
    EXPECT_EQ(GenItem(g, kSword, kUncursed, 1, kIron, 0, 1, 0, 0, 0).Known, expected[cls]);
    EXPECT_EQ(GenItem(g, kSword, kUncursed, 1, kIron, kKnowKind | kKnowBlessing, 1, 0, 0, 0).Known,
              expected[cls] | kKnowKind | kKnowBlessing);
  }
}

TEST_F(ItemsTest, GenItemTakesTheRolledAffixesOnlyWhenAskedAndAllowed) {
  auto& sword = g.items.ItemKindTable[kSword];
  sword.Slot = 6;  // worn, so the affix roll draws
  const auto draws = [&](Byte prefix, Byte suffix, ItemRecord& out) {
    g.items.RolledPrefix = 7;  // left over from an earlier roll
    g.items.RolledSuffix = 9;
    const auto before = g.rng.Draws();
    out = GenItem(g, kSword, kUncursed, 1, kIron, 0, 0, prefix, suffix, 0);
    return g.rng.Draws() - before;
  };
  ItemRecord it;
  const auto withRoll = draws(kRolledAffix, kRolledAffix, it);
  // No affix list is open: the roll finds nothing, and the stale values are gone.
  EXPECT_EQ(it.Prefix, 0);
  EXPECT_EQ(it.Suffix, 0);
  EXPECT_EQ(draws(3, 4, it), withRoll);  // fixed affixes still make the roll
  EXPECT_EQ(it.Prefix, 3);
  EXPECT_EQ(it.Suffix, 4);

  // A kind that bears neither skips the roll and its draws.
  sword.Flags = kKindNoPrefix | kKindNoSuffix;
  EXPECT_LT(draws(kRolledAffix, kRolledAffix, it), withRoll);
  EXPECT_EQ(it.Prefix, 0);
  EXPECT_EQ(it.Suffix, 0);
  EXPECT_EQ(g.items.WorkKind, sword);
}

// Materials of one kind at levels 1..12 and one of another kind: a window of
// 3..8 under the code 115 draws levels 3..8, level 9 at half weight, and the
// default material whatever its level.
TEST_F(ItemsTest, GenItemDrawsTheMaterialFromTheLevelWindow) {
  auto& mt = g.records.MaterialTable;
  for (auto& m : mt) m = Material{};
  for (int m = 1; m <= 12; ++m) {
    mt[static_cast<std::size_t>(m)].Kind = 1;
    mt[static_cast<std::size_t>(m)].Level = static_cast<Byte>(m);
    mt[static_cast<std::size_t>(m)].Weight = 20;
  }
  mt[13].Kind = 2;
  mt[13].Level = 5;
  mt[13].Weight = 200;
  auto& sword = g.items.ItemKindTable[kSword];
  sword.DefaultMaterial = 12;  // outside the window: half weight
  sword.MaterialMin = 3;
  sword.MaterialMax = 8;
  g.rng.Seed(7);
  std::map<int, int> drawn;
  for (int i = 0; i < 4000; ++i) ++drawn[GenItem(g, kSword, kUncursed, 1, 115, 0, 0, 0, 0, 0).Material];
  EXPECT_EQ(drawn.begin()->first, 3);  // nothing below the window
  for (const auto& [m, n] : drawn) {
    SCOPED_TRACE(m);
    EXPECT_TRUE((m >= 3 && m <= 9) || m == 12);
  }
  // Weights 20 × 6, 10, 10: a full-weight material is drawn about twice as
  // often as a half-weight one.
  EXPECT_GT(drawn[5], drawn[9] * 3 / 2);
  EXPECT_GT(drawn[9], 0);
  EXPECT_GT(drawn[12], 0);
  EXPECT_GT(drawn[5], drawn[12] * 3 / 2);
}

TEST(ItemRecordFile, TwentyOneBytesInFieldOrder) {
  ItemRecord it;
  it.Kind = 283;
  it.Blessing = 2;
  it.Count = 70000;
  it.Material = 57;
  it.Prefix = 52;
  it.Suffix = 200;
  it.Charges = -4;
  it.ValueB = 5;
  it.ValueC = -6;
  it.Known = 31;
  it.StatusBits = 3;
  it.Extra = 300;
  BinWriter w;
  WriteItemRecord(w, it);
  const std::string b = w.Bytes();
  ASSERT_EQ(b.size(), kItemRecordSize);
  const std::string expected("\x1b\x01\x02\x70\x11\x01\x00\x39\x34\xc8\xfc\xff\x05\x00\xfa\xff\x1f\x03\x00\x2c\x01",
                             21);
  EXPECT_EQ(b, expected);
  BinReader r(b);
  EXPECT_EQ(ReadItemRecord(r), it);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ItemRecordFile, ARecordNamingRowsThatAreNotThereIsRefused) {
  struct Case {
    const char* what;
    Integer kind;
    Byte material, prefix, suffix;
    bool ok;
  } cases[] = {
      {"valid", 5, 1, 0, 0, true},        {"empty slot", 0, 0, 250, 250, true},
      {"kind 284", 284, 1, 0, 0, false},  {"negative kind", -1, 1, 0, 0, false},
      {"material 0", 5, 0, 0, 0, false},  {"material 58", 5, 58, 0, 0, false},
      {"prefix 201", 5, 1, 201, 0, false}, {"suffix 255", 5, 1, 0, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemRecord it;
    it.Kind = c.kind;
    it.Material = c.material;
    it.Prefix = c.prefix;
    it.Suffix = c.suffix;
    BinWriter w;
    WriteItemRecord(w, it);
    BinReader r(w.Bytes());
    const ItemRecord back = ReadItemRecord(r);
    EXPECT_EQ(r.Ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(back, ItemRecord{});
    }
  }
  BinReader shortRead(std::string_view("\x05\x00\x01", 3));
  ReadItemRecord(shortRead);
  EXPECT_FALSE(shortRead.Ok());
}

}  // namespace
}  // namespace mv
