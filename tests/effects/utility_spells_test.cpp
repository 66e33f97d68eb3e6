// The caster's own tricks: the jump and its mishap, the weapon's brands and
// their end, the roots' record, and the sight of an item's blessing through
// the inventory's choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/pile.h"
#include "content/records.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "support/furnished_level.h"
#include "ui/inventory_screen.h"
#include "ui/prompt.h"
#include "world/ability_use.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr Integer kBlink = 20, kRoots = 22, kSight = 31, kFlame = 36, kHoly = 71;
constexpr Integer kSword = 40;
constexpr int kEnter = 13, kDown = 40, kV = 86;
constexpr Integer kFullMana = 100;

struct SpellWorld : test::MapWorld {
  std::vector<std::vector<Integer>> roots;  // what a stand-in "Ent" was handed
  SpellWorld() {
    g.ui.GameRunning = -1;
    g.core.ClearMsgPending = 0;
    p.Pack.SetCapacity(kPackCapacity);
    p.PPMax(kFullMana);
    p.PP(static_cast<Integer>(kFullMana - p.PP()));
    for (const auto& [n, mana] : {std::pair{kBlink, 6}, {kRoots, 7}, {kSight, 5}, {kFlame, 10}, {kHoly, 15}}) {
      Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
      a.Kind = kAbilityKindSpell;
      a.ManaCost = static_cast<Integer>(mana);
      a.Level = 1;
      a.State = 2;
    }
    ItemKind& sword = g.items.ItemKindTable[kSword];
    sword.ItemClass = kClassWeapon;
    sword.Name1 = sword.Name2 = sword.Name5 = "меч";
    sword.Identified = 1;
    sword.Slot = kEquipRightHand;
    Fresh();
  }
  // What the driver does before it calls the member.
  void Cast(const char* member, Integer an, Integer pow, Integer x, Integer y) {
    g.effects.AN = an;
    g.effects.Pow = pow;
    g.effects.ItemP = 0;
    g.effects.Cast = 0;
    g.effects.Abilities.Call(member, x, y);
  }
  void CastHere(const char* member, Integer an, Integer pow) { Cast(member, an, pow, p.X, p.Y); }
  Integer Spent() const { return static_cast<Integer>(kFullMana - g.player.PP()); }
  void Press(const char* binding) {
    Integer k = g.settings.KeyBinding(binding), s = 0;
    direceiver_KeyDown(g, k, s);
  }
  void Script(std::initializer_list<Single> v) { g.rng.Script(v); }
  void Script(int n, Single v) {
    for (int i = 0; i < n; ++i) g.rng.Script({v});
  }
  ItemRecord Sword(Byte prefix, Byte suffix, Byte blessing = kUncursed) {
    ItemRecord it = test::PlainItem(kSword);
    it.Prefix = prefix;
    it.Suffix = suffix;
    it.Blessing = blessing;
    it.Known = 31;
    return it;
  }
  const TimedEvent* Global(const char* name) {
    const Integer k = FindEvent(g, name, 0, 1, kGlobalQueue, kAnyEventArg);
    return k == 0 ? nullptr : &g.core.GlobalEvents[k];
  }
  // The ticks of the last chunk the clock ran.
  Long Chunk() const { return std::stol(g.ui.Label1->Caption()); }
  Long ConfusionTime() {
    const Integer k = FindEvent(g, "PutEffect", -1, 1, kGlobalQueue, 23);
    return k == 0 ? Long{-1} : g.core.GlobalEvents[k].Time;
  }
};

struct UtilitySpells : ::testing::Test, SpellWorld {};

// ---- The jump ----------------------------------------------------------------

// A weak jump lands within 6 of the caster; a strong one asks first, spends
// nothing until the direction comes, and then lands within 3 of the cell
// five on.  The teleport's first two draws pick the square's cell, so 0 and
// 0.999 give its two far corners.
TEST(UtilityBlink, TheJumpLandsInItsSquareAfterOneOrTwoSteps) {
  struct Case {
    const char* name;
    Integer pow;
    const char* key;  // the direction answered, or nullptr: no question
    Single draw;
    Point landing;
  };
  const Case cases[] = {
      {"76 jumps at once, low corner", 76, nullptr, 0.0f, {14, 9}},
      {"76 jumps at once, high corner", 76, nullptr, 0.999f, {26, 21}},
      {"77 asks, then right", 77, "R", 0.0f, {22, 12}},
      {"77 asks, then right, high corner", 77, "R", 0.999f, {28, 18}},
      {"77 asks, then up-left", 77, "UL", 0.0f, {12, 7}},
      {"77 asks, then up", 77, "U", 0.999f, {23, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld s;
    // The luck draw after the jump is 0.5: below the power kept for the
    // second step, no mishap.
    if (c.key == nullptr) {
      s.Script({c.draw, c.draw});
      s.Script(10, 0.5f);
    }
    s.CastHere("Blink", kBlink, c.pow);
    if (c.key != nullptr) {
      EXPECT_EQ(s.g.core.PendingAction, "ABlink");
      EXPECT_TRUE(s.Says("В каком направлении?"));
      EXPECT_FALSE(s.Logged("В каком направлении?"));
      EXPECT_EQ(s.g.ui.ActiveWindow, kWindowPrompt);
      EXPECT_EQ(s.Spent(), 0);
      EXPECT_EQ((Point{s.p.X, s.p.Y}), (Point{20, 15}));
      s.Script({c.draw, c.draw});
      s.Script(10, 0.5f);
      s.Press(c.key);
    } else {
      EXPECT_EQ(s.g.ui.ActiveWindow, kWindowMap);
    }
    EXPECT_EQ((Point{s.p.X, s.p.Y}), c.landing);
    EXPECT_EQ(s.Spent(), 6);  // once, by the ability the question kept
    EXPECT_FALSE(s.Says("Путешествие сквозь пространство")) << "the power the question kept";
    EXPECT_TRUE(s.Costs().empty()) << "a jump takes no time";
  }
}

// Cast from a book, the question keeps the book too: the second step pays
// the book's half and wears the book.
TEST_F(UtilitySpells, AJumpFromABookWearsTheBookOnItsSecondStep) {
  constexpr Integer kBook = 264;
  ItemKind& book = g.items.ItemKindTable[kBook];
  book.ItemClass = kClassBook;
  book.UseHandler = "Spells      ";
  book.Res = {0, kBlink};
  ItemRecord b = test::PlainItem(kBook);
  b.Charges = 100;
  const Integer slot = p.Pack.AddItem(g, b, kMainPile);
  g.effects.AN = kBlink;
  g.effects.Pow = 80;
  g.effects.ItemP = slot;
  Integer x = p.X, y = p.Y;
  g.effects.Abilities.Call("Blink", x, y);
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 100);
  Press("R");
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 100 - 4);  // level 1, four charges a level
  EXPECT_EQ(Spent(), 3);
}

// Five cells on from beside the edge is off the map: the jump aims at the
// nearest cell on it instead of a packed number naming somewhere else.
TEST(UtilityBlink, NearTheEdgeTheJumpStaysNearTheEdge) {
  struct Case {
    Point from;
    const char* key;
    Point aim;
  };
  const Case cases[] = {
      {{2, 15}, "L", {0, 15}},
      {{1, 1}, "UL", {0, 0}},
      {{38, 28}, "DR", {40, 30}},
      {{20, 29}, "D", {20, 30}},
  };
  for (const Case& c : cases) {
    for (Long seed : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(c.from.X) + "," + std::to_string(c.from.Y) + " seed " + std::to_string(seed));
      SpellWorld s;
      s.p.Place(c.from.X, c.from.Y);
      s.g.rng.Seed(seed);
      s.CastHere("Blink", kBlink, 90);
      s.Press(c.key);
      EXPECT_LE(std::abs(s.p.X - c.aim.X), 3);
      EXPECT_LE(std::abs(s.p.Y - c.aim.Y), 3);
      EXPECT_NE((Point{s.p.X, s.p.Y}), c.from) << "the jump was made";
    }
  }
}

// The mishap comes when P / 100 is below the luck draw after the jump: at
// 99 a draw above 0.99 confuses for Max(5 x 5d10 - P + 60, 40) with
// strength 65; from 100 on never.  The length is checked against a twin
// confused directly with the same draws.
TEST(UtilityBlink, TheMishapConfusesBelowAHundredOnly) {
  // The jump's own draws before the mishap's: at power 100 it draws and
  // never comes true.
  auto drawsBeforeMishap = [] {
    SpellWorld s;
    const auto before = s.g.rng.Draws();
    s.Cast("Blink", kBlink, 100, 21, 15);
    return static_cast<int>(s.g.rng.Draws() - before) - 1;
  };
  const int jump = drawsBeforeMishap();
  ASSERT_GE(jump, 2);

  struct Case {
    const char* name;
    Integer pow;
    Single luck, dice;
    Integer length;  // 0: no mishap
  };
  const Case cases[] = {
      {"99, a high draw, high dice", 99, 0.995f, 0.999f, 211},
      {"99, a high draw, low dice: at least 40", 99, 0.995f, 0.0f, 40},
      {"99, a draw under 0.99", 99, 0.985f, 0.999f, 0},
      {"100, the highest draw", 100, 0.99999f, 0.999f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld s;
    s.Script(jump, 0.0f);
    s.Script({c.luck});
    s.Script(5, c.dice);
    s.Script(10, 0.3f);
    s.Cast("Blink", kBlink, c.pow, 21, 15);
    const bool mishap = c.length > 0;
    EXPECT_EQ(s.Says("Путешествие сквозь пространство имеет свои недостатки..."), mishap) << s.Text();
    if (!mishap) {
      EXPECT_EQ(s.p.GetEffect(23), 0);
      continue;
    }
    SpellWorld twin;
    twin.Script(10, 0.3f);
    twin.p.Effect(23, c.length, 65, 0);
    ASSERT_GT(twin.ConfusionTime(), 0);
    EXPECT_EQ(s.ConfusionTime(), twin.ConfusionTime());
  }
}

// ---- The brands ----------------------------------------------------------------

// Each brand's affix and length at the power where the flame grows hotter;
// the length is 5 x RollDice(P \ n + 1, sides) + base with every die a 1.
TEST_F(UtilitySpells, EachBrandSetsItsAffixAndArmsItsEnd) {
  struct Case {
    Integer an, pow;
    const char* says;
    Byte prefix, suffix, blessing;
    Long length;
    Integer mana;
  };
  const Case cases[] = {
      {kFlame, 70, "Твоё оружие загорается ярким пламенем!", 40, 7, kUncursed, 5 * 7 + 60, 10},
      {kFlame, 71, "Твоё оружие загорается ярким пламенем!", 41, 7, kUncursed, 5 * 7 + 60, 10},
      {kHoly, 70, "Твоё оружие засияло.", 3, 54, kBlessed, 5 * 8 + 140, 15},
      {kHoly, 71, "Твоё оружие засияло.", 3, 54, kBlessed, 5 * 8 + 140, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.an) + " at " + std::to_string(c.pow));
    SpellWorld s;
    s.p.SetEquip(kEquipRightHand, s.Sword(3, 7));
    s.Script(12, 0.0f);
    s.CastHere("Brand", c.an, c.pow);
    const ItemRecord w = s.p.GetEquip(kEquipRightHand);
    EXPECT_EQ(w.Prefix, c.prefix);
    EXPECT_EQ(w.Suffix, c.suffix);
    EXPECT_EQ(w.Blessing, c.blessing);
    EXPECT_TRUE(s.Says(c.says));
    const TimedEvent* e = s.Global("RemBrand");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Time, c.length - s.Chunk()) << "armed with the length, then one chunk of the spell's time";
    EXPECT_EQ(e->Arg1, 3);
    EXPECT_EQ(e->Arg2, 7);
    EXPECT_EQ(e->Arg3, 0);
    EXPECT_EQ(s.Spent(), c.mana);
    EXPECT_EQ(s.Costs(), test::CostList({1080}));

    // The end gives both affixes back; the holy brand's blessing stays.
    FireEvents(s.g, static_cast<Integer>(c.length));
    const ItemRecord after = s.p.GetEquip(kEquipRightHand);
    EXPECT_EQ(after.Prefix, 3);
    EXPECT_EQ(after.Suffix, 7);
    EXPECT_EQ(after.Blessing, c.blessing);
    EXPECT_TRUE(s.Says("Твоё оружие вернулось в нормальное состояние."));
    EXPECT_EQ(s.Global("RemBrand"), nullptr);
  }
}

// No weapon, a brand already running (on another weapon since), or a number
// that is no brand: nothing is spent, changed or armed.
TEST_F(UtilitySpells, ABrandIsRefusedWithoutAWeaponWhileOneRunsOrForAnotherNumber) {
  struct Case {
    const char* name;
    bool weapon, running;
    Integer an;
    const char* says;
  };
  const Case cases[] = {
      {"no weapon", false, false, kFlame, "Для начала вооружись хотя бы табуреткой."},
      {"a brand runs", true, true, kHoly, "Ты не можешь зачаровывать оружие до бесконечности."},
      {"not a brand", true, false, kRoots, "Brand: нет заклинания 22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld s;
    if (c.weapon) s.p.SetEquip(kEquipRightHand, s.Sword(3, 7));
    if (c.running) AddEvent(s.g, "RemBrand", 500, 0, 9, 9, 0, kGlobalQueue);
    const int events = s.g.core.GlobalEvents.UBound();
    const auto draws = s.g.rng.Draws();
    s.CastHere("Brand", c.an, 80);
    EXPECT_TRUE(s.Says(c.says)) << s.Text();
    EXPECT_EQ(s.Spent(), 0);
    EXPECT_TRUE(s.Costs().empty());
    EXPECT_EQ(s.g.core.GlobalEvents.UBound(), events);
    EXPECT_EQ(s.g.rng.Draws(), draws);
    if (c.weapon) {
      EXPECT_EQ(s.p.GetEquip(kEquipRightHand).Prefix, 3);
      EXPECT_EQ(s.p.GetEquip(kEquipRightHand).Suffix, 7);
    }
  }
}

// Taken off through the equipment view, the branded weapon goes to the pack
// with its own affixes and the brand's end is gone; a hand emptied some
// other way before the end gets nothing written.
TEST_F(UtilitySpells, AWeaponOffTheHandEndsItsBrand) {
  p.SetEquip(kEquipRightHand, Sword(3, 7));
  CastHere("Brand", kFlame, 90);
  ASSERT_EQ(p.GetEquip(kEquipRightHand).Prefix, 41);
  InvOpening o;
  o.Prompt = "Экипировка";
  o.Mode = kInvEquipment;
  o.Action = "None";
  OpenInventory(g, o);
  for (int i = 1; i < kEquipRightHand; ++i) InvscreenKeyDown(g, kDown, 0);
  InvscreenKeyDown(g, kEnter, 0);
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Kind, 0);
  ASSERT_GE(p.Pack.FIP, 1);
  const ItemRecord packed = p.Pack.Slot(p.Pack.FIP);
  EXPECT_EQ(packed.Kind, kSword);
  EXPECT_EQ(packed.Prefix, 3);
  EXPECT_EQ(packed.Suffix, 7);
  EXPECT_EQ(Global("RemBrand"), nullptr);

  SpellWorld s;
  s.p.SetEquip(kEquipRightHand, s.Sword(3, 7));
  s.CastHere("Brand", kHoly, 90);
  s.p.SetEquip(kEquipRightHand, ItemRecord{});
  s.Fresh();
  FireEvents(s.g, 30000);
  EXPECT_EQ(s.p.GetEquip(kEquipRightHand).Kind, 0);
  EXPECT_FALSE(s.Says("Твоё оружие вернулось"));
  EXPECT_EQ(s.Global("RemBrand"), nullptr);
}

// ---- The roots -----------------------------------------------------------------

// Pulses RollDice(P \ 9 + 2, 4) - 1 with every die a 1; strength P \ 9 + 29
// and argument P \ 4 + 17 packed in the last number.
TEST_F(UtilitySpells, TheRootsArmTheirRecordOnTheChosenCell) {
  struct Case {
    Integer pow;
    Integer pulses, packed;
  };
  for (const Case c : {Case{0, 1, 2917}, Case{40, 5, 3327}, Case{100, 12, 4042}}) {
    SCOPED_TRACE(c.pow);
    SpellWorld s;
    s.g.effects.Events.Register("Ent", [&s](Integer a, Integer b, Integer c, Integer d) {
      s.roots.push_back({a, b, c, d});
    });
    s.Script(20, 0.0f);
    s.Cast("Entang", kRoots, c.pow, 24, 13);
    // The record is due at once: the spell's own time fires it, here
    // into a stand-in that only notes what it was handed.
    ASSERT_EQ(s.roots.size(), 1u);
    EXPECT_EQ(s.roots[0], (std::vector<Integer>{c.pulses, 2, 2413, c.packed}));
    ASSERT_EQ(s.g.core.LevelEvents.UBound(), 1);
    EXPECT_TRUE(s.Says("Ты призвал массу шевелящихся толстых корней.")) << s.Text();
    EXPECT_EQ(s.Spent(), 7);
    EXPECT_EQ(s.Costs(), test::CostList({1200}));
  }
}

// ---- The sight of a curse ------------------------------------------------------

// The choice through the inventory: row 1 of the pack, or the right hand in
// the equipment view; the member learns the blessing and writes it back
// where the item was chosen.
struct SightCase {
  const char* name;
  bool equipment;
  Byte blessing;
  Byte known;
  const char* says;  // nullptr: nothing said of the blessing
};

void Choose(SpellWorld& s, bool equipment) {
  s.g.effects.AN = kSight;
  s.g.effects.Pow = 10;
  s.g.effects.ItemP = 0;
  InvOpening o;
  o.Prompt = "Выбери предмет";
  o.Action = "1DetCurse";
  OpenInventory(s.g, o);
  if (equipment) {
    InvscreenKeyDown(s.g, kV, 0);
    for (int i = 1; i < kEquipRightHand; ++i) InvscreenKeyDown(s.g, kDown, 0);
  }
  InvscreenKeyDown(s.g, kEnter, 0);
}

TEST(UtilityDetCurse, TheChosenItemsBlessingIsLearnedWhereItWasChosen) {
  const SightCase cases[] = {
      {"cursed, in the pack", false, kCursed, 15, "|rНа этом предмете лежит проклятие"},
      {"uncursed, in the pack", false, kUncursed, 15, "Этот предмет не проклят"},
      {"blessed, in the pack", false, kBlessed, 15, "|gНа этом предмете лежит благословение"},
      {"a mass-use mark, in the pack", false, 3, 15, nullptr},
      {"cursed, in the right hand", true, kCursed, 15, "|rНа этом предмете лежит проклятие"},
      {"blessed, in the right hand", true, kBlessed, 7, "|gНа этом предмете лежит благословение"},
      {"already known", false, kCursed, 31, "Ничего не происходит"},
      {"already known, in the right hand", true, kBlessed, 16, "Ничего не происходит"},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld s;
    ItemRecord it = s.Sword(0, 0, c.blessing);
    it.Known = c.known;
    // The sword heads the pack, or the pack holds only a stone.
    Integer slot = 0;
    if (c.equipment)
      s.p.SetEquip(kEquipRightHand, it);
    else
      slot = s.p.Pack.AddItem(s.g, it, kMainPile);
    s.p.Pack.AddItem(s.g, test::PlainItem(7), kMainPile);
    Choose(s, c.equipment);
    const ItemRecord after = c.equipment ? s.p.GetEquip(kEquipRightHand) : s.p.Pack.Slot(slot);
    EXPECT_EQ(after.Kind, kSword);
    EXPECT_EQ(after.Known, c.known | kKnowBlessing);
    EXPECT_EQ(after.Blessing, c.blessing);
    for (const char* line : {"На этом предмете лежит проклятие", "Этот предмет не проклят",
                             "На этом предмете лежит благословение", "Ничего не происходит"}) {
      const bool want = c.says != nullptr && test::MapWorld::Plain(c.says) == line;
      EXPECT_EQ(s.Says(line), want) << line;
    }
    EXPECT_EQ(s.Spent(), 5);
    EXPECT_EQ(s.Costs(), test::CostList({1200}));
  }
}

// ---- Through the driver ---------------------------------------------------------

// Each member from UseAbility by its target mode: the jump at once on the
// caster's cell, the roots on the cell the cursor confirms, the sight on the
// item the pack's choice gives.
TEST_F(UtilitySpells, TheDriverReachesEachMemberByItsTargetMode) {
  auto set = [this](Integer n, const char* handler, Byte mode) {
    Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
    a.Handler = text::PadRight(handler, 12);
    a.TargetMode = mode;
  };
  set(kBlink, "Blink", 0);
  set(kRoots, "Entang", 2);
  set(kSight, "DetCurse", 3);

  Script({0.0f, 0.0f});  // the spell roll passes
  UseAbility(g, kBlink, 0);
  EXPECT_NE((Point{p.X, p.Y}), (Point{20, 15}));
  EXPECT_EQ(Spent(), 6);
  const Point at{p.X, p.Y};
  p.Effect(23, 0, 0, 0);  // a weak caster's mishap may have confused him

  Script({0.0f, 0.0f});
  UseAbility(g, kRoots, 0);
  EXPECT_EQ(g.core.PendingAction, "ZEntang") << Text();
  Integer enter = kEnter, shift = 0;
  direceiver_KeyDown(g, enter, shift);
  ASSERT_EQ(g.core.LevelEvents.UBound(), 1);
  EXPECT_EQ(g.core.LevelEvents[1].Arg2, at.X * 100 + at.Y);
  EXPECT_EQ(Spent(), 6 + 7);

  ItemRecord it = Sword(0, 0, kCursed);
  it.Known = 15;
  const Integer slot = p.Pack.AddItem(g, it, kMainPile);
  Script({0.0f, 0.0f});
  UseAbility(g, kSight, 0);
  EXPECT_EQ(g.core.PendingAction, "1DetCurse");
  InvscreenKeyDown(g, kEnter, 0);
  EXPECT_EQ(p.Pack.Slot(slot).Known, 15 | kKnowBlessing);
  EXPECT_TRUE(Says("На этом предмете лежит проклятие"));
  EXPECT_EQ(Spent(), 6 + 7 + 5);
}

}  // namespace
}  // namespace mv
