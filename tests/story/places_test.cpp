// The steps of the quests that play takes, not talk: a zone stepped into
// (Kavi's corpse, the pass's end), a level entered (the world map after the
// tablet, the thicket's depth 4, the maze house), a written thing read (the
// chest's note, the old book), the last foe of a level killed (a catacomb
// level, the devils' attack on the village) and the attack's waves coming by
// the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/story_fixture.h"

namespace mv {
namespace {

using Places = test::StoryFixture;

struct PlayStep {
  const char* what;
  std::vector<std::string> made;  // mv-scenario's arguments
  const char* keys;               // after the step toward the target; "S" for strikes at the foe
  int word, after;
  const char* line;   // a line of the log ("" none to check)
  const char* level;  // where the player ends, "b,d" ("" unchecked)
  bool step = true;   // the keys come after the step toward the target
};

const PlayStep kSteps[] = {
    // Kavi's corpse in the desert: the finding counts only while he is sought.
    {"Kavi's corpse found", {"--level", "4,1", "--near-zone", "4", "--quest", "9=1"}, "32\n", 9, 2,
     "Наверное, это труп Кави. Нужно рассказать Браннусу о увиденном.", ""},
    {"a corpse seen before the task", {"--level", "4,1", "--near-zone", "4"}, "32\n", 9, 0,
     "На песке лежит труп неудачливого приключенца.", ""},
    // The pass's last zone ends the journey with the letter.
    {"the pass crossed", {"--level", "10,6", "--near-zone", "6", "--quest", "17=1"}, "32\n", 17, 100,
     "Поздравляем! Ты прошёл горный перевал, а значит, ты прошёл игру. Ибо дальше пока пустота.", ""},
    // The tablet read, the world map shows the grove; its depth 4 is the artefact's.
    {"the grove shown", {"--level", "1,1", "--near-feature", "-4", "--quest", "14=1"}, "89\n", 14, 2,
     "Покинуть это место?", "1,99"},
    {"the thicket's depth 4", {"--level", "7,3", "--near-feature", "12", "--quest", "14=2"}, "690\n", 14, 100, "",
     "7,4"},
    {"the thicket's depth 3", {"--level", "7,2", "--near-feature", "-4,703", "--quest", "14=2"}, "89\n", 14, 2, "",
     "7,3"},
    // The maze house entered from the world map: the necromancer's quest begins.
    {"the maze house", {"--level", "1,99", "--near-feature", "-5,801"}, "690\n", 18, 1, "", "8,1"},
    // Read from the pack (the read key, the first row): the chest's note tells
    // the old man's secret; the old book banishes the necromancer in sight.
    {"the chest's note", {"--level", "1,1", "--at", "30,30", "--give", "135"}, "82\n13\n", 1, 2,
     "На пожелтевшем листе бумаги написано:", "", false},
    {"the old book before him", {"--level", "8,1", "--near-unique", "43", "--give", "267"}, "82\n13\n", 18, 100,
     "|yТы убил Джозефа Корвина!", "", false},
    {"the old book elsewhere", {"--level", "1,1", "--at", "30,30", "--give", "267", "--quest", "18=1"}, "82\n13\n",
     18, 1, "Книга исписана корявым почерком, часто его невозможно разобрать.", "", false},
    // The last foe of a catacomb level killed sets its bit; the fourth completes word 4.
    // (An archer: a new warrior's sword does no damage at his strength.)
    {"the fourth catacomb level cleared",
     {"--new", "2,1,Тест", "--level", "2,4", "--at", "20,20", "--quest", "3=1", "--quest", "4=7", "--clear-foes", "--foe", "22,1"}, "S",
     4, 15, "|gТы чувствуешь, что истребил всех тварей на этом ярусе.", ""},
    // The last devil of the attack killed in the village.
    {"the attack beaten off",
     {"--new", "2,1,Тест", "--level", "1,1", "--at", "30,30", "--quest", "15=8", "--clear-foes", "--foe", "35,1"}, "S", 15, 100,
     "|gАтака чертей на деревню отбита!", ""},
};

TEST_F(Places, EachQuestStepOfPlayMovesItsWord) {
  for (const PlayStep& c : kSteps) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    const test::Made made = Make(c.made);
    ASSERT_EQ(made.rc, 0) << made.err;
    std::string script;
    if (std::string(c.keys) == "S") {
      ASSERT_FALSE(made.FoeKey().empty()) << made.out;
      // Strikes with Ctrl at the foe's cell until it falls (a miss is a turn).
      for (int i = 0; i < 30; ++i) script += std::to_string(1000 + std::stoi(made.FoeKey())) + "\n32\n";
    } else {
      script = (c.step ? made.Toward() + "\n" : "") + c.keys;
    }
    const test::Played r = Play(script + Pages(12) + kCloseSaving);
    ASSERT_EQ(r.rc, 0) << r.Show();
    EXPECT_EQ(r.Quest(c.word), c.after) << r.Show();
    if (*c.line != '\0') {
      EXPECT_TRUE(r.Logged({c.line})) << r.Show();
    }
    if (*c.level != '\0') {
      EXPECT_NE(r.Line("Player").find(std::string(" level ") + c.level), std::string::npos) << r.Show();
    }
  }
}

// The elder's talk starts the attack; the clock brings the waves, each
// moving word 15 on, and the seventh wave is the last: from 7 the word
// stops at 8.
TEST_F(Places, TheDevilsComeInWavesUntilTheEighth) {
  const struct {
    const char* what;
    std::vector<std::string> made;
    std::string talk;
    int least, most;
  } cases[] = {
      {"from the elder's talk",
       {"--level", "1,1", "--near-talker", "Starosta", "--quest", "10=4", "--quest", "2=100", "--quest", "9=100",
        "--hp", "30000"},
       "talk", 2, 7},
      {"the last wave",
       {"--level", "1,1", "--at", "30,30", "--quest", "15=7", "--hp", "30000", "--event", "Cherti,1,0,0,0,0,1"}, "",
       8, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    const test::Made made = Make(c.made);
    ASSERT_EQ(made.rc, 0) << made.err;
    std::string script;
    if (!c.talk.empty()) script = Chat(made.Toward()) + Pages(1) + "type задание\n13\n" + Pages(20);
    // Turns of standing, each with a key for a page it may leave: few
    // enough that the attack is still under way and the player alive.
    for (int i = 0; i < 60; ++i) script += "12\n32\n";
    const test::Played r = Play(script + kCloseSaving);
    ASSERT_EQ(r.rc, 0) << r.Show();
    EXPECT_GE(r.Quest(15), c.least) << r.Show();
    EXPECT_LE(r.Quest(15), c.most) << r.Show();
  }
}

}  // namespace
}  // namespace mv
