#pragma once
// Waiting for the player's answer to a question or prompt.
namespace mv {

struct Game;

// Blocks until the pending question is answered; the caller reads InputState
// (and the typed-answer box for a typed answer).
void WaitAnswer(Game& g);

}  // namespace mv
