// The chooser scrolls and the priest's reading: how many items one scroll
// treats, what each does to the chosen item and where it writes it back,
// the mass uses, hardening's ratio and the carried weight, and the fee.
#include <gtest/gtest.h>

#include "core/formulas.h"
#include "effects/scroll_world.h"

namespace mv {
namespace {

constexpr Integer kIdentify = 49;  // "sID"
constexpr Integer kDetect = 50;    // "sDC"
constexpr Integer kRemove = 51;    // "sRC"
constexpr Integer kHardening = 52; // "sHarden"
constexpr Integer kRing = 20, kAmulet = 21, kPotionKind = 30, kSword = 5, kHelm = 8;

struct Choosers : ::testing::Test, test::ScrollWorld {
  Choosers() {
    Kind(kIdentify, kClassScroll, "свиток", 1, "sID");
    Kind(kDetect, kClassScroll, "свиток", 1, "sDC");
    Kind(kRemove, kClassScroll, "свиток", 1, "sRC");
    Kind(kHardening, kClassScroll, "свиток", 1, "sHarden");
    Kind(kRing, kClassJewel, "кольцо");
    Kind(kAmulet, kClassJewel, "амулет");
    Kind(kPotionKind, kClassPotion, "зелье");
    Kind(kSword, kClassWeapon, "меч", 40);
    Kind(kHelm, kClassArmour, "шлем", 10);
  }
  // The scroll read: the read verb leaves it in OtherItem and UsesLeft unset.
  void Scroll(Integer kind, Byte blessing) {
    g.items.OtherItem = Item(kind, blessing);
    g.core.UsesLeft = -1;
  }
};

// Uses by blessing and reading level, with identify's extra draw below
// level 2: 1 + the fixed number of items, then the reading's time.
TEST_F(Choosers, OneScrollTreatsItemsByBlessingAndReadingLevel) {
  const struct {
    Integer scroll;
    const char* member;
    Byte blessing;
    Single level;
    Single extraDraw;  // identify below level 2 only; -1 none scripted
    int items;
  } cases[] = {
      {kIdentify, "sID", kCursed, 5.0f, -1, 1},
      {kIdentify, "sID", kCursed, 0.0f, 0.999f, 1},  // Int(1 x r) stays 0
      {kIdentify, "sID", kUncursed, 0.0f, 0.79f, 3},
      {kIdentify, "sID", kUncursed, 0.0f, 0.8f, 4},  // Int(1.25 x 0.8) = 1
      {kIdentify, "sID", kBlessed, 0.0f, 0.6f, 3},
      {kIdentify, "sID", kBlessed, 1.9f, 0.7f, 4},   // Int(1.5 x 0.7) = 1
      {kIdentify, "sID", kUncursed, 2.9f, -1, 3},    // Int(2.9 / 3) + 2, no draw
      {kIdentify, "sID", kUncursed, 6.0f, -1, 5},
      {kIdentify, "sID", kBlessed, 5.5f, -1, 5},     // Int(6 x 0.45) + 2
      {kDetect, "sDC", kCursed, 9.0f, -1, 1},
      {kDetect, "sDC", kUncursed, 3.6f, -1, 4},      // Int(1.008) + 2
      {kDetect, "sDC", kBlessed, 5.0f, -1, 6},       // 1 + Int(6 x 0.35) + 3
      {kRemove, "sRC", kUncursed, 3.5f, -1, 3},
      {kRemove, "sRC", kBlessed, 5.0f, -1, 5},       // Int(6 x 0.34) + 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " b" + std::to_string(c.blessing) + " L" + std::to_string(c.level));
    ScrollWorld t;
    t.Kind(kIdentify, kClassScroll, "свиток", 1, "sID");
    t.Kind(kDetect, kClassScroll, "свиток", 1, "sDC");
    t.Kind(kRemove, kClassScroll, "свиток", 1, "sRC");
    t.Kind(kRing, kClassJewel, "кольцо");
    t.ReadingLevel(c.level);
    t.g.items.OtherItem = Item(c.scroll, c.blessing);
    t.g.core.UsesLeft = -1;
    if (c.extraDraw >= 0) t.g.rng.Script({c.extraDraw});
    int n = 0;
    for (n = 1; n <= 20; ++n) {
      t.Choose(t.Stow(Item(kRing, static_cast<Byte>(n % 2))));
      t.Call(c.member);
      if (!t.Costs().empty()) break;
    }
    EXPECT_EQ(n, c.items);
    EXPECT_EQ(t.Costs(), test::CostList({1080 - 40 * static_cast<int>(c.level)}));
    EXPECT_TRUE(t.g.rng.ScriptEmpty());
  }
}

// While uses are left the chooser opens again as it was (the same mode and
// filter, listed from where it started) under the scroll's own name.
TEST_F(Choosers, AUseLeftReopensTheChooserAsItWas) {
  ReadingLevel(5.0f);
  Scroll(kDetect, kUncursed);
  const Integer first = Stow(Item(kSword));
  Choose(Stow(Item(kRing)));
  g.core.InvPileStart = first;
  g.piles.InvMask = 6;
  g.core.PendingAction = "Read";
  Call("sDC");
  EXPECT_EQ(window->calls, (std::vector<std::string>{"title Выбери предмет", "show", "view " + std::to_string(first)}));
  EXPECT_EQ(g.core.PendingAction, "sDC");
  EXPECT_EQ(g.core.InvMode, kInvPack);
  EXPECT_EQ(g.piles.InvMask, 6);
  EXPECT_EQ(g.core.UsesLeft, 2);  // Int(5 x 0.28) + 2 = 3, one spent
  EXPECT_TRUE(Costs().empty());
}

// Identify learns bits 15 (31 when blessed) and marks kind 49 whatever
// scroll was read; an item with nothing new gives its use back, even on
// the last use.
TEST_F(Choosers, IdentifyLearnsTheTruthAndAKnownItemSpendsNoUse) {
  Kind(60, kClassScroll, "свиток", 1, "sID");
  Scroll(60, kCursed);
  const Integer known = Stow(Item(kRing, kUncursed, 1, 31));
  Choose(known);
  Call("sID");
  // The more-prompt of the reopened chooser has moved the field on.
  EXPECT_TRUE(Logged("Ты и так уже всё знаешь об этом предмете!"));
  EXPECT_TRUE(Costs().empty());
  EXPECT_EQ(g.core.PendingAction, "sID");
  const Integer fresh = Stow(Item(kAmulet, kBlessed));
  Choose(fresh);
  Call("sID");
  EXPECT_EQ(p.Pack.Slot(fresh).Known & 31, 15);
  EXPECT_EQ(Costs(), test::CostList({1080}));
  EXPECT_TRUE(Marked(kIdentify));
  EXPECT_FALSE(Marked(60));

  Fresh();
  Scroll(kIdentify, kBlessed);
  p.SetEquip(kEquipRightHand, Item(kSword, kCursed));
  ChooseWorn(kEquipRightHand);
  g.core.UsesLeft = 0;
  Call("sID");
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Known & 31, 31);
}

// Detect curse: the blessing's line, bit 16 written back, the scroll kind
// marked; an item whose blessing is known spends the use and is left alone.
TEST_F(Choosers, DetectCurseTellsTheBlessingOnce) {
  const struct {
    Byte blessing;
    const char* line;
  } cases[] = {{kCursed, "|rНа этом предмете лежит проклятие"},
               {kUncursed, "Этот предмет не проклят"},
               {kBlessed, "|gНа этом предмете лежит благословение"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    g.items.ItemKindTable[kDetect].Identified = 0;
    Scroll(kDetect, kCursed);
    const Integer slot = Stow(Item(kRing, c.blessing));
    Choose(slot);
    Call("sDC");
    EXPECT_TRUE(Says(c.line)) << Text();
    EXPECT_EQ(p.Pack.Slot(slot).Known & kKnowBlessing, kKnowBlessing);
    EXPECT_TRUE(Marked(kDetect));
    EXPECT_EQ(Costs(), test::CostList({1080}));
  }
  Fresh();
  g.items.ItemKindTable[kDetect].Identified = 0;
  Scroll(kDetect, kUncursed);
  const Integer known = Stow(Item(kAmulet, kCursed, 1, kKnowBlessing));
  Choose(known);
  g.items.CurItem.Charges = 7;  // a change that must not be written
  Call("sDC");
  EXPECT_TRUE(Logged("Ничего не происходит"));
  EXPECT_EQ(p.Pack.Slot(known).Charges, 0);
  EXPECT_FALSE(Marked(kDetect));
  EXPECT_EQ(g.core.UsesLeft, 1);  // 2 fixed, one spent on nothing
}

// The mass detect curse: from the pack, every item of the chosen item's
// class and no other, the list filtered to that class; from the equipment
// view, all slots.  Either way the reading then ends.
TEST_F(Choosers, MassDetectCoversTheChosenClassOrTheEquipment) {
  ReadingLevel(3.0f);
  Scroll(kDetect, 25);
  const Integer ring1 = Stow(Item(kRing, kCursed));
  const Integer potion = Stow(Item(kPotionKind, kCursed));
  const Integer ring2 = Stow(Item(kRing, kBlessed));
  Choose(ring2);
  Call("sDC");
  EXPECT_EQ(p.Pack.Slot(ring1).Known & kKnowBlessing, kKnowBlessing);
  EXPECT_EQ(p.Pack.Slot(ring2).Known & kKnowBlessing, kKnowBlessing);
  EXPECT_EQ(p.Pack.Slot(potion).Known & kKnowBlessing, 0);
  EXPECT_EQ(g.piles.InvMask, 1023 - (1 << kClassJewel));
  EXPECT_TRUE(Says("Ты чувствуешь проклятия в твоём инвентаре")) << Text();
  EXPECT_TRUE(Marked(kDetect));
  EXPECT_EQ(Costs(), test::CostList({960}));

  Fresh();
  Scroll(kDetect, 25);
  p.SetEquip(kEquipRightHand, Item(kSword, kCursed));
  p.SetEquip(1, Item(kHelm, kBlessed));
  ChooseWorn(kEquipRightHand);
  Call("sDC");
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Known & kKnowBlessing, kKnowBlessing);
  EXPECT_EQ(p.GetEquip(1).Known & kKnowBlessing, kKnowBlessing);
  EXPECT_EQ(p.GetEquip(2).Kind, 0);
  EXPECT_TRUE(Says("Ты чувствуешь проклятия в твоём снаряжении")) << Text();
  EXPECT_EQ(Costs(), test::CostList({960}));
}

// Remove curse: only a cursed item becomes uncursed (its new title in the
// line); anything else is "Ничего не происходит" and leaves the scroll kind
// unknown.  The mass use uncurses every cursed worn item, or the cursed
// items of the chosen class.
TEST_F(Choosers, RemoveCurseUncursesOnlyCursedItems) {
  Scroll(kRemove, kCursed);
  const Integer plain = Stow(Item(kRing, kUncursed));
  Choose(plain);
  Call("sRC");
  EXPECT_TRUE(Says("Ничего не происходит")) << Text();
  EXPECT_FALSE(Marked(kRemove));

  Fresh();
  Scroll(kRemove, kCursed);
  const Integer cursed = Stow(Item(kAmulet, kCursed));
  Choose(cursed);
  Call("sRC");
  EXPECT_EQ(p.Pack.Slot(cursed).Blessing, kUncursed);
  EXPECT_EQ(p.Pack.Slot(cursed).Known & kKnowBlessing, kKnowBlessing);
  ItemRecord shown = p.Pack.Slot(cursed);
  EXPECT_TRUE(Says("|m" + ItemTitle(g, shown) + " на пару секунд окружается голубым свечением")) << Text();
  EXPECT_TRUE(Marked(kRemove));

  Fresh();
  Scroll(kRemove, 25);
  p.SetEquip(kEquipRightHand, Item(kSword, kCursed));
  p.SetEquip(1, Item(kHelm, kCursed, 1));
  p.SetEquip(2, Item(kAmulet, kBlessed));
  ChooseWorn(1);
  Call("sRC");
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Blessing, kUncursed);
  EXPECT_EQ(p.GetEquip(1).Blessing, kUncursed);
  EXPECT_EQ(p.GetEquip(2).Blessing, kBlessed);
  EXPECT_TRUE(Says("|mТебя на пару секунд окружает голубое свечение.")) << Text();

  Fresh();
  Scroll(kRemove, 25);
  const Integer ring = Stow(Item(kRing, kCursed));
  const Integer potion = Stow(Item(kPotionKind, kCursed));
  Choose(ring);
  Call("sRC");
  EXPECT_EQ(p.Pack.Slot(ring).Blessing, kUncursed);
  EXPECT_EQ(p.Pack.Slot(potion).Blessing, kCursed);
  EXPECT_FALSE(Costs().empty());
}

// Hardening by the ratio of the strength to the kind's and material's
// levels: two steps from a ratio of exactly 2 when two better materials
// exist, one from 1, none below or without a better material; a cursed
// scroll one step worse.  A stack's carried weight follows its material
// by rounded unit weight times the count, and no time passes.
TEST_F(Choosers, HardeningMovesTheMaterialByTheRatio) {
  // Materials: 1 -> 2 -> 3 by their Better links; 4 of level 0.
  auto& mt = g.records.MaterialTable;
  mt[1].Level = 2, mt[1].Better = 2, mt[1].Worse = 0, mt[1].WeightFactor = 1.0f, mt[1].Name = "медный";
  mt[2].Level = 3, mt[2].Better = 3, mt[2].Worse = 1, mt[2].WeightFactor = 1.5f, mt[2].Name = "железный";
  mt[3].Level = 4, mt[3].Better = 0, mt[3].Worse = 2, mt[3].WeightFactor = 0.5f, mt[3].Name = "мифриловый";
  mt[4].Level = 0, mt[4].Better = 1, mt[4].Worse = 0, mt[4].WeightFactor = 1.0f, mt[4].Name = "ничейный";
  constexpr Integer kStar = 40, kPebble = 41;
  const struct {
    Integer kind;
    Byte material, blessing;
    Integer IN;
    Single r;  // -1: no draw (cursed)
    Byte after;
    const char* line;  // "" for "Ничего не произошло."
  } cases[] = {
      // S = 0 x 4 + 13 + 27 = 40 against 2 x 3 + 2 x 7 = 20: exactly 2.
      {kStar, 1, kUncursed, 13, 0.0f, 3, " надолго горит фиолетовым пламенем и после этого выглядит на порядок лучше обычного."},
      // Round(0.975 x 40) = 39: 1.95, one step.
      {kStar, 1, kUncursed, 13, 0.05f, 2, " на секунду загорается фиолетовым пламенем и после этого выглядит гораздо лучше обычного."},
      // 54 / 27 = 2, but only one better material.
      {kStar, 2, kUncursed, 27, 0.0f, 3, " на секунду загорается фиолетовым пламенем и после этого выглядит гораздо лучше обычного."},
      {kStar, 3, kUncursed, 60, 0.0f, 3, ""},  // nothing better
      // Round(0.5005 x 27) = 14: 0.7.
      {kStar, 1, kUncursed, 0, 0.999f, 1, ""},
      {kStar, 2, kCursed, 13, -1, 1, " на секунду покрывается чёрной вонючей слизью и после этого выглядит гораздо хуже обычного."},
      {kStar, 1, kCursed, 13, -1, 1, ""},  // nothing worse
      // A kind and a material of level 0: nothing to measure against.
      {kPebble, 4, kBlessed, 13, 0.0f, 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.material) + " b" + std::to_string(c.blessing) + " IN" + std::to_string(c.IN));
    Fresh();
    EmptyPack();
    g.items.ItemKindTable[kHardening].Identified = 0;
    Kind(kStar, kClassMisc, "звезда", 3).Level = 2;
    Kind(kPebble, kClassMisc, "камешек", 3).Level = 0;
    SetAtr(1, c.IN);
    ReadingLevel(0.5f);
    Scroll(kHardening, c.blessing);
    ItemRecord stack = Item(c.kind, kUncursed, 10);
    stack.Material = c.material;
    const Integer slot = Stow(stack);
    Choose(slot);
    const std::string title = ItemTitle(g, g.items.CurItem);
    const Long weight = p.Weight();
    if (c.r >= 0) g.rng.Script({c.r});
    Call("sHarden");
    EXPECT_EQ(p.Pack.Slot(slot).Material, c.after);
    const Long unitBefore = RoundEven(3.0f * mt[c.material].WeightFactor);
    const Long unitAfter = RoundEven(3.0f * mt[c.after].WeightFactor);
    EXPECT_EQ(p.Weight() - weight, 10 * (unitAfter - unitBefore));
    if (*c.line != 0) {
      EXPECT_TRUE(Says(title + c.line)) << Text();
      EXPECT_TRUE(Marked(kHardening));
      EXPECT_EQ(p.Pack.Slot(slot).Known & kKnowMaterial, kKnowMaterial);
    } else {
      EXPECT_TRUE(Says("Ничего не произошло.")) << Text();
      EXPECT_FALSE(Marked(kHardening));
    }
    EXPECT_TRUE(Costs().empty());
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
}

// A worn item is hardened in its slot, whose own write moves the carried
// weight: once, not twice.
TEST_F(Choosers, AWornItemIsHardenedInItsSlot) {
  auto& mt = g.records.MaterialTable;
  mt[1].Level = 0, mt[1].Better = 2, mt[1].WeightFactor = 1.0f;
  mt[2].Level = 1, mt[2].Better = 0, mt[2].Worse = 1, mt[2].WeightFactor = 1.5f;
  Kind(kSword, kClassWeapon, "меч", 40).Level = 1;
  p.SetEquip(kEquipRightHand, Item(kSword));
  const Long weight = p.Weight();
  ChooseWorn(kEquipRightHand);
  Scroll(kHardening, kUncursed);
  g.rng.Script({0.0f});
  Call("sHarden");
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Material, 2);
  EXPECT_EQ(p.Weight() - weight, 60 - 40);
}

// The priest: the answer in quotes and 30 coins, or, for a blessing already
// known, his sentence and nothing paid.  No time passes.
TEST_F(Choosers, ThePriestChargesOnlyForWhatWasUnknown) {
  p.Money(100);
  const Integer cursed = Stow(Item(kRing, kCursed));
  Choose(cursed);
  Call("DetCurse");
  EXPECT_TRUE(Says("|r\"На этом предмете лежит проклятие\"")) << Text();
  EXPECT_EQ(p.Pack.Slot(cursed).Known & kKnowBlessing, kKnowBlessing);
  EXPECT_EQ(p.Money(), 70);
  Fresh();
  Choose(cursed);
  Call("DetCurse");
  EXPECT_TRUE(Says("\"Статус этого предмета ты и так знаешь, сын мой.\"")) << Text();
  EXPECT_EQ(p.Money(), 70);
  Fresh();
  p.SetEquip(kEquipRightHand, Item(kSword, kBlessed));
  ChooseWorn(kEquipRightHand);
  Call("DetCurse");
  EXPECT_TRUE(Says("|g\"На этом предмете лежит благословение\"")) << Text();
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Known & kKnowBlessing, kKnowBlessing);
  EXPECT_EQ(p.Money(), 40);
  EXPECT_TRUE(Costs().empty());
}

}  // namespace
}  // namespace mv
