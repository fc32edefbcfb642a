// Pictures painted above 1x for HiDPI screens: the same shapes in design coordinates, more pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art/catalogue.h"
#include "art/shapes.h"
#include "platform/art.h"

namespace vm::art {
namespace {

// Checks that painting at a higher pixel scale keeps a picture's shapes in place. One test paints
// a list of sample shapes twice, through a 2x image and at doubled lengths on a plain one, and
// compares texel by texel. The other renders the registered pictures at both scales and compares
// averages. Both read pixels through the same premultiplied form, so the hidden colour of a fully
// clear pixel counts for nothing.
struct texel {
  double r, g, b, a;  // 0..1, colour premultiplied by opacity
};

// Pixels are packed with red in the top byte and opacity in the lowest: 0xFF000080 gives a =
// 128/255, about 0.5, and r = 1 * a, the same 0.5.
texel at(const image& img, int x, int y) {
  const std::uint32_t p = img.pixel(x, y);
  const double a = (p & 255) / 255.0;
  return {(p >> 24 & 255) / 255.0 * a, (p >> 16 & 255) / 255.0 * a, (p >> 8 & 255) / 255.0 * a, a};
}

// The largest gap in a single channel, not a sum, so limits can be given in steps of 1/255.
double difference(const texel& p, const texel& q) {
  return std::max(
      {std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b), std::fabs(p.a - q.a)});
}

// A shape painted with every length times `m`.
using painter = std::function<void(image&, double m)>;

struct shape_case {
  const char* name;
  painter paint;
};

// Lengths and positions carry `m`; opacities and the arc's angles must not, since they don't grow
// with the picture. A length left without `m` would come out at half its size in the reference.
std::vector<shape_case> shape_cases() {
  return {
      {"disc", [](image& im, double m) { im.fill_circle(11 * m, 12 * m, 6.3 * m, c_red); }},
      {"ring", [](image& im, double m) { im.ring(12 * m, 12 * m, 7 * m, 1.5 * m, c_white); }},
      {"line", [](image& im, double m) { im.line(2 * m, 3 * m, 21 * m, 17 * m, 1 * m, c_cyan); }},
      {"rectangle",
       [](image& im, double m) { im.fill_rect(3.25 * m, 4 * m, 9.5 * m, 1 * m, c_orange); }},
      {"polygon",
       [](image& im, double m) {
         im.fill_polygon({{3 * m, 20 * m}, {12 * m, 2 * m}, {21 * m, 20 * m}}, c_white, 0.8);
       }},
      {"glow", [](image& im, double m) { im.glow(12 * m, 12 * m, 9 * m, beam_cyan, 0.9); }},
      {"glow line",
       [](image& im, double m) { im.glow_line(4 * m, 12 * m, 20 * m, 12 * m, 4 * m, amber, 0.8); }},
      {"field fill",
       [](image& im, double m) {
         fill(im,
              unite({circle_f(8 * m, 8 * m, 5 * m), box_f(15 * m, 15 * m, 5 * m, 4 * m, 2 * m)}),
              steel_rim);
       }},
      {"field stroke",
       [](image& im, double m) {
         stroke(im, box_f(12 * m, 12 * m, 8 * m, 6 * m, 2 * m), 1.5 * m, 1 * m, ice);
       }},
      {"edge glow",
       [](image& im, double m) {
         edge_glow(im, circle_f(12 * m, 12 * m, 6 * m), 4 * m, beam_cyan, 0.8, side::outside);
       }},
      {"punched",
       [](image& im, double m) {
         // Painted first, so that the punch has something to work on.
         im.fill_rect(0, 0, 24 * m, 24 * m, c_white);
         punch(im, circle_f(12 * m, 12 * m, 5 * m));
       }},
      {"arc",
       [](image& im, double m) { arc(im, 12 * m, 12 * m, 8 * m, 2 * m, 30, 250, danger_red); }},
  };
}

TEST(scaled_art, a_shape_at_2x_is_the_shape_drawn_twice_as_large_at_1x) {
  for (const shape_case& c : shape_cases()) {
    image twice = image::scaled(24, 24, 2);
    ASSERT_EQ(twice.width(), 48);
    ASSERT_EQ(twice.design_width(), 24);
    c.paint(twice, 1);
    image reference(48, 48);
    c.paint(reference, 2);
    double worst = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x)
        worst = std::max(worst, difference(at(twice, x, y), at(reference, x, y)));
    }
    // Opacity differs in whole steps of 1/255, so two steps pass and three fail.
    EXPECT_LE(worst, 2.5 / 255) << c.name;
  }
}

// Every picture of the game at 2x, each 2x2 block averaged, against the same picture at 1x: the
// shapes stand where they stood and only their edges differ, as a sharper picture's do.
TEST(scaled_art, every_picture_at_2x_shows_what_it_shows_at_1x) {
  register_all();
  const art_registry& reg = art_registry::get();
  // Keeps the loop below from passing on an empty registry.
  ASSERT_GT(reg.picture_count(), 50);
  for (picture_id id = 0; id < reg.picture_count(); ++id) {
    const picture_def* def = reg.picture_at(id);
    if (def->width <= 0 || def->height <= 0 || !def->paint) continue;
    const image one = reg.render_strip(id);
    const image two = reg.render_strip(id, 2);
    // The block reads below rely on this: the last column, w - 1, reads up to 2w - 1.
    ASSERT_EQ(two.width(), 2 * one.width()) << def->name;
    ASSERT_EQ(two.height(), 2 * one.height()) << def->name;
    double total = 0;
    for (int y = 0; y < one.height(); ++y) {
      for (int x = 0; x < one.width(); ++x) {
        texel mean{0, 0, 0, 0};
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
          const texel p = at(two, 2 * x + dx, 2 * y + dy);
          // One opaque white texel among three clear ones averages to 0.25 in each channel, like a
          // pixel a quarter covered.
          mean = {mean.r + p.r / 4, mean.g + p.g / 4, mean.b + p.b / 4, mean.a + p.a / 4};
        }
        total += difference(mean, at(one, x, y));
      }
    }
    // A mean over the picture, so edges may differ freely: at 100 by 100 the total must stay under
    // 200.
    EXPECT_LT(total / (double(one.width()) * one.height()), 0.02) << def->name;
  }
}

}  // namespace
}  // namespace vm::art
