#pragma once
// A new character out of the game's own archive, in a game folder of its
// own, as the start of a game makes it: the content tables, the class and
// race, the start choices 1/1 and the kit, at a fixed seed.  The end-of-game
// tests give it what they need and end its game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "combat/monster_tables.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/new_character.h"
#include "core/start_kit.h"
#include "support/own_content.h"
#include "support/test_game.h"

namespace mv::test {

inline constexpr Long kGoldenSeed = 20261219;

class EndedGame {
 public:
  explicit EndedGame(int cls = 1, int race = 1, Byte gender = 0, std::string name = "Эталон") {
    Game& g = tg.g();
    ok = LoadOwnContent(g);
    if (!ok) return;
    DrawAppearances(g);
    PlayerData& p = g.player;
    p.Name = std::move(name);
    p.Class = static_cast<Byte>(cls);
    p.Race = static_cast<Byte>(race);
    p.Gender = gender;
    g.settings.WeaponChoice = 1;
    g.settings.MissileChoice = 1;
    // Seeded right before the character, so that only its own draws count.
    g.rng.Seed(kGoldenSeed);
    CreateCharacter(g);
    GiveStartKit(g);
    g.world.CurBranch = 1;
    g.world.CurDepth = 99;
  }
  Game& g() { return tg.g(); }

  TestGame tg;
  bool ok = false;
};

// A checked-in file of tests/fixtures; nullopt when missing.
inline std::optional<std::string> ReadFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(MORVOLT_FIXTURES) / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Golden files are written anew only on purpose: with MORVOLT_REGENERATE_GOLDEN=1
// in the environment the test writes what it made and fails, to be looked at.
inline bool RegenerateGolden() {
  const char* v = std::getenv("MORVOLT_REGENERATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}
inline void WriteFixture(const std::string& name, const std::string& bytes) {
  const auto path = std::filesystem::path(MORVOLT_FIXTURES) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace mv::test
