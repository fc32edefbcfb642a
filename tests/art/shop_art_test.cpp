// The shop's and the achievement list's pictures leave room for what is drawn over them.
#include "art/shop_art.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/art.h"

namespace vm::art {
namespace {

// The achievement list rings a three-level achievement's lock with three pips, discs of
// radius 15 centred 20 above the icon's centre and 20 below it, 20 to either side. The lock
// is drawn first, so it must show between them.
TEST(shop_art, TheLockShowsBetweenTheThreeProgressPips) {
  register_shop_art();
  const picture_id id = art_registry::get().picture(icon_locked);
  ASSERT_NE(id, no_picture);
  const picture_def* def = art_registry::get().picture_at(id);
  ASSERT_NE(def, nullptr);
  const image img = art_registry::get().render_strip(id);
  const struct { double dx, dy; } pips[] = {{0, -20}, {-20, 20}, {20, 20}};
  int lit = 0, covered = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if ((img.pixel(x, y) & 255) < 26) continue;  // all but clear
      ++lit;
      const double px = x + 0.5 - def->xorigin, py = y + 0.5 - def->yorigin;
      for (const auto& p : pips)
        if (std::hypot(px - p.dx, py - p.dy) < 15) {
          ++covered;
          break;
        }
    }
  EXPECT_GT(lit, 80) << "the lock is hardly drawn";
  EXPECT_EQ(covered, 0) << "of " << lit << " lock pixels, " << covered << " lie under a pip";
}

}  // namespace
}  // namespace vm::art
