// A click on a keyword of the elder's answer list, through morvolt-headless
// on an mv-scenario save beside him, answers as the same word typed: the
// same reply, the same quest words, the same draws for his rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "story/story_fixture.h"

namespace mv {
namespace {

struct ElderPick : test::StoryFixture {
  // A save beside the elder, met before (so that he asks what to answer),
  // with the quest settings given; the key of the step toward him.
  std::string MakeBesideTheElder(const std::vector<std::string>& more) {
    std::filesystem::remove_all(Folder());
    std::vector<std::string> args = {"--seed", "3", "--level", "1,1", "--near-talker", "STAROSTA", "--quest", "10=4"};
    args.insert(args.end(), more.begin(), more.end());
    const test::Made made = Make(args);
    EXPECT_EQ(made.rc, 0) << made.err;
    EXPECT_FALSE(made.Toward().empty()) << made.out;
    return made.Toward();
  }
  // Chat toward the elder, his greeting's page, the answer, pages for the
  // longest reply, and the close that saves.
  test::Played Talk(const std::string& toward, const std::string& answer) {
    return Play(Chat(toward) + Pages(1) + answer + Pages(8) + kCloseSaving, {"--seed", "9", "--digest"});
  }
};

TEST_F(ElderPick, AKeywordClickedAnswersAsTheWordTyped) {
  const struct {
    int pick;
    const char* word;  // the list's keyword at that row
    std::vector<std::string> quests;
    const char* reply;   // the reply's first line ("" for none)
    int goblins;         // the goblins' quest word after the talk
  } cases[] = {
      {1, "пока", {}, "", 0},
      {2, "задание", {}, "\"Недавно в окрестностях нашей деревни появилось племя гоблинов.\"", 1},
      {3, "деревня", {}, "\"Наша маленькая деревня существует здесь очень давно.\"", 0},
      {9, "Геладан", {}, "\"Геладан - торговый город к востоку от Деланского леса.\"", 0},
      // The larger goblin reward: money and two items drawn, experience.
      {2, "задание", {"--quest", "2=1", "--unique", "25=2"},
       "\"Ты убил вождя гоблинов? Прекрасно! Это даже лучше, чем если бы они ушли.\"", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " at row " + std::to_string(c.pick));
    const test::Played typed = Talk(MakeBesideTheElder(c.quests), "type " + std::string(c.word) + "\n13\n");
    ASSERT_EQ(typed.rc, 0) << typed.Show();
    const test::Played picked = Talk(MakeBesideTheElder(c.quests), "pick " + std::to_string(c.pick) + "\n");
    ASSERT_EQ(picked.rc, 0) << picked.Show();
    const std::vector<std::string>& typedLog = typed.log;

    // The typed word gives what the elder says to it.
    const auto asked = std::find(typedLog.begin(), typedLog.end(), "Что ответить?");
    ASSERT_NE(asked, typedLog.end()) << testing::PrintToString(typedLog);
    ASSERT_NE(asked + 1, typedLog.end());
    if (*c.reply != '\0') {
      EXPECT_EQ(asked[1], c.reply);
    } else {
      EXPECT_EQ(asked[1], "Сохранить игру?");  // "пока": the talk ends without a word
    }
    EXPECT_EQ(std::count(typedLog.begin(), typedLog.end(), "\"Ээээ... Чего?\""), 0);
    EXPECT_EQ(typed.Quest(2), c.goblins) << typed.out;
    EXPECT_EQ(typed.Quest(10), 4);

    // The click: the same lines, words, money, place and game.
    EXPECT_EQ(picked.log, typed.log);
    EXPECT_EQ(picked.Line("Quests"), typed.Line("Quests"));
    EXPECT_EQ(picked.Line("Character"), typed.Line("Character"));
    EXPECT_EQ(picked.Line("Player"), typed.Line("Player"));
    EXPECT_NE(typed.Line("Digest"), "-");
    EXPECT_EQ(picked.Line("Digest"), typed.Line("Digest"));
  }
}

}  // namespace
}  // namespace mv
