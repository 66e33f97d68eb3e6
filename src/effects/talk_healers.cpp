// The healer and the priest: services for the player's money (or free), each
// one exchange of one answer.
#include <algorithm>
#include <cstdint>
#include <string>

#include "combat/monster.h"
#include "core/answers.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/messages.h"
#include "effects/quest_words.h"
#include "effects/speech_healers.h"
#include "effects/talk.h"

namespace mv {

namespace {

constexpr int kSkillReading = 20;
constexpr Integer kWater = kWaterKind;

constexpr Long kPotionPrice = 100, kPotionPriceAfterCatacombs = 75;
constexpr Long kLessonPrice = 200, kLessonPriceAfterCatacombs = 150;
constexpr Long kStatusPrice = 30;
constexpr Long kWaterPrice = 100;

bool CatacombsDone(const Game& g) { return g.core.QuestState[quest::kCatacombs] == quest::kDone; }

// The whole part of the reading skill's level is not 0.
bool CanRead(const Game& g) { return IntFloor(g.records.SkillTable[kSkillReading].Level) != 0; }

// Asks a yes/no question and clears the field; true on yes, which also
// puts the answer state back to idle.
bool Agrees(Game& g, const std::string& question) {
  const Reply r = AskYesNo(g, question);
  g.window->ClearMessageField();
  if (r != Reply::Yes) return false;
  g.core.InputState = kInputIdle;
  return true;
}

// ---- The healer ----

void Heal(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  PlayerData& p = g.player;
  if (p.HP() >= p.HPMax()) return Speak(g, speech::kLekarNotWounded);
  ShowMessage(g, m->Name(1, -1) + std::string(speech::kLekarHeals), 0);
  p.HP(p.HPMax());
  const Integer poison = p.GetEffect(EffectId::EffPoisoned);
  if (poison > 0) {
    ShowMessage(g, std::string(speech::kLekarPoisonEnds), 0);
    p.Effect(EffectId::EffPoisoned, static_cast<Integer>(-poison), 0, 0);
  }
}

ItemRecord Potions(Game& g, Long count) {
  return GenItem(g, quest::kHealingPotion, kUncursed, count, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0);
}

void SellPotions(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const Long price = CatacombsDone(g) ? kPotionPriceAfterCatacombs : kPotionPrice;
  if (!Agrees(g, std::string(speech::kLekarPotionStart) + std::to_string(price) + std::string(speech::kLekarPotionEnd)))
    return;
  const SaleEnd end = Sell(g, AskCount(g), price, Potions, m->Name(1, 0) + std::string(speech::kLekarHanded));
  if (end == SaleEnd::Sold) g.items.ItemKindTable[quest::kHealingPotion].Identified = 1;
}

void TeachReading(Game& g, Integer) {
  if (CanRead(g)) return Speak(g, speech::kLekarCanRead);
  const Long price = CatacombsDone(g) ? kLessonPriceAfterCatacombs : kLessonPrice;
  if (!Agrees(g, std::string(speech::kLekarLessonStart) + std::to_string(price) + std::string(speech::kLekarLessonEnd)))
    return;
  if (g.player.Money() < price) {
    ShowMessage(g, std::string(kNoMoney), 0);
    return;
  }
  g.player.ChSkill(kSkillReading, 1.0f);
  ShowMessage(g, std::string(speech::kLekarTaught), 0);
  g.player.Money(-price);
}

// The artefact's kind is drawn for each game; a number that names no kind
// leaves the name empty.
void ReadTablet(Game& g, Integer) {
  Speak(g, speech::kTabletBefore);
  std::string name = g.items.Kind(g.core.QuestState[quest::kArtefactKind]).Name1;
  name.erase(name.find_last_not_of(' ') + 1);
  ShowMessage(g, std::string(speech::kTabletArtefactStart) + name + std::string(speech::kTabletArtefactEnd),
              kMsgMoreAfter);
  Speak(g, speech::kTabletAfter);
  if (g.core.QuestState[quest::kGrove] == 0) g.core.QuestState[quest::kGrove] = 1;
}

const Topic kLekarTopics[] = {
    {{"*целени*", "*цели*", "*heal*"}, nullptr, {}, Heal},
    {{"*зель*", "*купить*"}, nullptr, {}, SellPotions},
    {{"*читать*", "*грамот*"}, nullptr, {}, TeachReading},
    {{"*Чазор*", "*призрак*"}, nullptr, speech::kLekarChazor, nullptr},
    {{"*табличк*", "*переведи*", "*прочитай*"}, CatacombsDone, {}, ReadTablet},
    {{"*ведьма*", "*жаба*", "*проклят*"}, nullptr, speech::kLekarWitch, nullptr},
};

void Lekar(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Say(g, name, kShouts, kUnworthy);
  const bool reader = CanRead(g);
  Speak(g, name, kSays, reader ? speech::kLekarGreetingReader : speech::kLekarGreetingUnlettered);
  std::vector<std::string_view> keys = {"пока", "исцели меня", "продай зелье"};
  if (!reader) keys.push_back("научи читать");
  if (CatacombsDone(g)) keys.push_back("каменная табличка");
  if (g.core.QuestState[quest::kWitch] > 0) keys.push_back("ведьма");
  Exchange(g, z, keys, kLekarTopics);
}

// ---- The priest ----

void TellStatus(Game& g, Integer) {
  if (!Agrees(g, std::string(speech::kPriestStatusPrice))) return;
  if (g.player.Money() < kStatusPrice) {
    ShowMessage(g, std::string(kNoMoney), 0);
    return;
  }
  // The reading the chooser ends in takes the fee.
  OpenInventory(g, InvOpening{std::string(speech::kPriestChooser), kInvPack, 0, false, 0, 0, "DetCurse"});
}

// Every bottle of water in the pack not yet holy, whole stacks, for one fee;
// the holy water comes back as one stack.  A stack that would carry the sum
// past what one stack holds stays as it is.
void BlessWater(Game& g, Integer) {
  if (!Agrees(g, std::string(speech::kPriestWaterPrice))) return;
  if (g.player.Money() < kWaterPrice) {
    ShowMessage(g, std::string(kNoMoney), 0);
    return;
  }
  PileClass& pack = g.player.Pack;
  const Long mask = g.piles.InvMask;
  g.piles.InvMask = kOnlyPotions;
  std::int64_t total = 0;
  Integer i = pack.FirstProperItem(pack.FIP);
  // A store holds no more items than slots, so the walk ends.
  for (Integer n = 0; i != 0 && n <= pack.Capacity(); ++n) {
    const Integer next = pack.NextItem(i);
    const ItemRecord& it = pack.Slot(i);
    if (it.Kind == kWater && it.Blessing < kBlessed && total + it.Count <= std::int64_t{2147483647}) {
      total += it.Count;
      pack.Remove(g, i, -1);
    }
    i = next;
  }
  g.piles.InvMask = mask;
  if (total <= 0) {
    Speak(g, speech::kPriestNoWater);
    return;
  }
  const ItemRecord holy =
      GenItem(g, kWater, kBlessed, static_cast<Long>(total), 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0);
  if (HandOver(g, holy)) g.player.Money(-kWaterPrice);
}

const Topic kPriestTopics[] = {
    {{"*статус*", "*проклят*"}, nullptr, {}, TellStatus},
    {{"*свят*", "*вод*"}, nullptr, {}, BlessWater},
};
constexpr std::string_view kPriestKeywords[] = {"пока", "определи статус", "освяти воду"};

void Priest(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Say(g, name, kShouts, kUnworthy);
  Integer& met = g.core.QuestState[quest::kMet];
  if ((met & quest::kMetPriest) == 0) {
    Speak(g, name, kSays, speech::kPriestFirstMeeting);
    met = static_cast<Integer>(met | quest::kMetPriest);
    return;
  }
  Speak(g, name, kSays, speech::kPriestGreeting);
  Exchange(g, z, kPriestKeywords, kPriestTopics);
}

}  // namespace

void RegisterHealers(Game& g) {
  EventControl& e = g.effects.Events;
  e.Register("Lekar", [&g](Integer z, Integer, Integer, Integer) { Lekar(g, z); });
  e.Register("Priest", [&g](Integer z, Integer, Integer, Integer) { Priest(g, z); });
}

}  // namespace mv
