// The game's own item kinds, out of the archive the build packed: every kind
// makes items that have a name in each count form and a price, known or not.
#include <gtest/gtest.h>

#include <string>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/items.h"
#include "platform/text.h"
#include "support/own_content.h"
#include "support/test_game.h"

namespace mv {
namespace {

struct ItemsDataTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnItems(g));
    DrawAppearances(g);
    ASSERT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;
  }
};

TEST_F(ItemsDataTest, EveryKindMakesNamedPricedItemsInEveryCountForm) {
  g.rng.Seed(2026);
  for (int k = 1; k <= kItemKindCount; ++k) {
    const ItemKind& kind = g.items.Kind(k);
    for (const Long count : {1, 2, 5, 11, 21}) {
      for (const Byte known : {Byte{0}, Byte{31}}) {
        SCOPED_TRACE(testing::Message() << "kind " << k << " count " << count << " known " << int(known));
        const Byte affix = kind.Slot > 0 ? kRolledAffix : 0;
        const ItemRecord it = GenItem(g, static_cast<Integer>(k), kRollBlessing, count, 0, known, 0, affix, affix, 0);
        ASSERT_EQ(it.Kind, k);
        const std::string title = ItemTitle(g, it);
        ASSERT_FALSE(text::Trim(title).empty());
        EXPECT_EQ(title, text::Trim(title));
        EXPECT_EQ(title.find("  "), std::string::npos) << title;
        // The count leads the name from two on, and only then.
        EXPECT_EQ(title.rfind(std::to_string(count) + " ", 0) == 0, count > 1) << title;
        // A price never wraps below 0, whatever the stack.
        EXPECT_GE(ItemPrice(g, it), 0) << title;
      }
    }
  }
}

// An unknown thing that is no ring must not read as one: the player would
// put it on the ring pile of his guesses.
TEST_F(ItemsDataTest, OnlyJewelleryIsCalledARingWhileUnknown) {
  for (int k = 1; k <= kItemKindCount; ++k) {
    const ItemKind& kind = g.items.Kind(k);
    if (kind.ItemClass == kClassJewel) continue;
    SCOPED_TRACE(testing::Message() << "kind " << k);
    for (const std::string& name : {kind.UnidName1, kind.UnidName5, kind.UnidName2}) {
      const std::string n = " " + std::string(text::Trim(name)) + " ";
      for (const char* ring : {" кольцо ", " колец ", " кольца "}) EXPECT_EQ(n.find(ring), std::string::npos) << name;
    }
  }
  // The unknown chakram's word agrees with its masculine noun, and the
  // celery potion is spelt right.
  const struct {
    Integer kind;
    Integer material;
    Byte known;
    const char* title;
  } titles[] = {{254, 20, 0, "металлический диск"}, {254, 20, 31, "стальной чакрам"},
                {167, 33, 31, "сельдерейное зелье"}};
  for (const auto& t : titles) {
    ItemRecord it;
    it.Kind = t.kind;
    it.Count = 1;
    it.Blessing = 1;
    it.Material = t.material;
    it.Known = t.known;
    EXPECT_EQ(ItemTitle(g, it), t.title);
  }
}

}  // namespace
}  // namespace mv
