// The strike: its draws, the eighth of a doubly saved attack, the slot and
// the shared values it keeps through handlers, its nesting bound and codes
// that name nobody.
#include "combat/destroyer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/events.h"
#include "core/game.h"
#include "platform/text.h"
#include "content/cell_kinds.h"
#include "core/random.h"
#include "support/monster_game.h"
#include "world/melee.h"

namespace mv {
namespace {

struct StrikeTest : test::MonsterGame {
  struct HitSeen {
    Integer i;
    Integer damage;
    Long flags;
  };
  std::vector<HitSeen> hits;
  std::vector<Long> misses;

  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }
  void ClearLog() { (void)g.folder.Delete("Messages.log"); }
  // The player at full health with a shield of this strength.
  void Ready(Integer shieldEV) {
    g.player.HPMax(static_cast<Integer>(1000 - g.player.HPMax()));
    g.player.HP(static_cast<Integer>(1000 - g.player.HP()));
    g.core.InputState = kInputIdle;  // a death of the last case undone
    g.player.ShieldEV = shieldEV;
    g.player.Blocks = kFullBlocks;
    g.player.IN_Reduction = 0;
  }

  // A one-slot attack of exactly Dmg (type 0: no resistance), no on-hit entries.
  void Arm(Destroyer& d, Integer dmg) {
    d.Weapons(2);
    d.CW = 1;
    d.SetDamage(0, dmg, dmg, 0);
    d.ToHit(50);
    d.Hit = [this](Integer i, Byte, Byte, Integer dmg2, Long f) { hits.push_back({i, dmg2, f}); };
    d.Miss = [this](Integer, Byte, Byte, Long code) { misses.push_back(code); };
  }
};

// Draws of a strike on a monster that cannot miss: evasion 2, save 1,
// critical 1, effects 2 and 1 three each, effect 4 three, stench 1, effect 3
// three, after-effects 13..25 three each.
constexpr std::uint64_t kMonsterStrikeDraws = 2 + 1 + 1 + 3 + 3 + 3 + 1 + 3 + 13 * 3;

TEST_F(StrikeTest, SavedAttackDealsTheFractionOfItsFlags) {
  struct Case {
    Long flags;
    bool hit;
    Integer damage;
  };
  const Case cases[] = {
      {WeaponFlags::kSaveHalves | WeaponFlags::kSaveQuarters, true, 10},  // one eighth of 80
      {WeaponFlags::kSaveHalves, true, 40},
      {0, false, 0},  // a full save: Miss code 2, no Hit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    hits.clear();
    misses.clear();
    Monster& m = Place(7, test::kOgre, 5, 5);
    m.HPMax(1000);
    m.HP(1000);
    m.Atr(1, 50);
    Destroyer d(g);
    Arm(d, 80);
    d.SavingThrow(1, 1);
    d.Flags(c.flags);
    g.rng.Script({0.0f, 0.0f, 0.999f});  // evasion, then the throw is made
    const auto before = g.rng.Draws();
    d.Strike(7, StrikeFlags::kCannotMiss);
    if (c.hit) {
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0].damage, c.damage);
      EXPECT_TRUE(HasFlags(hits[0].flags, HitFlags::kPartialSave));
      EXPECT_EQ(g.rng.Draws() - before, kMonsterStrikeDraws);
    } else {
      EXPECT_TRUE(hits.empty());
      EXPECT_EQ(misses, std::vector<Long>{MissCode::kSaved});
      EXPECT_EQ(g.rng.Draws() - before, 3u);
    }
    EXPECT_EQ(d.CW, 1);
    m.Destroy();
  }
}

TEST_F(StrikeTest, SaveValueZeroStillDrawsTheThrow) {
  Monster& m = Place(7, test::kOgre, 5, 5);
  m.HPMax(1000);
  m.HP(1000);
  Destroyer d(g);
  Arm(d, 5);
  const auto before = g.rng.Draws();
  d.Strike(7, StrikeFlags::kCannotMiss);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].damage, 5);
  EXPECT_EQ(g.rng.Draws() - before, kMonsterStrikeDraws);
}

TEST_F(StrikeTest, CodesNamingNobodyStrikeNobody) {
  Destroyer d(g);
  Arm(d, 5);
  for (Integer code : {0, 121, 160, 7, 7 * 160 + 130, 200 * 160 + 7}) {
    SCOPED_TRACE(code);
    const auto before = g.rng.Draws();
    d.Strike(code, 0);  // slot 7 is free
    EXPECT_EQ(g.rng.Draws(), before);
  }
  EXPECT_TRUE(hits.empty());
  EXPECT_TRUE(misses.empty());
}

TEST_F(StrikeTest, HandlersCannotMoveTheSlotAndANestedStrikeRestoresTheSharedValues) {
  Monster& m = Place(7, test::kOgre, 5, 5);
  m.HPMax(1000);
  m.HP(1000);
  Destroyer inner(g);
  Arm(inner, 1);
  Destroyer d(g);
  Arm(d, 5);
  d.Hit = [&](Integer, Byte, Byte, Integer, Long) {
    d.CW = 0;
    g.combat.AttackerSeen = 1;
    const Integer seen = g.combat.TargetSeen;
    inner.Hit = [&](Integer, Byte, Byte, Integer, Long) { g.combat.AttackerSeen = 0; };
    inner.Miss = [](Integer, Byte, Byte, Long) {};
    g.combat.StrikeConnected = 1;
    inner.Strike(7, 0);  // evades, StrikeConnected 0 inside
    EXPECT_EQ(g.combat.StrikeConnected, 1);
    EXPECT_EQ(g.combat.TargetSeen, seen);
    EXPECT_EQ(g.combat.AttackerSeen, 1);
  };
  g.rng.Script({0.0f, 0.0f, 0.0f, 0.0f, 0.999f, 0.0f});
  d.Strike(7, StrikeFlags::kCannotMiss);
  EXPECT_EQ(d.CW, 1);
}

TEST_F(StrikeTest, StrikesNestAtMostEightDeep) {
  Monster& m = Place(7, test::kOgre, 5, 5);
  m.HP(30000);
  Destroyer d(g);
  Arm(d, 1);
  int depth = 0;
  d.Hit = [&](Integer, Byte, Byte, Integer, Long) {
    ++depth;
    d.Strike(7, StrikeFlags::kCannotMiss);
  };
  d.Strike(7, StrikeFlags::kCannotMiss);
  EXPECT_EQ(depth, 8);
  EXPECT_EQ(d.CW, 1);
}

TEST_F(StrikeTest, ThePlayerLosesExactlyTheHitAndTheOnHitDamage) {
  PlayerData& p = g.player;
  p.HPMax(1000);
  p.HP(1000);
  p.ShieldEV = 0;
  for (Byte reduction : {0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(reduction));
    hits.clear();
    p.IN_Reduction = reduction;
    Destroyer d(g);
    Arm(d, 5);
    d.SetEffect(0, HitEffect::kElemental, 200, 0, 0, 3, 3);  // always fires, 3 of no resisted type
    const Integer hp = p.HP();
    const auto before = g.rng.Draws();
    d.Strike(-1, StrikeFlags::kCannotMiss);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, 5 - reduction);
    EXPECT_EQ(hp - p.HP(), (5 - reduction) + (3 - reduction));
    // Repel 2, evasion 2, save 1, critical 1, effects 2, 1, 4 and 3 three each,
    // after-effects 5, 6, 8 and 11..25 three each.
    EXPECT_EQ(g.rng.Draws() - before, 2u + 2 + 1 + 1 + 4 * 3 + 18 * 3);
    EXPECT_EQ(g.combat.TargetSeen, 1);
    EXPECT_EQ(g.combat.StrikeConnected, 1);
  }
}

TEST_F(StrikeTest, SuddenDeathWithoutDamageNeedsFlag16AndEndsLaterStrikes) {
  for (Long fl : {StrikeFlags::kCannotMiss, StrikeFlags::kCannotMiss | StrikeFlags::kAlwaysAfter}) {
    SCOPED_TRACE(fl);
    g.core.InputState = kInputIdle;
    g.player.HPMax(1000);
    g.player.HP(1000);
    g.player.ShieldEV = 0;
    int kills = 0;
    Destroyer d(g);
    Arm(d, 0);
    d.SetEffect(0, HitEffect::kInstantDeath, 200, 0, 0, 0, 0);
    d.Kill = [&](Integer, Byte, Byte) { ++kills; };
    d.Strike(-1, fl);
    const bool dies = HasFlags(fl, StrikeFlags::kAlwaysAfter);
    EXPECT_EQ(kills, dies ? 1 : 0);
    EXPECT_EQ(g.core.InputState, dies ? kInputGameOver : kInputIdle);
    const auto before = g.rng.Draws();
    d.Strike(-1, fl);
    if (dies) {
      EXPECT_EQ(g.rng.Draws(), before);  // the game is over
    }
  }
}

TEST_F(StrikeTest, ARiderAndItsMount) {
  struct Case {
    Long fl;
    std::vector<Single> script;
    std::vector<Integer> struck;
  };
  const Case cases[] = {
      {StrikeFlags::kCannotMiss, {}, {3, 2}},                                  // mount first, then the rider
      {StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss, {}, {3, 2}},  // an area attack (12)
      {StrikeFlags::kElementTexts, {0.5f, 0.0f, 0.0f}, {3}},                   // the mount instead
      {StrikeFlags::kElementTexts, {0.7f, 0.0f, 0.0f}, {2}},                   // the rider alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fl);
    hits.clear();
    Monster& rider = Place(2, test::kWolf, 5, 5);
    Monster& horse = Place(3, test::kHorse, 6, 5);
    for (Monster* m : {&rider, &horse}) {
      m->HPMax(1000);
      m->HP(1000);
    }
    Mount(2, 3);
    Destroyer d(g);
    Arm(d, 1);
    for (Single v : c.script) g.rng.Script({v});
    d.Strike(2, c.fl);
    std::vector<Integer> struck;
    for (const HitSeen& h : hits) struck.push_back(h.i);
    EXPECT_EQ(struck, c.struck);
    rider.Ride = 0;
    horse.Ride = 0;
    rider.Destroy();
    horse.Destroy();
  }
}

// The fire aura burns its attacker back through the owner's own attack
// object: the slot filled as the rule says, then one strike.
TEST_F(StrikeTest, TheFireAuraBurnsItsAttackerBack) {
  Monster& m = Place(7, test::kOgre, 5, 5);
  m.HPMax(1000);
  m.HP(1000);
  std::vector<Integer> struck;
  g.player.Weapon.Hit = [&](Integer i, Byte, Byte, Integer, Long) { struck.push_back(i); };
  g.player.Weapon.Miss = [&](Integer i, Byte, Byte, Long) { struck.push_back(i); };
  FireAuraStrike(g, -1, 7, 10);
  const WeaponSlot& s = g.player.Weapon.Slot(3);
  EXPECT_EQ(s.DMin[0], 12);
  EXPECT_EQ(s.DMax[0], 20);
  EXPECT_EQ(s.DType[0], 5);
  EXPECT_EQ(s.Flags, 48);
  EXPECT_EQ(s.CritRate, 15);
  EXPECT_EQ(s.Tipe, 99);
  EXPECT_EQ(s.SubTipe, 1);
  EXPECT_EQ(g.player.Weapon.CW, 3);
  EXPECT_EQ(struck, std::vector<Integer>{7});
  m.Destroy();
}

// A monster's blow on a burning player: the aura's burn-back kills the
// attacker inside the blow's Hit.  The dead attacker hears nothing more; when
// its blow still kills the player, the death is recorded under the name it
// had when the blow began.
TEST_F(StrikeTest, AFireAuraKillingItsAttackerLeavesTheDeathRecordedUnderItsName) {
  struct Case {
    Integer playerHP;
    bool playerDies;
  };
  for (const Case& c : {Case{10, true}, Case{1000, false}}) {
    SCOPED_TRACE(c.playerHP);
    g.player.HPMax(1000);
    g.player.HP(1000);
    g.player.HP(static_cast<Integer>(c.playerHP - g.player.HP()));
    g.core.InputState = kInputIdle;  // the last case's death undone
    g.core.DeathCause = 0;
    g.core.KillerName = FixedName("");
    g.player.ShieldEV = 0;
    g.player.GetEffect(27, static_cast<Integer>(10 - g.player.GetEffect(27)));
    Monster& m = Place(7, test::kOgre, 21, 15);  // 10 hit points: the aura's 12..20 kill it
    const std::string killer = FixedName(m.Name(4, 1));
    Destroyer& w = m.Weapon;
    w.CW = 0;
    w.SetDamage(0, 50, 50, 0);
    w.ToHit(50);
    w.Tipe(1);
    w.SubTipe(1);
    w.SetEffect(0, HitEffect::kPoison, 200, 0, 0, 1, 1);
    int eventsAfterDeath = 0;
    auto hit = w.Hit;
    w.Hit = [&, hit](Integer i, Byte t, Byte st, Integer d, Long f) {
      if (Slot(7).Tip == 0) ++eventsAfterDeath;
      hit(i, t, st, d, f);
    };
    auto kill = w.Kill;
    w.Kill = [&, kill](Integer i, Byte t, Byte st) {
      if (Slot(7).Tip == 0) ++eventsAfterDeath;
      kill(i, t, st);
    };
    w.Poison = [&](Integer) { ++eventsAfterDeath; };
    w.Strike(-1, StrikeFlags::kCannotMiss);
    EXPECT_EQ(m.Tip, 0);  // burnt to death inside its own blow
    EXPECT_EQ(eventsAfterDeath, 0);
    EXPECT_EQ(g.core.InputState == kInputGameOver, c.playerDies);
    if (c.playerDies) {
      EXPECT_EQ(g.core.DeathCause, 25);
      EXPECT_EQ(g.core.KillerName, killer);
    } else {
      EXPECT_EQ(g.core.DeathCause, 0);
      EXPECT_EQ(g.player.HP(), c.playerHP - 50);
    }
    // Rebound for the next case, as a fresh slot would be.
    Slot(7) = Monster(g, 7);
  }
}

// An owner killed during its own shot, ray or area attack (here by its first
// target's answer) strikes nobody after that and hears no more of it.
TEST_F(StrikeTest, AnOwnerKilledDuringItsDeliveryStrikesNobodyMore) {
  enum class How { kShoot, kRay, kArea };
  for (MapCell& c : g.world.MapCells) c.Terrain = kTerrainStoneFloor;
  for (How how : {How::kShoot, How::kRay, How::kArea}) {
    SCOPED_TRACE(static_cast<int>(how));
    Monster& owner = Place(7, test::kOgre, 10, 5);
    Monster& first = Place(8, test::kWolf, 12, 5);
    Monster& second = Place(9, test::kWolf, 13, 5);
    const Integer untouched = first.HP();
    Destroyer& w = owner.Weapon;
    w.CW = 1;
    w.SetDamage(0, 1, 1, 0);
    w.ToHit(50);
    w.Tipe(2);
    w.SubTipe(2);
    // The shot's first target is immune (not summoned): its Miss lets the
    // missile fly on, unless the owner died in it.
    if (how == How::kShoot) {
      w.Flags(WeaponFlags::kOnlySummoned);
      second.GetEffect(43, 100);
    }
    std::vector<Integer> heard;
    int ends = 0;
    auto killOwner = [&](Integer i) {
      heard.push_back(i);
      if (Slot(7).Tip != 0) Slot(7).HP(-30000);
    };
    w.Hit = [&](Integer i, Byte, Byte, Integer, Long) { killOwner(i); };
    w.Miss = [&](Integer i, Byte, Byte, Long) { killOwner(i); };
    w.Kill = [&](Integer i, Byte, Byte) { heard.push_back(i); };
    w.AtkEnd = [&](Integer, Integer) { ++ends; };
    switch (how) {
      case How::kShoot: w.Shoot(10, 5, 16, 5, 8, StrikeFlags::kCannotMiss); break;
      case How::kRay: w.Ray(10, 5, 16, 5, 8, StrikeFlags::kCannotMiss); break;
      case How::kArea: w.AreaStrike(13, 5, 1, StrikeFlags::kCannotMiss, 0, 0); break;
    }
    EXPECT_EQ(owner.Tip, 0);
    // The line reaches 8 first; the disk may take either first.
    ASSERT_EQ(heard.size(), 1u);
    if (how != How::kArea) {
      EXPECT_EQ(heard[0], 8);
    }
    EXPECT_EQ((heard[0] == 8 ? second : first).HP(), untouched);
    EXPECT_EQ(ends, 0);
    for (const MapCell& c : g.world.MapCells) EXPECT_EQ(c.Overlay, 0);
    first.Destroy();
    second.Destroy();
    Slot(7) = Monster(g, 7);
  }
}

// What a monster target takes of a 10-point blow (type 1), by its kind's
// class and trait bits, the weapon's flags and bonuses and its own state.
TEST_F(StrikeTest, WhatAMonsterTargetTakes) {
  struct Case {
    const char* name;
    Long classBits = 0;
    Long traits = 0;
    Long weaponFlags = 0;
    Long fl = StrikeFlags::kCannotMiss;
    bool summoned = false;
    bool armourEffect = false;  // on-hit effect 1: armour ignored
    Integer forceField = 0;
    Long missCode = -1;         // -1: a hit
    Integer damage = 0;
    Long hasFlags = 0;
    Long lacksFlags = 0;
  };
  const Case cases[] = {
      {.name = "only summoned, not summoned", .weaponFlags = WeaponFlags::kOnlySummoned, .missCode = MissCode::kImmune},
      {.name = "only summoned, summoned", .weaponFlags = WeaponFlags::kOnlySummoned, .summoned = true, .damage = 7},
      {.name = "only class 8, lacking", .classBits = 4, .weaponFlags = WeaponFlags::kOnlyClass8, .missCode = MissCode::kImmune},
      // Class 8 is bit 3, whose bonus adds 2.
      {.name = "only class 8, holding", .classBits = 8, .weaponFlags = WeaponFlags::kOnlyClass8, .damage = 9},
      {.name = "only class 4, lacking", .classBits = 8, .weaponFlags = WeaponFlags::kOnlyClass4, .missCode = MissCode::kImmune},
      // Bonuses of bits 1 and 3 (the kind's classes): (10 x 1.5 + 2), less armour 3.
      {.name = "slaying", .classBits = 2 | 8, .damage = 14},
      {.name = "half a missile", .traits = 16, .fl = StrikeFlags::kCannotMiss | StrikeFlags::kMissile, .damage = 3},
      {.name = "whole missile, unblockable", .traits = 16,
       .fl = StrikeFlags::kCannotMiss | StrikeFlags::kMissile | StrikeFlags::kUnblockable, .damage = 7},
      {.name = "whole blow", .traits = 16, .damage = 7},
      {.name = "armour ignored", .armourEffect = true, .damage = 10, .hasFlags = HitFlags::kArmourIgnored},
      {.name = "armour kept", .traits = 512, .armourEffect = true, .damage = 7, .lacksFlags = HitFlags::kArmourIgnored},
      {.name = "trait 128", .traits = 128, .damage = 7, .hasFlags = HitFlags::kTrait128},
      // Round(7 x 0.66) = 5 (4.62).
      {.name = "force field", .forceField = 20, .damage = 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hits.clear();
    misses.clear();
    MonsterKind& kind = g.content.MonsterKinds.kinds[test::kOgre];
    kind.ClassBits = c.classBits;
    kind.TraitBits = c.traits;
    test::MonsterFields f;
    f.Tip = test::kOgre;
    f.X = 5;
    f.Y = 5;
    f.Resist[1] = 3;
    f.HPNow = f.HPMaxValue = 1000;
    Monster& m = Place(7, f);
    if (c.summoned) m.GetEffect(43, 100);
    if (c.forceField) m.GetEffect(34, c.forceField);
    Destroyer d(g);
    Arm(d, 10);
    d.SetDamage(0, 10, 10, 1);
    d.Flags(c.weaponFlags);
    d.SetBonus(1, 0.5f, 0);
    d.SetBonus(3, 0.0f, 2);
    d.SetBonus(2, 5.0f, 50);  // a class the kind lacks
    if (c.armourEffect) d.SetEffect(0, HitEffect::kArmour, 200, 0, 0, 0, 0);
    g.combat.StrikeConnected = 7;
    d.Strike(7, c.fl);
    if (c.missCode >= 0) {
      EXPECT_TRUE(hits.empty());
      EXPECT_EQ(misses, std::vector<Long>{c.missCode});
      EXPECT_EQ(g.combat.StrikeConnected, 7);  // an immune target leaves it alone
    } else {
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0].damage, c.damage);
      EXPECT_EQ(hits[0].flags & c.hasFlags, c.hasFlags);
      EXPECT_EQ(hits[0].flags & c.lacksFlags, 0);
      EXPECT_EQ(g.combat.StrikeConnected, 1);
      EXPECT_EQ(m.HP(), 1000 - c.damage);
    }
    if (c.forceField) {
      EXPECT_LT(m.GetEffect(34), c.forceField);  // weakened by what got through
    }
    m.Destroy();
  }
  g.content.MonsterKinds.kinds[test::kOgre].ClassBits = 0;
  g.content.MonsterKinds.kinds[test::kOgre].TraitBits = 0;
}

// A shield block: Hit with 0 and flag 4, no on-hit damage, 15 readiness
// spent; a sudden death still comes through it when flag 16 is given.
TEST_F(StrikeTest, AShieldBlockStopsTheDamageButNotASuddenDeathUnderFlag16) {
  for (Long fl : {StrikeFlags::kCannotMiss, StrikeFlags::kCannotMiss | StrikeFlags::kAlwaysAfter}) {
    SCOPED_TRACE(fl);
    const bool dies = HasFlags(fl, StrikeFlags::kAlwaysAfter);
    Ready(200);
    ClearLog();
    hits.clear();
    int kills = 0;
    Destroyer d(g);
    Arm(d, 30);
    d.SetEffect(0, HitEffect::kElemental, 200, 5, 0, 9, 9);
    d.SetEffect(1, HitEffect::kInstantDeath, 200, 0, 0, 0, 0);
    d.Kill = [&](Integer, Byte, Byte) { ++kills; };
    // Repel 2, evasion 2, save 1, critical 1, effects 2 and 1 three each;
    // then the shield's draws: Int(S x 0.999) beats Int(50 x 0).
    g.rng.Script({0.5f, 0.5f, 0.0f, 0.0f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.999f, 0.0f});
    d.Strike(-1, fl);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, 0);
    EXPECT_TRUE(HasFlags(hits[0].flags, HitFlags::kBlocked));
    EXPECT_EQ(g.player.Blocks, kFullBlocks - 15);
    EXPECT_EQ(g.player.HP(), 1000);  // neither the blow nor the fire of effect 4
    EXPECT_FALSE(Logged("Тебя обожгло")) << Log();
    EXPECT_EQ(kills, dies ? 1 : 0);
    EXPECT_EQ(g.core.InputState == kInputGameOver, dies);
    EXPECT_EQ(Logged("Перед глазами всё потемнело... Ты внезапно умер..."), dies) << Log();
  }
}

// Under flag 1 each elemental component is told: its hit text when it did
// damage, its withstood text when not; other types and blocked hits say
// nothing.  Component 0 is fire for 0, component 1 cold for 3, component 2
// a blunt 4.
TEST_F(StrikeTest, ElementTextsUnderFlag1) {
  struct Case {
    Integer target;
    Long fl;
    Integer shieldEV;
    std::vector<std::string> said;
    std::vector<std::string> unsaid;
  };
  const Case cases[] = {
      {-1, StrikeFlags::kCannotMiss | StrikeFlags::kElementTexts, 0,
       {"Ты выдержал жгучее пламя.", "Тебя обдало холодом!"}, {"(|r"}},
      {-1, StrikeFlags::kCannotMiss, 0, {}, {"Ты выдержал", "Тебя обдало"}},
      {-1, StrikeFlags::kCannotMiss | StrikeFlags::kElementTexts, 200, {}, {"Ты выдержал", "Тебя обдало"}},
      {7, StrikeFlags::kCannotMiss | StrikeFlags::kElementTexts, 0,
       {"Огр выдержал жгучее пламя.", "огра обдало холодом!"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " " << c.fl << " " << c.shieldEV);
    Ready(c.shieldEV);
    Monster& m = Place(7, test::kOgre, 21, 15);
    m.HPMax(1000);
    m.HP(1000);
    m.ShieldEV = 0;
    g.world.Cell(21, 15).Flags = 0;
    ClearLog();
    Destroyer d(g);
    Arm(d, 0);
    d.SetDamage(0, 0, 0, 5);
    d.SetDamage(1, 3, 3, 6);
    d.SetDamage(2, 4, 4, 1);
    if (c.shieldEV > 0) {
      g.rng.Script({0.5f, 0.5f, 0.0f, 0.0f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.999f, 0.0f});
    }
    d.Strike(c.target, c.fl);
    const std::string log = text::Lower(Log());
    for (const std::string& t : c.said) EXPECT_NE(log.find(text::Lower(t)), std::string::npos) << t << "\n" << Log();
    for (const std::string& t : c.unsaid) EXPECT_EQ(log.find(text::Lower(t)), std::string::npos) << t << "\n" << Log();
    m.Destroy();
  }
}

// The after-effects a strike leaves: on the player the drains and the
// status effects with their Poison event, even when the strike killed; on a
// monster only while it lives.
TEST_F(StrikeTest, AfterEffectsAreApplied) {
  PlayerData& p = g.player;
  struct Case {
    Byte effect;
    Integer arg;
  };
  for (const Case& c : {Case{HitEffect::kDrainAtr, 3}, Case{HitEffect::kDrainHPMax, 0}, Case{HitEffect::kDrainXP, 0},
                        Case{HitEffect::kPoison, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    Ready(0);
    p.Atr(3, kAtrExercise, 500);
    p.Level = 5;
    p.Expa = 0;
    p.XP(100);
    const Integer exercise = p.Atr(3, kAtrExercise);
    const Integer drain = p.HPDrain();
    const Long xp = p.Expa;
    const Integer poison = p.GetEffect(EffectId::EffPoisoned);
    std::vector<Integer> poisoned;
    Destroyer d(g);
    Arm(d, 5);
    d.SetEffect(0, c.effect, 200, c.arg, 0, 4, 4);
    d.Poison = [&](Integer i) { poisoned.push_back(i); };
    d.Strike(-1, StrikeFlags::kCannotMiss);
    EXPECT_EQ(p.Atr(3, kAtrExercise) - exercise, c.effect == HitEffect::kDrainAtr ? -4 : 0);
    EXPECT_EQ(p.HPDrain() - drain, c.effect == HitEffect::kDrainHPMax ? 4 : 0);
    EXPECT_EQ(p.Expa - xp, c.effect == HitEffect::kDrainXP ? 4 : 0);  // Expa counts down to the next level
    EXPECT_EQ(p.GetEffect(EffectId::EffPoisoned) > poison, c.effect == HitEffect::kPoison);
    EXPECT_EQ(poisoned, c.effect == HitEffect::kPoison ? std::vector<Integer>{-1} : std::vector<Integer>{});
  }
  // A killing strike on the player still poisons; one on a monster does not.
  for (Integer target : {-1, 7}) {
    SCOPED_TRACE(target);
    Ready(0);
    p.HP(static_cast<Integer>(3 - p.HP()));
    Monster& m = Place(7, test::kOgre, 21, 15);  // 10 hit points
    std::vector<Integer> poisoned;
    Destroyer d(g);
    Arm(d, 20);
    d.SetEffect(0, HitEffect::kPoison, 200, 0, 0, 4, 4);
    d.Poison = [&](Integer i) { poisoned.push_back(i); };
    d.Strike(target, StrikeFlags::kCannotMiss);
    EXPECT_EQ(poisoned, target == -1 ? std::vector<Integer>{-1} : std::vector<Integer>{});
    EXPECT_EQ(m.Tip, target == -1 ? test::kOgre : 0);
    m.Destroy();
  }
  Ready(0);
  Monster& m = Place(7, test::kOgre, 21, 15);
  m.HPMax(1000);
  m.HP(1000);
  std::vector<Integer> poisoned;
  Destroyer d(g);
  Arm(d, 5);
  d.SetEffect(0, HitEffect::kPoison, 200, 0, 0, 4, 4);
  d.Poison = [&](Integer i) { poisoned.push_back(i); };
  d.Strike(7, StrikeFlags::kCannotMiss);
  EXPECT_EQ(poisoned, std::vector<Integer>{7});
  EXPECT_GT(m.GetEffect(EffectId::EffPoisoned), 0);
}

// A hit on a stinking kind gives off the stench with even odds: a sentence
// when it is seen, and the cloud's event on the level queue.
TEST_F(StrikeTest, AStinkingMonsterGivesOffItsStench) {
  g.content.MonsterKinds.kinds[test::kOgre].TraitBits = 65536;
  struct Case {
    Single draw;
    bool seen;
    bool stinks;
  };
  for (const Case& c : {Case{0.3f, true, true}, Case{0.3f, false, true}, Case{0.5f, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.draw << " " << c.seen);
    Monster& m = Place(7, test::kOgre, 21, 15);
    m.HPMax(1000);
    m.HP(1000);
    g.world.Cell(21, 15).Flags = c.seen ? 0 : kCellOutOfView;
    g.core.LevelEvents = EventQueue{};
    ClearLog();
    Destroyer d(g);
    Arm(d, 1);
    // Evasion 2, save 1, critical 1, effects 2, 1 and 4 three each, then the
    // stench; the dice of its pulses 2 x (Int(6 x 0.5) + 1) + 4 = 12.
    for (int k = 0; k < 13; ++k) g.rng.Script({0.9f});
    g.rng.Script({c.draw, 0.5f, 0.5f});
    d.Strike(7, StrikeFlags::kCannotMiss);
    EXPECT_EQ(Logged("Огр испускает жуткую вонь!"), c.stinks && c.seen) << Log();
    const EventQueue& q = g.core.LevelEvents;
    ASSERT_EQ(q.UBound(), c.stinks ? 1 : 0);
    if (c.stinks) {
      EXPECT_EQ(text::TrimRight(q[1].Name), "Stink");
      EXPECT_EQ(q[1].Time, 1);
      EXPECT_EQ(q[1].Owner, 12);
      EXPECT_EQ(q[1].Arg1, 0);
      EXPECT_EQ(q[1].Arg2, 21 * 100 + 15);
      EXPECT_EQ(q[1].Arg3, 6);
    }
    m.Destroy();
  }
  g.content.MonsterKinds.kinds[test::kOgre].TraitBits = 0;
}

}  // namespace
}  // namespace mv
