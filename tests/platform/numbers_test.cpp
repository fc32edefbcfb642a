// The game's number conventions: the positive wrap beside the remainder that keeps its sign.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace vm
