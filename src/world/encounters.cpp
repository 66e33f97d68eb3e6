#include "world/encounters.h"

#include <string>

#include "core/game.h"

namespace mv {

// Until the zones, talk and rest are written each call only records itself.
void EnterZone(Game& g, Byte ZoneIndex, Integer X, Integer Y) {
  g.core.StubCalls.push_back("EnterZone(" + std::to_string(ZoneIndex) + ", " + std::to_string(X) + ", " +
                             std::to_string(Y) + ")");
}

void TalkTo(Game& g, Integer X, Integer Y) {
  g.core.StubCalls.push_back("TalkTo(" + std::to_string(X) + ", " + std::to_string(Y) + ")");
}

void RestTurns(Game& g, Integer N) { g.core.StubCalls.push_back("RestTurns(" + std::to_string(N) + ")"); }

void LearnItemTruth(Game& g, ItemRecord& /*Item*/, Byte& Bits) {
  g.core.StubCalls.push_back("LearnItemTruth(" + std::to_string(Bits) + ")");
}

}  // namespace mv
