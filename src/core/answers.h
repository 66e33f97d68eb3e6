#pragma once
// Waiting for the player's answer to a question or prompt.
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

// Blocks until the pending question is answered; the caller reads InputState
// (and the typed-answer box for a typed answer).
void WaitAnswer(Game& g);

// How a yes/no question ended.  NoAnswer: nobody answered it, because the game
// was already over (nothing is asked then) or the window was closed during the
// wait.  InputState alone reads both as "no", which turned a finished game
// into one that asks whether to save.
enum class Reply { Yes, No, NoAnswer };

// Prints the question as a yes/no message (flag 16 added, flag 2 dropped so
// the question is always asked) and says how it ended.
Reply AskYesNo(Game& g, const std::string& question, Long flags = 0);

}  // namespace mv
