// The strike: its draws, the eighth of a doubly saved attack, the slot and
// the shared values it keeps through handlers, its nesting bound and codes
// that name nobody.
#include "combat/destroyer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game.h"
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

}  // namespace
}  // namespace mv
