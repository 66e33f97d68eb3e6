// The potions, called as the drink and dip verbs call them: the numbers of
// each column with scripted draws, how many draws each makes, which ones
// make their kind known, the timed resistances and their repeat, and what a
// dip does to the wetted items.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "player/player.h"
#include "platform/text.h"
#include "support/growth_fixture.h"
#include "core/inventory_open.h"
#include "support/furnished_level.h"
#include "world/map_actions.h"

namespace mv {
namespace {

// These are the two use modes the potion members accept as their argument; the refusal test passes
// 0, 3 and 255 to show that other values are turned away.
constexpr Byte kDrink = 1, kDip = 2;
constexpr int kPoisoned = EffectId::EffPoisoned;

// Kinds of the dip tests.
constexpr Integer kSword = 5;        // class 0, affix group 3
constexpr Integer kPolearm = 6;      // class 0, affix group 12
constexpr Integer kBread = 28;       // food
constexpr Integer kStone = 7;        // misc
constexpr Integer kAnyPotion = 118;  // a potion whose kind the dips must not make known

// The Potions fixture inherits one such world per test, and most loops build another for every
// row, because hit points, marks, resistances and queued records would otherwise carry over.
struct PotionWorld : test::GrowthWorld {
  PotionWorld() {
    p.HPMax(220);
    p.HPDrain(20);  // maximum 200, 20 of it drained
    p.Speed(100);   // 10 ticks an action of 1000
    ItemKind& sword = g.items.ItemKindTable[kSword];
    sword.ItemClass = kClassWeapon;
    sword.Skill = 3;
    ItemKind& pole = g.items.ItemKindTable[kPolearm];
    pole.ItemClass = kClassWeapon;
    pole.Skill = 12;
    g.items.ItemKindTable[kBread].ItemClass = kClassFood;
    g.items.ItemKindTable[kStone].ItemClass = kClassMisc;
    // These are the ammunition kinds that poison and its cure switch between: 99, 208 and 209 turn
    // into 246, 36 into 244 and 210 into 247, while the cure leads back to 99, 36 and 104.
    for (Integer k : {36, 99, 104, 208, 209, 210, 211, 244, 246, 247})
      g.items.ItemKindTable[static_cast<std::size_t>(k)].ItemClass = kClassAmmo;
  }

  void PassTime(Integer cost) { mv::PassTime(g, cost); }
  // The one-argument HP adds to the current value, so the difference is passed: going from 200 to
  // 20 hands it -180.
  void SetHP(Integer hp) { p.HP(static_cast<Integer>(hp - p.HP())); }

  // Calls the member on a potion of this kind and blessing, after the draws
  // given; the log starts empty.
  void Use(const char* member, Integer kind, Byte blessing, const std::vector<Single>& draws = {},
           Byte MMM = kDrink) {
    // The member takes the kind and blessing of the potion from CurItem, so the record is rebuilt
    // from scratch and nothing of an earlier potion remains in it.
    g.items.CurItem = ItemRecord{};
    g.items.CurItem.Kind = kind;
    g.items.CurItem.Blessing = blessing;
    g.items.CurItem.Count = 1;
    // The draws are handed over one at a time and are used in this order, so a row's list must
    // follow the order in which the member draws.
    for (Single r : draws) g.rng.Script({r});
    ClearLog();
    // The counter is read after the scripting and just before the call, so DrawsMade covers this
    // one use; a later Use moves the starting point.
    drawsBefore = g.rng.Draws();
    // A fatal assertion leaves only the function it stands in, so after a failed call the test
    // itself goes on with its remaining checks.
    ASSERT_TRUE(g.effects.Ops.Call(member, MMM));
  }
  std::uint64_t DrawsMade() const { return g.rng.Draws() - drawsBefore; }
  // The mark sits in the world's kind table and outlasts the potion, so a check that a kind stayed
  // unknown needs a world where nothing has marked that kind yet.
  bool Marked(Integer kind) const { return g.items.ItemKindTable[static_cast<std::size_t>(kind)].Identified == 1; }
  // An empty log gives an empty text instead of reading past it; the regeneration row for kind 29
  // relies on this.
  std::string LastLine() const {
    const auto log = Log();
    return log.empty() ? "" : log.back();
  }
  // The queue is numbered from 1 up to and including UBound, and the names are trimmed on the
  // right so that padding does not spoil the comparison.
  int CountEvents(const std::string& name) const {
    int n = 0;
    for (int i = 1; i <= g.core.GlobalEvents.UBound(); ++i) n += text::TrimRight(g.core.GlobalEvents[i].Name) == name;
    return n;
  }
  // Returns the first record of that name, or null if there is none. The pointer leads into the
  // queue itself, so look the record up again after time has passed or another potion has been
  // used.
  const TimedEvent* Event(const std::string& name) const {
    for (int i = 1; i <= g.core.GlobalEvents.UBound(); ++i)
      if (text::TrimRight(g.core.GlobalEvents[i].Name) == name) return &g.core.GlobalEvents[i];
    return nullptr;
  }

  std::uint64_t drawsBefore = 0;
};

struct Potions : ::testing::Test, PotionWorld {};

// ---- Healing ----------------------------------------------------------------------

TEST_F(Potions, HealingByKindBlessingAndHealth) {
  struct Case {
    Integer kind;
    Byte blessing;
    bool full;
    int draws;
    // Each point taken off the drain also gives a point of maximum and of current hit points.
    // Blessed kind 30 goes from 20 to 129 by its healing, then to 130 of 201 with the drain at 19.
    // At full health the maximum grows first: uncursed kind 65 gives 200 + 3 + 7 = 210.
    Integer hp, hpMax, drain;
    const char* text;
  };
  // r = 0.5 throughout; maximum 200, drained 20, hurt means 20 hit points.
  const Case cases[] = {
      {30, kCursed, false, 1, 39, 200, 20, "Твои раны залечиваются."},     // 3.5 + 6 + 10
      {30, kUncursed, false, 1, 80, 200, 20, "Твои раны залечиваются."},   // 7.5 + 31 + 22
      {30, kBlessed, false, 1, 130, 201, 19, "Твои раны залечиваются."},   // 109, then the drain -1
      {65, kCursed, false, 1, 58, 200, 20, "Твоё здоровье улучшается."},   // 6 + 10 + 22
      {65, kUncursed, false, 1, 118, 201, 19, "Твоё здоровье улучшается."},  // 97, drain -1
      {65, kBlessed, false, 1, 195, 202, 18, "Твоё здоровье улучшается."},   // 173, drain -2
      {65, kCursed, true, 0, 204, 204, 17, "Твоё здоровье улучшается."},     // +1, drain -3, no draw
      {65, kUncursed, true, 1, 210, 210, 13, "Твоё здоровье улучшается."},   // +3, drain -7
      {65, kBlessed, true, 1, 222, 222, 5, "Твоё здоровье улучшается."},     // +7, drain -15
      {30, 7, false, 1, 80, 200, 20, "Твои раны залечиваются."},             // read as uncursed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " b" + std::to_string(c.blessing) + (c.full ? " full" : " hurt"));
    PotionWorld w;
    w.SetHP(c.full ? w.p.HPMax() : 20);
    // The same draw is scripted for every row, even the one that expects none; an unused draw goes
    // away with the row's world.
    w.Use("pHeal", c.kind, c.blessing, {0.5f});
    EXPECT_EQ(w.DrawsMade(), static_cast<std::uint64_t>(c.draws));
    EXPECT_EQ(w.p.HP(), c.hp);
    EXPECT_EQ(w.p.HPMax(), c.hpMax);
    EXPECT_EQ(w.p.HPDrain(), c.drain);
    EXPECT_EQ(w.LastLine(), c.text);
    EXPECT_TRUE(w.Marked(c.kind));
  }
}

TEST_F(Potions, WeakHealingAtFullHealthDoesNothingAndStaysUnknown) {
  // One world can serve all three blessings because none of them may change anything; a drain or
  // maximum altered by one would show up in the next round.
  for (Byte b : {kCursed, kUncursed, kBlessed}) {
    SCOPED_TRACE(b);
    SetHP(p.HPMax());
    Use("pHeal", 30, b);
    EXPECT_EQ(DrawsMade(), 0u);
    EXPECT_EQ(p.HP(), 200);
    EXPECT_EQ(p.HPMax(), 200);
    EXPECT_EQ(Log(), std::vector<std::string>{"Ничего не произошло."});
    EXPECT_FALSE(Marked(30));
  }
  // Another kind naming the healing member is only made known.
  SetHP(20);
  // Kind 29 is not one of the healing kinds, so even a blessed one leaves the 20 hit points alone
  // and writes no line.
  Use("pHeal", 29, kBlessed);
  EXPECT_TRUE(Marked(29));
  EXPECT_EQ(p.HP(), 20);
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// ---- The use modes -------------------------------------------------------------------

TEST_F(Potions, AnyUseButDrinkingAndDippingIsRefused) {
  const char* members[] = {"pHeal",       "qWater",  "pCurePoison", "BoostSpeed", "Poison", "CureConfuz",
                           "Paralyze",    "pBlind",  "SeldPot",     "ParalyzWard", "IncrRes", "pDispel",
                           "IncrRegen",   "pGAtr",   "Recovery",    "pff"};
  for (const char* m : members) {
    for (Byte mode : {Byte{0}, Byte{3}, Byte{255}}) {
      SCOPED_TRACE(std::string(m) + " " + std::to_string(mode));
      // The player is hurt before each call, so a healing that slipped past the mode check would
      // show in the hit points.
      SetHP(20);
      Use(m, 146, kBlessed, {}, mode);
      // pHeal has a refusal text of its own, with one more "и" than the text the other members
      // share.
      const std::string expected = std::string(m) == "pHeal" ? "Зелья нужно пииииить!" : "Зелья нужно пиииить!";
      EXPECT_EQ(Log(), std::vector<std::string>{expected});
      EXPECT_EQ(DrawsMade(), 0u);
      EXPECT_FALSE(Marked(146));
      EXPECT_EQ(p.HP(), 20);
      EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
    }
  }
}

// ---- Timed resistances -------------------------------------------------------------------

TEST_F(Potions, TimedResistancesByColumnAndTheirRepeat) {
  struct Case {
    const char* member;
    Integer kind;
    Byte blessing;
    Single r;
    const char* event;
    int index;
    Integer amount;
    Long duration;
    Long base;  // the duration at r = 0, which a repeat lengthens by half
  };
  const Case cases[] = {
      {"IncrRes", 146, kCursed, 0.5f, "RemRes", 5, 7, 275, 250},
      {"IncrRes", 146, kUncursed, 0.99f, "RemRes", 5, 14, 425, 350},
      {"IncrRes", 165, kBlessed, 0.5f, "RemRes", 6, 20, 500, 450},
      {"CureConfuz", 119, kCursed, 0.5f, "RemResSpc", 4, 20, 300, 200},
      {"CureConfuz", 119, kUncursed, 0.5f, "RemResSpc", 4, 40, 475, 350},
      {"CureConfuz", 119, kBlessed, 0.5f, "RemResSpc", 4, 75, 650, 500},
      {"ParalyzWard", 169, kCursed, 0.5f, "RemResSpc", 2, 50, 275, 250},
      {"ParalyzWard", 169, kUncursed, 0.5f, "RemResSpc", 2, 75, 390, 350},
      {"ParalyzWard", 169, kBlessed, 0.5f, "RemResSpc", 2, 100, 500, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " b" + std::to_string(c.blessing));
    PotionWorld w;
    const bool special = std::string(c.event) == "RemResSpc";
    // The event name decides which table is read: "RemResSpc" goes with the special resistances,
    // "RemRes" with the ordinary ones.
    auto res = [&] { return special ? w.p.ResSpc(c.index) : w.p.Res(c.index); };
    w.Use(c.member, c.kind, c.blessing, {c.r});
    EXPECT_EQ(w.DrawsMade(), 1u);
    EXPECT_EQ(res(), c.amount);
    ASSERT_EQ(w.CountEvents(c.event), 1);
    // This reference is used only before time moves on; the later checks fetch the record again.
    const TimedEvent& e = *w.Event(c.event);
    EXPECT_EQ(e.Time, c.duration);
    // The record holds all that its end needs: -1 for the player, the index, and the very amount
    // that was added, so that the end takes back exactly what the potion gave.
    EXPECT_EQ(e.Owner, -1);
    EXPECT_EQ(e.Arg1, c.index);
    EXPECT_EQ(e.Arg2, c.amount);
    EXPECT_EQ(e.Arg3, 0);

    // A second one while the first runs: no more resistance, half its time more.
    w.PassTime(1000);
    // A draw of 0 makes the second potion's own duration equal to base, so half of base is what
    // the running record gains.
    w.Use(c.member, c.kind, c.blessing, {0.0f});
    EXPECT_EQ(res(), c.amount);
    ASSERT_EQ(w.CountEvents(c.event), 1);
    // For the first row this is 275 - 10 + 125 = 390: the drawn time, less the 10 ticks of the one
    // action passed, plus half of 250.
    const Long left = c.duration - 10 + c.base / 2;
    EXPECT_EQ(w.Event(c.event)->Time, left);

    // The clock ends it when its time is up, not a chunk before.
    const Long passes = (left + 9) / 10;
    for (Long i = 1; i < passes; ++i) w.PassTime(1000);
    EXPECT_EQ(res(), c.amount);
    w.PassTime(1000);
    EXPECT_EQ(res(), 0);
    EXPECT_EQ(w.CountEvents(c.event), 0);
  }
}

TEST_F(Potions, ResistanceTextsAndWhatOtherKindsDo) {
  Use("IncrRes", 146, kUncursed, {0.5f});
  EXPECT_EQ(Log(), std::vector<std::string>{"Ты чувствуешь себя огнеупорным!"});
  EXPECT_TRUE(Marked(146));
  Use("IncrRes", 165, kUncursed, {0.5f});
  EXPECT_EQ(Log(), std::vector<std::string>{"Ты чувствуешь себя нечувствительным к холоду!"});
  EXPECT_TRUE(Marked(165));
  // Another kind is only made known: no draw, no resistance, no record.
  const int events = g.core.GlobalEvents.UBound();
  Use("IncrRes", 29, kUncursed);
  EXPECT_TRUE(Marked(29));
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(g.core.GlobalEvents.UBound(), events);
  EXPECT_EQ(Log(), std::vector<std::string>{});

  // The paralysis ward says so and stays unknown.
  Use("ParalyzWard", 169, kUncursed, {0.5f});
  EXPECT_EQ(Log(), std::vector<std::string>{"Ты чувствуешь себя очень гибким и бодрым!"});
  EXPECT_FALSE(Marked(169));
}

TEST_F(Potions, TheConfusionCureIsKnownOnlyWhenItCured) {
  // Without any confusion the potion still grants its ward of 40 to special resistance 4; only the
  // line and the missing mark say that nothing was cured.
  Use("CureConfuz", 119, kUncursed, {0.5f});
  EXPECT_EQ(Log(), std::vector<std::string>{"Ничего не происходит."});
  EXPECT_FALSE(Marked(119));
  p.Effect(EffectId::EffConfused, 100, 0, 0);
  // Makes sure the confusion took hold despite the ward; otherwise the check for 0 after the cure
  // would prove nothing.
  ASSERT_GT(p.GetEffect(EffectId::EffConfused), 0);
  // Emptying the queue drops the first ward's "RemResSpc" without running it, so its 40 stays on
  // the player. The second potion then finds no record to lengthen and adds another 40, which
  // makes the 80 below.
  g.core.GlobalEvents.Reset();
  Use("CureConfuz", 119, kUncursed, {0.5f});
  EXPECT_EQ(p.GetEffect(EffectId::EffConfused), 0);
  EXPECT_TRUE(Marked(119));
  EXPECT_EQ(p.ResSpc(4), 80) << "the first potion's ward had ended with its record, this one adds its own";
}

// ---- The effect potions ------------------------------------------------------------------

TEST_F(Potions, EffectPotionsApplyTheirColumnAndAreKnownWhenNoticed) {
  struct Case {
    const char* member;
    Integer kind;
    Byte blessing;
    std::vector<Single> draws;
    int effect;
    // For blindness the counter reads just 1 and the length shows in the time of the "PutEffect"
    // record; the poison and paralysis rows keep their length in the counter and name no record.
    Integer value;       // the effect's counter afterwards
    const char* timer;   // the record that ends it ("" none)
    Long timerTime;
  };
  const Case cases[] = {
      {"BoostSpeed", 42, kUncursed, {0.5f, 0.5f}, EffectId::EffSpeed, 26, "RemSpeed", 290},
      {"BoostSpeed", 42, kBlessed, {0.99f, 0.0f}, EffectId::EffSpeed, 55, "RemSpeed", 160},
      {"Poison", 118, kCursed, {0.5f}, kPoisoned, 33, "", 0},
      {"Poison", 118, kUncursed, {0.5f}, kPoisoned, 52, "", 0},
      {"Poison", 118, kBlessed, {0.5f}, kPoisoned, 73, "", 0},
      {"Paralyze", 145, kUncursed, {0.5f, 0.5f}, EffectId::EffParalysed, 310, "", 0},
      {"Paralyze", 145, kBlessed, {0.0f, 0.5f}, EffectId::EffParalysed, 300, "", 0},
      {"pBlind", 163, kBlessed, {0.5f, 0.5f, 0.5f}, EffectId::EffBlinded, 1, "PutEffect", 2800},
      {"pBlind", 163, kCursed, {0.0f, 0.5f, 0.5f}, EffectId::EffBlinded, 1, "PutEffect", 1070},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " b" + std::to_string(c.blessing));
    // Each row gets a world of its own, since a speed or poison left over from the row before
    // would mix into the counter being checked.
    PotionWorld fresh;
    // Willpower 30 leaves a paralysis as drawn, 31 a blindness.
    fresh.p.Atr(kAtrWI, kAtrBase, c.effect == EffectId::EffBlinded ? 31 : 30);
    fresh.Use(c.member, c.kind, c.blessing, c.draws);
    EXPECT_EQ(fresh.p.GetEffect(c.effect), c.value);
    EXPECT_TRUE(fresh.Marked(c.kind));
    // Looks at the first character of the name: an empty one means that the row has no record to
    // check.
    if (*c.timer != 0) {
      ASSERT_NE(fresh.Event(c.timer), nullptr);
      EXPECT_EQ(fresh.Event(c.timer)->Time, c.timerTime);
    }
  }
}

TEST_F(Potions, APoisonNamesItsPoisonerAndStaysUnknownWhenResisted) {
  // A different name is put in first, so that the check after the potion can tell that the potion
  // wrote its own.
  g.core.PoisonerName = FixedName("КЛОПИДЗЕ");
  Use("Poison", 118, kUncursed, {0.5f});
  EXPECT_EQ(g.core.PoisonerName, FixedName("МуууМууу"));
  EXPECT_TRUE(Marked(118));

  PotionWorld immune;
  immune.p.ResSpc(1, 100);  // full poison resistance: nothing takes
  immune.Use("Poison", 118, kBlessed, {0.5f});
  EXPECT_EQ(immune.p.GetEffect(kPoisoned), 0);
  EXPECT_FALSE(immune.Marked(118));
  // The poisoner's name is expected to read the same here as after a poison that took; only the
  // counter and the mark depend on the resistance.
  EXPECT_EQ(immune.g.core.PoisonerName, FixedName("МуууМууу"));
}

TEST_F(Potions, TheCurseOfTheSpeedPotionSlowsUnlessResisted) {
  // -20 for 390 ticks.
  Use("BoostSpeed", 42, kCursed, {0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(p.GetEffect(EffectId::EffSpeed), -20);
  ASSERT_NE(Event("RemSpeed"), nullptr);
  EXPECT_EQ(Event("RemSpeed")->Time, 390);
  EXPECT_TRUE(Marked(42));

  PotionWorld warded;
  warded.p.Res(kResMagic, 400);
  // The draws equal those of the unprotected player above, so the magic resistance of 400 alone
  // accounts for the different outcome.
  warded.Use("BoostSpeed", 42, kCursed, {0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(warded.p.GetEffect(EffectId::EffSpeed), 0);
  EXPECT_EQ(warded.Log(), std::vector<std::string>{"Магия не подействовала на тебя."});
  EXPECT_FALSE(warded.Marked(42));
}

// ---- Curing poison ---------------------------------------------------------------------------

TEST_F(Potions, TheAntidoteWorksOnlyOnAPoisonedPlayer) {
  Use("pCurePoison", 29, kUncursed);
  EXPECT_EQ(Log(), std::vector<std::string>{"Ты выпил зелье, но не заметил никакого эффекта."});
  EXPECT_FALSE(Marked(29));
  // The second number is what remains of a poison of 100: the cursed potion takes off 45, the
  // uncursed one 90 and the blessed one all of it.
  const std::pair<Byte, Integer> columns[] = {{kCursed, 55}, {kUncursed, 10}, {kBlessed, 0}};
  for (auto [b, left] : columns) {
    SCOPED_TRACE(b);
    PotionWorld w;
    w.p.Effect(kPoisoned, 100, 0, 0);
    w.Use("pCurePoison", 29, b);
    EXPECT_EQ(w.p.GetEffect(kPoisoned), left);
    EXPECT_EQ(w.Log().front(), "Действие яда ослабевает.");
    EXPECT_TRUE(w.Marked(29));
  }
}

// ---- Water --------------------------------------------------------------------------------------

TEST_F(Potions, WaterByBlessingAndLuck) {
  struct Case {
    Byte blessing;
    Integer luck;
    // The first draw decides whether luck moves: for cursed water 0.33 does it and 0.34 does not.
    // The second draw sets the step, from 1 at 0.0 to 3 at 0.9 and above. It is made only if luck
    // will really move, so cursed water at luck -1 or blessed water at luck 0 stops after one
    // draw.
    std::vector<Single> draws;
    int drawsMade;
    Integer luckAfter;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {kUncursed, 0, {}, 0, 0, {"Обычная вода."}},
      {kCursed, 0, {0.2f, 0.9f}, 2, -3, {"Гнилая вода обжигает тебе горло.", "Ты чувствуешь, что что-то с тобой не так."}},
      {kCursed, 2, {0.33f, 0.0f}, 2, 1, {"Гнилая вода обжигает тебе горло.", "Ты чувствуешь, что что-то с тобой не так."}},
      {kCursed, 0, {0.34f}, 1, 0, {"Гнилая вода обжигает тебе горло."}},
      {kCursed, -1, {0.1f}, 1, -1, {"Гнилая вода обжигает тебе горло."}},  // drawn all the same
      {kBlessed, -2, {0.1f, 0.0f}, 2, -1,
       {"Невероятно чистая и прохладная вода освежает тебя.", "Ты чувствуешь себя избавившимся от чего-то плохого."}},
      {kBlessed, -5, {0.1f, 0.99f}, 2, -2,
       {"Невероятно чистая и прохладная вода освежает тебя.", "Ты чувствуешь себя избавившимся от чего-то плохого."}},
      {kBlessed, 0, {0.1f}, 1, 0, {"Невероятно чистая и прохладная вода освежает тебя."}},
      {kBlessed, -2, {0.5f}, 1, -2, {"Невероятно чистая и прохладная вода освежает тебя."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("b" + std::to_string(c.blessing) + " luck " + std::to_string(c.luck));
    PotionWorld w;
    w.p.Luck(c.luck);
    w.Use("qWater", 66, c.blessing, c.draws);
    EXPECT_EQ(w.DrawsMade(), static_cast<std::uint64_t>(c.drawsMade));
    EXPECT_EQ(w.p.Luck(), c.luckAfter);
    EXPECT_EQ(w.Log(), c.lines);
    EXPECT_FALSE(w.Marked(66));
  }
}

// ---- Regeneration, attributes, restoration ----------------------------------------------------------

TEST_F(Potions, RegenerationByKindAndBlessing) {
  struct Case {
    Integer kind;
    Byte blessing;
    // Kind 168 moves only the regeneration rate and kind 166 only the mana rate, both starting
    // from 100. Kind 29 moves neither and writes nothing, yet it is still made known.
    Integer regen, mana;
    const char* line;
  };
  const Case cases[] = {
      {168, kCursed, 94, 100, "Твоя кровь начинает течь медленнее."},
      {168, kBlessed, 112, 100, "Твоя кровь начинает течь быстрее."},
      {166, kUncursed, 100, 106, "Твои медитативные способности улучшаются."},
      {166, kCursed, 100, 94, "Твои медитативные способности ухудшаются."},
      {29, kBlessed, 100, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " b" + std::to_string(c.blessing));
    PotionWorld w;
    w.p.RegenRate = 100;
    w.p.ManaRate = 100;
    w.Use("IncrRegen", c.kind, c.blessing);
    EXPECT_EQ(w.p.RegenRate, c.regen);
    EXPECT_EQ(w.p.ManaRate, c.mana);
    EXPECT_EQ(w.LastLine(), c.line);
    EXPECT_TRUE(w.Marked(c.kind));
  }
}

TEST_F(Potions, AllAttributesMoveTogetherWithEightLines) {
  // The last pair uses a blessing outside the three known ones and expects the uncursed column, a
  // gain of 1.
  const std::pair<Byte, Integer> columns[] = {{kCursed, -1}, {kUncursed, 1}, {kBlessed, 2}, {9, 1}};
  for (auto [b, delta] : columns) {
    SCOPED_TRACE(b);
    PotionWorld w;
    for (int a = 0; a < kAtrCount; ++a) w.p.Atr(a, kAtrBase, 10);
    w.Use("pGAtr", 257, b);
    std::vector<std::string> lines;
    for (int a = 0; a < kAtrCount; ++a) {
      EXPECT_EQ(w.p.Atr(a, kAtrBase), 10 + delta) << a;
      // The texts lie in attribute order, from 450 for a gain and from 460 for a loss. A blessed
      // potion adds 2 but still writes one line per attribute.
      lines.push_back(w.g.strings.Get((b == kCursed ? 460 : 450) + a));
    }
    EXPECT_EQ(w.Log(), lines);
    // The expected lines come from the same string table the game writes from, so the first is
    // also compared with a literal; a shifted table would otherwise pass unnoticed.
    EXPECT_EQ(lines.front(), b == kCursed ? "|rТы чувствуешь себя слабее." : "|bТы чувствуешь себя сильнее.");
    EXPECT_TRUE(w.Marked(257));
  }
}

TEST_F(Potions, RestorationGivesBackTheDrawnLossAndLowersTheDrain) {
  struct Case {
    Byte blessing;
    std::vector<std::pair<int, Integer>> losses;
    // The draw picks which loss is given back when there are several: with losses on both
    // attributes, 0.05 falls on kAtrST and 0.5 on kAtrDX. The cursed potion returns at most 3
    // points there, so -9 becomes -6.
    Single r;
    Integer drain;
    std::vector<std::pair<int, Integer>> after;
    // The kind becomes known if either a loss or some drain was given back, so a row may expect
    // the mark although its line says that nothing happens.
    bool marked;
    const char* line;  // the first line
  };
  const Case cases[] = {
      {kUncursed, {}, 0.5f, 0, {}, false, "Ничего не происходит."},
      {kUncursed, {}, 0.5f, 15, {}, true, "Ничего не происходит."},  // the drain still falls
      {kBlessed, {{kAtrST, -10}}, 0.5f, 0, {{kAtrST, 0}}, true, "|bТы чувствуешь себя сильнее."},
      {kUncursed, {{kAtrIN, -2}}, 0.5f, 0, {{kAtrIN, 0}}, true, "|bТы чувствуешь себя умнее."},  // never past 0
      {kCursed, {{kAtrST, -1}, {kAtrDX, -9}}, 0.05f, 0, {{kAtrST, 0}, {kAtrDX, -9}}, true,
       "|bТы чувствуешь себя сильнее."},
      {kCursed, {{kAtrST, -1}, {kAtrDX, -9}}, 0.5f, 0, {{kAtrST, -1}, {kAtrDX, -6}}, true,
       "|bТвои движения становятся более чёткими."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " b" + std::to_string(c.blessing) + " r " + std::to_string(c.r));
    PotionWorld w;
    // The one-argument HPDrain adds as well, and the world starts with a drain of 20, so a wanted
    // drain of 15 is reached by passing -5.
    w.p.HPDrain(static_cast<Integer>(c.drain - w.p.HPDrain()));
    for (auto [a, loss] : c.losses) w.p.Atr(a, kAtrLoss, loss);
    w.Use("Recovery", 281, c.blessing, {c.r});
    for (auto [a, loss] : c.after) EXPECT_EQ(w.p.Atr(a, kAtrLoss), loss) << a;
    EXPECT_EQ(w.Log().front(), c.line);
    // The drain falls by 10, 20 or 30 depending on the blessing and stops at 0: a drain of 15 less
    // 20 ends at 0, not at -5.
    const Integer h = c.blessing == kCursed ? 10 : c.blessing == kUncursed ? 20 : 30;
    EXPECT_EQ(w.p.HPDrain(), std::max<Integer>(0, static_cast<Integer>(c.drain - h)));
    EXPECT_EQ(w.Marked(281), c.marked);
  }
}

// ---- Dispelling, celery, nothing ------------------------------------------------------------------------

TEST_F(Potions, TheDispelTakesHelpfulAndHarmfulChancesInThatOrder) {
  // A haste running; the cursed potion ends it with chance 18/20, the
  // blessed one with 3/20: the draw of 0.5 tells them apart.
  for (auto [b, ended] : {std::pair{kCursed, true}, std::pair{kBlessed, false}}) {
    SCOPED_TRACE(b);
    PotionWorld w;
    w.p.Effect(EffectId::EffSpeed, 20, 40, 300);
    ASSERT_NE(w.Event("RemSpeed"), nullptr);
    // The third draw, 0.5, is the one that meets the haste: it lies below 18/20 = 0.9 and above
    // 3/20 = 0.15. The draws around it are 0.99, above both of these chances.
    w.Use("pDispel", 248, b, {0.99f, 0.99f, 0.5f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f,
                              0.99f, 0.99f, 0.99f});
    EXPECT_EQ(w.Log().front(), "Вокруг тебя появляются серые искры.");
    // The haste is not removed on the spot: its record is cut to 1 tick, so the clock runs the
    // regular ending at the next action. A miss leaves the full 300.
    EXPECT_EQ(w.Event("RemSpeed")->Time, ended ? 1 : 300);
    EXPECT_FALSE(w.Marked(248));
  }
}

TEST_F(Potions, CeleryAtStrengthTwelveSchedulesAllThreeVomitings) {
  // Cursed, two dice of 5: D = 12, 12/12 > r whatever r is.
  Use("SeldPot", 167, kCursed, {0.7f, 0.7f, 0.999f, 0.0f, 0.999f, 0.999f, 0.5f, 0.5f});
  std::vector<Long> times;
  for (int i = 1; i <= g.core.GlobalEvents.UBound(); ++i) {
    const TimedEvent& e = g.core.GlobalEvents[i];
    if (text::TrimRight(e.Name) != "Rvota") continue;
    times.push_back(e.Time);
    EXPECT_EQ(e.Owner, 330);
    EXPECT_EQ(e.Arg1, 34);
    EXPECT_EQ(e.Arg2, 6);
    EXPECT_EQ(e.Arg3, -3);
  }
  EXPECT_EQ(times, (std::vector<Long>{130, 320, 420}));
  // The drain grows by the strength D: 20 + 12 = 32. The uncursed potion below ends at 31, which
  // is a strength of 11.
  EXPECT_EQ(p.HPDrain(), 32);
  const auto log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "По всему твоему нутру растекается что-то липкое, противное и вязкое.");
  EXPECT_EQ(log[1], "Глаза застилает зелёная плёнка.");
  EXPECT_FALSE(Marked(167));

  // Below 12 a draw can miss, and a missed one draws no delay.
  PotionWorld w;
  // Four draws go to the dice and give D = 11, a chance of 11/12, about 0.917. So 0.95 misses, 0.9
  // hits and takes 0.0 as its delay, and the next 0.95 misses again. Were a delay drawn after a
  // miss, the later draws would be read in the wrong places.
  w.Use("SeldPot", 167, kUncursed, {0.2f, 0.2f, 0.2f, 0.2f, 0.95f, 0.9f, 0.0f, 0.95f, 0.5f, 0.5f});
  EXPECT_EQ(w.CountEvents("Rvota"), 1);
  EXPECT_EQ(w.Event("Rvota")->Time, 260);
  EXPECT_EQ(w.Event("Rvota")->Owner, 460);
  EXPECT_EQ(w.p.HPDrain(), 31);

  // The vomiting comes through the clock.
  const Long hunger = w.p.Hunger();
  // 26 actions of 10 ticks make up the 260 ticks of the record, so it fires during the last of
  // them.
  for (int i = 0; i < 26; ++i) w.PassTime(1000);
  EXPECT_EQ(w.CountEvents("Rvota"), 0);
  // Only an upper bound is checked, so satiety used up by the passing time itself does not upset
  // the comparison.
  EXPECT_LE(w.p.Hunger(), hunger - 460);
}

TEST_F(Potions, CeleryBlessingsThreeToFiveAreItsOwnColumns) {
  // All dice at 1; the first chance hits, the others miss.
  struct Case {
    Byte blessing;
    int dice;
    Integer hungerLoss;
  };
  // Blessings 3, 4 and 5 behave like cursed, uncursed and blessed: 2, 4 or 6 dice and a satiety
  // loss of 330, 460 or 670. The unknown value 9 falls back to the uncursed column.
  const Case cases[] = {{3, 2, 330}, {4, 4, 460}, {5, 6, 670}, {0, 2, 330}, {2, 6, 670}, {9, 4, 460}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blessing);
    PotionWorld w;
    std::vector<Single> draws(static_cast<std::size_t>(c.dice), 0.0f);
    // After the dice come a hit with delay 0.0, which gives 130 ticks, and two misses. The number
    // of dice is checked through this: one die too few would leave a 0.0 to be read as a second
    // hit, one too many would use up the hit.
    draws.insert(draws.end(), {0.0f, 0.0f, 0.99f, 0.99f});
    w.Use("SeldPot", 167, c.blessing, draws);
    ASSERT_EQ(w.CountEvents("Rvota"), 1);
    EXPECT_EQ(w.Event("Rvota")->Owner, c.hungerLoss);
    EXPECT_EQ(w.Event("Rvota")->Time, 130);
  }
}

TEST_F(Potions, ThePlainPotionDoesNothing) {
  SetHP(20);
  Use("pff", 269, kBlessed);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_FALSE(Marked(269));
}

// ---- Dipping -------------------------------------------------------------------------------------------------

TEST_F(Potions, DipsChangeTheWettedItemsAndNeverMakeThePotionKnown) {
  struct Case {
    const char* member;
    Byte blessing;
    Integer luck;
    ItemRecord wetted;  // kind, blessing, prefix, suffix
    std::vector<Single> draws;
    Integer kind;
    // A new brand replaces the old one: poison turns prefix 53 into 52 and paralysis turns 52 into
    // 53, both setting known to 4. A change of blessing by water or healing sets known to 16
    // instead.
    Byte blessingAfter, prefix, suffix, known;
    const char* line;
  };
  // Builds the wetted stack with a count of 6, the same for every row, so that the count check can
  // show that a dip changes the items and not their number.
  auto item = [](Integer kind, Byte blessing = kUncursed, Byte prefix = 0, Byte suffix = 0) {
    ItemRecord it;
    it.Kind = kind;
    it.Count = 6;
    it.Blessing = blessing;
    it.Prefix = prefix;
    it.Suffix = suffix;
    return it;
  };
  const Case cases[] = {
      // Poison: blessed at luck 0 always takes (1.0), uncursed at luck -19 never (-0.01).
      {"Poison", kBlessed, 0, item(99), {0.9999f}, 246, 1, 0, 0, 0, "Стрелы впитали яд."},
      {"Poison", kUncursed, -19, item(99), {0.0f}, 99, 1, 0, 0, 0, "Яд не впитался."},
      {"Poison", kUncursed, 0, item(36), {0.7f}, 244, 1, 0, 0, 0, "Дротики впитали яд."},
      {"Poison", kUncursed, 0, item(208), {0.1f}, 246, 1, 0, 0, 0, "Стрелы впитали яд."},
      {"Poison", kUncursed, 0, item(209), {0.1f}, 246, 1, 0, 0, 0, "Стрелы впитали яд."},
      {"Poison", kUncursed, 0, item(210), {0.1f}, 247, 1, 0, 0, 0, "Болты впитали яд."},
      {"Poison", kCursed, 0, item(104), {0.3f}, 104, 1, 0, 0, 0, "Яд не впитался."},  // 0.3 < 0.3 fails
      {"Poison", kUncursed, 0, item(kSword, 1, 53), {0.1f}, kSword, 1, 52, 0, 4, "ВЕЩИ впитывает яд."},
      {"Poison", kUncursed, 0, item(kSword), {0.8f}, kSword, 1, 0, 0, 0, "Яд не впитался."},
      {"Poison", kUncursed, 0, item(kPolearm), {}, kPolearm, 1, 0, 0, 0, "ВЕЩИ намокает."},
      {"Poison", kUncursed, 0, item(246), {}, 246, 1, 0, 0, 0, "ВЕЩИ намокает."},
      {"Poison", 7, 0, item(99), {0.7f}, 246, 1, 0, 0, 0, "Стрелы впитали яд."},  // read as uncursed
      // The cure brings every family back to its first kind.
      {"pCurePoison", kUncursed, 0, item(246), {0.5f}, 99, 1, 0, 0, 0, "Яд растворился."},
      {"pCurePoison", kUncursed, 0, item(244), {0.5f}, 36, 1, 0, 0, 0, "Яд растворился."},
      {"pCurePoison", kUncursed, 0, item(247), {0.5f}, 104, 1, 0, 0, 0, "Яд растворился."},
      {"pCurePoison", kCursed, 0, item(246), {0.5f}, 246, 1, 0, 0, 0, "Яд не растворился."},
      {"pCurePoison", kUncursed, 0, item(99), {}, 99, 1, 0, 0, 0, "ВЕЩИ намокает."},
      // Paralysis brands a weapon: Q = 0.6 blessed, 0.4 uncursed.
      {"Paralyze", kBlessed, 0, item(kSword, 1, 52), {0.59f}, kSword, 1, 53, 0, 4,
       "ВЕЩИ на пару секунд начинает искриться зелёными молниями."},
      {"Paralyze", kUncursed, 0, item(kSword), {0.4f}, kSword, 1, 0, 0, 0,
       "Сверкнула зелёная молния, но больше ничего не произошло."},
      {"Paralyze", kUncursed, 0, item(kBread), {}, kBread, 1, 0, 0, 0, "ВЕЩИ намокает."},
      // Dispelling strips both affixes of anything.
      {"pDispel", kCursed, 0, item(kSword, 1, 52, 54), {}, kSword, 1, 0, 0, 0, "ВЕЩИ на пару секунд искрится серой пылью."},
      // Holy and foul water; plain water only wets.
      {"qWater", kCursed, 0, item(kStone, 2), {}, kStone, 0, 0, 0, 16, "ВЕЩИ окружается красным свечением."},
      {"qWater", kBlessed, 0, item(kStone, 0), {}, kStone, 2, 0, 0, 16, "ВЕЩИ окружается синим свечением."},
      {"qWater", kUncursed, 0, item(kStone, 0), {}, kStone, 0, 0, 0, 0, "ВЕЩИ намокает."},
      // Healing freshens food only.
      {"pHeal", kCursed, 0, item(kBread, 0), {}, kBread, 2, 0, 0, 16, "ВЕЩИ выглядит гораздо свежее."},
      {"pHeal", kBlessed, 0, item(kStone, 0), {}, kStone, 0, 0, 0, 0, "ВЕЩИ намокает."},
      // The others only wet.
      {"BoostSpeed", kBlessed, 0, item(kSword, 1, 52), {}, kSword, 1, 52, 0, 0, "ВЕЩИ намокает."},
      {"pff", kBlessed, 0, item(kBread), {}, kBread, 1, 0, 0, 0, "ВЕЩИ намокает."},
      {"SeldPot", kBlessed, 0, item(kBread), {}, kBread, 1, 0, 0, 0, "ВЕЩИ намокает."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " b" + std::to_string(c.blessing) + " on " + std::to_string(c.wetted.Kind));
    PotionWorld w;
    w.p.Luck(c.luck);
    // The wetted item waits in OtherItem while Use puts the potion into CurItem; the member
    // changes OtherItem in place, and the checks read it from there.
    w.g.items.OtherItem = c.wetted;
    // This title stands in for the item's name in most of the lines, while the poisoned ammunition
    // has fixed texts of its own.
    w.g.items.DipTitle = "ВЕЩИ";
    const Integer events = static_cast<Integer>(w.g.core.GlobalEvents.UBound());
    w.Use(c.member, kAnyPotion, c.blessing, c.draws, kDip);
    const ItemRecord& it = w.g.items.OtherItem;
    // The scripted list doubles as the expected number of draws, so an empty list also demands
    // that an item which cannot take the effect is turned away before any draw.
    EXPECT_EQ(w.DrawsMade(), c.draws.size());
    EXPECT_EQ(it.Kind, c.kind);
    EXPECT_EQ(it.Blessing, c.blessingAfter);
    EXPECT_EQ(it.Prefix, c.prefix);
    EXPECT_EQ(it.Suffix, c.suffix);
    EXPECT_EQ(it.Known, c.known);
    EXPECT_EQ(it.Count, 6);
    EXPECT_EQ(w.Log(), std::vector<std::string>{c.line});
    EXPECT_FALSE(w.Marked(kAnyPotion));
    // A dip wets items and must not reach the player, so the effects that would arm a record when
    // drunk may not add one here.
    EXPECT_EQ(w.g.core.GlobalEvents.UBound(), events);
  }
}

// ---- Through the dip verb ----------------------------------------------------------------------------------

class QuietWindow final : public WindowLink {
 public:
  // The window's calls do nothing, so the dip verb can ask for redraws without a screen.
  void DrawView(Integer, Integer) override {}
  void UpdateStatusBar() override {}
};

// Arrows poisoned by the dip verb come back into the pack as a stack of
// their own; cured, they are plain arrows of the family's first kind.
TEST(PotionDips, PoisonedArrowsComeBackApartAndCuredAsTheFirstKind) {
  test::MapWorld t;
  Game& g = t.g;
  PlayerData& p = t.p;
  g.window = std::make_unique<QuietWindow>();
  p.Pack.SetCapacity(kPackCapacity);
  for (Integer k : {208, 246, 99}) {
    ItemKind& arrow = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    arrow.ItemClass = kClassAmmo;
    arrow.Weight = 1;
    arrow.Name1 = arrow.Name2 = arrow.Name5 = "стрела";
  }
  for (auto [k, handler] : {std::pair{Integer{118}, "Poison"}, std::pair{Integer{29}, "pCurePoison"}}) {
    ItemKind& potion = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    potion.ItemClass = kClassPotion;
    potion.Weight = 8;
    potion.Name1 = potion.Name2 = potion.Name5 = "зелье";
    // The handler name is padded with blanks to 12 characters: "Poison" gets 6, "pCurePoison" gets
    // 1. A name longer than 12 would make the unsigned subtraction wrap around, so keep names
    // within that length.
    potion.UseHandler = std::string(handler) + std::string(12 - std::string(handler).size(), ' ');
  }
  // Returns the slot the stack landed in; 0 counts as failure and is caught by the assertion
  // further down.
  auto stow = [&](Integer kind, Long count, Byte blessing) {
    ItemRecord it = test::PlainItem(kind, count);
    it.Blessing = blessing;
    it.Known = kKnowBlessing;
    return p.Pack.AddItem(g, it, kMainPile);
  };
  // Imitates picking a line in the pack window: the selected row must map to the slot, and CurItem
  // must hold that slot's item, so these are set together before each call of the verb.
  auto choose = [&](Integer slot) {
    g.core.ViewedPile = &p.Pack;
    g.core.InvMode = kInvPack;
    g.core.SelectedRow = 3;
    g.core.InvRowItems[3] = slot;
    g.items.CurItem = p.Pack.Slot(slot);
  };
  // The verb is called twice: first on the item to be wetted, then on the potion that does the
  // wetting. OtherItem is emptied beforehand so that the first call starts a new dip and does not
  // carry on with the item of the last one.
  auto dip = [&](Integer wetSlot, Integer potionSlot) {
    g.items.OtherItem = ItemRecord{};
    choose(wetSlot);
    ASSERT_TRUE(g.effects.Ops.Call("Dip", 0));
    choose(potionSlot);
    ASSERT_TRUE(g.effects.Ops.Call("Dip", 0));
  };
  auto count = [&](Integer kind) {
    Long n = 0;
    // Follows the pile's links from FIP until 0. The limit of 100 steps ends the walk even if the
    // links were to form a loop.
    for (Integer i = p.Pack.FIP, k = 0; i != 0 && k < 100; i = p.Pack.NextLink(i), ++k)
      if (p.Pack.Slot(i).Kind == kind) n += p.Pack.Slot(i).Count;
    return n;
  };
  const Integer arrows = stow(208, 10, kUncursed);
  const Integer poison = stow(118, 1, kBlessed);  // luck 0: always takes
  const Integer cure = stow(29, 1, kBlessed);
  // The product is zero as soon as one of the three slots is, so a single check covers all the
  // stowing.
  ASSERT_NE(arrows * poison * cure, 0);
  dip(arrows, poison);
  // Six of the ten arrows are wetted and leave the stack; the other 4 keep their kind and their
  // slot.
  EXPECT_EQ(count(208), 4);
  EXPECT_EQ(count(246), 6);
  // Searches for the poisoned stack anew, since it has come back into a slot of its own that the
  // test cannot know beforehand; 0 means that it was not found.
  const Integer poisoned = [&] {
    for (Integer i = p.Pack.FIP, k = 0; i != 0 && k < 100; i = p.Pack.NextLink(i), ++k)
      if (p.Pack.Slot(i).Kind == 246) return i;
    return Integer{0};
  }();
  ASSERT_NE(poisoned, 0);
  EXPECT_NE(poisoned, arrows);
  g.rng.Script({0.5f});
  dip(poisoned, cure);
  EXPECT_EQ(count(246), 0);
  // The cured arrows become kind 99 and not the 208 they began as, because 246 keeps no trace of
  // its source; they therefore do not rejoin the 4 arrows left over.
  EXPECT_EQ(count(99), 6);
  EXPECT_EQ(count(208), 4);
  // Dipping teaches nothing about either potion, even when the verb makes the call and the effect
  // is plain to see.
  EXPECT_EQ(g.items.ItemKindTable[118].Identified, 0);
  EXPECT_EQ(g.items.ItemKindTable[29].Identified, 0);
}

}  // namespace
}  // namespace mv
