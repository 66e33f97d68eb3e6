/*
 * Carries out a kick at one cell, from the demo record to the time it costs. KickAt looks at the
 * cell's feature and hands trapped doors, apple trees and everything without a special feature to
 * a helper. Door traps strike through the shared attack object g.ui.Trap, while a kicked creature
 * is struck through the player's own Weapon, set up afresh for the blow. A helper reports only
 * whether a trapped door is destroyed; KickAt then removes the door and opens the movement grids.
 */
#include "world/kick.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/combat_state.h"
#include "combat/destroyer.h"
#include "core/clock.h"
#include "core/demo_file.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/random.h"
#include "core/spawn.h"

namespace mv {

namespace {

constexpr Byte kRecordKick = 17;
constexpr Integer kFeatureTreeFirst = 3;
constexpr Integer kFeatureDeadTree = 7;
constexpr Integer kFeatureAppleTree = 38;
constexpr Byte kTerrainCrumblingRock = 55;
constexpr Byte kTerrainEarth = 27;
// The same base as in MoveGridValue: an open cell's grid value is 503 minus its solidity.
constexpr Integer kMoveOpen = 503;

constexpr Integer kStoneKind = 188;
constexpr Byte kStoneMaterial = 16;
constexpr Integer kAppleKind = 1;
constexpr Integer kWindfallKind = 52;
constexpr Integer kWaspKind = 38;
constexpr Integer kLivingDoorKind = 18;
constexpr Byte kLivingDoorFaction = 8;
constexpr Integer kLivingTreeKind = 107;
constexpr Integer kAppleTreeCells = 87;  // CellFits mask of a cell fruit can fall on

// Door traps (a closed door's Param2).
constexpr Integer kTrapBoulder = 1;
constexpr Integer kTrapExplosion = 2;
constexpr Integer kTrapNeedle = 3;
constexpr Integer kTrapLivingDoor = 4;

// Apple-tree fruit states (Param1).
constexpr Integer kTreeBare = 1000;
constexpr Integer kTreeNest = 4;
constexpr Integer kTreeRipe = 1;

void Say(Game& g, const std::string& text, Long flags = 0) { ShowMessage(g, text, flags); }

Integer Floor(double v) { return static_cast<Integer>(std::floor(v)); }

// Rounded to the nearest integer, halves to even.
Integer RoundEven(double v) { return static_cast<Integer>(std::nearbyint(v)); }

// Writes one value to both grids, which suits a cell without a closed door, where the two do not
// differ.
void SetMoveGrids(WorldState& w, Integer X, Integer Y, Integer value) {
  if (w.MoveGrid.Contains(X, Y)) w.MoveGrid(X, Y) = value;
  if (w.MoveGridDoors.Contains(X, Y)) w.MoveGridDoors(X, Y) = value;
}

// The cell a trapped door's boulder falls on: in front of the door on the
// player's side.
Point BoulderCell(Game& g, Integer X, Integer Y) {
  const PlayerData& p = g.player;
  WorldState& w = g.world;
  auto solidity = [&](Integer x, Integer y) {
    // A cell off the map counts as fully solid, so the boulder is never sent there.
    return w.OnMap(x, y) ? static_cast<int>(w.TerrainOf(w.Cell(x, y)).Solidity) : 3;
  };
  // Tries the player's column in the door's row first, then the player's row in the door's column,
  // and falls back on the door's own cell. For a door at (10, 5) and a player at (9, 6), the order
  // is (9, 5), (10, 6), (10, 5).
  if (p.X != X && solidity(p.X, Y) < 2) return {p.X, Y};
  if (p.Y == Y) return {X, Y};
  if (solidity(X, p.Y) > 1) return {X, Y};
  return {X, p.Y};
}

// Puts one item of Kind on a candidate cell drawn uniformly, with a drawn
// blessing.
void DropFruit(Game& g, IntList& cells, Integer Kind) {
  IntList none;
  const Integer at = WeightedPick(g, cells, none, 0);
  const Byte blessing = static_cast<Byte>(Floor(static_cast<double>(g.rng.Rnd()) * 3.0));
  const ItemRecord it = GenItem(g, Kind, blessing, 1, 0, 0, 0, kRolledAffix, kRolledAffix, 0);
  // Undoes the x * 100 + y packing that KickAppleTree used for the candidate cells.
  PutItemAt(g, static_cast<Byte>(at / 100), static_cast<Byte>(at % 100), it, 0);
}

// Param1 selects the outcome: 1, 2 and 6 drop apples, 3 drops kWindfallKind, 4 and 5 release
// wasps, and 7 to 11 bring the tree to life. Other values, such as kTreeBare, only give a message.
void KickAppleTree(Game& g, Integer X, Integer Y) {
  WorldState& w = g.world;
  MapCell& tree = w.Cell(X, Y);
  IntList cells;
  for (Integer dx = -1; dx <= 1; ++dx)
    for (Integer dy = -1; dy <= 1; ++dy)
      if (CellFits(g, static_cast<Integer>(X + dx), static_cast<Integer>(Y + dy), kAppleTreeCells))
        cells.Append(static_cast<Integer>((X + dx) * 100 + Y + dy));
  // Without a free cell nearby, states 1 to 6 fall through to the plain message and the tree keeps
  // its state.
  const bool room = cells.UBound() >= 1;
  const Integer state = tree.Param1;

  if ((state == 1 || state == 2 || state == 6) && room) {
    Say(g, "С дерева попадали яблоки.");
    const Integer n = static_cast<Integer>(Floor(static_cast<double>(g.rng.Rnd()) * 6.0) + 1);
    for (Integer i = 0; i < n; ++i) DropFruit(g, cells, kAppleKind);
    // The second draw is made only if the first fails: 60% become bare, 0.4 * 0.4 = 16% get a
    // nest, and 24% stay as they were.
    if (g.rng.Rnd() < 0.6f) {
      w.Cell(X, Y).Param1 = kTreeBare;
    } else if (g.rng.Rnd() < 0.4f) {
      w.Cell(X, Y).Param1 = kTreeNest;
    }
  } else if (state == 3 && room) {
    Say(g, "С дерева попадали яблоки.");
    // Gives 1 to 4, with 4 half as likely as each of the others, since only products from 3.0 up
    // to 3.5 reach it.
    const Integer n = static_cast<Integer>(Floor(static_cast<double>(g.rng.Rnd()) * 3.5) + 1);
    for (Integer i = 0; i < n; ++i) DropFruit(g, cells, kWindfallKind);
    if (g.rng.Rnd() < 0.6f) {
      w.Cell(X, Y).Param1 = kTreeRipe;
    } else if (g.rng.Rnd() < 0.6f) {
      w.Cell(X, Y).Param1 = kTreeNest;
    }
  } else if ((state == 4 || state == 5) && room) {
    Say(g, "Ты потревожил осиное гнездо!");
    IntList none;
    const Integer at = WeightedPick(g, cells, none, 0);
    // Three or four wasps, equally likely.
    const Byte count = static_cast<Byte>(Floor(2.0 * static_cast<double>(g.rng.Rnd())) + 3);
    GenMonsterGroup(g, static_cast<Byte>(at / 100), static_cast<Byte>(at % 100), kWaspKind, 0, count);
    if (g.rng.Rnd() < 0.5f) {
      w.Cell(X, Y).Param1 = kTreeRipe;
    } else if (g.rng.Rnd() < 0.5f) {
      w.Cell(X, Y).Param1 = kTreeBare;
    }
  } else if (state >= 7 && state <= 11) {
    Say(g, "Яблоня оживает!");
    tree.Param1 = 0;
    // The tree is taken off the cell before the creature is made there.
    tree.Feature = 0;
    const Integer slot = GenMonsterGroup(g, static_cast<Byte>(X), static_cast<Byte>(Y), kLivingTreeKind, 0, 1);
    // A slot outside 1 to kMonsterSlots means there is no creature to adjust, so the index is
    // checked first.
    if (slot >= 1 && slot <= kMonsterSlots) g.combat.MonsterSlots[static_cast<std::size_t>(slot)].Energy = 1000;
    MapCell& c = w.Cell(X, Y);
    // The tree no longer blocks the cell, so both grids are recomputed from what is left on it.
    if (w.MoveGrid.Contains(X, Y)) w.MoveGrid(X, Y) = MoveGridValue(w, c, false);
    if (w.MoveGridDoors.Contains(X, Y)) w.MoveGridDoors(X, Y) = MoveGridValue(w, c, true);
  } else {
    Say(g, "Ты пнул дерево, но оно почему-то не рухнуло.");
  }
}

// Sets off the trap of the closed door on (X, Y).  True when the door goes
// with it.
bool SpringDoorTrap(Game& g, Integer X, Integer Y, Integer kind) {
  PlayerData& p = g.player;
  WorldState& w = g.world;
  Say(g, "Своим пинком ты активизировал\\а ловушку!", kMsgPlayerEndings | kMsgMoreAfter);
  // Luck of 10 gives a 20% chance that nothing happens, and 50 or more makes it certain. KickAt
  // disarms the trap even then.
  if (static_cast<Single>(p.Luck()) / 50.0f > g.rng.Rnd()) {
    Say(g, "Но, к счастью, ловушка не сработала.");
    return false;
  }
  Destroyer* trap = g.ui.Trap.get();
  if (trap == nullptr) {
    ReportBug(g, "Ловушка двери без объекта атаки.");
    return false;
  }
  trap->CW = 0;
  // One object serves each kind of trap, so it is cleared before the case below configures it.
  trap->Clear();
  switch (kind) {
    case kTrapBoulder: {
      trap->Tipe(1);
      trap->ToHit(58);
      trap->CritRate(18);
      trap->SetDamage(0, 25, 40, 3);
      trap->SetEffect(0, 23, 64, 1, 120, 120, 200);
      const Point at = BoulderCell(g, X, Y);
      const Integer code = w.Cell(at.X, at.Y).Occupant;
      if (code != 0) {
        // The player below or above the door stands where the boulder falls.
        trap->Strike(code < 0 ? code : static_cast<Integer>(code % 160), 1);
      } else {
        Say(g, "На пол перед дверью сваливается булыжник.");
        p.XP(4);
      }
      // One to four stones are left on the cell whether or not somebody was hit, and the door
      // stays.
      const Long n = static_cast<Long>(Floor(static_cast<double>(g.rng.Rnd()) * 4.0) + 1);
      const ItemRecord stones =
          GenItem(g, kStoneKind, kUncursed, n, kStoneMaterial, 0, 0, kRolledAffix, kRolledAffix, 0);
      PutItemAt(g, static_cast<Byte>(at.X), static_cast<Byte>(at.Y), stones, 0);
      return false;
    }
    case kTrapExplosion:
      trap->Tipe(2);
      trap->SetDamage(0, 40, 67, 5);
      trap->SubTipe(5);
      g.core.ProjectileImage = 66;
      Say(g, "Дверь внезапно взрывается!");
      trap->AreaStrike(X, Y, 3, 12, 0, -1);
      // True leaves the removal of the door to KickAt, which also updates the grids.
      return true;
    case kTrapNeedle:
      trap->Tipe(3);
      // Levels with MonsterLevel 1 get the weaker damage range.
      if (w.MonsterLevel == 1) {
        trap->SetDamage(0, 3, 14, 7);
      } else {
        trap->SetDamage(0, 4, 37, 7);
      }
      // Aimed at the player directly, without looking up who stands where.
      trap->Strike(kOccupantPlayer, 12);
      return false;
    case kTrapLivingDoor: {
      Say(g, "Дверь внезапно оживает!");
      const Integer slot = GenMonsterGroup(g, static_cast<Byte>(X), static_cast<Byte>(Y), kLivingDoorKind,
                                           kLivingDoorFaction, 1);
      if (slot >= 1 && slot <= kMonsterSlots) g.combat.MonsterSlots[static_cast<std::size_t>(slot)].SetAI(1, Integer{-1});
      // The door goes even if no creature could be made.
      return true;
    }
    default:
      return false;
  }
}

void KickCreatureOrGround(Game& g, Integer X, Integer Y) {
  PlayerData& p = g.player;
  MapCell& c = g.world.Cell(X, Y);
  // Tested before solidity, so that this rock always crumbles and never falls into the painful
  // branch.
  if (c.Terrain == kTerrainCrumblingRock) {
    Say(g, "От твоего пинка скала рассыпалась! Ну ты крут!!!", kMsgMoreAfter);
    c.Terrain = kTerrainEarth;
  } else if (g.world.TerrainOf(c).Solidity >= 2) {
    Say(g, "Ай! Больно!");
  } else if (c.Occupant < 1) {
    Say(g, "Ты ловко пнул воздух.");
  } else {
    const Integer DX = p.Atr(kAtrDX, kAtrTotal);
    const Integer ST = p.Atr(kAtrST, kAtrTotal);
    Destroyer& d = p.Weapon;
    d.CW = kWeaponSpecial;
    d.Clear();
    d.Tipe(253);
    // The blow depends on attributes alone: DX 12 gives a hit value of 22 and a critical value of
    // 2, and ST 20 gives damage bounds of 7 and 11.
    d.ToHit(static_cast<Integer>(DX + 10));
    d.CritRate(static_cast<Integer>(DX - 10));
    d.SetDamage(0, RoundEven(ST * 0.33), RoundEven(ST * 0.55), 3);
    d.Strike(static_cast<Integer>(c.Occupant % 160), 1);
  }
}

}  // namespace

void KickAt(Game& g, Integer X, Integer Y) {
  // Recorded before anything is decided or drawn, and also for a target off the map.
  WriteDemoCell(g, kRecordKick, X, Y);
  PlayerData& p = g.player;
  WorldState& w = g.world;
  bool doorGone = false;
  if (!w.OnMap(X, Y)) {
    Say(g, "Ты ловко пнул воздух.");
  } else if (MapCell& c = w.Cell(X, Y); c.Feature == kFeatureClosedDoor && c.Param2 < 1) {
    Say(g, "Ты выбил дверь.");
    doorGone = true;
  } else if (c.Feature == kFeatureClosedDoor) {
    doorGone = SpringDoorTrap(g, X, Y, c.Param2);
    // The trap is spent whatever came of it, so if the door survived, the next kick breaks it.
    w.Cell(X, Y).Param2 = 0;
  } else if (c.Feature >= kFeatureTreeFirst && c.Feature <= kFeatureDeadTree) {
    Say(g, "Ты пнул дерево, но оно почему-то не рухнуло.");
  } else if (c.Feature == kFeatureAppleTree) {
    KickAppleTree(g, X, Y);
  } else {
    KickCreatureOrGround(g, X, Y);
  }

  if (doorGone) {
    MapCell& c = w.Cell(X, Y);
    c.Feature = 0;
    c.Param1 = 0;
    FadeDisk(g, p.X, p.Y, p.LOS());
    // With the feature gone, only the terrain's solidity counts, and both grids get the same
    // value.
    SetMoveGrids(w, X, Y, static_cast<Integer>(kMoveOpen - w.TerrainOf(c).Solidity));
  }

  g.ui.ActiveWindow = kWindowMap;
  if (g.ui.Field != nullptr) g.ui.Field->Focus();
  const Integer DX = p.Atr(kAtrDX, kAtrTotal);
  // Each outcome costs time, even a kick at the air. DX 20 costs 1100, and from DX 100 upwards the
  // cost stays at 300.
  PassTime(g, static_cast<Integer>(std::max<long>(1300L - 10L * DX, 300L)));
}

}  // namespace mv
