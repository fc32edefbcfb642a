// Each step of orientation turns a shape a quarter turn clockwise on the screen.
#include "board/walls.h"

#include <string>

#include "board/geometry.h"

namespace vm::game {

int wall_mask(wall_shape shape, double orientation) {
  static constexpr int masks[5][4] = {
      {15, 15, 15, 15},  // full
      {14, 13, 7, 11},   // three-quarter: all but one corner
      {10, 12, 5, 3},    // half: right, bottom, left, top
      {6, 9, 6, 9},      // diagonal pairs
      {2, 8, 4, 1},      // quarter: top-right, bottom-right, bottom-left, top-left
  };
  if (shape == wall_shape::full) return 15;  // a full wall has no orientation
  if (orientation != 0 && orientation != 1 && orientation != 2 && orientation != 3) return 0;
  return masks[int(shape)][int(orientation)];
}

void wall::refresh() {
  static const char* const names[5] = {"4", "3", "2I", "2X", "1"};
  sprite = art_registry::get().picture(std::string(absorbing() ? "el_atile_" : "el_rtile_") +
                                       names[int(shape())]);
  mask = wall_mask(shape(), byte[0]);
  frame = shape() == wall_shape::full ? 0 : byte[0];
}

void wall::answer_reflecting(const beam_cell&, beam_walk& b) {
  const double r = get_refl_angle(b.board(), b.px, b.py, b.angle());
  if (r < 0) return;
  const double nd = angle_reflection(b.angle(), r);
  if (nd == angle_neg(b.angle())) {
    b.set_overload(overload_cause::sent_back);
    b.add_point(b.nx, b.ny, 1);
  } else {
    b.angle() = nd;
    b.add_point(b.px, b.py, 1);
  }
}

void wall::answer_absorbing(const beam_cell&, beam_walk& b) {
  if (get_refl_angle(b.board(), b.px, b.py, b.angle()) < 0) return;
  b.add_point(b.nx, b.ny, 1);
  b.set_ready();
}

}  // namespace vm::game
