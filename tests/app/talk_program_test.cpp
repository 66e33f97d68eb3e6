// A purchase from the farmer played by morvolt-headless on an mv-scenario
// save: the Chat key and the step toward him, the greeting's pages, yes, and
// the count given by a `type` line; the bread and the price reach the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/level_file.h"
#include "content/save_file.h"
#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "support/headless_program.h"

namespace mv {
namespace {

struct TalkProgram : test::HeadlessProgramFixture {
  // Тоша saved beside the farmer with 500 coins; the key that faces him ("",
  // with a failure, when the save was not made there).
  std::string BesideTheFarmer() {
    const test::Ran made = MakeScenario({"--seed", "5", "--new", "1,1,Тоша", "--level", "1,1", "--near-talker",
                                         "FERMER", "--money", "500"});
    EXPECT_EQ(made.rc, 0) << made.err;
    const std::string toward = made.Line("Toward");
    EXPECT_FALSE(toward.empty()) << made.out;
    return toward;
  }
  // The loaves in the saved pack, every stack counted.
  Long SavedBread() {
    headless::Frontend fe;
    Game g(fe, GameFolder(Folder()));
    test::LoadSaved(g, "Тоша");
    Long n = 0;
    for (Integer s = 1; s <= g.player.Pack.Capacity(); ++s)
      if (g.player.Pack.Slot(s).Kind == 28) n += g.player.Pack.Slot(s).Count;
    return n;
  }
};

TEST_F(TalkProgram, BreadBoughtByATypedCountReachesThePackAndThePurse) {
  const std::string toward = BesideTheFarmer();
  ASSERT_FALSE(toward.empty());
  const Long before = SavedBread();
  // Chat toward the farmer, two pages, yes, "3" typed; the close saves.
  Script("buy.txt", "567\n" + toward + "\n32\n32\n89\ntype 3\n13\nclose\n89\n");
  const test::Ran r = Run({"--load", "Тоша", "buy.txt", Folder().string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.Line("Character").find("money 275"), std::string::npos) << r.out;
  const std::vector<std::string> log = LogLines();
  const std::vector<std::string> talk = {
      "Фермер Негиф говорит: \"Ааа, искатель приключений! Наверное, проголодался?\"",
      "\"Так вот, могу сказать, что у меня ты в любое время можешь купить буханку отборного хлеба.\"",
      "\"Для тебя она будет стоить 75 золотых монет. Хочешь купить?\"",
      "Фермер Негиф передал тебе буханки хлеба.",
  };
  EXPECT_NE(std::search(log.begin(), log.end(), talk.begin(), talk.end()), log.end()) << testing::PrintToString(log);

  EXPECT_EQ(SavedBread(), before + 3);
}

// The purchase recorded and watched again: the yes and the typed count are in
// the recording, and the replay buys the same.
TEST_F(TalkProgram, APurchaseIsRecordedAndReplayedAlike) {
  const std::string toward = BesideTheFarmer();
  ASSERT_FALSE(toward.empty());
  Script("buy.txt", "567\n" + toward + "\n32\n32\n89\ntype 2\n13\n83\nclose\n78\n");
  const test::Ran played = Run({"--load", "Тоша", "--record", "--digest", "buy.txt", Folder().string()});
  ASSERT_EQ(played.rc, 0) << played.err;
  EXPECT_NE(played.Line("Character").find("money 350"), std::string::npos) << played.out;
  const std::string demo = test::ReadWholeFile(Folder() / "Demo" / "Тоша.uho");
  EXPECT_NE(demo.find(std::string{'\x06', '\x01', '\x00', '2'}), std::string::npos) << "the count, record 6";
  Script("watch.txt", "32\n");
  const test::Ran watched = Run({"--replay", "Тоша", "--digest", "watch.txt", Folder().string()});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), played.Line("Digest"));
  EXPECT_EQ(watched.Line("Character"), played.Line("Character"));
}

}  // namespace
}  // namespace mv
