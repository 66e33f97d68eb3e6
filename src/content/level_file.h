#pragma once
// The level file: one visited level of this run, written when the player
// leaves it and read when he comes back, and packed into the save file.
// Files are "Save/" + level name + ".lev", the level name "Lev" + branch +
// "_" + depth.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/monster.h"
#include "core/core_state.h"
#include "platform/types.h"
#include "world/map.h"

namespace mv {

struct Game;

inline constexpr Integer kLevelEndMarker = -13;

// "Lev" + branch + "_" + depth.
std::string LevelName(int branch, int depth);
// The level file of a level name, inside the game folder.
std::string LevelFilePath(std::string_view levelName);

// The branch and depth a level file's name carries: "Lev" + n + "_" + n +
// ".lev" in any case, the numbers in plain decimal; nullopt for any other name.
struct LevelKey {
  int branch = 0;
  int depth = 0;
  friend bool operator==(const LevelKey&, const LevelKey&) = default;
};
std::optional<LevelKey> LevelKeyOfFile(std::string_view fileName);
// The world map's branch and depth.
inline constexpr LevelKey kWorldMapLevel{1, 99};

class BinReader;
class BinWriter;

// A timed event in its 24-byte image: name 12 bytes, time, owner, arguments.
void WriteTimedEvent(BinWriter& w, const TimedEvent& e);
TimedEvent ReadTimedEvent(BinReader& r);

// The current level as its level file holds it.  On the world map every
// monster is written, those travelling with the player at (0, 0) too;
// elsewhere those off the map are left out unless they carry a rider.
std::string EncodeLevel(const Game& g);

// A level file read and checked whole, not yet made the current level.
struct CheckedLevel {
  Byte MapMaxX = 0;
  Byte MapMaxY = 0;
  std::vector<MapCell> Cells;  // in the file's order: x fastest
  std::vector<Integer> WallStyles;
  std::vector<Integer> FloorStyles;
  std::vector<Zone> Zones;
  std::vector<TimedEvent> LevelEvents;
  Long LevelValue1 = 0;
  Long LevelValue2 = 0;
  Byte ItemLevelMin = 0;
  Byte ItemLevelMax = 0;
  Integer DefaultMaterialCode = 0;
  Byte MonsterLevel = 0;
  Single MonGenChance = 0.0f;
  Long LevelFlags = 0;
  Single FarLevelChance = 0.0f;
  Single UniqueChance = 0.0f;
  Byte MonsterCount = 0;
  std::size_t PilesAt = 0;  // where the floor piles' record starts
  std::vector<Monster> Monsters;  // ascending slots, each with its Ind
};

// Reads and checks the level file of `level`.  nullopt when it is refused,
// with a short Russian reason ("зона 3 выходит за карту") in `why`.  Nothing
// of the game changes but scratch state.
std::optional<CheckedLevel> CheckLevel(Game& g, std::string_view bytes, const LevelKey& level, std::string& why);

// Writes the current level to its file, atomically.  False when the file
// could not be written: the player has been told, the old file is as it was.
bool SaveLevel(Game& g, std::string_view levelName);
// Makes a level file the current level.  A missing or damaged file gets a
// message box, and the current level stays as it was: false.
bool LoadLevel(Game& g, std::string_view levelName);

// The box of a save that failed to write `file`; the game goes on.
void ReportSaveFailure(Game& g, std::string_view file);

}  // namespace mv
