// The CPU picture painter: blending, clamped additive light, shape coverage, clipping at the edges.
#include "platform/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/numbers.h"

namespace vm {
namespace {

int channel(std::uint32_t px, int shift) { return int(px >> shift & 0xFF); }
int red(std::uint32_t px) { return channel(px, 24); }
int green(std::uint32_t px) { return channel(px, 16); }
int blue(std::uint32_t px) { return channel(px, 8); }
int alpha(std::uint32_t px) { return channel(px, 0); }

TEST(image, blend_is_source_over_in_straight_alpha) {
  struct blend_case {
    const char* name;
    colour under;
    double under_alpha;
    colour over;
    double over_alpha;
    std::uint32_t expected;
  };
  const blend_case cases[] = {
      {"half red over opaque blue", {0, 0, 255}, 1, {255, 0, 0}, 0.5, 0x800080FF},
      {"opaque replaces", {0, 0, 255}, 1, {255, 0, 0}, 1, 0xFF0000FF},
      // Over nothing the colour is kept whole and only the opacity is partial. (A cleared
      // half is stored as 128 of 255, so the last one comes out at 192 rather than 191.)
      {"half red over nothing", {0, 0, 255}, 0, {255, 0, 0}, 0.5, 0xFF000080},
      {"half over half", {0, 0, 255}, 0.5, {255, 0, 0}, 0.5, 0xAA0055C0},
      {"invisible leaves it", {0, 0, 255}, 1, {255, 0, 0}, 0, 0x0000FFFF},
      {"alpha above one is one", {0, 0, 255}, 1, {255, 0, 0}, 3, 0xFF0000FF},
  };
  for (const blend_case& c : cases) {
    image im(1, 1);
    im.clear(c.under, c.under_alpha);
    im.blend(0, 0, c.over, c.over_alpha);
    EXPECT_EQ(im.pixel(0, 0), c.expected) << c.name << ": got " << std::hex << im.pixel(0, 0);
  }
}

TEST(image, added_light_clamps_at_full_and_black_light_adds_nothing) {
  struct add_case {
    const char* name;
    colour under;
    double under_alpha;
    colour light;
    double amount;
    std::uint32_t expected;
  };
  const add_case cases[] = {
      {"cyan over nothing keeps its colour", {0, 0, 0}, 0, {0, 255, 255}, 0.5, 0x00FFFF80},
      {"over opaque red brightens", {255, 0, 0}, 1, {0, 128, 0}, 1, 0xFF8000FF},
      {"white over white stays white", {255, 255, 255}, 1, {255, 255, 255}, 5, 0xFFFFFFFF},
      {"strong dim light clamps", {0, 0, 0}, 1, {100, 50, 0}, 4, 0xFFC800FF},
      {"black light adds nothing", {255, 0, 0}, 0.5, {0, 0, 0}, 1, 0xFF000080},
      {"no amount adds nothing", {10, 20, 30}, 0.5, {255, 255, 255}, 0, 0x0A141E80},
  };
  for (const add_case& c : cases) {
    image im(1, 1);
    im.clear(c.under, c.under_alpha);
    im.add(0, 0, c.light, c.amount);
    EXPECT_EQ(im.pixel(0, 0), c.expected) << c.name << ": got " << std::hex << im.pixel(0, 0);
  }
}

TEST(image, light_piles_up_to_full_and_never_wraps) {
  image im(1, 1);
  for (int i = 0; i < 20; ++i) im.add(0, 0, {200, 100, 10}, 0.3);
  const std::uint32_t px = im.pixel(0, 0);
  EXPECT_EQ(red(px), 255);
  EXPECT_EQ(green(px), 255);
  EXPECT_EQ(alpha(px), 255);
  EXPECT_GT(blue(px), 10);
}

double total_alpha(const image& im) {
  double sum = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) sum += alpha(im.pixel(x, y)) / 255.0;
  return sum;
}

TEST(image, a_filled_circle_covers_its_area_with_soft_edges) {
  for (const double r : {0.3, 1.0, 2.0, 5.5, 12.0}) {
    for (const double c : {20.5, 20.27}) {
      image im(40, 40);
      im.fill_circle(c, c, r, c_white);
      // The one-pixel ramp straddles the rim, so what it adds outside it takes back inside.
      EXPECT_NEAR(total_alpha(im), pi * r * r, 0.05 * 2 * pi * r + 0.01)
          << "radius " << r << " at " << c;
      if (r >= 2) {
        EXPECT_EQ(alpha(im.pixel(20, 20)), 255) << "radius " << r;
        EXPECT_EQ(alpha(im.pixel(20 + int(r) + 2, 20)), 0) << "radius " << r;
      }
    }
  }
  // A circle cut by the picture's corner covers only the quarter inside it.
  image corner(30, 30);
  corner.fill_circle(0, 0, 10, c_white);
  EXPECT_NEAR(total_alpha(corner), pi * 100 / 4, 2);
}

TEST(image, points_outside_the_picture_are_ignored) {
  image im(4, 3);
  im.clear(c_black, 1);
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{4, 0}, std::pair{0, -1}, std::pair{0, 3},
                             std::pair{-100000, 100000}}) {
    im.blend(x, y, c_white, 1);
    im.add(x, y, c_white, 1);
    EXPECT_EQ(im.pixel(x, y), 0u);
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(im.pixel(x, y), 0x000000FFu) << x << ", " << y;

  // Shapes far outside, or hanging over an edge, touch only what lies inside.
  im.fill_circle(-50, -50, 10, c_white);
  im.line(-10, 1.5, 100, 1.5, 1, c_red);
  im.fill_rect(3, 2, 50, 50, c_white);
  EXPECT_EQ(im.pixel(0, 0), 0x000000FFu);
  EXPECT_EQ(im.pixel(0, 1), 0xFF0000FFu);
  EXPECT_EQ(im.pixel(3, 1), 0xFF0000FFu);
  EXPECT_EQ(im.pixel(3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(im.pixel(2, 2), 0x000000FFu);

  image empty(0, -5);
  EXPECT_EQ(empty.width(), 0);
  EXPECT_EQ(empty.height(), 0);
  empty.fill_circle(0, 0, 3, c_white);
  empty.blend(0, 0, c_white, 1);
  EXPECT_EQ(empty.pixel(0, 0), 0u);
}

TEST(image, a_rectangle_shares_partly_covered_pixels_by_area) {
  image im(4, 1);
  im.fill_rect(0.5, 0, 2, 1, c_white);  // half of pixel 0, all of 1, half of 2
  EXPECT_EQ(alpha(im.pixel(0, 0)), 128);
  EXPECT_EQ(alpha(im.pixel(1, 0)), 255);
  EXPECT_EQ(alpha(im.pixel(2, 0)), 128);
  EXPECT_EQ(alpha(im.pixel(3, 0)), 0);
  image flipped(4, 1);
  flipped.fill_rect(2.5, 1, -2, -1, c_white);  // negative sizes grow left and up
  for (int x = 0; x < 4; ++x) EXPECT_EQ(flipped.pixel(x, 0), im.pixel(x, 0)) << x;
}

}  // namespace
}  // namespace vm
