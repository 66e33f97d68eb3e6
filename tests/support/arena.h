#pragma once
// The monster arena: seeded fights of monster groups from the real content on
// small hand-drawn maps, with the whole state checked after every monster
// action and every turn.  Run by tests/combat/arena_test.cpp and by the
// monster_arena program.
//
// Map files (tests/fixtures/arena/*.txt): rows of one width, at most 30 x 20,
// in the legend of support/ascii_map.h, and besides: '=' deep water (open to
// sight, closed to every step), '@' the player's watching cell behind water
// and '&' the player's walled-in cell.  The fight's floor is every cell
// outside those two.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/types.h"

namespace mv {
struct Game;
class Monster;
}  // namespace mv

namespace mv::arena {

struct ArenaMap {
  std::string name;  // the file's stem
  std::vector<std::string> rows;
};

// The maps of a folder, by name; a file that breaks the format is left out
// and named in `problems`.
std::vector<ArenaMap> LoadArenaMaps(const std::filesystem::path& folder, std::vector<std::string>* problems = nullptr);

// What the fights exercised.
struct Coverage {
  std::set<Integer> kindsActed;     // kinds of the monsters that made an action
  std::set<Integer> kindsAttacked;  // kinds that acted while attacking (AIState 4)
  // Attack codes seen: exactly from a record's cooldown being set, else the
  // code of the weapon slot an attack left current.
  std::map<Integer, long> attackCodes;
  long mountings = 0;  // a rider mounted during the fight
  long summons = 0;    // a monster appeared during an action
  long doorsOpened = 0;
  long doorsClosed = 0;
  long actions = 0;
  long turns = 0;
  long deaths = 0;
  void Merge(const Coverage& o);
};

struct FightSetup {
  std::string map;
  std::vector<Integer> kinds;     // the group kinds, one per faction
  std::vector<Byte> factions;
  int playerMode = 0;             // 0 in the fight, hostile; 1 in the fight, neutral; 2 watching; 3 walled in
};

struct FightResult {
  std::uint32_t seed = 0;
  FightSetup setup;
  bool loaded = false;       // the content loaded and the groups stood
  std::string failure;       // the first failed check with its turn and action; empty when all held
  int turns = 0;
  std::string ending;        // why the fight stopped
  std::string log;           // Messages.log, as UTF-8
  std::uint64_t digest = 0;  // of the state at the end
  Coverage coverage;
  bool ok() const { return loaded && failure.empty(); }
};

inline constexpr int kMaxTurns = 200;

// One fight of `seed` on one of `maps` (chosen by the seed), in a fresh game
// whose content comes from the data archive.
// Sabotage, for the harness's own tests: called after each monster action
// before the checks, with the turn, to break the state on purpose.
using Sabotage = std::function<void(Game&, const Monster& actor, int turn)>;
FightResult RunFight(const std::filesystem::path& archive, const std::vector<ArenaMap>& maps, std::uint32_t seed,
                     const Sabotage& sabotage = nullptr);

// The kinds the fights of seeds from..from + count - 1 put in their groups.
std::set<Integer> KindsOfSeeds(std::uint32_t from, std::uint32_t count);

// The coverage as a table, in Russian like the game.
std::string CoverageTable(const Coverage& c);

}  // namespace mv::arena
