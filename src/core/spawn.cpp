#include "core/spawn.h"

#include <string>

#include "core/game.h"

namespace mv {

void PutItemAt(Game& g, Byte X, Byte Y, const ItemRecord& Item, Byte Second) {
  g.core.StubCalls.push_back("PutItemAt(" + std::to_string(X) + ", " + std::to_string(Y) + ", " +
                             std::to_string(Item.Kind) + ", " + std::to_string(Second) + ")");
}

}  // namespace mv
