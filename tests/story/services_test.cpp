// What the villagers sell and do for the player, through the Chat key and
// typed answers: the farmer's bread, the healer's potions, lesson and
// healing, the priest's holy water and the reading of an item's status.
// The purse, the pack (read in the dump) and the lines said are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/story_fixture.h"

namespace mv {
namespace {

using Services = test::StoryFixture;

struct Service {
  const char* what;
  std::vector<std::string> made;  // mv-scenario's arguments
  const char* script;             // after the step toward the talker
  const char* character;          // a part of the summary's Character line
  const char* line;               // a line of the log
  const char* dump;               // a part of the dump ("" unchecked)
};

const Service kServices[] = {
    // The farmer: two pages, yes, the count.
    {"bread", {"--level", "1,1", "--near-talker", "Fermer", "--money", "500"}, "32\n32\n89\ntype 3\n13\n", "money 275",
     "Фермер Негиф передал тебе буханки хлеба.", "5 буханок хлеба"},
    {"bread cheaper after the catacombs",
     {"--level", "1,1", "--near-talker", "Fermer", "--money", "500", "--quest", "3=100"}, "32\n32\n89\ntype 3\n13\n",
     "money 350", "Фермер Негиф передал тебе буханки хлеба.", "5 буханок хлеба"},
    {"bread not paid for", {"--level", "1,1", "--near-talker", "Fermer", "--money", "100"}, "32\n32\n89\ntype 2\n13\n",
     "money 100", "\"Ты ошибся. Нету у тебя таких денег.\"", "2 буханки хлеба"},
    // The healer: the greeting's page, the answer, yes, the count.
    {"potions", {"--level", "1,1", "--near-talker", "Lekar", "--money", "1000"},
     "32\ntype продай зелье\n13\n89\ntype 2\n13\n", "money 800", "Дарон передал тебе зелья.", "2 зелья лечения"},
    {"potions cheaper after the catacombs",
     {"--level", "1,1", "--near-talker", "Lekar", "--money", "1000", "--quest", "3=100"},
     "32\ntype продай зелье\n13\n89\ntype 2\n13\n", "money 850", "Дарон передал тебе зелья.", "2 зелья лечения"},
    // A barbarian cannot read.
    {"the lesson", {"--new", "4,1,Тест", "--level", "1,1", "--near-talker", "Lekar", "--money", "1000"},
     "32\ntype научи читать\n13\n89\n", "money 800", "Дарон научил тебя читать.", "Грамотность  1"},
    {"healing", {"--level", "1,1", "--near-talker", "Lekar", "--hp", "5"}, "32\ntype исцели меня\n13\n", "hp 51/51",
     "Лекарь Дарон медленно произносит какое-то заклинание. Все твои раны мгновенно заживают!", ""},
    // The priest, met before: every plain bottle made holy into one stack with the holy one.
    {"holy water",
     {"--level", "1,3", "--near-talker", "Priest", "--quest", "10=1", "--money", "500", "--give", "66,2", "--give",
      "66,3,1", "--give", "66,1,2"},
     "32\ntype освяти воду\n13\n89\n", "money 400", "\"Это стоит 100 монет. У тебя есть такие деньги?\"",
     "6 бутылок святой воды"},
    {"holy water without water", {"--level", "1,3", "--near-talker", "Priest", "--quest", "10=1", "--money", "500"},
     "32\ntype освяти воду\n13\n89\n", "money 500", "\"У тебя нету ни одной бутылки обычной воды!\"", ""},
    // The status: the chooser opens on the pack; the bracelet is the second row.
    {"an item's status",
     {"--level", "1,3", "--near-talker", "Priest", "--quest", "10=1", "--money", "500", "--give", "181,1,0,15"},
     "32\ntype определи статус\n13\n89\n40\n13\n", "money 470", "|r\"На этом предмете лежит проклятие\"", ""},
};

TEST_F(Services, EachIsBoughtOrRefusedInTalk) {
  for (const Service& c : kServices) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    const test::Made made = Make(c.made);
    ASSERT_EQ(made.rc, 0) << made.err;
    ASSERT_FALSE(made.Toward().empty()) << made.out;
    const test::Played r = Play(Chat(made.Toward()) + c.script + Pages(4) + kCloseSaving);
    ASSERT_EQ(r.rc, 0) << r.Show();
    EXPECT_NE(r.Line("Character").find(c.character), std::string::npos) << r.Show();
    EXPECT_TRUE(r.Logged({c.line})) << r.Show();
    if (*c.dump != '\0') {
      EXPECT_NE(Dump().find(c.dump), std::string::npos) << Dump();
    }
  }
}

}  // namespace
}  // namespace mv
