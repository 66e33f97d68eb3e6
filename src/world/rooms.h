#pragma once
// The room half of the level builders' toolkit: zones, rectangular rooms and
// the pieces of LevelGen.dat on free parts of a fresh map, their doors, the
// corridors that join the doors, and the level's stairs inside the rooms.
// Everything works on the current level and the level parameters the calling
// builder has set (styles, stair slots, DoorTrapChance, MonsterLevel).
#include "platform/types.h"

namespace mv {

struct Game;

// Corridor costs in MoveGrid while rooms are placed: a zone cell without a
// feature is closed to corridors, every other cell may be dug.
inline constexpr Integer kRoomCell = 500;
inline constexpr Integer kDiggable = 501;

// The stairs' cell tests: open ground, no feature, inside a zone (any cell on
// open-air levels); and the same without the zone, the fallback.
inline constexpr Integer kStairMask = 591;
inline constexpr Integer kStairFallbackMask = 79;

// The rectangle lies on the map and it and the ring of cells around it (where
// that ring is on the map) belong to no zone.
bool IsAreaFree(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2);

// Appends a zone over the rectangle (both corners included) and gives its
// cells the new zone number; returns that number.  The zone numbers of the
// cells are bytes, so a level holds at most 255 zones: once full, nothing is
// added and 0 comes back.
Integer AddZone(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Integer Style, Integer ZoneType);

// A zone of type 0 with floor inside and wall on its border, in the terrain
// of style Style.  Only terrain is written.  False (nothing written) when no
// zone could be added.
bool MakeRoom(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Integer Style);

// ZoneNo := 0 over the rectangle; the zone record stays.
void ClearZoneMark(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2);

// Makes (X, Y) a door of zone ZoneIndex (below 1, or no zone of the level:
// a door of no zone, in the base style): 15 % secret
// outside the stone dungeon, locked and trapped by DoorTrapChance, otherwise
// locked one time in 0.18.  A zone holds at most six doors: a seventh, or a
// cell off the map, is refused (false, nothing drawn or written).
bool AddDoor(Game& g, Integer ZoneIndex, Integer X, Integer Y);

// Stamps the piece g.world.PrefabIndex of the table with its top-left cell at
// (X, Y) as a new zone, with g.world.PrefabDoorCount doors on its "+" cells.
void StampPrefab(Game& g, Byte X, Byte Y);

// Tries placements of rooms (sides SizeMin .. SizeMin + SizeRange - 1) and
// pieces, joins their doors with corridors so that every zone with a door is
// reached, and puts the stair slots on reached cells inside zones.
void PlaceRooms(Game& g, Integer Tries, Integer SizeRange, Integer SizeMin);

// Puts every requested stair slot on a cell of PlaceRect passing the stairs'
// mask, then the fallback mask, then the same on the whole map, always on a
// cell the largest open region reaches; a slot with no such cell is left out.
void PlaceStairsInRooms(Game& g);

}  // namespace mv
