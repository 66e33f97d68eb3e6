// What the player sees of the status effects: the status panel's lines and
// the message log, through the main window's own link.
#include <gtest/gtest.h>

#include <string>

#include "content/cell_kinds.h"
#include "core/clock.h"
#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "ui/window_link.h"

namespace mv {
namespace {

using namespace EffectId;

TEST(EffectsOnThePanel, LinesComeAndGoWithTheEffects) {
  test::TestGame tg;
  Game& g = tg.g();
  g.world.Allocate(40, 30, kTerrainStoneFloor);
  g.window = MakeMainWindowLink(g);
  PlayerData& p = g.player;
  for (int id = 0; id < kAtrCount; ++id) p.Atr(id, kAtrBase, 10);
  p.Place(20, 15);
  p.HPMax(50);
  auto& bar = static_cast<headless::RichTextBox&>(*g.ui.StatusBar);

  g.rng.Script({0.0f, 0.0f});
  p.Effect(EffSpeed, 10, 0, 100);
  p.Effect(EffPoisoned, 10, 0, 0);
  p.Effect(EffRepelField, 30, 0, 4);
  EXPECT_EQ(bar.Text(), "Отравлен\r\nУскорен\r\nЗащитное поле\r\n");

  for (int i = 0; i < 50 && p.GetEffect(EffSpeed) != 0; ++i) PassTime(g, 1000);
  EXPECT_EQ(p.GetEffect(EffRepelField), 0);  // its 30 ticks ran out first
  EXPECT_EQ(bar.Text(), "Отравлен\r\n");
  p.Effect(EffPoisoned, -10, 0, 0);
  EXPECT_EQ(bar.Text(), "");

  const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
  EXPECT_EQ(log,
            "|mМир вокруг тебя становится медленнее.\r\n|gТы отравлен!\r\n|gТебя окружает отталкивающее поле.\r\n"
            "|sЗащитное поле вокруг тебя исчезло.\r\n|cТвоя скорость становится нормальной.\r\n"
            "|lДействие яда прекратилось!\r\n");
}

}  // namespace
}  // namespace mv
