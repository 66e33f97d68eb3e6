#pragma once
// Floor items and the spawners that bring monsters and herbs into a level.
// Every spawner returns the slot it made (the leader for a group), or 0 when
// it made nothing; LastMonster says the same.
#include <array>
#include <cstdint>

#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;

// The herbs a random plant is drawn from, with their weights.
inline constexpr std::array<Integer, 8> kHerbKinds{132, 133, 158, 159, 160, 161, 162, 164};
inline constexpr std::array<Integer, 8> kHerbWeights{17, 16, 21, 26, 25, 15, 22, 30};
static_assert(kHerbKinds.size() == kHerbWeights.size());
inline constexpr Integer kFeaturePlant = 32;

// Adds Item to the floor pile of cell (X, Y), or to its container pile when
// Second is not 0.  A cell that can own no pile, or a full store, keeps
// nothing.
void PutItemAt(Game& g, Byte X, Byte Y, const ItemRecord& Item, Byte Second);

// The number of live monster slots; MonsterCount is kept equal to it.
Byte LiveMonsters(const Game& g);

// One monster of Kind (1..108) on the free or singly occupied cell (X, Y).
Integer PlaceMonster(Game& g, Byte X, Byte Y, Integer Kind, Byte Fraction);
// A monster with its group and perhaps its mount.  Fraction 0 takes the
// kind's faction; Count 0 lets the kind decide the group size.
Integer GenMonsterGroup(Game& g, Byte X, Byte Y, Integer Kind, Byte Fraction, Byte Count);
// Unique 1..52 with its group; UniqueStatus 1 once it stands on the map.
Integer CreateUnique(Game& g, Byte X, Byte Y, Integer Unique, Byte Fraction);

// One plant on a cell without a feature; Herb -1 draws the herb.
void PlantHerb(Game& g, Integer X, Integer Y, Integer Herb);
// Plants around (X, Y); Herb -1 draws each plant's herb, -2 one for all.
void PlantHerbs(Game& g, Integer X, Integer Y, Integer Herb);

// ---- What a floor pile holds ----
// The items of the floor pile of cell (X, Y), every stack counted whole
// (0 off the map): what PutItemAt placed or took shows as the difference.
std::int64_t FloorPileTotal(const Game& g, Integer X, Integer Y);

}  // namespace mv
