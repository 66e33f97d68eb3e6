// Seeded runs of the player's map actions on a level with something of
// everything they touch, checking the cells and the monsters after each.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/game.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "world/kick.h"
#include "world/map_actions.h"
#include "world/melee.h"
#include "world/movement.h"

namespace mv {
namespace {

// Every monster stands where its cell says, the player too, and no cell names
// a free slot.  Empty when all holds, else the first fault found.
std::string Consistency(Game& g) {
  WorldState& w = g.world;
  auto holds = [](Integer code, Integer id) {
    if (code == id) return true;
    if (id == kOccupantPlayer) return code <= kOccupantPlayer;
    if (code < -1) return -code - 10 == id;
    return code > 160 && (code % 160 == id || code / 160 == id);
  };
  for (int s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
    if (m.Tip == 0) continue;
    if (m.Ride < 0) continue;  // a mount travels with its rider, off the cell code
    if (!w.OnMap(m.X, m.Y)) return "monster " + std::to_string(s) + " off the grid";
    if (!holds(w.Cell(m.X, m.Y).Occupant, static_cast<Integer>(s)))
      return "monster " + std::to_string(s) + " not on its cell";
  }
  if (!holds(w.Cell(g.player.X, g.player.Y).Occupant, kOccupantPlayer)) return "the player not on its cell";
  for (int x = 0; x <= w.MapMaxX; ++x)
    for (int y = 0; y <= w.MapMaxY; ++y) {
      const Integer code = w.Cell(x, y).Occupant;
      for (Integer id : {OccupantPart(code, 0), OccupantPart(code, 1)}) {
        if (id <= 0) continue;
        const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(id % 160)];
        if (id > kMonsterSlots || m.Tip == 0 || m.X != x || m.Y != y)
          return "cell " + std::to_string(x) + "," + std::to_string(y) + " names " + std::to_string(id);
      }
      if (!FeatureKinds::Has(w.Cell(x, y).Feature)) return "a feature outside the table";
    }
  return "";
}

// One seeded run: its digest, or the first fault with the action's number.
std::string SoakRun(std::uint32_t seed, int actions) {
  test::MapWorld t;
  Game& g = t.g;
  WorldState& w = t.w;
  g.rng.Seed(static_cast<Long>(seed));
  t.p.GetEffect(EffectId::EffConfused, 3000);  // staggers and bumps too
  for (int x = 12; x <= 28; ++x) {
    w.Cell(x, 9).Terrain = kTerrainStoneWall;
    w.Cell(x, 21).Terrain = kTerrainStoneWall;
  }
  const struct {
    int x, y;
    Integer feature, p1, p2;
  } things[] = {
      {15, 12, 1, 0, 0},  {16, 12, 1, 1, 0},  {17, 12, 1, 0, 1},  {18, 12, 1, 1, 2},  {19, 12, 1, 0, 3},
      {20, 12, 1, 0, 4},  {21, 12, 2, 0, 0},  {22, 12, -3, 17, 0}, {23, 12, 18, 0, 0}, {24, 12, -3, 900, 0},
      {15, 18, 32, 132, 1}, {16, 18, 33, 999, 0}, {17, 18, 11, 0, 0}, {18, 18, 10, 0, 0}, {19, 18, -2, 0, 0},
      {20, 18, -1, 0, 0}, {21, 18, 38, 1, 0}, {22, 18, 38, 3, 0}, {23, 18, 38, 4, 0},  {24, 18, 38, 8, 0},
      {25, 18, 4, 0, 0},  {25, 12, -6, 0, 0}, {26, 12, 8, 0, 0},
  };
  for (const auto& th : things) {
    MapCell& c = w.Cell(th.x, th.y);
    c.Feature = th.feature;
    c.Param1 = th.p1;
    c.Param2 = th.p2;
    if (th.feature == -1) c.Terrain = kTerrainStoneWall;
  }
  w.Cell(26, 16).Terrain = 55;
  PutItemAt(g, 17, 18, test::PlainItem(5), 1);
  PutItemAt(g, 21, 16, test::PlainItem(6), 0);
  t.Put(1, 18, 15, test::kFoe);
  t.Put(2, 22, 15, test::kBystander);
  t.Put(3, 22, 16, test::kBystander);
  t.Put(4, 22, 16, test::kBystander);
  RebuildMoveGrids(w);

  std::uint64_t digest = 1469598103934665603ull;
  auto mix = [&](long long v) { digest = (digest ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
  for (int i = 0; i < actions; ++i) {
    const int what = static_cast<int>(g.rng.NextU32() % 6);
    const int dx = static_cast<int>(g.rng.NextU32() % 3) - 1;
    const int dy = static_cast<int>(g.rng.NextU32() % 3) - 1;
    const Integer x = static_cast<Integer>(t.p.X + dx);
    const Integer y = static_cast<Integer>(t.p.Y + dy);
    if (what == 5 && g.rng.NextU32() % 2 == 0) t.fe.PushKey(test::kKeyY);
    switch (what) {
      case 0:
      case 1: MovePlayer(g, x, y, static_cast<Integer>(g.rng.NextU32() % 2)); break;
      case 2: KickAt(g, x, y); break;
      case 3: OpenCloseAt(g, x, y); break;
      case 4: SearchAround(g, 1); break;
      default: PlayerMelee(g, x, y, static_cast<Integer>(1 + g.rng.NextU32() % 2)); break;
    }
    // An answer no question took is pumped away (a few tries: it may find no taker).
    for (int k = 0; k < 4 && t.fe.PendingEvents() > 0; ++k) t.fe.PumpEvents();
    if (g.core.InputState == kInputGameOver) break;
    if (const std::string fault = Consistency(g); !fault.empty())
      return "action " + std::to_string(i) + ": " + fault;
    if (t.Logged("BUG DETECTED") || t.Logged("ПОПЫТКА"))
      return "action " + std::to_string(i) + " (" + std::to_string(what) + " at " + std::to_string(x) + "," +
             std::to_string(y) + "): a bug line; the field: " + t.Text();
    mix(t.p.X);
    mix(t.p.Y);
    mix(t.p.HP());
    mix(w.MonsterCount);
  }
  for (const MapCell& c : w.MapCells) {
    mix(c.Feature);
    mix(c.Param1);
    mix(c.Terrain);
    mix(c.Occupant);
  }
  return "digest " + std::to_string(digest);
}

TEST(MapActionsSoak, SeededRunsStayConsistentAndRepeat) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const std::string first = SoakRun(seed, 2000);
    ASSERT_EQ(first.rfind("digest ", 0), 0u) << first;
    EXPECT_EQ(SoakRun(seed, 2000), first);
  }
}

}  // namespace
}  // namespace mv
