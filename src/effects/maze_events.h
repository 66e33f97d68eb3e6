#pragma once
// The maze house's level events: the necromancer's speech and his rebirth.
#include "platform/types.h"

namespace mv {

struct Game;

// "CorvIntro", armed by the maze house's builder for the necromancer's slot
// a: once his cell is in view he speaks and turns hostile (faction 6), and
// the record goes; until then it checks again every tick.  A slot that no
// longer holds him (or none at all) removes the record.
void CorvIntro(Game& g, Integer a, Integer b, Integer c, Integer d);

// "CorvReinc", armed by the necromancer's death at his cell (a, b): he rises
// on a free cell around it (anywhere on the level when that block is full)
// and follows the player.  While he still walks the level, or no cell or
// monster slot is free, the record waits 160 ticks more; once the old book's words have
// killed him for good it goes silently.
void CorvReinc(Game& g, Integer a, Integer b, Integer c, Integer d);

// Registers "CorvIntro" and "CorvReinc" in g.effects.Events.
void RegisterMazeEvents(Game& g);

}  // namespace mv
