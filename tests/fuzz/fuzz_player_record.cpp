// Fuzz target: the player record with its attack object and pack, as a save
// holds it.  A refused record changes nothing; an accepted one is written
// back as it was read.
#include <string>

#include "content/save_file.h"
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_game.h"
#include "platform/binio.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mv::fuzz::PreparedGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mv;
  Game& g = fuzz::PreparedGame().g();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto before = SaveImage(g);
  FUZZ_CHECK(before, "the game before the input has no image");
  BinReader r(input);
  std::string why;
  if (!g.player.Load(r, &why)) {
    FUZZ_CHECK(!why.empty(), "a refused record without a reason");
    FUZZ_CHECK(SaveImage(g) == before, "a refused record changed the game");
    return 0;
  }
  BinWriter w;
  g.player.Save(w);
  FUZZ_CHECK(w.Size() == r.Tell(), "the record saved again is not as long as the one read");
  FUZZ_CHECK(fuzz::SameAsRead(w.Bytes(), input), "the record saved again differs from the one read");
  return 0;
}
