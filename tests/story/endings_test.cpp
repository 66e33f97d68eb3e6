// The three ways a game ends, each played by morvolt-headless on an
// mv-scenario save: crossing the mountain pass, a devil of the attack on the
// village killing the player, and quitting.  Each leaves its epitaph and
// score in the character dump and, from a score of 1, in the high-score
// table, and the save is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/story_fixture.h"

namespace mv {
namespace {

struct Endings : test::StoryFixture {
  // The total the end's dump gives, or -1.
  long long DumpTotal() const {
    const std::string dump = EndDump();
    const std::string key = "ИТОГО: ";
    const std::size_t at = dump.find(key);
    return at == std::string::npos ? -1 : std::stoll(dump.substr(at + key.size()));
  }
  // The key the game folder's Settings.ini binds to `action`.
  int Binding(const std::string& action) const {
    const std::string ini = test::ReadWholeFile(Folder() / "Settings.ini");
    const std::string key = "\n" + action + "=";
    const std::size_t at = ("\n" + ini).find(key);
    return at == std::string::npos ? -1 : std::stoi(ini.substr(at + key.size() - 1));
  }
};

// One step into the end zone of the pass's last depth wins: the game is
// over at once, the pass's quest is done, and the record names no place;
// the score starts at 69 and the done quest adds 20.
TEST_F(Endings, TheStepIntoTheEndOfThePassWinsTheGame) {
  const test::Made made = Make({"--level", "10,6", "--near-zone", "6"});
  ASSERT_EQ(made.rc, 0) << made.err;
  ASSERT_FALSE(made.Toward().empty()) << made.out;
  const test::Played p = Play(made.Toward() + "\n");
  ASSERT_EQ(p.rc, 0) << p.Show();
  EXPECT_EQ(p.InputState(), 166) << p.Show();
  EXPECT_TRUE(p.Logged({"Поздравляем! Ты прошёл горный перевал, а значит, ты прошёл игру. Ибо дальше пока пустота."}))
      << p.Show();
  EXPECT_EQ(p.Quest(17), 100);

  const std::vector<test::HiscoreLine> table = Hiscores();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table[0].epitaph, "Тест, Человек Воин ур 1, благополучно преодолел горный перевал");
  EXPECT_GE(table[0].score, 89);
  EXPECT_EQ(DumpTotal(), table[0].score);
  EXPECT_NE(EndDump().find("Тест, Человек Воин ур 1, благополучно преодолел горный перевал."), std::string::npos)
      << EndDump().substr(0, 400);
  EXPECT_FALSE(SaveExists());
}

// The attack on the village as the elder starts it (its first wave due, the
// wave counter at 1), and a player of one hit point beside the devils'
// gathering place, searching until one of them strikes: the blow of the
// horned demon is the general case of a monster's kill.
TEST_F(Endings, ADevilOfTheAttackKillsThePlayerInTheVillage) {
  const test::Made made = Make({"--seed", "6", "--level", "1,1", "--at", "7,39", "--hp", "1", "--money", "10000",
                                "--quest", "15=1", "--event", "Cherti,1,0,0,0,0,1"});
  ASSERT_EQ(made.rc, 0) << made.err;
  std::string searches;
  for (int i = 0; i < 60; ++i) searches += "83\n32\n";
  const test::Played p = Play(searches, {"--seed", "6"});
  ASSERT_EQ(p.rc, 0) << p.Show();
  EXPECT_TRUE(p.Logged({"Ты умер!..."})) << p.Show();
  EXPECT_GE(p.Quest(15), 2) << "the first wave came";

  const std::vector<test::HiscoreLine> table = Hiscores();
  ASSERT_FALSE(table.empty()) << "the money makes a score that enters the table";
  EXPECT_EQ(table[0].epitaph, "Тест, Человек Воин ур 1, был убит рогатым демоном в деревне Мухоморово");
  EXPECT_EQ(DumpTotal(), table[0].score);
  EXPECT_FALSE(SaveExists());
}

// Quitting (the Quit key as Settings.ini binds it, and yes) is cowardice:
// a score below 60 counts nothing and enters no table, though it would
// have entered it from any other end; from 60 it is kept.
TEST_F(Endings, QuittingScoresNothingBelowSixty) {
  const struct {
    const char* money;
    bool kept;  // the score stands and enters the table
  } cases[] = {
      {"0", false},      // a score below 1 anyway
      {"15500", false},  // about 54 points
      {"18000", true},   // about 66 points
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("money ") + c.money);
    std::filesystem::remove_all(Folder());
    const test::Made made = Make({"--money", c.money});
    ASSERT_EQ(made.rc, 0) << made.err;
    const int quit = Binding("Quit");
    ASSERT_GT(quit, 0);
    const test::Played p = Play(std::to_string(quit) + "\n89\n");
    ASSERT_EQ(p.rc, 0) << p.Show();
    EXPECT_TRUE(p.Logged({"Действительно выйти?"})) << p.Show();
    const std::string head = "Тест, Человек Воин ур 1, трусливо смотался из игры на главной карте";
    EXPECT_NE(EndDump().find(head + "."), std::string::npos) << EndDump().substr(0, 400);
    EXPECT_FALSE(SaveExists());
    const std::vector<test::HiscoreLine> table = Hiscores();
    if (c.kept) {
      ASSERT_EQ(table.size(), 1u);
      EXPECT_GE(table[0].score, 60);
      EXPECT_EQ(table[0].epitaph, head);
      EXPECT_EQ(DumpTotal(), table[0].score);
    } else {
      EXPECT_EQ(DumpTotal(), 0);
      EXPECT_TRUE(table.empty());
    }
  }
}

}  // namespace
}  // namespace mv
