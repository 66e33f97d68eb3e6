// The appearance entries of the built-in string table: unidentified potions,
// scrolls, amulets, rings and wands take their names and tiles from here, so a
// missing id or a tile outside its pool shows up as a nameless or wrong-looking
// item in play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/strings.h"
#include "platform/text.h"

namespace mv {
namespace {

struct Pool {
  const char* name;
  int base;  // appearance n uses base + 3n, base + 1 + 3n, base + 2 + 3n
  int tile_lo;
  int tile_hi;
};

const Pool kPools[] = {
    {"potions", 998, 468, 502},
    {"amulets", 1398, 408, 464},
    {"rings", 1698, 346, 466},
    {"wands", 1998, 264, 308},
};

bool ParseNumber(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::atoi(s.c_str());
  return true;
}

TEST(AppearanceStrings, EveryPoolHasNamesAndTilesInItsRange) {
  const StringTable t = StringTable::Builtin();
  for (const Pool& p : kPools) {
    SCOPED_TRACE(p.name);
    for (int n = 1; n <= 50; ++n) {
      SCOPED_TRACE(n);
      const int id = p.base + 3 * n;
      EXPECT_FALSE(t.Get(id).empty()) << id;
      EXPECT_FALSE(t.Get(id + 1).empty()) << id + 1;
      int tile = -1;
      ASSERT_TRUE(ParseNumber(t.Get(id + 2), tile)) << id + 2 << ": \"" << t.Get(id + 2) << "\"";
      EXPECT_GE(tile, p.tile_lo);
      EXPECT_LE(tile, p.tile_hi);
    }
  }
  for (int id = 1301; id <= 1350; ++id) EXPECT_FALSE(t.Get(id).empty()) << id;
}

TEST(AppearanceStrings, NamesKeepTheirWrittenForm) {
  const StringTable t = StringTable::Builtin();
  // Firsts, lasts and the spellings that must not be "corrected".
  const struct {
    int id;
    const char* text;
  } kCases[] = {
      {1001, "синее"},
      {1002, "синих"},
      {1004, "светло-зелёное"},
      {1005, "светло-зелёных"},
      {1019, "пузырящееся"},
      {1020, "пузырящихся"},
      {1148, "крапчато-синее"},
      {1149, "крапчато-синих"},
      {1106, "болотно-зелёное"},
      {1107, "болотно-зелёных"},
      {1301, "Хы-Ры-МЫМЫ!"},
      {1307, "в Г? §*ч .хG"},
      {1323, "Чрыщ Джы  чАК"},
      {1347, "‡†‡†‡†‡ - кладбище"},
      {1350, "X-Files"},
      {1401, "гексагональный"},
      {1425, "золотой"},
      {1426, "золотых"},
      {1491, "этерниевый"},
      {1548, "демонический"},
      {1549, "демонических"},
      {1701, "узорчатое"},
      {1702, "узорчатых"},
      {1785, "этерниевое"},
      {1786, "этерниевых"},
      {1848, "алюминиевое"},
      {1849, "алюминиевых"},
      {2001, "стеклянный"},
      {2028, "этерниевый"},
      {2073, "алюминиевый"},
      {2148, "хитиновый"},
      // The chitin wand has no separate plural form.
      {2149, "хитиновый"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(t.Get(c.id), c.text);
  }
}

TEST(AppearanceStrings, GarbledScrollTitlesHaveTheirLengths) {
  const StringTable t = StringTable::Builtin();
  // Lengths count characters, not bytes: the titles are Cyrillic.
  EXPECT_EQ(text::Length(t.Get(1344)), 23u) << t.Get(1344);
  EXPECT_EQ(text::Length(t.Get(1346)), 13u) << t.Get(1346);
}

}  // namespace
}  // namespace mv
