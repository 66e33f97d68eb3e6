// The combat techniques: what each sets up on its weapon slot and puts back,
// whom it strikes, where the creatures stand afterwards, and what time and
// reload it costs.  The foes keep still (paralysed, which leaves them an
// evasion of 6) and the player's slots aim far better: every blow connects
// but the one a test makes dodge with two scripted draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/events.h"
#include "core/game.h"
#include "core/occupants.h"
#include "platform/text.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::CostList;
using test::kFoe;

constexpr Integer kWall = 1;  // terrain of solidity 3
constexpr Integer kShieldKind = 120, kSwordKind = 121, kBowKind = 122, kArrowKind = 123;
constexpr Integer kReload = 500;

// What the attack object looked like when one of its strikes reached a creature.
struct Blow {
  // Everything is copied at the moment of the blow, because a technique changes its weapon slot
  // for the strike and puts it back before the test can look.
  int slot;
  Integer code;
  bool hit;
  Single dmgMod;
  Byte subTipe;
  Integer critRate;
  Single toHitMod;
  Long energy;  // of the creature struck
};

struct TechniqueWorld : test::MapWorld {
  std::vector<Blow> blows;
  std::function<void()> during;  // runs at each blow, after it is noted

  TechniqueWorld() {
    g.ui.GameRunning = -1;
    g.settings.FlyDelay = 0;
    for (auto& k : g.content.MonsterKinds.kinds) k.EvasionFactor = {0.0f, 1.0f, 1.0f, 1.0f};
    // The place in this list is the ability number the tests pass to Use: 1 is the shield bash, 2
    // the aimed shot, 3 taming, 4 the power blow, 5 the sweep, 6 the leap and 7 the two-handed
    // sweep.
    const char* members[] = {"ShieldStrike", "HeadShot", "Tame", "MegaStrike", "RoundStrike", "Podvipodvert",
                             "RoundStrike2"};
    for (Integer n = 1; n <= 7; ++n) {
      Ability& a = At(n);
      // Handler names are kept padded to 12 characters, which the two longest fill exactly; Use
      // trims them again before the call.
      a.Handler = text::PadRight(members[n - 1], 12);
      a.ReloadTime = kReload;
      // State 2 is ready and 1 is reloading. Tests of refused or empty uses expect to find the 2
      // still here.
      a.State = 2;
    }
    auto note = [this](Integer i, bool hit) {
      const Destroyer& d = p.Weapon;
      const WeaponSlot& s = d.Slot(d.CW);
      // Codes outside the monster slots get energy 0, so the slot array is never read out of
      // range.
      const Long energy = i >= 1 && i <= kMonsterSlots ? Slot(i).Energy : 0;
      blows.push_back({d.CW, i, hit, s.DmgMod, s.SubTipe, s.CritRate, s.ToHitMod, energy});
      // The blow is already in the list when this runs, so blows.size() inside the hook counts the
      // current one.
      if (during) during();
    };
    // These hooks take notes and nothing more. Damage is still dealt, which is why a foe with 1
    // hit point really dies in the tests below.
    p.Weapon.Hit = [note](Integer i, Byte, Byte, Integer, Long) { note(i, true); };
    p.Weapon.Miss = [note](Integer i, Byte, Byte, Long) { note(i, false); };
    // The setters write to the slot that CW names, so CW is moved along with the loop and stays on
    // slot 2 afterwards. A test that cares which hand is active has to set CW itself.
    for (Byte s = 0; s < 3; ++s) {
      p.Weapon.CW = s;
      p.Weapon.ToHitNat(30000);
      p.Weapon.Speed(1000);
      p.Weapon.SetDamage(0, 5, 8, 3);
    }
  }

  // The next blow's evasion draws: it dodges.
  void Dodge() { g.rng.Script({0.99f, 0.0f}); }
  Ability& At(Integer n) { return g.records.AbilityTable[static_cast<std::size_t>(n)]; }
  // A foe that keeps still.
  Monster& Foe(int s, Integer x, Integer y, Integer hp = 30000, Byte fraction = kFoe) {
    // The foe starts with 5000 energy, and the tests work out each loss from that number. Its
    // maximum stays at 30000 even when a test gives it 1 hit point to have it killed by the first
    // blow.
    test::MonsterFields f;
    f.Tip = 1;
    f.X = x;
    f.Y = y;
    f.Fraction = fraction;
    f.Effects[18] = 30000;
    f.HPNow = hp;
    f.HPMaxValue = 30000;
    f.Energy = 5000;
    Monster& m = test::LoadMonster(g, s, f);
    MapCell& c = w.Cell(x, y);
    // AddOccupant joins the new slot to whoever stands there already. Slot 5 followed by slot 6
    // gives 5 + 160 x 6 = 965, so the one placed first is the low part of the code.
    c.Occupant = AddOccupant(g, c.Occupant, static_cast<Integer>(s));
    ++w.MonsterCount;
    return m;
  }
  // Slot `rider` sits on slot `mount` on (x, y); the cell names the rider.
  void Rider(int rider, int mount, Integer x, Integer y) {
    // Foe puts both on the cell as if they were two strangers, so the joint code is then replaced
    // by the rider's slot alone. The link runs both ways with opposite signs: for rider 3 on mount
    // 4, slot 4 holds -3 and slot 3 holds 4.
    Foe(rider, x, y);
    Monster& m = Foe(mount, x, y);
    w.Cell(x, y).Occupant = static_cast<Integer>(rider);
    m.Ride = static_cast<Integer>(-rider);
    Slot(rider).Ride = static_cast<Integer>(mount);
  }
  // A shield of weight 100 in the left hand.
  void Shield() {
    ItemKind& k = g.items.ItemKindTable[kShieldKind];
    k.ItemClass = kClassArmour;
    k.Skill = 13;
    k.Weight = 100;
    p.SetEquip(kEquipLeftHand, Item(kShieldKind));
  }
  void Wall(Integer x, Integer y) { w.Cell(x, y).Terrain = static_cast<Byte>(kWall); }
  ItemRecord Item(Integer kind, Long count = 1) {
    ItemRecord it;
    it.Kind = kind;
    it.Material = 1;
    it.Count = count;
    it.Known = 255;
    return it;
  }
  void Use(Integer ability, Integer x, Integer y) {
    // The handler is passed nothing but the target cell and finds the ability's number in AN,
    // which therefore has to be set before the call.
    g.effects.AN = ability;
    g.effects.ItemP = 0;
    std::string name = text::TrimRight(At(ability).Handler);
    g.effects.Abilities.Call(name, x, y);
  }
  Integer Occupant(Integer x, Integer y) { return w.Cell(x, y).Occupant; }
  // Two things must agree: the ability's state is 1 and a timed event belongs to it. The event
  // list counts from 1.
  bool Reloading(Integer ability) {
    const TimedEvent* e = nullptr;
    for (int i = 1; i <= g.core.GlobalEvents.UBound(); ++i)
      if (g.core.GlobalEvents.items[static_cast<std::size_t>(i)].Owner == ability) e = &g.core.GlobalEvents.items[static_cast<std::size_t>(i)];
    return At(ability).State == 1 && e != nullptr;
  }
  // Gives blows in the order struck, as "slot3:6", or "slot0:1 miss" for a dodge. The first number
  // is the weapon slot and the second the creature's slot.
  std::vector<std::string> Struck() const {
    std::vector<std::string> out;
    for (const Blow& b : blows)
      out.push_back("slot" + std::to_string(b.slot) + ":" + std::to_string(b.code) + (b.hit ? "" : " miss"));
    return out;
  }
};

// ---- The shield bash ----------------------------------------------------------

TEST(ShieldStrikeTest, SlotThreeIsBuiltFromTheShieldInEitherHand) {
  // ST 20, DX 15, shield skill 2.5; a shield of weight 100 in a material of
  // weight factor 1.5 weighs 100 x 1.5 x 0.007 = 1.05.
  const struct {
    const char* name;
    bool shieldRight;
  } cases[] = {{"the shield in the left hand", false}, {"the shield in the right hand, a sword in the left", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TechniqueWorld t;
    Game& g = t.g;
    g.records.MaterialTable[1].WeightFactor = 1.5f;
    ItemKind& shield = g.items.ItemKindTable[kShieldKind];
    shield.ItemClass = kClassArmour;
    shield.Skill = 13;
    shield.Weight = 100;
    ItemKind& sword = g.items.ItemKindTable[kSwordKind];
    sword.Skill = 4;
    sword.Weight = 400;
    t.p.SetEquip(c.shieldRight ? kEquipRightHand : kEquipLeftHand, t.Item(kShieldKind));
    // The sword in the other hand must not leak into the special slot: both rows expect the same
    // numbers, worked out from the shield.
    if (c.shieldRight) t.p.SetEquip(kEquipLeftHand, t.Item(kSwordKind));
    g.records.SkillTable[13].Level = 2.5f;
    t.SetAtr(kAtrST, 20);
    t.SetAtr(kAtrDX, 15);
    t.p.Weapon.CW = kWeaponRightHand;
    t.p.Weapon.ToHitNat(10);
    t.Fresh();

    // The cell at (21, 15) is empty. The slot is built all the same, and time and reload are spent
    // on the swing although no blow is noted.
    t.Use(1, 21, 15);
    EXPECT_EQ(g.items.CurItem.Kind, kShieldKind);
    const WeaponSlot& s = t.p.Weapon.Slot(kWeaponSpecial);
    EXPECT_EQ(s.DMin[0], 22);  // Int(1.05 x 20 x 1.05)
    EXPECT_EQ(s.DMax[0], 27);  // Int(1.325 x 20 x 1.05)
    EXPECT_EQ(s.DType[0], 3);
    EXPECT_EQ(s.ToHitNat, 2 * 3 + 10 + 3);
    EXPECT_EQ(s.CritRate, 2 * 3 + 15);
    EXPECT_EQ(s.AttackCost, 1000);
    EXPECT_EQ((std::vector<int>{s.HEff[0], s.HCh[0], s.HArg[0], s.HPow[0], s.H1[0], s.H2[0]}),
              (std::vector<int>{23, 80, -1, 74, 40, 80}));
    EXPECT_EQ((std::vector<int>{s.HEff[1], s.HCh[1], s.HArg[1], s.HPow[1], s.H1[1], s.H2[1]}),
              (std::vector<int>{19, 200, 0, 15, 2, 4}));
    EXPECT_EQ(s.Tipe, 253);
    EXPECT_EQ(s.SubTipe, 11);
    EXPECT_TRUE(t.Says("Ты треснул щитом по пустому месту.")) << t.Text();
    // Each level of shield skill takes 29 off the cost, and 2.5 counts as 2: 1150 - 58 = 1092.
    EXPECT_EQ(t.Costs(), CostList({1150 - 29 * 2}));
    EXPECT_TRUE(t.blows.empty());
    EXPECT_TRUE(t.Reloading(1));
  }
}

TEST(ShieldStrikeTest, TheFoeLosesEnergyAndIsPushedOnlyByAConnectedBlowThatLeavesItStanding) {
  // The player on (20, 15) bashes east; the cell behind is (22, 15).
  enum Behind { Free, WallBehind, FoeBehind, OffMap };
  // The push needs three things together: the blow connects, the foe survives it, and the cell
  // behind is on the map, passable and empty. The rows break one of these at a time.
  const struct {
    const char* name;
    bool dodges;
    Integer hp;
    Behind behind;
    bool pushed;
  } cases[] = {
      {"a connected blow pushes", false, 30000, Free, true},
      {"a miss pushes nothing", true, 30000, Free, false},
      {"a killing blow moves nothing", false, 1, Free, false},
      {"a wall behind", false, 30000, WallBehind, false},
      {"somebody behind", false, 30000, FoeBehind, false},
      {"the map's edge behind", false, 30000, OffMap, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TechniqueWorld t;
    t.SetAtr(kAtrST, 40);
    Integer x = 21;
    if (c.behind == OffMap) {
      // The foe stands on the last column and the player just before it, so the cell behind has an
      // X of MapMaxX + 1 and must not be looked up on the map.
      t.p.Place(static_cast<Integer>(t.w.MapMaxX - 1), 15);
      x = t.w.MapMaxX;
    }
    t.Shield();
    Monster& m = t.Foe(2, x, 15, c.hp);
    if (c.behind == WallBehind) t.Wall(22, 15);
    if (c.behind == FoeBehind) t.Foe(3, 22, 15);
    t.Fresh();
    if (c.dodges) t.Dodge();
    t.Use(1, x, 15);
    ASSERT_EQ(t.blows.size(), 1u);
    EXPECT_EQ(t.blows[0].slot, kWeaponSpecial);
    EXPECT_EQ(t.blows[0].hit, !c.dodges);
    // The loss of 1000 is already there when the blow is noted, and a dodged bash takes it too:
    // 5000 - 1000 = 4000.
    EXPECT_EQ(t.blows[0].energy, 4000);  // lowered before the blow
    if (c.hp == 1) {
      // Tip 0 marks a free monster slot. The two occupancy checks after it make sure the dead foe
      // was neither left on its cell nor pushed to the next.
      EXPECT_EQ(m.Tip, 0);
      EXPECT_EQ(t.Occupant(21, 15), 0);
      EXPECT_EQ(t.Occupant(22, 15), 0);
    } else {
      EXPECT_EQ(m.X, c.pushed ? x + 1 : x);
      EXPECT_EQ(t.Occupant(x, 15), c.pushed ? 0 : 2);
      if (c.pushed) { EXPECT_EQ(t.Occupant(22, 15), 2); }
    }
    // Without shield skill the full 1150 is paid, whether the bash hits, misses, kills or fails to
    // push.
    EXPECT_EQ(t.Costs(), CostList({1150}));
    EXPECT_TRUE(t.Reloading(1));
  }
}

TEST(ShieldStrikeTest, AMountCarriesItsRiderAndTwoOnACellAreBothStruckButTheFirstPays) {
  {
    SCOPED_TRACE("a rider");
    TechniqueWorld t;
    t.Rider(3, 4, 21, 15);
    t.g.rng.Script({0.9f});  // the blow goes to the rider, not its mount
    t.Use(1, 21, 15);
    EXPECT_EQ(t.Struck(), std::vector<std::string>{"slot3:3"});
    // The rider is the one struck, yet the pair moves as a whole: the new cell names the rider,
    // both slots take the new position and the link between them stays.
    EXPECT_EQ(t.Occupant(22, 15), 3);
    EXPECT_EQ(t.Occupant(21, 15), 0);
    EXPECT_EQ(t.Slot(3).X, 22);
    EXPECT_EQ(t.Slot(4).X, 22);
    EXPECT_EQ(t.Slot(4).Ride, -3);
  }
  {
    SCOPED_TRACE("two on one cell");
    TechniqueWorld t;
    t.Foe(5, 21, 15);
    t.Foe(6, 21, 15);
    ASSERT_EQ(t.Occupant(21, 15), 5 + 160 * 6);
    t.Use(1, 21, 15);
    EXPECT_EQ(t.Struck(), (std::vector<std::string>{"slot3:6", "slot3:5"}));
    // Slot 6 is struck first and still has its 5000. The loss falls on slot 5, the first on the
    // cell, although its blow comes second.
    EXPECT_EQ(t.blows[0].energy, 5000);
    EXPECT_EQ(t.blows[1].energy, 4000);
    // The first is pushed, the second stays.
    EXPECT_EQ(t.Occupant(22, 15), 5);
    EXPECT_EQ(t.Occupant(21, 15), 6);
  }
}

// ---- The power blow ---------------------------------------------------------------

TEST(MegaStrikeTest, DoubleDamageAndThePowerWordForOneBlowThenExactlyAsBefore) {
  // The blow is struck with 0.9 x 2 = 1.8 and SubTipe 117, then both go back. In the last row
  // something sets the multiplier to 0.6 during the blow, and that must survive: writing back the
  // old 0.9 would undo the change, and halving would leave 0.3.
  const struct {
    const char* name;
    bool foe;
    bool rebuilt;  // the slot is rebuilt during the blow
    Single after;
  } cases[] = {
      {"a blow", true, false, 0.9f},
      {"into nothing", false, false, 0.9f},
      {"a slot rebuilt by the blow keeps its rebuilt multiplier", true, true, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TechniqueWorld t;
    Destroyer& d = t.p.Weapon;
    d.CW = kWeaponRightHand;
    d.DmgMod(0.9f);
    d.SubTipe(5);
    d.Speed(900);
    if (c.foe) t.Foe(2, 21, 15);
    // This stands for a change of the hand's multiplier in the middle of the strike, after the
    // technique has doubled it and before it puts it back.
    if (c.rebuilt) t.during = [&d] { d.DmgMod(0.6f); };
    t.Fresh();
    t.Use(4, 21, 15);
    if (c.foe) {
      ASSERT_EQ(t.blows.size(), 1u);
      EXPECT_EQ(t.blows[0].slot, kWeaponRightHand);
      EXPECT_EQ(t.blows[0].dmgMod, 1.8f);
      EXPECT_EQ(t.blows[0].subTipe, 117);
    } else {
      EXPECT_TRUE(t.Says("Ты от всей души саданул по пустому месту.")) << t.Text();
    }
    const WeaponSlot& s = d.Slot(kWeaponRightHand);
    EXPECT_EQ(s.DmgMod, c.after);
    EXPECT_EQ(s.SubTipe, 5);
    // Hitting thin air costs as much as hitting a foe, since both rows and the rebuilt one share
    // this number: 1900 x 1.2 = 2280.
    EXPECT_EQ(t.Costs(), CostList({2280}));  // Int((900 + 1000) x 1.2)
    EXPECT_TRUE(t.Reloading(4));
  }
}

// ---- The sweeps ---------------------------------------------------------------------

TEST(RoundStrikeTest, ASweepWithoutNeighboursSpendsItsFullTime) {
  TechniqueWorld t;
  t.SetAtr(kAtrST, 30);
  t.Foe(2, 22, 15);  // two cells off
  t.Use(5, 20, 15);
  EXPECT_TRUE(t.Says("Ты от всей души размахнулся, задевая всё вокруг.")) << t.Text();
  EXPECT_TRUE(t.blows.empty());
  // The sweep spends time in two parts. The first is fixed; the second falls by 7 for each point
  // of strength: 1860 - 210 = 1650.
  EXPECT_EQ(t.Costs(), CostList({1750, 1860 - 7 * 30}));
  EXPECT_TRUE(t.Reloading(5));
}

TEST(RoundStrikeTest, EightCellsClockwiseFromNorthWeakerAfterEachConnectedBlowOnly) {
  TechniqueWorld t;
  Destroyer& d = t.p.Weapon;
  d.CW = kWeaponRightHand;
  d.DmgMod(0.9f);
  // The foes leave NE, S and W empty, which shows that an empty cell neither notes a blow nor
  // weakens the next. Slot numbers follow the clockwise order, so Struck reads 1 to 5.
  t.Foe(1, 20, 14);  // N, dodges
  t.Foe(2, 21, 15);  // E
  t.Foe(3, 21, 16);  // SE
  t.Foe(4, 19, 16);  // SW
  t.Foe(5, 19, 14);  // NW
  t.Dodge();
  t.Use(5, 20, 15);
  EXPECT_EQ(t.Struck(), (std::vector<std::string>{"slot0:1 miss", "slot0:2", "slot0:3", "slot0:4", "slot0:5"}));
  // Each product kept to three decimals: 0.9 x 0.85 = 0.765, then 0.65, 0.553.
  std::vector<Single> mods;
  for (const Blow& b : t.blows) mods.push_back(b.dmgMod);
  // The dodge in the north does not weaken the sweep, so the east is still struck at 0.9. Rounding
  // happens at each step: 0.765 x 0.85 = 0.65025 is kept as 0.65, and 0.65 x 0.85 = 0.5525 as
  // 0.553.
  EXPECT_EQ(mods, (std::vector<Single>{0.9f, 0.9f, 0.765f, 0.65f, 0.553f}));
  EXPECT_EQ(d.Slot(kWeaponRightHand).DmgMod, 0.9f);
}

TEST(RoundStrike2Test, EachHandFromOneOverThreeCellsTheChosenOneTwice) {
  TechniqueWorld t;
  t.SetAtr(kAtrST, 30);
  Destroyer& d = t.p.Weapon;
  d.CW = kWeaponRightHand;
  // The hands get multipliers of their own, 0.8 and 0.55, to show that this sweep ignores them:
  // each hand starts from 1.0, and its own value is back afterwards.
  d.DmgMod(0.8f);
  d.CW = kWeaponLeftHand;
  d.DmgMod(0.55f);
  // East is chosen: the right hand goes E, SE, S, the left E, NE, N.
  t.Foe(1, 21, 15);  // dodges the right hand, not the left
  t.Foe(2, 21, 16);
  t.Foe(3, 20, 16);
  t.Foe(4, 21, 14);
  t.Foe(5, 20, 14);
  t.Foe(6, 19, 15);  // west: no hand reaches it
  t.Dodge();
  t.Use(7, 21, 15);
  EXPECT_TRUE(t.Says("Ты от всей души размахнулся, задевая всё вокруг.")) << t.Text();
  EXPECT_EQ(t.Struck(), (std::vector<std::string>{"slot0:1 miss", "slot0:2", "slot0:3", "slot1:1", "slot1:4",
                                                  "slot1:5"}));
  std::vector<Single> mods;
  for (const Blow& b : t.blows) mods.push_back(b.dmgMod);
  // A connected blow leaves 0.7 of the multiplier and a miss leaves it whole. The right hand
  // misses in the east, so it strikes at 1.0, 1.0 and 0.7; the left connects each time and falls
  // from 1.0 to 0.7 and 0.49.
  EXPECT_EQ(mods, (std::vector<Single>{1.0f, 1.0f, 0.7f, 1.0f, 0.7f, 0.49f}));
  EXPECT_EQ(d.Slot(kWeaponRightHand).DmgMod, 0.8f);
  EXPECT_EQ(d.Slot(kWeaponLeftHand).DmgMod, 0.55f);
  // Unlike the one-handed sweep this one spends its time in a single part: 1866 - 210 = 1656.
  EXPECT_EQ(t.Costs(), CostList({1866 - 7 * 30}));
  EXPECT_TRUE(t.Reloading(7));
}

TEST(RoundStrike2Test, AHandRebuiltDuringItsSweepKeepsTheRebuiltMultiplier) {
  TechniqueWorld t;
  Destroyer& d = t.p.Weapon;
  d.CW = kWeaponLeftHand;
  d.DmgMod(0.55f);
  t.Foe(1, 21, 15);
  t.Foe(4, 21, 14);
  // The left hand's first blow raises a skill, which sets the two-weapon
  // multipliers anew: the next blow starts from the rebuilt 0.6.
  t.during = [&t, &d] {
    // The second blow is the left hand's first. The right hand has struck slot 1 in the east and
    // found nobody in the southeast and south.
    if (t.blows.size() == 2) {
      d.CW = kWeaponLeftHand;
      d.DmgMod(0.6f);
    }
  };
  t.Use(7, 21, 15);
  std::vector<Single> mods;
  for (const Blow& b : t.blows) mods.push_back(b.dmgMod);
  // Within the sweep the third blow still comes at 1.0 x 0.7. The 0.6 set meanwhile shows
  // afterwards: it stays on the hand and is not replaced by the 0.55 from before.
  EXPECT_EQ(mods, (std::vector<Single>{1.0f, 1.0f, 0.7f}));
  EXPECT_EQ(d.Slot(kWeaponLeftHand).DmgMod, 0.6f);
}

// ---- The leap ---------------------------------------------------------------------------

TEST(PodvipodvertTest, NobodyThereCostsNothing) {
  TechniqueWorld t;
  t.Use(6, 21, 15);
  EXPECT_TRUE(t.Says("Некого атаковать.")) << t.Text();
  EXPECT_TRUE(t.Costs().empty());
  // An empty target is refused before anything is spent, so the ability stays ready and no reload
  // event is created.
  EXPECT_EQ(t.At(6).State, 2);
  EXPECT_EQ(t.g.core.GlobalEvents.UBound(), 0);
}

TEST(PodvipodvertTest, TheLeapTheExchangeAndWhatAKillOrAMissLeaves) {
  // The player on (20, 15) leaps at the foe on (21, 15); the cell behind is (22, 15).
  enum Behind { Free, WallBehind, FoeBehind };
  // The first blow decides. A miss ends the technique where it began. If it connects and the cell
  // behind is free, the player lands there and the foe stays; if that cell is blocked, a living
  // foe changes places with the player, and a dead one just leaves its cell to be stepped into.
  // The second blow needs a foe still alive.
  const struct {
    const char* name;
    bool dodges;
    Integer hp;
    Behind behind;
    Point player;         // where the player ends
    Point foe;            // where the foe ends (0, 0: dead)
    bool second;          // the text and the second blow
    Long energyAtSecond;  // of the foe at the second blow
  } cases[] = {
      {"a leap onto the free cell behind", false, 30000, Free, {22, 15}, {21, 15}, true, 5000 - 1600},
      {"a wall behind: the two change places", false, 30000, WallBehind, {21, 15}, {20, 15}, true, 5000 - 100 - 1000},
      {"somebody behind: the two change places", false, 30000, FoeBehind, {21, 15}, {20, 15}, true,
       5000 - 100 - 1000},
      {"a killing blow, then the leap alone", false, 1, Free, {22, 15}, {0, 0}, false, 0},
      {"a killing blow, a wall behind: into the foe's cell", false, 1, WallBehind, {21, 15}, {0, 0}, false, 0},
      {"a miss: nobody moves", true, 30000, Free, {20, 15}, {21, 15}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TechniqueWorld t;
    Monster& m = t.Foe(2, 21, 15, c.hp);
    if (c.behind == WallBehind) t.Wall(22, 15);
    if (c.behind == FoeBehind) t.Foe(3, 22, 15);
    t.Fresh();
    if (c.dodges) t.Dodge();
    t.Use(6, 21, 15);
    EXPECT_EQ((Point{t.p.X, t.p.Y}), c.player);
    // The player's own code on the map is -1. Checking the cell as well as X and Y catches a move
    // that updated one and forgot the other.
    EXPECT_EQ(t.Occupant(c.player.X, c.player.Y), -1);
    if (c.foe.X != 0) {
      EXPECT_EQ((Point{m.X, m.Y}), c.foe);
      EXPECT_EQ(t.Occupant(c.foe.X, c.foe.Y), 2);
    } else {
      EXPECT_EQ(m.Tip, 0);
    }
    // Every other cell of the row is as empty as it was.
    for (Integer x : {19, 20, 21}) {
      // The cells where player and foe ended are checked above. The rest must hold nobody, so an
      // occupant code left behind by the move is caught here.
      if ((Point{x, 15}) == c.player || (Point{x, 15}) == c.foe) continue;
      EXPECT_EQ(t.Occupant(x, 15), 0) << x;
    }
    if (c.behind == FoeBehind) { EXPECT_EQ(t.Occupant(22, 15), 3); }
    EXPECT_EQ(t.Says("Пользуясь замешательством волка, ты быстро перескочил"), c.second) << t.Text();
    ASSERT_EQ(t.blows.size(), c.second ? 2u : 1u);
    // The leap costs the foe 1600 energy, leaving 3400; the exchange costs it 100 and 1000,
    // leaving 3900. Both are gone before the second blow is noted.
    if (c.second) { EXPECT_EQ(t.blows[1].energy, c.energyAtSecond); }
    // Both parts of the time are paid in every row, even after a miss or a kill that leaves no
    // second blow.
    EXPECT_EQ(t.Costs(), CostList({1200, 1200}));
    EXPECT_TRUE(t.Reloading(6));
  }
}

TEST(PodvipodvertTest, AFoeThatCannotStepOrTwoOnTheCellLeaveThePlayerWhereItWas) {
  const struct {
    const char* name;
    bool pair;
    bool rooted;
    bool free;  // the cell behind
    // The blows tell how far the technique went. Two foes on the cell are both struck: once each
    // makes 2 when the player cannot move, and twice each makes 4 after the leap.
    size_t blows;
  } cases[] = {
      {"two on the cell, a wall behind: no exchange", true, false, false, 2},
      {"a rooted foe does not step: no exchange", false, true, false, 1},
      {"two on the cell, the cell behind free: the leap", true, false, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TechniqueWorld t;
    Monster& m = t.Foe(2, 21, 15);
    if (c.pair) t.Foe(4, 21, 15);
    if (c.rooted) m.GetEffect(39, 100);
    if (!c.free) t.Wall(22, 15);
    // The whole code of the cell is kept, 2 + 160 x 4 = 642 for the pair, so the check below also
    // notices if one of the two has left or their order has changed.
    const Integer before = t.Occupant(21, 15);
    t.Fresh();
    t.Use(6, 21, 15);
    EXPECT_EQ(t.blows.size(), c.blows);
    EXPECT_EQ(t.Occupant(21, 15), before);
    if (c.free) {
      EXPECT_EQ((Point{t.p.X, t.p.Y}), (Point{22, 15}));
      EXPECT_EQ(t.Occupant(20, 15), 0);
    } else {
      EXPECT_EQ((Point{t.p.X, t.p.Y}), (Point{20, 15}));
      EXPECT_EQ(t.Occupant(20, 15), -1);
      EXPECT_FALSE(t.Says("Пользуясь замешательством")) << t.Text();
    }
  }
}

TEST(PodvipodvertTest, InTheExchangeAMountCarriesItsRiderOntoThePlayersCell) {
  TechniqueWorld t;
  t.Rider(3, 4, 21, 15);
  t.Wall(22, 15);
  t.Use(6, 21, 15);
  EXPECT_EQ((Point{t.p.X, t.p.Y}), (Point{21, 15}));
  EXPECT_EQ(t.Occupant(21, 15), -1);
  // The cell the player left names the rider, slot 3, while both slots carry the new position. The
  // pair is moved as one, so it may change places where two strangers on a cell may not.
  EXPECT_EQ(t.Occupant(20, 15), 3);
  EXPECT_EQ((Point{t.Slot(3).X, t.Slot(3).Y}), (Point{20, 15}));
  EXPECT_EQ((Point{t.Slot(4).X, t.Slot(4).Y}), (Point{20, 15}));
}

TEST(PodvipodvertTest, TheFoesStepOntoThePlayersCellDrawsNoThrust) {
  // A spear and the thrust talent strike whoever steps next to the player;
  // the player is off the map while the foe steps onto its cell.
  TechniqueWorld t;
  // The sword's kind number is reused and turned into a spear through its skill. Spear, aim and
  // talent are all set up so that a thrust would be possible if the foe's step were seen next to
  // the player.
  ItemKind& spear = t.g.items.ItemKindTable[kSwordKind];
  spear.Skill = 6;
  spear.TechniqueValue = 100;
  t.p.SetEquip(kEquipRightHand, t.Item(kSwordKind));
  t.p.Weapon.CW = kWeaponRightHand;
  t.p.Weapon.ToHitNat(30000);
  t.g.records.TalentTable[2].Learned = 1;
  t.Foe(2, 21, 15);
  t.Wall(22, 15);
  t.Use(6, 21, 15);
  EXPECT_EQ((Point{t.p.X, t.p.Y}), (Point{21, 15}));
  // Just the two blows of the technique, before and after the exchange. A thrust at the stepping
  // foe would add a third entry.
  EXPECT_EQ(t.Struck(), (std::vector<std::string>{"slot0:2", "slot0:2"}));
}

// ---- The aimed shot ------------------------------------------------------------------------

struct HeadShotTest : ::testing::Test, TechniqueWorld {
  void SetUp() override {
    g.items.ItemKindTable[kArrowKind].Tile = 50;
    p.SetEquip(kEquipAmmo, Item(kArrowKind, 20));
    Destroyer& d = p.Weapon;
    d.CW = kWeaponLauncher;
    d.Speed(800);
    d.SpeedMod(1.25f);
    // CritRate with an argument adds to the value, so the difference brings it to exactly 7
    // whatever the slot held before.
    d.CritRate(static_cast<Integer>(7 - d.CritRate()));
    d.ToHitMod(0.9f);
    SetAtr(kAtrPE, 12);
    Foe(2, 24, 15);
    g.core.CursorX = 24;
    g.core.CursorY = 15;
    g.core.DemoMode = 1;
    Fresh();
  }
};

TEST_F(HeadShotTest, AimedForOneShotThenEveryFieldBackAsItWasAndNoShotRecord) {
  // A copy of the whole slot, compared below as one value, so that a field the shot changed and
  // did not put back is caught even if no check here names it.
  const WeaponSlot before = p.Weapon.Slot(kWeaponLauncher);
  Use(2, 24, 15);
  EXPECT_TRUE(Says("Ты тщательно прицелился и выстрелил.")) << Text();
  ASSERT_EQ(blows.size(), 1u);
  EXPECT_EQ(blows[0].slot, kWeaponLauncher);
  // The slot's own 7, the perception of 12 and a fixed 33 for the aimed shot: 52 in all.
  EXPECT_EQ(blows[0].critRate, 7 + 12 + 33);
  EXPECT_EQ(blows[0].toHitMod, before.ToHitMod * 1.5f);
  // The raised cost: Int(800 x 1.25) + 1350 = 2350, shot at Int(Int(2350 x 1.25) x 1.2).
  EXPECT_EQ(Costs(), CostList({3524}));
  // Taking 1350 off the raised Speed would have left 1587.
  EXPECT_EQ(p.Weapon.Slot(kWeaponLauncher), before);
  EXPECT_TRUE(Reloading(2));
  EXPECT_EQ(p.GetEquip(kEquipAmmo).Count, 19);
  // Records 10 and 13 replay the shot; nothing here writes 19.
  EXPECT_TRUE(g.core.DemoChannel.empty());
  EXPECT_EQ(g.core.ShotUnrecorded, 0);
}

TEST_F(HeadShotTest, ALauncherRebuiltDuringTheShotKeepsItsNewCostAndItsOtherChanges) {
  Destroyer& d = p.Weapon;
  // Each setter works in its own way, and the clean-up has to respect that: Speed replaces the
  // value, CritRate adds to it and ToHitMod multiplies it.
  during = [&d] {
    d.CW = kWeaponLauncher;
    d.Speed(900);     // assigned anew
    d.CritRate(5);    // the rebuild's own change, by steps
    d.ToHitMod(2.0f);
  };
  const Single mod = d.Slot(kWeaponLauncher).ToHitMod;
  Use(2, 24, 15);
  const WeaponSlot& s = d.Slot(kWeaponLauncher);
  // A cost assigned during the shot stays at 900 and is not overwritten with the 800 from before.
  EXPECT_EQ(s.AttackCost, 900);
  // During the shot the rate is 7 + 45, and the hook makes it 57. Taking the 45 off again leaves
  // 12, so the hook's 5 is kept; writing back the old value would lose it.
  EXPECT_EQ(s.CritRate, 7 + 5);
  EXPECT_FLOAT_EQ(s.ToHitMod, mod * 2.0f);
}

// ---- Taming -----------------------------------------------------------------------------------

struct TameWorld : TechniqueWorld {
  // The even case that the taming tests vary: an animal kind of level 1, a will of 10 on both
  // sides and a player of level 3 give a chance of 0.5. ClassBits 2 is what makes the kind an
  // animal here.
  TameWorld() {
    auto& kind = g.content.MonsterKinds.kinds[1];
    kind.ClassBits = 2;
    kind.Level = 1;
    SetAtr(kAtrWI, 10);
    p.Level = 3;
    Monster& m = Foe(2, 21, 15, 30000, test::kBystander);
    // Atr with a second argument adds to the attribute, so the difference sets the beast's will to
    // 10 whatever it was loaded with.
    m.Atr(kAtrWI, static_cast<Integer>(10 - m.Atr(kAtrWI)));
    Fresh();
  }
  Monster& Beast() { return Slot(2); }
};

TEST(TameTest, RefusalsSpendNothing) {
  const struct {
    const char* name;
    std::function<void(TameWorld&)> setup;
    const char* says;
  } cases[] = {
      {"nobody", [](TameWorld& t) { t.w.Cell(21, 15).Occupant = 0; }, "Тут нет никого!"},
      {"a code naming no monster", [](TameWorld& t) { t.w.Cell(21, 15).Occupant = 77; }, "Тут нет никого!"},
      {"already tame", [](TameWorld& t) { t.Beast().Fraction = 1; }, "Этот зверёк и так уже ручной."},
      {"no animal", [](TameWorld& t) { t.g.content.MonsterKinds.kinds[1].ClassBits = 8; }, "Это не животное!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TameWorld t;
    c.setup(t);
    // Counted after the row's setup, so the comparison shows that a refusal comes before the
    // taming draw and does not shift the random numbers that follow.
    const auto draws = t.g.rng.Draws();
    t.Use(3, 21, 15);
    EXPECT_TRUE(t.Says(c.says)) << t.Text();
    EXPECT_EQ(t.g.rng.Draws(), draws);
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.At(3).State, 2);
    EXPECT_EQ(t.g.core.GlobalEvents.UBound(), 0);
  }
}

TEST(TameTest, TheChanceFollowsTheWillsTheLevelsAndTheHarderKinds) {
  // Equal wills, player level 3 against kind level 1: (1^0.4 x 0.5) x 1^0.3 = 0.5.
  const struct {
    const char* name;
    Long classBits;
    Integer beastWI;
    Byte kindLevel;
    Single draw;
    bool tamed;
  } cases[] = {
      {"under the chance", 2, 10, 1, 0.49f, true},
      {"at the chance", 2, 10, 1, 0.5f, false},
      {"a weaker will raises it", 2, 5, 1, 0.6f, true},
      {"bit 2048: 0.4", 2 | 2048, 10, 1, 0.41f, false},
      {"bit 2048: 0.4", 2 | 2048, 10, 1, 0.39f, true},
      {"bits 2048, 512 and 256: 0.168", 2 | 2048 | 512 | 256, 10, 1, 0.17f, false},
      {"bits 2048, 512 and 256: 0.168", 2 | 2048 | 512 | 256, 10, 1, 0.16f, true},
      {"a beast without will cannot be tamed", 2, 0, 1, 0.0f, false},
      {"a kind of level 0 cannot be tamed", 2, 10, 0, 0.0f, false},
  };
  for (const auto& c : cases) {
    // Some rows share a name and differ in the draw, so the draw is added to tell them apart in a
    // failure.
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.draw));
    TameWorld t;
    auto& kind = t.g.content.MonsterKinds.kinds[1];
    kind.ClassBits = c.classBits;
    kind.Level = c.kindLevel;
    t.Beast().Atr(kAtrWI, static_cast<Integer>(c.beastWI - t.Beast().Atr(kAtrWI)));
    t.g.rng.Script({c.draw});
    t.Use(3, 21, 15);
    EXPECT_EQ(t.Beast().Fraction, c.tamed ? 1 : test::kBystander);
  }
}

// A success arms ReloadTime 500 + 24 = 524, while a failure arms 399, which is 125 less.
TEST(TameTest, SuccessMakesAFollowerAndEitherWayTheReloadIsItsOwn) {
  const struct {
    Single draw;
    bool tamed;
    const char* says;
    Long reload;
  } cases[] = {
      {0.1f, true, "Ты приручил волка.", 524},
      {0.9f, false, "Тебе не удалось приручить волка.", 399},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    TameWorld t;
    // A value that taming does not itself set: success must change it to 2, and failure must leave
    // the 5 alone.
    t.Beast().AIState = 5;
    t.g.rng.Script({c.draw});
    t.Use(3, 21, 15);
    EXPECT_TRUE(t.Says(c.says)) << t.Text();
    const Monster& m = t.Beast();
    if (c.tamed) {
      EXPECT_EQ(m.Fraction, 1);
      EXPECT_EQ(m.AIState, 2);
      EXPECT_EQ(m.AI, 4);
      // The tamed beast's AIO is -1, the same code that the player's cell carries as its occupant.
      EXPECT_EQ(m.AIO, AIOValue(Integer{-1}));
    } else {
      EXPECT_EQ(m.Fraction, test::kBystander);
      EXPECT_EQ(m.AIState, 5);
    }
    ASSERT_EQ(t.g.core.GlobalEvents.UBound(), 1);
    const TimedEvent& e = t.g.core.GlobalEvents.items[1];
    EXPECT_EQ(text::TrimRight(e.Name), "ReloadAbil");
    EXPECT_EQ(e.Owner, 3);
    // Armed before the 2400 passed.
    const Integer speed = t.p.Speed();
    // The expected time below uses a whole division, so the speed has to divide 2400 without a
    // remainder.
    ASSERT_EQ(2400 % speed, 0);
    // The event loses the time that taming itself takes. At a speed of 100 the 2400 would be 24
    // units, and 524 would stand at 500.
    EXPECT_EQ(e.Time, c.reload - 2400 / speed);
    EXPECT_EQ(t.Costs(), CostList({2400}));
    EXPECT_EQ(t.At(3).State, 1);
  }
}

TEST(TameTest, AReloadEndingWithinTheTamingTimeLeavesTheAbilityReady) {
  TameWorld t;
  t.At(3).ReloadTime = 0;  // ready again after 24
  t.g.rng.Script({0.1f});
  t.Use(3, 21, 15);
  EXPECT_EQ(t.Beast().Fraction, 1);
  // The reload is armed first and the taming time spent afterwards, so a short reload runs out
  // within the same call. In the opposite order the event would still be waiting here and the
  // state would be 1.
  EXPECT_EQ(t.g.core.GlobalEvents.UBound(), 0);
  EXPECT_EQ(t.At(3).State, 2);
}

TEST(TameTest, OfTwoOnTheCellTheFirstIsTamed) {
  TameWorld t;
  // This beast joins slot 2 on the cell and is just as tameable, so the lowest possible draw would
  // do for either. The first one on the cell must get it, and the second keeps its side.
  t.Foe(4, 21, 15, 30000, test::kBystander);
  t.g.rng.Script({0.0f});
  t.Use(3, 21, 15);
  EXPECT_EQ(t.Beast().Fraction, 1);
  EXPECT_EQ(t.Slot(4).Fraction, test::kBystander);
}

// ---- Costs ---------------------------------------------------------------------------------------

TEST(TechniqueCostTest, AStrongOrSkilledUserStillSpendsTime) {
  // The discounts would go below zero here: 1150 - 29 x 45 = -155, 1860 - 7 x 280 = -100 and 1866
  // - 7 x 280 = -94. The cost stops at 1, so an action still takes time. The sweep's fixed 1750 is
  // not touched by strength.
  const struct {
    const char* name;
    Integer ability;
    Integer x;
    std::vector<std::string> costs;
  } cases[] = {
      {"a bash at shield skill 45", 1, 21, CostList({1})},
      {"a sweep at strength 280", 5, 20, CostList({1750, 1})},
      {"a two-handed sweep at strength 280", 7, 21, CostList({1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TechniqueWorld t;
    t.g.records.SkillTable[13].Level = 45.0f;
    t.SetAtr(kAtrST, 280);
    // The sums rest on a total strength of exactly 280, so a bonus or a limit on the attribute
    // would show up here first.
    ASSERT_EQ(t.p.Atr(kAtrST, kAtrTotal), 280);
    t.Fresh();
    t.Use(c.ability, c.x, 15);
    EXPECT_EQ(t.Costs(), c.costs);
  }
}

}  // namespace
}  // namespace mv
