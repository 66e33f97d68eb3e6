// Every wand by one table: each row holds what the wand is meant to do, and
// each test below runs every row (or every row it concerns) through one
// situation: zapped with every blessing, at the zapper's own cell, at a cell
// out of view, at a monster that shrugs it off, and bursting in the pack
// with a creature on every side.  The finer cases of single wands (the pull's
// stacks and full pack, the blood wand's death, the walled door) are in
// wands_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "core/items.h"
#include "core/spawn.h"
#include "effects/item_ops.h"
#include "support/furnished_level.h"
#include "world/map_actions.h"
#include "wand_world.h"

namespace mv {
namespace {

using test::kRock;
using test::kWandKind;
constexpr Integer kTx = 23, kTy = 15;  // the target cell, three east of the player

enum class Family { Damaging, Effect, Door, Pull };

struct Column {
  Integer DMin, DMax, ToHit;
};

struct WandRow {
  const char* name;
  Family family;
  // Zapped: by column (cursed, uncursed, blessed).
  std::array<Column, 3> zap;
  Byte type, tipe;
  Integer picture;
  Long flags;  // the delivery's strike flags
  const char* message;
  // Effect wands: the effect, and the slowing's speed taken by column.
  int effect;
  std::array<Integer, 3> slowed;
  // Bursting.
  Integer bMin, bMax;
  Byte bType, bSub, bEff, bCh;
  Integer bArg, bPow, bH1, bH2, bPicture;
  Long bFlags;
};

std::ostream& operator<<(std::ostream& os, const WandRow& r) { return os << r.name; }

constexpr Column kNone{0, 0, 0};

const WandRow kRows[] = {
    {"wMagicBite", Family::Damaging, {{{8, 16, 55}, {14, 30, 65}, {25, 40, 80}}}, 4, 1, 34, 6,
     "Из жезла вылетает фиолетовый светящийся сгусток.", 0, {}, 18, 35, 4, 4, 0, 0, 0, 0, 0, 0, 64, 12},
    {"wLBall", Family::Damaging, {{{13, 46, 75}, {18, 69, 92}, {31, 107, 115}}}, 7, 1, 40, 6,
     "Жезл вспыхивает и выпускает шаровую молнию.", 0, {}, 23, 78, 7, 7, 0, 0, 0, 0, 0, 0, 70, 12},
    {"wBlood", Family::Damaging, {{{40, 63, 140}, {64, 92, 140}, {85, 125, 140}}}, 10, 1, 46, 6,
     "Жезл высасывает твою кровь и превращает её в чёрный клубок!", 0, {}, 23, 78, 10, 10, 0, 0, 0, 0, 0, 0, 76, 12},
    {"wBreath", Family::Damaging, {{{25, 40, 130}, {31, 56, 150}, {50, 90, 180}}}, 5, 2, 66, 36,
     "Жезл вспыхивает и выпускает струю огня.", 0, {}, 50, 90, 5, 5, 0, 0, 0, 0, 0, 0, 66, 12},
    {"wAcidS", Family::Damaging, {{{26, 37, 130}, {36, 53, 150}, {54, 92, 180}}}, 8, 2, 72, 36,
     "Жезл выпускает струю кислоты.", 0, {}, 50, 90, 8, 8, 0, 0, 0, 0, 0, 0, 72, 12},
    {"wPhoton", Family::Damaging, {{{34, 46, 250}, {45, 60, 290}, {61, 96, 335}}}, 9, 4, 44, 36,
     "Из жезла вырывается ослепительный луч света!", 0, {}, 110, 170, 9, 9, 0, 0, 0, 0, 0, 0, 74, 12},
    {"wInferno", Family::Damaging, {{{24, 40, 0}, {36, 58, 0}, {53, 94, 0}}}, 5, 3, 66, 12,
     "Из-под земли поднимается столб пламени!", 0, {}, 56, 101, 5, 5, 0, 0, 0, 0, 0, 0, 66, 12},
    {"wParalyz", Family::Effect, {{kNone, kNone, kNone}}, 0, 0, 0, 0, "", EffectId::EffParalysed, {}, 0, 0, 4, 0,
     18, 200, 0, 160, 120, 170, 64, 28},
    {"wSlow", Family::Effect, {{kNone, kNone, kNone}}, 0, 0, 0, 0, "", EffectId::EffSpeed, {15, 30, 45}, 0, 0, 4, 0,
     20, 200, 2500, 40, -30, -20, 64, 28},
    {"wCorona", Family::Effect, {{kNone, kNone, kNone}}, 0, 0, 0, 0, "", EffectId::EffBrightHalo, {}, 0, 0, 4, 0,
     24, 200, 0, 20, 600, 900, 74, 28},
    {"wOpen", Family::Door, {{kNone, kNone, kNone}}, 0, 0, 0, 0, "", 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"wPull", Family::Pull, {{kNone, kNone, kNone}}, 0, 0, 0, 0, "", 0, {}, 10, 20, 4, 4, 0, 0, 0, 0, 0, 0, 64, 12},
};

// The four blessings a wand is zapped with; 7 has no column and reads as
// uncursed.
constexpr Byte kBlessings[] = {kCursed, kUncursed, kBlessed, 7};
std::size_t ColumnOf(Byte b) { return b <= kBlessed ? b : kUncursed; }

// The clock's cost label, running a look at the world at each cost: what the
// wand did before any time ran.
class TimeWatch : public headless::Label {
 public:
  TimeWatch() : headless::Label(forms::Rect{}) {}
  void SetCaption(const std::string& text) override {
    if (look) look();
    headless::Label::SetCaption(text);
  }
  std::function<void()> look;
};

struct WandCheckWorld : test::WandKindsWorld {
  TimeWatch watch;
  std::vector<Integer> struck;
  std::vector<Long> flags;

  WandCheckWorld() {
    p.Weapon.StrikeHook = [this](Integer i, Long fl) {
      struck.push_back(i);
      flags.push_back(fl);
    };
    // Keep the cost list and look at the world too.
    watch.look = nullptr;
    g.ui.Label2 = &watch;
  }
  void InView(Integer x, Integer y, bool in = true) {
    w.Cell(x, y).Explored = 1;
    w.Cell(x, y).Flags = in ? 0 : kCellOutOfView;
  }
  // A monster on the target cell that is free to take any effect.
  Monster& Target() {
    Monster& m = Put(1, kTx, kTy, test::kFoe);
    m.GetEffect(EffectId::EffParalysed, static_cast<Integer>(-m.GetEffect(EffectId::EffParalysed)));
    return m;
  }
  bool Identified() const { return g.items.ItemKindTable[kWandKind].Identified == 1; }
  const WeaponSlot& Slot3() const { return p.Weapon.Slot(kWeaponSpecial); }
  bool Timed() const { return !watch.Caption().empty(); }
};

struct WandCheck : ::testing::TestWithParam<WandRow> {};

// Zapped with every blessing at what the wand is for: a monster, a closed
// door, a cell of stacks.
TEST_P(WandCheck, ZappedWithEveryBlessing) {
  const WandRow& r = GetParam();
  for (Byte b : kBlessings) {
    SCOPED_TRACE("blessing " + std::to_string(b));
    const std::size_t col = ColumnOf(b);
    WandCheckWorld t;
    switch (r.family) {
      case Family::Damaging: {
        t.Put(1, kTx, kTy, test::kFoe);
        const Integer hp = t.p.HP();
        t.Zap(r.name, b, kTx, kTy);
        const WeaponSlot& s = t.Slot3();
        EXPECT_EQ(s.DMin[0], r.zap[col].DMin);
        EXPECT_EQ(s.DMax[0], r.zap[col].DMax);
        EXPECT_EQ(s.DType[0], r.type);
        EXPECT_EQ(s.ToHitNat, r.zap[col].ToHit);
        EXPECT_EQ(s.CritRate, std::string(r.name) == "wBreath" ? 8 : 5);
        EXPECT_EQ(s.Tipe, r.tipe);
        EXPECT_EQ(s.SubTipe, r.type);
        EXPECT_EQ(t.g.core.ProjectileImage, r.picture);
        // The blood wand's drain speaks after it.
        EXPECT_EQ(t.Text().rfind(std::string(" ") + r.message, 0), 0u) << t.Text();
        EXPECT_EQ(t.struck, std::vector<Integer>{1});
        EXPECT_EQ(t.flags, std::vector<Long>{r.flags});
        constexpr std::array<Integer, 3> kBloodPrice{20, 30, 40};
        if (std::string(r.name) == "wBlood") {
          EXPECT_LE(t.p.HP(), hp - kBloodPrice[col]);
        }
        EXPECT_TRUE(t.Timed());
        break;
      }
      case Family::Effect: {
        Monster& m = t.Target();
        t.InView(kTx, kTy);
        Integer seen = 0;
        t.watch.look = [&] { seen = m.GetEffect(r.effect); };
        // The duration's draw, then defences that let it take hold (a
        // paralysis is shrugged off at a draw of 0, under no resistance).
        t.g.rng.Script({0.0f});
        for (int n = 0; n < 8; ++n) t.g.rng.Script({r.effect == EffectId::EffParalysed ? 0.5f : 0.0f});
        t.Zap(r.name, b, kTx, kTy);
        if (r.effect == EffectId::EffSpeed)
          EXPECT_EQ(seen, -r.slowed[col]);
        else
          EXPECT_GT(seen, 0);
        EXPECT_FALSE(t.Says("Ничего")) << t.Text();
        EXPECT_TRUE(t.struck.empty());
        EXPECT_TRUE(t.Timed());
        break;
      }
      case Family::Door: {
        MapCell& c = t.w.Cell(kTx, kTy);
        c.Feature = kFeatureClosedDoor;
        c.SeenFeature = kFeatureClosedDoor;
        RebuildMoveGrids(t.w);
        Integer made = 0;
        Long energy = 0;
        t.watch.look = [&] {
          made = t.w.LastMonster;
          if (made > 0) energy = t.Slot(made).Energy;
        };
        t.Zap(r.name, b, kTx, kTy);
        EXPECT_EQ(t.w.MoveGrid(kTx, kTy), 503 - t.w.TerrainOf(c).Solidity);
        if (b == kCursed) {
          EXPECT_EQ(c.Feature, 0);
          EXPECT_EQ(c.SeenFeature, 0);
          ASSERT_GE(made, 1);
          EXPECT_EQ(t.Slot(made).Tip, 18);
          EXPECT_EQ(t.Slot(made).Fraction, 8);
          EXPECT_EQ(t.Slot(made).AI, 1);
          EXPECT_EQ(energy, -1000);
          EXPECT_EQ(t.Text(), " Дверь внезапно оживает!");
        } else {
          EXPECT_EQ(c.Feature, kFeatureOpenDoor);
          EXPECT_EQ(made, 0);
          EXPECT_EQ(t.Text(), " Дверь открывается под действием неизвестной силы.");
        }
        EXPECT_TRUE(t.Timed());
        break;
      }
      case Family::Pull: {
        for (int k = 0; k < 6; ++k) {
          ItemRecord it = test::PlainItem(kRock, k + 1);
          it.Material = static_cast<Byte>(k + 1);
          PutItemAt(t.g, kTx, kTy, it, 0);
        }
        t.Zap(r.name, b, kTx, kTy);
        int packed = 0;
        for (Integer i = t.p.Pack.FIP; i > 0 && packed < 10; i = t.p.Pack.NextLink(i)) ++packed;
        constexpr std::array<int, 3> kPulled{1, 3, 5};
        EXPECT_EQ(packed, kPulled[col]);
        EXPECT_FALSE(t.Timed());
        break;
      }
    }
    EXPECT_TRUE(t.Identified());
  }
}

// At the zapper's own cell: a bolt, stream or ray strikes the zapper
// silently; the fire column strikes around the zapper; the blood wand draws
// nothing; an effect lands on the player; the door and the pull find
// nothing there.
TEST_P(WandCheck, AtTheOwnCell) {
  const WandRow& r = GetParam();
  WandCheckWorld t;
  t.Put(2, 21, 15, test::kFoe);
  t.InView(t.p.X, t.p.Y);
  const Integer hp = t.p.HP();
  t.Zap(r.name, kUncursed, t.p.X, t.p.Y);
  const std::string name = r.name;
  switch (r.family) {
    case Family::Damaging:
      if (name == "wInferno") {
        EXPECT_EQ(t.struck, (std::vector<Integer>{-1, 2}));
        EXPECT_EQ(t.Text(), std::string(" ") + r.message);
      } else if (name == "wBlood") {
        EXPECT_EQ(t.Text(), " Ничего не произошло.");
        EXPECT_TRUE(t.strikes.empty());
        EXPECT_EQ(t.p.HP(), hp);
      } else {
        EXPECT_TRUE(t.struck.empty());
        EXPECT_EQ(t.strikes, std::vector<std::string>{"slot3:-1"});
        EXPECT_FALSE(t.Says("жезл") || t.Says("Жезл")) << t.Text();
      }
      EXPECT_TRUE(t.Identified());
      EXPECT_TRUE(t.Timed());
      break;
    case Family::Effect:
      EXPECT_TRUE(t.Identified());
      if (r.effect != EffectId::EffParalysed) {
        EXPECT_NE(t.p.GetEffect(r.effect), 0);
      }
      EXPECT_TRUE(t.Timed());
      break;
    case Family::Door:
      EXPECT_EQ(t.Text(), " Ничего не происходит.");
      EXPECT_FALSE(t.Identified());
      EXPECT_TRUE(t.Timed());
      break;
    case Family::Pull:
      EXPECT_EQ(t.Text(), " Ничего не происходит");
      EXPECT_FALSE(t.Identified());
      EXPECT_FALSE(t.Timed());
      break;
  }
}

// A cell out of view: the effect wands reach nothing there; a bolt or a
// stream flies all the same, and the door and the pull act on what lies
// there.
TEST_P(WandCheck, AtACellOutOfView) {
  const WandRow& r = GetParam();
  WandCheckWorld t;
  Monster& m = t.Target();
  t.InView(kTx, kTy, false);
  if (r.family == Family::Door) t.w.Cell(kTx, kTy).Feature = kFeatureClosedDoor;
  if (r.family == Family::Pull) PutItemAt(t.g, kTx, kTy, test::PlainItem(kRock, 2), 0);
  t.Zap(r.name, kBlessed, kTx, kTy);
  switch (r.family) {
    case Family::Effect:
      // (What the unseen monster does afterwards may follow.)
      EXPECT_EQ(t.Text().rfind(" Ничего не происходит.", 0), 0u) << t.Text();
      EXPECT_FALSE(t.Identified());
      EXPECT_EQ(m.GetEffect(r.effect), 0);
      break;
    case Family::Damaging:
      EXPECT_EQ(t.struck, std::vector<Integer>{1});
      EXPECT_TRUE(t.Identified());
      break;
    case Family::Door:
      EXPECT_EQ(t.w.Cell(kTx, kTy).Feature, kFeatureOpenDoor);
      EXPECT_TRUE(t.Identified());
      break;
    case Family::Pull:
      EXPECT_EQ(t.p.Pack.Slot(t.p.Pack.FIP).Kind, kRock);
      EXPECT_TRUE(t.Identified());
      break;
  }
  EXPECT_EQ(t.Timed(), r.family != Family::Pull);
}

// Bursting in the pack: one wand of two leaves, and every creature on the
// eight cells around is struck with the zapper (the door makes a living door
// instead and strikes no one).
TEST_P(WandCheck, BurstsAmongNeighbours) {
  const WandRow& r = GetParam();
  WandCheckWorld t;
  std::vector<Integer> around{-1};
  int s = 0;
  for (Integer y = 14; y <= 16; ++y) {
    for (Integer x = 19; x <= 21; ++x) {
      if (x == t.p.X && y == t.p.Y) continue;
      t.Put(++s, x, y, test::kFoe);
    }
  }
  const Integer slot = t.p.Pack.AddItem(t.g, test::PlainItem(kWandKind, 2), kMainPile);
  t.g.items.OtherItem = t.p.Pack.Slot(slot);
  t.g.items.AuxItemPos = slot;
  ASSERT_TRUE(t.g.effects.Ops.Call(r.name, 2));
  EXPECT_TRUE(t.Says(" взрывается!")) << t.Text();
  EXPECT_EQ(t.p.Pack.Slot(slot).Count, 1);
  EXPECT_TRUE(t.Identified());
  EXPECT_FALSE(t.Timed());
  if (r.family == Family::Door) {
    EXPECT_TRUE(t.struck.empty());
    EXPECT_TRUE(t.Says("Неожиданно из ниоткуда появляется живая дверь!")) << t.Text();
    ASSERT_GE(t.w.LastMonster, 9);
    EXPECT_EQ(t.Slot(t.w.LastMonster).Tip, 18);
    return;
  }
  std::vector<Integer> sorted = t.struck;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<Integer>{-1, 1, 2, 3, 4, 5, 6, 7, 8}));
  for (Long f : t.flags) EXPECT_EQ(f, r.bFlags);
  const WeaponSlot& w = t.Slot3();
  EXPECT_EQ(w.DMin[0], r.bMin);
  EXPECT_EQ(w.DMax[0], r.bMax);
  EXPECT_EQ(w.DType[0], r.bType);
  EXPECT_EQ(w.Tipe, 5);
  EXPECT_EQ(w.SubTipe, r.bSub);
  EXPECT_EQ(w.CritRate, 15);
  EXPECT_EQ(w.HEff[0], r.bEff);
  EXPECT_EQ(w.HCh[0], r.bCh);
  EXPECT_EQ(w.HArg[0], r.bArg);
  EXPECT_EQ(w.HPow[0], r.bPow);
  EXPECT_EQ(w.H1[0], r.bH1);
  EXPECT_EQ(w.H2[0], r.bH2);
  EXPECT_EQ(t.g.core.ProjectileImage, r.bPicture);
}

INSTANTIATE_TEST_SUITE_P(EveryWand, WandCheck, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<WandRow>& i) { return std::string(i.param.name); });

// The three effect wands at a monster they do not hold: paralysed already,
// slowed beyond its resistance, glowing already.  The kind stays unknown,
// and only the paralysis names the monster (the others leave the word to
// the monster's own report); at the player a paralysis that does not hold
// is a box.
TEST(WandCheckEffects, ResistedByAMonsterOrThePlayer) {
  for (const char* name : {"wParalyz", "wSlow", "wCorona"}) {
    SCOPED_TRACE(name);
    WandCheckWorld t;
    Monster& m = t.Put(1, kTx, kTy, test::kFoe);
    m.ResSpc(3, 150);
    m.Effect(EffectId::EffBrightHalo, 5000, 5, 0);
    t.InView(kTx, kTy);
    t.Fresh();
    t.Zap(name, kUncursed, kTx, kTy);
    if (std::string(name) == "wParalyz") {
      EXPECT_EQ(t.Text(), " Магия не подействовала на волка");
    }
    EXPECT_EQ(t.Text().find("Магия не подействовала на волка Магия"), std::string::npos) << t.Text();
    EXPECT_FALSE(t.Identified());
    EXPECT_TRUE(t.Timed());
  }
  WandCheckWorld t;
  t.InView(t.p.X, t.p.Y);
  t.p.ResSpc(2, 1000);
  t.Zap("wParalyz", kBlessed, t.p.X, t.p.Y);
  EXPECT_TRUE(t.Identified());
  ASSERT_FALSE(t.fe.Boxes().empty());
  EXPECT_EQ(t.fe.Boxes().back().text, "Ты выдержал парализующее действие жезла.");
}

// An occupant code naming an empty monster slot is nobody: no effect is
// handed to it and the wand says nothing happens.
TEST(WandCheckEffects, AStaleOccupantIsNobody) {
  for (const char* name : {"wParalyz", "wSlow", "wCorona"}) {
    SCOPED_TRACE(name);
    WandCheckWorld t;
    t.InView(kTx, kTy);
    t.w.Cell(kTx, kTy).Occupant = 7;  // slot 7 holds no one
    t.Zap(name, kUncursed, kTx, kTy);
    EXPECT_EQ(t.Text(), " Ничего не происходит.");
    EXPECT_FALSE(t.Identified());
    EXPECT_TRUE(t.Timed());
  }
}

// The door wand with every monster slot taken: zapped cursed, the door is
// gone but nothing comes alive, and the last monster made before is left
// alone; bursting, no living door comes and no other monster is marked.
TEST(WandCheckDoor, NoFreeSlotTouchesNoOtherMonster) {
  for (Integer mode : {1, 2}) {
    SCOPED_TRACE(mode);
    WandCheckWorld t;
    MapCell& c = t.w.Cell(kTx, kTy);
    c.Feature = kFeatureClosedDoor;
    for (int s = 1; s <= kMonsterSlots; ++s)
      t.Put(s, static_cast<Integer>(1 + (s - 1) % 38), static_cast<Integer>(1 + (s - 1) / 38), test::kFoe);
    t.w.LastMonster = 5;
    Monster& old = t.Slot(5);
    const Long energy = old.Energy;
    const Byte ai = old.AI;
    const Integer summoned = old.GetEffect(EffectId::EffSummonTimer);
    if (mode == 1) {
      t.Zap("wOpen", kCursed, kTx, kTy);
      EXPECT_EQ(c.Feature, 0);
      EXPECT_FALSE(t.Says("оживает"));
    } else {
      const Integer slot = t.p.Pack.AddItem(t.g, test::PlainItem(kWandKind), kMainPile);
      t.g.items.OtherItem = t.p.Pack.Slot(slot);
      t.g.items.AuxItemPos = slot;
      t.g.effects.Ops.Call("wOpen", 2);
      EXPECT_FALSE(t.Says("живая дверь"));
    }
    EXPECT_EQ(old.Energy, energy);
    EXPECT_EQ(old.AI, ai);
    EXPECT_EQ(old.GetEffect(EffectId::EffSummonTimer), summoned);
  }
}

// A burst whose slot no longer holds the wand takes nothing from the pack.
TEST(WandCheckBurst, ASlotWithoutTheWandGivesNothingUp) {
  WandCheckWorld t;
  const Integer rock = t.p.Pack.AddItem(t.g, test::PlainItem(kRock, 3), kMainPile);
  t.g.items.OtherItem = test::PlainItem(kWandKind);
  t.g.items.AuxItemPos = rock;
  ASSERT_TRUE(t.g.effects.Ops.Call("wMagicBite", 2));
  EXPECT_EQ(t.p.Pack.Slot(rock).Count, 3);
  EXPECT_EQ(t.struck, std::vector<Integer>{-1});
}

}  // namespace
}  // namespace mv
