#include "effects/clouds.h"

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

namespace mv {

namespace {

constexpr Integer kStinkImage = 140;
constexpr Long kPulse = 10;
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

}  // namespace mv
