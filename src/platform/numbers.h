// The game's number conventions in one place: truth above 0.5, truncating
// division, remainders with the dividend's sign or wrapped to 0..n, halves rounded to even.
#pragma once

#include <cmath>

namespace vm {

// Frames per second of the runtime; every duration is counted in frames.
inline constexpr int frame_rate = 60;

// A real counts as true when it is greater than 0.5.
constexpr bool truthy(double v) { return v > 0.5; }

// Whole-number division that cuts toward zero.
inline double idiv(double a, double b) { return std::trunc(a / b); }

// Remainder keeping the sign of the dividend.
inline double imod(double a, double b) { return std::fmod(a, b); }

// Remainder in 0 <= r < n for n > 0 whatever the dividend's sign: a place on a circle, a frame of
// a loop, a mirror's position.
inline double wrap(double a, double n) {
  if (a >= 0 && a < n) return a;  // already in place, as fmod would leave it
  double r = std::fmod(a, n);
  if (r < 0) {
    r += n;
    // A hair below a multiple of n rounds up to n itself; the largest value below n is the
    // nearest that stays in range, and keeps the hair on the side it came from.
    if (r >= n) r = std::nextafter(n, 0.0);
  }
  return r;
}

// Halves go to the even neighbour.
inline double round_even(double v) { return std::nearbyint(v); }

constexpr double pi = 3.14159265358979323846;
inline double deg_to_rad(double d) { return d * pi / 180.0; }
inline double rad_to_deg(double r) { return r * 180.0 / pi; }

// Offsets of a vector of the given length and direction; y grows downward and
// 90 degrees points up the screen.
inline double lengthdir_x(double len, double dir) { return len * std::cos(deg_to_rad(dir)); }
inline double lengthdir_y(double len, double dir) { return -len * std::sin(deg_to_rad(dir)); }

// Direction from one point to another in the same convention.
inline double point_direction(double x1, double y1, double x2, double y2) {
  double d = rad_to_deg(std::atan2(y1 - y2, x2 - x1));
  return d < 0 ? d + 360.0 : d;
}
inline double point_distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace vm
