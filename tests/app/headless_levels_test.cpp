// morvolt-headless walking a new character from the start of the world map
// onto an entrance and taking it with the stairs key: the player arrives
// where the way back of the level entered lies, as the level was built.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/ended_game.h"
#include "content/level_file.h"
#include "content/save_file.h"
#include "core/game.h"
#include "support/level_oracle.h"
#include "world/map.h"
#include "world/places.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

constexpr int kStairsKey = 690;
constexpr int kAnyKey = 32;  // the space bar, which gives no command
// Steps of the world map a new character walks on the food it starts with,
// and the satiety a meal gives.
constexpr std::size_t kStepsWithoutFood = 40;
constexpr Long kMeal = 3000;
constexpr int kSearchKey = 83;
// The movement keys by step, as the settings file's defaults have them.
constexpr int kStepKeys[3][3] = {{36, 37, 35}, {38, 0, 40}, {33, 39, 34}};  // [dx + 1][dy + 1]

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The keys that walk from `from` to `to`, the shortest way over open ground
// that opens no door and treads on no other way out; empty when there is none.
std::vector<int> WalkKeys(const WorldState& w, Point from, Point to) {
  std::vector<int> before(w.MapCells.size(), -1);
  std::vector<Point> todo{from};
  before[w.CellIndex(from.X, from.Y)] = static_cast<int>(w.CellIndex(from.X, from.Y));
  for (std::size_t i = 0; i < todo.size(); ++i) {
    const Point p = todo[i];
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = p.X + dx, y = p.Y + dy;
        if (!w.OnMap(x, y) || before[w.CellIndex(x, y)] >= 0) continue;
        const MapCell& c = w.Cell(x, y);
        if (w.TerrainTable[c.Terrain].Solidity != 0 || w.FeatureTable[c.Feature].Solidity != 0) continue;
        if (test::OracleWayOut(c.Feature) && !(x == to.X && y == to.Y)) continue;
        before[w.CellIndex(x, y)] = static_cast<int>(w.CellIndex(p.X, p.Y));
        todo.push_back(Point{static_cast<Integer>(x), static_cast<Integer>(y)});
      }
  }
  std::vector<int> keys;
  if (!w.OnMap(to.X, to.Y) || before[w.CellIndex(to.X, to.Y)] < 0) return keys;
  const int height = w.MapMaxY + 1;
  for (int at = static_cast<int>(w.CellIndex(to.X, to.Y)); at != static_cast<int>(w.CellIndex(from.X, from.Y));) {
    const int prev = before[static_cast<std::size_t>(at)];
    keys.push_back(kStepKeys[at / height - prev / height + 1][at % height - prev % height + 1]);
    at = prev;
  }
  std::reverse(keys.begin(), keys.end());
  return keys;
}

std::string Keys(const std::vector<int>& keys) {
  std::string out;
  for (int k : keys) out += std::to_string(k) + "\n";
  return out;
}

TEST(HeadlessLevels, TakingAnEntranceArrivesOnTheWayBackOfTheLevelEntered) {
  test::EndedGame content;
  ASSERT_TRUE(content.ok);
  Game& g = content.g();
  ASSERT_TRUE(GenWorldMap(g));
  const WorldState world = g.world;

  struct Case {
    int x, y;  // the entrance on the world map
    int branch, depth;
    bool search;  // the entrance is found by searching its cell first
    int arriveX, arriveY;  // where the entrance sets the player down; 0, 0 the way back
  };
  const Case cases[] = {
      {6, 21, 1, 1, false, 0, 0}, {50, 12, 1, 2, false, 0, 0}, {59, 22, 1, 3, false, 0, 0},
      {8, 14, 3, 1, false, 0, 0}, {21, 16, 9, 1, false, 0, 0}, {47, 39, 4, 1, false, 0, 0},
      {37, 33, 4, 11, true, 0, 0}, {7, 29, 6, 1, false, 4, 1},  {66, 38, 8, 1, false, 0, 0},
      {29, 11, 10, 1, false, 0, 0},
  };
  // A case that fails stops there; the others still run.
  const auto walkIn = [&](const Case& c) {
    SCOPED_TRACE(testing::Message() << "level " << c.branch << "," << c.depth);
    test::TempDir dir;
    const std::vector<int> walk = WalkKeys(world, Point{4, 20}, Point{static_cast<Integer>(c.x), static_cast<Integer>(c.y)});
    ASSERT_FALSE(walk.empty()) << "no way to the entrance";
    const auto run = [&](const std::string& script, const std::string& start) {
      std::ofstream(dir.path() / "s.txt", std::ios::binary | std::ios::trunc) << script;
      const std::string cmd = "cd '" + dir.path().string() + "' && '" + MORVOLT_HEADLESS + "' --seed 11 " + start +
                              " s.txt game >out.txt 2>err.txt";
      const int status = std::system(cmd.c_str());
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir.path() / "err.txt");
      return ReadFile(dir.path() / "out.txt");
    };
    const fs::path save = dir.path() / "game" / SaveFilePath("Тест");
    g.folder.MakeFolder("Save");
    const fs::path copy = g.folder.Root() / SaveFilePath("Тест");
    // A step of the world map lasts hours: a new character starves after
    // some fifty of them.  A long walk stops every forty steps, saved, and
    // the player eats there (in the saved game: eating from the pack is the
    // inventory window's), then goes on from the save.
    std::string start = "--new 1,1,Тест";
    std::size_t from = 0;
    while (walk.size() - from > kStepsWithoutFood) {
      const auto leg = walk.begin() + static_cast<std::ptrdiff_t>(from);
      const std::string out =
          run(Keys({leg, leg + static_cast<std::ptrdiff_t>(kStepsWithoutFood)}) + Keys({kAnyKey}) + "close\n89\n", start);
      from += kStepsWithoutFood;
      ASSERT_TRUE(fs::exists(save)) << out;
      fs::copy_file(save, copy, fs::copy_options::overwrite_existing);
      const std::optional<SavedPlace> halt = LoadGame(g, SaveFilePath("Тест"));
      ASSERT_TRUE(halt.has_value()) << out;
      ASSERT_TRUE(LoadLevel(g, LevelName(halt->Branch, halt->Depth)));
      g.player.Hunger(kMeal);
      g.player.Name = "Тест";  // the save's name, which loading leaves to the start screen
      ASSERT_TRUE(SaveGame(g));
      fs::copy_file(copy, save, fs::copy_options::overwrite_existing);
      start = "--load Тест";
    }
    // After the walk a key for whatever message of it waits for one, then the
    // stairs key; at the end the window closed with the game saved, so that
    // the level entered can be read back.
    std::vector<int> atEntrance{kAnyKey, kStairsKey};
    if (c.search) atEntrance = {kSearchKey, kAnyKey, kAnyKey, kStairsKey};
    const std::string out = run(
        Keys({walk.begin() + static_cast<std::ptrdiff_t>(from), walk.end()}) + Keys(atEntrance) + "close\n89\n", start);

    // The level as the run built it, read back from the save.
    ASSERT_TRUE(fs::exists(save)) << out;
    fs::copy_file(save, copy, fs::copy_options::overwrite_existing);
    const std::optional<SavedPlace> place = LoadGame(g, SaveFilePath("Тест"));
    ASSERT_TRUE(place.has_value()) << out;
    ASSERT_EQ(*place, (SavedPlace{static_cast<Integer>(c.branch), static_cast<Integer>(c.depth)})) << out;
    ASSERT_TRUE(LoadLevel(g, LevelName(c.branch, c.depth)));
    std::optional<Point> at = test::OracleArrival(g.world, 199, 0);
    if (c.arriveX != 0 || c.arriveY != 0) at = Point{static_cast<Integer>(c.arriveX), static_cast<Integer>(c.arriveY)};
    ASSERT_TRUE(at.has_value()) << "the level has no way back to the world map";
    const std::string want = "Player " + std::to_string(at->X) + "," + std::to_string(at->Y) + " level " +
                             std::to_string(c.branch) + "," + std::to_string(c.depth) + "\n";
    EXPECT_NE(out.find(want), std::string::npos) << "wanted " << want << out;
  };
  for (const Case& c : cases) walkIn(c);
}

}  // namespace
}  // namespace mv
