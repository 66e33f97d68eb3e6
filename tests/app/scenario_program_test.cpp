// mv-scenario's saves played by morvolt-headless: the swamp mage's talk
// answered by `type` and `pick` lines, the tomb trigger and the trap it
// springs, the necromancer's speech once he is in view, and the maker's and
// the runner's bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/level_file.h"
#include "content/save_file.h"
#include "core/events.h"
#include "core/game.h"
#include "combat/monster.h"
#include "player/player.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "support/headless_program.h"

namespace mv {
namespace {

// Builds saves with the scenario maker and checks them in two ways: by playing them in the
// headless program, or by loading them into a Game in this process. Both programs work on the same
// Folder(), so the maker has to succeed before a run can load its save. Played games are judged by
// the summary lines the runner prints and by the message log. State the summary does not show is
// read from the loaded player, level and event queue. Tests with several cases in one folder
// either clear it between cases or expect nothing to be saved.
struct ScenarioProgram : test::HeadlessProgramFixture {
  // The log without the lines of faults the game caught and reported.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    // Kept lines are moved out of what LogLines returns, so that range must not be read again
    // after the loop.
    for (std::string& line : LogLines())
      if (line.find("BUG DETECTED") == std::string::npos) out.push_back(std::move(line));
    return out;
  }
  // Whole lines are compared, not parts of them, so an expected text must carry any prefix or
  // quotation marks the log line has.
  static int Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  // The line may itself hold several keys: Repeat("83\n32", 2) gives 83, 32, 83, 32, each on its
  // own line. A count of 0 gives an empty string.
  static std::string Repeat(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\n";
    return out;
  }
};

TEST_F(ScenarioProgram, TheMagesTalkAnsweredByTypeLinesLeavesItsLinesAndTheStairsGone) {
  const test::Ran made = MakeScenario({"--seed", "5", "--new", "1,1,Тоша", "--level", "6,5"});
  ASSERT_EQ(made.rc, 0) << made.err;
  // With position 0, rfind can match at the very start alone, so the output must begin with
  // "Player ".
  EXPECT_EQ(made.out.rfind("Player ", 0), 0u) << made.out;
  EXPECT_NE(made.out.find(" level 6,5"), std::string::npos) << made.out;
  // Search (time passes), six pages, "Кто ты?" typed, two pages, the fourth
  // keyword ("Кшадаарг") picked, three pages, "Умри!" typed; the close saves.
  Script("talk.txt", "83\n" + Repeat("32", 6) + "type Кто ты?\n13\n" + Repeat("32", 2) + "pick 4\n" +
                         Repeat("32", 3) + "type Умри!\n13\nclose\n89\n");
  const test::Ran r = Run({"--load", "Тоша", "--quests", "talk.txt", Folder().string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.Line("Uniques"), "29=1");
  EXPECT_NE(r.out.find("\nQuests"), std::string::npos);
  const std::vector<std::string> log = Log();
  // These lines must stand in the log as one unbroken run; a message in between would fail the
  // search. What comes before or after the run is left open.
  const std::vector<std::string> tail = {
      "Что сказать?",
      "\"Я - Аракус, слуга великого Кшадаарга!\"",
      "\"А зачем тебе это знать, червь? Может, лучше ты скажешь, кто ты такой?\"",
      "Что сказать?",
      "\"Ты не знаешь, кто это такой? Откуда ты, дикарь?\"",
      "\"Любой пьяница в городе знает легенду о том, что ещё до появления человека три могущественных демона "
      "положили глаз на этот мир!\"",
      "\"Кшадаарг - один из них!\"",
      "Что сказать?",
      "\"Ты, грязный червяк, не сможешь остановить меня!\"",
  };
  const auto at = std::search(log.begin(), log.end(), tail.begin(), tail.end());
  EXPECT_NE(at, log.end()) << testing::PrintToString(log);
  EXPECT_EQ(Count(log, "Маг заметил твоё присутствие и обернулся."), 1);

  // The saved level: the stairs the player came down are gone.
  headless::Frontend fe;
  // This reads the files the finished run left behind, so it depends on the script's close having
  // been answered with 89, which saves.
  Game g(fe, GameFolder(Folder()));
  ASSERT_EQ(test::LoadSaved(g, "Тоша"), (SavedPlace{6, 5})) << r.out;
  // LoadSaved gives the branch and depth; the cells read below belong to the level file, which is
  // loaded separately.
  ASSERT_TRUE(LoadLevel(g, LevelName(6, 5)));
  EXPECT_EQ(g.world.Cell(39, 23).Feature, 0);
}

// The talk recorded and watched again: typed and picked answers are records
// 6 of the recording, and the replay ends where the game did.
TEST_F(ScenarioProgram, TheMagesTalkIsRecordedAndReplayedAlike) {
  ASSERT_EQ(MakeScenario({"--seed", "5", "--new", "1,1,Тоша", "--level", "6,5"}).rc, 0);
  Script("talk.txt", "83\n" + Repeat("32", 6) + "type Кто ты?\n13\n" + Repeat("32", 2) + "pick 4\n" +
                         Repeat("32", 3) + "type Умри!\n13\n83\nclose\n78\n");
  const test::Ran played = Run({"--load", "Тоша", "--record", "--digest", "talk.txt", Folder().string()});
  ASSERT_EQ(played.rc, 0) << played.err;
  // The log is read now because the file is removed before the replay, so that the second log
  // holds the replay's lines alone.
  const std::vector<std::string> talk = Log();
  const std::string demo = test::ReadWholeFile(Folder() / "Demo" / "Тоша.uho");
  for (const char* answer : {"Кто ты?", "Кшадаарг", "Умри!"}) {
    // The recording holds answers in code page 1251, one byte a letter. The length below must
    // therefore be taken after the conversion, as UTF-8 uses two bytes for a Cyrillic letter.
    const std::string bytes = text::ToCp1251(answer);
    // An answer is the code 6, its length, a zero byte and then the text: "Кто ты?" has 7 bytes,
    // so it starts 06 07 00. The braced list keeps the zero byte, where a C string would end at
    // it.
    std::string record = {'\x06', static_cast<char>(bytes.size()), '\x00'};
    EXPECT_NE(demo.find(record + bytes), std::string::npos) << answer;
  }
  std::filesystem::remove(Folder() / "Messages.log");
  Script("watch.txt", "32\n");
  const test::Ran watched = Run({"--replay", "Тоша", "--digest", "watch.txt", Folder().string()});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), played.Line("Digest"));
  EXPECT_EQ(watched.Line("Player"), played.Line("Player"));
  std::vector<std::string> replayed = Log();
  // Calling back and pop_back on an empty vector is undefined, so an empty log has to stop the
  // test here.
  ASSERT_FALSE(replayed.empty());
  EXPECT_EQ(replayed.back(), "Демка закончилась.");
  // The closing message belongs to the replay and has no partner in the played game. With it and
  // the close's question removed, the two logs must agree line for line.
  replayed.pop_back();
  std::vector<std::string> asked = talk;
  asked.pop_back();  // the close's question, which the replay never asks
  EXPECT_EQ(replayed, asked);
}

TEST_F(ScenarioProgram, TheTombTriggerAndSearchingOpenTheGolemRooms) {
  const test::Ran made = MakeScenario({"--seed", "5", "--new", "1,1,Тоша", "--level", "4,1", "--near-zone", "3"});
  ASSERT_EQ(made.rc, 0) << made.err;
  const std::string toward = made.Line("Toward");
  // An empty key would leave the script without its step, and the failures below would then point
  // at the wrong cause.
  ASSERT_FALSE(toward.empty()) << made.out;
  // The step in, the sealing's page, then searches with a page each.
  Script("tomb.txt", toward + "\n32\n" + Repeat("83\n32", 40));
  const test::Ran r = Run({"--load", "Тоша", "tomb.txt", Folder().string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::vector<std::string> log = Log();
  EXPECT_EQ(Count(log, "Внезапно, каменный блок сзади тебя закрывает проход!"), 1);
  // The leading |r is part of the logged line and has to stay in the expected text. Forty searches
  // follow the step, yet the message must come exactly once.
  EXPECT_EQ(Count(log, "|rНеожиданно стены комнаты опускаются, открывая скрытые комнаты с големами!"), 1);
}

TEST_F(ScenarioProgram, TheNecromancerSpeaksOnceInView) {
  const test::Ran made = MakeScenario({"--seed", "5", "--new", "1,1,Тоша", "--level", "8,1", "--near-unique", "43"});
  ASSERT_EQ(made.rc, 0) << made.err;
  EXPECT_NE(made.out.find("Toward "), std::string::npos) << made.out;
  Script("meet.txt", Repeat("83\n32", 20));
  const test::Ran r = Run({"--load", "Тоша", "--quests", "meet.txt", Folder().string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::vector<std::string> log = Log();
  // The script goes on for twenty rounds, so a count of 1 also shows that the speech does not
  // repeat.
  EXPECT_EQ(Count(log, "\"Опаа... Нежданный гость?\""), 1);
  EXPECT_EQ(Count(log, "\"Но вы их не знаете... и видели то, что здесь происходит. А мне нужно, чтобы никто из "
                       "городских глупцов этого не знал. Какая досада... для вас!\""),
            1);
  // The whole line is compared, so no other unique may be listed beside 43.
  EXPECT_EQ(r.Line("Uniques"), "43=1");
}

TEST_F(ScenarioProgram, TheMakersSettingsReachTheSave) {
  const test::Ran made = MakeScenario({"--seed", "7", "--new", "2,1,Тоша", "--quest", "15=3", "--unique", "29=2",
                               "--money", "777", "--hp", "5", "--at", "30,30"});
  ASSERT_EQ(made.rc, 0) << made.err;
  // With an empty script no key is played, so the summary shows the values as the maker saved
  // them.
  Script("none.txt", "");
  const test::Ran r = Run({"--load", "Тоша", "--quests", "none.txt", Folder().string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.Line("Quests").find("15=3"), std::string::npos) << r.out;
  EXPECT_NE(r.Line("Uniques").find("29=2"), std::string::npos) << r.out;
  EXPECT_NE(r.Line("Character").find("money 777"), std::string::npos) << r.out;
  // The slash ends the number, so a value such as 50 cannot pass for 5.
  EXPECT_NE(r.Line("Character").find("hp 5/"), std::string::npos) << r.out;
  // Skips the 7 characters of "Player " and takes the rest of the first line. In "Player 30,30
  // level 1,1" the newline is at 22, so 15 characters remain: "30,30 level 1,1".
  EXPECT_EQ(r.Line("Player"), made.out.substr(7, made.out.find('\n') - 7));
}

// What the runner's summary does not show, read back from the save: the
// item given, the satiety, the skill and the event with the player's cell.
TEST_F(ScenarioProgram, ItemsSatietySkillsAndEventsReachTheSave) {
  const test::Ran made = MakeScenario({"--seed", "3", "--new", "1,1,Тоша", "--give", "132,3,1", "--satiety", "-695",
                               "--skill", "23=5", "--at", "20,20", "--event", "Stink,40,0,2,@,7,1"});
  ASSERT_EQ(made.rc, 0) << made.err;
  headless::Frontend fe;
  Game g(fe, GameFolder(Folder()));
  const std::optional<SavedPlace> place = test::LoadSaved(g, "Тоша");
  ASSERT_TRUE(place);
  ASSERT_TRUE(LoadLevel(g, LevelName(place->Branch, place->Depth)));
  const PlayerData& p = g.player;
  EXPECT_EQ(made.out.substr(0, made.out.find('\n')),
            "Player " + std::to_string(p.X) + "," + std::to_string(p.Y) + " level " + std::to_string(place->Branch) +
                "," + std::to_string(place->Depth));
  const Integer herb = p.Pack.FindItem(132);
  // Slot 0 means the item was not found, so it must be ruled out before the slot is read.
  ASSERT_NE(herb, 0);
  EXPECT_EQ(p.Pack.Slot(herb).Count, 3);
  EXPECT_EQ(p.Hunger(), -695);
  EXPECT_FLOAT_EQ(g.records.SkillTable[23].Level, 5.0f);
  // The result is an index into LevelEvents, with 0 for no such event.
  const Integer ev = FindEvent(g, "Stink", 0, 1, kLevelQueue, 2);
  ASSERT_NE(ev, 0);
  const TimedEvent& e = g.core.LevelEvents[ev];
  EXPECT_EQ(e.Time, 40);
  // The @ in the event's fields stands for the player's cell, packed as X * 100 + Y: a player at
  // 20,20 gives 2020.
  EXPECT_EQ(e.Arg2, p.X * 100 + p.Y);
  EXPECT_EQ(e.Arg3, 7);
}

// The player stands beside the one aimed at, and "Toward" names the key of
// the step onto it.
TEST_F(ScenarioProgram, ThePlayerStandsBesideTheTargetAndTowardNamesTheStep) {
  const struct {
    std::vector<std::string> args;
    const char* talker;  // the kind's talk handler, or the unique
    Integer unique;
  } cases[] = {
      {{"--level", "1,1", "--near-talker", "STAROSTA"}, "Starosta", 0},
      {{"--level", "8,1", "--near-unique", "43"}, nullptr, 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Both cases save under the same name, so the folder is emptied to keep the first save out of
    // the second.
    std::filesystem::remove_all(Folder());
    std::vector<std::string> args = {"--seed", "5", "--new", "1,1,Тоша"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::Ran made = MakeScenario(args);
    ASSERT_EQ(made.rc, 0) << made.err;
    const std::string toward = made.Line("Toward");
    ASSERT_FALSE(toward.empty()) << made.out;
    const int key = std::stoi(toward);
    headless::Frontend fe;
    Game g(fe, GameFolder(Folder()));
    const std::optional<SavedPlace> place = test::LoadSaved(g, "Тоша");
    ASSERT_TRUE(place);
    ASSERT_TRUE(LoadLevel(g, LevelName(place->Branch, place->Depth)));
    const PlayerData& p = g.player;
    // Indexed by the step in x and then in y, each shifted by 1, with y growing downward: dx = 1,
    // dy = 0 picks [2][1], "R". The middle entry is the player's own cell and has no key.
    static const char* const kSteps[3][3] = {{"UL", "L", "DL"}, {"U", "", "D"}, {"UR", "R", "DR"}};
    bool found = false;
    // Slots count from 1, and a Tip of 0 marks an empty one.
    for (int s = 1; s <= kMonsterSlots && !found; ++s) {
      const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
      if (m.Tip == 0) continue;
      const bool it = c.unique != 0 ? m.UnikTip == c.unique
                                    : text::Trim(g.content.MonsterKinds.kinds[static_cast<std::size_t>(m.Tip)].TalkHandler) ==
                                          c.talker;
      const int dx = m.X - p.X, dy = m.Y - p.Y;
      // Others of the same kind may stand farther off and are passed over. The limit of 1 also
      // keeps the indexes into kSteps between 0 and 2.
      if (!it || std::abs(dx) > 1 || std::abs(dy) > 1) continue;
      found = true;
      EXPECT_EQ(key, g.settings.KeyBinding(kSteps[dx + 1][dy + 1]));
    }
    // Without this, a save with nobody beside the player would pass, as the key check above would
    // never run.
    EXPECT_TRUE(found);
  }
}

TEST_F(ScenarioProgram, BadArgumentsAreRefusedAndSaveNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"--quest", "15=3"},                                        // no --new
      {"--new", "1,1,Тоша", "--quest", "101=1"},                  // no such quest word
      {"--new", "1,1,Тоша", "--unique", "53=1"},
      {"--new", "1,1,Тоша", "--give", "5,0"},
      {"--new", "1,1,Тоша", "--event", "Stink,1,2,3"},           // too few fields
      {"--new", "1,1,Тоша", "--at", "1,1", "--near-unique", "43"},  // two targets
      {"--new", "1,1,Тоша", "--level", "1"},
      {"--new", "1,1,Тоша", "--speed", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    const test::Ran made = MakeScenario(c);
    EXPECT_EQ(made.rc, 2);
    EXPECT_NE(made.err.find("Запуск: mv-scenario"), std::string::npos) << made.err;
    // The folder is not cleared between cases, so no case may leave a save behind, not even for a
    // later one to find.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Save" / "Тоша.sav"));
  }
}

TEST_F(ScenarioProgram, TheRunnersTypeAndPickLinesAreCheckedAndPickOutsideAListDoesNothing) {
  Script("bad.txt", "pick 0\n");
  test::Ran r = Run({"--seed", "1", "--new", "1,1,Тоша", "bad.txt", Folder().string()});
  EXPECT_EQ(r.rc, 2);
  // The message names the script and the line in it, here the first.
  EXPECT_NE(r.err.find("bad.txt:1:"), std::string::npos) << r.err;
  Script("pick.txt", "pick 1\npick 9999\ntype хм\n");  // no list, no question: nothing happens
  r = Run({"--seed", "1", "--new", "1,1,Тоша", "--quests", "pick.txt", Folder().string()});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.Line("InputState"), "0");
  EXPECT_EQ(r.Line("Uniques"), "");
}

}  // namespace
}  // namespace mv
