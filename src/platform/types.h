#pragma once
// The four number types the game's records and rules are written in, and the
// rounding rules that go with them.
#include <cmath>
#include <cstdint>

namespace mv {

using Byte = std::uint8_t;
using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;

// Round to nearest, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline Long RoundEven(double v) { return static_cast<Long>(std::nearbyint(v)); }
// Int(): rounds down.
inline Long IntFloor(double v) { return static_cast<Long>(std::floor(v)); }
// Integer arithmetic that the rules say wraps at 16 bits.
inline Integer Wrap16(Long v) { return static_cast<Integer>(static_cast<std::uint16_t>(v)); }

}  // namespace mv
