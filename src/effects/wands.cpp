// The twelve wands: what each does when zapped at the cursor cell (use mode
// 1; Zap has spent the charge and the target prompt chose the cell) and when
// it breaks in the pack (use mode 2; OtherItem is the wand, AuxItemPos its
// pack slot).  Damaging wands build their attack in the player's spare weapon
// slot 3.  The wand's blessing picks the column of its table; a blessing
// outside 0..2 reads as uncursed.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "combat/destroyer.h"
#include "combat/monster.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/points.h"
#include "core/random.h"
#include "core/spawn.h"
#include "effects/item_ops.h"

namespace mv {

namespace {

constexpr Byte kZapped = 1;
constexpr Byte kExploding = 2;
constexpr Integer kZapTime = 1000;

// Strike flags of the deliveries.
constexpr Long kOwnCellStrike = StrikeFlags::kElementTexts | StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss;
constexpr Long kBoltFlags = StrikeFlags::kMissile | StrikeFlags::kUnblockable;
constexpr Long kBeamFlags = StrikeFlags::kRay | StrikeFlags::kUnblockable;
constexpr Long kAreaFlags = StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss;
constexpr Long kAreaAfterFlags = kAreaFlags | StrikeFlags::kAlwaysAfter;
constexpr Integer kBoltRange = 20;
constexpr Integer kCentreIncluded = 0;
constexpr Integer kWaitOnArea = 1;

// Attack codes the player's reports word by.
constexpr Byte kTipeBolt = 1;
constexpr Byte kTipeStream = 2;
constexpr Byte kTipeColumn = 3;
constexpr Byte kTipeLightRay = 4;
constexpr Byte kTipeExplosion = 5;

// The living door and its faction.
constexpr Integer kLivingDoor = 18;
constexpr Byte kLivingDoorFraction = 8;
constexpr Byte kOrderWander = 1;
constexpr Long kDoorEnergy = -1000;
constexpr Integer kMoveOpen = 503;

// The bouncing light is drawn yellow (red in the low byte).
constexpr Long kYellow = 255 + 255 * 256;

constexpr Integer kBloodCause = 36;

std::size_t Column(Byte blessing) { return blessing <= kBlessed ? blessing : kUncursed; }

// The kind shows what it does: the player knows it from now on.
void MarkKind(Game& g, Integer kind) {
  if (kind >= 1 && kind <= kItemKindCount) g.items.ItemKindTable[static_cast<std::size_t>(kind)].Identified = 1;
}

Destroyer& SpareSlot(Game& g) {
  Destroyer& d = g.player.Weapon;
  d.CW = kWeaponSpecial;
  d.Clear();
  return d;
}

// ---- Damaging zaps ------------------------------------------------------------

enum class Delivery { Bolt, Beam, BouncingBeam, Column };

struct DamageColumn {
  Integer DMin, DMax, ToHit;
  // The beam's range: Int(Rnd x RangeDraw) + RangeAdd; a draw of 0 is a fixed range.
  Integer RangeDraw, RangeAdd;
};

struct DamagingWand {
  const char* name;
  Byte damageType;
  std::array<DamageColumn, 3> columns;  // cursed, uncursed, blessed
  Delivery delivery;
  Byte tipe;
  Integer picture;
  const char* message;
};

constexpr std::array<DamagingWand, 7> kDamagingWands{{
    {"wMagicBite", 4, {{{8, 16, 55, 0, 0}, {14, 30, 65, 0, 0}, {25, 40, 80, 0, 0}}}, Delivery::Bolt, kTipeBolt, 34,
     "Из жезла вылетает фиолетовый светящийся сгусток."},
    {"wLBall", 7, {{{13, 46, 75, 0, 0}, {18, 69, 92, 0, 0}, {31, 107, 115, 0, 0}}}, Delivery::Bolt, kTipeBolt, 40,
     "Жезл вспыхивает и выпускает шаровую молнию."},
    {"wBlood", 10, {{{40, 63, 140, 0, 0}, {64, 92, 140, 0, 0}, {85, 125, 140, 0, 0}}}, Delivery::Bolt, kTipeBolt, 46,
     "Жезл высасывает твою кровь и превращает её в чёрный клубок!"},
    {"wBreath", 5, {{{25, 40, 130, 3, 3}, {31, 56, 150, 3, 4}, {50, 90, 180, 4, 4}}}, Delivery::Beam, kTipeStream, 66,
     "Жезл вспыхивает и выпускает струю огня."},
    {"wAcidS", 8, {{{26, 37, 130, 3, 2}, {36, 53, 150, 3, 3}, {54, 92, 180, 4, 3}}}, Delivery::Beam, kTipeStream, 72,
     "Жезл выпускает струю кислоты."},
    {"wPhoton", 9, {{{34, 46, 250, 0, 16}, {45, 60, 290, 0, 22}, {61, 96, 335, 0, 28}}}, Delivery::BouncingBeam,
     kTipeLightRay, 44, "Из жезла вырывается ослепительный луч света!"},
    {"wInferno", 5, {{{24, 40, 0, 0, 0}, {36, 58, 0, 0, 0}, {53, 94, 0, 0, 0}}}, Delivery::Column, kTipeColumn, 66,
     "Из-под земли поднимается столб пламени!"},
}};

// The blinding of the light ray, by column.
struct Blinding {
  Byte chance;
  Integer power, H1, H2;
};
constexpr std::array<Blinding, 3> kPhotonBlinding{{{100, 30, 60, 100}, {140, 38, 120, 150}, {180, 45, 170, 220}}};

// The blood wand's price, by column.
constexpr std::array<Integer, 3> kBloodPrice{20, 30, 40};

constexpr std::size_t kBloodWand = 2;
constexpr std::size_t kFireStream = 3;
constexpr std::size_t kLightRay = 5;
constexpr std::size_t kFireColumn = 6;

void ZapDamaging(Game& g, std::size_t w) {
  const DamagingWand& wand = kDamagingWands[w];
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  const std::size_t col = Column(items.CurItem.Blessing);
  const DamageColumn& c = wand.columns[col];
  Integer range = c.RangeAdd;
  if (c.RangeDraw > 0) range = static_cast<Integer>(IntFloor(g.rng.Rnd() * static_cast<Single>(c.RangeDraw)) + c.RangeAdd);

  Destroyer& d = SpareSlot(g);
  d.SetDamage(0, c.DMin, c.DMax, wand.damageType);
  if (wand.delivery != Delivery::Column) d.ToHitNat(c.ToHit);
  d.CritRate(static_cast<Integer>(p.Atr(kAtrWI, kAtrTotal) - (w == kFireStream ? 12 : 15)));
  d.Tipe(wand.tipe);
  d.SubTipe(wand.damageType);
  if (w == kLightRay) {
    const Blinding& b = kPhotonBlinding[col];
    d.SetEffect(0, EffectId::EffBlinded, b.chance, 0, b.power, b.H1, b.H2);
  }
  g.core.ProjectileImage = wand.picture;
  if (w == kLightRay) g.ui.RayColor = kYellow;
  MarkKind(g, items.CurItem.Kind);

  const Integer cx = g.core.CursorX;
  const Integer cy = g.core.CursorY;
  if (w != kFireColumn && cx == p.X && cy == p.Y) {
    // Aimed at oneself: the charge strikes its zapper; the blood wand has
    // nothing to draw its bolt from.
    if (w == kBloodWand)
      ShowMessage(g, "Ничего не произошло.", 0);
    else
      d.Strike(kOccupantPlayer, kOwnCellStrike);
  } else {
    ShowMessage(g, wand.message, 0);
    bool fires = true;
    if (w == kBloodWand) {
      const Integer price = kBloodPrice[col];
      g.core.DeathCause = kBloodCause;
      p.HPDrain(static_cast<Integer>(price / 5));
      p.HP(static_cast<Integer>(-price));
      fires = g.core.InputState != kInputGameOver;
    }
    if (fires) {
      // The player's counters may have used the slot: the attack is slot 3's.
      d.CW = kWeaponSpecial;
      switch (wand.delivery) {
        case Delivery::Bolt: d.Shoot(p.X, p.Y, cx, cy, kBoltRange, kBoltFlags); break;
        case Delivery::Beam: d.Ray(p.X, p.Y, cx, cy, range, kBeamFlags); break;
        case Delivery::BouncingBeam: d.Ray2(p.X, p.Y, cx, cy, range, kBeamFlags); break;
        case Delivery::Column: d.AreaStrike(cx, cy, 1, kAreaFlags, kCentreIncluded, kWaitOnArea); break;
      }
    }
  }
  PassTime(g, kZapTime);
}

// ---- Effect wands ---------------------------------------------------------------

struct EffectColumn {
  // The duration: Int(Rnd x Draw) x 5 + Base.
  Integer Draw, Base;
  Single F;     // the slowing's share of the target's speed
  Integer Pow;
};

struct EffectWand {
  const char* name;
  int effect;
  std::array<EffectColumn, 3> columns;
};

constexpr std::array<EffectWand, 3> kEffectWands{{
    {"wParalyz", EffectId::EffParalysed, {{{12, 35, 0.0f, 0}, {17, 55, 0.0f, 0}, {23, 95, 0.0f, 0}}}},
    {"wSlow", EffectId::EffSpeed, {{{20, 370, 0.15f, 18}, {31, 450, 0.3f, 25}, {43, 550, 0.45f, 34}}}},
    {"wCorona", EffectId::EffBrightHalo, {{{20, 230, 0.0f, 5}, {27, 290, 0.0f, 9}, {35, 360, 0.0f, 13}}}},
}};

// The three effects' calls: (18, D, 0, 0), (20, -S, P, D), (24, D, P, 0).
template <class Target>
void ApplyWandEffect(const EffectWand& wand, const EffectColumn& c, Integer D, Target& t) {
  if (wand.effect == EffectId::EffSpeed) {
    const Integer S = static_cast<Integer>(RoundEven(static_cast<Single>(t.Speed()) * c.F));
    t.Effect(wand.effect, static_cast<Integer>(-S), c.Pow, D);
  } else if (wand.effect == EffectId::EffParalysed) {
    t.Effect(wand.effect, D, 0, 0);
  } else {
    t.Effect(wand.effect, D, c.Pow, 0);
  }
}

// What the player cannot see now, or has never seen, is out of reach.
bool CellInView(const Game& g, Integer x, Integer y) {
  if (!g.world.OnMap(x, y)) return false;
  const MapCell& c = g.world.Cell(x, y);
  return c.Explored != 0 && (c.Flags & kCellOutOfView) == 0;
}

// The player (-1), a live monster's slot, or 0 for nobody: a code naming an
// empty slot or none at all reaches no one.
Integer LiveTarget(const Game& g, Integer t) {
  if (t == kOccupantPlayer) return t;
  if (t < 1 || t > kMonsterSlots) return 0;
  return g.combat.MonsterSlots[static_cast<std::size_t>(t)].Tip != 0 ? t : Integer{0};
}

void ZapEffect(Game& g, std::size_t w) {
  const EffectWand& wand = kEffectWands[w];
  const EffectColumn& c = wand.columns[Column(g.items.CurItem.Blessing)];
  const Integer D = static_cast<Integer>(IntFloor(g.rng.Rnd() * static_cast<Single>(c.Draw)) * 5 + c.Base);
  const Integer cx = g.core.CursorX;
  const Integer cy = g.core.CursorY;
  const Integer t =
      CellInView(g, cx, cy) ? LiveTarget(g, OccupantPart(g.world.Cell(cx, cy).Occupant, g.effects.OpShift)) : Integer{0};
  if (t == 0) {
    ShowMessage(g, "Ничего не происходит.", 0);
  } else if (t == kOccupantPlayer) {
    MarkKind(g, g.items.CurItem.Kind);
    ApplyWandEffect(wand, c, D, g.player);
    if (wand.effect == EffectId::EffParalysed && g.core.EffectNoticed == 0)
      g.frontend.MessageBox("Ты выдержал парализующее действие жезла.", "Морвольт", forms::BoxButtons::Ok,
                            forms::BoxIcon::Info);
  } else {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(t)];
    ApplyWandEffect(wand, c, D, m);
    if (g.core.EffectNoticed == 1)
      MarkKind(g, g.items.CurItem.Kind);
    else if (wand.effect == EffectId::EffParalysed)
      ShowMessage(g, "Магия не подействовала на " + m.Name(2, 0), 0);
  }
  PassTime(g, kZapTime);
}

// ---- The door and the pull ----------------------------------------------------------

// A living door of faction 8 on (x, y); its slot, or 0 when none was made
// (the slot of an earlier creation must not be taken for it).
Integer MakeLivingDoor(Game& g, Integer x, Integer y) {
  g.world.LastMonster = 0;
  GenMonsterGroup(g, static_cast<Byte>(x), static_cast<Byte>(y), kLivingDoor, kLivingDoorFraction, 0);
  const Integer m = g.world.LastMonster;
  if (m < 1 || m > kMonsterSlots) return 0;
  g.combat.MonsterSlots[static_cast<std::size_t>(m)].SetAI(kOrderWander, AIOValue{Integer{-1}});
  return m;
}

void ZapOpen(Game& g) {
  WorldState& w = g.world;
  const Integer cx = g.core.CursorX;
  const Integer cy = g.core.CursorY;
  if (!w.OnMap(cx, cy) || w.Cell(cx, cy).Feature != kFeatureClosedDoor) {
    ShowMessage(g, "Ничего не происходит.", 0);
    PassTime(g, kZapTime);
    return;
  }
  MarkKind(g, g.items.CurItem.Kind);
  MapCell& c = w.Cell(cx, cy);
  if (g.items.CurItem.Blessing != kCursed) {
    c.Feature = kFeatureOpenDoor;
    ShowMessage(g, "Дверь открывается под действием неизвестной силы.", 0);
  } else {
    c.Feature = 0;
    c.SeenFeature = 0;
    if (const Integer m = MakeLivingDoor(g, cx, cy); m != 0) {
      g.combat.MonsterSlots[static_cast<std::size_t>(m)].Energy = kDoorEnergy;
      ShowMessage(g, "Дверь внезапно оживает!", 0);
    }
  }
  // The cell is passable now: both movement grids follow it.
  const MapCell& cell = w.Cell(cx, cy);
  if (w.MoveGrid.Contains(cx, cy)) w.MoveGrid(cx, cy) = static_cast<Integer>(kMoveOpen - w.TerrainOf(cell).Solidity);
  if (w.MoveGridDoors.Contains(cx, cy)) w.MoveGridDoors(cx, cy) = MoveGridValue(w, cell, true);
  PassTime(g, kZapTime);
}

constexpr std::array<int, 3> kPulledStacks{1, 3, 5};

void ZapPull(Game& g) {
  WorldState& w = g.world;
  PileClass& floor = g.piles.FloorPiles;
  PlayerData& p = g.player;
  const Integer cx = g.core.CursorX;
  const Integer cy = g.core.CursorY;
  const int N = kPulledStacks[Column(g.items.CurItem.Blessing)];
  if (!w.OnMap(cx, cy) || w.Cell(cx, cy).Pile < 1) {
    ShowMessage(g, "Ничего не происходит", 0);
    return;
  }
  for (int n = 0; n < N; ++n) {
    const Integer slot = w.Cell(cx, cy).Pile;
    if (slot < 1 || floor.Slot(slot).Kind == 0) break;
    // The record moves as it lies, unpaid goods included.
    g.items.OtherItem = floor.Slot(slot);
    const std::string title = ItemTitle(g, g.items.OtherItem);
    // A stack the pack cannot take stays where it lies.
    if (p.Pack.AddItem(g, g.items.OtherItem, kMainPile) == 0) {
      ShowMessage(g, "Тебе некуда это положить.", 0);
      break;
    }
    ShowMessage(g, title + " перелетает с земли прямо тебе в карман.", 0);
    floor.Remove(g, slot, -1);
  }
  MarkKind(g, g.items.CurItem.Kind);
  MarkSeen(g, cx, cy);
  if (g.window) g.window->DrawView(static_cast<Integer>(p.X - 8), static_cast<Integer>(p.Y - 8));
}

// ---- Explosions ---------------------------------------------------------------------

struct Blast {
  const char* name;
  Integer DMin, DMax;
  Byte damageType, subTipe;
  // On-hit entry 0: effect id (0 none), chance, argument, power, H1..H2.
  Byte hitEffect, hitChance;
  Integer hitArg, hitPow, H1, H2;
  Integer picture;
  Long flags;
};

constexpr std::array<Blast, 11> kBlasts{{
    {"wMagicBite", 18, 35, 4, 4, 0, 0, 0, 0, 0, 0, 64, kAreaFlags},
    {"wLBall", 23, 78, 7, 7, 0, 0, 0, 0, 0, 0, 70, kAreaFlags},
    {"wBlood", 23, 78, 10, 10, 0, 0, 0, 0, 0, 0, 76, kAreaFlags},
    {"wBreath", 50, 90, 5, 5, 0, 0, 0, 0, 0, 0, 66, kAreaFlags},
    {"wAcidS", 50, 90, 8, 8, 0, 0, 0, 0, 0, 0, 72, kAreaFlags},
    {"wPhoton", 110, 170, 9, 9, 0, 0, 0, 0, 0, 0, 74, kAreaFlags},
    {"wInferno", 56, 101, 5, 5, 0, 0, 0, 0, 0, 0, 66, kAreaFlags},
    {"wParalyz", 0, 0, 4, 0, EffectId::EffParalysed, 200, 0, 160, 120, 170, 64, kAreaAfterFlags},
    // The slowing is rolled from -30 to -20.
    {"wSlow", 0, 0, 4, 0, EffectId::EffSpeed, 200, 2500, 40, -30, -20, 64, kAreaAfterFlags},
    {"wCorona", 0, 0, 4, 0, EffectId::EffBrightHalo, 200, 0, 20, 600, 900, 74, kAreaAfterFlags},
    {"wPull", 10, 20, 4, 4, 0, 0, 0, 0, 0, 0, 64, kAreaFlags},
}};

// The wand in OtherItem bursts: one item leaves its pack slot AuxItemPos.
// A slot that no longer holds the wand gives nothing up.
void Burst(Game& g) {
  const ItemsState& items = g.items;
  ShowMessage(g, ItemTitle(g, items.OtherItem) + " взрывается!", 0);
  PileClass& pack = g.player.Pack;
  if (items.AuxItemPos >= 1 && items.OtherItem.Kind != 0 && pack.Slot(items.AuxItemPos).Kind == items.OtherItem.Kind)
    pack.Remove(g, items.AuxItemPos, 1);
}

void ExplodeBlast(Game& g, const Blast& b) {
  Burst(g);
  Destroyer& d = SpareSlot(g);
  d.SetDamage(0, b.DMin, b.DMax, b.damageType);
  d.CritRate(15);
  d.Tipe(kTipeExplosion);
  d.SubTipe(b.subTipe);
  if (b.hitEffect != 0) d.SetEffect(0, b.hitEffect, b.hitChance, b.hitArg, b.hitPow, b.H1, b.H2);
  g.core.ProjectileImage = b.picture;
  MarkKind(g, g.items.OtherItem.Kind);
  d.AreaStrike(g.player.X, g.player.Y, 1, b.flags, kCentreIncluded, kWaitOnArea);
}

// The door wand breaks into a living door on a free cell near the player,
// which lasts one turn of the summoning clock.
void ExplodeOpen(Game& g) {
  Burst(g);
  PointsState& pts = g.points;
  MakeDisk(g, g.player.X, g.player.Y, 2);
  PassablePoints(g, pts.FilteredPoints, pts.PointList, 0, 0);
  if (pts.FilteredPoints.UBound() < 1) {
    ShowMessage(g, "Ничего не произошло...", 0);
    return;
  }
  MarkKind(g, g.items.OtherItem.Kind);
  const Point at = WeightedPickPoint(g, pts.FilteredPoints, pts.NoWeights, 0);
  if (const Integer m = MakeLivingDoor(g, at.X, at.Y); m != 0) {
    g.combat.MonsterSlots[static_cast<std::size_t>(m)].Effect(EffectId::EffSummonTimer, 1, 0, 0);
    ShowMessage(g, "Неожиданно из ниоткуда появляется живая дверь!", 0);
  }
}

template <std::size_t N>
constexpr std::size_t IndexOf(const std::array<Blast, N>& table, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (std::string_view(table[i].name) == name) return i;
  return N;
}

}  // namespace

void RegisterWands(Game& g) {
  OpTypeCtrl& ops = g.effects.Ops;
  for (std::size_t w = 0; w < kDamagingWands.size(); ++w) {
    const std::size_t blast = IndexOf(kBlasts, kDamagingWands[w].name);
    ops.Register(kDamagingWands[w].name, [&g, w, blast](Byte MMM) {
      if (MMM == kZapped) ZapDamaging(g, w);
      if (MMM == kExploding) ExplodeBlast(g, kBlasts[blast]);
    });
  }
  for (std::size_t w = 0; w < kEffectWands.size(); ++w) {
    const std::size_t blast = IndexOf(kBlasts, kEffectWands[w].name);
    ops.Register(kEffectWands[w].name, [&g, w, blast](Byte MMM) {
      if (MMM == kZapped) ZapEffect(g, w);
      if (MMM == kExploding) ExplodeBlast(g, kBlasts[blast]);
    });
  }
  ops.Register("wOpen", [&g](Byte MMM) {
    if (MMM == kZapped) ZapOpen(g);
    if (MMM == kExploding) ExplodeOpen(g);
  });
  ops.Register("wPull", [&g](Byte MMM) {
    if (MMM == kZapped) ZapPull(g);
    if (MMM == kExploding) ExplodeBlast(g, kBlasts[IndexOf(kBlasts, "wPull")]);
  });
}

// Every wand but the door has its blast.
constexpr bool EveryWandBlasts() {
  for (const DamagingWand& w : kDamagingWands)
    if (IndexOf(kBlasts, w.name) == kBlasts.size()) return false;
  for (const EffectWand& w : kEffectWands)
    if (IndexOf(kBlasts, w.name) == kBlasts.size()) return false;
  return IndexOf(kBlasts, "wPull") < kBlasts.size() && IndexOf(kBlasts, "wOpen") == kBlasts.size();
}
static_assert(EveryWandBlasts());

}  // namespace mv
