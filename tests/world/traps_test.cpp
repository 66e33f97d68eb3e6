// The floor traps: what each kind sets up, whom it strikes, what it leaves
// behind, and how a trap out of the player's view behaves.
#include "world/traps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/destroyer.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/monster_game.h"
#include "ui/trap_reports.h"

namespace mv {
namespace {

using test::kHorse;
using test::kWolf;

constexpr Integer kX = 10;
constexpr Integer kY = 10;

// Each test works on the single trap cell (kX, kY) and reads its result from three places: struck,
// the attack left in the trap's weapon slot, and the message log.
struct TrapTest : test::MonsterGame {
  std::vector<Integer> struck;  // the creatures the trap's events named, in order

  void SetUp() override {
    MonsterGame::SetUp();
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    MakeTrap(g);
    // The handlers are wrapped after MakeTrap, so whatever it installed is copied into each lambda
    // and still runs once the creature has been noted.
    Destroyer& t = *g.ui.Trap;
    // Every strike ends in one of these for each creature it reaches.
    auto hit = t.Hit;
    t.Hit = [this, hit](Integer i, Byte a, Byte b, Integer d, Long f) { struck.push_back(i); if (hit) hit(i, a, b, d, f); };
    auto miss = t.Miss;
    t.Miss = [this, miss](Integer i, Byte a, Byte b, Long f) { struck.push_back(i); if (miss) miss(i, a, b, f); };
    auto kill = t.Kill;
    t.Kill = [this, kill](Integer i, Byte a, Byte b) { struck.push_back(i); if (kill) kill(i, a, b); };
    // The last argument is the difference from the present value, not the target: a perception of
    // 10 passes 22 to arrive at 32.
    g.player.Atr(7, 2, static_cast<Integer>(32 - g.player.Atr(7, 2)));  // perception 32: sight 8
  }
  // A trap of kind `kind` under feature `feature` at (kX, kY).
  MapCell& Trap(Integer kind, Integer feature, bool inView) {
    // Only the feature, the kind and the flags are rewritten. Occupant and Pile keep what earlier
    // steps put there, so a monster may be placed before its trap, and a test that repeats must
    // clear the pile itself.
    MapCell& c = g.world.Cell(kX, kY);
    c.Feature = feature;
    c.Param1 = kind;
    c.Flags = inView ? 0 : kCellOutOfView;
    return c;
  }
  // A sturdy monster in slot s on (x, y).
  Monster& Sturdy(int s, Integer x = kX, Integer y = kY, Integer tip = kWolf) {
    // 30000 hit points dwarf the damage ranges checked here, whose top is 62, so a plain hit
    // leaves the monster alive.
    test::MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = test::kHostileFaction;
    f.HPNow = 30000;
    f.HPMaxValue = 30000;
    return Place(s, f);
  }
  void PlayerOnTrap() {
    g.player.X = kX;
    g.player.Y = kY;
    // Occupant -1 stands for the player, and the same -1 is what struck receives when the player
    // is reached.
    g.world.Cell(kX, kY).Occupant = -1;
    g.player.HPMax(30000);
  }
  // Scripts n draws of value v, and forgets what is left of them afterwards.
  void ScriptAll(Single v, int n = 400) {
    for (int i = 0; i < n; ++i) g.rng.Script({v});
  }
  // Values a trap did not use would otherwise be taken by the next case's first draws. Emptying
  // the script is itself drawing, so leftovers add to the draw count.
  void ForgetScript() {
    while (!g.rng.ScriptEmpty()) g.rng.Rnd();
  }
  // The log is stored in code page 1251 and converted before it is searched for the literals
  // below. A log that cannot be read counts as empty text.
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }
  // The trap's own attack, not to be confused with Slot(n), which is a monster. It keeps its
  // settings after the strike, so the tests read it once SpringTrap has returned.
  const WeaponSlot& S() { return g.ui.Trap->Slot(0); }
};

TEST_F(TrapTest, EachKindSetsItsAttackAndStrikesTheOccupant) {
  struct Effect {
    Byte eff, ch;
    Integer arg, pow, lo, hi;
  };
  // Kind 17 is left out because it burns an area and has its own test below.
  const struct {
    Integer kind;
    Integer toHit;
    Byte saveAtr, saveValue;
    Integer crit, dmin, dmax, dtype;
    Effect e0, e1;  // e1.eff 0: no second effect
  } cases[] = {
      {16, 90, 7, 120, 18, 14, 23, 3, {1, 200, 0, 0, 0, 0}, {23, 160, 1, 110, 80, 150}},
      {18, 90, 5, 140, 15, 29, 54, 2, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {19, 55, 0, 0, 15, 22, 36, 3, {23, 60, 1, 120, 120, 200}, {0, 0, 0, 0, 0, 0}},
      {20, 80, 5, 160, 33, 6, 14, 2, {1, 120, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {21, 0, 5, 130, 0, 0, 0, 0, {15, 200, 0, 0, 25, 43}, {6, 190, 0, 0, 2, 6}},
      {22, 0, 2, 170, 0, 0, 0, 0, {13, 200, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Sturdy(3);
    // A trap in view spends no draw on being seen, so the scripted value goes straight to the gas
    // trap's choice.
    Trap(c.kind, c.kind, true);
    g.rng.Script({0.9f});  // the gas trap's choice: the health drain
    struck.clear();
    // The counter runs on through all cases, so only its growth is compared.
    const auto strikes = g.combat.StrikesMade;
    SpringTrap(g, kX, kY);
    ForgetScript();
    EXPECT_EQ(g.combat.StrikesMade, strikes + 1);
    EXPECT_EQ(struck, std::vector<Integer>{3});
    EXPECT_EQ(S().Tipe, c.kind);
    EXPECT_EQ(S().ToHitAdd, c.toHit);
    EXPECT_EQ(S().SaveAtr, c.saveAtr);
    EXPECT_EQ(S().SaveValue, c.saveValue);
    EXPECT_EQ(S().CritRate, c.crit);
    EXPECT_EQ(S().DMin[0], c.dmin);
    EXPECT_EQ(S().DMax[0], c.dmax);
    EXPECT_EQ(S().DType[0], c.dtype);
    // All six numbers are compared even for an absent effect. The spikes come right after the
    // rake, which fills both effects, so anything the rake left in the slot would fail here.
    const Effect es[] = {c.e0, c.e1};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const auto k = static_cast<std::size_t>(i);
      EXPECT_EQ(S().HEff[k], es[i].eff);
      EXPECT_EQ(S().HCh[k], es[i].ch);
      EXPECT_EQ(S().HArg[k], es[i].arg);
      EXPECT_EQ(S().HPow[k], es[i].pow);
      EXPECT_EQ(S().H1[k], es[i].lo);
      EXPECT_EQ(S().H2[k], es[i].hi);
    }
    if (Slot(3).Tip != 0) Slot(3).Destroy();
  }
}

TEST_F(TrapTest, TwoMonstersSharingTheCellAreBothStruck) {
  Sturdy(3);
  Sturdy(5);
  // Two creatures in one cell are packed as first + 160 * second, here 803: the remainder by 160
  // is 3 and the quotient 5. It is written after both placements so that neither overwrites it.
  g.world.Cell(kX, kY).Occupant = static_cast<Integer>(3 + 160 * 5);
  Trap(18, 18, true);
  SpringTrap(g, kX, kY);
  // The order in which the two are struck is not part of the rule.
  std::sort(struck.begin(), struck.end());
  EXPECT_EQ(struck, (std::vector<Integer>{3, 5}));
}

TEST_F(TrapTest, OutOfViewATrapFiresHalfTheTimeAndStaysAsItWas) {
  const struct {
    const char* what;
    Integer feature;
    bool inView;
    Single r;  // the first draw
    bool fires;
    Integer featureAfter;
  } cases[] = {
      {"hidden, unseen, r 0.49: nothing", -3, false, 0.49f, false, -3},
      {"hidden, unseen, r 0.5: fires and stays hidden", -3, false, 0.5f, true, -3},
      {"visible, unseen, r 0.2: nothing", 18, false, 0.2f, false, 18},
      {"visible, unseen, r 0.8: fires", 18, false, 0.8f, true, 18},
      {"hidden, in view: shown and fires whatever the draw", -3, true, 0.0f, true, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sturdy(3);
    // Param1 is 18 in every row, which is where a hidden trap gets the feature it shows once
    // revealed.
    Trap(18, c.feature, c.inView);
    g.rng.Script({c.r});
    struck.clear();
    const auto draws = g.rng.Draws();
    SpringTrap(g, kX, kY);
    ForgetScript();
    EXPECT_EQ(struck.size(), c.fires ? 1u : 0u);
    EXPECT_EQ(g.world.Cell(kX, kY).Feature, c.featureAfter);
    if (!c.fires) {
      // One value was scripted, so any draw by the trap beyond the view draw would make this 2.
      EXPECT_EQ(g.rng.Draws(), draws + 1);
    }
    Slot(3).Destroy();
  }
}

TEST_F(TrapTest, ThePlayerOnAHiddenRakeShowsItAndIsStruck) {
  PlayerOnTrap();
  Trap(16, kHiddenTrapFeature, true);
  SpringTrap(g, kX, kY);
  EXPECT_EQ(g.world.Cell(kX, kY).Feature, 16);
  // A miss is recorded just like a hit, so the outcome of the strike need not be scripted.
  EXPECT_EQ(struck, std::vector<Integer>{-1});
  EXPECT_EQ(S().Tipe, 16);
}

TEST_F(TrapTest, AnEmptyCellOrAKindOfNoTrapSpringsNothing) {
  // An empty cell: not even the view draw.
  Trap(18, -3, false);
  auto draws = g.rng.Draws();
  SpringTrap(g, kX, kY);
  // Coordinates off the map are ignored, again without a draw.
  SpringTrap(g, -1, 5);
  SpringTrap(g, 5, 400);
  EXPECT_EQ(g.rng.Draws(), draws);
  EXPECT_TRUE(struck.empty());

  // 15 and 23 are the neighbours of the valid range 16 to 22; the others lie far outside it or
  // below zero.
  for (Integer kind : {0, 15, 23, -3, 300, -32768}) {
    for (bool inView : {true, false}) {
      SCOPED_TRACE(std::to_string(kind) + (inView ? " in view" : " unseen"));
      // Without an occupant the trap would stop before its kind is looked at, and no message would
      // appear.
      Sturdy(3);
      MapCell& c = Trap(kind, -3, inView);
      (void)g.folder.Delete("Messages.log");
      // 0.7 passes the view draw, which needs at least 0.5, so the unseen rows reach the check of
      // the kind too.
      g.rng.Script({0.7f});
      SpringTrap(g, kX, kY);
      ForgetScript();
      EXPECT_TRUE(Logged("Какой-то непонятный тип ловушки.")) << Log();
      // A hidden trap of unknown kind is not revealed, even in view.
      EXPECT_EQ(c.Feature, -3);
      EXPECT_TRUE(struck.empty());
      Slot(3).Destroy();
    }
  }
}

TEST_F(TrapTest, TheFireColumnBurnsTheDiskAndSaysSoOnlyInView) {
  std::vector<Integer> area;
  // Starts at a value the test does not expect, so the flags checked below must have come from the
  // hook.
  Long flags = -1;
  g.ui.Trap->StrikeHook = [&](Integer i, Long fl) {
    area.push_back(i);
    flags = fl;
  };
  const struct {
    const char* what;
    bool player, inView;
    std::vector<const char*> texts;
    std::vector<const char*> silent;
  } cases[] = {
      {"the player, in view", true, true, {"Из под земли под тобой вырывается столб пламени!"},
       {"Через пару секунд", "появляются языки"}},
      {"a monster, in view", false, true,
       {"Под волком появляются языки пламени.", "Через пару секунд из под земли вырывается столб огня!"},
       {"под тобой"}},
      {"a monster, unseen", false, false, {}, {"пламени", "огня"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    (void)g.folder.Delete("Messages.log");
    area.clear();
    if (c.player)
      PlayerOnTrap();
    else
      Sturdy(3);
    Sturdy(6, kX + 2, kY);       // inside radius 2
    Sturdy(7, kX + 3, kY, kHorse);  // outside it
    Trap(17, 17, c.inView);
    // High enough to pass the view draw in the unseen row, where the fire must still burn both
    // monsters.
    g.rng.Script({0.9f});
    SpringTrap(g, kX, kY);
    ForgetScript();
    std::sort(area.begin(), area.end());
    EXPECT_EQ(area, (std::vector<Integer>{c.player ? Integer{-1} : Integer{3}, 6}));
    EXPECT_EQ(flags, StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss);
    EXPECT_EQ(S().SubTipe, 5);
    EXPECT_EQ(S().DMin[0], 38);
    EXPECT_EQ(S().DMax[0], 62);
    EXPECT_EQ(S().DType[0], 5);
    EXPECT_EQ(g.core.ProjectileImage, 66);
    for (const char* t : c.texts) EXPECT_TRUE(Logged(t)) << t;
    for (const char* t : c.silent) EXPECT_FALSE(Logged(t)) << t;
    for (int s : {3, 6, 7})
      if (Slot(s).Tip != 0) Slot(s).Destroy();
    // The player's row marks the cell with -1, which destroying monsters is not relied on to
    // remove.
    g.world.Cell(kX, kY).Occupant = 0;
  }
}

TEST_F(TrapTest, TheGasTrapsSecondEffectAgainstPoisonResistance) {
  PlayerOnTrap();
  // Resistance counts double: 85 takes 170 off the chance.
  g.player.ResSpc(1, 85);
  const struct {
    Single choice, atr;
    Byte effect, chance;
    Integer arg, lo, hi;
  } cases[] = {
      {0.3f, 0.9f, 5, 0, 4, 1000, 3000},  // an attribute drain: 170 - 170
      {0.49f, 0.1f, 5, 0, 0, 1000, 3000},
      {0.5f, 0.9f, 6, 20, 0, 2, 6},  // a health drain: 190 - 170; one draw only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    Trap(21, 21, true);
    // A choice below 0.5 drains an attribute, and the second value picks which: 0.9 gives 4, 0.1
    // gives 0. In the last row the second value stays unused and is thrown away.
    g.rng.Script({c.choice, c.atr});
    SpringTrap(g, kX, kY);
    ForgetScript();
    EXPECT_EQ(S().HEff[1], c.effect);
    EXPECT_EQ(S().HCh[1], c.chance);
    EXPECT_EQ(S().HArg[1], c.arg);
    EXPECT_EQ(S().H1[1], c.lo);
    EXPECT_EQ(S().H2[1], c.hi);
  }
}

// The chance is base - 2 * r held within 0 to 200: 170 + 40 = 210 becomes 200, and 190 - 200 = -10
// becomes 0. With r = -32768 the sum is 65726, too large for 16 bits.
TEST(GasChance, IsComputedWideAndKeptWithinItsRange) {
  const struct {
    Integer base, r;
    Byte chance;
  } cases[] = {
      {170, 0, 170}, {170, 85, 0},   {190, 85, 20},   {170, 86, 0},  // 8 bits would wrap to 254
      {190, 100, 0}, {170, -20, 200}, {190, -100, 200}, {170, 32767, 0}, {190, -32768, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.r));
    EXPECT_EQ(GasChance(c.base, c.r), c.chance);
  }
}

// The stone counts agree with Int(r * 4) + 1: 0 gives 1, 0.5 gives 3 and 0.99 gives 4.
TEST_F(TrapTest, TheBoulderLeavesStonesAndTheDartSometimesItself) {
  const struct {
    const char* what;
    Integer kind;
    Single r;  // every draw
    Integer itemKind;
    Long count;  // 0: nothing left
    Byte material;
  } cases[] = {
      {"boulder, low draws: one stone", 19, 0.0f, 188, 1, 16},
      {"boulder, high draws: four stones", 19, 0.99f, 188, 4, 16},
      {"boulder, middle draws: three stones", 19, 0.5f, 188, 3, 16},
      {"dart below 0.4: stays", 20, 0.39f, 36, 1, 1},
      {"dart at 0.4: gone", 20, 0.4f, 0, 0, 0},
      {"spikes leave nothing", 18, 0.0f, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sturdy(3);
    Trap(c.kind, c.kind, true);
    // Cuts off what the previous row left, so that the pile found below is this trap's own.
    g.world.Cell(kX, kY).Pile = 0;
    // Every draw gets the same value, so the test need not know how many come before the one that
    // matters.
    ScriptAll(c.r);
    SpringTrap(g, kX, kY);
    ForgetScript();
    const Integer pile = g.world.Cell(kX, kY).Pile;
    if (c.count == 0) {
      EXPECT_EQ(pile, 0);
    } else {
      ASSERT_NE(pile, 0);
      // Several stones are one item with a Count, not several items.
      EXPECT_EQ(g.piles.FloorPiles.CalcItems(pile), 1);
      const ItemRecord it = g.piles.FloorPiles.GetItem(g, pile);
      EXPECT_EQ(it.Kind, c.itemKind);
      EXPECT_EQ(it.Count, c.count);
      EXPECT_EQ(it.Material, c.material);
      EXPECT_EQ(it.Blessing, kUncursed);
    }
    if (Slot(3).Tip != 0) Slot(3).Destroy();
  }
}

TEST_F(TrapTest, AMonsterSteppingOntoATrapSpringsTheRealTrap) {
  Sturdy(3, kX - 1, kY);
  // The trap must be in view: otherwise a draw of 0.1 could stop it at the view check, which needs
  // 0.5.
  Trap(18, 18, true);
  // 0.1 lies below 0.75, so the step sets the trap off.
  g.rng.Script({0.1f});  // the monster's 75 % chance
  Slot(3).Move(kX, kY, 0);
  ForgetScript();
  EXPECT_EQ(struck, std::vector<Integer>{3});
  EXPECT_EQ(S().Tipe, 18);
}

}  // namespace
}  // namespace mv
