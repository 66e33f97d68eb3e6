#include "effects/clouds.h"

#include <algorithm>
#include <vector>

#include "combat/combat_state.h"
#include "combat/monster_kind.h"
#include "core/core_state.h"
#include "core/events.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/points.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr Integer kStinkImage = 140;
constexpr Integer kHazeImage = 128;
constexpr Integer kRootsImage = 132;
constexpr Long kPulse = 10;
// Radii from a record are read within this range.
constexpr Integer kMaxCloudRadius = 20;
constexpr Byte kFire = 5;
// The kind that lives in its own stench, and the trait of every kind that
// gives one off: neither is harmed by it.
constexpr Integer kStinkerKind = 106;
constexpr Long kTraitStench = 65536;
constexpr const char* kStinkPoisoner = "КЛОПИДЗЕ";

// The cells of the disk of radius r around c (x × 100 + y) that lie on the
// map, as a list of their own: what the effects do cannot change it.
PointArray CloudCells(Game& g, Integer c, Integer r) {
  PointArray disk;
  MakeDisk(disk, static_cast<Integer>(c / 100), static_cast<Integer>(c % 100), r);
  PointArray cells;
  PointsOnMap(g, cells, disk);
  return cells;
}

bool InView(const MapCell& cell) { return (cell.Flags & kCellOutOfView) == 0; }

Integer CloudRadius(Integer b) { return std::clamp<Integer>(b, 0, kMaxCloudRadius); }

// A cloud's picture on its cells: on those in view while it lasts, on none
// once it has ended.
void ShowCloud(Game& g, const PointArray& cells, Integer image, bool lasts) {
  for (int k = 1; k <= cells.UBound(); ++k) {
    MapCell& cell = g.world.Cell(cells[k].X, cells[k].Y);
    cell.Overlay = lasts && InView(cell) ? image : 0;
  }
}

// The monster slots and the player on the cells, each once, in cell order:
// a pair both, the player and the monster beside it both.  A rider stands
// alone on its cell; its mount is not there.
void CreaturesOn(Game& g, const PointArray& cells, std::vector<Integer>& out) {
  for (int k = 1; k <= cells.UBound(); ++k) {
    const Integer code = g.world.Cell(cells[k].X, cells[k].Y).Occupant;
    if (code == 0) continue;
    if (code == kOccupantPlayer || (code >= 1 && code <= kMonsterSlots)) {
      out.push_back(code);
    } else if (code > 160) {
      out.push_back(OccupantPart(code, 0));
      out.push_back(OccupantPart(code, 1));
    } else if (code < kOccupantPlayer) {
      out.push_back(OccupantPart(code, 0));
      out.push_back(kOccupantPlayer);
    }
  }
}

// Poison for 9..15 and confusion of strength 38 for 100..200, each with a draw.
template <class Creature>
void Choke(Game& g, Creature& who) {
  who.Effect(EffectId::EffPoisoned, static_cast<Integer>(static_cast<int>(LuckRnd(g, 0) * 7) + 9), 0, 0);
  who.Effect(EffectId::EffConfused, static_cast<Integer>(static_cast<int>(LuckRnd(g, 0) * 101) + 100), 38, 0);
}

void StinkOnMonster(Game& g, Integer slot, bool seen) {
  if (slot < 1 || slot > kMonsterSlots) return;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  if (m.Tip == 0) return;
  if (m.Tip == kStinkerKind || (g.content.MonsterKinds[m.Tip].TraitBits & kTraitStench) != 0) return;
  if (seen) ShowMessage(g, ExpandActorText(g, "\\1 оказал\\с в зловонном облаке!", m, 1), 0);
  Choke(g, m);
}

void StinkOnPlayer(Game& g) {
  ShowMessage(g, "Ты попал\\а в зловонное облако!", kMsgPlayerEndings);
  Choke(g, g.player);
  g.core.PoisonerName = FixedName(kStinkPoisoner);
}

}  // namespace

void Stink(Game& g, Integer a, Integer, Integer c, Integer) {
  if (TimedEvent* e = FiringEvent(g)) e->Owner = IntegerOf(Long{a} - 1);
  const PointArray cells = CloudCells(g, c, 1);
  if (a < 1) {
    for (int k = 1; k <= cells.UBound(); ++k) g.world.Cell(cells[k].X, cells[k].Y).Overlay = 0;
    RemoveSelf(g);
    return;
  }
  for (int k = 1; k <= cells.UBound(); ++k) {
    const Point p = cells[k];
    if (!g.world.OnMap(p.X, p.Y)) continue;
    MapCell& cell = g.world.Cell(p.X, p.Y);
    const bool seen = InView(cell);
    cell.Overlay = seen ? kStinkImage : 0;
    // Everyone on the cell breathes it: a pair both, the player and the
    // monster beside it both.
    const Integer code = cell.Occupant;
    if (code == kOccupantPlayer) {
      StinkOnPlayer(g);
    } else if (code >= 1 && code <= kMonsterSlots) {
      StinkOnMonster(g, code, seen);
    } else if (code > 160) {
      StinkOnMonster(g, OccupantPart(code, 0), seen);
      StinkOnMonster(g, OccupantPart(code, 1), seen);
    } else if (code < kOccupantPlayer) {
      StinkOnMonster(g, OccupantPart(code, 0), seen);
      StinkOnPlayer(g);
    }
  }
  RearmSelf(g, kPulse);
}

void FieryHaze(Game& g, Integer a, Integer b, Integer c, Integer d) {
  const Integer r = CloudRadius(b);
  const PointArray cells = CloudCells(g, c, r);
  Destroyer& w = g.player.Weapon;
  {
    const KeepSlot keep(w);
    w.CW = kWeaponSpecial;
    w.Clear();
    w.Tipe(6);
    w.SubTipe(5);
    g.core.ProjectileImage = kHazeImage;
    w.SetDamage(0, d, IntegerOf(2 * Long{d}), kFire);
    w.Flags(WeaponFlags::kResistThird);
    w.CritRate(10);
    // No shield blocks it and it cannot miss; the centre burns too.
    w.AreaStrike(static_cast<Integer>(c / 100), static_cast<Integer>(c % 100), r, 12, 0, 0);
  }
  if (TimedEvent* e = FiringEvent(g)) e->Owner = IntegerOf(Long{a} - 1);
  ShowCloud(g, cells, kHazeImage, a >= 1);
  if (a < 1) {
    RemoveSelf(g);
    return;
  }
  RearmSelf(g, kPulse);
}

void Ent(Game& g, Integer a, Integer b, Integer c, Integer d) {
  if (TimedEvent* e = FiringEvent(g)) e->Owner = IntegerOf(Long{a} - 1);
  const PointArray cells = CloudCells(g, c, CloudRadius(b));
  ShowCloud(g, cells, kRootsImage, a >= 1);
  if (a < 1) {
    RemoveSelf(g);
    return;
  }
  RearmSelf(g, kPulse);
  // A quarter of the pulses left: with fewer than four the roots only show.
  const auto hold = static_cast<Integer>(a / 4);
  const auto strength = static_cast<Integer>(d / 100);
  const auto arg = static_cast<Integer>(d % 100);
  std::vector<Integer> who;
  CreaturesOn(g, cells, who);
  for (const Integer id : who) {
    if (id == kOccupantPlayer) {
      g.player.Effect(EffectId::EffEntangled, hold, strength, arg);
    } else if (id >= 1 && id <= kMonsterSlots) {
      Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(id)];
      if (m.Tip != 0) m.Effect(EffectId::EffEntangled, hold, strength, arg);
    }
  }
}

}  // namespace mv
