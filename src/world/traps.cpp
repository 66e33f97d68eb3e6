#include "world/traps.h"

#include <string>

#include "core/game.h"

namespace mv {

void SpringTrap(Game& g, Integer X, Integer Y) {
  g.core.StubCalls.push_back("SpringTrap(" + std::to_string(X) + ", " + std::to_string(Y) + ")");
}

}  // namespace mv
