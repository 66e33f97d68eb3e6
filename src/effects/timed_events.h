#pragma once
// The game's own timed handlers: regeneration and hunger, wandering
// monsters, the plants and the shops' restocking, and the story's scenes.
// Each is called by the clock with copies of its record's Owner, Arg1, Arg2
// and Arg3 (a, b, c, d) and keeps to the queue contract of core/events.h.
#include "platform/types.h"

namespace mv {

struct Game;

// Registers them in g.effects.Events.
void RegisterTimedEvents(Game& g);

// ---- regen.cpp ----
// "Regen" (global queue, periodic): the ticks counted since its last firing
// regenerate the player's hit points and mana and every monster's hit
// points, run the poison steps and eat into the player's food; the record
// then moves on 50 ticks for every tick it counted.
void Regen(Game& g, Integer a, Integer b, Integer c, Integer d);

// ---- world_timers.cpp ----
// "MonGen" (global queue, periodic, 180..390): now and then a wandering
// group, or a unique, on a cell out of the player's sight.
void MonGen(Game& g, Integer a, Integer b, Integer c, Integer d);
// "HerbGrow" (level queue, periodic, 180): the level's plants grow, and the
// damaged ones recover or wither.
void HerbGrow(Game& g, Integer a, Integer b, Integer c, Integer d);
// "ShopReload" (global queue, periodic, 18000): both settlements are due for
// restocking, which their entry scripts carry out.
void ShopReload(Game& g, Integer a, Integer b, Integer c, Integer d);

// ---- effect_ends.cpp ----
// "DrainAtr" (global queue, one-shot): attribute a (0..7) loses b points for
// good.  Nothing in the game arms it; saved records still name it.
void DrainAtr(Game& g, Integer a, Integer b, Integer c, Integer d);

}  // namespace mv
