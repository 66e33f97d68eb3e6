/*
 * Tests the text and cursor handling of looking at a map cell. The fixture builds a 60 by 60 map,
 * two creature kinds and one hostile relation; a test then fills monster slots and cell fields by
 * hand and calls DescribeMonster for a single creature or LookAtCell for a whole cell. The result
 * is read back from the headless message box and the log file. The box keeps its text between
 * calls, so Brief empties it first, while LookAtCell does its own clearing.
 */
#include "core/look.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/game.h"
#include "platform/text.h"
#include "support/monster_kinds.h"
#include "support/monster_record.h"
#include "support/test_game.h"
#include "ui/view.h"

namespace mv {
namespace {

using headless::RichTextBox;

constexpr forms::Rgb kYellow{255, 255, 0};

constexpr Byte kFloor = 1;
constexpr Integer kDoor = 5;

// Indexes are a base plus a code: 160 plus the relation, 270 plus the floor, 200 plus the feature.
// Relation 1 thus reads entry 161, whose backslash marker becomes a gender ending: "враждебный"
// for the goblin, "враждебная" for the witch.
StringTable LookStrings() {
  StringTable t;
  t.Set(160, "безразличн\\й");
  t.Set(161, "враждебн\\й");
  t.Set(162, "злобн\\й");
  t.Set(163, "нейтральн\\й");
  t.Set(164, "дружелюбн\\й");
  t.Set(165, "союзник");
  t.Set(166, "перевоспитуем\\й");
  t.Set(270 + kFloor, "пол");
  t.Set(200 + kDoor, "дверь");
  return t;
}

struct LookTest : ::testing::Test {
  test::TestGame tg{LookStrings()};
  Game& g = tg.g();

  LookTest() {
    // The order of these two calls fixes the kind numbers the tests pass to Put: goblin 1, witch
    // 2. The number after the names is the gender, 0 masculine and 1 feminine.
    g.content.MonsterKinds.kinds.push_back(test::NamedKind({"гоблин", "гоблина", "гоблину", "гоблином"}, 0, 3));
    g.content.MonsterKinds.kinds.push_back(test::NamedKind({"ведьма", "ведьму", "ведьме", "ведьмой"}, 1, 3));
    g.content.RelationTable[2][1] = 1;  // goblins hate the player
    g.player.Name = "Вася";
    InitMap(g, 60, 60, kFloor);
  }

  RichTextBox& Field() { return static_cast<RichTextBox&>(*g.ui.MsgField); }
  std::string Log() { return g.folder.ReadAll("Messages.log").value_or(""); }

  // Slot `slot` as a level file brings it in; kind 0 leaves the slot free.
  Monster& Put(int slot, Integer tip, Byte fraction, Integer hp, Integer hpMax, Integer unique = 0,
               std::array<std::string, 4> names = {}) {
    if (tip == 0) return g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
    test::MonsterFields f;
    f.Tip = tip;
    f.Fraction = fraction;
    f.HPNow = hp;
    f.HPMaxValue = hpMax;
    f.UnikTip = unique;
    f.UniqueNames = names;
    return test::LoadMonster(g, slot, f);
  }
  std::string Brief(int slot) {
    Field().Clear();
    DescribeMonster(g, static_cast<Integer>(slot));
    return Field().Text();
  }
  // A cell the player has explored and sees now.
  MapCell& Seen(int x, int y) {
    MapCell& c = g.world.Cell(x, y);
    c.Explored = 1;
    c.Flags = 0;
    return c;
  }
};

// The percentage is rounded half to even, then matched to a band: 98 to 100, 80 to 97, 52 to 79,
// 25 to 51, 8 to 24, 0 to 7. The half cases rule out other roundings: 24.5 would reach the 25 band
// if halves went up, and 79.5 would drop to the 79 band if fractions were cut off. Below 0 or
// above 100 the immortal line is used.
TEST_F(LookTest, HealthBandsByRoundedPercentage) {
  const struct {
    Integer hp, hpMax;
    const char* line;
  } cases[] = {
      {100, 100, "Не ранен)."},       {98, 100, "Не ранен)."},
      {97, 100, "Слегка ранен)."},    {80, 100, "Слегка ранен)."},
      {79, 100, "Ранен)."},           {52, 100, "Ранен)."},
      {51, 100, "Сильно ранен)."},    {25, 100, "Сильно ранен)."},
      {24, 100, "Критично ранен)."},  {8, 100, "Критично ранен)."},
      {7, 100, "Почти мертв)."},      {0, 100, "Почти мертв)."},
      {49, 200, "Критично ранен)."},  // 24.5 goes to the even 24
      {159, 200, "Слегка ранен)."},   // 79.5 goes to the even 80
      {3, 40, "Критично ранен)."},    // 7.5 goes to the even 8
      {101, 100, "БЕСМЕРТНЫЙ?\?\?)"},   {-1, 100, "БЕСМЕРТНЫЙ?\?\?)"},
  };
  Put(7, 1, 2, 1, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.hpMax));
    Put(7, 1, 2, c.hp, c.hpMax);
    EXPECT_EQ(Brief(7), std::string(" Гоблин (враждебный, \r\n") + c.line);
  }
}

TEST_F(LookTest, ImmortalLineIsYellowAndHasNoEndings) {
  Put(7, 2, 2, 50, 10);
  EXPECT_EQ(Brief(7), " Ведьма (враждебная, \r\nБЕСМЕРТНЫЙ?\?\?)");
  ASSERT_FALSE(Field().Runs().empty());
  EXPECT_EQ(Field().Runs().back().text, "БЕСМЕРТНЫЙ?\?\?)");
  EXPECT_EQ(Field().Runs().back().attrs.color, kYellow);
}

TEST_F(LookTest, EndingsFollowTheKindAndTheUniqueNameIsShown) {
  Put(3, 2, 2, 60, 100);
  EXPECT_EQ(Brief(3), " Ведьма (враждебная, \r\nРанена).");
  g.content.Uniques.uniques.resize(2);
  g.content.Uniques.uniques[1].Flags = 1;  // "unique, kind"
  // The creature's own name goes before the kind's name, while the endings still come from kind 1,
  // the masculine goblin.
  Put(4, 1, 2, 100, 100, 1, {"Грызь", "Грызя", "Грызю", "Грызем"});
  EXPECT_EQ(Brief(4), " Грызь, гоблин (враждебный, \r\nНе ранен).");
  // The brief is for the screen only.
  EXPECT_EQ(Log(), "");
}

// With a maximum of zero or less, the sign of the hit points alone decides. That makes -4 of 0
// nearly dead, whereas -1 of 100 in the band test gives the immortal line.
TEST_F(LookTest, NoMaximumDividesNothing) {
  // A creature with hit points but no maximum has more than its maximum;
  // one with none left is all but dead.
  const struct {
    Integer hp, hpMax;
    const char* line;
  } cases[] = {
      {0, 0, "Почти мертв)."},
      {-4, 0, "Почти мертв)."},
      {0, -3, "Почти мертв)."},
      {5, 0, "БЕСМЕРТНЫЙ?\?\?)"},
      {5, -3, "БЕСМЕРТНЫЙ?\?\?)"},
  };
  Put(9, 1, 2, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.hpMax));
    Put(9, 1, 2, c.hp, c.hpMax);
    EXPECT_EQ(Brief(9), std::string(" Гоблин (враждебный, \r\n") + c.line);
  }
}

TEST_F(LookTest, RelationWordFallsBackToTheFirstWord) {
  g.content.RelationTable[3][1] = 5;
  g.content.RelationTable[4][1] = 6;
  g.content.RelationTable[5][1] = 7;    // no word for it
  g.content.RelationTable[6][1] = 200;  // nor for this
  g.content.RelationTable[0][1] = 4;    // fraction 0 is nobody's: never read
  const struct {
    Byte fraction;
    const char* word;
  } cases[] = {
      {2, "враждебный"}, {3, "союзник"},      {4, "перевоспитуемый"}, {5, "безразличный"},
      {6, "безразличный"}, {7, "безразличный"}, {0, "безразличный"},     {11, "безразличный"},
      {255, "безразличный"},
  };
  Put(5, 1, 2, 100, 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fraction));
    g.combat.MonsterSlots[5].Fraction = c.fraction;
    EXPECT_EQ(Brief(5), std::string(" Гоблин (") + c.word + ", \r\nНе ранен).");
  }
}

TEST_F(LookTest, SlotOutsideTheMonstersOrFreePrintsNothing) {
  Put(8, 0, 2, 10, 10);  // freed: no kind
  // The last two are the ends of a signed 16-bit number, so the range check must come before the
  // slot is used as an index.
  for (int slot : {8, 0, -1, 121, 160, 32767, -32768}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Brief(slot), "");
  }
}

TEST_F(LookTest, CellOffTheMapChangesNothing) {
  DrawView(g, 10, 10);
  LookAtCell(g, 20, 20);
  // Added after the look at 20,20, because a look at a cell on the map clears the field.
  Field().Append("прежнее");
  const long draws = g.ui.DrawCount;
  for (auto [x, y] : {std::pair{-1, 5}, {5, -1}, {61, 5}, {5, 61}, {-32768, 32767}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    LookAtCell(g, static_cast<Integer>(x), static_cast<Integer>(y));
    EXPECT_EQ(g.core.CursorX, 20);
    EXPECT_EQ(g.core.CursorY, 20);
    EXPECT_EQ(g.ui.DrawCount, draws);
    EXPECT_EQ(Field().Text(), "прежнее");
  }
}

TEST_F(LookTest, CursorMarkMovesAndLeavesTheOtherBits) {
  g.world.Cell(12, 12).Flags = kCellOutOfView | kCellPileOfMany;
  LookAtCell(g, 12, 12);
  EXPECT_EQ(g.world.Cell(12, 12).Flags, kCellOutOfView | kCellPileOfMany | kCellCursor);
  LookAtCell(g, 13, 12);
  EXPECT_EQ(g.world.Cell(12, 12).Flags, kCellOutOfView | kCellPileOfMany);
  EXPECT_EQ(g.world.Cell(13, 12).Flags & kCellCursor, kCellCursor);
  EXPECT_EQ(g.core.CursorX, 13);
  EXPECT_EQ(g.core.CursorY, 12);

  // A cursor left from a larger level lies off this one: only the new mark.
  g.core.CursorX = 200;
  g.core.CursorY = 200;
  LookAtCell(g, 14, 12);
  EXPECT_EQ(g.world.Cell(14, 12).Flags & kCellCursor, kCellCursor);
  // The old mark is found through CursorX and CursorY, not by searching the map, so a cursor at
  // 200,200 leaves nothing to clear.
  EXPECT_EQ(g.world.Cell(13, 12).Flags & kCellCursor, kCellCursor);  // untouched
}

// The view spans 17 cells each way, so from 10,10 its outer ring lies at 10 and 26, and 11 to 25
// keep it in place. Reaching the ring on one axis recentres both, with the cursor 8 cells from the
// left and top: looking at 26,15 gives 26 - 8 = 18 and 15 - 8 = 7. One redraw is expected in
// either case.
TEST_F(LookTest, ViewRecentresWhenTheCursorReachesItsOuterRing) {
  const struct {
    Integer x, y;
    Integer left, top;  // the view after the move
  } cases[] = {
      {11, 11, 10, 10}, {25, 25, 10, 10}, {18, 11, 10, 10},
      {26, 15, 18, 7},  // ViewLeft + 16
      {10, 15, 2, 7},   // ViewLeft itself
      {15, 26, 7, 18},  {15, 10, 7, 2},
      {27, 30, 19, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    DrawView(g, 10, 10);
    const long draws = g.ui.DrawCount;
    LookAtCell(g, c.x, c.y);
    EXPECT_EQ(g.ui.DrawCount, draws + 1);
    EXPECT_EQ(g.ui.ViewLeft, c.left);
    EXPECT_EQ(g.ui.ViewTop, c.top);
  }
}

// The cell holds the player's code, but being unexplored it yields neither name nor hint. The
// cursor still moves there.
TEST_F(LookTest, UnexploredCellClearsTheFieldAndSaysNothing) {
  Field().Append("прежнее");
  g.world.Cell(20, 20).Occupant = -1;
  LookAtCell(g, 20, 20);
  EXPECT_EQ(Field().Text(), "");
  EXPECT_EQ(g.core.CursorX, 20);
}

TEST_F(LookTest, RememberedCellShowsNoCreature) {
  Put(2, 1, 2, 100, 100);
  MapCell& c = g.world.Cell(20, 20);
  c.Explored = 1;
  c.Flags = kCellOutOfView;
  c.Feature = kDoor;
  c.Occupant = 2;
  LookAtCell(g, 20, 20);
  EXPECT_EQ(Field().Text(), " Пол. Дверь.");
}

// Occupant packs who stands here. A positive code is a slot, plus 160 times a second slot if two
// share the cell: 2 + 160 * 3 = 482 means slots 2 and 3. -1 is the player alone; below -10 the
// player shares with slot -code - 10, so -13 means slot 3. A non-zero occupant also brings the
// hint, and a negative feature prints nothing.
TEST_F(LookTest, WhatTheCellHoldsInView) {
  Put(2, 1, 2, 100, 100);
  Put(3, 2, 2, 60, 100);
  const std::string monster2 = " Гоблин (враждебный, \r\nНе ранен).";
  const std::string monster3 = " Ведьма (враждебная, \r\nРанена).";
  const std::string hint = " (? - посмотреть описание монстра)";
  const struct {
    const char* name;
    Integer feature, occupant;
    std::string shown;
  } cases[] = {
      {"empty", 0, 0, " Пол."},
      {"hidden feature", -3, 0, " Пол."},
      {"door and monster", kDoor, 2, " Пол. Дверь." + monster2 + hint},
      {"two monsters sharing", 0, 2 + 160 * 3, " Пол." + monster2 + monster3 + hint},
      {"the player", 0, -1, " Пол. Вася." + hint},
      {"the player sharing with a monster", 0, -(3 + 10), " Пол. Вася." + monster3 + hint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapCell& cell = Seen(30, 30);
    cell.Feature = c.feature;
    cell.Occupant = c.occupant;
    LookAtCell(g, 30, 30);
    EXPECT_EQ(Field().Text(), c.shown);
  }
}

TEST_F(LookTest, OnlyThePlayersNameIsLogged) {
  Seen(30, 30).Occupant = -1;
  LookAtCell(g, 30, 30);
  EXPECT_EQ(Log(), text::ToCp1251("Вася.\r\n"));
}

TEST_F(LookTest, StaleOccupantCodesDescribeNoOneButStillHint) {
  // Codes that name no live monster: the cell (and the player for a
  // negative code) alone, no crash.
  const std::string hint = " (? - посмотреть описание монстра)";
  // Decoded as in the test above, 160 is slot 0 with slot 1, 32767 is 127 with 204, and -14 is the
  // player with slot 4. -2 and -9 fall between the player alone and the sharing codes. -32768 has
  // no positive counterpart in 16 bits.
  const struct {
    Integer code;
    std::string shown;
  } cases[] = {
      {4, " Пол." + hint},       {121, " Пол." + hint},       {160, " Пол." + hint},
      {320, " Пол." + hint},     {32767, " Пол." + hint},     {-2, " Пол. Вася." + hint},
      {-9, " Пол. Вася." + hint}, {-14, " Пол. Вася." + hint}, {-32768, " Пол. Вася." + hint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Seen(30, 30).Occupant = c.code;
    LookAtCell(g, 30, 30);
    EXPECT_EQ(Field().Text(), c.shown);
  }
}

}  // namespace
}  // namespace mv
