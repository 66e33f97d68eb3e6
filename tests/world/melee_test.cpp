/*
 * Pins what the player does to cells within reach: striking whoever stands there, searching for
 * hidden things, working doors and containers, and the fire aura strike that player and monsters
 * share. The player stands at (20, 15) unless a test moves him, and most cases act on (21, 15),
 * just east of him. Chance is taken out by scripting the random draws; asking afterwards whether
 * the script is empty shows whether the expected draws were taken. The melee and door tables build
 * a new world for each case, while the search and aura tables reuse one fixture, so whatever a
 * case changes there must be set again before the next.
 */
#include "world/melee.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::CostList;
using test::kBystander;
using test::kFoe;
using MeleeTest = test::MapActions;

// Which creature a blow goes to, from which hands, and what the blows cost.
TEST(PlayerMeleeTest, TargetsHandsAndTime) {
  const struct {
    const char* name;
    std::function<void(test::MapWorld&)> setup;
    // Picks among monsters sharing a cell: 1 takes the first, 2 the second, falling back to the
    // only one when there is no second.
    Integer mode;
    bool twoWeapons;
    // The time charged is the summed speed of the striking hands times 1.2: 100 costs 120, and 100
    // + 120 costs 264.
    Integer rightSpeed, leftSpeed;
    // Each entry reads weapon slot, then monster slot, in the order the blows fall: "slot1:3" is
    // the left hand striking monster 3, after the right hand's slot0.
    std::vector<std::string> strikes;
    std::vector<std::string> costs;
  } cases[] = {
      {"one weapon", [](test::MapWorld& t) { t.Put(3, 21, 15, kFoe); }, 1, false, 100, 0, {"slot0:3"},
       CostList({120})},
      {"two weapons: both hands, speeds summed", [](test::MapWorld& t) { t.Put(3, 21, 15, kFoe); }, 1, true, 100, 120,
       {"slot0:3", "slot1:3"}, CostList({264})},
      {"a shared cell: the first monster", [](test::MapWorld& t) {
         t.Put(3, 21, 15, kFoe);
         t.Put(4, 21, 15, kFoe);
       },
       1, false, 100, 0, {"slot0:3"}, CostList({120})},
      {"a shared cell, mode 2: the second", [](test::MapWorld& t) {
         t.Put(3, 21, 15, kFoe);
         t.Put(4, 21, 15, kFoe);
       },
       2, false, 100, 0, {"slot0:4"}, CostList({120})},
      {"mode 2 on a single monster strikes it", [](test::MapWorld& t) { t.Put(3, 21, 15, kFoe); }, 2, false, 90, 0,
       {"slot0:3"}, CostList({108})},
      {"an empty cell: nothing, no time", [](test::MapWorld&) {}, 1, true, 100, 120, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MapWorld t;
    c.setup(t);
    if (c.twoWeapons) {
      // The second blow depends on both hands holding an item; the speeds set below do not arm a
      // hand by themselves.
      t.p.SetEquip(kEquipRightHand, test::PlainItem(20));
      t.p.SetEquip(kEquipLeftHand, test::PlainItem(21));
    }
    Destroyer& d = t.p.Weapon;
    // CW chooses the hand that Speed and SpeedMod write to, so it must be set before each pair. It
    // is left on the left hand here, yet the blows are expected to start with the right, so the
    // strike has to choose its own hand.
    d.CW = kWeaponRightHand;
    d.Speed(c.rightSpeed);
    d.SpeedMod(1.0f);
    d.CW = kWeaponLeftHand;
    d.Speed(c.leftSpeed);
    d.SpeedMod(1.0f);
    t.Fresh();
    PlayerMelee(t.g, 21, 15, c.mode);
    EXPECT_EQ(t.strikes, c.strikes);
    EXPECT_EQ(t.Costs(), c.costs);
  }
}

TEST_F(MeleeTest, TheOwnCellIsNoTarget) {
  Put(3, 20, 15, kBystander);  // shares the player's cell: -(3 + 10)
  Fresh();
  // Both modes are tried, because mode 2 looks for another occupant of the cell and could
  // otherwise reach the bystander by its own route.
  PlayerMelee(g, 20, 15, 1);
  PlayerMelee(g, 20, 15, 2);
  EXPECT_TRUE(strikes.empty());
  EXPECT_TRUE(Costs().empty());
}

// The chance of finding a hidden thing, at the edge of each formula: a draw
// just below it finds, one just above does not.
TEST_F(MeleeTest, SearchChances) {
  const struct {
    const char* name;
    Single skill;
    Integer perception, active;
    // The expected chance, worked out by hand. Only the whole part of the skill counts: 5.7 is
    // taken as 5, giving 0.15 + 0.03 = 0.18. Past level 14 a bonus of 0.01 a level joins in, so
    // skill 20 with perception 40 gives 0.6 + 0.03 + 0.06 = 0.69.
    double p;
  } cases[] = {
      {"no skill, passive, PE 40", 0.0f, 40, 0, 0.02},
      {"no skill, active", 0.0f, 40, 1, 40 * 0.0006 + 0.075},
      {"skill 5 passive", 5.7f, 40, 0, 5 * 0.03 + 40 * 0.00075},
      {"skill 14 passive: no bonus yet", 14.0f, 40, 0, 14 * 0.03 + 40 * 0.00075},
      {"skill 20 passive", 20.0f, 40, 0, 0.6 + 40 * 0.00075 + 0.2 - 0.14},
      {"skill 5 active", 5.0f, 30, 1, 5 * 0.038 + 30 * 0.0011 + 0.07},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.records.SkillTable[19].Level = c.skill;
    SetAtr(kAtrPE, c.perception);
    // For a chance of 0.69 the draws are 0.688, which finds, and 0.692, which does not. The margin
    // is narrow enough to catch a skill of 5.7 that was not cut to 5, since that would move the
    // chance by 0.021.
    for (const auto& [offset, found] : {std::pair{-0.002, true}, {0.002, false}}) {
      w.Cell(21, 15).Feature = -2;
      // A find trains the skill, so the level is put back before each draw; otherwise the second
      // draw would be judged against a different chance.
      g.records.SkillTable[19].Level = c.skill;
      g.rng.Script({static_cast<Single>(c.p + offset)});
      SearchAround(g, c.active);
      EXPECT_TRUE(g.rng.ScriptEmpty());
      // A found cache turns from -2 into feature 10, the wall cache that OpenCloseAt can open. A
      // miss leaves it hidden for another search.
      EXPECT_EQ(w.Cell(21, 15).Feature, found ? 10 : -2) << offset;
    }
  }
}

// What each find turns into, one draw per hidden cell in the disk's order,
// and the training of each find.
TEST_F(MeleeTest, SearchFindsAndTrains) {
  Zone room;
  // Style counts from 1 in the floor styles below, so a door found in this zone gets terrain 24,
  // the second entry. A door outside any zone falls back to the first, 21.
  room.Style = 2;
  w.Zones.push_back(room);
  w.FloorStyles.Append(21);
  w.FloorStyles.Append(24);
  SetAtr(kAtrPE, 40);
  g.records.SkillTable[19].Base = 1000;
  g.records.SkillTable[19].Cap = 10;
  // Disk order: the centre row west to east, then the rows below and above.
  MapCell& trap = w.Cell(19, 15);
  trap.Feature = -3;
  // For a hidden trap Param1 holds the feature it becomes once found, here 19.
  trap.Param1 = 19;
  MapCell& door = w.Cell(21, 15);
  door.Feature = -1;
  door.Terrain = kTerrainStoneWall;
  door.ZoneNo = 1;
  MapCell& outside = w.Cell(20, 16);
  outside.Feature = -1;
  outside.Terrain = kTerrainStoneWall;
  MapCell& cache = w.Cell(20, 14);
  cache.Feature = -2;
  MapCell& odd = w.Cell(21, 14);
  odd.Feature = 5;  // not hidden: no draw
  const Single before = g.records.SkillTable[19].Level;
  Fresh();
  // The draws go to the trap, the door, the outside door and the cache, in that order. The last,
  // 0.99, is the cache's miss, so a changed disk order would leave a different thing hidden.
  g.rng.Script({0.0f, 0.0f, 0.0f, 0.99f});
  SearchAround(g, 0);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  EXPECT_EQ(trap.Feature, 19);
  EXPECT_EQ(door.Feature, kFeatureClosedDoor);
  EXPECT_EQ(door.Terrain, 24);
  EXPECT_EQ(outside.Feature, kFeatureClosedDoor);
  EXPECT_EQ(outside.Terrain, 21);
  EXPECT_EQ(cache.Feature, -2);
  EXPECT_TRUE(Logged("Ты обнаружил ловушку!"));
  EXPECT_TRUE(Logged("Ты обнаружил секретную дверь!"));
  EXPECT_FALSE(Logged("тайник"));
  EXPECT_GT(g.records.SkillTable[19].Level, before);
  // Searching passively takes no time, even when it finds something.
  EXPECT_TRUE(Costs().empty());
}

// A hidden trap whose kind names no trap stays hidden when found, so no
// feature outside the table is ever written.
TEST_F(MeleeTest, SearchLeavesAnUnknownTrapKindHidden) {
  w.Cell(21, 15).Feature = -3;
  w.Cell(21, 15).Param1 = 900;
  // A draw of 0.0 is a sure find, so the trap staying hidden comes from its kind being refused and
  // not from a failed search.
  g.rng.Script({0.0f});
  SearchAround(g, 1);
  EXPECT_EQ(w.Cell(21, 15).Feature, -3);
}

TEST_F(MeleeTest, SearchStopsAtTheMapEdge) {
  p.Place(0, 15);
  w.Cell(1, 15).Feature = -2;  // listed after the off-map (-1, 15)
  g.rng.Script({0.0f});
  SearchAround(g, 1);
  EXPECT_EQ(w.Cell(1, 15).Feature, -2);
  // The unused draw shows that the search ended at the first cell off the map. Had it merely
  // skipped that cell, the 0.0 would have been drawn and the cache found.
  EXPECT_FALSE(g.rng.ScriptEmpty());
}

// Doors and containers: every branch with its message, grid value and the
// 1000 it always costs.
TEST(OpenCloseTest, EveryBranch) {
  const struct {
    const char* name;
    std::function<void(test::MapWorld&)> setup;
    const char* says;
    Integer feature;    // afterwards
    Integer moveGrid;   // afterwards; -1 unchanged
  } cases[] = {
      {"unlocked closed door opens", [](test::MapWorld& t) { t.w.Cell(21, 15).Feature = 1; }, "Ты открыл дверь.", 2,
       503},
      {"unlocked door on rubble terrain", [](test::MapWorld& t) {
         t.w.Cell(21, 15).Feature = 1;
         t.w.Cell(21, 15).Terrain = kTerrainWater;
       },
       "Ты открыл дверь.", 2, 502},
      {"locked door", [](test::MapWorld& t) {
         t.w.Cell(21, 15).Feature = 1;
         // Param1 is the lock: 1 is locked. Any closed door with another nonzero value, such as
         // the 2 in the next case, is answered as if no door were there.
         t.w.Cell(21, 15).Param1 = 1;
       },
       "Эта дверь заперта!", 1, -1},
      {"a door of another lock value", [](test::MapWorld& t) {
         t.w.Cell(21, 15).Feature = 1;
         t.w.Cell(21, 15).Param1 = 2;
       },
       "Нет тут никакой двери!", 1, -1},
      {"open door closes", [](test::MapWorld& t) { t.w.Cell(21, 15).Feature = 2; }, "Ты закрыл дверь.", 1, 500},
      {"open door with junk in it", [](test::MapWorld& t) {
         t.w.Cell(21, 15).Feature = 2;
         // The item lies in the doorway itself, and that alone keeps the door open.
         PutItemAt(t.g, 21, 15, test::PlainItem(5), 0);
       },
       "Какой-то хлам мешает закрыть дверь.", 2, -1},
      {"a chest with contents", [](test::MapWorld& t) {
         t.w.Cell(21, 15).Feature = 11;
         PutItemAt(t.g, 21, 15, test::PlainItem(5), 1);
       },
       "", 11, -1},
      {"a wall cache with contents", [](test::MapWorld& t) {
         t.w.Cell(21, 15).Feature = 10;
         PutItemAt(t.g, 21, 15, test::PlainItem(5), 1);
       },
       "", 10, -1},
      {"an empty cache", [](test::MapWorld& t) { t.w.Cell(21, 15).Feature = 10; },
       "В этом тайнике нет ничего кроме паутины и плесени.", 10, -1},
      {"an empty chest", [](test::MapWorld& t) { t.w.Cell(21, 15).Feature = 11; },
       "Сундук пуст, за исключением дохлого клопа в углу.", 11, -1},
      {"a chest whose pile number names no pile", [](test::MapWorld& t) {
         t.w.Cell(21, 15).Feature = 11;
         // A pile number that leads nowhere must read as an empty chest, and the number itself is
         // left in the cell.
         t.w.Cell(21, 15).Param2 = 30000;
       },
       "Сундук пуст, за исключением дохлого клопа в углу.", 11, -1},
      {"a wall", [](test::MapWorld& t) { t.w.Cell(21, 15).Terrain = kTerrainStoneWall; }, "Нет тут никакой двери!", 0,
       -1},
      {"a monster", [](test::MapWorld& t) { t.Put(2, 21, 15, kFoe); },
       "Волк выполнил недопустимую операцию и будет ЗАКРЫТ :)", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MapWorld t;
    c.setup(t);
    // The setups write terrain and features straight into the cells, so the grids have to be
    // rebuilt before their values are noted; otherwise the unchanged cases would compare against
    // stale numbers.
    RebuildMoveGrids(t.w);
    const Integer gridBefore = t.w.MoveGrid(21, 15);
    const Integer doorsBefore = t.w.MoveGridDoors(21, 15);
    const MapCell before = t.w.Cell(21, 15);
    t.Fresh();
    OpenCloseAt(t.g, 21, 15);
    EXPECT_TRUE(t.Says(c.says)) << t.Text();
    EXPECT_EQ(t.w.Cell(21, 15).Feature, c.feature);
    EXPECT_EQ(t.w.MoveGrid(21, 15), c.moveGrid == -1 ? gridBefore : c.moveGrid);
    // Opening or closing a door moves only the plain grid, for instance to 503 and back to 500.
    // The doors grid must stay the same in either state.
    EXPECT_EQ(t.w.MoveGridDoors(21, 15), doorsBefore);
    EXPECT_EQ(t.w.Cell(21, 15).Pile, before.Pile);
    EXPECT_EQ(t.w.Cell(21, 15).Param2, before.Param2);
    // Refusals cost the same 1000 as successes, including the locked door, the bare wall and the
    // monster.
    EXPECT_EQ(t.Costs(), CostList({1000}));
  }
}

// Opening a container writes nothing to the log.
TEST_F(MeleeTest, OpeningAContainerIsNotLogged) {
  // The wall gives a message that must reach the log, which shows that logging works here before
  // the container's silence is checked.
  w.Cell(22, 15).Terrain = kTerrainStoneWall;
  OpenCloseAt(g, 22, 15);
  w.Cell(21, 15).Feature = 11;
  PutItemAt(g, 21, 15, test::PlainItem(5), 1);
  OpenCloseAt(g, 21, 15);
  EXPECT_TRUE(Logged("Нет тут никакой двери!"));
  EXPECT_FALSE(Logged("Окно инвентаря"));
}

TEST_F(MeleeTest, FireAuraRanges) {
  const struct {
    // Owner -1 is the player and any other number a monster slot. The damage runs from power + 2
    // to twice the power, so 10 gives 12 to 20, and each end is held at 32767: 20000 gives 20002
    // to 32767, not 40000.
    Integer owner, power, dmin, dmax;
    Byte slot;
  } cases[] = {{-1, 1, 3, 2, 3},
               {-1, 10, 12, 20, 3},
               {4, 10, 12, 20, 2},
               // Twice a strong aura is past what a damage value holds: it stays at the top.
               {-1, 20000, 20002, 32767, 3},
               {4, 32767, 32767, 32767, 2}};
  Put(4, 25, 25, kFoe);
  Put(7, 21, 15, kFoe);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + " power " + std::to_string(c.power));
    // The aura is written into the striker's own weapon, in slot 3 for the player and slot 2 for a
    // monster, and that slot stays selected in CW afterwards.
    Destroyer& d = c.owner == -1 ? p.Weapon : Slot(4).Weapon;
    FireAuraStrike(g, c.owner, 7, c.power);
    const WeaponSlot& s = d.Slot(c.slot);
    EXPECT_EQ(d.CW, c.slot);
    EXPECT_EQ(s.DMin[0], c.dmin);
    EXPECT_EQ(s.DMax[0], c.dmax);
    EXPECT_EQ(s.DType[0], 5);
    EXPECT_EQ(s.Flags, 48);
    EXPECT_EQ(s.CritRate, 15);
    EXPECT_EQ(s.Tipe, 99);
    EXPECT_EQ(s.SubTipe, 1);
  }
}

}  // namespace
}  // namespace mv
