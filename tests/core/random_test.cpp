/*
 * Feeds the game's generator scripted draws and checks what the random helpers make of them, along
 * with the list helpers they rest on. A test queues draws with Script, calls a helper, then
 * compares its result and, where it matters, the number of draws consumed. The fixture fails a
 * test that leaves a scripted draw unused, so the scripts also pin down when a helper must not
 * draw. Pure helpers need no game and run as plain tests. Most rolls follow one pattern: Int(n *
 * draw) + 1, matched against a running sum or used as an index.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "core/game.h"
#include "support/test_game.h"

namespace mv {

// Googletest finds this by argument-dependent lookup, so it stays in mv, outside the unnamed
// namespace. The attribute stops an unused-function warning, as its one use is inside a template.
[[maybe_unused]] static void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace {

// This is 1 - 2^-24, the last float below 1. It reaches the top face of a roll: Int(6 * kTop) + 1
// is 6.
constexpr Single kTop = 0.99999994f;  // the largest draw there is

// Drops slot 0, the placeholder that even an empty list holds. Without that slot begin() + 1 would
// run past the end.
std::vector<Integer> Entries(const IntList& l) { return {l.items.begin() + 1, l.items.end()}; }
std::vector<Point> Entries(const PointArray& l) { return {l.items.begin() + 1, l.items.end()}; }

PointArray Points(std::initializer_list<Point> pts) {
  PointArray l;
  for (Point p : pts) l.Append(p);
  return l;
}

struct RandomTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  // Draws made by fn.
  template <class Fn>
  std::uint64_t DrawsOf(Fn&& fn) {
    // The counter runs on across calls, so the difference counts fn's draws alone and needs no
    // reset.
    const auto before = g.rng.Draws();
    fn();
    return g.rng.Draws() - before;
  }
  // A leftover scripted draw means the code drew less often than the test expected, even when its
  // results happened to match.
  void TearDown() override { EXPECT_TRUE(g.rng.ScriptEmpty()) << "a scripted draw was not used"; }
};

// The cases fit draw ^ (1 - c) with c = 0.003 * K * luck and c held to at most 0.9. K 5 and luck
// 20 give c 0.3, exponent 0.7. K -10 and luck 100 give c -3, exponent 4.
TEST_F(RandomTest, LuckRndBendsByKTimesLuckWithTheExponentCapped) {
  const struct {
    Integer k, luck;
    Single draw;
    double exponent;
  } cases[] = {
      {0, 100, 0.25f, 1.0},     // K 0: the plain draw, whatever the luck
      {100, 1, 0.25f, 0.7},     // c = 0.3
      {-100, 1, 0.25f, 1.3},    // low results wanted: pushed toward 0
      {100, -1, 0.25f, 1.3},    // bad luck reverses the bias
      {10, 100, 0.25f, 0.1},    // c 3.0 is capped at 0.9
      {-10, 100, 0.25f, 4.0},   // no lower limit on c
      {5, 20, 0.0f, 0.7},       // 0 stays 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "K " << c.k << " luck " << c.luck);
    // Luck with an argument takes a change, not a new value, and the player is shared by the
    // cases. Going from luck 100 to 1 therefore passes -99.
    g.player.Luck(static_cast<Integer>(c.luck - g.player.Luck()));
    g.rng.Script({c.draw});
    Single v = 0;
    EXPECT_EQ(DrawsOf([&] { v = LuckRnd(g, c.k); }), 1u);
    EXPECT_FLOAT_EQ(v, static_cast<Single>(std::pow(static_cast<double>(c.draw), c.exponent)));
  }
}

TEST_F(RandomTest, LuckRndNeverReachesOne) {
  // 0.99999994 ^ 0.1 rounds to 1.0f in single precision; Int(n * LuckRnd)
  // would then give n.
  g.player.Luck(1000);
  g.rng.Script({kTop});
  const Single v = LuckRnd(g, 1000);
  EXPECT_LT(v, 1.0f);
  // K 1000 with luck 1000 puts the exponent at its lowest, 0.1, and the result is held at the
  // largest float below 1.
  EXPECT_EQ(v, kTop);
}

// A die shows Int(sides * draw) + 1. A one-sided die still uses its draw, while zero or negative
// dice use none and sum to 0.
TEST_F(RandomTest, RollDiceSumsOneDrawPerDie) {
  const struct {
    Integer n, sides;
    std::vector<Single> draws;
    Integer expected;
  } cases[] = {
      {0, 6, {}, 0},
      {-1, 6, {}, 0},
      {3, 1, {0.0f, 0.5f, kTop}, 3},
      {2, 6, {0.0f, kTop}, 7},           // 1 + 6
      {1, 100, {0.495f}, 50},            // Int(49.5) + 1
      {2, 20000, {kTop, kTop}, 32767},  // the sum is cut to an Integer, not wrapped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << "d" << c.sides);
    // Script appends to the queue, so the draws are used in the order they are listed here.
    for (Single d : c.draws) g.rng.Script({d});
    Integer v = 0;
    EXPECT_EQ(DrawsOf([&] { v = RollDice(g, c.n, c.sides); }), c.draws.size());
    EXPECT_EQ(v, c.expected);
  }
}

// The excess over the cap is thinned in three bands. With c 30 and d 15 the first band runs to 45
// over and yields 30, the second to 75 over and yields 15 more, and the rest counts 0.4. A value
// of 185 is 85 over: 30 + 15 + 4 = 49, so 149.
TEST(Random, SoftCapBands) {
  const struct {
    Integer v, cap, c, d, expected;
  } cases[] = {
      {100, 100, 30, 15, 100}, {50, 100, 30, 15, 50},     // at or below the cap
      {130, 100, 30, 15, 120},                            // first band: 30 * 0.667
      {145, 100, 30, 15, 130},                            // the first band's end
      {146, 100, 30, 15, 130}, {147, 100, 30, 15, 131},   // second band: halves, truncated
      {175, 100, 30, 15, 145},                            // the second band's end
      {185, 100, 30, 15, 149},                            // third band: 10 * 0.4
      {101, 100, 1, 0, 100},                              // b = Round(1.5) = 2
      {103, 100, 3, 0, 102},                              // b = Round(4.5) = 4: halves to even
      {32767, -32768, 30, 15, -6539},                     // wide sums, no wrap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SoftCap(" << c.v << ", " << c.cap << ", " << c.c << ", " << c.d << ")");
    // The widest case is 65535 over its cap: 45 + 0.4 * 65460 = 26229, and -32768 + 26229 = -6539.
    // The excess alone does not fit an Integer.
    EXPECT_EQ(SoftCap(c.v, c.cap, c.c, c.d), c.expected);
  }
}

TEST(Random, SmallHelpers) {
  EXPECT_EQ(OneIfPositive(1), 1);
  EXPECT_EQ(OneIfPositive(0), 0);
  EXPECT_EQ(OneIfPositive(-5), 0);
  EXPECT_EQ(MaxInt(Integer{3}, Integer{-3}), 3);
  EXPECT_EQ(MinInt(Integer{3}, Integer{-3}), -3);
  // Blocks + chunk formed in Long: no 16-bit wrap before the cap.
  EXPECT_EQ(MinInt(Integer{32000} + Integer{1000}, 75), 75);

  // An empty mask asks for nothing, so it passes for whatever value is tested.
  EXPECT_TRUE(HasFlags(0, 0));
  EXPECT_TRUE(HasFlags(12345, 0));
  // The full mask must be present, not just one bit of it: 13 is 8 + 4 + 1, which holds 5 (4 + 1)
  // but lacks the 2 of 6.
  EXPECT_TRUE(HasFlags(13, 5));
  EXPECT_FALSE(HasFlags(13, 6));
  // The sign bit works as an ordinary flag.
  EXPECT_TRUE(HasFlags(-1, INT32_MIN));

  const struct {
    Byte gender;
    const char* expected;
  } genders[] = {{0, "ый "}, {1, "ая "}, {2, "ое "}, {3, ""}, {255, ""}};
  for (const auto& c : genders) {
    SCOPED_TRACE(int{c.gender});
    // The words are passed in reverse of the codes: 0 picks the last argument, 1 the middle one
    // and 2 the first. Other codes give an empty string.
    EXPECT_EQ(PickByGender(c.gender, "ое ", "ая ", "ый "), c.expected);
  }
}

TEST(Random, IntListsAppendFindAndDelete) {
  // Values outside 16 bits are clamped to the nearest limit as they enter the list.
  IntList l = ToIntList(5, 7, 5, 100000, -100000);
  EXPECT_EQ(l[0], 0);
  EXPECT_EQ(Entries(l), (std::vector<Integer>{5, 7, 5, 32767, -32768}));
  AppendInts(l);
  EXPECT_EQ(l.UBound(), 5);
  AppendInts(l, 9, 11);
  EXPECT_EQ(Entries(l), (std::vector<Integer>{5, 7, 5, 32767, -32768, 9, 11}));

  // The lowest matching index wins, though 5 also stands at 3. Since entries start at 1, a result
  // of 0 can mean not found.
  EXPECT_EQ(FindInt(l, 5), 1);
  EXPECT_EQ(FindInt(l, 11), 7);
  EXPECT_EQ(FindInt(l, 0), 0);  // the placeholder is not an entry
  EXPECT_EQ(FindInt(IntList{}, 0), 0);

  const struct {
    Integer index, n;
    std::vector<Integer> expected;
  } deletes[] = {
      {2, 2, {1, 4, 5, 6}},
      {6, 1, {1, 2, 3, 4, 5}},
      {1, 6, {}},
      {4, 10, {1, 2, 3}},         // cut at the end
      {0, 1, {1, 2, 3, 4, 5, 6}},  // bad index or count: nothing
      {7, 1, {1, 2, 3, 4, 5, 6}},
      {-3, 2, {1, 2, 3, 4, 5, 6}},
      {2, 0, {1, 2, 3, 4, 5, 6}},
      {2, -1, {1, 2, 3, 4, 5, 6}},
  };
  // Deletion starts at a 1-based index: index 2 with count 2 drops entries 2 and 3.
  for (const auto& c : deletes) {
    SCOPED_TRACE(testing::Message() << "delete " << c.index << ", " << c.n);
    IntList d = ToIntList(1, 2, 3, 4, 5, 6);
    DeleteInts(d, c.index, c.n);
    EXPECT_EQ(Entries(d), c.expected);
    // The X of the points repeats the numbers of the integer list, so one expected list checks
    // both deletions.
    PointArray p = Points({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
    DeletePoints(p, c.index, c.n);
    std::vector<Integer> xs;
    for (const Point& q : Entries(p)) xs.push_back(q.X);
    EXPECT_EQ(xs, c.expected);
  }
  IntList empty;
  DeleteInts(empty, 1, 1);
  EXPECT_EQ(empty.UBound(), 0);
}

// Weights of zero or less are left out of both the total and the running sum. With {-5, 2, 3} the
// total is 5, so a draw of 0.45 rolls Int(2.25) + 1 = 3. The sum passes 2 and reaches 5 at the
// third value.
TEST_F(RandomTest, WeightedPickSkipsWeightsOfZeroOrLess) {
  const struct {
    std::vector<Integer> weights;
    Single draw;
    Integer expected;
  } cases[] = {
      {{1, 2, 3}, 0.0f, 10},  // roll 1
      {{1, 2, 3}, 0.2f, 20},  // roll 2
      {{1, 2, 3}, 0.5f, 30},  // roll 4
      {{1, 2, 3}, kTop, 30},  // roll 6
      {{0, 5, 0}, 0.0f, 20},
      {{0, 5, 0}, kTop, 20},
      {{-5, 2, 3}, 0.0f, 20},  // a negative weight neither counts nor wins
      {{-5, 2, 3}, 0.45f, 30},
      {{30000, 30000, 30000}, 0.5f, 20},  // a total of 90000: sums are 32-bit
      {{30000, 30000, 30000}, kTop, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "weights " << c.weights[0] << ", " << c.weights[1] << ", " << c.weights[2]
                                    << " draw " << c.draw);
    IntList values = ToIntList(10, 20, 30);
    IntList weights;
    for (Integer w : c.weights) AppendInts(weights, w);
    g.rng.Script({c.draw});
    EXPECT_EQ(WeightedPick(g, values, weights, 0), c.expected);
    EXPECT_EQ(values.UBound(), 3);  // Remove 0 keeps the lists
    EXPECT_EQ(weights.UBound(), 3);
  }
}

TEST_F(RandomTest, WeightedPickEdgesAndRemoval) {
  IntList values = ToIntList(10, 20);
  IntList zero = ToIntList(0, 0);
  // With no positive weight the first value is returned without a draw, and the -1 that asks for
  // removal has no effect.
  EXPECT_EQ(DrawsOf([&] { EXPECT_EQ(WeightedPick(g, values, zero, -1), 10); }), 0u);
  EXPECT_EQ(values.UBound(), 2);  // nothing removed when nothing was drawn

  IntList none;
  EXPECT_EQ(DrawsOf([&] { EXPECT_EQ(WeightedPick(g, none, none, -1), 0); }), 0u);

  IntList one = ToIntList(7);
  IntList oneW = ToIntList(3);
  g.rng.Script({0.5f});
  EXPECT_EQ(WeightedPick(g, one, oneW, -1), 7);
  // A single value still costs its draw but is not removed, so the list does not run empty.
  EXPECT_EQ(Entries(one), std::vector<Integer>{7});  // a last entry stays

  IntList v = ToIntList(10, 20, 30);
  IntList w = ToIntList(1, 2, 3);
  // The roll is Int(6 * 0.2) + 1 = 2, which lands on the second value. That index leaves both
  // lists, keeping values and weights in step.
  g.rng.Script({0.2f});
  EXPECT_EQ(WeightedPick(g, v, w, -1), 20);
  EXPECT_EQ(Entries(v), (std::vector<Integer>{10, 30}));
  EXPECT_EQ(Entries(w), (std::vector<Integer>{1, 3}));
}

// An empty weight list does not match four values, so the pick falls back to index Int(4 * draw) +
// 1: 0.24 gives 1 and 0.25 gives 2.
TEST_F(RandomTest, WeightedPickWithoutMatchingWeightsIsUniform) {
  const struct {
    Single draw;
    Integer expected;
  } cases[] = {{0.0f, 10}, {0.24f, 10}, {0.25f, 20}, {0.5f, 30}, {kTop, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    IntList values = ToIntList(10, 20, 30, 40);
    IntList weights;
    g.rng.Script({c.draw});
    EXPECT_EQ(WeightedPick(g, values, weights, -1), c.expected);
    EXPECT_EQ(values.UBound(), 3);
    EXPECT_EQ(FindInt(values, c.expected), 0);
    EXPECT_EQ(weights.UBound(), 0);  // the weights are not touched
  }
}

// Unlike WeightedPick, negative weights lower both the total and the running sum, so the sum can
// fall back before it reaches the roll.
TEST_F(RandomTest, WeightedPickPointCountsWeightsWithTheirSign) {
  const struct {
    std::vector<Integer> weights;
    Single draw;
    Point expected;
    std::uint64_t draws;
  } cases[] = {
      {{5, -3, 4}, 0.5f, {1, 1}, 1},  // total 6, roll 4: reached at the first
      {{5, -3, 4}, 0.9f, {3, 3}, 1},  // roll 6: 5, 2, 6
      {{0, 3, 0}, 0.0f, {2, 2}, 1},
      {{-1, 1, 0}, 0.0f, {1, 1}, 0},  // a total of 0: the first point, no draw
      {{-4, 1, 1}, 0.0f, {1, 1}, 0},  // below 0 as well
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "weights " << c.weights[0] << ", " << c.weights[1] << ", " << c.weights[2]);
    PointArray pts = Points({{1, 1}, {2, 2}, {3, 3}});
    IntList weights;
    for (Integer w : c.weights) AppendInts(weights, w);
    // A case that expects no draw must not queue one, or TearDown would report it as unused.
    if (c.draws > 0) g.rng.Script({c.draw});
    Point p;
    EXPECT_EQ(DrawsOf([&] { p = WeightedPickPoint(g, pts, weights, 0); }), c.draws);
    EXPECT_EQ(p, c.expected);
  }

  PointArray empty;
  IntList noWeights;
  EXPECT_EQ(WeightedPickPoint(g, empty, noWeights, -1), (Point{0, 0}));

  PointArray pts = Points({{1, 1}, {2, 2}, {3, 3}});
  IntList w = ToIntList(5, -3, 4);
  g.rng.Script({0.9f});
  EXPECT_EQ(WeightedPickPoint(g, pts, w, -1), (Point{3, 3}));
  EXPECT_EQ(Entries(pts), (std::vector<Point>{{1, 1}, {2, 2}}));
  EXPECT_EQ(Entries(w), (std::vector<Integer>{5, -3}));

  // Uniform without matching weights, removing from the points alone.
  g.rng.Script({0.5f});
  // Two points are left and the weight list is empty, so the index is Int(2 * 0.5) + 1 = 2.
  EXPECT_EQ(WeightedPickPoint(g, pts, noWeights, -1), (Point{2, 2}));
  EXPECT_EQ(Entries(pts), (std::vector<Point>{{1, 1}}));
}

// The roll is out of 100 whatever the percentages add up to. Two of 30 cover rolls 1 to 60, and a
// higher roll returns 0.
TEST_F(RandomTest, PercentPickLeavesTheRestOfTheHundredToNothing) {
  const struct {
    Single draw;
    Integer expected;
  } cases[] = {
      {0.0f, 10},    // roll 1
      {0.295f, 10},  // roll 30
      {0.305f, 20},  // roll 31
      {0.595f, 20},  // roll 60
      {0.605f, 0},   // roll 61
      {kTop, 0},     // roll 100
  };
  const IntList values = ToIntList(10, 20);
  const IntList percents = ToIntList(30, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    g.rng.Script({c.draw});
    EXPECT_EQ(PercentPick(g, values, percents), c.expected);
  }
  EXPECT_EQ(DrawsOf([&] { EXPECT_EQ(PercentPick(g, IntList{}, percents), 0); }), 0u);
  // Fewer percentages than values: the missing ones count for nothing.
  g.rng.Script({0.5f});
  // The roll is 51, within the first value's 100.
  EXPECT_EQ(PercentPick(g, ToIntList(1, 2, 3), ToIntList(100)), 1);
}

}  // namespace
}  // namespace mv
