#pragma once
// What the player meets on the map: scripted zones, talk, rest, and learning
// the truth about an item.
#include "platform/types.h"

namespace mv {

struct Game;
struct ItemRecord;

// The player has entered zone ZoneIndex (X, Y unused).  Spends no time.
void EnterZone(Game& g, Byte ZoneIndex, Integer X, Integer Y);

// Talks to the creature on cell (X, Y).  Spends no time itself.
void TalkTo(Game& g, Integer X, Integer Y);

// Rests up to N times 1000 time units.
void RestTurns(Game& g, Integer N);

// Learns the Known bits Bits (1 identity, 2 material, 4 affixes, 8 charges,
// 16 blessing) of Item.
void LearnItemTruth(Game& g, ItemRecord& Item, Byte& Bits);

}  // namespace mv
