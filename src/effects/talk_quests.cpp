// The quest givers without an exchange of their own making: the mad old man
// (who turns into the ghost once his treasure is found), the goblin chief,
// the hunter over the catacombs and the landowner who wants the bracelet.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "combat/monster.h"
#include "content/pile.h"
#include "core/game.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "effects/quest_words.h"
#include "effects/speech_quests.h"
#include "effects/talk.h"
#include "player/player.h"

namespace mv {

namespace {

// Numbers of unique creatures, used in three ways: CreateUnique takes the ghost's, UnikTip is
// compared with the chief's, and UniqueStatus is indexed with the witch's.
constexpr Integer kGhostUnique = 16;
constexpr Integer kChiefUnique = 25;
constexpr Integer kWitchUnique = 35;

constexpr Long kCountFromRange = -1;
constexpr Byte kPlayerSide = 1;

constexpr Integer kBracelet = 181;
constexpr Long kBraceletPrice = 2500;

bool Killed(const Game& g, Integer unique) {
  return g.core.UniqueStatus[static_cast<std::size_t>(unique)] == quest::kUniqueKilled;
}

// Rewards go to the floor pile of the player's cell at once, each as it is
// made (a player off the map's byte range has no cell to take them).
void LayAtPlayer(Game& g, const ItemRecord& item) {
  if (item.Kind == 0) return;  // a random draw that found no kind gives nothing
  const PlayerData& p = g.player;
  // The casts below keep only the low byte, so without this test an X of 256 would become 0 and
  // the item would land in the wrong column.
  if (p.X < 0 || p.X > 255 || p.Y < 0 || p.Y > 255) return;
  PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), item, 0);
}
void LayMoney(Game& g, Long amount) {
  LayAtPlayer(g,
              GenItem(g, kMoneyKind, kRollBlessing, amount, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0));
}
// A random item of levels lo..hi, blessing rolled, count from its range.
void LayRandomItem(Game& g, Byte lo, Byte hi) {
  constexpr Byte kAnyClass = 20;
  const Integer kind = RandItemKind(g, lo, hi, kAnyClass, 0, 0, 0, g.items.BookClassWeight);
  // Leaves before GenItem, which would otherwise be asked to make an item of kind 0.
  if (kind == 0) return;
  LayAtPlayer(
      g, GenItem(g, kind, kRollBlessing, kCountFromRange, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0));
}
void LayKind(Game& g, Integer kind, Byte blessing, Long count) {
  LayAtPlayer(g, GenItem(g, kind, blessing, count, 0, quest::kFullyKnown, 0, kRolledAffix, kRolledAffix, 0));
}

// ---- The old man ----

void Dedok(Game& g, Integer z) {
  Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  Integer& told = g.core.QuestState[quest::kTreasure];
  // Hostility is settled first, so a hostile old man never reaches the change into the ghost,
  // however far the treasure word has gone.
  if (!FriendlyToPlayer(g, *m)) {
    if (told == quest::kNoteFound) return Speak(g, m->Name(1, 0), speech::kOldManLead, speech::kOldManHissed);
    return Speak(g, m->Name(1, 0), kShouts, speech::kOldManHostile);
  }
  if (told > quest::kTreasureRaved) {
    Speak(g, speech::kOldManFound);
    // Copied before Destroy, because the cell is needed afterwards and the slot's fields should
    // not be relied on once the creature is gone.
    const Integer x = m->X;
    const Integer y = m->Y;
    m->Destroy();
    // The old man's cell is free now; the ghost rises on it with its own side.
    if (x >= 0 && x <= 255 && y >= 0 && y <= 255) {
      const Integer ghost = CreateUnique(g, static_cast<Byte>(x), static_cast<Byte>(y), kGhostUnique, 0);
      // Speaker gives nullptr for a slot number out of range or a free slot, so SetAI is called
      // only when a creature really stands in the returned slot.
      if (Monster* gh = Speaker(g, ghost)) gh->SetAI(1, Integer{-1});
    }
    return Speak(g, speech::kGhostRises);
  }
  // The draw gives 0 to 10: three of the eleven values lead to the treasure, 3 to 9 have a line
  // each, and default serves 10.
  switch (TalkDraw(g, 11)) {
    case 0:
    case 1:
    case 2:
      if (told == 0) {
        Speak(g, speech::kTreasureStory);
        // Written at the first telling only, so later draws of 0 to 2 take the other branch. The
        // ghost needs a value above this one, which this function never sets.
        told = quest::kTreasureRaved;
      } else {
        Speak(g, speech::kTreasureAgain);
      }
      return;
    case 3: return Speak(g, speech::kOldManChalk);
    case 4: return Speak(g, speech::kOldManElephants);
    case 5: return Speak(g, speech::kOldManScared);
    case 6: return Speak(g, speech::kOldManEggplant);
    case 7: return Speak(g, speech::kOldManHums);
    case 8: return Speak(g, speech::kOldManBegone);
    case 9: return Speak(g, speech::kOldManMoose);
    default: return Speak(g, speech::kOldManMischief);
  }
}

// ---- The goblin chief ----

constexpr Integer kGiftDraw = 26;
// Despite the names, this is the cell Gobagoba sends the camp to; the gift itself is laid at the
// player's cell.
constexpr Byte kGiftX = 64;
constexpr Byte kGiftY = 38;
constexpr Integer kCampKinds[] = {8, 9, 24, 41};
constexpr Integer kChiefXP = 150;

// One roll of 1 to 26 picks among four rewards: 1-9, 10-17, 18-22 and 23-26, that is 9, 8, 5 and 4
// of the values. A draw of 9, for example, becomes 10 and falls in the second.
void ChiefGift(Game& g) {
  constexpr Integer kGiftWeapon = 147;
  constexpr Byte kGiftSuffix = 4;
  const Integer gift = TalkDraw(g, kGiftDraw) + 1;
  if (gift <= 9) {
    const Byte prefix = static_cast<Byte>(TalkDraw(g, 7) + 1);
    LayAtPlayer(g,
                GenItem(g, kGiftWeapon, kUncursed, kCountFromRange, 0, quest::kFullyKnown, 0, prefix, kGiftSuffix, 0));
    // The draw gives 0 to 39, so this lays 75 to 114 coins.
    LayMoney(g, TalkDraw(g, 40) + 75);
  } else if (gift <= 17) {
    LayKind(g, 51, kBlessed, 3);
    LayKind(g, 52, kBlessed, 2);
    LayKind(g, quest::kHealingPotion, kBlessed, 2);
    LayKind(g, 42, kBlessed, 1);
  } else if (gift <= 22) {
    LayMoney(g, 200);
    LayKind(g, 49, kBlessed, 2);
    LayKind(g, 50, kBlessed, kCountFromRange);
  } else {
    LayRandomItem(g, 4, 6);
    LayRandomItem(g, 3, 5);
    LayKind(g, 51, kUncursed, 3);
  }
}

// The witch word goes from 0 to kTaken to kDone, at most one step a talk. Her death is not looked
// at while the word is 0, so if she is already dead the first talk only gives the task and the
// next one pays.
void Gobagoba(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  // Only the chief himself, friendly, speaks of the witch.
  if (m->UnikTip != kChiefUnique || !FriendlyToPlayer(g, *m)) return Chukcha(g, z);
  const std::string name = m->Name(1, -1);
  Integer& witch = g.core.QuestState[quest::kWitch];
  if (witch == 0) {
    Speak(g, name, kSays, speech::kChiefHiding);
    witch = quest::kTaken;
  } else if (witch == quest::kTaken && Killed(g, kWitchUnique)) {
    Speak(g, name, speech::kChiefGlad, speech::kChiefThanks);
    // Moving the word on is what keeps the gift and the experience from being given again at the
    // next talk.
    witch = quest::kDone;
    ChiefGift(g);
    g.player.XP(kChiefXP);
    // The camp goes to the chief's cave and stays there.
    for (Integer s = 1; s <= kMonsterSlots; ++s) {
      Monster& goblin = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
      for (Integer k : kCampKinds)
        if (goblin.Tip == k) goblin.SetAI(2, AIOListOf({kGiftX, kGiftY}));
    }
  } else if (witch == quest::kTaken) {
    Speak(g, name, kSays, speech::kChiefAfraid);
  } else if (witch == quest::kDone) {
    Speak(g, name, speech::kChiefGlad, speech::kChiefThanksAgain);
  }
  // Any other value (a damaged save) says nothing rather than guess.
}

// ---- The hunter ----

constexpr Integer kHunterXP = 150;
constexpr Long kHunterMoney = 200;

// The elder raises this word from 0 to 1 when he gives the goblin task, so 0 means it has not been
// given.
bool GoblinTaskUnderway(const Game& g) {
  const Integer w = g.core.QuestState[quest::kGoblins];
  return w >= 1 && w <= 99;
}

// Exchange runs this after printing the reply and passes only the slot number, so the creature is
// looked up again. The escort word set here makes later talks answer with kHunterFollowing instead
// of repeating the offer.
void HunterJoins(Game& g, Integer z) {
  Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  g.core.QuestState[quest::kHunterEscorts] = 1;
  m->Fraction = kPlayerSide;
  m->SetAI(6, AIOListOf({-1, 74, 1}));
}

const std::array<Topic, 1> kHunterTopics{{
    {{"*гоблин*"}, nullptr, speech::kHunterJoins, HunterJoins},
}};

void Ohotnik(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Say(g, name, kShouts, "\"Умри!\"");
  Integer& catacombs = g.core.QuestState[quest::kCatacombs];
  if (catacombs == 0) {
    Speak(g, name, speech::kHunterCurses, speech::kHunterRequest);
    catacombs = quest::kTaken;
  } else if (catacombs == quest::kTaken && g.core.QuestState[quest::kCatacombLevels] == quest::kAllCatacombLevels) {
    // The level word must equal kAllCatacombLevels exactly; with any other value a taken task
    // falls to the waiting line below.
    Speak(g, speech::kHunterThanks);
    LayMoney(g, kHunterMoney);
    LayRandomItem(g, 3, 5);
    g.player.XP(kHunterXP);
    catacombs = quest::kDone;
  } else if (catacombs == quest::kTaken) {
    Speak(g, speech::kHunterWaiting);
  } else if (g.core.QuestState[quest::kHunterEscorts] == 1) {
    // Tested before the kDone branch, since the catacombs are already done when he joins and the
    // offer would otherwise come up again.
    Speak(g, speech::kHunterFollowing);
  } else if (catacombs == quest::kDone) {
    Speak(g, speech::kHunterOffer);
    std::vector<std::string_view> keys = {speech::kHunterNothing};
    if (GoblinTaskUnderway(g)) keys.push_back(speech::kHunterGoblins);
    // Every answer but the goblins is a no, "пока" included.
    Exchange(g, z, keys, kHunterTopics, speech::kHunterNever);
  }
}

// ---- The landowner ----

constexpr Integer kLandownerXP = 300;

void Balbes(Game& g, Integer z) {
  const Monster* m = Speaker(g, z);
  if (m == nullptr) return;
  const std::string name = m->Name(1, -1);
  if (!FriendlyToPlayer(g, *m)) return Speak(g, name, kShouts, speech::kLandownerHostile);
  Integer& bracelet = g.core.QuestState[quest::kBracelet];
  if (bracelet == 0) {
    // Flag 2 puts the more-prompt after this line, because the task speech follows at once.
    ShowMessage(g, name + std::string(speech::kLandownerSneers), 2);
    Speak(g, speech::kLandownerTask);
    bracelet = quest::kTaken;
  } else if (bracelet == quest::kTaken) {
    PileClass& pack = g.player.Pack;
    // A slot number in the pack, 0 when the bracelet is not there; it is used below before
    // anything is added to the pack.
    const Integer at = pack.FindItem(kBracelet);
    if (at == 0) return Speak(g, speech::kLandownerNoBracelet);
    Speak(g, speech::kLandownerPays);
    bracelet = quest::kDone;
    g.player.XP(kLandownerXP);
    // Taken out before the payment goes in, so a slot the bracelet leaves empty can serve the
    // coins. HandOver tries the pack first and the floor second, unlike the rewards laid straight
    // on the floor.
    pack.Remove(g, at, 1);  // one of a stack
    HandOver(g, GenItem(g, kMoneyKind, kRollBlessing, kBraceletPrice, 0, quest::kFullyKnown, 0, kRolledAffix,
                        kRolledAffix, 0));
  } else if (bracelet == quest::kDone) {
    Speak(g, speech::kLandownerDone);
  }
}

}  // namespace

// Handlers receive four numbers, of which a talk uses only the first, the speaker's slot. The
// lambdas hold g by reference, so the Game must outlive its registered events.
void RegisterQuestTalkers(Game& g) {
  EventControl& e = g.effects.Events;
  e.Register("Dedok", [&g](Integer z, Integer, Integer, Integer) { Dedok(g, z); });
  e.Register("Gobagoba", [&g](Integer z, Integer, Integer, Integer) { Gobagoba(g, z); });
  e.Register("Ohotnik", [&g](Integer z, Integer, Integer, Integer) { Ohotnik(g, z); });
  e.Register("Balbes", [&g](Integer z, Integer, Integer, Integer) { Balbes(g, z); });
}

}  // namespace mv
