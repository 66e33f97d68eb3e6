// The traveller of the town: no task of his own, but he knows the land and
// so points the player to the places of the others.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "combat/monster.h"
#include "core/game.h"
#include "effects/quest_words.h"
#include "effects/speech_wayfarer.h"
#include "effects/talk.h"

namespace mv {

namespace {

bool CorvinOpen(const Game& g) { return (g.core.QuestState[quest::kCorvinBits] & quest::kCorvinOpen) != 0; }
// With the bracelet state at 0 the short answer holds, from 1 on the long one. TombLong is the
// plain negation, so exactly one of the two topics sharing a pattern applies at a time.
bool TombShort(const Game& g) { return g.core.QuestState[quest::kBracelet] < 1; }
bool TombLong(const Game& g) { return !TombShort(g); }

// The bit set at the end makes Wayfarer offer the place keys. That key list is built before the
// exchange starts, so they join it from the next talk on. Setting the bit again changes nothing.
void TellSurroundings(Game& g, Integer) {
  Speak(g, speech::kWayfarerRoads);
  if (CorvinOpen(g)) Speak(g, speech::kWayfarerStrangeHouse);
  Speak(g, speech::kWayfarerThatsAll);
  g.core.QuestState[quest::kMet] |= quest::kToldSurroundings;
}

// In this order; the patterns answer whether or not the list shows them.
const std::array<Topic, 8> kWayfarerTopics{{
    {{"*Кави*", "*кави*"}, nullptr, speech::kWayfarerKavi, nullptr},
    {{"*окрестности*"}, nullptr, {}, TellSurroundings},
    {{"*гробниц*"}, TombShort, speech::kWayfarerTombShort, nullptr},
    {{"*гробниц*"}, TombLong, speech::kWayfarerTombLong, nullptr},
    {{"*Мухоморово*"}, nullptr, speech::kWayfarerVillage, nullptr},
    {{"*Делан*"}, nullptr, speech::kWayfarerForest, nullptr},
    {{"*перевал*"}, nullptr, speech::kWayfarerPass, nullptr},
    {{"*Корвин*"}, nullptr, speech::kWayfarerCorvin, nullptr},
}};

void Wayfarer(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Say(g, name, kShouts, kUnworthy);
  // A reference, so the addition below lands in the game's own quest state.
  Integer& met = g.core.QuestState[quest::kMet];
  if ((met & quest::kMetTraveller) == 0) {
    Speak(g, name, kSays, speech::kWayfarerFirst);
    // Adding equals setting the bit only because the test above found it clear; a second addition
    // would spill into other bits.
    met += quest::kMetTraveller;
    return;
  }
  Speak(g, name, kSays, speech::kWayfarerAgain);
  std::vector<std::string_view> keys = {kGoodbye, speech::kAskSurroundings};
  if ((met & quest::kToldSurroundings) != 0) {
    keys.insert(keys.end(), speech::kAskPlaces.begin(), speech::kAskPlaces.end());
    // The Corvin key needs both bits: the surroundings told and the house open.
    if (CorvinOpen(g)) keys.push_back(speech::kAskCorvin);
  }
  if (g.core.QuestState[quest::kKavi] > 0) keys.push_back(speech::kAskKavi);
  Exchange(g, z, keys, kWayfarerTopics);
}

}  // namespace

void RegisterWayfarer(Game& g) {
  g.effects.Events.Register("Wayfarer", [&g](Integer z, Integer, Integer, Integer) { Wayfarer(g, z); });
}

}  // namespace mv
