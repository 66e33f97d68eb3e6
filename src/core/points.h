#pragma once
// Point lists and their filters, and the cell tests with the random cell
// finders built on them.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

// A map cell.
struct Point {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A growable list of points: element 0 is a placeholder, the entries are
// 1..UBound(), UBound() 0 means empty.
struct PointArray {
  std::vector<Point> items = std::vector<Point>(1);
  int UBound() const { return static_cast<int>(items.size()) - 1; }
  void Reset() { items.assign(1, Point{}); }
  void Append(Point p) { items.push_back(p); }
  Point& operator[](int i) { return items[static_cast<std::size_t>(i)]; }
  const Point& operator[](int i) const { return items[static_cast<std::size_t>(i)]; }
};

// Creature ids and plain Integer lists with the same 1..UBound() convention.
struct IdList {
  std::vector<Integer> items = std::vector<Integer>(1);
  int UBound() const { return static_cast<int>(items.size()) - 1; }
  void Reset() { items.assign(1, Integer{0}); }
  void Append(Integer v) { items.push_back(v); }
  Integer& operator[](int i) { return items[static_cast<std::size_t>(i)]; }
  const Integer& operator[](int i) const { return items[static_cast<std::size_t>(i)]; }
};

// The shared scratch lists the shape makers, the filters and their callers
// pass between each other.  The filters here keep their loop counters to
// themselves; PointIndex is the shape makers'.
struct PointsState {
  PointArray PointList;
  PointArray FilteredPoints;
  PointArray FilteredPoints2;
  Integer PointIndex = 0;
  IdList FriendIds;
  IdList FoeIds;
  IdList NoWeights;
};

// CellTest bits: a cell fits a mask when it passes every bit set in it.
namespace CellTest {
inline constexpr Integer NotWall = 1;            // terrain solidity is not 3
inline constexpr Integer NotLightTerrain = 2;    // terrain solidity is not 1
inline constexpr Integer NoSolidFeature = 4;     // feature solidity below 2
inline constexpr Integer NoFeature = 8;          // no feature at all
inline constexpr Integer NoOccupant = 16;        // nobody stands there
inline constexpr Integer NoPile = 32;            // no floor pile
inline constexpr Integer NoLightFeature = 64;    // feature solidity is not 1
inline constexpr Integer OpenWall = 128;         // a wall with an open orthogonal side
inline constexpr Integer OutsideZone = 256;      // in no zone
inline constexpr Integer InsideZone = 512;       // in a zone (any cell on open-air levels)
inline constexpr Integer OutOfView = 1024;       // not in the player's view
inline constexpr Integer NoSolidNeighbour = 2048;  // no orthogonal neighbour above solidity 1
inline constexpr Integer NotPair = 4096;         // does not hold two creatures
// A cell a projectile can pass.
inline constexpr Integer Projectile = NotWall | NotLightTerrain | NoSolidFeature | NoLightFeature;
}  // namespace CellTest

// LevelFlags bit: an open-air level, where every cell counts as inside a zone.
inline constexpr Long kLevelOpenAir = 1;

// True when (X, Y) lies on the map and passes every bit of Mask.
bool CellFits(Game& g, Integer X, Integer Y, Integer Mask);

// Filters.  Each recreates Out and reads In; passing the same list as both is
// allowed (the input is read from a copy).
void PointsOnMap(Game& g, PointArray& Out, const PointArray& In);
// Points on the map with any creature on them, the player included.
void OccupiedPoints(Game& g, PointArray& Out, const PointArray& In);
// Points other than (X, Y) in sight of (X, Y) within radius R.
void PointsInSight(Game& g, PointArray& Out, const PointArray& In, Integer X, Integer Y, Byte R);
// Points on the map with terrain and feature solidity at most MaxSolidity that
// are free, or, with AllowOccupied not 0, hold at most one creature.
void PassablePoints(Game& g, PointArray& Out, const PointArray& In, Byte MaxSolidity, Integer AllowOccupied);
// The path from point Mode of In (1 the first, 2 skipping it) up to the first
// point above solidity 1; that point is kept too when Mode is 2.
void PathUntilBlocked(Game& g, PointArray& Out, const PointArray& In, Byte Mode);
// Ids (monster slot, or -1 the player) of the creatures on the points whom
// faction Fraction regards as friends (attitude above 3) or foes (below 3).
void FriendsOnPoints(Game& g, IdList& OutIds, const PointArray& In, Byte Fraction);
void FoesOnPoints(Game& g, IdList& OutIds, const PointArray& In, Byte Fraction);

// A random cell off the map's border that fits Mask; none when no cell does.
std::optional<Point> RandomCell(Game& g, Integer Mask);
// A random cell of X1..X2 x Y1..Y2 that fits Mask; none when no cell does.
std::optional<Point> RandomCellIn(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Mask);
// A random cell on the map's border.  Always draws four times.
Point RandomEdgeCell(Game& g);
// A random fitting cell of the 3 x 3 block around (X, Y), centre included, as
// x * 100 + y; 0 when none fits.
Integer RandomNeighbour(Game& g, Integer X, Integer Y, Integer Mask);
// The cell beside (X2, Y2) to the right (Dir 1) or left (Dir -1) of the
// approach from (X1, Y1); (X2, Y2) itself for a standing approach or another Dir.
void SideStep(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Dir, Integer& OutX, Integer& OutY);
// The lowest monster slot whose Tip is Kind; 0 when none.
Byte FindMonsterOfKind(Game& g, Integer Kind);

// How many draws the random cell finders make before they scan.
inline constexpr int kRandomCellTries = 1000;

}  // namespace mv
