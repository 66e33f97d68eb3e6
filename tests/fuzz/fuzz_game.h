#pragma once
// The one game a fuzz target loads into: the content tables out of the
// archive the build made, the stores at their sizes, and a small current
// level, as a game is before a load.  Plus the comparison of what a loader
// accepted with what the saver writes back.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/pile.h"
#include "content/records.h"
#include "core/game.h"
#include "support/test_game.h"

namespace mv::fuzz {

inline test::TestGame& PreparedGame() {
  static test::TestGame* tg = [] {
    test::TestGame* t = &test::LastingGame();
    Game& g = t->g();
    if (!UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE) || !ReadMaterials(g) || !OpenAffixes(g) || !LoadItemKinds(g) ||
        !LoadMonsterTables(g)) {
      std::fprintf(stderr, "fuzz: the content tables did not load\n");
      std::exit(2);
    }
    DrawAppearances(g);
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.player.Pack.SetCapacity(kPackCapacity);
    g.world.Allocate(7, 5, 1);
    g.world.CurBranch = 1;
    g.world.CurDepth = 1;
    g.player.Class = 1;
    g.player.Race = 1;
    g.player.Level = 1;
    g.player.X = 3;
    g.player.Y = 3;
    g.player.Name = "Фаззер";
    g.folder.MakeFolder("Save");
    return t;
  }();
  return *tg;
}

// Whether `saved` is what `read` holds from its start: equal bytes, but for
// a text's byte 0x98, which reads as "?", and the one offset `loose` (npos
// for none) whose value the loader recomputes.
inline bool SameAsRead(std::string_view saved, std::string_view read, std::size_t loose = std::string_view::npos) {
  if (saved.size() > read.size()) return false;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] == read[i] || i == loose) continue;
    if (saved[i] == '?' && static_cast<unsigned char>(read[i]) == 0x98) continue;
    std::fprintf(stderr, "fuzz: byte %zu saved as %02x, read as %02x\n", i, static_cast<unsigned char>(saved[i]),
                 static_cast<unsigned char>(read[i]));
    return false;
  }
  return true;
}

}  // namespace mv::fuzz
