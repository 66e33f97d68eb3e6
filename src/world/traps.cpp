// The floor traps: one table row a kind with its attack settings, its
// delivery and what it leaves on the floor.
#include "world/traps.h"

#include <algorithm>
#include <array>
#include <string>

#include "combat/destroyer.h"
#include "core/game.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/spawn.h"

namespace mv {

namespace {

enum class Delivery : Byte { Strike, Area };

struct TrapEffect {
  Byte index;
  Byte effect;
  Byte chance;
  Integer arg, power, low, high;
};

struct TrapDrop {
  Integer kind = 0;      // 0: nothing
  Byte material = 0;
  Single chance = 1.0f;  // of one drop
  Integer mostCount = 1; // a drop of 1..mostCount items
  bool affixes = false;  // rolled
};

struct TrapKind {
  Integer toHit;
  Byte saveAtr, saveValue;  // value 0: no saving throw
  Integer crit;
  Integer dmin, dmax;
  Byte dtype;  // 0: no damage
  std::array<TrapEffect, 2> effects;
  Byte effectCount;
  Delivery delivery;
  Long strikeFlags;
  TrapDrop drop;
};

constexpr Byte kPierce = 2;
constexpr Byte kCrush = 3;
constexpr Byte kFire = 5;
constexpr Integer kFireColumn = 17;
constexpr Integer kGas = 21;
constexpr Integer kFireSubTipe = 5;
constexpr Integer kFlameImage = 66;
constexpr Long kAreaFlags = StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss;
constexpr Integer kAreaRadius = 2;
constexpr Integer kStoneKind = 188;
constexpr Integer kDartKind = 36;

// Rows by kind 16..22.  The gas trap's second effect is drawn when it fires.
constexpr std::array<TrapKind, kLastTrapKind - kFirstTrapKind + 1> kTraps{{
    // 16 rake
    {90, 7, 120, 18, 14, 23, kCrush, {{{0, 1, 200, 0, 0, 0, 0}, {1, 23, 160, 1, 110, 80, 150}}}, 2, Delivery::Strike, 20, {}},
    // 17 fire column
    {0, 0, 0, 0, 38, 62, kFire, {}, 0, Delivery::Area, kAreaFlags, {}},
    // 18 spikes
    {90, 5, 140, 15, 29, 54, kPierce, {}, 0, Delivery::Strike, 4, {}},
    // 19 falling boulder, then 1..4 stones
    {55, 0, 0, 15, 22, 36, kCrush, {{{0, 23, 60, 1, 120, 120, 200}}}, 1, Delivery::Strike, 1,
     {kStoneKind, 16, 1.0f, 4, true}},
    // 20 dart, which stays on the floor 40 % of the time
    {80, 5, 160, 33, 6, 14, kPierce, {{{0, 1, 120, 0, 0, 0, 0}}}, 1, Delivery::Strike, 2, {kDartKind, 1, 0.4f, 1, false}},
    // 21 gas
    {0, 5, 130, 0, 0, 0, 0, {{{0, 15, 200, 0, 0, 25, 43}}}, 1, Delivery::Strike, 24, {}},
    // 22 teleport
    {0, 2, 170, 0, 0, 0, 0, {{{0, 13, 200, 0, 0, 0, 0}}}, 1, Delivery::Strike, 24, {}},
}};
static_assert(kTraps.size() == 7);

// The gas trap's second effect: drained attribute or drained health.
void SetGasEffect(Game& g, Destroyer& t) {
  const Integer r = g.player.ResSpc(1);
  if (g.rng.Rnd() < 0.5f) {
    const Integer atr = static_cast<Integer>(g.rng.Rnd() * 5.0f);
    t.SetEffect(1, HitEffect::kDrainAtr, GasChance(170, r), atr, 0, 1000, 3000);
  } else {
    t.SetEffect(1, HitEffect::kDrainHPMax, GasChance(190, r), 0, 0, 2, 6);
  }
}

void FireColumnTexts(Game& g, Integer code) {
  if (code <= -1) {
    ShowMessage(g, "Из под земли под тобой вырывается столб пламени!", 0);
    return;
  }
  // Of two monsters sharing the cell the first one is named, as elsewhere.
  const Integer slot = code % 160;
  if (slot >= 1 && slot <= kMonsterSlots) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
    if (m.Tip != 0) ShowMessage(g, "Под " + m.Name(4, 0) + " появляются языки пламени.", kMsgMoreAfter);
  }
  ShowMessage(g, "Через пару секунд из под земли вырывается столб огня!", 0);
}

void DropItems(Game& g, Integer X, Integer Y, const TrapDrop& d) {
  if (d.kind == 0) return;
  if (d.chance < 1.0f && !(g.rng.Rnd() < d.chance)) return;
  const Long count = d.mostCount > 1 ? static_cast<Long>(g.rng.Rnd() * static_cast<Single>(d.mostCount)) + 1 : 1;
  const Byte affix = d.affixes ? kRolledAffix : 0;
  const ItemRecord item = GenItem(g, d.kind, kUncursed, count, d.material, 0, 0, affix, affix, 0);
  PutItemAt(g, static_cast<Byte>(X), static_cast<Byte>(Y), item, 0);
}

}  // namespace

Byte GasChance(Integer Base, Integer R) {
  return static_cast<Byte>(std::clamp(Long{Base} - 2 * Long{R}, Long{0}, Long{200}));
}

void SpringTrap(Game& g, Integer X, Integer Y) {
  if (!g.world.OnMap(X, Y)) return;
  MapCell& cell = g.world.Cell(X, Y);
  const Integer code = cell.Occupant;
  if (code == 0) return;
  const Integer k = cell.Param1;
  const bool inView = (cell.Flags & kCellOutOfView) == 0;
  if (!inView && g.rng.Rnd() < 0.5f) return;
  if (k < kFirstTrapKind || k > kLastTrapKind) {
    // A kind no trap has: the cell keeps its feature.
    ShowMessage(g, "Какой-то непонятный тип ловушки.", 0);
    return;
  }
  if (!g.ui.Trap) {
    ReportBug(g, "Нет механизма ловушек!");
    return;
  }
  if (inView) cell.Feature = k;

  const TrapKind& row = kTraps[static_cast<std::size_t>(k - kFirstTrapKind)];
  Destroyer& t = *g.ui.Trap;
  t.CW = 0;
  t.Clear();
  t.Tipe(static_cast<Byte>(k));
  if (row.toHit != 0) t.ToHit(row.toHit);
  if (row.saveValue != 0) t.SavingThrow(row.saveAtr, row.saveValue);
  if (row.crit != 0) t.CritRate(row.crit);
  if (row.dtype != 0) t.SetDamage(0, row.dmin, row.dmax, row.dtype);
  for (Byte i = 0; i < row.effectCount; ++i) {
    const TrapEffect& e = row.effects[i];
    t.SetEffect(e.index, e.effect, e.chance, e.arg, e.power, e.low, e.high);
  }
  if (k == kGas) SetGasEffect(g, t);

  if (row.delivery == Delivery::Area) {
    t.SubTipe(static_cast<Byte>(kFireSubTipe));
    g.core.ProjectileImage = kFlameImage;
    if (inView && k == kFireColumn) FireColumnTexts(g, code);
    t.AreaStrike(X, Y, kAreaRadius, row.strikeFlags, 0, 1);
  } else {
    t.Strike(code, row.strikeFlags);
  }
  DropItems(g, X, Y, row.drop);
}

}  // namespace mv
