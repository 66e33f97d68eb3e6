#pragma once
// A new character's starting equipment, pack and money, and the kind of the
// artefact the forest quest hides.
#include "platform/types.h"

namespace mv {

struct Game;

// Runs after CreateCharacter, with the same choices.
void GiveStartKit(Game& g);

}  // namespace mv
