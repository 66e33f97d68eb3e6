// The quest givers with the game's own content on an open stone level: the
// mad old man and the ghost, the goblin chief and his gift, the hunter and
// his escort, the landowner and the bracelet; and what each says.  No talk
// spends time: the clock's cost label must stay untouched throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "effects/speech_quests.h"
#include "effects/speech_wayfarer.h"
#include "talkers_fixture.h"

namespace mv {
namespace {

using test::DrawOf;
using test::kEnter;
using test::kHostile;
using test::kSpace;
using test::kAtX;
using test::kAtY;
using test::kVillage;
using test::Texts;
using test::Waits;
constexpr Integer kTraveller = 37;
constexpr Integer kOldMan = 33, kGhost = 16, kHunter = 20, kChief = 25, kWitch = 35, kLandowner = 38;  // uniques
// These two are monster kinds passed to PlaceMonster, while the numbers above identify uniques:
// they index UniqueStatus and are compared with UnikTip. The chief therefore has both a unique
// number, 25, and a kind, 41.
constexpr Integer kGoblin = 8, kChiefKind = 41;
constexpr Integer kBracelet = 181, kMoney = 117;

// Shared ground for the quest givers. A test places one speaker, sets the quest words it needs,
// queues key presses with Pages, talks, and then compares the messages and the state left behind.
struct QuestTalkTest : test::TalkersTest {
  void SetUp() override {
    TalkersTest::SetUp();
    // Far from the next level: a gain only lowers what is still needed.
    p.Expa = 30000;
  }
  // The one speaker, beside the player, every unique unmet.
  Integer PutUnique(Integer unique, Byte fraction) {
    // Cleared first so that a test looping over cases never has two speakers on the level, and no
    // unique carries its status from one case into the next.
    Clear();
    return TalkersTest::PutUnique(unique, fraction);
  }
  // Resets monsters and unique statuses only. Quest words and items on the floor survive, so a
  // test that loops must reset those itself.
  void Clear() {
    ClearMonsters();
    g.core.UniqueStatus.fill(0);
  }
  // The kinds and counts lying on the player's cell.
  std::multimap<Integer, Long> Floor() {
    // A multimap keeps two records of the same kind apart, so size() counts item records, not
    // kinds. The base Floor is called by its qualified name because this method hides it.
    std::multimap<Integer, Long> out;
    for (const ItemRecord& r : TalkersTest::Floor()) out.emplace(r.Kind, r.Count);
    return out;
  }
};

// The expected messages when the speaker's name and manner precede the speech. The lead joins the
// first line only, and the speech must have at least one line because front() needs an element.
std::vector<std::string> Led(const std::string& lead, Speech s) {
  std::vector<std::string> out = Texts(s);
  out.front() = lead + out.front();
  return out;
}

// ---- The speeches ----

TEST(QuestSpeechTest, EverySpeechIsQuotedWhereSpokenShortAndWaitsBetweenItsLinesOnly) {
  const struct {
    const char* what;
    Speech s;
    std::size_t lines;
    Long lastFlags = 0;  // the old man's and the ghost's lines all wait
  } speeches[] = {
      {"old man found", speech::kOldManFound, 5, 2},   {"ghost", speech::kGhostRises, 3, 2},
      {"story", speech::kTreasureStory, 8},         {"again", speech::kTreasureAgain, 3},
      {"elephants", speech::kOldManElephants, 2},   {"eggplant", speech::kOldManEggplant, 2},
      {"chief hiding", speech::kChiefHiding, 5},    {"chief thanks", speech::kChiefThanks, 4},
      {"chief again", speech::kChiefThanksAgain, 3}, {"hunter request", speech::kHunterRequest, 10},
      {"hunter thanks", speech::kHunterThanks, 5},  {"landowner task", speech::kLandownerTask, 9},
      {"landowner pays", speech::kLandownerPays, 2},
      {"hunter joins", speech::kHunterJoins, 1},
  };
  // Lines that are narration, not speech.
  const std::vector<std::string> narration = {
      "Старик смотрит на тебя. Его взгляд стал осмысленным.", "Старик злобно улыбнулся.",
      "Внезапно Чупакабра превращается в призрака!", "Старик смотрит куда-то вдаль безумными глазами.",
      "Внезапно взгляд его проясняется, и он замечает твоё присутствие.",
      "Вдруг Чупакабра чихнул и снова начал разговаривать сам с собой.", "Потом он замечает тебя и успокаивается."};
  // The index decides the expected flags. For the eight-line story the first seven lines must
  // carry 2 and the last 0, while all five lines of the old man's discovery carry 2.
  for (const auto& c : speeches) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.s.size(), c.lines);
    for (std::size_t i = 0; i < c.s.size(); ++i) {
      const std::string t(c.s[i].text);
      SCOPED_TRACE(t);
      EXPECT_LE(text::Length(t), 200u);
      EXPECT_EQ(c.s[i].flags, i + 1 < c.s.size() ? 2 : c.lastFlags) << "2 between the lines";
      // Narration is recognised by the whole line, so rewording such a line in the speeches needs
      // the same change in the list above, or the line is then required to have quotes.
      const bool told = std::find(narration.begin(), narration.end(), t) != narration.end();
      if (!told) {
        EXPECT_EQ(t.front(), '"');
        EXPECT_EQ(t.back(), '"');
      }
      // The mended misspellings stay mended.
      for (const char* bad : {"присутсвие", "обрано", "боиться", "впревые", "чтоли", "c браслетом"})
        EXPECT_EQ(t.find(bad), std::string::npos) << bad;
    }
  }
}

// ---- Hostile speakers ----

TEST_F(QuestTalkTest, HostileQuestGiversOnlyShout) {
  const struct {
    const char* what;
    Integer unique;
    std::size_t word;
    Integer value;
    int draw, n;  // n 0: no draw
    const char* name;
    const char* lead;
    const char* line;
  } cases[] = {
      {"old man", kOldMan, 1, 0, 0, 0, "Чупакабра", " кричит: ", "\"Ааа! На меня напал живой баклажан!\""},
      {"old man, told", kOldMan, 1, 1, 0, 0, "Чупакабра", " кричит: ", "\"Ааа! На меня напал живой баклажан!\""},
      {"old man, treasure found", kOldMan, 1, 2, 0, 0, "Чупакабра", " шипит: ", "\"Ты РаЗоЗлИл МеНя, СмЕрТнЫй! УмРи!!!\""},
      {"chief: a goblin's shout", kChief, 8, 0, 4, 13, "Угрух", " кричит: ", "\"Твоя умирать!\""},
      {"hunter", kHunter, 3, 0, 0, 0, "Охотник Каргуд", " кричит: ", "\"Умри!\""},
      {"hunter, done", kHunter, 3, 100, 0, 0, "Охотник Каргуд", " кричит: ", "\"Умри!\""},
      {"landowner", kLandowner, 11, 1, 0, 0, "Пьяница Кычкыдум", " кричит: ", "\"ЫБЫ? АЛУАУР!\""},
  };
  // Each case sets one quest word and expects one shouted line. The old man's and the hunter's
  // rows repeat with later quest values to show whether progress alters the shout: it does for the
  // old man at 2, not for the hunter at 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Integer s = PutUnique(c.unique, kHostile);
    // PutUnique leaves the quest words alone, so the value from the previous case is wiped here
    // before the one under test is set.
    g.core.QuestState.fill(0);
    g.core.QuestState[c.word] = c.value;
    // Only the chief's row scripts a draw, value 4 out of 13, because his shout is picked from the
    // goblins' lines.
    if (c.n != 0) g.rng.Script({DrawOf(c.draw, c.n)});
    const std::string name = c.name;
    // Reading the messages also empties them. This call drops whatever earlier steps left, so the
    // comparison after Talk sees that talk alone.
    Messages();
    Talk();
    EXPECT_EQ(Messages(), std::vector<std::string>{name + c.lead + c.line});
    // A hostile talk must not advance the quest.
    EXPECT_EQ(g.core.QuestState[c.word], c.value);
    EXPECT_EQ(Slot(s).UnikTip, c.unique) << "nobody changed";
    EXPECT_FALSE(g.ui.ChatList->Visible());
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

TEST_F(QuestTalkTest, ATalkToASlotThatHoldsNobodySaysNothing) {
  // The four handlers are called by event name so that the slot number can be chosen freely. Slots
  // count from 1, so 0 and -3 can never hold a monster, and Clear has emptied slot 5.
  for (const char* name : {"Dedok", "Gobagoba", "Ohotnik", "Balbes"}) {
    for (Integer z : {Integer{0}, Integer{5}, Integer{-3}, Integer{200}}) {
      SCOPED_TRACE(testing::Message() << name << " " << z);
      Clear();
      Messages();
      g.effects.Events.Call(name, z, 0, 0, 0);
      EXPECT_TRUE(Messages().empty());
    }
  }
}

// ---- The old man ----

TEST_F(QuestTalkTest, TheOldManRavesByHisDrawAndTellsTheTreasureOnlyByChance) {
  // Each of the eleven draws is tried once, with the quest word before and after. Draws 0 and 2
  // tell the story and raise the word from 0 to 1; the others leave it as it was.
  const struct {
    int c;
    Integer word, after;
    Speech said;
  } cases[] = {
      {0, 0, 1, speech::kTreasureStory},  {2, 0, 1, speech::kTreasureStory}, {1, 1, 1, speech::kTreasureAgain},
      {3, 0, 0, speech::kOldManChalk},    {4, 0, 0, speech::kOldManElephants}, {5, 1, 1, speech::kOldManScared},
      {6, 0, 0, speech::kOldManEggplant}, {7, 0, 0, speech::kOldManHums},    {8, 0, 0, speech::kOldManBegone},
      {9, 0, 0, speech::kOldManMoose},    {10, 1, 1, speech::kOldManMischief},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    const Integer s = PutUnique(kOldMan, kVillage);
    g.core.QuestState[1] = c.word;
    // Scripts the single draw out of 11 that picks the raving. ScriptEmpty further down shows that
    // the talk really used it.
    g.rng.Script({DrawOf(c.c, 11)});
    // One key press is queued for each line that waits. The story has eight lines and the last
    // does not wait, so it needs seven; the check for pending events then fails if a press is left
    // over.
    Pages(Waits(c.said));
    Messages();
    Talk();
    EXPECT_EQ(Messages(), Texts(c.said));
    EXPECT_EQ(g.core.QuestState[1], c.after);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(Slot(s).UnikTip, kOldMan);
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

TEST_F(QuestTalkTest, TheTreasureFoundTurnsTheOldManIntoTheWanderingGhostOnHisCell) {
  const Integer s = PutUnique(kOldMan, kVillage);
  // At 2 the treasure has been found, and the talk leads straight to the change instead of a
  // random raving, so no draw is scripted.
  g.core.QuestState[1] = 2;
  // Both speeches run in one talk and all their lines wait, the last ones included: 5 + 3 = 8 key
  // presses.
  Pages(Waits(speech::kOldManFound) + Waits(speech::kGhostRises));
  Messages();
  Talk();
  std::vector<std::string> expected = Texts(speech::kOldManFound);
  for (const std::string& l : Texts(speech::kGhostRises)) expected.push_back(l);
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(g.core.QuestState[1], 2);
  Integer ghosts = 0, oldMen = 0;
  for (Integer i = 1; i <= kMonsterSlots; ++i) {
    // Tip 0 marks an empty slot. It is skipped so that a UnikTip left in a freed slot is not
    // counted as a living unique.
    if (Slot(i).Tip == 0) continue;
    if (Slot(i).UnikTip == kOldMan) ++oldMen;
    if (Slot(i).UnikTip != kGhost) continue;
    ++ghosts;
    // The ghost has to stand on the very cell the old man occupied, beside the player.
    EXPECT_EQ(Slot(i).X, kAtX);
    EXPECT_EQ(Slot(i).Y, kAtY);
    EXPECT_EQ(Slot(i).AI, 1) << "the ghost wanders";
  }
  EXPECT_EQ(oldMen, 0) << "slot " << s << " was freed";
  EXPECT_EQ(ghosts, 1);
  EXPECT_EQ(g.core.UniqueStatus[kGhost], 1);
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

// ---- The goblin chief ----

TEST_F(QuestTalkTest, AGoblinThatIsNotTheChiefTalksAsAGoblin) {
  Clear();
  // This goblin has the chief's kind but is placed without a unique number. The talk must take the
  // ordinary goblin line, draw 4 of 11, and leave the chief's quest word at 0.
  const Integer s = PlaceMonster(g, kAtX, kAtY, kChiefKind, kVillage);
  ASSERT_NE(s, 0);
  Slot(s).Fraction = kVillage;
  g.rng.Script({DrawOf(4, 11)});
  Messages();
  Talk();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Гоблин-вожак говорит: \"Моя хороший охотник!\""});
  EXPECT_EQ(g.core.QuestState[8], 0);
}

TEST_F(QuestTalkTest, TheChiefAsksForTheWitchThenThanksWithOneGiftOnceAndSendsTheCampAway) {
  // The slot is kept because the chief's orders are checked after the camp is told to leave.
  // Through the test his quest word goes from 0 to 1 when he asks, and to 100 when he gives
  // thanks.
  Integer s = PutUnique(kChief, kVillage);
  const std::string name = "Гоблин-вожак Угрух";
  Pages(Waits(speech::kChiefHiding));
  Messages();
  Talk();
  EXPECT_EQ(Messages(), Led(name + " говорит: ", speech::kChiefHiding));
  EXPECT_EQ(g.core.QuestState[8], 1);

  Talk();  // the witch alive
  // The witch's status is still 0, so asking again changes neither the quest word nor the floor.
  EXPECT_EQ(Messages(), Led(name + " говорит: ", speech::kChiefAfraid));
  EXPECT_EQ(g.core.QuestState[8], 1);
  EXPECT_TRUE(Floor().empty());

  // The witch dead: thanks, the gift at the player's feet, and the camp leaves.
  const Integer goblin = PlaceMonster(g, 40, 20, kGoblin, kHostile);
  ASSERT_NE(goblin, 0);
  // Status 2 counts the witch as dead, and this alone lets the next talk reward the player. The
  // quest word is still 1.
  g.core.UniqueStatus[kWitch] = 2;
  // Expa holds the experience still needed, so it falls on a gain. The reward is therefore the old
  // value minus the new one, here and in the other reward tests.
  const Integer xp = p.Expa;
  g.rng.Script({DrawOf(11, 26)});  // g = 12: the potions and scrolls
  Pages(Waits(speech::kChiefThanks));
  Talk();
  const std::vector<std::string> said = Messages();
  // The talk may add messages of its own after the speech, so only the first four are compared.
  // This assertion keeps begin() + 4 within the list.
  ASSERT_GE(said.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + 4), Led(name + " радостно кричит: ", speech::kChiefThanks));
  EXPECT_EQ(g.core.QuestState[8], 100);
  EXPECT_EQ(xp - p.Expa, 150);
  EXPECT_EQ(Floor(), (std::multimap<Integer, Long>{{51, 3}, {52, 2}, {30, 2}, {42, 1}}));
  // The other goblin stands far away at 40, 20 and is hostile, unlike the chief. Both must receive
  // the same orders, so the departure depends neither on distance nor on faction.
  for (Integer i : {s, goblin}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Slot(i).AI, 2);
    EXPECT_EQ(Slot(i).AIO, AIOListOf({64, 38}));
  }

  // The second thanks gives nothing more.
  Pages(Waits(speech::kChiefThanksAgain));
  Talk();
  EXPECT_EQ(Messages(), Led(name + " радостно кричит: ", speech::kChiefThanksAgain));
  // Four records are still the four kinds of the first gift. A second gift would add records or
  // change the experience checked next.
  EXPECT_EQ(Floor().size(), 4u);
  EXPECT_EQ(xp - p.Expa, 150);
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

TEST_F(QuestTalkTest, TheChiefsGiftIsOneOfFourSetsByItsDraw) {
  const struct {
    int g;  // 1..26
    // The rows take both ends of each range: 1 to 9, 10 to 17, 18 to 22 and 23 to 26. Moving a
    // boundary by one makes a row fail.
    std::vector<Integer> kinds;  // what lies on the cell, in any order; 0 a random kind
  } cases[] = {
      {1, {147, kMoney}},  {9, {147, kMoney}},       {10, {51, 52, 30, 42}},
      {17, {51, 52, 30, 42}}, {18, {kMoney, 49, 50}}, {22, {kMoney, 49, 50}},
      {23, {0, 0, 51}}, {26, {0, 0, 51}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g);
    PutUnique(kChief, kVillage);
    // The gifts of the previous case lie on the same cell, and PutUnique does not remove them.
    ClearFloor();
    g.core.QuestState[8] = 1;
    g.core.UniqueStatus[kWitch] = 2;
    // The draw counts from 0 and the gift number from 1, so gift 10 needs draw 9 of 26. Only the
    // choice of set is scripted; amounts drawn afterwards are checked as ranges.
    g.rng.Script({DrawOf(c.g - 1, 26)});
    Pages(Waits(speech::kChiefThanks));
    Talk();
    const std::multimap<Integer, Long> floor = Floor();
    // Counts the kinds known in advance. With random ones in the set one record fewer is allowed:
    // for {0, 0, 51} named is 1 and at least two records must lie there, while {147, money} must
    // have both.
    std::size_t named = 0;
    for (Integer k : c.kinds) {
      if (k == 0) continue;
      ++named;
      EXPECT_EQ(floor.count(k), 1u) << k;
    }
    // Random kinds may fall on a named one or on each other; never fewer than drawn.
    EXPECT_GE(floor.size(), c.kinds.size() - (c.kinds.size() - named > 0 ? 1 : 0));
    if (c.g <= 9) {
      const Integer at = w.Cell(p.X, p.Y).Pile;
      // Walks the linked records of the cell directly, since Floor keeps only kind and count, and
      // the prefix, suffix and blessing are needed here.
      for (Integer i = at; i > 0; i = g.piles.FloorPiles.NextLink(i)) {
        const ItemRecord& it = g.piles.FloorPiles.Slot(i);
        if (it.Kind == 147) {
          EXPECT_GE(it.Prefix, 1);
          EXPECT_LE(it.Prefix, 7);
          EXPECT_EQ(it.Suffix, 4);
          EXPECT_EQ(it.Blessing, kUncursed);
        }
        if (it.Kind == kMoney) {
          EXPECT_GE(it.Count, 75);
          EXPECT_LE(it.Count, 114);
        }
        // A record linked to itself would keep the loop running for ever, so the walk stops there.
        if (i == g.piles.FloorPiles.NextLink(i)) break;
      }
    }
    if (c.g >= 18 && c.g <= 22) {
      ASSERT_EQ(floor.count(kMoney), 1u);
      // In this set the money is a fixed 200, unlike the 75 to 114 coins of the first set.
      EXPECT_EQ(floor.find(kMoney)->second, 200);
    }
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

// ---- The hunter ----

TEST_F(QuestTalkTest, TheHunterAsksThenWaitsThenRewardsWhenAllFourLevelsAreCleared) {
  PutUnique(kHunter, kVillage);
  const std::string name = "Охотник Каргуд";
  Pages(Waits(speech::kHunterRequest));
  Messages();
  Talk();
  EXPECT_EQ(Messages(), Led(name + ", не замечая тебя, ругается: ", speech::kHunterRequest));
  EXPECT_EQ(g.core.QuestState[3], 1);

  // The word holds one bit for each level, 1 + 2 + 4 + 8 = 15 when all are cleared. 7, 11 and 14
  // each lack a single bit (8, 4 and 1), so three levels out of four must still leave him waiting.
  for (Integer levels : {0, 7, 11, 14}) {
    SCOPED_TRACE(levels);
    g.core.QuestState[4] = levels;
    Talk();
    EXPECT_EQ(Messages(), Texts(speech::kHunterWaiting));
    EXPECT_EQ(g.core.QuestState[3], 1);
  }

  g.core.QuestState[4] = 15;
  const Integer xp = p.Expa;
  Pages(Waits(speech::kHunterThanks));
  Talk();
  const std::vector<std::string> said = Messages();
  ASSERT_GE(said.size(), 5u);
  // The lead with his name belongs to the first request only; his thanks begin directly with the
  // speech.
  EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + 5), Texts(speech::kHunterThanks));
  EXPECT_EQ(g.core.QuestState[3], 100);
  EXPECT_EQ(xp - p.Expa, 150);
  const std::multimap<Integer, Long> floor = Floor();
  ASSERT_EQ(floor.count(kMoney), 1u);
  EXPECT_EQ(floor.find(kMoney)->second, 200);
  EXPECT_EQ(floor.size(), 2u) << "the money and one random item";
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

TEST_F(QuestTalkTest, TheHunterJoinsAgainstTheGoblinsOnlyWhenAskedAboutThem) {
  // The goblin task decides what is listed, the typed answer decides whether he joins. The
  // ready-made sentence appears for 1, 50 and 99 but not for 0 or 100, yet the second row joins
  // with the task at 0.
  const struct {
    const char* answer;
    Integer goblinTask;
    bool joins;
    std::vector<std::string> list;
  } cases[] = {
      {"Пошли гоблинов убивать.", 1, true, {"пока ничего", "Пошли гоблинов убивать."}},
      {"помоги мне с гоблинами", 0, true, {"пока ничего"}},  // the pattern decides, not the list
      {"Гоблины", 50, false, {"пока ничего", "Пошли гоблинов убивать."}},  // capitals differ
      {"пока", 100, false, {"пока ничего"}},
      {"пока ничего", 99, false, {"пока ничего", "Пошли гоблинов убивать."}},
      {"*", 0, false, {"пока ничего"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const Integer s = PutUnique(kHunter, kVillage);
    g.core.QuestState[3] = 100;
    // A case in which he joined leaves this word at 1, and the next talk would then take the
    // following branch instead of asking.
    g.core.QuestState[5] = 0;
    g.core.QuestState[2] = c.goblinTask;
    // The queue is consumed in order: one key press for the line before the question, then the
    // typed answer.
    Pages(1);
    Type(c.answer);
    Messages();
    Talk();
    std::vector<std::string> list;
    // The list is hidden once the talk ends but keeps its items, so it can still be read here.
    for (std::size_t i = 0; i < g.ui.ChatList->Count(); ++i) list.push_back(g.ui.ChatList->Item(i));
    EXPECT_EQ(list, c.list);
    const std::vector<std::string> said = Messages();
    ASSERT_FALSE(said.empty());
    // Only the last message is the reply; the question and what precedes it are not compared.
    EXPECT_EQ(said.back(), c.joins ? Texts(speech::kHunterJoins)[0] : "\"А, ну тогда ладно\"");
    EXPECT_EQ(g.core.QuestState[5], c.joins ? 1 : 0);
    EXPECT_EQ(Slot(s).Fraction, c.joins ? 1 : kVillage);
    if (c.joins) {
      EXPECT_EQ(Slot(s).AI, 6);
      EXPECT_EQ(Slot(s).AIO, AIOListOf({-1, 74, 1}));
      // Following the player now, he only cheers until the word is cleared.
      Talk();
      EXPECT_EQ(Messages(), Texts(speech::kHunterFollowing));
    }
    EXPECT_FALSE(g.ui.ChatList->Visible());
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

// ---- The landowner ----

TEST_F(QuestTalkTest, TheLandownerSendsForTheBraceletAndTakesOnlyOneOfAStack) {
  PutUnique(kLandowner, kVillage);
  const std::string name = "Пьяница Кычкыдум";
  // The opening line of contempt is a message of its own and waits too, hence one press more than
  // the speech needs.
  Pages(1 + Waits(speech::kLandownerTask));
  Messages();
  Talk();
  std::vector<std::string> expected = {name + " смотрит на тебя с презрением и ругается."};
  for (const std::string& l : Texts(speech::kLandownerTask)) expected.push_back(l);
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(g.core.QuestState[11], 1);

  Talk();
  EXPECT_EQ(Messages(), Texts(speech::kLandownerNoBracelet));
  EXPECT_EQ(g.core.QuestState[11], 1);

  // A stack of three, so that taking one bracelet can be told from taking the whole stack: two
  // must remain. A result of 0 would mean the item was not added.
  ASSERT_NE(p.Pack.AddItem(g, GenItem(g, kBracelet, kUncursed, 3, 0, 31, 0, 0, 0, 0), kMainPile), 0);
  const Long money = p.Money();
  const Integer xp = p.Expa;
  Pages(Waits(speech::kLandownerPays));
  Talk();
  const std::vector<std::string> said = Messages();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + 2), Texts(speech::kLandownerPays));
  EXPECT_EQ(g.core.QuestState[11], 100);
  EXPECT_EQ(PackCount(kBracelet), 2);
  EXPECT_EQ(p.Money() - money, 2500);
  EXPECT_EQ(xp - p.Expa, 300);

  // With the word at 100 another talk takes no bracelet and pays nothing, although two are still
  // in the pack.
  Talk();
  EXPECT_EQ(Messages(), Texts(speech::kLandownerDone));
  EXPECT_EQ(PackCount(kBracelet), 2);
  EXPECT_EQ(p.Money() - money, 2500);
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

TEST_F(QuestTalkTest, TheLandownersMoneyThePackRefusesLiesAtThePlayersFeet) {
  PutUnique(kLandowner, kVillage);
  g.core.QuestState[11] = 1;
  // A pack of one slot, holding the bracelet: the coins find no room.
  p.Pack.SetCapacity(1);
  // Two bracelets, not one: handing over the only one would empty the single slot and make room
  // for the coins. With one left the slot stays taken.
  ASSERT_NE(p.Pack.AddItem(g, GenItem(g, kBracelet, kUncursed, 2, 0, 31, 0, 0, 0, 0), kMainPile), 0);
  Pages(Waits(speech::kLandownerPays));
  Talk();
  EXPECT_EQ(g.core.QuestState[11], 100);
  EXPECT_EQ(PackCount(kBracelet), 1);
  const std::multimap<Integer, Long> floor = Floor();
  ASSERT_EQ(floor.count(kMoney), 1u);
  // The whole payment has to lie there as one record, with nothing lost.
  EXPECT_EQ(floor.find(kMoney)->second, 2500);
}

TEST_F(QuestTalkTest, ARandomRewardThatFindsNoKindIsSkipped) {
  // No kind may be drawn: the hunter's random item is left out, his money is not.
  for (ItemKind& k : g.items.ItemKindTable) k.Frequency = 0;
  PutUnique(kHunter, kVillage);
  g.core.QuestState[3] = 1;
  g.core.QuestState[4] = 15;
  Pages(Waits(speech::kHunterThanks));
  Talk();
  // The complete floor is compared, so an empty or invalid record in place of the missing item
  // would also fail.
  EXPECT_EQ(Floor(), (std::multimap<Integer, Long>{{kMoney, 200}}));
  EXPECT_EQ(g.core.QuestState[3], 100);
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

TEST_F(QuestTalkTest, QuestWordsOutsideTheirChainsSayNothingAndChangeNothing) {
  const struct {
    Integer unique;
    std::size_t word;
    Integer value;
  } cases[] = {
      {kChief, 8, 7}, {kChief, 8, -1}, {kHunter, 3, 42}, {kHunter, 3, -5}, {kLandowner, 11, 50}, {kLandowner, 11, 101},
  };
  // The three quest words use 0, 1 and 100. The values tried lie between those steps, below 0 or
  // just above 100, and must be neither answered nor corrected.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unique << ": " << c.value);
    PutUnique(c.unique, kVillage);
    g.core.QuestState.fill(0);
    g.core.QuestState[c.word] = c.value;
    Messages();
    Talk();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(g.core.QuestState[c.word], c.value);
    EXPECT_TRUE(Floor().empty());
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

// ---- The traveller ----

TEST(QuestSpeechTest, TheTravellersSpeechesHaveTheirLengthsQuotesAndWaits) {
  // The last line waits unless it ends the talk.
  const test::SpeechShape speeches[] = {
      {"first", speech::kWayfarerFirst, 4, true},
      {"again", speech::kWayfarerAgain, 1, true},
      {"Kavi", speech::kWayfarerKavi, 5, false},
      {"roads", speech::kWayfarerRoads, 3, true},
      {"house", speech::kWayfarerStrangeHouse, 3, true},
      {"that's all", speech::kWayfarerThatsAll, 1, false},
      {"short tomb", speech::kWayfarerTombShort, 5, false},
      {"long tomb", speech::kWayfarerTombLong, 18, false},
      {"village", speech::kWayfarerVillage, 3, false},
      {"forest", speech::kWayfarerForest, 2, false},
      {"pass", speech::kWayfarerPass, 3, false},
      {"Corvin", speech::kWayfarerCorvin, 14, false},
  };
  test::ExpectSpeeches(speeches);
  for (const test::SpeechShape& c : speeches)
    for (const SpeechLine& l : c.s)
      for (const char* bad : {"путешесетвовал", "в пустные", "чтобы жил"})
        EXPECT_EQ(l.text.find(bad), std::string::npos) << c.what << ": " << bad;
}

// Starts every test with the friendly traveller beside the player and all quest words at 0, which
// means he has not been met. The slot is kept so that a test can change him afterwards.
struct TravellerTest : QuestTalkTest {
  Integer s = 0;
  std::string name;
  void SetUp() override {
    QuestTalkTest::SetUp();
    s = PutUnique(kTraveller, kVillage);
    name = "Странник Велимир";
    g.core.QuestState.fill(0);
  }
  std::vector<std::string> List() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.ui.ChatList->Count(); ++i) out.push_back(g.ui.ChatList->Item(i));
    return out;
  }
  // One later talk with this answer; what was said after the question.
  std::vector<std::string> Ask(const std::string& answer, int waits) {
    // The traveller must have been met already, or he gives his first greeting and asks nothing.
    // The order matters: a press for the greeting, the answer to the question, then the presses
    // for the reply.
    Pages(1);
    Type(answer);
    Pages(waits);
    Messages();
    Talk();
    std::vector<std::string> said = Messages();
    EXPECT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], name + " говорит: \"Снова привет! Тебе что-то нужно?\"");
    EXPECT_EQ(said[1], "Что ответить?");
    // Drops the greeting and the question, so callers compare the reply alone.
    said.erase(said.begin(), said.begin() + std::min<std::size_t>(2, said.size()));
    EXPECT_EQ(fe.PendingEvents(), 0u);
    EXPECT_FALSE(g.ui.ChatList->Visible());
    return said;
  }
};

TEST_F(TravellerTest, TheFirstTalkGreetsAndAsksNothingThenTheListGrowsWithWhatIsKnown) {
  Pages(Waits(speech::kWayfarerFirst));
  Messages();
  Talk();
  EXPECT_EQ(Messages(), Led(name + " говорит: ", speech::kWayfarerFirst));
  // Meeting him sets 2 in this word, and hearing about the surroundings later adds 8, giving 10.
  EXPECT_EQ(g.core.QuestState[10], 2);
  EXPECT_EQ(g.ui.ChatList->Count(), 0u);
  EXPECT_EQ(fe.PendingEvents(), 0u);

  // The reply is of no interest here; the talk is held only to have the list of topics filled.
  Ask("пока", 0);
  EXPECT_EQ(List(), (std::vector<std::string>{"пока", "окрестности"}));

  // The surroundings told, without the necromancer's house.
  std::vector<std::string> roads = Texts(speech::kWayfarerRoads);
  roads.push_back(Texts(speech::kWayfarerThatsAll)[0]);
  EXPECT_EQ(Ask("расскажи про окрестности", Waits(speech::kWayfarerRoads)), roads);
  EXPECT_EQ(g.core.QuestState[10], 10);
  // The places are still absent, because the list was filled before this answer was given. They
  // show up in the next talk.
  EXPECT_EQ(List(), (std::vector<std::string>{"пока", "окрестности"}));

  Ask("пока", 0);
  EXPECT_EQ(List(), (std::vector<std::string>{"пока", "окрестности", "Мухоморово", "Деланский лес",
                                              "горный перевал", "гробница Ар'Кхамета"}));
  // These two words make Corvin and Kavi known, and together they add the last two entries.
  g.core.QuestState[19] = 3;
  g.core.QuestState[9] = 1;
  Ask("пока", 0);
  EXPECT_EQ(List(), (std::vector<std::string>{"пока", "окрестности", "Мухоморово", "Деланский лес",
                                              "горный перевал", "гробница Ар'Кхамета", "Джозеф Корвин", "Кави"}));
  // Told again, now with the house; the bit is not added twice.
  std::vector<std::string> all = Texts(speech::kWayfarerRoads);
  for (const std::string& l : Texts(speech::kWayfarerStrangeHouse)) all.push_back(l);
  all.push_back(Texts(speech::kWayfarerThatsAll)[0]);
  // Three lines about the roads and three about the house all wait, and the closing line does not:
  // 3 + 3 = 6. Adding 8 a second time would turn 10 into 18.
  EXPECT_EQ(Ask("окрестности", 6), all);
  EXPECT_EQ(g.core.QuestState[10], 10);
}

TEST_F(TravellerTest, EachTopicAnswersByItsPatternWhetherOrNotListed) {
  g.core.QuestState[10] = 2;  // met; nothing told, so no place is listed
  const struct {
    const char* answer;
    Integer bracelet;  // word 11
    Speech reply;      // empty: the common ending
    const char* other;
  } cases[] = {
      {"Кави", 0, speech::kWayfarerKavi, nullptr},
      {"где кави?", 0, speech::kWayfarerKavi, nullptr},
      {"гробница", 0, speech::kWayfarerTombShort, nullptr},
      {"гробница", 1, speech::kWayfarerTombLong, nullptr},
      {"гробница Ар'Кхамета", 100, speech::kWayfarerTombLong, nullptr},
      {"Мухоморово", 0, speech::kWayfarerVillage, nullptr},
      {"Деланский лес", 0, speech::kWayfarerForest, nullptr},
      {"горный перевал", 0, speech::kWayfarerPass, nullptr},
      {"Джозеф Корвин", 0, speech::kWayfarerCorvin, nullptr},  // before the surroundings were told
      {"Гробница", 0, {}, "\"Ээээ... Чего?\""},                 // capitals differ
      {"Пока", 0, {}, "\"Ээээ... Чего?\""},
      {"пока", 0, {}, nullptr},
      {"*", 0, {}, "\"Ээээ... Чего?\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // This word alone picks the tomb speech: the short one at 0, the long one at 1 and also at
    // 100, when the bracelet quest is over.
    g.core.QuestState[11] = c.bracelet;
    // An empty speech gives no lines and no waits, so for a plain goodbye the expected reply is
    // empty, and for an unknown answer it is just the puzzled line.
    std::vector<std::string> expected = Texts(c.reply);
    if (c.other != nullptr) expected.push_back(c.other);
    EXPECT_EQ(Ask(c.answer, Waits(c.reply)), expected);
    // Hearing about a single place does not count as hearing about the surroundings, so 8 is not
    // added.
    EXPECT_EQ(g.core.QuestState[10], 2);
  }
}

TEST_F(TravellerTest, AHostileTravellerOnlyShouts) {
  Slot(s).Fraction = kHostile;
  Messages();
  Talk();
  EXPECT_EQ(Messages(), std::vector<std::string>{name + " кричит: \"Ты недостоин жить!\""});
  // A hostile talk does not count as a meeting, so the word stays 0.
  EXPECT_EQ(g.core.QuestState[10], 0);
}

}  // namespace
}  // namespace mv
