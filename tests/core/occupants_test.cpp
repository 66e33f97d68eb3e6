/*
 * Checks the single number that records who stands on a map cell. Zero is an empty cell, a
 * positive number a monster, -1 the player, and two occupants are packed into one code. Adding and
 * removing are tested as opposites, the reading functions must recover each part of a code, and a
 * change that cannot be made must leave the code alone and write to the message log.
 */
#include "core/occupants.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "platform/text.h"
#include "support/game_fixture.h"

namespace mv {
namespace {

struct OccupantsTest : test::GameOnAMap {
  // A log that cannot be read counts as empty text, so a test expecting no message passes when
  // none was written.
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
};

// Two monsters pack as the first id plus 160 times the newcomer's: 5 + 7 * 160 = 1125. The player
// with monster n is -(n + 10) whoever came first, so monster 5 gives -15.
TEST_F(OccupantsTest, CodesAreBuiltAndTakenApart) {
  struct Case {
    const char* what;
    Integer code, id, added, removed;
  };
  // removed: RemoveOccupant(added, id), which must give the code back.
  const Case cases[] = {
      {"a monster on an empty cell", 0, 5, 5, 0},
      {"the player beside monster 5", 5, -1, -15, 5},
      {"monster 5 beside the player", -1, 5, -15, -1},
      {"monster 7 comes to monster 5", 5, 7, 1125, 5},
      {"a monster joins itself (a step in place)", 5, 5, 805, 5},
      {"the player on an empty cell", 0, -1, -1, 0},
      {"slot 120 comes to slot 120's partner 119", 119, 120, 19319, 119},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AddOccupant(g, c.code, c.id), c.added);
    EXPECT_EQ(RemoveOccupant(g, c.added, c.id), c.removed);
  }
  EXPECT_EQ(RemoveOccupant(g, 1125, 7), 5);
  EXPECT_EQ(RemoveOccupant(g, -15, 5), -1);
  EXPECT_EQ(Log(), "");
}

TEST_F(OccupantsTest, OccupantPartNamesEachCreatureOfACode) {
  struct Case {
    Integer code, which, part;
  };
  // 159 is still a single monster, while 161 = 1 + 1 * 160 is a pair.
  const Case cases[] = {
      {1125, 0, 5}, {1125, 1, 7}, {5, 0, 5}, {5, 1, 5}, {159, 3, 159}, {0, 0, 0}, {0, 1, 0},
      {-1, 0, -1},  {-1, 1, -1},  {-15, 0, 5}, {-15, 1, -1}, {-15, -1, 0}, {161, 0, 1}, {161, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " / " + std::to_string(c.which));
    EXPECT_EQ(OccupantPart(c.code, c.which), c.part);
  }
}

TEST_F(OccupantsTest, OtherOccupantOfACell) {
  struct Case {
    Integer code, id, other;
  };
  // 0 means the asker stands there alone, -2 that it is not on the cell.
  const Case cases[] = {
      {5, 5, 0},   {5, 6, -2},  {-15, 5, -1}, {-15, -1, 5}, {-15, 6, -2}, {1125, 5, 7},
      {1125, 7, 5}, {1125, 3, -2}, {-1, -1, 0},  {0, 5, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " asked for " + std::to_string(c.id));
    g.world.Cell(3, 4).Occupant = c.code;
    EXPECT_EQ(OtherOccupant(g, 3, 4, c.id), c.other);
  }
  EXPECT_EQ(OtherOccupant(g, 99, 4, 5), -2);  // off the map
}

TEST_F(OccupantsTest, AnImpossibleChangeIsReportedAndLeavesTheCode) {
  EXPECT_EQ(AddOccupant(g, 1125, 3), 1125);
  EXPECT_NE(Log().find("ПОПЫТКА ПОСТАВИТЬ МОНСТРА НА КЛЕТКУ С ДВУМЯ МОНСТРАМИ!"), std::string::npos);
  // The player and a monster also fill a cell.
  EXPECT_EQ(AddOccupant(g, -15, 3), -15);
  EXPECT_EQ(RemoveOccupant(g, 1125, 3), 1125);
  EXPECT_NE(Log().find("ПОПЫТКА УБРАТЬ МОНСТРА ИЗ КЛЕТКИ, НА КОТОРОЙ ЕГО И ТАК НЕТ!"), std::string::npos);
}

}  // namespace
}  // namespace mv
