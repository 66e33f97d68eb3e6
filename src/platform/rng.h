#pragma once
// The game's one random generator: xoshiro128** seeded from a 32-bit Long.
// Rnd() is a Single in [0, 1) built from 24 random bits, so it is never 1.0.
// A test can queue scripted values; they are handed out before the generator
// is touched again.
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "platform/types.h"

namespace mv {

class Rng {
 public:
  explicit Rng(Long seed = 0) { Seed(seed); }

  void Seed(Long seed);
  // Next Single in [0, 1).
  Single Rnd();
  // Raw 32 bits (never scripted).
  std::uint32_t NextU32();

  // Tests: values to return from the next Rnd() calls, in order (clamped into [0, 1)).
  void Script(std::initializer_list<Single> values);
  bool ScriptEmpty() const { return script_.empty(); }
  // How many Rnd() draws have been made since the last Seed().
  std::uint64_t Draws() const { return draws_; }

 private:
  std::array<std::uint32_t, 4> s_{};
  std::deque<Single> script_;
  std::uint64_t draws_ = 0;
};

}  // namespace mv
