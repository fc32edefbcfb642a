// The game's number conventions: the positive wrap beside the remainder that keeps its sign, and
// reals turned into whole numbers without overflow.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vm {
namespace {

TEST(wrap, lands_in_zero_to_n_whatever_the_sign) {
  const struct {
    double a, n, wrapped;
  } cases[] = {
      {0, 360, 0},
      {10, 360, 10},
      {360, 360, 0},
      {725.5, 360, 5.5},
      {-10, 360, 350},
      {-360, 360, 0},
      {-725.5, 360, 354.5},
      {-0.5, 32, 31.5},
      {32.5, 32, 0.5},
      {-7, 16, 9},
      {-2, 3, 1},
      {-1, 3, 2},
      {7, 3, 1},
      {-0.25, 0.5, 0.25},
      // A hair below zero would round up to n; it stays just below it instead.
      {-1e-20, 360, std::nextafter(360.0, 0.0)},
      {-1e-20, 32, std::nextafter(32.0, 0.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " wrapped to " << c.n);
    const double w = wrap(c.a, c.n);
    EXPECT_EQ(w, c.wrapped);
    EXPECT_GE(w, 0);
    EXPECT_LT(w, c.n);
  }
  // The remainder beside it keeps the dividend's sign.
  EXPECT_EQ(imod(-10, 360), -10);
}

TEST(clamp_whole, cuts_toward_zero_and_holds_every_real_within_the_range) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double v;
    long long lo, hi, whole;
  } cases[] = {
      {42, 0, 99, 42},
      {42.9, 0, 99, 42},
      {-42.9, -99, 99, -42},
      {-0.9, 0, 99, 0},
      {99.5, 0, 99, 99},
      {100, 0, 99, 99},
      {-1, 0, 99, 0},
      {1e300, 0, 999999999, 999999999},
      {-1e300, 0, 999999999, 0},
      {inf, 0, 100, 100},
      {-inf, 0, 100, 0},
      {nan, 0, 100, 0},
      {nan, 5, 100, 5},  // NaN counts as 0, held within the range like any other
      {nan, -9, -1, -1},
      {1e300, -1, 99, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v << " within " << c.lo << ".." << c.hi);
    EXPECT_EQ(clamp_whole(c.v, c.lo, c.hi), c.whole);
  }
  // Without a range, the integer's own: reals beyond it meet its ends instead of overflowing.
  constexpr auto most = std::numeric_limits<std::int64_t>::max();
  constexpr auto least = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(clamp_whole<std::int64_t>(1e300), most);
  EXPECT_EQ(clamp_whole<std::int64_t>(9.3e18), most);
  EXPECT_EQ(clamp_whole<std::int64_t>(-1e300), least);
  EXPECT_EQ(clamp_whole<std::int64_t>(-inf), least);
  EXPECT_EQ(clamp_whole<std::int64_t>(9.2e18), std::int64_t(9200000000000000000));
  EXPECT_EQ(clamp_whole<int>(3e9), std::numeric_limits<int>::max());
  EXPECT_EQ(clamp_whole<int>(-3e9), std::numeric_limits<int>::min());
  EXPECT_EQ(clamp_whole<int>(-2147483648.5), std::numeric_limits<int>::min());
  EXPECT_EQ(clamp_whole<int>(2147483646.9), 2147483646);
}

}  // namespace
}  // namespace vm
