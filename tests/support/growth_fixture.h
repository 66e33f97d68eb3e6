#pragma once
// A player on a map in the headless main window, with a skill table of its
// own and a view of the message log, for the experience, attribute and skill
// tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv::test {

inline constexpr int kEnter = 13, kSpace = 32;

// Usable on its own where each case of a table needs a game of its own.
struct GrowthWorld {
  TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  PlayerData& p = g.player;

  GrowthWorld() {
    g.world.Allocate(40, 30, 1);
    p.X = 20;
    p.Y = 15;
    for (int s = 1; s <= kSkillCount; ++s) {
      Skill& k = g.records.SkillTable[static_cast<std::size_t>(s)];
      k.Name = "Навык " + std::to_string(s);
      k.Cap = 20;
    }
    p.Level = 1;
    p.ExpMod = 1.0f;
    p.Expa = 131;
    g.core.LastRaisedAttribute = 100;
  }

  // The lines of Messages.log, as the game wrote them.
  std::vector<std::string> Log() const {
    const std::string all = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = all.find("\r\n", start)) != std::string::npos; start = at + 2)
      lines.push_back(all.substr(start, at - start));
    return lines;
  }
  void ClearLog() { (void)g.folder.Delete("Messages.log"); }

  // Sets an attribute's total through its base.
  void SetTotal(int id, Integer total) { p.Atr(id, 2, static_cast<Integer>(total - p.Atr(id, 2))); }

  // A typed answer to the attribute question.
  void Type(const std::string& answer) {
    fe.PushType(answer);
    fe.PushKey(kEnter);
  }
};

struct Growth : ::testing::Test, GrowthWorld {};

}  // namespace mv::test
