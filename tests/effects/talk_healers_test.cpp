// The healer and the priest: healing and the poison, potions and the reading
// lesson with their prices, counts and refusals, the tablet, the priest's
// first meeting, the status service's chooser, and holy water over several
// stacks of water.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/inventory_open.h"
#include "effects/speech_healers.h"
#include "talkers_fixture.h"

namespace mv {
namespace {

// The healer is a unique and is placed by PutUnique, while the priest below is an ordinary kind
// placed by Put.
constexpr Integer kDaron = 21;  // the unique
constexpr Integer kPriestKind = 46;
constexpr Integer kPotion = 30, kWater = 66;
constexpr int kReading = 20;

// Base for the healer's tests: a player at 50 of 50 hit points who can just read, so the lesson is
// not offered unless a test lowers the skill.
struct LekarTest : test::TalkersTest {
  std::string name;
  void SetUp() override {
    TalkersTest::SetUp();
    PutUnique(kDaron, test::kVillage);
    // Called with an argument, HPMax, HP and Money add it to the value they hold. To set 50 the
    // difference is passed: from 30 it would be 20.
    p.HPMax(50 - p.HPMax());
    p.HP(50 - p.HP());
    name = "Лекарь Дарон";
    Reading(1.0f);
  }
  void Reading(Single level) {
    g.records.SkillTable[kReading].Level = level;
    // The cap is kept well above the levels used here, the highest being 2.5, so it does not hold
    // back the lesson's raise.
    g.records.SkillTable[kReading].Cap = 10.0f;
  }
  // The greeting depends on the reading level at the moment of the call, with 1.0 already counting
  // as a reader. Expected text must therefore be built before a talk that may change the level.
  std::string Greeting() const {
    const Speech s = g.records.SkillTable[kReading].Level >= 1.0f ? speech::kLekarGreetingReader
                                                                   : speech::kLekarGreetingUnlettered;
    return name + " говорит: " + std::string(s[0].text);
  }
  // Queues input only up to the answer. What follows differs between the services, so each test
  // adds its own keys and pages after this call.
  void Ask(const std::string& answer) {
    Pages(1);
    Type(answer);
  }
  std::vector<std::string> Asked(std::vector<std::string> reply) {
    std::vector<std::string> out = {Greeting(), "Что ответить?"};
    out.insert(out.end(), reply.begin(), reply.end());
    return out;
  }
};

TEST_F(LekarTest, TheGreetingAndTheListFollowReadingTheCatacombsAndTheWitch) {
  // The lesson is offered below reading 1.0, the tablet when the catacombs stand at 100, and the
  // witch when her state is 1 or 100. Catacombs at 3 are not enough, as the last row shows.
  const struct {
    Single reading;
    Integer catacombs, witch;
    std::vector<std::string> keys;
  } cases[] = {
      {1.0f, 0, 0, {"пока", "исцели меня", "продай зелье"}},
      {0.9f, 0, 0, {"пока", "исцели меня", "продай зелье", "научи читать"}},
      {0.0f, 100, 1, {"пока", "исцели меня", "продай зелье", "научи читать", "каменная табличка", "ведьма"}},
      {2.5f, 100, 0, {"пока", "исцели меня", "продай зелье", "каменная табличка"}},
      {1.0f, 3, 100, {"пока", "исцели меня", "продай зелье", "ведьма"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    Reading(c.reading);
    g.core.QuestState[3] = c.catacombs;
    g.core.QuestState[8] = c.witch;
    Pages(1);
    // Runs between the page key and the typed answer, while the list is filled. Holding the row by
    // reference is fine, since Talk uses up the action within the same pass of the loop.
    fe.PushAction([this, &c] { EXPECT_EQ(Keywords(), c.keys); });
    Type("пока");
    Messages();
    Talk();
    EXPECT_EQ(Messages(), Asked({}));
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
  // The healer's slot was not kept at set-up, so it is found through the cell he occupies.
  // Hostility cuts the talk off before any question, so nothing is queued.
  Slot(w.Cell(test::kAtX, test::kAtY).Occupant).Fraction = test::kHostile;
  Talk();
  EXPECT_EQ(Messages(), std::vector<std::string>{name + " кричит: \"Ты недостоин жить!\""});
}

TEST_F(LekarTest, HealingFillsTheHitPointsAndEndsThePoisonButNotAtFullHealth) {
  // The rows run in order on one player, each setting its wounds and poison afresh. The last
  // answer is a word the healer does not know.
  const struct {
    const char* answer;
    Integer lost, poison;
  } cases[] = {
      {"исцели меня", 5, 0},
      {"исцеление", 1, 7},
      {"heal", 0, 7},  // a poisoned player at full health stays poisoned
      {"вылечи", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Passes a difference again: at 50 of 50 with 5 to lose it is -5, which leaves 45.
    p.HP(p.HPMax() - p.HP() - c.lost);
    // The second argument is added to the effect, so the present strength is subtracted first. The
    // next line makes sure the row starts with the poison it names.
    p.GetEffect(EffectId::EffPoisoned, static_cast<Integer>(c.poison - p.GetEffect(EffectId::EffPoisoned)));
    ASSERT_EQ(p.GetEffect(EffectId::EffPoisoned), c.poison);
    Ask(c.answer);
    Messages();
    Talk();
    std::vector<std::string> reply;
    // The unknown word is tested first because its row has no wounds either and would otherwise
    // expect the answer for a healthy player.
    if (std::string(c.answer) == "вылечи") {
      reply = {"\"Ээээ... Чего?\""};
    } else if (c.lost == 0) {
      reply = {"\"Но ты не ранен!\""};
    } else {
      reply = {name + " медленно произносит какое-то заклинание. Все твои раны мгновенно заживают!"};
      if (c.poison > 0) reply.push_back("Действие яда прекращается!");
    }
    const std::vector<std::string> said = Messages();
    // The extra two are the greeting and the question. The size is asserted first because the next
    // check takes a range of that length from the log.
    ASSERT_GE(said.size(), reply.size() + 2);
    // Only the beginning of the log is compared, so messages that come after the healing do not
    // matter.
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + static_cast<long>(reply.size()) + 2),
              Asked(reply));
    EXPECT_EQ(p.HP(), p.HPMax());
    // The poison goes only together with wounds: 7 becomes 0 after one lost hit point but stays 7
    // at full health.
    EXPECT_EQ(p.GetEffect(EffectId::EffPoisoned), c.lost > 0 ? 0 : c.poison);
  }
}

TEST_F(LekarTest, PotionsSellForTheirPriceByTheCountAndTheirKindBecomesKnown) {
  // The sums sit on the edge: 200 pays for exactly two at 100, 225 for three at 75, and 299 is one
  // short of three. Empty text, a word and 0 buy nothing without a refusal, "1.5" buys two and
  // "1e999" one. The twenty-digit count must be refused even with the largest purse, not wrap
  // round to a small price.
  const struct {
    const char* answer;
    Integer catacombs;
    Long money;
    Long potions;
    bool refused;
  } cases[] = {
      {"2", 0, 200, 2, false},
      {"3", 100, 225, 3, false},  // 75 each once the catacombs are cleared
      {"0", 0, 1000, 0, false},
      {"", 0, 1000, 0, false},
      {"зелья", 0, 1000, 0, false},
      {"1.5", 0, 1000, 2, false},
      {"1e999", 0, 1000, 1, false},
      {"3", 0, 299, 0, true},
      {"99999999999999999999", 100, 2147483647, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EmptyPack();
    // A sale marks the kind as known for good, so the mark is cleared before each row.
    g.items.ItemKindTable[kPotion].Identified = 0;
    p.Money(c.money - p.Money());
    g.core.QuestState[3] = c.catacombs;
    const Long price = c.catacombs == 100 ? 75 : 100;
    Ask("продай зелье");
    // The yes to the price comes before the count is typed, so the key has to be queued between
    // the two answers.
    fe.PushKey(test::kYes);
    Type(c.answer);
    Messages();
    Talk();
    std::vector<std::string> reply = {"\"Одно лечебное зелье стоит " + std::to_string(price) +
                                      " золотых монет. У тебя есть такие деньги?\""};
    if (c.potions > 0) reply.push_back("Дарон передал тебе зелья.");
    if (c.refused) reply.push_back("\"Ты ошибся. Нету у тебя таких денег.\"");
    EXPECT_EQ(Messages(), Asked(reply));
    EXPECT_EQ(p.Money(), c.money - c.potions * price);
    const std::vector<ItemRecord> got = PackOf(kPotion);
    // All potions bought come as one stack, whatever the count.
    ASSERT_EQ(got.size(), c.potions > 0 ? 1u : 0u);
    if (!got.empty()) {
      EXPECT_EQ(got[0].Count, c.potions);
      EXPECT_EQ(got[0].Blessing, kUncursed);
    }
    EXPECT_EQ(g.items.ItemKindTable[kPotion].Identified, c.potions > 0 ? 1 : 0);
    // The prompt for the count must hand the keys back when it is done, also after a refusal or an
    // empty answer.
    EXPECT_EQ(g.core.InputState, kInputIdle);
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

TEST_F(LekarTest, TheLessonTeachesOnlyThoseWhoCannotReadForItsPrice) {
  // The fee is 200, or 150 once the catacombs are cleared. A purse of exactly 150 is enough there,
  // while 199 against 200 is refused and leaves the skill alone.
  const struct {
    Single reading;
    Integer catacombs;
    Long money;
    bool yes;
    Single after;
    Long paid;
    std::vector<std::string> tail;  // after the question
  } cases[] = {
      {1.5f, 0, 1000, false, 1.5f, 0, {}},
      {0.9f, 0, 1000, true, 1.5f, 200, {"Дарон научил тебя читать."}},  // past 1.0 the raise counts half
      {0.0f, 100, 150, true, 1.0f, 150, {"Дарон научил тебя читать."}},
      {0.0f, 0, 199, true, 0.0f, 0, {"\"Ты ошибся. Нету у тебя таких денег.\""}},
      {0.0f, 0, 1000, false, 0.0f, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    Reading(c.reading);
    g.core.QuestState[3] = c.catacombs;
    p.Money(c.money - p.Money());
    Ask("научи читать");
    std::vector<std::string> reply;
    // A reader is turned away before the price is named, so no yes or no is queued; the key would
    // be left over.
    if (c.reading >= 1.0f) {
      reply = {"\"Но ты и так умеешь читать!\""};
    } else {
      fe.PushKey(c.yes ? test::kYes : test::kNo);
      reply = {"\"За это я возьму с тебя " + std::to_string(c.catacombs == 100 ? 150 : 200) +
               " золотых монет. Согласен?\""};
      if (c.paid > 0) {
        Pages(1);  // the skill's own report waits
        // The skill's report comes between the question and the healer's closing words, so it goes
        // in ahead of the tail.
        reply.push_back("|yНавык |m\"" + g.records.SkillTable[kReading].Name + "\"|y увеличился!|q");
      }
      reply.insert(reply.end(), c.tail.begin(), c.tail.end());
    }
    // Built before Talk on purpose: the lesson raises the level, and a greeting taken afterwards
    // would be the reader's one, not the one that was spoken.
    const std::vector<std::string> expected = Asked(reply);
    Messages();
    Talk();
    EXPECT_EQ(Messages(), expected);
    EXPECT_NEAR(g.records.SkillTable[kReading].Level, c.after, 1e-4);
    EXPECT_EQ(p.Money(), c.money - c.paid);
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

TEST_F(LekarTest, TheTabletNamesTheArtefactAndOpensTheGroveOnceTheCatacombsAreDone) {
  const std::string artefact = [&] {
    std::string n = g.items.Kind(147).Name1;
    // The name is padded with blanks, and those at the end are cut off. For a name of blanks alone
    // the search result plus one wraps to 0, so the whole text goes and the assertion below stops
    // the test.
    n.erase(n.find_last_not_of(' ') + 1);
    return n;
  }();
  ASSERT_FALSE(artefact.empty());
  // QuestState 13 holds the item kind of the artefact and 14 the grove's progress. Reading the
  // tablet lifts the grove from 0 to 1 but must not pull a later step back.
  const struct {
    const char* answer;
    Integer catacombs, kind, grove;
    bool read;
    std::string named;
    Integer groveAfter;
  } cases[] = {
      {"каменная табличка", 100, 147, 0, true, artefact, 1},
      {"прочитай", 100, 147, 2, true, artefact, 2},  // the grove's later steps stay
      {"переведи", 100, 0, 0, true, "", 1},          // no kind drawn names nothing
      {"табличка", 100, 999, 0, true, "", 1},
      {"табличка", 0, 147, 0, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    g.core.QuestState[3] = c.catacombs;
    g.core.QuestState[13] = c.kind;
    g.core.QuestState[14] = c.grove;
    Ask(c.answer);
    // Six pages: two lines before the artefact, the sentence that names it and three lines after.
    if (c.read) Pages(6);
    Messages();
    Talk();
    // Before the catacombs are cleared the word is treated like any unknown one, and the grove
    // stays closed.
    std::vector<std::string> reply = {"\"Ээээ... Чего?\""};
    if (c.read) {
      reply = Lines({speech::kTabletBefore});
      // This sentence is put together at run time. Kinds 0 and 999 give no name, and the sentence
      // is then still spoken with nothing between the dash and the full stop.
      reply.push_back("\"И в этой чащобе спрятан древний и очень могущественный артефакт - " + c.named + ".\"");
      for (const std::string& l : Lines({speech::kTabletAfter})) reply.push_back(l);
    }
    EXPECT_EQ(Messages(), Asked(reply));
    EXPECT_EQ(g.core.QuestState[14], c.groveAfter);
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

// Several words lead to one speech. No quest state is set here, so the answers do not wait for the
// witch's quest.
TEST_F(LekarTest, TheGhostAndTheWitchAreToldOf) {
  const struct {
    const char* answer;
    Speech reply;
  } cases[] = {
      {"Чазор", speech::kLekarChazor}, {"призрак", speech::kLekarChazor},   {"ведьма", speech::kLekarWitch},
      {"жаба", speech::kLekarWitch},   {"проклятие", speech::kLekarWitch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Ask(c.answer);
    PagesOf(c.reply);
    Messages();
    Talk();
    EXPECT_EQ(Messages(), Asked(Lines({c.reply})));
    EXPECT_EQ(fe.PendingEvents(), 0u);
  }
}

// ---- The priest ----

struct PriestTest : test::TalkersTest {
  std::string name;
  void SetUp() override {
    TalkersTest::SetUp();
    Put(kPriestKind, test::kVillage);
    name = "Священник";
    // The priest's bit in the same set of met people that the elder keeps his in.
    g.core.QuestState[10] = 1;  // met
  }
  void Ask(const std::string& answer, bool yes) {
    Pages(1);
    Type(answer);
    // Both services name a price and wait for a yes or no, so the key is always queued after the
    // answer.
    fe.PushKey(yes ? test::kYes : test::kNo);
  }
  std::vector<std::string> Asked(std::vector<std::string> reply) {
    std::vector<std::string> out = {name + " говорит: " + std::string(speech::kPriestGreeting[0].text),
                                    "Что ответить?"};
    out.insert(out.end(), reply.begin(), reply.end());
    return out;
  }
  // The blessing and the known bits decide whether two lots of water share a stack, so tests vary
  // them to get separate ones.
  void Add(Byte blessing, Long count, Byte known = 31) {
    ASSERT_NE(p.Pack.AddItem(g, GenItem(g, kWater, blessing, count, 0, known, 0, 0, 0, 0), kMainPile), 0);
  }
};

TEST_F(PriestTest, TheFirstMeetingAsksNothingAndSetsItsBit) {
  // The two other bits are set and the priest's is not: 6 + 1 = 7 shows that the talk adds its own
  // and keeps the rest.
  g.core.QuestState[10] = 6;
  Pages(1);
  Messages();
  Talk();
  // Only the first line carries the speaker's name; the second follows as bare text.
  EXPECT_EQ(Messages(), (std::vector<std::string>{name + " говорит: " + std::string(speech::kPriestFirstMeeting[0].text),
                                                  std::string(speech::kPriestFirstMeeting[1].text)}));
  EXPECT_EQ(g.core.QuestState[10], 7);
  EXPECT_EQ(g.ui.ChatList->Count(), 0u);
  EXPECT_EQ(fe.PendingEvents(), 0u);

  Pages(1);
  fe.PushAction([this] { EXPECT_EQ(Keywords(), (std::vector<std::string>{"пока", "определи статус", "освяти воду"})); });
  Type("пока");
  Talk();
  EXPECT_EQ(Messages(), Asked({}));
  EXPECT_EQ(g.core.QuestState[10], 7);
}

TEST_F(PriestTest, TheStatusServiceOpensTheChooserForTheReadingWhenThePlayerCanPay) {
  Add(kUncursed, 1);
  // A filter other than 0, so that the reset when the chooser opens can be seen.
  g.piles.InvMask = 5;
  // Exactly 30 is enough, 29 is refused, and a no with plenty of money opens nothing and says
  // nothing more.
  const struct {
    Long money;
    bool yes;
    bool opens;
  } cases[] = {{30, true, true}, {29, true, false}, {1000, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    // The action and the window are put back before each row, or the chooser opened by the first
    // would make the later ones look opened too.
    g.core.PendingAction = "None";
    g.window->HideInventory();
    p.Money(c.money - p.Money());
    Ask("проклят ли мой меч?", c.yes);
    Messages();
    Talk();
    std::vector<std::string> reply = {"\"Это стоит 30 монет. У тебя есть такие деньги?\""};
    if (c.yes && !c.opens) reply.push_back("\"Ты ошибся. Нету у тебя таких денег.\"");
    EXPECT_EQ(Messages(), Asked(reply));
    EXPECT_EQ(g.window->InventoryVisible(), c.opens);
    EXPECT_EQ(g.core.PendingAction, c.opens ? "DetCurse" : "None");
    if (c.opens) {
      EXPECT_EQ(g.core.InvMode, kInvPack);
      // The chooser shows the pack unfiltered from its first item with the first row selected, so
      // any item can be picked.
      EXPECT_EQ(g.piles.InvMask, 0);
      EXPECT_EQ(g.core.InvSelectMode, 0);
      EXPECT_EQ(g.core.SelectedRow, 1);
      EXPECT_EQ(g.core.InvPileStart, p.Pack.FIP);
    }
    EXPECT_EQ(p.Money(), c.money) << "the reading takes the fee";
    EXPECT_EQ(g.core.InputState, c.yes ? kInputIdle : g.core.InputState);
  }
}

TEST_F(PriestTest, HolyWaterTakesEveryStackOfOrdinaryWaterForOneFeeAndLeavesTheHolyAlone) {
  Add(kUncursed, 3);
  Add(kCursed, 2);
  Add(kUncursed, 4, 0);  // known otherwise: a stack of its own
  Add(kBlessed, 5);
  // Checks that the three lots really lie apart. Had they merged, the test would not show that one
  // fee covers several stacks.
  ASSERT_GE(PackOf(kWater).size(), 3u);
  // Something other than water, which has to come through unchanged.
  ASSERT_NE(p.Pack.AddItem(g, GenItem(g, kPotion, kUncursed, 1, 0, 31, 0, 0, 0, 0), kMainPile), 0);
  // One fee of 100 leaves 50. A fee for each stack would come to 300, more than the player has.
  p.Money(150 - p.Money());
  g.piles.InvMask = 5;
  Ask("освяти воду", true);
  Messages();
  Talk();
  EXPECT_EQ(Messages(), Asked({"\"Это стоит 100 монет. У тебя есть такие деньги?\""}));
  EXPECT_EQ(p.Money(), 50);
  Long holy = 0;
  for (const ItemRecord& it : PackOf(kWater)) {
    EXPECT_EQ(it.Blessing, kBlessed);
    holy += it.Count;
  }
  // 3 + 2 + 4 made holy and the 5 that already were. The sum is compared, not the number of
  // stacks, as equal ones may merge.
  EXPECT_EQ(holy, 14);
  EXPECT_EQ(PackOf(kPotion).size(), 1u);
  EXPECT_EQ(g.piles.InvMask, 5) << "the filter the player had";
  EXPECT_EQ(g.core.InputState, kInputIdle);

  // Nothing left to bless costs nothing; too little money is refused.
  const struct {
    Long money;
    const char* line;
  } refusals[] = {{1000, "\"У тебя нету ни одной бутылки обычной воды!\""},
                  {99, "\"Ты ошибся. Нету у тебя таких денег.\""}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.money);
    // Water that could be blessed is added for this row, so that the one missing coin is the
    // reason for the refusal and not the lack of water.
    if (r.money == 99) Add(kUncursed, 1);
    p.Money(r.money - p.Money());
    Ask("святая вода", true);
    Messages();
    Talk();
    EXPECT_EQ(Messages(), Asked({"\"Это стоит 100 монет. У тебя есть такие деньги?\"", r.line}));
    EXPECT_EQ(p.Money(), r.money);
  }
}

TEST_F(PriestTest, TheHolyWatersSumStaysWithinOneStack) {
  // 2147483000 + 1000 is 353 more than the 2147483647 a count can hold, so the two stacks cannot
  // become one.
  Add(kUncursed, 2147483000);
  Add(kCursed, 1000);
  p.Money(100 - p.Money());
  Ask("освяти воду", true);
  Talk();
  Long holy = 0, plain = 0;
  // The condition chooses which of the two sums the count is added to.
  for (const ItemRecord& it : PackOf(kWater)) (it.Blessing == kBlessed ? holy : plain) += it.Count;
  EXPECT_EQ(holy, 2147483000);
  EXPECT_EQ(plain, 1000) << "the stack that did not fit stays";
  // The full fee is taken although one stack was left as it was.
  EXPECT_EQ(p.Money(), 0);
}

TEST(HealerSpeeches, EachSpeechHasItsLinesQuotedWithTheirFlags) {
  const test::SpeechShape cases[] = {
      {"reader", speech::kLekarGreetingReader, 1, true},
      {"unlettered", speech::kLekarGreetingUnlettered, 1, true},
      {"not wounded", speech::kLekarNotWounded, 1, false},
      {"can read", speech::kLekarCanRead, 1, false},
      {"Chazor", speech::kLekarChazor, 4, false},
      {"witch", speech::kLekarWitch, 3, false},
      {"tablet before", speech::kTabletBefore, 2, true},
      {"tablet after", speech::kTabletAfter, 3, true},
      {"priest first", speech::kPriestFirstMeeting, 2, false},
      {"priest", speech::kPriestGreeting, 1, true},
      {"no water", speech::kPriestNoWater, 1, false},
  };
  test::ExpectSpeeches(cases);
  // The mended spellings.
  EXPECT_TRUE(speech::kLekarGreetingReader[0].text.starts_with("\"Приветствую"));
  EXPECT_TRUE(speech::kLekarGreetingUnlettered[0].text.starts_with("\"Приветствую"));
  EXPECT_TRUE(speech::kPriestGreeting[0].text.starts_with("\"Приветствую"));
  EXPECT_TRUE(speech::kPriestFirstMeeting[0].text.starts_with("\"Приветствую"));
  EXPECT_NE(speech::kPriestFirstMeeting[0].text.find("помощи?"), std::string_view::npos);
  EXPECT_NE(speech::kTabletBefore[1].text.find("Деланского"), std::string_view::npos);
  EXPECT_NE(speech::kTabletAfter[2].text.find("можешь попытаться"), std::string_view::npos);
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// Puts nobody on the map, so every slot number used below leads to no one.
struct EmptySlotTest : test::TalkersTest {};

TEST_F(EmptySlotTest, ATalkToASlotThatHoldsNobodySaysNothingAndChangesNothing) {
  for (const char* name : {"Starosta", "Lekar", "Priest"}) {
    // Besides an empty slot, the numbers include zero, a negative one and a large one, so each
    // talk has to check its slot before reading from it.
    for (Integer z : {Integer{0}, Integer{5}, Integer{-3}, Integer{200}}) {
      SCOPED_TRACE(testing::Message() << name << " " << z);
      Messages();
      // The talk is called by its name, without going through Talk, which lets the test pass a
      // slot that no creature stands behind.
      g.effects.Events.Call(name, z, 0, 0, 0);
      EXPECT_TRUE(Messages().empty());
      // None of the talks may mark its speaker as met when there is no speaker.
      EXPECT_EQ(g.core.QuestState[10], 0);
    }
  }
}

}  // namespace
}  // namespace mv
