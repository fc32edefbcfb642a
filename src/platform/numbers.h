// The game's number conventions in one place: truth above 0.5, truncating
// division, remainders with the dividend's sign or wrapped to 0..n, halves rounded to even,
// and reals turned into whole numbers without overflow.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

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

// A real as a whole number for showing or counting: cut toward zero and held within lo..hi,
// infinities included; NaN counts as 0 and is held there too. Saves and content files can be
// edited to say 1e300, and converting a real beyond an integer's range is undefined, so every
// real that becomes an integer for a count or a figure on screen goes through here, with the
// range its place can show.
template <std::integral I>
I clamp_whole(double v, I lo = std::numeric_limits<I>::min(),
              I hi = std::numeric_limits<I>::max()) {
  if (std::isnan(v)) v = 0;
  if (v <= static_cast<double>(lo)) return lo;
  if (v >= static_cast<double>(hi)) return hi;
  return static_cast<I>(v);  // inside lo..hi, so within what I holds
}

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
