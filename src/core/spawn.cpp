/*
 * Puts floor items, monsters and herbs into the level held in Game. A unique is made as a group
 * with a leader, and leader and followers pass through PlaceMonster to MakeMonster, which claims a
 * slot and writes the map cell. The leader must come first, because followers and mount are tied
 * to it by its slot number. MonsterCount is recounted from the slots, while LastMonster is
 * overwritten by each creation and so set again at the end of a group. Random choices draw from
 * g.rng, so adding, dropping or reordering a draw shifts the later ones.
 */
#include "core/spawn.h"

#include <algorithm>

#include "core/events.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/points.h"
#include "core/random.h"

namespace mv {

namespace {

// The two bits form one size code. Large has both set and equals the mask, so compare the masked
// value whole: testing the small bit alone would also match large.
constexpr Long kGroupClassMask = 0x1800;
constexpr Long kGroupSmall = 0x800;
constexpr Long kGroupMedium = 0x1000;
constexpr Long kGroupLarge = 0x1800;
constexpr Byte kOrderFollow = 4;
constexpr Byte kOrderWander = 1;

Monster& Slot(Game& g, Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }

// Checks the loaded table's size as well as the constant, since the table may be shorter.
bool KindExists(const Game& g, Integer Kind) {
  return Kind >= 1 && Kind <= kMonsterKindCount && static_cast<std::size_t>(Kind) < g.content.MonsterKinds.kinds.size();
}

void CountMonsters(Game& g) { g.world.MonsterCount = LiveMonsters(g); }

// One monster in the lowest free slot.  OnGrid false leaves every cell alone
// (a mount joins its rider, whose cell names the pair).
Integer MakeMonster(Game& g, Integer X, Integer Y, Integer Kind, Byte Fraction, bool OnGrid) {
  g.world.LastMonster = 0;
  if (!KindExists(g, Kind)) {
    g.frontend.MessageBox("Ну что за безобразие!", "Морвольт", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
    return 0;
  }
  // The slots themselves say which are free, whatever the count says.
  Integer e = 0;
  for (Integer i = 1; i <= kMonsterSlots && e == 0; ++i)
    if (Slot(g, i).Tip == 0) e = i;
  if (e == 0) {
    CountMonsters(g);
    ShowMessage(g, "|rСлучилась жопа, монстры расплодились...", 0);
    return 0;
  }
  if (OnGrid) {
    if (!g.world.OnMap(X, Y)) return 0;
    MapCell& c = g.world.Cell(X, Y);
    const Integer code = AddOccupant(g, c.Occupant, e);
    // A cell already holding two keeps them (AddOccupant said so); nobody is
    // made off the grid.
    if (code == c.Occupant) return 0;
    Monster& m = Slot(g, e);
    if (!m.Create(Kind, X, Y)) {
      CountMonsters(g);
      return 0;
    }
    // Written only once Create has succeeded, so a failed creation does not leave the cell naming
    // an empty slot.
    c.Occupant = code;
    m.Fraction = Fraction;
  } else {
    Monster& m = Slot(g, e);
    if (!m.Create(Kind, X, Y)) {
      CountMonsters(g);
      return 0;
    }
    m.Fraction = Fraction;
  }
  CountMonsters(g);
  g.world.LastMonster = e;
  return e;
}

Single Draw(Game& g) { return g.rng.Rnd(); }
// A whole number 0..n-1; callers add their lowest value. With n = 3 a draw of 0.7 gives 2.1, hence
// 2.
Integer Below(Game& g, int n) { return static_cast<Integer>(IntFloor(static_cast<double>(Draw(g) * static_cast<Single>(n)))); }

struct GroupShape {
  Integer n = 0;  // members, the leader included; 0 or 1 the leader alone
  Integer d = 0;  // radius of the disk the followers stand on
};

// A Count other than 0 fixes the size without a draw, and the radius grows with it: 9 members give
// 9 / 4 + 2 = 4. Otherwise small is a lone leader in 40% of cases, else 2..4; medium is 2..4 in
// 35%, else 3..6; large is 3..6 in 35%, else 6..9.
GroupShape ShapeOf(Game& g, Long traits, Byte Count) {
  if (Count != 0) return {Count, static_cast<Integer>(Count / 4 + 2)};
  switch (traits & kGroupClassMask) {
    case kGroupSmall:
      if (Draw(g) <= 0.4f) return {1, 0};
      return {static_cast<Integer>(Below(g, 3) + 2), 3};
    case kGroupMedium:
      if (Draw(g) <= 0.35f) return {static_cast<Integer>(Below(g, 3) + 2), 3};
      return {static_cast<Integer>(Below(g, 4) + 3), 4};
    case kGroupLarge:
      if (Draw(g) <= 0.35f) return {static_cast<Integer>(Below(g, 4) + 3), 4};
      return {static_cast<Integer>(Below(g, 4) + 6), 4};
    default:
      return {0, 0};
  }
}

// Half the followers are of the first kind, the rest of its alternative.
Integer FollowerKindOf(Game& g, Integer Kind) {
  const MonsterKind& k = g.content.MonsterKinds[Kind];
  const Integer first = k.FollowerKind > 0 ? k.FollowerKind : Kind;
  // Without an alternative every follower is of the first kind, yet the draw below is still made.
  const Integer alt = g.content.MonsterKinds[first].AltKind;
  if (Draw(g) <= 0.5f) return first;
  return alt > 0 ? alt : first;
}

// The weights add up to 172, so a roll of 34 passes the first two (17 + 16 = 33) and lands on kind
// 158.
Integer DrawHerb(Game& g) {
  IntList kinds;
  IntList weights;
  for (std::size_t i = 0; i < kHerbKinds.size(); ++i) {
    AppendInts(kinds, kHerbKinds[i]);
    AppendInts(weights, kHerbWeights[i]);
  }
  return WeightedPick(g, kinds, weights, 0);
}

}  // namespace

// The Byte result requires kMonsterSlots to stay at or below 255.
Byte LiveMonsters(const Game& g) {
  int n = 0;
  for (int i = 1; i <= kMonsterSlots; ++i)
    if (g.combat.MonsterSlots[static_cast<std::size_t>(i)].Tip != 0) ++n;
  return static_cast<Byte>(n);
}

void PutItemAt(Game& g, Byte X, Byte Y, const ItemRecord& Item, Byte Second) {
  if (Item.Kind == 0 || !g.world.OnMap(X, Y)) return;
  const auto owner = Second == 0 ? FloorPileCode(X, Y) : SecondPileCode(X, Y);
  if (!owner) return;
  PileClass& store = g.piles.FloorPiles;
  MapCell& c = g.world.Cell(X, Y);
  // A reference into the cell, so the assignment at the end links the new pile to the map. Param2
  // is also written by PlantHerb, where it means something else.
  Integer& field = Second == 0 ? c.Pile : c.Param2;
  // A field naming a slot that holds nothing is no pile any more.
  if (field > 0 && store.Slot(field).Kind != 0) {
    store.AddItem(g, Item, field);
    return;
  }
  const Integer slot = store.GenNewPile(*owner);
  if (slot == 0) return;
  store.SetItem(g, slot, Item);
  field = slot;
}

Integer PlaceMonster(Game& g, Byte X, Byte Y, Integer Kind, Byte Fraction) {
  return MakeMonster(g, X, Y, Kind, Fraction, true);
}

Integer GenMonsterGroup(Game& g, Byte X, Byte Y, Integer Kind, Byte Fraction, Byte Count) {
  if (X == 0 && Y == 0) {
    g.world.LastMonster = 0;
    ShowMessage(g, "|rПопытка засунуть монстра в клетку (0;0)!!!", 0);
    return 0;
  }
  const MonsterKind& K = g.content.MonsterKinds[Kind];
  Byte faction = Fraction;
  if (Fraction == 0) {
    // The alternative chance is a percentage: 25 succeeds for draws below 0.25. The result is
    // settled once, so leader, followers and mount share one faction.
    const Single r = Draw(g);
    faction = static_cast<Single>(K.AltFractionChance) / 100.0f > r && K.DefaultFraction < g.records.AltFractionTable.size()
                  ? g.records.AltFractionTable[K.DefaultFraction]
                  : K.DefaultFraction;
  }
  const GroupShape shape = ShapeOf(g, K.TraitBits, Count);

  const Integer L = PlaceMonster(g, X, Y, Kind, faction);
  if (L == 0) return 0;

  if (shape.n > 1) {
    PointArray disk;
    PointArray free;
    MakeDisk(disk, X, Y, shape.d);
    PassablePoints(g, free, disk, 0, 0);
    // Left empty on purpose: a weight list of another length than the points makes the pick
    // uniform.
    IntList even;
    for (Integer i = 2; i <= shape.n && free.UBound() > 0; ++i) {
      const Point p = WeightedPickPoint(g, free, even, -1);
      if (free.UBound() == 1) free.Reset();  // the last cell is taken too
      const Integer kind = FollowerKindOf(g, Kind);
      const Integer f = PlaceMonster(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), kind, faction);
      // The group just stays smaller; the leader and the followers already placed remain.
      if (f == 0) break;
      Slot(g, f).SetAI(kOrderFollow, AIOValue{L});
    }
  }

  if (K.MountKind > 0) {
    const Single r = Draw(g);
    // A 7% chance, and the mount may be at most one level above MonsterLevel: at 5, a mount of
    // level 6 passes and one of 7 does not.
    if (0.07f > r && g.content.MonsterKinds[K.MountKind].Level < Long{g.world.MonsterLevel} + 2) {
      const Integer m = MakeMonster(g, X, Y, K.MountKind, faction, false);
      if (m > 0) {
        Slot(g, m).SetAI(kOrderWander, AIOValue{Integer{-1}});
        Slot(g, L).Ride = m;
        // The sign tells the two apart: with rider 7 and mount 8, slot 7 holds 8 and slot 8 holds
        // -7.
        Slot(g, m).Ride = static_cast<Integer>(-L);
      }
    }
  }
  g.world.LastMonster = L;
  return L;
}

Integer CreateUnique(Game& g, Byte X, Byte Y, Integer Unique, Byte Fraction) {
  g.world.LastMonster = 0;
  if (X == 0 && Y == 0) {
    ShowMessage(g, "|rПопытка засунуть монстра в клетку (0;0)!!!", 0);
    return 0;
  }
  if (Unique == 0) {
    ShowMessage(g, "|rНе удалось создать уника, т.к. все уники уже созданы!", 0);
    return 0;
  }
  if (Unique < 1 || Unique > kUniqueCount) return 0;
  const UniqueKind& U = g.content.Uniques[Unique];
  Long size = U.Deltas[11];
  if ((U.Flags & 8) != 0) {
    const Single r = Draw(g);
    // Gives 2..size: for size 5, 4 * r floors to 0..3, hence 2..5.
    size = IntFloor(static_cast<double>(static_cast<Single>(size - 1) * r)) + 2;
  }
  // The clamp keeps the cast from wrapping (260 would become 4). A size of 0 lets the base kind's
  // traits choose the group.
  const Integer L = GenMonsterGroup(g, X, Y, U.BaseKind, Fraction, static_cast<Byte>(std::clamp<Long>(size, 0, 255)));
  if (L == 0) return 0;
  Slot(g, L).Unique(Unique);
  if (Slot(g, L).Tip == 0) return 0;  // its hit-point change killed it: it is dead, not created
  // Marked only after success, so a failed attempt leaves the unique available to RandUnique.
  g.core.UniqueStatus[static_cast<std::size_t>(Unique)] = 1;
  g.world.LastMonster = L;
  return L;
}

void PlantHerb(Game& g, Integer X, Integer Y, Integer Herb) {
  if (!g.world.OnMap(X, Y) || g.world.Cell(X, Y).Feature != 0) return;
  Integer kind = Herb;
  if (Herb == -1) {
    kind = DrawHerb(g);
  }
  if (kind < 1 || kind > kItemKindCount) return;
  MapCell& c = g.world.Cell(X, Y);
  c.Feature = kFeaturePlant;
  c.Param1 = kind;
  c.Param2 = g.items.Kind(kind).Res[1];
  c.Param3 = 0;
  // Gives 110..220, both ends included.
  c.Param4 = static_cast<Integer>(Below(g, 111) + 110);
  // Looks for a queued event first, so planting many herbs does not pile up growth events.
  if (FindEvent(g, "HerbGrow", 0, 1, kLevelQueue, 0) == 0) AddEvent(g, "HerbGrow", 200, 0, 0, 0, 0, kLevelQueue);
}

void PlantHerbs(Game& g, Integer X, Integer Y, Integer Herb) {
  Integer herb = Herb;
  // Settled before the loop so that all plants share it; -1 is passed on, and PlantHerb then draws
  // for each plant.
  if (Herb == -2) {
    herb = DrawHerb(g);
  }
  for (Integer x = static_cast<Integer>(X - 1); x <= X + 1; ++x) {
    for (Integer y = static_cast<Integer>(Y - 1); y <= Y + 1; ++y) {
      if (!g.world.OnMap(x, y) || g.world.TerrainOf(g.world.Cell(x, y)).Solidity != 0) continue;
      // Over the nine cells of the block, centre included, this averages about three plants when
      // none is solid or already has a feature.
      if (0.33f > Draw(g)) PlantHerb(g, x, y, herb);
    }
  }
}

std::int64_t FloorPileTotal(const Game& g, Integer X, Integer Y) {
  if (!g.world.OnMap(X, Y)) return 0;
  const PileClass& floor = g.piles.FloorPiles;
  Integer i = g.world.Cell(X, Y).Pile;
  std::int64_t total = 0;
  // The step limit ends the walk even if the links form a ring.
  for (int steps = 0; steps < floor.Capacity() && i > 0 && floor.Slot(i).Kind != 0; ++steps) {
    total += floor.Slot(i).Count;
    i = floor.NextLink(i);
  }
  return total;
}

}  // namespace mv
