// A click on a keyword of the elder's answer list, through morvolt-headless
// on an mv-scenario save beside him, answers as the same word typed: the
// same reply, the same quest words, the same draws for his rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/headless_program.h"

namespace mv {
namespace {

struct ElderPick : test::HeadlessProgramFixture {
  // A save beside the elder, met before (so that he asks what to answer),
  // with the quest settings given.
  std::string MakeBesideTheElder(const std::vector<std::string>& more) {
    std::filesystem::remove_all(Folder());
    std::vector<std::string> args = {"--seed", "3", "--new", "1,1,Тест", "--level", "1,1", "--near-talker", "STAROSTA",
                                     "--quest", "10=4"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(Folder().string());
    std::string cmd = "cd '" + dir.path().string() + "' && '" + MORVOLT_SCENARIO + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >made.txt 2>made-err.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << test::ReadWholeFile(dir.path() / "made-err.txt");
    const std::string made = test::ReadWholeFile(dir.path() / "made.txt");
    const std::size_t at = made.find("Toward ");
    EXPECT_NE(at, std::string::npos) << made;
    return at == std::string::npos ? "" : made.substr(at + 7, made.find('\n', at) - at - 7);
  }
  std::vector<std::string> Log() const {
    const std::string all = text::FromCp1251(test::ReadWholeFile(Folder() / "Messages.log"));
    std::vector<std::string> out;
    for (std::size_t p = 0; p < all.size();) {
      const std::size_t e = all.find("\r\n", p);
      out.push_back(all.substr(p, e - p));
      p = e == std::string::npos ? all.size() : e + 2;
    }
    return out;
  }
  // Quest word w of a --quests summary (0 when it is left out).
  static int Word(const test::Ran& r, int w) {
    const std::string q = " " + r.Line("Quests") + " ";
    const std::string key = " " + std::to_string(w) + "=";
    const std::size_t at = q.find(key);
    return at == std::string::npos ? 0 : std::stoi(q.substr(at + key.size()));
  }
  // Chat toward the elder, his greeting's page, the answer, pages for the
  // longest reply, and the close that saves.
  test::Ran Talk(const std::string& toward, const std::string& answer, std::vector<std::string>& log) {
    std::string script = "567\n" + toward + "\n32\n" + answer;
    for (int i = 0; i < 8; ++i) script += "32\n";
    Script("talk.txt", script + "close\n89\n");
    test::Ran r = Run({"--load", "Тест", "--seed", "9", "--quests", "--digest", "talk.txt", Folder().string()});
    log = Log();
    return r;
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
    std::vector<std::string> typedLog, pickedLog;
    const test::Ran typed = Talk(MakeBesideTheElder(c.quests), "type " + std::string(c.word) + "\n13\n", typedLog);
    ASSERT_EQ(typed.rc, 0) << typed.err;
    const test::Ran picked = Talk(MakeBesideTheElder(c.quests), "pick " + std::to_string(c.pick) + "\n", pickedLog);
    ASSERT_EQ(picked.rc, 0) << picked.err;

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
    EXPECT_EQ(Word(typed, 2), c.goblins) << typed.out;
    EXPECT_EQ(Word(typed, 10), 4);

    // The click: the same lines, words, money, place and game.
    EXPECT_EQ(pickedLog, typedLog);
    EXPECT_EQ(picked.Line("Quests"), typed.Line("Quests"));
    EXPECT_EQ(picked.Line("Character"), typed.Line("Character"));
    EXPECT_EQ(picked.Line("Player"), typed.Line("Player"));
    EXPECT_NE(typed.Line("Digest"), "-");
    EXPECT_EQ(picked.Line("Digest"), typed.Line("Digest"));
  }
}

}  // namespace
}  // namespace mv
