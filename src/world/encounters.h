#pragma once
// What the player meets on the map: scripted zones, talk, rest, and learning
// the truth about an item.
#include <array>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;
struct ItemRecord;

// The conversation handlers a monster kind may name (besides "NoAns"): the
// "talk" list of data/handlers.tsv.
inline constexpr std::array<std::string_view, 13> kTalkHandlers{
#include "handlers/talk.inc"
};
static_assert(!kTalkHandlers.back().empty(), "data/handlers.tsv lists fewer talk handlers");
// True when Name (trimmed, any case) is one of them.
bool IsTalkHandler(std::string_view Name);

// Zone types with a script.
inline constexpr Integer kZoneTombTrigger = 3;
inline constexpr Integer kZoneCorpse = 4;
inline constexpr Integer kZoneSealedTomb = 5;
inline constexpr Integer kZoneGameEnd = 6;

// The player has entered zone ZoneIndex (X, Y unused): the zone's script
// runs.  An index past the zone list stands for zone 0.  Spends no time.
void EnterZone(Game& g, Byte ZoneIndex, Integer X, Integer Y);

// Talks to the creature on cell (X, Y), recorded first.  Of two monsters
// sharing the cell the first (code mod 160) answers.  Spends no time itself.
void TalkTo(Game& g, Integer X, Integer Y);

// Rests up to N times 1000 time units, stopping at once when a foe of the
// player's side is in sight.
void RestTurns(Game& g, Integer N);

// Learns the Known bits Bits (1 identity, 2 material, 4 affixes, 8 charges,
// 16 blessing) of Item.  An item that holds nothing new gives the scroll
// being read one more use (UsesLeft).
void LearnItemTruth(Game& g, ItemRecord& Item, Byte& Bits);

}  // namespace mv
