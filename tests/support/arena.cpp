/*
 * Plays out fights between monster groups on small hand-drawn maps and stops at the first broken
 * rule of the game state. A seed picks the map, the kinds, their factions and the player's part;
 * one Fight object then loads the content, builds the level, places the player and after him the
 * groups, and lets the game's clock run turn by turn. The game calls back after a monster's
 * action, and there, as at the end of a turn, the new log text and the whole state are checked and
 * compared with the previous snapshot to gather coverage. The result carries the failure or the
 * ending, the coverage, the log and a digest of the final state.
 */
#include "support/arena.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "combat/monster.h"
#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/occupants.h"
#include "core/spawn.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv::arena {
namespace {

constexpr int kMaxWidth = 30;
constexpr int kMaxHeight = 20;
constexpr Byte kDeepWater = 42;  // open to sight, solidity 3
// An event queue this long is taken as runaway growth and fails the state check.
constexpr int kQueueLimit = 2000;
// The monster factions the groups are put in (1 is the player's, 2 and 3 the folk's).
constexpr std::array<Byte, 6> kArenaFactions{4, 5, 6, 7, 8, 9};
constexpr Integer kPlayerHP = 500;
constexpr Integer kPlayerSpeed = 100;
constexpr Integer kPlayerPerception = 32;  // a sight radius of 8
// Texts that only an impossible state prints.
constexpr std::array<const char*, 6> kImpossibleTexts{
    "BUG DETECTED",
    "ПОПЫТКА ПОСТАВИТЬ МОНСТРА НА КЛЕТКУ С ДВУМЯ МОНСТРАМИ!",
    "ПОПЫТКА УБРАТЬ МОНСТРА ИЗ КЛЕТКИ, НА КОТОРОЙ ЕГО И ТАК НЕТ!",
    "ГЛЮК",
    "Херня",
    "мля, глюк",
};

// The arena's own choices come from the seed alone, never from the game's
// random source, so that a change in what the game draws keeps the fights.
class SeedRng {
 public:
  // Multiplying and offsetting the seed spreads neighbouring seeds far apart, so seeds 1 and 2 do
  // not start from nearly equal states.
  explicit SeedRng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  // The state moves on by a fixed odd step and only the returned copy is mixed, so the output
  // never feeds back into the sequence. The arithmetic relies on unsigned 64-bit wraparound.
  std::uint64_t Next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be above zero, so callers need a non-empty pool or floor list.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t s_;
};

// A running hash in which the order of the additions counts: the same values added in another
// order give another result.
class Digest {
 public:
  // Takes the value byte by byte, lowest first, so the digest does not depend on the machine's
  // byte order. Narrower fields are widened to 64 bits by the call and also take eight steps.
  void Add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= static_cast<std::uint8_t>(v >> (8 * i));
      h_ *= 0x100000001B3ull;
    }
  }
  void Add(const std::string& s) {
    for (unsigned char c : s) {
      h_ ^= c;
      h_ *= 0x100000001B3ull;
    }
    // The length closes the string, so that "ab" followed by "c" does not hash like "a" followed
    // by "bc".
    Add(static_cast<std::int64_t>(s.size()));
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// The group kinds of a seed: over consecutive seeds the first two walk
// through all 108 kinds in order; a third group, every other seed, is
// scattered over them.
std::vector<Integer> SeedKinds(std::uint32_t seed) {
  std::vector<Integer> kinds;
  // Seed 1 gives base 0 and kinds 1 and 2, seed 2 gives 3 and 4, seed 54 gives 107 and 108, and
  // seed 55 starts again at 1. Seed 0 is treated as seed 1 here, which keeps the subtraction from
  // wrapping.
  const std::uint32_t base = (seed == 0 ? 0 : seed - 1) * 2;
  kinds.push_back(static_cast<Integer>(base % kMonsterKindCount + 1));
  kinds.push_back(static_cast<Integer>((base + 1) % kMonsterKindCount + 1));
  // Seed 1 gives 53 + 17 = 70, so kind 71; seed 3 gives 176, which leaves 68 and so kind 69.
  if (seed % 2 == 1) kinds.push_back(static_cast<Integer>((seed * 53u + 17u) % kMonsterKindCount + 1));
  return kinds;
}

// Turns a seed into the fight's plan. The map list must not be empty, because its size is the
// divisor; RunFight checks that first. The same seed with a changed list of maps may land on
// another map.
FightSetup SetupOf(std::uint32_t seed, const std::vector<ArenaMap>& maps) {
  FightSetup s;
  SeedRng r(seed);
  s.map = maps[static_cast<std::size_t>(seed % maps.size())].name;
  s.kinds = SeedKinds(seed);
  std::vector<Byte> pool(kArenaFactions.begin(), kArenaFactions.end());
  for (std::size_t i = 0; i < s.kinds.size(); ++i) {
    const int k = r.Below(static_cast<int>(pool.size()));
    s.factions.push_back(pool[static_cast<std::size_t>(k)]);
    // A faction drawn once leaves the pool, so two groups of a fight never share one.
    pool.erase(pool.begin() + k);
  }
  // Halving first gives both seeds of a pair the same mode: 0 and 1 give mode 0, 2 and 3 give mode
  // 1, 6 and 7 give mode 3, and 8 starts over. Since odd seeds have a third group, each mode is
  // met with two groups and with three.
  s.playerMode = static_cast<int>((seed / 2) % 4);
  return s;
}

std::string Trimmed(const std::string& s) { return text::Trim(s); }

// Unpacking writes every file safely, synced to the disk, which costs more
// than a whole fight; so each archive is unpacked once, through the game's
// own call, and every fight's game folder gets a copy of its files.
struct Unpacked {
  // The game is kept along with the names because its folder holds the files that CopyUnpacked
  // reads.
  test::TestGame game;
  std::vector<std::string> names;
  bool ok = false;
};

// The cache lives until the program ends and holds its entries by pointer, so a returned reference
// stays valid when other archives are added. A failed unpacking is cached too, with ok false, and
// is not tried again.
const Unpacked& UnpackedArchive(const std::filesystem::path& archive) {
  static std::map<std::string, std::unique_ptr<Unpacked>> cache;
  auto& u = cache[archive.string()];
  if (!u) {
    u = std::make_unique<Unpacked>();
    u->ok = UnpackDataArchive(u->game.g(), archive, &u->names) && u->game.fe.Boxes().empty();
  }
  return *u;
}

bool CopyUnpacked(const Unpacked& from, const std::filesystem::path& to) {
  if (!from.ok) return false;
  std::error_code ec;
  for (const std::string& name : from.names) {
    const std::filesystem::path target = to / name;
    // The error of this call is not looked at by itself: if the folder could not be made, the copy
    // below fails and sets ec.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::copy_file(from.game.dir.path() / name, target, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return true;
}

struct Point2 {
  int x = 0;
  int y = 0;
};

// One fight's game, its checks and its coverage.
class Fight {
 public:
  // The map and the sabotage callback are held by reference and must outlive the fight; the setup
  // is moved into the result, where the placing methods read it.
  Fight(const std::filesystem::path& archive, const ArenaMap& map, std::uint32_t seed, FightSetup setup,
        const Sabotage& sabotage)
      : archive_(archive), map_(map), seed_(seed), sabotage_(sabotage) {
    result_.seed = seed;
    result_.setup = std::move(setup);
  }

  // The order of the steps matters: BuildLevel collects the floor cells that both placing methods
  // draw from, and the groups measure their distance from the player. A failure to load or to
  // place returns early with loaded still false, which tells it apart from a fight that was played
  // and failed.
  FightResult Run() {
    if (!LoadContent()) return result_;
    BuildLevel();
    PlacePlayer();
    if (!PlaceGroups()) return result_;
    result_.loaded = true;
    // This first snapshot only sets the base for comparison, so the monsters just placed are not
    // counted as summons.
    Snapshot();
    UpdateFOV(g_, g_.player.X, g_.player.Y, g_.player.LOS());
    phase_ = "(после расстановки)";
    CheckState();
    // The callback captures this object, so it is set only once the starting state has been
    // checked and is taken away again before the result is put together.
    g_.combat.AfterMonsterAction = [this](const Monster& m) { AfterAction(m); };
    for (turn_ = 1; turn_ <= kMaxTurns && result_.failure.empty(); ++turn_) {
      PlayerData& p = g_.player;
      // HP with an argument adds to the current value, so the difference is passed: at 320 of 500
      // the call adds 180. Healing before each turn keeps the player from being worn down over
      // many turns.
      p.HP(static_cast<Integer>(p.HPMax() - p.HP()));
      action_ = 0;
      PassTime(g_, 1000);
      ++result_.coverage.turns;
      result_.turns = turn_;
      // A failure inside PassTime has already put the game into its game-over state; without this
      // exit the test below would report it as the player's death.
      if (!result_.failure.empty()) break;
      phase_ = "(в конце хода)";
      ReadLog();
      CheckState();
      Snapshot();
      if (g_.core.InputState == kInputGameOver) {
        result_.ending = "игрок погиб";
        break;
      }
      // Only monsters are counted, so the fight also ends when one side is left facing the player,
      // or when no monster is left at all.
      if (LiveFactions() <= 1) {
        result_.ending = "одна сторона истреблена";
        break;
      }
    }
    g_.combat.AfterMonsterAction = nullptr;
    if (result_.ending.empty()) result_.ending = result_.failure.empty() ? "200 ходов" : "проверка не прошла";
    ReadLog();
    result_.log = log_;
    // Taken after the last ReadLog, because the digest includes the collected log.
    result_.digest = StateDigest();
    return result_;
  }

 private:
  // Where the check stands: the turn and the action with its actor, or the phase.
  std::string Context() {
    std::string s = Where();
    if (actor_ != nullptr) return s + ", действие " + std::to_string(action_) + " (" + Describe(*actor_) + ")";
    return s + " " + phase_;
  }

  // Keeps the first failure and ignores later ones, which may only follow from it. The position is
  // read from actor_ and phase_ at the moment of the call, so they must be set before a check
  // runs.
  bool Fail(const std::string& what) {
    if (result_.failure.empty()) {
      result_.failure = Context() + ": " + what;
      // Stops every further action: the turn loops end once the game is over.
      g_.core.InputState = kInputGameOver;
    }
    return false;
  }

  bool LoadContent() {
    // The chain stops at the first step that fails, and the copy comes first because the readers
    // after it need the files in this game's folder.
    const bool ok = CopyUnpacked(UnpackedArchive(archive_), g_.folder.Root()) && ReadMaterials(g_) && OpenAffixes(g_) && LoadItemKinds(g_) &&
                    ReadRelations(g_);
    if (ok) DrawAppearances(g_);
    // A message box counts as a failure even when the loaders returned true, and the text of the
    // first box goes into the report.
    if (!ok || !LoadMonsterTables(g_) || !tg_.fe.Boxes().empty()) {
      result_.failure = "содержимое игры не загрузилось из " + archive_.string() +
                        (tg_.fe.Boxes().empty() ? std::string() : ": " + tg_.fe.Boxes().front().text);
      return false;
    }
    return true;
  }

  void BuildLevel() {
    const auto& rows = map_.rows;
    // The grid is given its highest indices, not its sizes: a map 30 characters wide makes w 29,
    // and the loops below therefore include w and h.
    const auto h = static_cast<Byte>(rows.size() - 1);
    const auto w = static_cast<Byte>(rows[0].size() - 1);
    WorldState& wd = g_.world;
    wd.ResetGrid(w, h, kTerrainStoneFloor);
    wd.CurBranch = 2;
    wd.CurDepth = 1;
    // Ranges from 1 to 6 with the seed: seed 5 gives 6, seed 6 gives 1.
    wd.MonsterLevel = static_cast<Byte>(1 + seed_ % 6);
    wd.FarLevelChance = 0;
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) {
        MapCell& c = wd.Cell(x, y);
        const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        switch (ch) {
          case '#': c.Terrain = kTerrainStoneWall; break;
          case '+': c.Feature = kFeatureClosedDoor; break;
          case 'L':
            c.Feature = kFeatureClosedDoor;
            c.Param1 = 1;
            break;
          case '/': c.Feature = kFeatureOpenDoor; break;
          case 'T': c.Feature = 3; break;
          case '~': c.Terrain = kTerrainWater; break;
          case '=': c.Terrain = kDeepWater; break;
          case '@': watch_ = {x, y}; break;
          case '&': walled_ = {x, y}; break;
          default: break;
        }
        // Only '.' cells are collected. '@' and '&' keep the stone floor from ResetGrid but stay
        // out of the list, so a random draw never puts the player or a leader's starting point on
        // them.
        if (ch == '.') floor_.push_back({x, y});
      }
    // Runs after the whole map is filled in, so that the grids are built from the final terrain
    // and features.
    RebuildMoveGrids(wd);
  }

  void PlacePlayer() {
    PlayerData& p = g_.player;
    p.Speed(kPlayerSpeed);
    // Like HP and HPMax, this setter takes a change and not a new value, so subtracting the
    // current value brings the attribute to exactly the wanted number whatever the player started
    // with.
    p.Atr(kAtrPE, 2, static_cast<Integer>(kPlayerPerception - p.Atr(kAtrPE, 2)));
    p.HPMax(static_cast<Integer>(kPlayerHP - p.HPMax()));
    p.HP(static_cast<Integer>(p.HPMax() - p.HP()));
    // A different mask from the one in PlaceGroups gives each step its own sequence, so an extra
    // draw in one does not shift the choices of the other.
    SeedRng r(seed_ ^ 0xA5A5u);
    // Mode 3 keeps this '&' cell, modes 0 and 1 take a random floor cell, and mode 2 takes '@'.
    Point2 at = walled_;
    switch (result_.setup.playerMode) {
      case 0:
      case 1: at = floor_[static_cast<std::size_t>(r.Below(static_cast<int>(floor_.size())))]; break;
      case 2: at = watch_; break;
      default: break;
    }
    p.Place(static_cast<Integer>(at.x), static_cast<Integer>(at.y));
  }

  bool PlaceGroups() {
    auto& rel = g_.content.RelationTable;
    const FightSetup& s = result_.setup;
    const Byte toPlayer = s.playerMode == 1 ? 3 : 1;
    // Relations are written in both directions, so the two sides agree on each other. With
    // factions 6 and 9 in mode 1, 6 to 9 and 9 to 6 become 1, each to itself becomes 4, and each
    // to the player and back becomes 3. This is done before the first monster is made.
    for (Byte a : s.factions) {
      for (Byte b : s.factions) rel[a][b] = a == b ? 4 : 1;
      rel[a][1] = toPlayer;
      rel[1][a] = toPlayer;
    }
    SeedRng r(seed_ ^ 0x5EEDu);
    std::vector<Point2> leaders;
    for (std::size_t i = 0; i < s.kinds.size(); ++i) {
      // Leaders far from each other and from the player, where the floor allows.
      Point2 at = floor_.front();
      // Starting below zero lets even a cell with gap 0 be accepted. If all forty draws hit
      // occupied cells, the first floor cell remains the choice.
      int bestGap = -1;
      for (int attempt = 0; attempt < 40; ++attempt) {
        const Point2 c = floor_[static_cast<std::size_t>(r.Below(static_cast<int>(floor_.size())))];
        if (g_.world.Cell(c.x, c.y).Occupant != 0) continue;
        // The gap is the larger of the two axis distances, taken to the nearest of the player and
        // the earlier leaders. With the player at (2, 3) and a leader at (12, 5), the cell (9, 4)
        // is 7 from one and 3 from the other, so its gap is 3.
        int gap = std::max(std::abs(c.x - g_.player.X), std::abs(c.y - g_.player.Y));
        for (const Point2& l : leaders) gap = std::min(gap, std::max(std::abs(c.x - l.x), std::abs(c.y - l.y)));
        if (gap > bestGap) {
          bestGap = gap;
          at = c;
        }
        if (gap >= 8) break;
      }
      const Integer kind = s.kinds[i];
      // Kinds only a script makes come alone, as the scripts bring them.
      const Byte count = g_.content.MonsterKinds[kind].Level >= 200 ? 1 : 0;
      // Comparing the live slots before and after the call finds everything the group brought,
      // since the call itself returns only the leader.
      const std::vector<bool> before = LiveSlots();
      const Integer leader = GenMonsterGroup(g_, static_cast<Byte>(at.x), static_cast<Byte>(at.y), kind, s.factions[i], count);
      if (leader == 0) {
        // Written straight into the result and not through Fail, because no turn has begun that
        // the message could name.
        result_.failure = "группа вида " + std::to_string(kind) + " не встала на (" + std::to_string(at.x) + ", " +
                          std::to_string(at.y) + ")";
        return false;
      }
      leaders.push_back(at);
      // Leaders and loose mounts roam; the followers keep to their leader.
      const std::vector<bool> after = LiveSlots();
      for (int slot = 1; slot <= kMonsterSlots; ++slot) {
        Monster& m = Slot(slot);
        if (after[static_cast<std::size_t>(slot)] && !before[static_cast<std::size_t>(slot)] && m.AI != 4)
          m.SetAI(1, AIOValue{Integer{-1}});
      }
    }
    return true;
  }

  // Slots are numbered from 1, and the arrays kept per slot have one element more so that the
  // number can be the index.
  Monster& Slot(int s) { return g_.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  std::vector<bool> LiveSlots() {
    std::vector<bool> live(kMonsterSlots + 1, false);
    for (int s = 1; s <= kMonsterSlots; ++s) live[static_cast<std::size_t>(s)] = Slot(s).Tip > 0;
    return live;
  }

  // Counts distinct factions among the live slots; carried mounts have slots of their own and
  // count too.
  int LiveFactions() {
    std::set<Byte> f;
    for (int s = 1; s <= kMonsterSlots; ++s)
      if (Slot(s).Tip > 0) f.insert(Slot(s).Fraction);
    return static_cast<int>(f.size());
  }

  std::string Where() {
    return "сид " + std::to_string(seed_) + ", карта " + map_.name + ", ход " + std::to_string(turn_);
  }
  std::string Describe(const Monster& m) {
    // A monster killed by its own action has no kind any more, so the one remembered by the last
    // snapshot is used.
    const Integer tip = m.Tip > 0 ? m.Tip : lastTip_[static_cast<std::size_t>(m.Ind)];
    std::string s = "слот " + std::to_string(m.Ind) + ", вид " + std::to_string(tip);
    if (tip >= 1 && tip <= kMonsterKindCount) s += " «" + Trimmed(g_.content.MonsterKinds[tip].Names[0]) + "»";
    s += m.Tip > 0 ? ", AIState " + std::to_string(m.AIState) + " на (" + std::to_string(m.X) + ", " +
                         std::to_string(m.Y) + ")"
                   : ", погиб в этом действии";
    return s;
  }

  void AfterAction(const Monster& m) {
    if (!result_.failure.empty()) return;
    ++action_;
    Coverage& cv = result_.coverage;
    ++cv.actions;
    // Runs before the checks of the same action, so damage it does to the state is found at once
    // and reported under this actor.
    if (sabotage_) sabotage_(g_, m, turn_);
    const std::size_t i = static_cast<std::size_t>(m.Ind);
    const Integer kind = m.Tip > 0 ? m.Tip : lastTip_[i];
    if (kind > 0) cv.kindsActed.insert(kind);
    if (m.Tip > 0) {
      if (m.AIState == 4) cv.kindsAttacked.insert(kind);
      // Has to come before Snapshot below, which overwrites the cooldowns it compares against.
      NoteAttackCode(m);
    }
    // While this is set, failures name the acting monster; it is cleared right after the checks,
    // so that later failures name the phase instead.
    actor_ = &m;
    ReadLog();
    CheckState();
    actor_ = nullptr;
    Snapshot();
  }

  // The attack record k the monster holds: a unique's own attack takes the
  // place of the kind's record it replaces.
  const MonsterAttack& Record(const Monster& m, int k) {
    // Reads the kind's table through Tip, so the monster must be alive; AfterAction makes sure of
    // that before NoteAttackCode gets here.
    if (m.UnikTip >= 1 && m.UnikTip <= kUniqueCount) {
      const UniqueKind& u = g_.content.Uniques[m.UnikTip];
      if (u.ReplaceAttack == k && u.SpecialAttack.Tipe > 0) return u.SpecialAttack;
    }
    return KindAttack(g_.content.MonsterKinds[m.Tip], k);
  }

  void NoteAttackCode(const Monster& m) {
    const std::size_t i = static_cast<std::size_t>(m.Ind);
    bool exact = false;
    for (int k = 1; k <= 8; ++k) {
      const MonsterAttack& a = Record(m, k);
      // A zero weight ends the list of records, so later ones are not looked at.
      if (a.Weight == 0) break;
      const Integer now = m.AttackCooldown(k);
      // A cooldown is set only by choosing its record; between two actions of
      // one turn nothing lowers it.
      if (a.Cooldown > 0 && now == a.Cooldown && (!cooldownKnown_[i] || cooldowns_[i][static_cast<std::size_t>(k)] != now)) {
        // The key joins type and subtype in one number: type 2 with subtype 7 is counted under
        // 207.
        ++result_.coverage.attackCodes[a.Tipe * 100 + a.SubTipe];
        exact = true;
      }
    }
    // A record without a cooldown leaves no trace to compare, so an attacking monster that matched
    // none is counted by the weapon slot in hand.
    if (!exact && m.AIState == 4) {
      const WeaponSlot& w = m.Weapon.Slot(m.Weapon.CW);
      if (w.Tipe >= 1 && w.Tipe <= 3) ++result_.coverage.attackCodes[w.Tipe * 100 + w.SubTipe];
    }
  }

  // Compares the state with the one seen last time, adds the differences to the coverage and
  // stores the new state. It runs after each action and at the end of the turn; changes that
  // cancel out between two calls, such as a door opened and shut again, are not seen.
  void Snapshot() {
    Coverage& cv = result_.coverage;
    for (int s = 1; s <= kMonsterSlots; ++s) {
      const Monster& m = Slot(s);
      const std::size_t i = static_cast<std::size_t>(s);
      const bool live = m.Tip > 0;
      if (snapped_) {
        if (live && !wasLive_[i]) ++cv.summons;
        if (!live && wasLive_[i]) ++cv.deaths;
        // A rider holds its mount's slot as a positive number and the mount holds the rider's as a
        // negative one, so a pair counts once, on the rider's side.
        if (live && m.Ride > 0 && lastRide_[i] <= 0) ++cv.mountings;
      }
      if (live && (!wasLive_[i] || lastTip_[i] != m.Tip)) cooldownKnown_[i] = false;
      wasLive_[i] = live;
      lastRide_[i] = m.Ride;
      // A dead monster's slot keeps its last kind and cooldowns, which lets Describe and
      // AfterAction still name the kind of one that died acting.
      if (live) {
        lastTip_[i] = m.Tip;
        for (int k = 1; k <= 8; ++k) cooldowns_[i][static_cast<std::size_t>(k)] = m.AttackCooldown(k);
        cooldownKnown_[i] = true;
      }
    }
    const auto& cells = g_.world.MapCells;
    if (snapped_) {
      for (std::size_t c = 0; c < cells.size(); ++c) {
        if (features_[c] == kFeatureClosedDoor && cells[c].Feature == kFeatureOpenDoor) ++cv.doorsOpened;
        if (features_[c] == kFeatureOpenDoor && cells[c].Feature == kFeatureClosedDoor) ++cv.doorsClosed;
      }
    }
    features_.resize(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) features_[c] = cells[c].Feature;
    snapped_ = true;
  }

  // The new part of Messages.log, checked for the texts of impossible states.
  void ReadLog() {
    // A missing log is no failure: nothing may have been written yet.
    std::ifstream in(g_.folder.Root() / "Messages.log", std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(logBytes_));
    std::ostringstream tail;
    tail << in.rdbuf();
    const std::string raw = tail.str();
    if (raw.empty()) return;
    // The offset is counted in the file's own bytes, before conversion. "ГЛЮК" with its line end
    // is 6 bytes in the file but 10 in UTF-8, so counting the converted text would skip part of
    // the log.
    logBytes_ += raw.size();
    const std::string text = text::FromCp1251(raw);
    log_ += text;
    for (const char* bad : kImpossibleTexts) {
      const std::size_t pos = text.find(bad);
      if (pos == std::string::npos) continue;
      const std::size_t start = text.rfind('\n', pos);
      const std::size_t end = text.find('\n', pos);
      // On the first line start is npos, and end - start - 1 wraps around to end, which is the
      // right length from position 0. Without a closing line break the rest of the text is taken.
      const std::string line =
          Trimmed(text.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? end : end - start - 1));
      Fail("в журнале «" + line + "»");
      return;
    }
  }

  // Checks the range first, so it can be asked about any number decoded from a cell.
  bool Live(int s) const { return s >= 1 && s <= kMonsterSlots && g_.combat.MonsterSlots[static_cast<std::size_t>(s)].Tip > 0; }

  // Every rule of a sound state; the first that breaks is the failure.
  void CheckState() {
    // Works in two passes: the cells are decoded and count in seen how often each slot is named,
    // then the slots are checked against those counts. An occupant code is 0 for none,
    // kOccupantPlayer for the player alone, -(slot + 10) for the player with a monster, the slot
    // itself for one monster, and above 160 a pair.
    if (!result_.failure.empty()) return;
    const WorldState& w = g_.world;
    const PlayerData& p = g_.player;
    std::array<int, kMonsterSlots + 1> seen{};
    auto cellAt = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        const Integer c = w.Cell(x, y).Occupant;
        const bool player = x == p.X && y == p.Y;
        const auto bad = [&] { return "клетка " + cellAt(x, y) + " с кодом " + std::to_string(c); };
        // The player's own cell must show him, either alone or with a monster; -17, for instance,
        // is the player with slot 7.
        if (player && c != kOccupantPlayer && !(c <= -11 && c >= -(kMonsterSlots + 10))) {
          Fail(bad() + ", а на ней стоит игрок");
          return;
        }
        if (c == 0) continue;
        if (c < 0) {
          if (!player) {
            Fail(bad() + " (игрок), а игрок на " + cellAt(p.X, p.Y));
            return;
          }
          if (c == kOccupantPlayer) continue;
          const int m = -c - 10;
          if (!Live(m)) {
            Fail(bad() + ": слот " + std::to_string(m) + " свободен");
            return;
          }
          ++seen[static_cast<std::size_t>(m)];
          continue;
        }
        if (c <= kMonsterSlots) {
          if (!Live(c)) {
            Fail(bad() + ": слот свободен");
            return;
          }
          ++seen[static_cast<std::size_t>(c)];
          continue;
        }
        // A pair is m1 + 160 * m2, so 485 means slots 5 and 3. Both must be alive and different,
        // or one monster would be counted twice.
        const int m1 = c % 160;
        const int m2 = c / 160;
        if (c <= 160 || !Live(m1) || !Live(m2) || m1 == m2) {
          Fail(bad() + ": не один и не два разных живых монстра");
          return;
        }
        ++seen[static_cast<std::size_t>(m1)];
        ++seen[static_cast<std::size_t>(m2)];
      }

    int live = 0;
    for (int s = 1; s <= kMonsterSlots; ++s) {
      const Monster& m = g_.combat.MonsterSlots[static_cast<std::size_t>(s)];
      const auto who = [&] { return "слот " + std::to_string(s); };
      if (m.Tip < 0) {
        Fail(who() + " с Tip " + std::to_string(m.Tip));
        return;
      }
      if (m.Tip == 0) {
        // A freed slot must have its position cleared as well as its kind.
        if (m.X != 0 || m.Y != 0) {
          Fail(who() + " свободен, но стоит на " + cellAt(m.X, m.Y));
          return;
        }
        continue;
      }
      ++live;
      const int n = seen[static_cast<std::size_t>(s)];
      // With slot 4 riding slot 9, slot 4 has Ride 9 and slot 9 has Ride -4. The link must hold
      // from both ends, and the mount shares the rider's position without being named in any cell,
      // so its count must be 0.
      if (m.Ride < 0) {
        const int rider = -m.Ride;
        if (!Live(rider) || g_.combat.MonsterSlots[static_cast<std::size_t>(rider)].Ride != s) {
          Fail(who() + ": Ride " + std::to_string(m.Ride) + ", а всадник не сидит на нём");
          return;
        }
        const Monster& r = g_.combat.MonsterSlots[static_cast<std::size_t>(rider)];
        if (n != 0 || m.X != r.X || m.Y != r.Y) {
          Fail(who() + ": несомый конь в " + std::to_string(n) + " клетках на " + cellAt(m.X, m.Y) + ", всадник на " +
               cellAt(r.X, r.Y));
          return;
        }
        continue;
      }
      if (m.Ride > 0 && (!Live(m.Ride) || g_.combat.MonsterSlots[static_cast<std::size_t>(m.Ride)].Ride != -s)) {
        Fail(who() + ": Ride " + std::to_string(m.Ride) + ", а конь не несёт его");
        return;
      }
      // Has to precede the lookup below, which uses the position as a cell index.
      if (!w.OnMap(m.X, m.Y)) {
        Fail(who() + " вне карты на " + cellAt(m.X, m.Y));
        return;
      }
      const Integer own = w.Cell(m.X, m.Y).Occupant;
      // For slot 5 the cell may hold 5, a pair such as 485, or -15 with the player. Together with
      // a count of exactly 1 this rules out both a lost monster and a copy left behind in an old
      // cell.
      const bool here = own == s || (own > 160 && (own % 160 == s || own / 160 == s)) || own == -(s + 10);
      if (n != 1 || !here) {
        Fail(who() + " на " + cellAt(m.X, m.Y) + " (код " + std::to_string(own) + ") числится в " + std::to_string(n) +
             " клетках");
        return;
      }
    }
    // Carried mounts are included in the live count, although no cell names them.
    if (live != w.MonsterCount) {
      Fail("MonsterCount " + std::to_string(w.MonsterCount) + ", живых слотов " + std::to_string(live));
      return;
    }
    if (g_.core.Firing) {
      Fail("Firing вне прохода событий");
      return;
    }
    for (const EventQueue* q : {&g_.core.GlobalEvents, &g_.core.LevelEvents}) {
      if (q->UBound() >= kQueueLimit) {
        Fail("в очереди " + std::to_string(q->UBound()) + " событий");
        return;
      }
      for (int e = 1; e <= q->UBound(); ++e) {
        const TimedEvent& ev = (*q)[e];
        const std::string name = Trimmed(ev.Name);
        // These two events must not outlive the monster they belong to. Owners outside the slot
        // range are left alone.
        if ((name == "PutEffect" || name == "RemSpeed") && ev.Owner >= 1 && ev.Owner <= kMonsterSlots && !Live(ev.Owner)) {
          Fail("событие " + name + " свободного слота " + std::to_string(ev.Owner));
          return;
        }
      }
    }
  }

  // Hashes the map, the monsters, the player, the event queues and the log in a fixed order, so
  // two runs can be compared by one number. Adding, removing or reordering a field changes the
  // digest of every fight.
  std::uint64_t StateDigest() {
    Digest d;
    for (const MapCell& c : g_.world.MapCells) {
      d.Add(c.Terrain);
      d.Add(c.Feature);
      d.Add(c.Occupant);
      d.Add(c.Param1);
      d.Add(c.Pile);
    }
    for (int s = 1; s <= kMonsterSlots; ++s) {
      const Monster& m = Slot(s);
      for (std::int64_t v : {std::int64_t{m.Tip}, std::int64_t{m.UnikTip}, std::int64_t{m.X}, std::int64_t{m.Y},
                             std::int64_t{m.HP()}, std::int64_t{m.HPMax()}, std::int64_t{m.Energy}, std::int64_t{m.Fraction},
                             std::int64_t{m.Ride}, std::int64_t{m.AI}, std::int64_t{m.AIState}, std::int64_t{m.wX},
                             std::int64_t{m.wY}, std::int64_t{m.wI}, std::int64_t{m.wP}, std::int64_t{m.Weapon.CW}})
        d.Add(v);
      for (int e = Monster::kFirstEffect; e <= Monster::kLastEffect; ++e) d.Add(m.GetEffect(e));
      for (int k = 1; k <= 8; ++k) d.Add(m.AttackCooldown(k));
    }
    const PlayerData& p = g_.player;
    for (std::int64_t v : {std::int64_t{p.X}, std::int64_t{p.Y}, std::int64_t{p.HP()}, std::int64_t{g_.world.MonsterCount}})
      d.Add(v);
    for (const EventQueue* q : {&g_.core.GlobalEvents, &g_.core.LevelEvents})
      for (int e = 1; e <= q->UBound(); ++e) {
        const TimedEvent& ev = (*q)[e];
        d.Add(ev.Name);
        for (std::int64_t v : {std::int64_t{ev.Time}, std::int64_t{ev.Owner}, std::int64_t{ev.Arg1}, std::int64_t{ev.Arg2},
                               std::int64_t{ev.Arg3}})
          d.Add(v);
      }
    // The number of draws tells apart runs that end in the same state but used the random source
    // differently.
    d.Add(static_cast<std::int64_t>(g_.rng.Draws()));
    d.Add(log_);
    return d.Value();
  }

  std::filesystem::path archive_;
  const ArenaMap& map_;
  std::uint32_t seed_;
  const Sabotage& sabotage_;
  // Must stay declared above g_, which is bound to it during construction.
  test::TestGame tg_;
  Game& g_ = tg_.g();
  FightResult result_;
  std::vector<Point2> floor_;
  Point2 watch_;
  Point2 walled_;
  int turn_ = 0;
  const Monster* actor_ = nullptr;
  std::string phase_;
  long action_ = 0;
  std::size_t logBytes_ = 0;
  std::string log_;
  bool snapped_ = false;
  std::array<bool, kMonsterSlots + 1> wasLive_{};
  std::array<Integer, kMonsterSlots + 1> lastTip_{};
  std::array<Integer, kMonsterSlots + 1> lastRide_{};
  std::array<bool, kMonsterSlots + 1> cooldownKnown_{};
  // Indexed from 1 to 8 like the attack records, so element 0 is unused.
  std::array<std::array<Integer, 9>, kMonsterSlots + 1> cooldowns_{};
  std::vector<Integer> features_;
};

}  // namespace

// Sets are united and counters added, so fights can be merged in any order with the same total.
void Coverage::Merge(const Coverage& o) {
  kindsActed.insert(o.kindsActed.begin(), o.kindsActed.end());
  kindsAttacked.insert(o.kindsAttacked.begin(), o.kindsAttacked.end());
  for (const auto& [code, n] : o.attackCodes) attackCodes[code] += n;
  mountings += o.mountings;
  summons += o.summons;
  doorsOpened += o.doorsOpened;
  doorsClosed += o.doorsClosed;
  actions += o.actions;
  turns += o.turns;
  deaths += o.deaths;
}

// Returns only the maps that pass the checks. The others are left out, with one problem each in
// the list if the caller gave one; when several rules are broken, the last one found is reported.
// A folder that cannot be read gives an empty result.
std::vector<ArenaMap> LoadArenaMaps(const std::filesystem::path& folder, std::vector<std::string>* problems) {
  std::vector<ArenaMap> maps;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
  // Directory order is not specified, and a seed picks its map by position, so without sorting the
  // same seed could fight on different maps.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    ArenaMap m;
    m.name = f.stem().string();
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) m.rows.push_back(line);
    }
    std::string problem;
    int watch = 0, walled = 0, floor = 0;
    for (const std::string& r : m.rows)
      for (char c : r) {
        watch += c == '@';
        walled += c == '&';
        floor += c == '.';
        if (std::string("#.+L/T~=@&").find(c) == std::string::npos) problem = std::string("знак '") + c + "' вне легенды";
      }
    if (m.rows.empty() || m.rows.size() > kMaxHeight) problem = "строк " + std::to_string(m.rows.size()) + " (нужно 1..20)";
    // BuildLevel takes the width from the first row and reads that many characters from all of
    // them, so a shorter row would be read past its end.
    for (const std::string& r : m.rows)
      if (r.size() != m.rows[0].size() || r.size() > kMaxWidth) problem = "строки разной длины или длиннее 30";
    if (watch != 1 || walled != 1) problem = "нужно по одной клетке '@' и '&'";
    if (floor < 20) problem = "слишком мало пола";
    if (problem.empty())
      maps.push_back(std::move(m));
    else if (problems)
      problems->push_back(f.filename().string() + ": " + problem);
  }
  return maps;
}

FightResult RunFight(const std::filesystem::path& archive, const std::vector<ArenaMap>& maps, std::uint32_t seed,
                     const Sabotage& sabotage) {
  FightResult none;
  none.seed = seed;
  if (maps.empty()) {
    none.failure = "нет карт арены";
    return none;
  }
  FightSetup setup = SetupOf(seed, maps);
  // SetupOf took the name from this same list, so the search always finds a map.
  const auto map = std::find_if(maps.begin(), maps.end(), [&](const ArenaMap& m) { return m.name == setup.map; });
  Fight f(archive, *map, seed, std::move(setup), sabotage);
  return f.Run();
}

// Tells without playing which kinds a range of seeds brings in: 54 seeds from 1 on already cover
// all 108 through the first two groups.
std::set<Integer> KindsOfSeeds(std::uint32_t from, std::uint32_t count) {
  std::set<Integer> kinds;
  for (std::uint32_t s = from; s < from + count; ++s)
    for (Integer k : SeedKinds(s)) kinds.insert(k);
  return kinds;
}

std::string CoverageTable(const Coverage& c) {
  std::ostringstream o;
  auto list = [&](const std::set<Integer>& s) {
    std::string out;
    for (Integer k : s) out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
  };
  // Kinds that never acted are found by going through the full range, so the table names what the
  // fights have not reached.
  std::set<Integer> silent;
  for (Integer k = 1; k <= kMonsterKindCount; ++k)
    if (!c.kindsActed.count(k)) silent.insert(k);
  o << "Ходов                 " << c.turns << "\n";
  o << "Действий монстров     " << c.actions << "\n";
  o << "Видов, что сражались  " << c.kindsActed.size() << " из " << kMonsterKindCount << "\n";
  if (!silent.empty()) o << "  не сражались:       " << list(silent) << "\n";
  o << "Видов, что атаковали  " << c.kindsAttacked.size() << "\n";
  o << "Коды атак             ";
  if (c.attackCodes.empty()) o << "нет";
  bool first = true;
  for (const auto& [code, n] : c.attackCodes) {
    o << (first ? "" : ", ") << code << " x" << n;
    first = false;
  }
  o << "\n";
  o << "Погибло               " << c.deaths << "\n";
  o << "Оседланий             " << c.mountings << "\n";
  o << "Призывов              " << c.summons << "\n";
  o << "Дверей открыто        " << c.doorsOpened << "\n";
  o << "Дверей закрыто        " << c.doorsClosed << "\n";
  return o.str();
}

}  // namespace mv::arena
