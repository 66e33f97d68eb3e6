// The monster's small actions: steps, doors, summons and the words of a
// spell.  A step goes only into a cell whose attitude code reaches the
// caller's threshold and whose ground and feature let a walker through.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "combat/combat_state.h"
#include "combat/monster.h"
#include "content/cell_kinds.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/pathfind.h"
#include "core/points.h"
#include "core/random.h"
#include "core/spawn.h"
#include "world/attitude.h"
#include "world/map.h"

namespace mv {

namespace {

constexpr Integer kWalkableMask = 71;  // no wall, no light terrain, no solid or light feature
constexpr Integer kBlinkMask = 87;     // as a teleport lands
constexpr Single kBlinkChance = 0.08f;
constexpr int kEffTeleport = 13;
constexpr int kEffSummonTime = 43;
constexpr Long kDoorCost = 1000;
constexpr Integer kClosedDoorGrid = 500;
constexpr Byte kStateWalk = 1;
constexpr Byte kStateCloseDoor = 3;
constexpr Byte kOrderFollow = 4;
constexpr Long kTraitFlyer = 4;
constexpr Long kTraitSwimmer = 2;
constexpr Long kTraitDoorsA = 1;
constexpr Long kTraitDoorsB = 256;
constexpr int kBehaviourCloseDoor = 6;
constexpr Long kClassGestures = 1;
constexpr Long kClassWhispers = 2;

int Sgn(int v) { return (v > 0) - (v < 0); }

bool Allowed(Game& g, const Monster& m, Integer x, Integer y, Byte MinAttitude) {
  if (!g.world.OnMap(x, y)) return false;
  return MonsterAttitude(g, m.Ind, g.world.Cell(x, y).Occupant) >= MinAttitude && CellFits(g, x, y, kWalkableMask);
}

bool InPlayerSight(Game& g, Integer x, Integer y) {
  return InSight(g, g.player.X, g.player.Y, x, y, g.player.LOS());
}

// A door changed by a monster: both movement grids follow the cell.
void DoorChanged(Game& g, Integer x, Integer y, Integer moveGrid) {
  WorldState& w = g.world;
  if (w.MoveGrid.Contains(x, y)) w.MoveGrid(x, y) = moveGrid;
  if (w.MoveGridDoors.Contains(x, y)) w.MoveGridDoors(x, y) = MoveGridValue(w, w.Cell(x, y), true);
}

// The helpers a summon group brings: kind and weight a × power + b, the
// kind left out from power Below on (0: never).  Groups 5, 6 and past 7 bring nobody.
struct SummonEntry {
  Integer Group;
  Integer Kind;
  Integer A;
  Integer B;
  Integer Below;
};
constexpr std::array<SummonEntry, 16> kSummonTable{{
    {0, 3, -1, 20, 0},  {0, 7, 1, 0, 0},    {0, 56, 2, -20, 0},
    {1, 22, -1, 25, 0}, {1, 77, 1, 5, 100}, {1, 23, 2, -5, 0},
    {2, 14, 0, 10, 0},
    {3, 38, -1, 30, 0}, {3, 39, 1, -15, 0},
    {4, 35, 0, 20, 0},  {4, 79, 0, 15, 0},  {4, 55, 0, 15, 0},  {4, 78, 0, 15, 0},  {4, 80, 0, 10, 0},
    {7, 90, -1, 20, 0}, {7, 91, 2, -15, 0},
}};
static_assert(kSummonTable.size() == 16);

void SummonGroup(Integer Group, Integer Power, IntList& kinds, IntList& weights) {
  for (const SummonEntry& e : kSummonTable) {
    if (e.Group != Group || (e.Below != 0 && Power >= e.Below)) continue;
    AppendInts(kinds, e.Kind);
    AppendInts(weights, Long{e.A} * Power + e.B);
  }
}

// The words of a spell by the draw 1..12: for a caster of class bit 1, and for one of bit 2 only.
struct Words {
  const char* Gestures;
  const char* Whispers;
};
constexpr Words kWhisper{"\\1 делает какие-то непонятные жесты руками.", "\\1 нашёптывает заклинание."};
constexpr Words kShout{"\\1 орёт что-то на непонятном языке.", "\\1 орёт что-то на непонятном языке."};
constexpr Words kMurmur{"\\1 тихо бормочет заклинание.", "\\1 тихо бормочет заклинание."};
constexpr Words kSpeak{"\\1 машет руками и произносит заклинание.", "\\1 произносит заклинание."};
constexpr Words kPatter{"\\1 тараторит что-то на непонятном языке.", "\\1 тараторит что-то на непонятном языке."};
constexpr std::array<Words, 12> kSpellWords{kWhisper, kWhisper, kWhisper, kShout,  kShout,  kShout,
                                            kMurmur,  kMurmur,  kMurmur,  kSpeak, kPatter, kPatter};
static_assert(kSpellWords.size() == 12);

}  // namespace

void Monster::StepToward(Byte TX, Byte TY, Integer& Moved, Byte MinAttitude) {
  Game& g = *game_;
  if (Ride >= 1) {
    Energy = 0;
    return;
  }
  if (Blinker != 0) {
    const Single r = g.rng.Rnd();
    if (kBlinkChance > r) {
      // 0 (no free cell by the target) makes the teleport pick any free cell.
      Effect(kEffTeleport, 0, 0, RandomNeighbour(g, TX, TY, kBlinkMask));
      return;
    }
  }
  const Long traits = Kind().TraitBits;
  Integer T = HasFlags(traits, kTraitFlyer) ? 501 : HasFlags(traits, kTraitSwimmer) ? 502 : 503;
  if (HasFlags(traits, kTraitDoorsA | kTraitDoorsB)) T = static_cast<Integer>(T - 100);

  const Point p = NextPathStep(g, X, Y, TX, TY, T);
  // Only a neighbour is a step: (0, 0) marks "no neighbour passable", and no
  // answer may carry a monster across the map.
  const bool neighbour = std::max(std::abs(p.X - X), std::abs(p.Y - Y)) == 1 && (p.X != 0 || p.Y != 0);
  if (p.X >= 255 || !neighbour || !g.world.OnMap(p.X, p.Y)) {
    Energy = 0;
    Moved = 0;
    return;
  }
  Moved = -1;
  MapCell& cell = g.world.Cell(p.X, p.Y);
  // The path already said the ground is passable; who stands there decides.
  if (MonsterAttitude(g, Ind, cell.Occupant) < MinAttitude) {
    if (MinAttitude == 2)
      RandomStep(2);
    else
      StepInDirection(static_cast<Integer>(Sgn(p.X - X)), static_cast<Integer>(Sgn(p.Y - Y)), MinAttitude);
    return;
  }
  if (cell.Feature == kFeatureClosedDoor) {
    Energy -= kDoorCost;
    cell.Feature = kFeatureOpenDoor;
    DoorChanged(g, p.X, p.Y, static_cast<Integer>(503 - g.world.TerrainOf(cell).Solidity));
    CombatState& cs = g.combat;
    cs.AttackerSeen = InPlayerSight(g, X, Y) ? 1 : 0;
    cs.TargetSeen = InPlayerSight(g, p.X, p.Y) ? 1 : 0;
    if (cs.TargetSeen != 0) ShowMessage(g, ExpandActorText(g, "\\1 открыл\\а дверь.", *this, cs.AttackerSeen), 0);
    return;
  }
  if (g.world.OnMap(X, Y) && g.world.Cell(X, Y).Feature == kFeatureOpenDoor && AIState == kStateWalk) {
    const Single r = g.rng.Rnd();
    if (static_cast<double>(Kind().Behaviour[kBehaviourCloseDoor]) / 100.0 > r) AIState = kStateCloseDoor;
  }
  Move(p.X, p.Y, 0);
}

void Monster::RandomStep(Byte MinAttitude) {
  Game& g = *game_;
  if (Ride >= 1) {
    Energy = 0;
    return;
  }
  // The monster's own cell is one of the nine.
  std::array<Point, 9> cells{};
  // Reused from call to call, so that a step allocates nothing once it has grown.
  static IntList choices;
  choices.Reset();
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const Integer x = static_cast<Integer>(X + dx);
      const Integer y = static_cast<Integer>(Y + dy);
      if (!Allowed(g, *this, x, y, MinAttitude)) continue;
      cells[static_cast<std::size_t>(choices.UBound())] = Point{x, y};
      AppendInts(choices, choices.UBound() + 1);
    }
  if (choices.UBound() == 0) {
    Energy = 0;
    return;
  }
  const Integer c = WeightedPick(g, choices, g.points.NoWeights, 0);
  const Point to = cells[static_cast<std::size_t>(c - 1)];
  Move(to.X, to.Y, 0);
}

void Monster::StepInDirection(Integer DX, Integer DY, Byte MinAttitude) {
  Game& g = *game_;
  if (Ride >= 1) {
    Energy = 0;
    return;
  }
  const int dx = Sgn(DX);
  const int dy = Sgn(DY);
  std::array<std::array<int, 2>, 5> tries{};
  if (dx == 0)
    tries = {{{0, dy}, {1, dy}, {-1, dy}, {1, 0}, {-1, 0}}};
  else if (dy == 0)
    tries = {{{dx, 0}, {dx, 1}, {dx, -1}, {0, 1}, {0, -1}}};
  else
    tries = {{{dx, dy}, {dx, 0}, {0, dy}, {-dx, dy}, {dx, -dy}}};
  for (const auto& o : tries) {
    const Integer x = static_cast<Integer>(X + o[0]);
    const Integer y = static_cast<Integer>(Y + o[1]);
    if (Allowed(g, *this, x, y, MinAttitude)) {
      Move(x, y, 0);
      return;
    }
  }
  Energy -= MoveEC;
}

void Monster::CloseDoorNearby() {
  Game& g = *game_;
  Energy -= kDoorCost;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const Integer x = static_cast<Integer>(X + dx);
      const Integer y = static_cast<Integer>(Y + dy);
      if (!g.world.OnMap(x, y)) continue;
      MapCell& cell = g.world.Cell(x, y);
      if (cell.Feature != kFeatureOpenDoor || cell.Occupant != 0) continue;
      CombatState& cs = g.combat;
      cs.AttackerSeen = InPlayerSight(g, X, Y) ? 1 : 0;
      cs.TargetSeen = InPlayerSight(g, x, y) ? 1 : 0;
      if (cs.TargetSeen != 0) ShowMessage(g, ExpandActorText(g, "\\1 закрыл\\а дверь.", *this, cs.AttackerSeen), 0);
      cell.Feature = kFeatureClosedDoor;
      DoorChanged(g, x, y, kClosedDoorGrid);
      return;
    }
}

void Monster::SummonHelper(Integer Group, Integer Power, Integer Radius) {
  Game& g = *game_;
  IntList kinds;
  IntList weights;
  SummonGroup(Group, Power, kinds, weights);
  // A group without kinds, or no free cell, brings nobody and draws nothing.
  if (kinds.UBound() == 0) return;
  PointsState& pts = g.points;
  MakeDisk(pts.PointList, X, Y, Radius);
  PassablePoints(g, pts.FilteredPoints, pts.PointList, 0, 0);
  if (pts.FilteredPoints.UBound() == 0) return;

  const Point c = WeightedPickPoint(g, pts.FilteredPoints, pts.NoWeights, 0);
  const Integer k = WeightedPick(g, kinds, weights, 0);
  if (k < 1 || k > kMonsterKindCount) return;
  const Integer made = PlaceMonster(g, static_cast<Byte>(c.X), static_cast<Byte>(c.Y), k, Fraction);
  if (made < 1 || made > kMonsterSlots) return;  // the table is full: nobody else is touched

  Monster& helper = g.combat.MonsterSlots[static_cast<std::size_t>(made)];
  const Single r = g.rng.Rnd();
  helper.Effect(kEffSummonTime, static_cast<Integer>(500 + static_cast<int>(r * 400.0f)), 0, 0);
  helper.SetAI(kOrderFollow, AIOValue{Ind});
  if (g.world.OnMap(c.X, c.Y) && (g.world.Cell(c.X, c.Y).Flags & kCellOutOfView) == 0)
    ShowMessage(g, ExpandActorText(g, "Внезапно, из ниоткуда появил\\с \\1!", helper, -1), 0);
}

void Monster::Mumble(Integer SeenA, Integer SeenT) {
  Game& g = *game_;
  const Long cls = Kind().ClassBits;
  const bool gestures = HasFlags(cls, kClassGestures);
  if ((SeenA == 0 && SeenT == 0) || (!gestures && !HasFlags(cls, kClassWhispers))) return;
  const int n = std::min(static_cast<int>(g.rng.Rnd() * 12.0f), 11) + 1;
  const Words& w = kSpellWords[static_cast<std::size_t>(n - 1)];
  const char* text = gestures ? w.Gestures : w.Whispers;
  ShowMessage(g, ExpandActorText(g, text, *this, SeenA), 0);
}

}  // namespace mv
