// Fuzz target: the save file, loaded as the start screen loads it into an
// empty save folder.  A refused save leaves the game and the folder as they
// were; an accepted one, its current level entered and saved again, gives
// back what was read up to its end marker: the same head and the same
// packed levels (in the folder's order, which may not be the file's).
#include <map>
#include <string>
#include <utility>

#include "content/item_kinds.h"
#include "content/level_file.h"
#include "content/save_file.h"
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_game.h"
#include "platform/binio.h"

namespace {

constexpr const char* kSave = "Save/Fuzz.sav";

using Levels = std::map<std::pair<int, int>, std::string>;

// The packed levels from `at` to the end marker.
Levels PackedLevels(const std::string& bytes, std::size_t at) {
  mv::BinReader r(bytes);
  r.Seek(at);
  Levels out;
  for (int n = 0; n < 1000; ++n) {
    const mv::Integer branch = r.ReadInteger();
    if (!r.Ok() || branch == mv::kSaveEndMarker) break;
    const mv::Integer depth = r.ReadInteger();
    const mv::Long length = r.ReadLong();
    if (!r.Ok() || length < 0) break;
    out[{branch, depth}] = r.ReadBytes(static_cast<std::size_t>(length));
  }
  return out;
}

void ClearLevelFiles(mv::Game& g) {
  for (const std::string& f : g.folder.List("Save", "*.lev")) g.folder.Delete("Save/" + f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mv::fuzz::PreparedGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mv;
  Game& g = fuzz::PreparedGame().g();
  const std::string input(reinterpret_cast<const char*>(data), size);
  ClearLevelFiles(g);
  FUZZ_CHECK(g.folder.WriteAtomic(kSave, input), "the save could not be written");
  const auto before = SaveImage(g);
  FUZZ_CHECK(before, "the game before the input has no image");
  const auto place = LoadGame(g, kSave);
  if (!place) {
    FUZZ_CHECK(g.folder.List("Save", "*.lev").empty(), "a refused save left level files");
    FUZZ_CHECK(SaveImage(g) == before, "a refused save changed the game");
    FUZZ_CHECK(g.folder.ReadAll(kSave) == input, "a refused save was changed");
    return 0;
  }
  g.world.CurBranch = place->Branch;
  g.world.CurDepth = place->Depth;
  FUZZ_CHECK(LoadLevel(g, LevelName(place->Branch, place->Depth)), "the current level of an accepted save does not load");
  FUZZ_CHECK(SaveGame(g), "an accepted save cannot be saved again");
  const auto again = g.folder.ReadAll(SaveFilePath(g.player.Name));
  FUZZ_CHECK(again, "the save written again cannot be read");

  BinWriter player;
  g.player.Save(player);
  const std::size_t head = 2 * kItemKindCount + player.Size() + 1 + 2 + 2 + 2 * 100 + 2 +
                           24 * g.core.GlobalEvents.items.size() + 2 * 108 + 52 + 52 + 50 + 2 * 10;
  FUZZ_CHECK(again->size() >= head, "the save written again is shorter than its head");
  // The recording byte is checked but never taken: the loaded game is
  // unrecorded, and saves 0 there.
  const std::size_t demoMode = 2 * kItemKindCount + player.Size();
  FUZZ_CHECK((*again)[demoMode] == 0, "a loaded game saved again holds a recording mode");
  FUZZ_CHECK(fuzz::SameAsRead(again->substr(0, head), input, demoMode), "the head saved again differs from the one read");
  const Levels read = PackedLevels(input, head);
  FUZZ_CHECK(PackedLevels(*again, head) == read, "the levels saved again differ from those read");

  // The current level as the game holds it now, written from memory.
  const std::string& packed = read.at({place->Branch, place->Depth});
  std::string why;
  const auto checked = CheckLevel(g, packed, LevelKey{place->Branch, place->Depth}, why);
  FUZZ_CHECK(checked, "the current level passed once and then not");
  FUZZ_CHECK(fuzz::SameAsRead(EncodeLevel(g), packed, checked->PilesAt - 1), "the current level saved again differs");
  ClearLevelFiles(g);
  g.folder.Delete(SaveFilePath(g.player.Name));
  return 0;
}
