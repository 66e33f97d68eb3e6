#pragma once
// The room pieces of LevelGen.dat: hand-drawn rooms the room placer stamps
// into dungeon levels.  The file is read once, at game start, into a checked
// table; the placer then draws from the table, never from the file.
//
// The file: line 1 the number of pieces N; lines 2 .. N + 1 one header line a
// piece ("Name, Width, Height, DoorMin, DoorMax"); further down, for each
// piece, a section "[Name]" holding the wall and floor terrain (-1: the
// style's), four legend entries (character, terrain, feature) and Height
// picture lines.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

// Limits a piece must keep: the narrowest maps leave room for 20 cells, and a
// zone holds at most six doors.
inline constexpr int kPrefabMinSide = 3;
inline constexpr int kPrefabMaxSide = 20;
inline constexpr int kPrefabMaxDoors = 6;
inline constexpr int kPrefabMaxCount = 500;

struct PrefabLegend {
  char32_t Char = 0;  // the entry's first character; 0 matches nothing
  Integer Terrain = 0;
  Integer Feature = 0;
};

struct Prefab {
  std::string Name;
  Integer Width = 0;
  Integer Height = 0;
  Integer DoorMin = 0;
  Integer DoorMax = 0;
  Integer WallTerrain = -1;   // -1: the wall of the drawn style
  Integer FloorTerrain = -1;  // -1: the floor of the drawn style
  std::array<PrefabLegend, 4> Legend{};
  // Height rows of characters; a row may be shorter than Width (the missing
  // cells are left as they are) and its characters past Width are never read.
  std::vector<std::u32string> Picture;
  int DoorCandidates = 0;  // the "+" cells within Width
};

// Why a LevelGen.dat was refused: the line (from 1; 0 the file as a whole) and
// the reason in Russian, as it completes "Файл комнат LevelGen.dat повреждён: ".
struct LevelGenFault {
  std::size_t line = 0;
  std::string reason;
};

// Reads a whole LevelGen.dat given as UTF-8 text (CR LF or LF line ends) into
// its table, checking every piece against the limits above: 1 <= DoorMin <=
// DoorMax <= min(6, the "+" cells), sides 3..20, terrain and feature codes the
// game knows, a section and a complete picture for every header.
std::variant<std::vector<Prefab>, LevelGenFault> ParseLevelGen(std::string_view text);

// Reads LevelGen.dat from the game folder into g.world.Prefabs.  A missing or
// damaged file is refused with a message box ("Файл комнат LevelGen.dat
// повреждён: R."), leaving the table as it was: false.
bool LoadLevelGen(Game& g);

}  // namespace mv
