// The banishing spells (the attack each builds in slot 3, whom it reaches
// and whom it spares) and the summoning spells (the limit, the kinds by
// power, the swarm's group, and who is timed and counted).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/destroyer.h"
#include "combat/monster.h"
#include "combat/monster_ai.h"
#include "core/game.h"
#include "core/spawn.h"
#include "effects/spell_world.h"

namespace mv {
namespace {

constexpr Integer kSummonTimer = 43;
constexpr Integer kAreaBanish = 24, kUndeadBanish = 68, kDemonBanish = 70;

struct BanishSummon : ::testing::Test, test::SpellWorld {
  Monster& Summoned(int s, Integer x, Integer y, Byte fraction) {
    Monster& m = Put(s, x, y, fraction);
    m.Effect(kSummonTimer, 100, 0, 0);
    return m;
  }
};

// The slots of the player's side.
std::vector<Integer> Allies(test::SpellWorld& t) {
  std::vector<Integer> out;
  for (Integer s = 1; s <= kMonsterSlots; ++s)
    if (t.Slot(s).Tip != 0 && t.Slot(s).Fraction == 1) out.push_back(s);
  return out;
}

// A foe far off under a long summon timer, in the last slot: how far its
// timer ran down is how many ticks the cast took.
struct Witness {
  test::SpellWorld& t;
  static constexpr Integer kStart = 10000;
  explicit Witness(test::SpellWorld& w) : t(w) {
    t.Put(kMonsterSlots, 38, 28, test::kFoe).Effect(kSummonTimer, kStart, 0, 0);
  }
  Integer Elapsed() const { return static_cast<Integer>(kStart - t.Slot(kMonsterSlots).GetEffect(kSummonTimer)); }
};

// ---- Banish -----------------------------------------------------------------

TEST_F(BanishSummon, EachBanishingBuildsItsAttackWithAByteSizedThrow) {
  const struct {
    Integer an, pow;
    Byte subTipe;
    Integer dmin, dmax;
    Long flags;
    Byte save;
  } cases[] = {
      {kAreaBanish, 0, 1, 0, 0, 64, 14},
      {kAreaBanish, 100, 1, 0, 0, 64, 44},
      {kUndeadBanish, 10, 2, 42, 66, 269, 21},
      {kDemonBanish, 100, 3, 0, 0, 128, 48},
      // Formed wide and held within a byte: more power never means less.
      {kUndeadBanish, 900, 2, 42, 66, 269, 255},
      {kDemonBanish, -100, 3, 0, 0, 128, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.an << " at " << c.pow);
    test::SpellWorld t;
    t.Cast("Banish", c.an, c.pow, 25, 10);
    const WeaponSlot& s = t.p.Weapon.Slot(kWeaponSpecial);
    EXPECT_EQ(s.Tipe, 16);
    EXPECT_EQ(s.SubTipe, c.subTipe);
    EXPECT_EQ(s.DMin[0], c.dmin);
    EXPECT_EQ(s.DMax[0], c.dmax);
    EXPECT_EQ(s.DType[0], 4);
    EXPECT_EQ(s.Flags, c.flags);
    EXPECT_EQ(s.SaveAtr, kAtrWI);
    EXPECT_EQ(s.SaveValue, c.save);
    EXPECT_EQ(s.HEff, (std::array<Byte, 3>{HitEffect::kInstantDeath, 0, 0}));
    EXPECT_EQ(s.HCh, (std::array<Byte, 3>{200, 0, 0}));
    EXPECT_EQ(s.HArg[0] + s.HPow[0] + s.H1[0] + s.H2[0], 0);
    EXPECT_EQ(t.Costs(), test::CostList({1200}));
  }
}

// The sweep reaches every summoned creature within 1 of the cell, the
// player's own included, and nobody else: not a creature of this world, not
// one further off, and never the player standing in it.
TEST_F(BanishSummon, TheSweepTakesOnlySummonedCreaturesAndSparesThePlayer) {
  p.Gender = 1;
  g.core.ProjectileImage = 55;
  Summoned(1, 22, 15, test::kFoe);
  Summoned(2, 21, 14, 1);
  Put(3, 21, 16, test::kFoe);
  Summoned(4, 23, 15, test::kFoe);
  const Integer hp = p.HP();
  Cast("Banish", kAreaBanish, 50, 21, 15);
  EXPECT_EQ(Slot(1).Tip, 0);
  EXPECT_EQ(Slot(2).Tip, 0);
  EXPECT_NE(Slot(3).Tip, 0);
  EXPECT_NE(Slot(4).Tip, 0);
  EXPECT_EQ(Slot(4).HP(), 30000);
  EXPECT_EQ(p.HP(), hp);
  EXPECT_NE(g.core.InputState, kInputGameOver);
  std::set<Integer> immune;
  for (const Missed& m : misses)
    if (m.flags == MissCode::kImmune) immune.insert(m.i);
  EXPECT_EQ(immune, (std::set<Integer>{-1, 3}));
  EXPECT_EQ(g.core.ProjectileImage, 0);
  EXPECT_TRUE(Says("Ты сделала попытку разрушить связь меж мирами в этой точке.")) << Text();
  EXPECT_TRUE(Charged(kAreaBanish));
  EXPECT_EQ(Costs(), test::CostList({1200}));
}

TEST_F(BanishSummon, TheSingleBanishingsStrikeOnlyTheirClass) {
  const struct {
    Integer an;
    Long classBits;
    bool dies;
  } cases[] = {
      {kUndeadBanish, 4, true},   {kUndeadBanish, 12, true}, {kUndeadBanish, 8, false}, {kUndeadBanish, 0, false},
      {kDemonBanish, 8, true},    {kDemonBanish, 12, true},  {kDemonBanish, 4, false},  {kDemonBanish, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.an << " on class " << c.classBits);
    test::SpellWorld t;
    t.g.content.MonsterKinds.kinds[1].ClassBits = c.classBits;
    t.Put(1, 22, 15, test::kFoe);
    t.Cast("Banish", c.an, 40, 22, 15);
    EXPECT_EQ(t.Slot(1).Tip == 0, c.dies);
    if (!c.dies) {
      EXPECT_EQ(t.misses, (std::vector<Missed>{{1, MissCode::kImmune}}));
    }
    EXPECT_TRUE(t.Charged(c.an));
    EXPECT_EQ(t.Costs(), test::CostList({1200}));
  }
}

// The player is never a summoned creature: an attack that only those can
// feel, however deadly, passes the player by, and only that one.
TEST_F(BanishSummon, ThePlayerIsImmuneToWhatOnlySummonedCreaturesFeel) {
  for (const Long only : {WeaponFlags::kOnlySummoned, Long{0}}) {
    SCOPED_TRACE(only);
    test::SpellWorld t;
    Destroyer& d = t.p.Weapon;
    d.CW = kWeaponSpecial;
    d.Clear();
    d.SetDamage(0, 50, 50, 4);
    d.Flags(only);
    d.SetEffect(0, HitEffect::kInstantDeath, 200, 0, 0, 0, 0);
    const Integer hp = t.p.HP();
    d.Strike(-1, 92);
    const bool immune = only != 0;
    EXPECT_EQ(t.p.HP() == hp, immune);
    EXPECT_EQ(t.g.core.InputState != kInputGameOver, immune);
    EXPECT_EQ(t.misses, (immune ? std::vector<Missed>{{-1, MissCode::kImmune}} : std::vector<Missed>{}));
  }
}

// Aimed at nobody (or off the map) the single banishings charge nothing and
// show nothing, but the attempt takes its time.
TEST_F(BanishSummon, ASingleBanishingAtNobodyChargesNothingButTakesItsTime) {
  for (const Integer an : {kUndeadBanish, kDemonBanish}) {
    for (const auto& [x, y] : {std::pair<Integer, Integer>{22, 15}, {-3, 15}}) {
      SCOPED_TRACE(testing::Message() << an << " at " << x << "," << y);
      test::SpellWorld t;
      t.Cast("Banish", an, 40, x, y);
      EXPECT_TRUE(t.Untouched(an));
      EXPECT_EQ(t.Text(), "");
      EXPECT_TRUE(t.misses.empty());
      EXPECT_EQ(t.Costs(), test::CostList({1200}));
    }
  }
}

// A number that is none of a member's spells is a fault elsewhere: the red
// line, and nothing spent, drawn or made.
TEST_F(BanishSummon, ANumberOutsideTheTablesSpendsNothing) {
  for (const auto& [member, an] : {std::pair<const char*, Integer>{"Banish", 37}, {"Summon", 24}, {"Summon", 0}}) {
    SCOPED_TRACE(testing::Message() << member << " " << an);
    test::SpellWorld t;
    const auto draws = t.g.rng.Draws();
    t.Cast(member, an, 40, t.p.X, t.p.Y);
    EXPECT_TRUE(t.Bug()) << t.Text();
    EXPECT_TRUE(t.Untouched(an == 0 ? 1 : an));
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.g.rng.Draws(), draws);
    EXPECT_EQ(LiveMonsters(t.g), 0);
  }
}

// ---- Summon -----------------------------------------------------------------

// At the limit nothing is charged and no time passes; one below it the
// spell works.  A count below 0 counts as 0.
TEST_F(BanishSummon, TheLimitOfEachSummoningByPower) {
  const struct {
    Integer an, pow, limit;
  } cases[] = {
      {37, 29, 1}, {37, 30, 2}, {42, 100, 1}, {45, 0, 3},  {45, 30, 4},  {47, 70, 3},  {47, 71, 4},
      {49, 50, 2}, {49, 51, 3}, {53, 50, 1},  {53, 51, 2}, {57, 59, 2},  {57, 60, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.an << " at " << c.pow);
    {
      test::SpellWorld t;
      t.p.Summons = c.limit;
      t.Cast("Summon", c.an, c.pow, t.p.X, t.p.Y);
      EXPECT_EQ(t.Text(), " Слишком много призванных существ.");
      EXPECT_TRUE(t.Untouched(c.an));
      EXPECT_TRUE(t.Costs().empty());
      EXPECT_EQ(LiveMonsters(t.g), 0);
    }
    test::SpellWorld t;
    t.p.Summons = static_cast<Integer>(c.limit - 1);
    t.Cast("Summon", c.an, c.pow, t.p.X, t.p.Y);
    EXPECT_EQ(t.p.Summons, c.limit);
    EXPECT_TRUE(t.Charged(c.an));
    EXPECT_EQ(t.g.effects.Cast, 36);
    EXPECT_EQ(t.Costs(), test::CostList({1200}));
  }
  test::SpellWorld t;
  t.p.Summons = -3;
  t.Cast("Summon", 42, 0, t.p.X, t.p.Y);
  EXPECT_EQ(t.p.Summons, 1);
}

// The leader's lifetime by spell, its message with the kind's second name
// form, and a lifetime that would be 0 or less made 1, so that the creature
// still goes (and leaves the count).
TEST_F(BanishSummon, TheLeaderIsTimedOrderedAndAnnounced) {
  const struct {
    Integer an, pow;
    Single r;
    Integer kind, lifetime;
  } cases[] = {
      {37, 0, 0.5f, 35, 250},  {42, 10, 0.5f, 108, 320}, {45, 31, 0.5f, 14, 163},
      {47, 10, 0.5f, 22, 305}, {49, 10, 0.5f, 3, 325},   {53, 10, 0.5f, 54, 360},
      {42, -100, 0.5f, 108, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.an << " at " << c.pow);
    test::SpellWorld t;
    t.g.content.MonsterKinds.kinds[static_cast<std::size_t>(c.kind)].Names[1] = "чёрта   ";
    t.p.Gender = 1;
    const Witness clock(t);
    t.g.rng.Script({c.r, 0.0f, 0.0f});  // the lifetime, the cell, the kind
    t.Cast("Summon", c.an, c.pow, t.p.X, t.p.Y);
    EXPECT_TRUE(t.Says("Ты призвала чёрта.")) << t.Text();
    const std::vector<Integer> allies = Allies(t);
    if (c.lifetime <= clock.Elapsed()) {
      // Gone again before the cast was over, and out of the count.
      EXPECT_TRUE(allies.empty());
      EXPECT_EQ(t.p.Summons, 0);
      continue;
    }
    ASSERT_EQ(allies.size(), 1u);
    const Monster& m = t.Slot(allies[0]);
    EXPECT_EQ(m.Tip, c.kind);
    EXPECT_EQ(m.GetEffect(kSummonTimer) + clock.Elapsed(), c.lifetime);
    EXPECT_EQ(m.Weapon.Summoned, 1);
    EXPECT_EQ(m.AI, AIOrder::Follow);
    EXPECT_EQ(m.AIO, AIOValue{Integer{-1}});
    EXPECT_LE(std::abs(m.X - t.p.X), 2);
    EXPECT_LE(std::abs(m.Y - t.p.Y), 2);
    EXPECT_EQ(t.p.Summons, 1);
  }
}

// The weights follow the power: a kind of weight 0 or less never comes.
// The draw is scripted to the top of the weights (0.999) or the bottom (0).
TEST_F(BanishSummon, TheKindsComeByTheirWeightsAtEachPower) {
  const struct {
    Integer an, pow;
    Single pick;
    Integer kind;
  } cases[] = {
      {45, 31, 0.999f, 73},  // 40's weight 31 \ 2 - 15 is 0
      {45, 32, 0.999f, 40},
      {49, 35, 0.0f, 3},     // 3's weight 12 - 35 \ 3 is 1
      {49, 36, 0.0f, 7},
      {49, 60, 0.999f, 68},  // 56's weight 60 - 60 is 0
      {49, 61, 0.999f, 56},
      {47, 6, 0.999f, 22},   // 77 and 23 not yet
      {47, 7, 0.999f, 77},
      {47, 22, 0.999f, 23},
      {53, 40, 0.999f, 54},  // 98's weight 40 \ 2 - 20 is 0
      {53, 42, 0.999f, 98},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.an << " at " << c.pow);
    test::SpellWorld t;
    t.g.rng.Script({0.5f, 0.0f, c.pick});
    t.Cast("Summon", c.an, c.pow, t.p.X, t.p.Y);
    ASSERT_NE(t.g.world.LastMonster, 0);
    EXPECT_EQ(t.Slot(t.g.world.LastMonster).Tip, c.kind);
  }
}

// The swarm: 3 to 5 of kind 38 below power 60, 2 or 3 of kind 39 from it
// on, the group drawn before the lifetime; only the leader is timed and
// counted, the others follow it.
TEST_F(BanishSummon, TheSwarmComesAsAGroupUnderOneTimedLeader) {
  const struct {
    Integer pow;
    Single groupDraw;
    Integer kind, size, lifetime;
  } cases[] = {
      {59, 0.0f, 38, 3, 556}, {59, 0.999f, 38, 5, 556}, {60, 0.0f, 39, 2, 560}, {60, 0.999f, 39, 3, 560}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pow << " drawing " << c.groupDraw);
    test::SpellWorld t;
    const Witness clock(t);
    t.g.rng.Script({c.groupDraw, 0.5f, 0.0f, 0.0f});
    t.Cast("Summon", 57, c.pow, t.p.X, t.p.Y);
    const Integer leader = t.g.world.LastMonster;
    ASSERT_NE(leader, 0);
    Integer members = 0;
    for (const Integer s : Allies(t)) {
      const Monster& m = t.Slot(s);
      ++members;
      EXPECT_EQ(m.Tip, c.kind);
      EXPECT_EQ(m.GetEffect(kSummonTimer), s == leader ? c.lifetime - clock.Elapsed() : 0) << s;
      EXPECT_EQ(m.AI, AIOrder::Follow);
      EXPECT_EQ(m.AIO, s == leader ? AIOValue{Integer{-1}} : AIOValue{leader}) << s;
    }
    EXPECT_EQ(members, c.size);
    EXPECT_EQ(t.p.Summons, 1);
  }
}

// Walled in: the spell is paid for and takes its time, but nobody comes and
// nothing is said of it.
TEST_F(BanishSummon, NoFreeCellIsPaidForButCallsNobody) {
  for (Integer x = 17; x <= 23; ++x)
    for (Integer y = 12; y <= 18; ++y)
      if (x != p.X || y != p.Y) w.Cell(x, y).Terrain = kTerrainStoneWall;
  RebuildMoveGrids(w);
  Cast("Summon", 37, 30, p.X, p.Y);
  EXPECT_EQ(LiveMonsters(g), 0);
  EXPECT_EQ(p.Summons, 0);
  EXPECT_FALSE(Says("призвал")) << Text();
  EXPECT_TRUE(Charged(37));
  EXPECT_EQ(Costs(), test::CostList({1200}));
}

// With every monster slot taken nobody is made, and the monster an earlier
// spawn left in LastMonster is neither timed nor ordered.
TEST_F(BanishSummon, AFullMonsterTableTimesNoOlderMonster) {
  for (int s = 1; s <= kMonsterSlots; ++s) Put(s, static_cast<Integer>(1 + (s - 1) % 30), (s - 1) / 30 + 1, test::kFoe);
  g.world.LastMonster = 7;
  const Byte order = Slot(7).AI;
  Cast("Summon", 42, 30, p.X, p.Y);
  EXPECT_EQ(Slot(7).GetEffect(kSummonTimer), 0);
  EXPECT_EQ(Slot(7).AI, order);
  EXPECT_EQ(Slot(7).Fraction, test::kFoe);
  EXPECT_EQ(p.Summons, 0);
  EXPECT_FALSE(Says("призвал")) << Text();
  EXPECT_TRUE(Charged(42));
  EXPECT_EQ(Costs(), test::CostList({1200}));
}

}  // namespace
}  // namespace mv
