// The scrolls that act at once or at a target cell: their numbers by
// blessing and reading level, the bounds of their chances, who the attack
// scrolls strike, and the shaking scroll's calls of the wands' members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "combat/monster_ai.h"
#include "core/events.h"
#include "core/formulas.h"
#include "core/occupants.h"
#include "effects/scroll_world.h"
#include "effects/use_handlers.h"

namespace mv {
namespace {

using namespace EffectId;

constexpr Integer kScroll = 60;
constexpr Integer kBlessingScroll = 156;
constexpr Integer kSword = 5, kHelm = 8, kWand = 80, kOddWand = 81;

// One strike the attack object was asked for, with its slot's report codes.
struct Blow {
  Integer who;
  Long flags;
  Byte tipe, subTipe;
  Integer toHitNat;
  Integer dMin, dMax;
  Byte dType;
};

// A title as the field shows it after its first letter, which the field
// may capitalise.
std::string Tail(const std::string& title) {
  std::size_t i = 1;
  while (i < title.size() && (static_cast<unsigned char>(title[i]) & 0xC0) == 0x80) ++i;
  return title.substr(i);
}

struct ScrollEffects : ::testing::Test, test::ScrollWorld {
  std::vector<Blow> blows;

  ScrollEffects() {
    Kind(kSword, kClassWeapon, "меч", 40);
    Kind(kHelm, kClassArmour, "шлем", 10);
    Destroyer& d = p.Weapon;
    d.StrikeHook = [this, &d](Integer i, Long Fl) {
      Integer lo = 0, hi = 0;
      Byte type = 0;
      d.Damage(0, lo, hi, type);
      blows.push_back(Blow{i, Fl, d.Tipe(), d.SubTipe(), d.ToHitNat(), lo, hi, type});
    };
  }
  // Reads a scroll of this handler and blessing (the verb has used it up).
  void ReadScroll(const char* handler, Byte blessing, Integer kind = kScroll, Byte MMM = 0) {
    Kind(kind, kClassScroll, "свиток", 1, handler);
    g.items.ItemKindTable[static_cast<std::size_t>(kind)].Identified = 0;
    g.items.CurItem = Item(kind, blessing);
    Call(handler, MMM);
  }
  std::vector<Integer> Struck() const {
    std::vector<Integer> out;
    for (const Blow& b : blows) out.push_back(b.who);
    return out;
  }
};

// Skill points and experience by blessing and reading level.
TEST_F(ScrollEffects, EducationAndExperienceGrowByBlessingAndLevel) {
  const struct {
    Byte blessing;
    Single level;
    Integer points, experience;
  } cases[] = {
      {kCursed, 0.0f, 1, 52},     // Int(0 / 4 + 1); (0 / 8 + 1) x 52
      {kCursed, 8.5f, 3, 104},    // Int(3.125); (8 / 8 + 1) x 52
      {kUncursed, 0.0f, 2, 103},
      {kUncursed, 4.5f, 3, 171},  // Int(3.5); Int((4 / 6 + 1) x 103)
      {kBlessed, 3.0f, 4, 357},   // Int(4.5); Int((3 / 4 + 1) x 204)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.blessing) + " L" + std::to_string(c.level));
    Fresh();
    ReadingLevel(c.level);
    p.SP(5);
    ReadScroll("rEducat", c.blessing);
    EXPECT_EQ(p.SP(), 5 + c.points);
    EXPECT_TRUE(Says("Ты становишься более умелым.")) << Text();
    EXPECT_TRUE(Marked(kScroll));
    p.Expa = 30000;
    ReadScroll("rGainExp", c.blessing);
    EXPECT_EQ(p.Expa, 30000 - c.experience);
    EXPECT_TRUE(Says("Ты неожиданно узнаешь много нового.")) << Text();
  }
}

// Summoning: the fraction's bounds, a uniform free cell within 2 of the
// player, a kind below level 200, its orders, lifetime and lines.
TEST_F(ScrollEffects, SummoningMakesAFriendOrFoeByItsBounds) {
  const struct {
    Byte blessing;
    Single level;
    std::vector<Single> fractionDraws;
    Byte fraction;
    const char* line;  // "" none
  } cases[] = {
      {kBlessed, 9.0f, {0.9999f}, 1, "У тебя отличные предчувствия по поводу этого."},
      {kBlessed, 0.0f, {0.55f}, 9, ""},
      {kCursed, 1.0f, {0.9999f}, 8, "У тебя ужасные предчувствия по поводу этого."},
      {kCursed, 2.0f, {0.96f}, 9, ""},
      {kUncursed, 0.0f, {0.3f}, 8, "У тебя ужасные предчувствия по поводу этого."},
      {kUncursed, 2.0f, {0.26f, 0.05f}, 1, "У тебя отличные предчувствия по поводу этого."},
      {kUncursed, 2.0f, {0.26f, 0.1f}, 9, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.blessing) + " L" + std::to_string(c.level));
    test::ScrollWorld t;
    auto& tk = t.g.content.MonsterKinds.kinds;
    for (std::size_t k = 1; k < tk.size(); ++k) tk[k].Level = 200;
    tk[17].Level = 199;
    tk[17].Names = {"гоблин", "гоблина", "гоблину", "гоблином", "гоблине"};
    t.ReadingLevel(c.level);
    t.Kind(kScroll, kClassScroll, "свиток", 1, "rCRM");
    t.g.items.CurItem = Item(kScroll, c.blessing);
    for (Single r : c.fractionDraws) t.g.rng.Script({r});
    t.g.rng.Script({0.0f, 0.0f});  // the first cell, the one kind
    t.Call("rCRM");
    const Integer m = t.g.world.LastMonster;
    ASSERT_GE(m, 1);
    Monster& mon = t.Slot(m);
    EXPECT_EQ(mon.Tip, 17);
    EXPECT_EQ(mon.Fraction, c.fraction);
    EXPECT_LE(std::abs(mon.X - t.p.X), 2);
    EXPECT_LE(std::abs(mon.Y - t.p.Y), 2);
    EXPECT_EQ(mon.AI, c.fraction == 1 ? AIOrder::Follow : AIOrder::Wander);
    EXPECT_GE(mon.GetEffect(43), 250);
    EXPECT_LE(mon.GetEffect(43), 499);
    EXPECT_TRUE(t.Says("Неожиданно из ниоткуда появляется " + mon.Name(1, 0) + "!")) << t.Text();
    if (*c.line != 0) {
      EXPECT_TRUE(t.Says(c.line)) << t.Text();
    }
    EXPECT_TRUE(t.Marked(kScroll));
  }
}

// No free cell: nothing made, the scroll stays unknown.  Every slot taken:
// no monster made, and no order or lifetime lands on an older monster.
TEST_F(ScrollEffects, SummoningWithoutRoomTouchesNobody) {
  // Everybody else on every cell within 2.
  int s = 0;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      if (dx != 0 || dy != 0) Put(++s, static_cast<Integer>(p.X + dx), static_cast<Integer>(p.Y + dy), test::kFoe);
  ReadScroll("rCRM", kUncursed);
  EXPECT_TRUE(Says("Ничего не произошло...")) << Text();
  EXPECT_FALSE(Marked(kScroll));

  test::ScrollWorld t;
  for (s = 1; s <= kMonsterSlots; ++s) t.Put(s, static_cast<Integer>(1 + (s - 1) % 38), static_cast<Integer>(1 + (s - 1) / 38), test::kFoe);
  t.g.world.LastMonster = 7;
  const Byte ai = t.Slot(7).AI;
  t.Kind(kScroll, kClassScroll, "свиток", 1, "rCRM");
  t.g.items.CurItem = Item(kScroll, kCursed);
  t.Call("rCRM");
  EXPECT_EQ(t.Slot(7).AI, ai);
  EXPECT_EQ(t.Slot(7).GetEffect(43), 0);
  EXPECT_FALSE(t.Says("Неожиданно")) << t.Text();
}

// Teleportation: delayed when r >= P, at once below P, dust instead for a
// cursed scroll; the bounds of P and T.
TEST_F(ScrollEffects, TeleportationByItsChanceAndDelay) {
  const struct {
    Byte blessing;
    Single level;
    Integer luck;
    Single rT, rP;
    Long delay;  // 0 at once, -1 dust
  } cases[] = {
      {kCursed, 0.0f, 35, 0.0f, 0.0f, 70},      // P 0: never dust
      {kCursed, 0.0f, 0, 0.5f, 0.34f, -1},
      {kCursed, 8.0f, 0, 0.0f, 0.35f, 50},      // 70 - 40 cut to 50
      {kUncursed, 0.0f, 0, 0.5f, 0.0f, 70},     // P 0
      {kUncursed, 9.0f, 0, 0.0f, 0.44f, 0},     // P 0.45
      {kBlessed, 8.0f, 0, 0.0f, 0.9999f, 0},    // P 1: always at once
      {kBlessed, 0.0f, 0, 0.99f, 0.0f, 39},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.blessing) + " L" + std::to_string(c.level) + " luck" + std::to_string(c.luck));
    test::ScrollWorld t;
    t.ReadingLevel(c.level);
    t.p.Luck(c.luck);
    t.Kind(kScroll, kClassScroll, "свиток", 1, "rTelek");
    t.g.items.CurItem = Item(kScroll, c.blessing);
    t.g.rng.Script({c.rT, c.rP});
    t.Call("rTelek");
    const Integer n = FindEvent(t.g, "PutEffect", -1, 1, kGlobalQueue, EffTeleport);
    if (c.delay > 0) {
      ASSERT_NE(n, 0);
      EXPECT_EQ(EventQueueOf(t.g, kGlobalQueue)[n].Time, c.delay);
      EXPECT_TRUE(t.Marked(kScroll));
    } else {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(t.Marked(kScroll), c.delay == 0);
      EXPECT_EQ(t.Says("Свиток обращается в пыль как только ты попытался его прочитать"), c.delay == -1) << t.Text();
    }
  }
}

// Stone skin from a cursed scroll at level 0: strength 4 - 0 - 1 = 3 for
// 216 to 324 ticks; the blessing scroll's own effect keeps its numbers.
TEST_F(ScrollEffects, StoneSkinAndBlessingByStrengthAndDuration) {
  const struct {
    Integer kind;
    Single r;
    int effect;
    Integer strength;
    Long duration;
  } cases[] = {
      {kScroll, 0.0f, EffHardSkin, 3, 216},
      {kScroll, 0.5f, EffHardSkin, 3, 270},
      {kScroll, 0.99999994f, EffHardSkin, 3, 324},
      {kBlessingScroll, 0.0f, EffBlessed, 4, 248},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " r" + std::to_string(c.r));
    test::ScrollWorld t;
    t.ReadingLevel(0.9f);
    t.Kind(c.kind, kClassScroll, "свиток", 1, "BlessnSkin");
    t.g.items.CurItem = Item(c.kind, kCursed);
    t.g.rng.Script({c.r});
    t.Call("BlessnSkin");
    EXPECT_EQ(t.p.GetEffect(c.effect), c.strength);
    const Integer n = FindEvent(t.g, "PutEffect", -1, 1, kGlobalQueue, static_cast<Integer>(c.effect));
    ASSERT_NE(n, 0);
    EXPECT_EQ(EventQueueOf(t.g, kGlobalQueue)[n].Time, c.duration);
    EXPECT_TRUE(t.Marked(c.kind));
  }
}

// The curse: two slots for a cursed scroll, never the same one twice; an
// item withstands by luck or, blessed, by the second chance; the closing
// line and the luck always.
TEST_F(ScrollEffects, TheCurseNeverStrikesASlotTwice) {
  p.SetEquip(kEquipRightHand, Item(kSword, kUncursed));
  const std::string sword = ItemTitle(g, p.GetEquip(kEquipRightHand));
  // One item: the first turn curses it, the second finds no slot.
  g.rng.Script({0.0f, 0.5f, 0.5f});
  ReadScroll("sCurse", kCursed);
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Blessing, kCursed);
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Known & kKnowBlessing, kKnowBlessing);
  EXPECT_TRUE(Says("|r" + Tail(sword) + " окружается красным сиянием!")) << Text();
  EXPECT_TRUE(Says("|rТы чувствуешь, что тебя сглазили.")) << Text();
  EXPECT_TRUE(g.rng.ScriptEmpty());
  EXPECT_TRUE(Marked(kScroll));

  // Two items, a cursed scroll: both, each once; a blessed helm withstands
  // by its own chance below 0.2.
  Fresh();
  p.SetEquip(kEquipRightHand, Item(kSword, kUncursed));
  p.SetEquip(1, Item(kHelm, kBlessed));
  const std::string helm = ItemTitle(g, p.GetEquip(1));
  // The helm (slot 1) is listed first.
  g.rng.Script({0.0f, 0.5f, 0.1f, 0.0f, 0.5f, 0.5f});
  ReadScroll("sCurse", kCursed);
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Blessing, kCursed);
  EXPECT_EQ(p.GetEquip(1).Blessing, kBlessed);
  EXPECT_TRUE(Says(Tail(helm) + " выдерживает проклятие!")) << Text();
  EXPECT_TRUE(g.rng.ScriptEmpty());

  // Unholy resistance gives luck a chance; an uncursed scroll takes one slot.
  Fresh();
  p.Res(10, 36);  // 1296 / (1296 + 1296) = 0.5
  p.SetEquip(kEquipRightHand, Item(kSword, kUncursed));
  g.rng.Script({0.0f, 0.6f, 0.9f});
  const Integer luck = p.Luck();
  ReadScroll("sCurse", kUncursed);
  EXPECT_EQ(p.GetEquip(kEquipRightHand).Blessing, kUncursed);
  EXPECT_EQ(p.Luck(), luck + 2);

  // Nothing worn: the closing line and the luck only.
  {
    test::ScrollWorld t;
    t.Kind(kScroll, kClassScroll, "свиток", 1, "sCurse");
    t.g.items.CurItem = Item(kScroll, kCursed);
    t.Call("sCurse");
    EXPECT_EQ(t.p.Luck(), 3);
    EXPECT_EQ(t.Text(), Plain(" Ты чувствуешь, что тебя сглазили."));
    EXPECT_TRUE(t.Marked(kScroll));
  }

  Fresh();
  ReadScroll("sCurse", kBlessed);
  EXPECT_TRUE(Says("Свиток обратился в пыль.")) << Text();
  EXPECT_FALSE(Marked(kScroll));
}

// The ice ring strikes every creature around the player but the player;
// disintegration strikes everyone within 3 of the target, the player too.
TEST_F(ScrollEffects, TheIceRingSparesThePlayerAndDisintegrationDoesNot) {
  Put(1, p.X + 1, p.Y, test::kFoe);
  Put(2, p.X + 3, p.Y, test::kFoe);
  SetAtr(2, 25);
  ReadingLevel(2.0f);
  ReadScroll("rIceRing", kCursed);  // radius 1
  ASSERT_EQ(Struck(), (std::vector<Integer>{1}));
  const Blow& ice = blows[0];
  EXPECT_EQ(ice.flags, 12);
  EXPECT_EQ(ice.tipe, 3);
  EXPECT_EQ(ice.subTipe, 6);
  EXPECT_EQ(ice.dMin, 25);
  EXPECT_EQ(ice.dMax, 38);
  EXPECT_EQ(ice.dType, 6);
  EXPECT_EQ(p.Weapon.CritRate(), 5);
  EXPECT_EQ(g.core.ProjectileImage, 68);
  EXPECT_TRUE(Says("Внезапно воздух вокруг тебя резко охладился!")) << Text();
  EXPECT_TRUE(Costs().empty());

  blows.clear();
  g.core.CursorX = p.X + 2;
  g.core.CursorY = p.Y;
  ReadScroll("rDesint", kUncursed, kScroll, 1);
  std::vector<Integer> struck = Struck();
  std::sort(struck.begin(), struck.end());
  EXPECT_EQ(struck, (std::vector<Integer>{-1, 1, 2}));
  EXPECT_EQ(blows[0].tipe, 3);
  EXPECT_EQ(blows[0].subTipe, 4);
  EXPECT_EQ(blows[0].dMin, 144);
  EXPECT_EQ(blows[0].dMax, 223);  // Round(144 x 1.55)
  EXPECT_EQ(p.Weapon.Flags(), 1);
  EXPECT_EQ(g.core.ProjectileImage, 64);
  EXPECT_EQ(Costs(), test::CostList({2120}));
}

// The fire bolt at one's own cell strikes the player with a natural to-hit
// of 1000; elsewhere it flies for 20 cells.
TEST_F(ScrollEffects, TheFireBoltAtOnesOwnCellStrikesThePlayer) {
  ReadingLevel(3.0f);
  g.core.CursorX = p.X;
  g.core.CursorY = p.Y;
  ReadScroll("rFireBolt", kBlessed, kScroll, 1);
  // A strike, not a delivery: the attack object's own events report it.
  EXPECT_EQ(strikes, (std::vector<std::string>{"slot3:-1"}));
  Destroyer& d = p.Weapon;
  EXPECT_EQ(d.CW, 3);
  EXPECT_EQ(d.ToHitNat(), 1000);
  Integer lo = 0, hi = 0;
  Byte type = 0;
  d.Damage(0, lo, hi, type);
  EXPECT_EQ(lo, 51);
  EXPECT_EQ(hi, 76);  // Round(76.5) to even
  EXPECT_EQ(type, 5);
  EXPECT_EQ(d.Tipe(), 1);
  EXPECT_EQ(d.SubTipe(), 5);
  EXPECT_TRUE(Says("Свиток взорвался у тебя в руках!")) << Text();
  EXPECT_EQ(Costs(), test::CostList({960}));

  Fresh();
  blows.clear();
  Put(1, p.X + 4, p.Y, test::kFoe);
  g.core.CursorX = p.X + 4;
  ReadScroll("rFireBolt", kCursed, kScroll, 1);
  ASSERT_EQ(Struck(), (std::vector<Integer>{1}));
  EXPECT_EQ(blows[0].flags & 4, 4);
  EXPECT_EQ(blows[0].toHitNat, 62);
  EXPECT_TRUE(Says("Свиток превращается в небольшой огненный шарик.")) << Text();
  EXPECT_EQ(g.core.ProjectileImage, 36);
}

// The shaking scroll: blessing + 2 rounds of a random wand, each handed to
// its kind's member with mode 2 (the member takes it away); no wand left
// ends the rounds.  Its own time on top of the reading's.
TEST_F(ScrollEffects, ShakingExplodesWandsThroughTheirMembers) {
  struct Seen {
    Integer pos;
    ItemRecord wand;
    Byte MMM;
  };
  std::vector<Seen> seen;
  g.effects.Ops.Register("wMagicBite", [this, &seen](Byte MMM) {
    seen.push_back(Seen{g.items.AuxItemPos, g.items.OtherItem, MMM});
    p.Pack.Remove(g, g.items.AuxItemPos, -1);
  });
  Kind(kWand, kClassWand, "жезл", 4, "wMagicBite");
  ItemRecord w1 = Item(kWand);
  w1.Charges = 3;
  const Integer s1 = Stow(w1);
  ItemRecord w2 = Item(kWand);
  w2.Charges = 5;
  const Integer s2 = Stow(w2);
  Stow(Item(kSword));
  ReadingLevel(2.0f);
  ReadScroll("WandExplode", kBlessed);
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.MMM, 2);
    EXPECT_TRUE(s.pos == s1 || s.pos == s2);
    EXPECT_EQ(s.wand.Charges, s.pos == s1 ? 3 : 5);
  }
  EXPECT_NE(seen[0].pos, seen[1].pos);
  EXPECT_TRUE(Logged("Твой рюкзак начинает трясти."));
  EXPECT_TRUE(Marked(kScroll));
  EXPECT_EQ(Costs(), test::CostList({1500}));

  Fresh();
  ReadScroll("WandExplode", kCursed);
  EXPECT_TRUE(Says("Но, ничего не произошло.")) << Text();
  EXPECT_FALSE(Marked(kScroll));
  EXPECT_EQ(Costs(), test::CostList({1500}));

  // A wand whose member is missing: the bug line, and it stays.
  Fresh();
  Kind(kOddWand, kClassWand, "жезл", 4, "wNoSuch");
  const Integer odd = Stow(Item(kOddWand));
  ReadScroll("WandExplode", kCursed);
  EXPECT_TRUE(Says("BUG DETECTED!!! Нет обработчика \"wNoSuch\"!")) << Text();
  EXPECT_EQ(p.Pack.Slot(odd).Kind, kOddWand);
}

// Read from the pack, the shaking scroll's own time comes on top of the
// reading's, which the verb spends after it.
TEST_F(ScrollEffects, ShakingCostsItsOwnTimeBesidesTheReading) {
  RegisterItemVerbs(g);
  Kind(kScroll, kClassScroll, "свиток", 1, "WandExplode");
  ReadingLevel(2.0f);
  Choose(Stow(Item(kScroll, kUncursed)));
  Call("Read");
  EXPECT_TRUE(Logged("Но, ничего не произошло."));
  EXPECT_EQ(Costs(), test::CostList({1500, 1000}));
}

// Every member registered here is a listed item effect.
TEST(ScrollEffectNames, EveryMemberIsListed) {
  test::ScrollWorld t;
  const auto listed = ListedItemOps();
  for (const char* name : {"sID", "sDC", "sRC", "sHarden", "DetCurse", "rEducat", "rGainExp", "rCRM", "rTelek",
                           "BlessnSkin", "sCurse", "rIceRing", "rFireBolt", "rDesint", "WandExplode"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(t.g.effects.Ops.Has(name));
    EXPECT_NE(std::find(listed.begin(), listed.end(), std::string_view(name)), listed.end());
  }
}

}  // namespace
}  // namespace mv
