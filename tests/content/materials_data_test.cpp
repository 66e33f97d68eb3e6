// The 57 materials of the game's own Texts.dat, read from the archive the
// build packed: every slot filled, the hardening ladders sound, the words fit
// the name builder.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "content/archive.h"
#include "content/records.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

struct MaterialsDataTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;

  void SetUp() override {
    ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE)) << MORVOLT_DATA_ARCHIVE;
    ASSERT_TRUE(ReadMaterials(g));
    ASSERT_TRUE(fe.Boxes().empty()) << fe.Boxes().front().text;
  }
  const Material& M(int n) const { return g.records.MaterialTable[static_cast<std::size_t>(n)]; }
};

TEST_F(MaterialsDataTest, EverySlotIsFilledAndNamesAreDistinct) {
  std::set<std::string> names;
  for (int n = 1; n <= kMaterialCount; ++n) {
    SCOPED_TRACE(n);
    const Material& m = M(n);
    EXPECT_FALSE(m.Name.empty());
    EXPECT_FALSE(m.Word.empty());
    // Kind 0 is the "glitched" word, no material of the world.
    EXPECT_GE(m.Kind, 1);
    EXPECT_LE(m.Kind, 7);
    // A level 0 material on a level 0 kind would never be rolled sensibly.
    EXPECT_GE(m.Level, 1);
    EXPECT_GT(m.Weight, 0);
    EXPECT_GT(m.WeightFactor, 0.0f);
    EXPECT_GT(m.PriceFactor, 0.0f);
    names.insert(m.Name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kMaterialCount));
}

// The name builder cuts two letters off the word and adds the ending, so a
// word that is not a hard adjective gives a broken name ("синая").
TEST_F(MaterialsDataTest, WordsBendIntoItemNames) {
  for (int n = 1; n <= kMaterialCount; ++n) {
    const Material& m = M(n);
    SCOPED_TRACE(std::to_string(n) + " " + m.Word);
    if (m.Flags & kMatPostname) {
      // A phrase after the noun, left as it is: "меч из мифрила".
      EXPECT_NE(m.Word.find(' '), std::string::npos);
      continue;
    }
    const std::size_t len = text::Length(m.Word);
    ASSERT_GT(len, 2u);
    const std::string tail = m.Word.substr(m.Word.size() - std::string("ый").size());
    EXPECT_TRUE(tail == "ый" || tail == "ой") << tail;
  }
}

// Hardening climbs Better, a cursed one falls down Worse: each step stays in
// the kind, rises (falls) in level, and the two links mirror each other, so
// no chain can loop.
TEST_F(MaterialsDataTest, HardeningLaddersAreCoherent) {
  for (int n = 1; n <= kMaterialCount; ++n) {
    const Material& m = M(n);
    SCOPED_TRACE(std::to_string(n) + " " + m.Name);
    EXPECT_LE(m.Better, kMaterialCount);
    EXPECT_LE(m.Worse, kMaterialCount);
    if (m.Better != 0) {
      const Material& b = M(m.Better);
      EXPECT_EQ(b.Kind, m.Kind);
      EXPECT_GT(b.Level, m.Level);
      EXPECT_EQ(b.Worse, n);
    }
    if (m.Worse != 0) {
      const Material& w = M(m.Worse);
      EXPECT_EQ(w.Kind, m.Kind);
      EXPECT_LT(w.Level, m.Level);
      EXPECT_EQ(w.Better, n);
    }
  }
  // One ladder per kind: every material is reached from the kind's bottom.
  std::set<int> reached;
  for (int n = 1; n <= kMaterialCount; ++n) {
    if (M(n).Worse != 0) continue;
    int steps = 0;
    for (int c = n; c != 0 && steps <= kMaterialCount; c = M(c).Better, ++steps) reached.insert(c);
    EXPECT_LE(steps, kMaterialCount) << "ladder from " << n << " loops";
  }
  EXPECT_EQ(reached.size(), static_cast<std::size_t>(kMaterialCount));
}

// The starting kits name these materials; each must be of the kind its
// item is made of.
TEST_F(MaterialsDataTest, KitMaterialsSuitTheirItems) {
  const struct {
    int material;
    int kind;
  } cases[] = {{9, 3}, {11, 3}, {16, 3}, {5, 5}, {12, 5}, {36, 4}, {20, 1}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.material);
    EXPECT_EQ(M(c.material).Kind, c.kind) << M(c.material).Name;
  }
  // The level default code 115 rolls levels 1..15: every kind must have its
  // materials there, or an item of that kind could only be its default.
  for (int kind = 1; kind <= 7; ++kind) {
    int inWindow = 0;
    for (int n = 1; n <= kMaterialCount; ++n)
      if (M(n).Kind == kind && M(n).Level >= 1 && M(n).Level <= 15) ++inWindow;
    EXPECT_GE(inWindow, 3) << "kind " << kind;
  }
}

}  // namespace
}  // namespace mv
