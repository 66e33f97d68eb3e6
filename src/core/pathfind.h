#pragma once
// Path finding for monsters that chase a target: the one cell to step into
// next, by the wave search from the goal over MoveGrid or MoveGridDoors.
#include "core/points.h"
#include "platform/types.h"

namespace mv {

struct Game;
struct WorldState;

// The answer when no wave up to the 479th reaches the mover.
inline constexpr Point kNoPath{255, 255};
inline constexpr int kPathWaveLimit = 480;

// The next step from (X, Y) toward (TX, TY).  Threshold 500 or more searches
// MoveGrid and counts a cell passable when its value is at least Threshold;
// below 500 it searches MoveGridDoors with Threshold + 100.  Among the mover's
// neighbours (west, east, north, south, south-west, south-east, north-west,
// north-east) the first one nearest the goal wins; kNoPath when none is
// reached within the wave limit; (0, 0) when the mover has no passable
// neighbour although the search ended.  Allocates nothing once the level's
// buffers have grown, and leaves WaveGrid alone.
Point NextPathStep(WorldState& w, Integer X, Integer Y, Integer TX, Integer TY, Integer Threshold);
Point NextPathStep(Game& g, Integer X, Integer Y, Integer TX, Integer TY, Integer Threshold);

// The same answer by the wave search itself, wave after wave over WaveGrid,
// which holds the wave numbers afterwards.  Kept as the reference the fast
// search is checked against.
Point NextPathStepByWaves(WorldState& w, Integer X, Integer Y, Integer TX, Integer TY, Integer Threshold);

}  // namespace mv
