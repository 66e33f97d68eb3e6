/*
 * Checks the status panel at two levels. StatusBarLines turns hunger, burden and effect values
 * into an ordered list of string ids, and it is fed plain values here, with no game behind them.
 * UpdateStatusBar shows the matching strings in a game's panel, where colour marks must arrive as
 * coloured runs. Hunger goes before burden, and burden before the effects.
 */
#include "ui/status_panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game.h"
#include "support/test_game.h"

namespace mv {
namespace {

using headless::RichTextBox;

constexpr int kStarving = 2612, kHungry = 2611, kSatiated = 2613, kStuffed = 2614;
constexpr int kBurdened = 2615, kOverloaded = 2616;

// Effect values by id; any other id is not running.
EffectReader Effects(std::map<int, Integer> values) {
  // The reader owns its table, moved into the lambda, so it stays valid after the map it was made
  // from is gone.
  return [values = std::move(values)](int id) {
    const auto it = values.find(id);
    return it == values.end() ? Integer{0} : it->second;
  };
}

const EffectReader kNoEffects = Effects({});

TEST(StatusBarLines, HungerBands) {
  // Both sides of each edge are tried: starving from -700 to 0, hungry from 1 to 1000, satiated
  // from 5000 to 6500, stuffed above that. The stretch from 1001 to 4999 and values below -700
  // give no line.
  const struct {
    Long hunger;
    std::vector<int> ids;
  } cases[] = {
      {3000, {}},
      {1000, {kHungry}},
      {1001, {}},
      {1, {kHungry}},
      {0, {kStarving}},
      {-700, {kStarving}},
      {-701, {}},
      {4999, {}},
      {5000, {kSatiated}},
      {6500, {kSatiated}},
      {6501, {kStuffed}},
      {2147483647, {kStuffed}},
      {-2147483647 - 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hunger);
    EXPECT_EQ(StatusBarLines(c.hunger, 0, kNoEffects), c.ids);
  }
}

TEST(StatusBarLines, BurdenAfterHunger) {
  const struct {
    Byte burden;
    std::vector<int> ids;
  } cases[] = {
      {0, {kHungry}},
      {1, {kHungry, kBurdened}},
      {2, {kHungry, kOverloaded}},
      {3, {kHungry}},
      {255, {kHungry}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.burden));
    // Hunger 500 lies in the hungry band, so a burden line has something to come after. Values
    // other than 1 and 2 add nothing.
    EXPECT_EQ(StatusBarLines(500, c.burden, kNoEffects), c.ids);
  }
}

TEST(StatusBarLines, EffectLinesInTheirOrder) {
  // Everything at once, given in id order: the panel has an order of its own.
  std::map<int, Integer> all;
  // Effects that share a line add it once, and effect 20, being positive here, gives 2621 and not
  // 2622.
  for (int id = 15; id <= 42; ++id) all[id] = 5;
  const std::vector<int> order{2623, 2599, 2600, 2663, 2617, 2618, 2619, 2620, 2621,
                               2659, 2650, 2651, 2658, 2652, 2662, 2660, 2661, 2653};
  EXPECT_EQ(StatusBarLines(3000, 0, Effects(all)), order);

  // Knocked down and poisoned: the fall comes first.
  EXPECT_EQ(StatusBarLines(3000, 0, Effects({{15, 3}, {19, 1}})), (std::vector<int>{2623, 2599}));
}

TEST(StatusBarLines, SpeedAndSharedWords) {
  // The sign of effect 20 chooses between two lines. The other effects tried with a negative value
  // show nothing.
  const struct {
    const char* name;
    std::map<int, Integer> effects;
    std::vector<int> ids;
  } cases[] = {
      {"slowed", {{20, -3}}, {2622}},
      {"hasted", {{20, 3}}, {2621}},
      {"force and repelling field", {{34, 1}, {28, 9}}, {2652}},
      {"repelling field alone", {{28, 1}}, {2652}},
      {"three protections", {{35, 1}, {40, 1}, {41, 1}}, {2653}},
      {"evil protection alone", {{41, 2}}, {2653}},
      {"negative values are not running", {{15, -1}, {34, -5}, {41, -2}}, {}},
      {"ids outside the panel", {{29, 4}, {31, 4}, {42, 4}, {43, 4}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StatusBarLines(3000, 0, Effects(c.effects)), c.ids);
  }
}

StringTable PanelStrings() {
  StringTable t;
  t.Set(kBurdened, "|yНагружен");
  t.Set(kOverloaded, "|rПерегружен");
  t.Set(2623, "|kНа земле");
  t.Set(2599, "|gОтравлен");
  return t;
}

TEST(UpdateStatusBar, RewritesThePanelInColourOneLineEach) {
  test::TestGame tg{PanelStrings()};
  Game& g = tg.g();
  auto& bar = static_cast<RichTextBox&>(*g.ui.StatusBar);
  bar.Append("старое");

  // A new character: normal satiety, nothing to show.
  UpdateStatusBar(g);
  EXPECT_EQ(bar.Text(), "");

  g.player.BurdenValue = 1;
  g.player.GetEffect(15, 10);
  g.player.GetEffect(19, 2);
  UpdateStatusBar(g);
  EXPECT_EQ(bar.Text(), "Нагружен\r\nНа земле\r\nОтравлен\r\n");
  const struct {
    const char* text;
    forms::Rgb color;
  } runs[] = {
      {"Нагружен\r\n", {255, 255, 0}},
      {"На земле\r\n", {170, 90, 0}},
      {"Отравлен\r\n", {0, 255, 0}},
  };
  // The count is checked first, as the loop indexes the panel's runs by the expected ones.
  ASSERT_EQ(bar.Runs().size(), std::size(runs));
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bar.Runs()[i].text, runs[i].text);
    EXPECT_EQ(bar.Runs()[i].attrs.color, runs[i].color);
  }

  // Whole again, never appended to.
  g.player.BurdenValue = 0;
  // The amount is added to what is running: 2 and -2 make 0, so that line goes while effect 15
  // keeps its own.
  g.player.GetEffect(19, -2);
  UpdateStatusBar(g);
  EXPECT_EQ(bar.Text(), "Отравлен\r\n");
}

TEST(UpdateStatusBar, WithoutAPanelDoesNothing) {
  test::TestGame tg{PanelStrings()};
  Game& g = tg.g();
  // Taken before the pointer is cleared, so that the detached panel can still be read and later
  // put back.
  auto& bar = static_cast<RichTextBox&>(*g.ui.StatusBar);
  bar.Append("старое");
  g.ui.MsgField->Append("сообщение");
  g.player.BurdenValue = 2;
  g.player.GetEffect(15, 10);
  const Long hunger = g.player.Hunger();

  g.ui.StatusBar = nullptr;  // the window is gone, or not yet built
  UpdateStatusBar(g);
  // The lines go nowhere else: not into the detached panel, not into the
  // message field, and the player is as he was.
  EXPECT_EQ(bar.Text(), "старое");
  EXPECT_EQ(g.ui.MsgField->Text(), "сообщение");
  EXPECT_EQ(g.player.BurdenValue, 2);
  EXPECT_EQ(g.player.GetEffect(15), 10);
  EXPECT_EQ(g.player.Hunger(), hunger);
  EXPECT_TRUE(tg.fe.Boxes().empty());

  // The panel back, the same values show.
  g.ui.StatusBar = &bar;
  UpdateStatusBar(g);
  EXPECT_EQ(bar.Text(), "Перегружен\r\nОтравлен\r\n");
}

}  // namespace
}  // namespace mv
