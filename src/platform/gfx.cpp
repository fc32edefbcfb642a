// What every drawing back-end shares: line splitting, frame wrapping, canvas bookkeeping.
#include "platform/gfx.h"

#include <cmath>

#include "platform/numbers.h"

namespace vm {

// Holds the text splitting, frame wrapping and canvas bookkeeping that back-ends share. A canvas
// id is an index into sizes_, where a freed entry is marked dead but not erased, so later ids stay
// unique. stack_ holds the nested targets; free, lose_all and pop_target shorten it and hand back
// the entry whose saved offset applies next.
std::vector<std::string_view> split_lines(std::string_view s) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t hash = s.find('#', start);
    if (hash == std::string_view::npos) {
      lines.push_back(s.substr(start));
      return lines;
    }
    lines.push_back(s.substr(start, hash - start));
    start = hash + 1;
  }
}

int wrap_frame(double frame, int frames) {
  if (frames <= 1 || !std::isfinite(frame)) return 0;
  // Flooring before the conversion sends -0.25 to -1, the last frame; truncation would give frame
  // 0.
  return int(wrap(std::floor(frame), double(frames)));
}

canvas_id canvas_table::create(int w, int h) {
  sizes_.push_back({w, h, true});
  return canvas_id(sizes_.size() - 1);
}

bool canvas_table::exists(canvas_id id) const {
  return id >= 0 && std::size_t(id) < sizes_.size() && sizes_[std::size_t(id)].alive;
}

int canvas_table::width(canvas_id id) const { return exists(id) ? sizes_[std::size_t(id)].w : 0; }

int canvas_table::height(canvas_id id) const { return exists(id) ? sizes_[std::size_t(id)].h : 0; }

bool canvas_table::free(canvas_id id, target& left) {
  if (!exists(id)) return false;
  sizes_[std::size_t(id)].alive = false;
  for (std::size_t i = 0; i < stack_.size(); ++i) {
    if (stack_[i].id == id) {
      left = stack_[i];
      // Drops this target and those nested above it, since they were entered from a canvas that is
      // now gone.
      stack_.resize(i);
      return true;
    }
  }
  return false;
}

bool canvas_table::lose_all(target& left) {
  for (size& s : sizes_) s.alive = false;
  if (stack_.empty()) return false;
  left = stack_.front();
  stack_.clear();
  return true;
}

bool canvas_table::pop_target(target& left) {
  if (stack_.empty()) return false;
  left = stack_.back();
  stack_.pop_back();
  return true;
}

}  // namespace vm
