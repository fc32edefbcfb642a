// Paths: point lists that entities follow at a speed, with an end-of-path event.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace vm {

class path {
 public:
  path() = default;
  explicit path(std::vector<point> pts, bool closed = false);

  void add_point(double x, double y);
  void clear();
  // Moves every point (start-up shifts a path once for the wide layout).
  void shift(double dx, double dy);
  bool closed() const { return closed_; }
  void set_closed(bool c);
  const std::vector<point>& points() const { return pts_; }
  std::size_t size() const { return pts_.size(); }
  // Length in pixels along the polyline (closing segment included when closed).
  double length() const { return length_; }
  // Point at position t in 0..1 along the length (linear between points).
  point at(double t) const;

 private:
  void measure();
  std::vector<point> pts_;
  std::vector<double> cumulative_;
  bool closed_ = false;
  double length_ = 0;
};

// What happens when an entity reaches either end of its path.
enum class path_end_action { stop, restart, continue_on, reverse };

}  // namespace vm
