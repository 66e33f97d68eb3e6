// The talkers without an exchange: the goblin, the frog, the villager and the
// shopkeeper say one line; the farmer sells bread.
#include <string>

#include "combat/monster.h"
#include "core/answers.h"
#include "core/game.h"
#include "core/messages.h"
#include "effects/quest_words.h"
#include "effects/speech_simple.h"
#include "effects/talk.h"

namespace mv {

namespace {

// Each size belongs to one speech table: TalkDraw gets the size and BandLine picks the line by the
// result, so change a size together with its table.
constexpr Integer kGoblinFriendlyDraw = 11;
constexpr Integer kGoblinHostileDraw = 13;
constexpr Integer kVillagerDraw = 12;

constexpr Long kBreadPrice = 75;
constexpr Long kBreadPriceAfterCatacombs = 50;
constexpr Integer kBreadKind = 28;

void Kvaa(Game& g, Integer z) {
  // The talkers here stop on a null speaker before anything is read from the monster.
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  // No test: the frog croaks the same at friend and foe.
  Speak(g, m->Name(1, 0), kCroaks, speech::kFrog);
}

void Muzhik(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, 0);
  if (!FriendlyToPlayer(g, *m)) return Speak(g, name, kShouts, speech::kVillagerHostile);
  SayLine(g, name, kSays, BandLine(speech::kVillagerFriendly, TalkDraw(g, kVillagerDraw)));
}

void Shopkeeper(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Speak(g, name, kShouts, speech::kShopkeeperHostile);
  Speak(g, name, kSays, speech::kShopkeeperFriendly);
}

// Handed to Sell as a function instead of being called here, so the number of loaves arrives as an
// argument.
ItemRecord Bread(Game& g, Long count) {
  return GenItem(g, kBreadKind, kUncursed, count, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0);
}

void Fermer(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Say(g, name, kShouts, kUnworthy);
  Speak(g, name, kSays, speech::kFarmerGreeting);
  // Only the state equal to kDone gives the price of 50; any other state gives 75. The same value
  // goes into the question and into Sell, so the price asked matches the price quoted.
  const Long price = g.core.QuestState[quest::kCatacombs] == quest::kDone ? kBreadPriceAfterCatacombs : kBreadPrice;
  const Reply reply = AskYesNo(
      g, std::string(speech::kFarmerOfferStart) + std::to_string(price) + std::string(speech::kFarmerOfferEnd));
  g.window->ClearMessageField();
  // Any reply but Yes ends the talk here, after the question has been cleared from the message
  // field.
  if (reply != Reply::Yes) return;
  g.core.InputState = kInputIdle;
  Sell(g, AskCount(g), price, Bread, name + std::string(speech::kFarmerHanded));
}

}  // namespace

// Unlike its neighbours it stands outside the unnamed namespace, so other source files can link to
// it. Friend and foe draw from separate tables, with 11 and 13 as the sizes.
void Chukcha(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, 0);
  if (FriendlyToPlayer(g, *m)) {
    SayLine(g, name, kSays, BandLine(speech::kGoblinFriendly, TalkDraw(g, kGoblinFriendlyDraw)));
  } else {
    SayLine(g, name, kShouts, BandLine(speech::kGoblinHostile, TalkDraw(g, kGoblinHostileDraw)));
  }
}

void RegisterSimpleTalkers(Game& g) {
  EventControl& e = g.effects.Events;
  // The handlers hold the game by reference, so it must outlive its event table. Only the first
  // argument, the speaker's index, is used.
  e.Register("Chukcha", [&g](Integer z, Integer, Integer, Integer) { Chukcha(g, z); });
  e.Register("Kvaa", [&g](Integer z, Integer, Integer, Integer) { Kvaa(g, z); });
  e.Register("Muzhik", [&g](Integer z, Integer, Integer, Integer) { Muzhik(g, z); });
  e.Register("Shopkeeper", [&g](Integer z, Integer, Integer, Integer) { Shopkeeper(g, z); });
  e.Register("Fermer", [&g](Integer z, Integer, Integer, Integer) { Fermer(g, z); });
}

}  // namespace mv
