// morvolt-headless with --record and --replay: a recorded game, and the
// same game opened again from its recording.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/demo_file.h"
#include "support/headless_program.h"
#include "support/test_game.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using test::Ran;
using test::ReadWholeFile;

struct HeadlessRecording : test::HeadlessProgramFixture {};

TEST_F(HeadlessRecording, ARecordedGameOpensAgainFromItsRecording) {
  // Ended by the system before any key: the recording is its header.
  Script("none.txt", "\n");
  const Ran recorded = Run({"--seed", "7", "--new", "2,3,Вася", "--record", "--digest", "none.txt", "game"});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  const std::string file = ReadWholeFile(Folder() / "Demo" / "Вася.uho");
  ASSERT_EQ(file.size(), kNewGameHeaderSize);
  EXPECT_EQ(file[0], 1);

  // Watched from another seed: the recording's own seed builds the game.
  // Space starts the replay of its (empty) records.
  Script("watch.txt", "32\n");
  const Ran watched = Run({"--seed", "99", "--replay", "Вася", "--digest", "watch.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), recorded.Line("Digest"));
  EXPECT_EQ(watched.Line("Character"), recorded.Line("Character"));
  EXPECT_EQ(watched.Line("Player"), recorded.Line("Player"));
  EXPECT_EQ(ReadWholeFile(Folder() / "Demo" / "Вася.uho"), file);
}

TEST_F(HeadlessRecording, ARecordedLoadKeepsTheSaveCopyAndABadRecordingStartsNothing) {
  Script("save.txt", "close\n89\n");
  ASSERT_EQ(Run({"--seed", "5", "--new", "1,1,Петя", "save.txt", "game"}).rc, 0);
  const std::string save = ReadWholeFile(Folder() / "Save" / "Петя.sav");
  ASSERT_FALSE(save.empty());
  Script("none.txt", "\n");
  const Ran loaded = Run({"--load", "Петя", "--record", "--digest", "none.txt", "game"});
  ASSERT_EQ(loaded.rc, 0) << loaded.err;
  EXPECT_EQ(ReadWholeFile(Folder() / "Demo" / "Петя.uho").size(), kSavedGameHeaderSize);
  EXPECT_EQ(ReadWholeFile(Folder() / "Demo" / "Петя.sav"), save);

  const Ran watched = Run({"--replay", "Петя", "--digest", "none.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), loaded.Line("Digest"));

  std::ofstream(Folder() / "Demo" / "Петя.uho", std::ios::binary) << '\3';
  const Ran bad = Run({"--replay", "Петя", "none.txt", "game"});
  EXPECT_EQ(bad.rc, 1);
  EXPECT_NE(bad.err.find("Эту демку нельзя посмотреть: файл повреждён."), std::string::npos) << bad.err;
  const Ran missing = Run({"--replay", "Никто", "none.txt", "game"});
  EXPECT_EQ(missing.rc, 1);
  EXPECT_NE(missing.err.find("Не выбран файл!"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace mv
