#pragma once
// The four number types the game's records and rules are written in, and the
// rounding rules that go with them.
#include <cmath>
#include <cstdint>
#include <limits>

namespace mv {

using Byte = std::uint8_t;
using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;

// A double to Long, truncated toward zero and held to the Long range; NaN
// gives 0.  Numbers from damaged data can be anything, and a plain cast of one
// outside the range is undefined.
inline Long SaturateLong(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<Long>::max())) return std::numeric_limits<Long>::max();
  if (v <= static_cast<double>(std::numeric_limits<Long>::min())) return std::numeric_limits<Long>::min();
  return static_cast<Long>(v);
}

// Round to nearest, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline Long RoundEven(double v) { return SaturateLong(std::nearbyint(v)); }
// Int(): rounds down.
inline Long IntFloor(double v) { return SaturateLong(std::floor(v)); }
// Integer arithmetic that the rules say wraps at 16 bits.
inline Integer Wrap16(Long v) { return static_cast<Integer>(static_cast<std::uint16_t>(v)); }

}  // namespace mv
