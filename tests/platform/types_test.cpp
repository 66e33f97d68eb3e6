// The rounding rules of the game's number types, on every double a damaged
// file can bring: the results are held to the Long range, NaN gives 0.
#include "platform/types.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace mv {
namespace {

TEST(Rounding, HalvesToEvenDownwardsAndHeldToTheLongRange) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr Long kMax = std::numeric_limits<Long>::max();
  constexpr Long kMin = std::numeric_limits<Long>::min();
  const struct {
    double v;
    Long roundEven, intFloor, saturate;
  } cases[] = {
      {2.5, 2, 2, 2},
      {3.5, 4, 3, 3},
      {-2.5, -2, -3, -2},
      {-0.4, 0, -1, 0},
      {2147483646.6, kMax, 2147483646, 2147483646},
      {2147483647.4, kMax, kMax, kMax},
      {-2147483648.4, kMin, kMin, kMin},
      {-2147483649.0, kMin, kMin, kMin},
      {1e30, kMax, kMax, kMax},
      {-1e30, kMin, kMin, kMin},
      {kInf, kMax, kMax, kMax},
      {-kInf, kMin, kMin, kMin},
      {kNaN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.v));
    EXPECT_EQ(RoundEven(c.v), c.roundEven);
    EXPECT_EQ(IntFloor(c.v), c.intFloor);
    EXPECT_EQ(SaturateLong(c.v), c.saturate);
  }
}

}  // namespace
}  // namespace mv
