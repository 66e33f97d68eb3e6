/*
 * Pins the random generator's exact output, its reseeding, the range and spread of Rnd, and the
 * queue of scripted values that Rnd serves before generated ones. Draw collects successive Rnd
 * results so that whole sequences can be compared.
 */
#include "platform/rng.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace mv {
namespace {

std::vector<Single> Draw(Rng& rng, int n) {
  std::vector<Single> out;
  for (int i = 0; i < n; ++i) out.push_back(rng.Rnd());
  return out;
}

// The generator's output is part of what a recording replays: pin it.
TEST(Rng, FixedSeedsGiveTheCatalogueSequence) {
  const struct {
    Long seed;
    std::array<std::uint32_t, 5> words;
  } cases[] = {
      {1, {0x9190299eu, 0xc1017b27u, 0xe3af522fu, 0x7d71fb05u, 0x787816c2u}},
      {-1, {0x31d28326u, 0x728481f8u, 0x8c70d5d1u, 0x7066baf4u, 0x3a707f2cu}},
      {20240101, {0x8c5195d6u, 0x9455be20u, 0xb222ebadu, 0x681310cdu, 0x81741e60u}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    Rng rng(c.seed);
    for (std::uint32_t w : c.words) EXPECT_EQ(rng.NextU32(), w);
  }
  Rng rng(12345);
  // Compared exactly, not within a tolerance, since a replay needs the same bits.
  EXPECT_EQ(rng.Rnd(), 0.12076163291931152f);
  EXPECT_EQ(rng.Rnd(), 0.10254895687103271f);
  EXPECT_EQ(rng.Rnd(), 0.9855471849441528f);
}

TEST(Rng, SameSeedSameSequenceAndReseedStartsOver) {
  Rng a(77), b(77), c(78);
  const auto first = Draw(a, 1000);
  EXPECT_EQ(first, Draw(b, 1000));
  EXPECT_NE(first, Draw(c, 1000));
  // Draws counts values handed out since the last seeding; Seed sets it back to 0.
  EXPECT_EQ(a.Draws(), 1000u);
  a.Seed(77);
  EXPECT_EQ(a.Draws(), 0u);
  EXPECT_EQ(Draw(a, 1000), first);
}

TEST(Rng, RndStaysInUnitIntervalOnA24BitGrid) {
  for (Long seed : {0, 1, -1, std::numeric_limits<Long>::min()}) {
    SCOPED_TRACE(seed);
    Rng rng(seed);
    std::array<int, 10> buckets{};
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
      const Single v = rng.Rnd();
      ASSERT_GE(v, 0.0f);
      ASSERT_LT(v, 1.0f);
      // 16777216 is 2^24. Multiplying a float by a power of two is exact here, so a fraction left
      // in `scaled` means that v is off the grid.
      const float scaled = v * 16777216.0f;
      ASSERT_EQ(scaled, std::floor(scaled));
      // Relies on the check that v is below 1: a value of 1 would index bucket 10, past the array.
      ++buckets[static_cast<std::size_t>(v * 10)];
    }
    for (int count : buckets) {
      // With n = 200000 each bucket expects 20000 values and must lie strictly between 19000 and
      // 21000.
      EXPECT_GT(count, n / 10 * 95 / 100);
      EXPECT_LT(count, n / 10 * 105 / 100);
    }
  }
}

TEST(Rng, ScriptedValuesComeFirstAndLeaveTheGeneratorAlone) {
  Rng plain(9);
  const auto expected = Draw(plain, 3);

  Rng rng(9);
  rng.Script({0.25f, 0.0f, 0.5f});
  EXPECT_FALSE(rng.ScriptEmpty());
  EXPECT_EQ(Draw(rng, 3), (std::vector<Single>{0.25f, 0.0f, 0.5f}));
  EXPECT_TRUE(rng.ScriptEmpty());
  EXPECT_EQ(Draw(rng, 3), expected);
  // Three scripted and three generated values: both kinds count as draws.
  EXPECT_EQ(rng.Draws(), 6u);
}

TEST(Rng, ScriptedValuesAreKeptBelowOne) {
  Rng rng(1);
  rng.Script({1.0f, 7.5f, -0.5f, std::numeric_limits<Single>::quiet_NaN(), std::numeric_limits<Single>::infinity()});
  const auto got = Draw(rng, 5);
  // The largest float below 1. Scripted values of 1 or more, infinity included, come out as this
  // one; negative values and NaN come out as 0.
  const Single below = std::nextafter(1.0f, 0.0f);
  EXPECT_EQ(got, (std::vector<Single>{below, below, 0.0f, 0.0f, below}));
}

}  // namespace
}  // namespace mv
