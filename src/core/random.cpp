#include "core/random.h"

#include <cmath>
#include <limits>

#include "core/game.h"

namespace mv {

namespace {

// The largest Single below 1: a bent draw can round up to 1.0f, and
// Int(n * draw) must stay below n.
constexpr Single kBelowOne = 0.99999994f;
static_assert(kBelowOne < 1.0f && kBelowOne + 0.00000006f == 1.0f);

// Int(LuckRnd(0) * n) + 1 for a count n of Integer size, formed in Single as
// the rule forms it, and kept within 1..n.
int UniformIndex(Game& g, int n) {
  const Single r = LuckRnd(g, 0);
  const int i = IntFloor(r * static_cast<Single>(n)) + 1;
  return std::clamp(i, 1, n);
}

// Int(LuckRnd(0) * T) + 1 for a Long total T > 0.  A Single times a Long is
// formed in double precision; the clamp keeps the roll a reachable 1..T.
Long RollUpTo(Game& g, Long total) {
  const Single r = LuckRnd(g, 0);
  const Long roll = IntFloor(static_cast<double>(r) * total) + 1;
  return std::clamp<Long>(roll, 1, total);
}

template <class List>
void DeleteRange(List& list, Integer Index, Integer N) {
  const int ub = list.UBound();
  if (Index < 1 || Index > ub || N < 1) return;
  const int n = std::min<int>(N, ub - Index + 1);
  list.items.erase(list.items.begin() + Index, list.items.begin() + Index + n);
}

}  // namespace

Single LuckRnd(Game& g, Integer K) {
  const Single r = g.rng.Rnd();
  if (K == 0) return r;
  double c = K * 0.003 * g.player.Luck();
  if (c > 0.9) c = 0.9;  // the exponent stays at least 0.1; no lower limit
  const auto v = static_cast<Single>(std::pow(static_cast<double>(r), 1.0 - c));
  return std::min(v, kBelowOne);
}

Integer RollDice(Game& g, Integer N, Integer Sides) {
  if (N < 1) return 0;
  Long sum = 0;
  for (int i = 0; i < N; ++i) {
    const Single r = LuckRnd(g, 0);
    sum += IntFloor(static_cast<Single>(Sides) * r) + 1;
  }
  return IntegerOf(sum);
}

Integer SoftCap(Integer V, Integer Cap, Integer C, Integer D) {
  if (V <= Cap) return V;
  const Long e = Long{V} - Cap;
  const Long b = RoundEven(1.5 * C);
  if (e <= b) return IntegerOf(Cap + IntFloor(e * 0.667));
  const Long f = e - b;
  if (f <= 2 * Long{D}) return IntegerOf(Long{Cap} + C + f / 2);
  return IntegerOf(Long{Cap} + C + D + IntFloor((f - 2 * Long{D}) * 0.4));
}

void DeleteInts(IntList& List, Integer Index, Integer N) { DeleteRange(List, Index, N); }
void DeletePoints(PointArray& List, Integer Index, Integer N) { DeleteRange(List, Index, N); }

Integer FindInt(const IntList& List, Integer V) {
  for (int i = 1; i <= List.UBound(); ++i)
    if (List[i] == V) return static_cast<Integer>(i);
  return 0;
}

std::string PickByGender(Byte Gender, std::string_view S2, std::string_view S1, std::string_view S0) {
  switch (Gender) {
    case 0: return std::string(S0);
    case 1: return std::string(S1);
    case 2: return std::string(S2);
    default: return {};
  }
}

Integer WeightedPick(Game& g, IntList& Values, IntList& Weights, Integer Remove) {
  const int n = Values.UBound();
  if (n < 1) return 0;
  if (Weights.UBound() != n) {
    const int i = UniformIndex(g, n);
    const Integer v = Values[i];
    if (n >= 2 && Remove == -1) DeleteInts(Values, static_cast<Integer>(i), 1);
    return v;
  }
  Long total = 0;
  for (int i = 1; i <= n; ++i)
    if (Weights[i] > 0) total += Weights[i];
  if (total == 0) return Values[1];
  const Long roll = RollUpTo(g, total);
  Long sum = 0;
  int picked = n;  // reached by the walk: the roll is at most the total
  for (int i = 1; i <= n; ++i) {
    if (Weights[i] <= 0) continue;
    sum += Weights[i];
    if (sum >= roll) {
      picked = i;
      break;
    }
  }
  const Integer v = Values[picked];
  if (n >= 2 && Remove == -1) {
    DeleteInts(Values, static_cast<Integer>(picked), 1);
    DeleteInts(Weights, static_cast<Integer>(picked), 1);
  }
  return v;
}

Point WeightedPickPoint(Game& g, PointArray& Points, IntList& Weights, Integer Remove) {
  const int n = Points.UBound();
  if (n < 1) return Point{};
  if (Weights.UBound() != n) {
    const int i = UniformIndex(g, n);
    const Point p = Points[i];
    if (n >= 2 && Remove == -1) DeletePoints(Points, static_cast<Integer>(i), 1);
    return p;
  }
  Long total = 0;
  for (int i = 1; i <= n; ++i) total += Weights[i];
  // Signed weights can cancel out; with nothing to roll the walk would never
  // reach the roll.
  if (total <= 0) return Points[1];
  const Long roll = RollUpTo(g, total);
  Long sum = 0;
  int picked = n;  // the full sum is the total, so the walk ends by n
  for (int i = 1; i <= n; ++i) {
    sum += Weights[i];
    if (sum >= roll) {
      picked = i;
      break;
    }
  }
  const Point p = Points[picked];
  if (n >= 2 && Remove == -1) {
    DeletePoints(Points, static_cast<Integer>(picked), 1);
    DeleteInts(Weights, static_cast<Integer>(picked), 1);
  }
  return p;
}

Integer PercentPick(Game& g, const IntList& Values, const IntList& Percents) {
  const int n = Values.UBound();
  if (n < 1) return 0;
  const int roll = UniformIndex(g, 100);
  const int m = std::min(n, Percents.UBound());
  Long sum = 0;
  for (int i = 1; i <= m; ++i) {
    sum += Percents[i];
    if (sum >= roll) return Values[i];
  }
  return 0;
}

}  // namespace mv
