#pragma once
// The swamp's level events: the scene with the mage in the ruins.
#include "platform/types.h"

namespace mv {

struct Game;

// "ArakTalk", armed by the ruins' builder (a one-shot event of the level
// queue).  The scene itself comes with the conversations; until then the
// record only removes itself, and the stairs and the mage stay as built.
void ArakTalk(Game& g, Integer a, Integer b, Integer c, Integer d);

// Registers the swamp's handlers in g.effects.Events.
void RegisterSwampEvents(Game& g);

}  // namespace mv
