// Fuzz target: the level file, read as the current level.  A refused file
// leaves the game as it was; an accepted one is written back as it was read
// up to its end marker, but for the monster count, which the load recounts.
#include <string>

#include "content/level_file.h"
#include "content/save_file.h"
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_game.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mv::fuzz::PreparedGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mv;
  Game& g = fuzz::PreparedGame().g();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string name = LevelName(g.world.CurBranch, g.world.CurDepth);
  FUZZ_CHECK(g.folder.WriteAtomic(LevelFilePath(name), input), "the level file could not be written");
  const auto before = SaveImage(g);
  FUZZ_CHECK(before, "the game before the input has no image");
  std::string why;
  const auto checked = CheckLevel(g, input, LevelKey{g.world.CurBranch, g.world.CurDepth}, why);
  const bool loaded = LoadLevel(g, name);
  FUZZ_CHECK(loaded == checked.has_value(), "LoadLevel and CheckLevel disagree");
  if (!loaded) {
    FUZZ_CHECK(!why.empty(), "a refused level without a reason");
    FUZZ_CHECK(SaveImage(g) == before, "a refused level changed the game");
    return 0;
  }
  const std::string again = EncodeLevel(g);
  FUZZ_CHECK(fuzz::SameAsRead(again, input, checked->PilesAt - 1), "the level saved again differs from the one read");
  FUZZ_CHECK(static_cast<Byte>(again[checked->PilesAt - 1]) == checked->Monsters.size(), "the monster count is not recounted");
  return 0;
}
