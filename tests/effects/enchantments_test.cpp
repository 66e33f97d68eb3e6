// The enchantments (each row's effect call on the player and on a monster,
// a running effect refused, nobody at the cell, the element asked for) and
// the healing spells (each row, and the cure's line said to nobody).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "core/game.h"
#include "effects/spell_world.h"
#include "player/player.h"

namespace mv {
namespace {

constexpr int kSpace = 32, kEnter = 13;
constexpr Integer kPower = 40;
constexpr Long kOneTick = 1;  // a cast of the fixture's quick caster

struct Enchantments : ::testing::Test, test::SpellWorld {};

// The first event of the global queue by name and first argument.
const TimedEvent* EventOf(const EventQueue& q, const std::string& name, Integer arg1) {
  for (int i = 1; i <= q.UBound(); ++i) {
    const TimedEvent& e = q.items[static_cast<std::size_t>(i)];
    if (text::TrimRight(e.Name) == name && (name != "PutEffect" || e.Arg1 == arg1)) return &e;
  }
  return nullptr;
}

// Each enchantment at power 40 with its draws at 0.5 (the slowing's second
// at 0.9): what the player's effect holds and the timer it runs on.
struct BuffCase {
  Integer an;
  int effect;
  std::vector<Single> draws;
  Integer value;  // the player's effect entry
  const char* timer;
  Long time;
  Integer arg1, arg2, arg3;
  Integer onMonster;  // the monster's counter (0: monsters have no such effect)
};
const std::vector<BuffCase>& BuffCases() {
  static const std::vector<BuffCase> cases{
      {13, 31, {0.5f}, 25, "PutEffect", 325, 31, -1, 12, 0},
      {16, 32, {0.5f}, 16, "PutEffect", 370, 32, -1, 14, 0},
      {17, 33, {0.5f}, 18, "Electric", 15, 16, 2, 18, 0},
      {25, 20, {0.5f, 0.9f}, -15, "RemSpeed", 320, 0, 0, 0, -15},
      {27, 34, {}, 85, "PutEffect", 4400, 34, -5000, 0, 85},
      {28, 28, {0.5f}, 37, "PutEffect", 390, 28, -1, 37, 37},
      {38, 35, {0.5f}, 18, "PutEffect", 810, 35, -1, 0, 0},
      {40, 27, {0.5f}, 16, "PutEffect", 615, 27, -1, 0, 16},
      {50, 36, {0.5f}, 11, "PutEffect", 775, 36, -1, 0, 0},
      {51, 37, {0.5f}, 11, "PutEffect", 775, 37, -1, 0, 0},
      {55, 38, {0.5f}, 13, "PutEffect", 390, 38, -1, 0, 0},
      {63, 24, {0.5f}, 12, "PutEffect", 170, 24, -1, 0, 12},
      {65, 41, {0.5f}, 28, "PutEffect", 810, 41, -1, 0, 0},
      {69, 30, {0.5f}, 16, "PutEffect", 290, 30, -1, -1, 0},
  };
  return cases;
}

void Script(Game& g, const std::vector<Single>& draws) {
  for (Single r : draws) g.rng.Script({r});
}

TEST_F(Enchantments, EachBuffOnThePlayerAndARunningOneRefused) {
  for (const BuffCase& c : BuffCases()) {
    SCOPED_TRACE(c.an);
    test::SpellWorld t;
    Script(t.g, c.draws);
    t.Cast("Buff", c.an, kPower, t.p.X, t.p.Y, 1);
    EXPECT_EQ(t.p.GetEffect(c.effect), c.value);
    const TimedEvent* e = EventOf(t.g.core.GlobalEvents, c.timer, static_cast<Integer>(c.effect));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Time, c.time - kOneTick);
    EXPECT_EQ(e->Owner, -1);
    EXPECT_EQ(e->Arg1, c.arg1);
    EXPECT_EQ(e->Arg2, c.arg2);
    EXPECT_EQ(e->Arg3, c.arg3);
    EXPECT_TRUE(t.Charged(c.an));
    EXPECT_EQ(t.g.effects.Cast, 22);
    EXPECT_EQ(t.Costs(), test::CostList({1150}));

    // Again while it runs: refused, nothing charged, the time spent.  The
    // slowing leaves a negative entry, which counts as not running.
    t.g.records.AbilityTable[static_cast<std::size_t>(c.an)].State = 2;
    t.p.PP(t.kCost);
    t.Fresh();
    const bool running = c.value >= 1;
    t.Cast("Buff", c.an, kPower, t.p.X, t.p.Y, 1);
    EXPECT_EQ(t.Says("Ничего не произошло."), running) << t.Text();
    EXPECT_EQ(t.Untouched(c.an), running);
    EXPECT_EQ(t.Costs(), test::CostList({1150}));
  }
}

TEST_F(Enchantments, EachBuffOnAMonster) {
  for (const BuffCase& c : BuffCases()) {
    SCOPED_TRACE(c.an);
    test::SpellWorld t;
    Monster& m = t.Put(1, 22, 15, test::kFoe);
    Script(t.g, c.draws);
    t.Cast("Buff", c.an, kPower, 22, 15);
    EXPECT_EQ(m.GetEffect(c.effect), c.onMonster);
    EXPECT_EQ(t.p.GetEffect(c.effect), 0);
    EXPECT_TRUE(t.Charged(c.an));
    EXPECT_EQ(t.g.effects.Cast, 0);
    EXPECT_EQ(t.Costs(), test::CostList({1150}));
  }
}

// Nobody there, or a cell off the map: nothing cast or charged, the time
// spent; the fair wind's words are said all the same.
TEST_F(Enchantments, ABuffAtNobodyOnlySpendsItsTime) {
  for (const BuffCase& c : BuffCases()) {
    for (const auto& [x, y] : {std::pair<Integer, Integer>{22, 15}, {60, -2}}) {
      SCOPED_TRACE(testing::Message() << c.an << " at " << x << "," << y);
      test::SpellWorld t;
      t.Cast("Buff", c.an, kPower, x, y);
      EXPECT_TRUE(t.Untouched(c.an));
      EXPECT_EQ(t.p.GetEffect(c.effect), 0);
      EXPECT_EQ(t.g.core.GlobalEvents.UBound(), 0);
      EXPECT_EQ(t.Says("Ты начинаешь управлять воздухом."), c.an == 13) << t.Text();
      EXPECT_EQ(t.Costs(), test::CostList({1150}));
    }
  }
}

// A shared cell: the key's Shift picks the player, its absence the monster.
TEST_F(Enchantments, TheShiftPicksThePlayerOrTheMonsterOfASharedCell) {
  for (const Integer shift : {0, 1}) {
    SCOPED_TRACE(shift);
    test::SpellWorld t;
    Monster& m = t.Put(1, t.p.X, t.p.Y, test::kFoe);
    t.Cast("Buff", 40, kPower, t.p.X, t.p.Y, shift);
    EXPECT_EQ(m.GetEffect(27) != 0, shift == 0);
    EXPECT_EQ(t.p.GetEffect(27) != 0, shift == 1);
  }
}

// The element is asked first, even with nobody there; the answer counts
// without its leading blanks, and anything else is fire.
TEST_F(Enchantments, TheElementProtectionAsksForItsElement) {
  const struct {
    const char* typed;  // null: Enter on the box as the question left it
    Integer element;
    bool confused;
  } cases[] = {{"1", 5, false}, {"2", 6, false}, {"3", 7, false}, {"4", 8, false}, {" 3", 7, false},
               {"x", 5, true},  {"3 ", 5, true},  {"13", 5, true},  {nullptr, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? std::string("\"") + c.typed + "\"" : std::string("nothing typed"));
    test::SpellWorld t;
    t.g.ui.NumberInput->SetText("3");  // left from an earlier question: emptied first
    t.fe.PushKey(kSpace);
    if (c.typed) t.fe.PushType(c.typed);
    t.fe.PushKey(kEnter);
    t.g.rng.Script({0.5f});
    t.Cast("Buff", 56, kPower, t.p.X, t.p.Y, 1);
    EXPECT_TRUE(t.Logged("Ты произносишь заклинание защиты от стихии..."));
    EXPECT_TRUE(t.Logged("Защита от (1)огня, (2)холода, (3)молнии или (4)кислоты?"));
    EXPECT_EQ(t.Logged("Что-то непонятно ничегошеньки, пусть для порядка будет огонь."), c.confused);
    EXPECT_EQ(t.p.GetEffect(40), 35);
    const TimedEvent* e = EventOf(t.g.core.GlobalEvents, "PutEffect", 40);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Time, 1150 - kOneTick);
    EXPECT_EQ(e->Arg3, c.element);
    EXPECT_TRUE(t.Charged(56));
  }
  // Nobody there: asked all the same, nothing charged.
  fe.PushKey(kSpace);
  fe.PushType("2");
  fe.PushKey(kEnter);
  Cast("Buff", 56, kPower, 22, 15);
  EXPECT_TRUE(Logged("Защита от (1)огня, (2)холода, (3)молнии или (4)кислоты?"));
  EXPECT_TRUE(Untouched(56));
  EXPECT_EQ(Costs(), test::CostList({1150}));
}

// A recorded game keeps the element answer as typed, so that a replay asks
// the same question and gets the same element.
TEST_F(Enchantments, TheElementAnswerIsRecordedAsTyped) {
  g.core.DemoMode = 1;
  fe.PushKey(kSpace);
  fe.PushType(" 4");
  fe.PushKey(kEnter);
  Cast("Buff", 56, kPower, p.X, p.Y, 1);
  const std::vector<Byte>& rec = g.core.DemoChannel;
  ASSERT_GE(rec.size(), 5u);
  EXPECT_EQ(std::vector<Byte>(rec.end() - 5, rec.end()), (std::vector<Byte>{6, 2, 0, ' ', '4'}));
  const TimedEvent* e = EventOf(g.core.GlobalEvents, "PutEffect", 40);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Arg3, 8);
}

// ---- Heal -------------------------------------------------------------------

// Each healing row on the player and on a monster, with its dice scripted.
TEST_F(Enchantments, EachHealOnThePlayerAndAMonster) {
  struct Target {
    std::function<void(Integer, Integer, Integer, Integer)> effect;  // as Effect is called
    std::function<Integer(int)> get;
    std::function<Integer()> hp;
  };
  const struct {
    const char* name;
    Integer an, pow;
    std::vector<Single> dice;
    std::function<void(Target&)> before;
    std::function<void(test::SpellWorld&, Target&, bool monster)> check;
  } cases[] = {
      {"the dispel ends a helpful aura", 23, 90, {},
       [](Target& t) { t.effect(27, 300, 9, 0); },
       [](test::SpellWorld&, Target& t, bool) { EXPECT_EQ(t.get(27), 0); }},
      {"the teleport waits 5 x 4 + 16 ticks", 30, 0, {0, 0, 0, 0}, [](Target&) {},
       [](test::SpellWorld& w, Target&, bool monster) {
         const TimedEvent* e = EventOf(monster ? w.g.core.LevelEvents : w.g.core.GlobalEvents, "PutEffect", 13);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->Time, 36);
       }},
      {"the cure takes 3 + 4 from the poison", 52, 0, {0, 0, 0},
       [](Target& t) { t.effect(15, 20, 0, 0); },
       [](test::SpellWorld&, Target& t, bool) { EXPECT_EQ(t.get(15), 13); }},
      {"a light heal: 4 dice of 6 and 4", 62, 80, {0, 0, 0, 0}, [](Target&) {},
       [](test::SpellWorld&, Target& t, bool) { EXPECT_EQ(t.hp(), 1008); }},
      {"above 80 it also heals 2 % of the maximum", 62, 81, {0, 0, 0, 0}, [](Target&) {},
       [](test::SpellWorld&, Target& t, bool) { EXPECT_EQ(t.hp(), 1608); }},
      {"a strong heal: 2 dice of 8, 10 and 10 %", 66, 16, {0, 0}, [](Target&) {},
       [](test::SpellWorld&, Target& t, bool) { EXPECT_EQ(t.hp(), 4012); }},
  };
  for (const auto& c : cases) {
    for (const bool monster : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (monster ? " (monster)" : " (player)"));
      test::SpellWorld t;
      Target target;
      Integer x = t.p.X, y = t.p.Y;
      if (monster) {
        Monster& m = t.Put(1, 22, 15, test::kFoe);
        m.HP(static_cast<Integer>(1000 - m.HP()));
        target = {[&m](Integer i, Integer a, Integer b, Integer d) { m.Effect(i, a, b, d); },
                  [&m](int i) { return m.GetEffect(i); }, [&m] { return m.HP(); }};
        x = 22;
      } else {
        t.p.HP(static_cast<Integer>(1000 - t.p.HP()));
        target = {[&t](Integer i, Integer a, Integer b, Integer d) { t.p.Effect(i, a, b, d); },
                  [&t](int i) { return t.p.GetEffect(i); }, [&t] { return t.p.HP(); }};
      }
      c.before(target);
      t.Fresh();
      Script(t.g, c.dice);
      t.Cast("Heal", c.an, c.pow, x, y, 1);
      c.check(t, target, monster);
      EXPECT_TRUE(t.Charged(c.an));
      EXPECT_TRUE(t.Costs().empty());
    }
  }
}

// The teleport of enough power jumps at once, to anywhere: on a level whose
// border is open that is still never the packed 0's corner cell.
TEST_F(Enchantments, AnImmediateTeleportGoesAnywhereButTheCorner) {
  ASSERT_EQ(w.TerrainOf(w.Cell(0, 0)).Solidity, 0);
  for (int i = 0; i < 4; ++i) g.rng.Script({0.0f});  // 5 x 4 - 56 + 16: no delay
  Cast("Heal", 30, 56, p.X, p.Y, 1);
  EXPECT_FALSE(p.X == 0 && p.Y == 0);
  EXPECT_FALSE(p.X == 20 && p.Y == 15);
  EXPECT_EQ(w.Cell(p.X, p.Y).Occupant, -1);
  EXPECT_EQ(EventOf(g.core.GlobalEvents, "PutEffect", 13), nullptr);
  EXPECT_TRUE(Charged(30));
}

// Nobody there: nothing charged and no time; the cure's line is said all
// the same, and with the player's own ending.
TEST_F(Enchantments, AHealAtNobodyChargesNothing) {
  for (const Integer an : {23, 30, 52, 62, 66}) {
    SCOPED_TRACE(an);
    test::SpellWorld t;
    t.p.Gender = 1;
    t.Cast("Heal", an, kPower, 22, 15);
    EXPECT_TRUE(t.Untouched(an));
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.Text(), an == 52 ? " Ты избавляешься от яда в своём организме." : "");
  }
}

TEST_F(Enchantments, ANumberOutsideTheTablesSpendsNothing) {
  for (const auto& [member, an] : {std::pair<const char*, Integer>{"Buff", 23}, {"Heal", 13}, {"Buff", 75}}) {
    SCOPED_TRACE(testing::Message() << member << " " << an);
    test::SpellWorld t;
    const auto draws = t.g.rng.Draws();
    t.Cast(member, an, kPower, t.p.X, t.p.Y, 1);
    EXPECT_TRUE(t.Bug()) << t.Text();
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.g.rng.Draws(), draws);
    EXPECT_EQ(t.p.PP(), t.kMana);
  }
}

}  // namespace
}  // namespace mv
