// morvolt-headless as a program: its exit codes, its summary and digest, and
// the files it leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_program.h"
#include "support/test_game.h"
#include "platform/text.h"
#include "ui/headless_run.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using test::Ran;
using test::ReadWholeFile;

struct HeadlessProgram : test::HeadlessProgramFixture {};

// Each case breaks one thing only. good.txt is a valid script, so the option cases can fail only
// by their options, and s.txt has its bad word on the second line, which is the 2 in the expected
// "s.txt:2:".
TEST_F(HeadlessProgram, BadArgumentsExitTwoWithTheirMessageAndTheUsage) {
  Script("s.txt", "38\nabc\n");
  Script("good.txt", "38\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--foo", "good.txt"}, "Неизвестный параметр: --foo"},
      {{"--new", "7,1,Вася", "good.txt"}, "Класс — число от 1 до 6: 7"},
      {{"--new", "1,1,Вася", "--load", "Вася", "good.txt"}, "--new и --load нельзя указывать вместе"},
      {{"s.txt"}, "s.txt:2: не код клавиши: abc"},
      {{"missing.txt"}, "Не удаётся открыть сценарий: missing.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Ran r = Run(c.args);
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.out, "");
    // Compared whole, not searched: one more line on stderr, or a usage text that differs from
    // kUsage, fails the case.
    EXPECT_EQ(r.err, c.message + "\n" + runner::kUsage + "\n");
  }
}

TEST_F(HeadlessProgram, EveryClassGivesTheSameDigestTwice) {
  Script("s.txt", "40\n");  // one step down
  for (int cls = 1; cls <= 6; ++cls) {
    SCOPED_TRACE(cls);
    std::string digests[2];
    for (std::string& d : digests) {
      // Both runs must start from no game folder, or the second would find the files left by the
      // first and the digests would compare different starts.
      fs::remove_all(Folder());
      const Ran r = Run({"--seed", "77", "--new", std::to_string(cls) + ",2,Тест", "--digest", "s.txt", "game"});
      ASSERT_EQ(r.rc, 0) << r.err;
      EXPECT_EQ(r.Line("Seed"), "77");
      // A new character starts on (4, 20) of the world map, level 1,99, and the one step down adds
      // 1 to the row.
      EXPECT_EQ(r.Line("Player"), "4,21 level 1,99");
      EXPECT_EQ(r.Line("Character").substr(0, 5), std::to_string(cls) + ",2,0");
      d = r.Line("Digest");
    }
    // The length is checked first because a run without a digest prints "-", and two of those
    // would compare equal.
    EXPECT_EQ(digests[0].size(), 16u);
    EXPECT_EQ(digests[0], digests[1]);
  }
}

TEST_F(HeadlessProgram, ASaveByClosingIsItsDigestAndLoadsAgain) {
  Script("save.txt", "close\n89\n");
  const Ran saved = Run({"--seed", "5", "--new", "3,4,Вася", "--gender", "1", "--digest", "save.txt", "game"});
  ASSERT_EQ(saved.rc, 0) << saved.err;
  EXPECT_EQ(saved.Line("Saved"), "1");
  const fs::path save = Folder() / "Save" / "Вася.sav";
  const std::string bytes = ReadWholeFile(save);
  ASSERT_FALSE(bytes.empty());
  // The digest of a saved game is the hash of the save file's bytes, so it can be worked out again
  // here from the file alone.
  EXPECT_EQ(saved.Line("Digest"), runner::DigestText(runner::Fnv1a64(bytes)));

  // Loaded and ended by the system: the same game, and the unloading writes
  // its dump, which --dump wrote first.
  Script("end.txt", "\n");
  // The name is given in lower case on purpose: it still finds the save of "Вася", and the dump
  // below carries the save's spelling.
  const Ran loaded = Run({"--load", "вася", "--digest", "--dump", "dump.txt", "end.txt", "game"});
  ASSERT_EQ(loaded.rc, 0) << loaded.err;
  // No key was played after loading, so the digest matches although this run leaves no save file
  // to hash.
  EXPECT_EQ(loaded.Line("Digest"), saved.Line("Digest"));
  EXPECT_EQ(loaded.Line("Character"), saved.Line("Character"));
  const std::string dump = ReadWholeFile(dir.path() / "dump.txt");
  EXPECT_FALSE(dump.empty());
  EXPECT_EQ(dump, ReadWholeFile(Folder() / "Вася.txt"));
  EXPECT_FALSE(fs::exists(save));  // the game ended unsaved
}

TEST_F(HeadlessProgram, AGameThatCannotStartExitsOneAndTouchesNothing) {
  Script("save.txt", "close\n89\n");
  ASSERT_EQ(Run({"--seed", "5", "--new", "1,1,Петя", "save.txt", "game"}).rc, 0);
  const fs::path save = Folder() / "Save" / "Петя.sav";
  std::string bytes = ReadWholeFile(save);
  ASSERT_GT(bytes.size(), 100u);
  // More than 100 bytes were there, so at least 50 remain: the load meets a save cut short, not an
  // empty file.
  bytes.resize(bytes.size() / 2);
  // The unnamed stream closes at the end of this statement, so the cut file is on disk before the
  // next run reads it.
  std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;

  const Ran damaged = Run({"--load", "Петя", "--digest", "save.txt", "game"});
  EXPECT_EQ(damaged.rc, 1);
  EXPECT_NE(damaged.err.find("Сохранение «Петя» повреждено"), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.Line("Digest"), "-");
  // A refused load must leave the damaged save byte for byte as it was, even though the script
  // holds a close and a Y.
  EXPECT_EQ(ReadWholeFile(save), bytes);

  const Ran missing = Run({"--load", "Никто", "save.txt", "game"});
  EXPECT_EQ(missing.rc, 1);
  EXPECT_NE(missing.err.find("Не выбран файл!"), std::string::npos) << missing.err;
  EXPECT_NE(missing.out.find("Box "), std::string::npos);

  // The slash passes the argument check, which would exit with 2; the name is refused when the
  // game starts, hence 1.
  const Ran badName = Run({"--new", "1,1,Пе/тя", "save.txt", "game"});
  EXPECT_EQ(badName.rc, 1);
  EXPECT_NE(badName.err.find("Имя может состоять только из букв"), std::string::npos) << badName.err;
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// The message log as text (it is kept in Windows-1251).
std::string LogOf(const fs::path& folder) { return text::FromCp1251(ReadWholeFile(folder / "Messages.log")); }

// Spells out runs of {key, times} as script lines, in the order given: {{34, 2}, {39, 1}} becomes
// "34\n34\n39\n". A count of zero adds nothing.
std::string Keys(std::initializer_list<std::pair<int, int>> runs) {
  std::string s;
  for (const auto& [key, times] : runs)
    for (int i = 0; i < times; ++i) s += std::to_string(key) + "\n";
  return s;
}

TEST_F(HeadlessProgram, TheMapKeysWalkTheWorldMap) {
  // From the start on (4, 20): down-right and right onto the village's entrance.
  Script("village.txt", Keys({{34, 1}, {39, 1}}));
  Ran r = Run({"--seed", "1", "--new", "1,1,Тест", "village.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  // Down-right leads from (4, 20) to (5, 21), and right to (6, 21).
  EXPECT_EQ(r.Line("Player"), "6,21 level 1,99");
  EXPECT_NE(LogOf(Folder()).find("Перед тобой деревня."), std::string::npos);

  // The stairs key there: into the village.
  fs::remove_all(Folder());
  Script("enter.txt", Keys({{34, 1}, {39, 1}, {690, 1}}));
  r = Run({"--seed", "1", "--new", "1,1,Тест", "enter.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  // Only the level is compared; the cell of arrival is left open here.
  EXPECT_TRUE(r.Line("Player").ends_with("level 1,1")) << r.out;

  // Left along row 20 until the mountains at the map's edge stop the player.
  fs::remove_all(Folder());
  Script("west.txt", Keys({{37, 4}}));
  r = Run({"--seed", "1", "--new", "1,1,Тест", "west.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  // Four steps left would end on column 0. Three are taken, 4 to 1, and the fourth is refused with
  // the message checked below.
  EXPECT_EQ(r.Line("Player"), "1,20 level 1,99");
  EXPECT_NE(r.out.find("Ты не можешь туда идти!"), std::string::npos) << r.out;
}

// The route depends on the world map's terrain, so a change there can break it. Its corners are
// (14, 10), (18, 14), (19, 13), (21, 15), (23, 13), (24, 14), (27, 11), (37, 21), (38, 21), (43,
// 26), (37, 32) and (37, 33). That makes 46 steps, which the starting food has to last for.
TEST_F(HeadlessProgram, SearchingAtTheHiddenAnthillFindsIt) {
  // Around the river by the shortest way to (37, 33), then Search and a key
  // for the page.
  Script("anthill.txt", Keys({{33, 10}, {34, 4}, {33, 1}, {34, 2}, {33, 2}, {34, 1}, {33, 3}, {34, 10},
                              {39, 1}, {34, 5}, {35, 6}, {40, 1}, {83, 1}, {32, 1}}));
  const Ran r = Run({"--seed", "1", "--new", "1,1,Тест", "anthill.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.Line("Player"), "37,33 level 1,99");
  EXPECT_NE(LogOf(Folder()).find("Ты обнаружил вход в огромный муравейник!"), std::string::npos) << r.out;
}

TEST_F(HeadlessProgram, TheSaveKeySavesAndTheSaveLoadsAsItWas) {
  // One step down, then the save key and Y to its question. The step makes the saved place differ
  // from the start, so a load that merely began a new game would show.
  Script("save.txt", Keys({{40, 1}, {583, 1}, {89, 1}}));
  const Ran saved = Run({"--seed", "1", "--new", "1,1,Тест", "--digest", "save.txt", "game"});
  ASSERT_EQ(saved.rc, 0) << saved.err;
  EXPECT_EQ(saved.Line("Saved"), "1");
  EXPECT_EQ(saved.Line("Player"), "4,21 level 1,99");
  Script("none.txt", "");
  const Ran loaded = Run({"--load", "Тест", "--digest", "none.txt", "game"});
  ASSERT_EQ(loaded.rc, 0) << loaded.err;
  EXPECT_EQ(loaded.Line("Player"), "4,21 level 1,99");
  // Equal digests mean that saving and loading lost nothing the digest covers; the empty script
  // keeps any move from changing the game in between.
  EXPECT_EQ(loaded.Line("Digest"), saved.Line("Digest"));
}

}  // namespace
}  // namespace mv
