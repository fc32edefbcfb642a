// Ribbon trails: a band through the last points of a moving spark, tapering and fading.
#include "platform/ribbon.h"

#include <cmath>

#include "platform/gfx.h"

namespace vm {

// Keeps a bounded queue of points, oldest at the front, and draws it as one additive triangle
// strip with two vertices for each point.
void ribbon_trail::set_length(int points) {
  max_points_ = points < 2 ? 2 : points;
  while (int(pts_.size()) > max_points_) pts_.pop_front();
}

void ribbon_trail::add_point(double x, double y) {
  pts_.push_back({x, y});
  while (int(pts_.size()) > max_points_) pts_.pop_front();
}

void ribbon_trail::shrink() {
  if (!pts_.empty()) pts_.pop_front();
}

void ribbon_trail::draw(gfx& g, double width, colour c, double alpha_head,
                        double alpha_tail) const {
  const std::size_t n = pts_.size();
  // A single point has no direction, and n - 1 below would be zero.
  if (n < 2) return;
  const blend_mode saved = g.state().blend;
  g.set_blend(blend_mode::additive);
  g.primitive_begin(primitive_kind::triangle_strip);
  for (std::size_t i = 0; i < n; ++i) {
    // i = 0 is the oldest point.
    const double t = double(i) / double(n - 1);
    const point& p = pts_[i];
    // The direction runs from the previous neighbour to the next; at either end the point itself
    // stands in for the missing one.
    const point& a = pts_[i == 0 ? 0 : i - 1];
    const point& b = pts_[i + 1 < n ? i + 1 : i];
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len > 0) {
      dx /= len;
      dy /= len;
    } else {
      dx = 1;
      dy = 0;
    }
    // With width 8 and three points, t is 0, 0.5 and 1, so half is 0, 2 and 4.
    const double half = width * t / 2;
    const double al = alpha_tail + (alpha_head - alpha_tail) * t;
    g.vertex(p.x - dy * half, p.y + dx * half, c, al);
    g.vertex(p.x + dy * half, p.y - dx * half, c, al);
  }
  g.primitive_end();
  g.set_blend(saved);
}

}  // namespace vm
