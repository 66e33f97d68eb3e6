#pragma once
// A test fixture: a game on the headless front end, with the player standing
// in the middle of a 41 x 31 level, so that prompts can redraw the view.
#include <gtest/gtest.h>

#include "support/test_game.h"

namespace mv::test {

struct GameOnAMap : ::testing::Test {
  TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;

  void SetUp() override {
    g.world.Allocate(40, 30, 1);
    g.player.X = 20;
    g.player.Y = 15;
  }
};

}  // namespace mv::test
