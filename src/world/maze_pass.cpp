#include "world/maze_pass.h"

namespace mv {

bool GenMazeHouse(Game&, Integer) { return false; }
bool GenMountainPass(Game&, Integer) { return false; }

}  // namespace mv
