// The village elder: the first meeting without a question, the topics of the
// exchange, every step of the task chain with its words, experience and
// rewards, the devils' attack, and words a save holds outside the chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "effects/speech_elder.h"
#include "talkers_fixture.h"

namespace mv {
namespace {

using test::DrawOf;
// This number goes to PutUnique, while kHunter and kHealer below go to Put, so the two sets of
// numbers are not interchangeable.
constexpr Integer kElder = 19;  // the unique
constexpr Integer kMoney = 117, kPotion = 30, kLetter = 261;
constexpr Integer kHunter = 32, kHealer = 33;
const std::string kName = "Староста Браннус";

// Base for the elder's tests: he stands in the village already met, so a talk goes straight to the
// greeting and the question. Input is queued before Talk in the order the conversation uses it,
// and a test then checks that none is left over.
struct ElderTest : test::TalkersTest {
  Integer elder = 0;
  void SetUp() override {
    TalkersTest::SetUp();
    elder = PutUnique(kElder, test::kVillage);
    // The value is a set of bits, 4 being the elder's own. Without it every talk would take the
    // first-meeting path, which asks nothing.
    g.core.QuestState[10] = 4;  // met
    // Expa falls as experience is gained. The rewards of the whole task table add up to 1020, so
    // 30000 leaves room for all of them without reaching zero.
    p.Expa = 30000;
    p.IN_ExpGain = 0;
  }
  // The greeting's page, the answer, and the reply's pages.
  void Ask(const std::string& answer, Speech reply) {
    // The order matters: the greeting's page is passed first, then the answer is typed, then the
    // reply's pages are passed.
    Pages(1);
    Type(answer);
    PagesOf(reply);
  }
  // Builds the expected log of a talk that reached the question. An empty list stands for an
  // answer that ends the talk, leaving just the greeting and the question.
  std::vector<std::string> Asked(std::initializer_list<Speech> reply) {
    std::vector<std::string> out = {kName + " говорит: " + std::string(speech::kElderGreeting[0].text),
                                    "Что ответить?"};
    for (const std::string& l : Lines(reply)) out.push_back(l);
    return out;
  }
};

TEST_F(ElderTest, TheFirstTalkGreetsWithoutAskingAndTheSecondOpensTheList) {
  // Starting from 3, the talk must add the elder's bit and keep the other two: 3 + 4 = 7.
  g.core.QuestState[10] = 3;  // the priest and the traveller met
  Pages(3);
  // Reading the messages also empties the log, so this call drops what was there and the next one
  // returns the talk alone.
  Messages();
  Talk();
  std::vector<std::string> first = {kName + " удивленно смотрит на тебя."};
  for (const std::string& l : Lines({speech::kElderFirstMeeting})) first.push_back(l);
  EXPECT_EQ(Messages(), first);
  EXPECT_EQ(g.core.QuestState[10], 7);
  EXPECT_EQ(g.ui.ChatList->Count(), 0u) << "no list was filled";
  EXPECT_EQ(fe.PendingEvents(), 0u);
  EXPECT_EQ(g.core.QuestState[2], 0) << "nothing given";

  // With the bit now set, the same elder greets, asks and fills the list.
  Pages(1);
  // The action sits in the queue between the page key and the typed answer, so it runs while the
  // list is still on the screen. After the talk the list is hidden again, as checked below.
  fe.PushAction([this] {
    EXPECT_TRUE(g.ui.ChatList->Visible());
    // The order is part of the check. The ghost Chazor is missing here although the elder does
    // answer about him, so the list is not the full set of words he knows.
    EXPECT_EQ(Keywords(), (std::vector<std::string>{"пока", "задание", "деревня", "Тазар", "Дарон", "Каргуд",
                                                   "Негиф", "Чупакабра", "Геладан"}));
  });
  Type("пока");
  Talk();
  EXPECT_EQ(Messages(), Asked({}));
  EXPECT_FALSE(g.ui.ChatList->Visible());
  EXPECT_EQ(g.core.QuestState[10], 7);
  EXPECT_EQ(fe.PendingEvents(), 0u);
}

TEST_F(ElderTest, AHostileElderOnlyShouts) {
  // Hostility is tested before the greeting: one shout, no question and no list, so no input is
  // queued for this talk.
  Slot(elder).Fraction = test::kHostile;
  Messages();
  Talk();
  EXPECT_EQ(Messages(), std::vector<std::string>{kName + " кричит: \"Ты недостоин жить!\""});
  EXPECT_EQ(g.ui.ChatList->Count(), 0u);
}

// An answer is searched for a topic's word, so a whole sentence works too. "деревня и Геладан"
// holds the words of two topics and gets the village, which therefore has to be tested before
// Geladan.
TEST_F(ElderTest, EachTopicTakesItsWordsAndTheFirstInOrderWins) {
  const struct {
    const char* answer;
    Speech reply;
  } cases[] = {
      {"деревня", speech::kElderVillage},      {"о жителях", speech::kElderVillage},
      {"Геладан", speech::kElderGeladan},      {"Тазар", speech::kElderTazar},
      {"торговец", speech::kElderTazar},       {"Каргуд", speech::kElderKargud},
      {"охотник", speech::kElderKargud},       {"Дарон", speech::kElderDaron},
      {"лекарь", speech::kElderDaron},         {"Негиф", speech::kElderNegif},
      {"фермер", speech::kElderNegif},         {"Чупакабра", speech::kElderChupakabra},
      {"старик", speech::kElderChupakabra},    {"Кто такой Чазор?", speech::kElderChazor},
      {"деревня и Геладан", speech::kElderVillage},
      {"гелада", {}},  // small letters differ
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Ask(c.answer, c.reply);
    Messages();
    Talk();
    std::vector<std::string> expected = Asked({c.reply});
    // An empty speech marks an answer no topic takes. It queues no reply pages, and the elder's
    // puzzled line is expected after the question.
    if (c.reply.empty()) expected.push_back("\"Ээээ... Чего?\"");
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(fe.PendingEvents(), 0u);
    // Talk about the village must not start the task chain, whose first state stays at 0.
    EXPECT_EQ(g.core.QuestState[2], 0);
  }
}

TEST_F(ElderTest, TheTaskChainTakesTheFirstStepThatFitsWithItsWordsExperienceAndRewards) {
  // Each row sets the whole quest state, asks for a task once and gives the one step expected. A
  // step is reached when those before it stand at 100: with goblins at 1 the later columns do not
  // matter, and with goblins and Kavi at 100 the attack decides.
  const struct {
    const char* what;
    // These go to QuestState 2, 8, 9, 12, 15 and 17 in this order. The witch's column matters only
    // while goblins is 1: at 100 it means the tribe has gone.
    Integer goblins, witch, kavi, swamp, attack, pass;
    bool chief, mage;  // killed
    Speech reply;
    // The attack has no column here because no row changes it; the loop compares it with its
    // starting value.
    Integer goblinsAfter, kaviAfter, swampAfter, passAfter;
    Integer xp;
    // DrawOf(32, 33) makes a draw among 33 values come out as 32. The goblins' reward is 80 plus
    // that draw, so 80 to 112, and the chief's is 260 plus a draw among 41, so 260 to 300.
    std::vector<Single> draws;  // the money draws come first
    Long coins;                 // 0: none laid
    Long coinsTop;              // above coins: a range, the draw not scripted
    Long potions;
    int items;  // random items laid
  } cases[] = {
      {"the goblins asked", 0, 0, 0, 0, 0, 0, false, false, speech::kElderGoblinTask, 1, 0, 0, 0, 0, {}, 0, 0, 0, 0},
      {"only goblins", 1, 0, 0, 0, 0, 0, false, false, speech::kElderOnlyGoblins, 1, 0, 0, 0, 0, {}, 0, 0, 0, 0},
      {"goblins gone, least", 1, 100, 0, 0, 0, 0, false, false, speech::kElderGoblinsGone, 100, 0, 0, 0, 85,
       {DrawOf(0, 33)}, 80, 0, 0, 1},
      {"goblins gone, most", 1, 100, 0, 0, 0, 0, false, false, speech::kElderGoblinsGone, 100, 0, 0, 0, 85,
       {DrawOf(32, 33)}, 112, 0, 0, 1},
      {"chief killed", 1, 0, 0, 0, 0, 0, true, false, speech::kElderChiefKilled, 100, 0, 0, 0, 200,
       {DrawOf(40, 41)}, 300, 0, 0, 2},
      // The chief's death counts for more than the tribe's leaving.
      {"chief killed, goblins gone too", 1, 100, 0, 0, 0, 0, true, false, speech::kElderChiefKilled, 100, 0, 0, 0,
       200, {DrawOf(0, 41)}, 260, 0, 0, 2},
      {"Kavi asked", 100, 0, 0, 0, 0, 0, false, false, speech::kElderKaviTask, 100, 1, 0, 0, 0, {}, 0, 0, 0, 0},
      {"Kavi not back", 100, 0, 1, 0, 0, 0, false, false, speech::kElderKaviNotBack, 100, 1, 0, 0, 0, {}, 0, 0, 0, 0},
      {"Kavi found", 100, 0, 2, 0, 0, 0, false, false, speech::kElderKaviDead, 100, 100, 0, 0, 100,
       {}, 63, 110, 2, 0},
      {"during the attack", 100, 0, 100, 0, 1, 0, false, false, speech::kElderDuringAttack, 100, 100, 0, 0, 0, {},
       0, 0, 0, 0},
      {"the attack's last wave", 100, 0, 100, 0, 99, 0, false, false, speech::kElderDuringAttack, 100, 100, 0, 0,
       0, {}, 0, 0, 0, 0},
      {"the swamp asked", 100, 0, 100, 0, 100, 0, false, false, speech::kElderSwampTask, 100, 100, 1, 0, 0, {}, 0, 0,
       0, 0},
      {"the swamp not done", 100, 0, 100, 1, 100, 0, false, false, speech::kElderSwampNotDone, 100, 100, 1, 0, 0,
       {}, 0, 0, 0, 0},
      {"the mage killed", 100, 0, 100, 1, 100, 0, false, true, speech::kElderMageKilled, 100, 100, 100, 0, 350, {},
       1000, 0, 0, 5},
      {"the letter", 100, 0, 100, 100, 100, 0, false, true, speech::kElderLetter, 100, 100, 100, 1, 0, {}, 0, 0, 0, 0},
      {"all done", 100, 0, 100, 100, 100, 1, false, true, speech::kElderNothingMore, 100, 100, 100, 1, 0, {}, 0, 0, 0,
       0},
      {"the pass crossed", 100, 0, 100, 100, 100, 100, false, true, speech::kElderNothingMore, 100, 100, 100, 100,
       0, {}, 0, 0, 0, 0},
      // Words no step of the chain knows fall through to the end.
      {"goblins 7", 7, 0, 0, 0, 0, 0, false, false, speech::kElderNothingMore, 7, 0, 0, 0, 0, {}, 0, 0, 0, 0},
      {"goblins -1", -1, 0, 0, 0, 0, 0, true, false, speech::kElderNothingMore, -1, 0, 0, 0, 0, {}, 0, 0, 0, 0},
      {"Kavi 5", 100, 0, 5, 0, 0, 0, false, false, speech::kElderNothingMore, 100, 5, 0, 0, 0, {}, 0, 0, 0, 0},
      {"attack 150", 100, 0, 100, 0, 150, 0, false, false, speech::kElderNothingMore, 100, 100, 0, 0, 0, {}, 0, 0, 0,
       0},
      {"swamp 3", 100, 0, 100, 3, 100, 0, false, true, speech::kElderNothingMore, 100, 100, 3, 0, 0, {}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewards are laid on the floor and the letter goes into the pack, so what an earlier row left
    // would be counted again in this one.
    ClearFloor();
    EmptyPack();
    auto& q = g.core.QuestState;
    q[2] = c.goblins;
    q[8] = c.witch;
    q[9] = c.kavi;
    q[12] = c.swamp;
    q[15] = c.attack;
    q[17] = c.pass;
    // Status 2 means killed. Unique 25 is the goblin chief and 29 the mage, and both are written
    // in every row so that no death carries over from the row before.
    g.core.UniqueStatus[25] = c.chief ? 2 : 1;
    g.core.UniqueStatus[29] = c.mage ? 2 : 1;
    // Taken anew in each row, because the counter keeps running down through the table.
    const Integer expa = p.Expa;
    Ask("Есть ли какое-нибудь задание?", c.reply);
    // Just the first draw is fixed, which is the money's. The draws for the random items stay
    // free, so those items are counted below but their kinds are not compared.
    if (!c.draws.empty()) g.rng.Script({c.draws[0]});
    Messages();
    Talk();
    EXPECT_EQ(Messages(), Asked({c.reply}));
    EXPECT_EQ(fe.PendingEvents(), 0u);
    EXPECT_EQ(q[2], c.goblinsAfter);
    EXPECT_EQ(q[9], c.kaviAfter);
    EXPECT_EQ(q[12], c.swampAfter);
    EXPECT_EQ(q[17], c.passAfter);
    EXPECT_EQ(q[15], c.attack) << "only the attack's own step starts it";
    // The old value comes first because a gain lowers Expa: 85 experience turns 30000 into 29915.
    EXPECT_EQ(expa - p.Expa, c.xp);
    Long coins = 0, potions = 0;
    int items = 0;
    for (const ItemRecord& it : Floor()) {
      if (it.Kind == kMoney) {
        coins += it.Count;
      } else if (it.Kind == kPotion && c.potions > 0) {
        // Potions are counted apart only in the row that promises them. In other rows a random
        // item may happen to be this kind of potion, and it must then count as an item.
        potions += it.Count;
        EXPECT_EQ(it.Blessing, kUncursed);
        // 31 is the five lowest bits together, so the reward must have all five set; higher bits
        // are ignored.
        EXPECT_EQ(it.Known & 31, 31);
      } else {
        ++items;
        EXPECT_EQ(it.Known & 31, 31);
      }
    }
    // A top of zero means the exact sum is known. Kavi's reward is the one row with a range, 63 to
    // 110, since its draw is not scripted.
    if (c.coinsTop == 0) {
      EXPECT_EQ(coins, c.coins);
    } else {
      EXPECT_GE(coins, c.coins);
      EXPECT_LE(coins, c.coinsTop);
    }
    EXPECT_EQ(potions, c.potions);
    EXPECT_EQ(items, c.items);
    const std::vector<ItemRecord> letters = PackOf(kLetter);
    // The letter is handed over only in the row that moves the pass from 0 to 1. Rows that start
    // at 1 or 100 must not give a second one.
    ASSERT_EQ(letters.size(), c.passAfter == 1 && c.pass == 0 ? 1u : 0u);
    if (!letters.empty()) {
      EXPECT_EQ(letters[0].Count, 1);
      EXPECT_EQ(letters[0].Blessing, kUncursed);
    }
  }
}

TEST_F(ElderTest, TheLetterThePackRefusesLiesAtThePlayersFeet) {
  auto& q = g.core.QuestState;
  // With these four at 100 and the pass still at 0, the next step is the letter.
  q[2] = q[9] = q[12] = q[15] = 100;
  // No room at all, so the pack has to refuse the letter.
  p.Pack.SetCapacity(0);
  Ask("задание", speech::kElderLetter);
  Talk();
  // The step counts as done even though the pack refused, so the letter on the floor is the one
  // the player gets.
  EXPECT_EQ(q[17], 1);
  const std::vector<ItemRecord> floor = Floor();
  ASSERT_EQ(floor.size(), 1u);
  EXPECT_EQ(floor[0].Kind, kLetter);
}

// Goblins and Kavi are done and the attack is still at 0, which is the one state where asking for
// a task sets the attack off.
struct AttackTest : ElderTest {
  void SetUp() override {
    ElderTest::SetUp();
    auto& q = g.core.QuestState;
    q[2] = q[9] = 100;
  }
  std::vector<std::string> Said() {
    // The elder's speech comes first and the attack breaks into it. The attack's three lines make
    // four messages, because the first holds a line break and is logged in two parts.
    std::vector<std::string> out = Asked({speech::kElderBeforeAttack});
    // The cry from the street is one message over two lines.
    out.push_back("С улицы слышны треск пламени, чей-то противный смех и громкий вопль: ");
    out.push_back("\"|rК оружию!!! Черти!!! ЧЕРТИ АТАКУЮТ!!!|q\"");
    out.push_back("Браннус замер на полуслове. У него слегка отвисла челюсть.");
    out.push_back("\"Ээээм... |rЧТО ЗА #@&$# ТАМ ТВОРИТСЯ?!?!?|q\"");
    return out;
  }
  void AskForTask() {
    Ask("задание", speech::kElderBeforeAttack);
    // The attack follows the reply without another question, so its pages are queued right behind
    // the reply's.
    PagesOf(speech::kElderAttack);
  }
};

TEST_F(AttackTest, TheAttackBeginsWithTheStreetsCryTheDefendersAtTheirPostsAndTheFirstWave) {
  // Both defenders must stand on the map before the talk, since their orders are given while the
  // attack begins.
  const Integer hunter = Put(kHunter, test::kVillage, 20, 20);
  const Integer healer = Put(kHealer, test::kVillage, 22, 20);
  AskForTask();
  Messages();
  Talk();
  EXPECT_EQ(Messages(), Said());
  EXPECT_EQ(fe.PendingEvents(), 0u);
  EXPECT_EQ(g.core.QuestState[15], 1);
  EXPECT_EQ(Slot(hunter).AI, 2);
  // Each defender gets a post of his own through the AI's arguments: 11, 21 for the hunter and 9,
  // 19 for the healer.
  EXPECT_EQ(Slot(hunter).AIO, AIOListOf({11, 21}));
  EXPECT_EQ(Slot(healer).AI, 2);
  EXPECT_EQ(Slot(healer).AIO, AIOListOf({9, 19}));
  // The search starts at entry 1 and gives the entry's index, or 0 when nothing is found, so the
  // index is checked before it is used.
  const Integer e = FindEvent(g, "Cherti", 0, 1, kLevelQueue, kAnyEventArg);
  ASSERT_GT(e, 0);
  const TimedEvent& ev = EventQueueOf(g, kLevelQueue)[e];
  EXPECT_EQ(ev.Time, 1);
  EXPECT_EQ(ev.Arg1, 0);
  // Searching on from the entry after the first would find a second wave event, which would bring
  // the devils twice.
  EXPECT_EQ(FindEvent(g, "Cherti", 0, e + 1, kLevelQueue, kAnyEventArg), 0) << "one wave event";
  // The wave belongs to the level's queue; the global one must stay without it.
  EXPECT_EQ(FindEvent(g, "Cherti", 0, 1, kGlobalQueue, kAnyEventArg), 0);

  // Asked again while the devils come.
  Ask("задание", speech::kElderDuringAttack);
  Messages();
  Talk();
  EXPECT_EQ(Messages(), Asked({speech::kElderDuringAttack}));
}

TEST_F(AttackTest, ADefenderWhoIsDeadTakesNoPost) {
  // The hunter is simply not placed. His absence must neither stop the healer from getting his
  // post nor keep the wave from being queued.
  const Integer healer = Put(kHealer, test::kVillage, 22, 20);
  AskForTask();
  Messages();
  Talk();
  EXPECT_EQ(Messages(), Said());
  EXPECT_EQ(Slot(healer).AIO, AIOListOf({9, 19}));
  EXPECT_GT(FindEvent(g, "Cherti", 0, 1, kLevelQueue, kAnyEventArg), 0);
}

TEST(ElderSpeeches, EachSpeechHasItsLinesInOrderQuotedWithTheirFlags) {
  // The number is the count of lines in the speech. The attack is left out because its lines mix
  // narration with quoted words; it is checked on its own at the end.
  const test::SpeechShape cases[] = {
      {"first meeting", speech::kElderFirstMeeting, 3, false},
      {"greeting", speech::kElderGreeting, 1, true},
      {"village", speech::kElderVillage, 6, false},
      {"Geladan", speech::kElderGeladan, 3, false},
      {"Tazar", speech::kElderTazar, 2, false},
      {"Kargud", speech::kElderKargud, 5, false},
      {"Daron", speech::kElderDaron, 3, false},
      {"Negif", speech::kElderNegif, 2, false},
      {"Chupakabra", speech::kElderChupakabra, 4, false},
      {"Chazor", speech::kElderChazor, 1, false},
      {"goblin task", speech::kElderGoblinTask, 5, false},
      {"only goblins", speech::kElderOnlyGoblins, 1, false},
      {"goblins gone", speech::kElderGoblinsGone, 2, false},
      {"chief killed", speech::kElderChiefKilled, 2, false},
      {"Kavi task", speech::kElderKaviTask, 5, false},
      {"Kavi not back", speech::kElderKaviNotBack, 1, false},
      {"Kavi dead", speech::kElderKaviDead, 2, false},
      {"before the attack", speech::kElderBeforeAttack, 14, true},
      {"during the attack", speech::kElderDuringAttack, 1, false},
      {"swamp task", speech::kElderSwampTask, 2, false},
      {"swamp not done", speech::kElderSwampNotDone, 1, false},
      {"mage killed", speech::kElderMageKilled, 4, false},
      {"letter", speech::kElderLetter, 4, false},
      {"nothing more", speech::kElderNothingMore, 1, false},
  };
  test::ExpectSpeeches(cases);
  // The lines the chain's logic and the other talkers rely on.
  const struct {
    Speech s;
    // Counted from zero: 5 is the last of the village's six lines.
    std::size_t at;
    const char* text;
  } fixed[] = {
      {speech::kElderVillage, 0, "\"Наша маленькая деревня существует здесь очень давно.\""},
      {speech::kElderVillage, 5, "\"Это Тазар, торговец, лекарь Дарон, охотник Каргуд, фермер Негиф, и я, Браннус\""},
      {speech::kElderGeladan, 2, "\"Из-за этого, в отличие от нашей деревни, Геладан процветает.\""},
      {speech::kElderTazar, 1, "\"Если у тебя есть деньги, тебе следует посмотреть его ассортимент.\""},
      {speech::kElderGoblinsGone, 0, "\"Гоблины ушли? Хорошо. Надеюсь, они больше не вернутся.\""},
      {speech::kElderKaviTask, 4, "\"Сходи в Геладан и узнай, что с ним.\""},
      {speech::kElderKaviDead, 1, "\"Это печальная новость. Что ж, спасибо хотя бы, что сообщил это.\""},
      {speech::kElderSwampTask, 0, "\"Значит, черти действительно поселились на болоте, и нападают на нас.\""},
      {speech::kElderMageKilled, 0, "\"Что? Маг, призывающий демонов? Слуга Кшадаарга?\""},
      {speech::kElderMageKilled, 3, "\"Ты теперь стал героем деревни!\""},
      {speech::kElderLetter, 0, "\"Помнишь, я говорил про задание с передачей посылки герцогу?\""},
      {speech::kElderLetter, 3, "\"Ну, удачи. Она тебе ещё пригодится.\""},
  };
  for (const auto& f : fixed) EXPECT_EQ(f.s[f.at].text, f.text);
  // The attack's three lines: narration, the cry with its line break, and the elder.
  ASSERT_EQ(speech::kElderAttack.size(), 3u);
  // All three lines must carry the same flags, the narration as well as the spoken words.
  for (const SpeechLine& l : speech::kElderAttack) EXPECT_EQ(l.flags, 2);
  EXPECT_NE(speech::kElderAttack[0].text.find(": \r\n\""), std::string_view::npos);
}

}  // namespace
}  // namespace mv
