#include "world/transitions.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "combat/monster_ai.h"
#include "content/level_file.h"
#include "core/events.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/points.h"
#include "core/random.h"
#include "platform/binio.h"
#include "world/dungeons.h"
#include "world/entry_scripts.h"
#include "world/map.h"
#include "world/maze_pass.h"
#include "world/places.h"
#include "world/settlements.h"
#include "world/tomb.h"
#include "world/wilds.h"

namespace mv {

namespace {

constexpr Integer kWorldMapBranch = 1;
constexpr Integer kWorldMapDepth = 99;
// Levels live at depths 1..99 of branches 1..10; the save file holds no others.
constexpr Integer kLastBranch = 10;
constexpr Integer kLastDepth = 99;
// The followers' file: each record behind this tag, the sequence closed by kFollowersEnd.
constexpr Integer kFollowerTag = 31;
constexpr Integer kFollowersEnd = -11;
// A monster record starts with its slot, then its X and Y.
constexpr std::size_t kRecordSlotAt = 0;
constexpr std::size_t kRecordXAt = 2;
constexpr std::size_t kRecordYAt = 4;
constexpr Integer kFollowRadius = 2;
constexpr Byte kAIStateRest = 2;

bool BuildWorldMap(Game& g, Integer /*Depth*/) { return GenWorldMap(g); }

// Who builds a level never visited: the builder of a branch's depths
// first..last.  A level no entry covers is never built at all: the game's
// stairs and exits lead nowhere else, so asking for one is a fault, told in
// red.  Each entry stands on its own lines.
using LevelBuilder = bool (*)(Game& g, Integer Depth);
struct BuilderEntry {
  Integer branch;
  Integer first;
  Integer last;
  LevelBuilder build;
};
constexpr BuilderEntry kBuilders[] = {
    // The world map.
    {1, kWorldMapDepth, kWorldMapDepth, BuildWorldMap},

    // The village.
    {1, 1, 1, GenVillage},

    // The goblin camp.
    {1, 2, 2, GenGoblinCamp},

    // The town.
    {1, 3, 3, GenTown},

    // The stone dungeon.
    {2, 1, kLastDepth, GenStoneDungeon},

    // The earth caves and the lair.
    {3, 1, kLastDepth, GenEarthCave},

    // The desert, the tombs and the canyons.
    {4, 1, 5, GenTombRegion},
    {4, 11, 13, GenTombRegion},

    // The bog, the swamp dungeons and the ruins.
    {6, 1, 5, GenSwampRegion},

    // The forest and its cave.
    {7, 1, 4, GenThicket},

    // The maze house and its cellars.
    {8, 1, 3, GenMazeHouse},

    // The deep dungeon.
    {9, 1, kLastDepth, GenDeepDungeon},

    // The mountain pass.
    {10, 1, 6, GenMountainPass},
};


const BuilderEntry* BuilderOf(Integer Branch, Integer Depth) {
  if (Branch < 1 || Branch > kLastBranch || Depth < 1 || Depth > kLastDepth) return nullptr;
  for (const BuilderEntry& e : kBuilders)
    if (e.branch == Branch && Depth >= e.first && Depth <= e.last) return &e;
  return nullptr;
}

Monster& SlotOf(Game& g, Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
bool IsSlot(Integer s) { return s >= 1 && s <= kMonsterSlots; }

// A cell code that can take one creature more.
bool TakesOneMore(Integer code) { return code == 0 || code == kOccupantPlayer || IsSlot(code); }

int Sgn(int v) { return (v > 0) - (v < 0); }

// A monster on its way to another level: its record, and its timers of the
// level queue that would otherwise die with its slot.
struct Follower {
  std::size_t end = 0;  // where its record ends in the followers' file
  std::vector<TimedEvent> events;
  Integer from = 0;  // its slot on the level left
};

// The followers' file, kept in memory: a crash can leave none behind.
struct FollowerFile {
  BinWriter bytes;
  std::vector<Follower> list;
};

// The timers that belong to slot s: taken now, keyed to its new slot on arrival.
std::vector<TimedEvent> TimersOf(Game& g, Integer s) {
  std::vector<TimedEvent> out;
  for (const TimedEvent& e : g.core.LevelEvents.items) {
    if (e.Owner != s) continue;
    const std::string name = e.Name.substr(0, e.Name.find_last_not_of(' ') + 1);
    if (name == "PutEffect" || name == "RemSpeed") out.push_back(e);
  }
  return out;
}

void WriteFollower(Game& g, FollowerFile& f, Integer s, std::vector<Integer>& written) {
  if (!IsSlot(s) || SlotOf(g, s).Tip <= 0 || std::find(written.begin(), written.end(), s) != written.end()) return;
  f.bytes.WriteInteger(kFollowerTag);
  SlotOf(g, s).Save(f.bytes);
  f.list.push_back({f.bytes.Size(), TimersOf(g, s), s});
  written.push_back(s);
}

// A creature of the disk and what travels with it: a rider brings its mount,
// whose record comes first while it still names its rider; the rider's own
// record then carries no mount, as the two arrive apart.
void WriteCreature(Game& g, FollowerFile& f, Integer s, std::vector<Integer>& written) {
  if (!IsSlot(s) || SlotOf(g, s).Tip <= 0) return;
  Monster& m = SlotOf(g, s);
  if (IsSlot(m.Ride) && SlotOf(g, m.Ride).Tip > 0 && SlotOf(g, m.Ride).Ride == -s) {
    WriteFollower(g, f, m.Ride, written);
    const Integer ride = m.Ride;
    m.Ride = 0;
    WriteFollower(g, f, s, written);
    m.Ride = ride;
    return;
  }
  WriteFollower(g, f, s, written);
}

// Everything leaving can change on the level left, to be put back when the
// level cannot be stored: the monsters (their records, as Destroy also makes
// others forget them), who stands where, the level's timers, and what a
// builder that started and failed has reset but the level file does not keep.
struct LeavingUndo {
  std::vector<std::pair<Integer, std::string>> monsters;
  std::vector<Integer> occupants;
  std::vector<TimedEvent> events;
  Byte monsterCount = 0;
  Single herbChance = 0.0f;
  IdList monTypes;
  IdList monWeights;
  std::array<StairSlot, kStairSlots + 1> stairSlots{};
};

LeavingUndo TakeUndo(Game& g) {
  LeavingUndo u;
  for (Integer s = 1; s <= kMonsterSlots; ++s)
    if (SlotOf(g, s).Tip > 0) {
      BinWriter w;
      SlotOf(g, s).Save(w);
      u.monsters.emplace_back(s, w.Take());
    }
  for (const MapCell& c : g.world.MapCells) u.occupants.push_back(c.Occupant);
  u.events = g.core.LevelEvents.items;
  u.monsterCount = g.world.MonsterCount;
  u.herbChance = g.world.HerbChance;
  u.monTypes = g.world.LevelMonTypes;
  u.monWeights = g.world.LevelMonWeights;
  u.stairSlots = g.world.StairSlots;
  return u;
}

void PutBack(Game& g, const LeavingUndo& u) {
  for (const auto& [s, bytes] : u.monsters) {
    BinReader r(bytes);
    SlotOf(g, s).Load(r);
  }
  for (std::size_t i = 0; i < u.occupants.size() && i < g.world.MapCells.size(); ++i)
    g.world.MapCells[i].Occupant = u.occupants[i];
  g.core.LevelEvents.items = u.events;
  g.world.MonsterCount = u.monsterCount;
  g.world.HerbChance = u.herbChance;
  g.world.LevelMonTypes = u.monTypes;
  g.world.LevelMonWeights = u.monWeights;
  g.world.StairSlots = u.stairSlots;
}

// Takes the creatures that go along off the level being left: on the world
// map all of them, elsewhere those within two cells of the player.  Every
// record is written before any of them is destroyed, so that one following
// another keeps its leader.
void TakeFollowers(Game& g, FollowerFile& f) {
  WorldState& w = g.world;
  PlayerData& p = g.player;
  std::vector<Integer> written;
  if (w.OnWorldMap()) {
    for (Integer s = 1; s <= kMonsterSlots; ++s) WriteFollower(g, f, s, written);
  } else {
    PointArray disk;
    MakeDisk(disk, p.X, p.Y, kFollowRadius);
    PointArray taken;
    OccupiedPoints(g, taken, disk);
    for (int i = 1; i <= taken.UBound(); ++i) {
      const Point pt = taken[i];
      const Integer code = w.Cell(pt.X, pt.Y).Occupant;
      if (pt.X == p.X && pt.Y == p.Y) {
        if (code < kOccupantPlayer) WriteCreature(g, f, static_cast<Integer>(-code - 10), written);
        continue;
      }
      WriteCreature(g, f, OccupantPart(code, 0), written);
      if (code > 160) WriteCreature(g, f, OccupantPart(code, 1), written);
    }
  }
  f.bytes.WriteInteger(kFollowersEnd);
  for (Integer s : written) SlotOf(g, s).Destroy();
}

// The cell nearest to (X, Y) that passes `fits`, ring by ring from the point
// clamped into the grid, the closest of its ring (the first in row order of
// those as close); the clamped point when none does.
template <typename Fits>
Point NearestCell(const WorldState& w, int X, int Y, Fits fits) {
  const int cx = std::clamp(X, 0, static_cast<int>(w.MapMaxX));
  const int cy = std::clamp(Y, 0, static_cast<int>(w.MapMaxY));
  const int reach = std::max(w.MapMaxX, w.MapMaxY);
  for (int r = 0; r <= reach; ++r) {
    int best = -1;
    Point at{};
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || !w.OnMap(x, y) || !fits(w.Cell(x, y))) continue;
        const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (best < 0 || d < best) {
          best = d;
          at = {static_cast<Integer>(x), static_cast<Integer>(y)};
        }
      }
    if (best >= 0) return at;
  }
  return {static_cast<Integer>(cx), static_cast<Integer>(cy)};
}

bool OpenCell(const WorldState& w, const MapCell& c) {
  return w.TerrainOf(c).Solidity == 0 && w.FeatureOf(c).Solidity == 0;
}
bool HoldsPlayer(const WorldState& w, const MapCell& c) {
  return w.TerrainOf(c).Solidity < 3 && w.FeatureOf(c).Solidity < 3 && TakesOneMore(c.Occupant);
}

// The stairs or edge exit of the level just entered that lead back to the
// level being left with the same entry; the last one in row order wins.
void FindWayBack(Game& g, Byte Entry) {
  const WorldState& w = g.world;
  PlayerData& p = g.player;
  const Integer oldId = static_cast<Integer>(w.CurBranch * 100 + w.CurDepth);
  for (int y = 0; y <= w.MapMaxY; ++y)
    for (int x = 0; x <= w.MapMaxX; ++x) {
      const MapCell& c = w.Cell(x, y);
      if (c.Param1 != oldId || c.Param2 != Entry) continue;
      if (c.Feature >= 12 && c.Feature <= 15) {
        p.X = static_cast<Integer>(x);
        p.Y = static_cast<Integer>(y);
        break;
      }
      if (c.Feature == -4) {
        // One step in from the border; from a corner, in on both axes.
        const bool side = x == 0 || x == w.MapMaxX;
        const bool end = y == 0 || y == w.MapMaxY;
        p.X = static_cast<Integer>(side ? x + Sgn(3 - x) : x);
        p.Y = static_cast<Integer>(!side || end ? y + Sgn(3 - y) : y);
      }
    }
}

// A slot number an order holds, as a plain number; none for anything else.
std::optional<Long> SlotNumber(const AIOScalar& v) {
  if (const auto* i = std::get_if<Integer>(&v)) return Long{*i};
  if (const auto* l = std::get_if<Long>(&v)) return *l;
  return std::nullopt;
}

// Orders name their master or escort leader by slot, and every traveller
// arrives in a slot of its own: a leader that came along is named by its new
// slot, one left behind is let go of as a leader that died is.
void RenameLeaders(Game& g, const std::vector<std::pair<Integer, Integer>>& moved) {
  for (const auto& arrival : moved) {
    Monster& m = SlotOf(g, arrival.second);
    AIOScalar leader;
    AIOList* escort = std::get_if<AIOList>(&m.AIO);
    if (m.AI == AIOrder::Follow) {
      if (const auto* i = std::get_if<Integer>(&m.AIO)) leader = *i;
      if (const auto* l = std::get_if<Long>(&m.AIO)) leader = *l;
    } else if (m.AI == AIOrder::Escort && escort != nullptr && !escort->Items.empty()) {
      leader = escort->Items[0];
    } else {
      continue;
    }
    const std::optional<Long> old = SlotNumber(leader);
    if (!old || *old < 1 || *old > kMonsterSlots) continue;  // the player, or no monster
    const auto found = std::find_if(moved.begin(), moved.end(), [&](const auto& e) { return e.first == *old; });
    if (found == moved.end()) {
      m.SetAI(AIOrder::Wander, Integer{1});
      m.AIState = AIStateCode::Rest;
      continue;
    }
    // The number keeps the width it was stored with.
    const AIOScalar renamed = std::holds_alternative<Long>(leader) ? AIOScalar{Long{found->second}}
                                                                    : AIOScalar{found->second};
    if (m.AI == AIOrder::Follow)
      m.AIO = std::holds_alternative<Long>(renamed) ? AIOValue{std::get<Long>(renamed)}
                                                    : AIOValue{std::get<Integer>(renamed)};
    else
      escort->Items[0] = renamed;
  }
}

// Puts the followers down around the player, each in the first free slot.
void BringFollowers(Game& g, const FollowerFile& f) {
  WorldState& w = g.world;
  PlayerData& p = g.player;
  PointArray disk;
  MakeDisk(disk, p.X, p.Y, kFollowRadius);
  PointArray cells;
  PassablePoints(g, cells, disk, 0, -1);
  IntList none;
  std::vector<std::pair<Integer, Integer>> moved;  // (slot left, slot taken)
  const std::string& bytes = f.bytes.Bytes();
  BinReader r(bytes);
  for (const Follower& fol : f.list) {
    if (r.ReadInteger() != kFollowerTag || !r.Ok()) break;
    const std::size_t start = r.Tell();
    r.Seek(fol.end);
    Integer slot = 0;
    for (Integer s = 1; s <= kMonsterSlots && slot == 0; ++s)
      if (SlotOf(g, s).Tip == 0) slot = s;
    // With every slot taken the rest stay behind.
    if (slot == 0) break;
    Point at{0, 0};
    if (!w.OnWorldMap()) {
      at = cells.UBound() > 0 ? WeightedPickPoint(g, cells, none, -1) : Point{p.X, p.Y};
      if (!w.OnMap(at.X, at.Y) || !TakesOneMore(w.Cell(at.X, at.Y).Occupant))
        at = NearestCell(w, at.X, at.Y, [&w](const MapCell& c) { return OpenCell(w, c) && TakesOneMore(c.Occupant); });
    }
    // The record keeps its old slot and place; it is read as the new slot's,
    // standing on its new cell.
    std::string record = bytes.substr(start, fol.end - start);
    for (auto [pos, v] : {std::pair{kRecordSlotAt, slot}, std::pair{kRecordXAt, at.X}, std::pair{kRecordYAt, at.Y}}) {
      record[pos] = static_cast<char>(v & 0xFF);
      record[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    Monster& m = SlotOf(g, slot);
    BinReader rec(record);
    if (!m.Load(rec)) continue;
    ++w.MonsterCount;
    m.Ride = 0;
    if (!w.OnWorldMap() && w.OnMap(at.X, at.Y)) {
      MapCell& c = w.Cell(at.X, at.Y);
      c.Occupant = AddOccupant(g, c.Occupant, slot);
    }
    m.Ind = slot;
    m.AIState = kAIStateRest;
    m.wX = 0;
    m.wY = 0;
    m.wI = 0;
    m.wP = 0;
    for (const TimedEvent& e : fol.events) AddEvent(g, e.Name, e.Time, slot, e.Arg1, e.Arg2, e.Arg3, kLevelQueue);
    moved.emplace_back(fol.from, slot);
  }
  RenameLeaders(g, moved);
}

}  // namespace

bool ChangeLevel(Game& g, Integer Branch, Integer Depth, Integer X, Integer Y, Byte Entry) {
  WorldState& w = g.world;
  PlayerData& p = g.player;
  const std::string target = LevelName(Branch, Depth);
  const bool leaving = w.CurBranch > 0 && w.CurDepth > 0;
  const bool sameLevel = leaving && Branch == w.CurBranch && Depth == w.CurDepth;
  const bool stored = sameLevel || g.folder.Exists(LevelFilePath(target));

  // Refused before anything is touched: a place that cannot exist at all,
  // and a stored level whose file is damaged.
  if (!stored) {
    if (BuilderOf(Branch, Depth) == nullptr) {
      ReportBug(g, "нет такого уровня: " + target);
      return false;
    }
  } else if (!sameLevel) {
    const auto bytes = g.folder.ReadAll(LevelFilePath(target));
    std::string why;
    const LevelKey key{Branch, Depth};
    if (!bytes || !CheckLevel(g, *bytes, key, why)) return LoadLevel(g, target);
  }

  FollowerFile followers;
  if (leaving) {
    FadeDisk(g, p.X, p.Y, p.LOS());
    LeavingUndo undo = TakeUndo(g);
    TakeFollowers(g, followers);
    if (w.OnMap(p.X, p.Y)) w.Cell(p.X, p.Y).Occupant = 0;
    const std::string left = LevelName(w.CurBranch, w.CurDepth);
    const bool saved = SaveLevel(g, left);
    const bool entered = saved && (stored ? LoadLevel(g, target) : GenLevel(g, Branch, Depth));
    if (!entered) {
      // The level left was not stored, or the target could not be made: the
      // player stays where he was, with everyone around him.  A builder may
      // have started on the grid; the level left comes back from its file.
      const bool built = saved && !stored;
      if (built) LoadLevel(g, left);
      if (undo.occupants.size() == w.MapCells.size()) PutBack(g, undo);
      UpdateFOV(g, p.X, p.Y, p.LOS());
      if (built) ShowMessage(g, "Уровень " + target + " не удалось построить, вы остаётесь на уровне " + left + ".", 0);
      return false;
    }
  } else if (!(stored ? LoadLevel(g, target) : GenLevel(g, Branch, Depth))) {
    return false;
  }

  // A level stored with the whole game still shows the player where he
  // stood; he is placed afresh.
  for (MapCell& c : w.MapCells) {
    if (c.Occupant == kOccupantPlayer) c.Occupant = 0;
    else if (c.Occupant < kOccupantPlayer) c.Occupant = static_cast<Integer>(-c.Occupant - 10);
  }
  if (X != 0 || Y != 0) {
    p.X = X;
    p.Y = Y;
  } else {
    FindWayBack(g, Entry);
  }
  w.CurBranch = static_cast<Byte>(Branch);
  w.CurDepth = static_cast<Byte>(Depth);
  if (!w.OnMap(p.X, p.Y) || !HoldsPlayer(w, w.Cell(p.X, p.Y))) {
    const Point at = NearestCell(w, p.X, p.Y, [&w](const MapCell& c) { return OpenCell(w, c) && TakesOneMore(c.Occupant); });
    p.X = at.X;
    p.Y = at.Y;
  }
  MapCell& here = w.Cell(p.X, p.Y);
  if (TakesOneMore(here.Occupant)) here.Occupant = AddOccupant(g, here.Occupant, kOccupantPlayer);
  BringFollowers(g, followers);
  // The level's own rules of sight (trees block it in the thicket) come
  // before the first look around: seen under the last level's rules, the
  // cells behind the trees were marked in view on entering, and a game
  // loaded there saw more than the one that was saved.
  LevelEntryEvents(g, Branch, Depth);
  p.Place(p.X, p.Y);
  UpdateFOV(g, p.X, p.Y, p.LOS());
  return true;
}

bool GenLevel(Game& g, Integer Branch, Integer Depth) {
  WorldState& w = g.world;
  w.LevelFlags = 0;
  w.HerbChance = 0.0f;
  w.ItemLevelMin = 1;
  w.ItemLevelMax = 20;
  w.DefaultMaterialCode = 115;
  w.LevelValue1 = 0;
  w.LevelValue2 = 100000;
  w.MonsterLevel = 1;
  w.MonGenChance = 0.0f;
  w.FarLevelChance = 0.32f;
  w.UniqueChance = 0.028f;
  w.LevelMonTypes.Reset();
  w.LevelMonWeights.Reset();
  for (StairSlot& s : w.StairSlots) s = StairSlot{};
  if (Branch == kWorldMapBranch) {
    w.WallStyles.Reset();
    w.WallStyles.Append(1);
    w.FloorStyles.Reset();
    w.FloorStyles.Append(21);
  }
  const BuilderEntry* e = BuilderOf(Branch, Depth);
  if (e == nullptr) return false;
  // A builder's rules that depend on the branch (no secret doors in the
  // stone dungeon) mean the level being built, not the one being left; the
  // move itself still needs the level left until the player is placed.
  const Byte leftBranch = w.CurBranch;
  const Byte leftDepth = w.CurDepth;
  w.CurBranch = static_cast<Byte>(Branch);
  w.CurDepth = static_cast<Byte>(Depth);
  const bool built = e->build(g, Depth);
  w.CurBranch = leftBranch;
  w.CurDepth = leftDepth;
  return built;
}

}  // namespace mv
