#pragma once
// Whom a combat technique aims at on a cell beside the player.
#include "platform/types.h"

namespace mv {

struct Game;
class Monster;

// code: the cell's occupant code, handed to Strike as it is (a pair of
// monsters is struck both); 0 for nobody: off the map, the player's own
// codes, or a code naming no live monster.  slot: the monster the
// follow-ups (energy, push, leap, taming) go to: the one alone there, or
// the first of two (the code mod 160).
struct TechniqueTarget {
  Integer code = 0;
  Integer slot = 0;
};
TechniqueTarget TechniqueTargetAt(Game& g, Integer X, Integer Y);

// The live mount a rider sits on, when its link names the rider back.
Monster* MountOf(Game& g, const Monster& rider);

}  // namespace mv
