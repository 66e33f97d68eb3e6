// The village elder: his first meeting, the village and its people, and the
// chain of tasks he gives one at a time (the goblins, Kavi, the devils'
// attack, the swamp, the letter to the duke).
#include <string>

#include "combat/monster.h"
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "effects/quest_words.h"
#include "effects/speech_elder.h"
#include "effects/talk.h"

namespace mv {

namespace {

constexpr std::size_t kGoblinChief = 25;
constexpr std::size_t kDemonMage = 29;

constexpr Integer kLetterKind = 261;
constexpr Byte kAnyClass = 20;

// The defenders who take up their posts when the devils come.
constexpr Integer kHunter = 32;
constexpr Integer kHealer = 33;

Integer& Word(Game& g, std::size_t w) { return g.core.QuestState[w]; }

bool Killed(const Game& g, std::size_t unique) { return g.core.UniqueStatus[unique] == quest::kUniqueKilled; }

// A reward, put on the floor of the player's cell as soon as it is made.
void Lay(Game& g, const ItemRecord& it) {
  const PlayerData& p = g.player;
  if (it.Kind == 0 || p.X < 0 || p.X > 255 || p.Y < 0 || p.Y > 255) return;
  PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), it, 0);
}

// Int(LuckRnd x span) + least coins.
void LayMoney(Game& g, Integer span, Long least) {
  const Long n = TalkDraw(g, span) + least;
  Lay(g, GenItem(g, kMoneyKind, kRollBlessing, n, 0, 0, 0, kRolledAffix, kRolledAffix, 0));
}

void LayCoins(Game& g, Long n) {
  Lay(g, GenItem(g, kMoneyKind, kRollBlessing, n, 0, 0, 0, kRolledAffix, kRolledAffix, 0));
}

// An item of any class from levels lo..hi; a draw that finds no kind gives nothing.
void LayRandomItem(Game& g, Byte lo, Byte hi) {
  const Integer kind = RandItemKind(g, lo, hi, kAnyClass, 0, 0, 0, g.items.BookClassWeight);
  if (kind == 0) return;
  Lay(g, GenItem(g, kind, kRollBlessing, -1, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0));
}

// A defender walks to his post and stays; one who is dead has none.
void Post(Game& g, Integer kind, Integer x, Integer y) {
  const Byte s = FindMonsterOfKind(g, kind);
  if (s == 0) return;
  g.combat.MonsterSlots[s].SetAI(2, AIOListOf({x, y}));
}

void AttackBegins(Game& g) {
  Speak(g, speech::kElderBeforeAttack);
  Speak(g, speech::kElderAttack);
  Word(g, quest::kAttack) = 1;
  Post(g, kHunter, 11, 21);
  Post(g, kHealer, 9, 19);
  AddEvent(g, "Cherti", 1, 0, 0, 0, 0, kLevelQueue);
}

// The first step of the chain that fits the quest words; a word a save
// holds outside the chain's values falls through to the last.
void TaskChain(Game& g, Integer) {
  const Integer goblins = Word(g, quest::kGoblins);
  const Integer kavi = Word(g, quest::kKavi);
  const Integer attack = Word(g, quest::kAttack);
  const Integer swamp = Word(g, quest::kSwamp);
  if (goblins == 0) {
    Speak(g, speech::kElderGoblinTask);
    Word(g, quest::kGoblins) = 1;
  } else if (goblins == 1 && !Killed(g, kGoblinChief)) {
    if (Word(g, quest::kWitch) < quest::kDone) return Speak(g, speech::kElderOnlyGoblins);
    Speak(g, speech::kElderGoblinsGone);
    Word(g, quest::kGoblins) = quest::kDone;
    LayMoney(g, 33, 80);
    LayRandomItem(g, 4, 7);
    g.player.XP(85);
  } else if (goblins == 1) {
    Speak(g, speech::kElderChiefKilled);
    Word(g, quest::kGoblins) = quest::kDone;
    LayMoney(g, 41, 260);
    LayRandomItem(g, 5, 8);
    LayRandomItem(g, 3, 6);
    g.player.XP(200);
  } else if (goblins == quest::kDone && kavi == 0) {
    Speak(g, speech::kElderKaviTask);
    Word(g, quest::kKavi) = 1;
  } else if (goblins == quest::kDone && kavi == 1) {
    Speak(g, speech::kElderKaviNotBack);
  } else if (kavi == 2) {
    Speak(g, speech::kElderKaviDead);
    Word(g, quest::kKavi) = quest::kDone;
    g.player.XP(100);
    Lay(g, GenItem(g, quest::kHealingPotion, kUncursed, 2, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0));
    LayMoney(g, 48, 63);
  } else if (attack == 0 && kavi == quest::kDone) {
    AttackBegins(g);
  } else if (attack >= 1 && attack <= 99) {
    Speak(g, speech::kElderDuringAttack);
  } else if (swamp == 0 && attack == quest::kDone) {
    Speak(g, speech::kElderSwampTask);
    Word(g, quest::kSwamp) = 1;
  } else if (swamp == 1 && !Killed(g, kDemonMage)) {
    Speak(g, speech::kElderSwampNotDone);
  } else if (swamp == 1) {
    Speak(g, speech::kElderMageKilled);
    g.player.XP(350);
    LayCoins(g, 1000);
    LayRandomItem(g, 5, 8);
    for (int i = 0; i < 3; ++i) LayRandomItem(g, 3, 6);
    LayRandomItem(g, 7, 9);
    Word(g, quest::kSwamp) = quest::kDone;
  } else if (swamp == quest::kDone && Word(g, quest::kPass) == 0) {
    Speak(g, speech::kElderLetter);
    Word(g, quest::kPass) = 1;
    HandOver(g, GenItem(g, kLetterKind, kUncursed, 1, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0));
  } else {
    Speak(g, speech::kElderNothingMore);
  }
}

const Topic kTopics[] = {
    {{"*задани*"}, nullptr, {}, TaskChain},
    {{"*деревн*", "*жител*"}, nullptr, speech::kElderVillage, nullptr},
    {{"*Геладан*"}, nullptr, speech::kElderGeladan, nullptr},
    {{"*Тазар*", "*торговец*"}, nullptr, speech::kElderTazar, nullptr},
    {{"*Каргуд*", "*охотник*"}, nullptr, speech::kElderKargud, nullptr},
    {{"*Дарон*", "*лекарь*"}, nullptr, speech::kElderDaron, nullptr},
    {{"*Негиф*", "*фермер*"}, nullptr, speech::kElderNegif, nullptr},
    {{"*Чупакабра*", "*стари*"}, nullptr, speech::kElderChupakabra, nullptr},
    {{"*Чазор*"}, nullptr, speech::kElderChazor, nullptr},
};

constexpr std::string_view kKeywords[] = {"пока",   "задание", "деревня",   "Тазар",  "Дарон",
                                          "Каргуд", "Негиф",   "Чупакабра", "Геладан"};

void Starosta(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Say(g, name, kShouts, kUnworthy);
  Integer& met = Word(g, quest::kMet);
  if ((met & quest::kMetElder) == 0) {
    ShowMessage(g, name + std::string(speech::kElderSurprised), kMsgMoreAfter);
    Speak(g, speech::kElderFirstMeeting);
    met = static_cast<Integer>(met | quest::kMetElder);
    return;
  }
  Speak(g, name, kSays, speech::kElderGreeting);
  Exchange(g, z, kKeywords, kTopics);
}

}  // namespace

void RegisterElder(Game& g) {
  g.effects.Events.Register("Starosta", [&g](Integer z, Integer, Integer, Integer) { Starosta(g, z); });
}

}  // namespace mv
