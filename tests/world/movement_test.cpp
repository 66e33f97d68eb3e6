#include "world/movement.h"

#include <gtest/gtest.h>

#include "platform/text.h"

#include <functional>
#include <string>
#include <vector>

#include "content/level_file.h"
#include "core/demo_file.h"
#include "core/game.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::CostList;

using test::kBystander;
using test::kFoe;

void Draws(Game& g, const std::vector<Single>& v) {
  for (Single x : v) g.rng.Script({x});
}

using MoveWorld = test::MapWorld;
using MoveTest = test::MapActions;

// Every check of a move in its order, each with what it costs and where the
// player ends up.  The first draw of each case is the stagger's.
TEST(MovePlayerTest, ChecksRunInOrderWithTheirCosts) {
  enum { kNoAnswer = 0 };
  const struct Case {
    const char* name;
    std::function<void(MoveWorld&)> setup;
    Integer x, y;
    std::vector<Single> draws;
    int key;  // an answer to a question, 0 none
    std::vector<std::string> costs;
    Integer endX, endY;
    const char* says;
  } cases[] = {
      {"knocked down: gets up for 1200 whatever the target",
       [](MoveWorld& t) {
         t.p.GetEffect(EffectId::EffProne, 1);
         t.w.Cell(21, 15).Terrain = kTerrainStoneWall;
       },
       21, 15, {}, kNoAnswer, CostList({1200}), 20, 15, ""},
      {"the stagger is drawn unconfused too, and does nothing then", [](MoveWorld&) {}, 21, 15, {0.1f}, kNoAnswer,
       CostList({100}), 21, 15, ""},
      {"confused stagger two cells off lands on the neighbour toward it",
       [](MoveWorld& t) { t.p.GetEffect(EffectId::EffConfused, 5); }, 21, 15, {0.1f, 0.99f, 0.99f, 0.9f}, kNoAnswer,
       CostList({141}), 21, 16, "Тебя шатает из стороны в сторону."},
      {"the stagger's column first, then its row",
       [](MoveWorld& t) { t.p.GetEffect(EffectId::EffConfused, 5); }, 21, 15, {0.1f, 0.5f, 0.0f, 0.9f}, kNoAnswer,
       CostList({141}), 21, 14, "Тебя шатает"},
      {"wall: no time", [](MoveWorld& t) { t.w.Cell(21, 15).Terrain = kTerrainStoneWall; }, 21, 15, {0.9f},
       kNoAnswer, {}, 20, 15, "Ты не можешь туда идти!"},
      {"water counts as a wall", [](MoveWorld& t) { t.w.Cell(21, 15).Terrain = kTerrainWater; }, 21, 15, {0.9f},
       kNoAnswer, {}, 20, 15, "Ты не можешь туда идти!"},
      {"confused wall bump: 1000",
       [](MoveWorld& t) {
         t.p.GetEffect(EffectId::EffConfused, 5);
         t.w.Cell(21, 15).Terrain = kTerrainStoneWall;
       },
       21, 15, {0.9f, 0.99f}, kNoAnswer, CostList({1000}), 20, 15, "Ты стукнулся об стену."},
      {"roots hold the player for 1000", [](MoveWorld& t) { t.p.GetEffect(EffectId::EffEntangled, 3); }, 21, 15,
       {0.9f}, kNoAnswer, CostList({1000}), 20, 15, ""},
      {"overloaded: not a step", [](MoveWorld& t) { t.p.BurdenValue = 2; }, 21, 15, {0.9f}, kNoAnswer, {}, 20, 15,
       "|rТы не в состоянии сделать даже шаг!"},
      {"overloaded may still stand on its own cell", [](MoveWorld& t) { t.p.BurdenValue = 2; }, 20, 15, {0.9f},
       kNoAnswer, CostList({100}), 20, 15, ""},
      {"overloaded may still open a door",
       [](MoveWorld& t) {
         t.p.BurdenValue = 2;
         t.w.Cell(21, 15).Feature = kFeatureClosedDoor;
       },
       21, 15, {0.9f}, kNoAnswer, CostList({1000}), 20, 15, "Ты открыл дверь."},
      {"a locked door", [](MoveWorld& t) {
         t.w.Cell(21, 15).Feature = kFeatureClosedDoor;
         t.w.Cell(21, 15).Param1 = 1;
       },
       21, 15, {0.9f}, kNoAnswer, CostList({1000}), 20, 15, "Эта дверь заперта!"},
      {"confused into a door",
       [](MoveWorld& t) {
         t.p.GetEffect(EffectId::EffConfused, 5);
         t.w.Cell(21, 15).Feature = kFeatureClosedDoor;
       },
       21, 15, {0.9f}, kNoAnswer, CostList({1000}), 20, 15, "Ты врезался в дверь."},
      {"a tree", [](MoveWorld& t) { t.w.Cell(21, 15).Feature = 4; }, 21, 15, {0.9f}, kNoAnswer, {}, 20, 15,
       "Ты не смог забраться на |gдерево|q."},
      {"confused into a tree",
       [](MoveWorld& t) {
         t.p.GetEffect(EffectId::EffConfused, 5);
         t.w.Cell(21, 15).Feature = 6;
       },
       21, 15, {0.9f}, kNoAnswer, CostList({1000}), 20, 15, "Ты впечатался в дерево."},
      {"another solid feature", [](MoveWorld& t) { t.w.Cell(21, 15).Feature = 8; }, 21, 15, {0.9f}, kNoAnswer, {},
       20, 15, "Ты не можешь туда идти!"},
      {"confused into another solid feature",
       [](MoveWorld& t) {
         t.p.GetEffect(EffectId::EffConfused, 5);
         t.w.Cell(21, 15).Feature = 8;
       },
       21, 15, {0.9f}, kNoAnswer, CostList({1000}), 20, 15, "Ты стукнулся о препятствие."},
      {"edge exit answered no: no time", [](MoveWorld& t) { t.w.Cell(21, 15).Feature = -4; }, 21, 15, {0.9f}, test::kKeyN,
       {}, 20, 15, "Покинуть это место?"},
      {"edge exit answered yes: the question is reset, no time",
       [](MoveWorld& t) { t.w.Cell(21, 15).Feature = -4; }, 21, 15, {0.9f}, test::kKeyY, {}, 20, 15,
       "Покинуть это место?"},
      {"a target off the grid does nothing, not even the stagger's draw",
       [](MoveWorld& t) { t.p.GetEffect(EffectId::EffProne, 1); }, -1, 15, {}, kNoAnswer, {}, 20, 15, ""},
      {"a hostile monster is struck", [](MoveWorld& t) { t.Put(1, 21, 15, kFoe); }, 21, 15, {0.9f}, kNoAnswer,
       CostList({120}), 20, 15, ""},
      {"a hostile monster on a wall cell is struck too",
       [](MoveWorld& t) {
         t.Put(1, 21, 15, kFoe);
         t.w.Cell(21, 15).Terrain = kTerrainStoneWall;
       },
       21, 15, {0.9f}, kNoAnswer, CostList({120}), 20, 15, ""},
      {"one neutral monster: the player shares its cell", [](MoveWorld& t) { t.Put(1, 21, 14, kBystander); }, 21, 14,
       {0.9f}, kNoAnswer, CostList({141}), 21, 14, ""},
      {"two neutral monsters: asked, no", [](MoveWorld& t) {
         t.Put(1, 21, 15, kBystander);
         t.Put(2, 21, 15, kBystander);
       },
       21, 15, {0.9f}, test::kKeyN, {}, 20, 15, "Ты действительно ударишь волка?"},
      {"two neutral monsters: asked, yes", [](MoveWorld& t) {
         t.Put(1, 21, 15, kBystander);
         t.Put(2, 21, 15, kBystander);
       },
       21, 15, {0.9f}, test::kKeyY, CostList({120}), 20, 15, "Ты действительно ударишь волка?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveWorld t;
    t.p.Weapon.CW = kWeaponRightHand;
    t.p.Weapon.Speed(100);
    c.setup(t);
    t.Fresh();
    Draws(t.g, c.draws);
    if (c.key != 0) t.fe.PushKey(c.key);
    MovePlayer(t.g, c.x, c.y, 1);
    EXPECT_TRUE(t.g.rng.ScriptEmpty());
    EXPECT_EQ(t.Costs(), c.costs);
    EXPECT_EQ(t.p.X, c.endX);
    EXPECT_EQ(t.p.Y, c.endY);
    if (*c.says != '\0') {
      EXPECT_TRUE(t.Says(c.says)) << t.Text();
    }
    EXPECT_EQ(t.g.core.InputState, kInputIdle);
  }
}

// The step's time: diagonal, straight, the own cell, the world map's two
// spends, and nothing at all for a free step.
TEST(MovePlayerTest, StepCosts) {
  const struct {
    const char* name;
    Integer moveEC;
    bool worldMap;
    Integer x, y, spend;
    std::vector<std::string> costs;
    Byte moveType;
  } cases[] = {
      {"diagonal at 100", 100, false, 21, 16, 1, CostList({141}), 1},
      {"diagonal at 75", 75, false, 19, 14, 1, CostList({105}), 1},
      {"straight", 100, false, 20, 16, 1, CostList({100}), 1},
      {"straight at 75", 75, false, 19, 15, -1, CostList({75}), 1},
      {"own cell: the straight cost, and no move type", 100, false, 20, 15, 1, CostList({100}), 0},
      {"world map: two spends, diagonal or not", 100, true, 21, 16, 1, CostList({22000, 10000}), 1},
      {"world map straight", 75, true, 20, 14, 1, CostList({22000, 10000}), 1},
      {"a free step", 100, false, 21, 16, 0, {}, 1},
      {"a free step on the world map", 100, true, 21, 16, 0, {}, 1},
      {"a free step onto the own cell", 100, false, 20, 15, 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoveWorld t;
    if (c.worldMap) {
      t.w.CurBranch = 1;
      t.w.CurDepth = 99;
    }
    t.p.MoveEC = c.moveEC;
    t.p.MoveType = 7;
    t.Fresh();
    t.g.rng.Script({0.9f});
    MovePlayer(t.g, c.x, c.y, c.spend);
    EXPECT_EQ(t.Costs(), c.costs);
    EXPECT_EQ(t.p.X, c.x);
    EXPECT_EQ(t.p.Y, c.y);
    EXPECT_EQ(t.p.MoveType, c.moveType);
    EXPECT_EQ(t.w.Cell(c.x, c.y).Occupant, kOccupantPlayer);
  }
}

// An edge exit answered yes takes the player to the level it names: onto the
// cell it names, or with none onto the exit there that leads back, one step
// in from the border.  The level left is stored.
TEST(MovePlayerTest, AnEdgeExitAnsweredYesChangesTheLevel) {
  const struct {
    const char* name;
    Integer arrival;  // the exit's Param3: x * 100 + y, 0 for the way back
    Integer endX, endY;
  } cases[] = {
      {"onto the named cell", 1007, 10, 7},
      {"onto the way back", 0, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoveWorld t;
    // Level 2/4 is stored first: a chest marks it, and its west exit leads
    // back to 2/3 with entry 5.
    t.w.CurDepth = 4;
    t.w.Cell(30, 20).Feature = 11;
    MapCell& back = t.w.Cell(0, 7);
    back.Feature = -4;
    back.Param1 = 203;
    back.Param2 = 5;
    t.w.Cell(t.p.X, t.p.Y).Occupant = 0;
    ASSERT_TRUE(SaveLevel(t.g, LevelName(2, 4)));
    t.w.Cell(30, 20).Feature = 0;
    back = MapCell{t.w.Cell(1, 7)};
    t.w.Cell(t.p.X, t.p.Y).Occupant = kOccupantPlayer;
    t.w.CurDepth = 3;
    MapCell& exit = t.w.Cell(21, 15);
    exit.Feature = -4;
    exit.Param1 = 204;
    exit.Param2 = 5;
    exit.Param3 = c.arrival;
    RebuildMoveGrids(t.w);
    t.Fresh();
    t.g.rng.Script({0.9f});
    t.fe.PushKey(test::kKeyY);
    MovePlayer(t.g, 21, 15, 1);
    EXPECT_TRUE(t.Says("Покинуть это место?"));
    EXPECT_EQ(t.w.CurBranch, 2);
    EXPECT_EQ(t.w.CurDepth, 4);
    EXPECT_EQ(t.w.Cell(30, 20).Feature, 11);
    EXPECT_EQ(t.p.X, c.endX);
    EXPECT_EQ(t.p.Y, c.endY);
    EXPECT_EQ(t.w.Cell(c.endX, c.endY).Occupant, kOccupantPlayer);
    EXPECT_TRUE(t.g.folder.Exists(LevelFilePath(LevelName(2, 3))));
    EXPECT_EQ(t.g.core.InputState, kInputIdle);
    EXPECT_TRUE(t.Costs().empty());
  }
}

// Depth 99 of another branch is an ordinary level.
TEST_F(MoveTest, OnlyBranchOneDepth99IsTheWorldMap) {
  w.CurBranch = 9;
  w.CurDepth = 99;
  Fresh();
  g.rng.Script({0.9f});
  MovePlayer(g, 21, 15, 1);
  EXPECT_EQ(Costs(), CostList({100}));
}

TEST_F(MoveTest, ConfusedWallBumpHurtsOneToThree) {
  for (const auto& [draw, loss] : {std::pair{0.0f, 1}, {0.5f, 2}, {0.99f, 3}}) {
    SCOPED_TRACE(loss);
    p.HPMax(20);
    p.HP(static_cast<Integer>(20 - p.HP()));
    p.GetEffect(EffectId::EffConfused, 5);
    w.Cell(21, 15).Terrain = kTerrainStoneWall;
    g.core.DeathCause = 0;
    g.rng.Script({0.9f, draw});
    MovePlayer(g, 21, 15, 1);
    EXPECT_EQ(p.HP(), 20 - loss);
    EXPECT_EQ(g.core.DeathCause, 16);
  }
}

// The stagger: a cell of the 3 x 3 block around the target, column drawn
// first; one that lies two cells from the player is pulled in to the
// neighbour toward it, so the player never passes a wall.
TEST_F(MoveTest, StaggerCellsStayBesideThePlayer) {
  const struct {
    Single col, row;
    Integer x, y;
  } cases[] = {
      {0.0f, 0.0f, 20, 14},  // (20, 14) aimed at (21, 15), block cell (20, 14)
      {0.5f, 0.5f, 21, 15},  // the target itself
      {0.99f, 0.5f, 21, 15},  // (22, 15) two off: pulled to (21, 15)
      {0.99f, 0.99f, 21, 16},  // (22, 16): to (21, 16)
      {0.99f, 0.0f, 21, 14},  // (22, 14): to (21, 14)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    p.Place(20, 15);
    p.GetEffect(EffectId::EffConfused, 5);
    g.rng.Script({0.1f, c.col, c.row, 0.9f});
    MovePlayer(g, 21, 15, 1);
    EXPECT_EQ(p.X, c.x);
    EXPECT_EQ(p.Y, c.y);
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
  // A wall between the player and the far cell stops the lurch.
  p.Place(20, 15);
  w.Cell(21, 15).Terrain = kTerrainStoneWall;
  Fresh();
  g.rng.Script({0.1f, 0.99f, 0.5f, 0.9f});
  MovePlayer(g, 21, 15, 1);
  EXPECT_EQ(p.X, 20);
  EXPECT_TRUE(Says("Ты не можешь туда идти!") || Says("Ты стукнулся об стену."));
}

// The lurch is never free: a free step that staggers spends the move cost.
TEST_F(MoveTest, AStaggerSpendsTimeEvenOnAFreeStep) {
  p.GetEffect(EffectId::EffConfused, 5);
  Fresh();
  g.rng.Script({0.1f, 0.5f, 0.99f, 0.9f});
  MovePlayer(g, 20, 14, 0);
  EXPECT_EQ(p.Y, 15);  // (20, 15): the own cell
  EXPECT_EQ(Costs(), CostList({100}));
  EXPECT_EQ(p.MoveType, 0);
}

// What each outcome leaves in MoveType, and the cell code of a shared step.
TEST_F(MoveTest, MoveTypeAndSharedCells) {
  p.MoveType = 7;
  p.GetEffect(EffectId::EffEntangled, 3);
  g.rng.Script({0.9f});
  MovePlayer(g, 21, 15, 1);
  EXPECT_EQ(p.MoveType, 0);  // the struggle with roots
  p.GetEffect(EffectId::EffEntangled, static_cast<Integer>(-p.GetEffect(EffectId::EffEntangled)));

  p.MoveType = 7;
  w.Cell(21, 15).Terrain = kTerrainStoneWall;
  g.rng.Script({0.9f});
  MovePlayer(g, 21, 15, 1);
  EXPECT_EQ(p.MoveType, 7);  // a bump changes nothing

  p.GetEffect(EffectId::EffProne, 1);
  MovePlayer(g, 19, 15, 1);
  EXPECT_EQ(p.MoveType, 7);
  EXPECT_EQ(p.GetEffect(EffectId::EffProne), 0);

  Put(3, 19, 15, kBystander);
  g.rng.Script({0.9f});
  MovePlayer(g, 19, 15, 1);
  EXPECT_EQ(p.MoveType, 1);
  EXPECT_EQ(w.Cell(19, 15).Occupant, -13);
  EXPECT_EQ(w.Cell(20, 15).Occupant, 0);
  // And on: the monster stays where it was.
  g.rng.Script({0.9f});
  MovePlayer(g, 18, 15, 1);
  EXPECT_EQ(w.Cell(19, 15).Occupant, 3);
  EXPECT_EQ(w.Cell(18, 15).Occupant, kOccupantPlayer);
}

TEST_F(MoveTest, StaggerOffTheGridDoesNothingMore) {
  p.Place(0, 15);
  p.GetEffect(EffectId::EffConfused, 5);
  Fresh();
  g.rng.Script({0.1f, 0.0f, 0.5f});
  MovePlayer(g, 0, 15, 1);
  EXPECT_EQ(p.X, 0);
  EXPECT_TRUE(Costs().empty());
  EXPECT_TRUE(g.rng.ScriptEmpty());
}

// What the new cell reports and does.
TEST_F(MoveTest, PileReports) {
  const struct {
    int items;
    const char* says;
  } cases[] = {
      {1, "Здесь лежит |l"},
      {2, "Здесь лежат |lнесколько вещей|q."},
      {5, "Здесь лежат |lнесколько вещей|q."},
      {6, "Здесь лежит |lмного вещей|q."},
  };
  Integer x = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    p.Place(x, 10);
    for (int i = 0; i < c.items; ++i) PutItemAt(g, static_cast<Byte>(x + 1), 10, test::PlainItem(5 + i), 0);
    Fresh();
    g.rng.Script({0.9f});
    MovePlayer(g, static_cast<Integer>(x + 1), 10, 1);
    EXPECT_TRUE(Says(c.says)) << Text();
    // A step onto the own cell repeats the report.
    Fresh();
    g.rng.Script({0.9f});
    MovePlayer(g, static_cast<Integer>(x + 1), 10, 1);
    EXPECT_TRUE(Says(c.says)) << Text();
    x = static_cast<Integer>(x + 3);
  }
}

// A trap whose kind no trap has says so when it springs, and draws nothing.
constexpr Integer kNoTrapKind = 99;
constexpr const char* kSprungNoTrap = "Какой-то непонятный тип ловушки.";
// A corpse zone tells of its corpse every time it is entered.
constexpr Byte kCorpseZone = 4;
constexpr const char* kCorpseSeen = "Труп практически полностью обглодан стервятниками";

// A trap in view springs without a draw of its own.
void InView(MapCell& c) { c.Flags = static_cast<Integer>(c.Flags & ~kCellOutOfView); }

TEST_F(MoveTest, TrapsOnTheNewCell) {
  const struct {
    const char* name;
    Integer feature;
    std::vector<Single> draws;  // after the stagger's
    bool sprung;
    const char* says;
  } cases[] = {
      {"a visible trap stepped round", 17, {0.4f}, false, "Ты аккуратно обошёл ловушку."},
      {"a visible trap sprung", 17, {0.6f}, true, ""},
      {"the last visible kind", 30, {0.5f}, true, ""},
      {"a hidden trap always springs", -3, {}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.Place(20, 15);
    w.Cell(21, 15).Feature = c.feature;
    w.Cell(21, 15).Param1 = kNoTrapKind;
    InView(w.Cell(21, 15));
    Fresh();
    g.rng.Script({0.9f});
    for (Single d : c.draws) g.rng.Script({d});
    MovePlayer(g, 21, 15, 1);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(Says(kSprungNoTrap), c.sprung) << Text();
    if (*c.says != '\0') {
      EXPECT_TRUE(Says(c.says));
    }
    w.Cell(21, 15).Feature = 0;
  }
}

// A free step, as the teleport and the replay make it, still springs the
// trap and still searches.
TEST_F(MoveTest, AFreeStepStillSpringsAndSearches) {
  w.Cell(21, 15).Feature = -3;
  w.Cell(21, 15).Param1 = kNoTrapKind;
  InView(w.Cell(21, 15));
  w.Cell(22, 15).Feature = -2;
  SetAtr(kAtrPE, 40);
  Fresh();
  (void)g.folder.Delete("Messages.log");
  // The stagger's draw, then one search draw per hidden thing in list
  // order: the sprung trap underfoot (still hidden), then the cache.
  g.rng.Script({0.9f, 0.99f, 0.001f});
  MovePlayer(g, 21, 15, 0);
  EXPECT_TRUE(g.rng.ScriptEmpty());
  // The find's report follows in the field; the log holds both.
  const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
  EXPECT_NE(log.find(kSprungNoTrap), std::string::npos) << log;
  EXPECT_EQ(w.Cell(22, 15).Feature, 10);
  EXPECT_TRUE(Costs().empty());
}

TEST_F(MoveTest, ZoneEntryOnAChangedZoneNumber) {
  // Every zone, the outside included, tells when it is entered.
  Zone z;
  z.ZoneType = kCorpseZone;
  w.Zones[0].ZoneType = kCorpseZone;
  w.Zones.push_back(z);
  w.Zones.push_back(z);
  w.Cell(21, 15).ZoneNo = 1;
  w.Cell(22, 15).ZoneNo = 1;
  w.Cell(23, 15).ZoneNo = 2;
  w.Cell(24, 15).ZoneNo = 200;  // past the list: no zone
  const struct {
    Integer x;
    bool entered;
  } steps[] = {{21, true}, {22, false}, {23, true}, {24, true}, {25, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.x);
    Fresh();
    g.rng.Script({0.9f});
    MovePlayer(g, s.x, 15, 1);
    EXPECT_EQ(Says(kCorpseSeen), s.entered) << Text();
  }
}

TEST_F(MoveTest, EntranceAndSignTexts) {
  g.strings.Set(901, "Табличка: осторожно, волки.");
  const struct {
    Integer feature, text;
    bool shown;
  } cases[] = {{-6, 901, true}, {-5, 901, true}, {-6, 0, false}, {-7, 901, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    p.Place(20, 15);
    w.Cell(21, 15).Feature = c.feature;
    w.Cell(21, 15).Param4 = c.text;
    Fresh();
    g.rng.Script({0.9f});
    MovePlayer(g, 21, 15, 1);
    EXPECT_EQ(Says("Табличка: осторожно, волки."), c.shown);
  }
}

// The plant rules: identification by herb lore, and the state once known.
TEST_F(MoveTest, PlantRules) {
  g.items.ItemKindTable[132].Name1 = "Кровохлёбка   ";
  const struct {
    const char* name;
    Single skill;
    Integer herb, difficulty, state, health;
    std::vector<Single> draws;  // after the stagger's
    Integer stateAfter;
    std::vector<std::string> says;
  } cases[] = {
      {"skill above the state: identified", 3.0f, 132, 2, 0, 200, {0.5f}, 30,
       {"Здесь растёт какое-то растение.", "Ты определил, что это на самом деле |lКровохлёбка|q."}},
      {"identification failed: the state becomes the skill", 3.0f, 132, 5, 0, 200, {0.99f}, 3,
       {"Здесь растёт какое-то растение.", "|tТы не смог определить, что это такое."}},
      {"tried before at this skill: unknown", 3.0f, 132, 5, 3, 200, {}, 3, {"Здесь растёт какое-то растение."}},
      {"known, withered", 0.0f, 132, 0, 30, 39, {}, 30, {"Здесь растёт |lКровохлёбка|q.", "Растение полностью завяло."}},
      {"known, wilting", 0.0f, 132, 0, 30, 40, {}, 30, {"Растение завядает."}},
      {"known, wilting at 100", 0.0f, 132, 0, 30, 100, {}, 30, {"Растение завядает."}},
      {"known, normal", 0.0f, 132, 0, 30, 250, {}, 30, {"Растение в нормальном состоянии."}},
      {"known, fine", 0.0f, 132, 0, 30, 251, {}, 30, {"Растение в прекрасном состоянии."}},
      {"a plant of no herb kind", 9.0f, 999, 0, 0, 200, {}, 0, {"Здесь растёт какое-то растение."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.Place(20, 15);
    g.records.SkillTable[21].Level = c.skill;
    MapCell& cell = w.Cell(21, 15);
    cell.Feature = 32;
    cell.Param1 = c.herb;
    cell.Param2 = c.difficulty;
    cell.Param3 = c.state;
    cell.Param4 = c.health;
    Fresh();
    g.rng.Script({0.9f});
    for (Single d : c.draws) g.rng.Script({d});
    MovePlayer(g, 21, 15, 1);
    EXPECT_TRUE(g.rng.ScriptEmpty());
    EXPECT_EQ(cell.Param3, c.stateAfter);
    for (const std::string& s : c.says) EXPECT_TRUE(Says(s)) << s << "\n" << Text();
  }
}

// The teleport lands with the step's cell rules and no time.
TEST_F(MoveTest, TeleportLandingActsLikeAStep) {
  Zone z;
  z.ZoneType = kCorpseZone;
  w.Zones.push_back(z);
  w.Cell(30, 20).ZoneNo = 1;
  w.Cell(30, 20).Feature = -3;
  w.Cell(30, 20).Param1 = kNoTrapKind;
  InView(w.Cell(30, 20));
  Fresh();
  p.Effect(EffectId::EffTeleport, 0, 0, 3020);
  EXPECT_EQ(p.X, 30);
  EXPECT_EQ(p.Y, 20);
  // The zone first, then the trap.
  const std::string said = Text();
  ASSERT_NE(said.find(kCorpseSeen), std::string::npos) << said;
  ASSERT_NE(said.find(kSprungNoTrap), std::string::npos) << said;
  EXPECT_LT(said.find(kCorpseSeen), said.find(kSprungNoTrap));
  EXPECT_TRUE(Costs().empty());
}

}  // namespace
}  // namespace mv
