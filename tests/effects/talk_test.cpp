// Conversations with the game's own content on an open stone level: the
// simple talkers' lines by their draws and attitudes, the farmer's bread sale
// with its counts and refusals, and the exchange of one answer (a small topic
// table of the test's own) typed, picked or left unanswered.  No talk spends
// time: the clock's cost label must stay untouched throughout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/speech_simple.h"
#include "talkers_fixture.h"

namespace mv {
namespace {

using test::DrawOf;
using test::kEnter;
using test::kHostile;
using test::kNo;
using test::kVillage;
using test::kYes;
// Monster kinds and uniques are numbered in separate tables: these go through PlaceMonster, while
// the two below go through CreateUnique. Passing kFarmer to Put would place monster kind 15, not
// the farmer.
constexpr Integer kGoblin = 8, kFrog = 36, kVillager = 27;
constexpr Integer kShopkeeper = 17, kFarmer = 15;  // uniques
constexpr Integer kBread = 28;

struct TalkTest : test::TalkersTest {
  void SetUp() override {
    TalkersTest::SetUp();
    // The two assertions pin what the tables below take for granted: a Relation above 2 gives the
    // friendly lines, 2 or less the hostile ones. If the content's relations change, the tests
    // stop here instead of failing on wrong sentences.
    ASSERT_GT(g.content.Relation(kVillage, 1), 2);
    ASSERT_LE(g.content.Relation(kHostile, 1), 2);
  }
  // The one speaker, beside the player: a monster kind, or a unique.
  Integer Put(Integer kind, Byte fraction) {
    // The tables place a new speaker on the same cell row after row. Without the clearing, the one
    // before would still stand there and share the cell that Talk addresses.
    ClearMonsters();
    return TalkersTest::Put(kind, fraction);
  }
  Integer PutUnique(Integer unique, Byte fraction) {
    ClearMonsters();
    return TalkersTest::PutUnique(unique, fraction);
  }
};

// ---- The simple talkers ----

TEST_F(TalkTest, TheSimpleTalkersSayOneLineByTheirDrawAndAttitudeAndOpenNoList) {
  // The draws sit at the edges of the bands. For the friendly goblin 0 and 3 give the first line,
  // 4 and 6 the second, 7 and 10 the third, so a limit moved by one changes a row's sentence.
  // DrawOf turns 3 of 11 into 3.5 / 11, about 0.318, the middle of that share, which keeps
  // rounding away from the edges.
  const struct {
    const char* what;
    Integer who;
    bool unique;
    Byte fraction;
    int b, n;  // the draw: n 0 for none
    const char* line;
  } cases[] = {
      {"goblin, friendly 0", kGoblin, false, kVillage, 0, 11, "Гоблин говорит: \"Ааа! Моя очень сильный!\""},
      {"goblin, friendly 3", kGoblin, false, kVillage, 3, 11, "Гоблин говорит: \"Ааа! Моя очень сильный!\""},
      {"goblin, friendly 4", kGoblin, false, kVillage, 4, 11, "Гоблин говорит: \"Моя хороший охотник!\""},
      {"goblin, friendly 6", kGoblin, false, kVillage, 6, 11, "Гоблин говорит: \"Моя хороший охотник!\""},
      {"goblin, friendly 7", kGoblin, false, kVillage, 7, 11,
       "Гоблин говорит: \"Твоя моя не друг! Твоя скорее уходить!\""},
      {"goblin, friendly 10", kGoblin, false, kVillage, 10, 11,
       "Гоблин говорит: \"Твоя моя не друг! Твоя скорее уходить!\""},
      {"goblin, hostile 3", kGoblin, false, kHostile, 3, 13, "Гоблин кричит: \"Моя твоя убивать!\""},
      {"goblin, hostile 4", kGoblin, false, kHostile, 4, 13, "Гоблин кричит: \"Твоя умирать!\""},
      {"goblin, hostile 7", kGoblin, false, kHostile, 7, 13,
       "Гоблин кричит: \"Твоя вкусно пахнуть! Моя твоя жарить и сожрать!\""},
      {"goblin, hostile 10", kGoblin, false, kHostile, 10, 13,
       "Гоблин кричит: \"Твоя вкусно пахнуть! Моя твоя жарить и сожрать!\""},
      {"goblin, hostile 11", kGoblin, false, kHostile, 11, 13,
       "Гоблин кричит: \"Моя очень страшный! Твоя лучше бежать!\""},
      {"goblin, hostile 12", kGoblin, false, kHostile, 12, 13,
       "Гоблин кричит: \"Моя очень страшный! Твоя лучше бежать!\""},
      {"frog, friendly", kFrog, false, kVillage, 0, 0, "Лягушка квакает: \"Ква-Ква-Кваааа!\""},
      {"frog, hostile", kFrog, false, kHostile, 0, 0, "Лягушка квакает: \"Ква-Ква-Кваааа!\""},
      {"villager 3", kVillager, false, kVillage, 3, 12, "Житель говорит: \"А ты не местный, да?\""},
      {"villager 4", kVillager, false, kVillage, 4, 12, "Житель говорит: \"Отстань от меня.\""},
      {"villager 7", kVillager, false, kVillage, 7, 12,
       "Житель говорит: \"Лучше не разговаривай с Чупакаброй. Он совсем свихнулся.\""},
      {"villager 8", kVillager, false, kVillage, 8, 12,
       "Житель говорит: \"В нашу деревню редко приходят гости. Что тебе тут понадобилось?\""},
      {"villager 10", kVillager, false, kVillage, 10, 12,
       "Житель говорит: \"В нашу деревню редко приходят гости. Что тебе тут понадобилось?\""},
      {"villager 11", kVillager, false, kVillage, 11, 12, "Житель говорит: \"Ты кто?\""},
      {"villager, hostile", kVillager, false, kHostile, 0, 0, "Житель кричит: \"Умри!\""},
      // The shopkeeper and the farmer are named with their kind.
      {"shopkeeper", kShopkeeper, true, kVillage, 0, 0,
       "Торговец Тазар говорит: \"Если у тебя есть деньги, лучше потратить их здесь!\""},
      {"shopkeeper, hostile", kShopkeeper, true, kHostile, 0, 0,
       "Торговец Тазар кричит: \"Ты гнусный воришка! Больше ты не будешь воровать!\""},
      {"farmer, hostile", kFarmer, true, kHostile, 0, 0, "Фермер Негиф кричит: \"Ты недостоин жить!\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unique) {
      PutUnique(c.who, c.fraction);
    } else {
      Slot(Put(c.who, c.fraction)).Fraction = c.fraction;
    }
    // One draw is scripted for a row that picks among several lines. ScriptEmpty below then shows
    // that the talker really took it, and did not come to the right line without drawing.
    if (c.n != 0) g.rng.Script({DrawOf(c.b, c.n)});
    // Reading the log moves its tail forward, so the result is dropped here and the next call
    // returns what the talk itself wrote.
    Messages();
    Talk();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.line});
    EXPECT_TRUE(g.rng.ScriptEmpty()) << "the one draw was made";
    EXPECT_FALSE(g.ui.ChatList->Visible());
    EXPECT_EQ(g.ui.ChatList->Count(), 0u) << "no list was filled";
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

TEST_F(TalkTest, AUniqueWithTheSimpleHandlersShortNameIsNamedWithoutItsKind) {
  // The goblin's lines take the name with ShowAll 0: a unique on a goblin's
  // handler is called by its own name alone.
  g.settings.UnikNames = 0;
  const Integer s = PutUnique(kFarmer, kVillage);
  g.rng.Script({DrawOf(0, 11)});
  Messages();
  // The handler is called directly with the farmer's slot, because Talk on this cell would lead to
  // the farmer's own speech and not to the goblin's lines.
  Chukcha(g, s);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Негиф говорит: \"Ааа! Моя очень сильный!\""});
}

TEST_F(TalkTest, ATalkToASlotThatHoldsNobodySaysNothing) {
  for (const char* name : {"Chukcha", "Kvaa", "Muzhik", "Shopkeeper", "Fermer"}) {
    // Zero, a slot that ClearMonsters has left empty, a negative number and a large one: a handler
    // has to check its slot number before it reads the monster. Calling through Events by name
    // hands over z as it is, with no cell looked up first.
    for (Integer z : {Integer{0}, Integer{5}, Integer{-3}, Integer{200}}) {
      SCOPED_TRACE(testing::Message() << name << " " << z);
      ClearMonsters();
      Messages();
      g.effects.Events.Call(name, z, 0, 0, 0);
      EXPECT_TRUE(Messages().empty());
    }
  }
}

// ---- The farmer ----

struct FarmerTest : TalkTest {
  Integer farmer = 0;
  void SetUp() override {
    TalkTest::SetUp();
    farmer = PutUnique(kFarmer, kVillage);
  }
  // The greeting's two pages, then yes or no.
  void Greeted(bool yes) {
    // Talk runs the whole conversation before it returns, so the keys are queued beforehand, in
    // the order they are asked for. Both stored lines of the greeting wait at the more-prompt,
    // hence two pages, and the key after them answers the price question.
    Pages(2);
    fe.PushKey(yes ? kYes : kNo);
  }
};

// The third line is put together at run time because it holds the price: 75, or 50 once quest word
// 3 is 100. The first two are the stored greeting.
std::vector<std::string> FarmerSays(Long price) {
  return {"Фермер Негиф говорит: \"Ааа, искатель приключений! Наверное, проголодался?\"",
          "\"Так вот, могу сказать, что у меня ты в любое время можешь купить буханку отборного хлеба.\"",
          "\"Для тебя она будет стоить " + std::to_string(price) + " золотых монет. Хочешь купить?\""};
}

TEST_F(FarmerTest, SellsTheLeadingNumberOfLoavesRoundedForItsExactPrice) {
  // Halves go to the even number: 2.5 sells 2 loaves, 3.5 sells 4 and 0.5 sells none. Blanks
  // inside the number are skipped, so " 1 2 штуки" reads as 12. A count of zero or less ends the
  // talk without a word, whereas a count too dear for the purse is refused aloud. In the last row
  // 42949673 x 50 = 2147483650, which is 3 more than a Long holds; a wrapped product would be
  // negative and look affordable.
  const struct {
    const char* answer;  // nullptr: Enter on the "1" the box shows
    Integer catacombs;   // word 3
    Long money;
    Long loaves;  // 0: nothing sold
    bool refused;
  } cases[] = {
      {nullptr, 0, 100, 1, false},
      {"3", 0, 225, 3, false},  // all the money
      {"3", 100, 150, 3, false},  // 50 a loaf once the catacombs are cleared
      {"2.5", 0, 1000, 2, false},
      {"3.5", 0, 1000, 4, false},
      {"0.5", 0, 1000, 0, false},
      {"1e999", 0, 1000, 1, false},
      {" 1 2 штуки", 0, 1000, 12, false},
      {"0", 0, 1000, 0, false},
      {"", 0, 1000, 0, false},
      {"много", 0, 1000, 0, false},
      {"-5", 0, 1000, 0, false},
      {"\u22125", 0, 1000, 0, false},  // a typographic minus is no number
      {"4", 0, 299, 0, true},
      {"2", 100, 99, 0, true},
      {"99999999999999999999999999999999", 0, 2147483647, 0, true},
      {"42949673", 100, 2147483647, 0, true},  // x 50 is past a Long
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer == nullptr ? "(Enter)" : c.answer);
    // Bread left from the row before would be found by PackOf together with this row's loaves and
    // spoil both the slot count and the number in it.
    for (Integer s = 1; s <= p.Pack.Capacity(); ++s)
      if (p.Pack.Slot(s).Kind != 0) p.Pack.Remove(g, s, -1);
    // Money with an argument adds to the purse, so the difference is passed to land on the row's
    // sum. The first row ends with 100 - 75 = 25, and the second therefore adds 200 to reach 225.
    p.Money(c.money - p.Money());
    g.core.QuestState[3] = c.catacombs;
    const Long price = c.catacombs == 100 ? 50 : 75;
    Greeted(true);
    if (c.answer == nullptr) {
      fe.PushKey(kEnter);
    } else {
      // The typed text takes the place of the "1" in the box: "3" must buy 3 loaves, not 13 or 31.
      Type(c.answer);
    }
    Messages();
    Talk();
    std::vector<std::string> expected = FarmerSays(price);
    if (c.loaves > 0) expected.push_back("Фермер Негиф передал тебе буханки хлеба.");
    if (c.refused) expected.push_back("\"Ты ошибся. Нету у тебя таких денег.\"");
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(p.Money(), c.money - c.loaves * price);
    const std::vector<ItemRecord> bread = PackOf(kBread);
    // However many loaves are sold, they lie in one slot of the pack as a single stack, whose
    // Count carries the number.
    EXPECT_EQ(bread.size(), c.loaves > 0 ? 1u : 0u);
    if (!bread.empty()) {
      EXPECT_EQ(bread[0].Count, c.loaves);
      EXPECT_EQ(bread[0].Blessing, kUncursed);
      EXPECT_EQ(bread[0].Known & 31, 31);
    }
    // Sold, refused or given up, the talk has to leave the input idle, the script used up and the
    // number box hidden. An event still pending would be taken by the next row's conversation.
    EXPECT_EQ(g.core.InputState, kInputIdle);
    EXPECT_EQ(fe.PendingEvents(), 0u);
    EXPECT_FALSE(g.ui.NumberInput->Visible());
  }
}

TEST_F(FarmerTest, NoAsksNoCountAndAnUnansweredCountBuysNothing) {
  p.Money(500);
  // After "no" the farmer must not open the number box. Nothing is scripted for it, and the log
  // must end with the price question.
  Greeted(false);
  Messages();
  Talk();
  EXPECT_EQ(Messages(), FarmerSays(75));
  EXPECT_EQ(fe.PendingEvents(), 0u);
  EXPECT_EQ(p.Money(), 500);

  // The script ends while "Сколько?" waits: the window has gone.
  Greeted(true);
  // The greeting is answered with yes but no count follows. The "1" already standing in the box
  // must not be taken for an answer, so neither money nor pack changes.
  Talk();
  EXPECT_EQ(Messages(), FarmerSays(75));
  EXPECT_EQ(p.Money(), 500);
  EXPECT_TRUE(PackOf(kBread).empty());
}

TEST_F(FarmerTest, BreadThePackRefusesLiesAtThePlayersFeetAndGoodsNowhereAreNotPaidFor) {
  p.Money(1000);
  p.Pack.SetCapacity(0);  // the pack takes nothing
  Greeted(true);
  Type("2");
  Messages();
  Talk();
  EXPECT_EQ(Messages().back(), "Фермер Негиф передал тебе буханки хлеба.");
  // Bread that drops to the floor still counts as handed over and is paid for: 1000 - 2 x 75 =
  // 850.
  EXPECT_EQ(p.Money(), 850);
  // Pile is an index into FloorPiles, with 0 for a bare cell, so it is asserted to be above 0
  // before it is used as a slot number.
  const Integer pile = w.Cell(p.X, p.Y).Pile;
  ASSERT_GT(pile, 0);
  EXPECT_EQ(g.piles.FloorPiles.Slot(pile).Kind, kBread);
  EXPECT_EQ(g.piles.FloorPiles.Slot(pile).Count, 2);

  // Neither the pack nor the floor takes more: nothing is sold.
  g.piles.FloorPiles.SetCapacity(0);
  // The pool has just been cut to nothing, so the cell must stop naming a slot in it. With the
  // pack still at capacity 0, the bread has nowhere to go.
  w.Cell(p.X, p.Y).Pile = 0;
  Greeted(true);
  Type("3");
  Talk();
  // The line about handing over the loaves is missing and the purse stays at 850. Had the three
  // loaves been charged before a place was found for them, 625 would be left.
  EXPECT_EQ(Messages(), FarmerSays(75));
  EXPECT_EQ(p.Money(), 850);
}

// ---- The exchange of one answer ----

int actions = 0;
// The topic's action is a lambda without captures, so it reports through these two globals.
// ExchangeTest::SetUp resets them, and the pattern table also resets the counter for each row.
Integer actionSlot = 0;
const SpeechLine kTaskReply[] = {{"\"Есть одно дело.\"", 2}, {"\"Справишься?\"", 0}};
const SpeechLine kVillageReply[] = {{"\"Деревня как деревня.\"", 0}};
const SpeechLine kTabletReply[] = {{"\"Табличку могу прочитать.\"", 0}};
const SpeechLine kHunterReply[] = {{"\"А, ну тогда ладно\"", 0}};
// A row holds its patterns, a condition (nullptr when it is open from the start), the reply and an
// action. The order counts, since the first row that matches wins. The first reply has a line that
// waits at the more-prompt, so a test reaching topic 0 must script one page.
const Topic kTopics[] = {
    {{"*задани*"}, nullptr, kTaskReply,
     [](Game&, Integer z) {
       ++actions;
       actionSlot = z;
     }},
    {{"*деревн*", "*жител*"}, nullptr, kVillageReply, nullptr},
    {{"*табличк*"}, [](const Game& g) { return g.core.QuestState[3] == 100; }, kTabletReply, nullptr},
};
// "пока" matches no pattern in kTopics. It ends the exchange as a goodbye as long as the talker
// has no reply of its own for unmatched answers.
const std::string_view kKeywords[] = {"пока", "задание", "деревня"};

struct ExchangeTest : TalkTest {
  Integer speaker = 0;
  void SetUp() override {
    TalkTest::SetUp();
    speaker = Put(kVillager, kVillage);
    actions = 0;
    actionSlot = 0;
  }
  // Exchange is called directly, past the villager's own one-line speech. With the empty default
  // an unmatched answer gets the common "Ээээ... Чего?"; with a speech passed in, it gets that
  // speech.
  ExchangeEnd Run(Speech otherwise = {}) { return Exchange(g, speaker, kKeywords, kTopics, otherwise); }
};

TEST_F(ExchangeTest, PatternsFindTheirWordInTheAnswerInOrderWithCapitalsCounting) {
  using K = ExchangeEnd::Kind;
  // The stars let a word stand anywhere in the answer, so "заданием" matches "*задани*". "задание
  // про деревню" fits two rows and takes the first. The goodbye must equal its keyword exactly: a
  // capital or a trailing blank spoils it. The answer "*задани*" is understood because it contains
  // the letters "задани", while "[з]адание" has a bracket between them.
  const struct {
    const char* answer;
    Integer tablet;  // word 3
    K kind;
    int topic;
    std::vector<std::string> reply;
  } cases[] = {
      {"задание", 0, K::Answered, 0, {"\"Есть одно дело.\"", "\"Справишься?\""}},
      {"Дай мне задание", 0, K::Answered, 0, {"\"Есть одно дело.\"", "\"Справишься?\""}},
      {"заданием", 0, K::Answered, 0, {"\"Есть одно дело.\"", "\"Справишься?\""}},
      {"задание про деревню", 0, K::Answered, 0, {"\"Есть одно дело.\"", "\"Справишься?\""}},  // the first topic
      {"Задание", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"ЗАДАНИЕ", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"о деревне", 0, K::Answered, 1, {"\"Деревня как деревня.\""}},
      {"жители", 0, K::Answered, 1, {"\"Деревня как деревня.\""}},  // the other pattern of the row
      {"табличка", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},  // not offered yet
      {"табличка", 100, K::Answered, 2, {"\"Табличку могу прочитать.\""}},
      {"пока", 0, K::Goodbye, -1, {}},
      {"Пока", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"пока ", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      // Wildcards in an answer are letters like any other.
      {"*", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"?", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"#", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"[", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"[з]адание", 0, K::NotUnderstood, -1, {"\"Ээээ... Чего?\""}},
      {"*задани*", 0, K::Answered, 0, {"\"Есть одно дело.\"", "\"Справишься?\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    g.core.QuestState[3] = c.tablet;
    actions = 0;
    Type(c.answer);
    // Only topic 0 has a waiting line. A page scripted for another row would never be taken and
    // would show up as a pending event below.
    if (c.topic == 0) Pages(1);
    Messages();
    const ExchangeEnd end = Run();
    EXPECT_EQ(end.kind, c.kind);
    EXPECT_EQ(end.topic, c.topic);
    std::vector<std::string> expected = {"Что ответить?"};
    expected.insert(expected.end(), c.reply.begin(), c.reply.end());
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(actions, c.topic == 0 ? 1 : 0);
    // actionSlot keeps its value from an earlier row, so it says something only when this row's
    // action ran.
    if (c.topic == 0) {
      EXPECT_EQ(actionSlot, speaker);
    }
    EXPECT_FALSE(g.ui.ChatList->Visible());
    EXPECT_FALSE(g.ui.ChatText->Visible());
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

TEST_F(ExchangeTest, TheListShowsTheKeywordsInOrderWhileAskingAndTheFieldIsClearedForTheReply) {
  g.ui.MsgField->Clear();
  // The action runs while Exchange waits for an answer, the one moment when the list can be seen
  // open; by the time Run returns it is hidden again. It is queued before the typed answer for
  // that reason.
  fe.PushAction([this] {
    EXPECT_TRUE(g.ui.ChatList->Visible());
    EXPECT_TRUE(g.ui.ChatText->Visible());
    EXPECT_EQ(g.ui.ChatListTag, "0");
    EXPECT_EQ(Keywords(), (std::vector<std::string>{"пока", "задание", "деревня"}));
    EXPECT_TRUE(g.ui.NumberInput->Visible());
    EXPECT_EQ(g.ui.NumberInput->Text(), "");
  });
  Type("жители");
  Run();
  // The field holds the reply alone, after a leading blank. "Что ответить?" has been cleared from
  // it, although the message log keeps both lines.
  EXPECT_EQ(static_cast<headless::RichTextBox&>(*g.ui.MsgField).Text(), " \"Деревня как деревня.\"");
  EXPECT_FALSE(g.ui.ChatList->Visible());
}

TEST_F(ExchangeTest, AKeywordPickedFromTheListAnswersAsIfTypedAndTheListStaysHidden) {
  const struct {
    int index;
    ExchangeEnd::Kind kind;
    std::vector<std::string> log;
  } cases[] = {
      {0, ExchangeEnd::Goodbye, {"Что ответить?"}},
      {2, ExchangeEnd::Answered, {"Что ответить?", "\"Деревня как деревня.\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // The click is scripted without any Enter after it, so picking a keyword must submit it by
    // itself. Indices count from 0: 0 is "пока" and 2 is "деревня".
    fe.PushAction([this, i = c.index] { static_cast<headless::ListBox&>(*g.ui.ChatList).Click(i); });
    Messages();
    EXPECT_EQ(Run().kind, c.kind);
    EXPECT_EQ(Messages(), c.log);
    EXPECT_FALSE(g.ui.ChatList->Visible());
    EXPECT_FALSE(g.ui.ChatText->Visible());
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

TEST_F(ExchangeTest, AListAnotherTalkLeftOpenIsShownEmptiedNotShut) {
  g.ui.ChatList->SetVisible(true);
  g.ui.ChatText->SetVisible(true);
  // This stale entry must be gone when the question is put: the comparison inside the action
  // allows the three keywords and nothing else.
  g.ui.ChatList->AddItem("работа");
  fe.PushAction([this] {
    EXPECT_TRUE(g.ui.ChatList->Visible());
    EXPECT_EQ(Keywords(), (std::vector<std::string>{"пока", "задание", "деревня"}));
  });
  Type("пока");
  EXPECT_EQ(Run().kind, ExchangeEnd::Goodbye);
  EXPECT_FALSE(g.ui.ChatList->Visible());
}

TEST_F(ExchangeTest, ATalkersOwnReplyTakesEveryOtherAnswerGoodbyeIncluded) {
  for (const char* answer : {"пока", "Пока", "нет"}) {
    SCOPED_TRACE(answer);
    Type(answer);
    Messages();
    EXPECT_EQ(Run(kHunterReply).kind, ExchangeEnd::NotUnderstood);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Что ответить?", "\"А, ну тогда ладно\""}));
  }
  // The talker's own reply serves unmatched answers only. Topics are tried first, so this one
  // still reaches row 0 and needs its page.
  Type("задание");
  Pages(1);
  EXPECT_EQ(Run(kHunterReply).topic, 0);
}

TEST_F(ExchangeTest, AQuestionLeftUnansweredRepliesNothingAndHidesTheList) {
  // The script ends while the question waits (the window has gone).
  Messages();
  EXPECT_EQ(Run().kind, ExchangeEnd::Unanswered);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Что ответить?"});
  EXPECT_FALSE(g.ui.ChatList->Visible());
  EXPECT_EQ(actions, 0);

  // An ended game asks nothing.
  fe.SetQuitting(false);
  g.ui.NumberInput->SetVisible(false);
  // The quitting mark and the open box left by the first half are cleared above, so that the
  // game-over state alone makes Exchange give up. This time not even the question is logged.
  g.core.InputState = kInputGameOver;
  EXPECT_EQ(Run().kind, ExchangeEnd::Unanswered);
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(g.ui.ChatList->Visible());
}

// ---- The speeches ----

TEST(SimpleSpeeches, BandsCoverTheirDrawsAndEveryLineIsQuotedOnce) {
  // A band's last is the highest draw that still gets its line. The friendly goblin's limits are
  // 3, 6 and 10 for draws 0 to 10.
  const struct {
    const char* what;
    SpeechBands bands;
    Integer draws;
  } banded[] = {
      {"goblin friendly", speech::kGoblinFriendly, 11},
      {"goblin hostile", speech::kGoblinHostile, 13},
      {"villager", speech::kVillagerFriendly, 12},
  };
  for (const auto& b : banded) {
    SCOPED_TRACE(b.what);
    // Rising bands, the last ending on the draw's top.
    for (std::size_t i = 1; i < b.bands.size(); ++i) EXPECT_LT(b.bands[i - 1].last, b.bands[i].last);
    // A lower last limit would leave the top draws without a line, and a higher one would give the
    // last line a share no draw can reach. Two equal limits, ruled out above, would leave a band
    // that never speaks.
    EXPECT_EQ(b.bands.back().last, b.draws - 1);
    // The talker adds the quotes.
    for (const SpeechBand& band : b.bands) EXPECT_EQ(band.text.find('"'), std::string_view::npos) << band.text;
  }
  // Unlike the bands, these lines carry their own quotes. Comparing the list of flags checks the
  // number of lines as well. Both farmer lines have flag 2 because the price question, built at
  // run time, still follows them.
  const struct {
    const char* what;
    Speech lines;
    std::vector<Long> flags;
  } spoken[] = {
      {"frog", speech::kFrog, {0}},
      {"villager hostile", speech::kVillagerHostile, {0}},
      {"shopkeeper", speech::kShopkeeperFriendly, {0}},
      {"shopkeeper hostile", speech::kShopkeeperHostile, {0}},
      {"farmer", speech::kFarmerGreeting, {2, 2}},
  };
  for (const auto& s : spoken) {
    SCOPED_TRACE(s.what);
    std::vector<Long> flags;
    for (const SpeechLine& l : s.lines) {
      flags.push_back(l.flags);
      EXPECT_TRUE(l.text.size() >= 2 && l.text.front() == '"' && l.text.back() == '"') << l.text;
      // The first quote found after the opening one must be the closing one, so there are none
      // inside the line.
      EXPECT_EQ(l.text.find('"', 1), l.text.size() - 1) << l.text;
    }
    EXPECT_EQ(flags, s.flags);
  }
}

}  // namespace
}  // namespace mv
