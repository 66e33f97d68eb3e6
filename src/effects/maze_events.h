#pragma once
// The maze house's level events: the first meeting with the necromancer.
#include "platform/types.h"

namespace mv {

struct Game;

// "CorvIntro", armed by the maze house's builder for the necromancer's slot
// (a one-shot event of the level queue).  The scene itself comes with the
// conversations; until then the record only removes itself and the
// necromancer stays on his post.
void CorvIntro(Game& g, Integer a, Integer b, Integer c, Integer d);

// Registers the maze house's handlers in g.effects.Events.
void RegisterMazeEvents(Game& g);

}  // namespace mv
