// A monster's turn: the loop of actions that spends its energy, the decision
// before each action (what it sees, whom it goes for, what its standing order
// asks), mounting, and letting go of a freed slot.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "combat/monster.h"
#include "combat/monster_ai.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/random.h"

namespace mv {

namespace {

constexpr Long kActEnergy = 600;
constexpr Long kMountCost = 2000;
constexpr int kEffParalysedFoe = 18;
constexpr int kEffConfused = 23;
constexpr Single kStaggerChance = 0.42f;
constexpr Byte kStepAttitude = 2;
// Relation of one faction to another that makes a monster join the other.
constexpr Byte kRelationConverts = 6;
// Above it a faction tolerates its own.
constexpr Byte kRelationTruce = 2;
// The priority a mount of the right kind has.
constexpr Integer kMountPriority = 150;
constexpr Single kFollowReach = 3.0f;
constexpr Single kEscortReach = 4.5f;
constexpr Single kMountReach = 1.5f;
// RandomCell masks of a wanderer: one that crosses light terrain (trait 2 or
// 4) and one that keeps off it.
constexpr Integer kWanderMaskAnyTerrain = 69;
constexpr Integer kWanderMask = 71;

bool IsSlot(Long s) { return s >= 1 && s <= kMonsterSlots; }

Monster& SlotOf(Game& g, Long s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }

bool InPlayerView(const Game& g, Integer x, Integer y) {
  return g.world.OnMap(x, y) && (g.world.Cell(x, y).Flags & kCellOutOfView) == 0;
}

// AIO as a single number; none when it is a list or nothing.
std::optional<Long> AIONumber(const AIOValue& v) {
  if (const auto* i = std::get_if<Integer>(&v)) return *i;
  if (const auto* l = std::get_if<Long>(&v)) return *l;
  return std::nullopt;
}

// The numbers of an AIO list, from index 0, read in place; false when AIO
// is no list or an element is no number.
class AIONumbers {
 public:
  explicit AIONumbers(const AIOValue& v) : list_(std::get_if<AIOList>(&v)) {
    if (list_ == nullptr) return;
    for (const AIOScalar& e : list_->Items)
      if (std::holds_alternative<std::monostate>(e)) list_ = nullptr;
  }
  explicit operator bool() const { return list_ != nullptr; }
  std::size_t size() const { return list_ ? list_->Items.size() : 0; }
  Long operator[](std::size_t i) const {
    const AIOScalar& e = list_->Items[i];
    if (const auto* n = std::get_if<Integer>(&e)) return *n;
    return std::get<Long>(e);
  }

 private:
  const AIOList* list_;
};

bool IsCellValue(Long v) { return v >= 0 && v <= 255; }
// A master or escort leader: the player or a monster slot.
bool IsLeader(Long v) { return v == -1 || IsSlot(v); }

// Where creature id stands; none for one that names no live creature.
std::optional<Point> CreatureAt(Game& g, Integer id) {
  if (id == -1) return Point{g.player.X, g.player.Y};
  if (!IsSlot(id)) return std::nullopt;
  const Monster& m = SlotOf(g, id);
  if (m.Tip == 0) return std::nullopt;
  return Point{m.X, m.Y};
}

Byte CellByte(Integer v) { return static_cast<Byte>(std::clamp<Integer>(v, 0, 255)); }
Integer Clamp16(Long v) { return static_cast<Integer>(std::clamp<Long>(v, -32768, 32767)); }

}  // namespace

void Monster::DoSomething() {
  Game& g = *game_;
  CombatState& cs = g.combat;
  int actions = 0;
  while (Energy >= kActEnergy && g.core.InputState != kInputGameOver && Tip != 0 && X != 0) {
    if (actions == kMaxMonsterActions) {
      ReportBug(g, "Монстр " + Name(1, 1) + " совершил " + std::to_string(kMaxMonsterActions) +
                       " действий за один ход и не истратил энергию!");
      Energy = 0;
      break;
    }
    ++actions;

    // 1. A monster missing from its own cell is put back.  The pair of a
    // rider and its mount is the rider's code alone, so both are exempt.
    if (Ride == 0 && g.world.OnMap(X, Y) && OtherOccupant(g, X, Y, Ind) == -2) {
      ReportBug(g, "Несовпадения координат у монстра!");
      MapCell& c = g.world.Cell(X, Y);
      c.Occupant = AddOccupant(g, c.Occupant, Ind);
    }

    // 2. A follower sides with its master.
    if (AI == AIOrder::Follow) {
      const std::optional<Long> master = AIONumber(AIO);
      if (master && IsSlot(*master) && SlotOf(g, *master).Tip != 0) Fraction = SlotOf(g, *master).Fraction;
    }

    // 3. One draw every action, confused or not.
    const Single r = g.rng.Rnd();
    if (r < kStaggerChance && GetEffect(kEffConfused) > 0) {
      if (InPlayerView(g, X, Y))
        ShowMessage(g, ExpandActorText(g, "\\1 шатается из стороны в сторону.", *this, 1), 0);
      RandomStep(kStepAttitude);
      if (cs.AfterMonsterAction) cs.AfterMonsterAction(*this);
      return;
    }

    // 4. A mount goes where its rider wants.
    if (Ride < 0) {
      if (IsSlot(-Long{Ride})) {
        const Monster& rider = SlotOf(g, -Long{Ride});
        AIState = rider.AIState;
        wI = rider.wI;
        wY = rider.wY;
        wX = rider.wX;
        wP = rider.wP;
      }
    } else {
      ChooseAction();
    }

    // 5. The action.  One that kills the monster leaves its slot alone after it.
    switch (AIState) {
      case AIStateCode::Walk:
        if (wX > g.world.MapMaxX || wY > g.world.MapMaxY) {
          // A wanderer now, resting this turn: a mount copying such a walk
          // from its rider would otherwise turn for nothing again and again.
          SetAI(AIOrder::Wander, Integer{-1});
          AIState = AIStateCode::Rest;
          Energy = 0;
        } else {
          StepToward(wX, wY, cs.Moved, kStepAttitude);
          if (Tip != 0 && cs.Moved == 0 && AI == AIOrder::Wander) AIState = AIStateCode::Rest;
        }
        break;
      case AIStateCode::Rest:
        Energy = 0;
        break;
      case AIStateCode::CloseDoor:
        CloseDoorNearby();
        if (Tip != 0) AIState = AIStateCode::Walk;
        break;
      case AIStateCode::Attack:
        Attack(wI);
        break;
      case AIStateCode::Seek:
        StepToward(wX, wY, cs.Moved, kStepAttitude);
        break;
      case AIStateCode::Loiter:
        RandomStep(kStepAttitude);
        break;
      case AIStateCode::Mount:
        MountTarget();
        break;
      default:
        ShowMessage(g, "|rХерня какая-то творится!", 0);
        Energy = 0;
        break;
    }
    if (cs.AfterMonsterAction) cs.AfterMonsterAction(*this);
  }
}

// Walks to mount wI, or mounts it from beside it.  The mount must still be
// free and where the decision saw it, and the rider must ride nothing: a
// follower copying its master, or a mount copying its rider, can arrive here
// with a choice that no longer holds, and then rests.
void Monster::MountTarget() {
  Game& g = *game_;
  if (Distance(X, Y, wX, wY) > kMountReach) {
    StepToward(wX, wY, g.combat.Moved, kStepAttitude);
    return;
  }
  Monster* mount = IsSlot(wI) && wI != Ind ? &SlotOf(g, wI) : nullptr;
  if (mount == nullptr || mount->Tip == 0 || mount->Ride != 0 || mount->X != wX || mount->Y != wY || Ride != 0 ||
      !g.world.OnMap(X, Y) || !g.world.OnMap(wX, wY)) {
    // It rests at once: a mount copying such a choice would otherwise try
    // again and again for nothing.
    AIState = AIStateCode::Rest;
    Energy = 0;
    return;
  }
  if (InPlayerView(g, wX, wY))
    ShowMessage(g, ExpandActorText(g, "\\1 оседлал\\а ", *this, 1) + mount->Name(2, 0) + ".", 0);
  Ride = wI;
  mount->Ride = static_cast<Integer>(-Ind);
  mount->Fraction = Fraction;
  // The pair stands in the grid as the rider alone, on the mount's cell.
  MapCell& own = g.world.Cell(X, Y);
  own.Occupant = RemoveOccupant(g, own.Occupant, Ind);
  MapCell& there = g.world.Cell(wX, wY);
  there.Occupant = AddOccupant(g, RemoveOccupant(g, there.Occupant, wI), Ind);
  X = wX;
  Y = wY;
  Energy -= kMountCost;
  mount->Energy -= kMountCost;
  AIState = AIStateCode::Loiter;
}

void Monster::ChooseAction() {
  Game& g = *game_;
  PointsState& ps = g.points;
  const Integer los = LOS();

  // 1. What the monster sees: the occupied cells in sight, its own excluded;
  // it counts itself among its friends.
  MakeDisk(g, X, Y, los);
  OccupiedPoints(g, ps.FilteredPoints2, ps.PointList);
  PointsInSight(g, ps.FilteredPoints, ps.FilteredPoints2, X, Y, CellByte(los));
  FriendsOnPoints(g, ps.FriendIds, ps.FilteredPoints, Fraction);
  FoesOnPoints(g, ps.FoeIds, ps.FilteredPoints, Fraction);
  AppendInts(ps.FriendIds, Ind);

  // 2. A friend of a faction this one converts to wins it over at once; each
  // later friend is judged by the faction as changed so far.
  for (int i = 1; i <= ps.FriendIds.UBound(); ++i) {
    const Integer id = ps.FriendIds[i];
    if (!IsSlot(id)) continue;
    const Byte theirs = SlotOf(g, id).Fraction;
    if (g.content.Relation(Fraction, theirs) == kRelationConverts) Fraction = theirs;
  }

  // 3. A target that joined this monster's own, self-tolerant faction is let be.
  if (AIState == AIStateCode::Attack && IsSlot(wI) && SlotOf(g, wI).Fraction == Fraction &&
      g.content.Relation(Fraction, Fraction) > kRelationTruce) {
    AIState = AIStateCode::Rest;
    wX = CellByte(X);
    wY = CellByte(Y);
    wI = 0;
    wP = 0;
  }

  // 4.
  Long best = 0;
  Integer bestId = 0;

  // 5. A mount: the one chosen before, or one of the kind's mount kind in sight.
  const MonsterKind& kind = g.content.MonsterKinds[Tip];
  if (AIState == AIStateCode::Mount) {
    if (IsSlot(wI) && SlotOf(g, wI).Ride == 0 && SlotOf(g, wI).Tip != 0) {
      wX = CellByte(SlotOf(g, wI).X);
      wY = CellByte(SlotOf(g, wI).Y);
    } else {
      wP = 0;
      AIState = AIStateCode::Rest;
    }
  } else if (kind.MountKind >= 1 && kind.MountKind <= kMonsterKindCount && Ride == 0) {
    const Integer alt = g.content.MonsterKinds[kind.MountKind].AltKind;
    for (int i = 1; i <= ps.FilteredPoints.UBound(); ++i) {
      const Point p = ps.FilteredPoints[i];
      const Integer c = g.world.Cell(p.X, p.Y).Occupant;
      if (c <= 0) continue;
      const Integer m = static_cast<Integer>(c % 160);
      if (!IsSlot(m)) continue;
      const Integer tip = SlotOf(g, m).Tip;
      const bool rightKind = tip != 0 && (tip == kind.MountKind || (alt >= 1 && alt <= kMonsterKindCount && tip == alt));
      // A priority of exactly 150 still passes: the last such cell wins.
      if (rightKind && wP <= kMountPriority) {
        AIState = AIStateCode::Mount;
        wI = m;
        wX = CellByte(p.X);
        wY = CellByte(p.Y);
        wP = kMountPriority;
      }
    }
  }

  // 6. The foes: the weaker and nearer, the likelier; the current target
  // counts double; the first of equals wins.
  for (int i = 1; i <= ps.FoeIds.UBound(); ++i) {
    const Integer id = ps.FoeIds[i];
    const std::optional<Point> at = CreatureAt(g, id);
    if (!at) continue;
    const bool isPlayer = id == -1;
    const Integer hp = isPlayer ? g.player.HP() : SlotOf(g, id).HP();
    const double d = std::max<double>(Distance(X, Y, at->X, at->Y), 1.0);
    Long p = RoundEven(2.0 * hp / std::sqrt(d));
    const Integer paralysed = isPlayer ? g.player.GetEffect(kEffParalysedFoe) : SlotOf(g, id).GetEffect(kEffParalysedFoe);
    if (paralysed > 0) p /= 2;
    if (id == wI) p *= 2;
    if (p > best) {
      best = p;
      bestId = id;
    }
  }

  // 7.
  if (best > wP) {
    const Point at = *CreatureAt(g, bestId);
    AIState = AIStateCode::Attack;
    wX = CellByte(at.X);
    wY = CellByte(at.Y);
    wI = bestId;
    wP = Clamp16(best);
  }

  // 8. Keep the target in sight, or go where it was last seen.  A target
  // that names no live creature is out of sight.
  if (AIState == AIStateCode::Attack) {
    const std::optional<Point> at = CreatureAt(g, wI);
    if (at && InSight(g, X, Y, at->X, at->Y, los)) {
      wX = CellByte(at->X);
      wY = CellByte(at->Y);
    } else {
      AIState = AIStateCode::Seek;
      wP = Clamp16(static_cast<Long>(0.75 * static_cast<double>(best)));
    }
  }

  // 9.
  if (AIState == AIStateCode::Seek && X == wX && Y == wY) AIState = AIStateCode::Rest;

  // 10.
  if (AIState == AIStateCode::CloseDoor || AIState == AIStateCode::Attack || AIState == AIStateCode::Seek ||
      AIState == AIStateCode::Mount)
    return;

  // 11.
  FollowOrder();
}

// The standing order decides.  An argument of the wrong shape reads as
// "stay where you are".
void Monster::FollowOrder() {
  Game& g = *game_;
  auto stay = [&] {
    AIState = AIStateCode::Rest;
    wP = 0;
  };
  auto walkTo = [&](Integer x, Integer y) {
    AIState = AIStateCode::Walk;
    wX = CellByte(x);
    wY = CellByte(y);
  };

  switch (AI) {
    case AIOrder::Route:
    case AIOrder::Patrol:
      FollowRoute();
      break;

    case AIOrder::Follow: {
      wP = 0;
      const std::optional<Long> master = AIONumber(AIO);
      if (!master || !IsLeader(*master)) {
        stay();
      } else if (*master == -1) {
        if (Distance(X, Y, g.player.X, g.player.Y) > kFollowReach)
          walkTo(g.player.X, g.player.Y);
        else
          AIState = AIStateCode::Loiter;
      } else {
        const Monster& m = SlotOf(g, *master);
        if (m.Tip == 0) {
          SetAI(AIOrder::Wander, Integer{1});
          AIState = AIStateCode::Rest;
        } else if (Distance(X, Y, m.X, m.Y) > kFollowReach) {
          walkTo(m.X, m.Y);
        } else {
          AIState = m.AIState;
          wX = m.wX;
          wY = m.wY;
          wI = m.wI;
          wP = m.wP;
        }
      }
      break;
    }

    case AIOrder::Wander:
      if (AIState == AIStateCode::Rest || (X == wX && Y == wY)) {
        const Long traits = g.content.MonsterKinds[Tip].TraitBits;
        const Integer mask = (HasFlags(traits, 4) || HasFlags(traits, 2)) ? kWanderMaskAnyTerrain : kWanderMask;
        const std::optional<Point> cell = RandomCell(g, mask);
        if (!cell) {
          stay();  // nowhere to go on this level
        } else {
          walkTo(cell->X, cell->Y);
          wP = 0;
        }
      }
      break;

    case AIOrder::Guard: {
      const AIONumbers area(AIO);
      if (!area || area.size() < 3 || !IsCellValue(area[0]) || !IsCellValue(area[1])) {
        stay();
        break;
      }
      const auto x = static_cast<Integer>(area[0]);
      const auto y = static_cast<Integer>(area[1]);
      if (RoundHalfEven(Distance(X, Y, x, y)) > area[2])
        walkTo(x, y);
      else
        AIState = AIStateCode::Loiter;
      wP = 0;
      break;
    }

    case AIOrder::Escort: {
      wP = 0;
      const AIONumbers escort(AIO);
      if (!escort || escort.size() < 3 || !IsLeader(escort[0]) || !IsCellValue(escort[1]) || !IsCellValue(escort[2])) {
        stay();
        break;
      }
      const Long leader = escort[0];
      if (leader == -1) {
        walkTo(g.player.X, g.player.Y);
      } else if (SlotOf(g, leader).Tip == 0) {
        SetAI(AIOrder::Wander, Integer{1});
        AIState = AIStateCode::Rest;
        break;
      } else {
        walkTo(SlotOf(g, leader).X, SlotOf(g, leader).Y);
      }
      // The leader is near: go on to the point.
      if (Distance(X, Y, wX, wY) < kEscortReach) {
        wX = static_cast<Byte>(escort[1]);
        wY = static_cast<Byte>(escort[2]);
      }
      break;
    }

    default:
      break;  // no order: the monster only reacts to foes and mounts
  }
}

// Orders 2 and 3: the waypoints (x1, y1, x2, y2, ...) in turn; a route rests
// at its last one, a patrol starts again at its first.
void Monster::FollowRoute() {
  const AIONumbers w(AIO);
  bool wellFormed = w && w.size() > 0 && w.size() % 2 == 0 && static_cast<std::size_t>(RouteStep) + 1 < w.size();
  for (std::size_t i = 0; wellFormed && i < w.size(); ++i) wellFormed = IsCellValue(w[i]);
  if (!wellFormed || w[0] == kRouteStay) {
    AIState = AIStateCode::Rest;
    wP = 0;
    return;
  }
  const std::size_t last = w.size() - 1;
  if (X == w[RouteStep] && Y == w[RouteStep + 1u]) {
    if (RouteStep + 1u == last) {
      if (AI == AIOrder::Patrol) {
        RouteStep = 0;
        AIState = AIStateCode::Walk;
      } else {
        AIState = AIStateCode::Rest;
      }
    } else {
      RouteStep = static_cast<Byte>(RouteStep + 2);
      AIState = AIStateCode::Walk;
    }
  } else {
    AIState = AIStateCode::Walk;
  }
  wP = 0;
  if (AIState == AIStateCode::Walk) {
    wX = static_cast<Byte>(w[RouteStep]);
    wY = static_cast<Byte>(w[RouteStep + 1u]);
  }
}

void ForgetSlot(Game& g, Integer Slot) {
  if (!IsSlot(Slot)) return;
  for (int i = 1; i <= kMonsterSlots; ++i) {
    Monster& m = SlotOf(g, i);
    if (m.Tip == 0 || i == Slot) continue;
    if (m.wI == Slot) {
      // The target is gone: seek where it was last seen; a mount is given up.
      m.wI = 0;
      m.wP = 0;
      if (m.AIState == AIStateCode::Attack) m.AIState = AIStateCode::Seek;
      if (m.AIState == AIStateCode::Mount) m.AIState = AIStateCode::Rest;
    }
    bool leaderGone = false;
    if (m.AI == AIOrder::Follow) {
      const std::optional<Long> master = AIONumber(m.AIO);
      leaderGone = master && *master == Slot;
    } else if (m.AI == AIOrder::Escort) {
      const AIONumbers escort(m.AIO);
      leaderGone = escort && escort.size() > 0 && escort[0] == Slot;
    }
    if (leaderGone) {
      m.SetAI(AIOrder::Wander, Integer{1});
      m.AIState = AIStateCode::Rest;
      m.wP = 0;
    }
  }
}

}  // namespace mv
