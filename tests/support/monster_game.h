#pragma once
// A test fixture for monsters: the game_fixture level (41 x 31, the player at
// (20, 15)) with a small table of kinds, and monsters placed on it the way a
// level file brings them in (support/monster_record.h).
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_frontend.h"
#include "support/game_fixture.h"
#include "support/monster_record.h"

namespace mv::test {

// Kinds of the table below.
inline constexpr Integer kWolf = 1;   // size 3
inline constexpr Integer kRat = 2;    // size 1
inline constexpr Integer kOgre = 3;   // size 5
inline constexpr Integer kHorse = 4;  // size 6, a mount
inline constexpr Integer kGolem = 5;  // size 4, never springs traps (trait 4)
inline constexpr Byte kHostileFaction = 5;
inline constexpr Byte kFriendlyFaction = 2;

struct MonsterGame : GameOnAMap {
  void SetUp() override {
    GameOnAMap::SetUp();
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.resize(34);
    auto kind = [&](Integer tip, std::array<std::string, 5> names, Integer size, Long traits = 0) {
      MonsterKind& k = kinds[static_cast<std::size_t>(tip)];
      k.Names = names;
      k.Size = size;
      k.TraitBits = traits;
    };
    kind(kWolf, {"волк", "волка", "волку", "волком", "волке"}, 3);
    kind(kRat, {"крыса", "крысу", "крысе", "крысой", "крысе"}, 1);
    kind(kOgre, {"огр", "огра", "огру", "огром", "огре"}, 5);
    kind(kHorse, {"конь", "коня", "коню", "конём", "коне    "}, 6);
    kind(kGolem, {"голем", "голема", "голему", "големом", "големе"}, 4, 4);
    g.content.RelationTable[kHostileFaction][1] = 1;
    g.content.RelationTable[kFriendlyFaction][1] = 4;
  }

  Monster& Slot(int s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  // A monster loaded into slot `s` and standing alone on its cell.
  Monster& Place(int s, MonsterFields f) {
    Monster& m = LoadMonster(g, s, f);
    g.world.Cell(f.X, f.Y).Occupant = static_cast<Integer>(s);
    ++g.world.MonsterCount;
    return m;
  }
  Monster& Place(int s, Integer tip, Integer x, Integer y, Byte fraction = kHostileFaction) {
    MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = fraction;
    return Place(s, f);
  }
  // Rider `rider` on mount `mount`, both at (x, y); the cell names the rider.
  void Mount(int rider, int mount) {
    Monster& r = Slot(rider);
    Monster& m = Slot(mount);
    g.world.Cell(m.X, m.Y).Occupant = 0;
    m.X = r.X;
    m.Y = r.Y;
    r.Ride = static_cast<Integer>(mount);
    m.Ride = static_cast<Integer>(-rider);
  }
  headless::RichTextBox& Field() { return static_cast<headless::RichTextBox&>(*g.ui.MsgField); }
};

}  // namespace mv::test
