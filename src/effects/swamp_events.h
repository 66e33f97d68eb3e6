#pragma once
// The swamp mage's scenes: the talk in the ruins' hall and the devils' waves
// his portal sends against the village.
#include "platform/types.h"

namespace mv {

struct Game;

// "ArakTalk", armed by the ruins' builder (a one-shot event of the level
// queue).  The stairs (39, 23) vanish, the mage speaks, and the player
// answers by typing or from the answer list until the answer is "Умри!".  A
// talk that cannot end (the game over, a wait ended by a close or a spent
// script, or 1000 answers) hides the list and keeps the record, so the scene
// plays again.
void ArakTalk(Game& g, Integer a, Integer b, Integer c, Integer d);

// "Cherti", armed by the village elder with QuestState(15) at 1: one wave of
// devils' groups at the village's western edge, the seventh group from the
// second wave on; the counter QuestState(15) goes up by one.  Every 180 ticks
// until the seventh wave (a counter of 7 or more before its increase), after
// which the record goes.
void Cherti(Game& g, Integer a, Integer b, Integer c, Integer d);

// Registers "ArakTalk" and "Cherti" in g.effects.Events.
void RegisterSwampEvents(Game& g);

}  // namespace mv
