// Seeded runs of the player's map actions on a level with something of
// everything they touch, checking the cells and the monsters after each.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "content/level_file.h"
#include "core/game.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "support/furnished_level.h"
#include "world/kick.h"
#include "world/map_actions.h"
#include "world/melee.h"
#include "world/movement.h"
#include "world/transitions.h"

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

// The part of Messages.log written since the last look, with the last few
// bytes seen before it so that a line cut between two looks is still found;
// the whole log is read once in all, not once per action.
class LogTail {
 public:
  explicit LogTail(std::filesystem::path path) : path_(std::move(path)) {}
  // Whether the log, since the last call, gained one of `needles` (cp1251).
  bool Gained(const std::vector<std::string>& needles) {
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const auto size = static_cast<std::size_t>(in.tellg());
    if (size < seen_) {  // begun afresh
      seen_ = 0;
      carry_.clear();
    }
    if (size == seen_) return false;
    std::string fresh(size - seen_, '\0');
    in.seekg(static_cast<std::streamoff>(seen_));
    in.read(fresh.data(), static_cast<std::streamsize>(fresh.size()));
    fresh.resize(static_cast<std::size_t>(in.gcount()));
    seen_ += fresh.size();
    const std::string window = carry_ + fresh;
    carry_ = window.substr(window.size() > kCarry ? window.size() - kCarry : 0);
    for (const std::string& n : needles)
      if (window.find(n) != std::string::npos) return true;
    return false;
  }

 private:
  static constexpr std::size_t kCarry = 64;  // longer than any needle
  std::filesystem::path path_;
  std::size_t seen_ = 0;
  std::string carry_;
};

// Every rider's mount names it back and the other way round, no link leads
// to a free slot, and the level's count is its live slots.
std::string Links(Game& g) {
  auto& slots = g.combat.MonsterSlots;
  auto slot = [&](Integer s) -> const Monster& { return slots[static_cast<std::size_t>(s)]; };
  Integer live = 0;
  for (Integer s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = slot(s);
    if (m.Tip == 0) {
      if (m.Ride != 0) return "free slot " + std::to_string(s) + " keeps a ride link";
      continue;
    }
    ++live;
    if (m.Ride == 0) continue;
    const Integer other = m.Ride > 0 ? m.Ride : static_cast<Integer>(-m.Ride);
    if (other > kMonsterSlots || other == s) return "monster " + std::to_string(s) + " rides no slot";
    if (slot(other).Tip == 0) return "monster " + std::to_string(s) + " linked to free slot " + std::to_string(other);
    if (slot(other).Ride != (m.Ride > 0 ? -s : s))
      return "monster " + std::to_string(s) + " and " + std::to_string(other) + " disagree on the ride";
  }
  if (live != g.world.MonsterCount)
    return "count " + std::to_string(g.world.MonsterCount) + " for " + std::to_string(live) + " live slots";
  return "";
}

// The two levels of the run, 2/1 and 2/2, with stairs between them; both
// start furnished alike, then the second differs: the stairs stand
// elsewhere, and a rider with its mount waits beside them.
constexpr Integer kUpperId = 201, kLowerId = 202;
constexpr Byte kStairsEntry = 1;

void Furnish(test::MapWorld& t) {
  Game& g = t.g;
  WorldState& w = t.w;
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
}

void Stairs(WorldState& w, int x, int y, Integer feature, Integer to) {
  MapCell& c = w.Cell(x, y);
  c.Feature = feature;
  c.Param1 = to;
  c.Param2 = kStairsEntry;
}

// Stores level 2/1 and leaves level 2/2 on the grid, stored as well.
void TwoLevels(test::MapWorld& t) {
  WorldState& w = t.w;
  Furnish(t);
  w.CurDepth = 1;
  Stairs(w, 20, 16, 12, kLowerId);
  RebuildMoveGrids(w);
  ASSERT_TRUE(SaveLevel(t.g, LevelName(2, 1)));
  w.CurDepth = 2;
  w.Cell(20, 16).Feature = 0;
  Stairs(w, 24, 15, 13, kUpperId);
  Monster& rider = t.Put(5, 19, 16, test::kFoe);
  test::MonsterFields f;
  f.X = 19;
  f.Y = 16;
  f.Fraction = test::kFoe;
  f.Effects[18] = 30000;
  f.HPNow = 30000;
  f.HPMaxValue = 30000;
  f.Ride = -5;
  test::LoadMonster(t.g, 6, f);  // the mount: off the cell code
  ++w.MonsterCount;
  rider.Ride = 6;
  RebuildMoveGrids(w);
  ASSERT_TRUE(SaveLevel(t.g, LevelName(2, 2)));
}

// Takes the stairs under the player, or, by a draw, goes to the other level
// straight onto the stairs that lead back.
void ChangeLevels(Game& g) {
  const WorldState& w = g.world;
  const MapCell& c = w.Cell(g.player.X, g.player.Y);
  if (c.Feature >= 12 && c.Feature <= 15) {
    ChangeLevel(g, static_cast<Integer>(c.Param1 / 100), static_cast<Integer>(c.Param1 % 100), 0, 0,
                static_cast<Byte>(c.Param2));
  } else if (g.rng.NextU32() % 4 == 0) {
    ChangeLevel(g, 2, static_cast<Integer>(3 - w.CurDepth), 0, 0, kStairsEntry);
  }
}

// One seeded run: its digest, or the first fault with the action's number.
std::string SoakRun(std::uint32_t seed, int actions) {
  test::MapWorld t;
  Game& g = t.g;
  WorldState& w = t.w;
  g.rng.Seed(static_cast<Long>(seed));
  t.p.GetEffect(EffectId::EffConfused, 3000);  // staggers and bumps too
  TwoLevels(t);
  if (::testing::Test::HasFatalFailure()) return "the levels were not stored";
  LogTail log(g.folder.Root() / "Messages.log");
  const std::vector<std::string> bugLines = {text::ToCp1251("BUG DETECTED"), text::ToCp1251("ПОПЫТКА")};

  std::uint64_t digest = 1469598103934665603ull;
  auto mix = [&](long long v) { digest = (digest ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
  int changes = 0;
  for (int i = 0; i < actions; ++i) {
    const int what = static_cast<int>(g.rng.NextU32() % 7);
    const int dx = static_cast<int>(g.rng.NextU32() % 3) - 1;
    const int dy = static_cast<int>(g.rng.NextU32() % 3) - 1;
    const Integer x = static_cast<Integer>(t.p.X + dx);
    const Integer y = static_cast<Integer>(t.p.Y + dy);
    if (what == 5 && g.rng.NextU32() % 2 == 0) t.fe.PushKey(test::kKeyY);
    const Byte depth = w.CurDepth;
    switch (what) {
      case 0:
      case 1: MovePlayer(g, x, y, static_cast<Integer>(g.rng.NextU32() % 2)); break;
      case 2: KickAt(g, x, y); break;
      case 3: OpenCloseAt(g, x, y); break;
      case 4: SearchAround(g, 1); break;
      case 5: PlayerMelee(g, x, y, static_cast<Integer>(1 + g.rng.NextU32() % 2)); break;
      default: ChangeLevels(g); break;
    }
    if (w.CurDepth != depth) ++changes;
    // An answer no question took is pumped away (a few tries: it may find no taker).
    for (int k = 0; k < 4 && t.fe.PendingEvents() > 0; ++k) t.fe.PumpEvents();
    if (g.core.InputState == kInputGameOver) break;
    std::string fault = Consistency(g);
    if (fault.empty()) fault = Links(g);
    if (!fault.empty()) return "action " + std::to_string(i) + " (" + std::to_string(what) + "): " + fault;
    if (log.Gained(bugLines))
      return "action " + std::to_string(i) + " (" + std::to_string(what) + " at " + std::to_string(x) + "," +
             std::to_string(y) + "): a bug line; the field: " + t.Text();
    mix(w.CurDepth);
    mix(t.p.X);
    mix(t.p.Y);
    mix(t.p.HP());
    mix(w.MonsterCount);
  }
  // A run that never went down and up again soaked one level only.
  if (changes < 2) return "only " + std::to_string(changes) + " level changes";
  for (const MapCell& c : w.MapCells) {
    mix(c.Feature);
    mix(c.Param1);
    mix(c.Terrain);
    mix(c.Occupant);
  }
  return "digest " + std::to_string(digest);
}

// Fewer actions under the sanitizers, where each runs many times slower.
#ifdef MORVOLT_SANITIZED_TESTS
constexpr int kActionsPerSeed = 2000;
#else
constexpr int kActionsPerSeed = 5000;
#endif

TEST(MapActionsSoak, SeededRunsAcrossTwoLevelsStayConsistentAndRepeat) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const std::string first = SoakRun(seed, kActionsPerSeed);
    ASSERT_EQ(first.rfind("digest ", 0), 0u) << first;
    EXPECT_EQ(SoakRun(seed, kActionsPerSeed), first);
  }
}

}  // namespace
}  // namespace mv
