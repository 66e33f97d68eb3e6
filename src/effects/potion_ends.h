#pragma once
// The timed ends the potions arm, and the vomiting that the celery potion,
// the herbs and the foul food share.  The clock calls them with copies of
// their record's Owner, Arg1, Arg2 and Arg3 (a, b, c, d); each is a one-shot
// that removes its own record before it acts.
#include "platform/types.h"

namespace mv {

struct Game;

// "RemRes": resistance b (a damage type) of its owner, the player for a = -1
// or monster slot a, lowered by c.
void RemRes(Game& g, Integer a, Integer b, Integer c, Integer d);
// "RemResSpc": special resistance b lowered by c, the same way.
void RemResSpc(Game& g, Integer a, Integer b, Integer c, Integer d);
// "Rvota": the player throws up, losing a of satiety; a poisoned player
// throws up some of the poison as well.
void Rvota(Game& g, Integer a, Integer b, Integer c, Integer d);

// Registers the three in g.effects.Events.
void RegisterPotionEnds(Game& g);

}  // namespace mv
