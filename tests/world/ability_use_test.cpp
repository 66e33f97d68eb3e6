// The ability driver: what it checks and spends before a member runs, how
// each target mode opens, what a member's end charges, and the digit keys'
// bindings.
#include "world/ability_use.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "content/pile.h"
#include "content/records.h"
#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "platform/text.h"
#include "support/furnished_level.h"
#include "ui/map_keys.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;

constexpr Integer kBook = 264;  // a spell book kind
constexpr Integer kStone = 7;   // anything else
constexpr int kLiteracy = 20;
constexpr int kFireSkill = 28;
constexpr int kBookWorm2 = 12;

// Abilities of the fixture.
constexpr Integer kShieldBash = 1;  // technique, direction
constexpr Integer kBall = 11;       // spell, level 4, mana 9, at once, no reload
constexpr Integer kWard = 12;       // spell, level 3, reloads for 5, at once
constexpr Integer kTame = 3;        // technique, reloads for 5, at once
constexpr Integer kEmpty = 20;      // "zzz"
constexpr Integer kUnbuilt = 23;    // a listed member nobody registered
constexpr Integer kAimed = 14;      // spell aimed with the cursor
constexpr Integer kItemSpell = 8;   // spell on a chosen item

struct AbilityWorld : test::MapWorld {
  std::vector<std::string> calls;  // "Member x,y" as the members were called
  Integer castWrites = 0;          // the practice the members report
  bool finish = true;              // the members end with FinishAbility
  std::function<void()> during;    // what a member does before its end

  AbilityWorld() {
    p.Pack.SetCapacity(kPackCapacity);
    ItemKind& book = g.items.ItemKindTable[kBook];
    book.ItemClass = kClassBook;
    book.UseHandler = "Spells      ";
    book.Res = {0, kBall, kWard, kAimed, kItemSpell, 0, kShieldBash};  // ends at the first 0
    g.items.ItemKindTable[kStone].ItemClass = 2;

    Set(kShieldBash, "Удар щитом", 0, "ShieldStrike", 1, 0, 0, 0);
    Set(kTame, "Приручение", 0, "Tame", 0, 0, 0, 5);
    Set(kBall, "Огненный шар", 4, "PlayBall", 0, 4, 9, 0);
    Set(kWard, "Оберег", 4, "Buff", 0, 3, 5, 5);
    Set(kAimed, "Луч", 4, "CrazyRay", 2, 1, 0, 0);
    Set(kItemSpell, "Подзарядка", 4, "Recharge", 3, 1, 0, 0);
    Set(kEmpty, "Пустое место", 0, "zzz", 0, 0, 0, 0);
    Set(kUnbuilt, "Скачок", 4, "Blink", 0, 1, 0, 0);
    for (const char* m : {"ShieldStrike", "Tame", "PlayBall", "Buff", "CrazyRay", "Recharge"}) {
      g.effects.Abilities.Register(m, [this, name = std::string(m)](Integer& x, Integer& y) {
        calls.push_back(name + " " + std::to_string(x) + "," + std::to_string(y));
        if (during) during();
        g.effects.Cast = castWrites;
        if (finish) FinishAbility(g, g.effects.AN, g.effects.ItemP);
      });
    }
    g.records.SkillTable[kLiteracy].Level = 20.0f;
    p.PPMax(100);
    Mana(50);
    Fresh();
  }

  void Set(Integer n, const char* name, Byte kind, const char* handler, Byte mode, Byte level, Integer mana,
           Integer reload) {
    Ability& a = At(n);
    a.Name = name;
    a.Kind = kind;
    a.Handler = text::PadRight(handler, 12);
    a.TargetMode = mode;
    a.Level = level;
    a.ManaCost = mana;
    a.ReloadTime = reload;
    a.Skill = kind == kAbilityKindSpell ? kFireSkill : 0;
    a.State = 2;
  }
  Ability& At(Integer n) { return g.records.AbilityTable[static_cast<std::size_t>(n)]; }
  void Mana(Integer v) { p.PP(static_cast<Integer>(v - p.PP())); }
  Integer AddBook(Integer charges) {
    ItemRecord b = test::PlainItem(kBook);
    b.Charges = charges;
    return p.Pack.AddItem(g, b, kMainPile);
  }
  // Dice that roll 2 (always under the rate) or 200 (over any rate below 200).
  void RollLow() { g.rng.Script({0.0f, 0.0f}); }
  void RollHigh() { g.rng.Script({0.999f, 0.999f}); }
  Bytes Recorded() const { return g.core.DemoChannel; }
};

struct AbilityUseTest : ::testing::Test, AbilityWorld {};

// ---- Mana, literacy and the roll ------------------------------------------------

TEST(AbilityUseMana, TheCostNeedAndFailureOfASpellFromMemoryAndFromABook) {
  const struct {
    const char* name;
    bool book;
    Integer mana, pp;
    bool high;  // the roll fails
    Integer ppAfter;
    bool called;
    const char* says;
  } cases[] = {
      {"a book needs half, cut down: 4 of 9", true, 9, 3, false, 3, false, "|sНедостаточно маны!"},
      {"from a book 9 costs 4 (4.5 to even)", true, 9, 4, false, 0, true, ""},
      {"from a book 7 costs 4 (3.5 to even), more than it needed", true, 7, 3, false, 0, true, ""},
      {"from a book 5 costs 2", true, 5, 10, false, 8, true, ""},
      {"a failed roll from a book costs 4", true, 9, 10, true, 6, false, "Ты сбился и запорол заклинание!"},
      {"from memory 9 needs 9", false, 9, 8, false, 8, false, "|sНедостаточно маны!"},
      {"from memory 9 costs 9", false, 9, 9, false, 0, true, ""},
      {"a failed roll from memory costs 4", false, 9, 20, true, 16, false, "Ты сбился и запорол заклинание!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityWorld w;
    w.At(kBall).ManaCost = c.mana;
    w.Mana(c.pp);
    const Integer item = c.book ? w.AddBook(50) : 0;
    const Integer rate = w.p.FailRate(kBall, c.book ? 1 : 0);
    ASSERT_GE(rate, 2);
    ASSERT_LT(rate, 200);
    c.high ? w.RollHigh() : w.RollLow();
    const auto draws = w.g.rng.Draws();
    UseAbility(w.g, kBall, item);
    EXPECT_EQ(w.p.PP(), c.ppAfter);
    EXPECT_EQ(w.calls.size(), c.called ? 1u : 0u);
    if (*c.says) {
      EXPECT_TRUE(w.Says(c.says)) << w.Text();
    }
    // A refusal for mana comes before the roll; a failed roll spends the time.
    const bool rolled = c.called || c.high;
    EXPECT_EQ(w.g.rng.Draws() - draws, rolled ? 2u : 0u);
    EXPECT_EQ(w.Costs(), c.high ? test::CostList({1000}) : std::vector<std::string>{});
    // No reload starts from a book or after a failure.
    EXPECT_EQ(w.g.core.GlobalEvents.UBound(), 0);
  }
}

TEST_F(AbilityUseTest, ABookNeedsLiteracyOfTwoAndAHalfLevelsLessOne) {
  // A level-4 spell: 4 x 2.5 - 1 = 9.
  for (const float literacy : {8.99f, 9.0f}) {
    SCOPED_TRACE(literacy);
    AbilityWorld w;
    w.g.records.SkillTable[kLiteracy].Level = literacy;
    const Integer item = w.AddBook(50);
    w.RollLow();
    UseAbility(w.g, kBall, item);
    const bool reads = literacy >= 9.0f;
    EXPECT_EQ(w.calls.size(), reads ? 1u : 0u);
    EXPECT_EQ(w.Says("Ты не можешь пока прочитать это заклинание."), !reads) << w.Text();
    EXPECT_EQ(w.p.PP(), reads ? 50 - 4 : 50);
  }
}

// ---- Gear ---------------------------------------------------------------------------

TEST(AbilityUseGear, EachTechniqueRefusesWithoutItsGearAndTheCommandIsStillRecorded) {
  enum Gear { None, Shield, Launcher, OneWeapon, TwoWeapons };
  const struct {
    Integer ability;
    Gear gear;
    const char* refusal;  // "" when it is used
  } cases[] = {
      {1, None, "У тебя щита нет!"},
      {1, Shield, ""},
      {2, None, "Нечем стрелять!"},
      {2, Launcher, ""},
      {4, Shield, "Можно применять только с одним оружием и без щита."},
      {4, TwoWeapons, "Можно применять только с одним оружием и без щита."},
      {4, OneWeapon, ""},
      {5, TwoWeapons, "Можно применять только с одним оружием и без щита."},
      {5, None, ""},
      {7, OneWeapon, "Нужно два меча."},
      {7, TwoWeapons, ""},
      {6, None, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ability " + std::to_string(c.ability) + " gear " + std::to_string(c.gear));
    AbilityWorld w;
    w.g.core.DemoMode = 1;
    w.Set(c.ability, "Приём", 0, "ShieldStrike", 0, 0, 0, 0);
    if (c.gear == Shield) w.p.ShieldEV = 3;
    if (c.gear == Launcher) w.p.SetEquip(kEquipLauncher, test::PlainItem(30));
    if (c.gear == OneWeapon || c.gear == TwoWeapons) w.p.SetEquip(kEquipRightHand, test::PlainItem(20));
    if (c.gear == TwoWeapons) w.p.SetEquip(kEquipLeftHand, test::PlainItem(21));
    w.Fresh();
    UseAbility(w.g, c.ability, 0);
    const bool used = *c.refusal == 0;
    EXPECT_EQ(w.calls.size(), used ? 1u : 0u);
    if (!used) {
      EXPECT_TRUE(w.Says(c.refusal)) << w.Text();
    }
    EXPECT_EQ(w.Recorded(), (Bytes{10, static_cast<Byte>(c.ability), 0, 0, 0}));
  }
}

TEST_F(AbilityUseTest, AFailedGearRowStillLetsTheSpellChecksRun) {
  // A spell on a technique's number: both refusals are told, and the roll
  // (which would spend) is never reached.
  Set(4, "Странное", kAbilityKindSpell, "PlayBall", 0, 1, 60, 0);
  p.ShieldEV = 2;
  const auto draws = g.rng.Draws();
  UseAbility(g, 4, 0);
  EXPECT_TRUE(Says("Можно применять только с одним оружием и без щита.")) << Text();
  EXPECT_TRUE(Says("Недостаточно маны!")) << Text();
  EXPECT_EQ(g.rng.Draws(), draws);
  EXPECT_TRUE(calls.empty());
  // With the mana, the roll is made and its failure spends, though the gear failed.
  Mana(60);
  Fresh();
  RollHigh();
  UseAbility(g, 4, 0);
  EXPECT_TRUE(Says("запорол")) << Text();
  EXPECT_EQ(p.PP(), 30);
  EXPECT_TRUE(calls.empty());
}

// ---- What is refused before anything ------------------------------------------------

TEST(AbilityUseRefusals, BadNumbersAndBooksGetTheBugLineAndSpendNothing) {
  const struct {
    const char* name;
    Integer ability;
    int item;  // -2: a stone's slot, -3: a free slot; else the number itself; 1 the book
    bool bug;
  } cases[] = {
      {"ability 0", 0, 0, true},
      {"ability 75", 75, 0, true},
      {"ability -1", -1, 0, true},
      {"a free pack slot", kBall, -3, true},
      {"a slot holding no book", kBall, -2, true},
      {"a slot past the pack", kBall, 601, true},
      {"a negative slot", kBall, -1, true},
      {"a book without the spell", 13, 1, true},
      {"a spell listed after the book's end", kShieldBash, 1, true},
      {"unlearned, from memory: silent", kBall, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityWorld w;
    w.g.core.DemoMode = 1;
    w.Set(13, "Чужое", kAbilityKindSpell, "PlayBall", 0, 1, 1, 0);
    const Integer book = w.AddBook(50);
    const Integer stone = w.p.Pack.AddItem(w.g, test::PlainItem(kStone), kMainPile);
    Integer item = static_cast<Integer>(c.item);
    if (c.item == 1) item = book;
    if (c.item == -2) item = stone;
    if (c.item == -3) item = static_cast<Integer>(stone + 1);
    if (!c.bug) w.At(c.ability).State = 0;
    w.Fresh();
    const auto draws = w.g.rng.Draws();
    UseAbility(w.g, c.ability, item);
    EXPECT_EQ(w.Says("BUG DETECTED"), c.bug) << w.Text();
    if (!c.bug) {
      EXPECT_EQ(w.Text(), "");
    }
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(w.p.PP(), 50);
    EXPECT_EQ(w.g.rng.Draws(), draws);
    EXPECT_EQ(w.Recorded().size(), 5u);  // the command, before everything
    EXPECT_EQ(w.Recorded()[0], 10);
  }
}

TEST_F(AbilityUseTest, AnUnlearnedSpellIsCastFromItsBook) {
  At(kBall).State = 0;
  const Integer book = AddBook(50);
  RollLow();
  UseAbility(g, kBall, book);
  EXPECT_EQ(calls, std::vector<std::string>{"PlayBall 20,15"});
}

TEST_F(AbilityUseTest, AReloadingAbilityIsRefusedAndAnEmptyOneOnlyNamesItself) {
  At(kBall).State = 1;
  UseAbility(g, kBall, 0);
  EXPECT_TRUE(Says("Ты не можешь пока применять эту способность.")) << Text();
  EXPECT_EQ(p.PP(), 50);

  Fresh();
  UseAbility(g, kEmpty, 0);
  EXPECT_EQ(Text(), " Ты использовал Пустое место");
  EXPECT_TRUE(Costs().empty());
  EXPECT_EQ(g.core.GlobalEvents.UBound(), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AbilityUseTest, AMemberNameOnNoListIsTheRedLine) {
  // A name on no list is a fault of the data: the red line.
  At(kUnbuilt).Handler = text::PadRight("Nobody", 12);
  UseAbility(g, kUnbuilt, 0);
  EXPECT_TRUE(Says("BUG DETECTED")) << Text();
}

// The driver's list of members is the ability list of handlers.tsv, and
// whatever registers in AbilityControl is on it.
TEST_F(AbilityUseTest, TheMembersListedAreTheHandlerListsAbilities) {
  std::ifstream in(MORVOLT_FIXTURES "/../../data/handlers.tsv", std::ios::binary);
  std::set<std::string> listed;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("ability\t", 0) == 0) listed.insert(text::Lower(line.substr(8)));
  }
  ASSERT_FALSE(listed.empty());
  std::set<std::string> ours;
  for (std::string_view m : kAbilityMembers) ours.insert(text::Lower(std::string(m)));
  EXPECT_EQ(ours, listed);
  // A real game answers every listed name, and nothing else.
  test::TestGame plain;
  std::set<std::string> registered;
  for (const std::string& n : plain.g().effects.Abilities.Names()) registered.insert(text::Lower(n));
  EXPECT_EQ(registered, listed);
}

// ---- Target modes --------------------------------------------------------------------

TEST_F(AbilityUseTest, ATargetlessAbilityWorksOnTheCastersCellAsIfShiftWereHeld) {
  g.effects.AbilityShift = 0;
  UseAbility(g, kTame, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"Tame 20,15"});
  EXPECT_EQ(g.effects.AbilityShift, 1);
  EXPECT_EQ(g.effects.AN, kTame);
  EXPECT_EQ(g.effects.Pow, 0);
  EXPECT_EQ(g.effects.ItemP, 0);
}

TEST_F(AbilityUseTest, ASpellKnowsItsPowerFromMemoryAndFromTheBook) {
  g.records.SkillTable[kFireSkill].Level = 12.0f;
  const Integer book = AddBook(50);
  finish = false;
  RollLow();
  UseAbility(g, kBall, 0);
  EXPECT_EQ(g.effects.Pow, p.SpellPower(kBall, 0));
  RollLow();
  UseAbility(g, kBall, book);
  EXPECT_EQ(g.effects.Pow, p.SpellPower(kBall, 1));
  EXPECT_EQ(g.effects.ItemP, book);
  EXPECT_NE(p.SpellPower(kBall, 0), p.SpellPower(kBall, 1));
}

TEST_F(AbilityUseTest, ADirectionAbilityAsksForItsDirection) {
  p.ShieldEV = 1;
  g.effects.AbilityShift = 5;
  (void)g.folder.Delete("Messages.log");
  UseAbility(g, kShieldBash, 0);
  EXPECT_EQ(g.core.PendingAction, "AShieldStrike");
  EXPECT_TRUE(Says("В каком направлении?")) << Text();
  EXPECT_FALSE(Logged("В каком направлении?"));
  EXPECT_EQ(g.ui.ActiveWindow, kWindowPrompt);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(g.effects.AbilityShift, 5);  // a confirmed key will set it
}

TEST_F(AbilityUseTest, ACursorAbilityOpensOnTheFirstCreatureOrTheLastTarget) {
  p.GetEffect(EffectId::EffBlinded, 5);  // a sight radius of 2
  Put(1, 22, 15, test::kFoe);
  Put(2, 20, 13, test::kFoe);
  RollLow();
  UseAbility(g, kAimed, 0);
  EXPECT_EQ(g.core.PendingAction, "ZCrazyRay");
  EXPECT_EQ(g.ui.ActiveWindow, kWindowPrompt);
  EXPECT_EQ(g.core.Cyc, 1);
  ASSERT_EQ(g.points.PointList.UBound(), 2);
  EXPECT_EQ((Point{g.core.CursorX, g.core.CursorY}), g.points.PointList[1]);
  EXPECT_TRUE(calls.empty());

  // The last target, still in sight, wins over the first of the list.
  const bool firstIsTwo = g.points.PointList[1] == Point{20, 13};
  g.core.TargetMonster = firstIsTwo ? 1 : 2;
  RollLow();
  UseAbility(g, kAimed, 0);
  const Point want = firstIsTwo ? Point{22, 15} : Point{20, 13};
  EXPECT_EQ((Point{g.core.CursorX, g.core.CursorY}), want);
}

// The window calls an opening makes, seen from the rules' side.
struct WatchedWindow : WindowLink {
  std::vector<std::string>& seen;
  explicit WatchedWindow(std::vector<std::string>& s) : seen(s) {}
  void DrawView(Integer, Integer) override {}
  void UpdateStatusBar() override {}
  void ShowInventory() override { seen.push_back("show"); }
  void SetInventoryTitle(const std::string& t) override { seen.push_back("title " + t); }
  void InventoryViewPile(Integer start) override { seen.push_back("list " + std::to_string(start)); }
};

TEST_F(AbilityUseTest, AnItemAbilityOpensThePackToChooseFrom) {
  std::vector<std::string> seen;
  g.window = std::make_unique<WatchedWindow>(seen);
  p.Pack.AddItem(g, test::PlainItem(kStone), kMainPile);
  g.core.SavedInvMask = 96;
  g.piles.InvMask = 5;
  g.core.InvMode = 10;
  g.core.InvSelectMode = 2;
  g.core.SelectedRow = 7;
  RollLow();
  UseAbility(g, kItemSpell, 0);
  const CoreState& c = g.core;
  EXPECT_EQ(c.PendingAction, "1Recharge");
  EXPECT_EQ(c.InvMode, kInvPack);
  EXPECT_EQ(g.piles.InvMask, 96);
  EXPECT_EQ(c.InvSelectMode, 0);
  EXPECT_EQ(c.ViewedPile, &p.Pack);
  EXPECT_EQ(c.SelectedRow, 1);
  EXPECT_EQ(c.InvPileStart, p.Pack.FIP);
  EXPECT_EQ(seen, (std::vector<std::string>{"title Выбери предмет", "show", "list " + std::to_string(p.Pack.FIP)}));
  EXPECT_TRUE(calls.empty());
}

// ---- The end of a use ---------------------------------------------------------------------

TEST(AbilityUseFinish, ABookWearsByThreeOrFourTimesTheLevelAndTurnsToDustBelowOne) {
  const struct {
    const char* name;
    Integer charges;
    bool worm;
    Integer left;  // 0: dust
  } cases[] = {
      {"10 - 9 with the talent", 10, true, 1},
      {"10 - 12 without", 10, false, 0},
      {"12 - 12 without", 12, false, 0},
      {"13 - 12 without", 13, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityWorld w;
    w.g.records.TalentTable[kBookWorm2].Learned = c.worm ? 1 : 0;
    const Integer stone = w.p.Pack.AddItem(w.g, test::PlainItem(kStone), kMainPile);
    const Integer book = w.AddBook(c.charges);  // level 3
    w.RollLow();
    UseAbility(w.g, kWard, book);
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(w.Says("Книга обращается в пыль!"), c.left == 0) << w.Text();
    if (c.left > 0) {
      EXPECT_EQ(w.p.Pack.Slot(book).Charges, c.left);
    } else {
      EXPECT_EQ(w.p.Pack.Slot(book).Kind, 0);
    }
    EXPECT_EQ(w.p.Pack.FIP, stone);
    EXPECT_EQ(w.p.PP(), 50 - 2);  // 5 / 2 to even
    EXPECT_EQ(w.g.core.GlobalEvents.UBound(), 0);  // no reload from a book
    EXPECT_EQ(w.At(kWard).State, 2);
  }
}

TEST_F(AbilityUseTest, ABookTheMemberUsedUpIsNotWornAgain) {
  // The member takes the book out of the pack (it used it up): the end
  // finds its slot free, or holding another item, and leaves the pack be.
  for (const bool refill : {false, true}) {
    SCOPED_TRACE(refill);
    AbilityWorld w;
    const Integer book = w.AddBook(5);
    const Integer stone = w.p.Pack.AddItem(w.g, test::PlainItem(kStone), kMainPile);
    w.during = [&w, book, refill] {
      w.p.Pack.Remove(w.g, book, -1);
      if (refill) w.p.Pack.AddItem(w.g, test::PlainItem(kStone + 1), kMainPile);
    };
    w.RollLow();
    UseAbility(w.g, kWard, book);
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_FALSE(w.Says("Книга обращается в пыль!")) << w.Text();
    EXPECT_EQ(w.p.Pack.FIP, stone);
    EXPECT_EQ(w.p.Pack.CalcItems(stone), refill ? 2 : 1);
  }
}

TEST(AbilityUseFinish, PracticeGoesToTheSchoolFromMemoryAndToLiteracyFromABook) {
  const struct {
    const char* name;
    bool book;
    Integer cast;
    Integer school, literacy;  // practice after
  } cases[] = {
      {"from memory", false, 10, 10, 0},
      {"from a book, half", true, 11, 0, 5},
      {"Cast 0 trains nothing", false, 0, 0, 0},
      {"a negative Cast trains nothing", false, -4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityWorld w;
    w.castWrites = c.cast;
    const Integer item = c.book ? w.AddBook(50) : 0;
    w.RollLow();
    UseAbility(w.g, kBall, item);
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(w.g.records.SkillTable[kFireSkill].Practice, c.school);
    EXPECT_EQ(w.g.records.SkillTable[kLiteracy].Practice, c.literacy);
  }
}

TEST_F(AbilityUseTest, AReloadStartsFromMemoryAndEndsThroughTheClock) {
  p.ShieldEV = 1;
  RollLow();
  UseAbility(g, kWard, 0);
  UseAbility(g, kTame, 0);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(At(kWard).State, 1);
  EXPECT_EQ(At(kTame).State, 1);
  const EventQueue& q = g.core.GlobalEvents;
  ASSERT_EQ(q.UBound(), 2);
  EXPECT_EQ(text::TrimRight(q[1].Name), "ReloadAbil");
  EXPECT_EQ((std::vector<Long>{q[1].Time, q[1].Owner, q[1].Arg1, q[1].Arg2, q[1].Arg3}),
            (std::vector<Long>{5, kWard, 0, 0, 0}));
  EXPECT_EQ(q[2].Owner, kTame);
  UseAbility(g, kTame, 0);
  EXPECT_TRUE(Says("Ты не можешь пока применять эту способность.")) << Text();
  EXPECT_EQ(calls.size(), 2u);
  // Both fall due in the same chunk of ticks: both abilities are ready again.
  PassTime(g, 1000);
  EXPECT_EQ(At(kWard).State, 2);
  EXPECT_EQ(At(kTame).State, 2);
  EXPECT_EQ(q.UBound(), 0);
  UseAbility(g, kTame, 0);
  EXPECT_EQ(calls.size(), 3u);
}

// ---- The digit keys -------------------------------------------------------------------------

TEST_F(AbilityUseTest, ADigitBindsAKnownAbilityAndIsRecorded) {
  g.core.DemoMode = 1;
  EXPECT_TRUE(BindHotkey(g, 3, kTame));
  EXPECT_EQ(g.core.Hotkeys[3], kTame);
  EXPECT_EQ(At(kTame).Hotkey, '3');
  // Another ability takes the digit: the old one loses its mark.
  EXPECT_TRUE(BindHotkey(g, 3, kWard));
  EXPECT_EQ(At(kTame).Hotkey, 0);
  EXPECT_EQ(At(kWard).Hotkey, '3');
  // The ability moves to another digit: the old digit still calls it.
  EXPECT_TRUE(BindHotkey(g, 0, kWard));
  EXPECT_EQ(g.core.Hotkeys[3], kWard);
  EXPECT_EQ(g.core.Hotkeys[0], kWard);
  EXPECT_EQ(At(kWard).Hotkey, '0');
  EXPECT_EQ(Recorded(), (Bytes{28, 3, kTame, 0, 28, 3, kWard, 0, 28, 0, kWard, 0}));

  // Refused: nothing changes, nothing is recorded.
  At(kBall).State = 0;
  const auto keys = g.core.Hotkeys;
  EXPECT_FALSE(BindHotkey(g, 5, kBall));  // not known: a book's page must not bind it
  EXPECT_FALSE(BindHotkey(g, 10, kTame));
  EXPECT_FALSE(BindHotkey(g, 5, 0));
  EXPECT_FALSE(BindHotkey(g, 5, 75));
  EXPECT_EQ(g.core.Hotkeys, keys);
  EXPECT_EQ(Recorded().size(), 12u);
}

TEST_F(AbilityUseTest, ABoundDigitUsesItsAbilityAndAFreeOneDoesNothing) {
  g.ui.GameRunning = -1;
  g.core.Hotkeys[4] = kTame;
  for (const Integer key : {Integer{'4'}, Integer{'5'}}) {
    Integer k = key, shift = 0;
    Field_KeyDown(g, k, shift);
  }
  EXPECT_EQ(calls, std::vector<std::string>{"Tame 20,15"});
  EXPECT_FALSE(Says("следующей версии")) << Text();
}

}  // namespace
}  // namespace mv
