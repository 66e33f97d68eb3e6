/*
 * Spreads a 32-bit seed over four state words, steps them, and turns the high bits of each output
 * into a fraction in [0, 1). Queued values go out first and leave the state where it was.
 */
#include "platform/rng.h"

#include <cmath>

namespace mv {
namespace {

std::uint32_t SplitMix32(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

// k must lie in 1..31, because a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr Single kBelowOne = 0.99999994f;  // the largest Single below 1

}  // namespace

void Rng::Seed(Long seed) {
  std::uint32_t x = static_cast<std::uint32_t>(seed);
  for (auto& w : s_) w = SplitMix32(x);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never moves
  draws_ = 0;
}

std::uint32_t Rng::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // Saved before s_[1] changes; the updates below also depend on their order.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

Single Rng::Rnd() {
  // Scripted values count as draws too.
  ++draws_;
  if (!script_.empty()) {
    Single v = script_.front();
    script_.pop_front();
    return v;
  }
  // At most 16777215 / 16777216, just under 1.
  return static_cast<Single>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

void Rng::Script(std::initializer_list<Single> values) {
  for (Single v : values) {
    if (!(v >= 0.0f)) v = 0.0f;  // NaN and negatives
    if (v >= 1.0f) v = kBelowOne;
    script_.push_back(v);
  }
}

}  // namespace mv
