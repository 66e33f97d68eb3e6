#pragma once
// Small helpers the level builders' toolkit shares.
#include <algorithm>

#include "core/game.h"
#include "core/points.h"
#include "core/random.h"
#include "platform/types.h"

namespace mv {

// Int(Rnd * n): one draw.  For n above 0 it stays in 0 .. n - 1 where single
// precision would round the product up to n; for n of 0 or below it is what
// the product gives (0 .. n).
inline Long RndIndex(Game& g, Long n) {
  const Single r = LuckRnd(g, 0);
  const Long v = IntFloor(static_cast<double>(r * static_cast<Single>(n)));
  return n > 0 ? std::min(v, n - 1) : v;
}

// A plain draw, widened: the chances it is held against are written as
// double constants, and the comparison is made at that width.
inline double Chance(Game& g) { return static_cast<double>(LuckRnd(g, 0)); }

// Entry s of a style list; entry 1 for a style the list lacks; `fallback`
// for an empty list.
inline Byte StyleTerrain(const IdList& list, Integer s, Byte fallback) {
  if (s >= 1 && s <= list.UBound()) return static_cast<Byte>(list[s]);
  if (list.UBound() >= 1) return static_cast<Byte>(list[1]);
  return fallback;
}

}  // namespace mv
