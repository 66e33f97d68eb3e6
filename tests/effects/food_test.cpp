// Eating: the foods' texts, counters, eating times and vomiting; the herbs'
// training by blessing and herbalism, their cures, burns and sickness; the
// holy ear.  Members are called as the eat verb calls them, with CurItem set;
// a few cases go through the verb itself to see the times spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/game.h"
#include "effects/item_ops.h"
#include "effects/use_handlers.h"
#include "player/player.h"
#include "support/furnished_level.h"
#include "support/own_window.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr int kSkillHerb = 21;

// A window that notes, at every redraw, how many cells carry the meteor.
class OverlayWatch final : public WindowLink {
 public:
  explicit OverlayWatch(Game& g) : g_(g) {}
  // Adds one entry for each redraw, zeros included, so a test has to look for the largest count
  // rather than the last. The map's limits are inclusive, hence the <= in both loops.
  void DrawView(Integer, Integer) override {
    int n = 0;
    for (int x = 0; x <= g_.world.MapMaxX; ++x)
      for (int y = 0; y <= g_.world.MapMaxY; ++y) n += g_.world.Cell(x, y).Overlay == 66 ? 1 : 0;
    meteorCells.push_back(n);
  }
  void UpdateStatusBar() override {}
  std::vector<int> meteorCells;

 private:
  Game& g_;
};

struct FoodWorld : test::MapWorld {
  // The members must be registered before Eat can find them by name.
  FoodWorld() {
    RegisterItemOps(g);
    g.core.QuietProgress = 1;
  }
  void Herbalism(Single level) { g.records.SkillTable[kSkillHerb].Level = level; }
  // Calls member `name` on an item of that blessing, as the eat verb does.
  void Eat(const char* name, Byte blessing) {
    // The members read the blessing from CurItem, so it is set before the call. The times are
    // zeroed because this path skips the verb, and a food's times would otherwise still stand when
    // a herb that sets none is tested.
    g.items.CurItem = test::PlainItem(1);
    g.items.CurItem.Blessing = blessing;
    g.items.EatTime1 = 0;
    g.items.EatTime2 = 0;
    // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on
    // with nothing eaten.
    ASSERT_TRUE(g.effects.Ops.Has(name)) << name;
    g.effects.Ops.Call(name, 0);
  }
  int Events(const char* name) {
    int n = 0;
    // Compares only the start of the name, so a name padded with blanks still counts. Only the
    // global queue is searched.
    for (int i = 1; i <= g.core.GlobalEvents.UBound(); ++i) n += g.core.GlobalEvents[i].Name.rfind(name, 0) == 0;
    return n;
  }
  const TimedEvent& Event(int i) { return g.core.GlobalEvents[i]; }
  // The three-argument Atr adds to an entry instead of setting it, so the starting value is
  // reached by the difference, worked out after SetAtr has run.
  void Attribute(int a, Integer base, Integer start) {
    SetAtr(a, base);
    p.Atr(a, kAtrStart, static_cast<Integer>(start - p.Atr(a, kAtrStart)));
  }
  Integer Exercise(int a) { return p.Atr(a, kAtrExercise); }
  // Exercise adds up from case to case, and enough of it moves the attribute itself, as the sour
  // blueberry's -1000 shows. Tests that loop over cases clear it so that one case does not tip the
  // next.
  void ClearExercise(int a) { p.Atr(a, kAtrExercise, static_cast<Integer>(-Exercise(a))); }
  void ClearLog() { (void)g.folder.Delete("Messages.log"); }
  // A case afresh, its log included.
  void Afresh() {
    Fresh();
    ClearLog();
  }
};

struct Food : ::testing::Test, FoodWorld {};

TEST_F(Food, EveryFoodHerbAndWrittenItemMemberIsAnsweredUnderItsListedName) {
  const char* names[] = {"eApple", "eTail",   "eMagApple", "eShwApple", "eBread", "eMelon",   "eBone",
                         "eMeat",  "eMeatFr", "hHellRoot", "hMoh",      "hSeld",  "hGob",     "hCarrot",
                         "hOrc",   "hDarkB",  "hLeaf",     "eUho",      "ChestMsg", "MysticLetter",
                         "Poslanie", "Fhtagn"};
  const auto listed = ListedItemOps();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(g.effects.Ops.Has(name));
    // The string_view makes this a comparison of text; two const char pointers would be compared
    // by address.
    EXPECT_NE(std::find(listed.begin(), listed.end(), std::string_view(name)), listed.end());
  }
}

TEST_F(Food, EachFoodSaysItsTextAndSetsItsEatingTimes) {
  struct Case {
    const char* name;
    Byte blessing;
    const char* text;
    Integer t1, t2;
  };
  const Case cases[] = {
      {"eApple", kCursed, "Это яблоко червивое!", 1500, 0},
      {"eApple", kBlessed, "Яблоко было очень сочным и вкусным.", 1500, 0},
      {"eTail", kCursed, "Редкостная дрянь!", 800, 0},
      {"eTail", kUncursed, "Невкусно, но есть можно.", 800, 0},
      {"eMelon", kCursed, "От гнилой арбудыни вяжет во рту.", 1500, 1500},
      {"eMelon", kUncursed, "Арбудыня попалась свежая и сочная.", 1500, 1500},
      {"eBone", kCursed, "Хрустит!", 600, 0},
      {"eBone", kBlessed, "Хрустит!", 600, 0},
      {"eMeatFr", 3, "Мясо кажется тебе бесвкусным.", 1500, 1500},
      {"eMeatFr", 4, "Очень вкусно и питательно!", 1500, 1500},
      {"eMeat", kUncursed, "Неплохо бы было сначала пожарить это мясо.", 1500, 1500},
      {"eBread", kUncursed, "Ты съела буханку хлеба.", 1500, 1500},
      {"eMagApple", kUncursed, "Ты чувствуешь себя отдохнувшим.", 1500, 0},
      {"eShwApple", kBlessed, "Тебя переполняет энергия!", 1500, 0},
  };
  // Gives the feminine ending that the bread's line expects, "съела".
  p.Gender = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.blessing));
    Afresh();
    Eat(c.name, c.blessing);
    EXPECT_TRUE(Logged(c.text));
    EXPECT_EQ(g.items.EatTime1, c.t1);
    EXPECT_EQ(g.items.EatTime2, c.t2);
  }
}

// The magic apple moves only maximum health, the other only power. Power is put back to 500 for
// each case, and the raised maximum leaves room for the largest gain, 500 + 250 = 750. Maximum
// health is not put back, so it is compared with its value just before the bite.
TEST_F(Food, MagicApplesMoveMaximumHealthAndPowerByBlessing) {
  p.PPMax(1000);
  struct Case {
    const char* name;
    Byte blessing;
    Single r;
    Integer hpMax, pp;
  };
  const Case cases[] = {
      {"eMagApple", kCursed, 0.99f, -4, 0},  {"eMagApple", kUncursed, 0.0f, 1, 0},
      {"eMagApple", kBlessed, 0.99f, 7, 0},  {"eMagApple", 7, 0.5f, 3, 0},  // read as uncursed
      {"eShwApple", kCursed, 0.5f, 0, -120}, {"eShwApple", kUncursed, 0.5f, 0, 140},
      {"eShwApple", kBlessed, 0.5f, 0, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.blessing));
    p.PP(500 - p.PP());
    const Integer hpMax = p.HPMax();
    g.rng.Script({c.r});
    Eat(c.name, c.blessing);
    EXPECT_EQ(p.HPMax() - hpMax, c.hpMax);
    EXPECT_EQ(p.PP() - 500, c.pp);
  }
}

TEST_F(Food, TheMagicApplesSecondLineWaitsForAKeyFirst) {
  p.Gender = 1;
  const struct {
    const char* name;
    Byte blessing;
    const char* first;
    const char* second;
  } cases[] = {
      {"eMagApple", kCursed, "Это яблоко червивое!", "Ты почувствовала внезапную усталость."},
      {"eMagApple", kBlessed, "Яблоко было очень сочным и вкусным.", "Ты чувствуешь себя хорошо отдохнувшим."},
      {"eShwApple", kCursed, "Это яблоко червивое!", "Ты чувствуешь себя выжатым, как лимон..."},
      {"eShwApple", kUncursed, "Яблоко было очень сочным и вкусным.", "Тебя переполняет энергия!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.blessing));
    Afresh();
    std::string atPrompt;
    // The action runs when the game comes to read input, before the key is handed over, so it
    // catches the text as it stands at the prompt. Once the key is taken, the first line has gone
    // and only the second is left.
    fe.PushAction([&] { atPrompt = Text(); });
    fe.PushKey(32);
    Eat(c.name, c.blessing);
    EXPECT_EQ(atPrompt, " " + std::string(c.first) + "<ещё>");
    EXPECT_EQ(Text(), " " + std::string(c.second));
  }
}

// Cursed meat draws once, for the delay. Cursed bread first draws against a chance of 0.15, where
// 0.1499 hits and 0.15 itself misses, and draws the delay only after a hit. The record's Owner
// holds a number set by the food, 1500 or 1100, and not whose event it is.
TEST_F(Food, SpoiledMeatAlwaysAndMouldyBreadSometimesQueueVomiting) {
  struct Case {
    const char* name;
    std::vector<Single> draws;
    bool queued;
    Long time;
    Integer owner;
  };
  // The row that misses has to stay last: its second draw is left in the script, and a row after
  // it would take that draw as its own.
  const Case cases[] = {
      {"eMeat", {0.0f}, true, 1800, 1500},
      {"eMeat", {0.99f}, true, 2900, 1500},
      {"eBread", {0.1499f, 0.99f}, true, 2900, 1100},
      {"eBread", {0.15f, 0.0f}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.draws[0]));
    // Event(1) must be this case's record, so those of earlier cases are dropped.
    g.core.GlobalEvents.Reset();
    for (Single r : c.draws) g.rng.Script({r});
    Eat(c.name, kCursed);
    ASSERT_EQ(Events("Rvota"), c.queued ? 1 : 0);
    if (c.queued) {
      EXPECT_EQ(Event(1).Time, c.time);
      EXPECT_EQ(Event(1).Owner, c.owner);
      EXPECT_EQ(Event(1).Arg1, 0);
    }
  }
  // The unused draw of the fresh-bread case stays: nothing else was drawn.
  EXPECT_FALSE(g.rng.ScriptEmpty());
}

TEST_F(Food, TheEatVerbSpendsTheFoodsTimes) {
  ItemKind& bread = g.items.ItemKindTable[60];
  bread.ItemClass = kClassFood;
  bread.Name1 = bread.Name2 = bread.Name5 = "хлеб";
  // Handler names in the kind table are padded with blanks to 12 characters, so the verb has to
  // find the member "eBread" from the padded form.
  bread.UseHandler = "eBread      ";
  ItemKind& leaf = g.items.ItemKindTable[61];
  // Copies the whole bread row, so it has to come after that row is filled in; only the handler
  // then differs.
  leaf = bread;
  leaf.UseHandler = "hLeaf       ";
  p.Pack.SetCapacity(kPackCapacity);
  for (Integer kind : {60, 61}) {
    SCOPED_TRACE(kind);
    Afresh();
    ItemRecord it = test::PlainItem(kind);
    it.Blessing = kUncursed;
    const Integer slot = p.Pack.AddItem(g, it, kMainPile);
    ASSERT_NE(slot, 0);
    // The verb is given its item as a choice from the inventory: the item in CurItem, its slot in
    // row 1, and row 1 selected.
    g.items.CurItem = p.Pack.Slot(slot);
    g.core.InvRowItems[1] = slot;
    g.core.SelectedRow = 1;
    g.effects.Ops.Call("Eat", 0);
    // Both times are charged as separate costs, the second even when it is 0, as the leaf's {400,
    // 0} shows. The verb then leaves EatTime1 at 0.
    EXPECT_EQ(Costs(), kind == 60 ? test::CostList({1500, 1500}) : test::CostList({400, 0}));
    EXPECT_EQ(g.items.EatTime1, 0);
  }
}

// ---- Herbs ---------------------------------------------------------------

TEST_F(Food, MossTrainsToughnessByHerbalismAndTheStartingValue) {
  struct Case {
    const char* name;
    Byte blessing;
    Single herb;
    Integer base, start;
    Single r;
    Integer gain;  // 0: untrained
  };
  const Case cases[] = {
      // Level 10, no threshold step: X = Int(1.3 * 125) = 162, Y = Int(1.3 * 200) = 260.
      {"lowest of 162..260", kUncursed, 10.0f, 20, 20, 0.0f, 162},
      {"highest of 162..260", kUncursed, 10.0f, 20, 20, 0.9999f, 260},
      // Cursed at 7: trains while the base is at most Int(1.35 * 20) = 27.
      {"cursed, base 27", kCursed, 7.0f, 27, 20, 0.0f, 92},
      {"cursed, base 28", kCursed, 7.0f, 28, 20, 0.0f, 0},
      // Below the threshold: f 1.45, X = Int(0.8 * Int(0.7 * 125)) = 69.
      {"uncursed at 0, base 29", kUncursed, 0.0f, 29, 20, 0.0f, 69},
      {"uncursed at 0, base 30", kUncursed, 0.0f, 30, 20, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    Herbalism(c.herb);
    Attribute(kAtrTO, c.base, c.start);
    const Integer before = Exercise(kAtrTO);
    // Scripted for the untrained rows too, and nothing checks that it was used. A draw left over
    // could be taken by the next row, so a row that follows an untrained one should keep r at 0.
    g.rng.Script({c.r});
    Eat("hMoh", c.blessing);
    EXPECT_EQ(Exercise(kAtrTO) - before, c.gain);
    EXPECT_EQ(p.Atr(kAtrTO, kAtrBase), c.base);
    EXPECT_TRUE(Logged(c.gain != 0 ? "Во рту остался кисловатый привкус." : "Жёстко и довольно бесвкусно."));
    ClearExercise(kAtrTO);
  }
}

TEST_F(Food, GoblinGrassCostsToughnessExerciseAlsoWhenDexterityIsNotTrained) {
  Herbalism(5.0f);  // X = Int(1.15 * 108) = 124, Y = Int(1.15 * 160) = 184
  // A base of 20 equals the starting value and trains; 40 is twice that and does not. The
  // toughness loss is drawn separately and at r = 0 comes to X, 124, in both cases.
  for (const Integer base : {20, 40}) {
    SCOPED_TRACE(base);
    Afresh();
    Attribute(kAtrDX, base, 20);
    const Integer dx = Exercise(kAtrDX), to = Exercise(kAtrTO);
    // One draw for the training when it trains, one for the loss.
    if (base == 20) g.rng.Script({0.0f});
    g.rng.Script({0.0f});
    Eat("hGob", kUncursed);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(Exercise(kAtrDX) - dx, base == 20 ? 124 : 0);
    EXPECT_EQ(Exercise(kAtrTO) - to, -124);
    EXPECT_TRUE(Logged(base == 20 ? "сладковатой." : "очень горькой."));
    ClearExercise(kAtrTO);
    ClearExercise(kAtrDX);
  }
}

TEST_F(Food, OrcThornScratchesLessWhenItTrains) {
  Herbalism(4.0f);
  for (const Integer base : {20, 40}) {
    SCOPED_TRACE(base);
    Attribute(kAtrST, base, 20);
    const Integer hp = p.HP();
    // Cleared for each pass so that the 10 is known to come from this bite; the cause is recorded
    // although the player survives.
    g.core.DeathCause = 0;
    // Only a thorn that trains makes a draw. The ScriptEmpty check below proves that this one was
    // used, and the fixed scratches of 3 and 8 need none.
    if (base == 20) g.rng.Script({0.0f});
    Eat("hOrc", kCursed);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(p.HP() - hp, base == 20 ? -3 : -8);
    EXPECT_EQ(g.core.DeathCause, 10);
    ClearExercise(kAtrST);
  }
}

// Blessings 5 and 3 share the taste and the training of blessed and cursed, but sight comes back
// only for kBlessed itself: the loss goes from -2 to -1 there and stays at -2 for the others.
TEST_F(Food, OnlyABlessedCarrotRestoresSightThenItTrainsSilently) {
  Herbalism(0.0f);  // X = Int(0.9 * 140) = 126 blessed, Int(0.9 * 40) = 36 cursed
  struct Case {
    Byte blessing;
    const char* taste;
    Integer restored, gain;
  };
  const Case cases[] = {
      {kBlessed, "Вкусная хрустящая морковка.", 1, 126},
      {5, "Вкусная хрустящая морковка.", 0, 126},
      {kCursed, "Подгнившая невкусная морковка.", 0, 36},
      {3, "Подгнившая невкусная морковка.", 0, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blessing);
    Afresh();
    // The loss is cleared before the base is set and put to -2 after it, so every case starts from
    // the same loss whatever the last one restored.
    p.Atr(kAtrPE, kAtrLoss, static_cast<Integer>(-p.Atr(kAtrPE, kAtrLoss)));
    Attribute(kAtrPE, 20, 20);
    p.Atr(kAtrPE, kAtrLoss, -2);
    const Integer ex = Exercise(kAtrPE);
    g.rng.Script({0.0f});
    Eat("hCarrot", c.blessing);
    EXPECT_TRUE(Logged(c.taste));
    EXPECT_EQ(p.Atr(kAtrPE, kAtrLoss), -2 + c.restored);
    EXPECT_EQ(Logged("Твоё зрение немного восстанавливается!"), c.restored == 1);
    EXPECT_EQ(Exercise(kAtrPE) - ex, c.gain);
    ClearExercise(kAtrPE);
  }
}

// The cure is the larger of C and a fraction of the poison, and never leaves less than 0. At
// poison 40 the C of 60 beats 30 and leaves 0; at poison 100, Round(37.5) = 38 beats the 24 and
// leaves 62. The burn is drawn separately, between A and B, and comes even with no poison to cure.
TEST_F(Food, HellRootCutsStrongPoisonByItsFractionAndAlwaysBurns) {
  struct Case {
    const char* name;
    Byte blessing;
    Single herb;
    Integer poison, poisonAfter;
    Single r;
    Integer burn;
  };
  const Case cases[] = {
      // Blessed at 5: C = 60, replaced by Round(200 * 0.75) = 150.
      {"poison 200", kBlessed, 5.0f, 200, 50, 0.0f, 13},
      {"poison 40 under C", kBlessed, 5.0f, 40, 0, 0.9999f, 19},
      // Uncursed at 1: A = 17, B = 29, C = Round(1 + 22.5) = 24 (halves to even), k = 0.375.
      {"unskilled, poison 20", kUncursed, 1.0f, 20, 0, 0.0f, 17},
      {"unskilled, poison 100", kUncursed, 1.0f, 100, 62, 0.9999f, 29},
      {"no poison", kCursed, 9.0f, 0, 0, 0.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    Herbalism(c.herb);
    // A decrease this large wipes out what an earlier case left, so the amount put in next is the
    // whole poison.
    p.Effect(EffectId::EffPoisoned, static_cast<Integer>(-30000), 0, 0);
    if (c.poison > 0) p.GetEffect(EffectId::EffPoisoned, c.poison);
    const Integer hp = p.HP();
    g.rng.Script({c.r});
    Eat("hHellRoot", c.blessing);
    EXPECT_EQ(p.GetEffect(EffectId::EffPoisoned), c.poisonAfter);
    EXPECT_EQ(hp - p.HP(), c.burn);
    EXPECT_EQ(g.core.DeathCause, 29);
    EXPECT_TRUE(Logged("У тебя внутри всё как будто загорелось!"));
    EXPECT_EQ(Logged("Постепенно вместе с болью ослабло и действие яда."), c.poison > 0);
  }
}

TEST_F(Food, HellRootKillsWithItsOwnDeathCause) {
  // Leaves 3 points of health, less than even the lowest burn takes.
  p.HP(static_cast<Integer>(3 - p.HP()));
  g.rng.Script({0.0f});
  Eat("hHellRoot", kBlessed);
  EXPECT_EQ(g.core.InputState, kInputGameOver);
  EXPECT_EQ(g.core.DeathCause, 29);
}

// The same chance draw of 0.9 separates the two levels: it is under 11 / 12 = 0.917 and so hits at
// exactly 0, but over 8 / 12 = 0.667 and so misses at 0.5. The larger F is seen in the records'
// Owner.
TEST_F(Food, CeleryIsStrongerAtHerbalismExactlyZero) {
  struct Case {
    Single herb;
    Integer owner;
    int bouts;
  };
  // Uncursed: D 8 (chance 0.667), at exactly 0 D 11 (0.917) and F 300 + 340.
  const Case cases[] = {{0.0f, 640, 3}, {0.5f, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.herb);
    g.core.GlobalEvents.Reset();
    Herbalism(c.herb);
    if (c.bouts == 3) {
      // Three pairs, each a chance that hits and then the spread of that bout's delay. A miss
      // draws no delay, so the other script holds three chances only.
      g.rng.Script({0.9f, 0.0f, 0.9f, 0.5f, 0.9f, 0.9999f});
    } else {
      g.rng.Script({0.9f, 0.9f, 0.9f});
    }
    Eat("hSeld", 4);
    ASSERT_EQ(Events("Rvota"), c.bouts);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    // Bout i comes at 130 * i plus its spread: 0 at r = 0, 30 at 0.5 and 60 at 0.9999.
    const Long times[] = {130, 260 + 30, 390 + 60};
    for (int i = 1; i <= c.bouts; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Event(i).Time, times[i - 1]);
      EXPECT_EQ(Event(i).Owner, c.owner);
      EXPECT_EQ(Event(i).Arg1, 34);
      EXPECT_EQ(Event(i).Arg2, 6);
      EXPECT_EQ(Event(i).Arg3, -3);
    }
  }
}

TEST_F(Food, BlueberryRestoresByWeightOrSoursAnExercise) {
  Herbalism(9.0f);  // S = 17: restores whenever r < 1
  p.Atr(kAtrWI, kAtrLoss, -1);
  p.Atr(kAtrPE, kAtrLoss, -3);
  // Weights 1 and 3: 0.3 of 4 falls on PE; then the chance draw.
  g.rng.Script({0.3f, 0.5f});
  // 0.3 * 4 = 1.2 passes the single point lost from WI and lands among the three of PE. Blessing 5
  // gives back two of them, -3 to -1.
  Eat("hDarkB", 5);
  EXPECT_EQ(p.Atr(kAtrPE, kAtrLoss), -1);
  EXPECT_EQ(p.Atr(kAtrWI, kAtrLoss), -1);
  EXPECT_TRUE(Logged(g.strings.Get(457)));
  // Uncursed restores one point; unskilled (S 5) it misses at r 0.3.
  Herbalism(0.0f);
  g.rng.Script({0.0f, 0.3f});
  Eat("hDarkB", kUncursed);
  EXPECT_EQ(p.Atr(kAtrWI, kAtrLoss), -1);
  // With S at 5 the chance lies between 0.29 and 0.3, so this draw restores where the last one
  // missed. The pick at 0.0 takes WI, the first attribute with a loss.
  g.rng.Script({0.0f, 0.29f});
  Eat("hDarkB", kUncursed);
  EXPECT_EQ(p.Atr(kAtrWI, kAtrLoss), 0);
  // Nothing lost: no pick, the chance still drawn, nothing restored.
  p.Atr(kAtrPE, kAtrLoss, 1);
  g.rng.Script({0.0f});
  Eat("hDarkB", kBlessed);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  for (int a = 0; a < kAtrCount; ++a) EXPECT_EQ(p.Atr(a, kAtrLoss), 0) << a;
  // Sour: exercise -1000 of attribute Int(r * 8), which costs it a point.
  g.rng.Script({0.99f});
  // Int(0.99 * 8) = 7 is PE, whose loss was back at 0, so the -1 is this berry's doing alone.
  Eat("hDarkB", 3);
  EXPECT_EQ(p.Atr(kAtrPE, kAtrLoss), -1);
  EXPECT_TRUE(Logged("Невероятно кисло!"));
}

// The bonus is the whole part of the level times 2 for uncursed and times 3 for blessed. Uncursed
// at level 1.5 still has the halved range, 9 + 2 = 11 at the top, while level 2 has the full one,
// 19 + 4 = 23.
TEST_F(Food, HealingLeafHealsByBlessingAndHerbalism) {
  struct Case {
    Byte blessing;
    Single herb;
    Single r;
    Integer heal;
  };
  const Case cases[] = {
      {kCursed, 0.0f, 0.0f, 2},        // 2..4 halved
      {kUncursed, 1.5f, 0.9999f, 11},  // 7..9 halved, + Int(1.5) * 2
      {kBlessed, 10.0f, 0.0f, 52},     // 22 + 10 * 3
      {9, 2.0f, 0.9999f, 23},          // read as uncursed: 19 + 2 * 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blessing);
    Herbalism(c.herb);
    // Health goes back to 100 for every case, so that earlier healing does not bring the maximum
    // into play.
    p.HP(static_cast<Integer>(100 - p.HP()));
    g.rng.Script({c.r});
    Eat("hLeaf", c.blessing);
    EXPECT_EQ(p.HP() - 100, c.heal);
    // The leaf sets its own time, unlike the herbs of the next test, which leave both times at 0.
    EXPECT_EQ(g.items.EatTime1, 400);
    EXPECT_EQ(g.items.EatTime2, 0);
  }
}

TEST_F(Food, HerbsSetNoEatingTimes) {
  for (const char* name : {"hMoh", "hGob", "hOrc", "hCarrot", "hHellRoot", "hSeld", "hDarkB"}) {
    SCOPED_TRACE(name);
    Eat(name, kUncursed);
    EXPECT_EQ(g.items.EatTime1, 0);
    EXPECT_EQ(g.items.EatTime2, 0);
  }
}

TEST_F(Food, TheHolyEarDropsAMeteorThatKills) {
  struct Case {
    const char* name;
    Integer x, y;
  };
  // At the corner most of the disk lies off the map.
  const Case cases[] = {{"middle", 20, 15}, {"corner", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The meteor ends the game, so each case needs a world of its own; everything below goes
    // through t and not the fixture.
    FoodWorld t;
    OverlayWatch* seen = test::UseOwnWindow<OverlayWatch>(t.g, t.g);
    t.p.Place(c.x, c.y);
    std::vector<std::string> prompts;
    for (int i = 0; i < 3; ++i) {
      // Each action notes the text at one of the three prompts, just before the key that ends it.
      // They run inside Eat, so they have to be queued first.
      t.fe.PushAction([&] { prompts.push_back(t.Text()); });
      t.fe.PushKey(32);
    }
    t.g.rng.Script({0.0f});
    t.Eat("eUho", kBlessed);
    // The voice and both shouts each wait for a key.
    const std::vector<std::string> waited = {" Внезапно раздаётся грохочущий голос:<ещё>",
                                             " \"КтО пОсМеЛ СъЕсТь СвЯтОе УхО?!?!?\"<ещё>",
                                             " \"ПоЧуВсТвУй ГнЕв ВеЛиКоГо УхА!!!!!!\"<ещё>"};
    EXPECT_EQ(prompts, waited);
    EXPECT_EQ(t.g.core.InputState, kInputGameOver);
    EXPECT_EQ(t.g.core.DeathCause, 4);
    EXPECT_TRUE(t.Logged("Внезапно раздаётся грохочущий голос:"));
    EXPECT_TRUE(t.Logged("\"КтО пОсМеЛ СъЕсТь СвЯтОе УхО?!?!?\""));
    EXPECT_TRUE(t.Logged("\"ПоЧуВсТвУй ГнЕв ВеЛиКоГо УхА!!!!!!\""));
    EXPECT_TRUE(t.Logged("На тебя падает метеорит."));
    // Shown on the disk's cells of the map, cleared once it has struck.
    ASSERT_FALSE(seen->meteorCells.empty());
    // The largest count is taken because redraws before and after the meteor show none. In the
    // corner about a quarter of the disk is on the map, hence the lower limit of 20 against 100.
    EXPECT_GT(*std::max_element(seen->meteorCells.begin(), seen->meteorCells.end()), c.x == 0 ? 20 : 100);
    for (int x = 0; x <= t.w.MapMaxX; ++x)
      for (int y = 0; y <= t.w.MapMaxY; ++y) EXPECT_EQ(t.w.Cell(x, y).Overlay, 0);
  }
}

}  // namespace
}  // namespace mv
