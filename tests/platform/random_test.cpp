// A seed gives the same numbers whichever standard library the game is built with.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace vm {
namespace {

// The numbers the desktop build has always drawn from seed 7; the browser's build, on another
// standard library, must draw the same ones, or its boards' decorations and effects differ.
TEST(random_stream, a_seed_draws_the_same_numbers_on_every_build) {
  random_stream r(7);
  std::vector<int> whole;
  for (int i = 0; i < 6; ++i) whole.push_back(r.irandom(10));
  EXPECT_EQ(whole, (std::vector<int>{8, 10, 1, 9, 1, 0}));
  EXPECT_DOUBLE_EQ(r.random(1), 0.8325229805314458);
  EXPECT_DOUBLE_EQ(r.random(1), 0.90071047645970836);
  EXPECT_DOUBLE_EQ(r.random(2), 2 * 0.25715806876399699);
  EXPECT_EQ(r.irandom(2147483646), 1541690717);
  EXPECT_EQ(r.irandom(0), 0);
  EXPECT_EQ(r.irandom(-5), 0);
}

}  // namespace
}  // namespace vm
