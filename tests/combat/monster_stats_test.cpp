// A monster's statistics, its worn items and its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "combat/monster.h"
#include "core/events.h"
#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"
#include "support/monster_game.h"

namespace mv {
namespace {

using test::kGolem;
using test::kHorse;
using test::kHostileFaction;
using test::kOgre;
using test::kRat;
using test::kWolf;
using test::MonsterFields;
using Calls = std::vector<std::string>;

// Where two records first differ; -1 when they are the same.
long FirstDifference(const std::string& a, const std::string& b) {
  // The four-iterator std::mismatch stops at the end of the shorter string, so a record that is
  // only a prefix of the other differs at the shorter length: "abc" against "ab" gives 2. A result
  // of -1 needs both ends reached together.
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return (ia == a.end() && ib == b.end()) ? -1 : static_cast<long>(ia - a.begin());
}

// Base of the fixtures below. Fields sets the kind, the cell and a hostile faction and leaves the
// rest at the defaults of MonsterFields, so each test writes out the numbers it depends on.
struct MonsterStatsTest : test::MonsterGame {
  MonsterFields Fields(Integer tip, Integer x = 5, Integer y = 5) {
    MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = kHostileFaction;
    return f;
  }
};

// The expected points fit hp × new maximum / old maximum, plus one, capped at the new maximum. 4
// of 10 raised by 10 gives 4 × 20 / 10 = 8, then 9 of 20. 1 of 10 lowered by 5 gives 0.5, which
// becomes 0, then 1 of 5. 10 of 10 lowered by 5 would give 6 and is held to 5. An old maximum of 0
// cannot be divided by, so the monster is filled instead.
TEST_F(MonsterStatsTest, TheMaximumRescalesTheHitPoints) {
  const struct {
    Integer hp, max, delta, hpAfter, maxAfter;
  } cases[] = {
      {10, 10, -5, 5, 5},  {4, 10, 10, 9, 20},  {1, 10, -5, 1, 5},
      {6, 10, 0, 7, 10},   // a change of 0 gives back one point
      {0, 0, 12, 12, 12},  // a fresh monster is filled
      {3, 7, 0, 4, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.max) + " by " + std::to_string(c.delta));
    MonsterFields f = Fields(kWolf);
    f.HPNow = c.hp;
    f.HPMaxValue = c.max;
    Monster& m = test::LoadMonster(g, 3, f);
    // With an argument HPMax changes the maximum by that much; without one it reads it. HP, Speed,
    // Atr and GetEffect are used in the same two forms below.
    m.HPMax(c.delta);
    EXPECT_EQ(m.HP(), c.hpAfter);
    EXPECT_EQ(m.HPMax(), c.maxAfter);
  }
}

// A rat gains 50 beside the player or an ogre: 20 becomes 70. Two ogres, or an ogre and the
// player, hinder each other: 40 falls to 28, seven tenths of it. A wolf and an ogre leave each
// other's evasion as it was. A knock-down halves, 41 to 20, and with rooting added 40 ends at 10.
// The least result is 4, even from a negative base.
TEST_F(MonsterStatsTest, EvasionTable) {
  const struct {
    const char* what;
    Integer kind;
    Integer partner;  // 0 alone, -1 the player, else a kind sharing the cell
    Integer base;
    Integer knocked, rooted, paralysed;
    Integer evasion;
  } cases[] = {
      {"alone", kOgre, 0, 40, 0, 0, 0, 40},
      {"a rat beside the player", kRat, -1, 20, 0, 0, 0, 70},
      {"a rat beside an ogre", kRat, kOgre, 20, 0, 0, 0, 70},
      {"a wolf beside an ogre: too close in size", kWolf, kOgre, 20, 0, 0, 0, 20},
      {"two ogres", kOgre, kOgre, 40, 0, 0, 0, 28},
      {"a golem beside a horse", kGolem, kHorse, 40, 0, 0, 0, 22},
      {"an ogre beside the player", kOgre, -1, 40, 0, 0, 0, 28},
      {"an ogre beside a wolf", kOgre, kWolf, 40, 0, 0, 0, 40},
      {"knocked down and rooted", kWolf, 0, 40, 2, 1, 0, 10},
      {"knocked down, odd", kWolf, 0, 41, 2, 0, 0, 20},
      {"paralysed", kWolf, 0, 90, 0, 0, 1, 6},
      {"never below 4", kWolf, 0, 2, 0, 0, 0, 4},
      {"nor when negative", kWolf, 0, -30, 1, 0, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterFields f = Fields(c.kind);
    f.EvasionBase = c.base;
    f.Effects[19] = c.knocked;
    f.Effects[39] = c.rooted;
    f.Effects[18] = c.paralysed;
    Monster& m = Place(3, f);
    if (c.partner == -1) {
      // The player sharing a cell with monster 3 is written as minus the slot number plus 10, here
      // -13.
      g.world.Cell(5, 5).Occupant = -(3 + 10);
    } else if (c.partner > 0) {
      // The partner is first placed on a cell of its own, since (5, 5) is taken. That cell is then
      // emptied and both numbers are packed into (5, 5): 4 + 160 × 3 = 484, from which 484 mod 160
      // = 4 and 484 / 160 = 3 can be had back.
      Place(4, c.partner, 6, 6);
      g.world.Cell(6, 6).Occupant = 0;
      g.world.Cell(5, 5).Occupant = 4 + 160 * 3;
    }
    EXPECT_EQ(m.Evasion(), c.evasion);
    // The cell goes back to a lone monster 3 before either monster is destroyed, so the removal
    // does not meet the packed or negative number of this case.
    g.world.Cell(5, 5).Occupant = 3;
    m.Destroy();
    if (c.partner > 0) Slot(4).Destroy();
  }
}

// One monster goes through the whole test, so each step builds on the one before. A base of 10
// reads as 20, yet adding 90 gives 100 and then taking 50 gives 50: the numbers follow the stored
// 10, not the 20 that was read. Attribute 2 does the same, with -4 + 5 = 1.
TEST_F(MonsterStatsTest, SpeedSightShieldAttributesAndCooldowns) {
  MonsterFields f = Fields(kWolf);
  f.SpeedBase = 10;
  f.Elk = 7;
  f.ShieldEV = 7;
  f.Atrs[2] = -4;
  Monster& m = Place(3, f);
  EXPECT_EQ(m.Speed(), 20);
  m.Speed(90);
  EXPECT_EQ(m.Speed(), 100);
  m.GetEffect(20, -50);
  EXPECT_EQ(m.Speed(), 50);
  EXPECT_EQ(m.LOS(), 7);
  m.GetEffect(22, 1);
  EXPECT_EQ(m.LOS(), 3);
  EXPECT_EQ(m.Atr(2), 0);  // read as 0, kept as it is
  m.Atr(2, 5);
  EXPECT_EQ(m.Atr(2), 1);
  EXPECT_EQ(m.Res(0), 0);

  // Confusion halves the shield, and a half goes to the even number: 7 gives 3.5 and so 4, 5 gives
  // 2.5 and so 2. Paralysis or a knock-down brings it to 0, also with confusion on top.
  const struct {
    Integer shieldEV, confused, paralysed, knocked, shield;
  } shields[] = {{7, 0, 0, 0, 7}, {7, 1, 0, 0, 4}, {5, 1, 0, 0, 2}, {9, 0, 1, 0, 0}, {9, 1, 0, 1, 0}};
  for (const auto& c : shields) {
    SCOPED_TRACE(c.shieldEV);
    m.ShieldEV = c.shieldEV;
    // The second argument is added to the effect, so the wanted value less the present one is
    // passed, which sets it outright: going from 1 to 0 passes -1. Otherwise the effects of one
    // row would pile up in the next.
    m.GetEffect(23, static_cast<Integer>(c.confused - m.GetEffect(23)));
    m.GetEffect(18, static_cast<Integer>(c.paralysed - m.GetEffect(18)));
    m.GetEffect(19, static_cast<Integer>(c.knocked - m.GetEffect(19)));
    EXPECT_EQ(m.Shield(), c.shield);
  }

  m.SetAttackCooldown(1, 5);
  m.SetAttackCooldown(2, 0);
  m.SetAttackCooldown(3, -2);
  m.SetAttackCooldown(4, 30);
  // Only a cooldown above 0 counts down, and it does not stop at 0: 5 - 10 gives -5 and 30 - 10
  // gives 20, while 0 and -2 stay as they were.
  m.CoolDown(10);
  EXPECT_EQ(m.AttackCooldown(1), -5);  // below 0, as the attack choice expects
  EXPECT_EQ(m.AttackCooldown(2), 0);
  EXPECT_EQ(m.AttackCooldown(3), -2);
  EXPECT_EQ(m.AttackCooldown(4), 20);
}

// --- Worn items ------------------------------------------------------------

constexpr Integer kSword = 20;
constexpr Integer kClub = 21;   // no main minimum
constexpr Integer kBow = 22;
constexpr Integer kArrows = 23;
constexpr Integer kShield = 24;
constexpr Integer kMail = 25;
constexpr Integer kRing = 26;
constexpr Byte kSoftMetal = 3;  // ArmourFactor 0.5

// Gives the wolf kind two attacks and fills a few item kinds with small numbers, so that the
// effect of wearing something can be worked out by hand. Armed puts bite into weapon slot 0 and
// shot into weapon slot 1. Worn slot 6 then acts on weapon slot 0, and worn slots 13 and 14 act on
// weapon slot 1.
struct MonsterGearTest : MonsterStatsTest {
  MonsterAttack bite{.Tipe = 1, .DMin = 1, .DMax = 3, .DType = 1, .ToHit = 10, .Speed = 1000};
  MonsterAttack shot{.Tipe = 2, .SubTipe = 0, .DMin = 1, .DMax = 3, .DType = 1, .ToHit = 5, .Speed = 1000};

  void SetUp() override {
    MonsterStatsTest::SetUp();
    MonsterKind& k = g.content.MonsterKinds.kinds[kWolf];
    // The kind's attacks count from 1 and the weapon slots from 0, so Attacks[1] is what weapon
    // slot 0 falls back to.
    k.Attacks[1] = bite;
    k.Attacks[2] = shot;
    k.WeaponClassMods[2] = {0, 0, 3, 1, 6};   // skill 2: to-hit 3, damage 1, critical 6
    k.WeaponClassMods[13] = {0, 0, 2, 0, 0};  // shields: 2 more
    auto& t = g.items.ItemKindTable;
    // Speed depends on the class: the sword's 700 becomes the attack cost, while the mail's -5 is
    // added to the move speed. ReqAttr1 is the toughness the mail asks for.
    auto kind = [](Byte cls, Byte skill, Integer speed = 0, Integer req = 0) {
      ItemKind k;
      k.ItemClass = cls;
      k.Skill = skill;
      k.Speed = speed;
      k.ReqAttr1 = req;
      return k;
    };
    t[kSword] = kind(0, 2, 700);
    // Component 0 is the main damage, 4 to 8 of type 2, which strength and skill raise. Component
    // 1 is an extra 1 to 2 of type 5 and reaches the weapon slot unchanged.
    t[kSword].DMin = {4, 1, 0, 0};
    t[kSword].DMax = {8, 2, 0, 0};
    t[kSword].DType = {2, 5, 0, 0};
    t[kSword].StrengthFactor = 0.5f;
    t[kClub] = t[kSword];
    t[kClub].DMin[0] = 0;
    t[kClub].DMax[0] = 6;
    t[kBow] = kind(0, 4);
    // On a launcher this is a percentage and not points: 25 makes the damage multiplier 1 + 25 /
    // 100 = 1.25.
    t[kBow].DMin[0] = 25;
    t[kArrows] = t[kSword];
    t[kShield] = kind(0, 13);
    t[kMail] = kind(kClassArmour, 0, -5, 13);
    t[kRing] = kind(7, 0);
    g.records.MaterialTable[kSoftMetal].ArmourFactor = 0.5f;
  }
  ItemRecord Item(Integer kind, Byte blessing = kUncursed) {
    ItemRecord it;
    it.Kind = kind;
    it.Blessing = blessing;
    it.Count = 1;
    it.Material = 1;  // a plain one: factors of 1
    return it;
  }
  Monster& Armed(MonsterFields f) {
    Monster& m = Place(3, f);
    // The attacks go in before any item is worn, because SetAttack writes the main damage and the
    // cost of the slot and would wipe out what a weapon had put there.
    m.SetAttack(bite, 0);
    m.SetAttack(shot, 1);
    return m;
  }
  Monster& Armed() {
    MonsterFields f = Fields(kWolf);
    f.Atrs[0] = 40;  // strength 10 above the mean
    f.Atrs[4] = 10;
    f.HPNow = 50;
    f.HPMaxValue = 50;
    return Armed(f);
  }
  static std::array<Integer, 3> Main(const Monster& m, Byte cw, int c = 0) {
    const WeaponSlot& s = m.Weapon.Slot(cw);
    const auto i = static_cast<std::size_t>(c);
    return {s.DMin[i], s.DMax[i], s.DType[i]};
  }
};

TEST_F(MonsterGearTest, AWeaponTakenOffGivesBackTheKindsFirstAttack) {
  Monster& m = Armed();
  ItemRecord sword = Item(kSword);
  sword.ValueB = 2;
  // The minimum becomes 4 + 5 + 1 = 10 and the maximum 8 + 2 × 5 + 1 = 19, so the strength share o
  // counts once in the one and twice in the other. ValueB goes to the to-hit, 2 + 3 from the skill
  // = 5.
  m.SetSlotItem(6, sword);
  // Strength 40: o = Round(10 x 0.5) = 5; skill 2 adds 1 to both ends.
  EXPECT_EQ(Main(m, 0), (std::array<Integer, 3>{10, 19, 2}));
  EXPECT_EQ(Main(m, 0, 1), (std::array<Integer, 3>{1, 2, 5}));
  EXPECT_EQ(m.Weapon.Slot(0).AttackCost, 700);
  EXPECT_EQ(m.Weapon.Slot(0).ToHitAdd, 5);
  EXPECT_EQ(m.Weapon.Slot(0).CritRate, 6);
  EXPECT_EQ(m.GetSlotItem(6), sword);

  // An empty record takes the item off. Damage 1 to 3 and cost 1000 are those of bite again, and
  // what the sword and the skill had added to to-hit and critical rate is gone.
  m.SetSlotItem(6, ItemRecord{});
  EXPECT_EQ(Main(m, 0), (std::array<Integer, 3>{1, 3, 1}));
  EXPECT_EQ(Main(m, 0, 1), (std::array<Integer, 3>{1, 2, 5}));  // as the weapon left them
  EXPECT_EQ(m.Weapon.Slot(0).AttackCost, 1000);
  EXPECT_EQ(m.Weapon.Slot(0).ToHitAdd, 0);
  EXPECT_EQ(m.Weapon.Slot(0).CritRate, 0);
}

TEST_F(MonsterGearTest, LauncherAmmunitionShieldAndArmour) {
  Monster& m = Armed();
  m.SetSlotItem(13, Item(kBow));
  EXPECT_FLOAT_EQ(m.Weapon.Slot(1).DmgMod, 1.25f);
  m.SetSlotItem(13, ItemRecord{});
  EXPECT_FLOAT_EQ(m.Weapon.Slot(1).DmgMod, 1.25f);  // left at the launcher's value
  // The arrows copy the sword's numbers and so give the same 10 to 19, now in weapon slot 1. They
  // have no ValueB, which shows that it has no part in the damage.
  m.SetSlotItem(14, Item(kArrows));
  EXPECT_EQ(Main(m, 1), (std::array<Integer, 3>{10, 19, 2}));
  EXPECT_EQ(m.Weapon.Slot(0).AttackCost, 1000);  // only the weapon hand sets the cost
  m.SetSlotItem(14, ItemRecord{});
  EXPECT_EQ(Main(m, 1), (std::array<Integer, 3>{1, 3, 1}));  // the first attack's, not the second's

  ItemRecord shield = Item(kShield);
  shield.ValueC = 6;
  shield.Material = kSoftMetal;
  const Integer evasion = m.Evasion();
  m.SetSlotItem(7, shield);
  EXPECT_EQ(m.ShieldEV, 6);  // Round(1.5 x 6 x 0.5) = 4, halves to even, + 2
  EXPECT_EQ(m.Evasion(), evasion);
  // With ShieldEV moved to 11, subtracting the shield's 6 would leave 5. The 0 expected below
  // means that taking a shield off clears the value.
  m.ShieldEV = 11;
  m.SetSlotItem(7, ItemRecord{});
  EXPECT_EQ(m.ShieldEV, 0);

  // Mail wanting toughness 13 of a monster with 10: 60 more a step, and the move speed of the kind.
  const Integer moveEC = m.MoveEC;
  const Integer speed = m.Speed();
  m.SetSlotItem(3, Item(kMail));
  // The mail asks for 13 and finds 10, so the 60 comes to 20 for each missing point.
  EXPECT_EQ(m.MoveEC, moveEC + 60);
  EXPECT_EQ(m.Speed(), speed - 5);
  // Toughness is now 15, above the 13 asked for. A penalty worked out afresh would be 0 and leave
  // the 60 in MoveEC for good, so the amount charged when the mail went on has to be the one taken
  // back.
  m.Atr(4, 5);  // tougher by the time it comes off: taken off as it went on
  m.SetSlotItem(3, ItemRecord{});
  EXPECT_EQ(m.MoveEC, moveEC);
  EXPECT_EQ(m.Speed(), speed);
}

TEST_F(MonsterGearTest, ArmourLoadedFromALevelFileComesOffAsItWentOn) {
  Monster& m = Armed();
  const Integer moveEC = m.MoveEC;
  m.SetSlotItem(3, Item(kMail));
  ASSERT_EQ(m.MoveEC, moveEC + 60);
  BinWriter w;
  m.Save(w);
  // The slot is freed before it is read back, so what the monster holds afterwards comes from the
  // saved bytes. With toughness 12 a fresh penalty would be 20 and leave 40 behind, so the 60 must
  // be recoverable after loading.
  m.Destroy();
  const std::string bytes = w.Take();
  BinReader r(bytes);
  ASSERT_TRUE(m.Load(r));
  m.Atr(4, 2);  // tougher since: the mail still comes off with its 60
  m.SetSlotItem(3, ItemRecord{});
  EXPECT_EQ(m.MoveEC, moveEC);
}

TEST_F(MonsterGearTest, HitPointsBlessingsFlagsAndCarriedSlots) {
  MonsterFields f = Fields(kWolf);
  f.HPNow = 5;
  f.HPMaxValue = 10;
  Monster& m = Armed(f);
  m.SetSlotItem(9, Item(kRing));
  EXPECT_EQ(m.HP(), 6);  // the change of 0 gives back a point
  m.SetSlotItem(9, Item(kRing));
  EXPECT_EQ(m.HP(), 8);  // off and on: two

  // The ring comes off before its kind is given bonuses. If it were still worn, taking it off
  // later could subtract numbers that had never been added.
  m.SetSlotItem(9, ItemRecord{});
  auto& ring = g.items.ItemKindTable[kRing];
  ring.Res[4] = 10;
  ring.Res[1] = 10;
  ring.ResSpc[2] = 20;
  ring.AtrBonus[1] = 10;
  ring.AtrBonus[2] = -3;
  ring.HPBonus = 10;
  ring.Flags = 0x1000 | 0x10 | 0x20 | 0x80;
  // A curse or blessing moves a bonus of 10 by a fifth, to 8 or 12, and ResSpc by a quarter, 20 to
  // 15 or 25. Regeneration moves by 15 either way from 120. Res(1) and the negative attribute
  // bonus stay the same in every row. Flag 0x40000 gives the cursed ring the numbers of the
  // blessed one.
  const struct {
    const char* what;
    Byte blessing;
    Long extraFlags;
    Integer res4, res1, resSpc2, atr1, atr2, hpMax, regen;
  } cases[] = {
      {"cursed", kCursed, 0, 8, 10, 15, 8, -3, 18, 105},
      {"uncursed", kUncursed, 0, 10, 10, 20, 10, -3, 20, 120},
      {"blessed", kBlessed, 0, 12, 10, 25, 12, -3, 22, 135},
      {"cursed with inverted blessing", kCursed, 0x40000, 12, 10, 25, 12, -3, 22, 135},
  };
  // The attributes are lifted to 20 first, because one below 0 is read as 0 and the bonus of -3
  // could not be seen from there.
  m.Atr(1, 20);
  m.Atr(2, 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ring.Flags = 0x1000 | 0x10 | 0x20 | 0x80 | c.extraFlags;
    m.SetSlotItem(9, Item(kRing, c.blessing));
    EXPECT_EQ(m.Res(4), c.res4);
    EXPECT_EQ(m.Res(1), c.res1);
    EXPECT_EQ(m.ResSpc(2), c.resSpc2);
    EXPECT_EQ(m.Atr(1), 20 + c.atr1);
    EXPECT_EQ(m.Atr(2), 20 + c.atr2);
    EXPECT_EQ(m.HPMax(), c.hpMax);
    EXPECT_EQ(m.RegenRate, c.regen);
    EXPECT_EQ(m.IN_Vampir, 1);
    EXPECT_EQ(m.IN_Notele, 1);
    m.SetSlotItem(9, ItemRecord{});
    EXPECT_EQ(m.Res(4), 0);
    EXPECT_EQ(m.HPMax(), 10);
    EXPECT_EQ(m.RegenRate, 0);
    EXPECT_EQ(m.IN_Vampir, 0);
  }

  // Carried slots change nothing.
  BinWriter before;
  // Whole saved records are compared, so a change in any saved field would show, not only in the
  // statistics checked above.
  m.Save(before);
  for (int s = 16; s <= 20; ++s) m.SetSlotItem(s, Item(kRing, kBlessed));
  for (int s = 16; s <= 20; ++s) m.SetSlotItem(s, ItemRecord{});
  BinWriter after;
  m.Save(after);
  EXPECT_EQ(FirstDifference(after.Bytes(), before.Bytes()), -1);
}

TEST_F(MonsterGearTest, ItemsPutOnAndOffInAnyOrderGiveBackEveryStatistic) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // The trace names the seed of a failing round. The same seed gives the same items again only
    // with the same standard library, since the results of uniform_int_distribution are not fixed
    // by the C++ standard.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    MonsterFields f = Fields(kWolf);
    f.Atrs = {static_cast<Integer>(pick(20, 60)), 10, 10, 10, static_cast<Integer>(pick(5, 15)), 10, 10, 10};
    // The monster starts full because a full one stays full through a rescale, as 10 of 10 lowered
    // by 5 gives 5 of 5. A wounded one would gain a point with each change and could not end where
    // it began.
    f.HPNow = 200;
    f.HPMaxValue = 200;
    f.EvasionBase = 30;
    Monster& m = Armed(f);
    // A launcher leaves its multiplier behind; a launcher's least main damage is 1.
    m.Weapon.CW = 1;
    // Launchers are given DMin 0 below, which counts as 1, so each leaves 1 + 1 / 100 = 1.01.
    // Setting that before the first save keeps it from showing up as a difference.
    m.Weapon.DmgMod(1.01f);
    BinWriter start;
    m.Save(start);

    // Thirty items for random worn slots, each of its own kind; each
    // slaying code used once, so that no two items add to one bonus.
    std::vector<std::pair<int, ItemRecord>> puts;
    for (int n = 0; n < 30; ++n) {
      const int slot = pick(1, 15);
      // Kinds 100 to 129 lie clear of the 20 to 26 filled by SetUp. With one kind for each item, a
      // later item cannot overwrite the kind of one already drawn.
      const Integer kind = static_cast<Integer>(100 + n);
      ItemKind k;
      k.ItemClass = static_cast<Byte>(pick(0, 3));
      // Skill 13, the shields, gets a quarter of the draws to itself. In an even draw from 0 to 13
      // it would come up once in fourteen.
      k.Skill = static_cast<Byte>(pick(0, 3) == 0 ? 13 : pick(0, 12));
      k.Speed = static_cast<Integer>(pick(-10, 900));
      for (int t = 1; t <= 10; ++t) k.Res[static_cast<std::size_t>(t)] = static_cast<Integer>(pick(-15, 15));
      for (int t = 1; t <= 6; ++t) k.ResSpc[static_cast<std::size_t>(t)] = static_cast<Integer>(pick(-15, 15));
      for (auto& a : k.AtrBonus) a = static_cast<Integer>(pick(-4, 4));
      k.HPBonus = static_cast<Integer>(pick(-20, 20));
      k.ReqAttr1 = static_cast<Integer>(pick(0, 20));
      k.DMin[0] = static_cast<Integer>(slot == kSlotLauncher ? 0 : pick(0, 6));
      k.DMax[0] = static_cast<Integer>(k.DMin[0] + pick(0, 6));
      k.DType[0] = static_cast<Byte>(pick(1, 10));
      k.StrengthFactor = static_cast<Single>(pick(0, 4)) * 0.25f;
      // Floats added in one order and subtracted in another can leave a tiny remainder, which a
      // comparison of bytes would report. A code of its own for each item keeps such sums apart.
      k.SpecCode[1] = static_cast<Byte>(n);
      k.SpecValue[1] = static_cast<Single>(pick(0, 8)) * 0.05f;
      k.SpecAdd[1] = static_cast<Integer>(pick(-3, 3));
      k.HitEffect = static_cast<Byte>(pick(0, 20));
      k.HitChance = static_cast<Byte>(pick(0, 255));
      const Long flags[] = {0x10, 0x20, 0x80, 0x1000, 0x40000, 0x80000};
      for (Long fl : flags)
        if (pick(0, 2) == 0) k.Flags |= fl;
      g.items.ItemKindTable[static_cast<std::size_t>(kind)] = k;
      ItemRecord it = Item(kind, static_cast<Byte>(pick(0, 2)));
      it.ValueB = static_cast<Integer>(pick(-5, 5));
      it.ValueC = static_cast<Integer>(pick(-5, 5));
      it.Material = static_cast<Byte>(pick(0, 1) == 0 ? 0 : kSoftMetal);
      puts.emplace_back(slot, it);
    }
    // Thirty items go into fifteen slots, so at least fifteen of these calls replace an item
    // already worn, which tests taking off and putting on in one call.
    for (const auto& [slot, it] : puts) m.SetSlotItem(slot, it);  // later ones replace earlier ones
    std::vector<int> off(15);
    for (int s = 0; s < 15; ++s) off[static_cast<std::size_t>(s)] = s + 1;
    // The order of removal has nothing to do with the order of wearing, so a bonus that depended
    // on what else was worn would leave a trace. Slots that stayed empty get an empty record too.
    std::shuffle(off.begin(), off.end(), rng);
    for (int s : off) m.SetSlotItem(s, ItemRecord{});
    BinWriter end;
    m.Save(end);
    EXPECT_EQ(FirstDifference(end.Bytes(), start.Bytes()), -1);
  }
}

// ToHitBase 7 and ToHitBonus 3 add 10 to the attack's own 20 for Tipe 1 and 2, which makes 30;
// Tipe 0, 3 and 4 keep 20. Tipe 2 gets Dependance 2 with SubTipe 0 but 1 with SubTipe 3.
TEST_F(MonsterGearTest, SetAttackChoosesTheOwnersShareAndKeepsTheItemsBonuses) {
  MonsterFields f = Fields(kWolf);
  f.ToHitBase = 7;
  f.ToHitBonus = 3;
  Monster& m = Place(3, f);
  const struct {
    Byte tipe, subTipe, dependance;
    Integer toHitNat;
  } cases[] = {{1, 0, 2, 30}, {1, 4, 2, 30}, {2, 0, 2, 30}, {2, 3, 1, 30}, {3, 0, 0, 20}, {4, 0, 0, 20}, {0, 0, 0, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tipe) + "/" + std::to_string(c.subTipe));
    MonsterAttack a{.Tipe = c.tipe, .SubTipe = c.subTipe, .DMin = 2, .DMax = 9, .DType = 4, .ToHit = 20,
                    .Speed = 850, .CritRate = 12, .SaveAtr = 5, .SaveValue = 300, .Flags = 0x41};
    a.HEff = {3, 4, 15};
    a.HCh = {10, 20, 200};
    a.HArg = {1, 2, 3};
    // CW picks the weapon slot that the following Weapon calls act on. They leave bonuses there
    // for SetAttack to meet: the critical rate of 25 gives way to the attack's 12, while the
    // to-hit of 4 and damage component 1 survive.
    m.Weapon.CW = 2;
    m.Weapon.ToHit(4);
    m.Weapon.SetDamage(1, 5, 6, 7);
    m.Weapon.CritRate(25);
    m.SetAttack(a, 2);
    const WeaponSlot& s = m.Weapon.Slot(2);
    EXPECT_EQ(s.Dependance, c.dependance);
    EXPECT_EQ(s.ToHitNat, c.toHitNat);
    EXPECT_EQ(s.CritRate, 12);
    EXPECT_EQ(s.AttackCost, 850);
    EXPECT_EQ(s.SaveAtr, 5);
    // Only the low byte is kept: 300 = 256 + 44, so 44.
    EXPECT_EQ(s.SaveValue, 300 & 0xFF);
    EXPECT_EQ(s.Flags, 0x41);
    EXPECT_EQ(s.HEff, (std::array<Byte, 3>{3, 4, 15}));
    EXPECT_EQ(s.HCh[2], 200);
    EXPECT_EQ(s.HArg[1], 2);
    EXPECT_EQ(Main(m, 2), (std::array<Integer, 3>{2, 9, 4}));
    EXPECT_EQ(Main(m, 2, 1), (std::array<Integer, 3>{5, 6, 7}));  // the items' components stay
    EXPECT_GE(s.ToHitAdd, 4);
    // SetAttack does not clear ToHitAdd and the monster is shared by the cases, so the sum is
    // brought back to 0 here.
    m.Weapon.ToHit(static_cast<Integer>(-s.ToHitAdd));
  }
}

// --- Death ----------------------------------------------------------------

struct MonsterDeathTest : MonsterStatsTest {
  // What the message log holds since the last call.
  std::string Messages() {
    // A log that does not exist yet counts as empty. The cut is made on the raw bytes, where
    // Windows-1251 has one byte to a letter, and the text is converted afterwards. std::min keeps
    // substr from throwing if the log is shorter than at the last call.
    const std::string all = g.folder.ReadAll("Messages.log").value_or("");
    std::string fresh = all.substr(std::min(seen, all.size()));
    seen = all.size();
    return text::FromCp1251(fresh);
  }
  std::size_t seen = 0;
};

TEST_F(MonsterDeathTest, AMonsterDropsEverySlotAndFreesIt) {
  g.content.Uniques.uniques.resize(53);
  MonsterFields f = Fields(kWolf, 7, 8);
  f.UnikTip = 12;
  f.HPNow = 5;
  Monster& m = Place(3, f);
  ItemRecord a;
  a.Kind = 7;
  ItemRecord b;
  b.Kind = 9;
  m.SetSlotItem(16, a);
  m.SetSlotItem(20, b);
  // 5 - 4 leaves 1 and nothing happens; one more point brings 0, which is already death. The drops
  // come in slot order, 16 before 20, on the monster's own cell.
  m.HP(-4);
  EXPECT_EQ(m.Tip, kWolf);
  EXPECT_EQ(g.core.StubCalls, Calls{});
  m.HP(-1);
  EXPECT_EQ(g.core.StubCalls, (Calls{"PutItemAt(7, 8, 7, 0)", "PutItemAt(7, 8, 9, 0)"}));
  EXPECT_EQ(g.core.UniqueStatus[12], 2);
  EXPECT_EQ(m.Tip, 0);
  EXPECT_EQ(g.world.Cell(7, 8).Occupant, 0);
  EXPECT_EQ(g.world.MonsterCount, 0);
  EXPECT_EQ(Messages(), "");
}

TEST_F(MonsterDeathTest, ASummonVanishesWithoutDropsAndOnlySeenSaysSo) {
  for (const bool seen : {false, true}) {
    SCOPED_TRACE(seen);
    // Reads off what the round before has logged, so the search below sees only this round's
    // messages.
    Messages();
    g.core.StubCalls.clear();
    g.player.Summons = 3;
    MonsterFields f = Fields(kRat, 9, 9);
    // Faction 1 with effect 43 running makes this a summon of the player: its item vanishes with
    // it, and the count of summons goes from 3 to 2.
    f.Fraction = 1;
    f.Effects[43] = 20;
    Monster& m = Place(4, f);
    m.SetSlotItem(17, ItemRecord{.Kind = 5});
    g.world.Cell(9, 9).Flags = seen ? 0 : kCellOutOfView;
    m.HP(-100);
    EXPECT_EQ(m.Tip, 0);
    EXPECT_EQ(g.player.Summons, 2);
    EXPECT_EQ(g.core.StubCalls, Calls{});
    EXPECT_EQ(Messages().find("Крыса исчезает в облаке дыма.") != std::string::npos, seen) << Messages();
  }
}

TEST_F(MonsterDeathTest, TheStoryHooksOfUniques29And43) {
  g.content.Uniques.uniques.resize(53);
  // Unique 29 on the ruins level: three messages, the portal goes, the stairs come back.
  g.world.CurBranch = 6;
  // Branch 6 at depth 5 is where the hook acts. It writes to two fixed cells, whatever the place
  // of death: the portal, 40, at (39, 16) becomes 0, and the stairs, 15, appear at (39, 23).
  g.world.CurDepth = 5;
  g.world.Cell(39, 16).Feature = 40;
  MonsterFields f = Fields(kOgre, 30, 20);
  f.UnikTip = 29;
  Place(5, f).HP(-100);
  EXPECT_EQ(g.world.Cell(39, 16).Feature, 0);
  EXPECT_EQ(g.world.Cell(39, 23).Feature, 15);
  const std::string said = Messages();
  EXPECT_NE(said.find("Как только ты убил аракуса, его тело моментально сгорело в огне, а в зале прогремел голос:"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\"Я тебя на том свете достану!\""), std::string::npos);
  EXPECT_NE(said.find("После этого портал исчез, а лестница наверх снова появилась."), std::string::npos);
  EXPECT_EQ(g.core.UniqueStatus[29], 2);

  // Anywhere else it dies like any other.
  g.world.CurBranch = 3;
  // Both cells go back to their state before the first death, so a hook that ran in the wrong
  // branch would visibly change them.
  g.world.Cell(39, 16).Feature = 40;
  g.world.Cell(39, 23).Feature = 0;
  Place(5, f).HP(-100);
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(g.world.Cell(39, 16).Feature, 40);
  EXPECT_EQ(g.world.Cell(39, 23).Feature, 0);

  // On a ruins level too small for the two cells, nothing is written outside it.
  g.world.CurBranch = 6;
  // This level has columns 0 to 30 and rows 0 to 20, so column 39 is past its edge, while (30,
  // 20), where the unique falls, is its last cell. The messages still come; only the cell writes
  // are left out.
  g.world.Allocate(30, 20, 1);
  Place(5, f).HP(-100);
  EXPECT_NE(Messages().find("После этого портал исчез"), std::string::npos);
  EXPECT_EQ(g.world.MapCells.size(), 31u * 21u);

  // Unique 43 comes back 160 ticks later where it fell.
  f.UnikTip = 43;
  f.X = 12;
  f.Y = 14;
  Place(6, f).HP(-100);
  // The status is 1 here and not the 2 of the other uniques, because this death is not final.
  EXPECT_EQ(g.core.UniqueStatus[43], 1);
  // The event carries the column 12 and the row 14 of the death. The index is checked to be above
  // 0 before it is used to read the queue.
  const Integer e = FindEvent(g, "CorvReinc", 12, 1, kLevelQueue, 14);
  ASSERT_GT(e, 0);
  EXPECT_EQ(g.core.LevelEvents[e].Time, 160);
}

TEST_F(MonsterDeathTest, TheLastHostileOfALevelClearsIt) {
  g.world.CurBranch = 2;
  g.world.CurDepth = 3;
  // The last argument is the faction. The rat of faction 3 is still alive when the second wolf
  // falls, and the level counts as cleared all the same.
  Place(3, kWolf, 5, 5, 6);
  Place(4, kWolf, 6, 6, 6);
  Place(7, kRat, 7, 7, 3);  // fraction 3 does not count
  Slot(3).HP(-100);
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(g.core.QuestState[4], 0);
  Slot(4).HP(-100);
  EXPECT_NE(Messages().find("Ты чувствуешь, что истребил всех тварей на этом ярусе."), std::string::npos) << Messages();
  EXPECT_EQ(g.core.QuestState[4], 1 << 2);
  EXPECT_EQ(g.core.QuestState[15], 0);
  Slot(4).HP(-100);  // a freed slot does not die again, nor clear the level twice
  EXPECT_EQ(Messages(), "");
}

TEST_F(MonsterDeathTest, TheVillageIsSavedWhenTheLastDevilFalls) {
  g.world.CurBranch = 1;
  g.world.CurDepth = 1;
  // The value 8 stands for the attack under way, and winning turns it into 100. Both this value
  // and the village level, branch 1 at depth 1, are needed for the check to run.
  g.core.QuestState[15] = 8;
  Place(3, kWolf, 5, 5, 6);
  // These two are of faction 2 and do not count as attackers. After the victory each gets the AI
  // and AIO that go with its kind, so 32 and 33 end up with different ones.
  Place(8, 32, 6, 6, 2);
  Place(9, 33, 7, 7, 2);
  Slot(3).HP(-100);
  EXPECT_NE(Messages().find("Атака чертей на деревню отбита!"), std::string::npos) << Messages();
  EXPECT_EQ(g.core.QuestState[15], 100);
  EXPECT_EQ(g.core.QuestState[4], 0);
  EXPECT_EQ(Slot(8).AI, 5);
  EXPECT_EQ(Slot(8).AIO, AIOListOf({51, 31, 8}));
  EXPECT_EQ(Slot(9).AI, 2);
  EXPECT_EQ(Slot(9).AIO, AIOListOf({56, 3}));

  // Neither check runs elsewhere, nor once the attack is over.
  for (auto [branch, depth, quest] : {std::tuple{1, 1, 100}, {3, 1, 8}, {1, 2, 8}}) {
    // Each row departs from the winning 1, 1, 8 in a single value: the quest already at 100,
    // another branch, another depth. The wolf is again the last hostile, so that one value alone
    // keeps the check from acting.
    SCOPED_TRACE(std::to_string(branch) + " " + std::to_string(depth) + " " + std::to_string(quest));
    Messages();
    g.world.CurBranch = static_cast<Byte>(branch);
    g.world.CurDepth = static_cast<Byte>(depth);
    g.core.QuestState[15] = static_cast<Integer>(quest);
    Place(3, kWolf, 5, 5, 6).HP(-100);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(g.core.QuestState[15], quest);
  }
}

}  // namespace
}  // namespace mv
