// A ribbon trail: a fading, tapering band drawn behind a moving point.
#pragma once

#include <deque>

#include "platform/geometry.h"

namespace vm {

class gfx;

class ribbon_trail {
 public:
  // Keeps the last `points` positions.
  explicit ribbon_trail(int points = 16) : max_points_(points) {}
  void set_length(int points);
  void add_point(double x, double y);
  // Drops the oldest point (a trail left behind shrinks away).
  void shrink();
  void clear() { pts_.clear(); }
  std::size_t size() const { return pts_.size(); }
  // Draws the band, full width and alpha_head at the newest point, tapering to
  // nothing and fading to alpha_tail at the oldest, additively.
  void draw(gfx& g, double width, colour c, double alpha_head, double alpha_tail) const;

 private:
  int max_points_;
  std::deque<point> pts_;
};

}  // namespace vm
