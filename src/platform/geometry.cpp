/*
 * Measures how far a point lies from a segment and from a closed outline; the outline's distance
 * is the smallest over its edges, negated when the edges wind around the point.
 */
#include "platform/geometry.h"

#include <algorithm>
#include <cmath>

namespace vm {

double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // Clamping keeps the nearest point between the ends; a segment of no length uses a, avoiding a
  // division by zero.
  const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0;
  // std::hypot guards against overflow that picture coordinates never reach, at many times the
  // cost.
  const double ex = px - (ax + t * dx);
  const double ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

double polygon_distance(const std::vector<point>& pts, double px, double py) {
  const std::size_t n = pts.size();
  int winding = 0;
  double nearest = 1e300;
  for (std::size_t i = 0; i < n; ++i) {
    const point& a = pts[i];
    const point& b = pts[(i + 1) % n];
    nearest = std::min(nearest, segment_distance(px, py, a.x, a.y, b.x, b.y));
    const double side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
    // Counting one end of the edge's height but not the other keeps a corner shared by two edges
    // from counting twice.
    if (a.y <= py) {
      if (b.y > py && side > 0) ++winding;
    } else if (b.y <= py && side < 0) {
      --winding;
    }
  }
  return winding != 0 ? -nearest : nearest;
}

}  // namespace vm
