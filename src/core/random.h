#pragma once
// Dice, the luck-bent draw, the diminishing-returns rule, and the small
// growable lists of numbers and points that the rules hand each other, with the
// three ways of drawing an entry from them.  Every draw comes from g.rng; none
// of these keeps random state of its own.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/points.h"
#include "platform/types.h"

namespace mv {

struct Game;

// An Integer list: element 0 is a placeholder, the entries are 1..UBound().
using IntList = IdList;

// A draw in [0, 1) bent by the player's luck: K 0 is the plain draw, a
// positive K with positive luck pushes it toward 1.  Never 1.0.
Single LuckRnd(Game& g, Integer K);

// The sum of N dice of 1..Sides; 0 (and no draw) when N < 1.  One draw a die.
Integer RollDice(Game& g, Integer N, Integer Sides);

constexpr Integer OneIfPositive(Integer V) { return V > 0 ? 1 : 0; }

// Both widths: sums like Blocks + chunk are formed in Long so they cannot wrap.
constexpr Integer MaxInt(Integer A, Integer B) { return A >= B ? A : B; }
constexpr Integer MinInt(Integer A, Integer B) { return A <= B ? A : B; }
constexpr Long MaxInt(Long A, Long B) { return A >= B ? A : B; }
constexpr Long MinInt(Long A, Long B) { return A <= B ? A : B; }

// V with diminishing returns in three bands above Cap: two thirds up to
// Cap + C, then a half up to Cap + C + D, then 0.4.
Integer SoftCap(Integer V, Integer Cap, Integer C, Integer D);

// A value cut into the Integer range (lists hold Integers).
constexpr Integer IntegerOf(long long v) {
  return static_cast<Integer>(std::clamp<long long>(v, -32768, 32767));
}

// Appends the values, in order.
template <class... Vs>
void AppendInts(IntList& List, Vs... values) {
  (List.Append(IntegerOf(static_cast<long long>(values))), ...);
}

// A new list holding the values as entries 1..n.
template <class... Vs>
IntList ToIntList(Vs... values) {
  IntList l;
  AppendInts(l, values...);
  return l;
}

// Remove entries Index .. Index + N - 1, the later ones moving down.  A range
// that runs past the end is cut there; an Index outside the entries or N below
// 1 removes nothing.
void DeleteInts(IntList& List, Integer Index, Integer N);
void DeletePoints(PointArray& List, Integer Index, Integer N);

// The first index holding V; 0 when there is none.
Integer FindInt(const IntList& List, Integer V);

// S0 for gender 0, S1 for 1, S2 for 2, "" for any other.
std::string PickByGender(Byte Gender, std::string_view S2, std::string_view S1, std::string_view S0);

// Every bit of Mask is set in Value (so a Mask of 0 always holds).
constexpr bool HasFlags(Long Value, Long Mask) { return (Value & Mask) == Mask; }

// Draws a value with the chances of its weight (weights of 0 or less never
// win); uniform when Weights has another length than Values (pass an empty
// list).  Remove -1 deletes the drawn entry (and its weight) from lists of at
// least two entries.  0 for an empty list; Values(1) when no weight is above 0.
Integer WeightedPick(Game& g, IntList& Values, IntList& Weights, Integer Remove);

// The same for points, except that every weight counts with its sign, in the
// total and in the walk.  (0, 0) for an empty list; the first point when the
// weights add up to 0 or less.
Point WeightedPickPoint(Game& g, PointArray& Points, IntList& Weights, Integer Remove);

// Draws 1..100 and walks the percentages; 0 when they add up to less than the
// roll, or when Values is empty.
Integer PercentPick(Game& g, const IntList& Values, const IntList& Percents);

}  // namespace mv
