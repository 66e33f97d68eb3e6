#pragma once
// The game's own timed handlers: regeneration and hunger, wandering
// monsters, the plants and the shops' restocking, and the story's scenes.
namespace mv {

struct Game;

// Registers them in g.effects.Events.
void RegisterTimedEvents(Game& g);

}  // namespace mv
