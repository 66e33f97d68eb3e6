/*
 * Checks how Create fills a monster slot from its kind's record and how Unique then alters that
 * monster, using tables built by hand. A test edits a kind or unique record, may script the random
 * draws, makes the monster and reads the slot back. Unique works on a monster that already stands,
 * so its tests first go through Made(), which frees the slot and calls Create. One Game holds the
 * tables, slots and generator of a test, so whatever one loop case changes is still there for the
 * next unless it is reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// Ids start at 1: Create refuses kind 0, and a Tip of 0 marks a free slot.
constexpr Integer kBeast = 1;
constexpr Integer kOther = 2;
constexpr Integer kUnique = 7;

// Item kinds of the tests; none takes affixes.
enum : Integer {
  kBow = 40,       // launcher, skill 9
  kBolts = 41,     // ammunition of skill 10: fits no bow
  kArrows = 42,    // ammunition of skill 9
  kTrinket = 43,   // worn nowhere
  kShield = 44,    // a hand, armour
  kSword = 45,     // a hand, weapon of skill 3
  kHelmet = 46,    // slot 3
  kRing = 47,      // class 3, slot 8
  kAmulet = 48,    // class 3, slot 2
  kBand = 49,      // class 3, slot 10
  kPotion = 50,    // class 4
};

struct CreateTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    g.world.Allocate(20, 20, 21);
    // One element more than the count, because the records are indexed from 1 by id.
    g.content.MonsterKinds.kinds.resize(kMonsterKindCount + 1);
    g.content.Uniques.uniques.resize(kUniqueCount + 1);
    for (Integer k : {kBeast, kOther}) {
      Kind(k).MoveEC = 100;
      // Create fails when the maximum of hit points comes to nothing, so each kind needs a
      // positive base before a test can use it.
      Kind(k).HPBase = 10;
    }
    auto item = [&](Integer k, Byte cls, Byte slot, Byte skill) {
      ItemKind& i = g.items.ItemKindTable[static_cast<std::size_t>(k)];
      i.ItemClass = cls;
      i.Slot = slot;
      i.Skill = skill;
      // All kinds share one level and one frequency, so a random pick among them is decided by
      // class, slot and skill rather than by rarity.
      i.Level = 1;
      i.Frequency = 10;
      i.Flags = kKindNoPrefix | kKindNoSuffix;
      i.BlessingWeights = {0, 1, 0};
    };
    item(kBow, 0, kSlotLauncher, 9);
    item(kBolts, 9, 0, 10);
    item(kArrows, 9, 0, 9);
    item(kTrinket, 2, 0, 0);
    item(kShield, 1, 6, 13);
    item(kSword, 0, 6, 3);
    item(kHelmet, 1, 3, 1);
    item(kRing, 3, 8, 0);
    item(kAmulet, 3, 2, 0);
    item(kBand, 3, 10, 0);
    item(kPotion, 4, 0, 0);
    g.world.FarLevelChance = 0;
  }
  // The reference points into a vector and stays good only while that vector is not resized; SetUp
  // does the sizing before handing any out.
  MonsterKind& Kind(Integer k) { return g.content.MonsterKinds.kinds[static_cast<std::size_t>(k)]; }
  UniqueKind& Uniq(Integer u) { return g.content.Uniques.uniques[static_cast<std::size_t>(u)]; }
  Monster& Slot(Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }
  // Equal minimum and maximum fix the count and the level, so Chance and Kind are what a test
  // varies. A Kind of 0 asks for a random item by ClassCode instead.
  static GearEntry Gear(Byte chance, Integer kind, Integer count = 1) {
    GearEntry e;
    e.Chance = chance;
    e.Kind = kind;
    e.CountMin = count;
    e.CountMax = count;
    e.LevelMin = 1;
    e.LevelMax = 1;
    e.Material = 1;
    return e;
  }
  // The lines are converted to code page 1251 and ended with CR LF before writing. A failed ASSERT
  // here leaves only this helper, not the SetUp that called it.
  void WriteTexts(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += text::ToCp1251(l) + "\r\n";
    ASSERT_TRUE(g.folder.WriteAtomic("Texts.dat", bytes));
  }
};

TEST_F(CreateTest, StatisticsFollowTheAttributesAndTheFourDraws) {
  struct Case {
    Integer DX, AG, PE;
    Integer toHitBase, evasionFixed, speedFixed, sight;
  };
  const Case cases[] = {
      {16, 15, 8, 23, 21, 96, 4},   // Round(4 + 10.72 + 8); Round(25 + 5.25 - 9)
      {0, 0, 18, 8, 11, 92, 6},
      {8, -10, -3, 14, 4, 89, 0},   // a negative perception sees nothing
      {20, 30, 2, 28, 32, 101, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DX " + std::to_string(c.DX) + ", AG " + std::to_string(c.AG) + ", PE " + std::to_string(c.PE));
    MonsterKind& k = Kind(kBeast);
    // The kind is the same record in every case, so attributes of the case before are cleared
    // first.
    k.Atr = {};
    k.Atr[3] = c.DX;
    k.Atr[4] = 3;  // TO
    k.Atr[5] = c.AG;
    k.Atr[7] = c.PE;
    k.HPBase = 5;
    k.HPRandom = 9;
    k.EvasionBase = 2;
    k.EvasionRandom = 4;
    k.SpeedBase = -10;
    k.SpeedRandom = 10;
    k.ToHitBase = 1;
    k.ToHitRandom = 3;
    k.RegenRate = 7;
    k.CritEV = 9;
    k.Image = 321;
    k.Attacks[1] = MonsterAttack{.Tipe = 1, .DMin = 2, .DMax = 5, .ToHit = 4, .Weight = 1, .Speed = 900};
    Monster& m = Slot(5);
    m.Destroy();
    const auto before = g.rng.Draws();
    // Each random part is Int((Random + 1) x draw). Speed takes the third draw, Int(11 x 0.99) =
    // 10, and to-hit the fourth, Int(4 x 0.25) = 1. The unequal values would expose a swapped
    // order.
    g.rng.Script({0.5f, 0.5f, 0.99f, 0.25f});
    ASSERT_TRUE(m.Create(kBeast, 6, 7));
    EXPECT_EQ(g.rng.Draws() - before, 4u);
    EXPECT_EQ(m.HPMax(), 5 + 12 + 5);  // Int(10 x 0.5) + TO x 4 + HPBase
    EXPECT_EQ(m.HP(), m.HPMax());
    // Of the added numbers, one 2 is EvasionBase and the other is the random part, Int(5 x 0.5).
    EXPECT_EQ(m.Evasion(), c.evasionFixed + 2 + 2 + 8);
    // The random 10 and the SpeedBase of -10 cancel out, which leaves the share that comes from
    // the attributes.
    EXPECT_EQ(m.Speed(), 10 + c.speedFixed - 10);
    EXPECT_EQ(m.Weapon.Slot(0).ToHitNat, 4 + c.toHitBase + 1 + 1);  // the attack's, base, bonus
    EXPECT_EQ(m.LOS(), c.sight);
    EXPECT_EQ(m.Elk, c.sight);
    EXPECT_EQ(m.Tip, kBeast);
    EXPECT_EQ(m.Image, 321);
    EXPECT_EQ(m.X, 6);
    EXPECT_EQ(m.Y, 7);
    EXPECT_EQ(m.Blocks, 75);
    EXPECT_EQ(m.RegenRate, 7);
    EXPECT_EQ(m.CritEV, 9);
    EXPECT_EQ(m.MoveEC, 100);
    EXPECT_EQ(m.AIState, 2);
    EXPECT_EQ(m.AI, 2);
    EXPECT_EQ(m.AIO, AIOListOf({255, 255}));
    EXPECT_EQ(m.Atr(5), std::max<Integer>(c.AG, 0));  // read clamped, stored as it is
  }
}

// Attacks are numbered from 1 in the kind but weapon slots from 0, so attack 1 lands in slot 0 and
// attack 2 in slot 1.
TEST_F(CreateTest, TheKindsAttacksResistancesAndTraitsCarryOver) {
  MonsterKind& k = Kind(kBeast);
  k.Res[5] = -20;
  k.ResSpc[6] = 30;
  k.TraitBits = 131072;  // a fire aura from the start
  k.Attacks[1] = MonsterAttack{.Tipe = 1, .DMin = 1, .DMax = 3, .Weight = 1, .Speed = 1000};
  ASSERT_TRUE(Slot(1).Create(kBeast, 2, 2));
  EXPECT_EQ(Slot(1).Res(5), -20);
  EXPECT_EQ(Slot(1).ResSpc(6), 30);
  EXPECT_EQ(Slot(1).GetEffect(27), 10);
  EXPECT_EQ(Slot(1).Weapon.Slot(0).Tipe, 1);
  // Slot 99 was never created in this test and serves as the pattern of a cleared weapon slot.
  EXPECT_EQ(Slot(1).Weapon.Slot(1), Slot(99).Weapon.Slot(1));  // attack 2 of Tipe 0 leaves slot 1 cleared

  k.Attacks[2] = MonsterAttack{.Tipe = 2, .SubTipe = 1, .DMin = 4, .DMax = 8, .Weight = 1, .Speed = 800};
  ASSERT_TRUE(Slot(2).Create(kBeast, 3, 2));
  EXPECT_EQ(Slot(2).Weapon.Slot(1).Tipe, 2);
  EXPECT_EQ(Slot(2).Weapon.Slot(1).DMax[0], 8);
}

TEST_F(CreateTest, KindZeroIsRefusedWithTheWarning) {
  EXPECT_FALSE(Slot(3).Create(0, 4, 4));
  // The table ends at index kMonsterKindCount, so this id lies one past it and has to be refused
  // before the record is read. Both refusals show a box, hence the two boxes below.
  EXPECT_FALSE(Slot(3).Create(kMonsterKindCount + 1, 4, 4));
  ASSERT_EQ(tg.fe.Boxes().size(), 2u);
  EXPECT_EQ(tg.fe.Boxes()[0].text, "Ну что за безобразие!");
  EXPECT_EQ(Slot(3).Tip, 0);
  EXPECT_EQ(Slot(3).X, 0);
}

TEST_F(CreateTest, AKindWithoutHitPointsLeavesTheSlotFree) {
  MonsterKind& k = Kind(kOther);
  k.HPBase = -12;
  k.Atr[4] = 3;  // TO 3 gives 12, so nothing is left
  // Certain equipment on a monster that cannot live: a failed Create must leave neither the item
  // nor the attributes in the slot.
  k.Equipment[20][1] = Gear(100, kTrinket);
  EXPECT_FALSE(Slot(3).Create(kOther, 4, 4));
  EXPECT_EQ(Slot(3).Tip, 0);
  EXPECT_EQ(Slot(3).GetSlotItem(20).Kind, 0);
  EXPECT_EQ(Slot(3).Atr(4), 0);
  EXPECT_TRUE(tg.fe.Boxes().empty());
  // It never stood on (4, 4), so nobody is taken off that cell: no red line.
  EXPECT_EQ(g.ui.MsgField->Text(), "");
  EXPECT_EQ(g.world.Cell(4, 4).Occupant, 0);
}

// The filter compares the ammunition's skill with that of the launcher in slot 13, and only class
// bit 1 turns it on. An unfitting alternative is passed over and the next one tried, so bolts then
// arrows give an archer the arrows, while two kinds of bolts leave slot 14 empty.
TEST_F(CreateTest, AnArchersAmmunitionMustFitTheLauncherItCarries) {
  struct Case {
    const char* what;
    Long classBits;
    std::vector<Integer> ammo;  // alternatives of slot 14, each at 100 %
    Integer got;
  };
  const Case cases[] = {
      {"an archer: bolts do not fit the bow", 1, {kBolts, kBolts}, 0},
      {"an archer takes the fitting one", 1, {kBolts, kArrows}, kArrows},
      {"no archer: the first alternative", 0, {kBolts, kArrows}, kBolts},
      {"another class bit does not filter", 2, {kBolts}, kBolts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterKind& k = Kind(kBeast);
    // A fresh record drops the alternatives of the case before; otherwise the last case, which
    // sets one, would keep the second from its predecessor.
    k = MonsterKind{};
    k.MoveEC = 100;
    k.HPBase = 10;
    k.ClassBits = c.classBits;
    k.Equipment[13][1] = Gear(100, kBow);
    for (std::size_t a = 0; a < c.ammo.size(); ++a) k.Equipment[14][a + 1] = Gear(100, c.ammo[a], 12);
    Slot(1).Destroy();
    g.rng.Seed(5);
    ASSERT_TRUE(Slot(1).Create(kBeast, 2, 2));
    EXPECT_EQ(Slot(1).GetSlotItem(13).Kind, kBow);
    EXPECT_EQ(Slot(1).GetSlotItem(14).Kind, c.got);
    if (c.got != 0) {
      EXPECT_EQ(Slot(1).GetSlotItem(14).Count, 12);
    }
  }
}

// The chances of one slot act as neighbouring bands, 60 then 40, so about 120 trinkets and 80
// potions are expected in 200 tries. The limit of 40 is loose enough not to depend on the seed's
// exact sequence.
TEST_F(CreateTest, AnEquipmentSlotTakesAtMostOneOfItsAlternatives) {
  MonsterKind& k = Kind(kBeast);
  k.Equipment[20][1] = Gear(60, kTrinket);
  k.Equipment[20][2] = Gear(40, kPotion);
  k.Equipment[19][3] = Gear(0, kPotion);  // never
  int trinkets = 0, potions = 0;
  g.rng.Seed(9);
  for (int i = 0; i < 200; ++i) {
    Slot(1).Destroy();
    ASSERT_TRUE(Slot(1).Create(kBeast, 2, 2));
    const Integer got = Slot(1).GetSlotItem(20).Kind;
    trinkets += got == kTrinket;
    potions += got == kPotion;
    EXPECT_EQ(Slot(1).GetSlotItem(19).Kind, 0);
  }
  EXPECT_EQ(trinkets + potions, 200);  // the bands add up to 100 %
  EXPECT_GT(trinkets, potions);
  EXPECT_GT(potions, 40);
}

// Only membership is checked, so an allowed kind need not turn up within the 20 tries. Kind 0 is
// on no list, which makes an empty slot a failure too. Code 0 takes several classes, yet its list
// leaves out kTrinket, of class 2.
TEST_F(CreateTest, ARandomItemIsAskedForByItsClassCode) {
  struct Case {
    Byte classCode;
    std::vector<Integer> allowed;
  };
  const Case cases[] = {
      {1, {kSword, kBow}},      // class 0
      {13, {kSword}},           // class 0, skill 3
      {20, {kBow}},             // class 0, skill 10 (the bow's here)
      {22, {kRing}},            // class 3, slot 8
      {23, {kAmulet}},          // class 3, slot 2
      {24, {kBand}},            // class 3, slot 10
      {5, {kPotion}},           // class 4
      {0, {kBow, kBolts, kArrows, kShield, kSword, kHelmet, kRing, kAmulet, kBand, kPotion}},
  };
  // SetUp gives the bow skill 9; with 10 it becomes the one candidate for code 20.
  g.items.ItemKindTable[kBow].Skill = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE("ClassCode " + std::to_string(c.classCode));
    MonsterKind& k = Kind(kBeast);
    k.Equipment[20][1] = Gear(100, 0);
    k.Equipment[20][1].ClassCode = c.classCode;
    g.rng.Seed(c.classCode + 1);
    for (int i = 0; i < 20; ++i) {
      Slot(1).Destroy();
      ASSERT_TRUE(Slot(1).Create(kBeast, 2, 2));
      const Integer got = Slot(1).GetSlotItem(20).Kind;
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), got), c.allowed.end()) << got;
    }
  }
}

// Adds a base kind with two attacks of different Tipe, a unique built on it and a text section
// with three name variants. The second variant has stray blanks and the third is too long, for the
// name test.
struct UniqueTest : CreateTest {
  void SetUp() override {
    CreateTest::SetUp();
    Kind(kBeast).Attacks[1] = MonsterAttack{.Tipe = 1, .DMin = 1, .DMax = 3, .Weight = 1, .Speed = 1000};
    Kind(kBeast).Attacks[2] = MonsterAttack{.Tipe = 3, .DMin = 2, .DMax = 6, .Weight = 1, .Speed = 1000};
    Kind(kBeast).HPBase = 20;
    Kind(kBeast).Names = {"орк", "орка", "орку", "орком", "орке"};
    UniqueKind& u = Uniq(kUnique);
    u.BaseKind = kBeast;
    u.SectionKey = "U_GROK";
    u.FirstVariant = 1;
    u.VariantCount = 3;
    WriteTexts({"[U_GROK]", "Грок,Грока,Гроку,Гроком", "Гррр, Гррра ,Грру,Гррром",
                "Длинноименнейший-вождь-орков,Б,В,Г", "[OTHER]"});
  }
  // Every call reuses slot 4, so references from earlier calls name the same monster. What is
  // needed from before must be copied out before the next call.
  Monster& Made() {
    Monster& m = Slot(4);
    m.Destroy();
    EXPECT_TRUE(m.Create(kBeast, 3, 3));
    return m;
  }
};

TEST_F(UniqueTest, DeltasAndResistancesAreAdded) {
  UniqueKind& u = Uniq(kUnique);
  u.Image = 4242;
  // Ten times the index gives each delta its own amount, so a value added to the wrong field
  // shows. The indexes are not in field order: slot 0 takes 3 and 8, slot 1 takes 10 for to-hit
  // and 9 for damage.
  for (int i = 1; i <= 12; ++i) u.Deltas[static_cast<std::size_t>(i)] = static_cast<Integer>(i * 10);
  u.Res[2] = 15;
  u.ResSpc[6] = -5;
  Monster& m = Made();
  const Integer hp = m.HPMax(), ev = m.Evasion(), sp = m.Speed(), regen = m.RegenRate, crit = m.CritEV,
                move = m.MoveEC, pe = m.Atr(7);
  // Copies, not references, since Unique changes the slots they are compared with.
  const WeaponSlot s0 = m.Weapon.Slot(0), s1 = m.Weapon.Slot(1);
  m.Unique(kUnique);
  EXPECT_EQ(m.UnikTip, kUnique);
  EXPECT_EQ(m.Image, 4242);
  EXPECT_EQ(m.HPMax(), hp + 10);
  EXPECT_EQ(m.Evasion(), ev + 20);
  EXPECT_EQ(m.Weapon.Slot(0).ToHitAdd, s0.ToHitAdd + 30);
  EXPECT_EQ(m.Weapon.Slot(0).ExtraDmg, s0.ExtraDmg + 80);
  EXPECT_EQ(m.Weapon.Slot(1).ToHitAdd, s1.ToHitAdd + 100);
  EXPECT_EQ(m.Weapon.Slot(1).ExtraDmg, s1.ExtraDmg + 90);
  EXPECT_EQ(m.Speed(), sp + 40);
  EXPECT_EQ(m.CritEV, crit + 50);
  EXPECT_EQ(m.RegenRate, regen + 60);
  EXPECT_EQ(m.MoveEC, move + 70);
  EXPECT_EQ(m.Atr(7), pe + 120);
  EXPECT_EQ(m.Res(2), 15);
  EXPECT_EQ(m.ResSpc(6), -5);
}

// With flag 4 both effects go to weapon slot 0, as entries 1 and 2. Without it the first goes to
// slot 0 and the second to slot 1, each as entry 2.
TEST_F(UniqueTest, TheTwoExtraEffectsGoWhereTheFlagsSay) {
  UniqueKind& u = Uniq(kUnique);
  u.HEff = {15, 19};
  u.HCh = {100, 50};
  u.HArg = {3, 4};
  for (Long flags : {Long{0}, Long{4}}) {
    SCOPED_TRACE(flags);
    u.Flags = flags;
    Monster& m = Made();
    m.Unique(kUnique);
    const WeaponSlot& s0 = m.Weapon.Slot(0);
    const WeaponSlot& s1 = m.Weapon.Slot(1);
    if (flags == 4) {
      EXPECT_EQ(s0.HEff[1], 15);
      EXPECT_EQ(s0.HArg[1], 3);
      EXPECT_EQ(s0.HEff[2], 19);
      EXPECT_EQ(s0.HCh[2], 50);
      EXPECT_EQ(s1.HEff[2], 0);
    } else {
      EXPECT_EQ(s0.HEff[2], 15);
      EXPECT_EQ(s0.HCh[2], 100);
      EXPECT_EQ(s1.HEff[2], 19);
      EXPECT_EQ(s1.HArg[2], 4);
      EXPECT_EQ(s0.HEff[1], 0);
    }
  }
}

TEST_F(UniqueTest, TenItemDrawsEachWithItsOwnChance) {
  UniqueKind& u = Uniq(kUnique);
  // With no chance at all every entry still draws: ten draws, then the name's.
  Monster& m = Made();
  const auto before = g.rng.Draws();
  m.Unique(kUnique);
  EXPECT_EQ(g.rng.Draws() - before, 11u);
  for (int s = 1; s <= 20; ++s) EXPECT_EQ(m.GetSlotItem(s).Kind, 0);

  // Several entries are made from one list, each into its kind's slot.
  u.Items[1] = Gear(100, kTrinket, 3);  // worn nowhere: carried in slot 20
  u.Items[2] = Gear(100, kShield);      // a hand, armour: slot 7
  u.Items[3] = Gear(0, kHelmet);        // never
  u.Items[4] = Gear(100, kSword);       // a hand, a weapon: slot 6
  u.Items[10] = Gear(100, kRing);       // slot 8
  Monster& n = Made();
  n.Unique(kUnique);
  EXPECT_EQ(n.GetSlotItem(20).Kind, kTrinket);
  EXPECT_EQ(n.GetSlotItem(20).Count, 3);
  EXPECT_EQ(n.GetSlotItem(7).Kind, kShield);
  EXPECT_EQ(n.GetSlotItem(6).Kind, kSword);
  EXPECT_EQ(n.GetSlotItem(8).Kind, kRing);
  EXPECT_EQ(n.GetSlotItem(3).Kind, 0);

  // A chance is a fraction of the draw: 50 % takes a draw below 0.5.
  for (auto& e : u.Items) e = GearEntry{};
  u.Items[5] = Gear(50, kTrinket);
  Monster& o = Made();
  // Entries draw in order, so four misses come first and the fifth value decides Items[5]. A draw
  // of exactly 0.5 fails at 50 %, which shows that the comparison is strict.
  g.rng.Script({0.9f, 0.9f, 0.9f, 0.9f, 0.5f});
  o.Unique(kUnique);
  EXPECT_EQ(o.GetSlotItem(20).Kind, 0);
  Monster& p = Made();
  g.rng.Script({0.9f, 0.9f, 0.9f, 0.9f, 0.49f});
  p.Unique(kUnique);
  EXPECT_EQ(p.GetSlotItem(20).Kind, kTrinket);
}

TEST_F(UniqueTest, TheSpecialAttackReplacesWeaponSlotZeroOrOneOnly) {
  UniqueKind& u = Uniq(kUnique);
  u.SpecialAttack = MonsterAttack{.Tipe = 2, .SubTipe = 4, .DMin = 9, .DMax = 9, .Weight = 1, .Speed = 700};
  struct Case {
    Byte replace;
    Byte tipe0, tipe1;
  };
  // The base attacks are of Tipe 1 and 3 and the special one of Tipe 2, so its place can be read
  // off. Values 0 and 3 replace nothing.
  const Case cases[] = {{1, 2, 3}, {2, 1, 2}, {3, 1, 3}, {0, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.replace));
    u.ReplaceAttack = c.replace;
    Monster& m = Made();
    m.Unique(kUnique);
    EXPECT_EQ(m.Weapon.Slot(0).Tipe, c.tipe0);
    EXPECT_EQ(m.Weapon.Slot(1).Tipe, c.tipe1);
  }
}

TEST_F(UniqueTest, TheNameVariantComesFromTheSection) {
  struct Case {
    Single draw;
    Byte variant;
    const char* nominative;
    const char* accusative;
  };
  const Case cases[] = {
      {0.0f, 1, "Грок", "Грока"},
      {0.5f, 2, "Гррр", "Гррра"},  // blanks around a field are not part of it
      {0.99f, 3, "Длинноименнейший-вож", "Б"},  // cut to 20 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nominative);
    Monster& m = Made();
    // Ten draws go to the item entries and the eleventh picks the variant as FirstVariant + Int(3
    // x draw): 0.5 gives 1 + 1 = 2 and 0.99 gives 1 + 2 = 3.
    g.rng.Script({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, c.draw});
    m.Unique(kUnique);
    EXPECT_EQ(g.core.UniqueNameVariant[kUnique], c.variant);
    EXPECT_EQ(m.Name(1, 0), c.nominative);
    EXPECT_EQ(m.Name(2, 0), c.accusative);
    // A second argument of 1 puts the base kind's name in front of the unique's own; 0 gives the
    // own name alone.
    EXPECT_EQ(m.Name(1, 1), std::string("орк ") + c.nominative);
    EXPECT_FALSE(g.textdata.open);
  }
}

}  // namespace
}  // namespace mv
