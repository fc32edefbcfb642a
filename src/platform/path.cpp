// Path geometry: lengths along the polyline and points by position.
#include "platform/path.h"

#include <algorithm>
#include <cmath>

namespace vm {

// Running lengths are kept beside the points, so at can find a segment by binary search.
// cumulative_[i] is the distance from the start to point i, with one more entry for the way back
// when closed. Edits measure again, except shift, which leaves every length as it was.
path::path(std::vector<point> pts, bool closed) : pts_(std::move(pts)), closed_(closed) {
  measure();
}

void path::add_point(double x, double y) {
  pts_.push_back({x, y});
  measure();
}

void path::clear() {
  pts_.clear();
  measure();
}

void path::shift(double dx, double dy) {
  for (auto& p : pts_) {
    p.x += dx;
    p.y += dy;
  }
}

void path::set_closed(bool c) {
  closed_ = c;
  measure();
}

void path::measure() {
  cumulative_.assign(1, 0.0);
  length_ = 0;
  if (pts_.empty()) return;
  const std::size_t n = pts_.size() + (closed_ && pts_.size() > 1 ? 1 : 0);
  for (std::size_t i = 1; i < n; ++i) {
    const point& a = pts_[i - 1];
    const point& b = pts_[i % pts_.size()];
    length_ += std::hypot(b.x - a.x, b.y - a.y);
    cumulative_.push_back(length_);
  }
}

point path::at(double t) const {
  if (pts_.empty()) return {};
  if (pts_.size() == 1 || length_ <= 0) return pts_.front();
  t = std::clamp(t, 0.0, 1.0);
  const double d = t * length_;
  // With entries 0, 10, 30 and t 0.5, d is 15, the first entry beyond it is number 2, and f is
  // 0.25. At t 1 none lies beyond, hence the cap below.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  std::size_t seg = std::size_t(it - cumulative_.begin());
  if (seg == 0) seg = 1;
  if (seg >= cumulative_.size()) seg = cumulative_.size() - 1;
  const point& a = pts_[seg - 1];
  const point& b = pts_[seg % pts_.size()];
  const double seg_len = cumulative_[seg] - cumulative_[seg - 1];
  const double f = seg_len > 0 ? (d - cumulative_[seg - 1]) / seg_len : 0.0;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

}  // namespace vm
