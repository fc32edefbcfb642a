// Small value types shared by every platform service: points, rectangles, colours.
#pragma once

#include <cstdint>
#include <vector>

namespace vm {

struct point {
  double x = 0;
  double y = 0;
};

struct rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  constexpr double right() const { return x + w; }
  constexpr double bottom() const { return y + h; }
  constexpr bool contains(double px, double py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
  constexpr bool overlaps(const rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// Distance from (px, py) to the segment a-b.
double segment_distance(double px, double py, double ax, double ay, double bx, double by);

// Signed distance from (px, py) to a closed outline: negative inside by the non-zero winding
// rule, so concave and self-touching outlines count as drawn.
double polygon_distance(const std::vector<point>& pts, double px, double py);

// 8-bit RGB colour; opacity is passed separately as alpha 0..1.
struct colour {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  constexpr bool operator==(const colour&) const = default;
  static constexpr colour hex(std::uint32_t rgb) {
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
  }
};

inline constexpr colour c_white{255, 255, 255};
inline constexpr colour c_black{0, 0, 0};
inline constexpr colour c_red{255, 0, 0};
inline constexpr colour c_yellow{255, 255, 0};
inline constexpr colour c_cyan{0, 255, 255};
inline constexpr colour c_orange{255, 160, 64};
inline constexpr colour c_gray{128, 128, 128};

// Linear mix of two colours, t in 0..1.
constexpr colour merge_colour(colour a, colour b, double t) {
  auto mix = [t](std::uint8_t p, std::uint8_t q) { return std::uint8_t(p + (q - p) * t + 0.5); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

}  // namespace vm
