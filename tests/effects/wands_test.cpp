// The wands zapped at a cell and breaking in the pack: the attack each
// builds in slot 3, who it reaches, what the effect wands do to whom, the
// door and the pull, and the explosions around the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/spawn.h"
#include "effects/item_ops.h"
#include "support/furnished_level.h"
#include "core/inventory_open.h"
#include "ui/prompt.h"
#include "world/map_actions.h"
#include "wand_world.h"

namespace mv {
namespace {

using test::kRock;
using test::kWandKind;

struct Struck {
  Integer i;
  Long fl;
};

// The wand world with the player's slot-3 strikes caught before they land.
struct WandWorld : test::WandKindsWorld {
  std::vector<Struck> struck;

  WandWorld() {
    p.Weapon.StrikeHook = [this](Integer i, Long fl) { struck.push_back({i, fl}); };
  }
  // Breaks the wand of this member held in the pack.
  Integer Explode(const char* member, Long count = 1) {
    ItemRecord wand = test::PlainItem(kWandKind, count);
    const Integer slot = p.Pack.AddItem(g, wand, kMainPile);
    g.items.OtherItem = p.Pack.Slot(slot);
    g.items.AuxItemPos = slot;
    EXPECT_TRUE(g.effects.Ops.Call(member, 2));
    return slot;
  }
  void InView(Integer x, Integer y) {
    w.Cell(x, y).Explored = 1;
    w.Cell(x, y).Flags = 0;
  }
  std::vector<Integer> Targets() const {
    std::vector<Integer> out;
    for (const Struck& s : struck) out.push_back(s.i);
    return out;
  }
  // The field's text without the blank its first line starts with.
  std::string Shown() {
    std::string s = Text();
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    return s;
  }
  bool Identified() const { return g.items.ItemKindTable[kWandKind].Identified == 1; }
  const WeaponSlot& Slot3() const { return p.Weapon.Slot(kWeaponSpecial); }
  void Reset() {
    Fresh();
    struck.clear();
    g.items.ItemKindTable[kWandKind].Identified = 0;
  }
};

struct Wands : ::testing::Test, WandWorld {};

TEST_F(Wands, EveryWandAnswersByName) {
  for (const char* name : {"wMagicBite", "wLBall", "wBlood", "wBreath", "wAcidS", "wPhoton", "wInferno", "wParalyz",
                           "wSlow", "wCorona", "wOpen", "wPull"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(g.effects.Ops.Has(name));
  }
}

// Each damaging wand at a monster three cells east: its slot-3 attack by
// blessing, its message, its delivery and the time.
TEST_F(Wands, DamagingZapsBuildTheirAttackAndReachTheTarget) {
  Put(1, 23, 15, test::kFoe);
  const struct {
    const char* member;
    Byte blessing;
    Integer dmin, dmax, toHit;
    Byte type, tipe;
    Integer picture, crit;
    Long fl;
    const char* message;
  } cases[] = {
      {"wMagicBite", 0, 8, 16, 55, 4, 1, 34, 5, 6, "Из жезла вылетает фиолетовый светящийся сгусток."},
      {"wMagicBite", 2, 25, 40, 80, 4, 1, 34, 5, 6, "Из жезла вылетает фиолетовый светящийся сгусток."},
      {"wLBall", 1, 18, 69, 92, 7, 1, 40, 5, 6, "Жезл вспыхивает и выпускает шаровую молнию."},
      {"wBlood", 2, 85, 125, 140, 10, 1, 46, 5, 6, "Жезл высасывает твою кровь и превращает её в чёрный клубок!"},
      {"wBreath", 0, 25, 40, 130, 5, 2, 66, 8, 36, "Жезл вспыхивает и выпускает струю огня."},
      {"wAcidS", 2, 54, 92, 180, 8, 2, 72, 5, 36, "Жезл выпускает струю кислоты."},
      {"wPhoton", 1, 45, 60, 290, 9, 4, 44, 5, 36, "Из жезла вырывается ослепительный луч света!"},
      {"wInferno", 0, 24, 40, 0, 5, 3, 66, 5, 12, "Из-под земли поднимается столб пламени!"},
      // A blessing without a column is read as uncursed.
      {"wLBall", 7, 18, 69, 92, 7, 1, 40, 5, 6, "Жезл вспыхивает и выпускает шаровую молнию."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " b" + std::to_string(c.blessing));
    Reset();
    p.HP(30000);
    g.ui.RayColor = 0;
    Zap(c.member, c.blessing, 23, 15);
    const WeaponSlot& s = Slot3();
    EXPECT_EQ(s.DMin[0], c.dmin);
    EXPECT_EQ(s.DMax[0], c.dmax);
    EXPECT_EQ(s.DType[0], c.type);
    EXPECT_EQ(s.ToHitNat, c.toHit);
    EXPECT_EQ(s.CritRate, c.crit);
    EXPECT_EQ(s.Tipe, c.tipe);
    EXPECT_EQ(s.SubTipe, c.type);
    EXPECT_EQ(g.core.ProjectileImage, c.picture);
    EXPECT_TRUE(Identified());
    EXPECT_TRUE(Says(c.message)) << Text();
    ASSERT_FALSE(struck.empty());
    EXPECT_EQ(struck[0].i, 1);
    EXPECT_EQ(struck[0].fl, c.fl);
    EXPECT_EQ(Costs(), test::CostList({1000}));
    EXPECT_EQ(g.ui.RayColor, std::string(c.member) == "wPhoton" ? 65535 : 0);
  }
}

TEST_F(Wands, TheLightRayBlindsByItsColumn) {
  Put(1, 23, 15, test::kFoe);
  const struct {
    Byte blessing;
    Byte chance;
    Integer pow, h1, h2;
  } cases[] = {{0, 100, 30, 60, 100}, {1, 140, 38, 120, 150}, {2, 180, 45, 170, 220}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blessing);
    Zap("wPhoton", c.blessing, 23, 15);
    const WeaponSlot& s = Slot3();
    EXPECT_EQ(s.HEff[0], EffectId::EffBlinded);
    EXPECT_EQ(s.HCh[0], c.chance);
    EXPECT_EQ(s.HArg[0], 0);
    EXPECT_EQ(s.HPow[0], c.pow);
    EXPECT_EQ(s.H1[0], c.h1);
    EXPECT_EQ(s.H2[0], c.h2);
  }
}

// The stream's reach is drawn: the cursed fire stream at the lowest draw
// reaches 3 cells, at the highest 5.
TEST_F(Wands, TheStreamRangeIsDrawn) {
  Put(1, 22, 15, test::kFoe);
  Put(2, 27, 15, test::kFoe);
  g.rng.Script({0.0f});
  Zap("wBreath", kCursed, 22, 15);
  EXPECT_EQ(Targets(), std::vector<Integer>{1});
  struck.clear();
  Put(3, 25, 15, test::kFoe);
  g.rng.Script({0.999f});
  Zap("wBreath", kCursed, 22, 15);
  EXPECT_EQ(Targets(), (std::vector<Integer>{1, 3}));
}

// Aimed at the zapper's own cell: the charge strikes the player without a
// message, the fire column strikes around the player; the blood wand draws
// no blood there.
TEST_F(Wands, AtTheOwnCell) {
  Put(1, 21, 15, test::kFoe);
  for (const char* member : {"wMagicBite", "wLBall", "wBreath", "wAcidS", "wPhoton"}) {
    SCOPED_TRACE(member);
    Reset();
    Zap(member, kUncursed, p.X, p.Y);
    EXPECT_TRUE(struck.empty());
    EXPECT_EQ(strikes, std::vector<std::string>{"slot3:-1"});
    // Only the strike speaks, not the wand.
    EXPECT_FALSE(Says("жезл") || Says("Жезл")) << Text();
    EXPECT_EQ(Costs(), test::CostList({1000}));
  }
  Reset();
  Zap("wInferno", kUncursed, p.X, p.Y);
  EXPECT_EQ(Targets(), (std::vector<Integer>{-1, 1}));

  Reset();
  const Integer hp = p.HP(), drain = p.HPDrain();
  Zap("wBlood", kBlessed, p.X, p.Y);
  EXPECT_TRUE(Says("Ничего не произошло.")) << Text();
  EXPECT_TRUE(struck.empty());
  EXPECT_EQ(p.HP(), hp);
  EXPECT_EQ(p.HPDrain(), drain);
  EXPECT_EQ(Costs(), test::CostList({1000}));
}

TEST_F(Wands, TheBloodWandIsPaidInBlood) {
  Put(1, 23, 15, test::kFoe);
  const struct {
    Byte blessing;
    Integer price;
  } cases[] = {{0, 20}, {1, 30}, {2, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blessing);
    Reset();
    const Integer hp = p.HP(), drain = p.HPDrain();
    Zap("wBlood", c.blessing, 23, 15);
    // The drain takes its share of the hit points too.
    EXPECT_LE(p.HP(), hp - c.price);
    EXPECT_EQ(p.HPDrain(), drain + c.price / 5);
    EXPECT_EQ(Targets(), std::vector<Integer>{1});
  }
}

// A zapper with too little blood dies of it, and no bolt flies.
TEST_F(Wands, TheBloodWandKillsItsZapper) {
  Put(1, 23, 15, test::kFoe);
  p.HP(static_cast<Integer>(30 - p.HP()));
  Zap("wBlood", kUncursed, 23, 15);
  EXPECT_EQ(g.core.InputState, kInputGameOver);
  EXPECT_EQ(g.core.DeathCause, 36);
  EXPECT_TRUE(struck.empty());
}

// ---- Effect wands ----

TEST_F(Wands, EffectWandsReachOnlyWhatIsInView) {
  Put(1, 23, 15, test::kFoe);
  const struct {
    const char* what;
    Byte explored;
    Integer flags;
    Integer x;
  } cases[] = {
      {"out of view", 1, kCellOutOfView, 23},
      {"never explored", 0, 0, 23},
      {"nobody there", 1, 0, 24},
  };
  for (const char* member : {"wParalyz", "wSlow", "wCorona"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(member) + " " + c.what);
      Reset();
      w.Cell(c.x, 15).Explored = c.explored;
      w.Cell(c.x, 15).Flags = c.flags;
      const Integer speed = Slot(1).GetEffect(EffectId::EffSpeed);
      Zap(member, kUncursed, c.x, 15);
      EXPECT_EQ(Shown(), "Ничего не происходит.");
      EXPECT_FALSE(Identified());
      EXPECT_EQ(Slot(1).GetEffect(EffectId::EffSpeed), speed);
      EXPECT_EQ(Costs(), test::CostList({1000}));
    }
  }
}

// On the player the kind is always learned; paralysis that does not take
// hold says so in a box.
TEST_F(Wands, EffectWandsOnThePlayer) {
  InView(p.X, p.Y);
  Zap("wCorona", kBlessed, p.X, p.Y);
  EXPECT_TRUE(Identified());
  EXPECT_GT(p.GetEffect(EffectId::EffBrightHalo), 0);

  Reset();
  p.ResSpc(2, 1000);  // paralysis never takes hold
  Zap("wParalyz", kCursed, p.X, p.Y);
  EXPECT_TRUE(Identified());
  EXPECT_EQ(p.GetEffect(EffectId::EffParalysed), 0);
  ASSERT_FALSE(fe.Boxes().empty());
  EXPECT_EQ(fe.Boxes().back().text, "Ты выдержал парализующее действие жезла.");
}

// The slowing takes the share of the target's speed, rounded.
TEST_F(Wands, TheSlowingTakesAShareOfTheSpeed) {
  const struct {
    Byte blessing;
    Integer lost;
  } cases[] = {{0, 15}, {1, 30}, {2, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blessing);
    WandWorld t;
    Monster& m = t.Put(1, 23, 15, test::kFoe);
    m.GetEffect(EffectId::EffParalysed, static_cast<Integer>(-m.GetEffect(EffectId::EffParalysed)));
    t.InView(23, 15);
    const Integer speed = m.Speed();
    ASSERT_EQ(speed, 100);
    // Draws low enough to pass every defence of a kind without resistances.
    for (int n = 0; n < 8; ++n) t.g.rng.Script({0.0f});
    t.Zap("wSlow", c.blessing, 23, 15);
    ASSERT_EQ(t.g.core.EffectNoticed, 1) << t.Text();
    EXPECT_TRUE(t.Identified());
    EXPECT_EQ(m.GetEffect(EffectId::EffSpeed), -c.lost);
  }
}

// A monster that paralysis does not hold is named; the kind stays unknown.
TEST_F(Wands, ParalysisThatFailsNamesTheMonster) {
  Put(1, 23, 15, test::kFoe);  // paralysed already: a second one does not take
  InView(23, 15);
  Zap("wParalyz", kBlessed, 23, 15);
  EXPECT_EQ(Shown(), "Магия не подействовала на волка");
  EXPECT_FALSE(Identified());
  Reset();
  Zap("wCorona", kCursed, 23, 15);
  EXPECT_FALSE(Says("Магия не подействовала"));
}

// Of two monsters sharing a cell Shift picks the second.
TEST_F(Wands, ShiftPicksTheSecondOfASharedCell) {
  g.content.MonsterKinds.kinds[2].Names = {"лис", "лиса", "лису", "лисом", "лисе"};
  Put(1, 23, 15, test::kFoe);
  Put(2, 23, 15, test::kFoe, 2);
  InView(23, 15);
  Zap("wParalyz", kUncursed, 23, 15, 0);
  EXPECT_EQ(Shown(), "Магия не подействовала на волка");
  Reset();
  Zap("wParalyz", kUncursed, 23, 15, 1);
  EXPECT_EQ(Shown(), "Магия не подействовала на лиса");
}

// ---- The door wand ----

struct DoorCase : WandWorld {
  DoorCase() {
    MapCell& c = w.Cell(22, 15);
    c.Feature = kFeatureClosedDoor;
    c.SeenFeature = kFeatureClosedDoor;
    RebuildMoveGrids(w);
  }
};

TEST_F(Wands, TheDoorWandOpensADoor) {
  for (Byte b : {kUncursed, kBlessed}) {
    SCOPED_TRACE(b);
    DoorCase t;
    t.Zap("wOpen", b, 22, 15);
    EXPECT_EQ(t.w.Cell(22, 15).Feature, kFeatureOpenDoor);
    EXPECT_EQ(t.Shown(), "Дверь открывается под действием неизвестной силы.");
    EXPECT_EQ(t.w.MoveGrid(22, 15), 503 - t.w.TerrainOf(t.w.Cell(22, 15)).Solidity);
    EXPECT_TRUE(t.Identified());
    EXPECT_EQ(t.Costs(), test::CostList({1000}));
  }
  DoorCase t;
  t.Zap("wOpen", kUncursed, 23, 15);
  EXPECT_EQ(t.Shown(), "Ничего не происходит.");
  EXPECT_FALSE(t.Identified());
  EXPECT_EQ(t.Costs(), test::CostList({1000}));
}

// A cursed door wand wakes the door: a living door of faction 8 that cannot
// act at once, and the cell without its door.
TEST_F(Wands, ACursedDoorWandWakesTheDoor) {
  DoorCase t;
  // The clock stands still, so that the door is seen as it was made.
  t.g.core.InputState = kInputGameOver;
  t.Zap("wOpen", kCursed, 22, 15);
  MapCell& c = t.w.Cell(22, 15);
  EXPECT_EQ(c.Feature, 0);
  EXPECT_EQ(c.SeenFeature, 0);
  ASSERT_GE(t.w.LastMonster, 1);
  Monster& m = t.Slot(t.w.LastMonster);
  EXPECT_EQ(m.X, 22);
  EXPECT_EQ(m.Y, 15);
  EXPECT_EQ(m.Tip, 18);
  EXPECT_EQ(m.Fraction, 8);
  EXPECT_EQ(m.AI, 1);
  EXPECT_EQ(m.Energy, -1000);
  EXPECT_EQ(t.w.MoveGrid(22, 15), 503 - t.w.TerrainOf(c).Solidity);
  EXPECT_TRUE(t.Identified());

  DoorCase running;
  running.Zap("wOpen", kCursed, 22, 15);
  EXPECT_TRUE(running.Says("Дверь внезапно оживает!")) << running.Text();
  EXPECT_EQ(running.Costs(), test::CostList({1000}));
}

// With every monster slot taken no door wakes, and the monster made last
// before is left alone.
TEST_F(Wands, ACursedDoorWandWithNoFreeSlotLeavesOthersAlone) {
  DoorCase t;
  for (int s = 1; s <= kMonsterSlots; ++s) t.Put(s, static_cast<Integer>(1 + (s - 1) % 30), static_cast<Integer>(1 + (s - 1) / 30), test::kFoe);
  t.w.LastMonster = 5;
  Monster& old = t.Slot(5);
  const Long energy = old.Energy;
  const Byte ai = old.AI;
  t.Zap("wOpen", kCursed, 22, 15);
  EXPECT_EQ(old.Energy, energy);
  EXPECT_EQ(old.AI, ai);
  EXPECT_FALSE(t.Says("Дверь внезапно оживает!"));
}

// ---- The pull ----

struct PullCase : WandWorld {
  void Lay(int stacks) {
    for (int k = 0; k < stacks; ++k) {
      ItemRecord it = test::PlainItem(kRock, k + 1);
      it.Material = static_cast<Byte>(k + 1);  // stacks that do not merge
      PutItemAt(g, 25, 15, it, 0);
    }
  }
  int FloorStacks() const {
    int n = 0;
    for (Integer i = w.Cell(25, 15).Pile; i > 0 && n < 100; i = g.piles.FloorPiles.NextLink(i)) ++n;
    return n;
  }
  int PackStacks() const {
    int n = 0;
    for (Integer i = p.Pack.FIP; i > 0 && n < 100; i = p.Pack.NextLink(i)) ++n;
    return n;
  }
};

TEST_F(Wands, ThePullTakesStacksByBlessing) {
  const struct {
    Byte blessing;
    int laid, taken;
  } cases[] = {{kBlessed, 2, 2}, {kBlessed, 6, 5}, {kUncursed, 6, 3}, {kCursed, 6, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.blessing) + " of " + std::to_string(c.laid));
    PullCase t;
    t.Lay(c.laid);
    t.Zap("wPull", c.blessing, 25, 15);
    EXPECT_EQ(t.PackStacks(), c.taken);
    EXPECT_EQ(t.FloorStacks(), c.laid - c.taken);
    EXPECT_TRUE(t.Says(" перелетает с земли прямо тебе в карман.")) << t.Text();
    EXPECT_TRUE(t.Identified());
    EXPECT_TRUE(t.Costs().empty());
  }
}

TEST_F(Wands, ThePullMovesTheRecordUnchanged) {
  PullCase t;
  ItemRecord it = test::PlainItem(kRock, 3);
  it.StatusBits = kItemUnpaid;
  PutItemAt(t.g, 25, 15, it, 0);
  t.Zap("wPull", kCursed, 25, 15);
  ASSERT_EQ(t.PackStacks(), 1);
  EXPECT_EQ(t.p.Pack.Slot(t.p.Pack.FIP).StatusBits, kItemUnpaid);
  EXPECT_EQ(t.p.Pack.Slot(t.p.Pack.FIP).Count, 3);
}

TEST_F(Wands, ThePullAtNothingOrIntoAFullPack) {
  PullCase t;
  t.Zap("wPull", kBlessed, 25, 15);
  EXPECT_EQ(t.Shown(), "Ничего не происходит");
  EXPECT_FALSE(t.Identified());
  EXPECT_TRUE(t.Costs().empty());

  PullCase full;
  full.p.Pack.SetCapacity(1);
  ItemRecord held = test::PlainItem(kRock, 1);
  held.Material = 50;
  full.p.Pack.AddItem(full.g, held, kMainPile);
  full.Lay(2);
  full.Zap("wPull", kBlessed, 25, 15);
  EXPECT_EQ(full.FloorStacks(), 2);
  EXPECT_EQ(full.PackStacks(), 1);
  EXPECT_TRUE(full.Says("Тебе некуда это положить.")) << full.Text();
  EXPECT_FALSE(full.Says("перелетает"));
}

// ---- Explosions ----

// Every blast strikes the player and the neighbours, not the cell beyond.
TEST_F(Wands, AnExplosionHitsThePlayerAndTheNeighbours) {
  Put(1, 21, 15, test::kFoe);
  Put(2, 22, 15, test::kFoe);
  const struct {
    const char* member;
    Integer dmin, dmax;
    Byte type, subTipe, effect;
    Integer picture;
    Long fl;
  } cases[] = {
      {"wMagicBite", 18, 35, 4, 4, 0, 64, 12},   {"wLBall", 23, 78, 7, 7, 0, 70, 12},
      {"wBlood", 23, 78, 10, 10, 0, 76, 12},     {"wBreath", 50, 90, 5, 5, 0, 66, 12},
      {"wAcidS", 50, 90, 8, 8, 0, 72, 12},       {"wPhoton", 110, 170, 9, 9, 0, 74, 12},
      {"wInferno", 56, 101, 5, 5, 0, 66, 12},    {"wParalyz", 0, 0, 4, 0, 18, 64, 28},
      {"wSlow", 0, 0, 4, 0, 20, 64, 28},         {"wCorona", 0, 0, 4, 0, 24, 74, 28},
      {"wPull", 10, 20, 4, 4, 0, 64, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    Reset();
    const Integer slot = Explode(c.member, 2);
    EXPECT_EQ(p.Pack.Slot(slot).Count, 1);
    EXPECT_TRUE(Says(" взрывается!")) << Text();
    const WeaponSlot& s = Slot3();
    EXPECT_EQ(s.DMin[0], c.dmin);
    EXPECT_EQ(s.DMax[0], c.dmax);
    EXPECT_EQ(s.DType[0], c.type);
    EXPECT_EQ(s.Tipe, 5);
    EXPECT_EQ(s.SubTipe, c.subTipe);
    EXPECT_EQ(s.CritRate, 15);
    EXPECT_EQ(s.HEff[0], c.effect);
    EXPECT_EQ(g.core.ProjectileImage, c.picture);
    EXPECT_EQ(Targets(), (std::vector<Integer>{-1, 1}));
    for (const Struck& h : struck) EXPECT_EQ(h.fl, c.fl);
    EXPECT_TRUE(Identified());
    EXPECT_TRUE(Costs().empty());
    p.Pack.Remove(g, slot, -1);
  }
}

TEST_F(Wands, TheExplosionsAfterEffects) {
  const struct {
    const char* member;
    Byte effect, chance;
    Integer arg, pow, h1, h2;
  } cases[] = {{"wParalyz", 18, 200, 0, 160, 120, 170},
               {"wSlow", 20, 200, 2500, 40, -30, -20},
               {"wCorona", 24, 200, 0, 20, 600, 900}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    const Integer slot = Explode(c.member);
    const WeaponSlot& s = Slot3();
    EXPECT_EQ(s.HEff[0], c.effect);
    EXPECT_EQ(s.HCh[0], c.chance);
    EXPECT_EQ(s.HArg[0], c.arg);
    EXPECT_EQ(s.HPow[0], c.pow);
    EXPECT_EQ(s.H1[0], c.h1);
    EXPECT_EQ(s.H2[0], c.h2);
    EXPECT_EQ(p.Pack.Slot(slot).Kind, 0);
  }
}

// A blast reaches the player for real: hit points are lost.
TEST(WandBlast, HurtsThePlayer) {
  WandWorld t;
  t.p.Weapon.StrikeHook = nullptr;
  const Integer hp = t.p.HP();
  t.Explode("wPhoton");
  EXPECT_LT(t.p.HP(), hp);
}

// The door wand breaks into a short-lived living door on a free cell near
// the player; with none free nothing comes and the kind stays unknown.
TEST_F(Wands, TheDoorWandBreaksIntoALivingDoor) {
  Explode("wOpen");
  EXPECT_TRUE(Says("Неожиданно из ниоткуда появляется живая дверь!")) << Text();
  EXPECT_TRUE(Identified());
  int doors = 0;
  for (int s = 1; s <= kMonsterSlots; ++s) {
    Monster& m = Slot(s);
    if (m.Tip != 18) continue;
    ++doors;
    EXPECT_EQ(m.Fraction, 8);
    EXPECT_EQ(m.GetEffect(EffectId::EffSummonTimer), 1);
    EXPECT_LE(Distance(p.X, p.Y, m.X, m.Y), 2.5f);
  }
  EXPECT_EQ(doors, 1);
  EXPECT_TRUE(struck.empty());

  WandWorld walled;
  for (int x = 17; x <= 23; ++x)
    for (int y = 12; y <= 18; ++y)
      if (x != walled.p.X || y != walled.p.Y) walled.w.Cell(x, y).Terrain = kTerrainStoneWall;
  walled.Explode("wOpen");
  EXPECT_TRUE(walled.Says("Ничего не произошло...")) << walled.Text();
  EXPECT_FALSE(walled.Identified());
}

TEST_F(Wands, OtherModesDoNothing) {
  Put(1, 23, 15, test::kFoe);
  g.items.CurItem = test::PlainItem(kWandKind);
  g.core.CursorX = 23;
  g.core.CursorY = 15;
  for (const char* member : {"wMagicBite", "wSlow", "wOpen", "wPull"}) {
    SCOPED_TRACE(member);
    EXPECT_TRUE(g.effects.Ops.Call(member, 0));
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(struck.empty());
    EXPECT_TRUE(Costs().empty());
  }
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// The whole way from the pack: Zap spends the charge and opens the prompt
// on the monster in view; Enter fires the wand's member at it.
TEST_F(Wands, ZappedFromThePackAtAMonsterInView) {
  g.ui.GameRunning = 1;
  g.items.ItemKindTable[kWandKind].UseHandler = "wMagicBite  ";
  SetAtr(kAtrPE, 18);  // sight 6
  Put(1, 23, 15, test::kFoe);
  for (int x = 19; x <= 24; ++x) InView(x, 15);
  ItemRecord wand = test::PlainItem(kWandKind);
  wand.Charges = 2;
  const Integer slot = p.Pack.AddItem(g, wand, kMainPile);
  g.core.ViewedPile = &p.Pack;
  g.core.InvMode = kInvPack;
  g.core.SelectedRow = 1;
  g.core.InvRowItems[1] = slot;
  g.items.CurItem = p.Pack.Slot(slot);
  ASSERT_TRUE(g.effects.Ops.Call("Zap", 0));
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 1);
  Integer enter = 13, shift = 0;
  direceiver_KeyDown(g, enter, shift);
  EXPECT_EQ(Targets(), std::vector<Integer>{1});
  EXPECT_TRUE(Says("Из жезла вылетает фиолетовый светящийся сгусток.")) << Text();
  EXPECT_TRUE(Identified());
  EXPECT_EQ(Costs(), test::CostList({1000}));
}

// A wand kind naming a member the game does not have: the red bug line,
// and the charge stays.
TEST_F(Wands, AWandWithoutItsMemberStaysCharged) {
  g.items.ItemKindTable[kWandKind].UseHandler = "wFrobnicate ";
  ItemRecord wand = test::PlainItem(kWandKind);
  wand.Charges = 2;
  const Integer slot = p.Pack.AddItem(g, wand, kMainPile);
  g.core.SelectedRow = 1;
  g.core.InvRowItems[1] = slot;
  g.items.CurItem = p.Pack.Slot(slot);
  ASSERT_TRUE(g.effects.Ops.Call("Zap", 0));
  EXPECT_TRUE(Says("BUG DETECTED!!! Нет обработчика \"wFrobnicate\"!")) << Text();
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 2);
  EXPECT_TRUE(Costs().empty());
}

}  // namespace
}  // namespace mv
