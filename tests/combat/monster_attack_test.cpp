// The monster's attack choice: usability, cooldowns, condition terms and
// weights, then each attack code's action with its messages and its cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/points.h"
#include "core/random.h"
#include "support/monster_floor.h"

namespace mv {
namespace {

using test::kHostileFaction;
using test::kOgre;
using test::kRat;
using test::kWolf;
using test::MonsterFields;
using Lines = std::vector<std::string>;

constexpr Byte kPack = 2;
constexpr int kCaster = 1;
constexpr int kDummy = 2;  // the monster target, far too tough to die
constexpr Integer kArrow = 30;
constexpr Integer kBow = 31;

// Defaulted equality lets EXPECT_EQ compare whole deliveries and vectors of them; cw is the weapon
// slot read at the moment of delivery, not after the attack.
struct Struck {
  Integer i;
  Long fl;
  Byte cw;
  friend bool operator==(const Struck&, const Struck&) = default;
};

struct MonsterAttackTest : test::MonsterFloor {
  std::vector<Struck> struck;     // deliveries
  std::vector<Integer> blows;     // strikes that reached a hit or a miss

  void SetUp() override {
    MonsterFloor::SetUp();
    g.content.RelationTable[kPack][kPack] = 4;
    g.content.RelationTable[kPack][kHostileFaction] = 1;
    auto& items = g.items.ItemKindTable;
    items[kArrow].Tile = 77;
    // The trailing blanks are deliberate: the messages expected below print "стрела." and "лука."
    // with the padding gone.
    items[kArrow].Name1 = "стрела  ";
    items[kArrow].UnidName1 = "палочка  ";
    items[kBow].MessageName = "лука   ";
    // These strings carry their own number, so a message shows which one was looked up. The verbs
    // end in a blank because the item name follows directly.
    for (int s = 414; s <= 420; ++s) g.strings.Set(s, "стихией" + std::to_string(s));
    for (int s = 2500; s <= 2507; ++s) g.strings.Set(s, "глагол" + std::to_string(s) + " ");
  }

  // A record: Cooldown 10 + its number tells which one was chosen.
  static MonsterAttack Rec(Byte tipe, Byte sub, Byte weight = 10) {
    // Cooldown is left out here because Attacks() overwrites it. Range 5 matters: the caster's
    // default aim lies about 20 cells off, so a ranged record needs a nearer aim or a larger
    // Range.
    MonsterAttack a;
    a.Tipe = tipe;
    a.SubTipe = sub;
    a.Weight = weight;
    a.Speed = 1000;
    a.Range = 5;
    a.DMin = 1;
    a.DMax = 2;
    a.DType = 5;
    return a;
  }
  static MonsterAttack Wait(Byte weight = 10) { return Rec(0, 0, weight); }
  // Takes the record by value and returns it, so calls nest to fill several terms; j counts from
  // 0. A bonus of 0 makes the term a requirement, any other bonus changes the weight when the term
  // holds. In the cases below test 0 is equality and test 3 is "below".
  static MonsterAttack Term(MonsterAttack a, std::size_t j, Byte code, Byte test, Integer value, Integer bonus) {
    a.CondCode[j] = code;
    a.CondTest[j] = test;
    a.CondValue[j] = value;
    a.CondBonus[j] = bonus;
    return a;
  }
  // Rewrites all eight records, so nothing survives from an earlier case; places past the end of
  // recs get a default record. The records are copied: changing a local one afterwards has no
  // effect until this is called again. Cooldowns come out as 11 to 18.
  void Attacks(const std::vector<MonsterAttack>& recs) {
    MonsterKind& k = KindOf(kWolf);
    for (std::size_t n = 1; n <= 8; ++n) {
      k.Attacks[n] = n <= recs.size() ? recs[n - 1] : MonsterAttack{};
      k.Attacks[n].Cooldown = static_cast<Integer>(10 + n);
    }
  }
  // The caster at (10, 5), its first two attacks loaded as a new monster has them.
  Monster& Caster(MonsterFields f) {
    Monster& m = Place(kCaster, f);
    // Only records 1 and 2 are loaded, into weapon slots 0 and 1. A later record has to be loaded
    // when it is used, which the blow test checks through CW.
    m.SetAttack(KindAttack(KindOf(kWolf), 1), 0);
    m.SetAttack(KindAttack(KindOf(kWolf), 2), 1);
    m.Weapon.CW = 0;
    // The hook replaces the real delivery by a note. It captures m by reference, which works
    // because the monster lives in its floor slot and stays at that address.
    m.Weapon.StrikeHook = [this, &m](Integer i, Long fl) { struck.push_back({i, fl, m.Weapon.CW}); };
    // Hit and Miss write to the same list, so a test can count strikes without scripting the roll
    // between them.
    m.Weapon.Hit = [this](Integer i, Byte, Byte, Integer, Long) { blows.push_back(i); };
    m.Weapon.Miss = [this](Integer i, Byte, Byte, Long) { blows.push_back(i); };
    // Seen lists are rebuilt for every caster: the caster itself as the one friend, no foes. Tests
    // that need others must append them after this call.
    g.points.FriendIds.Reset();
    g.points.FoeIds.Reset();
    AppendInts(g.points.FriendIds, kCaster);
    return m;
  }
  MonsterFields CasterFields() {
    MonsterFields f;
    f.Tip = kWolf;
    f.X = 10;
    f.Y = 5;
    f.Fraction = kPack;
    f.Energy = 5000;
    f.HPNow = 20;
    f.HPMaxValue = 20;
    // The aim (30, 8) is sqrt(400 + 9), about 20.2 cells from (10, 5): out of reach for melee and
    // for Range 5, so nothing aimed is usable by accident.
    f.wX = 30;
    f.wY = 8;
    return f;
  }
  Monster& Caster() { return Caster(CasterFields()); }
  Monster& Dummy(Integer x, Integer y, Byte fraction = kHostileFaction) {
    MonsterFields f;
    f.Tip = kRat;
    f.X = x;
    f.Y = y;
    f.Fraction = fraction;
    f.HPNow = 30000;
    f.HPMaxValue = 30000;
    return Place(kDummy, f);
  }
  // Drops scripted draws a case left unused.
  void Drain() {
    while (!g.rng.ScriptEmpty()) g.rng.Rnd();
  }
  // The record the last attack chose (its cooldown was set), 0 for none.
  int Chosen(const Monster& m) {
    // A record counts only if its cooldown equals its own 10 + n, so a cooldown that a case sets
    // by hand, such as 1 or -3, is not mistaken for a choice.
    int k = 0;
    for (int n = 1; n <= 8; ++n)
      if (m.AttackCooldown(n) == 10 + n) k = n;
    return k;
  }
  ItemRecord Arrows(Long count) {
    ItemRecord it;
    it.Kind = kArrow;
    it.Count = count;
    it.Material = 1;
    return it;
  }
};

// --- The choice -----------------------------------------------------------------

TEST_F(MonsterAttackTest, UsabilityCooldownsTermsAndWeightsDecideTheRecord) {
  const MonsterAttack melee = Rec(1, 0);
  const MonsterAttack spit = Rec(2, 1);
  struct Case {
    const char* what;
    std::vector<MonsterAttack> recs;
    std::function<void(Monster&)> setup;
    // The fraction that picks among the usable weights: 0.0 takes the first, 0.99 the last that
    // has a real share.
    Single draw;
    int chosen;
  };
  // Sets only the remembered aim, not the dummy's place. The dummy stands at (30, 2) in these
  // cases, so a melee record that is chosen at aim (11, 6) shows that reach is measured to wX, wY.
  auto aim = [](Integer x, Integer y) {
    return [x, y](Monster& m) {
      m.wX = static_cast<Byte>(x);
      m.wY = static_cast<Byte>(y);
    };
  };
  auto none = [](Monster&) {};
  // Weights add up along the list and the draw falls into one share. At 5 of 20 hit points (25 %)
  // the bonus makes 10 and 60; 0.3 × 70 = 21 passes the first 10, so record 2 wins. At 50 % the
  // weights stay 10 and 10; 0.3 × 20 = 6 gives record 1. For range 5, 5.39 rounds to 5 and 5.66 to
  // 6.
  const Case cases[] = {
      {"a weight of 0 ends the list", {melee, melee, Wait(0), Wait(), Wait()}, none, 0.0f, 0},
      {"melee one diagonal step away", {melee}, aim(11, 6), 0.0f, 1},
      {"melee two cells away", {melee}, aim(12, 5), 0.0f, 0},
      {"range 5 reaches 5.39", {spit}, aim(15, 7), 0.0f, 1},
      {"but not 5.66", {spit}, aim(14, 9), 0.0f, 0},
      {"a spell has its range too", {Rec(3, 0)}, aim(14, 9), 0.0f, 0},
      {"cooldown 1 is unusable", {Wait()}, [](Monster& m) { m.SetAttackCooldown(1, 1); }, 0.0f, 0},
      {"cooldown 0 is usable", {Wait()}, [](Monster& m) { m.SetAttackCooldown(1, 0); }, 0.0f, 1},
      {"below 0 too", {Wait()}, [](Monster& m) { m.SetAttackCooldown(1, -3); }, 0.0f, 1},
      {"weights 3 and 0: never the second", {Wait(3), Wait(0 + 1), Wait()}, none, 0.0f, 1},
      {"", {Wait(3), Term(Wait(), 0, 2, 0, 1, -10)}, none, 0.99f, 1},
      {"a failed requirement outweighs any bonus",
       {Wait(1), Term(Term(Wait(), 0, 2, 0, 1, 50), 1, 4, 0, 0, 0)},
       none, 0.99f, 1},
      {"a held requirement keeps it", {Wait(1), Term(Wait(), 1, 4, 0, -1, 0)}, none, 0.99f, 2},
      {"below 30 % of its hit points: +50", {Wait(), Term(Wait(), 2, 11, 3, 30, 50)},
       [](Monster& m) { m.HP(-15); }, 0.3f, 2},
      {"at 50 % no bonus", {Wait(), Term(Wait(), 2, 11, 3, 30, 50)}, [](Monster& m) { m.HP(-10); }, 0.3f, 1},
      {"an unknown code fails even with a bonus", {Wait(1), Term(Wait(100), 0, 16, 0, 0, 5)}, none, 0.99f, 1},
      {"an unknown test as well", {Wait(1), Term(Wait(100), 2, 2, 4, 1, 5)}, none, 0.99f, 1},
      {"a shot without ammunition", {Rec(2, 0), Rec(2, 4), Rec(2, 5)}, aim(12, 5), 0.0f, 0},
      {"with it", {Rec(2, 0), Rec(2, 4), Rec(2, 5)},
       [this](Monster& m) {
         m.wX = 12;
         // Slot 14 holds the ammunition. With it all three records weigh 10, and 0.99 × 30 = 29.7
         // falls to the third.
         m.SetSlotItem(14, Arrows(3));
       },
       0.99f, 3},
      {"a friend's spell with no friend seen", {Rec(4, 1)}, [this](Monster&) { g.points.FriendIds.Reset(); }, 0.0f, 0},
      {"the monster itself counts", {Rec(4, 1)}, none, 0.0f, 1},
      {"a spell on itself needs nobody", {Rec(4, 0)}, [this](Monster&) { g.points.FriendIds.Reset(); }, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case with no usable record may leave its pick in the script, where the next case would
    // take it as its own.
    Drain();
    Attacks(c.recs);
    Monster& m = Caster();
    Dummy(30, 2);
    c.setup(m);
    g.rng.Script({c.draw});
    m.Attack(kDummy);
    EXPECT_EQ(Chosen(m), c.chosen);
    m.Destroy();
    Slot(kDummy).Destroy();
  }
}

TEST_F(MonsterAttackTest, AUniquesSpecialAttackTakesTheRecordsPlace) {
  // The vector must be sized before a reference into it is taken; index 2 is what UnikTip selects
  // below.
  g.content.Uniques.uniques.resize(3);
  UniqueKind& u = g.content.Uniques.uniques[2];
  u.SpecialAttack = Rec(4, 0);  // a spell on itself
  u.SpecialAttack.Cooldown = 99;
  u.ReplaceAttack = 3;
  // The two melee records are out of reach, so the choice depends on record 3. Its own weight of 0
  // would stop the list there; the replacement's weight of 10 must be the one that is read.
  Attacks({Rec(1, 0), Rec(1, 0), Wait(0)});  // record 3 would end the list
  MonsterFields f = CasterFields();
  f.UnikTip = 2;
  Monster& m = Caster(f);
  // Guards the premise: if placing the monster dropped its unique number, the checks below would
  // test an ordinary wolf.
  ASSERT_EQ(m.UnikTip, 2);
  m.Attack(-1);
  // Cooldown 99 belongs to the special attack alone; the kind's own record 3 would leave 13.
  EXPECT_EQ(m.AttackCooldown(3), 99);
  EXPECT_EQ(m.Energy, 5000 - 1200);
}

TEST_F(MonsterAttackTest, EachConditionCodeMeasuresItsQuantity) {
  struct Case {
    const char* what;
    Byte code;
    Integer value;  // the requirement "v = value" holds, "v = value + 1" fails
    Integer target;
    std::function<void(Monster&)> setup;
  };
  auto none = [](Monster&) {};
  // Where percentages appear they are rounded: 10 of 30 gives 33, and 4 of 32 is 12.5, which goes
  // to the even 12. For code 5 the value is both the effect looked up and the number compared: the
  // term reads that number if the effect is present and 0 if not. Target -1 is the player.
  const Case cases[] = {
      {"an empty term", 0, 0, -1, none},
      {"the distance, rounded: 2.24", 1, 2, -1, [](Monster& m) { m.wX = 12, m.wY = 6; }},
      {"2.5 rounds to even", 1, 2, -1, [](Monster& m) { m.wX = 12, m.wY = 5; m.wX = 12; }},
      {"1", 2, 1, -1, none},
      {"the ammunition", 3, 7, -1, [this](Monster& m) { m.SetSlotItem(14, Arrows(7)); }},
      {"-1", 4, -1, -1, none},
      {"the target's effect, when it has it", 5, 23, kDummy, [this](Monster&) { Slot(kDummy).GetEffect(23, 4); }},
      {"0 when it has not", 5, 0, kDummy, [this](Monster&) { Slot(kDummy).GetEffect(22, 4); }},
      {"the player's effect", 5, 22, -1, [this](Monster&) { g.player.GetEffect(22, 1); }},
      {"foes seen", 6, 2, -1, [this](Monster&) { AppendInts(g.points.FoeIds, -1, kDummy); }},
      {"friends seen besides itself", 7, 1, -1, [this](Monster&) { AppendInts(g.points.FriendIds, 5); }},
      {"summoned ones around, itself included", 8, 2, -1,
       [this](Monster& m) {
         // Effect 43 marks a summoned monster here. The caster and the dummy have it, the player
         // in the foe list adds nothing, so the count is 2.
         m.GetEffect(43, 100);
         Slot(kDummy).GetEffect(43, 100);
         AppendInts(g.points.FoeIds, -1, kDummy);
       }},
      {"its own cell out of the player's view", 9, 1, -1, [this](Monster& m) { Unseen(m.X, m.Y); }},
      {"in view", 9, 0, -1, none},
      {"a monster target sees it", 9, 1, kDummy, [this](Monster&) { Slot(kDummy).Elk = 30; }},
      {"a monster target too short-sighted", 9, 0, kDummy, [this](Monster&) { Slot(kDummy).Elk = 1; }},
      {"the weakest friend", 10, 33, -1,
       [this](Monster&) {
         Place(5, kRat, 3, 3, kPack).HP(-4);  // 6 of 10: 60 %
         Place(6, kRat, 4, 3, kPack);
         Slot(6).HPMax(20);
         Slot(6).HP(-20);  // 10 of 30
         AppendInts(g.points.FriendIds, 5, 6);
       }},
      {"nobody below 101", 10, 101, -1, [this](Monster&) { g.points.FriendIds.Reset(); }},
      {"its own health, 12.5 % rounds to even", 11, 12, -1, [](Monster& m) { m.HPMax(12); m.HP(-28); }},
      {"the target's speed", 12, 100, kDummy, none},
      {"its own", 13, 130, -1, [](Monster& m) { m.Speed(30); }},
      {"not a unique", 14, 0, -1, none},
      {"the target beside it", 15, 1, -1, [](Monster& m) { m.wX = 11, m.wY = 4; }},
      {"not beside", 15, 0, -1, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A lone requirement tested for equality pins the quantity exactly: the right value must
    // choose the record and its neighbour must leave nothing usable.
    for (Integer value : {c.value, static_cast<Integer>(c.value + 1)}) {
      SCOPED_TRACE(value);
      Attacks({Term(Wait(), 1, c.code, 0, value, 0)});
      // Unseen() leaves its mark on the map cell, so the flags are cleared before each run or a
      // later case would start out of view.
      for (MapCell& cell : g.world.MapCells) cell.Flags = 0;
      Monster& m = Caster();
      Dummy(12, 5);
      c.setup(m);
      m.Attack(c.target);
      EXPECT_EQ(Chosen(m), value == c.value ? 1 : 0);
      // Some setups place friends in slots 5 and 6; clearing 1 to 8 removes them along with the
      // caster and the dummy.
      for (int s = 1; s <= 8; ++s) Slot(s).Destroy();
      // The two-argument form adds to the effect, so adding the negated current value brings the
      // player's effect 22 back to 0.
      g.player.GetEffect(22, static_cast<Integer>(-g.player.GetEffect(22)));
    }
  }
}

TEST_F(MonsterAttackTest, AnEffectNumberOutsideTheTableReadsAsNone) {
  // The player has effect 15, right beside 14, so a lookup that is off by one would find
  // something.
  g.player.GetEffect(15, 1);
  // 14 and 44 lie just outside the numbers used, 200 and -5 far out. Such a number reads 0, which
  // differs from the value asked for, so the requirement fails; for value 0 the comparison 0 = 0
  // holds.
  for (Integer value : {0, 14, 44, 200, -5}) {
    SCOPED_TRACE(value);
    Attacks({Term(Wait(), 0, 5, 0, value, 0)});
    Monster& m = Caster();
    m.Attack(-1);
    EXPECT_EQ(Chosen(m), value == 0 ? 1 : 0);  // it reads 0
    m.Destroy();
  }
}

// --- Rest and the unknown ---------------------------------------------------------------

TEST_F(MonsterAttackTest, NoTargetOrItselfRests) {
  Attacks({Wait()});
  for (Integer i : {Integer{0}, Integer{kCaster}, Integer{121}, Integer{-2}}) {
    SCOPED_TRACE(i);
    Monster& m = Caster();
    // The draw count must not move: a turn without a valid target ends before any record is
    // picked, even though Wait is usable.
    const std::uint64_t draws = g.rng.Draws();
    m.Attack(i);
    EXPECT_EQ(m.Energy, 0);
    EXPECT_EQ(Chosen(m), 0);
    EXPECT_EQ(g.rng.Draws(), draws);
    m.Destroy();
  }
}

TEST_F(MonsterAttackTest, AnUnknownCodeIsReportedAndEndsTheTurn) {
  for (auto [tipe, sub] : {std::pair<Byte, Byte>{2, 7}, {4, 3}, {0, 4}, {5, 0}, {3, 3}, {7, 0}}) {
    // An action code is the type times 100 plus the subtype, so type 2 with subtype 7 is reported
    // as 207.
    const Integer code = static_cast<Integer>(tipe * 100 + sub);
    SCOPED_TRACE(code);
    MonsterAttack a = Rec(tipe, sub);
    // The aim is 20.2 cells away; with Range 5 a ranged record would be dropped as unusable and
    // its code would never be reached.
    a.Range = 50;
    Attacks({a});
    Monster& m = Caster();
    m.Attack(-1);
    EXPECT_EQ(m.Energy, 0);
    EXPECT_EQ(Messages(), Lines{"|rГЛЮК: Попытка совершить неизвестное действие под номером |y" + std::to_string(code) + "|r!"});
    EXPECT_TRUE(struck.empty());
    m.Destroy();
  }
}

// --- Movements ------------------------------------------------------------------------

TEST_F(MonsterAttackTest, MovementsAndTheApproachWhenNothingIsUsable) {
  {
    Attacks({Wait()});
    Monster& m = Caster();
    m.Attack(-1);
    EXPECT_EQ(m.Energy, 5000 - 100);
    m.Destroy();
  }
  {
    Attacks({Rec(0, 3)});  // flight: away from (30, 8)
    Monster& m = Caster();
    m.Attack(-1);
    EXPECT_EQ(m.X, 9);
    EXPECT_EQ(m.Y, 4);
    // The step from (10, 5) to (9, 4) is diagonal, and costs 141 where a straight one costs 100.
    EXPECT_EQ(m.Energy, 5000 - 141);
    m.Destroy();
  }
  {
    Attacks({Rec(1, 0)});  // out of reach: it closes in
    Monster& m = Caster();
    m.Attack(-1);
    EXPECT_EQ(Chosen(m), 0);
    EXPECT_EQ(m.X, 11);
    // A cost of 100 also shows that the approach was a straight step, although the aim lies
    // slightly off the row.
    EXPECT_EQ(m.Energy, 5000 - 100);
    m.Destroy();
  }
  {
    Attacks({Rec(0, 1)});
    Monster& m = Caster();
    // With nine cells to draw from, 0.5 × 9 = 4.5 falls in the fifth, the middle of the block.
    // Staying in place is still charged 100.
    g.rng.Script({0.0f, 0.5f});  // the pick, then the fifth cell: its own
    m.Attack(-1);
    EXPECT_EQ(m.X, 10);
    EXPECT_EQ(m.Y, 5);
    EXPECT_EQ(m.Energy, 5000 - 100);
    m.Destroy();
  }
}

// --- Blows and their cost --------------------------------------------------------------

TEST_F(MonsterAttackTest, ABlowStrikesFromItsSlotAndCostsTheSlotsSpeed) {
  // The cost is the record's speed times 1.2, rounded: 1004 gives 1204.8, so 1205; 1001 gives
  // 1201.2, so 1201; 835 gives exactly 1002. The speeds differ so that a cost taken from another
  // slot would show.
  const struct {
    const char* what;
    int record;
    Integer speed;
    Byte cw;
    Long cost;
  } cases[] = {
      {"record 1 from slot 0", 1, 1000, 0, 1200},
      {"record 2 from slot 1", 2, 1004, 1, 1205},
      {"record 3 loaded into slot 2", 3, 1001, 2, 1201},
      {"record 5 too", 5, 835, 2, 1002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Code 4 reads -1, so the requirement "equals 0" fails. A weight of 0 would not do as filler,
    // because it ends the list before the record under test.
    std::vector<MonsterAttack> recs(static_cast<std::size_t>(c.record), Term(Rec(1, 0), 0, 4, 0, 0, 0));  // never usable
    recs.back() = Rec(1, 2);
    recs.back().Speed = c.speed;
    Attacks(recs);
    Monster& m = Caster();
    Dummy(11, 5);
    m.wX = 11;
    m.wY = 5;
    m.Attack(kDummy);
    EXPECT_EQ(Chosen(m), c.record);
    EXPECT_EQ(blows, std::vector<Integer>{kDummy});
    EXPECT_EQ(m.Weapon.CW, c.cw);
    // Subtype 2 is unique to the last record; finding it in the weapon proves that the current
    // slot holds that record and not a filler.
    EXPECT_EQ(m.Weapon.SubTipe(), 2);
    EXPECT_EQ(m.Energy, 5000 - c.cost);
    // The list belongs to the fixture and Caster() does not clear it, so each case empties it for
    // the next.
    blows.clear();
    m.Destroy();
    Slot(kDummy).Destroy();
  }
}

// --- Shots --------------------------------------------------------------------------------

TEST_F(MonsterAttackTest, ShotsAndThrowsUseUpTheirAmmunition) {
  // The first draw is the pick, the second the verb of a throw: 0.99 × 8 = 7.92 gives 2507, 0.4 ×
  // 8 = 3.2 gives 2503. A bow shot has a fixed phrase and needs no second draw. Needle and thorn
  // leave the count alone, though the choice test shows they need ammunition to be usable.
  const struct {
    const char* what;
    Byte sub;
    bool bow;
    bool identified;
    Long count, left;  // left -1: the slot is emptied
    std::vector<Single> draws;
    Lines said;
  } cases[] = {
      {"a bow shot", 0, true, false, 3, 2, {0.0f}, {"Волк стреляет из лука."}},
      {"the last arrow", 0, true, false, 1, -1, {0.0f}, {"Волк стреляет из лука."}},
      {"a throw", 0, false, false, 2, 1, {0.0f, 0.99f}, {"Волк глагол2507 палочка."}},
      {"a throw of an identified kind", 0, false, true, 2, 1, {0.0f, 0.4f}, {"Волк глагол2503 стрела."}},
      {"a needle", 4, false, false, 1, 1, {0.0f}, {"Волк выстреливает иглой."}},
      {"a thorn", 5, true, false, 5, 5, {0.0f}, {"Волк выстреливает колючкой."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag sits in the shared kind table, so it is written for every case, also to clear it.
    // With it the message uses Name1, without it UnidName1.
    g.items.ItemKindTable[kArrow].Flags = c.identified ? kKindIdentifyByFiring : 0;
    Attacks({Rec(2, c.sub)});
    Monster& m = Caster();
    Dummy(13, 5);
    m.wX = 13;
    m.wY = 5;
    m.SetSlotItem(14, Arrows(c.count));
    if (c.bow) m.SetSlotItem(13, ItemRecord{.Kind = kBow, .Count = 1, .Material = 1});
    // Script() appends, so the draws are used in the order they are queued here.
    for (Single r : c.draws) g.rng.Script({r});
    m.Attack(kDummy);
    EXPECT_EQ(Messages(), c.said);
    // The image is the negated Tile of the item in the ammunition slot, 77 for the arrow, for
    // needle and thorn too.
    EXPECT_EQ(g.core.ProjectileImage, -77);
    EXPECT_EQ(struck, (std::vector<Struck>{{kDummy, 3, 0}}));
    EXPECT_EQ(m.GetSlotItem(14).Count, c.left < 0 ? 0 : c.left);
    // Using the last piece clears the whole slot, kind included, rather than leaving an arrow with
    // count 0.
    EXPECT_EQ(m.GetSlotItem(14).Kind, c.left < 0 ? 0 : kArrow);
    EXPECT_EQ(m.Energy, 5000 - 1200);
    struck.clear();
    m.Destroy();
    Slot(kDummy).Destroy();
  }
}

TEST_F(MonsterAttackTest, AnUnseenThrowerSaysNothingAndDrawsNoVerb) {
  Attacks({Rec(2, 0)});
  std::uint64_t used[2] = {};
  // The seen run has to come first: the out-of-view mark set on the caster's cell is not removed
  // between the two.
  for (bool seen : {true, false}) {
    SCOPED_TRACE(seen);
    Monster& m = Caster();
    if (!seen) Unseen(10, 5);
    m.SetSlotItem(14, Arrows(2));
    m.wX = 13;
    m.wY = 5;
    const std::uint64_t draws = g.rng.Draws();
    m.Attack(-1);
    used[seen ? 0 : 1] = g.rng.Draws() - draws;
    EXPECT_EQ(Messages().size(), seen ? 1u : 0u);
    m.Destroy();
  }
  // The one draw of difference is the verb: it is taken only when there is a message to put it in.
  EXPECT_EQ(used[0], used[1] + 1);
}

TEST_F(MonsterAttackTest, AnActionThatKillsItsMonsterWritesNothingMore) {
  // The missile comes back at its own monster (a ricochet, a burning target).
  for (Byte sub : {Byte{0}, Byte{1}}) {
    SCOPED_TRACE(sub);
    Attacks({Rec(2, sub)});
    Monster& m = Caster();
    // One arrow makes the shot use up the last piece, so a late write to the ammunition slot would
    // be noticed as well.
    m.SetSlotItem(14, Arrows(1));
    m.wX = 13;
    m.wY = 5;
    // Replaces the recording hook and frees the caster's slot in the middle of its own attack.
    // After a delivery the attack must check that its monster still exists before it writes
    // energy, ammunition or cooldown.
    m.Weapon.StrikeHook = [&m](Integer, Long) { m.Destroy(); };
    Dummy(13, 5);
    m.Attack(kDummy);
    // m still refers to the slot after Destroy(), so these checks read the freed slot and find any
    // value written too late.
    EXPECT_EQ(m.Tip, 0);
    EXPECT_EQ(m.Energy, 0);  // not the cost of the shot
    EXPECT_EQ(m.GetSlotItem(14), ItemRecord{});
    EXPECT_EQ(m.AttackCooldown(1), 0);
    Slot(kDummy).Destroy();
  }
  // A spell on itself whose poison tick kills it.
  MonsterAttack tick = Rec(4, 0);
  tick.HEff[0] = 15;
  tick.HCh[0] = 200;
  Attacks({tick});
  MonsterFields f = CasterFields();
  // With a single hit point left, the tick is sure to be fatal.
  f.HPNow = 1;
  Monster& m = Caster(f);
  m.GetEffect(15, 100);
  m.Attack(-1);
  EXPECT_EQ(m.Tip, 0);
  EXPECT_EQ(m.Energy, 0);
}

// --- Spit, breath, gaze, rays and bolts ---------------------------------------------------

TEST_F(MonsterAttackTest, ElementalAttacksNameTheirElementAndDeliverTheirWay) {
  // The element's name is string 410 + DType, so DType 5 gives 415. An unseen spitter is silent,
  // while an unseen breath is still told because its target is in view.
  const struct {
    const char* what;
    Byte tipe, sub;
    bool casterSeen;
    Lines said;
    Integer image;
    Long ray;  // RayColor afterwards
    Long fl;
  } cases[] = {
      {"spit", 2, 1, true, {"Волк плюёт стихией415."}, 36, 0, 6},
      {"unseen spit", 2, 1, false, {}, 36, 0, 6},
      {"breath", 2, 2, true, {"Волк дышит стихией415!"}, 66, 0, 36},
      {"unseen breath at a seen target", 2, 2, false, {"Кто-то дышит стихией415!"}, 66, 0, 36},
      {"a blinding ray", 2, 6, true, {"Волк испускает ослепительно яркий луч "}, 36, 65535, 36},
      {"a bolt", 3, 0, true, {}, 36, 0, 6},
      {"a beam", 3, 1, true, {}, 66, 0, 36},
      {"a ricochet", 3, 2, true, {}, 36, 255 + 65536 * 255, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Attacks({Rec(c.tipe, c.sub)});
    Monster& m = Caster();
    Dummy(13, 5);
    m.wX = 13;
    m.wY = 5;
    if (!c.casterSeen) Unseen(10, 5);
    // Reset so that a 0 afterwards means the attack left the ray colour alone.
    g.ui.RayColor = 0;
    m.Attack(kDummy);
    EXPECT_EQ(Messages(), c.said);
    EXPECT_EQ(g.core.ProjectileImage, c.image);
    EXPECT_EQ(g.ui.RayColor, c.ray);
    // Only the first delivery is compared, and the assertion keeps struck[0] valid; further
    // deliveries are allowed.
    ASSERT_FALSE(struck.empty());
    EXPECT_EQ(struck[0], (Struck{kDummy, c.fl, 0}));
    EXPECT_EQ(m.Energy, 5000 - 1200);
    struck.clear();
    m.Destroy();
    Slot(kDummy).Destroy();
    g.world.Cell(10, 5).Flags = 0;
  }
}

TEST_F(MonsterAttackTest, AGazeIsAlwaysToldToThePlayerAndToOthersWhenSeen) {
  MonsterAttack gaze = Rec(2, 3);
  // The player is attacked with the default aim, about 20.2 cells away, so Range 5 would make the
  // gaze unusable.
  gaze.Range = 30;
  Attacks({gaze});
  // The gaze reaches a real hit or miss, so the player gets enough hit points to outlast it.
  g.player.HPMax(30000);
  g.player.HP(30000);
  {
    Monster& m = Caster();
    Unseen(10, 5);
    m.Attack(-1);
    const Lines said = Messages();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "Кто-то смотрит на тебя...");
    EXPECT_EQ(blows, std::vector<Integer>{-1});
    blows.clear();
    m.Destroy();
  }
  const struct {
    bool casterSeen, targetSeen;
    Lines said;
  } cases[] = {
      {true, true, {"Волк смотрит на крысу..."}},
      {false, true, {"Кто-то смотрит на крысу..."}},
      {true, false, {"Волк смотрит на кого-то..."}},
      {false, false, {}},
  };
  for (const auto& c : cases) {
    Monster& m = Caster();
    Dummy(11, 5);
    m.wX = 11;
    // Both cells are written outright, so the view state of the previous case does not carry over.
    g.world.Cell(10, 5).Flags = c.casterSeen ? 0 : kCellOutOfView;
    g.world.Cell(11, 5).Flags = c.targetSeen ? 0 : kCellOutOfView;
    m.Attack(kDummy);
    // The first line; what the strike did follows it.
    const Lines said = Messages();
    EXPECT_EQ(said.empty() ? Lines{} : Lines{said[0]}, c.said);
    EXPECT_EQ(blows, std::vector<Integer>{kDummy});
    blows.clear();
    m.Destroy();
    Slot(kDummy).Destroy();
  }
}

TEST_F(MonsterAttackTest, ACasterOutOfViewStillMumblesAtThePlayer) {
  KindOf(kWolf).ClassBits = 2;
  MonsterAttack bolt = Rec(3, 0);
  // Range must cover the 20.2 cells to the default aim, or the bolt would not be usable and
  // nothing would be said.
  bolt.Range = 30;
  Attacks({bolt});
  Monster& m = Caster();
  Unseen(10, 5);
  g.rng.Script({0.0f, 0.7f});  // the pick, the words
  m.Attack(-1);
  EXPECT_EQ(Messages(), Lines{"Кто-то тихо бормочет заклинание."});
}

// --- Effects ------------------------------------------------------------------------------------

TEST_F(MonsterAttackTest, EffectsDrawTheirChanceAndDuration) {
  // Effect 43 keeps the duration it is given: a clear witness.
  MonsterAttack spell = Rec(4, 4);
  spell.Speed = 500;
  spell.HEff = {43, 43, 43};
  // Chances are out of 200: 0 does not fire even on a draw of 0.0, 100 fires below 0.5, and 200
  // fires on 0.99.
  spell.HCh = {0, 100, 200};
  spell.H1 = {1, 10, 100};
  spell.H2 = {1, 19, 199};
  // An effect takes one draw for its chance and, if it fires, one for its duration. In the second
  // case 0.49 fires the middle effect for 10 + Int(0.3 × 10) = 13, then 0.99 fires the last for
  // 100. The result is 100 and not 113, so the durations do not add up.
  const struct {
    const char* what;
    std::vector<Single> draws;  // after the pick
    Integer effect;
  } cases[] = {
      {"only the certain one", {0.0f, 0.5f, 0.0f, 0.5f}, 150},  // 100 + Int(0.5 × 100)
      {"the half chance fires below 0.5", {0.0f, 0.49f, 0.3f, 0.99f, 0.0f}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Attacks({spell});
    Monster& m = Caster();
    Dummy(11, 5);
    m.wX = 11;
    g.rng.Script({0.0f});
    for (Single r : c.draws) g.rng.Script({r});
    m.Attack(kDummy);
    // An empty script proves the number of draws: an effect that fails its chance must not draw a
    // duration.
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(Slot(kDummy).GetEffect(43), c.effect);
    EXPECT_EQ(m.GetEffect(43), 0);
    EXPECT_EQ(m.Energy, 5000 - 600);
    EXPECT_EQ(Messages(), Lines{"Волк выпускает корни!"});
    m.Destroy();
    Slot(kDummy).Destroy();
  }
  // Code 400 works on the caster itself.
  spell.SubTipe = 0;
  Attacks({spell});
  Monster& m = Caster();
  Dummy(11, 5);
  m.Attack(kDummy);
  // These draws are not scripted, so only the lower bound is known: the certain third effect lasts
  // 100 to 199.
  EXPECT_GE(m.GetEffect(43), 100);
  EXPECT_EQ(Slot(kDummy).GetEffect(43), 0);
}

TEST_F(MonsterAttackTest, AHealGoesToTheWeakestFriendAndNowhereWithoutOne) {
  // Measuring code 10 is also what finds the weakest friend, and the heal then goes to that
  // friend. The term is therefore needed for its side effect, not just for its bonus.
  MonsterAttack heal = Term(Rec(4, 1), 0, 10, 3, 101, 5);  // any friend below 101 % adds 5
  heal.HEff[0] = 12;
  heal.HCh[0] = 200;
  heal.H1[0] = 3;
  heal.H2[0] = 3;
  Attacks({heal});
  Monster& m = Caster();
  Place(5, kRat, 3, 3, kPack).HP(-5);  // 5 of 10
  Place(6, kRat, 4, 3, kPack).HP(-8);  // 2 of 10: the weakest
  Place(7, kRat, 5, 3, kPack);
  // A maximum of 0 would mean dividing by zero when the share of health is worked out, so such a
  // friend has to be skipped.
  Slot(7).HPMax(-10);  // no maximum: nobody to measure
  AppendInts(g.points.FriendIds, 9, 5, 7, 6, -1);  // 9 is a free slot
  m.Attack(-1);
  // The heal is a fixed 3, as H1 equals H2: 2 + 3 = 5. Slot 5 had 5 from the start, so the next
  // check shows it was passed over.
  EXPECT_EQ(Slot(6).HP(), 5);
  EXPECT_EQ(Slot(5).HP(), 5);
  EXPECT_EQ(m.Energy, 5000 - 1200);
  for (int s = 5; s <= 7; ++s) Slot(s).Destroy();
  m.Destroy();

  // Without a term of code 10 there is no heal target: no words, no draws.
  heal.CondCode[0] = 0;
  heal.CondTest[0] = 0;
  heal.CondValue[0] = 0;
  heal.CondBonus[0] = 0;
  KindOf(kWolf).ClassBits = 1;
  Attacks({heal});
  Monster& n = Caster();
  Place(6, kRat, 4, 3, kPack).HP(-8);
  AppendInts(g.points.FriendIds, 6);
  // Reading the messages also empties them, so the check after the attack sees only what this
  // attack said.
  Messages();
  g.rng.Script({0.0f});
  n.Attack(-1);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  const std::uint64_t draws = g.rng.Draws();
  EXPECT_EQ(Slot(6).HP(), 2);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(n.Energy, 5000 - 1200);
  n.Energy = 5000;
  // The first attack put the record on cooldown; without this the second would find nothing usable
  // and prove nothing about draws.
  n.SetAttackCooldown(1, 0);
  n.Attack(-1);
  EXPECT_EQ(g.rng.Draws() - draws, 1u);  // only the pick
}

TEST_F(MonsterAttackTest, EveryTermIsMeasuredEvenAfterAFailedRequirement) {
  // Record 1 fails its first term but its second still finds the heal
  // target; record 2, the heal, carries no term of its own.
  MonsterAttack heal = Rec(4, 1);
  heal.HEff[0] = 12;
  heal.HCh[0] = 200;
  heal.H1[0] = 3;
  heal.H2[0] = 3;
  // The failed requirement rules out record 1, yet its second term must still be evaluated, as
  // that sets the heal target record 2 relies on. The target is shared by the whole choice, so
  // leaving the term loop early would make the heal do nothing.
  Attacks({Term(Term(Wait(), 0, 4, 0, 0, 0), 1, 10, 0, 20, 5), heal});
  Monster& m = Caster();
  Place(6, kRat, 4, 3, kPack).HP(-8);
  AppendInts(g.points.FriendIds, 6);
  m.Attack(-1);
  EXPECT_EQ(Chosen(m), 2);
  EXPECT_EQ(Slot(6).HP(), 5);
}

TEST_F(MonsterAttackTest, ASpellOnAFoeNeedsAFoeSeen) {
  // Range stays at 5 although the aim is about 20 cells away: the attack is chosen all the same,
  // so this spell is not held to the range.
  MonsterAttack curse = Rec(4, 2);
  curse.HEff[0] = 43;
  curse.HCh[0] = 200;
  curse.H1[0] = 7;
  curse.H2[0] = 7;
  Attacks({curse});
  Monster& m = Caster();
  Dummy(20, 5);
  const std::uint64_t draws = g.rng.Draws();
  // The dummy is passed as the target but is not in FoeIds. The spell takes its victim from that
  // list, so it affects nobody and is still paid for.
  m.Attack(kDummy);
  EXPECT_EQ(g.rng.Draws() - draws, 1u);  // the pick alone
  EXPECT_EQ(Slot(kDummy).GetEffect(43), 0);
  EXPECT_EQ(m.Energy, 5000 - 1200);

  // Two foes seen: a uniform draw between them.
  Monster& other = Place(5, kOgre, 22, 5, kHostileFaction);
  AppendInts(g.points.FoeIds, kDummy, 5);
  m.SetAttackCooldown(1, 0);
  // With two foes 0.5 × 2 = 1, the second entry, so the curse passes over the dummy even though it
  // is the target given.
  g.rng.Script({0.0f, 0.5f});  // the pick, then the second foe
  m.Attack(kDummy);
  EXPECT_EQ(other.GetEffect(43), 7);
  EXPECT_EQ(Slot(kDummy).GetEffect(43), 0);
}

// --- Summons ------------------------------------------------------------------------------------

TEST_F(MonsterAttackTest, ASummonCallsItsGroupAndCostsTheRecordsSpeed) {
  KindOf(14).HPBase = 10;
  KindOf(14).Names = {"бес", "беса", "бесу", "бесом", "бесе"};
  MonsterAttack summon = Rec(6, 2);
  // For a summon, Range limits how far from the caster the arrivals may stand, counted as the
  // larger of the two offsets; it does not stop the choice, though the aim is farther away.
  summon.Range = 2;
  summon.ToHit = 5;
  summon.Speed = 2000;
  Attacks({summon});
  Monster& m = Caster();
  m.Attack(-1);
  // Stops here if nobody came, since the next line uses this number to pick the slot.
  ASSERT_GE(g.world.LastMonster, 1);
  Monster& h = Slot(g.world.LastMonster);
  EXPECT_EQ(h.Tip, 14);
  EXPECT_LE(std::max(std::abs(h.X - 10), std::abs(h.Y - 5)), 2);
  EXPECT_EQ(m.Energy, 5000 - 2400);
  // A group without kinds brings nobody, and the attack is paid for all the same.
  summon.SubTipe = 5;
  Attacks({summon});
  // Cooldown and energy are restored so that the second summon can be chosen and its cost compared
  // with the same 5000.
  m.SetAttackCooldown(1, 0);
  m.Energy = 5000;
  const Byte count = g.world.MonsterCount;
  m.Attack(-1);
  EXPECT_EQ(g.world.MonsterCount, count);
  EXPECT_EQ(m.Energy, 5000 - 2400);
}

}  // namespace
}  // namespace mv
