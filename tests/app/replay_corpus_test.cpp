// The replay's property on a corpus of seeded games: each is recorded as it
// is played, then watched from a copy of its folder, and the game where the
// replay ends is the recorded game after its last key (a game ended by a
// save, as it was saved).  New games start on the world map; the others from
// fixture saves of furnished dungeon levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/settings.h"
#include "core/demo_file.h"
#include "platform/text.h"
#include "support/headless_program.h"
#include "support/replay_corpus.h"
#include "support/test_game.h"
#include "ui/headless_run.h"

namespace mv {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::Ran;

const std::string kName = "Корпус";

struct CorpusCase {
  std::uint32_t seed;
  int kind;  // 1 a new game, 2 from the fixture save, 3 from a save beside the village's elder
  int cls, race;
  bool fastMore;
  bool confused;  // kind 2: the saved player is confused
  int ending;     // as test::Temper::ending
  bool nearLevelUp = false;  // kind 2: level 3 and its typed question are a few points away
  const char* talker = "Starosta";  // kind 3: the talk handler of the one the player stands beside
};

// The sanitizers run each game many times slower: there every fourth case
// is played, with fewer keys, and the corpus as a whole is judged in the
// optimised build only.
#ifdef MORVOLT_SANITIZED_TESTS
constexpr int kKeysPerGame = 60;
constexpr std::size_t kCaseStride = 4;
#else
constexpr int kKeysPerGame = 400;
constexpr std::size_t kCaseStride = 1;
#endif
constexpr bool kWholeCorpus = kCaseStride == 1;

std::string Hex(const std::string& image) { return runner::DigestText(runner::Fnv1a64(image)); }

struct Recorded {
  std::string image;
  std::size_t records = 0;
  std::vector<int> keys;
  std::vector<Byte> channel;
  bool over = false;
  // The keys and the records, to find where the two games part.
  std::string Trail() const {
    std::string s = "keys:";
    for (int k : keys) s += " " + std::to_string(k);
    s += "\nrecords:";
    for (Byte b : channel) s += " " + std::to_string(int{b});
    return s;
  }
};

// A point of the recorded game between two keys: how many keys and record
// bytes led there, and the game's image.
struct Milestone {
  std::size_t keys = 0, bytes = 0;
  std::string image;
};

// Plays one case in `folder` with the recording on; `milestones`, when
// given, gets the game between keys.
Recorded RecordCase(const fs::path& folder, const CorpusCase& c, int keys,
                    std::vector<Milestone>* milestones = nullptr) {
  Recorded out;
  ProgramRun run(folder, static_cast<Long>(c.seed));
  Game& g = run.g();
  g.settings.FastMore = c.fastMore ? 1 : 0;
  SaveSettings(g);
  const bool started = c.kind == 1 ? run.NewGame(kName, true, c.cls, c.race) : run.LoadGame(kName, true);
  EXPECT_TRUE(started) << run.LastBox();
  if (!started) return out;
  EXPECT_EQ(g.core.DemoMode, 1);
  std::optional<std::string> atUnload;
  g.ui.BeforeUnload = [&] { atUnload = test::ReplayDigestImage(g); };
  test::Temper t;
  t.keys = keys;
  t.ending = c.ending;
  t.leftOut.clear();
  if (c.kind == 3) {
    // The village's talkers: talks, answers and purchases more than walks,
    // and nothing that would turn the village against the player or end
    // the game early.
    t.talking = 25;
    t.seeking = 3;
    t.mayEnd = false;
    t.leftOut = {"Shoot", "Kick", "Cast", "Zap"};
  }
  test::SeededPlayer player(run, c.seed, t);
  if (milestones != nullptr)
    player.between = [&] {
      milestones->push_back({player.Pressed().size(), g.core.DemoChannel.size(), test::ReplayDigestImage(g)});
    };
  player.Play();
  // (The window's close ends the front end's run with the window.)
  EXPECT_FALSE(run.fe.Quitting() && !g.ui.Unloaded) << "the keys ran out inside a wait; the field: " << run.Field() << "\n"
                                  << [&] { Recorded k; k.keys = player.Pressed(); k.channel = g.core.DemoChannel; return k.Trail(); }();
  out.image = atUnload ? *atUnload : test::ReplayDigestImage(g);
  g.ui.BeforeUnload = nullptr;
  out.records = g.core.DemoChannel.size();
  out.channel = g.core.DemoChannel;
  out.keys = player.Pressed();
  out.over = g.core.InputState == kInputGameOver;
  if (c.ending != 0 && !out.over) {
    EXPECT_TRUE(g.ui.Unloaded) << "the ending did not end the game";
  }
  return out;
}

// Watches the recording of `folder` to its end; the game's image there.
std::string ReplayCase(const fs::path& folder, std::uint32_t seed) {
  ProgramRun watch(folder, static_cast<Long>(seed) + 1);
  watch.Unhurried();
  Game& g = watch.g();
  EXPECT_TRUE(watch.Watch(kName)) << watch.LastBox();
  if (g.ui.GameRunning != -1) return "";
  watch.fe.PushKey(test::corpus_keys::kSpace);
  watch.Pump();
  EXPECT_EQ(g.core.DemoMode, 3);
  EXPECT_EQ(watch.Field().find("Ошибка в демке"), std::string::npos) << watch.Field();
  EXPECT_TRUE(g.core.DemoChannel.empty());
  return test::ReplayDigestImage(g);
}

// Where a replay parts from its game: the case is played again from its
// fixture, and its recording cut after each key is replayed until the game
// at the cut and the replay differ.  The keys up to there, or "".
std::string FirstParting(const CorpusCase& c, const fs::path& fixture) {
  test::TempDir dir;
  const fs::path played = dir.path() / "again";
  if (!fixture.empty()) test::CopyFolder(fixture, played);
  std::vector<Milestone> points;
  const Recorded r = RecordCase(played, c, kKeysPerGame, &points);
  const std::string file = test::ReadWholeFile(played / "Demo" / (kName + ".uho"));
  const std::size_t header = c.kind == 1 ? kNewGameHeaderSize : kSavedGameHeaderSize;
  for (const Milestone& m : points) {
    const fs::path watched = dir.path() / ("cut" + std::to_string(m.keys));
    test::CopyFolder(played, watched);
    std::ofstream(watched / "Demo" / (kName + ".uho"), std::ios::binary | std::ios::trunc)
        << file.substr(0, header + m.bytes);
    if (ReplayCase(watched, c.seed) != m.image) {
      std::string keys;
      for (std::size_t i = 0; i < m.keys; ++i) keys += " " + std::to_string(r.keys[i]);
      return "parted after " + std::to_string(m.keys) + " keys:" + keys;
    }
  }
  return "";
}

// Plays, records and replays one case; the record codes its game wrote
// (and, when asked, the keys it pressed).
std::set<int> RunCase(const CorpusCase& c, std::vector<int>* pressed = nullptr) {
  test::TempDir dir;
  const fs::path played = dir.path() / "played";
  const fs::path fixture = c.kind != 1 ? dir.path() / "fixture" : fs::path();
  if (c.kind != 1) {
    std::string why;
    test::FixtureLook look;
    look.confused = c.confused;
    look.nearLevelUp = c.nearLevelUp;
    const bool made = c.kind == 2 ? test::MakeFixtureSave(fixture, kName, c.seed, look, why)
                                  : test::MakeVillageSave(fixture, kName, c.seed, c.talker, why);
    EXPECT_TRUE(made) << why;
    if (!made) return {};
    test::CopyFolder(fixture, played);
  }
  const Recorded r = RecordCase(played, c, kKeysPerGame);
  if (pressed != nullptr) *pressed = r.keys;
  EXPECT_FALSE(r.image.empty());
  EXPECT_GT(r.records, 0u);
  if (r.image.empty()) return {};
  const fs::path watched = dir.path() / "watched";
  test::CopyFolder(played, watched);
  const std::string replayed = ReplayCase(watched, c.seed);
  if (replayed != r.image) ADD_FAILURE() << "recorded " << Hex(r.image) << " replayed " << Hex(replayed) << " after "
                                   << r.records << " record bytes, " << r.keys.size() << " keys"
                                   << (r.over ? ", the game over" : "") << "\n"
                                   << r.Trail() << "\n" << FirstParting(c, fixture);
  const std::vector<int> codes = test::RecordCodes(r.channel);
  return std::set<int>(codes.begin(), codes.end());
}

// The corpus plays what it is meant to: every command record a key of the
// map or the prompts writes, the answers, the inventory window's choices
// and Esc, the cast menu's casts, bindings and Esc, and the end record (and,
// from saves, the typed answer and the several-item choice).
void ExpectCodes(const std::set<int>& codes, std::initializer_list<int> more = {}) {
  std::vector<int> wanted = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 26, 27, 28, 254};
  wanted.insert(wanted.end(), more);
  for (int code : wanted) {
    EXPECT_TRUE(codes.count(code) == 1) << "no record " << code << " in the corpus";
  }
}

// New characters of every class on the world map: its roads, the places it
// leads into, their questions.
TEST(ReplayCorpus, NewGamesReplayToTheirRecordedEnd) {
  const CorpusCase cases[] = {
      {101, 1, 1, 1, false, false, 0}, {102, 1, 2, 3, false, false, 1}, {103, 1, 3, 2, true, false, 0},
      {104, 1, 4, 4, false, false, 2}, {105, 1, 5, 5, true, false, 1},  {106, 1, 6, 1, false, false, 0},
  };
  std::set<int> codes;
  for (std::size_t i = 0; i < std::size(cases); i += kCaseStride) {
    SCOPED_TRACE("seed " + std::to_string(cases[i].seed));
    codes.merge(RunCase(cases[i]));
  }
  if (kWholeCorpus) ExpectCodes(codes, {7});
}

// Games from fixture saves: doors, traps, chests, piles, goods, plants,
// monsters of both minds and a pair, stairs to the second level.
TEST(ReplayCorpus, SavedGamesReplayToTheirRecordedEnd) {
  const CorpusCase cases[] = {
      {201, 2, 0, 0, false, false, 0}, {202, 2, 0, 0, false, true, 1},       {203, 2, 0, 0, true, false, 2, true},
      {204, 2, 0, 0, true, true, 0},   {205, 2, 0, 0, false, false, 1, true}, {206, 2, 0, 0, false, false, 0},
      {207, 2, 0, 0, false, false, 2, true},
  };
  std::set<int> codes;
  for (std::size_t i = 0; i < std::size(cases); i += kCaseStride) {
    SCOPED_TRACE("seed " + std::to_string(cases[i].seed));
    codes.merge(RunCase(cases[i]));
  }
  if (kWholeCorpus) ExpectCodes(codes, {6, 22});
}

// Games in the village, from beside a talker: talks to whoever stands
// beside, answers typed and clicked in the answer list, the farmer's and the
// healer's questions answered, the rewards and goods they hand over.
TEST(ReplayCorpus, VillageTalksReplayToTheirRecordedEnd) {
  const CorpusCase cases[] = {
      {401, 3, 0, 0, false, false, 0, false, "Starosta"}, {402, 3, 0, 0, true, false, 1, false, "Lekar"},
      {403, 3, 0, 0, false, false, 2, false, "Fermer"},   {404, 3, 0, 0, false, false, 0, false, "Starosta"},
      {405, 3, 0, 0, false, false, 0, false, "Ohotnik"},
  };
  std::set<int> codes;
  int clicks = 0;
  for (std::size_t i = 0; i < std::size(cases); i += kCaseStride) {
    SCOPED_TRACE("seed " + std::to_string(cases[i].seed));
    std::vector<int> pressed;
    codes.merge(RunCase(cases[i], &pressed));
    clicks += static_cast<int>(std::count_if(pressed.begin(), pressed.end(),
                                             [](int k) { return k <= test::SeededPlayer::kClicked; }));
  }
  if (kWholeCorpus) {
    EXPECT_TRUE(codes.count(5) == 1) << "no talk in the village games";
    EXPECT_TRUE(codes.count(6) == 1) << "no answer in the village games";
    EXPECT_GT(clicks, 0) << "no keyword clicked";
  }
}

struct ReplayCorpusProgram : test::HeadlessProgramFixture {};

// The same property through morvolt-headless: a seeded player's keys as
// its script with --record, then --replay of the recording, Space its one
// key; both runs print the same digest.
TEST_F(ReplayCorpusProgram, ARecordedScriptAndItsReplayEndAlike) {
  const CorpusCase c{301, 1, 2, 3, false, false, 0};
  // The keys, chosen by a seeded player on the same game in this process.
  std::vector<int> keys;
  {
    test::TempDir scratch;
    keys = RecordCase(scratch.path(), c, kKeysPerGame / 2).keys;
  }
  ASSERT_GT(keys.size(), 20u);
  std::string script;
  for (int k : keys) script += std::to_string(k) + "\n";
  // Enough "no" keys to finish a command still asking (they are no command
  // of their own), then the close answered yes: the game is saved, not quit
  // with its question unanswered.
  for (int i = 0; i < 20; ++i) script += "78\n";
  script += "close\n89\n";
  Script("keys.txt", script);
  // The program takes its script's keys as soon as it can wait for one, the
  // virtual clock standing still meanwhile: a pause (a shot's flight) would
  // take every key left.  Shots fly without pauses here.
  {
    ProgramRun settings(Folder());
    settings.g().settings.FlyDelay = 0;
    SaveSettings(settings.g());
  }
  const Ran recorded =
      Run({"--seed", std::to_string(c.seed), "--new", "2,3," + kName, "--record", "--digest", "keys.txt", "game"});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  const std::string file = test::ReadWholeFile(Folder() / "Demo" / (kName + ".uho"));
  // The keys were taken, not swallowed by a pause.
  ASSERT_GT(file.size(), kNewGameHeaderSize + keys.size() / 2);

  Script("watch.txt", "32\n");
  const Ran watched = Run({"--seed", "1", "--replay", kName, "--digest", "watch.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(recorded.Line("Saved"), "1");
  EXPECT_NE(watched.Line("Digest"), "-");
  EXPECT_EQ(watched.Line("Digest"), recorded.Line("Digest"));
  EXPECT_EQ(watched.Line("Player"), recorded.Line("Player"));
  EXPECT_EQ(watched.Line("Character"), recorded.Line("Character"));
  EXPECT_NE(watched.out.find("Демка закончилась."), std::string::npos) << watched.out;
  // The replay wrote nothing into the recording.
  EXPECT_EQ(test::ReadWholeFile(Folder() / "Demo" / (kName + ".uho")), file);
}

// Talks recorded through morvolt-headless on mv-scenario saves in the
// village and watched again: answers typed, keywords clicked in the answer
// list, and a purchase with its yes and typed count.  The recording holds
// each answer as its record 6, and the replay ends in the recorded game.
TEST_F(ReplayCorpusProgram, TalksWithTypedAndClickedAnswersAndAPurchaseReplayToTheirDigest) {
  const struct {
    const char* what;
    std::vector<std::string> made;
    // The keys after the Chat key and the step toward the talker ("@" each time).
    std::string keys;
    std::vector<std::string> answers;  // what the recording must hold as answers
    const char* character;             // a part of the summary's Character line
  } cases[] = {
      // The village typed, then the task clicked: the larger goblin reward,
      // its money and items drawn, falls on the player's cell; the experience makes level 2.
      {"the elder", {"--near-talker", "STAROSTA", "--quest", "10=4", "--quest", "2=1", "--unique", "25=2"},
       "567\n@\n32\ntype деревня\n13\n32\n32\n32\n32\n32\n32\n567\n@\n32\npick 2\n32\n32\n32\n",
       {"деревня", "задание"}, "level 2 "},
      // Potions: the keyword clicked, yes, two typed.
      {"the healer", {"--near-talker", "LEKAR", "--money", "500"}, "567\n@\n32\npick 3\n89\ntype 2\n13\n",
       {"продай зелье", "2"}, "money 300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    std::vector<std::string> args = {"--seed", "5", "--new", "1,1," + kName, "--level", "1,1"};
    args.insert(args.end(), c.made.begin(), c.made.end());
    args.push_back(Folder().string());
    std::string cmd = "cd '" + dir.path().string() + "' && '" + MORVOLT_SCENARIO + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    ASSERT_EQ(std::system((cmd + " >made.txt 2>made-err.txt").c_str()), 0)
        << test::ReadWholeFile(dir.path() / "made-err.txt");
    const std::string made = test::ReadWholeFile(dir.path() / "made.txt");
    const std::size_t at = made.find("Toward ");
    ASSERT_NE(at, std::string::npos) << made;
    const std::string toward = made.substr(at + 7, made.find('\n', at) - at - 7);
    std::string script = c.keys;
    for (std::size_t p = script.find('@'); p != std::string::npos; p = script.find('@', p)) script.replace(p, 1, toward);
    Script("talk.txt", script + "83\nclose\n78\n");
    const Ran played = Run({"--load", kName, "--record", "--digest", "--quests", "talk.txt", Folder().string()});
    ASSERT_EQ(played.rc, 0) << played.err;
    EXPECT_NE(played.Line("Character").find(c.character), std::string::npos) << played.out;
    const std::string demo = test::ReadWholeFile(Folder() / "Demo" / (kName + ".uho"));
    for (const std::string& answer : c.answers) {
      const std::string bytes = text::ToCp1251(answer);
      const std::string record = {'\x06', static_cast<char>(bytes.size()), '\x00'};
      EXPECT_NE(demo.find(record + bytes), std::string::npos) << answer;
    }
    Script("watch.txt", "32\n");
    const Ran watched = Run({"--replay", kName, "--digest", "--quests", "watch.txt", Folder().string()});
    ASSERT_EQ(watched.rc, 0) << watched.err;
    EXPECT_NE(played.Line("Digest"), "-");
    EXPECT_EQ(watched.Line("Digest"), played.Line("Digest"));
    EXPECT_EQ(watched.Line("Player"), played.Line("Player"));
    EXPECT_EQ(watched.Line("Character"), played.Line("Character"));
    EXPECT_EQ(watched.Line("Quests"), played.Line("Quests"));
  }
}

}  // namespace
}  // namespace mv
