// Every quest of the journal taken and brought to its end through the Chat
// key, from saves that stand where the story puts the player: the elder's
// chain (the goblins, Kavi, the devils, the swamp, the letter), the hunter's
// catacombs, the goblin chief's witch, the landowner's bracelet and the
// healer's tablet.  What play would have done before the talk (a unique
// killed, a level cleared, a bracelet found) the save holds already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/speech_elder.h"
#include "effects/speech_healers.h"
#include "effects/speech_quests.h"
#include "effects/speech_wayfarer.h"
#include "story/story_fixture.h"

namespace mv {
namespace {

using Quests = test::StoryFixture;
using test::StoryFixture;

struct TalkStep {
  const char* what;
  std::vector<std::string> made;  // mv-scenario's arguments for the place and the story so far
  const char* answer;             // typed after the greeting ("pick N" clicks the list); "" when nothing is asked
  int word, after;                // the quest word and its value after the talk
  Speech speech;                  // what the talker says (its first line after his name)
  long long money = -1;           // the purse after the talk, when it changes
};

std::vector<std::string> Elder(std::vector<std::string> story) {
  std::vector<std::string> a = {"--level", "1,1", "--near-talker", "Starosta", "--quest", "10=4"};
  // "W=V" a quest word, "UN=S" a unique's status.
  for (const std::string& s : story) {
    if (s[0] == 'U') {
      a.insert(a.end(), {"--unique", s.substr(1)});
    } else {
      a.insert(a.end(), {"--quest", s});
    }
  }
  return a;
}

std::vector<std::string> At(const char* level, const char* flag, const char* who, std::vector<std::string> more = {}) {
  std::vector<std::string> a = {"--level", level, flag, who};
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

const TalkStep kSteps[] = {
    // The goblins: the task, the elder waiting, and its two ends.
    {"goblins taken", Elder({}), "задание", 2, 1, speech::kElderGoblinTask},
    {"goblins under way", Elder({"2=1"}), "задание", 2, 1, speech::kElderOnlyGoblins},
    {"goblins: the chief killed", Elder({"2=1", "U25=2"}), "задание", 2, 100, speech::kElderChiefKilled},
    {"goblins: gone with the witch dead", Elder({"2=1", "8=100"}), "задание", 2, 100, speech::kElderGoblinsGone},
    // Kavi: asked after the goblins, done once his corpse was found.
    {"Kavi taken", Elder({"2=100"}), "задание", 9, 1, speech::kElderKaviTask},
    {"Kavi not back", Elder({"2=100", "9=1"}), "задание", 9, 1, speech::kElderKaviNotBack},
    {"Kavi's corpse told", Elder({"2=100", "9=2"}), "задание", 9, 100, speech::kElderKaviDead},
    // The devils: the elder is cut short by the attack.
    {"the attack begins", Elder({"2=100", "9=100"}), "Есть ли для меня задание?", 15, 1, speech::kElderAttack},
    {"during the attack", Elder({"2=100", "9=100", "15=4"}), "задание", 15, 4, speech::kElderDuringAttack},
    // The swamp: after the attack, done when Аракус is dead.
    {"swamp taken", Elder({"2=100", "9=100", "15=100"}), "задание", 12, 1, speech::kElderSwampTask},
    {"swamp not done", Elder({"2=100", "9=100", "15=100", "12=1"}), "задание", 12, 1, speech::kElderSwampNotDone},
    {"swamp: the mage killed", Elder({"2=100", "9=100", "15=100", "12=1", "U29=2"}), "задание", 12, 100,
     speech::kElderMageKilled},
    // The pass: the letter, and nothing more after it.
    {"the letter", Elder({"2=100", "9=100", "15=100", "12=100"}), "задание", 17, 1, speech::kElderLetter},
    {"nothing more", Elder({"2=100", "9=100", "15=100", "12=100", "17=1"}), "задание", 17, 1,
     speech::kElderNothingMore},
    // The first meetings set their bits of word 10 and ask nothing.
    {"the elder met", At("1,1", "--near-talker", "Starosta"), "", 10, 4, speech::kElderFirstMeeting},
    {"the priest met", At("1,3", "--near-talker", "Priest"), "", 10, 1, speech::kPriestFirstMeeting},
    {"the traveller met", At("1,3", "--near-talker", "Wayfarer"), "", 10, 2, speech::kWayfarerFirst},
    {"the traveller's surroundings", At("1,3", "--near-talker", "Wayfarer", {"--quest", "10=2"}), "окрестности", 10,
     10, speech::kWayfarerRoads},
    // The elder's list clicked: its second keyword is "задание".
    {"goblins taken by a click", Elder({}), "pick 2", 2, 1, speech::kElderGoblinTask},
    // The hunter's catacombs: four levels cleared are bits 1, 2, 4, 8 of word 4.
    {"catacombs taken", At("1,1", "--near-talker", "Ohotnik"), "", 3, 1, speech::kHunterRequest},
    {"catacombs three levels", At("1,1", "--near-talker", "Ohotnik", {"--quest", "3=1", "--quest", "4=7"}), "", 3, 1,
     speech::kHunterWaiting},
    {"catacombs cleared", At("1,1", "--near-talker", "Ohotnik", {"--quest", "3=1", "--quest", "4=15"}), "", 3, 100,
     speech::kHunterThanks},
    // Done with the catacombs, the hunter joins the goblins' task (word 5) or not.
    {"the hunter joins",
     At("1,1", "--near-talker", "Ohotnik", {"--quest", "3=100", "--quest", "2=1"}),
     "Пошли гоблинов убивать.", 5, 1, speech::kHunterJoins},
    {"the hunter stays", At("1,1", "--near-talker", "Ohotnik", {"--quest", "3=100", "--quest", "2=1"}), "пока", 5, 0,
     speech::kHunterNever},
    // The goblin chief hides from the witch.
    {"witch taken", At("1,2", "--near-unique", "25"), "", 8, 1, speech::kChiefHiding},
    {"witch alive", At("1,2", "--near-unique", "25", {"--quest", "8=1"}), "", 8, 1, speech::kChiefAfraid},
    {"witch killed", At("1,2", "--near-unique", "25", {"--quest", "8=1", "--unique", "35=2"}), "", 8, 100,
     speech::kChiefThanks},
    {"the chief's second thanks", At("1,2", "--near-unique", "25", {"--quest", "8=100"}), "", 8, 100,
     speech::kChiefThanksAgain},
    // The landowner's bracelet, paid for with 2500 into the pack.
    {"bracelet taken", At("1,3", "--near-talker", "Balbes"), "", 11, 1, speech::kLandownerTask},
    {"no bracelet", At("1,3", "--near-talker", "Balbes", {"--quest", "11=1"}), "", 11, 1,
     speech::kLandownerNoBracelet},
    {"bracelet brought", At("1,3", "--near-talker", "Balbes", {"--quest", "11=1", "--give", "181", "--money", "10"}),
     "", 11, 100, speech::kLandownerPays, 2510},
    {"the bracelet paid for", At("1,3", "--near-talker", "Balbes", {"--quest", "11=100"}), "", 11, 100,
     speech::kLandownerDone},
    // The healer reads the hunter's tablet once the catacombs are done.
    {"tablet read", At("1,1", "--near-talker", "Lekar", {"--quest", "3=100"}), "каменная табличка", 14, 1,
     speech::kTabletBefore},
};

TEST_F(Quests, EachTaskIsTakenAndBroughtToItsEndInTalk) {
  for (const TalkStep& c : kSteps) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    const test::Made made = Make(c.made);
    ASSERT_EQ(made.rc, 0) << made.err;
    ASSERT_FALSE(made.Toward().empty()) << made.out;
    std::string script = Chat(made.Toward());
    const std::string answer = c.answer;
    if (answer.rfind("pick ", 0) == 0) {
      script += Pages(1) + answer + "\n";
    } else if (!answer.empty()) {
      script += Pages(1) + "type " + answer + "\n13\n";
    }
    const test::Played r = Play(script + Pages(24) + kCloseSaving);
    ASSERT_EQ(r.rc, 0) << r.Show();
    EXPECT_EQ(r.Quest(c.word), c.after) << r.Show();
    EXPECT_TRUE(r.LoggedAfterName(LogLines(c.speech))) << r.Show();
    if (c.money >= 0) {
      EXPECT_EQ(r.Money(), c.money) << r.Show();
    }
    EXPECT_TRUE(SaveExists()) << r.Show();
  }
}

}  // namespace
}  // namespace mv
