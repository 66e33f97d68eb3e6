#pragma once
// The answer keys, shared by the map's and the prompt's key handlers: N and
// Space answer no or continue, Y answers yes, and with fast prompts any other
// key answers no.  Also the keys that arrive while a delay runs or before the
// asker has taken its answer are swallowed here.
#include "platform/types.h"

namespace mv {

struct Game;

// Takes the plain key code (whatever the modifiers).  True when the key ends
// there: it settled a waiting question, or a question, an unread answer or a
// delay is still pending.  False when the key goes on to the handler's own
// commands.
bool AnswerStep(Game& g, Integer KeyCode);

}  // namespace mv
